// System users on a real server: the login, its role grant and the user's rows go together.

#include "domain/BOAllyksus.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/FbUsers.h"
#include "schedule/BOSystemUser.h"
#include "store/DBCreate.h"
#include "store/ReportReader.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

#include <ibase.h>

#include <gtest/gtest.h>

using namespace fb;

namespace {

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

class ServerUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
        m_file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/users.fdb");
        m_file.user = QStringLiteral("SYSDBA");
        m_file.password = env("WEX_TEST_SYSDBA_PASSWORD");
        wexdb::createDatabase(m_file);
        m_admin.attach(m_file);
        for (const char* login : {"LOGIN1", "LOGIN2"}) {
            try {
                dropUser(m_admin, QString::fromLatin1(login));
            } catch (const Error&) {
            }
        }
        auto* connection = new TOPFFireBirdDBConnection(m_file.database);
        m_dm = TBaseDataManager::create<TWEXDataManager>(connection);
        ASSERT_TRUE(m_dm->Login(m_file.user, m_file.password, QString()));
        OPFService = m_dm.get();
        OPFFilterBuilder = m_dm->GetFilterBuilder();
    }

    void TearDown() override
    {
        OPFService.reset();
        OPFFilterBuilder.reset();
        if (m_dm)
            m_dm->clearCaches();
        m_dm.reset();
        if (m_admin.isAttached())
            m_admin.drop();
    }

    // Whether the login can attach with the password.
    bool canLogIn(const QString& login, const QString& password)
    {
        ConnectParams p = m_file;
        p.user = login;
        p.password = password;
        Database db;
        try {
            db.attach(p);
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    QString scalar(const QString& sql) { return wextest::scalar(m_admin, sql); }

    Ref<ISystemUser> newUser(const QString& login, const QString& password)
    {
        Ref<ISystemUser> u = OPFService->CreateNew<ISystemUser>();
        u->SetUserName(login);
        u->SetPassWord(password);
        u->SetEesnimi(QStringLiteral("Jüri"));
        u->SetPerenimi(QStringLiteral("O'Brien"));
        u->SetRoll(OPFService->Get<ISystemRole>(3));
        u->SetLPKAllyksused(lpkAll);
        u->SetLPKOsakonnad(lpkAll);
        return u;
    }

    ConnectParams m_file;
    Database m_admin;
    Ref<TWEXDataManager> m_dm;
};

TEST_F(ServerUsers, LoginGoesWithTheUsersRowsOrNotAtAll)
{
    // A save that fails on its rows creates no login either.
    Ref<IBOAllyksus> gone = OPFService->CreateNew<IBOAllyksus>();
    gone->SetName(QStringLiteral("Kadunud"));
    gone->Save();
    wextest::exec(m_admin, QStringLiteral("DELETE FROM TAB_Allyksus WHERE UID = %1").arg(gone->GetID()));
    Ref<ISystemUser> failing = newUser(QStringLiteral("LOGIN1"), QStringLiteral("Esimene'1"));
    failing->SetLPKAllyksused(lpkList);
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAllyksus::iid(), true);
    list->Add(gone);
    failing->SetAllyksused(list);
    EXPECT_THROW(failing->Save(), EBOMngrError);
    EXPECT_FALSE(canLogIn(QStringLiteral("LOGIN1"), QStringLiteral("Esimene'1")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'LOGIN1'")), "0");

    // A good save: login with its names, the role, the row.
    Ref<ISystemUser> u = newUser(QStringLiteral("login2"), QStringLiteral("Teine'2"));
    u->Save();
    EXPECT_TRUE(canLogIn(QStringLiteral("LOGIN2"), QStringLiteral("Teine'2")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TRIM(SEC$FIRST_NAME) || ' ' || TRIM(SEC$LAST_NAME) FROM SEC$USERS "
                                    "WHERE SEC$USER_NAME = 'LOGIN2'")),
              QStringLiteral("Jüri O'Brien"));
    EXPECT_EQ(wextest::column(m_admin, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = "
                                                      "'LOGIN2' AND RDB$PRIVILEGE = 'M' ORDER BY 1")),
              (QStringList{QStringLiteral("WEX_ARUANNE"), QStringLiteral("WEX_PLANEERIJA")}));

    // A stored user whose login the server lacks gets one with a new password.
    dropUser(m_admin, QStringLiteral("LOGIN2"));
    u->SetPassWord(QStringLiteral("Tagasi2"));
    u->Save();
    EXPECT_TRUE(canLogIn(QStringLiteral("LOGIN2"), QStringLiteral("Tagasi2")));

    // A new password changes the login; without one it stays.
    u->SetPassWord(QStringLiteral("Kolmas3"));
    u->SetEesnimi(QStringLiteral("Juhan"));
    u->Save();
    EXPECT_TRUE(canLogIn(QStringLiteral("LOGIN2"), QStringLiteral("Kolmas3")));
    EXPECT_FALSE(canLogIn(QStringLiteral("LOGIN2"), QStringLiteral("Teine'2")));

    // A login the server already has: refused with the server's reason, and nothing is written.
    createUser(m_admin, {QStringLiteral("LOGIN1"), QStringLiteral("Olemas1"), QString(), QString()});
    Ref<ISystemUser> twice = newUser(QStringLiteral("LOGIN1"), QStringLiteral("Uus1"));
    const QString msg = wextest::messageOf<EBOMngrError>([&] { twice->Save(); });
    EXPECT_EQ(msg, QStringLiteral("Kasutajanimi \"LOGIN1\" on serveris juba kasutusel!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UserName = 'LOGIN1'")), "0");
    EXPECT_TRUE(canLogIn(QStringLiteral("LOGIN1"), QStringLiteral("Olemas1")));
    dropUser(m_admin, QStringLiteral("LOGIN1"));

    // Deleting removes the login with the row.
    u->Delete();
    EXPECT_FALSE(canLogIn(QStringLiteral("LOGIN2"), QStringLiteral("Kolmas3")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UserName = 'login2'")), "0");

    // A user whose login the server lacks is deleted all the same.
    Ref<ISystemUser> orphan = newUser(QStringLiteral("LOGIN1"), QStringLiteral("Orb1"));
    orphan->Save();
    dropUser(m_admin, QStringLiteral("LOGIN1"));
    orphan->Delete();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UserName = 'LOGIN1'")), "0");
}

// Report SQL on a server reads in the report readers' role under the user's own login: for a user the
// program stores (its rights come from its role), the database refuses a generator call and a write. A login
// with rights of its own (SYSDBA) keeps them: the server checks passwords, so there is no other name to read
// under, and the check of the text is what guards it. A login made without the role cannot run report SQL.
TEST_F(ServerUsers, ReportSqlReadsInTheReadersRole)
{
    newUser(QStringLiteral("LOGIN2"), QStringLiteral("Teine'2"))->Save();
    // The login takes its own role, not the readers' it holds beside it.
    auto* connection = dynamic_cast<TOPFFireBirdDBConnection*>(m_dm->GetDBConnection());
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->GuessUserRole(QStringLiteral("LOGIN2"), QStringLiteral("Teine'2")), QStringLiteral("WEX_PLANEERIJA"));
    createUser(m_admin, {QStringLiteral("LOGIN1"), QStringLiteral("Vana1"), QString(), QString()});
    grantRole(m_admin, QStringLiteral("WEX_PLANEERIJA"), QStringLiteral("LOGIN1"));
    const struct {
        const char* login;
        const char* password;
        const char* role;
        bool guarded;
        const char* refused;  // the message's part when the login may not read
    } cases[] = {
        {"LOGIN2", "Teine'2", "WEX_PLANEERIJA", true, ""},
        {"SYSDBA", nullptr, "", false, ""},
        {"LOGIN1", "Vana1", "WEX_PLANEERIJA", false, "kasutajal \"LOGIN1\" puudub aruannete lugemise roll WEX_ARUANNE"},
    };
    const QString before = scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        ConnectParams p = m_file;
        p.user = QString::fromLatin1(c.login);
        p.password = c.password ? QString::fromLatin1(c.password) : m_file.password;
        p.role = QString::fromLatin1(c.role);
        Database main;
        main.attach(p);
        if (*c.refused) {
            EXPECT_TRUE(wextest::messageOf<EAppError>([&] { wexdb::attachReportReader(main, QStringLiteral("Proov")); })
                            .contains(QString::fromUtf8(c.refused)));
            continue;
        }
        const wexdb::ReportReader reader = wexdb::attachReportReader(main, QStringLiteral("Proov"));
        EXPECT_EQ(reader.guarded, c.guarded);
        EXPECT_EQ(wextest::scalar(*reader.db, QStringLiteral("SELECT TRIM(CURRENT_USER) || '/' || TRIM(CURRENT_ROLE) FROM RDB$DATABASE")),
                  QString::fromLatin1(c.login) + QStringLiteral("/WEX_ARUANNE"));
        EXPECT_EQ(wextest::scalar(*reader.db, QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users")),
                  scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users")));
        if (!c.guarded)
            continue;
        for (const char* sql : {"SELECT GEN_ID(GEN_TAB_Amet, -1000000) FROM RDB$DATABASE", "UPDATE TAB_Amet SET Nimi = Nimi"}) {
            Transaction tr(*reader.db);
            try {
                Statement(tr, QString::fromLatin1(sql), Statement::Markers::Raw).execute();
                ADD_FAILURE() << "ran: " << sql;
            } catch (const Error& e) {
                EXPECT_TRUE(e.hasCode(isc_no_priv)) << sql << ": " << e.message().toStdString();
            }
            tr.rollback();
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE")), before);
    dropUser(m_admin, QStringLiteral("LOGIN1"));
}

}  // namespace
