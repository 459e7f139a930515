/*
 * Pins down the conversions between typed or stored values and text: money, minutes, clock times,
 * dates, numbers, CSV lines and WIN1252 bytes. Most tests are tables whose rows run through one
 * parameterized test, while a few loops compare a function with a second way of reaching the same
 * result. Bad input has a table of its own that fixes the exact Estonian messages. The decimal
 * separator, the default locale and the environment are shared by the whole process, so tests that
 * change them reset them before they end.
 */
#include "opf/uAppUtils.h"
#include "opf/Currency.h"
#include "opf/DateFormat.h"
#include "opf/TDateTime.h"
#include "opf/fb/Win1252.h"
#include "support/TestHelpers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Restores the program's decimal separator after a test that changes it.
class SeparatorGuard {
public:
    // The initializer reads the old separator before the body sets the new one; swapped, the guard
    // would save and restore its own value.
    explicit SeparatorGuard(QChar separator) : m_saved(DecimalSeparator()) { SetDecimalSeparator(separator); }
    // Runs however the test ends, including an early return from a failed ASSERT or an exception,
    // so the next test starts with the earlier separator.
    ~SeparatorGuard() { SetDecimalSeparator(m_saved); }

private:
    QChar m_saved;
};

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// ---- money to text ----

struct CurrencyCase {
    // Counts ten-thousandths of a unit, so 10050 stands for 1.0050.
    qint64 raw;
    const char* expected;
};

class CurrencyTextTest : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyTextTest, RoundsTheFourDecimalsHalfAwayFromZero)
{
    // The expected texts are written with a comma, so the test sets it instead of relying on what
    // is in force.
    SeparatorGuard guard(u',');
    EXPECT_EQ(Currency::fromRaw(GetParam().raw).twoDecimalText(), u8(GetParam().expected));
}

// Halves move away from zero: 10050 is 1.0050 and gives 1,01, where rounding to even would give
// 1,00. A value of -50 is -0.0050 and gives -0,01, but -49 rounds to zero and drops its sign. The
// smallest qint64 is there because its absolute value does not fit in a qint64, so negating it
// first would overflow.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyTextTest,
                         ::testing::Values(CurrencyCase{10050, "1,01"},  // a double holds 1.0049999...
                                           CurrencyCase{10049, "1,00"}, CurrencyCase{-10050, "-1,01"},
                                           CurrencyCase{-49, "0,00"},  // no sign on a zero
                                           CurrencyCase{0, "0,00"}, CurrencyCase{1234567, "123,46"},
                                           CurrencyCase{-1000000, "-100,00"}, CurrencyCase{99949, "9,99"},
                                           CurrencyCase{99950, "10,00"}, CurrencyCase{-99950, "-10,00"},
                                           CurrencyCase{1200000000, "120000,00"}, CurrencyCase{-50, "-0,01"},
                                           // the extremes a sum can hold
                                           CurrencyCase{std::numeric_limits<qint64>::max(), "922337203685477,58"},
                                           CurrencyCase{std::numeric_limits<qint64>::min(), "-922337203685477,58"}));

TEST(CurrencyText, UsesTheProgramsSeparator)
{
    SeparatorGuard guard(u'.');
    EXPECT_EQ(Currency::fromRaw(50).twoDecimalText(), QStringLiteral("0.01"));
}

// Sums are checked: the largest amounts add up to what fits, one more is refused instead of wrapping round
// to a negative amount.
TEST(CurrencySum, RefusesWhatFourDecimalsIn64BitsCannotHold)
{
    const Currency suurim = Currency::fromRaw(std::numeric_limits<qint64>::max());
    const Currency vahim = Currency::fromRaw(std::numeric_limits<qint64>::min());
    // One hundred ten-thousandths, that is 0.01.
    const Currency sent = Currency::fromRaw(100);
    // The subtraction comes first to make room; added straight to the largest amount, the same
    // 0.01 is refused below.
    EXPECT_EQ((suurim - sent) + sent, suurim);
    EXPECT_EQ((vahim + sent) - sent, vahim);
    const QString teade = QStringLiteral("Summa ei mahu rahasummade lubatud vahemikku (-922337203685477 kuni 922337203685477)!");
    EXPECT_EQ(wextest::messageOf<EConvertError>([&] { (void)(suurim + sent); }), teade);
    EXPECT_EQ(wextest::messageOf<EConvertError>([&] { (void)(vahim - sent); }), teade);
    Currency summa = suurim;
    EXPECT_EQ(wextest::messageOf<EConvertError>([&] { summa += sent; }), teade);
    EXPECT_EQ(summa, suurim);  // a refused sum leaves the total as it was
    // The total is moved to the lower end, so that the compound subtraction meets its own limit.
    summa = vahim;
    EXPECT_THROW(summa -= sent, EConvertError);
}

// ---- minutes to text ----

struct MinsCase {
    int minutes;
    TTimeStrKind kind;
    // Affects zero only: 5 minutes with this flag set still gives 00:05.
    bool blankIfZero;
    const char* expected;
};

class MinsToTimeStrTest : public ::testing::TestWithParam<MinsCase> {};

TEST_P(MinsToTimeStrTest, WritesTheChosenStyle)
{
    const MinsCase& c = GetParam();
    SeparatorGuard comma(u',');
    EXPECT_EQ(MinsToTimeStr(c.minutes, c.kind, c.blankIfZero), u8(c.expected));
}

