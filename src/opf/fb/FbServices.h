#pragma once
// Backup and restore through the server's services (.fbk files), for embedded and server databases.

#include "opf/fb/FbDatabase.h"

#include <functional>

namespace fb {

using ServiceOutput = std::function<void(const QString& line)>;

// Backs up the database of `db` (user and password from it) into the given files, one name each.
void backupDatabase(const ConnectParams& db, const QStringList& backupFiles, const ServiceOutput& output = {});

// Restores a backup into the database of `target`; with `replace` an existing file is overwritten.
void restoreDatabase(const QString& backupFile, const ConnectParams& target, bool replace = false,
                     const ServiceOutput& output = {});

}  // namespace fb
