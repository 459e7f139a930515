// The month preview control on its own: the weeks of a month, the cells and bands, what lies under a point,
// the hints, and the bars of the owner's items as they land in a grabbed picture.

#include "forms/widgets/GraafikuEelvaade.h"

#include "domain/SysNames.h"
#include "forms/base/FormEnv.h"
#include "opf/AppError.h"
#include "support/TestHelpers.h"

#include "FormsTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TDateTime d(int y, int m, int day) { return encodeDate(y, m, day); }

struct WeeksCase {
    int year, month;
    TDayOfWeekName start;
    int rows;
    TDateTime first;
    TDateTime lastShownMonday;  // the first cell of the last row
};

class PreviewWeeks : public ::testing::TestWithParam<WeeksCase> {};

TEST_P(PreviewWeeks, RowsRunFromTheWeekOfTheFirstToTheWeekOfTheLastDay)
{
    const WeeksCase& c = GetParam();
    TGraafikuEelvaade pv;
    pv.SetStartOfWeek(c.start);
    pv.SetCurrentMonth(c.year, c.month);
    EXPECT_EQ(pv.WeeksInMonth(), c.rows);
    EXPECT_EQ(pv.RowCount(), c.rows);
    EXPECT_EQ(pv.ColCount(), 7);
    EXPECT_EQ(pv.FirstShownDate(), c.first);
    EXPECT_EQ(pv.GetCellDate(1, 1), c.first);
    EXPECT_EQ(pv.GetCellDate(c.rows, 1), c.lastShownMonday);
    EXPECT_LE(pv.GetCellDate(c.rows, 1), pv.LastDay());
    EXPECT_GE(pv.GetCellDate(c.rows, 7), pv.LastDay());
}

INSTANTIATE_TEST_SUITE_P(
    Months, PreviewWeeks,
    ::testing::Values(WeeksCase{2005, 8, Mon, 5, encodeDate(2005, 8, 1), encodeDate(2005, 8, 29)},
                      WeeksCase{2010, 2, Mon, 4, encodeDate(2010, 2, 1), encodeDate(2010, 2, 22)},
                      WeeksCase{2009, 3, Mon, 6, encodeDate(2009, 2, 23), encodeDate(2009, 3, 30)},
                      // The last day opens the sixth week: counted with both ends, not cut off.
                      WeeksCase{2008, 6, Mon, 6, encodeDate(2008, 5, 26), encodeDate(2008, 6, 30)},
                      WeeksCase{2009, 3, Sun, 5, encodeDate(2009, 3, 1), encodeDate(2009, 3, 29)}));

TEST(Preview, OpensOnTodaysMonthAndRefusesWhatIsNoMonth)
{
    SetFormToday([] { return encodeDate(2031, 7, 14); });
    TGraafikuEelvaade pv;
    SetFormToday({});
    EXPECT_EQ(pv.Year(), 2031);
    EXPECT_EQ(pv.Month(), 7);
    EXPECT_EQ(pv.FirstDay(), d(2031, 7, 1));
    EXPECT_EQ(pv.LastDay(), d(2031, 7, 31));
    EXPECT_THROW(pv.SetCurrentMonth(2009, 13), EConvertError);
    EXPECT_EQ(pv.Month(), 7);
}

// Without bands the calendar is the control: 150 pixels take 6 grid lines and 7 columns of 20, the 4 pixels
// left over go one each to the last four columns.
TEST(Preview, CellsShareTheRestPixelsFromTheLastAndKeepTheGridLinesBetween)
{
    TGraafikuEelvaade pv;
    pv.SetWeekdaysVisible(false);
    pv.SetWeeknumbersVisible(false);
    pv.SetCurrentMonth(2005, 8);  // 5 rows
    pv.resize(150, 104);          // 100 pixels of rows: 20 each
    EXPECT_EQ(pv.CalendarRect(), QRect(0, 0, 150, 104));
    const struct {
        int col, left, width;
    } cols[] = {{1, 0, 20}, {2, 21, 20}, {3, 42, 20}, {4, 63, 21}, {5, 85, 21}, {7, 129, 21}};
    for (const auto& c : cols) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(pv.CellRect(1, c.col).left(), c.left);
        EXPECT_EQ(pv.CellRect(1, c.col).width(), c.width);
    }
    EXPECT_EQ(pv.CellRect(5, 7), QRect(129, 84, 21, 20));
    EXPECT_EQ(pv.GetCellDate(5, 7), d(2005, 9, 4));
    for (auto [row, col] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 8}})
        EXPECT_EQ(wextest::messageOf<EAppError>([&] { pv.CellRect(row, col); }), QStringLiteral("Cell index out of bounds"));

    pv.SetGridLines(false);  // 150 = 7 * 21 + 3
    EXPECT_EQ(pv.CellRect(1, 4), QRect(63, 0, 21, 20));
    EXPECT_EQ(pv.CellRect(1, 5), QRect(84, 0, 22, 20));
}

