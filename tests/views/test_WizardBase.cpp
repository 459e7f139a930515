// The schedule-building wizard base and its pages against a real database: the days before holidays and
// their shortenings, the date and contract pages, the shortened days, the page flow and the save that a
// "Katkesta" rolls back.

#include "WizardFixture.h"

#include "domain/BOCalcParams.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/widgets/PickerEdit.h"
#include "views/wizards/FBaseWizDlgGraafik.h"
#include "views/wizards/FPyhadeLyhendused.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FSelToolepingud.h"

#include <QComboBox>
#include <QMenu>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWizardPage>

#include <QProgressBar>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Adds nothing to the database fixture but a suite name of its own. The tests climb from the list
// of pre-holiday days, through the pages used alone and the shortening of one day, to the full
// flow and save, for which TTestGrWizard stands in as the smallest concrete wizard.
class WizardBase : public WizardDb {};

// Keeps the order of the array, which the date-list check relies on. Year and month are dropped,
// so the result tells days apart only within one month.
QList<int> days(const TPyhadeArray& pyhad)
{
    QList<int> result;
    for (const TPyhaPaevaInf& p : pyhad) {
        int y = 0, m = 0, day = 0;
        decodeDate(p.Kuupaev, y, m, day);
        result << day;
    }
    return result;
}

// A wizard that puts one day on the chosen dates of the month, shortened where the pre-holiday list says so.
class TTestGrWizard : public TFBaseWizDlgGraafikWnd {
public:
    // No starting object is given; the tests fill the public fields below before they move the
    // wizard forward.
    TTestGrWizard(int aasta, int kuu) : TFBaseWizDlgGraafikWnd(aasta, kuu, nullptr) {}

    // The base asks this for a day number of its month. An empty reference means that nothing is
    // planned on that day, the template itself that the day is planned in full, and a new object
    // that it is shortened.
    Ref<IBOGraafikuKoostamisePaev> CalcGraafikPaev(int paev) override
    {
        const TDateTime date = encodeDate(GetAasta(), GetKuu(), paev);
        // The date is built from the wizard's own year and month, so an entry of another month in
        // kuupaevad never matches and is left out without a message.
        if (!kuupaevad.contains(date))
            return {};
        const std::optional<TPyhaPaevaInf> info = GetLyhenduseInfo(date);
        // Being in the pre-holiday list is not enough: 24 December is there with a shortening of
        // 0, being a holiday itself, and must come out as the plain template.
        if (info && info->Lyhendus > 0)
            return CreateLyhendatudPaev(mall.get(), &*info);
        // The same object is returned for each unshortened day, so whoever changes it changes all
        // those days.
        return mall;
    }
    // Hands over the list as the test set it. The page-flow test sets none, and the reference is
    // then null.
    Ref<IBOList> GetGraafikuToolepingud() override { return lepingud; }
    // The front page is 0, so the shortenings page follows it directly.
    int GetPyhadeLyhendusePgIdx() const override { return 1; }

    // Must be set before the save page is reached, since CalcGraafikPaev returns it or passes it
    // on to be shortened.
    Ref<IBOGraafikuKoostamisePaev> mall;
    TDateArray kuupaevad;
    Ref<IBOList> lepingud;
};

// A day with a shift and no activities yet, so whatever activity turns up later was put there by
// the code under test.
Ref<IBOGraafikuKoostamisePaev> paevMall(IBOVahetus* vahetus)
{
    const Ref<TBOGraafikuKoostamisePaev> p = newBO<TBOGraafikuKoostamisePaev>();
    p->SetVahetus(vahetus);
    return Ref<IBOGraafikuKoostamisePaev>(p.get());
}

// Pairs of start and length in minutes, in list order. Starts count from the beginning of the
// shift: one at minute 300 of a shift that begins at 08:00 is at 13:00.
QList<QPair<int, int>> spansOf(IBOGraafikuKoostamisePaev* paev)
{
    QList<QPair<int, int>> result;
    const Ref<ITegevusteList> list = paev->GetTegevused();
    for (int k = 0; k < list->GetCount(); ++k)
        result << qMakePair(list->GetTegevus(k)->GetAlgIntervall(), int(list->GetTegevus(k)->GetKestus()));
    return result;
}