// Decimal hours are rounded to two places: 10 minutes are 0.1667 hours and give 0,17, and 59 are
// 0.9833 and give 0,98. Clock texts do not wrap at a day, so 1500 minutes are 25:00, and a minus
// stands once, before the hours. INT_MIN is 35791394 hours and 8 minutes below zero; its absolute
// value does not fit in an int, so it catches a plain negation.
INSTANTIATE_TEST_SUITE_P(Cases, MinsToTimeStrTest, ::testing::Values(
    MinsCase{90, tsFloat, false, "1,50"},
    MinsCase{10, tsFloat, false, "0,17"},
    MinsCase{20, tsFloat, false, "0,33"},
    MinsCase{1, tsFloat, false, "0,02"},
    MinsCase{59, tsFloat, false, "0,98"},
    MinsCase{510, tsFloat, false, "8,50"},
    MinsCase{1440, tsFloat, false, "24,00"},
    MinsCase{0, tsFloat, false, "0,00"},
    MinsCase{0, tsFloat, true, ""},
    MinsCase{-90, tsFloat, false, "-1,50"},
    MinsCase{-30, tsFloat, false, "-0,50"},
    MinsCase{90, tsTime, false, "01:30"},
    MinsCase{5, tsTime, false, "00:05"},
    MinsCase{1500, tsTime, false, "25:00"},
    MinsCase{6000, tsTime, false, "100:00"},
    MinsCase{0, tsTime, false, "00:00"},
    MinsCase{0, tsTime, true, ""},
    MinsCase{-90, tsTime, false, "-01:30"},
    MinsCase{INT_MIN, tsTime, false, "-35791394:08"},
    MinsCase{90, tsMinutes, false, "90"},
    MinsCase{-30, tsMinutes, false, "-30"},
    MinsCase{0, tsMinutes, false, "0"},
    MinsCase{0, tsMinutes, true, ""},
    MinsCase{5, tsTime, true, "00:05"}));

TEST(DecimalSeparator, CommaUntilTheUserChoosesAndNeverTheLocale)
{
    // Relies on the separator still being untouched, which is why other tests change it only
    // through SeparatorGuard.
    EXPECT_EQ(DecimalSeparator(), QChar(u','));
    // This locale writes a dot, so the comma expected next shows that the locale is not consulted.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(MinsToTimeStr(90, tsFloat), QStringLiteral("1,50"));
    {
        SeparatorGuard dot(u'.');
        // Now the other way round: the locale writes a comma while the program's setting is a dot,
        // and the setting must win.
        QLocale::setDefault(QLocale(QLocale::Estonian, QLocale::Estonia));
        EXPECT_EQ(MinsToTimeStr(90, tsFloat), QStringLiteral("1.50"));
        EXPECT_EQ(MinsToTimeStr(-10, tsFloat), QStringLiteral("-0.17"));
        // Reading takes either notation whatever the setting.
        EXPECT_EQ(Str2Minutes(tsFloat, QStringLiteral("1,5")), 90);
    }
    // The default locale belongs to the process and the guard does not cover it, so it is reset by
    // hand. The expectations above do not end the test when they fail, so this line is still
    // reached.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(DecimalSeparator(), QChar(u','));
}

TEST(MinsToTimeStrRoundTrip, ClockAndMinuteTextsReadBackToTheSameMinutes)
{
    // The values lie on both sides of an hour and a day. Those between -59 and -1 have an hours
    // field of zero, so the sign must survive in a text such as -00:30. The two int limits catch
    // overflow when the fields are put together again.
    for (int m : {0, 1, 59, 60, 61, 479, 1439, 1440, 1501, 99999, -1, -30, -59, -60, -61, -90, -1501, -99999,
                  INT_MAX, INT_MIN}) {
        EXPECT_EQ(Str2Minutes(tsTime, MinsToTimeStr(m, tsTime)), m) << m;
        EXPECT_EQ(Str2Minutes(tsMinutes, MinsToTimeStr(m, tsMinutes)), m) << m;
        // Decimal hours keep two decimals: back to within half a minute.
        EXPECT_NEAR(Str2Minutes(tsFloat, MinsToTimeStr(m, tsFloat)), m, 0.6) << m;
    }
}

// ---- text to minutes ----

struct Str2MinutesCase {
    TTimeStrKind kind;
    const char* text;
    int expected;
};

class Str2MinutesTest : public ::testing::TestWithParam<Str2MinutesCase> {};

TEST_P(Str2MinutesTest, ReadsTheChosenStyle)
{
    const Str2MinutesCase& c = GetParam();
    EXPECT_EQ(Str2Minutes(c.kind, u8(c.text)), c.expected);
    // The overload without a style reads clock texts, so each tsTime row runs through both forms
    // and they must agree.
    if (c.kind == tsTime) {
        EXPECT_EQ(Str2Minutes(u8(c.text)), c.expected);
    }
}

