/*
 * Keeps one object and shows its description in a line edit that the user cannot type into. The
 * button and typed characters, the latter caught by an event filter on the edit, both run Pick,
 * which asks the stored picker function. User changes pass through setByUser and program changes
 * through SetObject, so objectChanged follows both, and userChanged comes after it for the user's
 * own changes.
 */
#include "forms/widgets/PickerEdit.h"

#include "forms/base/TypeAhead.h"
#include "forms/pickers/WEXDlgs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <optional>

TPickerEdit::TPickerEdit(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setReadOnly(true);  // only the picker writes here
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("…"));
    m_button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_button, &QToolButton::clicked, this, [this] { Pick(); });
}

void TPickerEdit::SetPickType(const QUuid& type, bool allowAdd)
{
    // The pick list opens on the object the field holds.
    m_picker = [this, type, allowAdd](const QString& text, Ref<IBOBase>& bo) {
        bo = m_bo;
        return SelectObjectDlg(type, text, allowAdd, bo);
    };
}

void TPickerEdit::SetObject(const Ref<IBOBase>& bo)
{
    m_bo = bo;
    m_edit->setText(bo ? bo->Description() : QString());
    // Shows a long description from its beginning.
    m_edit->setCursorPosition(0);
    emit objectChanged();
}

void TPickerEdit::setByUser(const Ref<IBOBase>& bo)
{
    SetObject(bo);
    emit userChanged();
}

void TPickerEdit::SetReadOnly(bool value)
{
    m_readOnly = value;
    m_button->setEnabled(!value);
    m_edit->update();  // its ground shows whether the field takes a pick
}

void TPickerEdit::Pick(const QString& text)
{
    if (m_readOnly || !m_picker)
        return;
    // What the user types on while the picker opens goes to the picker, not into the void.
    std::optional<TTypeAhead> typing;
    if (!text.isEmpty())
        typing.emplace(this);
    Ref<IBOBase> bo;
    // A picker that returns true with an empty object counts as a given-up pick.
    if (m_picker(text, bo) && bo) {
        setByUser(bo);
        // A QPointer, so a control deleted in the meantime reads as null.
        if (m_next)
            m_next->setFocus(Qt::OtherFocusReason);
    } else if (m_clearOnCancel && m_bo) {
        setByUser({});
    }
}

bool TPickerEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_edit && e->type() == QEvent::ShortcutOverride && !m_readOnly) {
        // Delete and Backspace clear this field, whatever window shortcut has the same key.
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Accepting the override makes Qt send the key on as a plain KeyPress, which the branch
        // below handles.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
            e->accept();
    }
    if (watched == m_edit && e->type() == QEvent::KeyPress && !m_readOnly) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (TTypeAhead::Keep(this, *key))
            return true;
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            if (m_bo)
                setByUser({});
            // Consumed even when the field is already empty, so the key goes no further.
            return true;
        }
        const QString typed = key->text();
        if (typed.size() == 1 && typed[0].unicode() >= 32 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // A space is trimmed to an empty text and so opens the picker as the button does.
            Pick(typed.trimmed());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
