#pragma once
// What the windows read of the run: the program's ini file, the logged-in user's name and interface
// language, the user's time format. The shell sets the ini path at start; the rest comes from the
// run-wide user objects.

#include "domain/TypGrView.h"
#include "opf/TDateTime.h"
#include "opf/uAppUtils.h"

#include <QString>

#include <functional>

// The path of the program's ini file: the one set by the shell (command-line option "ini"), else the
// program's path with ".ini".
QString GetIniFileName();
void SetIniFileName(const QString& path);

// The logged-in user's login name; empty before login.
QString FormUserName();
// Whether a user's preferences are loaded, and their interface language (Estonian without them).
bool FormHasUserSetup();
TUILanguage FormUILanguage();
// The user's time format (hours and minutes before login).
TTimeStrKind FormTimeFormat();
// The user's format of employee names: placeholders %0:s first name, %1:s surname, %2:s personal code,
// %3:s payroll code, %4:s unit, %5:s position ("%0:s %1:s" when none is set).
QString FormEmployeeNameFormat();

// Today as the windows see it: the system date, unless the shell or a test has fixed another day.
TDateTime FormToday();
// Replaces the source of today (an empty function brings back the system date).
void SetFormToday(std::function<TDateTime()> today);

// A date as text by a picture of the form "d mmmm yyyy", "dd mmmm yyyy", "dddd, d mmmm yyyy": "mmmm" and
// "mmm" are the program's long and short month names, "dddd" and "ddd" its long and short day names (in
// the interface language); the other letters as the date pictures elsewhere (dd.mm.yyyy). Empty for the
// empty date.
QString FormDateText(const QString& picture, TDateTime date);

// One display form per kind of value, wherever the windows leave the choice:
// a date as day.month.year ("31.01.2025"; empty for the empty date);
QString FormDate(TDateTime date);
// a decimal number with that many decimals and the decimal separator of the number setting ("1234,50");
QString FormDecimal(double value, int decimals);
// money and a contract's load with two decimals ("12,50", "1,00"), as Currency::twoDecimalText writes them;
QString FormAmount(double value);
// a length of time as hours and minutes ("8:30", "1001:00", "-0:45"), whatever the user's time format.
QString FormDuration(int minutes);
