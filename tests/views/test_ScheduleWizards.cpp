// The shift-assignment and regime-schedule wizards against a real database: their first pages' checks, who is
// offered (free employees, contracts without a schedule), the shortenings page by shift kind and range, and the
// composed rows that the save writes.

#include "WizardFixture.h"

#include "forms/widgets/DateEdit.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/widgets/PickerEdit.h"
#include "schedule/BOTyypGr.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FSelRezGrSetup.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/FWizDlgReziimiGraafik.h"
#include "views/wizards/FWizDlgToolisedVahetusse.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeView>
#include <QWizardPage>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Three of the four tests walk a whole wizard or part of it with next(), naming each page as it is
// reached; the regime setup test stays on the first page. msgs.texts is cleared before a step
// whose messages are compared, so a list there holds what that step said and nothing from earlier
// ones.
class ScheduleWizards : public WizardDb {
protected:
    // Goes through the model's check state as the view would. The page lists the month from its
    // first day, so day 22 is row 21; a day beyond the month would give an invalid index and check
    // nothing.
    static void checkDays(TFSelKuupaevadWnd* page, std::initializer_list<int> days)
    {
        QAbstractItemModel* m = page->VTList()->model();
        for (int day : days)
            m->setData(m->index(day - 1, 0), Qt::Checked, Qt::CheckStateRole);
    }

    // Column 1 holds the employee's name. Sorting makes the result independent of the page's own
    // order, so expected lists must be written in sorted order too.
    static QStringList offered(TFSelToolepingudWnd* page)
    {
        QStringList names;
        for (int r = 0; r < page->RowCount(); ++r)
            names << page->VTLepingud()->model()->index(r, 1).data().toString();
        names.sort();
        return names;
    }

    // Makes another employee with a contract in the unit of the first one, so that a wizard opened
    // on that unit has to choose between them. A start of 0 stands for 1 January 2010, well before
    // the December days used here.
    static Ref<IBOTooleping> sama(IBOTooleping* first, const QString& key, TDateTime alates = 0, TDateTime kuni = EmptyDate)
    {
        Ref<IBOTooleping> l = leping(tooline(key).get(), first->GetAllyksys().get(), amet(key).get(),
                                     alates == 0 ? d(2010, 1, 1) : alates, kuni);
        l->Save();
        return l;
    }

    // BETWEEN takes in both end dates, so a range of 22 to 23 December covers two days. Items made
    // by the test itself are counted along with those the wizard saved.
    static int itemsOf(IBOTooleping* l, const char* from, const char* to)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev BETWEEN '%2' AND '%3'")
                          .arg(l->GetID()).arg(QLatin1String(from), QLatin1String(to)))
            .toInt();
    }
};

}  // namespace

// Four people of one unit meet the same two days: one free, one on leave, one whose contract has
// ended and one with a later shift. The wizard must offer the first and the last.
TEST_F(ScheduleWizards, OnlyFreeEmployeesArePutIntoTheShift)
{
    const Ref<IBOTooleping> vaba = isik(QStringLiteral("Vahetusse Vaba"));
    const Ref<IBOTooleping> puhkusel = sama(vaba.get(), QStringLiteral("Vahetusse Puhkusel"));
    // This contract ends on 30 November, before both chosen days, so the person must be missing
    // although no item stands in the way.
    const Ref<IBOTooleping> loppenud = sama(vaba.get(), QStringLiteral("Vahetusse Lõppenud"), d(2010, 1, 1), d(2010, 11, 30));
    const Ref<IBOTooleping> ohtu = sama(vaba.get(), QStringLiteral("Vahetusse Õhtu"));
    // Leave over the whole day, 0 to 1440 minutes, on just one of the two chosen days. It is
    // enough to keep the person off the list, though the 23rd is free.
    item(puhkusel.get(), vahetus(vhlPuhkus, 0, 1440).get(), d(2010, 12, 22))->Save();
    item(ohtu.get(), vahetus(vhlToopaev, 18 * 60, 240).get(), d(2010, 12, 23))->Save();  // after the shift: free
    // Starts at 480 minutes, 08:00, and lasts 480, so it ends at 16:00. The evening shift begins
    // at 18 * 60 = 1080 minutes and does not overlap it.
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);

    TFWizDlgToolisedVahetusseWnd wiz(2010, 12, Ref<IBOBase>(vaba->GetAllyksys().get()));
    wiz.show();
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali vahetus millesse soovid töötaja(d) määrata!"});
    wiz.VahetusWnd()->DoSetVahetus(paev.get());
    saveWindowShot(&wiz, QStringLiteral("WizDlgToolisedVahetusse_Esileht"));
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPKuupaevad"));
    // The page has been reached with no day checked, so the next step must be refused here as it
    // was on the shift page.
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali kuupäev(ad) millal soovid töötaja(d) antud vahetusse määrata!"});
    checkDays(wiz.KuupaevadWnd(), {22, 23});
    wiz.WizardObj()->next();
    // The 23rd comes before Christmas Eve: a working shift is shortened there.
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPPyhadeLyhendused"));
    // Of the 22nd and 23rd only the latter precedes a holiday, hence one entry although two days
    // are checked.
    EXPECT_EQ(wiz.GetPyhadeeelsedPaevad().size(), 1u);
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPToolised"));
    EXPECT_EQ(offered(wiz.ToolisedWnd()), (QStringList{"Tamm Vahetusse Vaba", "Tamm Vahetusse Õhtu"}));
    saveWindowShot(&wiz, QStringLiteral("WizDlgToolisedVahetusse_Toolised"));
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali töötaja(d) keda soovid valitud vahetusse määrata!"});
    for (int r = 0; r < wiz.ToolisedWnd()->RowCount(); ++r)
        wiz.ToolisedWnd()->SetRowChecked(r, true);
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPSave"));
    msgs.texts.clear();
    EXPECT_EQ(finish(wiz), QDialog::Accepted);
    EXPECT_EQ(msgs.texts, QStringList{"Graafik on salvestatud!"});
    // Two chosen days give two items for the free employee. The evening worker has those two and
    // the earlier evening item, three in all; the person on leave keeps the single leave item.
    EXPECT_EQ(itemsOf(vaba.get(), "2010-12-22", "2010-12-23"), 2);
    EXPECT_EQ(itemsOf(ohtu.get(), "2010-12-22", "2010-12-23"), 3);
    EXPECT_EQ(itemsOf(puhkusel.get(), "2010-12-22", "2010-12-23"), 1);
    // The activity's start counts from the start of the shift, not from midnight. The shift lasts
    // 480 minutes and is shortened by 180, so the activity begins at 480 - 180 = 300 and lasts
    // 180; its kind is 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT t.AlgMin || '|' || t.Kestus || '|' || t.Tegevus FROM TAB_GrPaevaTood t "
                                    "JOIN TAB_Graafik g ON g.UID = t.Graafik WHERE g.Tooleping = %1 AND g.Kuupaev = '2010-12-23'")
                         .arg(vaba->GetID())),
              QStringLiteral("300|180|1"));
}

