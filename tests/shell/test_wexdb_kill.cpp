#include "shell/WexdbRun.h"

#include <QFileInfo>
#include <QTemporaryDir>

using wextest::folderEntries;
using wextest::runWexdb;
using wextest::structureVersion;

namespace {

// Kills "wexdb create" with SIGKILL after the given number of progress lines.
class KilledCreate : public ::testing::TestWithParam<int> {};

TEST_P(KilledCreate, LeavesNoTargetAndTheNextCreateFinishes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wex.fdb"));
    QProcess p;
    p.start(QStringLiteral(WEXDB_PATH), {QStringLiteral("create"), path});
    ASSERT_TRUE(p.waitForStarted());
    int lines = 0;
    while (lines < GetParam() && p.state() == QProcess::Running) {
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
    const wextest::WexdbResult r = runWexdb({QStringLiteral("create"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(structureVersion(path), QStringLiteral("149"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("wex.fdb")});
}

INSTANTIATE_TEST_SUITE_P(ProgressLines, KilledCreate, ::testing::Values(1, 15, 30, 45, 60, 70));

}  // namespace
