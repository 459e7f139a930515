// Stored standard imports run on a file: every driver the fixtures cover stores its rows with the file in
// DataDir, one unit of work; the name found whatever its case; the results 1, 2, 3 and 666 leave the database
// as it was; the text driver read by the definition's schema.ini section, the folder's schema.ini never written;
// invalid rows left out and told.

#include "ImportFixture.h"
#include "SourceFixtures.h"
#include "support/QtPrinters.h"
#include "support/TestHelpers.h"

#include "domain/BOStdImpDef.h"
#include "exchange/uImpDataCmn.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Runs stored import definitions on small files and compares the tables afterwards with the
// expected rows. A test saves a definition through definitsioon, runs it either by name through
// kasurealt or directly with ExecuteStandardImport, then reads the database back with SQL and the
// outcome from the TStdImportRun it passed in. Two parameterised suites cover the source kinds,
// and the single tests after them cover failures, schema sections, left-out rows and cancels.
// DataDir serves as the witness of success: a finished run puts the file there, so the failure
// tests start from an old path and expect to find it again.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from this helper only, which is why it must stay void. The calling test
    // records the failure and goes on, so a later check may fail as a consequence of this one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // The bytes reach the disk when the local QFile is destroyed on return, so an import started
    // after the call reads the complete file.
    file.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file. The callers compare
// with bytes that are not empty, so a file that has vanished still fails their check.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StandardImport : public ImportDb {
protected:
    // A stored definition; names carry a counter so that tests do not meet each other's rows.
    static Ref<IBOStandardImport> definitsioon(const QString& driver, TImpordiLiik liik, const QString& sql,
                                               const QString& schema = {}, const QString& dataDir = {},
                                               bool pais = true)
    {
        // One counter serves the fixture and the suites derived from it, so within one process the
        // names run "import 1", "import 2" and so on. Names have to differ by more than case, or
        // Save throws.
        static int n = 0;
        const Ref<IBOStandardImport> d = OPFService->CreateNew<IBOStandardImport>();
        d->SetName(QStringLiteral("import %1").arg(++n));
        d->SetDriver(driver);
        d->SetObjekt(liik);
        d->SetSQL(sql);
        d->SetSchema(schema);
        d->SetDataDir(dataDir);
        d->SetFirstRowAsNames(pais);
        d->Save();
        return d;
    }
    // Asks the table and not the object, so a value that was only set in memory does not pass for
    // a stored one. COALESCE turns NULL into the visible text "<NULL>", which a test can tell from
    // a path.
    static QString dataDir(IBOStandardImport* d)
    {
        return scalar(QStringLiteral("SELECT COALESCE(DataDir, '<NULL>') FROM TAB_StdImport WHERE UID = %1").arg(d->GetID()));
    }
    // kaardid goes into the IN list as it stands, so the caller supplies quoted SQL literals, for
    // example "'SC1', 'SC2'". A row comes back as one string with its columns joined by "|", such
    // as "SC1|U1|2014-02-14 08:30:00", in UID order.
    static QStringList uksed(const QString& kaardid)
    {
        return rows(QStringLiteral("SELECT Kaart, Kontroller, ActHetk FROM TAB_TsooniLog WHERE Kaart IN (%1) ORDER BY UID").arg(kaardid));
    }
    // Takes the path that finds the definition by its name from "Name=" and "File=" arguments.
    // Tests that need a progressor, or already hold the definition, call the other overload of
    // ExecuteStandardImport instead.
    static TStdImportResult kasurealt(const QString& nimi, const QString& fail, TStdImportRun& run)
    {
        return ExecuteStandardImport({QStringLiteral("Name=") + nimi, QStringLiteral("File=") + fail}, run);
    }
};

// One row of the driver table: which fixture to read, how to query it and what must be in the
// database afterwards. The expected strings hold the columns of check in order, joined by "|",
// with NULL written as "<NULL>".
struct DriverCase {
    const char* name;
    const char* driver;
    // A pointer to member, because the cases are built during static initialisation while the
    // paths are asked of sourceFiles() only when the test runs. It is null for ODBC, so the test
    // must settle the driver before it dereferences this.
    QString wextest::SourceFiles::*file;
    const char* entry;  // the file in that folder, else ""
    TImpordiLiik liik;
    const char* sql;
    bool pais;
    const char* check;      // the stored rows
    QStringList expected;
    int skipped;            // rows left out as invalid
    // A negative value means that expected lists the stored rows completely and its size is the
    // count. The Jet 4 case needs its own number: its check selects two names, but four rows are
    // stored.
    int stored = -1;        // rows stored, when the check shows only some of them
    const char* skippedSays = "";  // a reason the list of skipped rows gives
};

