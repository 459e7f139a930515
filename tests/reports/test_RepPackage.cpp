// Report packages: the checks of a package, registration in one unit of work, re-import in place, the zip
// of packages, and what a user's role finds of the stored definitions.
#include "domain/BOSysReport.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "reports/RepPackage.h"
#include "schedule/BOSystemUser.h"
#include "store/DBCreate.h"
#include "support/TestHelpers.h"

#include "ReportTestSupport.h"

#include <random>

using namespace reptest;
using wextest::messageOf;

namespace {

// Works on a database through packages built in memory. The tests compare the tables directly with
// SQL as well as through the objects, because the two could differ after a failed registration.
class RepPackage : public wextest::SqlDbTest {
protected:
    void SetUp() override
    {
        // Reports go before categories, since their Kateg column points at one. Items and roles
        // are not deleted by name here, yet tests read those tables whole, so their rows have to
        // go with the report.
        exec(QStringLiteral("DELETE FROM TAB_REP_Aruanne"));
        exec(QStringLiteral("DELETE FROM TAB_REP_Kategooria"));
        // The rows were deleted behind the object layer's back; without this, a cached report or
        // category of the previous test could still be found.
        refreshAllCaches();
    }
    // Puts the four report tables into one text, so that one comparison shows whether a refused
    // package left a trace. The rows are sorted to make equal contents give equal texts. Item
    // contents and the query, variable and parameter texts are not included; a test that needs
    // them must read them itself.
    static QString tables()
    {
        return rows(QStringLiteral("SELECT UID, Nimi, Kateg, RepVer FROM TAB_REP_Aruanne ORDER BY UID")).join(u';') + u'#'
             + rows(QStringLiteral("SELECT UID, Report, Name FROM TAB_REP_Item ORDER BY UID")).join(u';') + u'#'
             + rows(QStringLiteral("SELECT Report, Roll FROM TAB_REP_Roles ORDER BY Report, Roll")).join(u';') + u'#'
             + rows(QStringLiteral("SELECT UID, Name FROM TAB_REP_Kategooria ORDER BY UID")).join(u';');
    }
    // The name given to the archive matters only for messages: the corrupt package is reported as
    // "test.vrk".
    static Ref<IBOSysReport> registerBytes(const QByteArray& zip)
    {
        return RegistreeriAruanne(TZipArchive::FromBytes(zip, QStringLiteral("test.vrk")));
    }
};

TEST_F(RepPackage, RegistersRolesItemsAndSectionsAsThePackageGivesThem)
{
    // The item list has itm0 and itm2 but no itm1. Reading ends at the gap, so skipped.txt is not
    // looked for and its absence from the archive is no error. A section named after an item, here
    // t.php, holds that item's own parameters.
    const QString rest = QStringLiteral("[category]\r\nid=7\r\nname=Kuu aruanded\r\n"
                                        "[datasource]\r\ntable=SELECT A FROM B\r\nwhere=<a>\r\n"
                                        "[VarMap]\r\n$0=x\r\ntemplate=t.php\r\n"
                                        "[items]\r\nitm0=t.php\r\nitm2=skipped.txt\r\n"
                                        "[t.php]\r\nkey=value\r\n");
    const Ref<IBOSysReport> report = registerBytes(
        makePackage(setupIni(40, QStringLiteral("Proov"), QStringLiteral("roles=3,0,3,5"), rest), "[Proov]\r\nask=\r\n",
                    {{QStringLiteral("t.php"), "<?php echo 1;"}}));
    EXPECT_EQ(report->GetID(), 40);
    // From 3,0,3,5 the zero and the second 3 are dropped, leaving one row each for roles 3 and 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT Report, Roll FROM TAB_REP_Roles ORDER BY UID")),
              (QStringList{QStringLiteral("40|3"), QStringLiteral("40|5")}));
    // An item's ID is the report's ID times ten plus the item's number: 40 * 10 + 0 = 400. That
    // leaves room for ten items, 0 to 9, per report.
    EXPECT_EQ(rows(QStringLiteral("SELECT UID, Report, Name FROM TAB_REP_Item")), QStringList{QStringLiteral("400|40|t.php")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Kateg, DBVer, DataSrc, Tyyp, PrgVer, RepVer FROM TAB_REP_Aruanne")),
              QStringList{QStringLiteral("Proov|7|140|dsPar|rePDF|0.1.0.0|1")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM TAB_REP_Kategooria WHERE UID=7")), QStringLiteral("Kuu aruanded"));
    // A section is stored without its heading and without the last line end, while params.ini is
    // kept byte for byte, its last line end included.
    EXPECT_EQ(report->GetQuery(), QByteArray("table=SELECT A FROM B\r\nwhere=<a>"));
    EXPECT_EQ(report->GetVarMap(), QByteArray("$0=x\r\ntemplate=t.php"));
    EXPECT_EQ(report->GetParams(), QByteArray("[Proov]\r\nask=\r\n"));
    ASSERT_EQ(report->GetItems()->GetCount(), 1);
    EXPECT_EQ(report->GetItem(0)->GetData(), QByteArray("<?php echo 1;"));
    EXPECT_EQ(report->GetItem(0)->GetParams(), QByteArray("key=value"));
    EXPECT_EQ(report->GetRoles(), (TBOIDArray{3, 5}));
}

TEST_F(RepPackage, AReimportReplacesTheDefinitionInPlace)
{
    // The first package has more of everything than the second: a where, an order and a second
    // item. Anything left behind by the re-import would show.
    const QString first = QStringLiteral("[category]\r\nid=7\r\nname=Vana\r\n[datasource]\r\ntable=SELECT 1 FROM RDB$DATABASE\r\n"
                                         "where=(1=1)\r\norder=1\r\n[items]\r\nitm0=a.txt\r\nitm1=b.txt\r\n");
    registerBytes(makePackage(setupIni(41, QStringLiteral("Kaks"), {}, first), "p",
                              {{QStringLiteral("a.txt"), "A"}, {QStringLiteral("b.txt"), "B"}}));
    const QString second = QStringLiteral("[category]\r\nid=7\r\nname=Uus\r\n[datasource]\r\ntable=SELECT 2 FROM RDB$DATABASE\r\n"
                                          "[items]\r\nitm0=c.txt\r\n");
    const Ref<IBOSysReport> report =
        registerBytes(makePackage(setupIni(41, QStringLiteral("Kaks"), QStringLiteral("ver=2"), second), "p2",
                                  {{QStringLiteral("c.txt"), "C"}}));
    // The query text is replaced, not merged: where and order of the first package are gone.
    EXPECT_EQ(report->GetQuery(), QByteArray("table=SELECT 2 FROM RDB$DATABASE"));
    // The new item takes over ID 410 with its own name and content, and 411, which the second
    // package does not fill, is deleted.
    EXPECT_EQ(rows(QStringLiteral("SELECT UID, Name, Item FROM TAB_REP_Item")), QStringList{QStringLiteral("410|c.txt|C")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepVer FROM TAB_REP_Aruanne WHERE UID=41")), QStringLiteral("2"));
    // The existing category takes the package's name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM TAB_REP_Kategooria WHERE UID=7")), QStringLiteral("Uus"));
}

TEST_F(RepPackage, AFailedItemLeavesTheStoredDefinitionWhole)
{
    // Three items for report 42 get the IDs 420, 421 and 422, and both the first import and the
    // failing ones use this list.
    const QString items = QStringLiteral("[items]\r\nitm0=a\r\nitm1=b\r\nitm2=c\r\n");
    registerBytes(makePackage(setupIni(42, QStringLiteral("Kolm"), {}, QStringLiteral("[category]\r\nid=7\r\nname=Vana\r\n") + items),
                              "p", {{QStringLiteral("a"), "1"}, {QStringLiteral("b"), "2"}, {QStringLiteral("c"), "3"}}));
    const QString before = tables();
    {
        // Refusing 422, the third item, makes the import fail late, with two items already
        // accepted, so there is something to roll back. The refusal has to be set up after the
        // first import, which stores the same ID.
        RefusedRows refuse(QStringLiteral("TAB_REP_Item"), QStringLiteral("NEW.UID = 422"), QStringLiteral("kolmas keelatud"));
        // The renamed category, and a new one, go with the refused report.
        for (const QString& category : {QStringLiteral("[category]\r\nid=7\r\nname=Uus nimi\r\n"),
                                        QStringLiteral("[category]\r\nid=9\r\nname=Uus kategooria\r\n")}) {
            QString message;
            // A new recorder for each round, so the statement found below belongs to this round's
            // failure.
            wextest::LogRecorder log("wex.opf.sql");
            try {
                registerBytes(makePackage(setupIni(42, QStringLiteral("Kolm"), QStringLiteral("ver=5"), category + items), "p",
                                          {{QStringLiteral("a"), "x"}, {QStringLiteral("b"), "y"}, {QStringLiteral("c"), "z"}}));
                ADD_FAILURE() << "registered";
            } catch (const std::exception& e) {
                message = ReportErrorText(e);
            }
            EXPECT_TRUE(message.contains(QStringLiteral("kolmas keelatud"))) << message.toStdString();
            // The refused statement goes to the log, not to the box.
            EXPECT_FALSE(message.contains(QStringLiteral("INSERT INTO"))) << message.toStdString();
            EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: INSERT INTO TAB_REP_Item"))) << log.all().toStdString();
            // The snapshot covers the category names and RepVer, so it catches a renamed category,
            // an added one, and the version 5 that the refused package asked for.
            EXPECT_EQ(tables(), before);
        }
    }
    // The snapshot leaves out the contents, and the refused package has the same item names, so
    // only this shows that 1, 2 and 3 were not replaced by x, y and z.
    EXPECT_EQ(rows(QStringLiteral("SELECT Item FROM TAB_REP_Item ORDER BY UID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // What the program holds of the report is what the database holds.
    const Ref<IBOSysReport> report = GetReportObject(42);
    // The refused import set version 5 and a new category name on the way. Version 1 and Vana show
    // that the object in memory went back together with the rows.
    EXPECT_EQ(report->GetRepVersion(), 1);
    ASSERT_TRUE(report->GetCategory());
    EXPECT_EQ(report->GetCategory()->GetName(), QStringLiteral("Vana"));
}

// One refused package: what labels it in a failure, and message is the beginning of the text the
// user gets, not necessarily all of it.
struct BadPackage {
    const char* what;
    QByteArray zip;
    QString message;
};

TEST_F(RepPackage, BrokenPackagesAreRefusedWithTheirMessageAndStoreNothing)
{
    const QString need = QStringLiteral("Aruande kasutamiseks on vaja uuemat programmi versiooni!");
    // The loop runs to 10 inclusive, which makes eleven items, one more than a report's ID range
    // can hold. Each has its file in the archive, so the count is the only thing wrong.
    const QString items11 = [] {
        QString text = QStringLiteral("[items]\r\n");
        for (int i = 0; i <= 10; ++i)
            text += QStringLiteral("itm%1=f%1\r\n").arg(i);
        return text;
    }();
    Entries files11;
    for (int i = 0; i <= 10; ++i)
        files11 << qMakePair(QStringLiteral("f%1").arg(i), QByteArray("x"));
    // The section is named A like the report in the case that uses it; otherwise the list would
    // not belong to that report.
    QByteArray manyParameters = "[A]\r\nask=";
    for (int i = 0; i < 300000; ++i)
        manyParameters += (i ? "," : "") + QByteArray::number(i);
    manyParameters += "\r\n";
    // Cutting a zip in half loses its central directory, which stands at the end.
    QByteArray corrupt = makePackage(setupIni(50, QStringLiteral("Katki")));
    corrupt.truncate(corrupt.size() / 2);
    // Each case breaks one thing in an otherwise good package, so that the message tells which
    // check spoke. The long names count characters, not bytes: ä takes two bytes in UTF-8 and is
    // still one of the 101. The oversized entry is all zeros and packs small, so its unpacked size
    // is what counts. The last ID is the first whose items overflow: 214748365 * 10 = 2147483650,
    // above the 32-bit limit 2147483647.
    const std::vector<BadPackage> cases = {
        {"no name", makePackage(setupIni(50, QString())), QStringLiteral("Vigane aruande kirjeldus:  aruande nimi.")},
        {"an XLS engine", makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("type=reXLS"))),
         QStringLiteral("Vigane aruande kirjeldus:  aruandegeneraator (reXLS).")},
        {"a bad data source", makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("datasource=dsXML"))),
         QStringLiteral("Vigane aruande kirjeldus:  datasource (dsXML).")},
        {"dbv 0", makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("dbv=0"))),
         QStringLiteral("Vigane aruande kirjeldus:  minimaalne DBVer.")},
        {"dbv too new",
         makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("dbv=%1").arg(wexdb::CurrentDBVersion + 1))),
         need + QStringLiteral(" (%1 vs %2)").arg(wexdb::CurrentDBVersion + 1).arg(wexdb::CurrentDBVersion)},
        {"exe newer", makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("exe=99.0.0.0"))),
         need + QStringLiteral("\r\n(99.0.0.0 vs ") + ProgramVersionText() + u')'},
        {"exe of three parts", makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("exe=1.2.3"))),
         QStringLiteral("Version string must have 4 members")},
        {"no parameter file", makeZip({{QStringLiteral("setup.ini"), setupIni(50, QStringLiteral("A")).toUtf8()}}),
         QStringLiteral("Vigane aruande kirjeldus: puudub fail \"params.ini\"!")},
        {"a missing item", makePackage(setupIni(50, QStringLiteral("A"), {}, QStringLiteral("[items]\r\nitm0=puudu.php\r\n"))),
         QStringLiteral("Vigane aruande kirjeldus: puudub fail \"puudu.php\"!")},
        {"eleven items", makePackage(setupIni(50, QStringLiteral("A"), {}, items11), "p", files11),
         QStringLiteral("Aruandepaketis on üle 10 faili!")},
        {"no setup.ini", makeZip({{QStringLiteral("params.ini"), "x"}}),
         QStringLiteral("Vigane aruande kirjeldus: puudub fail \"setup.ini\"!")},
        {"a corrupt zip", corrupt, QStringLiteral("Fail \"test.vrk\" ei ole korrektne ZIP-arhiiv!")},
        {"an entry inflating past the cap",
         makePackage(setupIni(50, QStringLiteral("A"), {}, QStringLiteral("[items]\r\nitm0=suur.bin\r\n")), "p",
                     {{QStringLiteral("suur.bin"), QByteArray(TZipArchive::MaxEntrySize + 1, '\0')}}),
         QStringLiteral("Aruandepaketi fail \"suur.bin\" on liiga suur (üle 32 MB)!")},
        {"no version", makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("ver="))),
         QStringLiteral("\"RepVersion\" ei tohi olla väärtustamata")},
        {"no roles", makePackage(setupIni(50, QStringLiteral("A"), QStringLiteral("roles=0"))),
         QStringLiteral("\"Roles\" ei tohi olla väärtustamata")},
        // The names fit their columns and the name check's index, or the package is told why.
        {"a name of 101 characters", makePackage(setupIni(50, QString(101, u'ä'))),
         QStringLiteral("Aruanne: nimi on liiga pikk (101 märki, lubatud kuni 100)!")},
        {"an item name of 101 characters",
         makePackage(setupIni(50, QStringLiteral("A"), {}, QStringLiteral("[items]\r\nitm0=%1\r\n").arg(QString(101, u'f'))), "p",
                     {{QString(101, u'f'), QByteArray("x")}}),
         QStringLiteral("Aruande fail: nimi on liiga pikk (101 märki, lubatud kuni 100)!")},
        {"a category name of 101 characters",
         makePackage(setupIni(50, QStringLiteral("A"), {}, QStringLiteral("[category]\r\nid=9\r\nname=%1\r\n").arg(QString(101, u'k')))),
         QStringLiteral("Aruandekategooria: nimi on liiga pikk (101 märki, lubatud kuni 100)!")},
        // Refused at registration with the message a run would give.
        {"300,000 parameters", makePackage(setupIni(50, QStringLiteral("A")), manyParameters),
         QStringLiteral("Aruandel \"A\" on liiga palju parameetreid (300000, lubatud kuni 100)!")},
        {"ID 0", makePackage(setupIni(0, QStringLiteral("A"))), QStringLiteral("Vigane aruande kirjeldus:  aruande ID.")},
        {"a negative ID", makePackage(setupIni(-4, QStringLiteral("A"))), QStringLiteral("Vigane aruande kirjeldus:  aruande ID.")},
        {"an ID whose items' IDs overflow", makePackage(setupIni(214748365, QStringLiteral("A"))),
         QStringLiteral("Vigane aruande kirjeldus:  aruande ID.")},
    };
    // One snapshot serves all cases, because each of them has to leave the tables exactly as they
    // were.
    const QString before = tables();
    for (const BadPackage& c : cases) {
        QString message;
        try {
            registerBytes(c.zip);
            ADD_FAILURE() << c.what << ": registered";
        } catch (const std::exception& e) {
            message = ReportErrorText(e);
        }
        // Only the beginning is compared, as the error text may carry details after the message.
        EXPECT_TRUE(message.startsWith(c.message)) << c.what << ": " << message.toStdString();
        EXPECT_EQ(tables(), before) << c.what;
    }
}

