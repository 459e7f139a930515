/*
 * Checks SQL filter fragments at two levels: their exact text, and the rows they pick in a real
 * database. A table entry holds a call that takes a builder; the test body runs it on the portable
 * builder, the Firebird one or both, and compares the answer with the expected text or UIDs. The
 * text cases need no database, while the row cases share tables that are filled once for the suite
 * and then just read. A changed fragment usually has to be followed in both places: the text shows
 * what moved, the rows whether it still means the same.
 */
#include "opf/OPFFilterBuilder.h"

#include "opf/BOBaseImp.h"
#include "opf/cBOList.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "support/TestDatabase.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

using wextest::EmptyDbTest;

namespace {

// Shared by the objects and by the lists made for them, so that what listOf adds is of the type
// its list was made with.
const QUuid TestType = boTypeGuid(false, 49);

// A business object with nothing but an ID; its other properties are never read, so no data manager is needed.
class TTestBO : public TBOBase {
public:
    QUuid GetBOGUID() override { return TestType; }

protected:
    void DoSetEmpty() override {}
    void DoValidate() override {}
};

// An id of 0 asks for an unsaved object: SetID is skipped and the object keeps the ID it was made
// with, which the builders write as NULL.
Ref<IBOBase> bo(TBOID id)
{
    Ref<TTestBO> b = newBO<TTestBO>();
    if (id != 0)
        b->SetID(id);
    return b;
}

// Keeps the order of the ids, on which the expected IN texts depend; a 0 among them becomes an
// unsaved object.
Ref<TBaseBOList> listOf(std::initializer_list<TBOID> ids)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(TestType, false);
    for (TBOID id : ids)
        list->Add(bo(id));
    return list;
}

TDateTime date(int y, int m, int d) { return encodeDate(y, m, d); }
// A day plus a part of a day, to the minute, which is as fine as the texts of InDateTimeRange go.
TDateTime at(int y, int m, int d, int h, int n) { return encodeDate(y, m, d) + encodeTime(h, n); }

// Both is a word for the case tables and not a builder: the tests turn it into the other two
// values before they call make.
enum class Builder { Base, FireBird, Both };

// Returned by the base type so that one lambda can serve either builder; the Firebird forms are
// reached through virtual calls.
Ref<TOPFBaseFilterBuilder> make(Builder b)
{
    if (b == Builder::FireBird)
        return makeRef<TOPFFireBirdFilterBuilder>();
    return makeRef<TOPFBaseFilterBuilder>();
}

// --- the exact text of every shape

struct ShapeCase {
    // Used unchanged as the test's name, so it must be letters, digits or underscores and unique
    // within its instantiation. The same name under another prefix is allowed, as bothEmpty in
    // DateRanges and in DateTimeRanges.
    const char* name;
    Builder builder;  // Both: the same text from either builder
    std::function<QString(TOPFBaseFilterBuilder&)> call;
    QString expected;
};

// The cases below are grouped by prefix, all run by the one test body; a new group needs a prefix
// not yet used with this fixture.
class FragmentShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FragmentShape, GivesExactText)
{
    const ShapeCase& c = GetParam();
    // Both gives {Base, FireBird}, a single kind a vector of that one, so the loop below needs no
    // special case.
    const std::vector<Builder> builders =
        c.builder == Builder::Both ? std::vector<Builder>{Builder::Base, Builder::FireBird} : std::vector{c.builder};
    for (Builder b : builders) {
        Ref<TOPFBaseFilterBuilder> fb = make(b);
        // With Both, two comparisons run under one test name; the streamed word tells which
        // builder differed.
        EXPECT_EQ(c.call(*fb), c.expected) << (b == Builder::Base ? "base builder" : "Firebird builder");
    }
}

using B = TOPFBaseFilterBuilder&;

// Expression puts the value in as SQL text, neither quoted nor escaped: o'x comes out as o'x, so a
// caller with user text must make a literal of it first, with StringToStr. Expand takes the
// fragment before it as it stands and joins with AND without spaces, which works because a
// fragment brings its own brackets: "(A=1)" and [B], 2 give "(A=1)AND([B]=2)".
INSTANTIATE_TEST_SUITE_P(Expressions, FragmentShape, ::testing::Values(
    ShapeCase{"equal", Builder::Both, [](B f) { return f.Expression("[Name]", "'x'", fekEqual); }, "([Name]='x')"},
    ShapeCase{"starting", Builder::Both, [](B f) { return f.Expression("[Name]", "'x'", fekStarting); },
              "([Name] STARTING 'x')"},
    ShapeCase{"containing", Builder::Both, [](B f) { return f.Expression("[Name]", "'x'", fekContaining); },
              "([Name] CONTAINING 'x')"},
    ShapeCase{"like", Builder::Both, [](B f) { return f.Expression("[Name]", "'x%'", fekLike); },
              "([Name] LIKE 'x%')"},
    ShapeCase{"valueUnchanged", Builder::Both, [](B f) { return f.Expression("[Name]", "o'x", fekEqual); },
              "([Name]=o'x)"},
    ShapeCase{"expand", Builder::Both, [](B f) { return f.Expand("(A=1)", "[B]", "2", fekEqual); },
              "(A=1)AND([B]=2)"},
    ShapeCase{"expandContaining", Builder::Both,
              [](B f) { return f.Expand(f.SameBO("[Owner]", bo(3)), "[Name]", "'ab'", fekContaining); },
              "([Owner] = 3)AND([Name] CONTAINING 'ab')"},
    ShapeCase{"between", Builder::Both, [](B f) { return f.Between("[Kuupaev]", "1", "2"); },
              "([Kuupaev] BETWEEN 1 AND 2)"},
    ShapeCase{"extraPaysOfMonth", Builder::Both,
              [](B f) {
                  // Joined by hand in the way callers may do it; the brackets around either part
                  // let AND stand without spaces. BETWEEN includes both ends, so the last day of
                  // the month is given and not the first of the next.
                  return f.SameBO("[Tooleping]", bo(12)) + "AND"
                      + f.Between("[Kuupaev]", f.DateToStr(date(2009, 2, 1)), f.DateToStr(date(2009, 2, 28)));
              },
              "([Tooleping] = 12)AND([Kuupaev] BETWEEN '2009-02-01' AND '2009-02-28')"}),
    [](const auto& p) { return std::string(p.param.name); });