// Test names may hold only letters, digits and underscores, so "Jet 3" becomes "Jet_3". Two case
// names that differ only in the replaced characters would collide, and gtest does not accept
// duplicate names.
std::string caseName(const ::testing::TestParamInfo<DriverCase>& param)
{
    QString name = QString::fromUtf8(param.param.name);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return name.toStdString();
}

class StandardImportDriver : public StandardImport, public ::testing::WithParamInterface<DriverCase> {};

// Checks one driver from three sides: the rows in the table, the counts and reasons in the run's
// report, and the DataDir left on the definition.
TEST_P(StandardImportDriver, StoresTheRowsWithTheFileInOneUnitOfWork)
{
    const DriverCase& c = GetParam();
    const SourceFiles& f = sourceFiles();
    // The QByteArray makes this a comparison of text; comparing the two char pointers would
    // compare addresses.
    const bool odbc = QByteArray(c.driver) == "ODBC";
    // Three kinds of source: ODBC has no file, a folder fixture is joined with its entry
    // (textFolder and "laod.txt"), and a single-file fixture is used as it is. The order matters,
    // since c.file is null for ODBC.
    const QString file = odbc ? QString() : *c.entry ? QDir(f.*(c.file)).filePath(QString::fromUtf8(c.entry)) : f.*(c.file);
    // For ODBC the definition's DataDir has to hold the data source before the run, because no
    // file is passed to say where to read. The other drivers start without one, so the path found
    // there later comes from the run.
    const Ref<IBOStandardImport> d = definitsioon(QString::fromUtf8(c.driver), c.liik, QString::fromUtf8(c.sql), {},
                                                  odbc ? f.odbcDsn : QString(), c.pais);
    TStdImportRun run;
    // By the name in another case of letters, as a night job types it.
    EXPECT_EQ(kasurealt(d->GetName().toUpper(), file, run), sirOk) << run.message.toStdString();
    EXPECT_EQ(rows(QString::fromUtf8(c.check)), c.expected);
    EXPECT_EQ(run.skipped.Arv(), c.skipped) << run.skipped.Tekst().toStdString();
    EXPECT_TRUE(run.skipped.Tekst().contains(QString::fromUtf8(c.skippedSays))) << run.skipped.Tekst().toStdString();
    EXPECT_EQ(run.stored, c.stored < 0 ? c.expected.size() : c.stored);
    // An ODBC definition keeps its data source: no file name stands in for it.
    EXPECT_EQ(dataDir(d.get()), odbc ? f.odbcDsn : file);
    // The run was started by name, so this object may still hold the values from before it. After
    // Refresh its getter has to agree with the column.
    d->Refresh();
    EXPECT_EQ(d->GetDataDir(), dataDir(d.get()));
}

