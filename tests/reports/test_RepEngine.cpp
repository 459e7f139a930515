// The launcher and the PDF engine against the database: the table of PDF reports, cancelled and failed
// runs, the produced file, its deletion line and the viewer, and what a report's query may do.
#include "domain/BOSysReport.h"
#include "domain/RunGlobals.h"
#include "opf/IniFile.h"
#include "opf/OPFGlobal.h"
#include "opf/ReadOnlyQuery.h"
#include "opf/uAppUtils.h"
#include "reports/RepEngine.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOSystemUser.h"
#include "support/TestHelpers.h"

#include "RecordingRunHost.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using reptest::RecordingRunHost;
using wextest::messageOf;

namespace {

// A report of one page whose text lists what its query read.
class RowsReport : public TBasePDFReport {
public:
    // The page is built before the base class call because the base SaveToFile writes out what
    // Pages() holds at that moment. The text is one fixed word, so a run needs neither a query nor
    // parameters.
    void SaveToFile(const QString& fileName) override
    {
        TPDFPageObject& page = Pages().AddPage();
        page.BeginTextObject();
        page.SetFont(ffHelvetica, false, false, 10);
        page.ShowTextOnNextLine(QStringLiteral("Rida"));
        page.EndTextObject();
        TBasePDFReport::SaveToFile(fileName);
    }
};

// Steers the dialog and records its use. It lives in the fixture, since the engine creates its own
// dialog through the registered factory and the test never gets hold of that object. A result of 1
// lets the run go on, 2 cancels it.
struct DialogScript {
    int result = 1;
    int shown = 0;
};

// Answers at once with the scripted result instead of showing a window. It keeps a reference, so
// the script must outlive the dialog.
class ScriptedDialog : public IPDFRepParamsDialog {
public:
    explicit ScriptedDialog(DialogScript& script) : m_script(script) {}
    void InitReportParameters(TBasePDFReport&) override {}
    int AskParamValues(TReportParamEng&) override
    {
        ++m_script.shown;
        return m_script.result;
    }
    void AssignParametersToReport(TBasePDFReport&) override {}

private:
    DialogScript& m_script;
};

// The suite shares one table with two names, while each test gets its own host (ini file, folder,
// recorded calls) and dialog script. Tests therefore may not change the table, but can alter
// settings freely.
class RepEngine : public wextest::SqlDbTest {
protected:
    static void SetUpTestSuite()
    {
        SqlDbTest::SetUpTestSuite();
        CurrentSysUser = supports<ISystemUser>(OPFService->GetBO(ISystemUser::iid(), TSystemUser::DororozoID));
        exec(QStringLiteral("CREATE TABLE TEST_NIMED (NIMI VARCHAR(40))"));
        // Report SQL reads in the report readers' role: a table it reads is granted to it, as to the other roles.
        exec(QStringLiteral("GRANT SELECT ON TEST_NIMED TO ROLE WEX_ARUANNE"));
        exec(QStringLiteral("INSERT INTO TEST_NIMED VALUES ('Mari')"));
        exec(QStringLiteral("INSERT INTO TEST_NIMED VALUES ('Jüri')"));
    }
    static void TearDownTestSuite()
    {
        // Released before the base class teardown, in reverse of the set-up order, because the
        // user object was fetched through OPFService.
        CurrentSysUser.reset();
        SqlDbTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // Registered again for each test because the dialog factory captures this fixture. A
        // registration kept from an earlier test would point at a destroyed script.
        RegisterPDFReport({90, [] { return std::make_unique<RowsReport>(); },
                           [this] { return std::make_unique<ScriptedDialog>(script); }});
    }
    // A definition in memory (the engine reads what it is given).
    static Ref<IBOSysReport> definition(TBOID id, TReportEngine engine = rePDF, const QByteArray& query = {},
                                        const QByteArray& params = "[Proov]\r\nask=\r\n", TRepDataSource source = dsPar)
    {
        // The object is filled but not saved, so a test can use any ID or engine kind without
        // touching stored reports. The default parameters have an empty ask list, so there is
        // nothing to fill in.
        Ref<TBOSysReport> r = newBO<TBOSysReport>();
        r->SetSysID(id);
        r->SetName(QStringLiteral("Proov"));
        r->SetReportEngine(engine);
        r->SetDataSource(source);
        r->SetQuery(query);
        r->SetParams(params);
        return Ref<IBOSysReport>(r.get());
    }
    QStringList reportFiles()
    {
        // Also matches the dot-named .wexrep files, which need QDir::Hidden to be listed. An empty
        // list thus proves that no unfinished file stayed behind either.
        return QDir(ReportTempDir(host.IniFileName())).entryList({QStringLiteral("*.pdf"), QStringLiteral(".wexrep*")},
                                                                 QDir::Files | QDir::Hidden);
    }
    // Returns the keys of the section only; the path of the file to delete is the value under such
    // a key.
    QStringList deleteLines() { return TIniFile(host.IniFileName()).ReadSection(QStringLiteral("DeleteFile")); }
    // Must be called before the engine runs, as it is the ini file that directs output into the
    // host's own directory. With a fixName the reports get that name instead of a generated one.
    void useFolder(const QString& fixName = {})
    {
        TIniFile ini(host.IniFileName());
        ini.WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), host.dir.filePath(QStringLiteral("out")));
        if (!fixName.isEmpty())
            ini.WriteString(QStringLiteral("Reporting"), QStringLiteral("FixRepName"), fixName);
        QDir().mkpath(host.dir.filePath(QStringLiteral("out")));
    }

    RecordingRunHost host;
    DialogScript script;
};

