/*
 * Edits a time of day as text and converts it to and from minutes after midnight. The validator
 * limits typing, a textEdited handler puts in the colon, and Complete fills up the text on Enter
 * or on leaving the field. Minutes and WholeMinutes both read the current text through
 * ParseMinutes.
 */
#include "forms/widgets/ClockEdit.h"

#include "opf/AppError.h"
#include "opf/uAppUtils.h"

#include <QRegularExpressionValidator>

#include <cmath>

TClockEdit::TClockEdit(QWidget* parent) : QLineEdit(parent)
{
    // The three-digit form is let through just so that the handler below can turn "123" into
    // "12:3"; setText does not emit textEdited, so the handler is not called again.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}(:\\d{0,2})?|\\d{3}")), this));
    setMaxLength(5);
    setPlaceholderText(QStringLiteral("hh:mm"));
    // As with a fixed "  :  " mask: after two digits of hours the colon is there.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        static const QRegularExpression threeDigits(QStringLiteral("^(\\d\\d)(\\d)$"));
        if (const QRegularExpressionMatch m = threeDigits.match(text); m.hasMatch())
            setText(m.captured(1) + u':' + m.captured(2));
    });
    connect(this, &QLineEdit::returnPressed, this, &TClockEdit::Complete);
}

int TClockEdit::ParseMinutes(const QString& text)
{
    QString t = text;
    t.remove(u' ');
    try {
        const double day = Str2Time(t, -1);
        if (day < 0)
            return -1;
        // Str2Time gives a fraction of a day: 0.5 * 1440 is 720, or 12:00. Rounding absorbs the
        // inexact fraction; cutting it off could lose a minute.
        const auto minutes = static_cast<int>(std::lround(day * 1440));
        return minutes % 1440;
    } catch (const EAppError&) {
        return -1;
    }
}

QString TClockEdit::MinutesText(int minutes)
{
    if (minutes < 0)
        return {};
    // Whole days are dropped: 1530 becomes 90, shown as "01:30".
    minutes %= 1440;
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int TClockEdit::Minutes() const { return ParseMinutes(text()); }

int TClockEdit::WholeMinutes() const
{
    QString t = text();
    t.remove(u' ');
    return t.size() >= 5 ? ParseMinutes(t) : -1;
}

void TClockEdit::SetMinutes(int minutes) { setText(MinutesText(minutes)); }

void TClockEdit::Complete()
{
    const QString completed = CompleteTimeStr(text());
    // setText moves the cursor and clears the undo history, so a text already complete is left
    // alone.
    if (completed != text())
        setText(completed);
}

void TClockEdit::focusOutEvent(QFocusEvent* e)
{
    if (!isReadOnly())
        Complete();
    QLineEdit::focusOutEvent(e);
}