// Clock texts drop the seconds, so 7:45:30 is 465, and an unreadable field counts as zero while
// the other is kept: x:30 gives 30. A minus on either field turns the whole value negative, and on
// both it counts once. Unreadable decimal hours give 0, unlike unreadable whole minutes, which
// raise an error in BadInputTest.
INSTANTIATE_TEST_SUITE_P(Cases, Str2MinutesTest, ::testing::Values(
    Str2MinutesCase{tsFloat, "1,5", 90},
    Str2MinutesCase{tsFloat, "1.5", 90},
    Str2MinutesCase{tsFloat, "8", 480},
    Str2MinutesCase{tsFloat, "-1,5", -90},
    Str2MinutesCase{tsFloat, " 0,25", 15},
    Str2MinutesCase{tsFloat, "0,025", 2},   // 1.5 minutes: halves go to even
    Str2MinutesCase{tsFloat, "0,075", 4},   // 4.5 minutes
    Str2MinutesCase{tsFloat, "0,0417", 3},  // 2.502 minutes
    Str2MinutesCase{tsFloat, "abc", 0},
    Str2MinutesCase{tsFloat, "", 0},
    Str2MinutesCase{tsFloat, "1,", 0},
    Str2MinutesCase{tsFloat, "1,2,3", 0},
    Str2MinutesCase{tsTime, "7:45:30", 465},
    Str2MinutesCase{tsTime, "7:45", 465},
    Str2MinutesCase{tsTime, " 7:45 ", 465},
    Str2MinutesCase{tsTime, "7", 420},
    Str2MinutesCase{tsTime, "", 0},
    Str2MinutesCase{tsTime, "25:00", 1500},
    Str2MinutesCase{tsTime, "x:30", 30},
    Str2MinutesCase{tsTime, "7:xx", 420},
    Str2MinutesCase{tsTime, ":", 0},
    Str2MinutesCase{tsTime, "-01:30", -90},
    Str2MinutesCase{tsTime, "-00:30", -30},
    Str2MinutesCase{tsTime, "-01:-30", -90},  // the sign on both fields, as older versions wrote it
    Str2MinutesCase{tsTime, "00:-30", -30},
    Str2MinutesCase{tsTime, " -2:05 ", -125},
    Str2MinutesCase{tsTime, "-0:00", 0},
    Str2MinutesCase{tsMinutes, "90", 90},
    Str2MinutesCase{tsMinutes, "-30", -30},
    Str2MinutesCase{tsMinutes, " 45 ", 45}));

// ---- clock texts ----

struct ParseCase {
    const char* text;
    const char* hours;
    const char* minutes;
    const char* seconds;
};

class ParseTimeStrTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTimeStrTest, SplitsAtTheColonsUntrimmed)
{
    const ParseCase& c = GetParam();
    // The outputs start with a text of their own, so a field missing from the input must be
    // emptied, not left as it was.
    QString h = QStringLiteral("old"), m = QStringLiteral("old"), s = QStringLiteral("old");
    ParseTimeStr(u8(c.text), h, m, s);
    EXPECT_EQ(h, u8(c.hours));
    EXPECT_EQ(m, u8(c.minutes));
    EXPECT_EQ(s, u8(c.seconds));
}

// Blanks around the whole text go, as in " 8:30 ", but a blank after a colon stays in its field:
// "a: b" gives " b". A second colon may end the text; a third raises an error, as BadInputTest
// shows.
INSTANTIATE_TEST_SUITE_P(Cases, ParseTimeStrTest, ::testing::Values(
    ParseCase{"1:2:3", "1", "2", "3"},
    ParseCase{" 8:30 ", "8", "30", ""},
    ParseCase{"8", "8", "", ""},
    ParseCase{"", "", "", ""},
    ParseCase{"a: b", "a", " b", ""},
    ParseCase{"::", "", "", ""},
    ParseCase{"12:30:", "12", "30", ""}));

struct Str2TimeCase {
    const char* text;
    // Returned when the text is blank or too incomplete to read as a time, as with 8:0 and 830.
    TDateTime def;
    TDateTime expected;
};

class Str2TimeTest : public ::testing::TestWithParam<Str2TimeCase> {};

TEST_P(Str2TimeTest, GivesTheDayFraction)
{
    const Str2TimeCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Str2Time(u8(c.text), c.def), c.expected);
}

// Hours past 23 carry into whole days: 25:00 is one day and 1:00, and 99:59:59 is four days (96
// hours) and 3:59:59. A colon after the seconds is accepted as long as nothing follows it; a digit
// there raises an error in BadInputTest. The default rows use a non-zero default, so returning it
// cannot be mistaken for midnight.
INSTANTIATE_TEST_SUITE_P(Cases, Str2TimeTest, ::testing::Values(
    Str2TimeCase{"8:0", 0.5, 0.5},
    Str2TimeCase{"  830  ", 0.25, 0.25},
    Str2TimeCase{"", EmptyDate, EmptyDate},
    Str2TimeCase{"08:30", 0, encodeTime(8, 30)},
    Str2TimeCase{" 8:30 ", 0, encodeTime(8, 30)},
    Str2TimeCase{"8:30:15", 0, encodeTime(8, 30, 15)},
    Str2TimeCase{"23:59:59", 0, encodeTime(23, 59, 59)},
    Str2TimeCase{"25:00", 0, 1 + encodeTime(1, 0)},
    Str2TimeCase{"99:59:59", 0, 4 + encodeTime(3, 59, 59)},
    Str2TimeCase{"8:30:00:", 0, encodeTime(8, 30)},
    Str2TimeCase{":30:", 0, encodeTime(0, 30)}));

struct CompleteCase {
    const char* text;
    const char* expected;
};

class CompleteTimeStrTest : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteTimeStrTest, CompletesByShape)
{
    const CompleteCase& c = GetParam();
    EXPECT_EQ(CompleteTimeStr(u8(c.text)), u8(c.expected));
}

// A single digit means different things on each side of the colon: before it, it is the hour and
// gets a leading zero, after it, it is the tens of the minutes. So 1:3 becomes 01:30, not 01:03.
// Texts of other shapes come back exactly as typed, blanks included, as " 12:345 " shows, which
// leaves it to the later reading to judge them.
INSTANTIATE_TEST_SUITE_P(Cases, CompleteTimeStrTest, ::testing::Values(
    CompleteCase{":", "00:00"},
    CompleteCase{"8", "08:00"},
    CompleteCase{"8:", "08:00"},
    CompleteCase{":3", "00:30"},
    CompleteCase{"12", "12:00"},
    CompleteCase{"1:3", "01:30"},
    CompleteCase{"12:", "12:00"},
    CompleteCase{":30", "00:30"},
    CompleteCase{"1:30", "01:30"},
    CompleteCase{"12:3", "12:30"},
    CompleteCase{"12:30", "12:30"},
    CompleteCase{" 8 ", "08:00"},
    CompleteCase{"1a:3", "01:30"},
    CompleteCase{"123", "123"},
    CompleteCase{"8.30", "8.30"},
    CompleteCase{" 12:345 ", " 12:345 "},
    CompleteCase{"", ""},
    CompleteCase{"12345", "12345"}));

