// The import sources on files made by Debian's writers and on Jackcess' Access files: tables, column kinds,
// values and NULLs as the files hold them; the SELECT over file sources and what it refuses; the text driver's
// schema.ini settings; the helper's crash, stall and cancel; errors that name the file.

#include "SourceFixtures.h"
#include "SourceReadersCheck.h"
#include "support/CorpusReplay.h"
#include "support/QtPrinters.h"

#include "exchange/sources/DbfSource.h"
#include "exchange/sources/DbfTable.h"
#include "exchange/sources/HelperSource.h"
#include "exchange/sources/ImportSource.h"
#include "exchange/sources/MomentText.h"
#include "exchange/sources/OdbcSource.h"
#include "exchange/sources/SqlQuery.h"
#include "exchange/sources/TableBudget.h"
#include "exchange/sources/TextTable.h"
#include "exchange/sources/XlsDates.h"
#include "exchange/sources/XlsxWorkbook.h"
#include "opf/AppError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace sources;
using wextest::show;
using wextest::sourceFiles;

namespace {

// Gives a column kind the short name that the expected strings use. Together with columnsOf(),
// rowsOf() and errorOf() it turns a table or a failure into plain text, so that a test case can
// state its whole expected outcome as strings. The switch has no default, which lets a compiler
// warn when a kind is added to ColumnKind without a name here; a value outside the enum would show
// as an empty kind after the colon.
QString kindName(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text: return QStringLiteral("text");
    case ColumnKind::Integer: return QStringLiteral("int");
    case ColumnKind::Decimal: return QStringLiteral("dec");
    case ColumnKind::Date: return QStringLiteral("date");
    case ColumnKind::Time: return QStringLiteral("time");
    case ColumnKind::DateTime: return QStringLiteral("datetime");
    case ColumnKind::Boolean: return QStringLiteral("bool");
    }
    return {};
}

// Writes the columns as name:kind with one space between them. Names may hold spaces themselves,
// as in "Allüksuse nimi:text Kuupäev:date", so the result is good for comparing and not for
// splitting again.
QString columnsOf(const SourceTable& table)
{
    QStringList out;
    for (const SourceColumn& c : table.columns)
        out << c.name + u':' + kindName(c.kind);
    return out.join(u' ');
}

// Writes one string a row, its cells joined by a bar as show() prints them, for example "Ladu
// 2|NULL|17:00:00|1|3|NULL|NULL". The number of cells is the row's own and not the number of
// columns, so a row that is too short shows up as a difference.
QStringList rowsOf(const SourceTable& table)
{
    QStringList out;
    for (const QVariantList& row : table.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << show(v);
        out << cells.join(u'|');
    }
    return out;
}

// Only EAppError is turned into text. Another kind of exception passes through and fails the test,
// and a run without an error gives "(no error)", which matches none of the expected messages.
[[maybe_unused]] QString errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const EAppError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// A case's title as the name ctest shows.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    // GoogleTest takes only ASCII letters, digits and underscores in a parameter's name and wants
    // the names unique within a suite. "xls without names" becomes "xls_without_names", so two
    // titles that differ in punctuation alone would collide.
    QString name = QString::fromUtf8(param.param.title);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return name.toStdString();
}

// One reading case: what to open, which table to take and the text forms of the columns and rows
// expected. The database is a pointer to a member of SourceFiles and not a path, so listing the
// cases needs no fixture files; the test body resolves it through sourceFiles() when it runs.
struct ReadCase {
    const char* title;
    const char* driver;
    QString wextest::SourceFiles::*database;
    const char* table;
    const char* parameters;
    const char* columns;
    QStringList rows;
};

// GoogleTest finds this by argument lookup and prints the title for a failed case. Without it the
// struct would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.title; }

class SourceRead : public ::testing::TestWithParam<ReadCase> {};

}  // namespace

// Opens the case's source with its parameters, reads one table and compares columns, rows and the
// record count. The kinds are compared as well as the values, since a date that came back as text
// could print the same.
TEST_P(SourceRead, GivesTheColumnsKindsAndRowsTheFileHolds)
{
    const ReadCase& c = GetParam();
    const wextest::SourceFiles& files = sourceFiles();
    SourceOptions options;
    options.parameters = QString::fromUtf8(c.parameters);
    auto source = ImportSource::open(QString::fromUtf8(c.driver), files.*(c.database), options);
    const SourceTable table = source->readTable(QString::fromUtf8(c.table));
    EXPECT_EQ(columnsOf(table), QString::fromUtf8(c.columns));
    EXPECT_EQ(rowsOf(table), c.rows);
    EXPECT_EQ(table.recordCount(), c.rows.size());
}

// The table's name is taken in several spellings: "teine$", "Teine", "LAOD.DBF", "laod#txt" and
// "PLAIN.CSV" all find theirs. With HDR=NO the columns are called F1 onwards and the header text
// "Nimi" becomes the first row; empty parameters read a header. The same Kogus column is a decimal
// from the .xls and an integer from the .xlsx. An undeclared CSV column stays text, so the card
// "0042, A" keeps its zeros.
INSTANTIATE_TEST_SUITE_P(
    Readers, SourceRead,
    ::testing::Values(
        ReadCase{"xls", "Excel 8.0", &wextest::SourceFiles::xls, "Andmed$", "HDR=YES",
                 "Allüksuse nimi:text Kuupäev:date Algus:time Koormus:dec Kogus:dec Märge:text Hetk:datetime",
                 {"Šveitsi ladu 1|2014-02-14|08:30:00|0.75|12|esimene|2014-02-14 17:45:00",
                  "Ladu 2|NULL|17:00:00|1|3|NULL|NULL"}},
        ReadCase{"xls without names", "Excel 5.0", &wextest::SourceFiles::xls, "teine$", "HDR=NO", "F1:text",
                 {"Nimi", "üks"}},
        ReadCase{"xlsx", "Excel 12.0", &wextest::SourceFiles::xlsx, "Andmed$", "",
                 "Allüksuse nimi:text Kuupäev:date Algus:time Koormus:dec Kogus:int Märge:text Hetk:datetime "
                 "Kehtiv:bool",
                 {"Šveitsi ladu 1|2014-02-14|08:30:00|0.75|12|esimene|2014-02-14 17:45:00|true",
                  "Ladu 2|NULL|17:00:00|1|3|NULL|NULL|false"}},
        ReadCase{"xlsx without names", "Excel 12.0", &wextest::SourceFiles::xlsx, "Teine", "HDR=NO", "F1:text",
                 {"Nimi", "üks"}},
        ReadCase{"hand-written xlsx", "Excel 12.0", &wextest::SourceFiles::handXlsx, "Leht1$", "HDR=YES",
                 "Nimi:text Kuupäev:date Kestus:time Kas:bool", {"Õun|2014-02-14|12:00:00|true", "Ploom|NULL|NULL|false"}},
        ReadCase{"dbf", "dBase III", &wextest::SourceFiles::dbfFolder, "laod", "",
                 "NIMI:text KUUP:date SUMMA:dec KOGUS:int AKTIIVNE:bool",
                 {"Šveitsi ladu 1|2014-02-14|1234.5|12|true", "Ääre tänav|NULL|NULL|NULL|NULL",
                  "Viimane|1999-12-31|-0.25|-7|false"}},
        ReadCase{"dbf by its file name", "dBase 5.0", &wextest::SourceFiles::dbfFolder, "LAOD.DBF", "",
                 "NIMI:text KUUP:date SUMMA:dec KOGUS:int AKTIIVNE:bool",
                 {"Šveitsi ladu 1|2014-02-14|1234.5|12|true", "Ääre tänav|NULL|NULL|NULL|NULL",
                  "Viimane|1999-12-31|-0.25|-7|false"}},
        ReadCase{"text with schema.ini", "Text", &wextest::SourceFiles::textFolder, "laod#txt", "",
                 "Allüksuse nimi:text Kuupaev:date Summa:dec Kogus:int Aktiivne:bool",
                 {"Šveitsi ladu 1|2014-02-14|1234.5|12|true", "Ääre tänav|NULL|NULL|NULL|NULL",
                  "Viimane|1999-12-31|-0.25|-7|false"}},
        ReadCase{"csv without a section", "Text", &wextest::SourceFiles::textFolder, "PLAIN.CSV", "",
                 "Kaart:text Aeg:text", {"0042, A|08:30", "7|NULL"}},
        ReadCase{"Jet 3", "Access", &wextest::SourceFiles::mdbJet3, "table1", "",
                 "A:text B:text C:int D:int E:int F:dec G:date H:dec I:bool",
                 {"a|b|0|0|0|0|1981-12-12|0|false", "abcdefg|hijklmnop|2|222|333333333|444.555|1974-09-21|3.5|true"}},
        ReadCase{"ODBC", "ODBC", &wextest::SourceFiles::odbcDsn, "uksed", "",
                 "kaart:text kuupaev:date kell:time summa:dec kogus:int",
                 {"Šveitsi 1|2014-02-14|08:30:00|0.75|12", "tühi|NULL|NULL|NULL|NULL"}}),
    caseName<ReadCase>);

// The lists are compared with their order. Text tables carry their extension and dBase ones do
// not: "laod.txt" against "laod".
TEST(SourceTables, EachSourceListsItsTables)
{
    const wextest::SourceFiles& f = sourceFiles();
    struct Case {
        const char* driver;
        QString database;
        QStringList tables;
    } cases[] = {
        {"Excel 8.0", f.xls, {"Andmed$", "Teine$"}},
        {"Excel 12.0", f.xlsx, {"Andmed$", "Teine$"}},
        {"dBase IV", f.dbfFolder, {"laod"}},
        {"Text", f.textFolder, {"laod.txt", "plain.csv"}},
        {"Access", f.mdbJet3, {"Table1", "Table2", "Table3", "Table4"}},
        {"Access", f.mdbJet4, {"Table"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        EXPECT_EQ(ImportSource::open(QString::fromUtf8(c.driver), c.database)->tableNames(), c.tables);
    }
    // These two databases may hold more tables than the test cares about, so only the presence of
    // one is asked.
    EXPECT_TRUE(ImportSource::open(QStringLiteral("Access"), f.accdb)->tableNames().contains(QStringLiteral("MSP_PROJECTS")));
    EXPECT_TRUE(ImportSource::open(QStringLiteral("ODBC"), f.odbcDsn)->tableNames().contains(QStringLiteral("uksed")));
}

TEST(SourceTables, AccessTextsAndTheNewFormatAreRead)
{
    const wextest::SourceFiles& f = sourceFiles();
    const SourceTable unicode = ImportSource::open(QStringLiteral("Access"), f.mdbJet4)->readTable(QStringLiteral("Table"));
    // Collects one column, found by its name. QList::value() gives an empty QVariant for an index
    // out of range, so a missing column ends in failed expectations below and not in a crash.
    const QStringList texts = [&] {
        QStringList out;
        for (const QVariantList& row : unicode.rows)
            out << show(row.value(unicode.columnIndex(QStringLiteral("Unicode"))));
        return out;
    }();
    EXPECT_TRUE(texts.contains(QStringLiteral("only ascii chars")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ääkkösiä")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Мир")));
    // The name is written in lower case here, while the table list above gives it as MSP_PROJECTS:
    // a lookup in Access does not mind the case.
    const SourceTable projects = ImportSource::open(QStringLiteral("Access"), f.accdb)->readTable(QStringLiteral("msp_projects"));
    EXPECT_EQ(projects.recordCount(), 1);
    EXPECT_GT(projects.columns.size(), 50);
}

TEST(SourceTables, OdbcListsItsDataSources)
{
    // Called for its effect and not its result: the fixture has to be in place before the data
    // sources are listed, or "wexuksed" would depend on an earlier test having run.
    sourceFiles();
    bool found = false;
    for (const DataSourceName& dsn : odbcDataSources())
        found = found || (dsn.name == QLatin1String("wexuksed"));
    EXPECT_TRUE(found);
}

namespace {

// Like ReadCase, but with a SELECT in place of a table's name, so the expected columns are those
// of the result, aliases included.
struct SelectCase {
    const char* title;
    const char* driver;
    QString wextest::SourceFiles::*database;
    const char* sql;
    const char* columns;
    QStringList rows;
};

void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.title; }

class SourceSelect : public ::testing::TestWithParam<SelectCase> {};

}  // namespace