// Walks the list in the same order as spansOf, so the entries of the two results belong together
// by index.
QList<TBOID> kindsOf(IBOGraafikuKoostamisePaev* paev)
{
    QList<TBOID> result;
    const Ref<ITegevusteList> list = paev->GetTegevused();
    for (int k = 0; k < list->GetCount(); ++k)
        result << list->GetTegevus(k)->GetTooliik()->GetID();
    return result;
}

}  // namespace

TEST_F(WizardBase, TheDaysBeforePublicHolidaysComeWithTheirShortening)
{
    // The expected value is read from the December parameters rather than written here. It must be
    // above 0, or a shortened day could not be told from the 24th, whose shortening is 0.
    const quint16 lyhendus = SysOptions->GetKuuCalcParameetrid(2010, 12)->GetPyhadeLyhendus();
    ASSERT_GT(lyhendus, 0);
    const TPyhadeArray detsember = GetPyhad(d(2010, 12, 1), d(2010, 12, 31));
    // The 24th to 26th are holidays and the 1st of January too; only a working day before one is shortened.
    EXPECT_EQ(days(detsember), (QList<int>{23, 24, 25, 31}));
    // An entry carries the date of the day before and the name of the holiday that follows it, so
    // the 23rd is named after the 24th.
    EXPECT_EQ(detsember[0].PyhaNimi, WorkTimeCalendar->RiigipyhaNimi(d(2010, 12, 24)));
    EXPECT_EQ(detsember[0].Lyhendus, lyhendus);
    EXPECT_EQ(detsember[1].Lyhendus, 0);
    // A period ending on the day before a holiday holds it; one beginning on a holiday has nothing before it.
    EXPECT_EQ(days(GetPyhad(d(2010, 12, 20), d(2010, 12, 23))), QList<int>{23});
    // The 24th is listed because the 25th is a holiday. The 23rd, though it precedes the 24th,
    // lies outside the period and must not be pulled in.
    EXPECT_EQ(days(GetPyhad(d(2010, 12, 24), d(2010, 12, 24))), QList<int>{24});
    // Good Friday fell on 2 April 2010, so the day before it is 1 April, just past the end of this
    // period.
    EXPECT_TRUE(GetPyhad(d(2010, 3, 1), d(2010, 3, 31)).empty());
    // A date list in its own order.
    EXPECT_EQ(days(GetPyhad(TDateArray{d(2010, 12, 31), d(2010, 12, 2), d(2010, 12, 23)})), (QList<int>{31, 23}));
}

TEST_F(WizardBase, TheShorteningFrameEditsTheCallersArrayInPlace)
{
    // The frame is given a pointer and keeps no copy, so the array is declared before the frame
    // and outlives it.
    TPyhadeArray pyhad = GetPyhad(d(2010, 12, 1), d(2010, 12, 31));
    TFPyhadeLyhendusedWnd frame;
    frame.SetPyhad(&pyhad);
    frame.resize(420, 200);
    frame.show();
    QAbstractItemModel* model = frame.VTPyhad()->model();
    EXPECT_EQ(headersOf(frame.VTPyhad()), (QStringList{"Kuupäev", "Eelneb pühale", "Lühendus"}));
    // The day number and the first letter of the weekday: 23 December 2010 was a Thursday,
    // neljapäev.
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("23 N"));
    saveWindowShot(&frame, QStringLiteral("PyhadeLyhendusedWnd"));

    // Pairs a typed text with the minutes it must give.
    struct Case {
        const char* text;
        int minutes;  // -1: refused, the record unchanged
    };
    // A text with a colon is hours and minutes, one without is hours with a comma or a point as
    // the decimal sign: 1,5 gives 90. A minus sign is dropped, so -2 gives 120, and unreadable
    // minutes count as none, so 2:xx gives 120. No readable hours, or too many colons, is refused.
    for (const Case& c : {Case{"1:30", 90}, Case{"1,5", 90}, Case{"1.5", 90}, Case{"-2", 120}, Case{"0", 0},
                          Case{"2:xx", 120}, Case{"abc", -1}, Case{"1:2:3:4", -1}}) {
        // 45 is the result of no case, so an accepted text must visibly change the record and a
        // refused one must leave this very value.
        pyhad[0].Lyhendus = 45;
        msgs.texts.clear();
        model->setData(model->index(0, 2), QString::fromUtf8(c.text));
        EXPECT_EQ(pyhad[0].Lyhendus, c.minutes < 0 ? 45 : c.minutes) << c.text;
        EXPECT_EQ(msgs.texts.size(), c.minutes < 0 ? 1 : 0) << c.text;
        // The cell is read back after the array was written directly and then edited, which shows
        // that the model keeps no value of its own.
        EXPECT_EQ(model->index(0, 2).data().toString(), MinsToTimeStr(pyhad[0].Lyhendus, tsTime)) << c.text;
    }
    // The texts are cleared in each round, so this sees the last case alone. The text with too
    // many separators has to stay at the end of the list.
    EXPECT_TRUE(msgs.texts.contains(QStringLiteral("Üle mõistuse palju kellaajaeraldajaid!")));
    // An edit begun on the date edits the shortening.
    frame.VTPyhad()->edit(model->index(1, 0));
    // The edit was asked for in column 0 of the second row, yet the editor must belong to column 2
    // and also lie over that cell on screen.
    const QWidget* editor = frame.VTPyhad()->indexWidget(model->index(1, 2));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(frame.VTPyhad()->visualRect(model->index(1, 2)).contains(editor->geometry().center()));
}

