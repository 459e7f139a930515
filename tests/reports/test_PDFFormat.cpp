// Numbers, dates, colours and strings as the PDF file spells them.
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReport.h"

#include "PdfTestTools.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Pins byte for byte how numbers, dates, escaped texts, info strings and colours are spelled in a
// PDF. Most groups pair a struct of input and expected bytes with a parameterised fixture, so a
// single test body runs once for each row and a new case needs only a new row. The tests share
// nothing but the process-wide C locale, which the decimal-comma test changes and must set back
// itself.
struct FloatCase {
    double value;
    int decimals;
    const char* expected;
};

class PdfFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(PdfFloat, HasAPointAndRoundsHalfAwayFromZero)
{
    const FloatCase& c = GetParam();
    EXPECT_EQ(PDFFloat(c.value, c.decimals), QByteArray(c.expected)) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfFloat, ::testing::Values(
    FloatCase{0, 2, "0.00"},
    FloatCase{297.5, 2, "297.50"},
    FloatCase{4 * 72 / 25.4, 2, "11.34"},
    FloatCase{842 - 10 * 72 / 25.4, 2, "813.65"},
    FloatCase{15 * 72 / 25.4, 2, "42.52"},
    FloatCase{0.125, 2, "0.13"},        // an exact half goes up
    FloatCase{-0.125, 2, "-0.13"},      // and away from zero below it
    FloatCase{0.0625, 3, "0.063"},
    FloatCase{0.99951, 3, "1.000"},     // the carry runs into the whole part
    FloatCase{999.999, 2, "1000.00"},
    FloatCase{-1, 2, "-1.00"},
    FloatCase{6.123e-17, 2, "0.00"},    // cos 90 degrees
    FloatCase{-1.837e-16, 2, "0.00"},   // rounds to zero: no sign
    FloatCase{-0.004, 2, "0.00"},
    FloatCase{2.5, 0, "3"}));

TEST(PdfFloat, KeepsThePointUnderADecimalCommaLocale)
{
    const bool set = pdftest::setDecimalCommaLocale(LC_ALL);
    const QByteArray text = PDFFloat(1234.5678);
    // Must run before the skip check: GTEST_SKIP returns from the test at once, and a comma locale
    // left set would reach later tests in the process.
    std::setlocale(LC_ALL, "C.UTF-8");
    if (!set)
        GTEST_SKIP() << "no decimal-comma locale is installed";
    EXPECT_EQ(text, QByteArray("1234.57"));
}

// Unlike PDFFloat, which spells 2.5 without decimals as 3, this rounding gives 2, so the two
// cannot stand in for each other.
TEST(PdfRound, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(11.04), 11);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

// ---- creation date ----

struct DateCase {
    const char* zone;
    QDate date;
    const char* expected;
};

class PdfDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(PdfDate, LocalTimeWithTheZoneAsHoursAndMinutes)
{
    const DateCase& c = GetParam();
    // The zone is a named one, so the offset follows the date: Tallinn gives three hours in July
    // and two in January.
    const QDateTime local(c.date, QTime(9, 5, 7), QTimeZone(QByteArray(c.zone)));
    EXPECT_EQ(MakePDFDate(local), QByteArray(c.expected));
}

// UTC gets no offset suffix at all. A negative offset carries one sign for hours and minutes
// together: 150 minutes behind is written -02'30'.
INSTANTIATE_TEST_SUITE_P(Cases, PdfDate, ::testing::Values(
    DateCase{"Europe/Tallinn", QDate(2026, 7, 1), "(D:20260701090507+03'00')"},
    DateCase{"Europe/Tallinn", QDate(2026, 1, 31), "(D:20260131090507+02'00')"},
    DateCase{"UTC", QDate(2026, 1, 31), "(D:20260131090507)"},
    DateCase{"America/New_York", QDate(2026, 1, 31), "(D:20260131090507-05'00')"},
    DateCase{"Asia/Kolkata", QDate(2026, 1, 31), "(D:20260131090507+05'30')"},
    DateCase{"America/St_Johns", QDate(2026, 7, 1), "(D:20260701090507-02'30')"}));

