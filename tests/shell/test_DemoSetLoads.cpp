// The demo organisation read through the set loads against the same months read on their own: a unit's
// contracts' months of a period read as one set, and a unit's month whose activities and analytics come
// joined to the items' own condition.

#include "DemoRunGlobals.h"
#include "shell/DemoBuild.h"
#include "domain/BOAllyksus.h"
#include "domain/BOPyhad.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooHMeetod.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/BOCache.h"
#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSystemUser.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ObjektiKuuGraafik.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/TootasRegistrites.h"
#include "schedule/YHPSummad.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Reads the demo organisation's schedules twice, through the set loads and object by object, and
// expects the same result both ways. The tests turn each reading into strings of IDs and figures,
// so a mismatch names the contract or item it is in. Where the second reading must not be answered
// from what the first left behind, unusta empties the caches between them. The units come from
// yksused, and each test ends by requiring that something was really compared, so empty data
// cannot pass. The run globals are published once for the whole suite and released before the base
// fixture's own tear-down.
class DemoSetLoads : public DemoDbTest {
public:
    // Hides the base fixture's static function of the same name, so the base set-up runs only
    // because it is called here.
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        publishDemoRunGlobals();
    }
    // Undoes the set-up in reverse order: the globals go while what the base fixture prepared is
    // still there.
    static void TearDownTestSuite()
    {
        releaseDemoRunGlobals();
        DemoDbTest::TearDownTestSuite();
    }

protected:
    // Everything a month reads new to the program, as when a planner opens a grid.
    static void unusta()
    {
        // Gives each listed type a new, empty cache; a type the data manager has no info for is
        // skipped. A type missing from this list stays cached, so when a month starts to read
        // another kind of object, that type has to be added here or the second reading may be
        // served from the first.
        for (const QUuid& type : {IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                                  IBOGrAnalyytika::iid(), IBOTooLiik::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(),
                                  IBOTooHMeetod::iid(), IBOLisatasuItm::iid(), IBOToolepinguKuuNormH::iid()})
            if (TBOOPFInfo* info = dataManager().GetBOOPFInfo(type))
                info->cache = std::make_unique<TRBTBOCache>();
    }

    static QString poo(IPOOSummad* s)
    {
        // The three parts stay apart, so a wrong split shows even when the total agrees. No sum at
        // all gives "-", which differs from a sum of zero, "0:0:0".
        return s ? QStringLiteral("%1:%2:%3").arg(s->GetPaeva()).arg(s->GetOhtu()).arg(s->GetOised()) : QStringLiteral("-");
    }

    // Every sum column of the month and the figures of every month of the period of each contract of the
    // unit, one line a contract; together reads the months as a set first.
    static QStringList grid(TBOID unit, quint16 aasta, quint16 kuu, bool together)
    {
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(aasta, kuu, nullptr);
        // The set load is the only difference between the two modes. Everything below runs the
        // same for both, so a differing line can only come from how the months were loaded.
        if (together)
            LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
        QStringList read;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
            QStringList f{QString::number(l->GetID())};
            const Ref<IKuuGraafikTooleping> kg = l->GetGraafik(aasta, kuu);
            // Walks the columns by casting the index, so the enum's items have to run from 0 to
            // LepinguSummaCount - 1 without gaps.
            for (int s = 0; s < LepinguSummaCount; ++s) {
                const TLepinguSumma v = GetLepinguKuuSumma(kg, static_cast<TLepinguSummaItem>(s));
                // A column without a value gives "-", so it is not taken for one whose value is 0.
                f << (v.Olemas ? QString::number(v.Vaartus) + v.Tekst : QStringLiteral("-"));
            }
            const Ref<IYHPSummad> p = l->GetYHPSummad(encodeDate(aasta, kuu, 1));
            f << QString::number(p->GetPerioodiYletunnid()->GetNorm()) << QString::number(p->GetPerioodiYletunnid()->GetSaldo());
            for (int k = 0; k < p->GetPerioodiPikkus(); ++k) {
                // A month of the period the contract does not reach has no items at all.
                const Ref<IBOList> items = p->GetKuuGraafik(k);
                // A count of -1 marks a month with no list, against 0 for an empty list. The last
                // field packs two day counts into one number: 3 and 12 give 312, which stays
                // unambiguous because a month has fewer than 100 days.
                f << QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
                         .arg(items ? items->GetCount() : -1)
                         .arg(p->GetKuuNormtunnid(k))
                         .arg(poo(p->GetKuuTootunnid(k)))
                         .arg(poo(p->GetKuuPyhadeTunnid(k, {})))
                         .arg(p->GetKuuPyhadeelneLyhendus(k))
                         .arg(p->GetKuuTooseisakuTunnid(k))
                         .arg(p->GetKuuYletunnid(k)->GetSaldo())
                         .arg(p->GetPaeviTool(k))
                         .arg(p->GetPaeviHaige(k) * 100 + p->GetPaeviPuhkusel(k));
            }
            f << poo(kg->GetTootunnid()) << poo(kg->GetPyhadeTootunnid({})) << QString::number(kg->GetPaeviTool());
            read << f.join(u' ');
        }
        return read;
    }

    // An item with its activities and their analytics codes.
    static QString kirjeldus(IBOGraafikuItm* item)
    {
        QStringList f{QString::number(item->GetID()), QString::number(item->GetKuupaev()), QString::number(idOf(item->GetVahetus())),
                      QString::number(idOf(item->GetTooleping()))};
        const Ref<ITegevusteList> tood = item->GetTegevused();
        for (int t = 0; t < tood->GetCount(); ++t) {
            const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(t));
            QStringList koodid;
            const Ref<ITegevuseAnalyytikad> anal = too->GetAnalyytika();
            for (int a = 0; a < anal->GetCount(); ++a)
                koodid << QString::number(idOf(anal->GetKoodid(a)));
            // Activities and codes are written in the order their lists give them, so the same
            // ones in another order count as a difference too.
            f << QStringLiteral("[%1 %2 %3+%4 %5 %6 %7 %8 {%9}]")
                     .arg(too->GetID())
                     .arg(idOf(too->GetTooliik()))
                     .arg(too->GetAlgIntervall())
                     .arg(too->GetKestus())
                     .arg(idOf(too->GetAllyksus()))
                     .arg(idOf(too->GetOsakond()))
                     .arg(idOf(too->GetProjekt()))
                     .arg(idOf(too->GetTasuliik()))
                     .arg(koodid.join(u','));
        }
        return f.join(u' ');
    }

    // The IDs of a list's objects, in list order.
    static QStringList ids(IBOList* list)
    {
        QStringList v;
        // A null list gives the same empty result as a list without items, so comparisons made
        // through this helper treat the two alike.
        for (int i = 0; list && i < list->GetCount(); ++i)
            v << QString::number(list->GetItem(i)->GetID());
        return v;
    }

    // Asks the database directly, so finding the units puts no unit into the caches under test.
    // Inside the body the local vector hides the ids function above.
    static std::vector<TBOID> yksused()
    {
        std::vector<TBOID> ids;
        for (const QString& id : column(QStringLiteral("SELECT UID FROM TAB_Allyksus ORDER BY UID")))
            ids.push_back(id.toLongLong());
        return ids;
    }
};

