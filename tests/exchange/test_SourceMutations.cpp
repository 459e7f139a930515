// Every reader, freexl and libmdb through the helper included, on damaged copies of its fixture: 300 copies each
// with 1 to 16 random bytes changed or the file cut short. Each read ends in a table or in an Estonian error that
// names the file, never in a crash of the test process or a wait longer than the no-progress limit.

#include "SourceFixtures.h"
#include "support/QtPrinters.h"

#include "exchange/sources/ImportSource.h"
#include "opf/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

using namespace sources;

namespace {

// The index of a copy also names its folder and is added to the base seed, so a copy is identified
// by its number alone.
constexpr int Copies = 300;
constexpr int Workers = 4;

// The fixture is held as a pointer to member because the parameters are built at registration; the
// paths themselves are looked up only when the test body runs.
struct MutationCase {
    const char* title;
    const char* driver;
    QString wextest::SourceFiles::*file;  // the fixture (for text: the folder's laod.txt, for dBase: laod.dbf)
    const char* fileName;                 // within that folder, when file is a folder
    const char* table;
};

// GoogleTest finds this by argument-dependent lookup and prints the title in place of the struct's
// raw bytes.
void PrintTo(const MutationCase& c, std::ostream* os) { *os << c.title; }

class SourceMutation : public ::testing::TestWithParam<MutationCase> {};

}  // namespace

TEST_P(SourceMutation, EndsInATableOrAnErrorNamingTheFile)
{
    const MutationCase& c = GetParam();
    const wextest::SourceFiles& files = wextest::sourceFiles();
    QString original = files.*(c.file);
    if (c.fileName)
        original += u'/' + QString::fromUtf8(c.fileName);
    const QByteArray bytes = wextest::readFileBytes(original);
    ASSERT_FALSE(bytes.isEmpty()) << original.toStdString();
    const QByteArray schema = wextest::readFileBytes(QFileInfo(original).dir().filePath(QStringLiteral("schema.ini")));

    const unsigned seed = std::random_device{}();
    std::printf("mutation seed %u (WEX_MUTATION_SEED to repeat)\n", seed);
    const unsigned base = qEnvironmentVariableIsSet("WEX_MUTATION_SEED")
        ? unsigned(qEnvironmentVariableIntValue("WEX_MUTATION_SEED")) : seed;

    QTemporaryDir dir;
    std::atomic<int> next{0};
    std::atomic<int> tables{0};
    std::mutex failures;
    QStringList failed;
    // The threads share this lambda and its captures by reference, so they must be joined before
    // those locals go away.
    auto work = [&] {
        // Each fetch hands out a distinct index, so no copy is done twice or skipped. Every worker
        // stops on its first index of 300 or more, which leaves the counter at 304 with four
        // workers.
        for (int i = next++; i < Copies; i = next++) {
            // Seeding by copy, not by worker, keeps the damage independent of thread scheduling:
            // with base 1000, copy 7 is always made from seed 1007.
            std::mt19937 random(base + unsigned(i));
            const QString folder = dir.filePath(QString::number(i));
            const QString path = wextest::writeDamagedCopy(folder, original, bytes, schema, random);
            SourceOptions options;
            options.noProgressMs = 2000;
            // Folder sources are opened by their folder and the others by the damaged file itself,
            // which is why an error below may name either.
            const QString database = c.fileName ? folder : path;
            // Only EAppError counts as a proper refusal. Another exception type would leave the
            // thread function and terminate the whole process.
            try {
                auto source = ImportSource::open(QString::fromUtf8(c.driver), database, options);
                source->readTable(QString::fromUtf8(c.table));
                ++tables;
            } catch (const EAppError& e) {
                const QString m = e.message();
                if (!m.startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(path))
                    && !m.startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(database))
                    && m != QStringLiteral("Fail \"%1\" on importimiseks liiga suur.").arg(path)) {
                    // QStringList is not safe for concurrent writes; the table counter is atomic
                    // and needs no lock.
                    const std::lock_guard lock(failures);
                    failed << QStringLiteral("copy %1: %2").arg(i).arg(m);
                }
            }
            // The source went out of scope with the try block, so the folder is removed after the
            // reader is done with it.
            QDir(folder).removeRecursively();
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    // After the joins no worker is left, so the list is read without the lock.
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    std::printf("%d of %d damaged copies still gave a table\n", tables.load(), Copies);
}

// The title becomes the last part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, SourceMutation,
    ::testing::Values(
        MutationCase{"xls", "Excel 8.0", &wextest::SourceFiles::xls, nullptr, "Andmed$"},
        MutationCase{"xlsx", "Excel 12.0", &wextest::SourceFiles::xlsx, nullptr, "Andmed$"},
        MutationCase{"hand_xlsx", "Excel 12.0", &wextest::SourceFiles::handXlsx, nullptr, "Leht1$"},
        MutationCase{"dbf", "dBase III", &wextest::SourceFiles::dbfFolder, "laod.dbf", "laod"},
        MutationCase{"text", "Text", &wextest::SourceFiles::textFolder, "laod.txt", "laod.txt"},
        MutationCase{"jet3", "Access", &wextest::SourceFiles::mdbJet3, nullptr, "Table1"},
        MutationCase{"jet4", "Access", &wextest::SourceFiles::mdbJet4, nullptr, "Table"},
        MutationCase{"accdb", "Access", &wextest::SourceFiles::accdb, nullptr, "MSP_PROJECTS"}),
    [](const ::testing::TestParamInfo<MutationCase>& param) { return std::string(param.param.title); });