TEST_F(RepPackage, VersionChecksAcceptTheProgramsOwnVersionAndTheCurrentStructure)
{
    // True when the second version is at least the first, so equal versions pass.
    EXPECT_TRUE(GetEXEverOnGTEq(QStringLiteral("1.2.3.4"), QStringLiteral("1.2.3.4")));
    // A part that is not a number counts as less than 1 here: 1.2.x.9 is not above 1.2.1.0.
    EXPECT_TRUE(GetEXEverOnGTEq(QStringLiteral("1.2.x.9"), QStringLiteral("1.2.1.0")));
    // The parts are compared as numbers, 10 above 9. Compared as text, 1.10 would sort before 1.9
    // and the answer would be wrong.
    EXPECT_FALSE(GetEXEverOnGTEq(QStringLiteral("1.10.0.0"), QStringLiteral("1.9.9.9")));
    // Both requirements sit exactly on their limit, the current structure and the program's own
    // version. One structure version higher is refused in the test above.
    registerBytes(makePackage(setupIni(51, QStringLiteral("Praegune"),
                                       QStringLiteral("dbv=%1\r\nexe=").arg(wexdb::CurrentDBVersion) + ProgramVersionText())));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DBVer FROM TAB_REP_Aruanne WHERE UID=51")), QString::number(wexdb::CurrentDBVersion));
    EXPECT_EQ(StrToBOIDArray(QStringLiteral("3,0,3,5")), (TBOIDArray{3, 5}));
    // Quotes and blanks around a number are ignored and x is dropped. The order of the text is
    // kept, so 4 stays before 2.
    EXPECT_EQ(StrToBOIDArray(QStringLiteral("\"4\",x, 2")), (TBOIDArray{4, 2}));
}

