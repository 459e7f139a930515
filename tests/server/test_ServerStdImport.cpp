// A standard import on a server that checks logins and roles: an input operator with the import right runs
// wex stdimp as a night job does, and the rows and the file in DataDir are stored; the same login may not
// change the definition itself. A wrong password ends the job at once with 2989.

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbUsers.h"
#include "shell/WexRun.h"
#include "store/DBCreate.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Runs one scenario through two routes: an in-process admin attachment builds the database, the
// login and the definition and later reads the results, while the import itself runs as a separate
// program started by runWex. The refused run comes before the good one, so the final row check
// also shows that the refused run stored nothing. The server, its data directory and the admin
// password come from environment variables; without a server the test is skipped.
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

TEST(ServerStdImport, AnInputOperatorWithTheImportRightStoresTheRowsAndDataDirButNotTheQuery)
{
    if (env("WEX_TEST_SERVER").isEmpty())
        GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    fb::ConnectParams file;
    file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/stdimp.fdb");
    file.password = env("WEX_TEST_SYSDBA_PASSWORD");
    wexdb::createDatabase(file);
    fb::Database admin;
    admin.attach(file);
    const QString login = QStringLiteral("G_STDIMP");
    // The remainder keeps the last five digits of the clock: 1700000123456 gives Imp-23456.
    const QString password = QStringLiteral("Imp-%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    try {
        // Logins belong to the server, not to this database, so one left by an aborted run would
        // make createUser fail. Usually there is none, and that error is ignored.
        fb::dropUser(admin, login);
    } catch (const fb::Error&) {
    }
    fb::createUser(admin, {login, password, QString(), QString()});
    fb::grantRole(admin, QStringLiteral("WEX_SISESTAJA"), login);
    exec(admin, QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK, Import) VALUES "
                               "(GEN_ID(GEN_SYS_WEX_Users, 1), '%1', 'Sisestaja', 'Öine', 3, 3, 'T')").arg(login));
    // DataDir starts with a different path, so the later comparison can succeed only if the job
    // has rewritten it.
    exec(admin, QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN, DataDir) VALUES "
                               "(GEN_ID(GEN_TAB_StdImport, 1), 'Uksed', 'ilUkseSLogi', 'Text', "
                               "'SELECT kaart, uks, aeg FROM [{file_name}]', 'F', '/vana/uksed.csv')"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tana.csv"));
    {
        // The enclosing block closes the file, which flushes the rows before the other process
        // reads them.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("kaart,uks,aeg\nSV1,U1,2014-02-14 08:00\nSV2,U2,2014-02-14 08:05\n");
    }
    // The definition is stored as Uksed but asked for as uksed. The password is passed through the
    // environment instead.
    const QStringList args{QStringLiteral("db=") + file.database, QStringLiteral("usr=") + login,
                           QStringLiteral("stdimp=uksed:") + path, QStringLiteral("ini=") + dir.filePath(QStringLiteral("wex.ini"))};

    QProcessEnvironment wrong = jobEnvironment();
    wrong.insert(QStringLiteral("WEX_PASSWORD"), QStringLiteral("vale-parool"));
    const WexRun refused = runWex(args, wrong);
    // An exit status keeps only the low eight bits: 2989 is 0xBAD, so 0xAD, or 173, arrives.
    EXPECT_EQ(refused.exitCode, 2989 & 0xFF) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Andmebaasi sisenemine ebaõnnestus."))) << refused.err.toStdString();

    QProcessEnvironment right = jobEnvironment();
    right.insert(QStringLiteral("WEX_PASSWORD"), password);
    const WexRun run = runWex(args, right);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(scalar(admin, QStringLiteral("SELECT LIST(Kaart, ',') FROM (SELECT Kaart FROM TAB_TsooniLog ORDER BY UID)")),
              QStringLiteral("SV1,SV2"));
    EXPECT_EQ(scalar(admin, QStringLiteral("SELECT DataDir FROM TAB_StdImport WHERE Nimi = 'Uksed'")), path);

    // The same login, as a database tool would use it, may not change the definition's query.
    {
        fb::ConnectParams own = file;
        own.user = login;
        own.password = password;
        // Firebird applies a role's rights only when the attachment names that role.
        own.role = QStringLiteral("WEX_SISESTAJA");
        fb::Database db;
        db.attach(own);
        EXPECT_THROW(exec(db, QStringLiteral("UPDATE TAB_StdImport SET SQL = 'SELECT 1 FROM RDB$DATABASE' WHERE Nimi = 'Uksed'")),
                     fb::Error);
        // Firebird will not drop a database that others are still attached to.
        db.detach();
    }
    EXPECT_EQ(scalar(admin, QStringLiteral("SELECT SQL FROM TAB_StdImport WHERE Nimi = 'Uksed'")),
              QStringLiteral("SELECT kaart, uks, aeg FROM [{file_name}]"));
    // This needs the admin attachment, which ends with the drop.
    fb::dropUser(admin, login);
    admin.drop();
}

}  // namespace
