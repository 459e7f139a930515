/*
 * Turns a key press into a short-cut code and shows that code as text. A key enters through
 * event(), which claims it from the window and hands it to keyPressEvent; there it either clears
 * the code or goes through HotKeyOf to SetHotKey. passesOn is the shared test for the keys left
 * alone, so both functions must go on using it. SetHotKey itself emits nothing: hotKeyChanged
 * comes only from keyPressEvent.
 */
#include "forms/widgets/HotKeyEdit.h"

#include "opf/WinCodes.h"

#include <QKeyEvent>

namespace {
constexpr int ScShift = 0x2000;
constexpr int ScCtrl = 0x4000;
constexpr int ScAlt = 0x8000;
}  // namespace

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    // The text only shows the short-cut: typing sets it, the caret and the context menu have no use.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void THotKeyEdit::SetHotKey(quint16 value)
{
    m_hotKey = value;
    setText(shortCutToText(value));
}

quint16 THotKeyEdit::HotKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int code = shortCutFromKey(qtKey, modifiers);
    // Must come before the Alt step, which would turn 0 into $8000, Alt without a key.
    if (code == 0)
        return 0;
    // Masking to the low byte drops Shift: Shift+F, $2046, becomes Alt+F, $8046.
    if ((code & (ScCtrl | ScAlt)) == 0)
        code = (code & 0xFF) | ScAlt;
    return static_cast<quint16>(code);
}

bool THotKeyEdit::passesOn(const QKeyEvent* e)
{
    // The Enter key of the number pad carries the keypad flag; without this mask it would count as
    // modified.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift is allowed because Shift+Tab arrives as Backtab with Shift still set.
        return mods == Qt::NoModifier || mods == Qt::ShiftModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return mods == Qt::NoModifier;
    default:
        return false;
    }
}

bool THotKeyEdit::event(QEvent* e)
{
    // Every combination reaches the field first, not the window's actions bound to it (Delete, Insert ...).
    if (e->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        if (!passesOn(static_cast<QKeyEvent*>(e))) {
            // Accepting the override makes Qt send the key on as an ordinary KeyPress instead of
            // triggering the short-cut.
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && !isReadOnly()) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!passesOn(key)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* e)
{
    if (isReadOnly() || passesOn(e)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Accepted before the code is known, so a key that sets none does not travel on to the parent
    // either.
    e->accept();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) && mods == Qt::NoModifier) {
        SetHotKey(0);
        emit hotKeyChanged();
        return;
    }
    const quint16 code = HotKeyOf(e->key(), e->modifiers());
    // The short-cut set earlier stays.
    if (code == 0)
        return;
    SetHotKey(code);
    emit hotKeyChanged();
}
