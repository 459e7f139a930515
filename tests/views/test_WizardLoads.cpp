// What the wizards' checks over many contracts cost: the free-time check reads the months of all listed
// contracts through the month schedules' set load and decides in memory, so beyond that load 20 contracts and
// 500 cost the same statements.

#include "schedule/TracedItemFixture.h"

#include "FormsTestSupport.h"
#include "domain/BOSysUser.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "store/cWEXQuerys.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "views/wizards/FWizDlgToolisedVahetusse.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class NullProgressor : public IProgressor {
public:
    bool GetIsCancelled() const override { return false; }
    void SetInfoMsg(const QString&) override {}
    void Setup(int) override {}
    void StepIt() override {}
    void JumpIt(int) override {}
};

class WizardLoads : public TracedItemDb {
protected:
    // A unit of n contracts, each with an item on 22 December 2010, made by one block of SQL from a template.
    static Ref<IBOTooleping> yksus(const QString& key, int n)
    {
        const Ref<IBOTooleping> mall = isik(key);
        item(mall.get(), vahetus(vhlToopaev, 480, 480).get(), d(2010, 12, 22))->Save();
        exec(QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i < %1) DO BEGIN "
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) SELECT %4 + :i, Eesnimi, Perenimi || :i FROM TAB_Tootaja WHERE UID = %2; "
                 "INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, TooHLiik, Koormus, NormHLiik, NormPH, YHPeriood, YHPAlgKuu, Alates) "
                 "SELECT %4 + :i, %4 + :i, Amet, Allyksus, TooHLiik, Koormus, NormHLiik, NormPH, YHPeriood, YHPAlgKuu, Alates "
                 "FROM TAB_Tooleping WHERE UID = %3; "
                 "INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) SELECT GEN_ID(GEN_TAB_Graafik, 1), Kuupaev, Vahetus, %4 + :i "
                 "FROM TAB_Graafik WHERE Tooleping = %3; "
                 "i = i + 1; END END")
                 .arg(n)
                 .arg(mall->GetTooline()->GetID())
                 .arg(mall->GetID())
                 .arg(n == 20 ? 6000000 : 7000000));
        return mall;
    }
};

TEST_F(WizardLoads, TheFreeTimeCheckReadsNothingPerContract)
{
    const Ref<TBOSysUser> setup = newBO<TBOSysUser>();
    setup->SetTooajaFormaat(tsTime);
    SysSetup = setup.get();
    const TBOID paevID = vahetus(vhlToopaev, 600, 240)->GetID();
    QList<int> counts;
    for (const int n : {20, 500}) {
        const TBOID unit = yksus(QStringLiteral("Koormus %1").arg(n), n)->GetAllyksys()->GetID();
        // Every object read anew, as when a planner opens the wizard.
        s_dm->clearCaches();
        const Ref<IBOList> lepingud = EnsureWEXQuerys().GetToolepingud(2010, 12, OPFService->Get<IBOAllyksus>(unit).get());
        ASSERT_EQ(lepingud->GetCount(), n);
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
        for (int i = 0; i < lepingud->GetCount(); ++i)
            list->Add(lepingud->GetItem(i).get());
        TFWizDlgToolisedVahetusseWnd wiz(2010, 12, nullptr);
        wiz.VahetusWnd()->DoSetVahetus(OPFService->Get<IBOVahetus>(paevID).get());
        wiz.VahetusWnd()->CollectData(wiz.Mall().get());
        wiz.SetKuupaevad({d(2010, 12, 22), d(2010, 12, 23)});
        NullProgressor progressor;
        // The months are read by the set load of the month schedules (its own cost is its own tests'); the check
        // itself then reads nothing per contract.
        LaeLepinguteKuuGraafikud(list.get(), 2010, 12);
        tracedStatements().clear();
        wiz.KontrolliVabadust(list.get(), progressor);
        counts << static_cast<int>(tracedStatements().size());
        // Everyone works 08:00-16:00 on the 22nd: nobody is free for 10:00-14:00.
        EXPECT_EQ(list->GetCount(), 0) << n;
    }
    EXPECT_EQ(counts[0], counts[1]);
    SysSetup.reset();
}

}  // namespace
