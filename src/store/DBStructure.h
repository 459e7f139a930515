#pragma once
// Bringing an existing database to the structure the creation script makes, keeping its data: the upgrade
// step that takes a database of any earlier make of a structure version to what a new database of the
// program's version has.

#include "opf/fb/FbDatabase.h"

#include <functional>

namespace wexdb {

// Runs the creation script over an existing database: every table, column, generator, index, constraint
// and role the script makes and the database lacks is made; views, procedures, functions, triggers and
// exceptions take the script's definitions (a trigger keeps whether it is active); generators are moved
// forward to the script's values, never back. The script's rows (seed records, month parameters) are left
// out: the database has its own. When the session may revoke any grant (SYSDBA, the database's owner,
// RDB$ADMIN) the rights of the script's roles become exactly the script's; otherwise only the grants the
// session may give are added, and each one it may not is reported.
// Each object is made only when it is missing and each definition may be given again, so a run stopped
// anywhere (killed, refused) is completed by the next one. progress gets a line for every object made or
// grant left out.
void reconcileStructure(fb::Database& db, const QString& script, const std::function<void(const QString&)>& progress = {});

// The session may change any right of the database: SYSDBA, the database's owner or the role RDB$ADMIN.
bool isAdministratorSession(fb::Database& db);

}  // namespace wexdb
