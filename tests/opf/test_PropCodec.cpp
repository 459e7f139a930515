/*
 * Pins how property values turn into text, display, parameter and SQL forms and back again, and
 * how Windows short-cut codes and colours do the same. The codec tests all draw on one static
 * property table, looked up by name, and a mapper without a database supplies the SQL literals.
 * Writing and reading are each driven by a table of cases, and a round trip then joins the two
 * directions. Refused input is checked through the exact exception type and its Estonian message,
 * so a change of wording fails here too. The last tests need neither the table nor the mapper.
 */
#include "opf/PropCodec.h"
#include "opf/WinCodes.h"

#include "opf/OPFBaseFBMngr.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using wextest::messageOf;

// Leaves valueKind unset, because the property table derives it from kind and typeName. Only
// enumerations and sets pass names; a name's place in the list is its ordinal, or its bit in a
// set.
PropInfo entry(const char* name, PropKind kind, const char* typeName, QStringList names = {})
{
    PropInfo p;
    p.name = QString::fromLatin1(name);
    p.kind = kind;
    p.typeName = QString::fromLatin1(typeName);
    p.enumNames = std::move(names);
    return p;
}

// One property of every value kind; the table decides the kinds.
const PropertyTable& table()
{
    // Built on the first call and kept until the program ends, so the references that prop() hands
    // out stay valid. Arv and Klahv share a kind and differ only in type name, as do Murd, Paev,
    // Hetk and Kell; that is what makes the type name matter.
    static const PropertyTable t(nullptr, {
        entry("Arv", PropKind::Integer, "Integer"),
        entry("Suur", PropKind::Int64, "Int64"),
        entry("Klahv", PropKind::Integer, "TShortCut"),
        entry("Murd", PropKind::Float, "Double"),
        entry("Paev", PropKind::Float, "tdate"),
        entry("Hetk", PropKind::Float, "TDateTime"),
        entry("Kell", PropKind::Float, "TTime"),
        entry("Tekst", PropKind::String, "string"),
        entry("Lipp", PropKind::Enumeration, "Boolean", {"False", "True"}),
        entry("Liik", PropKind::Enumeration, "TLiik", {"lA", "lB", "lC"}),
        entry("Hulk", PropKind::Set, "THulk", {"hA", "hB", "hC"}),
        entry("Viide", PropKind::Interface, "IBOAmet"),
        entry("Andmed", PropKind::Stream, "TMemoryStream"),
    });
    return t;
}

const PropInfo& prop(const char* name)
{
    const PropInfo* p = table().find(QString::fromLatin1(name));
    // A misspelt name in a case ends that test with an exception carrying the name, instead of
    // dereferencing a null pointer.
    if (!p)
        throw std::logic_error(name);
    return *p;
}

// The literal forms of the mapper base, with no database behind them (Booleans without apostrophes).
class LiteralMapper : public TOPFBaseBOManager {
public:
    // The base gets a null service, so only calls that manage without one, such as building
    // literals, may go through this mapper.
    LiteralMapper() : TOPFBaseBOManager(nullptr) {}
    void RegisterSupportedBOs(IBOTypeMap*) override {}
    void LoadQueryList(IQueryBOList*, TBOOPFInfo&) override {}

protected:
    void GeneralLoadBOList(IPersistentBOList*, TBOOPFInfo&) override {}
};

// Day and month differ, so swapping them would show: 2024-03-05 in a row, 05.03.2024 on screen.
const TDateTime day = encodeDate(2024, 3, 5);
// A moment is the date plus the time of day as one sum. It reads day, so it has to stay below it
// to be initialized after it.
const TDateTime moment = day + encodeTime(6, 7);

// std::nullopt in a column: the kind has no such form.
struct WriteCase {
    const char* prop;
    PropValue value;
    // The columns stand in the order of the five checks in CodecWrite; a case lists them by
    // position, so a new form has to be added at the same place in both.
    std::optional<QString> text, display, param, literal, filterLiteral;
};

// GoogleTest finds this through the namespace of WriteCase, so it must stay beside the type.
// Failed cases are then labelled with the property's name and not with the raw bytes of the
// struct.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.prop;
}

