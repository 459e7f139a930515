// Saved plan copies in a set load: the planned items of every contract month whose approved plan has a copy of
// its own are read with the set, so the planned hours of a grid's sum column and the norm of a contract whose
// norm is its planned hours cost the same statements for a few contracts as for many, and equal the figures
// of each month read on its own.

#include "TracedItemFixture.h"

#include "schedule/BOLisatasu.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QStringList& traced = tracedStatements();

class PlanCopySetLoad : public TracedItemDb {
public:
    // Units of 3 and 12 contracts working on the 3rd, 4th and 17th of February 2011, each with its February plan
    // approved and a copy of its own saved: the 3rd, with an hour's activity in every other one, and the 10th;
    // every other contract's norm is its planned hours.
    static void SetUpTestSuite()
    {
        TracedItemDb::SetUpTestSuite();
        const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
        for (int n : {3, 12}) {
            const QString k = QStringLiteral("PCS%1").arg(n);
            const Ref<IBOAllyksus> u = allyksus(k);
            for (int i = 0; i < n; ++i) {
                const Ref<IBOTooleping> l = lepingUksuses(u, k + u'-' + QString::number(i));
                if (i % 2 == 1) {
                    l->SetNormHLiik(nhlPlanTH);
                    l->Save();
                }
                for (int p : {3, 4, 17})
                    item(l, v, d(2011, 2, p))->Save();
                exec(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(2011, 2, %1, 'T')").arg(l->GetID()));
                for (int p : {3, 10}) {
                    const TBOID plaan = value(QStringLiteral("SELECT GEN_ID(GEN_TAB_PlaanGraafik, 1) FROM RDB$DATABASE")).toLongLong();
                    exec(QStringLiteral("INSERT INTO TAB_PlaanGraafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (%1, '2011-02-%2', %3, %4)")
                             .arg(plaan).arg(p, 2, 10, QChar(u'0')).arg(v->GetID()).arg(l->GetID()));
                    if (p == 3 && i % 2 == 0)
                        exec(QStringLiteral("INSERT INTO TAB_PlaanGrTood (UID, AlgMin, Kestus, Tegevus, Graafik) "
                                            "VALUES (GEN_ID(GEN_TAB_PlaanGrTood, 1), 60, 60, %1, %2)")
                                 .arg(tlkTooseisak).arg(plaan));
                }
            }
            yksused.push_back(u->GetID());
        }
    }

protected:
    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOGrPlaaniItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(),
                      IBOAllyksus::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOAmet::iid(),
                      IBOLisatasuItm::iid(), IBOToolepinguKuuNormH::iid()});
    }

    // Every sum column of February and the norm of each contract, one line a contract; together reads the
    // months as a set first.
    static QStringList kuu(TBOID yksus, bool together)
    {
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(2011, 2, nullptr);
        if (together)
            LaeLepinguteKuuGraafikud(lepingud, 2011, 2);
        QStringList read;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IKuuGraafikTooleping> kg = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(2011, 2);
            QStringList f{QString::number(kg->GetKuuNormtooaeg())};
            for (int s = 0; s < LepinguSummaCount; ++s) {
                const TLepinguSumma v = GetLepinguKuuSumma(kg, static_cast<TLepinguSummaItem>(s));
                f << (v.Olemas ? QString::number(v.Vaartus) + v.Tekst : QStringLiteral("-"));
            }
            read << f.join(u' ');
        }
        return read;
    }

    inline static std::vector<TBOID> yksused;
};

TEST_F(PlanCopySetLoad, PlannedHoursAndPlanNormsOfManyContractsCostTheStatementsOfAFew)
{
    kuu(yksused.front(), true);  // the run's own lookups, once a run
    QList<qsizetype> lauseid;
    QStringList tekstid;
    for (TBOID yksus : yksused) {
        unusta();
        const QStringList yksHaaval = kuu(yksus, false);
        unusta();
        traced.clear();
        const QStringList koos = kuu(yksus, true);
        lauseid << traced.size();
        tekstid << traced.join(u'\n');
        EXPECT_EQ(koos, yksHaaval);
        // The planned hours are the copy's: a day shift on the 3rd and the 10th.
        EXPECT_TRUE(koos.join(u'\n').contains(QStringLiteral(" 960 "))) << koos.join(u'\n').toStdString();
    }
    EXPECT_EQ(lauseid[0], lauseid[1]) << tekstid[0].toStdString() << "\n--- more contracts:\n" << tekstid[1].toStdString();
}

}  // namespace
