#pragma once
// The sources a standard import and the import wizard read (text files with schema.ini, spreadsheets, dBase
// tables, Access databases, ODBC data sources): open one by driver type and database, list its tables, read a
// table or run a SELECT over it. Every failure is an EAppError in Estonian that names the file.

#include "exchange/sources/SourceErrors.h"
#include "exchange/sources/SourceTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace sources {

struct SourceOptions {
    // The spreadsheet driver's parameters: "HDR=YES" (names from the first row, the default) or "HDR=NO".
    QString parameters;
    // The helper that reads .xls and Access files is ended when no record has come for this long.
    int noProgressMs = 30000;
    // wex-srcread; empty: the one beside the program, else the one of the build.
    QString helperPath;
    // Asked between records; true ends the read with importCancelledMessage().
    std::function<bool()> cancelled;
    // The text driver: key=value lines that stand for schemaFile's section of schema.ini (nothing is written
    // into the folder, whose files may be another's or links).
    QString schemaFile;
    QStringList schemaLines;
};

// HDR=NO in the spreadsheet driver's parameters turns the first row into data.
bool firstRowNames(const QString& parameters);

// The driver names a definition may carry.
QStringList driverNames();

class ImportSource {
public:
    virtual ~ImportSource() = default;

    // By the first letters of the driver: "Text" a folder of text files (or one file in it), "Excel" a
    // workbook, "dBase" a folder of .dbf tables (or one table), "ODBC" a data source name, anything else an
    // Access database.
    static std::unique_ptr<ImportSource> open(const QString& driver, const QString& database,
                                              const SourceOptions& options = {});

    virtual QStringList tableNames() = 0;
    // The table, named as tableNames() gives it or in another case of letters.
    virtual SourceTable readTable(const QString& name) = 0;
    // One read-only SELECT; file sources run it in SQLite over the tables it names, ODBC in the driver.
    virtual SourceTable query(const QString& sql);

    // The file (or data source) that errors name.
    QString fileName() const { return m_file; }

protected:
    ImportSource(const QString& file, const SourceOptions& options) : m_file(file), m_options(options) {}
    // The source's name for a table named without regard to case (the text driver's "file#txt" too);
    // empty when it has none.
    virtual QString findTable(const QString& name);
    // The folder of a folder source: the database itself, or the folder of the file it names.
    static QString folderOf(const QString& database);
    // Between records: the cancel request.
    void checkCancelled() const;

    QString m_file;
    SourceOptions m_options;
};

}  // namespace sources
