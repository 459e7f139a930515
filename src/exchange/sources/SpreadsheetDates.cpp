/*
 * Decides from a cell's number format whether its number is a date, a time or both, and turns the
 * number into that moment. A format is judged by its code text or by its built-in id, and the
 * resulting CellMoment is what dayNumberMoment needs to choose the type it returns.
 */
#include "exchange/sources/SpreadsheetDates.h"

#include "exchange/sources/MomentText.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace sources {

CellMoment momentOfFormat(const QString& code)
{
    bool date = false;
    bool time = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u'"') {
            // An unclosed quote swallows the rest of the code.
            const int close = code.indexOf(u'"', i + 1);
            i = close < 0 ? int(code.size()) : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after these is skipped, so the d in "\d" does not make a date.
            ++i;
        } else if (c == u'[') {
            const int close = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            // "[hh]" repeats one letter and counts as time; "[Red]" does not.
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's')
                && inside.count(inside[0]) == inside.size())
                time = true;
            i = close < 0 ? int(code.size()) : close;
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            // Month unless hours come before it or seconds after it; a lone m with neither is a month.
            date = date || !time;
        } else if (c == u';') {
            break;  // the first section decides
        }
    }
    if (date && time)
        return CellMoment::DateTime;
    return date ? CellMoment::Date : time ? CellMoment::Time : CellMoment::None;
}

CellMoment momentOfBuiltInFormat(int id)
{
    if (id >= 14 && id <= 17)
        return CellMoment::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return CellMoment::Time;
    if (id == 22)
        return CellMoment::DateTime;
    return CellMoment::None;
}

QVariant dayNumberMoment(double dayNumber, CellMoment moment, bool date1904)
{
    // Written as a negated range so that NaN, for which both comparisons fail, is refused too.
    if (moment == CellMoment::None || !(dayNumber >= 0 && dayNumber <= 2958466))
        return {};
    // Rounding comes before the split into day and time, so 1.999999 becomes 172800 seconds: day 2
    // at midnight.
    const qint64 seconds = std::llround(dayNumber * 86400.0);
    qint64 days = seconds / 86400;
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    // Excel's 1900 calendar counts a 29 February 1900 that never was.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The base fits from day 61 on, and earlier days need one more: day 59 gives 1900-02-28, while
    // 60 and 61 both give 1900-03-01.
    if (!date1904 && days < 61)
        days += 1;
    const QDate date = base.addDays(days);
    switch (moment) {
    case CellMoment::Date: return date;
    case CellMoment::Time: return time;
    default: return wallClock(date, time);
    }
}

}  // namespace sources
