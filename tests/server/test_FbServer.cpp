/*
 * Runs the Firebird layer against a real server over TCP: text and rollback, backup, logins with
 * and without a role, the errors of refused user changes, and the rights of the viewer role. Each
 * test makes its own database file as SYSDBA and drops it at its end. Users are kept by the server
 * apart from these files, so the tests drop them separately, and newUser first clears one left by
 * a run that stopped early. Passwords made for the tests end in digits taken from the clock.
 */
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbServices.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/FbUsers.h"
#include "store/DBCreate.h"
#include "support/TestDatabase.h"

#include <QFileInfo>

#include <functional>

#include <ibase.h>

#include <gtest/gtest.h>

using namespace fb;
using wextest::exec;

namespace {

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    }

    // Joins host, folder and file into one connection string: host h, folder /data and file
    // roles.fdb give h:/data/roles.fdb. The server resolves the path, not the client.
    static ConnectParams sysdba(const QString& file)
    {
        ConnectParams p;
        p.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + u'/' + file;
        p.user = QStringLiteral("SYSDBA");
        p.password = env("WEX_TEST_SYSDBA_PASSWORD");
        return p;
    }

    // A new user of the name, replacing one an earlier run may have left.
    static void newUser(Database& db, const UserAccount& user)
    {
        // Dropping a user that does not exist raises an error, which is the usual case here and is
        // passed over. If the drop failed for another reason and the user remains, createUser
        // reports it.
        try {
            dropUser(db, user.name);
        } catch (const Error&) {
        }
        createUser(db, user);
    }
};