// The queries add a mark of their own to the names, such as ' txt' or ' (F1)', and the check
// filters by it, so other rows in the same table do not count. Values may change on the way: in
// the ODBC case kogus 12 gives the Tahis "U12" and, as a length in minutes, the Kestus 720, which
// is 12 * 60.
INSTANTIATE_TEST_SUITE_P(
    Drivers, StandardImportDriver,
    ::testing::Values(
        DriverCase{"text", "Text", &SourceFiles::textFolder, "laod.txt", ilProjekt,
                   "SELECT [Allüksuse nimi] || ' txt' AS nimi, NULL AS projekt, Kogus AS kood, Summa AS eelarve, Kuupaev AS alates, "
                   "NULL AS kuni FROM [laod.txt]",
                   true,
                   "SELECT Nimi, ExtID, Eelarve, Alates, Kuni FROM TAB_Projekt WHERE Nimi LIKE '% txt' ORDER BY UID",
                   {"Šveitsi ladu 1 txt|12|1234.5000|2014-02-14|<NULL>", "Viimane txt|-7|-0.2500|1999-12-31|<NULL>"},
                   1},
        DriverCase{"xls", "Excel 8.0", &SourceFiles::xls, "", ilUkseSLogi,
                   "SELECT [Allüksuse nimi] || ' xls' AS kaart, Kogus AS uks, Hetk AS aeg FROM [Andmed$]", true,
                   "SELECT Kaart, Kontroller, ActHetk FROM TAB_TsooniLog WHERE Kaart LIKE '% xls' ORDER BY UID",
                   {"Šveitsi ladu 1 xls|12|2014-02-14 17:45:00"}, 1},
        DriverCase{"xlsx", "Excel 12.0", &SourceFiles::xlsx, "", ilUkseSLogi,
                   "SELECT [Allüksuse nimi] || ' xlsx' AS kaart, Koormus AS uks, Hetk AS aeg FROM [Andmed$]", true,
                   "SELECT Kaart, Kontroller, ActHetk FROM TAB_TsooniLog WHERE Kaart LIKE '% xlsx' ORDER BY UID",
                   {"Šveitsi ladu 1 xlsx|0.75|2014-02-14 17:45:00"}, 1},
        DriverCase{"xlsx without names", "Excel 12.0", &SourceFiles::xlsx, "", ilAmet,
                   "SELECT F1 || ' (F1)' AS amet, NULL AS amet_id FROM [Teine$]", false,
                   "SELECT Nimi FROM TAB_Amet WHERE Nimi LIKE '% (F1)' ORDER BY UID", {"Nimi (F1)", "üks (F1)"}, 0},
        DriverCase{"dbf", "dBase III", &SourceFiles::dbfFolder, "laod.dbf", ilProjekt,
                   "SELECT NIMI || ' dbf' AS nimi, NULL AS projekt, KOGUS AS kood, SUMMA AS eelarve, KUUP AS alates, NULL AS kuni FROM [{file_name}] "
                   "WHERE AKTIIVNE IS NOT NULL",
                   true,
                   "SELECT Nimi, ExtID, Eelarve, Alates, Kuni FROM TAB_Projekt WHERE Nimi LIKE '% dbf' ORDER BY UID",
                   {"Šveitsi ladu 1 dbf|12|1234.5000|2014-02-14|<NULL>", "Viimane dbf|-7|-0.2500|1999-12-31|<NULL>"}, 0},
        DriverCase{"Jet 3", "Access", &SourceFiles::mdbJet3, "", ilProjekt,
                   "SELECT A || ' jet3' AS nimi, '' AS projekt, E AS kood, H AS eelarve, G AS alates, G AS kuni FROM Table1", true,
                   "SELECT Nimi, ExtID, Eelarve, Alates, Kuni FROM TAB_Projekt WHERE Nimi LIKE '% jet3' ORDER BY UID",
                   {"a jet3|0|0.0000|1981-12-12|1981-12-12", "abcdefg jet3|333333333|3.5000|1974-09-21|1974-09-21"}, 0},
        DriverCase{"Jet 4 texts the database can hold", "Access", &SourceFiles::mdbJet4, "", ilOsakond,
                   "SELECT Unicode AS jaoskond, ID AS jaosk_id FROM [Table]", true,
                   "SELECT Nimi FROM TAB_Osakond WHERE Nimi IN ('only ascii chars', 'ääkkösiä') ORDER BY UID",
                   {"only ascii chars", "ääkkösiä"}, 4, 4,
                   "Teksti \"Мир\" ei saa andmebaasi salvestada: märki \"М\" (U+041C) ei ole andmebaasi kooditabelis"},
        DriverCase{"accdb", "Access", &SourceFiles::accdb, "", ilAmet,
                   "SELECT PROJ_NAME || ' (accdb)' AS amet, PROJ_ID AS amet_id FROM MSP_PROJECTS", true,
                   "SELECT Nimi, ExtID FROM TAB_Amet WHERE Nimi LIKE '% (accdb)'", {"Project1 (accdb)|1"}, 0},
        DriverCase{"ODBC", "ODBC", nullptr, "", ilVahetus,
                   "SELECT kaart AS vahetus, 'U' || kogus AS tahis, kell AS algus, NULL AS lopp, kogus AS kestus "
                   "FROM uksed",
                   true, "SELECT Nimi, Tahis, AlgMin, Kestus FROM TAB_Vahetus WHERE Nimi IN ('Šveitsi 1', 'tühi')",
                   {"Šveitsi 1|U12|510|720"}, 1}),
    caseName);


// Every source kind's typed columns (the fixture's six rows, TypedFile): what a column's type cannot read reaches
// the importer as the file's text and its row is refused with its line, field and text, never stored as "no
// value" or the field's default; a moment keeps its seconds and the hour Europe/Tallinn's spring change skips
// (the tests' time zone); a two-digit year lies in 1930-2029 where the file types it, else its row is refused.
class TypedValues : public StandardImport, public ::testing::WithParamInterface<const char*> {
protected:
    static const TypedFile& typed(const char* tag)
    {
        for (const TypedFile& f : typedFiles())
            if (QByteArray(f.tag) == tag)
                return f;
        // A tag without a fixture ends the test with an exception, which gtest reports as a
        // failure.
        throw std::runtime_error(tag);
    }
    // The run of a definition of the kind over the fixture's table.
    static TStdImportRun run(const TypedFile& f, TImpordiLiik liik, const char* sql)
    {
        // An ODBC source is named by the definition's DataDir; for the other kinds the file handed
        // to the run is what counts, and DataDir starts out empty.
        const bool odbc = f.driver == QLatin1String("ODBC");
        const Ref<IBOStandardImport> d = definitsioon(f.driver, liik, QString::fromUtf8(sql).arg(f.table),
                                                      f.schema.join(u'\n'), odbc ? f.database : QString());
        TStdImportRun r;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed run the caller still gets the report and its own checks
        // go on.
        EXPECT_EQ(ExecuteStandardImport(d.get(), f.file, nullptr, r), sirOk) << r.message.toStdString();
        return r;
    }
};