TEST_F(DemoSetLoads, EveryFigureOfAPeriodReadAsASetIsThatOfItsMonthsReadOnTheirOwn)
{
    const demo::TDemoKuud k = wextest::DemoTestKuud();
    const std::vector<std::pair<int, int>> kuud{{k.eelmineAasta, k.eelmineKuu}, {k.aasta, k.kuu}, {k.jargmineAasta, k.jargmineKuu}};
    int ridu = 0;
    // Every unit is read in three months, each time from emptied caches: first contract by
    // contract, then with the set load. SCOPED_TRACE adds the unit and month to a failure, as the
    // compared lines hold only contract IDs.
    for (TBOID unit : yksused()) {
        for (const auto& [aasta, kuu] : kuud) {
            SCOPED_TRACE(QStringLiteral("unit %1, %2-%3").arg(unit).arg(aasta).arg(kuu).toStdString());
            unusta();
            const QStringList yksHaaval = grid(unit, quint16(aasta), quint16(kuu), false);
            unusta();
            const QStringList koos = grid(unit, quint16(aasta), quint16(kuu), true);
            EXPECT_EQ(koos, yksHaaval);
            ridu += int(koos.size());
        }
    }
    EXPECT_GT(ridu, 0);
}

TEST_F(DemoSetLoads, AUnitsMonthReadsTheActivitiesAndCodesEachItemReadsOnItsOwn)
{
    const demo::TDemoKuud k = wextest::DemoTestKuud();
    int tegevusi = 0;
    for (TBOID unit : yksused()) {
        SCOPED_TRACE(QStringLiteral("unit %1").arg(unit).toStdString());
        unusta();
        const Ref<IObjektiKuuSummad> kg =
            supports<IObjektiKuuSummad>(OPFService->Get<IBOAllyksus>(unit)->GetKuuGraafik(quint16(k.aasta), quint16(k.kuu)));
        const Ref<IBOList> items = kg->GetGraafik();
        QStringList koos;
        // The IDs are kept because the same items are fetched again one at a time once the caches
        // are emptied.
        std::vector<TBOID> ids;
        for (int i = 0; i < items->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
            koos << kirjeldus(item.get());
            ids.push_back(item->GetID());
            tegevusi += item->GetTegevused()->GetCount();
        }
        // Taken before the caches are emptied, as the reference for the month that is read again
        // at the end of the loop.
        const QString summad = poo(kg->GetTootunnid());
        unusta();
        QStringList yksHaaval;
        // Fetched in the order the month listed them, so the two string lists can be compared line
        // by line.
        for (TBOID id : ids)
            yksHaaval << kirjeldus(OPFService->Get<IBOGraafikuItm>(id).get());
        EXPECT_EQ(koos, yksHaaval);
        // The month once more, its items cached and loaded one by one, sums the same minutes.
        const Ref<IObjektiKuuSummad> veelKord =
            supports<IObjektiKuuSummad>(OPFService->Get<IBOAllyksus>(unit)->GetKuuGraafik(quint16(k.aasta), quint16(k.kuu)));
        EXPECT_EQ(poo(veelKord->GetTootunnid()), summad);
    }
    EXPECT_GT(tegevusi, 0);
}

