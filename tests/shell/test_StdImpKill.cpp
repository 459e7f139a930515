// wex stdimp=… killed with SIGKILL, or asked to stop with SIGTERM or SIGINT, half way through the save of
// 10,000 rows: the database validates clean, holds none of the rows and keeps the definition's old DataDir. The
// window program ends on SIGTERM with its own code.

#include "shell/WexRun.h"
#include "support/KillCheck.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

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

// A database with the door-log definition "Uksed" whose save of the second half of the rows is slow, and its
// file of kRidu rows; the run is started and followed until half of the rows are saved.
class StdImpHalfWay : public ::testing::Test {
protected:
    void SetUp() override
    {
        exec(db.db(), QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN, DataDir) VALUES "
                                     "(GEN_ID(GEN_TAB_StdImport, 1), 'Uksed', 'ilUkseSLogi', 'Text', "
                                     "'SELECT kaart, uks, aeg FROM [{file_name}]', 'F', '/vana/uksed.csv')"));
        // The second half of the rows is slow to write, so that the kill lands inside the save's transaction.
        exec(db.db(), QStringLiteral("CREATE TRIGGER TST_Aeglane FOR TAB_TsooniLog BEFORE INSERT AS "
                                     "DECLARE i INTEGER = 0; BEGIN IF (NEW.Kaart >= 'KL05000') THEN "
                                     "WHILE (i < 20000) DO i = i + 1; END"));
        const QString path = dir.filePath(QStringLiteral("uksed.csv"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kaart,uks,aeg\n");
            for (int i = 0; i < kRidu; ++i)
                file.write(QStringLiteral("KL%1,U1,2014-02-14 08:%2\n").arg(i, 5, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).toLatin1());
        }
        db.db().detach();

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
        ASSERT_EQ(child.state(), QProcess::Running) << "the save finished before it could be stopped";
    }

    // Nothing of the run stayed: no row, the definition's old DataDir, a database that validates clean.
    void expectNothingStored()
    {
        validatesAfterKill(db.path());
        EXPECT_EQ(readAfterKill(db.path(), QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog")), QStringLiteral("0"));
        EXPECT_EQ(readAfterKill(db.path(), QStringLiteral("SELECT DataDir FROM TAB_StdImport WHERE Nimi = 'Uksed'")),
                  QStringLiteral("/vana/uksed.csv"));
        db.db().attach(db.params());
    }

    TestDatabase db{TestDatabase::Content::Wex};
    QTemporaryDir dir;
    QProcess child;
    QStringList seen;
};

TEST_F(StdImpHalfWay, AKilledRunLeavesNoRowAndTheOldDataDir)
{
    child.kill();  // SIGKILL
    child.waitForFinished();
    expectNothingStored();
}

// A night job's timeout (SIGTERM) or Ctrl+C (SIGINT): the run rolls back and the program ends on its own, with
// the failure code 666 (seen as 154), within a few seconds, saying which signal stopped it.
class StdImpStopSignal : public StdImpHalfWay, public ::testing::WithParamInterface<int> {};

TEST_P(StdImpStopSignal, RollsBackAndEndsWithTheFailureCode)
{
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(pid_t(child.processId()), GetParam()), 0);
    ASSERT_TRUE(child.waitForFinished(15000)) << "the run did not end after the signal";
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the signal ended the program, not the program itself";
    EXPECT_EQ(child.exitCode(), 666 & 0xFF);
    const QString rest = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_TRUE(rest.contains(QStringLiteral("Standardimport \"Uksed\" katkestati signaaliga %1 (666): andmeid ei salvestatud.")
                                  .arg(GetParam() == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"))))
        << rest.toStdString();
    expectNothingStored();
}

INSTANTIATE_TEST_SUITE_P(Signals, StdImpStopSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(p.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// SIGTERM while the file is still being read: the read stops between its records, the run ends at once with
// the message that names the signal (not the forced end after the grace), and nothing is stored.
TEST(StdImpStopWhileReading, TheReadStopsAndTheRunNamesTheSignal)
{
    TestDatabase db{TestDatabase::Content::Wex};
    QTemporaryDir dir;
    exec(db.db(), QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN, DataDir, Schema_ini) VALUES "
                                 "(GEN_ID(GEN_TAB_StdImport, 1), 'Uksed', 'ilUkseSLogi', 'Text', "
                                 "'SELECT kaart, uks, aeg FROM [{file_name}]', 'F', '/vana/uksed.csv', "
                                 "'Format=CSVDelimited' || ASCII_CHAR(10) || 'Col1=kaart Text' || ASCII_CHAR(10) || "
                                 "'Col2=uks Text' || ASCII_CHAR(10) || 'Col3=aeg DateTime')"));
    const QString path = dir.filePath(QStringLiteral("uksed.csv"));
    {
        // Two million lines: seconds of reading.
        QByteArray text = "kaart,uks,aeg\n";
        const QByteArray line = "KR00001,U1,2014-02-14 08:30:00\n";
        text.reserve(line.size() * 2'000'000 + 20);
        for (int i = 0; i < 2'000'000; ++i)
            text += line;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    db.db().detach();
    QProcessEnvironment env = jobEnvironment();
    // The run's trace note says when the source is opened and read.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("wex.stdimport*.debug=true"));
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    startWex(child, {QStringLiteral("db=") + db.path(), QStringLiteral("usr=DOROROZO"), QStringLiteral("stdimp=Uksed:") + path,
                     QStringLiteral("ini=") + dir.filePath(QStringLiteral("wex.ini"))},
             env);
    ASSERT_TRUE(child.waitForStarted());
    child.setReadChannel(QProcess::StandardError);
    QStringList seen;
    bool reading = false;
    while (!reading && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(300000))
            break;
        while (child.canReadLine()) {
            seen << QString::fromLocal8Bit(child.readLine()).trimmed();
            reading = reading || seen.last().contains(QStringLiteral("driver"));
        }
    }
    ASSERT_TRUE(reading) << seen.join(u'\n').toStdString();
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGTERM), 0);
    ASSERT_TRUE(child.waitForFinished(15000)) << "the run did not end after the signal";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 666 & 0xFF);
    const QString rest = seen.join(u'\n') + QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_TRUE(rest.contains(QStringLiteral("Standardimport \"Uksed\" katkestati signaaliga SIGTERM (666): andmeid ei salvestatud.")))
        << rest.toStdString();
    // Stopped in the read: neither the forced end nor the rows' check came.
    EXPECT_FALSE(rest.contains(QStringLiteral("töö ei peatunud"))) << rest.toStdString();
    EXPECT_FALSE(rest.contains(QStringLiteral("Andmete kontroll"))) << rest.toStdString();
    validatesAfterKill(db.path());
    EXPECT_EQ(readAfterKill(db.path(), QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog")), QStringLiteral("0"));
    EXPECT_EQ(readAfterKill(db.path(), QStringLiteral("SELECT DataDir FROM TAB_StdImport WHERE Nimi = 'Uksed'")),
              QStringLiteral("/vana/uksed.csv"));
    db.db().attach(db.params());
}

// The window program asked to stop (a logout script, a desktop session ending): it leaves its loop and ends with
// 128 and the signal's number, not by the signal.
TEST(WexStopSignal, TheWindowProgramEndsWithItsOwnCode)
{
    TestDatabase db(TestDatabase::Content::Wex);
    QTemporaryDir dir;
    db.db().detach();
    QProcess child;
    QProcessEnvironment env = jobEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    startWex(child, {QStringLiteral("db=") + db.path(), QStringLiteral("usr=DOROROZO"),
                     QStringLiteral("ini=") + dir.filePath(QStringLiteral("wex.ini"))},
             env);
    ASSERT_TRUE(child.waitForStarted());
    // Logged in and showing its window by then.
    EXPECT_FALSE(child.waitForFinished(4000)) << QString::fromLocal8Bit(child.readAllStandardError()).toStdString();
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGTERM), 0);
    ASSERT_TRUE(child.waitForFinished(15000)) << "the program did not end after SIGTERM";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 128 + SIGTERM);
    db.db().attach(db.params());
}

}  // namespace
