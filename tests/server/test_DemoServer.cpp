// The demo organisation on a real server: its logins are made with their roles, and the database itself keeps
// the viewer from writing registers while the planner may.

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "opf/OPFGlobal.h"
#include "shell/DemoBuild.h"
#include "store/DBCreate.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

// An unset variable gives an empty string, which SetUp takes as the sign that there is no server
// to test on.
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

const QString DemoParool = QStringLiteral("Demo-Parool1");

// A new demo.fdb is built before the test and dropped after it. Two connections look at the file:
// m_admin stays attached as SYSDBA and reads the stored rows, while m_dm is the program's data
// manager, replaced at each login.
class DemoOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here ends SetUp before m_admin is attached, yet TearDown still runs, which is why
        // it asks isAttached before dropping.
        if (env("WEX_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
        m_file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/demo.fdb");
        m_file.user = QStringLiteral("SYSDBA");
        m_file.password = env("WEX_TEST_SYSDBA_PASSWORD");
        // As wexdb makes it: the creation, then the demo through the program's data manager.
        wexdb::createDatabase(m_file, {}, [](const fb::ConnectParams& built) {
            Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(built.database));
            ASSERT_TRUE(dm->Login(built.user, built.password, QString()));
            demo::TDemoValikud valikud;
            valikud.suurus = demo::MinSize;
            valikud.parool = DemoParool;
            demo::LooDemo(*dm, valikud);
            dm->clearCaches();
        });
        m_admin.attach(m_file);
    }

    void TearDown() override
    {
        // The program's own connection has to go first, because Firebird refuses to drop a
        // database that another attachment still uses.
        logout();
        if (m_admin.isAttached())
            m_admin.drop();
    }

    // The program's data manager logged in as the demo's user, with the role granted to it.
    bool login(const char* user)
    {
        logout();
        m_dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(m_file.database));
        if (!m_dm->Login(QString::fromLatin1(user), DemoParool, QString()))
            return false;
        // The globals are set after a successful login. When Login fails they stay empty, and m_dm
        // keeps the refused manager until the next logout.
        OPFService = m_dm.get();
        OPFFilterBuilder = m_dm->GetFilterBuilder();
        return true;
    }

    void logout()
    {
        // The globals let go of the manager before its caches are cleared and it is dropped, so
        // nothing reaches it through them meanwhile. Calling this with no manager does no harm:
        // the null check covers the first login and a skipped test.
        OPFService.reset();
        OPFFilterBuilder.reset();
        if (m_dm)
            m_dm->clearCaches();
        m_dm.reset();
    }

    QString scalar(const QString& sql) { return wextest::scalar(m_admin, sql); }

    fb::ConnectParams m_file;
    fb::Database m_admin;
    Ref<TWEXDataManager> m_dm;
};

TEST_F(DemoOnServer, TheViewerReadsButCannotWriteARegisterThePlannerCan)
{
    // A missing row or a text that is no number turns into 0, so the assertion below stops the
    // test before it works with a wrong key.
    const TBOID yksus = scalar(QStringLiteral("SELECT UID FROM TAB_Allyksus WHERE Nimi = 'Ladu'")).toInt();
    ASSERT_NE(yksus, 0);

    ASSERT_TRUE(login(demo::VaatlejaKasutaja));
    // The successful read shows that the viewer's login works, so the refusals below concern
    // writing.
    EXPECT_EQ(OPFService->Get<IBOAllyksus>(yksus)->GetName(), QStringLiteral("Ladu"));
    const Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    amet->SetName(QStringLiteral("Vaatleja amet"));
    const QString eiTohi = QStringLiteral("Kasutajal ei ole õigust antud operatsiooni teostada!");
    EXPECT_TRUE(wextest::messageOf<EBOMngrError>([&] { amet->Save(); }).startsWith(eiTohi));
    const Ref<IBOAllyksus> ladu = OPFService->Get<IBOAllyksus>(yksus);
    ladu->SetName(QStringLiteral("Vaatleja ladu"));
    EXPECT_TRUE(wextest::messageOf<EBOMngrError>([&] { ladu->Save(); }).startsWith(eiTohi));
    // Both checks go through m_admin, a separate attachment, so they see what is stored and not
    // the objects changed in the viewer's memory.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Amet WHERE Nimi = 'Vaatleja amet'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Allyksus WHERE UID = %1").arg(yksus)), QStringLiteral("Ladu"));

    ASSERT_TRUE(login(demo::DemoKasutaja));
    // The same kind of insert that the viewer was refused, now under the planner's login; the
    // count of 1 seen by m_admin shows that Save also committed it.
    const Ref<IBOAmet> planeerija = OPFService->CreateNew<IBOAmet>();
    planeerija->SetName(QStringLiteral("Planeerija amet"));
    planeerija->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Amet WHERE Nimi = 'Planeerija amet'")), QStringLiteral("1"));
}

}  // namespace