TEST_F(DemoSetLoads, TheItemsAUnitsMonthRunsIntoTheNextAreThoseTheNextMonthReadsAsItsDayZero)
{
    // The month before the demo's first month up to its last: night and 24-hour shifts run over each end.
    const demo::TDemoKuud k = wextest::DemoTestKuud();
    // Months are counted as year * 12 + month - 1, so stepping over a year's end needs no special
    // case. The start is one month before eelmineKuu: for January 2024 it is 2024 * 12 + 1 - 2 =
    // 24287, which reads back as 24287 / 12 = 2023 and 24287 % 12 + 1 = 12, December 2023.
    const int esimene = k.eelmineAasta * 12 + k.eelmineKuu - 2, viimane = k.jargmineAasta * 12 + k.jargmineKuu - 1;
    qsizetype yleKuuPiiri = 0;
    for (TBOID unit : yksused()) {
        for (int m = esimene; m <= viimane; ++m) {
            SCOPED_TRACE(QStringLiteral("unit %1, month %2").arg(unit).arg(m).toStdString());
            unusta();
            const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(unit);
            // The cast to the concrete class is needed for GetJargmisesKuusLoppevadItemid below. A
            // null result ends the whole test at the next line, not just this month.
            const Ref<TObjektiKuuGraafik> kuu = supports<TObjektiKuuGraafik>(yksus->GetKuuGraafik(quint16(m / 12), quint16(m % 12 + 1)));
            ASSERT_TRUE(kuu);
            // Called for its effect alone: the month is read before it is asked for the items that
            // end in the next one.
            kuu->GetGraafik();
            const QStringList aknast = ids(kuu->GetJargmisesKuusLoppevadItemid().get());
            const Ref<IObjektiKuuGraafik> jargmine = yksus->GetKuuGraafik(quint16((m + 1) / 12), quint16((m + 1) % 12 + 1));
            // Day 0 of the next month has to list the same items in the same order. For the last m
            // this reads one month beyond viimane.
            EXPECT_EQ(aknast, ids(jargmine->GetGraafik(quint16(0)).get()));
            yleKuuPiiri += aknast.size();
        }
    }
    EXPECT_GT(yleKuuPiiri, 0);
}

