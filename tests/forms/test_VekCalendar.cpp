/*
 * Drives a calendar widget with simulated keys, clicks and setters, and checks the selected date,
 * the grid geometry and the callbacks that follow. The fixture gives each widget test a fresh,
 * visible calendar on 14 February 2024 and counts change events in a member the callback
 * increments. Tests that need another month or layout move the calendar first and then read the
 * geometry again. The last test needs no widget and checks the colour arithmetic on plain numbers.
 */
#include "forms/widgets/VekCalendar.h"

#include "domain/SysNames.h"
#include "support/QtPrinters.h"

#include "FormsTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class VekCalendar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The date is set before OnChange is attached, so this first selection is not counted and
        // changes starts at 0.
        cal.SetDate(QDate(2024, 2, 14));
        cal.OnChange = [this] { ++changes; };
        cal.show();
        cal.setFocus();
        wextest::pumpEvents();
    }
    // Meant for dates on the current grid: for others GetDateRect returns an empty rectangle at
    // the calendar's corner, and a click there would say nothing about the date.
    QPoint centreOf(const QDate& d) const { return cal.GetDateRect(d).center(); }

    TVekCalendar cal;
    int changes = 0;
};

TEST_F(VekCalendar, February2024ShowsWeeksFiveToNineWithMondayFirst)
{
    EXPECT_EQ(cal.GetNoOfWeeks(), 5);
    EXPECT_EQ(cal.WeekNumbers(), (QList<int>{5, 6, 7, 8, 9}));
    // 1 February 2024 is a Thursday, so the Monday-first grid opens on 29 January and that
    // Thursday sits three cells from the left. Five rows end on 3 March, which puts 4 March just
    // outside.
    EXPECT_EQ(cal.GetStartDate(), QDate(2024, 1, 29));
    // The first column is Monday: Estonian "E", then the neighbouring January days.
    EXPECT_EQ(cal.DaysOfWeek().dayNames[cal.DaysOfWeek().startOfWeek], SysNames().ShortDayNames[1]);
    EXPECT_EQ(cal.GetDayRect(Mon).left(), cal.GetCalendarRect().left());
    EXPECT_EQ(cal.PositionToDate(centreOf(QDate(2024, 1, 29))), QDate(2024, 1, 29));
    EXPECT_EQ(cal.GetDateRect(QDate(2024, 2, 1)).left(), cal.GetCalendarRect().left() + 3 * cal.CellWidth());
    EXPECT_EQ(cal.GetDateRect(QDate(2024, 3, 4)), QRect(cal.GetCalendarRect().topLeft(), QSize(0, 0)));  // not on the grid
    wextest::saveWindowShot(&cal, QStringLiteral("VekCalendar"));
}

TEST_F(VekCalendar, RowsAndWeekNumbersFollowTheMonthAndTheStartOfWeek)
{
    // February 2021 starts on a Monday and has 28 days, so it fills four rows exactly; with Sunday
    // first it opens on 31 January, in week 4, and needs five. August 2021 and December 2024 start
    // on a Sunday, which pushes them to six rows.
    const struct {
        QDate date;
        TDayOfWeekName start;
        int rows;
        int firstWeek;
    } rows[] = {{QDate(2021, 2, 10), Mon, 4, 5},  {QDate(2021, 2, 10), Sun, 5, 4},
                {QDate(2021, 8, 10), Mon, 6, 30}, {QDate(2024, 12, 10), Mon, 6, 48},
                {QDate(2021, 1, 10), Mon, 5, 53}};
    for (const auto& row : rows) {
        cal.SetStartOfWeek(row.start);
        cal.SetDate(row.date);
        EXPECT_EQ(cal.GetNoOfWeeks(), row.rows) << row.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(cal.WeekNumbers().first(), row.firstWeek) << row.date.toString(Qt::ISODate).toStdString();
    }
    // A week belongs to the year of its Thursday: here 31 December 2020 gives 53, and 2 January
    // 2025 gives 1.
    EXPECT_EQ(WeekNum(QDate(2020, 12, 28)), 53);
    EXPECT_EQ(WeekNum(QDate(2024, 12, 30)), 1);
}

