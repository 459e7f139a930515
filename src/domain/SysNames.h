#pragma once
// The program's own month and day names in the interface language (never the system locale). Day tables
// start with Sunday. Estonian until the login switches the language.

#include <QStringList>

struct TSysNames {
    QStringList ShortMonthNames;  // January first
    QStringList LongMonthNames;
    QStringList ShortDayNames;    // Sunday first
    QStringList LongDayNames;
};

// The tables in force.
const TSysNames& SysNames();

void SetSysNamesLocale_EE();
void SetSysNamesLocale_EN();
// The English tables, whatever the language in force.
const TSysNames& EnglishSysNames();

// The Estonian name of month 1..12 in the partitive ("märtsi"), whatever the interface language; the empty
// text outside the range.
QString MonthNamePartitive(int month);
// Long name of month 1..12 / of weekday 1..7 (1 = Sunday); the empty text outside the range.
QString LongMonthName(int month);
QString LongDayName(int weekday);
// Short name of weekday 1..7 (1 = Sunday); the empty text outside the range.
QString ShortDayName(int weekday);
