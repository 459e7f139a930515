// The batch wizards against a real database: the first page's kinds and checks, the regime continuation and the
// plan confirmation page by page, each job written whole or, after "Katkesta", not at all; the month lock dialog.

#include "WizardFixture.h"

#include "domain/BOCalcParams.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysUserIntf.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/PickerEdit.h"
#include "schedule/BOTyypGr.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "views/wizards/FDlgAvaLukustaKuu.h"
#include "views/wizards/FSelGrOverwriteMode.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/FWizDlgKinnitaGrPlaan.h"
#include "views/wizards/FWizDlgRezGrJatka.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/widgets/MaskEdit.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FWizDlgAddTegevus.h"
#include "views/wizards/FWizDlgLisatasuAdd.h"
#include "views/wizards/FWizDlgToolisedVahetusse.h"
#include <QTreeView>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWizardPage>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// The jobs are checked in pairs: one run is cancelled from its progress dialog and must leave the
// tables as they were, then a new wizard makes the same choices and finishes. The helpers read the
// results with SQL.
class BatchWizards : public WizardDb {
protected:
    // The date function that tests set captures the test object, so it must go before that object
    // does. Otherwise the next test would run with this one's date through a dangling pointer.
    void TearDown() override { SetFormToday({}); }

    struct Reziimiga {
        Ref<IBOTooleping> leping;
        Ref<IBOTyypgraafik> reziim;
    };

    // A contract composed Monday 25 to Friday 29 January 2010 from a Monday-to-Friday regime of one 8-hour day.
    static Reziimiga reziimiga(const QString& key)
    {
        // The January week gives the continuation something to go on from, while February stays
        // empty, so that whatever is found there later was written by the wizard.
        Reziimiga s;
        s.leping = isik(key);
        s.reziim = OPFService->CreateNew<IBOTyypgraafik>();
        s.reziim->SetName(QStringLiteral("Jätk ") + key);
        // The weekday setters share one signature and are called through member pointers. get()
        // supplies the plain pointer that ->* works on.
        for (auto set : {&IBOTyypgraafik::SetMonday, &IBOTyypgraafik::SetTuesday, &IBOTyypgraafik::SetWednesday,
                         &IBOTyypgraafik::SetThursday, &IBOTyypgraafik::SetFriday})
            (s.reziim.get()->*set)(true);
        // The regime's cycle is this single day, so each weekday switched on above gets the same
        // shift, 480 minutes from 08:00.
        Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
        p->SetGraafik(s.reziim);
        p->GetPaevaObj(0)->SetVahetus(vahetus(vhlToopaev, 480, 480));
        s.reziim->GetTyypPaevad()->LisaPaev(p);
        s.reziim->Save();
        const Ref<IBOGraafikuKoostamine> k = s.reziim->KoostaGraafik(1, d(2010, 1, 25), d(2010, 1, 29));
        k->LisaTooline(s.leping);
        k->Save();
        return s;
    }

    static int itemsIn(IBOTooleping* leping, int y, int m)
    {
        // The range is half open, from the first of the month to before the first of the next, so
        // the length of the month does not matter. The month is padded to two digits (2 becomes
        // 02) for the date text, and each arg() fills both places of its number.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1 AND Kuupaev >= '%2-%3-01' "
                                     "AND Kuupaev < DATEADD(1 MONTH TO DATE '%2-%3-01')")
                          .arg(leping->GetID()).arg(y).arg(m, 2, 10, QLatin1Char('0')))
            .toInt();
    }

    static QString planState(IBOTooleping* leping, int y, int m)
    {
        // Two letters, T or F: first whether the plan is approved, then whether a copy of it is
        // stored. "TF" is thus an approved plan without a copy. The database function takes the
        // contract last, unlike this helper.
        return scalar(QStringLiteral("SELECT PlaanKinnitatud || PlaanSalvestatud FROM GetGrPlaneeringuOlek(%1, %2, %3)")
                          .arg(y).arg(m).arg(leping->GetID()));
    }

    // The texts in the order shown, so that a comparison checks the order of the choices as well
    // as which ones are offered.
    static QStringList kinds(const QComboBox* combo)
    {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i)
            t << combo->itemText(i);
        return t;
    }
};