TEST(FormatTimeMin, HoursWithoutZeroMinutesOnlyWhenSet)
{
    EXPECT_EQ(FormatTimeMin(encodeTime(8, 0)), QStringLiteral("8"));
    EXPECT_EQ(FormatTimeMin(encodeTime(8, 5)), QStringLiteral("8:05"));
    EXPECT_EQ(FormatTimeMin(encodeTime(13, 30)), QStringLiteral("13:30"));
    EXPECT_EQ(FormatTimeMin(encodeTime(0, 0)), QStringLiteral("0"));
    // The day part is ignored and the seconds are cut, not rounded: 22:45:59 stays 22:45.
    EXPECT_EQ(FormatTimeMin(encodeDate(2024, 3, 1) + encodeTime(22, 45, 59)), QStringLiteral("22:45"));
}

// The minute a clock time is spelt at: as decodeTime's hour and minute, rounded to the millisecond first.
struct MinuteCase {
    double value;
    int minute;
};

class ClockMinuteTest : public ::testing::TestWithParam<MinuteCase> {};

TEST_P(ClockMinuteTest, AsDecodeTimeReadsIt)
{
    const MinuteCase c = GetParam();
    EXPECT_EQ(clockMinute(c.value), c.minute) << c.value;
    // The same row is also checked against decodeTime, so the two functions cannot drift apart
    // while the table still passes.
    int h = 0, m = 0, s = 0, ms = 0;
    decodeTime(c.value, h, m, s, ms);
    EXPECT_EQ(h * 60 + m, c.minute) << c.value;
}

// Milliseconds in a day; dividing by it turns milliseconds into the day fraction a TDateTime
// holds.
constexpr double MsDay = 86400000.0;

// The day number falls away: 40000 + 22.75 / 24 is 22:45, and 22 * 60 + 45 is 1365. For -1.25 the
// fraction 0.25 means 06:00, minute 360, not 18:00 as plain arithmetic from the day below would
// give. NaN and infinity have no clock time and give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockMinuteTest,
    ::testing::Values(MinuteCase{0.0, 0}, MinuteCase{8.0 / 24, 480}, MinuteCase{40000 + 22.75 / 24, 1365},
                      // half a millisecond under a minute rounds up to it, a hair less does not
                      MinuteCase{59999.5 / MsDay, 1}, MinuteCase{std::nextafter(59999.5 / MsDay, 0.0), 0},
                      MinuteCase{40000 + 90000.0 / MsDay, 1},
                      // the last millisecond of the day stays in it
                      MinuteCase{std::nextafter(1.0, 0.0), 1439}, MinuteCase{40000 + (MsDay - 0.2) / MsDay, 1439},
                      // before 1899 the fraction counts from the day's start all the same
                      MinuteCase{-1.25, 360}, MinuteCase{-700000 - 0.5, 720},
                      MinuteCase{std::nan(""), 0}, MinuteCase{INFINITY, 0}));

TEST(ClockMinute, EveryMillisecondHalfOfADayAsDecodeTime)
{
    // Day zero, a later day and a negative one, because the fraction of a negative value is read
    // by its size.
    for (const double day : {0.0, 45000.0, -3000.0})
        for (int half = 0; half < 2 * 86400000; half += 997) {
            // The counter runs in half milliseconds, so odd values fall midway between two
            // milliseconds, where rounding decides. The step of 997 is odd, so whole and half
            // milliseconds alternate, and it keeps the loop to about 173,000 values a day.
            const double value = day + (half / 2.0) / MsDay;
            int h = 0, m = 0, s = 0, ms = 0;
            decodeTime(value, h, m, s, ms);
            // ASSERT ends the test at the first mismatch; an expectation could print thousands of
            // failures for one fault.
            ASSERT_EQ(clockMinute(value), h * 60 + m) << day << " " << half;
        }
}

TEST(TimeFractions, MinutesOverADay)
{
    EXPECT_DOUBLE_EQ(HoursToTTime(1, 30), 90.0 / 1440);
    // Hours beyond a day are not wrapped: 25 hours are 1500 of 1440 minutes, a little over 1.
    EXPECT_DOUBLE_EQ(HoursToTTime(25, 0), 1500.0 / 1440);
    EXPECT_DOUBLE_EQ(MinsToTTime(720), 0.5);
    EXPECT_DOUBLE_EQ(MinsToTTime(-60), -60.0 / 1440);
}

// ---- numbers and dates ----

struct NumberCase {
    const char* text;
    double expected;
};

class StrToExtendedDefTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StrToExtendedDefTest, ReadsEitherNotationElseDefault)
{
    const NumberCase& c = GetParam();
    // No row reads as -7, so that result can only be the default.
    EXPECT_DOUBLE_EQ(StrToExtendedDef(u8(c.text), -7), c.expected);
}

// A blank is accepted before the number but not after it, and a separator may start the number
// (",5") but not end it ("1,"). A value too large for a double, such as 1e999, gives the default
// and not infinity.
INSTANTIATE_TEST_SUITE_P(Cases, StrToExtendedDefTest, ::testing::Values(
    NumberCase{"1,5", 1.5},
    NumberCase{"1.5", 1.5},
    NumberCase{"-2,25", -2.25},
    NumberCase{",5", 0.5},
    NumberCase{" 1.5", 1.5},
    NumberCase{"1e3", 1000},
    NumberCase{"1,5e2", 150},
    NumberCase{"42", 42},
    NumberCase{"1,", -7},
    NumberCase{"1,2,3", -7},
    NumberCase{"1.2.3", -7},
    NumberCase{"1.5 ", -7},
    NumberCase{"", -7},
    NumberCase{"abc", -7},
    NumberCase{"1e", -7},
    NumberCase{"1e999", -7}));

