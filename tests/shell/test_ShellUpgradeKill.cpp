// A structure upgrade killed at each step's end, between the steps and inside them (the backup, a step's
// script, the structure step, the closing server script): the next upgrade completes it, and the database
// then has what a new one has. Each case is an entry of its own; the upgrade runs in a child process, this
// program run again with the database named in the environment.

#include "StructureFixture.h"

#include "shell/DBUpgrade.h"

#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"
#include "support/KillCheck.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>

using namespace wextest;

namespace {

const char* const ChildDatabase = "WEX_UPGRADE_CHILD_DB";
const char* const AlreadyCurrent = "the database is already at the current version";

// The upgrade DOROROZO runs at the login from the database's structure version, without its dialog: the
// process the cases kill.
TEST(UpgradeChild, RunsTheUpgradeAndPrintsItsProgress)
{
    const QString path = qEnvironmentVariable(ChildDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "the kill cases run this in a process of its own";
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(path));
    ASSERT_TRUE(dm->Login(QStringLiteral("DOROROZO"), QString(), QString()));
    int from = 0;
    {
        fb::ConnectParams params;
        params.database = path;
        fb::Database db;
        db.attach(params);
        from = scalar(db, QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBVersioon'")).toInt();
    }
    if (from == RequiredDBVersion) {
        // The killed upgrade had stored its last version before the kill landed: nothing is left to do.
        std::printf("%s\n", AlreadyCurrent);
        std::fflush(stdout);
        return;
    }
    const std::optional<QByteArray> stream = BuildUpgradeScriptStream(from, RequiredDBVersion);
    ASSERT_TRUE(stream);
    dm->UpgradeDatabase(QString::fromUtf8(*stream), [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    });
    dm->clearCaches();
}

// Where the child is killed: the given time (1: the first) a line containing the text comes, and then after
// the delay.
struct KillPoint {
    const char* after;
    int time;
    int delayMs;
};

void PrintTo(const KillPoint& p, std::ostream* os)
{
    *os << p.after << '#' << p.time << '+' << p.delayMs << "ms";
}

class KilledUpgrade : public ::testing::TestWithParam<KillPoint> {
protected:
    static QProcess* startChild(const QString& path)
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildDatabase), path);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=UpgradeChild.RunsTheUpgradeAndPrintsItsProgress")});
        return p;
    }
};

TEST_P(KilledUpgrade, TheNextUpgradeCompletesIt)
{
    static const QStringList want = [] {
        TestDatabase fresh(TestDatabase::Content::Wex);
        return structureOf(fresh.db());
    }();
    TestDatabase target(TestDatabase::Content::Wex);
    makeOlder149(target.db());
    exec(target.db(), QStringLiteral("UPDATE SYS_ParamSys SET ParVal = '147' WHERE Name = 'DBVersioon'"));
    const QString users = scalar(target.db(), QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users"));
    target.db().detach();

    const KillPoint point = GetParam();
    {
        std::unique_ptr<QProcess> child(startChild(target.path()));
        ASSERT_TRUE(child->waitForStarted());
        QStringList lines;
        int seen = 0;
        bool found = false;
        while (!found && child->state() == QProcess::Running) {
            if (!child->canReadLine() && !child->waitForReadyRead(60000))
                break;
            while (!found && child->canReadLine()) {
                const QString line = QString::fromUtf8(child->readLine()).trimmed();
                lines << line;
                found = line.contains(QString::fromUtf8(point.after)) && ++seen == point.time;
            }
        }
        if (point.delayMs > 0)
            child->waitForFinished(point.delayMs);
        ASSERT_EQ(child->state(), QProcess::Running)
            << "the upgrade ended before it could be killed: " << lines.join(u'\n').toStdString()
            << QString::fromUtf8(child->readAllStandardError()).toStdString();
        child->kill();
        child->waitForFinished();
    }

    // The next upgrade goes through from where the killed one stopped.
    {
        std::unique_ptr<QProcess> again(startChild(target.path()));
        if (!again->waitForFinished(120000)) {
            again->kill();
            again->waitForFinished();
            FAIL() << "the next upgrade did not end: " << QString::fromUtf8(again->readAllStandardOutput()).toStdString();
        }
        const QString out = QString::fromUtf8(again->readAllStandardOutput());
        ASSERT_EQ(again->exitCode(), 0) << out.toStdString() << QString::fromUtf8(again->readAllStandardError()).toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Uuendus edukalt lõpetatud!"))
                    || out.contains(QString::fromUtf8(AlreadyCurrent)))
            << out.toStdString();
    }
    fb::Database db;
    db.attach(target.params());
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBVersioon'")), QString::number(RequiredDBVersion));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users")), users);
    const QStringList have = structureOf(db);
    EXPECT_EQ(missingFrom(have, want), QStringList()) << "lacking";
    EXPECT_EQ(missingFrom(want, have), QStringList()) << "beyond";
    // The closing server script's procedure is there and works.
    exec(db, QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)"));
    db.detach();
}

INSTANTIATE_TEST_SUITE_P(
    Points, KilledUpgrade,
    ::testing::Values(KillPoint{"Alustan andmebaasi uuendamist", 1, 0},      // during the backup
                      KillPoint{"Tabeli muutmine 147-148", 1, 0},           // inside the first step
                      KillPoint{"versioon on nüüd 148", 1, 0},              // at the first step's end
                      KillPoint{"versioon on nüüd 149", 1, 0},              // between the steps
                      KillPoint{"Struktuur 149-150", 1, 0},                 // as the structure step starts
                      KillPoint{"Lisatud", 1, 0},                           // inside it
                      KillPoint{"Lisatud", 8, 0},
                      KillPoint{"Struktuur 149-150", 1, 150},
                      KillPoint{"Struktuur 149-150", 1, 400},
                      KillPoint{"Struktuur 149-150", 1, 900},
                      KillPoint{"versioon on nüüd 150", 1, 0},              // after the structure step
                      KillPoint{"Puudumiste import 150-151", 1, 0},         // inside the last step
                      KillPoint{"Puudumiste import 150-151", 1, 100},
                      KillPoint{"Serveri protseduuride uuendamine", 1, 0}));  // after the last step, before its version

}  // namespace
