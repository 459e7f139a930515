// The CSV page's layout of a delimited file: the widest line, the header row found from it upward by the names
// the importer knows, one field per column, forced values, and the rows fed to a real importer.

#include "ImportFixture.h"
#include "support/QtPrinters.h"

#include "exchange/CSVImportLayout.h"
#include "opf/AppError.h"

#include <gtest/gtest.h>

namespace {

using wextest::TKatkestaja;

class CSVImportLayout : public wextest::ImportDb {
protected:
    // The file's text of the lines, each ended by a line break.
    static QString text(const QStringList& lines) { return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n'; }

    // Every column's field, left to right.
    static QList<int> map(const TCSVImportLayout& layout)
    {
        QList<int> fields;
        for (int c = 0; c < layout.ColumnCount(); ++c)
            fields << layout.FieldOfColumn(c);
        return fields;
    }
};

struct HeaderCase {
    const char* name;
    int liik;
    QStringList lines;
    QChar separator;
    int columns;
    int widest;
    int header;  // -1: none
    QList<int> map;
};

TEST_F(CSVImportLayout, TheHeaderIsFoundFromTheWidestLineUpward)
{
    const QList<HeaderCase> cases{
        {"semicolon header", ilAllyksus, {"Allüksuse nimi;Allüksuse kood", "Ladu;L1", "Kontor;K1"}, u';', 2, 0, 0, {0, 1}},
        // The same file split at commas is one column whose header names nothing.
        {"the wrong separator", ilAllyksus, {"Allüksuse nimi;Allüksuse kood", "Ladu;L1"}, u',', 1, 0, -1, {-1}},
        {"no header", ilAllyksus, {"Ladu;L1", "Kontor;K1"}, u';', 2, 0, -1, {-1, -1}},
        // A title over the header; the widest line is a data row below it.
        {"a title above", ilAllyksus, {"Allüksused", "Allüksuse kood;Allüksuse nimi", "Ladu;L1;x"}, u';', 3, 2, 1, {1, 0, -1}},
        // Only lines up to the widest are tried.
        {"a header under the widest line", ilAllyksus, {"a;b;c", "Allüksuse nimi;Allüksuse kood"}, u';', 3, 0, -1, {-1, -1, -1}},
        // Two columns naming one field: the leftmost keeps it.
        {"a field named twice", ilAllyksus, {"Allüksus;Allüksuse nimi;Allüksuse kood", "a;b;c"}, u';', 3, 0, 0, {0, -1, 1}},
        // Four fields need more than one recognised name.
        {"one name of four", ilTootaja, {"Eesnimi;Vanus", "Mari;40"}, u';', 2, 0, -1, {-1, -1}},
        {"two names of four", ilTootaja, {"Perenimi;Vanus;Eesnimi", "Tamm;40;Mari"}, u';', 3, 0, 0, {1, -1, 0}},
        {"quoted and tabbed", ilAllyksus, {"\"Allüksuse nimi\"\t\"Allüksuse kood\"", "\"Ladu\tüks\"\tL1"}, u'\t', 2, 0, 0, {0, 1}},
        {"blanks", ilAllyksus, {"allyksus yksuse_id", "Ladu L1"}, u' ', 2, 0, 0, {0, 1}},
        {"an empty file", ilAllyksus, {}, u',', 0, 0, -1, {}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<IImporditavStuff> imp = CreateImporter(c.liik);
        TCSVImportLayout layout;
        layout.Reset(text(c.lines), imp.get());
        layout.SetSeparator(c.separator);
        EXPECT_EQ(layout.ColumnCount(), c.columns);
        EXPECT_EQ(layout.WidestLine(), c.widest);
        EXPECT_EQ(layout.HeaderLine(), c.header);
        EXPECT_EQ(layout.FirstDataLine(), c.header + 1);
        EXPECT_EQ(map(layout), c.map);
        EXPECT_EQ(layout.AnyColumnMapped(), c.map.contains(0) || c.map.contains(1));
    }
}

TEST_F(CSVImportLayout, AFieldFeedsOneColumnAndANewSeparatorStartsAgain)
{
    const Ref<IImporditavStuff> imp = CreateImporter(ilAllyksus);
    TCSVImportLayout layout;
    layout.Reset(text({"Allüksuse nimi;Allüksuse kood;Märkus", "Ladu;L1;x"}), imp.get());
    EXPECT_EQ(layout.Separator(), u',');
    EXPECT_EQ(layout.ColumnCount(), 1);
    layout.SetSeparator(u';');
    ASSERT_EQ(map(layout), (QList<int>{0, 1, -1}));

    // The code moves to the third column; the second is left without a field.
    layout.MapColumn(2, 1);
    EXPECT_EQ(map(layout), (QList<int>{0, -1, 1}));
    EXPECT_EQ(layout.ColumnOfField(1), 2);
    layout.MapColumn(0, -1);
    EXPECT_EQ(map(layout), (QList<int>{-1, -1, 1}));
    EXPECT_EQ(layout.ColumnOfField(0), -1);
    // A field the importer does not have maps nothing.
    layout.MapColumn(1, 7);
    EXPECT_EQ(map(layout), (QList<int>{-1, -1, 1}));

    layout.SetForced(2, QStringLiteral("X"));
    layout.SetFirstDataLine(0);
    layout.SetSeparator(u';');
    EXPECT_EQ(map(layout), (QList<int>{0, 1, -1}));
    EXPECT_EQ(layout.FirstDataLine(), 1);
    EXPECT_EQ(layout.Forced(2), std::nullopt);
}

TEST_F(CSVImportLayout, RowsReachTheImporterWithForcedValuesShortLinesAndEmptyLines)
{
    const Ref<IImporditavStuff> imp = CreateImporter(ilAllyksus);
    TCSVImportLayout layout;
    // A short line, a line with blanks around its fields and the file's trailing empty line.
    layout.Reset(text({"Allüksuse nimi;Allüksuse kood", "Ladu;L1", "Kontor", "  Saal ; S1 ", ""}), imp.get());
    layout.SetSeparator(u';');
    ASSERT_EQ(layout.FirstDataLine(), 1);

    EXPECT_TRUE(layout.Collect());
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Ladu", "Kontor", "Saal"}));
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("ExternalID")), (QStringList{"L1", "", "S1"}));
    EXPECT_EQ(imp->GetInvalidBOs()->GetCount(), 0);