// Imports the same six rows as three kinds of object. A kind selects only some of the columns, so
// a bad value costs the row only where its column is read: "Kell", with its unreadable time, is
// stored as a project and refused as a shift.
TEST_P(TypedValues, AreRefusedByRowWithTheirTextOrStoredAsWritten)
{
    const TypedFile& f = typed(GetParam());
    const QString tag = QString::fromLatin1(f.tag);
    // "Rida <line> (<kind>, <who>): <finding>" for the fixture's row (0: Hea ... 5: Aasta).
    const auto refused = [&](const TStdImportRun& r, int row, const QString& who, const QString& finding) {
        const QString text = r.skipped.Tekst();
        // The line is counted in the source, not in the result: with a firstLine of 2, fixture row
        // 3 is reported as "Rida 5 (".
        const QString line = QStringLiteral("Rida %1 (%2): ").arg(f.firstLine + row).arg(who) + finding;
        EXPECT_TRUE(text.contains(line)) << "expected: " << line.toStdString() << "\nin: " << text.toStdString();
    };

    // Reads the number and the two dates but no time of day, so rows 1 (end date) and 2 (number)
    // are refused and the other four are stored.
    const TStdImportRun projects = run(f, ilProjekt, "SELECT nimi, kood, NULL AS projekt, eelarve, alates, kuni FROM [%1]");
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_Projekt WHERE Nimi LIKE '% %1' ORDER BY UID").arg(tag)),
              (QStringList{"Hea " + tag, "Kell " + tag, "Kevad " + tag, "Aasta " + tag}));
    EXPECT_EQ(projects.skipped.Arv(), 2) << projects.skipped.Tekst().toStdString();
    refused(projects, 1, QStringLiteral("Projektid, Lõpp ") + tag,
            QStringLiteral("Välja \"Kuni\" väärtus \"%1\" ei ole kuupäev").arg(f.end));
    refused(projects, 2, QStringLiteral("Projektid, Arv ") + tag,
            QStringLiteral("Välja \"Eelarve\" väärtus \"%1\" ei ole arv").arg(f.number));

    // The end is NULL and the length a constant 8, which leaves the start time as the only value
    // that can refuse a row here.
    const TStdImportRun shifts = run(f, ilVahetus, "SELECT nimi AS vahetus, kood AS tahis, algus, NULL AS lopp, 8 AS kestus FROM [%1]");
    // The underscore stands for exactly one character, the row's letter at the end of kood. So
    // 'xls_' finds "xlsA" but not "xlsxA", and the two Excel kinds stay apart. AlgMin counts
    // minutes from midnight: 510 is 8 * 60 + 30, or 08:30.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, AlgMin FROM TAB_Vahetus WHERE Tahis LIKE '%1_' ORDER BY UID").arg(tag)),
              (QStringList{QStringLiteral("Hea %1|%2").arg(tag).arg(f.startA), "Lõpp " + tag + "|510",
                           "Arv " + tag + "|510", "Kevad " + tag + "|510", "Aasta " + tag + "|510"}));
    EXPECT_EQ(shifts.skipped.Arv(), 1) << shifts.skipped.Tekst().toStdString();
    refused(shifts, 3, QStringLiteral("Vahetused, Kell ") + tag,
            QStringLiteral("Välja \"Alguskellaaeg\" väärtus \"%1\" ei ole kellaaeg").arg(f.time));

    const TStdImportRun doors = run(f, ilUkseSLogi, "SELECT kood AS kaart, nimi AS uks, aeg FROM [%1]");
    // Row A shows that seconds survive. Row E's 03:30 does not exist as local time on that day,
    // when the clocks go from 03:00 to 04:00, so a conversion through local time would store
    // another hour.
    QStringList stored = {tag + "A|2014-02-14 23:59:59", tag + "B|2014-02-14 08:00:00", tag + "C|2014-02-14 08:00:00",
                          tag + "D|2014-02-14 08:00:00", tag + "E|2025-03-30 03:30:00"};
    // Whether row F is stored depends on the source: yearStored is filled where the file itself
    // types the year. Where it is empty, the row must turn up among the refused ones below with
    // the text in yearText.
    if (!f.yearStored.isEmpty())
        stored << tag + "F|" + f.yearStored;
    EXPECT_EQ(rows(QStringLiteral("SELECT Kaart, ActHetk FROM TAB_TsooniLog WHERE Kaart LIKE '%1_' ORDER BY UID").arg(tag)),
              stored);
    if (f.yearStored.isEmpty()) {
        EXPECT_EQ(doors.skipped.Arv(), 1) << doors.skipped.Tekst().toStdString();
        refused(doors, 5, QStringLiteral("Uksesüsteemi logi, %1F").arg(tag),
                QStringLiteral("Välja \"Kuupäev ja kellaaeg\" väärtus \"%1\" ei ole kuupäev ja kellaaeg").arg(f.yearText));
    } else {
        EXPECT_EQ(doors.skipped.Arv(), 0) << doors.skipped.Tekst().toStdString();
    }
}