TEST_F(WizardBase, TheDatePageListsTheMonthAndItsQuickChoices)
{
    TFSelKuupaevadWnd page;
    // 2024 is a leap year, so the list must have 29 rows.
    page.SetAastaJaKuu(2024, 2);
    page.show();
    QAbstractItemModel* model = page.VTList()->model();
    EXPECT_EQ(model->rowCount(), 29);
    EXPECT_EQ(headersOf(page.VTList()), (QStringList{"Päev", "Nädalapäev", "Kalender"}));
    // Row 23 is the 24th, as rows count from 0.
    EXPECT_EQ(model->index(23, 2).data().toString(), QStringLiteral("Iseseisvuspäev"));
    const QStringList items = [&] {
        QStringList t;
        // Separators are actions with an empty text and count in the index. This is why the Monday
        // entry is triggered below as number 6, after four choices, a separator and the Sunday
        // entry.
        for (QAction* a : page.PopMValiKuup()->actions())
            t << a->text();
        return t;
    }();
    EXPECT_EQ(items, (QStringList{"Vali kõik äripäevad", "Vali nädalavahetused", "Vali x päeva", "Vali kõik", "",
                                  "Vali pühapäev", "Vali esmaspäev", "Vali teisipäev", "Vali kolmapäev", "Vali neljapäev",
                                  "Vali reede", "Vali laupäev", "", "Tühista kõik"}));

    // Choices add to the checks; February 2024 begins on a Thursday.
    page.PopMValiKuup()->actions()[1]->trigger();  // weekends
    page.PopMValiKuup()->actions()[6]->trigger();  // Mondays
    TDateArray valitud = page.GetSelectedDates();
    // Weekends give the 3rd, 4th, 10th, 11th, 17th, 18th, 24th and 25th, Mondays the 5th, 12th,
    // 19th and 26th. The second choice leaves the first in place.
    EXPECT_EQ(valitud.size(), 8 + 4);
    EXPECT_EQ(valitud.first(), encodeDate(2024, 2, 3));
    page.PopMValiKuup()->actions().last()->trigger();
    EXPECT_TRUE(page.GetSelectedDates().isEmpty());
    page.PopMValiKuup()->actions()[0]->trigger();
    // 29 days less 8 weekend days. The holiday on the 24th is a Saturday and takes no further day
    // away.
    EXPECT_EQ(page.GetSelectedDates().size(), 21);
    saveWindowShot(&page, QStringLiteral("SelKuupaevadWnd"));

    // Another month: a new list with nothing checked.
    page.CBKuu()->setCurrentIndex(2);
    EXPECT_EQ(model->rowCount(), 31);
    EXPECT_TRUE(page.GetSelectedDates().isEmpty());

    // "Vali x päeva" from the 25th of March allows 7 days at most; the answer checks that many from there.
    selectRow(page.VTList(), 24);
    int max = 0;
    // The answer has to be arranged before ValiXPaeva is called, because that call does not return
    // until its modal dialog is closed. The limit is noted while the dialog still exists.
    whenModal<TFDlgAskIntegerWnd>(&page, [&](TFDlgAskIntegerWnd* dlg) {
        max = dlg->SEValue()->maximum();
        dlg->SEValue()->setValue(3);
        pressOk(dlg);
    });
    page.ValiXPaeva();
    EXPECT_EQ(max, 7);
    EXPECT_EQ(page.GetSelectedDates(), (TDateArray{d(2024, 3, 25), d(2024, 3, 26), d(2024, 3, 27)}));
}