// Months are locked in a suite of its own: a lock reaches every month before it.
class MonthLock : public BatchWizards {
public:
    static void SetUpTestSuite()
    {
        // The base suite comes first: the user kept here is the one in place after its setup.
        BatchWizards::SetUpTestSuite();
        s_user = CurrentSysUser;
    }
    static void TearDownTestSuite()
    {
        // The suite's user is put back before the base suite takes its things down, and the static
        // reference is dropped so that it does not live on until the program ends.
        CurrentSysUser = s_user;
        s_user.reset();
        BatchWizards::TearDownTestSuite();
    }

protected:
    void TearDown() override
    {
        // A test may end on a failed assert while the administrator is still current, so the user
        // is restored here and not left to the test body.
        CurrentSysUser = s_user;
        BatchWizards::TearDown();
    }
    static void asAdministrator() { CurrentSysUser = OPFService->Get<ISystemUser>(2); }
    static inline Ref<ISystemUser> s_user;
};

}  // namespace

// A refused step is checked twice, by its message and by the page that stays current. The checks
// come in order: a kind must be chosen, then its object, then the month is questioned.
TEST_F(BatchWizards, TheFirstPageTakesItsKindFromTheObjectAndChecksIt)
{
    const Ref<IBOProjekt> projekt = OPFService->CreateNew<IBOProjekt>();
    projekt->SetName(QStringLiteral("Projekt jätk"));
    projekt->SetAlates(d(2010, 1, 1));
    projekt->Save();
    TFWizDlgRezGrJatkaWnd wiz(2010, 2, Ref<IBOBase>(projekt.get()));
    wiz.show();
    // A project is no batch kind: every employee, no object; hand-picked contracts are not continued.
    EXPECT_EQ(wiz.GetBatchKind(), bkAll);
    EXPECT_FALSE(wiz.GetBatchObj());
    EXPECT_EQ(kinds(wiz.CBBatchKind()), (QStringList{"Allüksus", "Jaoskond", "Brigaad", "Reziim", "Amet", "Kõik töötajad"}));
    EXPECT_FALSE(wiz.CEBatchObj()->isEnabled());
    saveWindowShot(&wiz, QStringLiteral("WizDlgRezGrJatka_Esileht"));

    struct Case {
        TBatchKind kind;
        const char* message;
    };
    // Without a kind the filter itself is asked for. With a kind but no object, the message names
    // the kind whose object is missing.
    for (const Case& c : {Case{bkNone, "Palun vali töölepingute filter"}, Case{bkAllyksus, "Palun vali Allüksus"},
                          Case{bkReziim, "Palun vali Reziim"}}) {
        wiz.SetBatchKind(c.kind);
        msgs.texts.clear();
        wiz.WizardObj()->next();
        EXPECT_EQ(msgs.texts, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(pageName(wiz), QStringLiteral("WPEsileht"));
    }

    // Another month than next month asks; No keeps the page. Next month asks nothing.
    wiz.SetBatchKind(bkAll);
    // bkAll needs no object, so the month is the one thing left to question. No answer is queued,
    // and the recorder's reply then counts as No.
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Kas oled kindel, et valitud on õige kuu - 2010 veebruar?"});
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPEsileht"));
    // Seen from 15 January 2010, February is next month.
    SetFormToday([this] { return d(2010, 1, 15); });
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_TRUE(msgs.texts.isEmpty());
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPPyhadeLyhendused"));
}

// Both runs go through the same pages with the same choices, so the cancel is the one difference
// between an empty February and a complete one.
TEST_F(BatchWizards, TheContinuationWritesTheMonthOrNothingWhenCancelled)
{
    const Reziimiga s = reziimiga(QStringLiteral("Jätka W"));
    SetFormToday([this] { return d(2010, 1, 15); });
    // Takes the wizard from the first page to the save page. The overwrite choice gomNew is what
    // the save page later words as deleting the existing schedule and making a new one.
    auto open = [&](TFWizDlgRezGrJatkaWnd& wiz) {
        wiz.show();
        EXPECT_EQ(wiz.GetBatchKind(), bkAllyksus);
        wiz.WizardObj()->next();
        // February 2010: the 23rd is the day before Independence Day.
        EXPECT_EQ(pageName(wiz), QStringLiteral("WPPyhadeLyhendused"));
        EXPECT_EQ(wiz.Pyhad().size(), 1u);
        wiz.WizardObj()->next();
        EXPECT_EQ(pageName(wiz), QStringLiteral("WPOWMode"));
        wiz.OverwriteWnd()->Button(gomNew)->setChecked(true);
        wiz.WizardObj()->next();
        EXPECT_EQ(pageName(wiz), QStringLiteral("WPSave"));
    };
    {
        TFWizDlgRezGrJatkaWnd wiz(2010, 2, Ref<IBOBase>(s.leping->GetAllyksys().get()));
        open(wiz);
        EXPECT_EQ(wiz.LabInfoKuu()->text(), QStringLiteral("2010 veebruar"));
        EXPECT_EQ(wiz.LabInfoFilter()->text(), QStringLiteral("Allüksus \"%1\"").arg(s.leping->GetAllyksys()->Description()));
        EXPECT_EQ(wiz.LabInfoTingimus()->text(), QStringLiteral("kustuta olemasolev graafik täielikult ja loo uus"));
        saveWindowShot(&wiz, QStringLiteral("WizDlgRezGrJatka_Save"));
        msgs.texts.clear();
        // The Yes confirms the cancel. The two messages expected below are that question and then
        // the notice that nothing was saved.
        msgs.answers = {TMsgAnswer::Yes};
        cancelProgressWhenShown(&wiz);
        EXPECT_EQ(finish(wiz), QDialog::Rejected);
        EXPECT_EQ(msgs.texts, (QStringList{"Kas tõesti soovid graafikute genereerimise katkestada?", "Graafikut ei salvestatud!"}));
    }
    EXPECT_EQ(itemsIn(s.leping.get(), 2010, 2), 0);
    // Not limited to the contract: activities written in February for anybody would show here.
    EXPECT_EQ(count(QStringLiteral("TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID = t.Graafik WHERE g.Kuupaev >= '2010-02-01' "
                                   "AND g.Kuupaev < '2010-03-01'")),
              0);
    {
        // A new wizard on the same database. It can start over because the cancelled run left
        // nothing behind.
        TFWizDlgRezGrJatkaWnd wiz(2010, 2, Ref<IBOBase>(s.leping->GetAllyksys().get()));
        open(wiz);
        msgs.texts.clear();
        EXPECT_EQ(finish(wiz), QDialog::Accepted);
        EXPECT_TRUE(msgs.texts.isEmpty()) << qPrintable(msgs.texts.join(u'\n'));
    }
    // Twenty working days, and the shortening on the 23rd.
    EXPECT_EQ(itemsIn(s.leping.get(), 2010, 2), 19);
    // February 2010 is exactly four weeks, which gives 20 weekdays; without Independence Day,
    // Wednesday the 24th, the 19 items above remain. The shortening is one activity of kind 1 on
    // the day before the holiday.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID = t.Graafik "
                                    "WHERE g.Tooleping = %1 AND g.Kuupaev = '2010-02-23' AND t.Tegevus = 1")
                         .arg(s.leping->GetID())),
              QStringLiteral("1"));
}

