// The wizards' preview of a composed month against a real database: the day list of the request, the month
// preview hooked to the request (bars, day colours, hints with the regime day), and pictures of both pages.

#include "schedule/ItemFixture.h"
#include "schedule/RegimeFixture.h"

#include "domain/BOSysUser.h"
#include "domain/SysNames.h"
#include "forms/widgets/GraafikuEelvaade.h"
#include "forms/widgets/KoostamiseEelvaade.h"
#include "opf/DateFormat.h"
#include "views/widgets/FGrEelvaade.h"
#include "views/widgets/FVisualizeGraafik.h"

#include "support/WindowShots.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// December 2010: Wednesday 1st to Friday 31st; the 24th to 26th are public holidays, the 23rd the day before.
// The regime works Monday to Friday and on holidays, a cycle of four days from 1 December: a night, a day,
// an activities day (09:00-11:00 and 13:00-15:30) and a free day. So: 1 night, 2 day, 3 activities, 4-5 no
// regime day, 6 free, ... 17 night, ... 23 night, 24 day, ... 30 day, 31 activities.
class PreviewWindows : public RegimeOn<ItemDb> {
public:
    static void SetUpTestSuite()
    {
        RegimeOn<ItemDb>::SetUpTestSuite();
        const Ref<TBOSysUser> user = newBO<TBOSysUser>();
        user->SetTooajaFormaat(tsTime);
        user->SetDayNVColor(0x0000FF);  // red
        user->SetDayPEColor(0xFF0000);  // blue
        user->SetDayPyColor(0x008000);  // green
        SysSetup = user.get();
    }
    static void TearDownTestSuite()
    {
        SysSetup.reset();
        RegimeOn<ItemDb>::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        static int n = 0;
        ++n;
        ohtu = vahetus(vhlToovahetus, 22 * 60, 480);  // 22:00 to 06:00
        paev = vahetus(vhlToopaev, 8 * 60, 480);
        g = reziim(QStringLiteral("Eelvaade %1").arg(n), {ohtu.get(), paev.get()});
        g->SetPyhadel(true);
        const Ref<IBOTyypgraafikuPaev> tegevused = lisaPaev(g, OPFService->Get<IBOVahetus>(TegevustePaevaVahetusID).get());
        too(tegevused, 0, 8, 9 * 60, 120);
        too(tegevused, 0, 8, 13 * 60, 150);
        lisaPaev(g, nullptr);
        k = g->KoostaGraafik(1, d(2010, 12, 1), d(2010, 12, 31));
        ASSERT_TRUE(WorkTimeCalendar->OnRiigipyha(d(2010, 12, 24)));
        ASSERT_TRUE(WorkTimeCalendar->OnPyhadeeelnePaev(d(2010, 12, 23)));
        ASSERT_FALSE(WorkTimeCalendar->OnRiigipyha(d(2010, 12, 22)));
    }

    // The shift of a date (none without one).
    Ref<IBOVahetus> vahetusOf(TDateTime date) const
    {
        const Ref<IBOGraafikuKoostamisePaev> p = k->GetKuupaev(date);
        return p ? p->GetVahetus() : Ref<IBOVahetus>();
    }

    Ref<IBOVahetus> ohtu, paev;
    Ref<IBOTyypgraafik> g;
    Ref<IBOGraafikuKoostamine> k;
};

QString text(const QAbstractItemModel& m, int row, int col) { return m.index(row, col).data().toString(); }

