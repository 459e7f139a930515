// The activity wizard against a real database: where the activity lands in a shift by each start kind and fit
// choice, what a clash does, and a save of the changed items that writes all of them or, after "Katkesta", none.

#include "WizardFixture.h"

#include "forms/widgets/MaskEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "schedule/BOGraafikuItm.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/FWizDlgAddTegevus.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWizardPage>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// A test describes one activity as an Input, drive() walks the wizard with it up to the item page,
// and stored() reads back what the save left in the table, so that the result does not rest on
// objects still held in memory.
class ActivityWizard : public WizardDb {
protected:
    // What becomes of an activity that does not fit the shift, as a choice on the page WPVahetus:
    // left out, cut at the shift's edge or moved inside with its full length.
    enum Fit { DontAdd, Cut, Move };
    // startKind is the row of CBAlates: 0 takes start as a clock time, 1 as the distance after the
    // shift's start, 2 as the distance before its end, and 3 centres the activity and goes without
    // a start. replace decides a clash: true deletes the old activity, false leaves the new one
    // out.
    struct Input {
        int startKind;
        const char* start;
        const char* length;
        Fit fit;
        bool replace = false;
        TBOID kind = tlkTooseisak;
    };

    // From the first page to the item page for the contract on 5 July 2010 (a Monday).
    void drive(TFWizDlgAddTegevusWnd& wiz, IBOTooleping* leping, const Input& in)
    {
        wiz.show();
        wiz.CETegevus()->SetObject(Ref<IBOBase>(OPFService->Get<IBOTooLiik>(in.kind).get()));
        wiz.CBAlates()->setCurrentIndex(in.startKind);
        wiz.EAlates()->setText(QString::fromUtf8(in.start));
        wiz.EKestus()->setText(QString::fromUtf8(in.length));
        // A page whose check fails stays current, so the page name is asserted after each step.
        // These asserts need a void function and end drive() alone, not the test that called it.
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPVahetus"));
        (in.fit == DontAdd ? wiz.RBVahDontAdd() : in.fit == Cut ? wiz.RBVahCutExs() : wiz.RBVahCngTegevus())->setChecked(true);
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPResolveTooKonflikt"));
        (in.replace ? wiz.RBTooDelOld() : wiz.RBTooDontAdd())->setChecked(true);
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPKuupaevad"));
        // The rows are the days of the month counted from 0, so row 4 is the 5th.
        QAbstractItemModel* paevad = wiz.KuupaevadWnd()->VTList()->model();
        paevad->setData(paevad->index(4, 0), Qt::Checked, Qt::CheckStateRole);
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPToolepingud"));
        // Narrowed to the contract's own unit the list has one row, which is why row 0 can be
        // ticked without a search.
        wiz.LepingudWnd()->SetCurrentCriterion(1);
        wiz.LepingudWnd()->SetCurFilter(Ref<IBOBase>(leping->GetAllyksys().get()));
        ASSERT_EQ(wiz.LepingudWnd()->RowCount(), 1);
        wiz.LepingudWnd()->SetRowChecked(0, true);
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPGrItems"));
    }

    static QStringList stored(IBOGraafikuItm* item)
    {
        // AlgMin is in minutes from the shift's start, not a time of day: 11:00 in a shift from
        // 08:00 is stored as 180.
        return rows(QStringLiteral("SELECT AlgMin, Kestus, Tegevus FROM TAB_GrPaevaTood WHERE Graafik = %1 ORDER BY AlgMin")
                        .arg(item->GetID()));
    }
};

}  // namespace