// The page for shortened days is passed over in both directions: next leads straight to the
// overwrite choice and back from there to the first page.
TEST_F(BatchWizards, AMonthWithoutPreHolidayDaysGoesStraightToTheOverwritePage)
{
    // Makes March next month, so that the first page asks no question about it.
    SetFormToday([this] { return d(2010, 2, 15); });
    TFWizDlgRezGrJatkaWnd wiz(2010, 3, Ref<IBOBase>(isik(QStringLiteral("Märts W"))->GetAllyksys().get()));
    wiz.show();
    wiz.WizardObj()->next();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPOWMode"));
    // Skipping is preset, so replacing an existing schedule takes a deliberate choice.
    EXPECT_TRUE(wiz.OverwriteWnd()->Button(gomSkip)->isChecked());
    saveWindowShot(&wiz, QStringLiteral("WizDlgRezGrJatka_OWMode"));
    wiz.WizardObj()->back();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPEsileht"));
}

// Three contracts of one unit cover the cases: A has an item and no approved plan, B has no items,
// and C is approved with a stored copy. C is the one the wizard asks about before it would replace
// anything.
TEST_F(BatchWizards, ThePlanConfirmationApprovesEveryPlanOrNone)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTooleping> a = isik(QStringLiteral("Plaan A"));
    // B and C are put together by hand so that they can share A's unit, the filter that the wizard
    // is opened with.
    const Ref<IBOTooleping> b = leping(tooline(QStringLiteral("Plaan B")).get(), a->GetAllyksys().get(),
                                       amet(QStringLiteral("Plaan B")).get(), d(2010, 1, 1));
    b->Save();
    const Ref<IBOTooleping> c = leping(tooline(QStringLiteral("Plaan C")).get(), a->GetAllyksys().get(),
                                       amet(QStringLiteral("Plaan C")).get(), d(2010, 1, 1));
    c->Save();
    item(a.get(), v.get(), d(2010, 4, 6))->Save();
    item(c.get(), v.get(), d(2010, 4, 7))->Save();
    // C's plan is approved and stored as a copy of its own.
    c->GetGraafik(2010, 4)->SetGraafikuPlaneeringuOlek(true);
    // The copy is written straight into the table, with the day and shift of C's item.
    exec(QStringLiteral("INSERT INTO TAB_PlaanGraafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (900001, '2010-04-07', %1, %2)")
                .arg(v->GetID()).arg(c->GetID()));
    // The later checks that C stays "TT" mean something only if it starts that way.
    ASSERT_EQ(planState(c.get(), 2010, 4), QStringLiteral("TT"));
    const Ref<IBOBase> unit(a->GetAllyksys().get());

    {
        // A cancelled check keeps the first page.
        TFWizDlgKinnitaGrPlaanWnd wiz(2010, 4, unit);
        wiz.show();
        QString info;
        msgs.answers = {TMsgAnswer::Yes};
        // The timer is started before next(), since the check runs under a progress dialog inside
        // that call. info catches the dialog's text while it is still up: the check covers all
        // three contracts, B included.
        cancelProgressWhenShown(&wiz, &info);
        wiz.WizardObj()->next();
        EXPECT_EQ(pageName(wiz), QStringLiteral("WPEsileht"));
        EXPECT_EQ(info, QStringLiteral("4.2010: 3 graafikut"));
    }
    // A failed assert in here leaves the lambda but not the test, so the lines after open() still
    // run.
    auto open = [&](TFWizDlgKinnitaGrPlaanWnd& wiz) {
        wiz.show();
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPConfirmResetPlaan"));
        ASSERT_EQ(wiz.KandidaadidWnd()->RowCount(), 1);
        EXPECT_EQ(wiz.Kandidaadid()->GetItem(0)->GetID(), c->GetID());
        wiz.WizardObj()->next();  // C not ticked: its stored plan stays
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPSave"));
        // Three contracts less the unticked C leave A and B. A contract without items is counted
        // as well.
        EXPECT_EQ(wiz.LabInfoTLeps()->text(), QStringLiteral("2"));
        EXPECT_EQ(wiz.LabInfoKuu()->text(), QStringLiteral("aprill 2010"));
    };
    {
        TFWizDlgKinnitaGrPlaanWnd wiz(2010, 4, unit);
        open(wiz);
        saveWindowShot(&wiz, QStringLiteral("WizDlgKinnitaGrPlaan_Save"));
        msgs.texts.clear();
        msgs.answers = {TMsgAnswer::Yes};
        cancelProgressWhenShown(&wiz);
        EXPECT_EQ(finish(wiz), QDialog::Rejected);
        EXPECT_EQ(msgs.texts.last(), QStringLiteral("Graafiku plaane ei salvestatud!"));
    }
    // The cancelled run approved nothing: A is still neither approved nor stored.
    EXPECT_EQ(planState(a.get(), 2010, 4), QStringLiteral("FF"));
    EXPECT_EQ(planState(c.get(), 2010, 4), QStringLiteral("TT"));
    {
        TFWizDlgKinnitaGrPlaanWnd wiz(2010, 4, unit);
        open(wiz);
        // Back and forth once more before saving: the candidates page must come up again on the
        // way back, and passing it a second time must not spoil the save.
        wiz.WizardObj()->back();
        EXPECT_EQ(pageName(wiz), QStringLiteral("WPConfirmResetPlaan"));
        saveWindowShot(&wiz, QStringLiteral("WizDlgKinnitaGrPlaan_ConfirmResetPlaan"));
        wiz.WizardObj()->next();
        msgs.texts.clear();
        EXPECT_EQ(finish(wiz), QDialog::Accepted);
        EXPECT_EQ(msgs.texts, QStringList{"Töölepingute graafiku plaan on kinnitatud!"});
    }
    // B has no items and keeps its state.
    EXPECT_EQ(planState(a.get(), 2010, 4), QStringLiteral("TF"));
    EXPECT_EQ(planState(b.get(), 2010, 4), QStringLiteral("FF"));
    EXPECT_EQ(planState(c.get(), 2010, 4), QStringLiteral("TT"));
}

