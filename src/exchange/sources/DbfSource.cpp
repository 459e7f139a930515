/*
 * Presents a folder of dBase files as a database whose tables are the files. Reading a table finds
 * its file by name, loads the memo file beside it if there is one, and leaves the decoding of the
 * bytes to parseDbf.
 */
#include "exchange/sources/DbfSource.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/DbfTable.h"

#include <QDir>
#include <QFileInfo>

namespace sources {

DbfSource::DbfSource(const QString& database, const SourceOptions& options)
    : ImportSource(database, options), m_folder(folderOf(database))
{
}

QStringList DbfSource::tableNames()
{
    QStringList names;
    for (const QString& file : QDir(m_folder).entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << QFileInfo(file).completeBaseName();
    return names;
}

QString DbfSource::findTable(const QString& name)
{
    // Tables lie directly in the folder, so a name with a path in it matches none.
    if (name.contains(u'/') || name.contains(u'\\'))
        return {};
    // Both "palk" and "palk.dbf" find PALK.DBF; among names that differ only in case, the first
    // one listed wins.
    for (const QString& file : QDir(m_folder).entryList({QStringLiteral("*.dbf")}, QDir::Files))
        if (file.compare(name, Qt::CaseInsensitive) == 0
            || QFileInfo(file).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return file;
    return {};
}

SourceTable DbfSource::readTable(const QString& name)
{
    const QString file = findTable(name);
    if (file.isEmpty())
        throwCannotRead(QDir(m_folder).filePath(name), QStringLiteral("faili ei ole."));
    const QString path = QDir(m_folder).filePath(file);
    checkCancelled();
    QByteArray memo;
    const QString base = QFileInfo(path).completeBaseName();
    // The filter ignores case, which finds a .DBT too, while the exact comparison of base names
    // keeps out the memo file of a table spelled in another case. Without a match memo stays
    // empty.
    for (const QString& memoFile : QDir(m_folder).entryList({base + QStringLiteral(".dbt")}, QDir::Files))
        if (QFileInfo(memoFile).completeBaseName() == base)
            memo = importtext::readBytes(QDir(m_folder).filePath(memoFile));
    SourceTable table = parseDbf(importtext::readBytes(path), memo, path, m_options.cancelled);
    table.name = QFileInfo(file).completeBaseName();
    return table;
}

}  // namespace sources
