// The table bases of the PDF reports without a database: fitting columns onto a sheet, the grid, the
// fills of cell flags, the month header's bytes, the month range's columns and year band, the money and
// sum texts, the writer's font, clip and runaway helpers, and the measures of turned captions.
#include "opf/AppError.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "reports/pdf/cPDFTableReports.h"

#include "PdfLayoutCheck.h"
#include "PdfTestTools.h"

#include <gtest/gtest.h>

namespace {

class FlexTable : public TPDFFlexTableReport {};
class MonthTable : public TPDFMonthTableReport {};
class MonthsTable : public TPDFMonthsRngTableReport {};

// The content the call appends to a fresh page.
template <class Report, class Draw>
QByteArray drawn(Report& report, Draw draw)
{
    TPDFPageObject& page = report.Pages().AddPage();
    draw(page);
    return page.Content().Data;
}

TEST(FlexTableColumns, FitCountsColumnsStrictlyInsideTheWidth)
{
    FlexTable t;
    t.DefFlexColWidth = 20;
    t.SetFlexColCount(3);
    struct Case {
        int first;
        qint32 width;
        int fit;
    };
    for (const Case c : {Case{0, 40, 1}, Case{0, 41, 2}, Case{0, 61, 3}, Case{0, 100, 3}, Case{0, 20, 0},
                         Case{1, 41, 2}, Case{2, 41, 1}, Case{3, 41, 0}})
        EXPECT_EQ(t.GetNoOfFlexColsDoFit(c.first, c.width), c.fit) << c.first << " " << c.width;
    EXPECT_EQ(t.GetFlexColWidth(0, 2), 60);
    EXPECT_EQ(t.GetFlexColWidth(1, 1), 20);
    EXPECT_EQ(t.GetFlexColWidth(2, 1), 0);
}

TEST(FlexTableColumns, OnlyANewCountResetsTheWidths)
{
    FlexTable t;
    t.DefFlexColWidth = 12;
    t.SetFlexColCount(3);
    t.SetFlexColWidth(1, 40);
    t.SetFlexColCount(3);
    EXPECT_EQ(t.FlexColWidths, (std::vector<qint32>{12, 40, 12}));
    t.SetFlexColCount(4);
    EXPECT_EQ(t.FlexColWidths, (std::vector<qint32>{12, 12, 12, 12}));
}

TEST(FlexTableDrawing, GridHasInnerLinesAndADownwardOutline)
{
    FlexTable t;
    t.DefFlexColWidth = 20;
    t.SetFlexColCount(3);
    t.SetFlexColWidth(1, 30);
    const QByteArray grid = drawn(t, [&](TPDFPageObject& p) { t.DrawGrid(p, 100, 500, 0, 2, 2, 10); });
    EXPECT_EQ(grid, "1 w 0 g\r\n"
                    "120 500 m 120 480 l\r\n150 500 m 150 480 l\r\n"
                    "100 490 m 170 490 l\r\n"
                    "100 500 70 -20 re\r\nS\r\n");
}

TEST(FlexTableDrawing, FlagColoursOfGreyWhiteAndWeekend)
{
    FlexTable t;
    EXPECT_EQ(t.GetColorCmdForFlag(0), ".5 g");
    EXPECT_EQ(t.GetColorCmdForFlag(1), "1 g");
    EXPECT_EQ(t.GetColorCmdForFlag(2), "");
    EXPECT_EQ(t.GetColorCmdForFlag(9), "");
    EXPECT_EQ(t.GetColorCmdForFlag(-1), "");
    t.WeekendColor = 0x0000FF;  // red as 0x00BBGGRR
    EXPECT_EQ(t.GetColorCmdForFlag(2), "0.996 0 0 rg");
}

TEST(MonthTableHeader, DaysOfTheMonthCountLeapYears)
{
    MonthTable t;
    for (const auto& [aasta, kuu, paevi] : {std::tuple{2016, 2, 29}, std::tuple{2015, 2, 28}, std::tuple{2026, 12, 31},
                                            std::tuple{2026, 4, 30}}) {
        t.Aasta = quint16(aasta);
        t.Kuu = quint16(kuu);
        EXPECT_EQ(t.GetDays(), paevi) << aasta << "-" << kuu;
    }
}

TEST(MonthTableHeader, DefaultColumnHoldsAWeekdayLetterAndTwoDigits)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    MonthTable t;
    // "L 30" in Helvetica bold 8: L 611, space 278, 3 and 0 556 each = 2001 units, 16.008 points, so 17; plus 3.
    EXPECT_EQ(t.DefFlexColWidth, 20);
}