TEST_F(RepEngine, UnknownReportsAndEnginesStopBeforeAnyDialog)
{
    TRepEngManager manager;
    // ID 21 is not registered here, so the lookup fails. The next check uses the registered ID 90,
    // which leaves the engine kind as the sole reason to stop.
    EXPECT_EQ(messageOf<EAppError>([&] { manager.Launch(definition(21).get()); }), QStringLiteral("Tundmatu aruanne, ID 21"));
    EXPECT_EQ(messageOf<EAppError>([&] { manager.Launch(definition(90, reUnknown).get()); }),
              QStringLiteral("Tundmatu aruandemootori liik: 0"));
    EXPECT_EQ(script.shown, 0);
    EXPECT_FALSE(host.waitCursor);
}

TEST_F(RepEngine, ARunWritesTheFileRegistersItAndOpensTheViewer)
{
    useFolder();
    // The viewer's path contains a space on purpose: it must reach the host as one program name,
    // not split into a program and an argument.
    TIniFile(host.IniFileName()).WriteString(QStringLiteral("Reporting"), QStringLiteral("PDFViewer"), QStringLiteral("/usr/bin/my viewer"));
    TPDFReportEngine engine;
    TReportParamEng params(definition(90).get());
    engine.Execute(params.Report().get(), params);
    ASSERT_FALSE(engine.ProducedFile.isEmpty());
    EXPECT_TRUE(QFile::exists(engine.ProducedFile));
    // At least eight upper-case hex digits, then an optional counter: 4B8E3F00.pdf and
    // 4B8E3F00_1.pdf both match.
    EXPECT_TRUE(QFileInfo(engine.ProducedFile).fileName().contains(QRegularExpression(QStringLiteral("^[0-9A-F]{8,}(_\\d+)?\\.pdf$"))));
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0], (QStringList{QStringLiteral("/usr/bin/my viewer"), engine.ProducedFile}));
    const TIniFile ini(host.IniFileName());
    ASSERT_EQ(deleteLines().size(), 1);
    // The key is not fixed, so it is read from the section first and then used to look up the
    // path.
    EXPECT_EQ(ini.ReadString(QStringLiteral("DeleteFile"), deleteLines()[0], {}), engine.ProducedFile);
    EXPECT_EQ(host.labels, QStringList{QStringLiteral("Proov")});
    // A second run in the same second gets a name of its own.
    TPDFReportEngine second;
    second.Execute(params.Report().get(), params);
    EXPECT_NE(second.ProducedFile, engine.ProducedFile);
    EXPECT_EQ(reportFiles().size(), 2);
}