TEST_F(VekCalendar, KeysAndClicksSelectThroughTheVeto)
{
    QTest::keyClick(&cal, Qt::Key_Right);
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 15));
    QTest::keyClick(&cal, Qt::Key_Down);
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 22));
    QTest::keyClick(&cal, Qt::Key_Up);
    QTest::keyClick(&cal, Qt::Key_Left);
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 14));
    EXPECT_EQ(changes, 4);

    // Weekends refused: neither a key step nor a click reaches Saturday, and nothing changes.
    cal.OnAcceptDate = [](const QDate& d, bool& accept) { accept = d.dayOfWeek() < 6; };
    cal.SetDate(QDate(2024, 2, 16));  // Friday, set by the program: no veto
    // Cleared after the move to Friday, so the count covers just the refused key and click.
    changes = 0;
    QTest::keyClick(&cal, Qt::Key_Right);
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 16));
    QTest::mouseClick(&cal, Qt::LeftButton, {}, centreOf(QDate(2024, 2, 17)));
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 16));
    EXPECT_EQ(changes, 0);

    QDate clicked;
    cal.OnClick = [&](const QDate& d) { clicked = d; };
    QTest::mouseClick(&cal, Qt::LeftButton, {}, centreOf(QDate(2024, 2, 27)));
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 27));
    EXPECT_EQ(clicked, QDate(2024, 2, 27));
    EXPECT_EQ(changes, 1);

    cal.SetDate(QDate(2024, 2, 27));  // the same date: no change event
    EXPECT_EQ(changes, 1);
    cal.setEnabled(false);
    // 26 February is a Monday and would pass the veto, so the refusal comes from the disabled
    // state.
    EXPECT_FALSE(cal.SetUserDate(QDate(2024, 2, 26)));
}

TEST_F(VekCalendar, PagesMoveAMonthKeepingTheDayWhereTheMonthHasIt)
{
    cal.SetDate(QDate(2024, 1, 31));
    QTest::keyClick(&cal, Qt::Key_PageDown);
    // The day is cut to the month's length and the old one is not remembered: 31 January becomes
    // 29 February, and paging back gives 29 January.
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 29));
    QTest::keyClick(&cal, Qt::Key_PageUp);
    EXPECT_EQ(cal.Date(), QDate(2024, 1, 29));
    cal.SetDate(QDate(2024, 3, 31));
    // The year goes first: 31 March 2023 exists, and the step to February then cuts the day to 28.
    cal.SetYear(2023);
    cal.SetMonth(2);
    EXPECT_EQ(cal.Date(), QDate(2023, 2, 28));
}

TEST_F(VekCalendar, HiddenNeighbourDaysStayClickable)
{
    cal.SetShowPrevMonth(false);
    QDate painted;
    QColor fontColour;
    QColor background;
    cal.OnPaintDate = [&](const QDate& d, QFont&, QColor& fc, QColor& bg) {
        if (d == QDate(2024, 1, 30)) {
            painted = d;
            fontColour = fc;
            background = bg;
        }
    };
    // repaint() paints at once, so the captured colours are ready on the next line.
    cal.repaint();
    EXPECT_EQ(painted, QDate(2024, 1, 30));
    // A hidden day is still painted, but in its own background colour.
    EXPECT_EQ(fontColour, background);
    QTest::mouseClick(&cal, Qt::LeftButton, {}, centreOf(QDate(2024, 1, 30)));
    EXPECT_EQ(cal.Date(), QDate(2024, 1, 30));
}

TEST_F(VekCalendar, TheHeadersKeepToDifferentAxes)
{
    cal.SetDayNamesPosition(poLeft);
    EXPECT_EQ(cal.Weeknumbers().position, poTop);
    // Vertical: seven rows, one column per week; Down now steps one day.
    EXPECT_EQ(cal.GetCalendarRect().height(), 7 * cal.CellHeight());
    EXPECT_EQ(cal.GetCalendarRect().width(), cal.GetNoOfWeeks() * cal.CellWidth());
    QTest::keyClick(&cal, Qt::Key_Down);
    EXPECT_EQ(cal.Date(), QDate(2024, 2, 15));
    // Starts on another day, so Wed can come only from PositionToDay.
    TDayOfWeekName day = Sun;
    ASSERT_TRUE(cal.PositionToDay(cal.GetDayRect(Wed).center(), day));
    EXPECT_EQ(day, Wed);

    cal.SetWeekNumbersPosition(poRight);
    EXPECT_EQ(cal.DaysOfWeek().position, poTop);
}

TEST_F(VekCalendar, WithoutAutoSizeTheCellsDivideTheClientArea)
{
    // The sizes divide evenly, into cells of 35 by 30, so no rounding is involved.
    cal.SetAutoSize(false);
    cal.resize(280, 180);
    wextest::pumpEvents();
    EXPECT_EQ(cal.CellWidth(), 280 / 8);   // a week-number column and seven days
    EXPECT_EQ(cal.CellHeight(), 180 / 6);  // a day-name row and five weeks
}

TEST(VekCalendarColours, ChannelsMoveByPercentWithinTheirRange)
{
    // The percentage is of the full 255 range, not of the channel: 20% is 51, so 100 becomes 151.
    // 15% rounds to 38, which would take 250 past 255 and 10 below 0, so both are clamped. A
    // negative percentage darkens in reverse.
    EXPECT_EQ(BrightColorChannel(100, 20), 151);
    EXPECT_EQ(BrightColorChannel(250, 15), 255);
    EXPECT_EQ(DarkColorChannel(10, 15), 0);
    EXPECT_EQ(DarkColorChannel(100, -10), 126);
    EXPECT_EQ(DarkColor(QColor(200, 100, 50), 15), QColor(162, 62, 12));
}

}  // namespace
