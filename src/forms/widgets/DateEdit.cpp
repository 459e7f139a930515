/*
 * Turns typed text or a calendar pick into one accepted date. Enter and loss of focus both lead to
 * Commit, which parses the text and hands a changed date to Accept; the calendar's pick goes
 * straight to Accept. There the range and the owner's hook are checked before SetDate stores and
 * shows the date. A date that fails a check goes through refuse, which puts the stored date's text
 * back, so text and m_date agree again.
 */
#include "forms/widgets/DateEdit.h"

#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/VekCalendar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Enter picks the calendar's date, Escape closes the calendar without one.
class TCalendarKeys : public QObject {
public:
    // The calendar is the filter's parent and the popup owns the calendar, so the filter goes when
    // they go.
    TCalendarKeys(TVekCalendar* calendar, QWidget* popup) : QObject(calendar), m_calendar(calendar), m_popup(popup) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_calendar->OnClick) {
                m_calendar->OnClick(m_calendar->Date());
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_popup->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TVekCalendar* m_calendar;
    QWidget* m_popup;
};

}  // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    // This limits only the characters and the length. Partial and empty text counts as acceptable,
    // so returnPressed still fires and Commit can judge it.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), this));
    setPlaceholderText(FormUILanguage() == uilEnglish ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("pp.kk.aaaa"));
    m_button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("ActCalendar"));
    connect(m_button, &QAction::triggered, this, &TDateEdit::showCalendar);
    connect(this, &QLineEdit::returnPressed, this, &TDateEdit::Commit);
}

QString TDateEdit::DateText(TDateTime date) { return isEmptyDate(date) ? QString() : FormDateText(QStringLiteral("dd.mm.yyyy"), date); }

bool TDateEdit::ParseDate(const QString& text, TDateTime& date)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        date = EmptyDate;
        return true;
    }
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    // 49 becomes 2049 and 50 becomes 1950; a four-digit year stays as typed.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;  // the usual century window
    // QDate takes year, month, day, the reverse of the typed order. A day such as 31.02 is invalid
    // and leaves the caller's date untouched.
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return false;
    date = fromQDate(d);
    return true;
}

void TDateEdit::SetDate(TDateTime date)
{
    m_date = date;
    setText(DateText(date));
}

void TDateEdit::SetRange(TDateTime first, TDateTime last)
{
    m_first = first;
    m_last = last;
}

void TDateEdit::SetShowButton(bool show) { m_button->setVisible(show); }

bool TDateEdit::refuse(const QString& message)
{
    // The old text goes back before the message opens. On the calendar's path m_committing is not
    // set, so a Commit caused by the box taking the focus must find the stored date's own text.
    setText(DateText(m_date));
    if (!message.isEmpty())
        ShowErrorMsg(message, window());
    return false;
}

bool TDateEdit::Accept(TDateTime date)
{
    if (isReadOnly())
        return false;
    // The empty date skips range and hook, so the field can be cleared. Both limits are inclusive.
    if (!isEmptyDate(date)) {
        if ((!isEmptyDate(m_first) && date < m_first) || (!isEmptyDate(m_last) && date > m_last))
            return refuse(QStringLiteral("Kuupäev peab olema vahemikus %1 - %2!").arg(DateText(m_first), DateText(m_last)));
        QString message;
        if (m_validate && !m_validate(date, message))
            return refuse(message);
    }
    // Compared after the hook, which may have put the old date back; then no signal follows.
    // SetDate runs first so that listeners already read the new date.
    const bool changed = date != m_date;
    SetDate(date);
    if (changed)
        emit dateChanged();
    return true;
}

bool TDateEdit::Commit()
{
    if (m_committing || isReadOnly())
        return true;
    // A message box takes the focus away, which would commit a second time.
    const QScopedValueRollback<bool> once(m_committing, true);
    TDateTime date = EmptyDate;
    if (!ParseDate(text(), date))
        return refuse(QStringLiteral("\"%1\" ei ole kuupäev!").arg(text().trimmed()));
    // An unchanged date skips the checks, so leaving the field does not refuse a date that SetDate
    // put there outside the range.
    if (date == m_date) {
        setText(DateText(m_date));  // the same date, written the usual way
        return true;
    }
    return Accept(date);
}

void TDateEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    Commit();
}

void TDateEdit::showCalendar()
{
    // Typed text is taken first, so the calendar opens on it; a refused text keeps the calendar
    // shut.
    if (isReadOnly() || !Commit())
        return;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("PopCalendar"));
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    // The month shown, above its days (Page Up and Page Down turn it).
    auto* month = new QLabel(popup);
    month->setObjectName(QStringLiteral("LabKuu"));
    month->setAlignment(Qt::AlignCenter);
    layout->addWidget(month);
    auto* calendar = new TVekCalendar(popup);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->OnChange = [calendar, month] {
        month->setText(FormDateText(QStringLiteral("mmmm yyyy"), fromQDate(calendar->Date())));
    };
    calendar->SetDate(toQDate(IsEmpty() ? FormToday() : m_date));
    calendar->OnChange();
    layout->addWidget(calendar);
    calendar->installEventFilter(new TCalendarKeys(calendar, popup));
    calendar->OnClick = [this, popup](const QDate& date) {
        // Closed first, so that a refusal's message does not open under a popup. WA_DeleteOnClose
        // deletes later, from the event loop, so this lambda's captures still serve Accept.
        popup->close();
        Accept(fromQDate(date));
    };
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
}
