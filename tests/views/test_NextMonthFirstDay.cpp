// A unit's grid on the month's last day shows the work of the next month's first day that starts before the
// day ends (clock texts, day hours): the next month's first days of all the grid's contracts are read as a
// set, and what each contract gets is what its next month reads on its own.

#include "DataSourceFixture.h"

#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QStringList& traced = tracedStatements();

class NextMonthFirstDay : public DataSourceDb {
public:
    static void SetUpTestSuite()
    {
        DataSourceDb::SetUpTestSuite();
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 22 * 60, 480);
        for (int n : {3, 12}) {
            const QString k = key("JK");
            const Ref<IBOAllyksus> u = allyksus(k);
            for (int i = 0; i < n; ++i) {
                const Ref<IBOTooleping> l = lepingUksuses(u, k + u'-' + QString::number(i));
                // Periods of a month and of three months ending in March: the next month lies outside the window.
                l->SetYleHPeriood(i % 2 ? 3 : 1);
                l->SetYleHPerAlgKuu(1);
                l->Save();
                for (const auto& [kuu, viimane] : {std::pair{3, 31}, std::pair{4, 30}}) {
                    salvestatud(l, i % 2 ? oo : paev, d(2024, kuu, viimane));
                    salvestatud(l, paev, d(2024, kuu + 1, 1));
                    salvestatud(l, paev, d(2024, kuu + 1, 2));
                }
            }
            yksused.push_back(u->GetID());
        }
    }

protected:
    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOVahetus::iid(), IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOAmet::iid(), IBOLisatasuItm::iid()});
    }

    inline static std::vector<TBOID> yksused;
};

struct Cells {
    const char* name;
    TCellTextKind cell;
};

const Cells cells[] = {{"clock times", cckKellad}, {"day hours", cckPaevH}};

TEST_F(NextMonthFirstDay, TheLastDaysCellsReadTheNextMonthsFirstDaysAsASet)
{
    // The run's own lookups (month parameters) are read once a run.
    loeVeerud(allikas(2024, 4, yksuseSetup(OPFService->Get<IBOAllyksus>(yksused.front()))).get());
    for (const Cells& c : cells) {
        SCOPED_TRACE(c.name);
        QList<qsizetype> lauseid;
        QStringList tekstid;
        for (TBOID yksus : yksused) {
            unusta();
            // The planner opened March first, then goes on to April.
            loeVeerud(allikas(2024, 3, yksuseSetup(OPFService->Get<IBOAllyksus>(yksus), vkVahetus, c.cell)).get());
            traced.clear();
            auto s = allikas(2024, 4, yksuseSetup(OPFService->Get<IBOAllyksus>(yksus), vkVahetus, c.cell));
            loeVeerud(s.get());
            lauseid << traced.size();
            tekstid << traced.join(u'\n');
            // Each contract's next month's first day as the grid got it, then read on its own.
            traced.clear();
            QStringList koos, yksHaaval;
            std::vector<TBOID> lepingud;
            for (int r = 0; r < s->rowCount(); ++r) {
                const Ref<IBOTooleping> l = s->GetTooleping(r);
                lepingud.push_back(l->GetID());
                koos << idTekst(l->GetGraafik(2024, 4)->GetJargmiseKuuEsimesePaevaGraafik().get());
            }
            EXPECT_EQ(traced, QStringList());
            ASSERT_EQ(lepingud.size(), yksused.front() == yksus ? 3u : 12u);
            s.reset();
            unusta();
            for (TBOID id : lepingud)
                yksHaaval << idTekst(OPFService->Get<IBOTooleping>(id)->GetGraafik(2024, 5)->GetGraafik(quint16(1)).get());
            EXPECT_EQ(koos, yksHaaval);
        }
        EXPECT_EQ(lauseid[0], lauseid[1]) << tekstid[0].toStdString() << "\n--- more contracts:\n" << tekstid[1].toStdString();
    }
}

// The month keeps the next month's first day: work saved on that day, or taken off it, reaches its last day
// whether the month is a contract's, read in a set, or its unit's.
TEST_F(NextMonthFirstDay, WorkSavedOnTheNextMonthsFirstDayReachesTheMonthBefore)
{
    unusta();
    const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(yksused.front());
    const Ref<IBOList> lepingud = yksus->GetToolepingud(2024, 4, nullptr);
    ASSERT_GT(lepingud->GetCount(), 0);
    LaeLepinguteKuuGraafikud(lepingud, 2024, 4);
    const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(0);
    const Ref<IObjektiKuuGraafik> lepingu = l->GetGraafik(2024, 4);
    const Ref<IObjektiKuuGraafik> yksuse = yksus->GetKuuGraafik(2024, 4);
    const QString enne = idTekst(lepingu->GetJargmiseKuuEsimesePaevaGraafik().get());
    ASSERT_FALSE(enne.isEmpty());
    EXPECT_EQ(idTekst(yksuse->GetJargmiseKuuEsimesePaevaGraafik().get()).split(u',').count(), lepingud->GetCount());

    const Ref<IBOGraafikuItm> uus = salvestatud(l, vahetus(vhlToopaev, 0, 240), d(2024, 5, 1));
    const QString uusId = QString::number(uus->GetID());
    EXPECT_TRUE(idTekst(lepingu->GetJargmiseKuuEsimesePaevaGraafik().get()).split(u',').contains(uusId));
    EXPECT_TRUE(idTekst(yksuse->GetJargmiseKuuEsimesePaevaGraafik().get()).split(u',').contains(uusId));

    uus->Delete();
    EXPECT_EQ(idTekst(lepingu->GetJargmiseKuuEsimesePaevaGraafik().get()), enne);
    EXPECT_FALSE(idTekst(yksuse->GetJargmiseKuuEsimesePaevaGraafik().get()).split(u',').contains(uusId));
}

}  // namespace