struct DateCase {
    const char* picture;
    const char* text;
    int year, month, day;
};

class StrToDateExTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(StrToDateExTest, ReadsTheDigitsUnderThePicture)
{
    const DateCase& c = GetParam();
    EXPECT_DOUBLE_EQ(StrToDateEx(u8(c.picture), u8(c.text)), encodeDate(c.year, c.month, c.day));
}

// The picture decides by position which digits are year, month and day. Separators are not
// compared, so 2024/01/05 fits yyyy-mm-dd; text beyond the picture is ignored, and a time part in
// the picture may be missing from the text. A text that ends before the day raises an error, as in
// the DateShort row of BadInputTest.
INSTANTIATE_TEST_SUITE_P(Cases, StrToDateExTest, ::testing::Values(
    DateCase{"yyyy-mm-dd", "2024-02-29", 2024, 2, 29},
    DateCase{"yyyy-mm-dd", "1899-12-30", 1899, 12, 30},
    DateCase{"dd.mm.yyyy", "31.12.1999", 1999, 12, 31},
    DateCase{"yyyymmdd", "20240105", 2024, 1, 5},
    DateCase{"yyyy-mm-dd", "2024/01/05", 2024, 1, 5},
    DateCase{"yyyy-mm-dd", "2024-01-05 10:00", 2024, 1, 5},
    DateCase{"yyyy-mm-dd hh:nn", "2024-01-05", 2024, 1, 5}));

TEST(MonthBounds, DropTheTimeAndFollowTheCalendar)
{
    // The 0.75 is 18:00; each bound must come back without it.
    const TDateTime midFebLeap = encodeDate(2024, 2, 15) + 0.75;
    EXPECT_DOUBLE_EQ(MakeBOMDate(midFebLeap), encodeDate(2024, 2, 1));
    EXPECT_DOUBLE_EQ(MakeEOMDate(midFebLeap), encodeDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(MakeEOMDate(encodeDate(2023, 2, 1)), encodeDate(2023, 2, 28));
    // 1900 divides by 100 but not by 400, so it is no leap year and February ends on the 28th.
    EXPECT_DOUBLE_EQ(MakeEOMDate(encodeDate(1900, 2, 1)), encodeDate(1900, 2, 28));
    EXPECT_DOUBLE_EQ(MakeEOMDate(encodeDate(2024, 4, 30)), encodeDate(2024, 4, 30));
    EXPECT_DOUBLE_EQ(MakeBOYDate(midFebLeap), encodeDate(2024, 1, 1));
    EXPECT_DOUBLE_EQ(MakeEOYDate(midFebLeap), encodeDate(2024, 12, 31));
    // The date lies before day zero, so its value is negative and the fraction still counts
    // forward from the day's start. Subtracting 0.5 therefore means noon on 3 December, not noon
    // on the 2nd.
    EXPECT_DOUBLE_EQ(MakeEOMDate(encodeDate(1850, 12, 3) - 0.5), encodeDate(1850, 12, 31));
}

// A stored moment in the hour Europe/Tallinn's spring change skips (the tests' time zone: 30.03.2025 03:00-04:00)
// reads as its fields and goes back to the same moment; it was an invalid value, which the mapper stored back as
// no date. The moments around it stay local times.
TEST(TimestampsRead, AMomentTheSpringChangeSkipsKeepsItsFields)
{
    const struct {
        int h, m, s;
        // The skipped hour is expected in UTC, which has no clock changes and so can hold a time
        // such as 03:30 that local time lacks.
        Qt::TimeSpec spec;
    } cases[] = {{2, 59, 59, Qt::LocalTime}, {3, 0, 0, Qt::UTC}, {3, 30, 0, Qt::UTC}, {3, 59, 59, Qt::UTC}, {4, 0, 0, Qt::LocalTime}};
    for (const auto& c : cases) {
        // Shows the time as a number in a failure message: 3:30 appears as 330.
        SCOPED_TRACE(c.h * 100 + c.m);
        const TDateTime stored = encodeDate(2025, 3, 30) + encodeTime(c.h, c.m, c.s, 0);
        const QDateTime read = toQDateTime(stored);
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), QDate(2025, 3, 30));
        EXPECT_EQ(read.time(), QTime(c.h, c.m, c.s));
        EXPECT_EQ(read.timeSpec(), c.spec);
        // The way back must use the fields as they stand; converting the UTC value to local time
        // first would shift the stored hour.
        EXPECT_DOUBLE_EQ(fromQDateTime(read), stored);
    }
}

TEST(MonthBounds, SameMonthAndDifference)
{
    EXPECT_TRUE(SameMonth(encodeDate(2024, 3, 1), encodeDate(2024, 3, 31) + 0.9));
    EXPECT_FALSE(SameMonth(encodeDate(2024, 3, 31), encodeDate(2024, 4, 1)));
    // The same month number in another year must not count as the same month.
    EXPECT_FALSE(SameMonth(encodeDate(2023, 3, 1), encodeDate(2024, 3, 1)));
    // Twelve months for the year step plus 2 minus 11 gives 3; swapping the two dates only turns
    // the sign.
    EXPECT_EQ(DiffInMonths(2023, 11, 2024, 2), 3);
    EXPECT_EQ(DiffInMonths(2024, 2, 2023, 11), -3);
    EXPECT_EQ(DiffInMonths(2024, 5, 2024, 5), 0);
}