// Each case runs the whole wizard on a contract of its own and compares the item's stored
// activities. A case that adds nothing must still finish as accepted and leave the old rows alone.
TEST_F(ActivityWizard, TheActivityLandsWhereItsStartKindAndFitPutIt)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);  // 08:00-16:00
    struct Case {
        const char* name;
        Input in;
        bool withActivity;  // 10:00-12:00 of kind 2 already in the item
        bool added;
        QStringList rows;  // "offset|length|kind" stored afterwards
    };
    // The shift is 480 minutes long. Centred: (480 - 120) / 2 = 180. Before the end: 480 - 60 =
    // 420, so the distance is measured to the activity's start. 06:00 for three hours is -120 to
    // 60: cut keeps 0 to 60, moved starts at 0 with all 180. 11:00 for two hours is 180 to 300 and
    // overlaps the old 120 to 240; replacing removes the old activity whole instead of trimming
    // it.
    const Case cases[] = {
        {"centred", {3, "", "02:00", DontAdd}, false, true, {"180|120|5"}},
        {"after the start", {1, "01:00", "01:00", DontAdd}, false, true, {"60|60|5"}},
        {"before the end", {2, "01:00", "01:00", DontAdd}, false, true, {"420|60|5"}},
        {"cut to the shift", {0, "06:00", "03:00", Cut}, false, true, {"0|60|5"}},
        {"moved into the shift", {0, "06:00", "03:00", Move}, false, true, {"0|180|5"}},
        {"not fitting", {0, "06:00", "03:00", DontAdd}, false, false, {}},
        {"clash kept", {0, "11:00", "02:00", DontAdd}, true, false, {"120|120|2"}},
        {"clash replaced", {0, "11:00", "02:00", DontAdd, true}, true, true, {"180|120|5"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Ref<IBOTooleping> leping = isik(QStringLiteral("Tegevus %1").arg(++n));
        // The qualified name is needed: the local variable item already hides the fixture's
        // function of that name here.
        const Ref<IBOGraafikuItm> item = ActivityWizard::item(leping.get(), paev.get(), d(2010, 7, 5));
        if (c.withActivity)
            tegevus(item.get(), 2, 120, 120);
        item->Save();
        // A vacation the day after is never touched.
        ActivityWizard::item(leping.get(), vahetus(vhlPuhkus, 480, 480).get(), d(2010, 7, 6))->Save();
        TFWizDlgAddTegevusWnd wiz(2010, 7, nullptr);
        drive(wiz, leping.get(), c.in);
        EXPECT_EQ(wiz.Lisamised().size(), c.added ? 1u : 0u) << c.name;
        EXPECT_EQ(wiz.GrItems()->topLevelItemCount(), c.added ? 1 : 0) << c.name;
        if (n == 1)
            saveWindowShot(&wiz, QStringLiteral("WizDlgAddTegevus_GrItems"));
        wiz.WizardObj()->next();
        msgs.texts.clear();
        EXPECT_EQ(finish(wiz), QDialog::Accepted) << c.name;
        EXPECT_EQ(stored(item.get()), c.rows) << c.name;
    }
}

// The activity replaces a clashing one, so a complete save would both delete and insert. A save
// that stopped halfway would show in the table, in the row count or in the item object.
TEST_F(ActivityWizard, ACancelledSaveLeavesEveryItemAsStored)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);
    const Ref<IBOTooleping> leping = isik(QStringLiteral("Tegevus katkesta"));
    const Ref<IBOGraafikuItm> item = ActivityWizard::item(leping.get(), paev.get(), d(2010, 7, 5));
    tegevus(item.get(), 2, 120, 120);
    item->Save();
    // Counted over the whole table, so that a row lost or added on another item shows too.
    const int before = count(QStringLiteral("TAB_GrPaevaTood"));
    TFWizDlgAddTegevusWnd wiz(2010, 7, nullptr);
    drive(wiz, leping.get(), {0, "11:00", "02:00", DontAdd, true});
    ASSERT_EQ(wiz.Lisamised().size(), 1u);
    // Worked out apart: the item still holds what it held.
    EXPECT_EQ(spans(wiz.Lisamised().front().item.get()), (QList<QPair<int, int>>{{120, 120}}));
    wiz.WizardObj()->next();
    saveWindowShot(&wiz, QStringLiteral("WizDlgAddTegevus_Save"));
    msgs.texts.clear();
    // The answer and the cancelling timer must be ready before finish(), because the click runs
    // the whole save, progress dialog included, before it returns.
    msgs.answers = {TMsgAnswer::Yes};
    cancelProgressWhenShown(&wiz);
    EXPECT_EQ(finish(wiz), QDialog::Rejected);
    EXPECT_EQ(msgs.texts.last(), QStringLiteral("Graafikut ei salvestatud!"));
    EXPECT_EQ(count(QStringLiteral("TAB_GrPaevaTood")), before);
    EXPECT_EQ(stored(item.get()), QStringList{"120|120|2"});
    EXPECT_EQ(spans(item.get()), (QList<QPair<int, int>>{{120, 120}}));
}