const std::optional<QString> none;

class CodecWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(CodecWrite, EveryFormOfTheValue)
{
    const WriteCase& c = GetParam();
    const PropInfo& p = prop(c.prop);
    LiteralMapper m;
    // Comparing optionals keeps "no such form" apart from an empty text: an empty reference gives
    // "" here, while a stream gives nullopt.
    EXPECT_EQ(codec::toText(p, c.value), c.text);
    // An empty picture selects the default one, which for a date-time shows the time as well:
    // 05.03.2024 06:07.
    EXPECT_EQ(codec::toDisplayText(p, c.value, QString()), c.display);
    EXPECT_EQ(codec::toParamText(p, c.value), c.param);
    EXPECT_EQ(codec::toLiteral(m, p, c.value), c.literal);
    // The filter form is checked separately because it differs for a date-time, where the literal
    // loses its time.
    EXPECT_EQ(codec::toLiteral(m, p, c.value, codec::LiteralUse::Filter), c.filterLiteral);
}

// The short cut is 0x4000 + 'S' = 16384 + 83 = 16467: people see Ctrl+S, the database gets the
// number. Set value 5 has bits 0 and 2, hence hA,hC; a set has text but neither parameter nor
// literal. An apostrophe is doubled only in the literals, since a parameter is not quoted. An
// empty date or string is an empty parameter but a NULL literal, while an empty reference is NULL
// in both. A reference given as ID 7 has no text to show, yet is written as 7.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CodecWrite,
    testing::Values(
        WriteCase{"Arv", PropValue(qint64(-42)), "-42", "-42", "-42", "-42", "-42"},
        WriteCase{"Suur", PropValue(qint64(1) << 40), "1099511627776", "1099511627776", "1099511627776",
                  "1099511627776", "1099511627776"},
        WriteCase{"Klahv", PropValue(qint64(0x4000 + 'S')), "Ctrl+S", "Ctrl+S", "16467", "16467", "16467"},
        WriteCase{"Murd", PropValue(2.5), "2.5", "2.5", "2.5", "2.5", "2.5"},
        WriteCase{"Paev", PropValue(day), "2024-03-05", "05.03.2024", "2024-03-05", "'2024-03-05'", "'2024-03-05'"},
        WriteCase{"Paev", PropValue(EmptyDate), "", "", "", "NULL", "NULL"},
        // A date-time keeps its time in a row; a filter compares its date.
        WriteCase{"Hetk", PropValue(moment), "2024-03-05", "05.03.2024 06:07", "2024-03-05 06:07",
                  "'2024-03-05 06:07'", "'2024-03-05'"},
        WriteCase{"Hetk", PropValue(EmptyDate), "", "", "", "NULL", "NULL"},
        WriteCase{"Kell", PropValue(encodeTime(22, 0)), "22:00", "22:00", "22:00", "'22:00'", "'22:00'"},
        WriteCase{"Tekst", PropValue(QStringLiteral("O'Brien")), "O'Brien", "O'Brien", "O'Brien", "'O''Brien'",
                  "'O''Brien'"},
        WriteCase{"Tekst", PropValue(QString()), "", "", "", "NULL", "NULL"},
        WriteCase{"Lipp", PropValue(qint64(1)), "Jah", "Jah", "T", "T", "T"},
        WriteCase{"Lipp", PropValue(qint64(0)), "Ei", "Ei", "F", "F", "F"},
        WriteCase{"Liik", PropValue(qint64(1)), "lB", "lB", "lB", "'lB'", "'lB'"},
        // A name given as text (a filter value) is written as given.
        WriteCase{"Liik", PropValue(QStringLiteral("lC")), "lC", "lC", "lC", "'lC'", "'lC'"},
        WriteCase{"Hulk", PropValue(qint64(5)), "hA,hC", "hA,hC", none, none, none},
        WriteCase{"Viide", PropValue(Ref<IBOBase>()), "", "", "NULL", "NULL", "NULL"},
        WriteCase{"Viide", PropValue(qint64(7)), "", "", "7", "7", "7"},
        WriteCase{"Andmed", PropValue(QByteArray("xy")), none, none, none, none, none}));