TEST_F(RepPackage, NamesAsLongAsTheColumnsHoldAreStoredWhole)
{
    // Each name has 100 characters, the longest allowed, and ends in Z: a name cut by even one
    // character would lose it and fail the comparison.
    const QString name = QString(99, u'ä') + u'Z';
    const QString file = QString(99, u'f') + u'Z';
    const QString category = QString(99, u'k') + u'Z';
    registerBytes(makePackage(setupIni(52, name, {},
                                       QStringLiteral("[category]\r\nid=9\r\nname=%1\r\n[items]\r\nitm0=%2\r\n").arg(category, file)),
                              "p", {{file, QByteArray("x")}}));
    // The joins also show that the report points at this category and the item at this report; a
    // broken link would return no row.
    EXPECT_EQ(rows(QStringLiteral("SELECT a.Nimi, k.Name, i.Name FROM TAB_REP_Aruanne a JOIN TAB_REP_Kategooria k ON k.UID = a.Kateg "
                                  "JOIN TAB_REP_Item i ON i.Report = a.UID WHERE a.UID = 52")),
              QStringList{name + u'|' + category + u'|' + file});
}

TEST_F(RepPackage, AZipOfPackagesRegistersEachAndCollectsTheFailures)
{
    // The broken package, which has no name, stands between two good ones, so the third shows
    // whether work goes on after a failure. Its extension is in capitals and must still count;
    // readme.txt must not.
    const QByteArray zip = makeZip({
        {QStringLiteral("a.vrk"), makePackage(setupIni(60, QStringLiteral("Esimene")))},
        {QStringLiteral("readme.txt"), "x"},
        {QStringLiteral("katki.VRK"), makePackage(setupIni(61, QString()))},
        {QStringLiteral("c.vrk"), makePackage(setupIni(62, QStringLiteral("Kolmas")))},
    });
    const TZipImportResult result = RegReportsFromZIP(TZipArchive::FromBytes(zip, QStringLiteral("all.zip")));
    // found counts the packages, the failed one included, so found minus done is the number of
    // errors: 3 - 2 = 1.
    EXPECT_EQ(result.found, 3);
    EXPECT_EQ(result.done, 2);
    // The entry's name is added to the message, since a user importing many packages at once could
    // not tell which one failed.
    EXPECT_EQ(result.errors, QStringList{QStringLiteral("Vigane aruande kirjeldus:  aruande nimi. (katki.VRK)")});
    // The packages are registered independently: the failure of 61 neither undoes 60 nor stops 62.
    EXPECT_EQ(column(QStringLiteral("SELECT UID FROM TAB_REP_Aruanne ORDER BY UID")),
              (QStringList{QStringLiteral("60"), QStringLiteral("62")}));
}

