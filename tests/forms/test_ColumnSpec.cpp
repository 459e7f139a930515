/*
 * Checks how a column description becomes a list of TColumnDef, which column is chosen for the
 * free width, and how comma text splits and joins. The parameterised cases compare whole vectors,
 * so both the order of the columns and their fields matter. The separate tests cover the error
 * raised for a bad item and what a model holds after one.
 */
#include "forms/base/BOListModel.h"
#include "forms/base/ColumnSpec.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct SpecCase {
    const char* name;
    const char* spec;
    std::vector<TColumnDef> columns;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is printed by its name.
void PrintTo(const SpecCase& c, std::ostream* os) { *os << c.name; }

class ColumnSpecParse : public ::testing::TestWithParam<SpecCase> {};

TEST_P(ColumnSpecParse, GivesTheColumnsTheSpecStates)
{
    EXPECT_EQ(ParseColumnSpec(QString::fromUtf8(GetParam().spec)), GetParam().columns);
}

// The description is split twice, first into items and then into fields. "Tab nr,ExternID,80"
// shows why captions use underscores: the blank also separates fields, giving Tab, nr, ExternID,
// 80. The width "ExternID" is no number, so it becomes 100, and the presence of a fourth field
// sets the flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnSpecParse,
    ::testing::Values(
        SpecCase{"quoted_single_item", R"("Nimi,Name,100,1")", {{"Nimi", "Name", 100, true}}},
        SpecCase{"underscore_is_a_blank", R"("Tab_nr,ExternID,80")", {{"Tab nr", "ExternID", 80, false}}},
        SpecCase{"width_not_a_number", R"("Kiirklahv,HotKey,abc")", {{"Kiirklahv", "HotKey", 100, false}}},
        SpecCase{"register_name_and_code", R"("Nimi,Name,100,1","Kood,ExternalID,90")",
                 {{"Nimi", "Name", 100, true}, {"Kood", "ExternalID", 90, false}}},
        SpecCase{"dotted_path_and_blanks_between_items", "\"Jaoskond,Osakond.Name,100\" ,\t\"Üle_h,OnYletunnid,60\"",
                 {{"Jaoskond", "Osakond.Name", 100, false}, {"Üle h", "OnYletunnid", 60, false}}},
        SpecCase{"quoted_field_inside_a_quoted_item", R"("""Nimi,_pikk"",Name,50")", {{"Nimi, pikk", "Name", 50, false}}},
        SpecCase{"blank_in_a_caption_shifts_the_fields", R"("Tab nr,ExternID,80")", {{"Tab", "nr", 100, true}}},
        SpecCase{"empty_spec", "", {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ColumnSpec, TheLastFourFieldItemTakesTheFreeWidth)
{
    // A and C both have a fourth field; the later one wins, at zero-based index 2.
    const auto columns = ParseColumnSpec(QStringLiteral(R"("A,a,10,1","B,b,20","C,c,30,1")"));
    EXPECT_EQ(AutoSizeColumn(columns), 2);
    EXPECT_EQ(AutoSizeColumn(ParseColumnSpec(QStringLiteral(R"("B,b,20")"))), -1);
}

TEST(ColumnSpec, AnUnquotedItemFailsWithAMessageNamingIt)
{
    try {
        ParseColumnSpec(QStringLiteral("Nimi,Name,100,1"));
        FAIL() << "four one-field items were taken as a column";
    } catch (const EColumnSpecError& e) {
        // Without quotes each comma ends an item, so the first item is just "Nimi". The message
        // counts items from one.
        EXPECT_EQ(e.message(), QStringLiteral("Veergude kirjelduse \"Nimi,Name,100,1\" 1. veerg \"Nimi\" peab andma "
                                              "pealkirja, omaduse ja laiuse!"));
    }
}

TEST(ColumnSpec, CommaTextSplitsAndJoinsBackToTheSameStrings)
{
    const QStringList items{QStringLiteral("Nimi,Name,100,1"), QStringLiteral("plain"), QString(),
                            QStringLiteral("with \"quote\"")};
    EXPECT_EQ(SplitCommaText(JoinCommaText(items)), items);
    EXPECT_EQ(SplitCommaText(QStringLiteral("a,")), (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(SplitCommaText(QStringLiteral("a,,b")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

TEST(ColumnSpec, TheModelKeepsTheColumnsBeforeAMalformedItem)
{
    TBOListModel model;
    QStringList props;
    // The second item lacks a width. The third is well formed but is not reached, so props holds
    // just "Name".
    EXPECT_THROW(model.AddColumns(QStringLiteral(R"("Nimi,Name,100","Kood,ExternalID","X,y,1")"), &props),
                 EColumnSpecError);
    ASSERT_EQ(model.columnCount(), 1);
    EXPECT_EQ(props, QStringList{QStringLiteral("Name")});
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nimi"));
}

}  // namespace
