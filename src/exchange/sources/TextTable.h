#pragma once
// The text driver's reading of one file: the settings of its section of schema.ini (Format, ColNameHeader,
// ColN, CharacterSet, DateTimeFormat, DecimalSymbol) applied to its bytes.

#include "exchange/sources/SourceTable.h"

#include <QByteArray>

#include <functional>

namespace sources {

// The key=value lines of the file's section of schema.ini in folder (found without regard to case); empty
// when there is no schema.ini or no such section.
QStringList schemaSection(const QString& folder, const QString& fileName);

// The table in the file's bytes, read by the section's settings; file names the errors. A value its column's
// type cannot read stays its text; a two-digit year of DateTimeFormat lies in 1930-2029. cancelled (when set)
// is asked as the records are read.
SourceTable parseTextTable(const QByteArray& bytes, const QStringList& schema, const QString& file,
                           const std::function<bool()>& cancelled = {});

// A warning of the text driver (SourceTable::warnings) in English, for an English user's window; any other text
// as it is.
QString warningInEnglish(const QString& warning);

}  // namespace sources
