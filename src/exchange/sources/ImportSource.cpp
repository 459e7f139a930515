/*
 * Chooses the reader for a driver name and gives the readers their shared steps. open() goes by
 * the driver's first letters and, for a spreadsheet, by the file's first bytes. The default
 * query() hands runSelect() a callback that goes from findTable() to readTable(), so a reader that
 * can list and read its tables answers a SELECT without code of its own.
 */
#include "exchange/sources/ImportSource.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/DbfSource.h"
#include "exchange/sources/HelperSource.h"
#include "exchange/sources/OdbcSource.h"
#include "exchange/sources/SqlQuery.h"
#include "exchange/sources/TextSource.h"
#include "exchange/sources/XlsxSource.h"
#include "opf/AppError.h"

#include <QFile>
#include <QFileInfo>

namespace sources {

QStringList driverNames()
{
    return {QStringLiteral("Access"),    QStringLiteral("dBase III"), QStringLiteral("dBase IV"),
            QStringLiteral("dBase 5.0"), QStringLiteral("Excel 5.0"), QStringLiteral("Excel 8.0"),
            QStringLiteral("Excel 12.0"), QStringLiteral("ODBC"),     QStringLiteral("Text")};
}

bool firstRowNames(const QString& parameters)
{
    // The first HDR part decides, and whatever is not NO counts as yes. From "IMEX=1; hdr=no" the
    // second part is trimmed to "hdr=no", mid(4) gives "no", and the result is false.
    for (const QString& part : parameters.split(u';', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.startsWith(QLatin1String("HDR="), Qt::CaseInsensitive))
            return p.mid(4).trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    }
    return true;
}

static bool startsWith(const QString& driver, const char* prefix)
{
    return driver.trimmed().startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The first bytes of the file: OLE2 compound files (.xls) and zip archives (.xlsx) are told apart by them.
static QByteArray head(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwCannotRead(path, file.errorString());
    return file.read(8);
}

std::unique_ptr<ImportSource> ImportSource::open(const QString& driver, const QString& database,
                                                 const SourceOptions& options)
{
    // These three return before the regular-file check, because a data source name is no file and
    // the other two also take a folder.
    if (startsWith(driver, "ODBC"))
        return std::make_unique<OdbcSource>(database, options);
    if (startsWith(driver, "Text"))
        return std::make_unique<TextSource>(database, options);
    if (startsWith(driver, "dBase"))
        return std::make_unique<DbfSource>(database, options);
    // Before anything opens it: a FIFO would block the open for ever.
    importtext::checkRegularFile(database);
    if (startsWith(driver, "Excel")) {
        // The content decides, not the file's extension; a file shorter than four bytes cannot
        // match and goes to the helper.
        if (head(database).startsWith("PK\x03\x04"))
            return std::make_unique<XlsxSource>(database, options);
        return std::make_unique<HelperSource>(HelperSource::Format::Xls, database, options);
    }
    return std::make_unique<HelperSource>(HelperSource::Format::Access, database, options);
}

SourceTable ImportSource::query(const QString& sql)
{
    return runSelect(sql, m_file, [this](const QString& name) -> std::optional<SourceTable> {
        const QString table = findTable(name);
        if (table.isEmpty())
            return std::nullopt;
        return readTable(table);
    }, m_options.cancelled);
}

QString ImportSource::findTable(const QString& name)
{
    // Gives back the source's own spelling, and the first match in tableNames() order where two
    // names differ only in case.
    for (const QString& table : tableNames())
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return {};
}

QString ImportSource::folderOf(const QString& database)
{
    const QFileInfo info(database);
    if (info.isDir())
        return info.absoluteFilePath();
    if (!info.isFile())
        throwCannotRead(database, QStringLiteral("faili ega kausta ei ole."));
    return info.absolutePath();
}

void ImportSource::checkCancelled() const
{
    CancelCheck(m_options.cancelled).now();
}

}  // namespace sources