// The first page names one missing field at a time, in the order kind, start, length.
TEST_F(ActivityWizard, TheFirstPagesCheckWhatIsMissing)
{
    TFWizDlgAddTegevusWnd wiz(2010, 7, nullptr);
    wiz.show();
    EXPECT_EQ(wiz.CETingimus()->Edit()->text(), QStringLiteral("<kõik vahetused>"));
    struct Step {
        std::function<void()> set;
        const char* message;
    };
    // The steps build on each other in the same wizard: each one fills the field the previous
    // message asked for, so their order matters.
    const Step steps[] = {
        {[] {}, "Palun vali tegevus mida soovid graafikusse lisada!"},
        {[&] { wiz.CETegevus()->SetObject(Ref<IBOBase>(OPFService->Get<IBOTooLiik>(5).get())); },
         "Palun sisesta tegevuse alguskellaaeg!"},
        {[&] { wiz.EAlates()->setText(QStringLiteral("09:00")); }, "Palun sisesta tegevuse kestus!"},
    };
    for (const Step& s : steps) {
        s.set();
        msgs.texts.clear();
        wiz.WizardObj()->next();
        EXPECT_EQ(msgs.texts, QStringList{QString::fromUtf8(s.message)});
    }
    saveWindowShot(&wiz, QStringLiteral("WizDlgAddTegevus_Esileht"));
    // The centre needs no start time.
    wiz.CBAlates()->setCurrentIndex(3);
    EXPECT_FALSE(wiz.EAlates()->isEnabled());
    wiz.EKestus()->setText(QStringLiteral("01:00"));
    wiz.WizardObj()->next();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPVahetus"));
    saveWindowShot(&wiz, QStringLiteral("WizDlgAddTegevus_Vahetus"));
    // Twice, past the fit and clash pages with their preset choices, to the dates, where no day is
    // ticked yet.
    wiz.WizardObj()->next();
    wiz.WizardObj()->next();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPKuupaevad"));
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali kuupäev(ad) millele soovid tegevust lisada!"});
}

// In an activities day the window is the item's working time, but the new activity's offset counts from the
// shift's start like every activity of the item.
TEST_F(ActivityWizard, InAnActivitiesDayTheOffsetCountsFromTheShiftStart)
{
    const Ref<IBOTooleping> leping = isik(QStringLiteral("Tegevuste päev"));
    // This shift starts at midnight, so an offset equals the minute of the day: 09:00 is 540.
    const Ref<IBOGraafikuItm> item = ActivityWizard::item(leping.get(), vahetus(vhlTegevustest, 0, 1440).get(), d(2010, 7, 5));
    tegevus(item.get(), tlkVaikimisi, 540, 60);  // 09:00-10:00
    tegevus(item.get(), tlkVaikimisi, 630, 30);  // 10:30-11:00
    item->Save();
    TFWizDlgAddTegevusWnd wiz(2010, 7, nullptr);
    // 10:00 to 10:30 exactly fills the gap between the two activities. Touching ends are no clash;
    // otherwise these choices would leave it out.
    drive(wiz, leping.get(), {0, "10:00", "00:30", DontAdd, false, tlkVaikimisi});
    ASSERT_EQ(wiz.Lisamised().size(), 1u);
    wiz.WizardObj()->next();
    EXPECT_EQ(finish(wiz), QDialog::Accepted);
    // 10:00 is stored as 600. Counted from the start of the working time, 09:00, it would have
    // been 60.
    EXPECT_EQ(stored(item.get()), (QStringList{"540|60|8", "600|30|8", "630|30|8"}));
}