TEST_F(DemoSetLoads, TheNextMonthsFirstDayAMonthShowsIsWhatTheNextMonthReadsAsItsFirstDay)
{
    // Night and 24-hour shifts run over each month's end; a unit's month takes the day out of its own window,
    // a contract's month out of the set that read its months, or reads that day alone.
    const demo::TDemoKuud k = wextest::DemoTestKuud();
    const int esimene = k.eelmineAasta * 12 + k.eelmineKuu - 2, viimane = k.jargmineAasta * 12 + k.jargmineKuu - 1;
    int paevi = 0;
    for (TBOID unit : yksused()) {
        // Stops before viimane, which is read only as the following month, unlike the loop of the
        // test above.
        for (int m = esimene; m < viimane; ++m) {
            const quint16 aasta = quint16(m / 12), kuu = quint16(m % 12 + 1), jAasta = quint16((m + 1) / 12), jKuu = quint16((m + 1) % 12 + 1);
            SCOPED_TRACE(QStringLiteral("unit %1, month %2").arg(unit).arg(m).toStdString());
            unusta();
            const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(unit);
            const QString aknast = ids(yksus->GetKuuGraafik(aasta, kuu)->GetJargmiseKuuEsimesePaevaGraafik().get()).join(u',');
            const Ref<IBOList> lepingud = yksus->GetToolepingud(aasta, kuu, nullptr);
            LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
            QStringList setist;
            std::vector<TBOID> lepinguIds;
            for (int i = 0; i < lepingud->GetCount(); ++i) {
                // One string per contract, empty when the day has no items, so the positions still
                // match the lists built below.
                setist << ids(lepingud->itemAs<IBOTooleping>(i)->GetGraafik(aasta, kuu)->GetJargmiseKuuEsimesePaevaGraafik().get()).join(u',');
                lepinguIds.push_back(lepingud->GetItem(i)->GetID());
            }
            unusta();
            // The unit is fetched again because yksus still holds the object read before the
            // caches were emptied.
            EXPECT_EQ(aknast, ids(OPFService->Get<IBOAllyksus>(unit)->GetKuuGraafik(jAasta, jKuu)->GetGraafik(quint16(1)).get()).join(u','));
            QStringList yksHaaval, yksiPaev;
            for (TBOID id : lepinguIds) {
                const Ref<IBOTooleping> l = OPFService->Get<IBOTooleping>(id);
                // No set load has run since the caches were emptied, so the month has to find the
                // day itself. It is asked before the next line reads the following month, which
                // could otherwise supply the items.
                yksiPaev << ids(l->GetGraafik(aasta, kuu)->GetJargmiseKuuEsimesePaevaGraafik().get()).join(u',');
                yksHaaval << ids(l->GetGraafik(jAasta, jKuu)->GetGraafik(quint16(1)).get()).join(u',');
            }
            EXPECT_EQ(setist, yksHaaval);
            EXPECT_EQ(yksiPaev, yksHaaval);
            // Adds up characters of the joined IDs, not days; the total only has to be above zero.
            paevi += int(yksHaaval.join(QString()).size());
        }
    }
    EXPECT_GT(paevi, 0);
}

TEST_F(DemoSetLoads, TheUnitsAndDepartmentsASetHandsEachMonthAreThoseItReadsOnItsOwn)
{
    // Every version of a contract in the month too: versions from mid-year, activities in other units.
    const demo::TDemoKuud k = wextest::DemoTestKuud();
    const quint16 aasta = quint16(k.aasta), kuu = quint16(k.kuu);
    // Writes contract, units and departments: contract 12 in units 3 and 4 and department 7 gives
    // "12 3,4/7".
    auto registrid = [&](IKuuGraafikTooleping* kg) {
        return QStringLiteral("%1 %2/%3").arg(idOf(kg->GetTooleping())).arg(ids(kg->GetTootasAllyksustes().get()).join(u','), ids(kg->GetTootasOsakondades().get()).join(u','));
    };
    int yksusi = 0;
    for (TBOID unit : yksused()) {
        SCOPED_TRACE(QStringLiteral("unit %1").arg(unit).toStdString());
        unusta();
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(aasta, kuu, nullptr);
        LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
        std::vector<Ref<IKuuGraafikTooleping>> kuud;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IKuuGraafikTooleping> kg = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(aasta, kuu);
            kuud.push_back(kg);
            const Ref<IYHPSummad> summad = kg->GetYHPSummad();
            const int index = summad->GetKuuIndex(aasta, kuu);
            // The month of each contract version is added behind the contract's own, so the set
            // load gets them all in one call.
            for (int v = 0; v < summad->GetKuuLepinguMuudatusi(index); ++v)
                kuud.push_back(summad->GetKuuLepinguMuudatus(index, v));
        }
        LaeTootasRegistrites(kuud);
        QStringList koos;
        std::vector<TBOID> lepinguIds;
        for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
            koos << registrid(kg.get());
            // For a version this is the ID of the contract its month belongs to, and the second
            // reading fetches that contract by it.
            lepinguIds.push_back(idOf(kg->GetTooleping()));
        }
        // Lets go of the months filled by the set load before the same ones are read afresh.
        kuud.clear();
        unusta();
        QStringList yksHaaval;
        for (TBOID id : lepinguIds)
            yksHaaval << registrid(OPFService->Get<IBOTooleping>(id)->GetGraafik(aasta, kuu).get());
        EXPECT_EQ(koos, yksHaaval);
        // Counts lines such as "12 3/7", with a single unit and at least one department. Neither
        // "12 3,4/7" nor "12 3/" matches, which is enough for a check that only asks for more than
        // zero.
        yksusi += int(koos.filter(QRegularExpression(QStringLiteral(" \\d+/\\d"))).size());
    }
    EXPECT_GT(yksusi, 0);  // months that name a unit and a department
}

}  // namespace
