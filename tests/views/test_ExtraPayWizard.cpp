// The extra-pay wizard against a real database: its checks page by page, the receiver rules on a unit's month,
// the worked minutes of the day, and a save that writes every item or, after "Katkesta", none.

#include "WizardFixture.h"

#include "forms/widgets/MaskEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "schedule/BOLisatasu.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/FWizDlgLisatasuAdd.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeView>
#include <QWizardPage>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Each test builds its own unit through yksus, and drive takes a wizard to its save page, so a
// test that starts from there only has to look at the summary and the result of the save.
class ExtraPayWizard : public WizardDb {
protected:
    // Three contracts of one unit in June 2010: A works the 7th and 8th, B is on leave on the 7th, C has nothing.
    struct Yksus {
        Ref<IBOTooleping> a, b, c;
        Ref<IBOLisatasu> liik;
    };
    // The key goes into every name, so units built with different keys can be told apart. Only A
    // comes from isik; B and C are then put into A's unit, which lets one unit filter find all
    // three.
    static Yksus yksus(const QString& key)
    {
        Yksus y;
        y.a = isik(key + QStringLiteral(" A"));
        // The pairs hold pointers to the struct's own fields, so assigning through leping fills
        // y.b and y.c.
        for (auto [leping, nimi] : {std::pair{&y.b, QStringLiteral(" B")}, std::pair{&y.c, QStringLiteral(" C")}}) {
            *leping = leping_(key + nimi, y.a->GetAllyksys().get());
        }
        // The 480 given here comes back as TooAeg in the rows that the save test reads.
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        item(y.a.get(), paev.get(), d(2010, 6, 7))->Save();
        item(y.a.get(), paev.get(), d(2010, 6, 8))->Save();
        // B does have an item on the 7th, but of a leave shift. This separates "has something in
        // the schedule" from "was at work" when the rule is 1.
        item(y.b.get(), vahetus(vhlPuhkus, 480, 480).get(), d(2010, 6, 7))->Save();
        y.liik = OPFService->CreateNew<IBOLisatasu>();
        y.liik->SetName(QStringLiteral("Lisatasu ") + key);
        y.liik->Save();
        return y;
    }
    // The underscore keeps this helper's name apart from the leping it calls, which a member of
    // the same name would hide.
    static Ref<IBOTooleping> leping_(const QString& key, IBOAllyksus* unit)
    {
        Ref<IBOTooleping> l = leping(tooline(key).get(), unit, amet(key).get(), d(2010, 1, 1));
        l->Save();
        return l;
    }

    // Counts by the three contracts' IDs, so rows of other contracts don't disturb the number.
    static int lisatasud(const Yksus& y)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrLisatasu WHERE Tooleping IN (%1, %2, %3)")
                          .arg(y.a->GetID()).arg(y.b->GetID()).arg(y.c->GetID()))
            .toInt();
    }

    // From the first page to the save page: the 7th and 8th, the unit's three contracts, the rule.
    // rule: 0 everyone, 1 those at work.
    void drive(TFWizDlgLisatasuAddWnd& wiz, const Yksus& y, int rule)
    {
        // ASSERT_* returns from the function it stands in, so drive has to be void, and a failed
        // page check ends drive, not the test that called it.
        wiz.show();
        // A sum other than 0 keeps the question about a zero amount from holding up the first
        // page.
        wiz.ESumma()->setText(QStringLiteral("12,5"));
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPKuupaev"));
        QAbstractItemModel* paevad = wiz.KuupaevadWnd()->VTList()->model();
        // Rows count from 0 and days from 1: row 6 is the 7th and row 7 the 8th.
        for (int row : {6, 7})
            paevad->setData(paevad->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPTLepingud"));
        wiz.LepingudWnd()->SetCurrentCriterion(1);
        wiz.LepingudWnd()->SetCurFilter(Ref<IBOBase>(y.a->GetAllyksys().get()));
        // The loop below checks rows 0 to 2, so the filter must have left exactly A, B and C.
        ASSERT_EQ(wiz.LepingudWnd()->RowCount(), 3);
        for (int row = 0; row < 3; ++row)
            wiz.LepingudWnd()->SetRowChecked(row, true);
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPTingimus"));
        (rule == 0 ? wiz.RBAll() : wiz.RBTool())->setChecked(true);
        wiz.WizardObj()->next();
        ASSERT_EQ(pageName(wiz), QStringLiteral("WPSave"));
    }
};

}  // namespace

