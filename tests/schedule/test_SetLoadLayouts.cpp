// Set loads on the layouts a database takes after years of planning: a unit's contracts interleaved with
// other units' and its items' IDs scattered among theirs. A unit's month and its contracts' months of a
// period cost the same statements at any size and in any layout, because they are read by the owner's
// condition or by sets of IDs joined in the statement, never by lists of IDs in its text.

#include "TracedItemFixture.h"

#include "domain/BOTooHMeetod.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTyypGr.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/YHPSummad.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace wextest;

namespace {

QStringList& traced = wextest::tracedStatements();

enum class Layout { Interleaved, Scattered };

struct Case {
    Layout layout;
    int contracts;
};

class SetLoadLayouts : public TracedItemDb {
protected:
    // A unit of n contracts with three-month overtime periods from January 2011, and a second unit of n
    // contracts. Interleaved: the two units' contracts are made in turn, each contract's items one after
    // another. Scattered: the same, but the items are made day by day over all contracts in a shuffled order.
    // Every contract works two days a month from January to April, one with two activities (one of them
    // with an analytics code), one with none and made from a regime; February's plan is approved.
    static TBOID yksus(Layout layout, int n)
    {
        static int jrk = 0;
        const QString key = QStringLiteral("L%1").arg(++jrk);
        const Ref<IBOAllyksus> u = allyksus(key);
        const Ref<IBOAllyksus> muu = allyksus(key + QStringLiteral("muu"));
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        const Ref<IBOAnalyytikakood> k = kood(key);
        std::vector<Ref<IBOTooleping>> lepingud;
        for (int i = 0; i < n; ++i)
            for (IBOAllyksus* y : {u.get(), muu.get()}) {
                Ref<IBOTooleping> l = lepingUksuses(y, key + QString::number(lepingud.size()), TBOID(i % 3 + 1));
                l->SetYleHPeriood(3);
                l->SetYleHPerAlgKuu(1);
                l->Save();
                lepingud.push_back(l);
            }
        std::vector<std::pair<IBOTooleping*, TDateTime>> paevad;
        for (const Ref<IBOTooleping>& l : lepingud)
            for (int kuu = 1; kuu <= 4; ++kuu)
                for (int p : {3, 17})
                    paevad.emplace_back(l.get(), d(2011, kuu, p));
        if (layout == Layout::Scattered) {
            std::sort(paevad.begin(), paevad.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            std::mt19937 g(7);
            for (auto from = paevad.begin(); from != paevad.end();) {
                const auto to = std::find_if(from, paevad.end(), [&](const auto& p) { return p.second != from->second; });
                std::shuffle(from, to, g);
                from = to;
            }
        }
        for (const auto& [l, kuupaev] : paevad) {
            Ref<IBOGraafikuItm> i = item(l, paev, kuupaev);
            if (toQDate(kuupaev).day() == 3) {
                tegevus(i, tlkHilinemine, 0, 30);
                tegevus(i, 12, 240, 60)->GetAnalyytika()->LisaKood(k);
            }
            i->Save();
        }
        const int reziim = 990000 + jrk;
        exec(QStringLiteral("INSERT INTO TAB_Tyypgraafik (UID, Nimi) VALUES (%1, '%2')").arg(reziim).arg(key));
        exec(QStringLiteral("INSERT INTO TAB_TyypGrPaev (UID, Graafik, Paev) VALUES (%1, %1, 1)").arg(reziim));
        exec(QStringLiteral("UPDATE TAB_Graafik SET Mustand = %1 WHERE EXTRACT(DAY FROM Kuupaev) = 17 AND Tooleping IN "
                            "(SELECT UID FROM TAB_Tooleping WHERE Allyksus IN (%2, %3))")
                 .arg(reziim).arg(u->GetID()).arg(muu->GetID()));
        exec(QStringLiteral("INSERT INTO TAB_TLKuuPlaneering (Tooleping, Aasta, Kuu, PlaanKinnitatud) SELECT UID, 2011, 2, 'T' "
                            "FROM TAB_Tooleping WHERE Allyksus IN (%1, %2)")
                 .arg(u->GetID()).arg(muu->GetID()));
        return u->GetID();
    }

    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOGrAnalyytika::iid(), IBOTooLiik::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(),
                      IBOTooHMeetod::iid(), IBOLisatasuItm::iid(), IBOToolepinguKuuNormH::iid(), IBOAnalyytikakood::iid(), IBOTyypgraafik::iid()});
    }

    // The unit's month as its window shows it: the items with their activities and codes, the hour sums.
    static int kuu(TBOID unit)
    {
        const Ref<IObjektiKuuSummad> kg = supports<IObjektiKuuSummad>(OPFService->Get<IBOAllyksus>(unit)->GetKuuGraafik(2011, 2));
        const Ref<IBOList> items = kg->GetGraafik();
        int n = 0;
        for (int i = 0; i < items->GetCount(); ++i) {
            const Ref<ITegevusteList> tood = items->itemAs<IBOGraafikuItm>(i)->GetTegevused();
            for (int t = 0; t < tood->GetCount(); ++t)
                n += 1 + supports<IBOTegevus>(tood->GetItem(t))->GetAnalyytika()->GetCount();
        }
        return n + kg->GetTootunnid()->GetKokku();
    }

    // Every sum column of February and the period balance of each contract, the months read as a set; the
    // regime's name and the approved plan count in.
    static qint64 periood(TBOID unit)
    {
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(2011, 2, nullptr);
        LaeLepinguteKuuGraafikud(lepingud, 2011, 2);
        qint64 sum = 0;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
            for (int s = 0; s < LepinguSummaCount; ++s)
                sum += GetLepinguKuuSumma(l->GetGraafik(2011, 2), static_cast<TLepinguSummaItem>(s)).Vaartus;
            sum += l->GetYHPSummad(d(2011, 2, 1))->GetPerioodiYletunnid()->GetSaldo();
            const Ref<IKuuGraafikTooleping> kuu = l->GetGraafik(2011, 2);
            const Ref<IBOTyypgraafik> reziim = kuu->GetReziim();
            EXPECT_TRUE(reziim && kuu->GetGraafikuPlaan());
            sum += reziim ? reziim->GetName().size() : 0;
        }
        return sum;
    }

    // The statements of the work on each case's unit, everything new to the program before each.
    template <class Work>
    static void expectTheSameStatements(const std::vector<TBOID>& units, const std::vector<Case>& cases, Work work)
    {
        work(units.front());  // the run's own lookups (calendar years, month parameters) are read once a run
        QList<qsizetype> counts;
        QStringList texts;
        for (TBOID u : units) {
            unusta();
            traced.clear();
            work(u);
            counts << traced.size();
            texts << traced.join(u'\n');
        }
        for (qsizetype i = 1; i < counts.size(); ++i)
            EXPECT_EQ(counts[i], counts[0]) << "case " << i << " (" << cases[size_t(i)].contracts << " contracts):\n"
                                            << texts[i].toStdString() << "\n--- case 0:\n" << texts[0].toStdString();
        // No statement names IDs in a list or a chain of ranges.
        const QRegularExpression idList(QStringLiteral("(UID|Graafik|Tegevus|Tooleping) (IN \\(\\d|BETWEEN \\d)"));
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(idList)) << text.toStdString();
    }

    static std::vector<TBOID> units(const std::vector<Case>& cases)
    {
        std::vector<TBOID> v;
        for (const Case& c : cases)
            v.push_back(yksus(c.layout, c.contracts));
        return v;
    }

    inline static const std::vector<Case> cases{
        {Layout::Interleaved, 2}, {Layout::Interleaved, 7}, {Layout::Scattered, 2}, {Layout::Scattered, 7}};
};