TEST(Codec, ValueKindsAreDecidedByTheTable)
{
    // Kind alone does not settle these: Arv and Klahv are both Integer, Lipp and Liik both
    // Enumeration, and the type name separates them.
    EXPECT_EQ(prop("Arv").valueKind, ValueKind::Integer);
    EXPECT_EQ(prop("Suur").valueKind, ValueKind::Integer);
    EXPECT_EQ(prop("Klahv").valueKind, ValueKind::ShortCut);
    EXPECT_EQ(prop("Murd").valueKind, ValueKind::Float);
    EXPECT_EQ(prop("Paev").valueKind, ValueKind::Date);  // type names in any case
    EXPECT_EQ(prop("Hetk").valueKind, ValueKind::DateTime);
    EXPECT_EQ(prop("Kell").valueKind, ValueKind::Time);
    EXPECT_EQ(prop("Lipp").valueKind, ValueKind::Boolean);
    EXPECT_TRUE(prop("Lipp").isBoolean());
    EXPECT_EQ(prop("Liik").valueKind, ValueKind::Enumeration);
    EXPECT_FALSE(prop("Liik").isBoolean());
    EXPECT_EQ(prop("Hulk").valueKind, ValueKind::Set);
    EXPECT_EQ(prop("Viide").valueKind, ValueKind::Reference);
    EXPECT_EQ(prop("Andmed").valueKind, ValueKind::Stream);
}

TEST(Codec, DisplayTextTakesTheGivenDatePicture)
{
    EXPECT_EQ(codec::toDisplayText(prop("Paev"), PropValue(day), QStringLiteral("yyyy")), "2024");
    // In a picture "nn" means minutes, so 6:07 gives "06:07". An empty date stays empty whatever
    // the picture.
    EXPECT_EQ(codec::toDisplayText(prop("Hetk"), PropValue(moment), QStringLiteral("hh:nn")), "06:07");
    EXPECT_EQ(codec::toDisplayText(prop("Hetk"), PropValue(EmptyDate), QStringLiteral("hh:nn")), "");
}

// Filter values arrive as variants of many types.
TEST(Codec, FilterValuesBecomePropertyValues)
{
    LiteralMapper m;
    // Takes the path of a filter value: variant to property value, then to a filter literal. The
    // "-" stands for a missing form and matches no expected text, so a kind without a literal
    // fails the check.
    auto literal = [&](const char* name, const QVariant& v) {
        return codec::toLiteral(m, prop(name), codec::fromVariant(prop(name), v), codec::LiteralUse::Filter).value_or("-");
    };
    EXPECT_EQ(literal("Paev", QDate(2024, 3, 5)), "'2024-03-05'");
    EXPECT_EQ(literal("Hetk", QDateTime(QDate(2024, 3, 5), QTime(6, 7))), "'2024-03-05'");
    EXPECT_EQ(literal("Kell", QTime(6, 7)), "'06:07'");
    EXPECT_EQ(literal("Paev", QVariant()), "NULL");
    EXPECT_EQ(literal("Paev", day), "'2024-03-05'");
    EXPECT_EQ(literal("Lipp", QStringLiteral("true")), "T");
    // Only the lower-case word counts as true when it comes as text, so "True" gives F; a real
    // bool does not depend on spelling.
    EXPECT_EQ(literal("Lipp", QStringLiteral("True")), "F");
    EXPECT_EQ(literal("Lipp", true), "T");
    EXPECT_EQ(literal("Liik", 2), "'lC'");
    // An unknown name passes through quoted. Filters do not check names against the type, unlike
    // enumFromText and fromText, which throw.
    EXPECT_EQ(literal("Liik", QStringLiteral("lX")), "'lX'");
    EXPECT_EQ(literal("Tekst", QVariant()), "NULL");
    EXPECT_EQ(literal("Viide", 12), "12");
    // Text that is no ID turns into NULL here, whereas the same kind of text in a settings row is
    // refused.
    EXPECT_EQ(literal("Viide", QStringLiteral("x")), "NULL");
    EXPECT_EQ(literal("Viide", QVariant::fromValue(Ref<IBOBase>())), "NULL");
    EXPECT_EQ(literal("Arv", QStringLiteral("17")), "17");
}

