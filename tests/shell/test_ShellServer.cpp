// The command-line login against a Firebird server that checks passwords, and the user administration
// that SYSDBA finds on a server database.

#include "shell/FMain.h"
#include "shell/MainMenuLaunchers.h"
#include "shell/WEXGlobal.h"
#include "shell/windows/FDlgSysUsersList.h"

#include "domain/BOSysUserIntf.h"
#include "opf/cBOList.h"

#include "opf/OPFGlobal.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbUsers.h"
#include "support/TestDatabase.h"
#include "store/DBCreate.h"
#include "../forms/FormsTestSupport.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

TEST(ShellServer, AWrongPasswordFromTheCommandLineShowsOneBoxAndEndsWith2989AndSysdbaGetsTheUsersList)
{
    if (env("WEX_TEST_SERVER").isEmpty())
        GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    fb::ConnectParams file;
    file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/shell.fdb");
    file.password = env("WEX_TEST_SYSDBA_PASSWORD");
    wexdb::createDatabase(file);

    wextest::MsgRecorder boxes;
    InitCmdLine({QStringLiteral("db=") + file.database, QStringLiteral("usr=SYSDBA"), QStringLiteral("psw=wrong-password")});
    int exitCode = 0;
    EXPECT_FALSE(LogintoSystem(exitCode));
    EXPECT_EQ(exitCode, 2989);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Andmebaasi sisenemine ebaõnnestus.\n\n")))
        << boxes.texts.front().toStdString();
    EXPECT_EQ(boxes.kinds.front(), TMsgKind::Error);

    // The right password logs in; SYSDBA on a server administers the users from the menu.
    boxes.texts.clear();
    wextest::PrivateIni ini;
    InitCmdLine({QStringLiteral("db=") + file.database, QStringLiteral("usr=SYSDBA"), QStringLiteral("psw=") + file.password});
    EXPECT_TRUE(LogintoSystem(exitCode));
    InstallMainMenuWizards();
    {
        TFWEXMainWnd wnd;
        QAction* users = wnd.MenuItem(QStringLiteral("miSysKasutajad"));
        ASSERT_TRUE(users && users->isVisible());
        QStringList names;
        wextest::whenModal<TFDlgSysUsersListWnd>(&wnd, [&names](TFDlgSysUsersListWnd* dlg) {
            for (int i = 0; i < dlg->GetList()->GetCount(); ++i)
                names << dlg->GetList()->itemAs<ISystemUser>(i)->GetUserName();
            static_cast<QDialog*>(dlg)->reject();
        });
        users->trigger();
        EXPECT_TRUE(names.contains(QStringLiteral("SYSDBA"))) << names.join(u',').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("DOROROZO"))) << names.join(u',').toStdString();
    }
    MainMenuLaunchers() = {};
    ReleaseLogin();
    fb::Database admin;
    admin.attach(file);
    admin.drop();
}

// On a server a login attaches with the one role granted to it: with two roles (the program would see none),
// with its role revoked, or as a quoted login name the server keeps apart, the user is told that no role is
// given, and nothing else (no statement the session may not run).
TEST(ShellServer, ALoginWithoutOneRoleIsToldSoAndNothingElse)
{
    if (env("WEX_TEST_SERVER").isEmpty())
        GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    fb::ConnectParams file;
    file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/roles.fdb");
    file.password = env("WEX_TEST_SYSDBA_PASSWORD");
    wexdb::createDatabase(file);
    fb::Database admin;
    admin.attach(file);
    const QString password = QStringLiteral("Mari-Parool1");
    // The program makes no quoted login names: the server's own statements make this one.
    const auto dropUsers = [&] {
        for (const char* sql : {"DROP USER MARI", "DROP USER \"mari\""}) {
            try {
                wextest::exec(admin, QString::fromLatin1(sql));
            } catch (const fb::Error&) {
            }
        }
    };
    dropUsers();
    wextest::exec(admin, QStringLiteral("CREATE USER MARI PASSWORD '%1'").arg(password));
    wextest::exec(admin, QStringLiteral("CREATE USER \"mari\" PASSWORD '%1'").arg(password));
    wextest::exec(admin, QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK) VALUES "
                                        "(GEN_ID(GEN_SYS_WEX_Users, 1), 'MARI', 'Mari', 'Maasikas', 3, 3)"));
    wextest::PrivateIni ini;
    const auto login = [&](const QString& user) {
        wextest::MsgRecorder boxes;
        InitCmdLine({QStringLiteral("db=") + file.database, QStringLiteral("usr=") + user, QStringLiteral("psw=") + password});
        int exitCode = 0;
        const bool ok = LogintoSystem(exitCode);
        ReleaseLogin();
        return std::make_pair(ok, boxes.texts);
    };
    const QStringList told{QStringLiteral("Kasutajele ei ole määratud rolli!")};
    const struct {
        const char* what;
        const char* change;
        const char* user;
    } cases[] = {
        {"two roles", "GRANT WEX_PLANEERIJA, WEX_VAATLEJA TO USER MARI", "MARI"},
        {"its role revoked", "REVOKE WEX_PLANEERIJA, WEX_VAATLEJA FROM USER MARI", "MARI"},
        {"a quoted login name without a role", "GRANT WEX_PLANEERIJA TO USER MARI", "\"mari\""},
    };
    for (const auto& c : cases) {
        wextest::exec(admin, QString::fromLatin1(c.change));
        const auto [ok, texts] = login(QString::fromLatin1(c.user));
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(texts, told) << c.what;
    }
    // With its one role the login goes in.
    const auto [ok, texts] = login(QStringLiteral("MARI"));
    EXPECT_TRUE(ok) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.isEmpty()) << texts.join(u'\n').toStdString();

    dropUsers();
    admin.drop();
}

}  // namespace
