// wexdb as a user runs it: arguments, exit code and texts on stdout and stderr, and what a create leaves.

#include "shell/WexdbRun.h"

#include "shell/DemoBuild.h"
#include "store/DBCreate.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

using wextest::folderEntries;
using wextest::runWexdb;
using wextest::structureVersion;

namespace {

// Compared in full with stderr, line breaks included, so a change to the program's help text has
// to be repeated here. The range 12..20000 also appears in the size error below.
const QString Usage = QStringLiteral(
    "Kasutus: wexdb create ANDMEBAAS [--demo [--size N]] [--user NIMI] [--password-env MUUTUJA]\n"
    "  ANDMEBAAS: faili tee (sisseehitatud mootor) või host:tee Firebirdi serveris.\n"
    "  --demo: näidisorganisatsioon \"Näidis OÜ\", N töötajat (vaikimisi 200, 12..20000).\n"
    "  Parool loetakse keskkonnamuutujast (vaikimisi ISC_PASSWORD), mitte käsurealt; serveris\n"
    "  loodavate näidiskasutajate DEMO ja VAATLEJA parool muutujast WEX_DEMO_PASSWORD.\n");

struct UsageCase {
    const char* name;
    QStringList args;  // "{db}" stands for a path in a fresh folder
};

// googletest finds this function by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. A failing case is then printed by its name instead of as raw bytes.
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
    // Works on a copy of the case's list, since GetParam() returns a const reference. Lists
    // without the placeholder pass through unchanged.
    args.replaceInStrings(QStringLiteral("{db}"), path);
    const wextest::WexdbResult r = runWexdb(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, Usage);
    EXPECT_EQ(r.out, QString());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Each case is meant to have one thing wrong: SizeWithoutDemo gives the acceptable number 20, so
// only the absent --demo can be the reason for refusal. The last argument turns the case name into
// the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WexdbUsage,
    ::testing::Values(UsageCase{"None", {}}, UsageCase{"CommandOnly", {"create"}},
                      UsageCase{"OtherCommand", {"drop", "{db}"}}, UsageCase{"UnknownOption", {"create", "{db}", "--force"}},
                      UsageCase{"UserWithoutName", {"create", "{db}", "--user"}},
                      UsageCase{"PasswordEnvWithoutName", {"create", "{db}", "--password-env"}},
                      UsageCase{"SizeWithoutDemo", {"create", "{db}", "--size", "20"}},
                      UsageCase{"SizeNotANumber", {"create", "{db}", "--demo", "--size", "kaks"}},
                      UsageCase{"SizeWithoutNumber", {"create", "{db}", "--demo", "--size"}}),
    [](const ::testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

TEST(Wexdb, ADemoSizeOutOfRangeIsRefusedWithItsRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wex.fdb"));
    // 11 is one below the lower limit of 12, so a comparison that is off by one would let it
    // through.
    const wextest::WexdbResult r = runWexdb({QStringLiteral("create"), path, QStringLiteral("--demo"), QStringLiteral("--size"),
                                             QStringLiteral("11")});
    EXPECT_EQ(r.exitCode, 2);
    // The specific reason comes first and the usage follows it. The refusal over the missing demo
    // password below prints its reason alone.
    EXPECT_EQ(r.err, QStringLiteral("Töötajate arv peab olema vahemikus 12..20000 (on 11)!\n") + Usage);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(Wexdb, ADemoOnAServerWithoutItsUsersPasswordIsRefusedBeforeConnecting)
{
    // The variable may be set where the tests run, and then the refusal would not occur. The test
    // does not put it back, so it stays unset for later tests in this process.
    qunsetenv("WEX_DEMO_PASSWORD");
    const wextest::WexdbResult r = runWexdb({QStringLiteral("create"), QStringLiteral("localhost:/tmp/wex-demo-ei.fdb"),
                                             QStringLiteral("--demo")});
    EXPECT_EQ(r.exitCode, 2);
    // The whole of stderr is compared, so a connection error in place of this text, or added to
    // it, would fail the test. That is what shows the check comes before any connection.
    EXPECT_EQ(r.err, QStringLiteral("Serveris loodavate näidiskasutajate parool puudub (keskkonnamuutuja WEX_DEMO_PASSWORD)!\n"));
    EXPECT_EQ(r.out, QString());
}

// A step's line: its name in a column of 36, then its time (and statements).
QString stepName(const QString& line)
{
    // Skips two characters of indent, takes the name column and drops its padding. A name longer
    // than 36 characters would come back cut short and not match its expected text.
    return line.mid(2, 36).trimmed();
}

TEST(Wexdb, CreateDemoPrintsALineAStepAndMakesASoundDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.fdb"));
    const wextest::WexdbResult r =
        runWexdb({QStringLiteral("create"), path, QStringLiteral("--demo"), QStringLiteral("--size"), QStringLiteral("12")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // indexOf gives -1 when the heading is missing, and 0 would mean that nothing was printed
    // before it. The assertion below excludes both, so the two loops can use demoLine as the
    // border between creation and demo.
    const int demoLine = int(lines.indexOf(QStringLiteral("Loon näidisorganisatsiooni \"Näidis OÜ\" (12 töötajat)...")));
    ASSERT_GT(demoLine, 0) << r.out.toStdString();

    // The creation script: one line a section, none of its table comments.
    QStringList creation;
    for (int i = 1; i < demoLine; ++i)
        creation << stepName(lines[i]);
    // Compares names and order together: a section that is added, renamed or moved in the creation
    // script needs the same change in this list.
    EXPECT_EQ(creation, (QStringList{"Generaatorid", "Tabelid", "Arvutatud veerud", "Välisvõtmed", "Unikaalsed võtmed ja indeksid",
                                     "Erindid", "Muutmise aja trigerid", "Graafiku muudatuste logi", "Rollid ja õigused",
                                     "Algandmed", "Kasutusel tegevusliikide kaitse", "Kasutusel vahetuste kaitse",
                                     "Tööaja kalender", "Kuude lukustus",
                                     "Lepingud ja nende omanikud", "Graafiku elementide kokkuvõtted", "Graafiku vaated",
                                     "Serveri protseduuride uuendamine"}))
        << r.out.toStdString();
    // The demo: its steps with their statements, then the totals.
    QStringList demo;
    // The last two lines are the totals of the demo and of the whole run, checked separately
    // below, so the loop stops before them.
    for (int i = demoLine + 1; i < lines.size() - 2; ++i) {
        demo << stepName(lines[i]);
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral(" lauset"))) << lines[i].toStdString();
    }
    // The expected names come from the demo builder, so a new step needs no change here as long as
    // its name fits the column that stepName() cuts. The local list shares its name with the
    // namespace, but a name before "::" is looked up only among namespaces and types, so the call
    // still compiles.
    EXPECT_EQ(demo, demo::DemoSammud());
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("Näidisandmed loodud: %1 sammu, ").arg(demo::DemoSammud().size()))) << r.out.toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Andmebaas loodud ("))) << r.out.toStdString();

    // A successful run leaves just the target: a working file still in the folder would show up as
    // a second entry.
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("demo.fdb")});
    EXPECT_EQ(structureVersion(path), QString::number(wexdb::CurrentDBVersion));
    // The engine's own check of every page and record finds nothing to report.
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), path});
    // Waits up to two minutes. The result is also false when gfix could not be started, for
    // instance because it is not on the PATH, and the assertion then stops before the exit code is
    // read.
    ASSERT_TRUE(gfix.waitForFinished(120000));
    EXPECT_EQ(gfix.exitCode(), 0);
    // Both streams are joined because a report on either one counts as a finding.
    EXPECT_EQ(QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()), QString());
}