// The portable form treats the column itself as a condition, the Firebird one compares it with the
// letter 'T' or 'F'. BooleanToStr gives TRUE or FALSE from either builder, so its result is not
// what the Firebird BoolExp compares with.
INSTANTIATE_TEST_SUITE_P(Booleans, FragmentShape, ::testing::Values(
    ShapeCase{"baseTrue", Builder::Base, [](B f) { return f.BoolExp("[Aktiivne]", true); }, "([Aktiivne])"},
    ShapeCase{"baseFalse", Builder::Base, [](B f) { return f.BoolExp("[Aktiivne]", false); }, "(NOT [Aktiivne])"},
    ShapeCase{"fbTrue", Builder::FireBird, [](B f) { return f.BoolExp("[Aktiivne]", true); }, "([Aktiivne]='T')"},
    ShapeCase{"fbFalse", Builder::FireBird, [](B f) { return f.BoolExp("[Aktiivne]", false); },
              "([Aktiivne]='F')"},
    ShapeCase{"literalTrue", Builder::Both, [](B f) { return f.BooleanToStr(true); }, "TRUE"},
    ShapeCase{"literalFalse", Builder::Both, [](B f) { return f.BooleanToStr(false); }, "FALSE"}),
    [](const auto& p) { return std::string(p.param.name); });

// Register names: the Firebird form casts to the names' own length, which an index key can hold.
INSTANTIATE_TEST_SUITE_P(Names, FragmentShape, ::testing::Values(
    ShapeCase{"namesFb", Builder::FireBird, [](B f) { return f.EqualNames("[Name]", "O'Šveits %1"); },
              "(UPPER(CAST([Name] AS VARCHAR(100) CHARACTER SET UTF8)) = UPPER(_UTF8 'O''Šveits %1'))"}),
    [](const auto& p) { return std::string(p.param.name); });

// Ties the portable EqualNames to EqualStrings instead of to a text of its own: when the portable
// case-insensitive form changes, both must change together. Here both sides are (UPPER([Name]) =
// UPPER('o''Brien')).
TEST(FilterBuilderNames, PortableFormIsTheCaseInsensitiveEquality)
{
    Ref<TOPFBaseFilterBuilder> f = makeRef<TOPFBaseFilterBuilder>();
    EXPECT_EQ(f->EqualNames("[Name]", "o'Brien"), f->EqualStrings("[Name]", "o'Brien", false));
}

