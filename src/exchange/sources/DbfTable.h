#pragma once
// Our reader of dBase III, IV and 5 tables, since a library that trusts the header's record count reads past
// the file: every count and length of the header is checked against the file's size before a row is read.
// Types C, N, F, D, L, I and M; the code-page byte chooses the texts' code page (1252 when it names none).

#include "exchange/sources/SourceTable.h"

#include <QByteArray>

#include <functional>

namespace sources {

// The table in a .dbf file's bytes; memo holds the .dbt beside it (empty: memo fields read as empty texts).
// Deleted records are left out, the others keep their record numbers as their lines; a value its field's type
// cannot read stays its text; file names the errors. cancelled (when set) is asked as the records are read.
SourceTable parseDbf(const QByteArray& dbf, const QByteArray& memo, const QString& file,
                     const std::function<bool()>& cancelled = {});

}  // namespace sources
