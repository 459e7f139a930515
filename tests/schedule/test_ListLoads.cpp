// Lists whose every item is read come with their items' columns: what they cost does not grow with their length.

#include "TracedItemFixture.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// A reference, not a copy: clearing it empties the very list the statements are recorded into.
QStringList& traced = wextest::tracedStatements();

// Each test counts the statements of the same work over a small and a larger set and compares the
// two counts, never a fixed number. A query more or less for both sizes passes; one more per item
// does not.
class ListLoads : public TracedItemDb {
protected:
    // Everything new to the program, as when a window opens.
    static void unusta()
    {
        unustaTyybid({IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(), IBOAmet::iid(), IBOOsakond::iid(),
                      IBOVahetus::iid(), IBOVahetuseLiik::iid(), IBOTooHMeetod::iid()});
    }

    // The statements the work ran on objects new to the program.
    template <class Work>
    static qsizetype kulu(Work work)
    {
        // Building the data leaves objects loaded, which would hide their reads, so they are
        // forgotten first. The trace is cleared after that, so it holds the work's statements
        // alone.
        unusta();
        traced.clear();
        work();
        return traced.size();
    }

    // An employee's chain of n versions, one a month from January 2010, the last one open; the first one's ID.
    static TBOID ahel(int n)
    {
        static int jrk = 0;
        const QString key = QStringLiteral("Ahel%1").arg(++jrk);
        const Ref<IBOTooline> t = tooline(key);
        const Ref<IBOAllyksus> a = allyksus(key);
        const Ref<IBOAmet> am = amet(key);
        Ref<IBOTooleping> eelmine;
        TBOID esimene = 0;
        for (int k = 1; k <= n; ++k) {
            // The loop counter is also the month, so n may not pass 12. For n = 2 the versions run
            // 1 to 31 January and from 1 February with no end.
            Ref<IBOTooleping> l = leping(t, a, am, d(2010, k, 1), k < n ? d(2010, k, daysInMonth(2010, k)) : EmptyDate);
            // The first version gets a null predecessor. Each one is saved before the next refers
            // to it.
            l->SetEelmineVersioon(eelmine);
            l->Save();
            if (!esimene)
                esimene = l->GetID();
            eelmine = l;
        }
        return esimene;
    }

    // A department with n contracts from 2010; its ID.
    static TBOID osakonnaga(int n)
    {
        static int jrk = 0;
        const QString key = QStringLiteral("Osak%1").arg(++jrk);
        const Ref<IBOOsakond> o = osakond(key);
        for (int k = 0; k < n; ++k)
            isik(key + QString::number(k), o);
        return o->GetID();
    }
};

TEST_F(ListLoads, AVersionChainCostsTheSameForAnyLength)
{
    const TBOID lyhike = ahel(2), pikk = ahel(7);
    TDateTime kuni = 0;
    int arv = 0;
    const auto walk = [&](TBOID id) {
        // Fetched by ID inside the counted work, so the contract's own load is part of the cost.
        // The walk starts at the oldest version and has to reach the last one to find the open
        // end.
        const Ref<IBOTooleping> l = OPFService->Get<IBOTooleping>(id);
        kuni = l->GetLepingKuni();
        arv = l->VersioonideArv();
    };
    const qsizetype lyhikeseKulu = kulu([&] { walk(lyhike); });
    EXPECT_EQ(kuni, EmptyDate);
    EXPECT_EQ(arv, 2);
    const qsizetype pikaKulu = kulu([&] { walk(pikk); });
    EXPECT_EQ(kuni, EmptyDate);
    EXPECT_EQ(arv, 7);
    // On failure the trace still holds the longer chain's statements, since the last count was its
    // own.
    EXPECT_EQ(pikaKulu, lyhikeseKulu) << traced.join(u'\n').toStdString();
}

TEST_F(ListLoads, ADepartmentsMonthContractsCostTheSameForAnyNumber)
{
    const TBOID vaike = osakonnaga(1), suur = osakonnaga(6);
    const auto loe = [](TBOID id) {
        const Ref<IBOList> lepingud = OPFService->Get<IBOOsakond>(id)->GetToolepingud(2010, 3, nullptr);
        double koormus = 0;
        // Reading a field of each contract makes its columns needed; merely counting the list
        // could miss a load per item. With a workload of 1 each, the sum also proves that all were
        // read.
        for (int i = 0; i < lepingud->GetCount(); ++i)
            koormus += lepingud->itemAs<IBOTooleping>(i)->GetKoormus().toDouble();
        return koormus;
    };
    double koormus = 0;
    const qsizetype vaikeseKulu = kulu([&] { koormus = loe(vaike); });
    EXPECT_EQ(koormus, 1);
    const qsizetype suureKulu = kulu([&] { koormus = loe(suur); });
    EXPECT_EQ(koormus, 6);
    EXPECT_EQ(suureKulu, vaikeseKulu) << traced.join(u'\n').toStdString();
}

TEST_F(ListLoads, AUnitsShiftsCostTheSameHoweverManyThereAre)
{
    const TBOID yksus = allyksus(QStringLiteral("Vahetused"))->GetID();
    const auto loe = [&] {
        const Ref<IBOList> vahetused = OPFService->Get<IBOAllyksus>(yksus)->GetVahetused();
        QStringList nimed;
        for (int i = 0; i < vahetused->GetCount(); ++i)
            nimed << vahetused->itemAs<IBOVahetus>(i)->GetName();
        return nimed;
    };
    // Ensures the first count is not taken over an empty list. Other shifts may already be stored,
    // so the test checks only that the list grows by four.
    vahetus(vhlToopaev, 480, 480);
    QStringList nimed;
    const qsizetype enne = kulu([&] { nimed = loe(); });
    const qsizetype arv = nimed.size();
    for (int k = 0; k < 4; ++k)
        vahetus(vhlToopaev, 480 + k, 60);
    const qsizetype parast = kulu([&] { nimed = loe(); });
    EXPECT_EQ(nimed.size(), arv + 4);
    EXPECT_EQ(parast, enne) << traced.join(u'\n').toStdString();
}

}  // namespace