TEST_F(SetLoadLayouts, AUnitsMonthAndItsContractsPeriodCostTheSameAtEverySizeAndLayout)
{
    const std::vector<TBOID> u = units(cases);
    {
        SCOPED_TRACE("a unit's month");
        expectTheSameStatements(u, cases, [](TBOID unit) { EXPECT_GT(kuu(unit), 0); });
    }
    {
        SCOPED_TRACE("the period of a unit's contracts");
        expectTheSameStatements(u, cases, [](TBOID unit) { periood(unit); });
    }
}

// An activity with several codes comes in the set's statement once a code, its rows one after another: it is
// read once, with every code, whether the unit's month or its contracts' months are read as a set.
struct CodesRead {
    const char* name;
    std::function<Ref<IBOList>(TBOID unit)> items;  // the items of the unit's one contract in February 2011
};

class ActivityCodesInSetLoads : public SetLoadLayouts, public ::testing::WithParamInterface<CodesRead> {};

TEST_P(ActivityCodesInSetLoads, EachActivityComesOnceWithEveryCode)
{
    const QString key = QStringLiteral("KK") + QString::fromLatin1(GetParam().name).left(1);
    const Ref<IBOAllyksus> u = allyksus(key);
    const Ref<IBOTooleping> l = lepingUksuses(u, key, 1);
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOAnalyytikakood> a = kood(key + QStringLiteral(" A")), b = kood(key + QStringLiteral(" B")),
                                 c = kood(key + QStringLiteral(" C"));
    const QList<QList<TBOID>> oodatud{{a->GetID(), b->GetID(), c->GetID()}, {b->GetID()}, {}};
    for (int p : {3, 4}) {
        const Ref<IBOGraafikuItm> i = item(l, paev, d(2011, 2, p));
        for (int t = 0; t < oodatud.size(); ++t) {
            const Ref<IBOTegevus> too = tegevus(i, 12, t * 60, 60);
            for (TBOID k : oodatud[t])
                too->GetAnalyytika()->LisaKood(OPFService->Get<IBOAnalyytikakood>(k).get());
        }
        i->Save();
    }
    // Forgetting the cached objects empties them to ID 0: their IDs are taken first.
    const TBOID yksusId = u->GetID(), lepingId = l->GetID();
    unusta();
    const Ref<IBOList> items = GetParam().items(yksusId);
    int loetud = 0;
    for (int i = 0; i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
        if (idOf(item->GetTooleping()) != lepingId)
            continue;
        ++loetud;
        const Ref<ITegevusteList> tood = item->GetTegevused();
        QList<QList<TBOID>> koodid;
        for (int t = 0; t < tood->GetCount(); ++t) {
            const Ref<ITegevuseAnalyytikad> an = supports<IBOTegevus>(tood->GetItem(t))->GetAnalyytika();
            QList<TBOID> omad;
            for (int k = 0; k < an->GetCount(); ++k)
                omad << idOf(supports<IBOGrAnalyytika>(an->GetItem(k))->GetAnalKood());
            std::sort(omad.begin(), omad.end());
            koodid << omad;
        }
        EXPECT_EQ(koodid, oodatud) << toQDate(item->GetKuupaev()).toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(loetud, 2);
}

INSTANTIATE_TEST_SUITE_P(
    SetLoadLayouts, ActivityCodesInSetLoads,
    ::testing::Values(
        CodesRead{"UnitsMonth",
                  [](TBOID unit) {
                      const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(unit);
                      const Ref<IObjektiKuuGraafik> kuu = yksus->GetKuuGraafik(2011, 2);
                      return kuu->GetGraafik();
                  }},
        CodesRead{"ContractsMonths",
                  [](TBOID unit) {
                      const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(2011, 2, nullptr);
                      LaeLepinguteKuuGraafikud(lepingud, 2011, 2);
                      return lepingud->itemAs<IBOTooleping>(0)->GetGraafik(2011, 2)->GetGraafik();
                  }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
