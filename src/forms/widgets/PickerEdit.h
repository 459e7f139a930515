#pragma once
// The field of an object of a register: a read-only text showing the kept object's Description with an
// ellipsis button. The button opens the picker with no search text; a typed character (code 32 or above)
// opens it with that character, trimmed; Delete and Backspace clear the field. A cancelled pick keeps the
// object (or clears it, when the field is told so); after a pick the focus moves to the named control.
// A read-only field does nothing.

#include "opf/BOBase.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class TPickerEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ IsReadOnly WRITE SetReadOnly)
public:
    // Asked with the search text; true and the object when one was picked, false when the pick was given up.
    using TPicker = std::function<bool(const QString& text, Ref<IBOBase>& bo)>;

    explicit TPickerEdit(QWidget* parent = nullptr);

    void SetPicker(TPicker picker) { m_picker = std::move(picker); }
    // The usual pick of one object of the type (SelectObjectDlg, with "Lisa" when allowAdd).
    void SetPickType(const QUuid& type, bool allowAdd = false);

    Ref<IBOBase> Object() const { return m_bo; }
    template <class I>
    Ref<I> ObjectAs() const
    {
        return Ref<I>(supports<I>(m_bo.get()));
    }
    bool IsEmpty() const { return !m_bo; }
    // Shows the object (none: empty); objectChanged follows, userChanged does not.
    void SetObject(const Ref<IBOBase>& bo);
    void Clear() { SetObject({}); }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    // A given-up pick clears the field instead of keeping its object.
    void SetClearOnCancel(bool value) { m_clearOnCancel = value; }
    // The control that takes the focus after a pick (none: the focus stays).
    void SetNextFocus(QWidget* control) { m_next = control; }

    // What the button (no text) or a typed character does; nothing when read-only or without a picker.
    void Pick(const QString& text = {});

    QLineEdit* Edit() const { return m_edit; }
    QToolButton* Button() const { return m_button; }

signals:
    // The object changed, by the user or by the program.
    void objectChanged();
    // The user picked an object or cleared the field.
    void userChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setByUser(const Ref<IBOBase>& bo);

    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    TPicker m_picker;
    Ref<IBOBase> m_bo;
    QPointer<QWidget> m_next;
    bool m_readOnly = false;
    bool m_clearOnCancel = false;
};
