// The importers' text converters, the case fold of the lookups and the shift duration rule, without a database.

#include "exchange/cBaseDataImporter.h"
#include "exchange/ImportTexts.h"
#include "exchange/cImpVahetus.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

TEST(ImportConverters, BooleanWordsInAnyCase)
{
    for (const char* jah : {"ja", "Jah", "JAH", "y", "Y", "1", "T", "true", "Yes"})
        EXPECT_TRUE(TImporditavStuff::StrToBoolean(QString::fromUtf8(jah))) << jah;
    for (const char* ei : {"0", "N", "EI", "", "jaa", " ja", "F", "2"})
        EXPECT_FALSE(TImporditavStuff::StrToBoolean(QString::fromUtf8(ei))) << ei;
}

TEST(ImportConverters, DatesOnlyInTheIsoPicture)
{
    const struct {
        const char* tekst;
        TDateTime kuupaev;
    } cases[] = {
        {"2014-02-14", encodeDate(2014, 2, 14)},
        {"14.02.2014", EmptyDate},
        {"2014-02-30", EmptyDate},
        {"2014-2-14", EmptyDate},
        {"", EmptyDate},
        {"2014-02", EmptyDate},
        // What follows the ten characters of the picture has no meaning for a date.
        {"2014-02-14 08:30", encodeDate(2014, 2, 14)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TImporditavStuff::StrToKuupaev(QString::fromUtf8(c.tekst)), c.kuupaev) << c.tekst;
}

TEST(ImportConverters, DateTimesNeedTheirTime)
{
    const struct {
        const char* tekst;
        TDateTime hetk;
    } cases[] = {
        {"2014-02-14 08:30", encodeDate(2014, 2, 14) + encodeTime(8, 30)},
        // Seconds whole: the time runs past the eighteenth character.
        {"2014-02-14 23:59:30", encodeDate(2014, 2, 14) + encodeTime(23, 59, 30)},
        {"2014-02-14  8:05 ", encodeDate(2014, 2, 14) + encodeTime(8, 5)},
        {"2014-02-14 00:00", encodeDate(2014, 2, 14)},
        {"2014-02-14", EmptyDate},
        {"2014-02-14 8", EmptyDate},
        {"2014-02-30 08:30", EmptyDate},
        {"14.02.2014 08:30", EmptyDate},
        {"2014-02-14 08:61", EmptyDate},
        {"2014-02-14 8:3:1:2", EmptyDate},
        {"", EmptyDate},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TImporditavStuff::StrToDateTime(QString::fromUtf8(c.tekst)), c.hetk) << c.tekst;
}

TEST(ImportConverters, NumbersWithEitherSeparator)
{
    EXPECT_DOUBLE_EQ(TImporditavStuff::StrToExtended(QStringLiteral("0,75"), 0), 0.75);
    EXPECT_DOUBLE_EQ(TImporditavStuff::StrToExtended(QStringLiteral("0.75"), 0), 0.75);
    EXPECT_DOUBLE_EQ(TImporditavStuff::StrToExtended(QStringLiteral("kolm"), -1), -1);
    EXPECT_DOUBLE_EQ(TImporditavStuff::StrToExtended(QString(), 3), 3);
}

// The lookups file the database's rows by this fold; the database side of the agreement is tested with the
// employees' lookup.
TEST(ImportConverters, TheFoldCapitalisesLetterByLetterAndKeepsSharpS)
{
    EXPECT_EQ(SuurteTahtedega(QStringLiteral("õäöüšž")), QStringLiteral("ÕÄÖÜŠŽ"));
    EXPECT_EQ(SuurteTahtedega(QStringLiteral("Straße")), QStringLiteral("STRAßE"));
    EXPECT_EQ(SuurteTahtedega(QStringLiteral("µÿ")), QStringLiteral("ΜŸ"));
    // Trailing blanks count for nothing, leading ones do.
    EXPECT_EQ(SuurteTahtedega(QStringLiteral(" ab  ")), QStringLiteral(" AB"));
}

TEST(ImportConverters, ClockTimesAndShiftLengths)
{
    // A clock text: parts of one or two digits, minutes and seconds below 60, the seconds dropped.
    const struct {
        const char* tekst;
        int max;
        int minuteid;
    } kellad[] = {
        {"08:30", 1439, 510},   {"8:5", 1439, 485},      {" 7 ", 1439, 420},      {"7:45:30", 1439, 465},
        {"23:59", 1439, 1439},  {"24:00", 1440, 1440},   {"24:00", 1439, -1},     {"24:01", 1440, -1},
        {"08:60", 1439, -1},    {"8:00:60", 1439, -1},   {"1:2:3:4", 1439, -1},   {"8:", 1439, -1},
        {"x:15", 1439, -1},     {"8:3o", 1439, -1},      {"-1:00", 1439, -1},     {"+8", 1439, -1},
        {"008:00", 1439, -1},   {"8.5", 1439, -1},       {"", 1439, -1},          {"８:００", 1439, -1},
    };
    for (const auto& c : kellad)
        EXPECT_EQ(KellaajaMinutid(QString::fromUtf8(c.tekst), c.max), c.minuteid) << c.tekst << " " << c.max;

    // A given length: a clock text or decimal hours, truncated to whole minutes, at most the limit.
    const struct {
        const char* tekst;
        int minuteid;
    } kestused[] = {
        {"7:30", 450}, {"1.5", 90},   {"1,5", 90},   {"0.0166", 0}, {"36", 2160}, {"36:00", 2160},
        {"36:01", -1}, {"37", -1},    {"-1", -1},    {"kaheksa", -1}, {"x:15", -1}, {"1:2:3:4", -1},
        {"1e400", -1}, {"nan", -1},
    };
    for (const auto& c : kestused)
        EXPECT_EQ(KestuseMinutid(QString::fromUtf8(c.tekst), 2160), c.minuteid) << c.tekst;

    // From the clock times, across midnight.
    EXPECT_EQ(KestusKelladest(22 * 60, 6 * 60), 480);
    EXPECT_EQ(KestusKelladest(8 * 60, 8 * 60), 0);
    EXPECT_EQ(KestusKelladest(8 * 60, 16 * 60 + 30), 510);
    EXPECT_EQ(KestusKelladest(16 * 60, 1440), 480);
}

TEST(ImportConverters, MarkedKeysKeepTheirFirstAndLastRow)
{
    TKorduvadVotmed v;
    v.Lisa(QStringLiteral("A"), 3);
    v.Lisa(QStringLiteral("A"), 7);
    v.Lisa(QString(), 9);
    EXPECT_EQ(v.Esimene(QStringLiteral("A")), 3);
    EXPECT_EQ(v.Viimane(QStringLiteral("A")), 7);
    EXPECT_EQ(v.Esimene(QString()), -1);
    EXPECT_EQ(v.Viimane(QStringLiteral("B")), -1);
}

}  // namespace
