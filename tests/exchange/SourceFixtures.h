#pragma once
// The import sources' test files, made once per test program from Debian's writers (Spreadsheet::WriteExcel,
// python3-dbf, libxlsxwriter, SQLite with its ODBC driver), by hand (text with schema.ini, an .xlsx of
// hand-written XML) or copied (the three Access files of Jackcess' test data, tests/exchange/data).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <random>

namespace wextest {

struct SourceFiles {
    QString folder;      // every file below lives here
    QString xls;         // sheets "Andmed$", "Teine$"
    QString xlsx;        // libxlsxwriter: "Andmed$", "Teine$"
    QString handXlsx;    // inline strings, a custom date format, Booleans: "Leht1$"
    QString dbfFolder;   // "laod.dbf"
    QString textFolder;  // "laod.txt" (schema.ini: Delimited(;), dates, decimals), "plain.csv" (no section)
    QString mdbJet3, mdbJet4, accdb;
    QString odbcDsn;     // "wexuksed": a SQLite file through libsqliteodbc, named in a temporary odbc.ini
};

// Made on the first call; the folder lives until the process ends.
const SourceFiles& sourceFiles();

// A value as the tests write it: NULL, text as it is, numbers as %g, dates ISO, times hh:mm:ss, Booleans
// true/false.
QString show(const QVariant& value);

// Runs a program and fails the test with its output when it does not end with 0.
void runTool(const QString& program, const QStringList& arguments);

// The zip of the named entries (name, bytes), written with libzip.
void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries);

// A damaged copy of a fixture file in the folder, with the fixture's schema.ini beside it when it has one:
// 1 to 16 random bytes changed, or (one copy in ten) the file cut short. Returns the copy's path. The fixture's
// bytes are read by the caller once for all its copies.
QString writeDamagedCopy(const QString& folder, const QString& original, const QByteArray& bytes,
                         const QByteArray& schema, std::mt19937& random);

// A file's bytes, or none when it cannot be read.
QByteArray readFileBytes(const QString& path);

}  // namespace wextest