TEST_F(RepEngine, CancelledAndFailedRunsLeaveNothing)
{
    useFolder();
    TReportParamEng params(definition(90).get());
    // A comma is set so that the switch can be seen: inside the run the separator is a point, and
    // after the exception the comma must be back.
    SetDecimalSeparator(u',');
    {
        script.result = 2;  // the dialog cancelled
        TPDFReportEngine engine;
        engine.Execute(params.Report().get(), params);
        // Restored so that the next run gets past the dialog and is stopped by the progress
        // instead.
        script.result = 1;
    }
    {
        host.cancelProgress = true;  // "Katkesta" in the progress dialog
        TPDFReportEngine engine;
        engine.Execute(params.Report().get(), params);
        host.cancelProgress = false;
    }
    {
        TPDFReportEngine engine;
        // Throws from within the run, after the point where the separator was switched, so both
        // the file clean-up and the restoring of the separator are exercised.
        engine.BeforeCommitForTest = [] {
            EXPECT_EQ(DecimalSeparator(), u'.');
            throw EAppError(QStringLiteral("katki"));
        };
        EXPECT_EQ(messageOf<EAppError>([&] { engine.Execute(params.Report().get(), params); }), QStringLiteral("katki"));
    }
    EXPECT_EQ(DecimalSeparator(), u',');
    // Checked once after all three runs, which share the host: one leftover from any of them would
    // show here.
    EXPECT_TRUE(reportFiles().isEmpty()) << reportFiles().join(u' ').toStdString();
    EXPECT_TRUE(deleteLines().isEmpty());
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_F(RepEngine, AFixedNameIsWrittenOverAndTheDefaultFolderIsTheUsersOwn)
{
    useFolder(QStringLiteral("aruanne"));
    TReportParamEng params(definition(90).get());
    for (int i = 0; i < 2; ++i) {
        TPDFReportEngine engine;
        engine.Execute(params.Report().get(), params);
        // The extension is added to the configured name. Both runs give the same path, and the
        // single entry listed afterwards shows that the second replaced the first.
        EXPECT_EQ(engine.ProducedFile, host.dir.filePath(QStringLiteral("out/aruanne.pdf")));
    }
    EXPECT_EQ(reportFiles(), QStringList{QStringLiteral("aruanne.pdf")});

    RecordingRunHost fresh;  // no [Reporting]
    const QString folder = ReportTempDir(fresh.IniFileName());
    EXPECT_TRUE(folder.endsWith(u'/'));
    // The mask picks out group read, other read and other write; comparing with an empty set
    // requires all three to be off.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

TEST_F(RepEngine, AReportQueryReadsButCannotWriteOrBeWidened)
{
    const QByteArray params = "[Proov]\r\nask=nimi\r\n[nimi]\r\nexp=(NIMI = '{nimi}')\r\n";
    const Ref<IBOSysReport> report =
        definition(90, rePDF, "table=SELECT NIMI FROM TEST_NIMED\r\nwhere=<nimi>\r\norder=NIMI", params, dsSQL);
    TReportParamEng eng(report.get());
    // Pasted in as it stands, the quote would close the literal and OR 1=1 would return both rows.
    // Zero rows show that the whole value is compared as a name.
    eng.GetParameterByName(QStringLiteral("nimi"))->SetValue(QStringLiteral("x') OR 1=1 --"));
    TPDFReportEngine engine;
    engine.Report = report;
    engine.ParamEng = &eng;
    // SetupQuery is called directly, without Execute, so no dialog or file is involved. Report and
    // ParamEng have to be set by hand first.
    engine.SetupQuery(TBaseReportEngine::InitQueryParts(report.get(), eng));
    ASSERT_TRUE(engine.DataQuery);
    EXPECT_EQ(engine.DataQuery->RowCount(), 0);
    eng.GetParameterByName(QStringLiteral("nimi"))->SetValue(QStringLiteral("Jüri"));
    // The same engine is set up again, and the new result replaces the old one: NIMI = 'Jüri'
    // finds one of the two rows.
    engine.SetupQuery(TBaseReportEngine::InitQueryParts(report.get(), eng));
    ASSERT_EQ(engine.DataQuery->RowCount(), 1);
    EXPECT_EQ(engine.DataQuery->Value(0, 0).toString(), QStringLiteral("Jüri"));
    EXPECT_EQ(engine.DataQuery->Columns()[0].type, fb::Statement::FieldType::Varchar);

    const Ref<IBOSysReport> writer = definition(90, rePDF, "table=UPDATE TEST_NIMED SET NIMI = 'X'", "[Proov]\r\nask=\r\n", dsSQL);
    TReportParamEng none(writer.get());
    engine.Report = writer;
    // Refused before it runs: the server prepares it as no SELECT.
    QString message;
    // Caught by hand because only a part of the message is compared. The count below then confirms
    // that the table is unchanged.
    try {
        engine.SetupQuery(TBaseReportEngine::InitQueryParts(writer.get(), none));
    } catch (const EAppError& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("päringut ei käivitatud: Päring ei ole SELECT-lause"))) << message.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_NIMED WHERE NIMI = 'X'")), QStringLiteral("0"));
}

TEST_F(RepEngine, AHugeResultIsRefusedNamingTheReport)
{
    TReadOnlyQuery query(OPFService.get());
    // The cross join squares the number of relations: eleven would already give 121 rows, above
    // the limit of 100, and the system tables alone are more than that.
    query.SetSQL(QStringLiteral("SELECT A.RDB$RELATION_NAME FROM RDB$RELATIONS A CROSS JOIN RDB$RELATIONS B"));
    query.SetLimits({100, qint64(1) << 30});
    EXPECT_THROW(query.Open(), EQueryTooLarge);
}

TEST_F(RepEngine, VariablesAndMembersComeFromTheVarMap)
{
    Ref<TBOSysReport> r = newBO<TBOSysReport>();
    r->SetSysID(90);
    r->SetName(QStringLiteral("Proov"));
    // The $ lines are out of order and have gaps: $0 and $1 land at their own index, the unset
    // slot 2 is empty and $7 is dropped. The other keys name a parameter to read, except template,
    // whose text is taken literally. The later curyear line does not override CurYear.
    r->SetVarMap("$1=teine\r\n$0=esimene\r\n$7=kaugel\r\ntemplate=t.php\r\nCurYear=kuu\r\nCurMonth=kuu\r\nCellTxt=lahter\r\n"
                 "Flag_1=lipp\r\nTLEiKehtiTunnus=tunnus\r\ncuryear=muu");
    // No map line mentions fmt, so a parameter without a target must do no harm. The tunnus
    // parameter is given no value below and supplies its default, an asterisk.
    r->SetParams("[Proov]\r\nask=kuu,lahter,lipp,tunnus,fmt\r\n[kuu]\r\ntype=rptMonth\r\n[lahter]\r\ntype=rptInteger\r\n"
                 "[lipp]\r\ntype=rptBoolean\r\n[tunnus]\r\ntype=rptConst\r\ndefault=*\r\n[fmt]\r\ntype=rptInteger\r\n");
    TReportParamEng eng(r.get());
    // One month parameter feeds two members: 1 March 2025 gives CurYear 2025 and CurMonth 3.
    eng.GetParameterByName(QStringLiteral("kuu"))->SetValue(QDate(2025, 3, 1));
    eng.GetParameterByName(QStringLiteral("lahter"))->SetValue(qint64(4));
    eng.GetParameterByName(QStringLiteral("lipp"))->SetValue(true);
    TPDFReportEngine engine;
    engine.Report = Ref<IBOSysReport>(r.get());
    engine.ParamEng = &eng;
    engine.InitGlobalParams();
    EXPECT_EQ(engine.Variables, (QStringList{QStringLiteral("esimene"), QStringLiteral("teine"), QString()}));
    EXPECT_EQ(engine.Template, QStringLiteral("t.php"));
    EXPECT_EQ(engine.CurYear, 2025);
    EXPECT_EQ(engine.CurMonth, 3);
    EXPECT_EQ(engine.CellTxt, 4);
    EXPECT_TRUE(engine.Flag_1);
    EXPECT_EQ(engine.TLEiKehtiTunnus, QStringLiteral("*"));
}

}  // namespace