    // A forced code reaches every data row, the short one and the empty last line too (a row of itself
    // alone, which the unit importer refuses for its missing name); the header row is no data row.
    layout.SetForced(1, QStringLiteral(" K9 "));
    EXPECT_EQ(layout.Text(0, 1), QStringLiteral("Allüksuse kood"));
    EXPECT_EQ(layout.Text(2, 1), QStringLiteral(" K9 "));
    EXPECT_EQ(layout.FileText(2, 1), QString());
    EXPECT_TRUE(layout.Collect());
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("ExternalID")), (QStringList{"K9", "K9", "K9"}));
    EXPECT_EQ(tekstid(imp->GetInvalidBOs(), QStringLiteral("ExternalID")), (QStringList{"K9"}));

    // A forced empty text delivers "", whatever the file holds.
    layout.SetForced(1, QString());
    EXPECT_TRUE(layout.Collect());
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("ExternalID")), (QStringList{"", "", ""}));

    // From the third line on, the first data row set by hand.
    layout.SetForced(1, std::nullopt);
    layout.SetFirstDataLine(2);
    EXPECT_TRUE(layout.Collect());
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Kontor", "Saal"}));
}

TEST_F(CSVImportLayout, ACancelStopsAtOnceAndEndsTheCollection)
{
    const Ref<IImporditavStuff> imp = CreateImporter(ilAllyksus);
    TCSVImportLayout layout;
    QStringList lines{"Allüksuse nimi;Allüksuse kood"};
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("Ladu %1;L%1").arg(i);
    layout.Reset(text(lines), imp.get());
    layout.SetSeparator(u';');
    TKatkestaja katkestaja(3);
    EXPECT_FALSE(layout.Collect(&katkestaja));
    EXPECT_EQ(katkestaja.samme, 3);
    EXPECT_EQ(imp->GetValidBOs()->GetCount(), 3);
    // The marks were sized by EndCollectingData.
    EXPECT_FALSE(imp->GetIgnoreValItm(2));
}

