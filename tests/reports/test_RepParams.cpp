// The parameter engine against the database: SELECT defaults (read-only) and each user's saved settings.
#include "domain/BOSysReport.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"
#include "reports/RepParams.h"
#include "schedule/BOSystemUser.h"
#include "support/TestHelpers.h"

#include "RecordingRunHost.h"

namespace {

// Fixture that runs the parameter engine against a database. Suite set-up creates one scratch
// table and two report definitions, 80 and 81, and a test gets a definition through report(),
// which gives it the parameter text to try before TReportParamEng is built on it. The table is
// shared by the tests, so a test that adds rows to TEST_ARVUD has to take them out again.
class RepParamsDb : public wextest::SqlDbTest {
protected:
    static void SetUpTestSuite()
    {
        SqlDbTest::SetUpTestSuite();
        exec(QStringLiteral("CREATE TABLE TEST_ARVUD (X INTEGER, D DATE)"));
        // Report SQL reads in the report readers' role: a table it reads is granted to it, as to the other roles.
        exec(QStringLiteral("GRANT SELECT ON TEST_ARVUD TO ROLE WEX_ARUANNE"));
        exec(QStringLiteral("INSERT INTO TAB_REP_Aruanne (UID, Nimi, DBVer, RepVer, Tyyp, DataSrc, PrgVer) VALUES "
                            "(80, 'R', 150, 1, 'rePDF', 'dsPar', '0.0.0.0')"));
        exec(QStringLiteral("INSERT INTO TAB_REP_Aruanne (UID, Nimi, DBVer, RepVer, Tyyp, DataSrc, PrgVer) VALUES "
                            "(81, 'S', 150, 1, 'rePDF', 'dsPar', '0.0.0.0')"));
        CurrentSysUser = supports<ISystemUser>(OPFService->GetBO(ISystemUser::iid(), TSystemUser::DororozoID));
    }
    static void TearDownTestSuite()
    {
        // Let go before the base tear-down, so that the global does not keep a business object
        // beyond the database it was read from.
        CurrentSysUser.reset();
        SqlDbTest::TearDownTestSuite();
    }
    static Ref<IBOSysReport> report(TBOID id, const QByteArray& params)
    {
        Ref<IBOSysReport> r = supports<IBOSysReport>(OPFService->GetBO(IBOSysReport::iid(), id));
        // Refresh() goes first: an earlier test may have left other parameter text on the object,
        // and a reload after SetParams() could replace the text given here.
        r->Refresh();
        r->SetParams(params);
        return r;
    }

    reptest::RecordingRunHost host;  // a SELECT default runs under the progress dialog
};

TEST_F(RepParamsDb, ASelectDefaultTakesItsFirstValueAndANullKeepsTheText)
{
    const QByteArray params = "[R]\r\nask=a,b\r\n"
                              "[a]\r\ntype=rptInteger\r\ndefault=SELECT MAX(X) FROM TEST_ARVUD\r\n"
                              "[b]\r\ndefault=SELECT COUNT(*) + 41 FROM TEST_ARVUD\r\n";
    {
        // On the empty table MAX(X) is NULL, so the query's own text stays as the default, while
        // COUNT(*) gives 0 and 0 + 41 gives "41". The defaults are run while the engine is built,
        // which is why the row with 7 needs a new engine to show.
        TReportParamEng eng(report(80, params).get());
        EXPECT_EQ(eng.GetParameter(0)->Default, QStringLiteral("SELECT MAX(X) FROM TEST_ARVUD"));
        EXPECT_EQ(eng.GetParameter(1)->Default, QStringLiteral("41"));
    }
    exec(QStringLiteral("INSERT INTO TEST_ARVUD (X) VALUES (7)"));
    TReportParamEng eng(report(80, params).get());
    EXPECT_EQ(eng.GetParameter(0)->Default, QStringLiteral("7"));
    exec(QStringLiteral("DELETE FROM TEST_ARVUD"));
}

TEST_F(RepParamsDb, ADefaultThatWritesIsRefusedByTheDatabase)
{
    exec(QStringLiteral("CREATE PROCEDURE TEST_KIRJUTA RETURNS (R INTEGER) AS BEGIN "
                        "INSERT INTO TEST_ARVUD (X) VALUES (1); R = 1; SUSPEND; END"));
    const QByteArray params = "[R]\r\nask=a\r\n[a]\r\ndefault=SELECT R FROM TEST_KIRJUTA\r\n";
    // The default selects from a procedure that inserts a row before it returns one. The refusal
    // comes out of the constructor, and the count of 0 afterwards shows that no row stayed behind.
    EXPECT_ANY_THROW(TReportParamEng eng(report(80, params).get()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_ARVUD")), QStringLiteral("0"));
}

TEST_F(RepParamsDb, AUsersSettingsAreKeptPerReport)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    {
        TReportParamEng eng(report(80, "[R]\r\nask=\r\n").get());
        const Ref<IBOUsersReportParams> setup = eng.GetUsersSetup();
        EXPECT_EQ(setup->GetIntegerValue(QStringLiteral("SEMrgLft"), 25), 25);
        setup->SetIntegerValue(QStringLiteral("SEMrgLft"), 12);
        setup->SetStringValue(QStringLiteral("Nimi"), QStringLiteral("Õun"));
        setup->SetBooleanValue(QStringLiteral("Lipp"), true);
        setup->Save();
        EXPECT_EQ(eng.GetUsersSetup().get(), setup.get());  // fetched once
    }
    // Makes the next engine read the saved settings from the database again. It finds "Nimi" under
    // "nimi", so names are matched without regard to case, and report 81, which saved nothing,
    // answers with the default 25 passed in.
    refreshAllCaches();
    TReportParamEng again(report(80, "[R]\r\nask=\r\n").get());
    EXPECT_EQ(again.GetUsersSetup()->GetIntegerValue(QStringLiteral("SEMrgLft"), 25), 12);
    EXPECT_EQ(again.GetUsersSetup()->GetStringValue(QStringLiteral("nimi"), {}), QStringLiteral("Õun"));
    EXPECT_TRUE(again.GetUsersSetup()->GetBooleanValue(QStringLiteral("Lipp"), false));
    TReportParamEng other(report(81, "[S]\r\nask=\r\n").get());
    EXPECT_EQ(other.GetUsersSetup()->GetIntegerValue(QStringLiteral("SEMrgLft"), 25), 25);
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID, Report FROM TAB_REP_Usr_Params")), QStringList{QStringLiteral("2|80")});
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CAST(Setup AS VARCHAR(200)) FROM TAB_REP_Usr_Params"))
                    .contains(QStringLiteral("[Values]")));
}

}  // namespace
