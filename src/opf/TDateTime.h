#pragma once
// Dates and times as the program keeps them: days since 30 December 1899 with the time of day as
// the fraction. The one place that converts between this form and calendar values.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

using TDateTime = double;

// The "no date" value: an empty date field, an open end date.
inline constexpr TDateTime EmptyDate = -693594.0;

inline bool isEmptyDate(TDateTime d) { return d == EmptyDate; }

// Whether the value is the empty date or lies in years 1 to 9999 (NaN and infinities do not); only
// such values may be kept, converted or sent to the database.
bool isDateInRange(TDateTime d);
// The message that refuses a date outside that range.
QString dateOutOfRangeMessage();
// Refuses (EConvertError, that message) what is no date of years 1..9999: the empty date, NaN, infinities
// and anything beyond.
void checkDate(TDateTime d);

// Refuses (EConvertError) a year outside 1..9999 with the range message and a month outside 1..12 with
// "Vigane kuu number (13)!": every entry that takes a year and a month runs it before the numbers become a
// date, an index or SQL.
void checkYearMonth(int year, int month);

// The date of year, month and day; EConvertError for what is no date (checkYearMonth, then "Vigane
// kuupäev (30.2.2008)").
TDateTime encodeDate(int year, int month, int day);
void decodeDate(TDateTime d, int& year, int& month, int& day);
TDateTime encodeTime(int hour, int minute, int second = 0, int msec = 0);
void decodeTime(TDateTime d, int& hour, int& minute, int& second, int& msec);
// hour * 60 + minute of decodeTime, without the rest of it: a timesheet asks it of every clock time it writes.
int clockMinute(TDateTime d);

// Whether year, month and day form a date the program can hold (years 1 to 9999).
bool isValidDate(int year, int month, int day);
// Days in the month, 28 to 31; 0 for a month outside 1..12.
int daysInMonth(int year, int month);
// Weekday of the date, Sunday 1 ... Saturday 7.
int dayOfWeek(TDateTime d);

// Whole days, dropping the time part (also for dates before 1899, where the fraction is negative).
TDateTime dateOf(TDateTime d);
// The time part alone, 0 <= t < 1.
TDateTime timeOf(TDateTime d);

// Out-of-range values (see isDateInRange) give an invalid QDate and year, month and day 0.
QDate toQDate(TDateTime d);
TDateTime fromQDate(const QDate& date);
// A local time; one that the machine's zone skips (a spring clock change) keeps its fields, in UTC.
QDateTime toQDateTime(TDateTime d);
TDateTime fromQDateTime(const QDateTime& dt);
TDateTime fromQTime(const QTime& t);
