// wex stdimp=NAME:FILE run as a night job runs it: no display, no standard input, the password from the
// environment. Its messages reach standard error and its result the exit code (the low 8 bits of it).

#include "shell/WexRun.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace wextest;

namespace {

// The fixture leaves the database detached between steps: SetUp fills and detaches it, stdimp runs
// the child process on it, and read attaches only for one query. A test can therefore alternate
// runs and reads in any order.
class StdImpRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MARI is the one login here whose Import flag is set to 'F', for the case that lacks the
        // import right.
        exec(m_db.db(), QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK, Import) "
                                       "VALUES (GEN_ID(GEN_SYS_WEX_Users, 1), 'MARI', 'Mari', 'Maasikas', 3, 3, 'F')"));
        // The role takes MARI past the missing-role refusal that NOBODY meets, so that the import
        // right is what stops the run.
        exec(m_db.db(), QStringLiteral("GRANT WEX_ARVESTAJA TO USER MARI"));
        // All three definitions start with the same DataDir, which lets one DISTINCT query show
        // later that none of them changed.
        exec(m_db.db(), QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN, DataDir) VALUES "
                                       "(GEN_ID(GEN_TAB_StdImport, 1), 'Uksed', 'ilUkseSLogi', 'Text', "
                                       "'SELECT kaart, uks, aeg FROM [{file_name}]', 'F', '/vana/uksed.csv')"));
        // The query leaves out uks, so the import finds no column for that field and ends with
        // code 3.
        exec(m_db.db(), QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN, DataDir) VALUES "
                                       "(GEN_ID(GEN_TAB_StdImport, 1), 'Poolik', 'ilUkseSLogi', 'Text', "
                                       "'SELECT kaart, aeg FROM [{file_name}]', 'F', '/vana/uksed.csv')"));
        // The driver is for a workbook while the file is plain text, which makes the read itself
        // fail.
        exec(m_db.db(), QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN, DataDir) VALUES "
                                       "(GEN_ID(GEN_TAB_StdImport, 1), 'Tabel', 'ilUkseSLogi', 'Excel 8.0', "
                                       "'SELECT * FROM [Sheet1$]', 'T', '/vana/uksed.csv')"));
        m_file = m_dir.filePath(QStringLiteral("tana.csv"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kaart,uks,aeg\nNJ1,U1,2014-02-14 08:00\nNJ2,,2014-02-14 08:05\nNJ3,U2,2014-02-14 08:10\n");
        // Closing writes out what QFile still buffers; the child process would otherwise find a
        // short file.
        file.close();
        // The child opens the file alone.
        m_db.db().detach();
    }
    void TearDown() override
    {
        // The check is needed because SetUp may stop at its file assertion, before the detach.
        if (!m_db.db().isAttached())
            m_db.db().attach(m_db.params());
    }

    // The value is NAME:FILE as typed on the command line. The ini path lies in the test's
    // temporary directory, so runs of different tests share no settings file.
    WexRun stdimp(const QString& user, const QString& value)
    {
        return runWex({QStringLiteral("db=") + m_db.path(), QStringLiteral("usr=") + user, QStringLiteral("stdimp=") + value,
                       QStringLiteral("ini=") + m_dir.filePath(QStringLiteral("wex.ini"))});
    }
    // Call it only while the database is detached, and with a query that yields one value.
    QString read(const QString& sql)
    {
        m_db.db().attach(m_db.params());
        const QString value = scalar(m_db.db(), sql);
        m_db.db().detach();
        return value;
    }

    TestDatabase m_db{TestDatabase::Content::Wex};
    QTemporaryDir m_dir;
    QString m_file;
};

// The definition is asked for as UKSED but stored as Uksed: the lookup ignores case, and the
// message repeats the spelling of the command line.
TEST_F(StdImpRun, TheRunStoresTheRowsAndTellsWhatItSkipped)
{
    const WexRun r = stdimp(QStringLiteral("DOROROZO"), QStringLiteral("UKSED:") + m_file);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Standardimport \"UKSED\": loeti 3 rida, salvestati 2 rida."))) << r.err.toStdString();
    // The row by its line in the file: the header is line 1.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Vahele jäeti 1 rida:\nRida 3 (Uksesüsteemi logi, NJ2): \"UkseID\" ei tohi olla "
                                              "väärtustamata")))
        << r.err.toStdString();
    // Ordering by UID inside the subquery gives the rows in the order they were stored, with NJ2
    // missing between them.
    EXPECT_EQ(read(QStringLiteral("SELECT LIST(Kaart, ',') FROM (SELECT Kaart FROM TAB_TsooniLog ORDER BY UID)")),
              QStringLiteral("NJ1,NJ3"));
    // A successful run records the file it read, in place of the old path.
    EXPECT_EQ(read(QStringLiteral("SELECT DataDir FROM TAB_StdImport WHERE Nimi = 'Uksed'")), m_file);
}

TEST_F(StdImpRun, RefusalsEndWithTheirCodesAndNameTheirCause)
{
    // A process hands over only the low 8 bits of its exit code: 2989 is seen as 173 and 666 as
    // 154, while 1, 2 and 3 arrive unchanged.
    const struct {
        const char* what;
        QString user;
        QString value;
        int exitCode;  // as the shell sees it
        QString says;
    } cases[] = {
        {"a login the program does not know", QStringLiteral("NOBODY"), QStringLiteral("Uksed:") + m_file, 2989 & 0xFF,
         QStringLiteral("Kasutajele ei ole määratud rolli!")},
        {"no import right", QStringLiteral("MARI"), QStringLiteral("Uksed:") + m_file, 666 & 0xFF,
         QStringLiteral("Kasutajal puudub importimise õigus")},
        {"no such definition", QStringLiteral("DOROROZO"), QStringLiteral("Palgad:") + m_file, 1,
         QStringLiteral("Standardimporti \"Palgad\" ei ole.")},
        {"no file", QStringLiteral("DOROROZO"), QStringLiteral("Uksed:/puudub/tana.csv"), 2,
         QStringLiteral("Faili \"/puudub/tana.csv\" ei ole.")},
        {"a field without a column", QStringLiteral("DOROROZO"), QStringLiteral("Poolik:") + m_file, 3,
         QStringLiteral("Päringu tulemuses puuduvad väljad: Uks")},
        {"a file the driver cannot read", QStringLiteral("DOROROZO"), QStringLiteral("Tabel:") + m_file, 666 & 0xFF,
         QStringLiteral("Faili \"%1\" ei saa lugeda").arg(m_file)},
    };
    // The cases share one database, so a row or path stored by any of them would show in the two
    // reads at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WexRun r = stdimp(c.user, c.value);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // Without a user and a password the login dialog would wait for nobody: the job ends at once.
    const WexRun noUser = runWex({QStringLiteral("db=") + m_db.path(), QStringLiteral("stdimp=Uksed:") + m_file,
                                  QStringLiteral("ini=") + m_dir.filePath(QStringLiteral("wex.ini"))});
    // The code is the same as for the unknown login; only the message tells the two apart.
    EXPECT_EQ(noUser.exitCode, 2989 & 0xFF) << noUser.err.toStdString();
    EXPECT_TRUE(noUser.err.contains(QStringLiteral("Standardimpordiks on vaja kasutajat ja parooli"))) << noUser.err.toStdString();

    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog")), QStringLiteral("0"));
    // If one definition had taken a new path, the list would hold two values and the comparison
    // would fail.
    EXPECT_EQ(read(QStringLiteral("SELECT LIST(DISTINCT DataDir) FROM TAB_StdImport")), QStringLiteral("/vana/uksed.csv"));
}

}  // namespace