// The strings must match the tags of typedFiles(), or typed() throws. They also serve as test
// names without any replacement, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sources, TypedValues, ::testing::Values("text", "csv", "xls", "xlsx", "dbf", "odbc"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// A folder of its own with a text file of door lines; schema.ini as given.
class TextFolder {
public:
    // m_dir is ready before this body runs, so ini() already gives a path inside the new folder.
    // Without a schema no schema.ini is created, which leaves the name free for the test that puts
    // a link there.
    explicit TextFolder(const QByteArray& schema = {})
    {
        if (!schema.isEmpty())
            writeFile(ini(), schema);
    }
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    QString ini() const { return m_dir.filePath(QStringLiteral("schema.ini")); }

private:
    // Removes the folder and its files when the object goes out of scope, so a TextFolder has to
    // outlive the runs that read from it.
    QTemporaryDir m_dir;
};

// The placeholder lets one query serve files of different names. The three column names are the
// fields the door log import looks for; a query without uks ends in sirMissingFields.
const char* const doorSql = "SELECT kaart, uks, aeg FROM [{file_name}]";

// The three definitions start with the same old DataDir. The first is sound and fails only through
// its name or file, the second lacks a field in its query, and the third reads a text file with an
// Excel driver.
TEST_F(StandardImport, ResultsOneTwoThreeAndTheFailureLeaveTheDatabaseAsItWas)
{
    const TextFolder folder;
    const QString fail = folder.file(QStringLiteral("r.csv"), "kaart,uks,aeg\nRT1,U1,2014-02-14 08:00\n");
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql), {},
                                                  QStringLiteral("/vana/fail.csv"));
    const Ref<IBOStandardImport> puudub = definitsioon(QStringLiteral("Text"), ilUkseSLogi,
                                                       QStringLiteral("SELECT kaart, aeg FROM [{file_name}]"), {},
                                                       QStringLiteral("/vana/fail.csv"));
    const Ref<IBOStandardImport> katki = definitsioon(QStringLiteral("Excel 8.0"), ilUkseSLogi,
                                                      QStringLiteral("SELECT * FROM [Sheet1$]"), {},
                                                      QStringLiteral("/vana/fail.csv"));
    // The message is compared as a beginning only: in the last case the driver's own reason
    // follows after the colon.
    const struct {
        const char* what;
        QString name;
        QString file;
        TStdImportResult result;
        QString message;
    } cases[] = {
        {"an unknown name", QStringLiteral("pole sellist"), fail, sirNoDefinition,
         QStringLiteral("Standardimporti \"pole sellist\" ei ole.")},
        {"a missing file", d->GetName(), fail + QStringLiteral(".puudub"), sirNoFile,
         QStringLiteral("Faili \"%1.puudub\" ei ole.").arg(fail)},
        {"a folder for a file", d->GetName(), QFileInfo(fail).absolutePath(), sirNoFile,
         QStringLiteral("Faili \"%1\" ei saa lugeda: see on kaust, mitte fail.").arg(QFileInfo(fail).absolutePath())},
        {"a field without a column", puudub->GetName(), fail, sirMissingFields,
         QStringLiteral("Päringu tulemuses puuduvad väljad: Uks")},
        {"a file the driver cannot read", katki->GetName(), fail, sirFailed,
         QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(fail)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStdImportRun run;
        EXPECT_EQ(kasurealt(c.name, c.file, run), c.result);
        EXPECT_TRUE(run.message.startsWith(c.message)) << run.message.toStdString();
        EXPECT_EQ(run.stored, 0);
    }
    EXPECT_TRUE(uksed(QStringLiteral("'RT1'")).isEmpty());
    // Looked at once after the five runs, so a change made by an earlier case would show here too.
    for (IBOStandardImport* def : {d.get(), puudub.get(), katki.get()})
        EXPECT_EQ(dataDir(def), QStringLiteral("/vana/fail.csv"));

    // Two names that differ only in case cannot both be stored.
    const Ref<IBOStandardImport> teine = OPFService->CreateNew<IBOStandardImport>();
    teine->SetName(d->GetName().toUpper());
    teine->SetDriver(QStringLiteral("Text"));
    teine->SetObjekt(ilAmet);
    teine->SetSQL(QStringLiteral("SELECT 1"));
    // A run finds a definition whatever the case of its name, so two such names would leave it
    // open which one is meant.
    EXPECT_THROW(teine->Save(), EBOValidateError);
}

