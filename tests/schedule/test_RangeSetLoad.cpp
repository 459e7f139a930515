// The months of a unit's contracts over a range of months read together: every figure equals the one of the
// month read on its own, the range's months read nothing more afterwards, and the statements do not grow with
// the number of contracts.

#include "TracedItemFixture.h"

#include "domain/BOTooHMeetod.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOLisatasu.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QStringList& traced = wextest::tracedStatements();

// Month numbers year * 12 + month - 1.
int kuuNr(int aasta, int kuu) { return aasta * 12 + kuu - 1; }

class RangeSetLoad : public TracedItemDb {
protected:
    // A unit of n contracts whose overtime periods are in turn one, three and four months from January, so a
    // range of November to February cuts the periods October-December and January-March, or September-December
    // and January-April, in the middle. Each contract has a day shift on 12 October, 5 November and 14 February, a night shift
    // from 31 December 22:00 into the new year with downtime after midnight, a day shift on 10 March, and
    // extra pays on 15 December, 20 January (two) and 5 March.
    static TBOID yksus(int n)
    {
        static int jrk = 0;
        const QString key = QStringLiteral("R%1").arg(++jrk);
        const Ref<IBOAllyksus> u = allyksus(key);
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        const Ref<IBOVahetus> oo = vahetus(7, 1320, 480);
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Lisatasu ") + key);
        liik->Save();
        for (int k = 0; k < n; ++k) {
            Ref<IBOTooleping> l = lepingUksuses(u, key + QString::number(k), TBOID(k % 3 + 1));
            l->SetYleHPeriood(k % 3 == 0 ? 1 : k % 3 == 1 ? 3 : 4);
            l->SetYleHPerAlgKuu(1);
            l->Save();
            for (const TDateTime paevaks : {d(2010, 10, 12), d(2010, 11, 5), d(2011, 2, 14), d(2011, 3, 10)})
                item(l, paev, paevaks)->Save();
            Ref<IBOGraafikuItm> i = item(l, oo, d(2010, 12, 31));
            tegevus(i, tlkTooseisak, 180, 90);
            i->Save();
            int sent = 1000 + k;
            for (const TDateTime paevaks : {d(2010, 12, 15), d(2011, 1, 20), d(2011, 1, 20), d(2011, 3, 5)}) {
                Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
                t->SetTooleping(l);
                t->SetKuupaev(paevaks);
                t->SetLisatasu(liik);
                t->SetSumma(Currency::fromRaw(qint64(sent += 250) * 100));
                t->Save();
            }
        }
        return u->GetID();
    }

    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOGrAnalyytika::iid(), IBOTooLiik::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(),
                      IBOTooHMeetod::iid(), IBOLisatasuItm::iid()});
    }

    static Ref<IBOList> lepingud(TBOID unit) { return OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(2010, 11, nullptr); }

    // Every sum column and the item count of the contract's month, and its period's balance.
    static QString kuu(IBOTooleping* l, int m)
    {
        const auto aasta = quint16(m / 12), k = quint16(m % 12 + 1);
        const Ref<IKuuGraafikTooleping> kg = l->GetGraafik(aasta, k);
        QStringList f{QStringLiteral("%1 %2-%3 items %4").arg(l->GetID()).arg(aasta).arg(k).arg(kg->GetGraafik()->GetCount())};
        for (int s = 0; s < LepinguSummaCount; ++s) {
            const TLepinguSumma v = GetLepinguKuuSumma(kg, static_cast<TLepinguSummaItem>(s));
            f << (v.Olemas ? QString::number(v.Vaartus) + v.Tekst : QStringLiteral("-"));
        }
        f << QString::number(l->GetYHPSummad(encodeDate(aasta, k, 1))->GetPerioodiYletunnid()->GetSaldo());
        return f.join(u' ');
    }
};

