// The command-line login against a Firebird server that checks passwords.

#include "shell/WEXGlobal.h"

#include "opf/OPFGlobal.h"
#include "store/DBCreate.h"
#include "../forms/FormsTestSupport.h"

#include <gtest/gtest.h>

namespace {

QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

TEST(ShellServer, AWrongPasswordFromTheCommandLineShowsOneBoxAndEndsWith2989)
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

    // The right password logs in.
    boxes.texts.clear();
    InitCmdLine({QStringLiteral("db=") + file.database, QStringLiteral("usr=SYSDBA"), QStringLiteral("psw=") + file.password});
    EXPECT_TRUE(LogintoSystem(exitCode));
    ReleaseLogin();
    fb::Database admin;
    admin.attach(file);
    admin.drop();
}

}  // namespace