TEST_F(StandardImport, AFileNameThatCouldChangeTheQueryIsRefused)
{
    const TextFolder folder;
    // The file exists and can be read, so only its name can be the ground for refusal. The quote
    // and the bracket in it would end the name early inside "[{file_name}]", and the rest would be
    // read as SQL.
    const QString fail = folder.file(QStringLiteral("a'] UNION SELECT 1 --.csv"), "kaart,uks,aeg\nFN1,U1,2014-02-14 08:00\n");
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql));
    TStdImportRun run;
    EXPECT_EQ(kasurealt(d->GetName(), fail, run), sirFailed);
    EXPECT_EQ(run.message, QStringLiteral("Faili nimi \"a'] UNION SELECT 1 --.csv\" ei sobi päringusse."));
    EXPECT_EQ(dataDir(d.get()), QStringLiteral("<NULL>"));
}

// The definition's Schema is the file's section for the read; schema.ini in the file's folder (another's file,
// maybe a link) is never written.
TEST_F(StandardImport, TheDefinitionsSectionRulesTheReadAndSchemaIniIsLeftAlone)
{
    // The section for uksed.txt contradicts the definition on purpose: comma-separated, with a
    // first column called "vale". If it ruled the read, the query would find no kaart column.
    const QByteArray ini = "[muu.txt]\r\nFormat=TabDelimited\r\n\r\n[uksed.txt]\r\nFormat=CSVDelimited\r\nCol1=vale Text\r\nVana=jah\r\n";
    const TextFolder folder(ini);
    const QString fail = folder.file(QStringLiteral("uksed.txt"), "SC1;U1;14.02.2014 08:30\r\nSC2;U2;15.02.2014 17:05\r\n");
    // The file has no header, so the column names the query uses come from Col1 to Col3. The day
    // stands first and nn means minutes: "14.02.2014 08:30" is stored as 2014-02-14 08:30:00.
    const QString schema = QStringLiteral("Format=Delimited(;)\nColNameHeader=False\nDateTimeFormat=dd.mm.yyyy hh:nn\n"
                                          "Col1=kaart Text\nCol2=uks Text\nCol3=aeg DateTime");
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql), schema);
    TStdImportRun run;
    ASSERT_EQ(ExecuteStandardImport(d.get(), fail, nullptr, run), sirOk) << run.message.toStdString();
    EXPECT_EQ(uksed(QStringLiteral("'SC1', 'SC2'")),
              (QStringList{"SC1|U1|2014-02-14 08:30:00", "SC2|U2|2014-02-15 17:05:00"}));
    // Compared byte for byte, so rewriting the file with the same content but other line ends or
    // key order would fail as well.
    EXPECT_EQ(readFile(folder.ini()), ini);

    // "{file_name}" reads whatever file the run is given; with an empty Schema the folder's section rules.
    const QString teine = folder.file(QStringLiteral("teine.csv"), "kaart,uks,aeg\nSC3,U3,2014-02-16 06:00\n");
    const Ref<IBOStandardImport> ilma = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql));
    ASSERT_EQ(ExecuteStandardImport(ilma.get(), teine, nullptr, run), sirOk) << run.message.toStdString();
    EXPECT_EQ(uksed(QStringLiteral("'SC3'")), QStringList{"SC3|U3|2014-02-16 06:00:00"});
    EXPECT_EQ(readFile(folder.ini()), ini);
}

// A schema.ini planted in the import folder as a link to a file elsewhere: the run neither follows it to write nor
// replaces the link; the link's target keeps its bytes.
TEST_F(StandardImport, ASchemaIniLinkAndItsTargetAreLeftUntouched)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("oluline.conf"));
    const QByteArray targetBytes = "[server]\nkey=value\n";
    writeFile(target, targetBytes);
    const TextFolder folder;
    ASSERT_TRUE(QFile::link(target, folder.ini()));
    const QString fail = folder.file(QStringLiteral("lingiga.txt"), "SL1;U1;14.02.2014 08:30\r\n");
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql),
                                                  QStringLiteral("Format=Delimited(;)\nColNameHeader=False\n"
                                                                 "DateTimeFormat=dd.mm.yyyy hh:nn\nCol1=kaart Text\n"
                                                                 "Col2=uks Text\nCol3=aeg DateTime"));
    TStdImportRun run;
    ASSERT_EQ(ExecuteStandardImport(d.get(), fail, nullptr, run), sirOk) << run.message.toStdString();
    EXPECT_EQ(uksed(QStringLiteral("'SL1'")), QStringList{"SL1|U1|2014-02-14 08:30:00"});
    // This check and the next catch different things: a schema.ini replaced by an ordinary file
    // would have no link target, while writing through the link would keep the link but change the
    // target's bytes.
    EXPECT_EQ(QFileInfo(folder.ini()).symLinkTarget(), target);
    EXPECT_EQ(readFile(target), targetBytes);
}