// Rows of an employee with several contracts in the list act as radio buttons, while the others
// are ordinary check boxes. The test checks this for single rows, for the submenus and with the
// rule switched off.
TEST_F(WizardBase, OneContractPerEmployeeIsCheckedWhereAnEmployeeHasTwo)
{
    const Ref<IBOTooleping> a = isik(QStringLiteral("Raadio A"));
    const Ref<IBOTooleping> b1 = isik(QStringLiteral("Raadio B"), nullptr, 0.5);
    // A second contract for the employee of b1, in the same unit but with another job title, which
    // makes rows 1 and 2 a pair.
    Ref<IBOTooleping> b2 = leping(b1->GetTooline().get(), b1->GetAllyksys().get(), amet(QStringLiteral("Raadio B2")).get(), d(2010, 1, 1));
    b2->SetKoormus(Currency::fromDouble(0.5));
    b2->Save();

    TFSelToolepingudWnd page;
    page.SetMonth(2010, 12);
    // The page does not look up contracts itself but takes them from this callback, which lets the
    // test fix both the rows and their order.
    page.SetOnGetToolepingud([&](QObject*, Ref<IBOList>& list) { list = listOf({a.get(), b1.get(), b2.get()}); });
    page.show();
    ASSERT_EQ(page.RowCount(), 3);
    EXPECT_EQ(headersOf(page.VTLepingud()), (QStringList{"Eesnimi", "Perenimi", "Allüksus", "Amet", "Koormus"}));
    EXPECT_FALSE(page.IsRadioRow(0));
    EXPECT_TRUE(page.IsRadioRow(1));
    EXPECT_TRUE(page.IsRadioRow(2));
    page.SetRowChecked(0, true);
    page.SetRowChecked(1, true);
    // Checking row 2 must clear row 1, so the selection is the contract of the first employee and
    // b2.
    page.SetRowChecked(2, true);
    EXPECT_FALSE(page.IsRowChecked(1));
    Ref<IBOList> valitud = page.GetSelectedToolepingud();
    ASSERT_EQ(valitud->GetCount(), 2);
    EXPECT_EQ(valitud->GetItem(1)->GetID(), b2->GetID());
    // Unlike a plain radio group, the pair may also be left with neither row checked.
    page.SetRowChecked(2, false);
    EXPECT_EQ(page.GetSelectedToolepingud()->GetCount(), 1);
    // Two workloads, two units and three job titles give their submenus.
    EXPECT_TRUE(page.MnuKoormus()->menuAction()->isVisible());
    EXPECT_EQ(page.MnuAllyksus()->actions().size(), 2);
    EXPECT_EQ(page.MnuAmet()->actions().size(), 3);
    // Row 0 is still checked from before, since a submenu choice adds to the checks. Which of the
    // two equal contracts is taken is left open, so the next checks ask only that exactly one is.
    page.MnuKoormus()->actions().last()->trigger();  // 0,5: the radio rows take one of the employee's two
    EXPECT_TRUE(page.IsRowChecked(0));
    EXPECT_NE(page.IsRowChecked(1), page.IsRowChecked(2));
    EXPECT_EQ(page.MnuKoormus()->actions().last()->text(), QStringLiteral("0,50"));  // loads as everywhere
    saveWindowShot(&page, QStringLiteral("SelToolepingudWnd"));

    // With free choice both of the employee's contracts can be checked, and one workload hides its submenu.
    page.FYksLepingIsikult = false;
    page.SetOnGetToolepingud([&](QObject*, Ref<IBOList>& list) { list = listOf({b1.get(), b2.get()}); });
    EXPECT_FALSE(page.IsRadioRow(0));
    page.SetRowChecked(0, true);
    page.SetRowChecked(1, true);
    EXPECT_EQ(page.GetSelectedToolepingud()->GetCount(), 2);
    EXPECT_FALSE(page.MnuKoormus()->menuAction()->isVisible());

    // Contracts the user may not see are not offered.
    CurrentSysUser->SetLPKAllyksused(lpkNone);
    page.InitForm();
    CurrentSysUser->SetLPKAllyksused(lpkAll);
    EXPECT_EQ(page.RowCount(), 0);
}