TEST(MonthTableHeader, SundayInTheFirstColumnIsGreyWithAWhiteLabel)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    MonthTable t;
    t.Aasta = 2026;
    t.Kuu = 2;  // 1 February 2026 is a Sunday
    t.SetFlexColCount(3);
    const QByteArray header = drawn(t, [&](TPDFPageObject& p) { t.DrawMonthHeader(p, 100, 500, 0, 2, 0); });
    EXPECT_TRUE(header.startsWith("1 w\r\nS\r\n.5 g 100 490 20 10 re f\r\n0 g\r\n120 500 m 120 490 l\r\n"))
        << header.constData();
    EXPECT_TRUE(header.contains("S\r\n100 490 60 10 re\r\nS\r\n")) << header.constData();
    // White for the Sunday, black again from Monday; each label centred by a carried relative move.
    const int sunday = header.indexOf("(P 1) Tj");
    const int monday = header.indexOf("(E 2) Tj");
    ASSERT_GT(sunday, 0);
    ASSERT_GT(monday, sunday);
    EXPECT_EQ(header.indexOf("1 g\r\n"), header.lastIndexOf("1 g\r\n"));
    EXPECT_LT(header.indexOf("1 g\r\n"), sunday);
    EXPECT_GT(header.indexOf("0 g\r\n", sunday), sunday);
    EXPECT_LT(header.indexOf("0 g\r\n", sunday), monday);
    EXPECT_TRUE(header.contains("1 0 0 1 100 492 Tm\r\n"));
}

TEST(MonthTableHeader, SaturdayPairIsOneGreyBlockWithAWhiteLineAndALastSaturdayStandsAlone)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    MonthTable t;
    t.Aasta = 2015;
    t.Kuu = 12;  // Saturday 5th, Sunday 6th
    t.SetFlexColCount(7);
    // Columns 0..6 are days 3..9 (day 1 would be column -2).
    const QByteArray week = drawn(t, [&](TPDFPageObject& p) { t.DrawMonthHeader(p, 0, 100, 0, 6, -2); });
    EXPECT_TRUE(week.contains("S\r\n.5 g 40 90 40 10 re f\r\n1 G\r\n60 100 m 60 90 l S\r\n0 G\r\n0 g\r\n"
                              "40 100 m 40 90 l\r\n80 100 m 80 90 l\r\n"))
        << week.constData();
    EXPECT_EQ(week.count("re f"), 1);
    // White from the Saturday label to the Monday label.
    EXPECT_LT(week.indexOf("1 g\r\n"), week.indexOf("(L 5) Tj"));
    EXPECT_GT(week.indexOf("0 g\r\n", week.indexOf("(P 6) Tj")), week.indexOf("(P 6) Tj"));

    // A range ending on the Saturday: one column of grey, no white line.
    const QByteArray ending = drawn(t, [&](TPDFPageObject& p) { t.DrawMonthHeader(p, 0, 100, 0, 2, -2); });
    EXPECT_TRUE(ending.contains("S\r\n.5 g 40 90 20 10 re f\r\n0 g\r\n40 100 m 40 90 l\r\n")) << ending.constData();
    EXPECT_FALSE(ending.contains("1 G"));
}

TEST(MonthTableHeader, LabelsAreCentredByCarriedMoves)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    MonthTable t;
    t.Aasta = 2015;
    t.Kuu = 12;  // Tuesday 1st
    t.SetFlexColCount(2);
    t.SetFlexColWidth(1, 30);
    const QByteArray header = drawn(t, [&](TPDFPageObject& p) { t.DrawMonthHeader(p, 0, 100, 0, 1, 0); });
    // "T 1": T 611, space 278, 1 556 in bold 8 = 11.56 points; (20 - 11.56) / 2 = 4.22.
    // "K 2": K 722 + 278 + 556 = 12.448; 20 - 4.22 + (30 - 12.448) / 2 = 24.556.
    EXPECT_TRUE(header.contains("4.22 0 Td (T 1) Tj\r\n")) << header.constData();
    EXPECT_TRUE(header.contains("24.56 0 Td (K 2) Tj\r\n")) << header.constData();
}

