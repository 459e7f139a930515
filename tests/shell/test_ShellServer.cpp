// The command-line login against a Firebird server that checks passwords, and the user administration
// that SYSDBA finds on a server database.

#include "shell/FMain.h"
#include "shell/MainMenuLaunchers.h"
#include "shell/WEXGlobal.h"
#include "shell/windows/FDlgSysUsersList.h"

#include "domain/BOSysUserIntf.h"
#include "opf/cBOList.h"

#include "opf/OPFGlobal.h"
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

}  // namespace