// With no stored copy in the unit there is nothing to ask about, so the candidates page is left
// out on the way forward and on the way back, for a unit as for hand-picked contracts.
TEST_F(BatchWizards, WithoutStoredPlansThePlanConfirmationNeverShowsTheCandidates)
{
    const Ref<IBOTooleping> a = isik(QStringLiteral("Plaan D"));
    TFWizDlgKinnitaGrPlaanWnd wiz(2010, 5, Ref<IBOBase>(a->GetAllyksys().get()));
    wiz.show();
    wiz.WizardObj()->next();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPSave"));
    EXPECT_EQ(wiz.LabInfoFilter()->text(), QStringLiteral("Allüksus \"%1\"").arg(a->GetAllyksys()->Description()));
    wiz.WizardObj()->back();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPEsileht"));

    // Hand-picked contracts go through their page, and back from the save page leads there.
    wiz.SetBatchKind(bkCustom);
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPSelTLeps"));
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali töötaja(d)!"});
    // Filtered to the unit of the single contract, the list has one row to tick.
    wiz.SelTLeps()->InitFilterCtrls(2010, 5, Ref<IBOBase>(a->GetAllyksys().get()), true);
    ASSERT_EQ(wiz.SelTLeps()->RowCount(), 1);
    wiz.SelTLeps()->SetRowChecked(0, true);
    saveWindowShot(&wiz, QStringLiteral("WizDlgKinnitaGrPlaan_SelTLeps"));
    wiz.WizardObj()->next();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPSave"));
    EXPECT_EQ(wiz.LabInfoFilter()->text(), QStringLiteral("Valitud töölepingud"));
    // This contract has no items in May and still counts as one.
    EXPECT_EQ(wiz.LabInfoTLeps()->text(), QStringLiteral("1"));
    wiz.WizardObj()->back();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPSelTLeps"));
}

