#pragma once
// Databases kept between benchmark runs (WEX_BENCH_CACHE) are kept under the make of the structure they were
// built with, so that a changed creation script builds them anew instead of copying one that lacks its tables.

#include "store/DBCreate.h"

#include <QFile>
#include <QHash>
#include <QString>

#include <unistd.h>

namespace wexbench {

inline QString structureTag()
{
    return QString::number(qHash(wexdb::structureScript()), 16);
}

// A kept database copied to where a bench opens it, its pages on the disk before the bench starts: the
// kernel's late write-back of a copy of a few hundred MB would otherwise fall into the timed rounds.
inline bool copyKeptDatabase(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        return false;
    QFile file(to);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        return false;
    file.close();
    return QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace wexbench
