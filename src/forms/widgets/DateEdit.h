#pragma once
// A date typed as "dd.mm.yyyy" (also d.m.yyyy and d.m.yy), or picked from a month calendar under the
// field's button. An empty field is the empty date. A typed or picked date is taken when the user leaves
// the field or presses Enter: one that is no date or lies outside the field's range is refused with a
// message, and the owner's validate hook may refuse it too (with its message) or put another date in
// its place; a refused date gives way to the one before.

#include "opf/TDateTime.h"

#include <QLineEdit>

#include <functional>

class QAction;

class TDateEdit : public QLineEdit {
    Q_OBJECT
public:
    // The owner's say over a date the user gave (never the empty date): false refuses it, showing the
    // message when there is one; the hook may change the date to accept another.
    using TValidate = std::function<bool(TDateTime& date, QString& message)>;

    explicit TDateEdit(QWidget* parent = nullptr);

    // The date taken (EmptyDate when empty).
    TDateTime Date() const { return m_date; }
    bool IsEmpty() const { return isEmptyDate(m_date); }
    // Shows the date (EmptyDate: empty) without the checks; dateChanged does not follow.
    void SetDate(TDateTime date);
    void Clear() { SetDate(EmptyDate); }

    // The dates the field takes (EmptyDate: no limit on that side).
    void SetRange(TDateTime first, TDateTime last);
    void SetValidate(TValidate hook) { m_validate = std::move(hook); }
    // The calendar button (shown by default).
    void SetShowButton(bool show);

    // Takes what was typed, through the checks; false when it was refused (the date before is back).
    bool Commit();
    // Takes a date from the user as typing it would (the calendar's pick).
    bool Accept(TDateTime date);

    // A typed date ("dd.mm.yyyy", "d.m.yyyy", "d.m.yy"); the empty text is EmptyDate; false when no date.
    static bool ParseDate(const QString& text, TDateTime& date);
    static QString DateText(TDateTime date);

signals:
    // The user gave a date that was taken.
    void dateChanged();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showCalendar();
    bool refuse(const QString& message);

    TDateTime m_date = EmptyDate;
    TDateTime m_first = EmptyDate;
    TDateTime m_last = EmptyDate;
    TValidate m_validate;
    QAction* m_button = nullptr;
    bool m_committing = false;
};