TEST(MonthsRange, MonthsAndWeekdayColumns)
{
    MonthsTable t;
    t.StartYear = 2015;
    t.StartMonth = 12;
    t.EndYear = 2016;
    t.EndMonth = 2;
    EXPECT_EQ(t.NumberOfMonths(), 3);
    // Tuesday 1 December (1 + 31), Friday 1 January (4 + 31), Monday 1 February (0 + 29).
    EXPECT_EQ(t.NumberOfWeekdayColumnsNeeded(), 35);
    t.StartYear = 2010;
    t.StartMonth = 1;
    t.EndYear = 2030;
    t.EndMonth = 12;
    EXPECT_EQ(t.NumberOfWeekdayColumnsNeeded(), 37);  // a 31-day month starting on a Sunday
}

TEST(MonthsRange, WeekdayRowStartsOnMondayAndTheDayRowCounts)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    MonthsTable t;
    t.SetFlexColCount(9);
    const QByteArray weekdays = drawn(t, [&](TPDFPageObject& p) { t.DrawHeaderWeekDays(p, 0, 100, 1, 8); });
    QStringList labels;
    for (const auto& m : QRegularExpression(QStringLiteral("\\((\\w+)\\) Tj")).globalMatch(QString::fromLatin1(weekdays)))
        labels << m.captured(1);
    EXPECT_EQ(labels, (QStringList{"E", "T", "K", "N", "R", "L", "P", "E"}));
    EXPECT_TRUE(weekdays.contains("1 0 0 1 0 92 Tm\r\n"));
    EXPECT_TRUE(weekdays.contains("1 w 0 g\r\n0 100 " + PDFInt(8 * t.DefFlexColWidth) + " -10 re\r\n"));
    EXPECT_EQ(weekdays.count(" l\r\n"), 7);

    const QByteArray days = drawn(t, [&](TPDFPageObject& p) { t.DrawHeaderDayNrs(p, 0, 100, 1, 8); });
    EXPECT_TRUE(days.contains("(1) Tj") && days.contains("(8) Tj"));
}

TEST(MonthsRange, YearBandCentresEachYearInItsSegment)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    MonthsTable t;
    t.SetFlexColCount(1);
    t.SetFlexColWidth(0, 60);
    // November 2013 .. December 2014: 2013 has 20 points, 2014 120.
    const QByteArray band = drawn(t, [&](TPDFPageObject& p) { t.DrawMonthNameColGBYear(p, 10, 0, 500, 2013, 11, 2014, 12); });
    // "2013" is 18 points in bold 8: (20 / 2) - (18 / 2) = 1; then 20 - 1 + 60 - 9 = 70.
    EXPECT_TRUE(band.contains("0 1 -1 0 18 360 Tm\r\n1 0 Td (2013) Tj\r\n70 0 Td (2014) Tj\r\n")) << band.constData();
    EXPECT_TRUE(band.contains("1 0 0 1 22 502 Tm 10 TL\r\n"));
    EXPECT_TRUE(band.contains("1 w 0 g\r\n10 500 10 -140 re\r\n"));
    // Order 0 goes back from the top: December 2014 first; no line crosses the band.
    EXPECT_LT(band.indexOf("(dets) '"), band.indexOf("(nov) '"));
    EXPECT_EQ(band.count("10 370 m"), 0);

    // In a 12-point font "2013" (27 points) is wider than its segment and loses its century; order 1 runs
    // forward from the top, and the year boundary's line crosses the band.
    t.MainFontSize = 12;
    const QByteArray big = drawn(t, [&](TPDFPageObject& p) { t.DrawMonthNameColGBYear(p, 10, 1, 500, 2013, 11, 2014, 12); });
    EXPECT_TRUE(big.contains("(2014) Tj")) << big.constData();
    EXPECT_TRUE(big.contains("(13) Tj")) << big.constData();
    EXPECT_FALSE(big.contains("(2013) Tj"));
    EXPECT_TRUE(big.contains("10 480 m 70 480 l\r\n")) << big.constData();
}

