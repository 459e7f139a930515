#pragma once
// Comma texts, as the register column specs and the report parameter files write their lists.

#include <QString>
#include <QStringList>

// Splits a comma text into its strings: items separated by commas or blanks, double quotes grouping (a
// doubled quote stands for one), a trailing comma giving an empty last item.
QStringList SplitCommaText(const QString& text);
