#pragma once
// Creating a new WEX database: the file (or a server database) and its structure from the creation script.

#include "opf/fb/FbDatabase.h"

#include <functional>

namespace wexdb {

// The structure version this program works with; a new database gets it.
inline constexpr int CurrentDBVersion = 156;

// The role in which report SQL reads: every table and view, no generator, no write. Every login of the
// program holds it beside its own role. ReportReaderLogin is the name the embedded engine's report reads take
// for a login that holds rights of its own (the engine takes a name without a password).
inline const QString ReportReaderRole = QStringLiteral("WEX_ARUANNE");
inline const QString ReportReaderLogin = QStringLiteral("WEX_LUGEJA");

// The creation script built into the program.
QString creationScript();
// The creation script with what every upgrade ends with (the server procedures and the rights they need),
// as a new database is made: the structure of the program's version.
QString structureScript();

// The text after an upgrade step's script that records the version the step brings: one statement and its
// commit, on lines of their own.
QString versionStoreText(int version);

// Creates the database and runs the creation script; progress gets the script's section comments.
// An existing database is never overwritten, and a failed creation leaves no database behind. A local
// file is built as "<file>.creating" and renamed at the end, so that the file either does not exist or
// is complete, also when the run is killed.
void createDatabase(const fb::ConnectParams& params, const std::function<void(const QString&)>& progress = {});
// The same with another script (tests, tools).
void createDatabase(const fb::ConnectParams& params, const QString& script,
                    const std::function<void(const QString&)>& progress = {});

// Works on the new database after the script, before it gets its name: it attaches with the parameters it
// is given and detaches again before it returns. What it adds is part of the all-or-nothing creation.
using DatabaseFill = std::function<void(const fb::ConnectParams& built)>;
void createDatabase(const fb::ConnectParams& params, const std::function<void(const QString&)>& progress,
                    const DatabaseFill& fill);

}  // namespace wexdb
