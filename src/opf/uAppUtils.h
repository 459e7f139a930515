#pragma once
// The program-wide toolbox for time texts, dates, CSV lines and the program version. Minutes are
// written in the user's chosen style, with the decimal separator of the program's format setting
// (never the process locale).

#include "opf/AppError.h"
#include "opf/TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

// How minutes are written: decimal hours, clock time hours:minutes, or whole minutes.
enum TTimeStrKind : quint8 { tsFloat = 0, tsTime = 1, tsMinutes = 2 };

using TDateArray = QList<TDateTime>;
using TIntegerArray = QList<qint32>;

// The decimal separator of decimal-hour texts; the user's preference sets it, "," until then.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// Minutes as text: tsFloat "1,50", tsTime "01:30", tsMinutes "90". A negative value is the text of
// its absolute value with "-" in front. With blankIfZero, 0 gives the empty text.
QString MinsToTimeStr(int minutes, TTimeStrKind kind, bool blankIfZero = false);

// Text to minutes. tsFloat: decimal hours in either notation, 0 when unreadable; tsTime: hours and
// minutes around the colons, each 0 when unreadable, seconds ignored; tsMinutes: an integer.
// Raises EConvertError for a tsMinutes text that is no integer, a value too large for minutes, and
// (tsTime) more than three colon-separated pieces.
int Str2Minutes(TTimeStrKind kind, const QString& text);
// A clock text "h:mm" to minutes; the same as the tsTime kind.
int Str2Minutes(const QString& text);

// Splits a clock time at the colons into up to three untrimmed pieces; a fourth raises EConvertError.
void ParseTimeStr(const QString& text, QString& hours, QString& minutes, QString& seconds);

// A clock time "hh:mm[:ss]" as a day fraction, hours past 23 as whole days; def for texts of
// 3 characters or fewer. Raises EConvertError for minutes or seconds out of range, a field that is not
// one or two digits, and a digit in a fourth field.
TDateTime Str2Time(const QString& text, TDateTime def);

// A partly typed clock time completed to "hh:mm" ("8" -> "08:00", "1:3" -> "01:30"); the input as
// typed when no five-character completion exists.
QString CompleteTimeStr(const QString& text);

// Time of day as "8", "8:05", "13:30": hours without a leading zero, minutes only when not 0.
QString FormatTimeMin(TDateTime dateTime);

TDateTime HoursToTTime(int hours, int minutes);
TDateTime MinsToTTime(int minutes);

// A number with "." or "," as decimal separator; def when the text is no number.
double StrToExtendedDef(const QString& text, double def);

// A date read by a picture such as "yyyy-mm-dd": the digits under 'y', 'm' and 'd' make the year,
// month and day; other positions are skipped. Raises EConvertError for an impossible date or a
// non-digit under 'y', 'm' or 'd'.
TDateTime StrToDateEx(const QString& picture, const QString& text);

// First and last day of d's month and year, without time.
TDateTime MakeBOMDate(TDateTime d);
TDateTime MakeEOMDate(TDateTime d);
TDateTime MakeBOYDate(TDateTime d);
TDateTime MakeEOYDate(TDateTime d);

bool SameMonth(TDateTime a, TDateTime b);
int DiffInMonths(int year1, int month1, int year2, int month2);

// How many Monday-to-Sunday weeks hold a day of the month (4 to 6). Raises EConvertError for a
// month that does not exist.
int GetNumberOfWeeks(int year, int month);

// Splits one CSV line into its fields: quoted fields may hold the separator and doubled quotes;
// a trailing separator adds an empty last field; nothing is trimmed; an empty line has no fields.
QStringList CSVParse(const QString& line, QChar quote = u'"', QChar separator = u',');

// The number of members (set bits) of a set stored in sizeInBytes bytes.
int ItemsInSet(const void* set, int sizeInBytes);

// Every %NAME% replaced by the environment variable's value; unknown names stay as written.
QString ExpandEnvironmentString(const QString& text);

// Only the characters 0-9, A-F and a-f of the text, in order.
QString StripNonHexChars(const QString& text);

// Blanks and control characters removed at both ends (the original's Trim).
QString TrimControls(const QString& text);

// The program's version as the build gives it (major, minor, release, build).
void GetBuildInfo(quint16& major, quint16& minor, quint16& release, quint16& build);
// The version as "%d.%d.%d.%d".
QString GetBuildInfoStr();
