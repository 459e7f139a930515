#include "opf/TDateTime.h"

#include "opf/AppError.h"

#include <algorithm>
#include <cmath>

namespace {
// Julian day of 30 December 1899, day 0 of TDateTime.
constexpr qint64 JulianDayOfZero = 2415019;
constexpr double MsecPerDay = 86400000.0;
// 1 January 10000, the first day after the range.
constexpr double EndOfDates = 2958466.0;

// The Julian day of a date; 0 (no date) when the value lies outside years 1..9999, so that NaN and
// huge values never meet a double-to-integer conversion.
qint64 julianDayOf(TDateTime d)
{
    if (!isDateInRange(d) || isEmptyDate(d))
        return 0;
    return static_cast<qint64>(std::trunc(d)) + JulianDayOfZero;
}
}  // namespace

bool isDateInRange(TDateTime d)
{
    // Before 1899 the fraction counts backwards: -693593.9 is still 1 January of year 1.
    return isEmptyDate(d) || (d > EmptyDate && d < EndOfDates);
}

QString dateOutOfRangeMessage()
{
    return QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!");
}

void checkDate(TDateTime d)
{
    if (isEmptyDate(d) || !isDateInRange(d))
        throw EConvertError(dateOutOfRangeMessage());
}

void checkYearMonth(int year, int month)
{
    if (year < 1 || year > 9999)
        throw EConvertError(dateOutOfRangeMessage());
    if (month < 1 || month > 12)
        throw EConvertError(QStringLiteral("Vigane kuu number (%1)!").arg(month));
}

TDateTime encodeDate(int year, int month, int day)
{
    // An invalid QDate has no Julian day: its placeholder would overflow the subtraction below.
    checkYearMonth(year, month);
    if (!QDate::isValid(year, month, day))
        throw EConvertError(QStringLiteral("Vigane kuupäev (%1.%2.%3)").arg(day).arg(month).arg(year));
    return static_cast<TDateTime>(QDate(year, month, day).toJulianDay() - JulianDayOfZero);
}

TDateTime dateOf(TDateTime d)
{
    return std::trunc(d);
}

TDateTime timeOf(TDateTime d)
{
    return std::fabs(d - std::trunc(d));
}

void decodeDate(TDateTime d, int& year, int& month, int& day)
{
    const qint64 julian = julianDayOf(d);
    if (julian == 0) {
        year = month = day = 0;
        return;
    }
    QDate::fromJulianDay(julian).getDate(&year, &month, &day);
}

TDateTime encodeTime(int hour, int minute, int second, int msec)
{
    return ((static_cast<double>(hour) * 60 + minute) * 60 * 1000 + second * 1000.0 + msec) / MsecPerDay;
}

void decodeTime(TDateTime d, int& hour, int& minute, int& second, int& msec)
{
    const TDateTime t = timeOf(d);
    auto ms = std::isfinite(t) ? static_cast<qint64>(std::llround(t * MsecPerDay)) : 0;
    if (ms >= 86400000)
        ms = 86399999;
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int clockMinute(TDateTime d)
{
    const TDateTime t = timeOf(d);
    if (!std::isfinite(t))
        return 0;
    // Rounded half up as llround does a non-negative value; the fraction over the truncation is exact.
    const double x = t * MsecPerDay;
    auto ms = static_cast<qint64>(x);
    if (x - static_cast<double>(ms) >= 0.5)
        ++ms;
    return static_cast<int>(std::min<qint64>(ms, 86399999) / 60000);
}

QDate toQDate(TDateTime d)
{
    const qint64 julian = julianDayOf(d);
    return julian == 0 ? QDate() : QDate::fromJulianDay(julian);
}

TDateTime fromQDate(const QDate& date)
{
    if (!date.isValid())
        return EmptyDate;
    return static_cast<TDateTime>(date.toJulianDay() - JulianDayOfZero);
}

QDateTime toQDateTime(TDateTime d)
{
    int h, m, s, ms;
    decodeTime(d, h, m, s, ms);
    const QDate date = toQDate(d);
    const QTime time(h, m, s, ms);
    const QDateTime local(date, time);
    // A stored moment in the hour a spring clock change skips (a door log's swipe read from a file) is no local
    // time: it keeps its fields in UTC rather than reading as no value.
    if (!local.isValid() && date.isValid() && time.isValid())
        return QDateTime(date, time, Qt::UTC);
    return local;
}

TDateTime fromQTime(const QTime& t)
{
    return encodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime fromQDateTime(const QDateTime& dt)
{
    const TDateTime day = fromQDate(dt.date());
    const TDateTime t = fromQTime(dt.time());
    return day >= 0 ? day + t : day - t;
}

bool isValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

int daysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return QDate(year, month, 1).daysInMonth();
}

int dayOfWeek(TDateTime d)
{
    return toQDate(d).dayOfWeek() % 7 + 1;
}