TEST_F(ServerTest, RoundTripOverTcp)
{
    Database db;
    db.create(sysdba(QStringLiteral("roundtrip.fdb")));
    EXPECT_FALSE(db.isEmbedded());
    exec(db, QStringLiteral("CREATE TABLE T (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(30))"));
    {
        Transaction tr(db);
        Statement st(tr, QStringLiteral("INSERT INTO T VALUES (:U, :N)"));
        st.setInt(QStringLiteral("U"), 1);
        // Ž and € lie outside Latin-1, so the text comes back whole only if the character set is
        // handled right in both directions.
        st.setString(QStringLiteral("N"), QStringLiteral("Jüri Žukov € äöüõ"));
        st.execute();
        tr.commit();
    }
    {
        Transaction tr(db);
        Statement(tr, QStringLiteral("INSERT INTO T VALUES (2, 'x')")).execute();
    }  // rolled back
    Transaction tr(db);
    Statement st(tr, QStringLiteral("SELECT (SELECT LIST(NIMI) FROM T), MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                    "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    st.execute();
    // LIST joins the names of all rows with commas, so a surviving second row would show up as an
    // added x. This one comparison checks both the text and the rollback.
    EXPECT_EQ(st.asString(0), QStringLiteral("Jüri Žukov € äöüõ"));
    // The server reports the protocol with its version, such as TCPv4 or TCPv6, hence the test of
    // the prefix alone.
    EXPECT_TRUE(st.asString(1).startsWith(QStringLiteral("TCP"))) << st.asString(1).toStdString();
    tr.commit();

    // The backup path carries no host, and its size is then read through the local file system, so
    // the server's data folder must be reachable under the same path on this machine.
    const QString fbk = env("WEX_TEST_SERVER_DATA") + QStringLiteral("/roundtrip.fbk");
    backupDatabase(db.params(), {fbk});
    EXPECT_GT(QFileInfo(fbk).size(), 0);
    db.drop();
}

TEST_F(ServerTest, RoleLoginGrantsOnlyWithTheRole)
{
    Database admin;
    admin.create(sysdba(QStringLiteral("roles.fdb")));
    exec(admin, QStringLiteral("CREATE TABLE WORKER (UID INTEGER)"));
    exec(admin, QStringLiteral("CREATE ROLE PLANNER"));
    exec(admin, QStringLiteral("GRANT SELECT ON WORKER TO ROLE PLANNER"));
    // The quote in the password, like the one in O'Brien, has to survive being put into the text
    // of a CREATE USER statement. A clock value ending in 34567 gives Pw'34567, and the login
    // below proves that the server stored just that.
    const QString password = QStringLiteral("Pw'%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    newUser(admin, {QStringLiteral("CLERK"), password, QStringLiteral("Mari"), QStringLiteral("O'Brien")});
    grantRole(admin, QStringLiteral("PLANNER"), QStringLiteral("CLERK"));

    ConnectParams clerk = sysdba(QStringLiteral("roles.fdb"));
    clerk.user = QStringLiteral("CLERK");
    clerk.password = password;
    {
        clerk.role = QStringLiteral("PLANNER");
        Database db;
        db.attach(clerk);
        Transaction tr(db);
        Statement st(tr, QStringLiteral("SELECT CURRENT_USER, CURRENT_ROLE, (SELECT COUNT(*) FROM WORKER) FROM RDB$DATABASE"));
        st.execute();
        EXPECT_EQ(st.asString(0).trimmed(), QStringLiteral("CLERK"));
        EXPECT_EQ(st.asString(1).trimmed(), QStringLiteral("PLANNER"));
    }
    {
        // The user still holds the role but does not name it at login, so the role's SELECT right
        // does not apply to this connection.
        clerk.role.clear();
        Database db;
        db.attach(clerk);
        Transaction tr(db);
        // Preparing and executing both stand inside the try, so the refusal is caught at whichever
        // step the server raises it.
        try {
            Statement st(tr, QStringLiteral("SELECT COUNT(*) FROM WORKER"));
            st.execute();
            FAIL() << "select without the role succeeded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.hasCode(isc_no_priv)) << e.message().toStdString();
        }
    }
    {
        clerk.password = QStringLiteral("wrong");
        Database db;
        EXPECT_THROW(db.attach(clerk), Error);
    }
    dropUser(admin, QStringLiteral("CLERK"));
    admin.drop();
}

TEST_F(ServerTest, RefusedUserChangesKeepNoPassword)
{
    Database admin;
    admin.create(sysdba(QStringLiteral("users.fdb")));
    // The marker word stands after the quote on purpose: it is found whether the quote was doubled
    // or not, and also if masking stopped at the quote.
    const QString secret = QStringLiteral("Salajane'Parool%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    newUser(admin, {QStringLiteral("TWICE"), secret, QString(), QString()});
    // Refused when committed: the error names no statement at all.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { createUser(admin, {QStringLiteral("TWICE"), secret, QStringLiteral("Mari"), QString()}); },
             [&] { alterUser(admin, {QStringLiteral("NOBODY_HERE"), secret, QString(), QString()}); }}) {
        try {
            change();
            ADD_FAILURE() << "the server took the change";
        } catch (const Error& e) {
            EXPECT_FALSE(e.statement().contains(QStringLiteral("Parool"))) << e.statement().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("Parool"))) << e.message().toStdString();
        }
    }
    // Refused while prepared: the error keeps the statement, with its password literal masked.
    try {
        // The names are left empty too, and the expected statement shows that empty names add no
        // clause of their own.
        createUser(admin, {QStringLiteral("EMPTYPW"), QString(), QString(), QString()});
        ADD_FAILURE() << "the server took an empty password";
    } catch (const Error& e) {
        EXPECT_EQ(e.statement(), QStringLiteral("CREATE USER EMPTYPW PASSWORD '***'"));
    }
    dropUser(admin, QStringLiteral("TWICE"));
    admin.drop();
}