// The page picks its criterion from the kind of object it is given, shows that object in the edit
// field and asks the callback for its contracts.
TEST_F(WizardBase, TheCriterionPageFillsFromItsObject)
{
    const Ref<IBOTooleping> a = isik(QStringLiteral("Kriteerium A"));
    TFSelToolepingudFilterWnd page;
    IBOBase* asked = nullptr;
    // Notes which object the page asks about and gives no list when there is none, so the row
    // count follows the criterion's object.
    page.SetOnGetToolepingud([&](Ref<IBOList>& list, IBOBase* filterBO) {
        asked = filterBO;
        list = filterBO ? listOf({a.get()}) : Ref<IBOList>();
    });
    page.InitFilterCtrls(2010, 12, a->GetAllyksys(), true);
    page.show();
    // Criteria are numbered from 1 in the order of the box, so the unit at index 0 is 1 and index
    // 3 further down is 4. 0 means no criterion.
    EXPECT_EQ(page.GetCurrentCriterion(), 1);
    EXPECT_EQ(page.CBFiltLiik()->currentText(), QStringLiteral("Allüksus"));
    EXPECT_EQ(page.CEFilter()->Edit()->text(), a->GetAllyksys()->Description());
    EXPECT_EQ(asked, a->GetAllyksys().get());
    EXPECT_EQ(page.RowCount(), 1);
    saveWindowShot(&page, QStringLiteral("SelToolepingudFilterWnd"));

    // A criterion change empties the list and opens the choice; a cancelled choice leaves it empty.
    whenModal<QDialog>(&page, [](QDialog* dlg) { dlg->reject(); });
    page.CBFiltLiik()->setCurrentIndex(3);
    // QComboBox sends activated only for a user's own choice, not for setCurrentIndex, so the test
    // sends it itself.
    emit page.CBFiltLiik()->activated(3);
    EXPECT_EQ(page.GetCurrentCriterion(), 4);
    EXPECT_EQ(page.RowCount(), 0);
    EXPECT_FALSE(page.GetCurFilter());

    // An object of no criterion leaves none.
    page.InitFilterCtrls(2010, 12, Ref<IBOBase>(OPFService->Get<IBOVahetus>(1).get()), true);
    EXPECT_EQ(page.GetCurrentCriterion(), 0);
    EXPECT_FALSE(page.GetCurFilter());
}

// Each case gives CreateLyhendatudPaev a shift and a shortening and compares the activities of the
// day that comes back.
TEST_F(WizardBase, APreHolidayDayIsShortenedAtTheEndOfAShiftOfWork)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);
    const Ref<IBOVahetus> ohtu = vahetus(vhlToovahetus, 16 * 60, 120);
    const Ref<IBOVahetus> haigus = vahetus(vhlHaigus, 8 * 60, 480);
    struct Case {
        const char* name;
        // Plain pointers: the references above keep the shifts alive while the cases are used.
        IBOVahetus* shift;
        TDateTime date;
        quint16 minutes;
        QList<QPair<int, int>> spans;
        QList<TBOID> kinds;
    };
    const TDateTime eelne = d(2010, 12, 23);  // before Christmas Eve
    const TDateTime tavaline = d(2010, 12, 22);
    // A 480 minute shift cut by 180 gets an activity from minute 300. A 120 minute shift cannot
    // give 180, so the activity starts at 0 and covers all of it. On a day that precedes no
    // holiday 60 minutes start at 420, with kind 2 instead of 1. With no shortening, or with sick
    // leave, there is no activity.
    const Case cases[] = {
        {"pre-holiday day", paev.get(), eelne, 180, {{300, 180}}, {1}},
        {"longer than the shift", ohtu.get(), eelne, 180, {{0, 120}}, {1}},
        {"shortening on another day", paev.get(), tavaline, 60, {{420, 60}}, {2}},
        {"no shortening", paev.get(), eelne, 0, {}, {}},
        {"not a working shift", haigus.get(), eelne, 180, {}, {}},
    };
    for (const Case& c : cases) {
        const Ref<IBOGraafikuKoostamisePaev> mall = paevMall(c.shift);
        // The holiday name is the same in each case, so the kind of the activity must follow from
        // the date, not from the name.
        const TPyhaPaevaInf info{c.date, QStringLiteral("Püha"), c.minutes};
        const Ref<IBOGraafikuKoostamisePaev> tulemus = TFBaseWizDlgGraafikWnd::CreateLyhendatudPaev(mall.get(), &info);
        EXPECT_EQ(spansOf(tulemus.get()), c.spans) << c.name;
        EXPECT_EQ(kindsOf(tulemus.get()), c.kinds) << c.name;
        // When there is nothing to shorten the template itself comes back, not a copy; otherwise
        // the result is a new object. A caller must not change the result on the belief that it is
        // its own.
        EXPECT_EQ(tulemus.get() == mall.get(), c.spans.isEmpty()) << c.name;
        EXPECT_TRUE(spansOf(mall.get()).isEmpty()) << c.name;  // the template stays as it was
    }
}

