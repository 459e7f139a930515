// Damaged copies of every fixture run as standard imports into a test database, freexl and libmdb through the
// helper included: 300 copies each with 1 to 16 random bytes changed or the file cut short. Each run ends with a
// result (0, or 3 when a damaged header lost a column) or with an Estonian error that names the file, never
// with a crash of the test process; a run that stores nothing leaves the tables it writes as they were.

#include "ImportFixture.h"
#include "SourceFixtures.h"
#include "support/QtPrinters.h"

#include "domain/BOStdImpDef.h"
#include "exchange/uImpDataCmn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace wextest;

namespace {

constexpr int Copies = 300;

struct MutationCase {
    const char* title;
    const char* driver;
    QString wextest::SourceFiles::*file;  // the fixture (for text and dBase: the folder)
    const char* fileName;                 // within that folder, when file is a folder
    const char* sql;                      // job titles: amet, amet_id
};

void PrintTo(const MutationCase& c, std::ostream* os) { *os << c.title; }

class StandardImportMutation : public ImportDb, public ::testing::WithParamInterface<MutationCase> {
protected:
    // What a run writes: the job titles and the definitions' files.
    static QString tables()
    {
        return scalar(QStringLiteral("SELECT (SELECT COUNT(*) || '/' || COALESCE(SUM(UID), 0) FROM TAB_Amet) || '/' || "
                                     "(SELECT LIST(COALESCE(DataDir, '-'), '|') FROM TAB_StdImport) FROM RDB$DATABASE"));
    }
};

}  // namespace

TEST_P(StandardImportMutation, EndsInAResultOrAnErrorNamingTheFileAndStoresAllOrNothing)
{
    const MutationCase& c = GetParam();
    const SourceFiles& files = sourceFiles();
    QString original = files.*(c.file);
    if (c.fileName)
        original += u'/' + QString::fromUtf8(c.fileName);
    const QByteArray bytes = readFileBytes(original);
    ASSERT_FALSE(bytes.isEmpty()) << original.toStdString();
    const QByteArray schema = readFileBytes(QFileInfo(original).dir().filePath(QStringLiteral("schema.ini")));

    const Ref<IBOStandardImport> d = OPFService->CreateNew<IBOStandardImport>();
    d->SetName(QStringLiteral("Rikutud %1").arg(QString::fromUtf8(c.title)));
    d->SetDriver(QString::fromUtf8(c.driver));
    d->SetObjekt(ilAmet);
    d->SetSQL(QString::fromUtf8(c.sql));
    d->SetFirstRowAsNames(true);
    d->Save();

    const unsigned seed = std::random_device{}();
    std::printf("mutation seed %u (WEX_MUTATION_SEED to repeat)\n", seed);
    const unsigned base = qEnvironmentVariableIsSet("WEX_MUTATION_SEED")
        ? unsigned(qEnvironmentVariableIntValue("WEX_MUTATION_SEED")) : seed;

    QTemporaryDir dir;
    int imported = 0, missing = 0;
    QStringList failed;
    for (int i = 0; i < Copies; ++i) {
        std::mt19937 random(base + unsigned(i));
        const QString folder = dir.filePath(QString::number(i));
        const QString path = writeDamagedCopy(folder, original, bytes, schema, random);
        const QString before = tables();
        TStdImportRun run;
        run.noProgressMs = 2000;
        const TStdImportResult result =
            ExecuteStandardImport({QStringLiteral("Name=") + d->GetName(), QStringLiteral("File=") + path}, run);
        if (result == sirOk) {
            ++imported;
        } else {
            if (result == sirMissingFields)
                ++missing;
            const QString& m = run.message;
            const bool namesFile = m.startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(path))
                                || m.startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(folder))
                                || m == QStringLiteral("Fail \"%1\" on importimiseks liiga suur.").arg(path);
            if (!(result == sirMissingFields || (result == sirFailed && namesFile)))
                failed << QStringLiteral("copy %1: %2 %3").arg(i).arg(int(result)).arg(m);
            if (tables() != before)
                failed << QStringLiteral("copy %1: the failed run changed the tables").arg(i);
        }
        QDir(folder).removeRecursively();
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    std::printf("%d of %d damaged copies imported, %d lost a column\n", imported, Copies, missing);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, StandardImportMutation,
    ::testing::Values(
        MutationCase{"xls", "Excel 8.0", &SourceFiles::xls, nullptr, "SELECT [Märge] AS amet, Kogus AS amet_id FROM [Andmed$]"},
        MutationCase{"xlsx", "Excel 12.0", &SourceFiles::xlsx, nullptr, "SELECT [Märge] AS amet, Kogus AS amet_id FROM [Andmed$]"},
        MutationCase{"hand_xlsx", "Excel 12.0", &SourceFiles::handXlsx, nullptr, "SELECT Nimi AS amet, NULL AS amet_id FROM [Leht1$]"},
        MutationCase{"dbf", "dBase III", &SourceFiles::dbfFolder, "laod.dbf", "SELECT NIMI AS amet, KOGUS AS amet_id FROM [{file_name}]"},
        MutationCase{"text", "Text", &SourceFiles::textFolder, "laod.txt",
                     "SELECT [Allüksuse nimi] AS amet, Kogus AS amet_id FROM [{file_name}]"},
        MutationCase{"jet3", "Access", &SourceFiles::mdbJet3, nullptr, "SELECT B AS amet, D AS amet_id FROM Table1"},
        MutationCase{"jet4", "Access", &SourceFiles::mdbJet4, nullptr, "SELECT Unicode AS amet, ID AS amet_id FROM [Table]"},
        MutationCase{"accdb", "Access", &SourceFiles::accdb, nullptr, "SELECT PROJ_NAME AS amet, PROJ_ID AS amet_id FROM MSP_PROJECTS"}),
    [](const ::testing::TestParamInfo<MutationCase>& param) { return std::string(param.param.title); });