struct WeeksCase {
    int year, month, weeks;
};

class GetNumberOfWeeksTest : public ::testing::TestWithParam<WeeksCase> {};

TEST_P(GetNumberOfWeeksTest, CountsMondayToSundayWeeks)
{
    const WeeksCase& c = GetParam();
    EXPECT_EQ(GetNumberOfWeeks(c.year, c.month), c.weeks);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetNumberOfWeeksTest, ::testing::Values(
    WeeksCase{2021, 2, 4},   // 28 days from a Monday
    WeeksCase{2022, 1, 6},   // 31 days from a Saturday
    WeeksCase{2023, 10, 6},  // 31 days from a Sunday
    WeeksCase{2024, 9, 6},   // 30 days from a Sunday
    WeeksCase{2024, 2, 5},   // 29 days from a Thursday
    WeeksCase{2024, 3, 5},   // 31 days from a Friday
    WeeksCase{2024, 6, 5}));  // 30 days from a Saturday

TEST(GetNumberOfWeeks, AgreesWithTheCalendarForThirtyYears)
{
    for (int y = 2000; y <= 2030; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const QDate first(y, m, 1);
            const int leading = first.dayOfWeek() - 1;  // days of the first week before the 1st
            // Adding 6 before dividing by 7 rounds up to whole weeks. January 2022 starts on a
            // Saturday: 5 leading days and 31 make 36, and 42 / 7 is 6. February 2021 has no
            // leading days: 34 / 7 is 4.
            const int expected = (leading + first.daysInMonth() + 6) / 7;
            EXPECT_EQ(GetNumberOfWeeks(y, m), expected) << y << "-" << m;
        }
    }
}

// ---- CSV ----

struct CsvCase {
    const char* line;
    // Passed on as a single QChar, so the rows keep to ASCII quotes and separators.
    char quote;
    char separator;
    QStringList fields;
};

class CSVParseTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CSVParseTest, SplitsOneLine)
{
    const CsvCase& c = GetParam();
    EXPECT_EQ(CSVParse(u8(c.line), QChar(c.quote), QChar(c.separator)), c.fields);
}

// An empty line has no fields, but a separator at the end adds an empty last one: "," gives two. A
// quote opens a quoted field only at the field's start, so x"y keeps its quote. Inside a quoted
// field a doubled quote stands for one, a lone quote before other text is kept, and a field left
// open runs to the end of the line, separators included.
INSTANTIATE_TEST_SUITE_P(Cases, CSVParseTest, ::testing::Values(
    CsvCase{"a,\"b,c\",d,", '"', ',', {"a", "b,c", "d", ""}},
    CsvCase{"", '"', ',', {}},
    CsvCase{"a", '"', ',', {"a"}},
    CsvCase{",", '"', ',', {"", ""}},
    CsvCase{",,", '"', ',', {"", "", ""}},
    CsvCase{" a , b ", '"', ',', {" a ", " b "}},
    CsvCase{"\"a\"\"b\"", '"', ',', {"a\"b"}},
    CsvCase{"\"a\"b\",c", '"', ',', {"a\"b", "c"}},
    CsvCase{"\"\"", '"', ',', {""}},
    CsvCase{"\"\",x", '"', ',', {"", "x"}},
    CsvCase{"\"open,to the end", '"', ',', {"open,to the end"}},
    CsvCase{"x\"y,z", '"', ',', {"x\"y", "z"}},
    CsvCase{"'a;b';c;", '\'', ';', {"a;b", "c", ""}},
    CsvCase{"1\t\"Mägi, Õie\"\t3", '"', '\t', {"1", "Mägi, Õie", "3"}}));

// ---- odds and ends ----

TEST(ItemsInSet, CountsTheMembers)
{
    // Bits 0, 3 and 9: the last lies outside the low byte, so both bytes have to be counted to
    // reach 3.
    const quint16 members = (1u << 0) | (1u << 3) | (1u << 9);
    EXPECT_EQ(ItemsInSet(&members, 2), 3);
    const quint32 all = 0xFFFFFFFFu;
    EXPECT_EQ(ItemsInSet(&all, 4), 32);
    // The size is in bytes: one byte of a value with all bits set holds 8 members, and size 0
    // reads none.
    EXPECT_EQ(ItemsInSet(&all, 1), 8);
    EXPECT_EQ(ItemsInSet(&all, 0), 0);
    EXPECT_EQ(ItemsInSet(nullptr, 4), 0);
}

TEST(ExpandEnvironmentString, ReplacesKnownNamesOnly)
{
    qputenv("WEX_TEST_HOME", "/home/mari");
    // Makes sure the name is unknown even if the environment running the tests has it.
    qunsetenv("WEX_TEST_UNSET");
    EXPECT_EQ(ExpandEnvironmentString(QStringLiteral("%WEX_TEST_HOME%/wex.ini")), QStringLiteral("/home/mari/wex.ini"));
    EXPECT_EQ(ExpandEnvironmentString(QStringLiteral("a%WEX_TEST_HOME%b%WEX_TEST_HOME%")),
              QStringLiteral("a/home/marib/home/mari"));
    EXPECT_EQ(ExpandEnvironmentString(QStringLiteral("%WEX_TEST_UNSET%/x")), QStringLiteral("%WEX_TEST_UNSET%/x"));
    // The percent sign that closes the unknown name must not be taken as the start of the next
    // one, or the known name after it would stay unreplaced.
    EXPECT_EQ(ExpandEnvironmentString(QStringLiteral("%WEX_TEST_UNSET%%WEX_TEST_HOME%")),
              QStringLiteral("%WEX_TEST_UNSET%/home/mari"));
    EXPECT_EQ(ExpandEnvironmentString(QStringLiteral("100%")), QStringLiteral("100%"));
    EXPECT_EQ(ExpandEnvironmentString(QStringLiteral("%%")), QStringLiteral("%%"));
    EXPECT_EQ(ExpandEnvironmentString(QString()), QString());
    // The variable would otherwise stay set for the tests that run later in this process.
    qunsetenv("WEX_TEST_HOME");
}