// An apostrophe inside a value is doubled: a'b''c becomes 'a''b''''c'. An empty text is NULL from
// StringToStr but '' in EqualStrings, since "= NULL" would match no row. The Firebird form turns
// the column into UTF8 before UPPER; 8191 characters of up to four bytes make 32764 bytes, just
// within Firebird's limit for VARCHAR. Default arguments go by the static type, so the cases with
// a cast check the interface's own default while the call still reaches the builder's override.
INSTANTIATE_TEST_SUITE_P(Strings, FragmentShape, ::testing::Values(
    ShapeCase{"equalCaseSensitive", Builder::Both, [](B f) { return f.EqualStrings("[Tahis]", "O'Brien", true); },
              "([Tahis] = 'O''Brien')"},
    ShapeCase{"equalCaseSensitiveEmpty", Builder::Both, [](B f) { return f.EqualStrings("[Tahis]", "", true); },
              "([Tahis] = '')"},
    // The server upper-cases both sides: the value is sent as typed.
    ShapeCase{"equalBase", Builder::Base, [](B f) { return f.EqualStrings("[Name]", "o'brien", false); },
              "(UPPER([Name]) = UPPER('o''brien'))"},
    ShapeCase{"equalBaseNational", Builder::Base, [](B f) { return f.EqualStrings("[Name]", "õIE", false); },
              "(UPPER([Name]) = UPPER('õIE'))"},
    ShapeCase{"equalFb", Builder::FireBird, [](B f) { return f.EqualStrings("[Name]", "o'brien", false); },
              "(UPPER(CAST([Name] AS VARCHAR(8191) CHARACTER SET UTF8)) = UPPER(_UTF8 'o''brien'))"},
    ShapeCase{"equalFbNational", Builder::FireBird, [](B f) { return f.EqualStrings("[Name]", "šõäöüµ", false); },
              "(UPPER(CAST([Name] AS VARCHAR(8191) CHARACTER SET UTF8)) = UPPER(_UTF8 'šõäöüµ'))"},
    ShapeCase{"equalFbDefaultIsCaseInsensitive", Builder::FireBird,
              [](B f) { return static_cast<IOPFFilterBuilder&>(f).EqualStrings("[Name]", "ab"); },
              "(UPPER(CAST([Name] AS VARCHAR(8191) CHARACTER SET UTF8)) = UPPER(_UTF8 'ab'))"},
    ShapeCase{"startingCaseSensitive", Builder::Both, [](B f) { return f.StartingWith("[Name]", "O'B", true); },
              "([Name] STARTING 'O''B')"},
    ShapeCase{"startingBase", Builder::Base, [](B f) { return f.StartingWith("[Name]", "ül'", false); },
              "(UPPER([Name]) STARTING UPPER('ül'''))"},
    ShapeCase{"startingFb", Builder::FireBird, [](B f) { return f.StartingWith("[Name]", "ül'", false); },
              "(UPPER(CAST([Name] AS VARCHAR(8191) CHARACTER SET UTF8)) STARTING UPPER(_UTF8 'ül'''))"},
    ShapeCase{"startingBaseDefault", Builder::Base,
              [](B f) { return static_cast<IOPFFilterBuilder&>(f).StartingWith("[Name]", "õ"); },
              "(UPPER([Name]) STARTING UPPER('õ'))"},
    ShapeCase{"startingFbDefault", Builder::FireBird,
              [](B f) { return static_cast<IOPFFilterBuilder&>(f).StartingWith("[Name]", "õ"); },
              "(UPPER(CAST([Name] AS VARCHAR(8191) CHARACTER SET UTF8)) STARTING UPPER(_UTF8 'õ'))"},
    ShapeCase{"literal", Builder::Both, [](B f) { return f.StringToStr("a'b''c"); }, "'a''b''''c'"},
    ShapeCase{"literalBlank", Builder::Both, [](B f) { return f.StringToStr(" "); }, "' '"},
    ShapeCase{"literalEmpty", Builder::Both, [](B f) { return f.StringToStr(""); }, "NULL"}),
    [](const auto& p) { return std::string(p.param.name); });

