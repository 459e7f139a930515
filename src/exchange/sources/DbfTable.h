#pragma once
// Our reader of dBase III, IV and 5 tables, since a library that trusts the header's record count reads past
// the file: every count and length of the header is checked against the file's size before a row is read.
// Types C, N, F, D, L, I and M; the code-page byte chooses the texts' code page (1252 when it names none).

#include "exchange/sources/SourceTable.h"

#include <QByteArray>

namespace sources {

// The table in a .dbf file's bytes; memo holds the .dbt beside it (empty: memo fields read as empty texts).
// Deleted records are left out; file names the errors.
SourceTable parseDbf(const QByteArray& dbf, const QByteArray& memo, const QString& file);

}  // namespace sources
