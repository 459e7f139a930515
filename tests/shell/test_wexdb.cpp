// wexdb as a user runs it: arguments, exit code and texts on stdout and stderr, and what a create leaves.

#include "shell/WexdbRun.h"

#include "store/DBCreate.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

using wextest::folderEntries;
using wextest::runWexdb;
using wextest::structureVersion;

namespace {

const QString Usage = QStringLiteral(
    "Kasutus: wexdb create ANDMEBAAS [--user NIMI] [--password-env MUUTUJA]\n"
    "  ANDMEBAAS: faili tee (sisseehitatud mootor) või host:tee Firebirdi serveris.\n"
    "  Parool loetakse keskkonnamuutujast (vaikimisi ISC_PASSWORD), mitte käsurealt.\n");

struct UsageCase {
    const char* name;
    QStringList args;  // "{db}" stands for a path in a fresh folder
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class WexdbUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(WexdbUsage, PrintsTheUsageExitsWith2AndCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wex.fdb"));
    QStringList args = GetParam().args;
    args.replaceInStrings(QStringLiteral("{db}"), path);
    const wextest::WexdbResult r = runWexdb(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, Usage);
    EXPECT_EQ(r.out, QString());
    EXPECT_FALSE(QFileInfo::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WexdbUsage,
    ::testing::Values(UsageCase{"None", {}}, UsageCase{"CommandOnly", {"create"}},
                      UsageCase{"OtherCommand", {"drop", "{db}"}}, UsageCase{"UnknownOption", {"create", "{db}", "--force"}},
                      UsageCase{"UserWithoutName", {"create", "{db}", "--user"}},
                      UsageCase{"PasswordEnvWithoutName", {"create", "{db}", "--password-env"}}),
    [](const ::testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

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

TEST(Wexdb, CreatesADatabaseAndRefusesToOverwriteIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uus.fdb"));
    const wextest::WexdbResult made = runWexdb({QStringLiteral("create"), path});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.err, QString());
    const QStringList lines = made.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QStringLiteral("Loon andmebaasi %1 (struktuuri versioon %2)...").arg(path, QString::number(wexdb::CurrentDBVersion)));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Andmebaas loodud ("))) << lines.last().toStdString();
    EXPECT_EQ(structureVersion(path), QString::number(wexdb::CurrentDBVersion));

    // The same path again: refused with the reason, the database left as it was.
    const QDateTime modified = QFileInfo(path).lastModified();
    const qint64 size = QFileInfo(path).size();
    const wextest::WexdbResult again = runWexdb({QStringLiteral("create"), path});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("Andmebaasi loomine ebaõnnestus:\n"))) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("on juba olemas"))) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

}  // namespace
