// wex stdimp=… killed with SIGKILL half way through the save of 10,000 rows: the database validates clean,
// holds none of the rows and keeps the definition's old DataDir.

#include "shell/WexRun.h"
#include "support/KillCheck.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace wextest;

namespace {

constexpr int kRidu = 10000;

// The validation's summary lines a kill may leave, and those it may not.
TEST(StdImpKill, TheValidationCheckTakesOnlyWhatAKillMayLeave)
{
    for (const char* line : {"Summary of validation errors", "\tNumber of database page warnings\t: 3",
                             "\tNumber of index page warnings\t: 1", "\tNumber of pointer page warnings\t: 2"})
        EXPECT_TRUE(mayFollowAKill(QString::fromLatin1(line))) << line;
    for (const char* line : {"\tNumber of pointer page errors\t: 1", "\tNumber of data page warnings\t: 1",
                             "\tNumber of record level errors\t: 1", "\tNumber of blob page warnings\t: 1",
                             "\tNumber of transaction page warnings\t: 1", "\tNumber of index page errors\t: 1",
                             "\tNumber of database page errors\t: 1", "\tNumber of inventory page warnings\t: 1"})
        EXPECT_FALSE(mayFollowAKill(QString::fromLatin1(line))) << line;
}

TEST(StdImpKill, AKilledRunLeavesNoRowAndTheOldDataDir)
{
    TestDatabase db(TestDatabase::Content::Wex);
    exec(db.db(), QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN, DataDir) VALUES "
                                 "(GEN_ID(GEN_TAB_StdImport, 1), 'Uksed', 'ilUkseSLogi', 'Text', "
                                 "'SELECT kaart, uks, aeg FROM [{file_name}]', 'F', '/vana/uksed.csv')"));
    // The second half of the rows is slow to write, so that the kill lands inside the save's transaction.
    exec(db.db(), QStringLiteral("CREATE TRIGGER TST_Aeglane FOR TAB_TsooniLog BEFORE INSERT AS "
                                 "DECLARE i INTEGER = 0; BEGIN IF (NEW.Kaart >= 'KL05000') THEN "
                                 "WHILE (i < 20000) DO i = i + 1; END"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uksed.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kaart,uks,aeg\n");
        for (int i = 0; i < kRidu; ++i)
            file.write(QStringLiteral("KL%1,U1,2014-02-14 08:%2\n").arg(i, 5, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).toLatin1());
    }
    db.db().detach();

    QProcess child;
    QProcessEnvironment env = jobEnvironment();
    // The run's trace notes tell where the save is.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("wex.stdimport.cmdline.debug=true"));
    child.setProcessChannelMode(QProcess::SeparateChannels);
    startWex(child, {QStringLiteral("db=") + db.path(), QStringLiteral("usr=DOROROZO"), QStringLiteral("stdimp=Uksed:") + path,
                     QStringLiteral("ini=") + dir.filePath(QStringLiteral("wex.ini"))},
             env);
    ASSERT_TRUE(child.waitForStarted());
    child.setReadChannel(QProcess::StandardError);
    bool saving = false, half = false;
    QStringList seen;
    while (!half && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(300000))
            break;
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            seen << line;
            saving = saving || line.endsWith(QStringLiteral("Andmete salvestamine..."));
            half = half || (saving && line.endsWith(QStringLiteral("%1 / %2").arg(kRidu / 2).arg(kRidu)));
        }
    }
    ASSERT_TRUE(half) << "the run did not reach half of the save: " << seen.join(u'\n').toStdString();
    ASSERT_EQ(child.state(), QProcess::Running) << "the save finished before it could be killed";
    child.kill();  // SIGKILL
    child.waitForFinished();

    validatesAfterKill(db.path());
    EXPECT_EQ(readAfterKill(db.path(), QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog")), QStringLiteral("0"));
    EXPECT_EQ(readAfterKill(db.path(), QStringLiteral("SELECT DataDir FROM TAB_StdImport WHERE Nimi = 'Uksed'")),
              QStringLiteral("/vana/uksed.csv"));
    db.db().attach(db.params());
}

}  // namespace
