// The figures the details panel's month sums, the overtime list and the holiday panel show, against figures
// worked out by hand: the month sums of contracts of a fixed month norm and each day of the overtime list, their
// values, signs and colours, over and under the norm, and two items on one holiday adding up in the holiday's row.

#include "domain/BOSysUser.h"
#include "domain/BOVahetus.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ItemFixture.h"
#include "views/widgets/FGDSPanels.h"
#include "views/widgets/FGrDetails.h"

#include "FormsTestSupport.h"
#include "support/WindowShots.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class PanelFigures : public ItemDb {
protected:
    void SetUp() override
    {
        CurrentSysUser->SetLisatasuNagemine(true);
        // Colours of their own, so that a sign's colour cannot be taken for the other's.
        SysSetup->SetPosNumColor(0xFF0000);  // blue
        SysSetup->SetNegNumColor(0x0000FF);  // red
    }
    void TearDown() override { panel.reset(); }

    static QColor blue() { return QColor(0, 0, 255); }
    static QColor red() { return QColor(255, 0, 0); }

    // A contract of a fixed month norm in February 2010 (minutes), one-month overtime periods, with an
    // 8-hour shift on each of the days given.
    static Ref<IBOTooleping> fixedMonth(const QString& key, int norm, std::initializer_list<int> days)
    {
        Ref<IBOTooleping> l = isik(key);
        l->SetNormHLiik(nhlFixKuu);
        l->Save();
        l->SetKuuNormtunnid(2010, 2, norm);  // stored at once
        const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
        for (int day : days)
            item(l, v, d(2010, 2, day))->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    static void extraPay(IBOTooleping* l, int day, double summa)
    {
        static int n = 0;
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Joonise lisatasu %1").arg(++n));
        liik->Save();
        Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        t->SetTooleping(l);
        t->SetKuupaev(d(2010, 2, day));
        t->SetLisatasu(liik);
        t->SetSumma(Currency::fromDouble(summa));
        t->Save();
    }

    // The month sums of the contract's February, as the panel shows them.
    TFGrDetailsVTWnd* sums(const Ref<IBOTooleping>& l)
    {
        panel = std::make_unique<TFGrDetailsVTWnd>();
        panel->OnGetCurrentCellList = [] { return Ref<IBOList>(makeRef<TBaseBOList>(IBOGraafikuItm::iid(), false).get()); };
        panel->OnGetCurrentTooleping = [l] { return Ref<IBOBase>(l.get()); };
        panel->OnGetCurrentDate = [] { return d(2010, 2, 1); };
        panel->OnGetCurrentVahetus = [] { return Ref<IBOBase>(); };
        panel->SetCurrentMonth(2010, 2);
        panel->resize(380, 640);
        panel->show();
        pumpEvents();
        panel->SetDetailMode(gdmSummad);
        return panel.get();
    }

    // A month-summary panel on the contract's February.
    template <class W>
    static std::unique_ptr<W> february(const Ref<IBOTooleping>& l)
    {
        auto w = std::make_unique<W>();
        w->SetOnGetTooleping([l] { return Ref<IBOBase>(l.get()); });
        w->resize(300, 420);
        w->show();
        w->SetCurrentMonth(2010, 2);
        pumpEvents();
        return w;
    }

    // The value text and colour of the month-sum row of the caption.
    struct TShown {
        QString text;
        QColor colour;
    };
    static TShown row(TFGrDetailsVTWnd* p, const QString& caption)
    {
        for (int i = 0; i < p->VTCellDetails->topLevelItemCount(); ++i) {
            QTreeWidgetItem* r = p->VTCellDetails->topLevelItem(i);
            if (r->text(0) == caption && !r->isHidden()) {
                const QBrush b = r->foreground(1);
                return {r->text(1), b.style() == Qt::NoBrush ? QColor() : b.color()};
            }
        }
        ADD_FAILURE() << "no row " << caption.toStdString();
        return {};
    }

    PrivateIni ini;
    MsgRecorder boxes;
    LoggedInUser user{QStringLiteral("numbrid")};
    std::unique_ptr<TFGrDetailsVTWnd> panel;
};