TEST_F(PreviewWindows, TheDayListShowsEveryDayOfTheMonth)
{
    TFVisualizeGraafikWnd wnd;
    const QAbstractItemModel& m = wnd.Model();
    ASSERT_EQ(m.columnCount(), 5);
    QStringList captions;
    for (int c = 0; c < m.columnCount(); ++c)
        captions << m.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Päev"), QStringLiteral("Alates"), QStringLiteral("Kuni"),
                                     QStringLiteral("Vahetus"), QStringLiteral("Tööaeg")}));
    EXPECT_EQ(m.rowCount(), 0);

    wnd.SetGraafik(k.get());
    EXPECT_EQ(wnd.GetGraafik().get(), k.get());
    ASSERT_EQ(m.rowCount(), 31);
    const struct {
        int day;
        QStringList row;
        bool red;
    } rows[] = {
        {1, {QStringLiteral("01 K"), QStringLiteral("22:00"), QStringLiteral("06:00"), ohtu->GetName(), QStringLiteral("08:00")}, false},
        {2, {QStringLiteral("02 N"), QStringLiteral("08:00"), QStringLiteral("16:00"), paev->GetName(), QStringLiteral("08:00")}, false},
        // A system shift: its name and work time, no clock times.
        {3, {QStringLiteral("03 R"), {}, {}, QStringLiteral("Tegevuste päev"), QStringLiteral("04:30")}, false},
        {4, {QStringLiteral("04 L"), {}, {}, {}, {}}, true},  // Saturday: no regime day
        {5, {QStringLiteral("05 P"), {}, {}, {}, {}}, true},
        {6, {QStringLiteral("06 E"), {}, {}, {}, {}}, false},  // the free day of the cycle
        {24, {QStringLiteral("24 R"), QStringLiteral("08:00"), QStringLiteral("16:00"), paev->GetName(), QStringLiteral("08:00")}, true},
        {30, {QStringLiteral("30 N"), QStringLiteral("08:00"), QStringLiteral("16:00"), paev->GetName(), QStringLiteral("08:00")}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.day);
        QStringList shown;
        for (int c = 0; c < 5; ++c)
            shown << text(m, r.day - 1, c);
        EXPECT_EQ(shown, r.row);
        const QVariant fg = m.index(r.day - 1, 0).data(Qt::ForegroundRole);
        EXPECT_EQ(fg.isValid() && fg.value<QBrush>().color() == Qt::red, r.red);
    }
    wnd.resize(420, 520);
    wnd.show();
    saveWindowShot(&wnd, QStringLiteral("VisualizeGraafik"));

    wnd.SetGraafik(nullptr);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST_F(PreviewWindows, ThePageShowsTheRequestsMonthWithItsBarsAndDayColours)
{
    TFGrEelvaadeWnd wnd;
    QTabWidget* pages = wnd.PageControl();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Päevade nimekiri"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Graafik"));
    EXPECT_EQ(pages->currentIndex(), 0);
    TGraafikuEelvaade* pv = wnd.Eelvaade();
    EXPECT_EQ(pv->Weekdays().font.pointSize(), 8);
    EXPECT_EQ(pv->Weeknumbers().font.pointSize(), 8);
    EXPECT_EQ(pv->Weekdays().weekendFontColor, QColor(255, 0, 0));

    wnd.SetGraafik(k.get());
    EXPECT_EQ(wnd.GetGraafik().get(), k.get());
    EXPECT_EQ(wnd.Paevad()->Model().rowCount(), 31);
    EXPECT_EQ(pv->Year(), 2010);
    EXPECT_EQ(pv->Month(), 12);

    // An item on each date of the request that works; the bar of a shift is its span with its mark, the
    // activities day's bar runs from its first activity to the end of its last.
    const struct {
        int day, count, start, length;
        QString text;
    } items[] = {
        {1, 1, 22 * 60, 480, ohtu->GetTahis()},  {2, 1, 8 * 60, 480, paev->GetTahis()},
        {3, 1, 9 * 60, 390, QStringLiteral("TP")}, {4, 0, 0, 0, {}},
        {6, 1, 0, 0, {}},  // the cycle's free day: a day of the request without a shift draws nothing
    };
    for (const auto& it : items) {
        SCOPED_TRACE(it.day);
        int count = -1;
        pv->OnGetItemCount(d(2010, 12, it.day), count);
        EXPECT_EQ(count, it.count);
        if (!count)
            continue;
        TGrPVItemData data;
        pv->OnGetItemData(d(2010, 12, it.day), 0, data);
        EXPECT_EQ(data.start, it.start);
        EXPECT_EQ(data.length, it.length);
        EXPECT_EQ(data.text, it.text);
        EXPECT_EQ(data.color, QColor(Qt::yellow));
    }
    int count = -1;
    pv->OnGetItemCount(d(2011, 1, 1), count);  // after the night of 31 December, outside the request
    EXPECT_EQ(count, 0);

    // Holiday before pre-holiday day before weekend; silver outside the month; an ordinary day keeps the font.
    QImage canvas(10, 10, QImage::Format_RGB32);
    const struct {
        TDateTime date;
        QColor color;
    } colours[] = {
        {d(2010, 12, 24), QColor(0, 128, 0)},   {d(2010, 12, 25), QColor(0, 128, 0)},
        {d(2010, 12, 23), QColor(0, 0, 255)},   {d(2010, 12, 18), QColor(255, 0, 0)},
        {d(2010, 11, 29), QColor(192, 192, 192)}, {d(2011, 1, 2), QColor(192, 192, 192)},
        {d(2010, 12, 22), QColor(1, 2, 3)},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(formatDateTime(QStringLiteral("dd.mm.yyyy"), c.date).toStdString());
        QPainter p(&canvas);
        p.setPen(QColor(1, 2, 3));
        bool done = false;
        pv->OnCustomDrawDay(c.date, p, canvas.rect(), done);
        EXPECT_EQ(p.pen().color(), c.color);
        EXPECT_FALSE(done);
    }

    pages->setCurrentIndex(1);
    wnd.resize(760, 480);
    wnd.show();
    const QImage shown = pv->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The night of Wednesday 1 December lies over the cell's last two hours, about yellow over white.
    const QRect wed = pv->CellRect(1, 3);
    ASSERT_EQ(pv->GetCellDate(1, 3), d(2010, 12, 1));
    const QRgb bar = shown.pixel(wed.left() + wed.width() - (wed.width() + 1) / 24, wed.center().y());
    EXPECT_EQ(qRed(bar), 255);
    EXPECT_EQ(qGreen(bar), 255);
    EXPECT_NEAR(qBlue(bar), 128, 2);
    saveWindowShot(&wnd, QStringLiteral("GrEelvaade"));
}

