#pragma once
// Dates in spreadsheets are day numbers that their cell's number format shows as a date, a time or both; the
// .xlsx and .xls readers tell them apart by one rule and turn them into moments the same way.

#include <QString>
#include <QVariant>

namespace sources {

enum class CellMoment { None, Date, Time, DateTime };

// What a number format shows: a date, a time, both or neither. Quoted texts, [colour] and [$-425] brackets,
// escaped characters and the fill and padding pairs say nothing about it; [h], [mm] and [ss] are elapsed times.
CellMoment momentOfFormat(const QString& code);
// The built-in formats 14-22 and 45-47.
CellMoment momentOfBuiltInFormat(int id);

// The day number as the moment its format shows (QDate, QTime or a wall-clock QDateTime, to the second), days
// counted from 1904-01-01 with date1904, else from 1899-12-30 with the 1900 calendar's 29 February that never
// was; an invalid QVariant for a number no date is (negative, past 9999-12-31).
QVariant dayNumberMoment(double dayNumber, CellMoment moment, bool date1904);

}  // namespace sources
