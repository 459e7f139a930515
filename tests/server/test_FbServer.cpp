#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbServices.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/FbUsers.h"
#include "support/TestDatabase.h"

#include <QFileInfo>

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

    static ConnectParams sysdba(const QString& file)
    {
        ConnectParams p;
        p.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + u'/' + file;
        p.user = QStringLiteral("SYSDBA");
        p.password = env("WEX_TEST_SYSDBA_PASSWORD");
        return p;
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
    EXPECT_EQ(st.asString(0), QStringLiteral("Jüri Žukov € äöüõ"));
    EXPECT_TRUE(st.asString(1).startsWith(QStringLiteral("TCP"))) << st.asString(1).toStdString();
    tr.commit();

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
    const QString password = QStringLiteral("Pw'%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    try {
        dropUser(admin, QStringLiteral("CLERK"));
    } catch (const Error&) {
    }
    createUser(admin, {QStringLiteral("CLERK"), password, QStringLiteral("Mari"), QStringLiteral("O'Brien")});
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
        clerk.role.clear();
        Database db;
        db.attach(clerk);
        Transaction tr(db);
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

}  // namespace