// A null object and an unsaved one count the same: IS NULL in a comparison, NULL as a literal.
// InList gives an empty text for a null or empty list, which means no condition, not "no rows".
// One entry takes SameBO's shape, so an unsaved one is still found by IS NULL; with more entries
// the IDs go into IN in list order and an unsaved one is written 0, as in (5,0,3). The typed null
// picks the object overload of BOIDToStr.
INSTANTIATE_TEST_SUITE_P(Objects, FragmentShape, ::testing::Values(
    ShapeCase{"sameBO", Builder::Both, [](B f) { return f.SameBO("[Liik]", bo(12)); }, "([Liik] = 12)"},
    ShapeCase{"sameBOUnsaved", Builder::Both, [](B f) { return f.SameBO("[Liik]", bo(0)); }, "([Liik] IS NULL)"},
    ShapeCase{"sameBONil", Builder::Both, [](B f) { return f.SameBO("[Liik]", nullptr); }, "([Liik] IS NULL)"},
    ShapeCase{"idToStr", Builder::Both, [](B f) { return f.BOIDToStr(TBOID(42)); }, "42"},
    ShapeCase{"idToStrNegative", Builder::Both, [](B f) { return f.BOIDToStr(TBOID(-3)); }, "-3"},
    ShapeCase{"idToStrZero", Builder::Both, [](B f) { return f.BOIDToStr(TBOID(0)); }, "NULL"},
    ShapeCase{"boToStr", Builder::Both, [](B f) { return f.BOIDToStr(bo(9)); }, "9"},
    ShapeCase{"boToStrUnsaved", Builder::Both, [](B f) { return f.BOIDToStr(bo(0)); }, "NULL"},
    ShapeCase{"boToStrNil", Builder::Both, [](B f) { return f.BOIDToStr(static_cast<IBOBase*>(nullptr)); }, "NULL"},
    ShapeCase{"listEmpty", Builder::Both, [](B f) { return f.InList("[Amet]", listOf({})); }, ""},
    ShapeCase{"listNil", Builder::Both, [](B f) { return f.InList("[Amet]", nullptr); }, ""},
    ShapeCase{"listOne", Builder::Both, [](B f) { return f.InList("[Amet]", listOf({7})); }, "([Amet] = 7)"},
    ShapeCase{"listOneUnsaved", Builder::Both, [](B f) { return f.InList("[Amet]", listOf({0})); },
              "([Amet] IS NULL)"},
    ShapeCase{"listInOrder", Builder::Both, [](B f) { return f.InList("[Amet]", listOf({5, 0, 3})); },
              "([Amet] IN (5,0,3))"},
    ShapeCase{"listTwo", Builder::Both, [](B f) { return f.InList("UID", listOf({2, 1})); }, "(UID IN (2,1))"}),
    [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Numbers, FragmentShape, ::testing::Values(
    ShapeCase{"half", Builder::Both, [](B f) { return f.SameFloat("[X]", 1.5); }, "([X]=1.5)"},
    ShapeCase{"negative", Builder::Both, [](B f) { return f.SameFloat("[X]", -2.25); }, "([X]=-2.25)"},
    ShapeCase{"whole", Builder::Both, [](B f) { return f.SameFloat("[X]", 100); }, "([X]=100)"},
    ShapeCase{"zero", Builder::Both, [](B f) { return f.SameFloat("[X]", 0); }, "([X]=0)"},
    ShapeCase{"tenth", Builder::Both, [](B f) { return f.SameFloat("[X]", 0.1); }, "([X]=0.1)"},
    // 15 digits would give 0.3, which is another double: the text must read back as the same value.
    ShapeCase{"roundTrip", Builder::Both, [](B f) { return f.SameFloat("[X]", 0.1 + 0.2); },
              "([X]=0.30000000000000004)"},
    ShapeCase{"large", Builder::Both, [](B f) { return f.SameFloat("[X]", 1e20); }, "([X]=1e+20)"},
    ShapeCase{"small", Builder::Both, [](B f) { return f.SameFloat("[X]", 1e-5); }, "([X]=1e-05)"}),
    [](const auto& p) { return std::string(p.param.name); });

// The time is cut off, not rounded: 23:59 on the last day of 2024 stays in 2024. Day 0 is a real
// date, 1899-12-30, so emptiness has to be asked by EmptyDate and not by comparing with zero.
INSTANTIATE_TEST_SUITE_P(Dates, FragmentShape, ::testing::Values(
    ShapeCase{"date", Builder::Both, [](B f) { return f.DateToStr(date(2009, 2, 28)); }, "'2009-02-28'"},
    ShapeCase{"dateDropsTime", Builder::Both, [](B f) { return f.DateToStr(at(2024, 12, 31, 23, 59)); },
              "'2024-12-31'"},
    ShapeCase{"dayZeroIsADate", Builder::Both, [](B f) { return f.DateToStr(0); }, "'1899-12-30'"},
    ShapeCase{"emptyDate", Builder::Both, [](B f) { return f.DateToStr(EmptyDate); }, "NULL"}),
    [](const auto& p) { return std::string(p.param.name); });

// The shape depends on which ends are given and on whether the two columns are one, compared
// without regard to case. No ends give no condition. An end alone asks what was valid on that day,
// a start alone what had not ended before it. Both ends on one column give an equality or a plain
// period. On two columns equal ends ask what covers the day, and different ends ask for overlap:
// the row starts within the period, or started by its first day and had not ended before it. A
// NULL end column counts as still open.
INSTANTIATE_TEST_SUITE_P(DateRanges, FragmentShape, ::testing::Values(
    ShapeCase{"bothEmpty", Builder::Both, [](B f) { return f.InDateRange("Alates", "Kuni", EmptyDate, EmptyDate); },
              ""},
    ShapeCase{"fromEmpty", Builder::Both,
              [](B f) { return f.InDateRange("Alates", "Kuni", EmptyDate, date(2024, 1, 31)); },
              "(Alates<='2024-01-31')AND((Kuni>='2024-01-31')OR(Kuni IS NULL))"},
    ShapeCase{"toEmpty", Builder::Both,
              [](B f) { return f.InDateRange("Alates", "Kuni", date(2024, 1, 1), EmptyDate); },
              "((Kuni>='2024-01-01')OR(Kuni IS NULL))"},
    ShapeCase{"fromEmptySingleColumn", Builder::Both,
              [](B f) { return f.InDateRange("Kuupaev", "Kuupaev", EmptyDate, date(2024, 1, 31)); },
              "(Kuupaev<='2024-01-31')AND((Kuupaev>='2024-01-31')OR(Kuupaev IS NULL))"},
    ShapeCase{"equalSingleColumn", Builder::Both,
              [](B f) { return f.InDateRange("[Kuupaev]", "[KUUPAEV]", date(2024, 1, 15), date(2024, 1, 15)); },
              "([Kuupaev]='2024-01-15')"},
    ShapeCase{"equalTwoColumns", Builder::Both,
              [](B f) { return f.InDateRange("Alates", "Kuni", date(2024, 1, 15), date(2024, 1, 15)); },
              "(('2024-01-15'>=Alates)AND((Kuni>='2024-01-15')OR(Kuni IS NULL)))"},
    ShapeCase{"periodSingleColumn", Builder::Both,
              [](B f) { return f.InDateRange("Kuupaev", "kuupaev", date(2024, 1, 1), date(2024, 1, 31)); },
              "((Kuupaev>='2024-01-01')AND(Kuupaev<='2024-01-31'))"},
    ShapeCase{"periodTwoColumns", Builder::Both,
              [](B f) { return f.InDateRange("Alates", "Kuni", date(2024, 1, 1), date(2024, 1, 31)); },
              "((('2024-01-01'<=Alates)AND('2024-01-31'>=Alates))OR(('2024-01-01'>=Alates)AND(('2024-01-01'<=Kuni)"
              "OR(Kuni IS NULL))))"},
    // Equality looks at the whole value: the same day at two times is a period.
    ShapeCase{"sameDayTwoTimes", Builder::Both,
              [](B f) { return f.InDateRange("Alates", "Kuni", at(2024, 1, 15, 8, 0), at(2024, 1, 15, 9, 0)); },
              "((('2024-01-15'<=Alates)AND('2024-01-15'>=Alates))OR(('2024-01-15'>=Alates)AND(('2024-01-15'<=Kuni)"
              "OR(Kuni IS NULL))))"}),
    [](const auto& p) { return std::string(p.param.name); });

// Works like the date ranges with two columns, but with hours and minutes in the literals and no
// shortcut for a single column: Aeg given twice still gets the overlap shape. For 10:00 to 12:30
// an Aeg of 11:00 passes by the first branch, and one of 9:00 fails both, since 10:00<=Aeg is
// false in either.
INSTANTIATE_TEST_SUITE_P(DateTimeRanges, FragmentShape, ::testing::Values(
    ShapeCase{"bothEmpty", Builder::Both,
              [](B f) { return f.InDateTimeRange("Algus", "Lopp", EmptyDate, EmptyDate); }, ""},
    ShapeCase{"fromEmpty", Builder::Both,
              [](B f) { return f.InDateTimeRange("Algus", "Lopp", EmptyDate, at(2024, 1, 31, 8, 5)); },
              "(Algus<='2024-01-31 08:05')AND((Lopp>='2024-01-31 08:05')OR(Lopp IS NULL))"},
    ShapeCase{"toEmpty", Builder::Both,
              [](B f) { return f.InDateTimeRange("Algus", "Lopp", at(2024, 1, 1, 23, 59), EmptyDate); },
              "((Lopp>='2024-01-01 23:59')OR(Lopp IS NULL))"},
    ShapeCase{"equalSingleColumnStillTwoColumnShape", Builder::Both,
              [](B f) { return f.InDateTimeRange("Aeg", "Aeg", at(2024, 1, 15, 10, 0), at(2024, 1, 15, 10, 0)); },
              "(('2024-01-15 10:00'>=Aeg)AND((Aeg>='2024-01-15 10:00')OR(Aeg IS NULL)))"},
    ShapeCase{"periodSingleColumnStillOverlapShape", Builder::Both,
              [](B f) { return f.InDateTimeRange("Aeg", "Aeg", at(2024, 1, 15, 10, 0), at(2024, 1, 15, 12, 30)); },
              "((('2024-01-15 10:00'<=Aeg)AND('2024-01-15 12:30'>=Aeg))OR(('2024-01-15 10:00'>=Aeg)AND("
              "('2024-01-15 10:00'<=Aeg)OR(Aeg IS NULL))))"},
    ShapeCase{"periodTwoColumns", Builder::Both,
              [](B f) { return f.InDateTimeRange("Algus", "Lopp", at(2024, 1, 1, 0, 0), at(2024, 1, 2, 6, 45)); },
              "((('2024-01-01 00:00'<=Algus)AND('2024-01-02 06:45'>=Algus))OR(('2024-01-01 00:00'>=Algus)AND("
              "('2024-01-01 00:00'<=Lopp)OR(Lopp IS NULL))))"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FilterBuilder, UnknownExpressionKindRaisesNamingFieldAndValue)
{
    Ref<TOPFFireBirdFilterBuilder> f = makeRef<TOPFFireBirdFilterBuilder>();
    // A value outside the known kinds, made by a cast, to reach the branch that refuses it.
    const auto bad = static_cast<TFilterExpressionKind>(7);
    try {
        f->Expression("[Name]", "'x'", bad);
        FAIL() << "no error";
    } catch (const EFilterBuilderError& e) {
        EXPECT_EQ(e.message(), "Unknown expression kind: 7 (Field: [Name]; Value: 'x')");
    }
    try {
        // The same refusal through Expand, whose message names the new field and value and leaves
        // out the fragment before them. The value holds %1, which must come out as typed and not
        // be taken for a place marker of QString::arg.
        f->Expand("(A=1)", "[Name]", "'%1'", bad);
        FAIL() << "no error";
    } catch (const EFilterBuilderError& e) {
        EXPECT_EQ(e.message(), "Unknown expression kind: 7 (Field: [Name]; Value: '%1')");
    }
}

TEST(FilterBuilder, TextDoesNotFollowTheUserLocale)
{
    // An Estonian locale writes "1,5" and would upper-case by its own rules; the fragments must not change.
    QLocale::setDefault(QLocale(QLocale::Estonian, QLocale::Estonia));
    // Made after the locale is set, so that a builder which remembered the locale at its
    // construction would be caught too.
    Ref<TOPFFireBirdFilterBuilder> f = makeRef<TOPFFireBirdFilterBuilder>();
    const QString number = f->SameFloat("[X]", 1.5);
    const QString text = f->EqualStrings("[Name]", "istõ", false);
    // The default locale belongs to the whole process, so it is set back before the checks: the
    // two texts are already made, and later tests in the same run do not see the Estonian one.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(number, "([X]=1.5)");
    EXPECT_EQ(text, "(UPPER(CAST([Name] AS VARCHAR(8191) CHARACTER SET UTF8)) = UPPER(_UTF8 'istõ'))");
}

// --- the fragments against a real WIN1252 database

class FilterDb : public EmptyDbTest {
public:
    // Builds the tables and rows once for the suite. The row tests only select, so they can rely
    // on these UIDs in any order. Changing or adding a row here changes the expected lists at the
    // end of the file.
    static void SetUpTestSuite()
    {
        EmptyDbTest::SetUpTestSuite();
        // AKTIIVNE is a letter and not a boolean, as the Firebird BoolExp expects. ARV is a
        // double, so the number cases compare the full value.
        exec("CREATE TABLE ISIK (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(40), AKTIIVNE CHAR(1), "
             "ARV DOUBLE PRECISION)");
        exec("CREATE TABLE PERIOOD (UID INTEGER NOT NULL PRIMARY KEY, ALATES DATE, KUNI DATE)");
        // TIMESTAMP and not DATE: with DATE columns the hours and minutes in the InDateTimeRange
        // literals would have nothing to meet.
        exec("CREATE TABLE AJAD (UID INTEGER NOT NULL PRIMARY KEY, ALGUS TIMESTAMP, LOPP TIMESTAMP)");
        // A table apart from ISIK, so that the special letters do not turn up in the results of
        // the name cases.
        exec("CREATE TABLE SONAD (UID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(40))");

        fb::Transaction tr(db());
        // The rows come in near pairs: O'Brien and OBrien differ by the apostrophe, Õie and õun
        // start with the same letter in two cases, and 0.1 + 0.2 is a double that a shortened text
        // would miss.
        const struct { int uid; QString name; const char* active; double number; } people[] = {
            {1, "O'Brien", "T", 0.1}, {2, "Õie", "F", 0.1 + 0.2}, {3, "Ülle", "T", 1e20},
            {4, "õun", "F", 1e-5}, {5, "OBrien", "T", -2.25}};
        for (const auto& p : people) {
            // Values are bound as parameters, so the stored data does not depend on the quoting
            // that the fragments are tested for.
            fb::Statement st(tr, "INSERT INTO ISIK (UID, NIMI, AKTIIVNE, ARV) VALUES (:U, :N, :A, :X)");
            st.setInt("U", p.uid);
            st.setString("N", p.name);
            st.setString("A", p.active);
            st.setDouble("X", p.number);
            st.execute();
        }
        // Laid out around January 2024, with rows that touch its first and last day to show that
        // both ends belong to the period.
        insertPeriods(tr, "PERIOOD", "ALATES", "KUNI", {
            {1, date(2023, 12, 1), date(2023, 12, 31)},  // ended before January
            {2, date(2023, 12, 15), date(2024, 1, 10)},  // reaches into January
            {3, date(2024, 1, 10), date(2024, 1, 20)},   // inside
            {4, date(2024, 1, 20), EmptyDate},           // starts inside, open
            {5, date(2024, 2, 1), EmptyDate},            // starts after
            {6, date(2023, 6, 1), EmptyDate},            // started before, open
            {7, date(2024, 1, 31), date(2024, 3, 1)},    // starts on the last day
            {8, date(2023, 1, 1), date(2024, 1, 1)}});   // ends on the first day
        // One row that is over by noon, one open from 12:30, and one that ended at 7:59, a minute
        // before the first began.
        insertPeriods(tr, "AJAD", "ALGUS", "LOPP", {
            {1, at(2024, 1, 15, 8, 0), at(2024, 1, 15, 12, 0)},
            {2, at(2024, 1, 15, 12, 30), EmptyDate},
            {3, at(2024, 1, 15, 6, 0), at(2024, 1, 15, 7, 59)}});
        // Letters whose upper case the WIN1252 collations do not know (š µ ß) or take the accent from (é).
        const QString words[] = {"Garaaž", "µ-meeter", "Café", "Straße", "Cafe"};
        for (int i = 0; i < 5; ++i) {
            fb::Statement st(tr, "INSERT INTO SONAD (UID, S) VALUES (:U, :S)");
            // UIDs count from 1 in the order of the words: Garaaž is 1 and Cafe is 5, the numbers
            // the letter cases expect.
            st.setInt("U", i + 1);
            st.setString("S", words[i]);
            st.execute();
        }
        // One commit for all three sets of rows; select reads in transactions of its own and sees
        // nothing uncommitted.
        tr.commit();
    }

protected:
    struct Period {
        int uid;
        TDateTime from, to;  // to EmptyDate: open, stored as NULL
    };

    // Serves both the DATE and the TIMESTAMP table. Table and column names are put into the text
    // because an SQL parameter can stand for a value but not for a name; the values themselves are
    // bound.
    static void insertPeriods(fb::Transaction& tr, const QString& table, const QString& startCol,
                              const QString& endCol, std::initializer_list<Period> rows)
    {
        for (const Period& p : rows) {
            fb::Statement st(tr, QStringLiteral("INSERT INTO %1 (UID, %2, %3) VALUES (:U, :A, :K)")
                                     .arg(table, startCol, endCol));
            st.setInt("U", p.uid);
            st.setDateTime("A", p.from);
            // An open end must be stored as NULL, since that is what the fragments look for with
            // IS NULL; EmptyDate written as a value would not be found by it.
            if (isEmptyDate(p.to))
                st.setNull("K");
            else
                st.setDateTime("K", p.to);
            st.execute();
        }
    }

    // The UIDs of the rows the fragment selects, ascending.
    static std::vector<int> select(const QString& table, const QString& where)
    {
        fb::Transaction tr(db());
        // The fragment goes in as it is, so it must not be empty: the "no condition" answer of
        // InList or of a range without ends would leave WHERE with nothing after it. The ordering
        // makes the result comparable with a fixed list.
        fb::Statement st(tr, "SELECT UID FROM " + table + " WHERE " + where + " ORDER BY UID");
        st.open();
        std::vector<int> ids;
        while (st.fetch())
            ids.push_back(st.asInt(0));
        return ids;
    }
};

struct RowsCase {
    const char* name;
    Builder builder;
    const char* table;
    std::function<QString(TOPFBaseFilterBuilder&)> call;
    // In ascending order, as select returns them: the vectors are compared position by position.
    // An empty list means that no row may match.
    std::vector<int> expected;
};

// FilterDb brings the tables, WithParamInterface the case, without a second Test base.
class FragmentRows : public FilterDb, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(FragmentRows, SelectsTheRightRows)
{
    const RowsCase& c = GetParam();
    const std::vector<Builder> builders =
        c.builder == Builder::Both ? std::vector<Builder>{Builder::Base, Builder::FireBird} : std::vector{c.builder};
    for (Builder b : builders) {
        Ref<TOPFBaseFilterBuilder> fb = make(b);
        const QString where = c.call(*fb);
        // The fragment is printed on a failure, so the SQL that picked the wrong rows can be read
        // straight from the log.
        EXPECT_EQ(select(c.table, where), c.expected) << where.toStdString();
    }
}

// The name cases run on both builders because these letters have an upper case in either form. The
// bool cases are for Firebird alone, as the portable form would use the CHAR column itself as a
// condition. In "list" the 0 matches nobody, and the rows come back as 2, 5 although the list says
// 5, 0, 2. In "containing" the start "o" finds O'Brien and OBrien but not õun, and "rie" is in
// both, which gives 1 and 5.
INSTANTIATE_TEST_SUITE_P(People, FragmentRows, ::testing::Values(
    RowsCase{"apostropheAnyCase", Builder::Both, "ISIK", [](B f) { return f.EqualStrings("NIMI", "o'brien"); }, {1}},
    RowsCase{"nationalAnyCase", Builder::Both, "ISIK", [](B f) { return f.EqualStrings("NIMI", "õIE"); }, {2}},
    RowsCase{"exactCase", Builder::Both, "ISIK", [](B f) { return f.EqualStrings("NIMI", "O'Brien", true); }, {1}},
    RowsCase{"exactCaseMisses", Builder::Both, "ISIK", [](B f) { return f.EqualStrings("NIMI", "o'brien", true); },
             {}},
    RowsCase{"startingAnyCase", Builder::Both, "ISIK", [](B f) { return f.StartingWith("NIMI", "ül"); }, {3}},
    RowsCase{"startingNational", Builder::Both, "ISIK", [](B f) { return f.StartingWith("NIMI", "õ"); }, {2, 4}},
    RowsCase{"startingExactCase", Builder::Both, "ISIK", [](B f) { return f.StartingWith("NIMI", "Õ", true); }, {2}},
    RowsCase{"startingApostrophe", Builder::Both, "ISIK", [](B f) { return f.StartingWith("NIMI", "o'"); }, {1}},
    RowsCase{"boolTrue", Builder::FireBird, "ISIK", [](B f) { return f.BoolExp("AKTIIVNE", true); }, {1, 3, 5}},
    RowsCase{"boolFalse", Builder::FireBird, "ISIK", [](B f) { return f.BoolExp("AKTIIVNE", false); }, {2, 4}},
    RowsCase{"floatTenth", Builder::Both, "ISIK", [](B f) { return f.SameFloat("ARV", 0.1); }, {1}},
    RowsCase{"floatRoundTrip", Builder::Both, "ISIK", [](B f) { return f.SameFloat("ARV", 0.1 + 0.2); }, {2}},
    RowsCase{"floatLarge", Builder::Both, "ISIK", [](B f) { return f.SameFloat("ARV", 1e20); }, {3}},
    RowsCase{"floatSmall", Builder::Both, "ISIK", [](B f) { return f.SameFloat("ARV", 1e-5); }, {4}},
    RowsCase{"floatNegative", Builder::Both, "ISIK", [](B f) { return f.SameFloat("ARV", -2.25); }, {5}},
    RowsCase{"list", Builder::Both, "ISIK", [](B f) { return f.InList("UID", listOf({5, 0, 2})); }, {2, 5}},
    RowsCase{"listOne", Builder::Both, "ISIK", [](B f) { return f.InList("UID", listOf({3})); }, {3}},
    RowsCase{"containing", Builder::Both, "ISIK",
             [](B f) { return f.Expand(f.StartingWith("NIMI", "o"), "NIMI", f.StringToStr("rie"), fekContaining); },
             {1, 5}}),
    [](const auto& p) { return std::string(p.param.name); });

// For the Firebird builder alone, as these are the letters the portable UPPER on a WIN1252 column
// gets wrong. An accent must count while case does not: cAFE finds row 5 but not Café in row 3,
// cafÉ finds row 3 alone, and the start CAF, which stops before the accent, finds both.
INSTANTIATE_TEST_SUITE_P(Letters, FragmentRows, ::testing::Values(
    RowsCase{"caronAnyCase", Builder::FireBird, "SONAD", [](B f) { return f.EqualStrings("S", "GARAAŽ"); }, {1}},
    RowsCase{"microAnyCase", Builder::FireBird, "SONAD", [](B f) { return f.EqualStrings("S", "µ-MEETER"); }, {2}},
    RowsCase{"acuteAnyCase", Builder::FireBird, "SONAD", [](B f) { return f.EqualStrings("S", "CAFÉ"); }, {3}},
    RowsCase{"acuteIsNotThePlainLetter", Builder::FireBird, "SONAD", [](B f) { return f.EqualStrings("S", "cAFE"); },
             {5}},
    RowsCase{"sharpSAnyCase", Builder::FireBird, "SONAD", [](B f) { return f.EqualStrings("S", "sTRAßE"); }, {4}},
    RowsCase{"startingCaron", Builder::FireBird, "SONAD", [](B f) { return f.StartingWith("S", "garaaŽ"); }, {1}},
    RowsCase{"startingMicro", Builder::FireBird, "SONAD", [](B f) { return f.StartingWith("S", "µ-M"); }, {2}},
    RowsCase{"startingPlain", Builder::FireBird, "SONAD", [](B f) { return f.StartingWith("S", "CAF"); }, {3, 5}},
    RowsCase{"startingAcute", Builder::FireBird, "SONAD", [](B f) { return f.StartingWith("S", "cafÉ"); }, {3}}),
    [](const auto& p) { return std::string(p.param.name); });

// For January, row 1 is out because it ended on 31 December and row 5 because it starts on 1
// February; row 8, ending on 1 January, and row 7, starting on the 31st, are in. "notEndedBefore"
// keeps row 5 although it starts after the given day, as a start alone says nothing about when a
// row begins. "startsInMonth" names one column in two spellings and so drops rows 2, 6 and 8,
// which began earlier. At 12:45 row 1 is over and the open row 2 is left.
INSTANTIATE_TEST_SUITE_P(Periods, FragmentRows, ::testing::Values(
    RowsCase{"month", Builder::Both, "PERIOOD",
             [](B f) { return f.InDateRange("ALATES", "KUNI", date(2024, 1, 1), date(2024, 1, 31)); },
             {2, 3, 4, 6, 7, 8}},
    RowsCase{"oneDay", Builder::Both, "PERIOOD",
             [](B f) { return f.InDateRange("ALATES", "KUNI", date(2024, 1, 10), date(2024, 1, 10)); }, {2, 3, 6}},
    RowsCase{"stateOnDate", Builder::Both, "PERIOOD",
             [](B f) { return f.InDateRange("ALATES", "KUNI", EmptyDate, date(2024, 1, 10)); }, {2, 3, 6}},
    RowsCase{"notEndedBefore", Builder::Both, "PERIOOD",
             [](B f) { return f.InDateRange("ALATES", "KUNI", date(2024, 1, 25), EmptyDate); }, {4, 5, 6, 7}},
    RowsCase{"startsInMonth", Builder::Both, "PERIOOD",
             [](B f) { return f.InDateRange("ALATES", "alates", date(2024, 1, 1), date(2024, 1, 31)); },
             {3, 4, 7}},
    RowsCase{"startsOnDay", Builder::Both, "PERIOOD",
             [](B f) { return f.InDateRange("ALATES", "ALATES", date(2024, 1, 20), date(2024, 1, 20)); }, {4}},
    RowsCase{"timeRange", Builder::Both, "AJAD",
             [](B f) { return f.InDateTimeRange("ALGUS", "LOPP", at(2024, 1, 15, 7, 30), at(2024, 1, 15, 12, 15)); },
             {1, 3}},
    RowsCase{"timeInstant", Builder::Both, "AJAD",
             [](B f) { return f.InDateTimeRange("ALGUS", "LOPP", at(2024, 1, 15, 12, 45), at(2024, 1, 15, 12, 45)); },
             {2}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
