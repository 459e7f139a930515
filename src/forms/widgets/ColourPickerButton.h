#pragma once
// A small flat button showing a colour; a click drops down a grid of the usual colours and the entry
// "Vali värvus..." that opens the full colour dialog. Colours are the stored Windows values (0x00BBGGRR).

#include <QToolButton>

class QAction;
class QMenu;

class TColourPickerButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColourPickerButton(QWidget* parent = nullptr);

    quint32 Colour() const { return m_colour; }
    void SetColour(quint32 colour);

    // The colours of the drop-down grid, row by row.
    static const QList<quint32>& GridColours();

    // Asks for a colour in the full dialog, starting from the current one; a chosen colour becomes current.
    void ChooseCustomColour();
    // An entry above the grid that sets the given colour (0x1FFFFFFF: no colour).
    void SetDefaultEntry(const QString& text, quint32 colour);
    QAction* DefaultEntry() const { return m_default; }
    // The caption of the entry that opens the full colour dialog.
    void SetCustomText(const QString& text);
    // The value of "no colour".
    static constexpr quint32 NoColour = 0x1FFFFFFF;

signals:
    void colourChanged(quint32 colour);

private:
    void buildPopup();

    QMenu* m_popup = nullptr;
    QAction* m_default = nullptr;
    QAction* m_custom = nullptr;
    quint32 m_defaultColour = 0;
    quint32 m_colour = 0;
};
