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

// The shift's length in minutes: "7:30" hours and minutes, "1.5" decimal hours, else from the start (a minute of
// the day, 1440 when not set) to the end clock time across midnight; 0 when nothing tells. A duration or end with
// more than two colons raises "Rida <rida>: Üle mõistuse palju kellaajaeraldajaid!".
quint16 VahetuseKestus(const QString& kestus, quint16 algMinut, const QString& lopp, int rida);
// Hours and minutes of a clock text as minutes, a part that is no number counting 0; the splitter's error for
// more than two colons names the row.
qint64 KellaMinutid(const QString& text, int rida);