class PreviewAt : public ::testing::Test {
protected:
    void SetUp() override
    {
        pv.SetCurrentMonth(2005, 8);
        pv.resize(7 * 101 + 40, 5 * 61 + 40);
        QPalette white = pv.palette();
        white.setColor(QPalette::Base, Qt::white);
        pv.setPalette(white);
    }
    QImage picture() { return pv.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The cell of a date in August 2005 (Monday 1 August opens the first row).
    QRect cellOf(int day) const { return pv.CellRect((day - 1) / 7 + 1, (day - 1) % 7 + 1); }

    TGraafikuEelvaade pv;
};

TEST_F(PreviewAt, PointsFindCellsHeadersAndGridLines)
{
    const QRect cal = pv.CalendarRect();
    EXPECT_EQ(pv.RectWeekdays(), QRect(cal.left(), 0, cal.width(), cal.top()));
    EXPECT_EQ(pv.RectWeeknumbers(), QRect(0, cal.top(), cal.left(), cal.height()));
    const QRect wed = cellOf(10);
    TGrPVHitTest hit = pv.HitTest(wed.left() + 25, wed.top() + 5);
    EXPECT_EQ(hit.kind, hkDayCell);
    EXPECT_EQ(hit.rect, wed);
    EXPECT_EQ(hit.date, d(2005, 8, 10));
    EXPECT_DOUBLE_EQ(hit.fraction, 25.0 / (wed.width() + 1));

    EXPECT_EQ(pv.HitTest(wed.left() - 1, wed.top() + 5).kind, hkGridLine);  // the line left of Wednesday
    EXPECT_EQ(pv.HitTest(wed.left() + 5, wed.top() - 1).kind, hkGridLine);  // the line above
    const QRect sun = pv.RectWeekday(Sun);
    EXPECT_EQ(sun.left(), cellOf(7).left());
    hit = pv.HitTest(sun.center().x(), sun.center().y());
    EXPECT_EQ(hit.kind, hkWeekday);
    EXPECT_EQ(hit.weekday, 0);
    EXPECT_EQ(hit.rect, sun);
    EXPECT_EQ(pv.HitTest(sun.left() - 1, sun.center().y()).kind, hkGridLine);
    EXPECT_EQ(pv.HitTest(5, cal.top() + 20).kind, hkNothing);  // the week numbers answer nothing of their own

    pv.SetGridLines(false);
    for (int x = cal.left(); x < cal.left() + cal.width(); ++x)
        ASSERT_EQ(pv.HitTest(x, cal.top() + 3).kind, hkDayCell) << x;
    for (int x = pv.RectWeekdays().left(); x < pv.RectWeekdays().left() + pv.RectWeekdays().width(); ++x)
        ASSERT_EQ(pv.HitTest(x, 3).kind, hkWeekday) << x;
}

TEST_F(PreviewAt, HintsNameTheDateOrTheWeekdayAndFollowTheOwnersSpan)
{
    QRect area;
    EXPECT_EQ(pv.HintAt(pv.RectWeekday(Wed).center(), area).text, LongDayName(4));
    EXPECT_EQ(area, pv.RectWeekday(Wed));
    EXPECT_TRUE(pv.HintAt(QPoint(5, pv.CalendarRect().top() + 20), area).text.isEmpty());
    EXPECT_TRUE(pv.HintAt(cellOf(10).topLeft() - QPoint(1, 0), area).text.isEmpty());  // a grid line
    EXPECT_EQ(pv.HintAt(cellOf(10).center(), area).text, FormDateText(QStringLiteral("dd mmmm yyyy"), d(2005, 8, 10)));
    EXPECT_EQ(area, cellOf(10));

    // A shift from 22:00 to 06:00 of the next day: the hint stays from the shift's start in Wednesday to its
    // end in Thursday; on Sunday it stops at the calendar's edge.
    TGrPVHitTest seen;
    pv.OnGetHint = [&](const TGrPVHitTest& hit, TGrPVItemHintData& hint) {
        seen = hit;
        hint.text += QStringLiteral(" öö");
        hint.from = hit.date + 22.0 / 24;
        hint.to = hit.date + 1 + 6.0 / 24;
    };
    const QRect wed = cellOf(10), thu = cellOf(11);
    const int pitch = wed.width() + 1;
    EXPECT_TRUE(pv.HintAt(wed.center(), area).text.endsWith(QStringLiteral(" öö")));
    EXPECT_EQ(seen.date, d(2005, 8, 10));
    EXPECT_EQ(area.left(), wed.left() + static_cast<int>(std::trunc(22.0 / 24 * pitch)));
    EXPECT_EQ(area.left() + area.width(), wed.left() + wed.width() + static_cast<int>(std::trunc(6.0 / 24 * pitch)));
    EXPECT_GT(area.left() + area.width(), thu.left());
    pv.HintAt(cellOf(14).center(), area);
    EXPECT_EQ(area.left() + area.width(), pv.CalendarRect().left() + pv.CalendarRect().width());
    // A span before the calendar stops at its left edge.
    pv.HintAt(cellOf(8).center(), area);
    EXPECT_GT(area.left(), cellOf(8).left());
    pv.OnGetHint = [](const TGrPVHitTest& hit, TGrPVItemHintData& hint) { hint.from = hit.date - 1; };
    pv.HintAt(cellOf(8).center(), area);
    EXPECT_EQ(area.left(), pv.CalendarRect().left());
}

namespace {

bool whitish(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }
// Yellow laid over white at an alpha of 127: about (255, 255, 128).
bool barOverWhite(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && std::abs(qBlue(c) - 128) <= 2; }
bool labelBlue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 120; }

int count(const QImage& image, const QRect& r, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

}  // namespace

// A bar from 22:00 lasting 8 hours: on Wednesday it runs on into Thursday; on a Sunday it is cut at the
// calendar's edge and goes on at the start of the next row, its label in the longer piece; in the last row the
// rest is dropped. A length of 0 draws nothing.
TEST_F(PreviewAt, BarsRunOverMidnightAndWrapAtTheRowsEnd)
{
    pv.SetCurrentMonth(2005, 7);  // 27 June to 31 July: Sunday 31 July closes the last of 5 rows
    const TDateTime first = pv.FirstShownDate();
    ASSERT_EQ(pv.RowCount(), 5);
    auto cell = [&](TDateTime date) {
        const int i = static_cast<int>(date - first);
        return pv.CellRect(i / 7 + 1, i % 7 + 1);
    };
    const TDateTime wed = d(2005, 7, 13), sun = d(2005, 7, 17), lastSun = d(2005, 7, 31), empty = d(2005, 7, 20);
    pv.OnGetItemCount = [&](TDateTime date, int& n) { n = (date == wed || date == sun || date == lastSun || date == empty) ? 1 : 0; };
    pv.OnGetItemData = [&](TDateTime date, int index, TGrPVItemData& data) {
        EXPECT_EQ(index, 0);
        EXPECT_EQ(data.color, QColor(Qt::yellow));
        EXPECT_EQ(data.length, 0);
        if (date == empty)
            return;
        data.start = 22 * 60;
        data.length = 8 * 60;
        data.text = QStringLiteral("ÖÖ");
    };
    const QImage image = picture();
    const int pitch = cell(wed).width() + 1;
    const int twoHours = pitch / 12, sixHours = pitch / 4;

    const QRect w = cell(wed), t = cell(wed + 1);
    const int mid = w.center().y();
    EXPECT_TRUE(whitish(image.pixel(w.left() + w.width() - twoHours - 4, mid)));
    EXPECT_TRUE(barOverWhite(image.pixel(w.left() + w.width() - twoHours / 2, mid))) << std::hex << image.pixel(w.right() - 3, mid);
    EXPECT_TRUE(barOverWhite(image.pixel(t.left() + sixHours / 2, mid))) << std::hex << image.pixel(t.left() + sixHours / 2, mid);
    EXPECT_TRUE(whitish(image.pixel(t.left() + sixHours + 4, mid)));

    const QRect s = cell(sun), next = cell(sun + 1);
    ASSERT_EQ(next.left(), pv.CalendarRect().left());
    const QRect sunPiece(s.left() + s.width() - twoHours, s.top() + 1, twoHours - 1, s.height() - 2);
    const QRect nextPiece(next.left() + 1, next.top() + 1, sixHours - 2, next.height() - 2);
    EXPECT_TRUE(barOverWhite(image.pixel(sunPiece.center())));
    EXPECT_TRUE(barOverWhite(image.pixel(nextPiece.left() + 3, next.center().y())));
    EXPECT_EQ(count(image, sunPiece, labelBlue), 0);
    EXPECT_GT(count(image, nextPiece, labelBlue), 0);

    // In the last row the piece on Sunday stays; nothing wraps into another row.
    const QRect ls = cell(lastSun);
    EXPECT_TRUE(barOverWhite(image.pixel(ls.left() + ls.width() - twoHours / 2, ls.center().y())));
    EXPECT_TRUE(whitish(image.pixel(cell(first).left() + 3, cell(first).center().y())));

    EXPECT_EQ(count(image, cell(empty).adjusted(0, cell(empty).height() / 2, 0, 0), barOverWhite), 0);
    wextest::saveWindowShot(&pv, QStringLiteral("GraafikuEelvaadeRibad"));
}

TEST_F(PreviewAt, TheOwnerColoursTheDayOrDrawsItItself)
{
    pv.SetWeekends(0);
    const QRect tue = cellOf(2), wed = cellOf(3);
    const QRect tueNumber(tue.left(), tue.top(), tue.width() / 2, tue.height() / 2);
    const QRect wedNumber(wed.left(), wed.top(), wed.width() / 2, wed.height() / 2);
    pv.OnCustomDrawDay = [](TDateTime date, QPainter& p, const QRect&, bool& done) {
        if (date == encodeDate(2005, 8, 2))
            p.setPen(QColor(0, 160, 0));
        done = date == encodeDate(2005, 8, 3);
    };
    const QImage image = picture();
    EXPECT_GT(count(image, tueNumber, [](QRgb c) { return qGreen(c) > 100 && qRed(c) < 90 && qBlue(c) < 90; }), 0);
    EXPECT_EQ(count(image, wedNumber, whitish), wedNumber.width() * wedNumber.height());
    const QRect thuNumber(cellOf(4).left(), cellOf(4).top(), cellOf(4).width() / 2, cellOf(4).height() / 2);
    EXPECT_LT(count(image, thuNumber, whitish), thuNumber.width() * thuNumber.height());  // the next day keeps its number
}

TEST_F(PreviewAt, TheBandsLieAcrossEachOther)
{
    pv.SetWeekdaysPosition(poLeft);
    EXPECT_EQ(pv.Weeknumbers().position, poTop);
    EXPECT_EQ(pv.RowCount(), 7);
    EXPECT_EQ(pv.ColCount(), 5);
    EXPECT_EQ(pv.GetCellDate(2, 1), d(2005, 8, 2));
    EXPECT_EQ(pv.GetCellDate(1, 2), d(2005, 8, 8));
    EXPECT_EQ(pv.RectWeekday(Tue).top(), pv.CellRect(2, 1).top());
    const TGrPVHitTest hit = pv.HitTest(pv.RectWeekday(Sun).center().x(), pv.RectWeekday(Sun).center().y());
    EXPECT_EQ(hit.kind, hkWeekday);
    EXPECT_EQ(hit.weekday, 0);
    wextest::saveWindowShot(&pv, QStringLiteral("GraafikuEelvaadePystine"));

    pv.SetWeeknumbersPosition(poRight);
    EXPECT_EQ(pv.Weekdays().position, poTop);
    pv.SetWeekdaysPosition(poBottom);
    EXPECT_EQ(pv.Weeknumbers().position, poRight);
    pv.SetWeeknumbersPosition(poBottom);
    EXPECT_EQ(pv.Weekdays().position, poLeft);
}

}  // namespace