TEST_F(StandardImport, NoRowsRecordsTheFileAndInvalidRowsAreLeftOutAndTold)
{
    const TextFolder folder;
    const QString tyhi = folder.file(QStringLiteral("tyhi.csv"), "kaart,uks,aeg\n");
    // The three rows lack uks, kaart and aeg in turn, so one required field is missing from each.
    const QString vigased = folder.file(QStringLiteral("vigased.csv"),
                                        "kaart,uks,aeg\nIV1,,2014-02-14 08:00\n,U2,2014-02-14 09:00\nIV3,U3,\n");
    const QString pooled = folder.file(QStringLiteral("pooled.csv"),
                                       "kaart,uks,aeg\nIV4,U4,2014-02-14 08:00\nIV5,,2014-02-14 09:00\n");
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql));
    // The row without a kaart has no key to search by; that it was not stored shows only in
    // run.stored being 0.
    const QString koik = QStringLiteral("'IV1', 'IV3', 'IV4', 'IV5'");

    TStdImportRun run;
    EXPECT_EQ(ExecuteStandardImport(d.get(), tyhi, nullptr, run), sirOk);
    EXPECT_EQ(run.read, 0);
    // A file with nothing but a header is a successful run, so it is recorded like one that stored
    // rows.
    EXPECT_EQ(dataDir(d.get()), tyhi);

    // Starts a fresh report, so that the counts and reasons below belong to this run alone.
    run = {};
    EXPECT_EQ(ExecuteStandardImport(d.get(), vigased, nullptr, run), sirOk);
    EXPECT_EQ(run.read, 3);
    EXPECT_EQ(run.stored, 0);
    EXPECT_TRUE(uksed(koik).isEmpty());
    EXPECT_EQ(dataDir(d.get()), vigased);
    ASSERT_EQ(run.skipped.Arv(), 3);
    const QString tekst = run.skipped.Tekst();
    // By the lines a user finds in the file: the header is line 1.
    for (const char* rida : {"Rida 2 (", "Rida 3 (", "Rida 4 ("})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(rida))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("ei tohi olla väärtustamata"))) << tekst.toStdString();

    run = {};
    EXPECT_EQ(ExecuteStandardImport(d.get(), pooled, nullptr, run), sirOk);
    EXPECT_EQ(run.stored, 1);
    EXPECT_EQ(uksed(koik), QStringList{"IV4|U4|2014-02-14 08:00:00"});
    EXPECT_EQ(run.skipped.Tekst().section(QStringLiteral("\r\n"), 1, 1).left(8), QStringLiteral("Rida 3 ("));
}

// A NUL in a text would end the importer's lookup of the name in an error: the row is left out instead.
TEST_F(StandardImport, ATextWithANulIsLeftOutAndTheOtherRowsAreStored)
{
    const TextFolder folder;
    // The length must be given, since a plain char pointer would end at the NUL. It is 13 + 12 +
    // 15 = 40 bytes for the three lines; change it together with the text.
    const QString fail = folder.file(QStringLiteral("ametid.csv"), QByteArray("amet,amet_id\nNul\0amet,N1\nNulita amet,N2\n", 40));
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilAmet,
                                                  QStringLiteral("SELECT amet, amet_id FROM [{file_name}]"));
    TStdImportRun run;
    ASSERT_EQ(ExecuteStandardImport(d.get(), fail, nullptr, run), sirOk) << run.message.toStdString();
    // The prefix would also find a name cut off at the NUL, so the single result shows that no
    // shortened "Nul" was stored.
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_Amet WHERE Nimi STARTING WITH 'Nul'")), QStringList{"Nulita amet"});
    ASSERT_EQ(run.skipped.Arv(), 1);
    // The report shows the NUL as U+FFFD, both in the row's name and in the quoted text.
    EXPECT_TRUE(run.skipped.Tekst().contains(QStringLiteral("Rida 2 (Ametid, Nul\uFFFDamet): Teksti \"Nul\uFFFDamet\""))) << run.skipped.Tekst().toStdString();
}