// ---- strings ----

TEST(PdfStrings, ShownTextEscapesParenthesesAndBackslashes)
{
    EXPECT_EQ(EscapePDFText("a (b) c"), QByteArray("a \\(b\\) c"));
    EXPECT_EQ(EscapePDFText("C:\\temp\\"), QByteArray("C:\\\\temp\\\\"));
    EXPECT_EQ(EscapePDFText("\xF5\xE4\xF6\xFC"), QByteArray("\xF5\xE4\xF6\xFC"));
}

// A shown text written straight into a page's content: its WIN1252 bytes escaped after what the content
// holds already, a number of parts as PDFInt spells them, and a line as PDFLine does.
struct AppendedCase {
    const char16_t* text;
    QByteArray expected;
};

class PdfAppendedText : public ::testing::TestWithParam<AppendedCase> {};

TEST_P(PdfAppendedText, EscapedWin1252AfterTheContent)
{
    const QString text = QString::fromUtf16(GetParam().text);
    QByteArray content("BT\r\n");
    AppendPDFText(content, text);
    EXPECT_EQ(content, "BT\r\n" + GetParam().expected);
    // Written into a room of its own size: every byte escaped still fits, and the end is where it stops.
    QByteArray room(PDFTextRoom(text), '#');
    // The writer returns the position just past its last byte; a wrong end would keep some #
    // filler or cut the text.
    room.truncate(WritePDFText(room.data(), text) - room.data());
    EXPECT_EQ(room, GetParam().expected);
}

// The five characters of ((\)) all need a backslash and fill ten bytes. A character outside
// WIN1252 becomes one question mark, be it a single unit, a surrogate pair or an unpaired half.
INSTANTIATE_TEST_SUITE_P(Cases, PdfAppendedText, ::testing::Values(
    AppendedCase{u"", QByteArray()},
    AppendedCase{u"8..16", QByteArray("8..16")},
    AppendedCase{u"(8:30)", QByteArray("\\(8:30\\)")},
    AppendedCase{u"((\\))", QByteArray("\\(\\(\\\\\\)\\)")},
    AppendedCase{u"Õie Ääre", QByteArray("\xD5ie \xC4\xE4re")},
    AppendedCase{u"5 € (ŠŽ)", QByteArray("5 \x80 \\(\x8A\x8E\\)")},
    AppendedCase{u"a\u03A9b", QByteArray("a?b")},
    AppendedCase{u"x\U0001F600)", QByteArray("x?\\)")},
    AppendedCase{u"\xD800(", QByteArray("?\\(")}));

TEST(PdfStrings, NumbersAndLinesAppendedAsTheirOwnFunctionsSpellThem)
{
    QByteArray content("q ");
    AppendPDFInt(content, -2147483648LL);
    AppendPDFInt(content, 0);
    AppendPDFLine(content, 12, -7, 842, 595);
    // No separator is added between appended numbers: -2147483648 and 0 run together here, so
    // callers write their own spaces.
    EXPECT_EQ(content, "q -21474836480" + PDFLine(12, -7, 842, 595));
    EXPECT_EQ(PDFLine(12, -7, 842, 595), QByteArray("12 -7 m 842 595 l\r\n"));
}

struct InfoCase {
    const char* text;
    const char* expected;
};

class PdfInfoText : public ::testing::TestWithParam<InfoCase> {};