// Runs the statement through query() and compares kinds and values. SQLite has no date, time or
// boolean type of its own, so kinds such as date and bool in the expected columns must be carried
// over from the source's columns.
TEST_P(SourceSelect, RunsOverTheTablesItNamesAndKeepsTheirKinds)
{
    const SelectCase& c = GetParam();
    auto source = ImportSource::open(QString::fromUtf8(c.driver), sourceFiles().*(c.database));
    const SourceTable table = source->query(QString::fromUtf8(c.sql));
    EXPECT_EQ(columnsOf(table), QString::fromUtf8(c.columns));
    EXPECT_EQ(rowsOf(table), c.rows);
}

// A plain column keeps its kind under an alias: Kuupaev AS paev is still a date. An expression
// takes the kind of its value, so max(Aktiivne) over true, NULL and false is the integer 1. The
// sum is 1234.5 + NULL - 0.25 = 1234.25, the NULL being left out. The two sheets without a join
// condition give 2 x 1 = 2 rows. WHERE Kogus > 0 keeps the 12 and drops both the NULL and the -7.
INSTANTIATE_TEST_SUITE_P(
    Queries, SourceSelect,
    ::testing::Values(
        SelectCase{"bracketed names and an alias keep the date", "Text", &wextest::SourceFiles::textFolder,
                   "SELECT [Allüksuse nimi] AS jaoskond, Kuupaev AS paev FROM [laod.txt] WHERE Kogus > 0",
                   "jaoskond:text paev:date", {"Šveitsi ladu 1|2014-02-14"}},
        SelectCase{"the driver's file#txt spelling, sums", "Text", &wextest::SourceFiles::textFolder,
                   "select count(*) as n, sum(Summa) as s, max(Aktiivne) as a from [LAOD#TXT];",
                   "n:int s:dec a:int", {"3|1234.25|1"}},
        SelectCase{"two sheets of a workbook", "Excel 12.0", &wextest::SourceFiles::xlsx,
                   "SELECT a.[Allüksuse nimi], a.Algus, t.Nimi FROM [Andmed$] a, [Teine$] t ORDER BY a.Algus DESC",
                   "Allüksuse nimi:text Algus:time Nimi:text",
                   {"Ladu 2|17:00:00|üks", "Šveitsi ladu 1|08:30:00|üks"}},
        SelectCase{"Access through the helper", "Access", &wextest::SourceFiles::mdbJet3,
                   "SELECT A, G, I FROM Table1 WHERE I", "A:text G:date I:bool", {"abcdefg|1974-09-21|true"}},
        SelectCase{"dBase by the table's name", "dBase III", &wextest::SourceFiles::dbfFolder,
                   "SELECT NIMI, KUUP FROM laod WHERE KUUP IS NULL", "NIMI:text KUUP:date", {"Ääre tänav|NULL"}},
        SelectCase{"ODBC goes to the driver", "ODBC", &wextest::SourceFiles::odbcDsn,
                   "SELECT kaart, kell FROM uksed WHERE kogus = 12", "kaart:text kell:time", {"Šveitsi 1|08:30:00"}}),
    caseName<SelectCase>);

