#pragma once
// Delphi-style date/time pictures ("dd.mm.yyyy hh:nn", "yyyy-mm-dd") used by the program's texts, turned
// into text in one place; never the process locale.

#include "opf/TDateTime.h"

#include <QString>

// Picture letters: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz (month names are not pictures here);
// "m"/"mm" right after an hour means minutes; text in quotes is copied.
QString formatDateTime(const QString& picture, TDateTime value);