TEST(Wexdb, CreateShowsThePathAsTypedAndLeavesOnlyTheDatabase)
{
    QTemporaryDir dir;
    // "%2" in a path must not take the place of the version number in the message.
    const QString path = dir.filePath(QStringLiteral("x%2y.fdb"));
    const wextest::WexdbResult r = runWexdb({QStringLiteral("create"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The two-argument arg() fills both places in one pass. Chained calls would put the path in
    // first and then replace its own "%2" as well, so the expected text would hold the version
    // number inside the file name.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Loon andmebaasi %1 (struktuuri versioon %2)...\n").arg(path, QString::number(wexdb::CurrentDBVersion))))
        << r.out.toStdString();
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("x%2y.fdb")});
    EXPECT_EQ(structureVersion(path), QString::number(wexdb::CurrentDBVersion));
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
    // Closing flushes the bytes to disk before the other process meets the file.
    part.close();

    const wextest::WexdbResult r = runWexdb({QStringLiteral("create"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(structureVersion(path), QString::number(wexdb::CurrentDBVersion));
    // The leftover must be gone as well: the create may not succeed beside it and leave it lying
    // there.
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
    // The heading and the closing line must be two different lines. This also keeps first() and
    // last() from being called on an empty list.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QStringLiteral("Loon andmebaasi %1 (struktuuri versioon %2)...").arg(path, QString::number(wexdb::CurrentDBVersion)));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Andmebaas loodud ("))) << lines.last().toStdString();
    EXPECT_EQ(structureVersion(path), QString::number(wexdb::CurrentDBVersion));

    // The same path again: refused with the reason, the database left as it was.
    const QDateTime modified = QFileInfo(path).lastModified();
    // Size and time are taken between the two runs. The checks at the end build new QFileInfo
    // objects, because one object caches what it has read and could report the old values.
    const qint64 size = QFileInfo(path).size();
    const wextest::WexdbResult again = runWexdb({QStringLiteral("create"), path});
    // A create that fails while running exits with 1, whereas wrong arguments exit with 2.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("Andmebaasi loomine ebaõnnestus:\n"))) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("on juba olemas"))) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

}  // namespace
