#pragma once
// Settings page "Värvid": the colours of the calendar's day kinds, of numbers and of the weekend background.

#include "shell/windows/FBaseSetings.h"

class QLabel;
class TColourPickerButton;

class TFOptVarvidWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptVarvidWnd(QWidget* host = nullptr);

    int HelpTopicID() const override { return 1208; }
    void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) override;

    TColourPickerButton* BtnNVColor;
    TColourPickerButton* BtnPyColor;
    TColourPickerButton* BtnPEColor;
    TColourPickerButton* BtnNumPos;
    TColourPickerButton* BtnNumNeg;
    TColourPickerButton* BtnNVBackground;
    // The preview texts of a button (none for the background).
    QList<QLabel*> Previews(TColourPickerButton* button) const;

private:
    void showPreview(TColourPickerButton* button);

    QHash<TColourPickerButton*, QList<QLabel*>> m_previews;
};
