#pragma once
// The field of a keyboard short-cut: pressing a key combination in it sets the short-cut (a Windows code:
// key in the low byte, plus $2000 Shift, $4000 Ctrl, $8000 Alt) and shows its text. A key without a
// modifier, or with Shift as its only modifier, takes Alt in place of that (a short-cut must not be a
// key that typing uses). Backspace or Delete alone clears it; Tab, Enter and Escape alone keep their usual
// work (the next field, the default button, closing the dialog).

#include <QLineEdit>

class THotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit THotKeyEdit(QWidget* parent = nullptr);

    quint16 HotKey() const { return m_hotKey; }
    void SetHotKey(quint16 value);

    // The short-cut a key pressed in the field gives: 0 for a key that sets none.
    static quint16 HotKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

signals:
    // The user set or cleared the short-cut.
    void hotKeyChanged();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Keys the field leaves to the window: Tab, Enter, Escape without modifiers.
    static bool passesOn(const QKeyEvent* e);

    quint16 m_hotKey = 0;
};