TEST(StripNonHexChars, KeepsHexDigitsInOrderAndCase)
{
    EXPECT_EQ(StripNonHexChars(QStringLiteral("{B0D907B4-ED7B-4C81-9B61-4ACC83B0B4B8}")),
              QStringLiteral("B0D907B4ED7B4C819B614ACC83B0B4B8"));
    // Letters after F go in either case, as does the non-ASCII õ, while a, F and f keep the case
    // they were typed in.
    EXPECT_EQ(StripNonHexChars(u8("xyz-gG09aFf õ")), QStringLiteral("09aFf"));
    EXPECT_EQ(StripNonHexChars(QString()), QString());
}

TEST(GetBuildInfo, IsTheProjectVersion)
{
    QStringList parts = QStringLiteral(WEX_EXPECTED_VERSION).split(u'.');
    // The build info has four parts, so a shorter project version is filled up with zeros: 1.2 is
    // expected as 1.2.0.0.
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    // Values other than zero, so a part that GetBuildInfo fails to write does not pass as a padded
    // zero.
    quint16 major = 99, minor = 99, release = 99, build = 99;
    GetBuildInfo(major, minor, release, build);
    EXPECT_EQ(major, parts[0].toUShort());
    EXPECT_EQ(minor, parts[1].toUShort());
    EXPECT_EQ(release, parts[2].toUShort());
    EXPECT_EQ(build, parts[3].toUShort());
    EXPECT_EQ(GetBuildInfoStr(), parts.join(u'.'));
}

// ---- bad input: the Estonian message, never a crash ----

struct ErrorCase {
    // Used unchanged as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void()> call;
    const char* message;
};

class BadInputTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BadInputTest, RaisesTheConversionMessage)
{
    const ErrorCase& c = GetParam();
    try {
        c.call();
        ADD_FAILURE() << "no error raised";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), u8(c.message));
        // Compares the raw bytes of what(), so the Estonian letters must arrive in the same
        // encoding as the literals in the table.
        EXPECT_STREQ(e.what(), c.message);
    }
}

