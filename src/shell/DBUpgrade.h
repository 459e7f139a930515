#pragma once
// Bringing the database structure up to the version this program needs, from the upgrade scripts it
// carries (resources ":/dbus/DBUS_<from>_<to>.sql"), and running a script file chosen by the administrator.

#include "store/DBCreate.h"

#include <QByteArray>
#include <QString>

#include <optional>

constexpr int RequiredDBVersion = wexdb::CurrentDBVersion;

// 0 nothing to do (or a newer database: warned), 1 upgraded (log in again), 2 the login must not go on.
int UpdateDBVersion();

// The chain of scripts from one version to another, largest steps first, each followed by the statement
// that records its target version; none when no script leaves a version of the chain.
std::optional<QByteArray> BuildUpgradeScriptStream(int from, int to);
// Appends the script resource of that name; EBOError when there is none.
void AddScriptToStream(const QString& name, QByteArray& stream);

// The script of a file: a ".zip" (whatever the case) gives its first "*.sql" entry in archive order (empty
// when it has none), any other file its whole content. EBOError when the file cannot be read.
QByteArray ReadScriptFile(const QString& path);
