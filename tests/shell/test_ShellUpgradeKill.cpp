// A structure upgrade killed at each step's end, between the steps and inside them (the backup, a step's
// script, the structure step, the closing server script, the commit of a new table): the next upgrade
// completes it, the database then has what a new one has, and it sweeps. Each case is an entry of its own;
// the upgrade runs in a child process, this program run again with the database named in the environment.

#include "StructureFixture.h"

#include "shell/DBUpgrade.h"

#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"
#include "support/KillCheck.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

// The child's page writes, counted down once armed: the child kills itself in place of the last one, so that
// the kill lands at a chosen write inside the engine's commit. The engine is loaded as a plugin and finds this
// function first (the program exports its symbols).
static std::atomic<int> writesBeforeKill{0};

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset)
{
    using Write = ssize_t (*)(int, const void*, size_t, off64_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
    if (writesBeforeKill.load() > 0 && writesBeforeKill.fetch_sub(1) == 1)
        std::raise(SIGKILL);
    return real(fd, buf, count, offset);
}

using namespace wextest;

namespace {

const char* const ChildDatabase = "WEX_UPGRADE_CHILD_DB";
// "<text>\n<time>\n<writes>": the child kills itself at the writes-th page write after the time-th line
// holding the text.
const char* const ChildKill = "WEX_UPGRADE_CHILD_KILL";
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
    const QStringList kill = qEnvironmentVariable(ChildKill).split(u'\n');
    int seen = 0;
    dm->UpgradeDatabase(QString::fromUtf8(*stream), [&](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        if (kill.size() == 3 && line.contains(kill[0]) && ++seen == kill[1].toInt())
            writesBeforeKill = kill[2].toInt();
    });
    dm->clearCaches();
}

// Where the child is killed: the given time (1: the first) a line containing the text comes, and then after
// the delay; or, given writes, by the child itself in place of its writes-th page write after that line.
struct KillPoint {
    const char* after;
    int time;
    int delayMs;
    int writes = 0;
};

void PrintTo(const KillPoint& p, std::ostream* os)
{
    *os << p.after << '#' << p.time << '+' << p.delayMs << "ms";
    if (p.writes > 0)
        *os << " write " << p.writes;
}

class KilledUpgrade : public ::testing::TestWithParam<KillPoint> {
protected:
    static QProcess* startChild(const QString& path, const QString& kill = {})
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildDatabase), path);
        if (!kill.isEmpty())
            env.insert(QString::fromLatin1(ChildKill), kill);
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
    if (point.writes > 0) {
        std::unique_ptr<QProcess> child(
            startChild(target.path(), QStringLiteral("%1\n%2\n%3").arg(QString::fromUtf8(point.after)).arg(point.time).arg(point.writes)));
        ASSERT_TRUE(child->waitForStarted());
        ASSERT_TRUE(child->waitForFinished(120000));
        ASSERT_EQ(child->exitStatus(), QProcess::CrashExit)
            << "the upgrade ended before it could be killed: " << QString::fromUtf8(child->readAllStandardOutput()).toStdString()
            << QString::fromUtf8(child->readAllStandardError()).toStdString();
    } else {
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
    if (point.writes > 0) {
        EXPECT_NE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'WEX_NUMBER_'")),
                  QStringLiteral("0"))
            << "the kill did not land where a table's number is left behind";
    }
    const QStringList have = structureOf(db);
    EXPECT_EQ(missingFrom(have, want), QStringList()) << "lacking";
    EXPECT_EQ(missingFrom(want, have), QStringList()) << "beyond";
    // The closing server script's procedure is there and works.
    exec(db, QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)"));
    db.detach();
    // Whatever the kill left, the database sweeps; one that does not is kept to be looked at.
    const ::testing::AssertionResult swept = sweepsWithin(target.path(), 60);
    if (!swept) {
        const QString kept = QDir(QDir::tempPath()).filePath(QStringLiteral("wex-unswept-%1.fdb").arg(QCoreApplication::applicationPid()));
        QFile::remove(kept);
        QFile::copy(target.path(), kept);
        ADD_FAILURE() << swept.message() << "; the database is kept as " << kept.toStdString();
    }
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
                      KillPoint{"Serveri protseduuride uuendamine", 1, 0},
                      // inside the commit of the first new table, where its pages and their rows are written
                      KillPoint{"Lisatud tabel", 1, 0, 5},
                      KillPoint{"Lisatud tabel", 1, 0, 10},
                      KillPoint{"Lisatud tabel", 1, 0, 20},
                      KillPoint{"Lisatud tabel", 1, 0, 30}));  // after the last step, before its version

}  // namespace
