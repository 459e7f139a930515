#pragma once
// Report SQL (a definition's query, a parameter's SELECT default, the selection of a list) reads through an
// attachment of its own in the report readers' role (ReportReaderRole), which may read every table and view
// and nothing else: the database refuses a generator call (GEN_ID and NEXT VALUE FOR need USAGE on the
// generator) and every write, whatever the check of the text missed. The login is the user's own, so that the
// statement sees the same CURRENT_USER. A login with rights of its own beyond the role's (SYSDBA, the
// database's owner, DOROROZO) reads on the embedded engine under ReportReaderLogin instead, a name the engine
// takes without a password. A server checks passwords: there such a login reads under its own name with its
// own rights, and the check of the text is what guards it.

#include "opf/fb/FbDatabase.h"

#include <QString>

#include <memory>

namespace wexdb {

struct ReportReader {
    std::unique_ptr<fb::Database> db;
    bool guarded = false;  // the database refuses generator calls on this attachment
};

// An attachment for the report's SQL beside main, with main's login; EAppError naming the report when the
// login may not take the role.
ReportReader attachReportReader(const fb::Database& main, const QString& reportName);

}  // namespace wexdb