TEST(Codec, EnumerationAndSetNamesAndTheirMessage)
{
    const PropInfo& liik = prop("Liik");
    const PropInfo& hulk = prop("Hulk");
    // Names match in any case, and the result is the ordinal: lB is second, so 1.
    EXPECT_EQ(codec::enumFromText(liik, QStringLiteral("LB"), "TKlass"), 1);
    // Brackets and the blanks after commas are optional. hA is bit 0 and hC is bit 2, so 1 + 4 =
    // 5.
    EXPECT_EQ(codec::setFromText(hulk, QStringLiteral("[hA, HC]"), "TKlass"), 5);
    EXPECT_EQ(codec::setFromText(hulk, QStringLiteral("hB"), "TKlass"), 2);
    EXPECT_EQ(codec::setFromText(hulk, QStringLiteral("[]"), "TKlass"), 0);
    EXPECT_EQ(messageOf<EFBBOMngrError>([&] { codec::enumFromText(liik, QStringLiteral("lX"), "TKlass"); }),
              QStringLiteral("Objekti \"TKlass\" välja \"Liik\" väärtus \"lX\" ei ole tüübi TLiik väärtus!"));
    // The message names only the element that failed, hX, and not the whole list.
    EXPECT_EQ(messageOf<EFBBOMngrError>([&] { codec::setFromText(hulk, QStringLiteral("hA, hX"), "TKlass"); }),
              QStringLiteral("Objekti \"TKlass\" välja \"Hulk\" väärtus \"hX\" ei ole tüübi THulk väärtus!"));
}

// A settings row's text back into a value; monostate keeps the property as it is.
struct ReadCase {
    const char* prop;
    const char* text;  // nullptr: the row holds NULL
    PropValue expected;
};

// The null text needs its own branch, because streaming a null char pointer is undefined
// behaviour.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.prop << " <- " << (c.text ? c.text : "NULL");
}

class CodecRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CodecRead, TextRowsReadBack)
{
    const ReadCase& c = GetParam();
    // NULL travels as a separate flag, since the codec treats it differently from an empty text
    // for some kinds.
    const PropValue v = codec::fromText(prop(c.prop), QString::fromUtf8(c.text), !c.text, "TKlass");
    // Checking the held alternative on its own lets a failure tell a wrong type from a wrong
    // value.
    EXPECT_EQ(v.index(), c.expected.index());
    EXPECT_TRUE(v == c.expected) << codec::textOf(v).toStdString();
}

// Numbers are trimmed (" 12 " gives 12) but strings keep their blanks. NULL leaves an integer
// property alone, yet clears a reference. A Boolean is true here for "T" and false for "True". Set
// [hA,hB] is bits 0 and 1, 1 + 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CodecRead,
    testing::Values(ReadCase{"Arv", " 12 ", PropValue(qint64(12))},
                    ReadCase{"Arv", nullptr, PropValue()},
                    ReadCase{"Murd", "2.25", PropValue(2.25)},
                    ReadCase{"Paev", "2024-03-05", PropValue(day)},
                    ReadCase{"Paev", "", PropValue(EmptyDate)},
                    // A date that does not exist, written by older versions, reads as no date.
                    ReadCase{"Paev", "0000-00-00", PropValue(EmptyDate)},
                    ReadCase{"Tekst", " a ", PropValue(QStringLiteral(" a "))},
                    ReadCase{"Lipp", "T", PropValue(qint64(1))},
                    ReadCase{"Lipp", "True", PropValue(qint64(0))},
                    ReadCase{"Liik", "lc", PropValue(qint64(2))},
                    ReadCase{"Liik", "", PropValue()},
                    ReadCase{"Hulk", "[hA,hB]", PropValue(qint64(3))},
                    ReadCase{"Viide", "15", PropValue(qint64(15))},
                    ReadCase{"Viide", "NULL", PropValue(Ref<IBOBase>())},
                    ReadCase{"Viide", nullptr, PropValue(Ref<IBOBase>())}));