// A spreadsheet's CSV: a quoted note over two lines in the middle column is one row, its code stays in the code
// column, and the importer is told the line the row begins on.
TEST_F(CSVImportLayout, AQuotedLineBreakInAMiddleColumnIsOneRow)
{
    const Ref<IImporditavStuff> imp = CreateImporter(ilAllyksus);
    TCSVImportLayout layout;
    layout.Reset(QStringLiteral("Allüksuse nimi;Märkus;Allüksuse kood\r\nLadu;\"esimene rida\r\nteine; rida\";L1\r\n"
                                "Kontor;;K1\r\n"),
                 imp.get(), QStringLiteral("/k/yksused.csv"));
    layout.SetSeparator(u';');
    EXPECT_EQ(layout.LineCount(), 3);
    EXPECT_EQ(layout.FileText(1, 1), QStringLiteral("esimene rida\r\nteine; rida"));
    EXPECT_EQ(layout.FileLine(2), 4);
    ASSERT_EQ(map(layout), (QList<int>{0, -1, 1}));
    EXPECT_TRUE(layout.Collect());
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Ladu", "Kontor"}));
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("ExternalID")), (QStringList{"L1", "K1"}));

    // A quote left open (at a field's start with the semicolon; with the comma the quote is inside a field): the
    // message names the file and the line, and the layout keeps what it had.
    TCSVImportLayout open;
    open.Reset(QStringLiteral("Allüksuse nimi;Allüksuse kood\nLadu;\"L1\nKontor;K1\n"), imp.get(),
               QStringLiteral("/k/yksused.csv"));
    ASSERT_EQ(open.LineCount(), 3);
    try {
        open.SetSeparator(u';');
        ADD_FAILURE() << "an open quote was read";
    } catch (const EAppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Faili \"/k/yksused.csv\" ei saa lugeda: real 2 avatud jutumärgid jäävad "
                                              "faili lõpuni sulgemata."));
    }
    EXPECT_EQ(open.Separator(), u',');
    EXPECT_EQ(open.LineCount(), 3);
}

}  // namespace

namespace {

// The page opens on the separator the file's first lines use.
TEST(CSVProposedSeparator, TheFirstLinesDecide)
{
    struct Case {
        const char* what;
        QStringList lines;
        QChar separator;
    };
    const Case cases[] = {
        {"semicolons", {"nimi;kood", "Ladu;L1", "Kontor, ülemine;K1"}, u';'},
        {"commas", {"nimi,kood", "Ladu,L1"}, u','},
        {"tabs", {"nimi\tkood\tmärge", "Ladu\tL1\tx"}, u'\t'},
        {"a title line above the table", {"Allüksuste nimekiri", "", "nimi;kood", "Ladu;L1", "Saal;S1"}, u';'},
        {"decimal commas in a semicolon file", {"nimi;koormus", "Mari;0,5", "Jaan;1,0"}, u';'},
        {"a quoted separator is no separator", {"\"a;b\",c", "\"d;e\",f"}, u','},
        {"one column", {"Ladu", "Kontor"}, u','},
        {"nothing", {}, u','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TCSVImportLayout::ProposedSeparator(c.lines), c.separator);
    }
}

}  // namespace
