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

// One table of six rows in each source kind, made by the writers above, whose typed columns (nimi, kood,
// eelarve, alates, kuni, algus, aeg) hold what their types cannot read: "Hea <tag>" (a moment at 23:59:59, and
// in the text file a start "8:00" its format cannot read), "Lõpp <tag>" (an impossible end date), "Arv <tag>"
// (no number), "Kell <tag>" (no clock time), "Kevad <tag>" (30.03.2025 03:30, an hour Europe/Tallinn's spring
// change skips) and "Aasta <tag>" (a two-digit year). Codes are "<tag>A" to "<tag>F".
struct TypedFile {
    const char* tag;
    QString driver;
    QString database;       // the file, the folder or the data source the driver opens
    QString file;           // the file a standard import names (empty for ODBC)
    QString table;          // as a query names it
    QStringList schema;     // the text driver's section (also in schema.ini)
    int firstLine = 2;      // the line of the row "Hea" in the file
    QString end, number, time;  // the texts of row Lõpp's end, row Arv's budget and row Kell's start
    int startA = 510;           // row Hea's start in minutes
    QString yearText;           // row Aasta's moment as the file holds it
    QString yearStored;         // as stored when its year is read in the window, else empty (refused)
};
const QList<TypedFile>& typedFiles();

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