// A shift of the kind vhlKordPaevas may lie on top of a working shift, so only the leave rules a
// person out.
TEST_F(ScheduleWizards, AShiftRepeatedWithinADayPassesOverLeaveOnly)
{
    const Ref<IBOTooleping> tool = isik(QStringLiteral("Kord Tööl"));
    const Ref<IBOTooleping> puhkusel = sama(tool.get(), QStringLiteral("Kord Puhkusel"));
    item(tool.get(), vahetus(vhlToopaev, 8 * 60, 480).get(), d(2010, 12, 22))->Save();
    item(puhkusel.get(), vahetus(vhlPuhkus, 0, 1440).get(), d(2010, 12, 22))->Save();
    TFWizDlgToolisedVahetusseWnd wiz(2010, 12, Ref<IBOBase>(tool->GetAllyksys().get()));
    wiz.show();
    // 10:00 to 11:00 falls inside the 08:00 to 16:00 shift stored above. With an ordinary working
    // shift that overlap would take the employee off the list.
    wiz.VahetusWnd()->DoSetVahetus(vahetus(vhlKordPaevas, 10 * 60, 60).get());
    wiz.WizardObj()->next();
    checkDays(wiz.KuupaevadWnd(), {22, 23});
    wiz.WizardObj()->next();
    // Not a working shift: no shortenings page, even before Christmas Eve.
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPToolised"));
    EXPECT_EQ(offered(wiz.ToolisedWnd()), QStringList{"Tamm Kord Tööl"});
}