TEST_F(ServerTest, ViewerRoleReadsAndWritesOnlyItsOwnSession)
{
    Database admin;
    const ConnectParams file = sysdba(QStringLiteral("viewer.fdb"));
    wexdb::createDatabase(file);
    admin.attach(file);
    // Prepares what the viewer's session will meet: logging of logins switched on, automatic
    // locking set to 1, January 2020 stored as unlocked so there is an old month to lock, and one
    // row each in two registers.
    exec(admin, QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'T' WHERE Name = 'Logi_LogInOut'"));
    exec(admin, QStringLiteral("UPDATE SYS_ParamSys SET ParVal = '1' WHERE Name = 'AutoLockInt'"));
    exec(admin, QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(2020, 1, 'F')"));
    exec(admin, QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (1, 'Kokk')"));
    exec(admin, QStringLiteral("INSERT INTO TAB_REP_Aruanne (UID, Nimi) VALUES (1, 'Tööajatabel')"));
    const QString password = QStringLiteral("Vaatleja%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    newUser(admin, {QStringLiteral("VIEWER"), password, QString(), QString()});
    grantRole(admin, QStringLiteral("WEX_VAATLEJA"), QStringLiteral("VIEWER"));
    // The viewer's rows below carry this 50 as their user key.
    exec(admin, QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName) VALUES (50, 'VIEWER')"));

    ConnectParams viewer = file;
    viewer.user = QStringLiteral("VIEWER");
    viewer.password = password;
    viewer.role = QStringLiteral("WEX_VAATLEJA");
    {
        Database db;
        db.attach(viewer);
        // Reads, refusals and writes share one transaction. A refused statement undoes only
        // itself, so the later writes can still be committed.
        Transaction tr(db);
        // Reads the registers, the calendar and a month that had no row yet.
        Statement read(tr, QStringLiteral("SELECT (SELECT Nimi FROM TAB_Amet WHERE UID = 1), "
                                          "(SELECT COUNT(*) FROM KalendriaastaPyhad(2025)), "
                                          "(SELECT NormMin FROM GET_KuuCalcParams(2050, 3)), "
                                          "(SELECT COUNT(*) FROM VIEW_Tiimid) FROM RDB$DATABASE"));
        read.execute();
        EXPECT_EQ(read.asString(0), QStringLiteral("Kokk"));
        EXPECT_EQ(read.asInt(1), 12);
        EXPECT_FALSE(read.isNull(2));
        EXPECT_EQ(read.asInt(3), 0);
        read.close();

        // Changes no register, no holiday rule and no setting.
        for (const char* change : {"INSERT INTO TAB_Amet (UID, Nimi) VALUES (2, 'Kelner')",
                                   "UPDATE TAB_Amet SET Nimi = 'Muudetud' WHERE UID = 1",
                                   "DELETE FROM TAB_Amet",
                                   "UPDATE TAB_PyhaCalcAlgo SET FncName = 'LogInOutUser'",
                                   "DELETE FROM TAB_KuuCalcParams",
                                   "UPDATE SYS_ParamSys SET ParVal = 'F'",
                                   "EXECUTE PROCEDURE SET_KuuLukusOlek(2020, 1, 'F')"}) {
            try {
                Statement(tr, QString::fromUtf8(change)).execute();
                ADD_FAILURE() << "the viewer could run: " << change;
            } catch (const Error& e) {
                // Checking the code separates a missing right from a failure of another kind, such
                // as a mistyped table name, which would otherwise pass as a refusal.
                EXPECT_TRUE(e.hasCode(isc_no_priv)) << change << ": " << e.message().toStdString();
            }
        }

        // Writes what its own session keeps: preferences, report settings, saved filters, the login log; its login
        // locks old months.
        Statement(tr, QStringLiteral("INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) "
                                     "VALUES (GEN_ID(GEN_SYS_ParamUsr, 1), 50, 'TooajaFormaat', '1')"))
            .execute();
        Statement(tr, QStringLiteral("INSERT INTO TAB_Filter (UID, Nimi, Kasutaja) VALUES (GEN_ID(GEN_TAB_Filter, 1), "
                                     "'Minu filter', 50)"))
            .execute();
        Statement(tr, QStringLiteral("INSERT INTO TAB_REP_Usr_Params (UID, UserID, Report) "
                                     "VALUES (GEN_ID(GEN_TAB_REP_Usr_Params, 1), 50, 1)"))
            .execute();
        Statement(tr, QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)")).execute();
        Statement(tr, QStringLiteral("EXECUTE PROCEDURE LukustaVanaKuu")).execute();
        tr.commit();
    }
    // Begun after the viewer's commit, so the admin's transaction sees the new rows whatever its
    // isolation.
    Transaction tr(admin);
    Statement check(tr, QStringLiteral("SELECT (SELECT LIST(Nimi) FROM TAB_Amet), (SELECT COUNT(*) FROM SYS_Logi_Loginout), "
                                       "(SELECT COUNT(*) FROM TAB_Filter), "
                                       "(SELECT COUNT(*) FROM TAB_KuuCalcParams WHERE Lukus = 'T') FROM RDB$DATABASE"));
    check.execute();
    // One comparison covers the three attempts on TAB_Amet: an insert would add Kelner, an update
    // would show Muudetud, and a delete would leave no name.
    EXPECT_EQ(check.asString(0), QStringLiteral("Kokk"));
    // One row from the single LogInOutUser call, which writes to the log because logging was
    // switched on above.
    EXPECT_EQ(check.asInt(1), 1);
    EXPECT_EQ(check.asInt(2), 1);
    EXPECT_GT(check.asInt(3), 0);  // the viewer's login locked the old months
    check.close();
    tr.commit();
    dropUser(admin, QStringLiteral("VIEWER"));
    admin.drop();
}

}  // namespace
