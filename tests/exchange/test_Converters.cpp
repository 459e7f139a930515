// The importers' text converters, the case fold of the lookups and the shift duration rule, without a database.

#include "exchange/cBaseDataImporter.h"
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

TEST(ImportConverters, ShiftDurations)
{
    const struct {
        const char* kestus;
        quint16 algus;
        const char* lopp;
        quint16 minuteid;
    } cases[] = {
        {"7:30", 1440, "", 450},
        {"1.5", 1440, "", 90},
        {"1,5", 1440, "", 90},
        {"8", 480, "06:00", 480},          // a given duration wins over the clock times
        {"", 22 * 60, "06:00", 480},       // across midnight
        {"", 8 * 60, "08:00", 0},          // equal ends
        {"", 8 * 60, "16:30", 510},
        {"", 1440, "16:30", 0},            // no start: nothing tells
        {"", 480, "", 0},
        {"kaheksa", 1440, "", 0},
        {"x:15", 1440, "", 15},            // a part that is no number counts 0
        {"0.0166", 1440, "", 0},           // truncated to whole minutes
    };
    for (const auto& c : cases)
        EXPECT_EQ(VahetuseKestus(QString::fromUtf8(c.kestus), c.algus, QString::fromUtf8(c.lopp), 3), c.minuteid)
            << c.kestus << " " << c.algus << " " << c.lopp;
}

TEST(ImportConverters, TooManyClockSeparatorsNameTheRow)
{
    EXPECT_EQ(messageOf<EConvertError>([] { VahetuseKestus(QStringLiteral("1:2:3:4"), 1440, QString(), 7); }),
              QStringLiteral("Rida 7: Üle mõistuse palju kellaajaeraldajaid!"));
    EXPECT_EQ(messageOf<EConvertError>([] { VahetuseKestus(QString(), 480, QStringLiteral("1:2:3:4"), 12); }),
              QStringLiteral("Rida 12: Üle mõistuse palju kellaajaeraldajaid!"));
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