// The first page gathers its complaints into one message, so each refusal is compared as a single
// text with one line for each thing wrong.
TEST_F(ScheduleWizards, TheRegimeSetupPageSaysEverythingMissingAtOnce)
{
    TFWizDlgReziimiGraafikWnd wiz(2010, 12, nullptr);
    wiz.show();
    TFSelRezGrSetupWnd* setup = wiz.SetupWnd();
    // The start defaults to the first day of the wizard's month, and 1 December 2010 was a
    // Wednesday, which the label beside it must say.
    EXPECT_EQ(setup->GetAlates(), d(2010, 12, 1));
    EXPECT_EQ(setup->LabAlgInfo()->text(), QStringLiteral("kolmapäev"));
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali:\n- reziim mille graafikut soovid töötaja(tele) luua\n"
                                      "- mis kuupäevani soovid graafikut koostada"});
    // An end in the next month is pulled back to the start's month; an end before the start too.
    setup->DEKuni()->SetDate(d(2011, 1, 10));
    // The change handling is called directly after the date is set. It brings 10 January 2011 back
    // to 31 December 2010, the last day of the start's month.
    setup->KuniMuutus();
    EXPECT_EQ(setup->GetKuni(), d(2010, 12, 31));
    setup->DEAlates()->SetDate(d(2010, 12, 20));
    // KuniMuutus is not called after this date, so the end on the 10th stays before the start on
    // the 20th and the check made by next() has to find it. The line about a missing end gives way
    // to the one about the order.
    setup->DEKuni()->SetDate(d(2010, 12, 10));
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali:\n- reziim mille graafikut soovid töötaja(tele) luua\n"
                                      "- alguskuupäev peab olema enne lõppkuupäeva"});
    // A regime of one day has that day chosen.
    Ref<IBOTyypgraafik> reziim = OPFService->CreateNew<IBOTyypgraafik>();
    reziim->SetName(QStringLiteral("Üks päev"));
    reziim->SetMonday(true);
    // The day is tied to its regime and given its shift before it is added to the regime's days;
    // the one Save call is made on the regime, once it is complete.
    Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
    p->SetGraafik(reziim);
    p->GetPaevaObj(0)->SetVahetus(vahetus(vhlToopaev, 480, 480));
    reziim->GetTyypPaevad()->LisaPaev(p);
    reziim->Save();
    setup->SetReziim(reziim);
    // Index 0 is the regime's only day, so the user has no starting day left to choose.
    EXPECT_EQ(setup->GetFirstDayIndex(), 0);
    saveWindowShot(&wiz, QStringLiteral("WizDlgReziimiGraafik_Esileht"));
}

// Two employees share a unit, and the one who already has an item within the range must not be
// offered. For the other, the regime, the weekdays and the holidays together decide which days are
// written.
TEST_F(ScheduleWizards, TheRegimeComposesTheRangeForContractsWithoutASchedule)
{
    const Ref<IBOTooleping> ilma = isik(QStringLiteral("Reziim Ilma"));
    const Ref<IBOTooleping> olemas = sama(ilma.get(), QStringLiteral("Reziim Olemas"));
    // The 21st lies inside the range of 20 to 24 December set below, which is what makes this
    // contract one with a schedule.
    item(olemas.get(), vahetus(vhlToopaev, 480, 480).get(), d(2010, 12, 21))->Save();
    Ref<IBOTyypgraafik> reziim = OPFService->CreateNew<IBOTyypgraafik>();
    reziim->SetName(QStringLiteral("Reziim E-R"));
    // Calls the five weekday setters through member pointers. Saturday and Sunday are left unset.
    for (auto set : {&IBOTyypgraafik::SetMonday, &IBOTyypgraafik::SetTuesday, &IBOTyypgraafik::SetWednesday,
                     &IBOTyypgraafik::SetThursday, &IBOTyypgraafik::SetFriday})
        (reziim.get()->*set)(true);
    // The pattern has a single day, so the same 08:00 to 16:00 shift serves every working day in
    // the range.
    Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
    p->SetGraafik(reziim);
    p->GetPaevaObj(0)->SetVahetus(vahetus(vhlToopaev, 480, 480));
    reziim->GetTyypPaevad()->LisaPaev(p);
    reziim->Save();

    TFWizDlgReziimiGraafikWnd wiz(2010, 12, Ref<IBOBase>(ilma->GetAllyksys().get()));
    wiz.show();
    wiz.SetupWnd()->SetReziim(reziim);
    wiz.SetupWnd()->DEAlates()->SetDate(d(2010, 12, 20));
    wiz.SetupWnd()->DEKuni()->SetDate(d(2010, 12, 24));
    wiz.WizardObj()->next();
    // The range holds the 23rd, the day before Christmas Eve, and the regime's shift is a working
    // one, so the shortenings page comes in between.
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPPyhadeLyhendused"));
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPToolised"));
    EXPECT_EQ(offered(wiz.ToolisedWnd()), QStringList{"Tamm Reziim Ilma"});
    wiz.ToolisedWnd()->SetRowChecked(0, true);
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPSave"));
    saveWindowShot(&wiz, QStringLiteral("WizDlgReziimiGraafik_Save"));
    msgs.texts.clear();
    EXPECT_EQ(finish(wiz), QDialog::Accepted);
    // Monday 20th to Thursday 23rd (Christmas Eve is a holiday), the 23rd shortened.
    EXPECT_EQ(itemsOf(ilma.get(), "2010-12-01", "2010-12-31"), 4);
    // Same sum as for a shift given by hand: 480 minutes less 180 puts the activity at minute 300
    // of the shift, 180 minutes long.
    EXPECT_EQ(scalar(QStringLiteral("SELECT t.AlgMin || '|' || t.Kestus || '|' || t.Tegevus FROM TAB_GrPaevaTood t "
                                    "JOIN TAB_Graafik g ON g.UID = t.Graafik WHERE g.Tooleping = %1 AND g.Kuupaev = '2010-12-23'")
                         .arg(ilma->GetID())),
              QStringLiteral("300|180|1"));
    EXPECT_EQ(wiz.GetAasta(), 2010);
    EXPECT_EQ(wiz.GetKuu(), 12);
}