// Text stays as it is only if its parentheses balance in order and no backslash would swallow the
// closing one. Equal counts are not enough: a)(b closes before it opens, so both get a backslash.
TEST_P(PdfInfoText, UnchangedWhileItReadsAsOneString)
{
    EXPECT_EQ(PDFInfoText(GetParam().text), QByteArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfInfoText, ::testing::Values(
    InfoCase{"WEX\\nTunnid (kuu)", "WEX\\nTunnid (kuu)"},   // the line break of the report name stays
    InfoCase{"a (b (c)) d", "a (b (c)) d"},
    InfoCase{"Smiley :)", "Smiley :\\)"},
    InfoCase{"(a", "\\(a"},
    InfoCase{"a)(b", "a\\)\\(b"},
    InfoCase{"C:\\temp\\", "C:\\\\temp\\\\"},             // a last backslash would eat the parenthesis
    InfoCase{"", ""}));

struct StringCase {
    const char* what;
    const char16_t* text;
    const char* expected;
};

class PdfInfoString : public ::testing::TestWithParam<StringCase> {};

// Readers take a literal's bytes as PDFDocEncoding: what it would garble goes as UTF-16BE with its mark.
TEST_P(PdfInfoString, LiteralWhilePdfDocEncodingReadsItElseUtf16)
{
    EXPECT_EQ(PDFInfoString(QString::fromUtf16(GetParam().text)), QByteArray(GetParam().expected)) << GetParam().what;
}

// A hex string has no escapes, so they are resolved before encoding: \n becomes 000A and octal
// \101 is 65, the letter A, 0041. In the last case the lone parenthesis spoils the literal, so the
// backslash and n stay two characters, 005C 006E.
INSTANTIATE_TEST_SUITE_P(Cases, PdfInfoString, ::testing::Values(
    StringCase{"ASCII stays a literal", u"Tunnid (kuu)", "(Tunnid (kuu))"},
    StringCase{"Latin-1 letters stay WIN1252 bytes", u"Jüri Õun", "(J\xFCri \xD5un)"},
    StringCase{"s caron", u"Šaška", "<FEFF016000610161006B0061>"},
    StringCase{"escapes read as the literal would", u"WEX\\nŽ \\(1\\) \\101", "<FEFF005700450058000A017D002000280031002900200041>"},
    StringCase{"line ends read as one line feed", u"Ž\r\nŠ\rž", "<FEFF017D000A0160000A017E>"},
    StringCase{"no complete literal: as typed", u"Ž :) \\n", "<FEFF017D0020003A00290020005C006E>"}));

// ---- colours ----

struct ColorCase {
    qint32 color;
    const char* expected;
};

class PdfColor : public ::testing::TestWithParam<ColorCase> {};

// Dividing by 256 keeps full intensity below one: 255 / 256 is 0.996. For 0x102030 red is 0x30, 48
// / 256 = 0.1875, spelled 0.188; green gives 0.125 and blue 0.0625, spelled 0.063.
TEST_P(PdfColor, ComponentsAreBytesOver256)
{
    EXPECT_EQ(TBasePDFReport::ColorASPDFRGBTriple(GetParam().color), QByteArray(GetParam().expected));
}

// The casts are needed because a literal with the top bit set does not fit a signed 32-bit
// integer, and braces refuse narrowing.
INSTANTIATE_TEST_SUITE_P(Cases, PdfColor, ::testing::Values(
    ColorCase{0x000000, "0 0 0"},
    ColorCase{0xFFFFFF, "0.996 0.996 0.996"},
    ColorCase{0x000080, "0.500 0 0"},                     // 0x00BBGGRR: red is the low byte
    ColorCase{0x010000, "0 0 0.004"},
    ColorCase{0x102030, "0.188 0.125 0.063"},
    ColorCase{static_cast<qint32>(0x80000005), "0.996 0.996 0.996"},   // window background
    ColorCase{static_cast<qint32>(0x80000008), "0 0 0"},               // window text
    ColorCase{static_cast<qint32>(0x8000000F), "0.938 0.938 0.938"})); // button face

TEST(PdfColor, SingleComponent)
{
    EXPECT_EQ(From255ScaleToPDFScale(0), QByteArray("0"));
    EXPECT_EQ(From255ScaleToPDFScale(1), QByteArray("0.004"));
    EXPECT_EQ(From255ScaleToPDFScale(128), QByteArray("0.500"));
    EXPECT_EQ(From255ScaleToPDFScale(255), QByteArray("0.996"));
}

}  // namespace