TEST_F(PanelFigures, TheMonthSumsShowOvertimeAndExtraPaysWithTheirSignsColours)
{
    // Over the norm: three days of 8 hours against 10 hours; under it: one day against 20 hours.
    const Ref<IBOTooleping> yle = fixedMonth(QStringLiteral("FIG-YLE"), 600, {1, 2, 3});
    extraPay(yle.get(), 2, 12.5);
    extraPay(yle.get(), 3, 3);
    const Ref<IBOTooleping> ala = fixedMonth(QStringLiteral("FIG-ALA"), 1200, {1});
    extraPay(ala.get(), 1, -2.25);
    const struct {
        const char* what;
        Ref<IBOTooleping> leping;
        int too, norm, yle;
        const char* lisatasud;
        QColor colour;
    } cases[] = {
        {"over the norm", yle, 24 * 60, 600, 14 * 60, "15.50", blue()},
        {"under the norm", ala, 8 * 60, 1200, -12 * 60, "-2.25", red()},  // money with the number setting's separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFGrDetailsVTWnd* p = sums(c.leping);
        EXPECT_EQ(row(p, QStringLiteral("Töötunnid")).text, TFBaseChildWnd::FormatMinutes(c.too));
        EXPECT_EQ(row(p, QStringLiteral("Normtunnid")).text, TFBaseChildWnd::FormatMinutes(c.norm));
        const TShown kuu = row(p, QStringLiteral("Kuu ületunnid"));
        EXPECT_EQ(kuu.text, TFBaseChildWnd::FormatMinutes(c.yle));
        EXPECT_EQ(kuu.text.startsWith(u'-'), c.yle < 0);
        EXPECT_EQ(kuu.colour, c.colour);
        // The period is the month.
        const TShown periood = row(p, QStringLiteral("Perioodi üle.h."));
        EXPECT_EQ(periood.text, TFBaseChildWnd::FormatMinutes(c.yle));
        EXPECT_EQ(periood.colour, c.colour);
        const TShown tasud = row(p, QStringLiteral("Lisatasud"));
        // Money with the number setting's decimal separator.
        EXPECT_EQ(tasud.text, QString::fromLatin1(c.lisatasud).replace(u'.', DecimalSeparator()));
        EXPECT_EQ(tasud.colour, c.colour);
        saveWindowShot(p, QStringLiteral("PanelFigures_Summad_%1").arg(c.yle < 0 ? QStringLiteral("ala") : QStringLiteral("yle")));
    }
}

TEST_F(PanelFigures, TheOvertimeListSignsEachDayByWorkedMinusTheNorm)
{
    // February 2010 from Monday the 1st, 8-hour work days: a 9-hour shift, a 7-hour one, an 8-hour one, and a
    // work day without a shift.
    const Ref<IBOTooleping> l = isik(QStringLiteral("FIG-PAEV"));
    item(l, vahetus(vhlToopaev, 8 * 60, 540), d(2010, 2, 1))->Save();
    item(l, vahetus(vhlToopaev, 8 * 60, 420), d(2010, 2, 2))->Save();
    item(l, vahetus(vhlToopaev, 8 * 60, 480), d(2010, 2, 3))->Save();
    const auto w = february<TFGDSYletunnidWnd>(l);
    ASSERT_EQ(w->VTCal->topLevelItemCount(), 28);
    // Minutes as the user's time setting writes them; 0 is an empty cell.
    const auto shown = [](int minutes) { return minutes == 0 ? QString() : TFBaseChildWnd::FormatMinutes(minutes); };
    const struct {
        int day, worked, over;
        QColor colour;  // invalid: the list's own
    } cases[] = {
        {1, 540, 60, blue()},
        {2, 420, -60, red()},
        {3, 480, 0, QColor()},
        {4, 0, -480, red()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        QTreeWidgetItem* r = w->VTCal->topLevelItem(c.day - 1);
        EXPECT_EQ(r->text(1), shown(480));
        EXPECT_EQ(r->text(2), shown(c.worked));
        EXPECT_EQ(r->text(3), shown(c.over));
        EXPECT_EQ(r->text(3).startsWith(u'-'), c.over < 0);
        const QBrush b = r->foreground(3);
        EXPECT_EQ(b.style() == Qt::NoBrush ? QColor() : b.color(), c.colour);
    }
    saveWindowShot(w.get(), QStringLiteral("PanelFigures_Yletunnid"));
}

TEST_F(PanelFigures, TwoItemsOnOneHolidayAddUpInTheHolidaysRow)
{
    // 24 February 2010 is a public holiday: two shifts on it, 4 and 3 hours.
    const Ref<IBOTooleping> l = isik(QStringLiteral("FIG-PYHA"));
    item(l, vahetus(vhlToopaev, 8 * 60, 240), d(2010, 2, 24))->Save();
    item(l, vahetus(vhlToopaev, 13 * 60, 180), d(2010, 2, 24))->Save();
    item(l, vahetus(vhlToopaev, 8 * 60, 480), d(2010, 2, 23))->Save();  // the day before is no holiday
    const auto w = february<TFGDSPyhadeHWnd>(l);
    ASSERT_EQ(w->VTSummad->topLevelItemCount(), 1);
    QTreeWidgetItem* pyha = w->VTSummad->topLevelItem(0);
    EXPECT_TRUE(pyha->text(0).startsWith(QStringLiteral("24"))) << pyha->text(0).toStdString();
    EXPECT_EQ(pyha->text(2), TFBaseChildWnd::FormatMinutes(420));
    ASSERT_EQ(pyha->childCount(), 2);
    QStringList children{pyha->child(0)->text(2), pyha->child(1)->text(2)};
    children.sort();
    EXPECT_EQ(children, (QStringList{TFBaseChildWnd::FormatMinutes(180), TFBaseChildWnd::FormatMinutes(240)}));
    w->VTSummad->expandAll();
    saveWindowShot(w.get(), QStringLiteral("PanelFigures_Pyhad"));
}

}  // namespace