TEST(Codec, UnreadableTextsNameTheValue)
{
    struct Bad {
        const char* prop;
        const char* text;
        // The value as the message quotes it: " lX " appears trimmed, and NULL appears as an empty
        // text.
        const char* shown;
    };
    // A comma is not accepted as decimal separator, and NULL is an error for a float though not
    // for an integer. Month 13 is refused, unlike the all-zero date, which reads as empty.
    for (const Bad& b : {Bad{"Arv", "x1", "x1"}, Bad{"Murd", "1,5", "1,5"}, Bad{"Murd", nullptr, ""},
                         Bad{"Paev", "2024-13-01", "2024-13-01"}, Bad{"Liik", " lX ", "lX"}, Bad{"Viide", "abc", "abc"}}) {
        const QString message = messageOf<EFBBOMngrError>(
            [&] { codec::fromText(prop(b.prop), QString::fromUtf8(b.text), !b.text, "TKlass"); });
        EXPECT_TRUE(message.contains(QStringLiteral("välja \"%1\" väärtus \"%2\"").arg(b.prop, b.shown)))
            << message.toStdString();
    }
    // A stream cannot be read from text at all, so its message gives the type instead of the
    // value.
    EXPECT_EQ(messageOf<EFBBOMngrError>([] { codec::fromText(prop("Andmed"), QStringLiteral("x"), false, "TKlass"); }),
              QStringLiteral("Objekti \"TKlass\" välja \"Andmed\" lugemisel tundmatu andmetüüp!\r\n"
                             "(Andmed: TMemoryStream [tkClass])"));
}

// NaN and the infinities are no values: a text of them is refused like any unreadable one, and none of them
// becomes a statement's literal (where "nan" or "inf" would read as a column's name).
TEST(Codec, NaNAndInfinityReachNoFieldAndNoStatement)
{
    for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity"})
        EXPECT_TRUE(messageOf<EFBBOMngrError>([&] { codec::fromText(prop("Murd"), QString::fromLatin1(text), false, "TKlass"); })
                        .contains(QStringLiteral("välja \"Murd\" väärtus")))
            << text;
    LiteralMapper m;
    for (const double x : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(messageOf<EBOMngrError>([&] { codec::toLiteral(m, prop("Murd"), PropValue(x), codec::LiteralUse::Filter); }),
                  QStringLiteral("SQL-i arvväärtus peab olema arv (mitte NaN ega lõpmatus)!"));
    // An ordinary number still passes, written with a decimal point.
    EXPECT_EQ(m.DoubleToStr(0.25), QStringLiteral("0.25"));
}

// What a settings row is written as reads back as the same value.
TEST(Codec, ParameterTextsReadBackUnchanged)
{
    // Sets and streams have no parameter text, so adding one here would make value() throw below.
    // The 0.1 has no exact binary form and therefore tests that enough digits are written.
    const std::pair<const char*, PropValue> values[] = {
        {"Arv", PropValue(qint64(-3))},     {"Murd", PropValue(0.1)},
        {"Paev", PropValue(day)},           {"Paev", PropValue(EmptyDate)},
        {"Tekst", PropValue(QStringLiteral("Õun; ja 'pirn'"))},
        {"Lipp", PropValue(qint64(1))},     {"Lipp", PropValue(qint64(0))},
        {"Liik", PropValue(qint64(2))},     {"Viide", PropValue(qint64(9))},
    };
    for (const auto& [name, value] : values) {
        const PropInfo& p = prop(name);
        const QString text = codec::toParamText(p, value).value();
        EXPECT_TRUE(codec::fromText(p, text, false, "TKlass") == value) << name << " " << text.toStdString();
    }
}

}  // namespace