TEST_F(RepPackage, ReportSixteenComesFirstWhenTheArchiveBringsIt)
{
    // The earlier entry is refused while report 16 is not stored: it passes only when 16 came first.
    RefusedRows needs16(QStringLiteral("TAB_REP_Aruanne"),
                        QStringLiteral("NEW.UID = 63 AND NOT EXISTS (SELECT 1 FROM TAB_REP_Aruanne WHERE UID = 16)"),
                        QStringLiteral("16 puudub"));
    // Report 63 stands first in the archive. Taking the entries as they come would have it
    // refused, and done would be 1.
    const QByteArray zip = makeZip({
        {QStringLiteral("b.vrk"), makePackage(setupIni(63, QStringLiteral("Teine")))},
        {QStringLiteral("YPerSums.vrk"), makePackage(setupIni(16, QStringLiteral("Ületundide perioodi summad")))},
    });
    const TZipImportResult result = RegReportsFromZIP(TZipArchive::FromBytes(zip, QStringLiteral("all.zip")));
    EXPECT_EQ(result.found, 2);
    EXPECT_EQ(result.done, 2) << result.errors.join(u'\n').toStdString();
}

TEST_F(RepPackage, AZipWithoutPackagesFindsNone)
{
    // An archive without packages is an ordinary result with found at 0, not an exception, so the
    // caller has to look at found.
    const TZipImportResult result =
        RegReportsFromZIP(TZipArchive::FromBytes(makeZip({{QStringLiteral("x.txt"), "x"}}), QStringLiteral("x.zip")));
    EXPECT_EQ(result.found, 0);
}