TEST(SumTexts, MoneyHasTwoDecimalsAndAPointWhateverTheLocale)
{
    const bool comma = pdftest::setDecimalCommaLocale(LC_NUMERIC);
    for (const auto& [value, text] : {std::pair<qint64, const char*>{0, "0.00"}, {-5000, "-0.50"}, {12345678, "1234.57"},
                                      {12345650, "1234.57"}, {-12345650, "-1234.57"},
                                      {Q_INT64_C(21474836470000), "2147483647.00"}})
        EXPECT_EQ(MoneyText(value), QString::fromLatin1(text)) << value;
    if (comma)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(SumTexts, StoredValuesByTheKindOfTheirSum)
{
    FlexTable t;
    t.TimeFormat = tsTime;
    EXPECT_EQ(t.TLMonthSumItemAsStr(90, lsiTooH, false), "01:30");
    EXPECT_EQ(t.TLMonthSumItemAsStr(0, lsiTooH, true), "");
    EXPECT_EQ(t.TLMonthSumItemAsStr(0, lsiTooH, false), "00:00");
    EXPECT_EQ(t.TLMonthSumItemAsStr(90, lsiNVH, false), "01:30");
    EXPECT_EQ(t.TLMonthSumItemAsStr(3, lsiHaigeP, false), "3");
    EXPECT_EQ(t.TLMonthSumItemAsStr(0, lsiHaigeP, true), "");
    EXPECT_EQ(t.TLMonthSumItemAsStr(25000, lsiLisatasuSum, false), "2.50");
    EXPECT_EQ(t.TLMonthSumItemAsStr(1, lsiReziim, false), "");
    EXPECT_EQ(t.TLMonthSumItemAsStr(2, lsiVabastusP, false), "ToStr(lsiVabastusP)");
    EXPECT_EQ(t.TLMonthSumItemAsStr(2, lsiKoolitusH, true), "ToStr(lsiKoolitusH)");
}

TEST(WriterHelpers, UseFontMeasuresAlignedTextsInTheShownFont)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    FlexTable t;
    TPDFPageObject& page = t.Pages().AddPage();
    page.BeginTextObject();
    qint32 x = 0, y = 0;
    page.UseFont(ffHelvetica, true, false, 20);
    page.ShowTextRightAligned(x, y, 0, 0, 200, QStringLiteral("WWW"));
    page.EndTextObject();
    // W bold is 944 units: 3 x 944 x 20 / 1000 = 56.64, 57 points.
    EXPECT_TRUE(page.Content().Data.contains("/F1 20 Tf\r\n143 0 Td (WWW) Tj\r\n")) << page.Content().Data.constData();
    EXPECT_EQ(t.GetTextWidth(QStringLiteral("WWW")), 57);
}

TEST(WriterHelpers, ClipWrapsTheTextAndRefusesTextMode)
{
    FlexTable t;
    TPDFPageObject& page = t.Pages().AddPage();
    page.BeginClip(10, 20, 30, 40);
    page.BeginTextObject();
    EXPECT_THROW(page.BeginClip(0, 0, 1, 1), EAppError);
    EXPECT_THROW(page.EndClip(), EAppError);
    page.EndTextObject();
    page.EndClip();
    EXPECT_EQ(page.Content().Data, "q 10 20 30 40 re W n\r\nBT\r\nET\r\nQ\r\n");
    EXPECT_THROW(page.EndClip(), EAppError);
}

// A text cut to a width (a day chart's bar) keeps whole words: never half a figure or half a name.
TEST(FlexTableTexts, ATextCutToAWidthKeepsWholeWords)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    FlexTable t;
    t.SetMeasuringFont(ffHelvetica, false, false, 8);
    const auto w = [&](const char* text) { return t.GetTextWidth(QString::fromUtf8(text)); };
    struct Case {
        const char* text;
        qint32 width;
        const char* fitted;
    };
    const Case cases[] = {
        {"14:00..22:30 Õhtu (14:00..22:30)", w("14:00..22:30 Õhtu (14:00..22:3"), "14:00..22:30 Õhtu"},
        {"8:00..14:30 Päev 6 h (08:00..14:30)", w("8:00..14:30 Päev 6 h (0"), "8:00..14:30 Päev 6 h"},
        {"8:00..14:30 Päev", w("8:00..14:30 Päev"), "8:00..14:30 Päev"},
        {"8:00..14:30 Päev", w("8:00..14:30 Päev") - 1, "8:00..14:30"},
        {"22:00..6:30 Öö", w("22:00..6:3"), ""},
        {"Puhkus   Puhkus   Puhkus   ", w("Puhkus   Puhkus   Puh"), "Puhkus   Puhkus"},
        {"", 100, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.WordsThatFit(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.fitted)) << c.text << " in " << c.width;
}