// Keys pressed in the hot-key fields reach the database as Windows short-cut codes.
TEST(WinCodes, QtKeysBecomeWindowsShortCuts)
{
    // A code is the key's Windows number plus modifier bits: Ctrl+Alt+3 is 0x4000 + 0x8000 + 0x33
    // = 0xC033. The keypad flag adds no bit but selects another key number, 0x67 for Num 7. Qt
    // reports Shift+Tab as Key_Backtab, which has to come back as plain Tab with Shift.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int code;
        const char* text;
    } cases[] = {
        {Qt::Key_3, Qt::ControlModifier | Qt::AltModifier, 0xC033, "Ctrl+Alt+3"},
        {Qt::Key_S, Qt::ControlModifier, 0x4053, "Ctrl+S"},
        {Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier, 0x6074, "Shift+Ctrl+F5"},
        {Qt::Key_7, Qt::AltModifier | Qt::KeypadModifier, 0x8067, "Alt+Num 7"},
        {Qt::Key_Delete, Qt::AltModifier, 0x802E, "Alt+Del"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0x6009, "Shift+Ctrl+Tab"},
        {Qt::Key_Z, Qt::NoModifier, 0x5A, "Z"},
        {Qt::Key_Control, Qt::ControlModifier, 0, ""},   // a modifier alone
        {Qt::Key_Odiaeresis, Qt::AltModifier, 0, ""},    // no Windows code of its own
    };
    for (const auto& c : cases) {
        const int code = shortCutFromKey(c.key, c.mods);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(shortCutToText(code), QString::fromLatin1(c.text));
        // Code 0 means no short cut and has an empty text, so there is nothing to convert back.
        if (c.code) {
            EXPECT_EQ(textToShortCut(QString::fromLatin1(c.text)), c.code);
        }
    }
}

// Saved report settings keep colours as texts: a name when the colour has one, else "$" and eight digits.
TEST(WinCodes, ColoursAsSavedTexts)
{
    // The lowest byte is red, as clRed shows. Names are read in any case and written in one fixed
    // spelling; numbers may be decimal or hexadecimal with "$" or "0x", so 32768 = 0x8000 returns
    // as clGreen. Values above 0x7FFFFFFF need the cast because the colour is a signed 32-bit
    // number.
    const struct {
        const char* text;
        qint32 color;
        const char* written;  // what the colour is written back as
    } cases[] = {
        {"clSilver", 0xC0C0C0, "clSilver"},
        {"$00C0C0C0", 0xC0C0C0, "clSilver"},
        {"clgray", 0x808080, "clGray"},
        {"clNone", 0x1FFFFFFF, "clNone"},
        {"$1FFFFFFF", 0x1FFFFFFF, "clNone"},
        {"clDefault", 0x20000000, "clDefault"},
        {"clRed", 0x0000FF, "clRed"},
        {"$00C0C1C2", 0xC0C1C2, "$00C0C1C2"},
        {"0x00102030", 0x102030, "$00102030"},
        {"32768", 0x008000, "clGreen"},
        {"clBtnFace", static_cast<qint32>(0xFF00000F), "clBtnFace"},
        {"$FF00000F", static_cast<qint32>(0xFF00000F), "clBtnFace"},
        {"$80000005", static_cast<qint32>(0x80000005), "$80000005"},
    };
    for (const auto& c : cases) {
        qint32 color = -1;
        // Stops the test when a text is not understood, as the colour would then hold no result to
        // compare.
        ASSERT_TRUE(tryTextToColor(QString::fromLatin1(c.text), color)) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
        EXPECT_EQ(colorToText(color), QString::fromLatin1(c.written)) << c.text;
    }
    // Nine hexadecimal digits exceed 32 bits and are refused, not cut off.
    for (const char* bad : {"", "clPink", "$", "$1FFFFFFFF", "12x", "0xZZ"}) {
        // The 7 must survive: a failed conversion leaves the caller's variable untouched, and
        // textToColor returns the given default instead.
        qint32 color = 7;
        EXPECT_FALSE(tryTextToColor(QString::fromLatin1(bad), color)) << bad;
        EXPECT_EQ(color, 7) << bad;
        EXPECT_EQ(textToColor(QString::fromLatin1(bad), qint32(0x808080)), 0x808080) << bad;
    }
}