TEST_F(RepPackage, ARolesReportsAreListedByName)
{
    // Beeta is registered first and has the lower ID, so only sorting by name puts Alfa before it.
    // Gamma belongs to role 4 alone and must be missing for role 3.
    registerBytes(makePackage(setupIni(70, QStringLiteral("Beeta"), QStringLiteral("roles=3"))));
    registerBytes(makePackage(setupIni(71, QStringLiteral("Alfa"), QStringLiteral("roles=3,4"))));
    registerBytes(makePackage(setupIni(72, QStringLiteral("Gamma"), QStringLiteral("roles=4"))));
    // The user exists in memory only and is not saved; the role set on it is enough for the list.
    Ref<ISystemUser> user = supports<ISystemUser>(OPFService->CreateNewBO(ISystemUser::iid()));
    user->SetRoll(supports<ISystemRole>(OPFService->GetBO(ISystemRole::iid(), 3)).get());
    const Ref<IBOList> list = user->GetAruanded();
    QStringList names;
    for (int i = 0; i < list->GetCount(); ++i)
        names << list->itemAs<IBOSysReportBase>(i)->GetName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beeta")}));
}

// The program's own packages mutated at random (a fixed seed, so a failure repeats): each mutant is stored
// whole or refused with a message, and a refused one leaves the tables as they were.
TEST_F(RepPackage, MutatedPackagesAreStoredWholeOrRefusedWithAMessage)
{
    // An archive of archives: each entry is a package, itself a zip that is opened again below.
    const TZipArchive all = TZipArchive::FromBytes(ProgramReportPackages(), QStringLiteral("WEXAruanded.zip"));
    // The text of setup.ini is kept apart from the other files because most mutations change it
    // alone.
    struct Package {
        QString setup;
        Entries files;
    };
    std::vector<Package> packages;
    for (const QString& entry : all.EntryNames()) {
        const TZipArchive one = TZipArchive::FromBytes(all.Read(entry), entry);
        Package p;
        for (const QString& name : one.EntryNames()) {
            if (name == QStringLiteral("setup.ini"))
                p.setup = QString::fromUtf8(one.Read(name));
            else
                p.files << qMakePair(name, one.Read(name));
        }
        packages.push_back(p);
    }
    // Stops here if the program's own packages were not read, as the rounds would then have next
    // to nothing to mutate.
    ASSERT_GE(packages.size(), 10u);
    // One with a category and items, which the program's own have none of.
    packages.push_back({setupIni(90, QStringLiteral("Osadega"), {},
                                 QStringLiteral("[category]\r\nid=9\r\nname=Osad\r\n[items]\r\nitm0=a.php\r\nitm1=b.png\r\n"
                                                "[a.php]\r\nx=1\r\n")),
                        {{QStringLiteral("params.ini"), "[Osadega]\r\nask=\r\n"}, {QStringLiteral("a.php"), "<?php ?>"},
                         {QStringLiteral("b.png"), QByteArray(300, '\x89')}}});
    // Values that could upset a key's reader: empty, negative and zero, both ends of the 32-bit
    // range and a number beyond it, SQL with a quote, a text over the 100 characters of a name,
    // open quotes, a version of five parts, and words that belong to other keys.
    const QStringList hostile{QString(), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("2147483647"),
                              QStringLiteral("-2147483648"), QStringLiteral("99999999999"), QStringLiteral("x"),
                              QStringLiteral("'; DELETE FROM TAB_REP_Roles; --"), QString(300, u'ü'),
                              QStringLiteral("1,,\"3"), QStringLiteral("reHTML"), QStringLiteral("dsSQL"),
                              QStringLiteral("1.2.3.4.5"), QStringLiteral("\"")};
    // The standard fixes what this generator returns for a seed, and the plain remainder below
    // keeps picks alike on every platform, which the library's distributions do not promise. One
    // more or one fewer draw in a round changes all the mutants after it.
    std::mt19937 random(20240229);
    // Gives an index from 0 to n - 1. For n = 0 it gives 0, avoiding a division by zero, but that
    // index is not valid in an empty list.
    auto pick = [&random](qsizetype n) { return static_cast<qsizetype>(random() % static_cast<quint32>(std::max<qsizetype>(n, 1))); };
    int stored = 0, refused = 0;
    // The four kinds of damage take turns, 60 rounds each, while the package is drawn at random.
    for (int round = 0; round < 240; ++round) {
        const Package& p = packages[static_cast<size_t>(pick(static_cast<qsizetype>(packages.size())))];
        // A copy is mutated, so the packages stay intact for later rounds. Splitting at the line
        // feed alone leaves each carriage return at the end of its line, and joining gives the
        // same text back.
        QStringList lines = p.setup.split(QStringLiteral("\n"));
        QByteArray zip;
        const int kind = round % 4;
        if (kind == 0) {
            // A value replaced.
            const qsizetype at = pick(lines.size());
            // Headings and blank lines have no key to keep, so they are left alone and such a
            // round imports the package unchanged.
            const qsizetype eq = lines[at].indexOf(u'=');
            if (eq > 0)
                lines[at] = lines[at].left(eq + 1) + hostile[pick(hostile.size())];
        } else if (kind == 1) {
            // Lines dropped or doubled.
            for (int n = 0; n < 3; ++n) {
                // The place is drawn anew each time, because the list has grown or shrunk. A
                // doubled line may land in another section, where its key means something else or
                // nothing.
                const qsizetype at = pick(lines.size());
                if (random() % 2)
                    lines.removeAt(at);
                else
                    lines.insert(pick(lines.size()), lines[at]);
            }
        }
        // From here on the text is bytes: the next kind can break a UTF-8 sequence or a line end,
        // which changing whole lines cannot.
        QByteArray setup = lines.join(u'\n').toUtf8();
        if (kind == 2)
            // Bytes of the text flipped.
            for (int n = 0; n < 4 && !setup.isEmpty(); ++n)
                setup[pick(setup.size())] = static_cast<char>(random());
        // The archive is built after the text mutations, so its checksums fit the changed
        // setup.ini and the damage reaches the package checks instead of stopping at the zip
        // reader.
        zip = makeZip(Entries{{QStringLiteral("setup.ini"), setup}} + p.files);
        if (kind == 3) {
            // The archive's own bytes damaged or cut.
            if (random() % 3 == 0)
                zip.truncate(pick(zip.size()));
            else
                for (int n = 0; n < 6; ++n)
                    zip[pick(zip.size())] = static_cast<char>(random());
        }
        // Taken anew in each round, since every package stored before has changed the tables.
        const QString before = tables();
        try {
            registerBytes(zip);
            ++stored;
            // Counts items whose ID lies in no stored report's range, for report 16 that is 160 to
            // 169. It looks at all items, so one left behind by a changed report ID or a re-import
            // is found as well.
            EXPECT_LE(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP_Item I WHERE NOT EXISTS (SELECT 1 FROM "
                                            "TAB_REP_Aruanne A WHERE I.UID BETWEEN A.UID * 10 AND A.UID * 10 + 9)"))
                          .toInt(),
                      0)
                << "round " << round;
        } catch (const std::exception& e) {
            ++refused;
            EXPECT_FALSE(ReportErrorText(e).trimmed().isEmpty()) << "round " << round;
            // A refusal may come at any stage, from opening the zip to the last row, and none may
            // leave a partly stored report.
            EXPECT_EQ(tables(), before) << "round " << round << ": " << ReportErrorText(e).toStdString();
        }
    }
    // Both ways were taken.
    EXPECT_GT(stored, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