TEST_F(ExtraPayWizard, TheFirstPagesCheckWhatIsMissing)
{
    const Yksus y = yksus(QStringLiteral("Lisa K"));
    // No kind of extra pay is passed in, so the first page has something missing to complain
    // about; the save test passes one and gets past it.
    TFWizDlgLisatasuAddWnd wiz(2010, 6, nullptr);
    wiz.show();
    EXPECT_EQ(wiz.ESumma()->text(), QStringLiteral("0"));
    // Messages gather in msgs.texts, and the checks compare the whole list, so it is emptied
    // before each step.
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali lisatasu liik"});
    wiz.CETasuliik()->SetObject(Ref<IBOBase>(y.liik.get()));
    saveWindowShot(&wiz, QStringLiteral("WizDlgLisatasuAdd_Esileht"));
    // An amount of 0 asks; No keeps the page, Yes goes on.
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Lisatasu summa on määramata! Kas soovid sisestada lisatasu summaga 0 (null)?"});
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPEsileht"));
    // The answer must be in place before next(), which asks the question while it runs.
    msgs.answers = {TMsgAnswer::Yes};
    wiz.WizardObj()->next();
    EXPECT_EQ(pageName(wiz), QStringLiteral("WPKuupaev"));
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali kuupäev(ad) millal soovid töötaja(te)le lisatasu maksta!"});
    QAbstractItemModel* paevad = wiz.KuupaevadWnd()->VTList()->model();
    paevad->setData(paevad->index(6, 0), Qt::Checked, Qt::CheckStateRole);
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPTLepingud"));
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali töötaja(d) kellele soovid valitud päevadel lisatasu määrata!"});
    wiz.LepingudWnd()->SetCurrentCriterion(1);
    wiz.LepingudWnd()->SetCurFilter(Ref<IBOBase>(y.a->GetAllyksys().get()));
    wiz.LepingudWnd()->SetRowChecked(0, true);
    wiz.WizardObj()->next();
    ASSERT_EQ(pageName(wiz), QStringLiteral("WPTingimus"));
    EXPECT_FALSE(wiz.CETingimus()->isEnabled());
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts, QStringList{"Palun vali tingimus millele vastavale töötaja(te)le soovid valitud päevadel lisatasu määrata!"});
    // Choosing this button only enables the condition field. It is still empty, so next() now
    // gives a different message from the one for no choice at all.
    wiz.RBTingimus()->setChecked(true);
    EXPECT_TRUE(wiz.CETingimus()->isEnabled());
    msgs.texts.clear();
    wiz.WizardObj()->next();
    EXPECT_EQ(msgs.texts,
              QStringList{"Palun sisesta tingimus millele vastava(te)le töötaja(te)le soovid valitud päevadel lisatasu määrata!"});
    saveWindowShot(&wiz, QStringLiteral("WizDlgLisatasuAdd_Tingimus"));
}

TEST_F(ExtraPayWizard, TheReceiversGetTheirItemsTogetherOrNone)
{
    const Yksus y = yksus(QStringLiteral("Lisa S"));
    // The whole table is counted, so the later checks are relative to whatever was there before.
    const int before = count(QStringLiteral("TAB_GrLisatasu"));
    {
        // Everyone on both days, stopped: nothing is written.
        TFWizDlgLisatasuAddWnd wiz(2010, 6, Ref<IBOBase>(y.liik.get()));
        drive(wiz, y, 0);
        EXPECT_EQ(wiz.LabTingimus()->text(), QStringLiteral("kõikidele"));
        EXPECT_EQ(wiz.LabKuup()->text(), QStringLiteral("2 päeval"));
        EXPECT_EQ(wiz.LabLeps()->text(), QStringLiteral("3 töölepingut"));
        EXPECT_EQ(wiz.LabSumma()->text(), QStringLiteral("12,50"));
        msgs.texts.clear();
        msgs.answers = {TMsgAnswer::Yes};
        // Arranged before finish, because the progress window appears only while finish is
        // running.
        cancelProgressWhenShown(&wiz);
        EXPECT_EQ(finish(wiz), QDialog::Rejected);
        EXPECT_EQ(msgs.texts.last(), QStringLiteral("Lisatasusid ei salvestatud!"));
    }
    // Three contracts on two days would have made 6 rows; after the stop not even a part of them
    // may remain.
    EXPECT_EQ(count(QStringLiteral("TAB_GrLisatasu")), before);
    {
        // Those at work: A on both days; B's leave and C's empty days give nothing.
        TFWizDlgLisatasuAddWnd wiz(2010, 6, Ref<IBOBase>(y.liik.get()));
        drive(wiz, y, 1);
        // With this box checked, the rows read below are expected to carry the minutes of A's
        // shift in TooAeg.
        wiz.ChBGrTooH()->setChecked(true);
        EXPECT_EQ(wiz.LabTingimus()->text(), QStringLiteral("neile, kes olid tööl"));
        saveWindowShot(&wiz, QStringLiteral("WizDlgLisatasuAdd_Save"));
        msgs.texts.clear();
        EXPECT_EQ(finish(wiz), QDialog::Accepted);
        EXPECT_EQ(msgs.texts, QStringList{"Lisatasud on salvestatud! Kokku lisati 2 lisatasu kirjet."});
    }
    EXPECT_EQ(count(QStringLiteral("TAB_GrLisatasu")), before + 2);
    // ORDER BY fixes the order of the two days, so the lists can be compared whole.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kuupaev, Summa, TooAeg FROM TAB_GrLisatasu WHERE Tooleping = %1 ORDER BY Kuupaev")
                       .arg(y.a->GetID())),
              (QStringList{"2010-06-07|12.5000|480", "2010-06-08|12.5000|480"}));
    {
        // Everyone: three contracts on two days.
        TFWizDlgLisatasuAddWnd wiz(2010, 6, Ref<IBOBase>(y.liik.get()));
        drive(wiz, y, 0);
        msgs.texts.clear();
        EXPECT_EQ(finish(wiz), QDialog::Accepted);
        // 3 contracts times 2 days is 6. A's two days already have an item of this kind and still
        // count, so a repeated save adds items and does not skip or replace them.
        EXPECT_EQ(msgs.texts, QStringList{"Lisatasud on salvestatud! Kokku lisati 6 lisatasu kirjet."});
    }
    // 0 from the stopped save, 2 from those at work and 6 from everyone make 8.
    EXPECT_EQ(lisatasud(y), 8);
}
