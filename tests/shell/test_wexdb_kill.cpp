#include "shell/WexdbRun.h"
#include "store/DBCreate.h"

#include <QFileInfo>
#include <QTemporaryDir>

using wextest::folderEntries;
using wextest::runWexdb;
using wextest::structureVersion;

namespace {

// Runs "wexdb create" with the arguments after the path and kills it with SIGKILL after the given number of
// progress lines; then the target is missing and the same create (with a smaller demo) finishes.
void killAfterLines(const QStringList& options, int lineCount, const QStringList& again)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wex.fdb"));
    QProcess p;
    p.start(QStringLiteral(WEXDB_PATH), QStringList{QStringLiteral("create"), path} + options);
    ASSERT_TRUE(p.waitForStarted());
    int lines = 0;
    while (lines < lineCount && p.state() == QProcess::Running) {
        if (!p.canReadLine() && !p.waitForReadyRead(30000))
            break;
        while (p.canReadLine()) {
            p.readLine();
            ++lines;
        }
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the create finished before it could be killed";
    p.kill();
    p.waitForFinished();

    EXPECT_FALSE(QFileInfo::exists(path)) << "killed after " << lines << " lines";
    const wextest::WexdbResult r = runWexdb(QStringList{QStringLiteral("create"), path} + again);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(structureVersion(path), QString::number(wexdb::CurrentDBVersion));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("wex.fdb")});
}

// The creation script prints a line a section (17).
class KilledCreate : public ::testing::TestWithParam<int> {};

TEST_P(KilledCreate, LeavesNoTargetAndTheNextCreateFinishes)
{
    killAfterLines({}, GetParam(), {});
}

INSTANTIATE_TEST_SUITE_P(ProgressLines, KilledCreate, ::testing::Values(1, 4, 9, 13, 16));

// With the demo: 18 lines of the creation, the demo's heading, then a line a step (18); killed while the
// demo's steps are running, in the middle of a step's unit of work.
class KilledDemo : public ::testing::TestWithParam<int> {};

TEST_P(KilledDemo, LeavesNoTargetAndTheNextDemoFinishes)
{
    killAfterLines({QStringLiteral("--demo"), QStringLiteral("--size"), QStringLiteral("80")}, GetParam(),
                   {QStringLiteral("--demo"), QStringLiteral("--size"), QStringLiteral("12")});
}

INSTANTIATE_TEST_SUITE_P(ProgressLines, KilledDemo, ::testing::Values(19, 24, 27, 29, 31));

}  // namespace