namespace {

// Every value exactly: its type, its value (a moment to the millisecond, with its kind of time), NULL as NULL.
QString exactly(const SourceTable& table)
{
    // The table's name and its columns go first, so two tables with equal cells but other names or
    // kinds still differ.
    QStringList out{table.name, columnsOf(table)};
    for (const QVariantList& row : table.rows) {
        QStringList cells;
        for (const QVariant& v : row) {
            QString cell = v.isNull() ? QStringLiteral("NULL") : QString::fromLatin1(v.typeName()) + u':';
            // A NULL is written without its type, so an empty QVariant and a typed null count as
            // equal. A date-time gets both its wall-clock text and its milliseconds since the
            // epoch, because the same wall clock in UTC and in local time is not the same value. A
            // double gets 17 digits, enough to tell any two doubles apart. The rest is written as
            // hexadecimal UTF-8, where a NUL or a bar inside a text cannot be mistaken for layout.
            if (v.isNull())
                ;
            else if (v.typeId() == QMetaType::QDateTime)
                cell += v.toDateTime().toString(Qt::ISODateWithMs) + u'@' + QString::number(v.toDateTime().toMSecsSinceEpoch());
            else if (v.typeId() == QMetaType::QTime)
                cell += v.toTime().toString(Qt::ISODateWithMs);
            else if (v.typeId() == QMetaType::Double)
                cell += QString::number(v.toDouble(), 'g', 17);
            else
                cell += v.toString().toUtf8().toHex();
            cells << cell;
        }
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

}  // namespace

// "SELECT * FROM [table]" gives the table without its trip through SQLite; it must be what the trip gives (the
// same statement with "WHERE 1" takes it), on every file source's tables and on values SQLite changes.
TEST(SourceSelect, AWholeTableIsWhatSQLiteGivesBack)
{
    // One table or more from each kind of file source. ODBC is left out, since its statements go
    // to the driver and not to SQLite here.
    const wextest::SourceFiles& f = sourceFiles();
    const struct {
        const char* driver;
        QString database;
        const char* table;
    } tables[] = {
        {"Text", f.textFolder, "laod.txt"}, {"Text", f.textFolder, "plain.csv"}, {"Excel 12.0", f.xlsx, "Andmed$"},
        {"Excel 12.0", f.xlsx, "Teine$"},   {"Excel 12.0", f.handXlsx, "Leht1$"}, {"Excel 8.0", f.xls, "Andmed$"},
        {"dBase III", f.dbfFolder, "laod"}, {"Access", f.mdbJet3, "Table1"}, {"Access", f.mdbJet4, "Table"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        auto source = ImportSource::open(QString::fromUtf8(t.driver), t.database);
        const QString table = QString::fromUtf8(t.table);
        // WHERE 1 holds for all rows, so the result is the same table, but the statement no longer
        // has the bare form and has to be run by SQLite.
        const QString trip = exactly(source->query(QStringLiteral("SELECT * FROM [%1] WHERE 1").arg(table)));
        EXPECT_EQ(exactly(source->query(QStringLiteral("SELECT * FROM [%1]").arg(table))), trip);
        // The same statement in another dress: lower case, a line break, double quotes, a closing
        // semicolon and spare spaces. Whichever way it is taken, the answer may not change.
        EXPECT_EQ(exactly(source->query(QStringLiteral(" select  *\nfrom \"%1\" ; ").arg(table))), trip);
    }

    // Values a trip through SQLite changes or might: moments to the second and through local time, a NaN, a
    // negative zero, texts that are no valid UTF-16 or hold a NUL, rows narrower or wider than the columns.
    SourceTable odd;
    odd.name = QStringLiteral("x");
    // A source's warning has to survive the query; the check near the end of this test looks for
    // it in the result.
    odd.warnings << QStringLiteral("hoiatus");
    odd.columns = {{QStringLiteral("t"), ColumnKind::Text},     {QStringLiteral("i"), ColumnKind::Integer},
                   {QStringLiteral("d"), ColumnKind::Decimal},  {QStringLiteral("p"), ColumnKind::Date},
                   {QStringLiteral("k"), ColumnKind::Time},     {QStringLiteral("h"), ColumnKind::DateTime},
                   {QStringLiteral("b"), ColumnKind::Boolean}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // There are seven columns. The third row stops after six cells, the fourth after one, and the
    // last has eight, one more than there are columns. The first two moments have no time zone
    // given and so are local, the third is UTC; the second lies in the hour that the tests' zone
    // skips in spring. Milliseconds such as .250 and .999 show whether both ways cut the time
    // alike.
    odd.rows = {
        {QStringLiteral("Õun"), qint64(-7), 0.1, QDate(2014, 2, 14), QTime(8, 30, 5, 250),
         QDateTime(QDate(2014, 2, 14), QTime(8, 30, 5, 999)), true},
        {QString(), qint64(1) << 62, nan, QDate(10000, 1, 1), QTime(23, 59, 59), QDateTime(QDate(2014, 3, 30), QTime(3, 30)), false},
        {QStringLiteral("a\0b"), QVariant(), inf, QDate(1, 1, 1), QVariant(), QDateTime(QDate(2014, 10, 26), QTime(3, 30), Qt::UTC)},
        {QStringLiteral("lühike")},
        {QStringLiteral("lai"), qint64(1), 1e300, QVariant(), QVariant(), QVariant(), true, QStringLiteral("üle")},
    };
    // The first is half of a surrogate pair followed by a letter, which is no valid UTF-16. The
    // second pairs an integer zero with a decimal negative zero, whose sign a conversion can lose.
    const QList<QVariantList> odder = {{QString(QChar(0xD800)) + u'x'}, {QStringLiteral("t"), qint64(0), -0.0}};
    // The lookup hands over the given table whatever name it is asked for, and no file is opened:
    // "/x/f" is just a path for messages.
    auto select = [](const SourceTable& table, const char* sql) {
        return exactly(runSelect(QString::fromUtf8(sql), QStringLiteral("/x/f"),
                                 [&](const QString&) -> std::optional<SourceTable> { return table; }));
    };
    for (const QVariantList& extra : odder) {
        SourceTable table = odd;
        // The address tells which round it is. The surrogate row is tested as the table's only
        // row; the negative zero is added after the five odd rows.
        if (&extra != &odder.front())
            table.rows << extra;
        else
            table.rows = {extra};
        SCOPED_TRACE(exactly(table).toStdString());
        const QString trip = select(table, "SELECT * FROM x WHERE 1");
        EXPECT_EQ(select(table, "SELECT * FROM x"), trip);
        EXPECT_EQ(select(table, "SELECT * FROM [x];"), trip);
    }
    SourceTable whole = odd;
    EXPECT_EQ(select(whole, "SELECT * FROM x"), select(whole, "SELECT * FROM x WHERE 1"));
    EXPECT_EQ(runSelect(QStringLiteral("SELECT * FROM x"), QStringLiteral("/x/f"),
                        [&](const QString&) -> std::optional<SourceTable> { return whole; })
                  .warnings,
              QStringList{QStringLiteral("hoiatus")});
    // A table with neither columns, rows nor a name. Both ways have to give the same text, and an
    // exception from either would fail the test.
    SourceTable empty;
    EXPECT_EQ(select(empty, "SELECT * FROM x"), select(empty, "SELECT * FROM x WHERE 1"));
}

TEST(SourceSelectRefuses, WritesAttachmentsOtherTablesAndSecondStatements)
{
    const QString folder = sourceFiles().textFolder;
    const struct {
        const char* sql;
        const char* reason;
    } cases[] = {
        {"DELETE FROM [laod.txt]", "päring võib ainult lugeda oma tabeleid."},
        {"INSERT INTO [laod.txt] (Kogus) VALUES (1)", "päring võib ainult lugeda oma tabeleid."},
        {"CREATE TABLE x (a)", "päring võib ainult lugeda oma tabeleid."},
        {"SELECT 1; SELECT 2", "lubatud on üks SELECT lause."},
        {"SELECT * FROM [laod.txt]; DROP TABLE [laod.txt]", "lubatud on üks SELECT lause."},
        {"ATTACH DATABASE '/tmp/x.db' AS x", "päring võib ainult lugeda oma tabeleid."},
        {"SELECT name FROM sqlite_master", "päring võib ainult lugeda oma tabeleid."},
        {"PRAGMA table_info([laod.txt])", "päring võib ainult lugeda oma tabeleid."},
        {"SELECT * FROM [puudub.txt]", "tabelit \"puudub.txt\" ei ole."},
        {"SELECT * FROM [../text/laod.txt]", "tabelit \"../text/laod.txt\" ei ole."},
        {"SELEKT 1", "päring on vigane: süntaksiviga sõna \"SELEKT\" juures."},
        {"SELECT puudub FROM [laod.txt]", "päring on vigane: veergu \"puudub\" ei ole."},
        {"SELECT summa(Kogus) FROM [laod.txt]", "päring on vigane: funktsiooni \"summa\" ei ole."},
        {"SELECT Kogus FROM [laod.txt] WHERE", "päring on vigane: päring lõpeb poolelt."},
        {"", "päring on tühi."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto source = ImportSource::open(QStringLiteral("Text"), folder);
        // The message names the folder that was opened, since a statement belongs to the source as
        // a whole and not to one file in it.
        EXPECT_EQ(errorOf([&] { source->query(QString::fromUtf8(c.sql)); }),
                  QStringLiteral("Faili \"%1\" ei saa lugeda: %2").arg(folder, QString::fromUtf8(c.reason)));
    }
}

TEST(SourceSelectRefuses, OdbcGetsOneSelectOnly)
{
    const QString dsn = sourceFiles().odbcDsn;
    // These statements would be run by the ODBC driver, so the text has to be judged before it is
    // sent. A WITH may lead into a DELETE or a REPLACE INTO, so its first word decides nothing. A
    // semicolon inside quotes is no separator, but the one after it is. In the last statement the
    // quote stands in a comment: taken for the start of a text, it would hide everything up to the
    // final quote, the DELETE included.
    for (const char* sql : {"DELETE FROM uksed", "SELECT 1; DELETE FROM uksed", "UPDATE uksed SET kogus = 1",
                            "select kaart from uksed where kaart = ';'; drop table uksed",
                            "WITH v AS (SELECT 1) DELETE FROM uksed",
                            "WITH v AS (SELECT 1) REPLACE INTO uksed (kaart) VALUES ('x')",
                            "SELECT 1 /* ' */; DELETE FROM uksed; -- '"}) {
        SCOPED_TRACE(sql);
        auto source = ImportSource::open(QStringLiteral("ODBC"), dsn);
        EXPECT_EQ(errorOf([&] { source->query(QString::fromUtf8(sql)); }),
                  QStringLiteral("Faili \"%1\" ei saa lugeda: lubatud on üks SELECT lause.").arg(dsn));
    }
    // One closing semicolon is allowed, and so is a semicolon inside a text. The count of 2 is the
    // fixture's full number of rows, which also shows that none of the refused statements above
    // reached the table.
    EXPECT_EQ(ImportSource::open(QStringLiteral("ODBC"), dsn)
                  ->query(QStringLiteral("SELECT count(*) AS n FROM uksed WHERE kaart <> ';';"))
                  .rows,
              (QList<QVariantList>{{qint64(2)}}));
    // Words of a change inside texts, names and comments, and REPLACE as a function, are only read.
    EXPECT_EQ(ImportSource::open(QStringLiteral("ODBC"), dsn)
                  ->query(QStringLiteral("WITH v AS (SELECT replace(kaart, 'x', 'y') AS \"delete\" FROM uksed "
                                         "WHERE kaart <> 'DROP TABLE uksed') -- UPDATE\nSELECT count(*) FROM v"))
                  .rows,
              (QList<QVariantList>{{qint64(2)}}));
}

TEST(SourceSelectRefuses, ARecursiveQueryIsCancelled)
{
    SourceOptions options;
    QElapsedTimer timer;
    timer.start();
    // The query below has no end of its own, so this callback is the one thing that stops it. It
    // reads the timer by reference, which is why the timer is declared before the source that uses
    // it.
    options.cancelled = [&] { return timer.elapsed() > 300; };
    auto source = ImportSource::open(QStringLiteral("Text"), sourceFiles().textFolder, options);
    EXPECT_EQ(errorOf([&] {
                  source->query(QStringLiteral(
                      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
              }),
              importCancelledMessage());
    // The cancel falls due after 300 ms. The bound is far wider, so that a slow machine does not
    // fail the test, while a query that ignores the cancel would never get here.
    EXPECT_LT(timer.elapsed(), 10000);
}

namespace {

// A section's lines as schema.ini would hold them, without the [file] heading, and the file's
// content as bytes, since the character set is part of what is tested.
struct TextCase {
    const char* title;
    QStringList schema;
    QByteArray bytes;
    const char* columns;
    QStringList rows;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.title; }

class TextSettings : public ::testing::TestWithParam<TextCase> {};

}  // namespace

// Calls the parser directly on bytes and settings. No file is read; the path is there for
// messages.
TEST_P(TextSettings, ReadTheFileAsTheSectionSays)
{
    const TextCase& c = GetParam();
    const SourceTable table = parseTextTable(c.bytes, c.schema, QStringLiteral("/x/f.txt"));
    EXPECT_EQ(columnsOf(table), QString::fromUtf8(c.columns));
    EXPECT_EQ(rowsOf(table), c.rows);
}

// In the fixed-width case "B22 17:0512" is cut at 4, 5 and 4 characters into "B22", "17:05" and
// "12", the last field being short. A value that its type cannot read stays as text: "kaks" as a
// number, "1e400", which is beyond a double, and "8:00" under hh:nn. Two-digit years run from 30 =
// 1930 to 29 = 2029. The UTF-16 bytes need their length of 10 stated, because a literal with zero
// bytes would otherwise end at the first. A column without a header name is called by its
// position, F2.
INSTANTIATE_TEST_SUITE_P(
    SchemaIni, TextSettings,
    ::testing::Values(
        TextCase{"tabs without a header", {"Format=TabDelimited", "ColNameHeader=False"}, "a\tb\n\tc d\n",
                 "F1:text F2:text", {"a|b", "NULL|c d"}},
        TextCase{"fixed widths with a time format",
                 {"Format=FixedLength", "ColNameHeader=False", "DateTimeFormat=hh:nn", "Col1=Kood Text Width 4",
                  "Col2=Algus DateTime Width 5", "Col3=Tunde Single Width 4"},
                 "A1  08:30 7.5\nB22 17:0512\n", "Kood:text Algus:time Tunde:dec", {"A1|08:30:00|7.5", "B22|17:05:00|12"}},
        TextCase{"UTF-8 by its code page", {"CharacterSet=65001"}, "Nimi\nÕun\n", "Nimi:text", {"Õun"}},
        TextCase{"UTF-16 by UNICODE", {"CharacterSet=UNICODE"}, QByteArray("\xFF\xFEN\0\n\0\xE4\0\n\0", 10),
                 "N:text", {"ä"}},
        TextCase{"the DOS code page by OEM", {"CharacterSet=OEM"}, "N\n\x84\x94\x9A\xE4\n", "N:text", {"äöÜõ"}},
        TextCase{"an unmarked file as UTF-8 or Windows-1252", {}, "N\n\xC4re\n", "N:text", {"Äre"}},
        TextCase{"date and time in one format, a date alone, a value of neither its text",
                 {"Format=Delimited(|)", "DateTimeFormat=dd.mm.yyyy hh:nn", "Col1=Hetk DateTime"},
                 "h\n14.02.2014 08:30\n15.02.2014\nvigane\n", "Hetk:datetime",
                 {"2014-02-14 08:30:00", "2014-02-15 00:00:00", "vigane"}},
        TextCase{"typed columns: a value the type cannot read is its text, missing fields are NULL",
                 {"Col1=\"Kogus tk\" Long", "Col2=Hind Currency", "Col3=Kas Bit", "Col4=Lisa"},
                 "x,y\n12,1.5,jah,z\nkaks,1e400,võib-olla\n,,ei\n", "Kogus tk:int Hind:dec Kas:bool Lisa:text",
                 {"12|1.5|true|z", "kaks|1e400|võib-olla|NULL", "NULL|NULL|false|NULL"}},
        TextCase{"a two-digit year in 1930-2029, seconds kept, the spring change's hour as written",
                 {"DateTimeFormat=dd.mm.yy hh:nn:ss", "Col1=Hetk DateTime", "Col2=Paev Date"},
                 "h,p\n30.03.25 03:30:00,29.02.00\n14.02.14 23:59:59,01.01.29\n01.01.30 00:00:01,31.12.99\n",
                 "Hetk:datetime Paev:date",
                 {"2025-03-30 03:30:00|2000-02-29", "2014-02-14 23:59:59|2029-01-01", "1930-01-01 00:00:01|1999-12-31"}},
        TextCase{"a clock time its format cannot read is its text",
                 {"DateTimeFormat=hh:nn", "Col1=Algus DateTime"}, "a\n08:30\n8:00\n", "Algus:time",
                 {"08:30:00", "8:00"}},
        TextCase{"header names: quoted separators, a missing and a repeated name", {},
                 "\"a,b\",,a\n1,\"2\"\"\",3\n", "a,b:text F2:text a:text", {"1|2\"|3"}},
        TextCase{"dates without a format", {"Col1=P Date"}, "P\n2014-02-14\n14.02.2014\n", "P:date",
                 {"2014-02-14", "2014-02-14"}},
        TextCase{"a quoted line break in a middle column is one record", {},
                 "kood,nimi,osak\r\nK1,\"Mari\r\nMets\",O1\r\nK2,\"Jüri, \"\"Juss\"\"\",O2\r\n",
                 "kood:text nimi:text osak:text", {"K1|Mari\r\nMets|O1", "K2|Jüri, \"Juss\"|O2"}},
        TextCase{"a quoted line break with a separator of the section", {"Format=Delimited(;)"},
                 "a;b;c\n1;\"x\ny\";2\n", "a:text b:text c:text", {"1|x\ny|2"}}),
    caseName<TextCase>);

// Moments are read without Qt's parser where the format allows: every value must be the one Qt's parser gives,
// but for a moment as its wall-clock fields whatever the tests' time zone's clock changes (2014-03-30 03:00-04:00
// skipped, 2014-10-26 03:00-04:00 twice) and a two-digit year in 1930-2029.
TEST(SourceMoments, ReadAndWrittenAsQtDoes)
{
    // Each format is tried on each text, so most pairs do not match. That is intended: the reader
    // must refuse exactly what Qt refuses, not just read well what is right.
    const QStringList formats = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "HH:mm:ss", "HH:mm",
                                 "dd.MM.yyyy HH:mm", "d.M.yyyy H:mm", "d.M.yyyy", "dd.MM.yyyy", "yyyyMMdd",
                                 "H:mm:ss", "yyyy/MM/dd", "'kell' HH:mm", "yyyy-MM-ddTHH:mm:ss", "dd.MM.yy",
                                 "dMyyyy", "dd MMM yyyy", "h:mm ap", "yyyy-MM-dd'T'HH:mm"};
    const QStringList texts = {
        "2014-02-14 08:30:00", "2014-02-14 08:30", "2014-02-14", "08:30:00", "08:30", "8:30", "14.02.2014 08:30",
        "1.2.2014 8:05", "01.02.2014", "1.12.2014", "20140214", "2014/02/14", "kell 07:15", "2014-02-14T08:30:00",
        "14.02.14", "01.01.30", "31.12.29", "1122014", "14 Feb 2014", "8:30 pm", "2014-02-14T08:30",
        // impossible and malformed
        "2023-02-31", "2019-13-02", "2014-02-14 24:00:00", "2014-02-14 12:60", "25:00", "12:5", "0:00",
        "2014-2-14", " 2014-02-14", "2014-02-14 ", "2014-02-14x", "", "x", "2014-02-1408:30", "123.4.2014",
        "0000-01-01", "0099-05-06", "10000-01-01", "-2014-02-14", "+2014-02-14", "２０１４-02-14",
        // the clock changes
        "2014-03-30 03:30:00", "2014-03-30 03:30", "2014-03-30 02:59:59", "2014-03-30 04:00:00",
        "2014-10-26 03:30:00", "2014-10-26 03:30", "2014-10-26 04:00:00"};
    for (const QString& format : formats) {
        const MomentFormat reader(format);
        // Qt reads "yy" into the 1900s.
        const bool twoDigits = format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
        // Moves Qt's two-digit years into the window: 1914 becomes 2014 and 1929 becomes 2029,
        // while 1930 stays. Formats with four-digit years pass unchanged, so a true year 99 is not
        // touched.
        const auto windowed = [twoDigits](const QDate& d) { return twoDigits && d.isValid() && d.year() < 1930 ? d.addYears(100) : d; };
        for (const QString& text : texts) {
            SCOPED_TRACE(qPrintable(format + QStringLiteral(" <- \"") + text + u'"'));
            // An invalid date or time prints as an empty string, so this also compares the
            // refusals: a value where Qt has none fails, and the other way round.
            EXPECT_EQ(reader.date(text).toString(Qt::ISODate), windowed(QDate::fromString(text, format)).toString(Qt::ISODate));
            EXPECT_EQ(reader.time(text).toString(Qt::ISODateWithMs), QTime::fromString(text, format).toString(Qt::ISODateWithMs));
            const QDateTime mine = reader.dateTime(text);
            // Qt's reading of the fields as they are: told that the text is in UTC.
            const QDateTime qt = QDateTime::fromString(text + QStringLiteral(" UTC"), format + QStringLiteral(" t"));
            // Validity is compared on its own first, since the fields below can be compared only
            // when both sides have them.
            EXPECT_EQ(mine.isValid(), qt.isValid());
            if (mine.isValid() && qt.isValid()) {
                // The moment carries its written fields as UTC, which has no clock changes. In
                // local time 2014-03-30 03:30 would not exist in the tests' zone and could be
                // shifted.
                EXPECT_EQ(mine.timeSpec(), Qt::UTC);
                EXPECT_EQ(mine.date(), windowed(qt.date()));
                EXPECT_EQ(mine.time(), qt.time());
            }
        }
    }
    // The hour the spring change skips in the tests' zone, and two-digit years on both sides of the window.
    EXPECT_EQ(MomentFormat(QStringLiteral("dd.MM.yyyy HH:mm")).dateTime(QStringLiteral("30.03.2025 03:30")),
              QDateTime(QDate(2025, 3, 30), QTime(3, 30), Qt::UTC));
    EXPECT_EQ(MomentFormat(QStringLiteral("dd.MM.yy HH:mm")).dateTime(QStringLiteral("30.03.25 02:59")),
              QDateTime(QDate(2025, 3, 30), QTime(2, 59), Qt::UTC));
    EXPECT_EQ(MomentFormat(QStringLiteral("dd MMM yy")).date(QStringLiteral("31 Dec 29")), QDate(2029, 12, 31));
    // A leap day of 2000, which Qt's reading into 1900 has not.
    EXPECT_EQ(MomentFormat(QStringLiteral("dd.MM.yy")).date(QStringLiteral("29.02.00")), QDate(2000, 2, 29));

    // Written: every day of years that a four-digit year writes plainly and of those it does not, at times
    // across the day, a clock change among them.
    for (const QDate& first : {QDate(2014, 1, 1), QDate(1, 1, 1), QDate(999, 12, 25), QDate(9999, 12, 1)})
        for (QDate d = first; d.isValid() && d < first.addDays(400); d = d.addDays(1)) {
            // Each start runs for 400 days. From 999-12-25 it crosses from three-digit years into
            // 1000, and from 9999-12-01 into 10000, the two places where padding to four digits
            // begins and ends being enough. The expected text is whatever Qt writes for the same
            // day.
            EXPECT_EQ(dateText(d), d.toString(QStringLiteral("yyyy-MM-dd")));
            for (const QTime& t : {QTime(0, 0), QTime(3, 30, 5), QTime(23, 59, 59, 999)}) {
                // Built in local time, so on 2014-03-30 the 03:30:05 falls into the skipped hour.
                // Both sides are given the same object, so they must agree on whatever Qt makes of
                // it. The 999 milliseconds check that the seconds are cut and not rounded up to
                // the next day.
                const QDateTime dt(d, t);
                EXPECT_EQ(dateTimeText(dt), dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                EXPECT_EQ(dateTimeText(dt, false), dt.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
                EXPECT_EQ(timeText(t), t.toString(QStringLiteral("HH:mm:ss")));
                EXPECT_EQ(timeText(t, false), t.toString(QStringLiteral("HH:mm")));
            }
        }
    // Years before our era and invalid values take other branches than plain years: a negative
    // year must look as Qt writes it, and an invalid value gives an empty text.
    EXPECT_EQ(dateText(QDate(-44, 3, 15)), QDate(-44, 3, 15).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(dateText(QDate()), QString());
    EXPECT_EQ(timeText(QTime()), QString());
    EXPECT_EQ(dateTimeText(QDateTime()), QString());
}

namespace {

// Cells refer to these by position: 0 kaart, 1 uks, 2 aeg, 3 C&1, 4 Õun. The last is made of two
// formatted runs that have to be joined, and its phonetic part (rPh) holds an "x" that must not
// get into the text.
const QByteArray SharedStrings =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>kaart</t></si><si><t>uks</t></si><si><t>aeg</t></si><si><t>C&amp;1</t></si><si><r><t>Õ</t></r><r><t>un</t></r><rPh><t>x</t></rPh></si></sst>)";

// A workbook whose one sheet is the given XML, with the shared strings and a date style beside it; part, when
// given, takes the XML of that part instead.
QByteArray workbookOf(const QString& folder, const QByteArray& sheet, const QByteArray& strings = SharedStrings,
                      const std::pair<QString, QByteArray>& part = {})
{
    // Each call writes over the same file in the folder and returns its bytes, so a caller can
    // keep several workbooks although just the last one is on disk.
    const QString path = folder + QStringLiteral("/leht.xlsx");
    // The relationships lead from the package to the workbook and from there to the sheet, the
    // styles and the strings. A cell's s attribute is a position in cellXfs: s="1" takes format
    // 22, a date with a time, and s="2" takes format 14, a date alone.
    QList<std::pair<QString, QByteArray>> parts =
        {{QStringLiteral("_rels/.rels"),
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
         {QStringLiteral("xl/workbook.xml"),
          R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Leht" sheetId="1" r:id="s1"/></sheets></workbook>)"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="s1" Type="x/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="s2" Type="x/styles" Target="styles.xml"/><Relationship Id="s3" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
         {QStringLiteral("xl/styles.xml"),
          R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs><xf numFmtId="0"/><xf numFmtId="22"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
         {QStringLiteral("xl/sharedStrings.xml"), strings},
         {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}};
    // The default part has an empty name, which equals none of these, so nothing is replaced. A
    // misspelt name would also replace nothing and go unnoticed.
    for (auto& [name, xml] : parts)
        if (name == part.first)
            xml = part.second;
    wextest::writeZip(path, parts);
    return wextest::readFileBytes(path);
}

// The sheet as a table, or the error it ends in.
QString sheetResult(const QByteArray& workbook, bool qtReaderOnly)
{
    // Turns both endings into text, so that the two readers can be compared without knowing
    // beforehand whether a workbook is readable. With qtReaderOnly the sheet does not go through
    // expat at all. The first row is taken as the header.
    try {
        const XlsxWorkbook book(workbook, QStringLiteral("/x/leht.xlsx"), qtReaderOnly);
        const SourceTable table = book.readSheet(QStringLiteral("Leht$"), true);
        return columnsOf(table) + u'\n' + rowsOf(table).join(u'\n');
    } catch (const EAppError& e) {
        return QStringLiteral("error: ") + e.message();
    }
}

}  // namespace

// A sheet's XML and its shared strings are read by expat, and by Qt's reader where expat declines; both must give
// the same table or the same error, on a workbook with what writers put in (prefixes, entities, CDATA, comments,
// formulas, rich, phonetic and inline texts, cells without references) and on hundreds of damaged copies of its
// sheet and of its shared strings.
TEST(SourceXlsxSheet, BothXmlReadersGiveTheSameTableOrError)
{
    // Each row carries some form a reader can miss. B1 has spaces around its index. D2 and the
    // whole third row give no reference, so their place follows from the cell or row before them.
    // One text is split into runs, an entity and a CDATA section, and one number has a comment and
    // a processing instruction beside it. In row 5 a cell Z9 lies inside an extension list and
    // must not count as a cell. Row 4 is missing.
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:x14ac="urn:x14ac" xmlns:r="urn:r"><x:sheetPr/><!-- kommentaar --><x:sheetData>
<x:row r="1" spans="1:4" x14ac:dyDescent="0.25"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v> 1 </x:v></x:c><x:c r="C1" t="s"><x:v>2</x:v></x:c><x:c r="D1" t="inlineStr"><x:is><x:t xml:space="preserve">lisa </x:t><x:rPh><x:t>x</x:t></x:rPh></x:is></x:c></x:row>
<x:row r="2"><x:c r="A2" t="s"><x:v>3</x:v></x:c><x:c r="B2" t="str"><x:f>A1&amp;"x"</x:f><x:v>U&lt;1&gt;</x:v></x:c><x:c r="C2" s="1"><x:v>41684.5</x:v></x:c><x:c t="inlineStr"><x:is><x:r><x:rPr><x:b/></x:rPr><x:t>r&#228;</x:t></x:r><x:r><x:t><![CDATA[kk<]]></x:t></x:r></x:is></x:c></x:row>
<x:row><x:c r="A3" t="s"><x:v>4</x:v></x:c><x:c t="b"><x:v>1</x:v></x:c><x:c s="2"><x:v><!-- c -->41685<?pi x?></x:v></x:c><x:c t="e"><x:v>#N/A</x:v></x:c></x:row>
<x:row r="5"><x:c r="A5" t="d"><x:v>2014-02-16T07:05:00</x:v></x:c><x:c r="C5"><x:v>1.5E3</x:v></x:c><x:c r="D5" t="n"><x:extLst><x:c r="Z9"><x:v>9</x:v></x:c></x:extLst><x:v>-0.25</x:v></x:c></x:row>
</x:sheetData><x:extLst/></x:worksheet>)";
    QTemporaryDir dir;
    const QString whole = sheetResult(workbookOf(dir.path(), sheet), true);
    // Day number 41684.5 is noon on 2014-02-14, and 41685 the day after. The aeg column also holds
    // 1500, so it is text as a whole. The inline header "lisa " loses its trailing space, the
    // error cell #N/A becomes NULL, the true cell in a text column reads "True", and the missing
    // row 4 gives no row.
    EXPECT_EQ(whole, QStringLiteral("kaart:text uks:text aeg:text lisa:text\n"
                                    "C&1|U<1>|2014-02-14 12:00:00|räkk<\n"
                                    "Õun|True|2014-02-15|NULL\n"
                                    "2014-02-16 07:05:00|NULL|1500|-0.25"));
    EXPECT_EQ(sheetResult(workbookOf(dir.path(), sheet), false), whole);

    // Faults and forms expat declines or Qt's reader refuses.
    QList<QByteArray> sheets = {
        R"(<!DOCTYPE w [<!ENTITY e "kaart">]><worksheet><sheetData><row><c t="str"><v>&e;</v></c></row></sheetData></worksheet>)",
        R"(<worksheet><sheetData><row><c t="str"><v>a<b/></v></c></row></sheetData></worksheet>)",
        R"(<worksheet><y:sheetData/></worksheet>)",
        R"(<worksheet><sheetData><row><c t="str"><v>a</v></c></row></sheetData>)",
        R"(<worksheet><sheetData><row r="0"><c t="str"><v>a</v></c></row></sheetData></worksheet>)",
        R"(<worksheet><sheetData><row><c r="A1" t="s"><v>99</v></c></row></sheetData></worksheet>)",
        R"(<worksheet><sheetData><row><c r="1A" t="str"><v>a</v></c></row></sheetData></worksheet>)",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet><sheetData><row><c t=\"str\"><v>\xE4</v></c></row></sheetData></worksheet>",
        "<worksheet><sheetData><row><c t=\"str\"><v>\x01</v></c></row></sheetData></worksheet>",
        R"(<worksheet><sheetData><row><c t="str" t="s"><v>0</v></c></row></sheetData></worksheet>)",
        R"(<worksheet><sheetData><row><c t="str"><v>&nbsp;</v></c></row></sheetData></worksheet>)",
        R"(<worksheet/><worksheet/>)",
        "",
    };
    // Damaged copies: bytes changed to what XML minds, taken out or doubled.
    std::mt19937 random(59);
    // The generator's seed is fixed, so each run damages the same places and a failure can be
    // repeated. Besides the characters XML gives a meaning, the list has a control character and
    // the two bytes of "ä", either of which alone is no valid UTF-8.
    const QByteArray marks = "<>&;\"'/=!?-[]x:#\x01\xC3\xA4 ";
    // Makes one or two changes, each at a random place: a byte replaced, 1 to 4 bytes removed, or
    // 1 to 8 bytes doubled. The XML must not be empty, since the place is taken modulo its size.
    // The order of the calls to random() is part of the fixed sequence: another draw in between
    // changes all later copies.
    auto damage = [&](QByteArray xml) {
        for (int n = 1 + int(random() % 2); n > 0; --n) {
            const qsizetype at = qsizetype(random() % quint32(xml.size()));
            switch (random() % 3) {
            case 0: xml[at] = marks[qsizetype(random() % quint32(marks.size()))]; break;
            case 1: xml.remove(at, 1 + qsizetype(random() % 4)); break;
            default: xml.insert(at, xml.mid(at, 1 + qsizetype(random() % 8))); break;
            }
        }
        return xml;
    };
    // Runs parallel to sheets: entry i of both makes workbook i, so whatever is added to one list
    // needs its partner in the other. It comes to 13 faulty sheets with good strings, 3 good
    // sheets with faulty strings, 400 damaged sheets and 200 damaged string tables, 616 in all.
    QList<QByteArray> strings(sheets.size(), SharedStrings);
    strings << R"(<!DOCTYPE s [<!ENTITY e "kaart">]><sst><si><t>&e;</t></si></sst>)"
            << R"(<sst><si><t>a<b>c</b></t><t>d</t></si><t><si><t>e</t></si></t></sst>)" << "<sst><si>";
    sheets << sheet << sheet << sheet;
    for (int i = 0; i < 400; ++i) {
        sheets << damage(sheet);
        strings << SharedStrings;
    }
    for (int i = 0; i < 200; ++i) {
        sheets << sheet;
        strings << damage(SharedStrings);
    }
    int tables = 0;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray book = workbookOf(dir.path(), sheets[i], strings[i]);
        // The result of Qt's reader is the measure; the other run uses expat and falls back to
        // Qt's reader where expat declines.
        const QString qt = sheetResult(book, true);
        EXPECT_EQ(sheetResult(book, false), qt) << sheets[i].toStdString() << "\n" << strings[i].toStdString();
        tables += qt.startsWith(QLatin1String("error: ")) ? 0 : 1;
    }
    // Both kinds of ending were met.
    EXPECT_GT(tables, 60);
    // Of the 616 workbooks more than 60 must give a table and more than 60 an error. If nearly all
    // ended the same way, the agreement above would say little about the other ending.
    EXPECT_LT(tables, int(sheets.size()) - 60);
}

TEST(SourceErrors, NameTheFileAndSayWhy)
{
    const wextest::SourceFiles& f = sourceFiles();
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.bin"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
    }
    const QString fakeZip = dir.filePath(QStringLiteral("fake.xlsx"));
    {
        QFile file(fakeZip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Begins with the signature of a zip entry, so it passes for a zip at first sight, but
        // nothing usable follows.
        file.write("PK\x03\x04" + QByteArray(200, '\0'));
    }
    QDir(dir.path()).mkdir(QStringLiteral("dbf"));
    const QString shortDbf = dir.filePath(QStringLiteral("dbf/lyhike.dbf"));
    {
        QFile in(f.dbfFolder + QStringLiteral("/laod.dbf"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(shortDbf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The header is left whole and the last 60 bytes are taken off, so it promises more
        // records than the file still has.
        out.write(in.readAll().chopped(60));
    }
    const QString schemaFolder = dir.filePath(QStringLiteral("text"));
    QDir(dir.path()).mkdir(QStringLiteral("text"));
    {
        QFile ini(schemaFolder + QStringLiteral("/schema.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // One fault a section: a format that does not exist, fixed widths without a Width on the
        // column, and an unknown character set. The three files themselves are the same and
        // harmless, so the message must come from the settings.
        ini.write("[a.txt]\nFormat=Fancy\n[b.txt]\nFormat=FixedLength\nCol1=X Text\n[c.txt]\nCharacterSet=KLINGON\n");
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            QFile t(schemaFolder + u'/' + QLatin1String(name));
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write("x\n1\n");
        }
    }
    {
        const std::pair<const char*, QByteArray> texts[] = {
            {"u16.csv", QStringEncoder(QStringConverter::Utf16LE).encode(QStringLiteral("kaart,uks\r\nK1,U1\r\n"))},
            {"tyhi.csv", "\r\n\r\n"},
            {"lahti.csv", "a,b\n1,\"x\n2,y\n"},
        };
        for (const auto& [name, bytes] : texts) {
            QFile t(schemaFolder + u'/' + QLatin1String(name));
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write(bytes);
        }
    }
    // An .xlsx cut short, as a copy broken off half way leaves it.
    const QString cutXlsx = dir.filePath(QStringLiteral("poolik.xlsx"));
    {
        QFile in(f.xlsx);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(cutXlsx);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.readAll().chopped(300));
    }
    const QString fifo = dir.filePath(QStringLiteral("toru.xls"));
    // Opening a named pipe for reading waits until somebody opens it for writing. The refusal
    // therefore has to come from looking at the kind of file first; otherwise this test would hang
    // and not fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // An empty table name means that opening the source has to fail already. The file column is
    // what the message must name: for text and dBase that is the file inside the folder and not
    // the folder that was opened.
    const struct {
        const char* driver;
        QString database;
        QString table;
        QString file;
        QString reason;
    } cases[] = {
        {"Excel 8.0", dir.filePath(QStringLiteral("puudub.xls")), {}, dir.filePath(QStringLiteral("puudub.xls")), QStringLiteral("faili ei ole.")},
        {"Excel 8.0", junk, QStringLiteral("Leht1$"), junk, QStringLiteral("see ei ole Exceli töövihik või see on vigane.")},
        {"Excel 12.0", fakeZip, {}, fakeZip, QStringLiteral("see ei ole terve .xlsx-töövihik (fail on katkine või poolik).")},
        {"Excel 12.0", cutXlsx, {}, cutXlsx, QStringLiteral("see ei ole terve .xlsx-töövihik (fail on katkine või poolik).")},
        {"Excel 12.0", dir.path(), {}, dir.path(), QStringLiteral("see on kaust, mitte fail.")},
        {"Excel 8.0", fifo, {}, fifo, QStringLiteral("see on nimega toru (FIFO), mitte tavaline fail.")},
        {"Text", schemaFolder, QStringLiteral("u16.csv"), schemaFolder + QStringLiteral("/u16.csv"),
         QStringLiteral("fail on UTF-16 kodeeringus ilma baidijärjestuse märgita (BOM). Salvesta see UTF-8 kodeeringus "
                        "või märgiga UTF-16 kodeeringus.")},
        {"Text", schemaFolder, QStringLiteral("tyhi.csv"), schemaFolder + QStringLiteral("/tyhi.csv"), QStringLiteral("fail on tühi.")},
        {"Text", schemaFolder, QStringLiteral("lahti.csv"), schemaFolder + QStringLiteral("/lahti.csv"),
         QStringLiteral("real 2 avatud jutumärgid jäävad faili lõpuni sulgemata.")},
        {"Access", junk, QStringLiteral("x"), junk, QStringLiteral("see ei ole Accessi andmebaas või see on vigane.")},
        {"Access", f.mdbJet3, QStringLiteral("Table9"), f.mdbJet3, QStringLiteral("tabelit \"Table9\" ei ole.")},
        {"dBase III", shortDbf, QStringLiteral("lyhike"), shortDbf, QStringLiteral("päises on rohkem kirjeid, kui failis on.")},
        {"dBase III", dir.filePath(QStringLiteral("dbf")), QStringLiteral("muu"), dir.filePath(QStringLiteral("dbf/muu")), QStringLiteral("faili ei ole.")},
        {"Text", schemaFolder, QStringLiteral("a.txt"), schemaFolder + QStringLiteral("/a.txt"), QStringLiteral("tundmatu vorming \"Fancy\".")},
        {"Text", schemaFolder, QStringLiteral("b.txt"), schemaFolder + QStringLiteral("/b.txt"), QStringLiteral("fikseeritud laiusega failil puuduvad veergude laiused.")},
        {"Text", schemaFolder, QStringLiteral("c.txt"), schemaFolder + QStringLiteral("/c.txt"), QStringLiteral("tundmatu märgistik \"KLINGON\".")},
        {"Text", dir.filePath(QStringLiteral("kaust")), {}, dir.filePath(QStringLiteral("kaust")), QStringLiteral("faili ega kausta ei ole.")},
        {"ODBC", QStringLiteral("x;Driver=SQLite3"), {}, QStringLiteral("x;Driver=SQLite3"), QStringLiteral("andmeallika nimi ei sobi.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString() + " " + c.table.toStdString());
        // Opening and reading are in one lambda, so it does not matter in which of the two steps
        // the error is raised.
        EXPECT_EQ(errorOf([&] {
                      auto source = ImportSource::open(QString::fromUtf8(c.driver), c.database);
                      if (!c.table.isEmpty())
                          source->readTable(c.table);
                  }),
                  QStringLiteral("Faili \"%1\" ei saa lugeda: %2").arg(c.file, c.reason));
    }
    // 2000 commas separate 2001 fields, which is over the 1024 columns allowed.
    EXPECT_EQ(errorOf([] { parseTextTable(QByteArray(2000, ','), {}, QStringLiteral("/x/lai.csv")); }),
              QStringLiteral("Faili \"/x/lai.csv\" ei saa lugeda: failis on üle 1024 veeru."));
    // Only the start of the message is compared, up to the place where the reason begins.
    const QString unknownDsn = errorOf([] { ImportSource::open(QStringLiteral("ODBC"), QStringLiteral("puuduv_allikas")); });
    EXPECT_TRUE(unknownDsn.startsWith(QStringLiteral("Faili \"puuduv_allikas\" ei saa lugeda: "))) << unknownDsn.toStdString();
}

// A small file that unfolds into a huge table is refused with the text reader's message before the table is made:
// an .xlsx with one cell in the last column and 60,000 one-cell rows, a .dbf whose 2,000 memos all point at one
// 8 MB block.
TEST(SourceLimits, TablesThatUnfoldPastTheLimitAreRefused)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("lai.xlsx"));
    {
        // XFD is column 16384, the last one a sheet can have. A single cell there makes the table
        // that wide, and with 60,000 rows below it comes to about 983 million cells, although the
        // XML holds 60,001.
        QByteArray sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"XFD1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
        for (int r = 2; r <= 60001; ++r)
            sheet += "<row r=\"" + QByteArray::number(r) + "\"><c><v>1</v></c></row>";
        sheet += "</sheetData></worksheet>";
        wextest::writeZip(xlsx, {{QStringLiteral("xl/workbook.xml"),
                                  "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Leht1\" r:id=\"rId1\"/></sheets></workbook>"},
                                 {QStringLiteral("xl/_rels/workbook.xml.rels"),
                                  "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                                 {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
    }
    EXPECT_EQ(errorOf([&] { ImportSource::open(QStringLiteral("Excel 12.0"), xlsx)->readTable(QStringLiteral("Leht1$")); }),
              QStringLiteral("Fail \"%1\" on importimiseks liiga suur.").arg(xlsx));

    // dBase III with memos: one memo field of 10 characters, every record pointing at block 1.
    constexpr int records = 2000;
    // The header is built by hand: the record count at byte 4, the header's length at 8 and a
    // record's length at 10. The length of 65 is 32 for the header, 32 for the one field and 1 for
    // the closing 0x0D; a record's 11 is the deletion flag and 10 characters.
    QByteArray dbf(32, '\0');
    dbf[0] = char(0x83);
    qToLittleEndian<quint32>(records, dbf.data() + 4);
    qToLittleEndian<quint16>(65, dbf.data() + 8);
    qToLittleEndian<quint16>(11, dbf.data() + 10);
    // The field's descriptor: its name from byte 0, its type at byte 11 and its length at byte 16.
    // The type M says that the 10 characters are a block number in the memo file and not the text
    // itself.
    QByteArray field(32, '\0');
    std::memcpy(field.data(), "MEMO", 4);
    field[11] = 'M';
    field[16] = 10;
    dbf += field;
    dbf += '\x0D';
    for (int r = 0; r < records; ++r)
        dbf += "          1";  // the deletion flag, then the block number in 10 characters
    // Blocks are 512 bytes long. Block 0 is the memo file's header, so the text starts at block 1,
    // where all records point, and 0x1A ends it. Read out for 2000 records, the 8 MB would become
    // about 16 GB.
    QByteArray memo(512, '\0');
    memo += QByteArray(8 * 1024 * 1024, 'a');
    memo += '\x1A';
    EXPECT_EQ(errorOf([&] { parseDbf(dbf, memo, QStringLiteral("/x/memod.dbf")); }),
              QStringLiteral("Fail \"/x/memod.dbf\" on importimiseks liiga suur."));
    // A few such memos still read.
    QByteArray few = dbf;
    // Writing through data() gives the copy bytes of its own, so the large file stays as it was.
    // The record count and the length have to be changed together: three records of 11 bytes after
    // the 65 of the header make 98.
    qToLittleEndian<quint32>(3, few.data() + 4);
    few.truncate(65 + 3 * 11);
    const SourceTable table = parseDbf(few, memo, QStringLiteral("/x/memod.dbf"));
    ASSERT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table.rows[2][0].toString().size(), 8 * 1024 * 1024);
}

// A document type in any part of a workbook is refused before its entities are read: no spreadsheet program
// writes one, and an entity of 4,000 characters used a few thousand times per cell made a few kilobytes into
// gigabytes in Qt's reader, which reads what expat declines.
TEST(SourceLimits, AnXlsxPartWithADocumentTypeIsRefusedBeforeItsEntities)
{
    QTemporaryDir dir;
    const QByteArray entity = "<!DOCTYPE x [<!ENTITY a \"" + QByteArray(4000, 'a') + "\">]>";
    // 2000 references of 3 bytes are 6000 bytes of XML, but with the entity's 4000 characters put
    // in they would be 8 million.
    QByteArray uses;
    for (int i = 0; i < 2000; ++i)
        uses += "&a;";
    // Each entry replaces one part of an otherwise good workbook and uses the entity where that
    // part's reader would need it: in a cell's text, a string, a number format, a sheet's name or
    // a relationship's Id.
    const QList<std::pair<QString, QByteArray>> parts = {
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         entity + "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>nimi</t></is></c></row><row r=\"2\">"
                  "<c t=\"inlineStr\"><is><t>" + uses + "</t></is></c></row></sheetData></worksheet>"},
        {QStringLiteral("xl/sharedStrings.xml"), entity + "<sst><si><t>" + uses + "</t></si></sst>"},
        {QStringLiteral("xl/styles.xml"), entity + "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"" + uses + "\"/></numFmts></styleSheet>"},
        {QStringLiteral("xl/workbook.xml"), entity + "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"Leht\" r:id=\"s1\"/><sheet name=\"" + uses
                                                 + "\" r:id=\"s1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         entity + "<Relationships><Relationship Id=\"s1\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"" + uses + "\"/></Relationships>"},
        {QStringLiteral("_rels/.rels"), entity + "<Relationships><Relationship Id=\"" + uses + "\"/></Relationships>"},
    };
    // The cells point to shared strings 0 and 1, so the sheet really needs the strings part and a
    // faulty one cannot go unread.
    const QByteArray sheet = R"(<worksheet><sheetData><row r="1"><c t="s"><v>0</v></c></row><row r="2"><c t="s"><v>1</v></c></row></sheetData></worksheet>)";
    for (const auto& part : parts) {
        SCOPED_TRACE(part.first.toStdString());
        const QByteArray book = workbookOf(dir.path(), sheet, SharedStrings, part);
        // Both readers have to refuse with the same words. If expat merely declined, the workbook
        // would go on to Qt's reader, which is the one that would unfold the entity.
        for (const bool qtReaderOnly : {false, true})
            EXPECT_EQ(sheetResult(book, qtReaderOnly),
                      QStringLiteral("error: Faili \"/x/leht.xlsx\" ei saa lugeda: osas \"%1\" on dokumenditüübi kirjeldus "
                                     "(DOCTYPE), mida tabelarvutusprogrammid ei kirjuta; sellist töövihikut ei loeta.")
                          .arg(part.first))
                << qtReaderOnly;
    }
}

// Shared strings count against the same budget as the cells: millions of empty ones in a few hundred kilobytes
// are refused, not kept (each took a string of its own, 1.4 GB for 40 million).
TEST(SourceLimits, SharedStringsCountAgainstTheCellsBudget)
{
    QTemporaryDir dir;
    QByteArray strings = "<sst>";
    // Five bytes for each "<si/>" and 20 for the tags around them, so the text is not moved again
    // and again while it grows. The loop below runs up to and including MaxCells, which gives one
    // string more than the budget.
    strings.reserve(qsizetype(TableBudget::MaxCells) * 5 + 20);
    for (qint64 i = 0; i <= TableBudget::MaxCells; ++i)
        strings += "<si/>";
    strings += "</sst>";
    const QByteArray book = workbookOf(dir.path(), R"(<worksheet><sheetData/></worksheet>)", strings);
    // Lets go of the raw XML before reading; the workbook's bytes in book are all that is needed
    // from here.
    strings = QByteArray();
    EXPECT_EQ(sheetResult(book, false), QStringLiteral("error: Fail \"/x/leht.xlsx\" on importimiseks liiga suur."));
    // A few strings and a cell that uses one still read.
    QByteArray few = "<sst>";
    for (int i = 0; i < 3; ++i)
        few += "<si><t>s</t></si>";
    few += "</sst>";
    // Index 2 is the last of the three strings. The single cell is taken as the header, so the
    // result is a column named "s" and no rows.
    EXPECT_EQ(sheetResult(workbookOf(dir.path(), R"(<worksheet><sheetData><row r="1"><c t="s"><v>2</v></c></row></sheetData></worksheet>)", few), false),
              QStringLiteral("s:text\n"));
}

// What the XML readers and SQLite say in English reaches the user in Estonian, naming the file and the part.
TEST(SourceErrors, XmlAndQueryFaultsAreSaidInEstonian)
{
    QTemporaryDir dir;
    // The position is how far the reader has come when the fault is certain. In the first sheet,
    // </c> where </v> was due ends at character 38. The second text simply stops at its 42nd
    // character. In the third, the unexpected <b/> ends at 46. Both readers must give the same
    // numbers.
    const struct {
        const char* sheet;
        const char* says;
    } sheets[] = {
        {"<worksheet><sheetData><row><c><v>1</c></row></sheetData></worksheet>",
         "osa \"xl/worksheets/sheet1.xml\" on vigane: XML ei ole korrektne (rida 1, veerg 38)."},
        {"<worksheet><sheetData><row><c><v>1</v></c>", "osa \"xl/worksheets/sheet1.xml\" on vigane: XML lõpeb poolelt (rida 1, veerg 42)."},
        {"<worksheet><sheetData><row><c t=\"str\"><v>a<b/></v></c></row></sheetData></worksheet>",
         "osa \"xl/worksheets/sheet1.xml\" on vigane: XML-is on ootamatu element (rida 1, veerg 46)."},
    };
    for (const auto& c : sheets) {
        SCOPED_TRACE(c.sheet);
        const QByteArray book = workbookOf(dir.path(), c.sheet);
        for (const bool qtReaderOnly : {false, true})
            EXPECT_EQ(sheetResult(book, qtReaderOnly),
                      QStringLiteral("error: Faili \"/x/leht.xlsx\" ei saa lugeda: ") + QString::fromUtf8(c.says));
    }

    // A table wider than a query may have: refused with the table's name before SQLite says it in English.
    SourceTable wide;
    // One column more than the 2000 that SQLite takes by default.
    wide.name = QStringLiteral("Leht$");
    for (int i = 0; i < 2001; ++i)
        wide.columns << SourceColumn{QStringLiteral("F%1").arg(i + 1), ColumnKind::Text};
    wide.rows << QVariantList(2001, QStringLiteral("x"));
    // The statement asks for a single column, yet it is refused: the whole table has to be handed
    // to SQLite before anything can be picked from it.
    EXPECT_EQ(errorOf([&] {
                  runSelect(QStringLiteral("SELECT F1 FROM [Leht$]"), QStringLiteral("/x/lai.xlsx"),
                            [&](const QString&) -> std::optional<SourceTable> { return wide; });
              }),
              QStringLiteral("Faili \"/x/lai.xlsx\" ei saa lugeda: tabelis \"Leht$\" on 2001 veergu, päring lubab kuni 2000."));
}

// Every row knows where it is in the file: the text line its record begins on, the sheet's row number, the
// dBase record's number (deleted ones counted), the row of the helper's table and of a data source's result;
// a query that only picks and orders rows of one table keeps them, one that joins or groups counts its rows.
TEST(SourceLines, EachRowKnowsItsLineInTheFile)
{
    const wextest::SourceFiles& f = sourceFiles();
    QTemporaryDir dir;
    {
        QFile text(dir.filePath(QStringLiteral("read.csv")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("nimi,märge\nüks,\"kaks\nrida\"\n\nkolm,x\n");
    }
    const struct {
        const char* what;
        const char* driver;
        QString database;
        const char* sql;
        QList<int> lines;
    } cases[] = {
        {"text: a record over two lines, an empty line", "Text", dir.path(), "SELECT * FROM [read.csv]", {2, 5}},
        {"text through a query of one table", "Text", dir.path(), "SELECT nimi FROM [read.csv] WHERE nimi <> 'üks'", {5}},
        {"text ordered", "Text", dir.path(), "SELECT nimi, 1 AS n FROM [read.csv] ORDER BY nimi", {5, 2}},
        {"text grouped: counted", "Text", dir.path(), "SELECT count(*) AS n FROM [read.csv]", {}},
        {"xlsx with a gap", "Excel 12.0", f.handXlsx, "SELECT * FROM [Leht1$]", {3, 5}},
        {"xlsx picked", "Excel 12.0", f.handXlsx, "SELECT Nimi FROM [Leht1$] WHERE Kas = 0", {5}},
        {"xls", "Excel 8.0", f.xls, "SELECT * FROM [Andmed$]", {2, 3}},
        {"dbf with a deleted record", "dBase III", f.dbfFolder, "SELECT * FROM laod", {1, 2, 4}},
        {"dbf picked", "dBase III", f.dbfFolder, "SELECT NIMI FROM laod WHERE KOGUS < 0", {4}},
        {"two tables joined: counted", "Excel 12.0", f.xlsx, "SELECT a.Kogus, t.Nimi FROM [Andmed$] a, [Teine$] t", {}},
        {"Access", "Access", f.mdbJet3, "SELECT * FROM Table1", {1, 2}},
        {"ODBC", "ODBC", f.odbcDsn, "SELECT kaart FROM uksed", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceTable table = ImportSource::open(QString::fromUtf8(c.driver), c.database)->query(QString::fromUtf8(c.sql));
        EXPECT_EQ(table.lines, c.lines);
        if (c.lines.isEmpty()) {
            for (int r = 0; r < table.recordCount(); ++r) {
                // Without stored lines lineOf() falls back to the row's place in the result,
                // counted from 1.
                EXPECT_EQ(table.lineOf(r), r + 1);
            }
        }
    }
    // The typed fixture of every source kind: its six rows from its first line on.
    for (const wextest::TypedFile& t : wextest::typedFiles()) {
        SCOPED_TRACE(t.tag);
        SourceOptions options;
        // The settings are handed over in the options under the file's own name, so the typed
        // files are read with the fixture's schema lines.
        options.schemaFile = QFileInfo(t.file).fileName();
        options.schemaLines = t.schema;
        const SourceTable table = ImportSource::open(t.driver, t.database, options)->readTable(t.table);
        // The six rows follow each other without a gap; just the first line differs by source,
        // since some kinds have a header line before the data and others do not.
        const QList<int> six = {t.firstLine, t.firstLine + 1, t.firstLine + 2, t.firstLine + 3, t.firstLine + 4, t.firstLine + 5};
        EXPECT_EQ(table.lines, six);
    }
}

// The date cells of an .xls are read by the program from the workbook's records: the helper reads a copy whose
// date formats are masked and gives the day numbers, not freexl's day-by-day conversion (which also read a day
// number of -1 as 1900-01-01). Only the formats' bytes differ in the copy; a file that is no BIFF8 compound
// file, or a damaged one, gives nothing and goes to the helper as it is.
TEST(SourceXlsDates, DateCellsAreFoundAndOnlyTheirFormatsMasked)
{
    const wextest::TypedFile* typed = nullptr;
    for (const wextest::TypedFile& t : wextest::typedFiles())
        typed = QByteArray(t.tag) == "xls" ? &t : typed;
    ASSERT_TRUE(typed);
    const QByteArray file = wextest::readFileBytes(typed->file);
    const std::optional<XlsDates> dates = readXlsDates(file);
    // Stops here if nothing was found, because the checks below use the optional's value.
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->sheets, QStringList{QStringLiteral("Andmed$")});
    EXPECT_FALSE(dates->date1904);
    ASSERT_EQ(dates->cells.size(), 1);
    const QHash<quint32, CellMoment>& cells = dates->cells[0];
    // Rows and columns are counted from 0 and the header is row 0, so cell (1, 3) is the first
    // data row's fourth column, read again as rows[0][3] below. None stands both for a cell that
    // was not recorded and for one recorded as no moment, since value() gives None for a missing
    // key.
    const struct {
        int row, column;
        CellMoment moment;
    } expected[] = {{1, 3, CellMoment::Date},     {2, 4, CellMoment::Date},     {1, 5, CellMoment::Time},
                    {1, 6, CellMoment::DateTime}, {5, 6, CellMoment::DateTime}, {4, 5, CellMoment::None},
                    {6, 6, CellMoment::None},     {1, 2, CellMoment::None}};
    for (const auto& e : expected)
        EXPECT_EQ(cells.value(XlsDates::key(e.row, e.column), CellMoment::None), e.moment) << e.row << "," << e.column;
    ASSERT_EQ(dates->masked.size(), file.size());
    // A format number takes two bytes in the workbook's record, so three date formats can change 6
    // bytes at most. None changed would mean that the helper still sees the dates and converts
    // them itself.
    int changed = 0;
    for (qsizetype i = 0; i < file.size(); ++i)
        changed += file[i] != dates->masked[i] ? 1 : 0;
    EXPECT_GT(changed, 0);
    EXPECT_LE(changed, 6);  // the three date formats' numbers

    // Read through the source, from the masked copy: the day numbers made moments, -1 left a number.
    const SourceTable table = ImportSource::open(typed->driver, typed->database)->readTable(typed->table);
    // The column alates holds dates throughout and gets their kind. In kuni a plain -1 stands
    // among the dates, so the column is text, and the -1 must come through as it is written and
    // not as a day.
    EXPECT_EQ(columnsOf(table), QStringLiteral("nimi:text kood:text eelarve:text alates:date kuni:text algus:text aeg:text"));
    EXPECT_EQ(show(table.rows[0][3]), QStringLiteral("2014-02-14"));
    EXPECT_EQ(show(table.rows[1][4]), QStringLiteral("-1"));
    EXPECT_EQ(show(table.rows[0][6]), QStringLiteral("2014-02-14 23:59:59"));

    // No .xls, or one cut short anywhere: nothing, never a fault.
    EXPECT_FALSE(readXlsDates(QByteArray()));
    // An .xlsx is a zip archive and not a compound file, so there is nothing for this reader in
    // it.
    EXPECT_FALSE(readXlsDates(wextest::readFileBytes(sourceFiles().xlsx)));
    // Cuts the file after every 97th byte, beginning with nothing at all, so the end falls into
    // headers, sector tables and records in turn.
    for (qsizetype cut = 0; cut < file.size(); cut += 97)
        EXPECT_FALSE(readXlsDates(file.left(cut))) << cut;
}

// A file's read honours a cancel (a stop signal of a night job among them) while it works through the file,
// not only once it is read.
TEST(SourceCancel, ALargeFileIsLeftAsSoonAsTheReadIsCancelled)
{
    QTemporaryDir dir;
    QByteArray text = "a,b\n";
    for (int i = 0; i < 200000; ++i)
        text += "rida,2014-02-14\n";
    // The callback says no twice and yes the third time. That the count ends at exactly 3 shows
    // two things: the reader asks several times while it works, and it does not go on asking after
    // the yes.
    int asked = 0;
    const auto cancelled = [&asked] { return ++asked > 2; };
    EXPECT_EQ(errorOf([&] { parseTextTable(text, {QStringLiteral("Col1=a Text"), QStringLiteral("Col2=b Date")}, QStringLiteral("/x/suur.csv"), cancelled); }),
              importCancelledMessage());
    EXPECT_EQ(asked, 3);
    asked = 0;
    QByteArray rows;
    for (int i = 0; i < 100000; ++i)
        rows += "<row><c t=\"str\"><v>x</v></c></row>";
    const QByteArray book = workbookOf(dir.path(), "<worksheet><sheetData>" + rows + "</sheetData></worksheet>");
    for (const bool qtReaderOnly : {false, true}) {
        // The callback shares this counter between the two rounds, so it has to start from 0 for
        // each reader.
        asked = 0;
        EXPECT_EQ(errorOf([&] { XlsxWorkbook(book, QStringLiteral("/x/suur.xlsx"), qtReaderOnly, cancelled).readSheet(QStringLiteral("Leht$"), true); }),
                  importCancelledMessage());
        EXPECT_EQ(asked, 3);
    }
}

// A file whose schema.ini declares ANSI but whose bytes are UTF-8 with letters outside ASCII: read as declared,
// with a warning that names the file.
TEST(SourceWarnings, AnAnsiDeclarationOverUtf8IsReadAsDeclaredWithAWarning)
{
    const SourceTable table = parseTextTable(QStringLiteral("nimi\nÕun\n").toUtf8(), {QStringLiteral("CharacterSet=ANSI")},
                                             QStringLiteral("/x/puu.csv"));
    // "Õ" is the two bytes C3 95 in UTF-8. Read as Windows-1252 they are "Ã" and a bullet, which
    // is the damage the warning speaks of.
    EXPECT_EQ(rowsOf(table), QStringList{QStringLiteral("Ã•un")});
    ASSERT_EQ(table.warnings.size(), 1);
    EXPECT_TRUE(table.warnings[0].startsWith(QStringLiteral("Fail \"/x/puu.csv\" on UTF-8 kodeeringus, kuid schema.ini "
                                                            "määrab märgistikuks \"ANSI\"")))
        << table.warnings[0].toStdString();
    // An English user reads it in English, with the same file and character set; other texts stay as they are.
    EXPECT_EQ(warningInEnglish(table.warnings[0]),
              QStringLiteral("The file \"/x/puu.csv\" is in UTF-8, but schema.ini names the character set \"ANSI\": letters "
                             "with accents are read wrong. Set CharacterSet to 65001 in schema.ini or save the file in the "
                             "character set \"ANSI\"."));
    // A text that starts much like the warning but is another one comes back as it went in.
    EXPECT_EQ(warningInEnglish(QStringLiteral("Fail \"x\" on katki")), QStringLiteral("Fail \"x\" on katki"));
    // ASCII alone, or Windows-1252 bytes, give no warning.
    EXPECT_TRUE(parseTextTable("nimi\nOun\n", {QStringLiteral("CharacterSet=ANSI")}, QString()).warnings.isEmpty());
    // The byte D5 is "Õ" in Windows-1252. Followed by a plain "u" it is no valid UTF-8, so there
    // is no reason to doubt the declaration.
    EXPECT_TRUE(parseTextTable("nimi\n\xD5un\n", {QStringLiteral("CharacterSet=ANSI")}, QString()).warnings.isEmpty());
}

namespace {

// A stand-in for the helper: a shell script that does what a damaged file makes the libraries do.
QString fakeHelper(const QTemporaryDir& dir, const char* name, const QByteArray& body)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    // Closed before anyone runs it: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace

TEST(SourceHelper, ACrashAStallOrGarbageReadsAsABrokenFile)
{
    QTemporaryDir dir;
    const QString file = sourceFiles().xls;
    // The ways a helper can go wrong: killed by a signal, no sign of life, output that is no
    // answer, success without output, and a failing exit code. "exec" makes the sleep take the
    // shell's place, so ending the helper's process ends the sleep as well. The empty script of
    // the last entry means that no helper exists.
    const struct {
        const char* name;
        QByteArray script;
    } cases[] = {
        {"crash", "kill -SEGV $$"},
        {"stall", "exec sleep 30"},
        {"garbage", "printf 'xxxxxxxxxxxxxxxxxxxxxxxx'"},
        {"silent", "exit 0"},
        {"failing", "exit 3"},
        {"missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceOptions options;
        // After 300 ms without progress the helper counts as stalled. The script would sleep for
        // 30 seconds, so the 5-second bound below shows that it was ended and not waited for.
        options.noProgressMs = 300;
        options.helperPath = c.script.isEmpty() ? dir.filePath(QStringLiteral("puudub")) : fakeHelper(dir, c.name, c.script);
        QElapsedTimer timer;
        timer.start();
        const QString error = errorOf([&] { ImportSource::open(QStringLiteral("Excel 8.0"), file, options)->tableNames(); });
        // A helper that cannot be started says nothing about the file, so the message speaks of
        // the helper. In the other cases the file is taken to be broken.
        if (c.script.isEmpty())
            EXPECT_TRUE(error.startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: abiprogrammi ").arg(file))) << error.toStdString();
        else
            EXPECT_EQ(error, brokenFileMessage(file));
        EXPECT_LT(timer.elapsed(), 5000);
    }
}

TEST(SourceHelper, ACancelEndsTheHelper)
{
    QTemporaryDir dir;
    SourceOptions options;
    options.helperPath = fakeHelper(dir, "stall", "exec sleep 30");
    QElapsedTimer timer;
    timer.start();
    // The limit for a stall is left at its default; the message expected is that of the cancel, so
    // the two endings are told apart.
    options.cancelled = [&] { return timer.elapsed() > 200; };
    EXPECT_EQ(errorOf([&] { ImportSource::open(QStringLiteral("Access"), sourceFiles().mdbJet3, options)->tableNames(); }),
              importCancelledMessage());
    EXPECT_LT(timer.elapsed(), 5000);
}

// Run by the test below in a process of its own, which it then kills while the helper stalls.
TEST(SourceHelperStopChild, StallsInTheHelper)
{
    // In a normal run of all tests the variable is not set and the test is skipped; it does its
    // work only in the process started by TheHelperEndsWithTheProgram.
    const QByteArray folder = qgetenv("WEX_HELPER_STOP_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by SourceHelper.TheHelperEndsWithTheProgram";
    const QDir dir(QString::fromLocal8Bit(folder));
    SourceOptions options;
    // Longer than the other test waits, so the stall limit does not end the helper first and make
    // it look as if it had gone with the program.
    options.noProgressMs = 60000;
    options.helperPath = dir.filePath(QStringLiteral("stall"));
    ImportSource::open(QStringLiteral("Access"), sourceFiles().mdbJet3, options)->tableNames();
}

TEST(SourceHelper, TheHelperEndsWithTheProgram)
{
    QTemporaryDir dir;
    // The helper may write no file: it tells its process number by a folder's name.
    fakeHelper(dir, "stall", "mkdir '" + QFile::encodeName(dir.path()) + "/helper-'$$\nexec sleep 60");
    // The child at once replaces itself by this same test program, told by a filter to run the
    // stalling test alone and by the environment where the helper lies. Code 127 is left for an
    // exec that failed. The parent waits for the helper's sign, kills the child with SIGKILL,
    // which gives it no chance to clean up, and then looks whether the helper is gone too.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("WEX_HELPER_STOP_FOLDER", QFile::encodeName(dir.path()).constData(), 1);
        ::execl("/proc/self/exe", "test_import_sources", "--gtest_filter=SourceHelperStopChild.*", nullptr);
        ::_exit(127);
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray helper;
    while (helper.isEmpty() && timer.elapsed() < 20000) {
        // The folder is named "helper-" and the process number; the 7 characters in front are cut
        // off. The helper's exec keeps that number, so it still belongs to the sleep that follows.
        const QStringList found = QDir(dir.path()).entryList({QStringLiteral("helper-*")}, QDir::Dirs);
        if (!found.isEmpty())
            helper = found.first().mid(7).toLatin1();
        else
            ::usleep(20000);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked after the child has been killed and waited for, so leaving the test here does not
    // leave the child behind.
    ASSERT_FALSE(helper.isEmpty()) << "the helper never started";
    // Gone, or a zombie its new parent has not reaped yet.
    const auto running = [&] {
        // Linux gives the state as a letter after the program's name in parentheses. The name may
        // hold spaces or parentheses itself, so the search goes from the end: in "123 (sleep) Z 1"
        // the letter is two places after the last parenthesis. If the file cannot be opened, the
        // process is taken to be gone.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(helper)));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close >= 0 && text.mid(close + 2, 1) != "Z";
    };
    // The helper's end may come a moment after the program's, so up to 5 seconds are allowed,
    // looked at every 20 ms.
    timer.restart();
    while (running() && timer.elapsed() < 5000)
        ::usleep(20000);
    EXPECT_FALSE(running()) << "the helper outlived the killed program";
    // If the check failed, the sleep would go on for up to a minute; it is ended here so that it
    // does not outlast the test.
    if (running())
        ::kill(pid_t(helper.toInt()), SIGKILL);
}

TEST(SourceCorpus, EveryFuzzerInputEndsInATableOrAnErrorNamingTheFile)
{
    // Each folder of inputs goes to the check for its own format. IMPORT_SOURCE_CORPUS has to be a
    // string literal set by the build, since it is joined with the folder's name at compile time.
    wextest::replayCorpus(QStringLiteral(IMPORT_SOURCE_CORPUS "/textsource"), checkTextSource);
    wextest::replayCorpus(QStringLiteral(IMPORT_SOURCE_CORPUS "/dbfsource"), checkDbfSource);
    wextest::replayCorpus(QStringLiteral(IMPORT_SOURCE_CORPUS "/xlsxsource"), checkXlsxSource);
}