TEST_F(WizardBase, TheShorteningCutsOrRemovesTheActivitiesItMeets)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);
    const Ref<IBOGraafikuKoostamisePaev> mall = paevMall(paev.get());
    const Ref<ITegevusteList> tood = mall->GetTegevused();
    // The three activities stand in three relations to the start of the shortening at minute 300:
    // 60 to 120 ends before it, 240 to 360 crosses it and 400 to 430 lies behind it.
    for (const auto& [alg, kestus] : {std::pair{60, 60}, std::pair{240, 120}, std::pair{400, 30}}) {
        const Ref<IBOTegevuseKestus> t = tood->LooUusTegevuseObj();
        t->SetTooliik(OPFService->Get<IBOTooLiik>(5));
        t->SetAlgIntervall(alg);
        t->SetKestus(static_cast<quint16>(kestus));
        tood->LisaTegevus(t.get());
    }
    const TPyhaPaevaInf info{d(2010, 12, 23), QString(), 180};
    const Ref<IBOGraafikuKoostamisePaev> tulemus = TFBaseWizDlgGraafikWnd::CreateLyhendatudPaev(mall.get(), &info);
    // 04:00-06:00 ends at 05:00 where the shortening starts; 06:40 lies inside it and goes.
    QList<QPair<int, int>> spans = spansOf(tulemus.get());
    // The order in which the new activity joins the list is not part of the rule, so the spans are
    // sorted first.
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans, (QList<QPair<int, int>>{{60, 60}, {240, 60}, {300, 180}}));
}

// March has no pre-holiday day and December does, so the two rounds show the page skipped and
// shown. Each check compares the page with the month and so covers both directions.
TEST_F(WizardBase, APeriodWithoutPreHolidayDaysNeverShowsTheShorteningsPage)
{
    for (const int kuu : {3, 12}) {
        TTestGrWizard wiz(2010, kuu);
        wiz.mall = paevMall(vahetus(vhlToopaev, 8 * 60, 480).get());
        wiz.show();
        QWizard* w = wiz.WizardObj();
        ASSERT_EQ(w->currentPage(), wiz.WPEsileht());
        w->next();
        // In March next() must pass from the front page straight to the save page.
        EXPECT_EQ(w->currentPage() == wiz.WPPyhadeLyhendused(), kuu == 12) << kuu;
        if (kuu == 12) {
            saveWindowShot(&wiz, QStringLiteral("WizDlgGraafik_PyhadeLyhendused"));
            // The frame shares the wizard's days.
            wiz.LyhendusedWnd()->VTPyhad()->model()->setData(wiz.LyhendusedWnd()->VTPyhad()->model()->index(0, 2),
                                                            QStringLiteral("2:00"));
            // 2:00 typed in the frame is read back as 120 minutes through the wizard, which is the
            // value CalcGraafikPaev would use for that day.
            EXPECT_EQ(wiz.GetLyhenduseInfo(d(2010, 12, 23))->Lyhendus, 120);
            w->next();
        }
        EXPECT_EQ(w->currentPage(), wiz.WPSave()) << kuu;
        // Going back must skip the page by the same rule, or a user in March would land on an
        // empty list.
        w->back();
        EXPECT_EQ(w->currentPage() == wiz.WPPyhadeLyhendused(), kuu == 12) << kuu;
        if (kuu == 12)
            w->back();
        EXPECT_EQ(w->currentPage(), wiz.WPEsileht()) << kuu;
    }
}

