// The lists that ask something of each of their contracts (a project's minutes, a view filter's shifts, a
// user's contract filter, the overlap check of a composition) read it for the whole list at once: the
// statements do not grow with the number of contracts, and the answers are those of a contract asked alone.

#include "TracedItemFixture.h"
#include "FilterFixture.h"

#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/IScheduleOwner.h"
#include "opf/cBOList.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOFilterTL.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/POOSummad.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

QStringList& traced = wextest::tracedStatements();

class ListSetLoads : public TracedItemDb {
protected:
    void SetUp() override { CurrentSysUser = kasutaja(); }
    void TearDown() override { CurrentSysUser.reset(); }

    // A user who sees every unit, with the contract filter given (none: no filter).
    static Ref<TSystemUser> kasutaja(const QByteArray& filter = QByteArray())
    {
        Ref<TSystemUser> u = newBO<TSystemUser>();
        u->SetLPKAllyksused(lpkAll);
        u->SetLPKOsakonnad(lpkNone);
        if (!filter.isEmpty())
            u->SetTLFDef(filter);
        return u;
    }

    // Everything new to the program, as when a planner opens a list; only the schedule items when the work
    // holds the rest.
    static void unusta(bool koik = true)
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOGrAnalyytika::iid()});
        if (koik)
            unustaTyybid({IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(), IBOTooLiik::iid(), IBOVahetus::iid(),
                          IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOLisatasuItm::iid()});
    }

    static QString key(const char* prefix)
    {
        static int jrk = 0;
        return QString::fromLatin1(prefix) + QString::number(++jrk);
    }

    // The statements of each run of work over each size, and whether every size cost the same.
    static void expectSameCount(const std::vector<std::function<void()>>& runs, bool koik = true)
    {
        QList<qsizetype> counts;
        QStringList texts;
        for (const auto& run : runs) {
            unusta(koik);
            traced.clear();
            run();
            counts << traced.size();
            texts << traced.join(u'\n');
        }
        for (qsizetype i = 1; i < counts.size(); ++i)
            EXPECT_EQ(counts[i], counts[0]) << "size " << i << ":\n" << texts[i].toStdString() << "\n--- size 0:\n"
                                            << texts[0].toStdString();
    }

    static std::vector<TBOID> ids(IBOList* list)
    {
        std::vector<TBOID> v;
        for (int i = 0; i < list->GetCount(); ++i)
            v.push_back(list->GetItem(i)->GetID());
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(ListSetLoads, AProjectsMinutesReadItsContractsMonthsAsOneSet)
{
    // n contracts that each worked an hour on the project in March 2011, each on its own shift.
    const auto projektiga = [&](int n) {
        const QString k = key("LSP");
        const Ref<IBOProjekt> p = projekt(k, d(2011, 1, 1));
        const Ref<IBOAllyksus> u = allyksus(k);
        for (int i = 0; i < n; ++i) {
            const Ref<IBOTooleping> l = lepingUksuses(u, k + QString::number(i));
            const Ref<IBOGraafikuItm> it = item(l, vahetus(vhlToopaev, 480, 480), d(2011, 3, i + 1));
            tegevus(it, tlkVaikimisi, 60, 60)->SetProjekt(p);
            it->Save();
        }
        return p;
    };
    projektiga(1)->GetTootunnid(2011, 3, false);  // the run's own lookups, once a run
    const Ref<IBOProjekt> kaks = projektiga(2);
    const Ref<IBOProjekt> kuus = projektiga(6);
    qint32 minutid[2] = {0, 0};
    expectSameCount({[&] { minutid[0] = kaks->GetTootunnid(2011, 3, false)->GetKokku(); },
                     [&] { minutid[1] = kuus->GetTootunnid(2011, 3, false)->GetKokku(); }});
    EXPECT_EQ(minutid[0], 2 * 60);
    EXPECT_EQ(minutid[1], 6 * 60);
}

TEST_F(ListSetLoads, AViewFiltersShiftsInUseReadTheContractsMonthsAsOneSet)
{
    // A unit of n contracts, each with an item of March 2011 on a shift of its own.
    const auto yksusega = [&](int n, std::vector<TBOID>& vahetused) {
        const QString k = key("LSV");
        const Ref<IBOAllyksus> u = allyksus(k);
        for (int i = 0; i < n; ++i) {
            const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
            vahetused.push_back(v->GetID());
            item(lepingUksuses(u, k + QString::number(i)), v, d(2011, 3, i + 1))->Save();
        }
        return withCondition<TBOFilter>(cond(fioTooleping, fipAllyksus, foEqual, Ref<IBOBase>(u)));
    };
    std::vector<TBOID> v1, v2, v6;
    yksusega(1, v1)->GetVahetusedKasutusel(2011, 3);
    const Ref<TBOFilter> kaks = yksusega(2, v2);
    const Ref<TBOFilter> kuus = yksusega(6, v6);
    std::vector<TBOID> leitud[2];
    expectSameCount({[&] { leitud[0] = ids(kaks->GetVahetusedKasutusel(2011, 3)); },
                     [&] { leitud[1] = ids(kuus->GetVahetusedKasutusel(2011, 3)); }});
    std::sort(v2.begin(), v2.end());
    std::sort(v6.begin(), v6.end());
    EXPECT_EQ(leitud[0], v2);
    EXPECT_EQ(leitud[1], v6);
}

// The cell menus ask the unit's month for the shifts used lately kind by kind: one read of every kind serves
// them all, each answer that of the unit asked for those kinds, until the month's schedule changes.
TEST_F(ListSetLoads, AUnitsMonthReadsTheShiftsUsedLatelyOnceForEveryKind)
{
    const QString k = key("LSK");
    const Ref<IBOAllyksus> u = allyksus(k);
    const Ref<IBOTooleping> l = lepingUksuses(u, k);
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> vahetus7 = vahetus(vhlToovahetus, 1200, 600);
    item(l, paev, d(2011, 2, 20))->Save();      // inside the 60 days before 31 March
    item(l, vahetus7, d(2011, 3, 10))->Save();
    item(l, vahetus(vhlToopaev, 420, 480), d(2011, 1, 20))->Save();  // before them
    const Ref<IObjektiKuuGraafik> kuu = supports<IScheduleOwner>(u.get())->GetKuuGraafik(2011, 3);
    const QList<QList<TBOID>> kinds = {{vhlToopaev}, {vhlToovahetus}, {}, {vhlToopaev, vhlToovahetus}, {vhlPuhkus}};
    const auto fromMonth = [&] {
        QStringList answers;
        for (const QList<TBOID>& liigid : kinds)
            answers << idTekst(kuu->GetVahetusedKasutusel(60, liigid).get());
        return answers;
    };
    QStringList fromUnit;
    for (const QList<TBOID>& liigid : kinds)
        fromUnit << idTekst(u->GetVahetusedKasutusel(2011, 3, 60, liigid).get());
    const QString p = QString::number(paev->GetID()), v = QString::number(vahetus7->GetID());
    EXPECT_EQ(fromUnit, (QStringList{p, v, p + u',' + v, p + u',' + v, QString()}));

    traced.clear();
    EXPECT_EQ(fromMonth(), fromUnit);
    EXPECT_EQ(traced.filter(QStringLiteral("AllyksusesKasutatudVahetused")).size(), 1) << traced.join(u'\n').toStdString();
    traced.clear();
    EXPECT_EQ(fromMonth(), fromUnit);
    EXPECT_EQ(traced.filter(QStringLiteral("AllyksusesKasutatudVahetused")).size(), 0);

    // A change of the month's schedule is read again.
    const Ref<IBOVahetus> uus = vahetus(vhlToopaev, 360, 480);
    item(l, uus, d(2011, 3, 11))->Save();
    kuu->GraafikMuutus(11);
    traced.clear();
    EXPECT_EQ(idTekst(kuu->GetVahetusedKasutusel(60, {vhlToopaev}).get()), p + u',' + QString::number(uus->GetID()));
    EXPECT_EQ(traced.filter(QStringLiteral("AllyksusesKasutatudVahetused")).size(), 1);
}

TEST_F(ListSetLoads, AUsersContractFilterReadsAttributesAndMonthsForTheWholeList)
{
    // A unit of n contracts: every other one holds the attribute, every third one has no item with the
    // default activity in March 2011 (an item without activities instead).
    const Ref<IBOTLTunnus> tunnus = OPFService->CreateNew<IBOTLTunnus>();
    tunnus->SetName(key("LST"));
    tunnus->Save();
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const auto yksusega = [&](int n) {
        const QString k = key("LSU");
        const Ref<IBOAllyksus> u = allyksus(k);
        for (int i = 0; i < n; ++i) {
            const Ref<IBOTooleping> l = lepingUksuses(u, k + QString::number(i));
            if (i % 2 == 0) {
                l->GetTunnused()->LisaTunnus(tunnus);
                l->Save();
            }
            const Ref<IBOGraafikuItm> it = item(l, v, d(2011, 3, i + 1));
            if (i % 3 != 0)
                tegevus(it, tlkVaikimisi, 0, 60);
            it->Save();
        }
        return u->GetID();
    };
    const auto lepingud = [](TBOID u) { return OPFService->Get<IBOAllyksus>(u)->GetToolepingud(2011, 3, nullptr); };
    const auto filter = [&](TQFIOperation op) {
        std::vector<TFilterItemInfo> items;
        items.push_back(cond(fioTooleping, fipTLTunnus, op, op == foEqual || op == foNotEq ? Ref<IBOBase>(tunnus) : Ref<IBOBase>()));
        items.push_back(onActivities(fioTooleping, fipLeidubToo,
                                     cond(fioTegevus, fipTooliik, foEqual, Ref<IBOBase>(OPFService->Get<IBOTooLiik>(tlkVaikimisi)))));
        return WriteFilterTree(flat(foAND, std::move(items)));
    };
    const TBOID one = yksusega(1);
    kasutaja(filter(foEqual))->RemoveNonMatchingItems(lepingud(one), 2011, 3);  // the run's own lookups
    const TBOID three = yksusega(3);
    const TBOID nine = yksusega(9);
    // A user made after the caches went, as one who logs in: what a filter holds is read before.
    std::vector<TBOID> jaab[2];
    expectSameCount({[&] {
                         const Ref<IBOList> l = lepingud(three);
                         kasutaja(filter(foEqual))->RemoveNonMatchingItems(l, 2011, 3);
                         jaab[0] = ids(l);
                     },
                     [&] {
                         const Ref<IBOList> l = lepingud(nine);
                         kasutaja(filter(foEqual))->RemoveNonMatchingItems(l, 2011, 3);
                         jaab[1] = ids(l);
                     }});
    EXPECT_EQ(jaab[0].size(), 1u);  // contract 2
    EXPECT_EQ(jaab[1].size(), 3u);  // contracts 2, 4 and 8

    // The plan state is the months' too: no plan approved, every contract stays.
    const QByteArray plaanita = WriteFilterTree(flat(foAND, [] {
        std::vector<TFilterItemInfo> items;
        items.push_back(cond(fioTooleping, fipGrPlaan, foNULL));
        return items;
    }()));
    expectSameCount({[&] {
                         const Ref<IBOList> l = lepingud(three);
                         kasutaja(plaanita)->RemoveNonMatchingItems(l, 2011, 3);
                         jaab[0] = ids(l);
                     },
                     [&] {
                         const Ref<IBOList> l = lepingud(nine);
                         kasutaja(plaanita)->RemoveNonMatchingItems(l, 2011, 3);
                         jaab[1] = ids(l);
                     }});
    EXPECT_EQ(jaab[0].size(), 3u);
    EXPECT_EQ(jaab[1].size(), 9u);

    // Each operation on the attribute keeps the contracts that pass when asked one by one.
    for (TQFIOperation op : {foEqual, foNotEq, foNULL, foNotNULL}) {
        SCOPED_TRACE(FilterItemOpName(op).toStdString());
        const Ref<TSystemUser> u = kasutaja(filter(op));
        const Ref<IBOList> list = lepingud(nine);
        std::vector<TBOID> yksHaaval;
        for (int i = 0; i < list->GetCount(); ++i)
            if (u->VoibNahaToolepingut(list->itemAs<IBOTooleping>(i), 2011, 3))
                yksHaaval.push_back(list->GetItem(i)->GetID());
        std::sort(yksHaaval.begin(), yksHaaval.end());
        unusta();
        const Ref<IBOList> hulgana = lepingud(nine);
        kasutaja(filter(op))->RemoveNonMatchingItems(hulgana, 2011, 3);
        EXPECT_EQ(ids(hulgana), yksHaaval);
        EXPECT_FALSE(yksHaaval.empty());
    }
}

TEST_F(ListSetLoads, ACompositionChecksAllItsWorkersItemsInOneRead)
{
    // n workers, each with a stored item two days before the request; the last one also on its first day,
    // where the request's shift overlaps it. The request holds its workers' contracts.
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const auto koostamine = [&](int n, QString& kattuv) {
        const Ref<TBOGraafikuKoostamine> k = TBOGraafikuKoostamine::Create(d(2012, 5, 10), d(2012, 5, 12));
        for (int i = 0; i < n; ++i) {
            const Ref<IBOTooleping> l = isik(key("LSK"));
            item(l, v, d(2012, 5, 8))->Save();
            if (i == n - 1) {
                item(l, v, d(2012, 5, 10))->Save();
                kattuv = l->Description();
            }
            k->LisaTooline(l);
        }
        for (int p = 0; p < 3; ++p) {
            const Ref<TBOGraafikuKoostamisePaev> paev = newBO<TBOGraafikuKoostamisePaev>();
            paev->SetVahetus(v);
            paev->SetKuupaev(d(2012, 5, 10) + p);
            k->SetKuupaev(d(2012, 5, 10) + p, paev.get());
        }
        return k;
    };
    QString k1, k2, k6;
    messageOf<EBOValidateError>([&] { koostamine(1, k1)->Validate(); });
    const Ref<TBOGraafikuKoostamine> kaks = koostamine(2, k2);
    const Ref<TBOGraafikuKoostamine> kuus = koostamine(6, k6);
    QString vead[2];
    expectSameCount({[&] { vead[0] = messageOf<EBOValidateError>([&] { kaks->Validate(); }); },
                     [&] { vead[1] = messageOf<EBOValidateError>([&] { kuus->Validate(); }); }},
                    false);
    const QString teade = QStringLiteral("Töölisel \"%1\" on juba kuupäeval 10.05.2012 lisatava vahetusega \"%2\" kattuv vahetus!");
    EXPECT_EQ(vead[0], teade.arg(k2, v->Description()));
    EXPECT_EQ(vead[1], teade.arg(k6, v->Description()));
}

TEST_F(ListSetLoads, AProjectsListsReadTheirMembersInOneStatementEach)
{
    // n sub-projects and n contracts of the project's own in March 2011.
    const auto projektiga = [&](int n) {
        const QString k = key("LSA");
        const Ref<IBOProjekt> p = projekt(k, d(2011, 1, 1));
        const Ref<IBOAllyksus> u = allyksus(k);
        for (int i = 0; i < n; ++i) {
            const Ref<IBOProjekt> alam = projekt(k + QStringLiteral("a") + QString::number(i), d(2011, 1, 1));
            alam->SetProjekt(p);
            alam->Save();
            const Ref<IBOTooleping> l = lepingUksuses(u, k + QString::number(i));
            l->SetProjekt(p);
            l->Save();
        }
        return p->GetID();
    };
    // Every list of the project, with a field of each member read.
    const auto loe = [](TBOID id, QStringList& read) {
        unustaTyybid({IBOProjekt::iid()});
        const Ref<IBOProjekt> p = OPFService->Get<IBOProjekt>(id);
        for (const Ref<IBOList>& list : {p->GetAlamprojektid(), p->GetProjektiToolepingud(2011, 3), p->GetToolepingud(2011, 3, nullptr)})
            for (int i = 0; i < list->GetCount(); ++i)
                read << list->GetItem(i)->Description();
    };
    const TBOID kaks = projektiga(2);
    const TBOID viis = projektiga(5);
    QStringList read[2];
    expectSameCount({[&] { loe(kaks, read[0]); }, [&] { loe(viis, read[1]); }});
    EXPECT_EQ(read[0].size(), 2 * 3);
    EXPECT_EQ(read[1].size(), 5 * 3);
}

}  // namespace