TEST_F(StandardImport, ARowTheDatabaseRefusesLeavesNoRowAndTheOldDataDir)
{
    const TextFolder folder;
    QByteArray text = "kaart,uks,aeg\n";
    // Makes AN0 to AN499. The last row is the one refused below, so the failure comes after the
    // rows before it have had their turn, and the count of 0 shows that none of them stayed.
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("AN%1,U1,2014-02-14 08:00\n").arg(i).toUtf8();
    const QString fail = folder.file(QStringLiteral("an.csv"), text);
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql), {},
                                                  QStringLiteral("/vana/an.csv"));
    {
        // The refusal is confined to this block; the last run of the test stores the same AN499.
        RefusedRows keeld(QStringLiteral("TAB_TsooniLog"), QStringLiteral("NEW.Kaart = 'AN499'"), QStringLiteral("rida keelatud"));
        TStdImportRun run;
        EXPECT_EQ(kasurealt(d->GetName(), fail, run), sirFailed);
        EXPECT_TRUE(run.message.contains(QStringLiteral("rida keelatud"))) << run.message.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog WHERE Kaart STARTING WITH 'AN'")), QStringLiteral("0"));
    EXPECT_EQ(dataDir(d.get()), QStringLiteral("/vana/an.csv"));

    // A cancel while the rows are checked stores nothing either.
    TKatkestaja katkestaja(200);
    TStdImportRun run;
    EXPECT_THROW(ExecuteStandardImport(d.get(), fail, &katkestaja, run), EImportKatkestatud);
    // value(0) gives an empty string when no message was sent, so the check fails cleanly where an
    // index would go out of range.
    EXPECT_EQ(katkestaja.teated.value(0), QStringLiteral("Andmete kontroll..."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog WHERE Kaart STARTING WITH 'AN'")), QStringLiteral("0"));
    EXPECT_EQ(dataDir(d.get()), QStringLiteral("/vana/an.csv"));

    TKatkestaja loendaja;
    run = {};
    EXPECT_EQ(ExecuteStandardImport(d.get(), fail, &loendaja, run), sirOk);
    EXPECT_EQ(loendaja.teated, (QStringList{"Andmete kontroll...", "Andmete salvestamine..."}));
    // One step for a row in the check and one in the save: 500 + 500.
    EXPECT_EQ(loendaja.samme, 1000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog WHERE Kaart STARTING WITH 'AN'")), QStringLiteral("500"));
    EXPECT_EQ(dataDir(d.get()), fail);
}

// "Katkesta" at any stage of a run: while the source is read, while its rows are checked (also when none of them
// is valid, so that the save has nothing to store), while they are stored. Nothing is stored, not even the file.
TEST_F(StandardImport, ACancelAtAnyStageStoresNothingNotEvenTheFile)
{
    // Cancels in the stage: 0 the source's read (its pumps between records), 1 the rows' check, 2 the save.
    class TCancelIn : public IProgressor {
    public:
        explicit TCancelIn(int stage) : m_stage(stage) {}
        bool GetIsCancelled() const override { return m_cancelled; }
        void SetInfoMsg(const QString&) override {}
        // The number of Setup calls tells the stage: none yet during the read, one once the check
        // begins, two once the save begins. A further Setup call inside a run would shift the
        // stage numbers used in the cases.
        void Setup(int) override { ++m_setups; }
        // Cancels at the first step of the chosen stage and stays cancelled. With stage 2 the
        // steps of the check pass, since m_setups is still 1, and the first step after the second
        // Setup sets the flag.
        void StepIt() override { m_cancelled = m_cancelled || m_setups == m_stage; }
        // Jumps count only before the first Setup, so they can cancel the read but not a later
        // stage.
        void JumpIt(int) override { m_cancelled = m_cancelled || (m_setups == 0 && m_stage == 0); }

    private:
        int m_stage;
        int m_setups = 0;
        bool m_cancelled = false;
    };
    const TextFolder folder;
    const QString valid = folder.file(QStringLiteral("kc.csv"), "kaart,uks,aeg\nKC1,U1,2014-02-14 08:00\nKC2,U2,2014-02-14 09:00\n");
    const QString invalid = folder.file(QStringLiteral("kv.csv"), "kaart,uks,aeg\nKC3,,2014-02-14 08:00\n");
    const Ref<IBOStandardImport> d = definitsioon(QStringLiteral("Text"), ilUkseSLogi, QString::fromUtf8(doorSql), {},
                                                  QStringLiteral("/vana/kc.csv"));
    const struct {
        const char* what;
        int stage;
        QString file;
    } cases[] = {
        {"while the source is read", 0, valid},
        {"while the rows are checked", 1, valid},
        {"while rows none of which is valid are checked", 1, invalid},
        {"while the rows are stored", 2, valid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new progressor for each case, because the cancelled flag and the stage count are not
        // reset.
        TCancelIn cancel(c.stage);
        TStdImportRun run;
        EXPECT_THROW(ExecuteStandardImport(d.get(), c.file, &cancel, run), EImportKatkestatud);
        EXPECT_TRUE(uksed(QStringLiteral("'KC1', 'KC2', 'KC3'")).isEmpty());
        // The cases share one definition, so the old path has to survive each cancel for the next
        // case to start from the same state.
        EXPECT_EQ(dataDir(d.get()), QStringLiteral("/vana/kc.csv"));
    }
}

}  // namespace
