// A source's columns mapped to an importer's fields by their names and its rows fed as the importers read them:
// a time column as a clock text, a NULL as "", the first of two columns naming one field; a cancel stops at once.

#include "ImportFixture.h"
#include "support/QtPrinters.h"
#include "support/TestHelpers.h"

#include "exchange/sources/ImportSource.h"
#include "exchange/uImpDataCmn.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace sources;

namespace {

class SourceCollect : public wextest::ImportDb {
protected:
    // A text source whose schema.ini types the shift's clock columns.
    static SourceTable shifts(const QString& sql)
    {
        QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("schema.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[v.txt]\nFormat=Delimited(;)\nDateTimeFormat=hh:nn\nCol1=Vahetus Text\nCol2=Tahis Text\n"
                  "Col3=Algus DateTime\nCol4=Lopp DateTime\nCol5=Kestus Double\n");
        ini.close();
        QFile file(dir.filePath(QStringLiteral("v.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("v;t;a;l;k\nHommik;H1;08:30;;8\nÕhtu;O1;14:00;22:00;\nTühi;T1;;;\n");
        file.close();
        return ImportSource::open(QStringLiteral("Text"), dir.path())->query(sql);
    }
};

}  // namespace

TEST_F(SourceCollect, TimeColumnsReachTheShiftImporterAsClockTexts)
{
    const SourceTable table = shifts(QStringLiteral("SELECT * FROM [v.txt]"));
    const Ref<IImporditavStuff> imp = CreateImporter(ilVahetus);
    TDBFieldsArray fields;
    ASSERT_TRUE(SetupDBFields(table, imp.get(), fields));
    EXPECT_EQ(fields, (TDBFieldsArray{0, 1, 2, 3, 4}));
    CollectDataToImporter(imp.get(), table, fields, nullptr);
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Hommik", "Õhtu"}));
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("AlgMinut")), (QStringList{"510", "840"}));
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Kestus")), (QStringList{"480", "480"}));
    // The NULL start of the last row reaches the importer as "", which it refuses.
    EXPECT_EQ(tekstid(imp->GetInvalidBOs(), QStringLiteral("Name")), (QStringList{"Tühi"}));
}

TEST_F(SourceCollect, TheFirstColumnNamingAFieldWinsAndAMissingFieldIsTold)
{
    const SourceTable twice = shifts(QStringLiteral("SELECT Vahetus, Tahis, Lopp AS Algus, Algus AS alates, Lopp, Kestus FROM [v.txt]"));
    const Ref<IImporditavStuff> imp = CreateImporter(ilVahetus);
    TDBFieldsArray fields;
    ASSERT_TRUE(SetupDBFields(twice, imp.get(), fields));
    EXPECT_EQ(fields, (TDBFieldsArray{0, 1, 2, 4, 5}));

    const SourceTable missing = shifts(QStringLiteral("SELECT Vahetus, Tahis, Algus, Kestus FROM [v.txt]"));
    EXPECT_FALSE(SetupDBFields(missing, imp.get(), fields));
    EXPECT_EQ(fields, (TDBFieldsArray{0, 1, 2, -1, 3}));
}

TEST_F(SourceCollect, ACancelStopsAtOnceAndKeepsTheRowsCollected)
{
    const SourceTable table = shifts(QStringLiteral("SELECT * FROM [v.txt]"));
    const Ref<IImporditavStuff> imp = CreateImporter(ilVahetus);
    TDBFieldsArray fields;
    ASSERT_TRUE(SetupDBFields(table, imp.get(), fields));
    wextest::TKatkestaja progressor(1);
    CollectDataToImporter(imp.get(), table, fields, &progressor);
    // The cancel pressed during the first step is seen after the second row: the third is not read.
    EXPECT_EQ(progressor.samme, 1);
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Hommik", "Õhtu"}));
    EXPECT_EQ(imp->GetInvalidBOs()->GetCount(), 0);
    // The collection was ended: the marks are sized to the lists.
    EXPECT_FALSE(imp->GetIgnoreValItm(0));
}

TEST(SourceValueTexts, AreTheImportersForms)
{
    const struct {
        QVariant value;
        ColumnKind kind;
        const char* text;
    } cases[] = {
        {QVariant(), ColumnKind::Date, ""},
        {QDate(2014, 2, 14), ColumnKind::Date, "2014-02-14"},
        {QTime(8, 30), ColumnKind::Time, "08:30"},
        // Seconds go with a time that has them: two door swipes of one minute are two moments.
        {QTime(8, 30, 59), ColumnKind::Time, "08:30:59"},
        {QDateTime(QDate(2014, 2, 14), QTime(17, 45)), ColumnKind::DateTime, "2014-02-14 17:45"},
        {QDateTime(QDate(2014, 2, 14), QTime(23, 59, 59), Qt::UTC), ColumnKind::DateTime, "2014-02-14 23:59:59"},
        // What a typed column could not read reaches the importer as the file's text, whatever the column.
        {QStringLiteral("2023-02-31"), ColumnKind::Date, "2023-02-31"},
        {QStringLiteral(" 8:00 "), ColumnKind::Time, "8:00"},
        {QStringLiteral("30.03.25 02:59"), ColumnKind::DateTime, "30.03.25 02:59"},
        {QStringLiteral("NaN"), ColumnKind::Decimal, "NaN"},
        {QStringLiteral("kaks"), ColumnKind::Integer, "kaks"},
        {QStringLiteral("võib-olla"), ColumnKind::Boolean, "võib-olla"},
        {true, ColumnKind::Boolean, "True"},
        {false, ColumnKind::Boolean, "False"},
        {12.0, ColumnKind::Decimal, "12"},
        {-0.25, ColumnKind::Decimal, "-0.25"},
        {1234567.125, ColumnKind::Decimal, "1234567.125"},
        {qint64(-7), ColumnKind::Integer, "-7"},
        {QStringLiteral("  Šveits \t"), ColumnKind::Text, "Šveits"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceValueText(c.value, c.kind), QString::fromUtf8(c.text)) << c.text;
}

TEST(SourceQueryForFile, PutsTheFileNameInAndRefusesNamesThatWouldChangeTheQuery)
{
    EXPECT_EQ(QueryForFile(QStringLiteral("SELECT * FROM [{FILE_NAME}] WHERE x <> '{file_name}'"), QStringLiteral("/srv/uksed/tana.txt")),
              QStringLiteral("SELECT * FROM [tana.txt] WHERE x <> 'tana.txt'"));
    EXPECT_EQ(QueryForFile(QStringLiteral("SELECT * FROM laod"), QStringLiteral("/x/a'b.dbf")), QStringLiteral("SELECT * FROM laod"));
    for (const char* name : {"a'b.txt", "a]b.txt", "a[b.txt", "a;b.txt", "a\"b.txt", "a\tb.txt", "a`b.txt"}) {
        const QString file = QStringLiteral("/srv/") + QString::fromUtf8(name);
        EXPECT_EQ(wextest::messageOf<EAppError>([&] { QueryForFile(QStringLiteral("SELECT * FROM [{file_name}]"), file); }),
                  QStringLiteral("Faili nimi \"%1\" ei sobi päringusse.").arg(QString::fromUtf8(name)));
    }
}
