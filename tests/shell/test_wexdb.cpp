// wexdb as a user runs it: arguments, exit code and texts on stdout and stderr.

#include "store/DBCreate.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Finished {
    int exitCode = -1;
    QString out, err;
};

Finished wexdb(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(WEXDB_PATH), args);
    Finished r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "wexdb did not finish: " << p.errorString().toStdString();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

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
    const Finished r = wexdb(args);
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

TEST(Wexdb, CreatesADatabaseAndRefusesToOverwriteIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uus.fdb"));
    const Finished made = wexdb({QStringLiteral("create"), path});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.err, QString());
    const QStringList lines = made.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QStringLiteral("Loon andmebaasi %1 (struktuuri versioon %2)...").arg(path).arg(wexdb::CurrentDBVersion));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Andmebaas loodud ("))) << lines.last().toStdString();
    {
        fb::Database db;
        fb::ConnectParams params;
        params.database = path;
        db.attach(params);
        EXPECT_EQ(wextest::scalar(db, QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBVersioon'")),
                  QString::number(wexdb::CurrentDBVersion));
        db.detach();
    }

    // The same path again: refused with the reason, the database left as it was.
    const QDateTime modified = QFileInfo(path).lastModified();
    const qint64 size = QFileInfo(path).size();
    const Finished again = wexdb({QStringLiteral("create"), path});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("Andmebaasi loomine ebaõnnestus:\n"))) << again.err.toStdString();
    EXPECT_GT(again.err.size(), QStringLiteral("Andmebaasi loomine ebaõnnestus:\n").size() + 1);  // the engine's reason
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

}  // namespace