// Time and date messages quote the text and then, in brackets, the numbers read before the
// failure. Thus 08:60 shows 8:60:0:0, while 2024-1x-05 shows 2024-1-0 because the day was never
// reached. Quoted times are trimmed first, as the " 08:30:60 " row shows. The limits of the years
// 1 to 9999 hold for encodeDate, the month bounds and the SQL literals alike, so NaN and EmptyDate
// get the same message as a year out of range.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::Values(
    ErrorCase{"MinutesNotInteger", [] { Str2Minutes(tsMinutes, QStringLiteral("1,5")); },
              "\"1,5\" ei ole korrektne täisarv"},
    ErrorCase{"MinutesEmpty", [] { Str2Minutes(tsMinutes, QString()); }, "\"\" ei ole korrektne täisarv"},
    ErrorCase{"MinutesTooLarge", [] { Str2Minutes(tsMinutes, QStringLiteral("99999999999")); },
              "\"99999999999\" ei ole korrektne täisarv"},
    ErrorCase{"FloatTooLarge", [] { Str2Minutes(tsFloat, QStringLiteral("1e300")); },
              "Ajaväärtus \"1e300\" on liiga suur"},
    ErrorCase{"ClockHoursTooLarge", [] { Str2Minutes(tsTime, QStringLiteral("99999999999:00")); },
              "Ajaväärtus \"99999999999:00\" on liiga suur"},
    ErrorCase{"ClockFourPieces", [] { Str2Minutes(tsTime, QStringLiteral("1:2:3:4")); },
              "Üle mõistuse palju kellaajaeraldajaid!"},
    ErrorCase{"ClockTextFourPieces", [] { Str2Minutes(QStringLiteral("1:2:3:")); },
              "Üle mõistuse palju kellaajaeraldajaid!"},
    ErrorCase{"ParseFourPieces", [] { QString h, m, s; ParseTimeStr(QStringLiteral("1:2:3:4"), h, m, s); },
              "Üle mõistuse palju kellaajaeraldajaid!"},
    ErrorCase{"ParseTrailingThirdColon", [] { QString h, m, s; ParseTimeStr(QStringLiteral("1:2:3:"), h, m, s); },
              "Üle mõistuse palju kellaajaeraldajaid!"},
    ErrorCase{"TimeMinutes60", [] { Str2Time(QStringLiteral("08:60"), 0); },
              "Viga kellaaja \"08:60\" teisendamisel (8:60:0:0)"},
    ErrorCase{"TimeSeconds60", [] { Str2Time(QStringLiteral(" 08:30:60 "), 0); },
              "Viga kellaaja \"08:30:60\" teisendamisel (8:30:60:0)"},
    ErrorCase{"TimeDigitInFourthField", [] { Str2Time(QStringLiteral("8:30:00:1"), 0); },
              "Üle mõistuse palju kellaajaeraldajaid!"},
    ErrorCase{"TimeLetters", [] { Str2Time(QStringLiteral("8h:30"), 0); },
              "Viga kellaaja \"8h:30\" teisendamisel (0:30:0:0)"},
    ErrorCase{"TimeThreeDigitField", [] { Str2Time(QStringLiteral("123:00"), 0); },
              "Viga kellaaja \"123:00\" teisendamisel (0:0:0:0)"},
    ErrorCase{"TimeNegative", [] { Str2Time(QStringLiteral("-8:00"), 0); },
              "Viga kellaaja \"-8:00\" teisendamisel (0:0:0:0)"},
    ErrorCase{"DateImpossible", [] { StrToDateEx(QStringLiteral("yyyy-mm-dd"), QStringLiteral("2024-02-30")); },
              "Viga kuupäeva \"2024-02-30\" teisendamisel (2024-2-30)"},
    ErrorCase{"DateMonth13", [] { StrToDateEx(QStringLiteral("yyyy-mm-dd"), QStringLiteral("2023-13-01")); },
              "Viga kuupäeva \"2023-13-01\" teisendamisel (2023-13-1)"},
    ErrorCase{"DateYearZero", [] { StrToDateEx(QStringLiteral("yyyy-mm-dd"), QStringLiteral("0000-01-01")); },
              "Viga kuupäeva \"0000-01-01\" teisendamisel (0-1-1)"},
    ErrorCase{"DateLetter", [] { StrToDateEx(QStringLiteral("yyyy-mm-dd"), QStringLiteral("2024-1x-05")); },
              "Viga kuupäeva \"2024-1x-05\" teisendamisel (2024-1-0)"},
    ErrorCase{"DateShort", [] { StrToDateEx(QStringLiteral("yyyy-mm-dd"), QStringLiteral("2024-01")); },
              "Viga kuupäeva \"2024-01\" teisendamisel (2024-1-0)"},
    ErrorCase{"DateEmpty", [] { StrToDateEx(QStringLiteral("yyyy-mm-dd"), QString()); },
              "Viga kuupäeva \"\" teisendamisel (0-0-0)"},
    // Markers in the typed text stay as typed.
    ErrorCase{"TimeTextWithMarkers", [] { Str2Time(QStringLiteral("%2%3:%1"), 0); },
              "Viga kellaaja \"%2%3:%1\" teisendamisel (0:0:0:0)"},
    ErrorCase{"DateTextWithMarkers", [] { StrToDateEx(QStringLiteral("yyyy-mm-dd"), QStringLiteral("%2-%3-%4")); },
              "Viga kuupäeva \"%2-%3-%4\" teisendamisel (0-0-0)"},
    ErrorCase{"WeeksMonth13", [] { GetNumberOfWeeks(2024, 13); }, "Vigane aasta või kuu (2024, 13)"},
    // What is no date never meets an overflowing Julian day, a cast out of range or the database.
    ErrorCase{"EncodeMonth13", [] { encodeDate(2024, 13, 1); }, "Vigane kuu number (13)!"},
    ErrorCase{"EncodeMonth0", [] { encodeDate(2024, 0, 1); }, "Vigane kuu number (0)!"},
    ErrorCase{"EncodeYear0", [] { encodeDate(0, 1, 1); }, "Kuupäev peab jääma aastate 1 ja 9999 vahele!"},
    ErrorCase{"EncodeYear10000", [] { encodeDate(10000, 1, 1); }, "Kuupäev peab jääma aastate 1 ja 9999 vahele!"},
    ErrorCase{"EncodeDay29Feb2023", [] { encodeDate(2023, 2, 29); }, "Vigane kuupäev (29.2.2023)"},
    ErrorCase{"MonthStartOfNoDate", [] { MakeBOMDate(EmptyDate); }, "Kuupäev peab jääma aastate 1 ja 9999 vahele!"},
    ErrorCase{"CurrencyNaN", [] { Currency::fromDouble(std::nan("")); },
              "Väärtus nan ei mahu lubatud vahemikku -922337203685477 kuni 922337203685477!"},
    ErrorCase{"CurrencyHuge", [] { Currency::fromDouble(-1e30); },
              "Väärtus -1e+30 ei mahu lubatud vahemikku -922337203685477 kuni 922337203685477!"},
    ErrorCase{"SqlDateNaN", [] { sqlDateLiteral(std::nan("")); }, "Kuupäev peab jääma aastate 1 ja 9999 vahele!"},
    ErrorCase{"SqlDateEmpty", [] { sqlDateLiteral(EmptyDate); }, "Kuupäev peab jääma aastate 1 ja 9999 vahele!"},
    ErrorCase{"SqlDateAfter9999", [] { sqlDateLiteral(encodeDate(9999, 12, 31) + 1, true); },
              "Kuupäev peab jääma aastate 1 ja 9999 vahele!"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

}  // namespace

// ---- WIN1252 bytes ----

TEST(Win1252Bytes, CodePageCharactersBecomeTheirBytesOthersAQuestionMark)
{
    // The characters from € on have code points above 0xFF but single bytes between 0x80 and 0x9F,
    // so cutting a code point down to its low byte would give wrong results.
    EXPECT_EQ(fb::toWin1252(QString::fromUtf8("Aõ€Šž…Ÿ")), QByteArray("A\xF5\x80\x8A\x9E\x85\x9F"));
    // The emoji takes two UTF-16 units but is one character, so three characters give three
    // question marks, not four.
    EXPECT_EQ(fb::toWin1252(QString::fromUtf8("ĀЖ😀")), QByteArray("???"));
    EXPECT_EQ(fb::toWin1252(QString(QChar(0x81))), QByteArray("?"));  // a control the code page leaves out
    // A surrogate without its pair is a character outside the code page too.
    EXPECT_EQ(fb::toWin1252(QString(QChar(0xD800)) + u'A' + QChar(0xDC00)), QByteArray("?A?"));
    // 0x0178 is Ÿ, which the code page holds at byte 0x9F; the test goes by code point, not by
    // byte value. That is also why 0x81 is refused, in line with the question mark it gets above.
    EXPECT_TRUE(fb::isWin1252Char(0x0178));
    EXPECT_FALSE(fb::isWin1252Char(0x81));
}
