/*
 * Serves the text files of one folder as tables. A table name is first matched to a file that is
 * in the folder, then the file's bytes and its schema lines go to parseTextTable, which makes the
 * table.
 */
#include "exchange/sources/TextSource.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/TextTable.h"

#include <QDir>
#include <QFileInfo>

namespace sources {

TextSource::TextSource(const QString& database, const SourceOptions& options)
    : ImportSource(database, options), m_folder(folderOf(database))
{
}

QStringList TextSource::tableNames()
{
    return QDir(m_folder).entryList({QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.tab"),
                                     QStringLiteral("*.asc")},
                                    QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString TextSource::findTable(const QString& name)
{
    QString wanted = name;
    // Just the last # stands for the dot, so "a#b#txt" looks for "a#b.txt".
    const int hash = wanted.lastIndexOf(u'#');
    if (hash > 0)
        wanted[hash] = u'.';
    // A name with a path separator could point outside the folder, so it matches nothing.
    if (wanted.contains(u'/') || wanted.contains(u'\\'))
        return {};
    for (const QString& file : QDir(m_folder).entryList(QDir::Files))
        if (file.compare(wanted, Qt::CaseInsensitive) == 0 && file.compare(QLatin1String("schema.ini"), Qt::CaseInsensitive) != 0)
            return file;
    return {};
}

SourceTable TextSource::readTable(const QString& name)
{
    const QString table = findTable(name);
    const QString path = QDir(m_folder).filePath(table.isEmpty() ? name : table);
    if (table.isEmpty())
        throwCannotRead(path, QStringLiteral("faili ei ole."));
    checkCancelled();
    // Schema lines in the options hold for one file; another table still gets its own section.
    const bool given = !m_options.schemaLines.isEmpty() && table.compare(m_options.schemaFile, Qt::CaseInsensitive) == 0;
    SourceTable out = parseTextTable(importtext::readBytes(path),
                                     given ? m_options.schemaLines : schemaSection(m_folder, table), path,
                                     m_options.cancelled);
    // The name as the folder spells it, not as the caller did.
    out.name = table;
    return out;
}

}  // namespace sources
