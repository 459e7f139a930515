#pragma once
// A SELECT over the tables of a file source, run in an in-memory SQLite database into which the tables the
// query names are read. The query may not write, attach or read anything but those tables; a column that names
// a source column keeps its kind, so that a date column still reads as a date. A query of nothing but
// "SELECT * FROM table" gives the table as SQLite would give it back, without putting it into SQLite. The rows
// keep their lines in the file through a query that only picks and orders the rows of one table; SQLite's
// own messages are said in Estonian, naming the file.

#include "exchange/sources/SourceTable.h"

#include <functional>
#include <optional>

namespace sources {

// A result larger than this is refused (a recursive query may not end).
constexpr int MaxResultRows = 5'000'000;

// A statement's words outside quotes, brackets and comments, in upper case, with its commas as "," and a
// semicolon that more text follows as ";"; broken when a quote, bracket or comment is left open.
struct SqlTokens {
    QStringList words;
    bool broken = false;
};
SqlTokens sqlTokens(const QString& sql);

// load gives the table of a name the query uses, or nothing when the source has no such table; cancelled
// (when set) is asked while the query runs.
SourceTable runSelect(const QString& sql, const QString& file,
                      const std::function<std::optional<SourceTable>(const QString&)>& load,
                      const std::function<bool()>& cancelled = {});

}  // namespace sources
