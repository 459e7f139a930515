#pragma once
// Delphi-style date/time pictures ("dd.mm.yyyy hh:nn", "yyyy-mm-dd") used by the program's texts, turned
// into text in one place; never the process locale.

#include "opf/TDateTime.h"

#include <QString>

// Picture letters: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz (month names are not pictures here);
// "m"/"mm" right after an hour means minutes; text in quotes is copied.
QString formatDateTime(const QString& picture, TDateTime value);

// A date as an SQL literal, 'yyyy-mm-dd', or with the time 'yyyy-mm-dd hh:nn'; the one form every
// statement writes. EConvertError with the range message for a date outside years 1..9999 (the empty date,
// NaN and infinities too): such a value would reach the database as '0000-00-00'.
QString sqlDateLiteral(TDateTime value, bool withTime = false);