// The boundary is followed through one database: February locked at the start, March locked
// through the dialog, March refused by five wizards, March opened again, and at last the edge case
// with every stored month locked. The blocks depend on this order.
TEST_F(MonthLock, TheDialogMovesTheBoundaryOneMonthEitherWay)
{
    SetKuuLukusOlek(2024, 2, true);
    {
        // Only the administrator changes months.
        TFDlgAvaLukustaKuuWnd dlg;
        EXPECT_FALSE(dlg.BtnLukusta()->isEnabled());
        EXPECT_FALSE(dlg.BtnAva()->isEnabled());
        msgs.texts.clear();
        // Called directly, past the disabled button: the method has to refuse by itself, with one
        // message.
        dlg.Lukusta();
        EXPECT_EQ(msgs.texts.size(), 1);
        EXPECT_FALSE(ShowAvaLukustaKuuDlg());
    }
    // The refused attempts changed nothing, March is still open.
    EXPECT_FALSE(SysOptions->GetKuuCalcParameetrid(2024, 3)->GetLukus());

    asAdministrator();
    TFDlgAvaLukustaKuuWnd dlg;
    // Shown without blocking and kept alive over the wizard blocks below; the same dialog opens
    // March again at the end.
    dlg.show();
    EXPECT_EQ(dlg.LabLukusKuu()->text(), QStringLiteral("2024 veebruar"));
    EXPECT_EQ(dlg.LabAvatudKuu()->text(), QStringLiteral("2024 märts"));
    // One click moves the boundary by one month: March becomes locked and April the first open
    // month. The stored flags are checked besides the label.
    dlg.BtnLukusta()->click();
    EXPECT_EQ(dlg.LabAvatudKuu()->text(), QStringLiteral("2024 aprill"));
    EXPECT_TRUE(SysOptions->GetKuuCalcParameetrid(2024, 3)->GetLukus());
    EXPECT_FALSE(SysOptions->GetKuuCalcParameetrid(2024, 4)->GetLukus());
    saveWindowShot(&dlg, QStringLiteral("DlgAvaLukustaKuu"));

    // The wizards refuse a locked month.
    CurrentSysUser = s_user;
    {
        TFWizDlgRezGrJatkaWnd wiz(2024, 3, nullptr);
        wiz.show();
        // This kind needs no object, which leaves the locked month as the reason to refuse.
        wiz.SetBatchKind(bkAll);
        msgs.texts.clear();
        wiz.WizardObj()->next();
        EXPECT_EQ(msgs.texts, QStringList{"Palun vali kuu mis ei ole lukus (alates 2024 aprill k.a.)"});
    }
    {
        TFWizDlgKinnitaGrPlaanWnd wiz(2024, 3, nullptr);
        wiz.show();
        wiz.SetBatchKind(bkAll);
        msgs.texts.clear();
        wiz.WizardObj()->next();
        EXPECT_EQ(msgs.texts, QStringList{"2024 märts graafiku plaane ei saa muuta, kuna see kuu on lukus!"});
    }
    // And the date pages of the shift, extra-pay and activity wizards.
    {
        TFWizDlgToolisedVahetusseWnd wiz(2024, 3, nullptr);
        wiz.show();
        // The shift page wants a shift before it lets the wizard go on to the dates.
        wiz.VahetusWnd()->DoSetVahetus(vahetus(vhlToopaev, 480, 480).get());
        wiz.WizardObj()->next();
        msgs.texts.clear();
        wiz.WizardObj()->next();
        EXPECT_EQ(msgs.texts, QStringList{"Palun vali kuu mis ei ole lukus (alates 2024 aprill k.a.)"});
    }
    {
        TFWizDlgAddTegevusWnd wiz(2024, 3, nullptr);
        wiz.show();
        wiz.CETegevus()->SetObject(Ref<IBOBase>(OPFService->Get<IBOTooLiik>(tlkVaikimisi).get()));
        wiz.EAlates()->setText(QStringLiteral("09:00"));
        wiz.EKestus()->setText(QStringLiteral("01:00"));
        // Three steps, past the first, fit and clash pages, to the dates. No day is ticked there,
        // yet the message is about the lock: the month is checked before the choice of days.
        for (int i = 0; i < 3; ++i)
            wiz.WizardObj()->next();
        msgs.texts.clear();
        wiz.WizardObj()->next();
        EXPECT_EQ(msgs.texts, QStringList{"2024 märts kuule ei saa tegevusi lisada kuna see kuu on lukus!"});
    }
    {
        TFWizDlgLisatasuAddWnd wiz(2024, 3, nullptr);
        wiz.show();
        // The extra pay kind is never saved. It has to fill the picker and no more, because the
        // wizard stops at the dates.
        wiz.CETasuliik()->SetObject(Ref<IBOBase>(OPFService->CreateNew<IBOLisatasu>().get()));
        wiz.ESumma()->setText(QStringLiteral("5"));
        wiz.WizardObj()->next();
        QAbstractItemModel* paevad = wiz.KuupaevadWnd()->VTList()->model();
        // Row 0 is 1 March. With a day ticked, the lock is what holds the page.
        paevad->setData(paevad->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        msgs.texts.clear();
        wiz.WizardObj()->next();
        EXPECT_EQ(msgs.texts, QStringList{"2024 märts kuule ei saa lisatasusid sisestada, kuna see kuu on lukus!"});
    }
    // The wizards ran as the suite's ordinary user; moving the boundary takes the administrator
    // again.
    asAdministrator();
    dlg.BtnAva()->click();
    EXPECT_EQ(dlg.LabAvatudKuu()->text(), QStringLiteral("2024 märts"));
    EXPECT_FALSE(SysOptions->GetKuuCalcParameetrid(2024, 3)->GetLukus());
    EXPECT_TRUE(dlg.Muudetud());

    // Every stored month locked: the month after the last one is open.
    const QString viimane = scalar(QStringLiteral("SELECT MAX(Kuupaev) FROM TAB_KuuCalcParams"));
    // Locked by SQL after the last month was read and before the new dialog is made. If the last
    // stored month were December 2024, the dialog would have to name January 2025 as open, a month
    // without a row of its own.
    exec(QStringLiteral("UPDATE TAB_KuuCalcParams SET Lukus = 'T'"));
    TFDlgAvaLukustaKuuWnd koikLukus;
    EXPECT_EQ(koikLukus.AvatudKuu(), fromQDate(QDate::fromString(viimane, QStringLiteral("yyyy-MM-dd")).addMonths(1)));
    // With every stored month locked there is still one to open, the last.
    EXPECT_TRUE(koikLukus.BtnAva()->isEnabled());
    // Puts the boundary back to where the test began: locked up to February 2024, open from March.
    exec(QStringLiteral("UPDATE TAB_KuuCalcParams SET Lukus = 'F' WHERE Kuupaev >= '2024-03-01'"));
}
