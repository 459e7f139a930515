#include "shell/WexdbRun.h"

#include <QFile>
#include <QTemporaryDir>

using wextest::folderEntries;
using wextest::runWexdb;
using wextest::structureVersion;

namespace {

TEST(Wexdb, CreateShowsThePathAsTypedAndLeavesOnlyTheDatabase)
{
    QTemporaryDir dir;
    // "%2" in a path must not take the place of the version number in the message.
    const QString path = dir.filePath(QStringLiteral("x%2y.fdb"));
    const wextest::WexdbResult r = runWexdb({QStringLiteral("create"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Loon andmebaasi %1 (struktuuri versioon 149)...\n").arg(path)))
        << r.out.toStdString();
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("x%2y.fdb")});
    EXPECT_EQ(structureVersion(path), QStringLiteral("149"));
}

TEST(Wexdb, AnExistingDatabaseIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wex.fdb"));
    ASSERT_EQ(runWexdb({QStringLiteral("create"), path}).exitCode, 0);
    const wextest::WexdbResult again = runWexdb({QStringLiteral("create"), path});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("on juba olemas"))) << again.err.toStdString();
    EXPECT_EQ(structureVersion(path), QStringLiteral("149"));
}

TEST(Wexdb, APartFileLeftByAKilledRunDoesNotBlockTheNextCreate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wex.fdb"));
    // What a killed run may leave: a part file that is no database (the killed runs themselves, with their
    // stale locks, are the slow test's work).
    QFile part(path + QStringLiteral(".creating"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray(4096, '\x5A'));
    part.close();

    const wextest::WexdbResult r = runWexdb({QStringLiteral("create"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(structureVersion(path), QStringLiteral("149"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("wex.fdb")});
}

}  // namespace
