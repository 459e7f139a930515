#pragma once
// The text rules of the importers that need no database: the converters of a row's texts, the case fold the
// lookups file their keys by, and a shift's length. Kept apart so that a fuzzer runs them on their own.

#include "opf/TDateTime.h"

#include <QString>

// "T", "Y", "TRUE", "YES", "JA", "JAH", "1" without regard to case.
bool ImpTekstBooleanks(const QString& text);
// "yyyy-mm-dd" only; else the empty date.
TDateTime ImpTekstKuupaevaks(const QString& text);
// "yyyy-mm-dd hh:nn[:ss]": the time from character 11 on, then the date of the first ten; the empty date when the
// time is missing or anything does not convert.
TDateTime ImpTekstHetkeks(const QString& text);

// Text compared without regard to case the way the database compares it (UPPER over the UTF8 form): each
// letter by its capital, ß kept as it is; trailing blanks dropped, as the database's comparison ignores them.
QString SuurteTahtedega(const QString& text);

// A clock text "h", "h:mm" or "h:mm:ss" as minutes, the seconds dropped: blanks around it ignored, every part one
// or two digits, minutes and seconds below 60, at most maxMinutid in all. -1 when the text is no such time (a part
// that is no number, more than two colons, a number out of range).
int KellaajaMinutid(const QString& text, int maxMinutid);
// A shift's given length in minutes: "7:30" hours and minutes as a clock text, "1.5" or "1,5" decimal hours
// truncated to whole minutes; at most maxMinutid. -1 when the text is no such length.
int KestuseMinutid(const QString& text, int maxMinutid);
// The minutes from a start to an end clock time across midnight; 0 when they are equal.
int KestusKelladest(int algMinut, int loppMinut);
