#pragma once
// The marking-condition dialog "Koosta tingimus...": a condition over schedule items, with the colour
// the month window paints matching days in (the colour choice can be switched off: an input routine's
// activity condition has none).

#include "forms/filters/FDlgBaseBuildList.h"
#include "schedule/BOGrMargistus.h"

class QLabel;
class TColourPickerButton;

class TFDlgBuildMargistusFilterWnd : public TFDlgBuildFilterBaseWnd {
    Q_OBJECT
public:
    explicit TFDlgBuildMargistusFilterWnd(QWidget* parent = nullptr);

    TFilterObjSet GetMainObjects() const override { return {fioTooleping, fioTooline, fioVahetus}; }
    const TFilterTable& FilterTable() const override { return MarkingTable(); }

    // Shows or hides the colour and its label.
    void SetAllowToSelectColour(bool allow);
    bool AllowToSelectColour() const { return m_allowColour; }
    // The text after the colour ("graafiku päevad mille puhul on täidetud" until set).
    void SetSelgitus(const QString& text);
    // A new marking of the conditions and the chosen colour; none when there is no condition.
    Ref<IBOGrMargistus> GetMargistaFilter() const;

    TColourPickerButton* BtnColour() const { return m_colour; }
    QLabel* LabPreCol() const { return m_preCol; }
    QLabel* LabAftCol() const { return m_aftCol; }

private:
    bool m_allowColour = true;
    TColourPickerButton* m_colour = nullptr;
    QLabel* m_preCol = nullptr;
    QLabel* m_aftCol = nullptr;
};

// A new marking from the user (with the colour choice when allowColour), or none when cancelled.
Ref<IBOGrMargistus> CreateMargistaFilter(bool allowColour);
