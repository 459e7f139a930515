#pragma once
// The Estonian personal identification code: the check digit of its first ten digits and the check of a
// whole code (length, digits, check digit).

#include <QString>
#include <QStringView>

// The check digit of the digits: the sum weighted 1, 2, ..., 9, 1, 2, ... modulo 11; when that is 10, the
// sum weighted 3, 4, ..., 9, 1, 2, ... modulo 11; when that is 10 as well, 0. Each character counts as its
// code minus that of '0', so a text that is not all digits gives a number no digit equals.
int IsikukoodiKontrollnumber(QStringView numbrid);

// Whether the code is 11 digits whose last one is the check digit of the others. errors gets one line per
// finding, joined by CRLF: the length, each character that is not a digit (by its position from 1), and,
// for 11 characters, a check digit that does not match; empty when the code is correct. Neither the birth
// date nor the century digit is checked.
bool IsikukoodOnKorrektne(QStringView kood, QString& errors);
