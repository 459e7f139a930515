/*
 * Exercises backup and restore through the server on real files in the test database's folder. One
 * test fills a table, backs it up, restores it under another name and compares the two databases
 * by a text checksum; the other checks that a source that does not exist ends in an Error.
 */
#include "support/TestDatabase.h"

#include "opf/fb/FbError.h"
#include "opf/fb/FbServices.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace fb;

namespace {

class Services : public wextest::EmptyDbTest {};

// Condenses B_T into one string: row count, sum of UID and the joined names. For the 500 rows
// below it starts "500/125250/Töötaja 1|Töötaja 2". The inner ORDER BY fixes the order in which
// LIST joins the names, so equal tables give equal text.
QString checksum(Database& db)
{
    Transaction tr(db);
    Statement st(tr, QStringLiteral("SELECT COUNT(*), SUM(UID), LIST(NIMI, '|') FROM (SELECT UID, NIMI FROM B_T ORDER BY UID)"));
    st.execute();
    return st.asString(0) + u'/' + st.asString(1) + u'/' + st.asString(2);
}

TEST_F(Services, BackupThenRestoreGivesAnEqualDatabase)
{
    {
        Transaction tr(db());
        Statement(tr, QStringLiteral("CREATE TABLE B_T (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(20))")).execute();
        tr.commit();
        // The inserts need a second transaction, started once the new table is committed.
        Transaction ins(db());
        Statement st(ins, QStringLiteral("INSERT INTO B_T VALUES (:U, :N)"));
        for (int i = 1; i <= 500; ++i) {
            st.setInt(QStringLiteral("U"), i);
            st.setString(QStringLiteral("N"), QStringLiteral("Töötaja %1").arg(i));
            st.execute();
        }
        ins.commit();
    }
    const QString fbk = database().folder() + QStringLiteral("/copy.fbk");
    QStringList lines;
    backupDatabase(database().params(), {fbk}, [&](const QString& l) { lines << l; });  // while attached
    EXPECT_TRUE(QFileInfo(fbk).size() > 0);
    EXPECT_FALSE(lines.isEmpty());

    ConnectParams target = database().params();
    target.database = database().folder() + QStringLiteral("/restored.fdb");
    restoreDatabase(fbk, target);
    Database restored;
    restored.attach(target);
    EXPECT_EQ(checksum(restored), checksum(db()));

    // Restoring over an existing file without replace is refused; the database stays usable.
    restored.detach();
    EXPECT_THROW(restoreDatabase(fbk, target, false), Error);
    restored.attach(target);
    EXPECT_EQ(checksum(restored), checksum(db()));
}

TEST_F(Services, BackupOfAMissingDatabaseFails)
{
    ConnectParams missing = database().params();
    missing.database = database().folder() + QStringLiteral("/missing.fdb");
    EXPECT_THROW(backupDatabase(missing, {database().folder() + QStringLiteral("/x.fbk")}), Error);
}

}  // namespace
