// The one way exports write their files: a new file beside the target renamed over the name, whatever stood
// there (nothing, a regular file, a symbolic link), the mode of a replaced file kept, and every failure leaving
// the older file as it was and no part file behind.

#include "opf/AppError.h"
#include "opf/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// The mode a file made now gets: 0666 less the umask.
mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Nothing but the expected names in the folder (no part file of a write left behind).
QStringList names(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct ReplaceCase {
    const char* what;
    // What stands at the name before: made in the folder, the target "out.txt".
    std::function<void(const QString& folder)> before;
    mode_t mode;  // 0: a new file's
};

class FileReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(FileReplace, TheNameGetsANewRegularFileWithTheContent)
{
    const ReplaceCase c = GetParam();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.txt"));
    c.before(dir.path());
    ReplaceFile(target, "uus sisu");
    EXPECT_EQ(readAll(target), QByteArray("uus sisu"));
    const mode_t mode = modeOf(target);
    EXPECT_TRUE(S_ISREG(mode)) << "not a regular file";
    EXPECT_EQ(mode & 07777, c.mode ? c.mode : newFileMode()) << std::oct << (mode & 07777);
    // The file a link pointed to is left as it was.
    if (QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere.txt")))) {
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("elsewhere.txt"))), QByteArray("kellegi teise fail"));
    }
    QStringList expected{QStringLiteral("out.txt")};
    if (QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere.txt"))))
        expected.prepend(QStringLiteral("elsewhere.txt"));
    EXPECT_EQ(names(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FileReplace,
    ::testing::Values(
        ReplaceCase{"nothing", [](const QString&) {}, 0},
        ReplaceCase{"a regular file keeps its mode",
                    [](const QString& f) {
                        write(f + QStringLiteral("/out.txt"), "vana");
                        chmod(QFile::encodeName(f + QStringLiteral("/out.txt")).constData(), 0640);
                    },
                    0640},
        ReplaceCase{"a link is replaced, not written through",
                    [](const QString& f) {
                        write(f + QStringLiteral("/elsewhere.txt"), "kellegi teise fail");
                        chmod(QFile::encodeName(f + QStringLiteral("/elsewhere.txt")).constData(), 0604);
                        QFile::link(f + QStringLiteral("/elsewhere.txt"), f + QStringLiteral("/out.txt"));
                    },
                    0},
        ReplaceCase{"a dangling link",
                    [](const QString& f) { QFile::link(f + QStringLiteral("/nowhere.txt"), f + QStringLiteral("/out.txt")); }, 0}),
    [](const ::testing::TestParamInfo<ReplaceCase>& param) { return std::to_string(param.index); });

TEST(FileReplaceRefused, AFailureLeavesTheOlderFileAndNoPartFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.txt"));
    write(target, "vana");
    chmod(QFile::encodeName(target).constData(), 0444);
    // The superuser writes any file: the first case is for other users.
    const bool readOnly = access(QFile::encodeName(target).constData(), W_OK) != 0;
    const struct {
        const char* what;
        QString name;
        std::function<void(const QString&)> run;
    } cases[] = {
        {"a file the user may not write", target, [](const QString& n) { ReplaceFile(n, "uus"); }},
        {"a folder", dir.path(), [](const QString& n) { ReplaceFile(n, "uus"); }},
        {"a missing folder", dir.filePath(QStringLiteral("puudub/out.txt")), [](const QString& n) { ReplaceFile(n, "uus"); }},
        {"a writer that fails", dir.filePath(QStringLiteral("teine.txt")),
         [](const QString& n) { ReplaceFileWith(n, [](const QString&) -> bool { throw EAppError(QStringLiteral("katki")); }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.name == target && !readOnly)
            continue;
        try {
            c.run(c.name);
            if (qstrcmp(c.what, "a writer that fails") != 0)
                ADD_FAILURE() << "no error";
        } catch (const EAppError& e) {
            if (qstrcmp(c.what, "a writer that fails") != 0) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Faili \"%1\" ei saa kirjutada: ").arg(c.name)))
                    << e.message().toStdString();
            }
        }
        EXPECT_EQ(readAll(target), QByteArray("vana"));
        EXPECT_EQ(names(dir.path()), QStringList{QStringLiteral("out.txt")});
    }
}

TEST(FileReplaceWriter, AWriterWritesByPathAndFalseKeepsTheOlderFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("tabel.xlsx"));
    write(target, "vana");
    chmod(QFile::encodeName(target).constData(), 0600);
    QString written;
    EXPECT_FALSE(ReplaceFileWith(target, [&](const QString& path) {
        write(path, "pooleli");
        return false;
    }));
    EXPECT_EQ(readAll(target), QByteArray("vana"));
    EXPECT_EQ(names(dir.path()), QStringList{QStringLiteral("tabel.xlsx")});
    // A library that makes its file anew by the path: the older file's mode is kept all the same.
    EXPECT_TRUE(ReplaceFileWith(target, [&](const QString& path) {
        written = path;
        QFile::remove(path);
        write(path, "uus");
        return true;
    }));
    EXPECT_NE(written, target);
    EXPECT_EQ(QFileInfo(written).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(readAll(target), QByteArray("uus"));
    EXPECT_EQ(modeOf(target) & 07777, mode_t(0600));
    EXPECT_EQ(names(dir.path()), QStringList{QStringLiteral("tabel.xlsx")});
}

TEST(FileReplaceSuffix, ANameWithoutASuffixGetsTheKinds)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"/tmp/WEX202403", "/tmp/WEX202403.csv"},
        {"/tmp/tunnid.csv", "/tmp/tunnid.csv"},
        {"/tmp/tunnid.txt", "/tmp/tunnid.txt"},
        {"/tmp/kaust.d/tunnid", "/tmp/kaust.d/tunnid.csv"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithDefaultSuffix(QString::fromLatin1(c.name), QStringLiteral("csv")), QString::fromLatin1(c.expected)) << c.name;
}

}  // namespace