TEST_F(RangeSetLoad, FiguresEqualThoseOfEachMonthReadOnItsOwn)
{
    struct Case {
        const char* name;
        int alates, kuni;
    };
    const TBOID u = yksus(6);
    // The run's own lookups (calendar years, month parameters, shift kinds) are read once a run.
    LaeLepinguteKuuGraafikud(lepingud(u), 2010, 10, 2011, 4);
    for (const Case& c : {Case{"over the year end, cutting both periods", kuuNr(2010, 11), kuuNr(2011, 2)},
                          Case{"one month", kuuNr(2011, 1), kuuNr(2011, 1)},
                          Case{"ending on a period's last month", kuuNr(2010, 10), kuuNr(2010, 12)}}) {
        SCOPED_TRACE(c.name);
        // Each month of the range alone, everything new before it.
        QStringList yksHaaval;
        for (int i = 0; i < lepingud(u)->GetCount(); ++i)
            for (int m = c.alates; m <= c.kuni; ++m) {
                unusta();
                const Ref<IBOTooleping> l = lepingud(u)->itemAs<IBOTooleping>(i);
                yksHaaval << kuu(l.get(), m);
            }
        unusta();
        const Ref<IBOList> list = lepingud(u);
        LaeLepinguteKuuGraafikud(list, quint16(c.alates / 12), quint16(c.alates % 12 + 1), quint16(c.kuni / 12),
                                 quint16(c.kuni % 12 + 1));
        traced.clear();
        QStringList koos;
        for (int i = 0; i < list->GetCount(); ++i)
            for (int m = c.alates; m <= c.kuni; ++m)
                koos << kuu(list->itemAs<IBOTooleping>(i).get(), m);
        EXPECT_EQ(traced.size(), 0) << traced.join(u'\n').toStdString();
        ASSERT_EQ(koos.size(), 6 * (c.kuni - c.alates + 1));
        EXPECT_EQ(koos, yksHaaval);
    }
}

// The months a contract already holds stay with it: its window, first opened on March, is widened to the
// range from October, and the months it had read move into their slots.
TEST_F(RangeSetLoad, AContractKeepsTheRangeItAlreadyHeldAMonthOf)
{
    const TBOID u = yksus(3);
    // The run's own lookups of the range's years and months.
    const TBOID soojaks = yksus(3);
    unusta();
    const Ref<IBOList> enne = lepingud(soojaks);
    LaeLepinguteKuuGraafikud(enne, 2010, 10, 2011, 3);
    for (int i = 0; i < enne->GetCount(); ++i)
        for (int m = kuuNr(2010, 10); m <= kuuNr(2011, 3); ++m)
            kuu(enne->itemAs<IBOTooleping>(i).get(), m);
    const Ref<IBOList> list = lepingud(u);
    std::vector<Ref<IKuuGraafikTooleping>> marts;
    for (int i = 0; i < list->GetCount(); ++i) {
        marts.push_back(list->itemAs<IBOTooleping>(i)->GetGraafik(2011, 3));
        marts.back()->GetGraafik()->GetCount();
    }
    LaeLepinguteKuuGraafikud(list, 2010, 10, 2011, 3);
    traced.clear();
    for (int i = 0; i < list->GetCount(); ++i) {
        const Ref<IBOTooleping> l = list->itemAs<IBOTooleping>(i);
        // March read on its own stays the month the contract holds (its sums, and with them its period's
        // balance, read themselves as before); the months of the periods before it read nothing.
        EXPECT_EQ(l->GetGraafik(2011, 3).get(), marts[size_t(i)].get());
        for (int m = kuuNr(2010, 10); m < kuuNr(2011, 1); ++m)
            kuu(l.get(), m);
    }
    EXPECT_EQ(traced.size(), 0) << traced.join(u'\n').toStdString();
}

TEST_F(RangeSetLoad, StatementsAreTheSameForTenAndAHundredContracts)
{
    const TBOID kymme = yksus(10);
    const TBOID sada = yksus(100);
    // The warm-up reads the months too, so the calendar's years and month parameters are cached before either count.
    const Ref<IBOList> soojendus = lepingud(yksus(1));
    LaeLepinguteKuuGraafikud(soojendus, 2010, 11, 2011, 2);
    for (int i = 0; i < soojendus->GetCount(); ++i)
        for (int m = kuuNr(2010, 11); m <= kuuNr(2011, 2); ++m)
            kuu(soojendus->itemAs<IBOTooleping>(i).get(), m);
    QList<qsizetype> counts;
    QStringList texts;
    for (const TBOID u : {kymme, sada}) {
        unusta();
        traced.clear();
        const Ref<IBOList> list = lepingud(u);
        LaeLepinguteKuuGraafikud(list, 2010, 11, 2011, 2);
        for (int i = 0; i < list->GetCount(); ++i)
            for (int m = kuuNr(2010, 11); m <= kuuNr(2011, 2); ++m)
                kuu(list->itemAs<IBOTooleping>(i).get(), m);
        counts << traced.size();
        texts << traced.join(u'\n');
    }
    EXPECT_EQ(counts[1], counts[0]) << texts[1].toStdString() << "\n--- 10 contracts:\n" << texts[0].toStdString();
}

}  // namespace