// The progress dialog that runs the save says, while its closing message is up, how the save ended.
TEST_F(WizardBase, TheProgressDialogSaysHowTheSaveEnded)
{
    // Shift and contract are made once and serve both runs. The runs take different days, so the
    // second cannot collide with items of the first.
    const Ref<IBOVahetus> shift = vahetus(vhlToopaev, 8 * 60, 480);
    const Ref<IBOTooleping> a = isik(QStringLiteral("Teade A"));
    // Each box over the progress dialog: its text, the dialog's caption and text, whether it was on screen.
    QStringList seen;
    // Setting an empty handler is the way to get hold of the one in force, so that the wrapper
    // below can pass each box on to it.
    const TMsgHandler recorder = SetMsgHandler({});
    SetMsgHandler([&](QWidget* parent, const TMsgRequest& r) {
        // Boxes with another parent are not noted, but still go to the recorder, which supplies
        // the answer. The last two parts of an entry are left empty when the dialog is hidden or
        // its bar is not full.
        if (auto* dlg = qobject_cast<TFDlgShowProgressWnd*>(parent))
            seen << QStringList{r.text, dlg->LabCaption()->text(), dlg->LabInfo()->text(), dlg->isVisible() ? QStringLiteral("näha") : QString(),
                                dlg->ProgressBar()->value() == dlg->ProgressBar()->maximum() ? QStringLiteral("täis") : QString()}
                        .join(u'|');
        return recorder(parent, r);
    });
    // An assertion that fails returns early, so the handler is put back by the guard. It must go
    // before seen does, since it holds a reference to it.
    const auto restore = qScopeGuard([&] { SetMsgHandler(recorder); });
    const auto run = [&](bool cancel, TDateTime day) {
        // No day of November 2010 precedes a holiday, so a single next() leads to the save page.
        TTestGrWizard wiz(2010, 11);
        wiz.mall = paevMall(shift.get());
        // A date counts in days, so adding 1 gives the following day.
        wiz.kuupaevad = {day, day + 1};
        wiz.lepingud = listOf({a.get()});
        wiz.show();
        wiz.WizardObj()->next();
        ASSERT_EQ(wiz.WizardObj()->currentPage(), wiz.WPSave());
        // This answers the question whether to break off the save. Without a cancel no such
        // question appears, and the second run expects just the closing message.
        msgs.answers = {TMsgAnswer::Yes};
        if (cancel)
            cancelProgressWhenShown(&wiz);
        seen.clear();
        finish(wiz);
    };
    // Yes to the question ends in the refusal text, and neither entry ends with the full-bar mark.
    // The caption stays the same throughout; the text below it tells the outcome.
    run(true, d(2010, 11, 2));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Kas tõesti soovid graafiku salvestamise katkestada?|Graafikut salvestatakse, palun oota...|"
                                                "Graafikut salvestatakse...|näha|"),
                                 QStringLiteral("Graafikut ei salvestatud!|Graafikut salvestatakse, palun oota...|"
                                                "Graafiku salvestamine katkestati.|näha|")}));
    run(false, d(2010, 11, 8));
    EXPECT_EQ(seen, QStringList{QStringLiteral("Graafik on salvestatud!|Graafikut salvestatakse, palun oota...|"
                                               "Valmis! Graafik on salvestatud.|näha|täis")});
}