TEST(LayoutGuard, WhatDoesNotFitStopsTheRunWithAMessage)
{
    EXPECT_NO_THROW(TLayoutGuard::RequireRoom(100, 100, QStringLiteral("Veerg")));
    // The box that widens the page is named only where the report's dialog offers it.
    for (const TLayoutGuard::TWidening widening : {TLayoutGuard::CannotWiden, TLayoutGuard::CanWiden}) {
        try {
            TLayoutGuard::RequireRoom(600, 480, QStringLiteral("Töötaja andmete veerg"), widening);
            FAIL() << "no refusal";
        } catch (const EAppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Töötaja andmete veerg ei mahu lehele: vaja on 600 punkti, "
                                                              "ruumi on 480 punkti. Vali suurem paber, kitsamad veerised "
                                                              "või vähem veerge")))
                << e.message().toStdString();
            EXPECT_EQ(e.message().contains(QStringLiteral("Vajadusel suurenda paberi mõõtmeid")), widening == TLayoutGuard::CanWiden)
                << e.message().toStdString();
        }
    }
    TLayoutGuard guard;
    for (int i = 0; i < TLayoutGuard::MaxPages; ++i)
        guard.CountPage();
    EXPECT_THROW(guard.CountPage(), EAppError);
}

}  // namespace

namespace {

// The measures by which the layouts keep turned captions on the paper agree with the captions as drawn and
// read back glyph by glyph: how high each rises over its line, how far it reaches right past its column,
// and that captions of neighbouring columns a pitch apart keep clear of each other.
TEST(TurnedCaptions, MeasuresAgreeWithTheCaptionsAsDrawn)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const qint32 pitch = TPDFFlexTableReport::TurnedCaptionPitch();
    EXPECT_EQ(pitch, 14);  // (218 + 940) / 1000 x 8 points across, turned 45 degrees by the matrix's 0.71
    struct Case {
        const char* caption;
        qint32 width;
    };
    for (const Case c : {Case{"Üle.h. saldo kuu alguses", 27}, Case{"Haigepäevi", 14}, Case{"Õhtu tunnid", 40}, Case{"Lisatasude summa", 120}}) {
        const QString caption = QString::fromUtf8(c.caption);
        FlexTable t;
        TPDFPageObject& page = t.Pages().AddPage();
        page.BeginTextObject();
        page.UseFont(ffHelvetica, false, false, 8);
        FlexTable::ShowTurnedCaption(page, 100, c.width, 200, caption);
        page.EndTextObject();
        const std::vector<pdflayout::PageLayout> pages = pdflayout::pagesOf(t);
        ASSERT_EQ(pages[0].texts.size(), 1u);
        const pdflayout::Box drawn = pages[0].texts[0].box;
        const qint32 height = FlexTable::TurnedCaptionHeight(caption);
        EXPECT_LE(drawn.y1 - 200, height) << c.caption;
        EXPECT_GT(drawn.y1 - 200, height - 1) << c.caption;
        // A caption that stays over its column reaches nothing past it.
        const qint32 reach = FlexTable::TurnedCaptionReachRight(caption, c.width);
        EXPECT_LE(drawn.x1 - (100 + c.width), reach) << c.caption;
        EXPECT_GT(drawn.x1 - (100 + c.width), reach > 0 ? reach - 1.5 : -c.width) << c.caption;
        EXPECT_LE(100 + c.width / 2 - drawn.x0, FlexTable::TurnedCaptionReachLeft()) << c.caption;
    }
    // The column after the last covers part of its caption's reach; the farthest reach counts.
    EXPECT_EQ(FlexTable::TurnedCaptionsOverhang({{27, QStringLiteral("Haigepäevi")}, {60, QString()}}), 0);
    EXPECT_EQ(FlexTable::TurnedCaptionsOverhang({{27, QStringLiteral("Üle.h. saldo kuu alguses")}, {14, QStringLiteral("Haigepäevi")}}),
              std::max(FlexTable::TurnedCaptionReachRight(QStringLiteral("Üle.h. saldo kuu alguses"), 27) - 14,
                       FlexTable::TurnedCaptionReachRight(QStringLiteral("Haigepäevi"), 14)));

    // Neighbours with marks over their capitals and descenders under their letters, in columns a pitch wide:
    // clear of each other; in columns three points narrower they run into each other.
    for (const qint32 width : {pitch, pitch - 3}) {
        FlexTable t;
        TPDFPageObject& page = t.Pages().AddPage();
        page.BeginTextObject();
        page.UseFont(ffHelvetica, false, false, 8);
        for (int column = 0; column < 3; ++column)
            FlexTable::ShowTurnedCaption(page, 100 + column * width, width, 200, QString::fromUtf8("ŠgŠgŠgŠgŠgŠgŠgŠg"));
        page.EndTextObject();
        EXPECT_EQ(pdflayout::overlaps(t).isEmpty(), width == pitch) << width << ": " << pdflayout::overlaps(t).join(u'\n').toStdString();
    }
}

}  // namespace
