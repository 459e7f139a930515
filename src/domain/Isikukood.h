#pragma once
// The Estonian personal identification code: the check digit of its first ten digits.

#include <QStringView>

// The check digit of the digits: the sum weighted 1, 2, ..., 9, 1, 2, ... modulo 11; when that is 10, the
// sum weighted 3, 4, ..., 9, 1, 2, ... modulo 11; when that is 10 as well, 0. Each character counts as its
// code minus that of '0', so a text that is not all digits gives a number no digit equals.
int IsikukoodiKontrollnumber(QStringView numbrid);