// Three saves in a row share one database: one broken off, one carried through after the user
// declines to break it off, and one refused for overlapping the second. The order matters, as the
// last needs the items of the one before it.
TEST_F(WizardBase, TheSaveWritesTheComposedDaysOrNothingWhenCancelled)
{
    const Ref<IBOVahetus> shift = vahetus(vhlToopaev, 8 * 60, 480);
    const Ref<IBOTooleping> a = isik(QStringLiteral("Salvesta A"));
    const Ref<IBOTooleping> b = isik(QStringLiteral("Salvesta B"));
    // The answers are taken by value because they are moved into the recorder. The result comes
    // back through the finished signal, so -1 means that the dialog never closed.
    auto run = [&](std::deque<TMsgAnswer> answers, bool cancel, int& result) {
        TTestGrWizard wiz(2010, 12);
        wiz.mall = paevMall(shift.get());
        wiz.kuupaevad = {d(2010, 12, 22), d(2010, 12, 23)};
        wiz.lepingud = listOf({a.get(), b.get()});
        wiz.show();
        wiz.WizardObj()->next();
        wiz.WizardObj()->next();
        EXPECT_EQ(wiz.WizardObj()->currentPage(), wiz.WPSave());
        EXPECT_EQ(wiz.Graafik()->GetToolised()->GetCount(), 2);
        saveWindowShot(&wiz, QStringLiteral("WizDlgGraafik_Save"));
        msgs.texts.clear();
        msgs.answers = std::move(answers);
        // Arranged before the click, as the save runs inside that click and returns only when it
        // is over.
        if (cancel)
            cancelProgressWhenShown(&wiz);
        QObject::connect(&wiz, &QDialog::finished, &wiz, [&result](int r) { result = r; });
        wiz.WizardObj()->button(QWizard::FinishButton)->click();
    };
    // Both tables are compared with these counts, so rows that were there already do not disturb
    // the result.
    const int before = count(QStringLiteral("TAB_Graafik"));
    const int tooBefore = count(QStringLiteral("TAB_GrPaevaTood"));

    int result = -1;
    run({TMsgAnswer::Yes}, true, result);
    EXPECT_EQ(msgs.texts, (QStringList{"Kas tõesti soovid graafiku salvestamise katkestada?", "Graafikut ei salvestatud!"}));
    EXPECT_EQ(result, QDialog::Rejected);
    // Items and their activities must both be back at the starting count, which shows that the
    // cancel undid the whole save and not one table of it.
    EXPECT_EQ(count(QStringLiteral("TAB_Graafik")), before);
    EXPECT_EQ(count(QStringLiteral("TAB_GrPaevaTood")), tooBefore);

    result = -1;
    run({TMsgAnswer::No}, true, result);
    EXPECT_EQ(msgs.texts, (QStringList{"Kas tõesti soovid graafiku salvestamise katkestada?", "Graafik on salvestatud!"}));
    EXPECT_EQ(result, QDialog::Accepted);
    // Two contracts on two days each make four items.
    EXPECT_EQ(count(QStringLiteral("TAB_Graafik")), before + 4);
    // The 23rd is shortened: one activity on each of the two items.
    EXPECT_EQ(count(QStringLiteral("TAB_GrPaevaTood")), tooBefore + 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID = t.Graafik "
                                    "WHERE g.Tooleping = %1 AND g.Kuupaev = '2010-12-23' AND t.Tegevus = 1")
                         .arg(a->GetID())),
              QStringLiteral("1"));

    // The same again overlaps the stored items: the refusal keeps the wizard on its page and writes nothing.
    result = -1;
    {
        TTestGrWizard wiz(2010, 12);
        wiz.mall = paevMall(shift.get());
        // Only the 22nd, and only for the first contract, which already has the same shift on that
        // day from the run before.
        wiz.kuupaevad = {d(2010, 12, 22)};
        wiz.lepingud = listOf({a.get()});
        wiz.show();
        wiz.WizardObj()->next();
        wiz.WizardObj()->next();
        ASSERT_EQ(wiz.WizardObj()->currentPage(), wiz.WPSave());
        msgs.texts.clear();
        wiz.WizardObj()->button(QWizard::FinishButton)->click();
        // One message, no question: the refusal comes without the user being asked anything, and
        // the count at the end confirms that no item was added.
        EXPECT_EQ(msgs.texts.size(), 1);
        EXPECT_EQ(wiz.WizardObj()->currentPage(), wiz.WPSave());
        EXPECT_TRUE(wiz.isVisible());
    }
    EXPECT_EQ(count(QStringLiteral("TAB_Graafik")), before + 4);
}