TEST_F(PreviewWindows, HintsNameTheDateTheHolidayAndTheShiftUnderThePointer)
{
    TFGrEelvaadeWnd wnd;
    wnd.SetGraafik(k.get());
    TGraafikuEelvaade* pv = wnd.Eelvaade();
    wnd.PageControl()->setCurrentIndex(1);
    wnd.resize(760, 480);
    wnd.show();
    auto cellOf = [&](int day) {
        const int i = static_cast<int>(d(2010, 12, day) - pv->FirstShownDate());
        return pv->CellRect(i / 7 + 1, i % 7 + 1);
    };
    auto at = [&](int day, double hours) {
        const QRect r = cellOf(day);
        return QPoint(r.left() + static_cast<int>(hours / 24 * (r.width() + 1)), r.center().y());
    };
    const int pitch = cellOf(1).width() + 1;
    QRect area;

    // Friday 24 December at 03:00: the holiday, and the night of the 23rd that runs into it; the hint stays
    // along the whole night, from Thursday's cell.
    ASSERT_EQ(vahetusOf(d(2010, 12, 23)).get(), ohtu.get());
    QString hint = pv->HintAt(at(24, 3), area).text;
    const QString holiday = WorkTimeCalendar->RiigipyhaNimi(d(2010, 12, 24));
    ASSERT_FALSE(holiday.isEmpty());
    EXPECT_EQ(hint, QStringLiteral("24 detsember 2010, ") + holiday + QStringLiteral("\r\n") + ohtu->Description()
                        + QStringLiteral("\r\nTööaeg 08:00\r\nReziimi 1 päev"));
    // (a pixel either way: the times are fractions of a day)
    EXPECT_NEAR(area.left(), cellOf(24).left() - 2.0 / 24 * pitch, 1);
    EXPECT_NEAR(area.left() + area.width(), cellOf(24).left() + cellOf(24).width() - 18.0 / 24 * pitch, 1);

    // Later that day the day shift, the cycle's second day.
    hint = pv->HintAt(at(24, 10), area).text;
    EXPECT_TRUE(hint.endsWith(paev->Description() + QStringLiteral("\r\nTööaeg 08:00\r\nReziimi 2 päev"))) << hint.toStdString();

    // Thursday 2 December at 18:00: no shift; the hint stays from the day shift's end to midnight.
    hint = pv->HintAt(at(2, 18), area).text;
    EXPECT_EQ(hint, QStringLiteral("2 detsember 2010"));
    EXPECT_NEAR(area.left(), cellOf(2).left() + 16.0 / 24 * pitch, 1);
    EXPECT_EQ(area.left() + area.width(), cellOf(2).left() + cellOf(2).width());

    // The activities day names its regime day.
    hint = pv->HintAt(at(3, 10), area).text;
    EXPECT_TRUE(hint.endsWith(QStringLiteral("\r\nTööaeg 04:30\r\nReziimi 3 päev"))) << hint.toStdString();

    // A weekday header keeps the control's own hint.
    EXPECT_EQ(pv->HintAt(pv->RectWeekday(Mon).center(), area).text, LongDayName(2));
}

// The regime editor's preview counts an item also on a date the previous night runs into.
TEST_F(PreviewWindows, TheRegimeEditorsPreviewCountsTheNightsNextDay)
{
    TGraafikuEelvaade pv;
    SeoKoostamiseEelvaade(&pv, [this] { return k; }, true);
    const struct {
        TDateTime date;
        int count;
    } counts[] = {{d(2010, 12, 4), 0},   // after Friday's activities day (to midnight only)
                  {d(2010, 12, 18), 1},  // after Friday's night
                  {d(2010, 12, 11), 0},  // after Friday's free day
                  {d(2010, 12, 24), 1}}; // a day of its own
    ASSERT_EQ(vahetusOf(d(2010, 12, 17)).get(), ohtu.get());
    for (const auto& c : counts) {
        int count = -1;
        pv.OnGetItemCount(c.date, count);
        EXPECT_EQ(count, c.count) << formatDateTime(QStringLiteral("dd.mm.yyyy"), c.date).toStdString();
    }
    SeoKoostamiseEelvaade(&pv, [] { return Ref<IBOGraafikuKoostamine>(); });
    int count = -1;
    pv.OnGetItemCount(d(2010, 12, 1), count);
    EXPECT_EQ(count, 0);
}

}  // namespace
