// A contract version's month schedules and overtime-period sums against the database: which schedule object a
// month gets (window, spare slot), which schedules hear of a change, the period-sum cache, the month shortcuts,
// the stored month norm, the existence and free-time queries, and the period balance across versions.

#include "ItemFixture.h"

#include "domain/BOTooHMeetod.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/cTLAnalyys.h"
#include "schedule/cYHPSummad.h"

#include <gtest/gtest.h>

using namespace wextest;

class ContractPeriods : public ItemDb {
protected:
    // A stored contract of a new employee with the period length and start month, norm kind and method.
    static Ref<IBOTooleping> lepingPerioodiga(const QString& key, TDateTime alates, int periood, quint16 algKuu,
                                              TNormtundideLiik nhl = nhlGraafik, int normpaev = 480, TBOID meetod = 4)
    {
        Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), alates);
        l->SetYleHPeriood(periood);
        l->SetYleHPerAlgKuu(algKuu);
        l->SetNormHLiik(nhl);
        l->SetNormpaevaH(normpaev);
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(meetod));
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    // A new version of the contract from the date on, with what muuda changes; the previous one ends the day
    // before.
    static Ref<IBOTooleping> uusVersioon(IBOTooleping* eelmine, TDateTime alates,
                                         const std::function<void(IBOTooleping*)>& muuda = {})
    {
        eelmine->SetKuni(alates - 1);
        eelmine->Save();
        Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
        l->Clone(eelmine);
        l->SetAlates(alates);
        l->SetKuni(EmptyDate);
        l->SetEelmineVersioon(eelmine);
        if (muuda)
            muuda(l);
        l->Save();
        const Ref<IBOTooleping> uus = OPFService->Get<IBOTooleping>(l->GetID());
        eelmine->GetTooline()->Refresh();
        return uus;
    }

    static Ref<IBOGraafikuItm> salvesta(IBOTooleping* l, IBOVahetus* v, TDateTime kuupaev)
    {
        Ref<IBOGraafikuItm> i = item(l, v, kuupaev);
        i->Save();
        return i;
    }

    static QString viga(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

TEST_F(ContractPeriods, TheWindowHoldsThePreviousAndTheFirstAskedPeriodAndOneSpareMonth)
{
    // Three-month periods from January; the first month asked for is May 2010 (period April..June).
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("W1"), d(2009, 1, 1), 3, 1);
    const Ref<IKuuGraafikTooleping> mai = l->GetGraafik(2010, 5);
    EXPECT_EQ(mai->GetAasta(), 2010);
    EXPECT_EQ(mai->GetKuu(), 5);
    EXPECT_EQ(mai->GetTooleping()->GetID(), l->GetID());

    std::vector<Ref<IKuuGraafikTooleping>> aken;
    for (quint16 k = 1; k <= 6; ++k)
        aken.push_back(l->GetGraafik(2010, k));
    EXPECT_EQ(aken[4], mai);

    // December 2009 lies before the window: the spare slot keeps it while nothing else outside is asked for.
    const Ref<IKuuGraafikTooleping> detsember = l->GetGraafik(2009, 12);
    EXPECT_EQ(l->GetGraafik(2009, 12), detsember);
    // November 2009 takes the spare slot: December is built again.
    const Ref<IKuuGraafikTooleping> november = l->GetGraafik(2009, 11);
    EXPECT_EQ(november->GetKuu(), 11);
    EXPECT_NE(l->GetGraafik(2009, 12), detsember);
    // July 2010 is outside too.
    const Ref<IKuuGraafikTooleping> juuli = l->GetGraafik(2010, 7);
    EXPECT_NE(l->GetGraafik(2009, 11), november);
    EXPECT_NE(l->GetGraafik(2010, 7), juuli);

    // The window's months never moved; the owner interface hands out the same objects.
    for (quint16 k = 1; k <= 6; ++k) {
        EXPECT_EQ(l->GetGraafik(2010, k), aken[k - 1]) << k;
        EXPECT_EQ(supports<IScheduleOwner>(l.get())->GetKuuGraafik(2010, k).get(),
                  static_cast<IObjektiKuuGraafik*>(aken[k - 1].get()));
    }

    // A refresh drops the window; the next call builds a new one.
    l->Refresh();
    EXPECT_NE(l->GetGraafik(2010, 5), mai);
}

TEST_F(ContractPeriods, AOneMonthPeriodWindowHoldsTheMonthAskedAndTheOneBefore)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("W2"), d(2009, 1, 1), 1, 1);
    const Ref<IKuuGraafikTooleping> mai = l->GetGraafik(2010, 5);
    const Ref<IKuuGraafikTooleping> aprill = l->GetGraafik(2010, 4);
    const Ref<IKuuGraafikTooleping> juuni = l->GetGraafik(2010, 6);
    const Ref<IKuuGraafikTooleping> marts = l->GetGraafik(2010, 3);
    EXPECT_EQ(l->GetGraafik(2010, 5), mai);
    EXPECT_EQ(l->GetGraafik(2010, 4), aprill);
    EXPECT_NE(l->GetGraafik(2010, 6), juuni);  // June and March share the spare slot
    EXPECT_NE(l->GetGraafik(2010, 3), marts);
}

TEST_F(ContractPeriods, AMonthOutsideOneToTwelveFailsBeforeAWindowIsBuilt)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("W3"), d(2009, 1, 1), 3, 1);
    EXPECT_EQ(viga([&] { l->GetGraafik(2010, 13); }), QStringLiteral("Vigane kuu number (13)!"));
    // The window is built around the first good month: January..June 2010 for May.
    l->GetGraafik(2010, 5);
    const Ref<IKuuGraafikTooleping> jaanuar = l->GetGraafik(2010, 1);
    l->GetGraafik(2009, 12);
    EXPECT_EQ(l->GetGraafik(2010, 1), jaanuar);
}

TEST_F(ContractPeriods, AChangeOnAMonthsLastDayReachesTheNextMonthsSchedule)
{
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 22 * 60, 480);  // 22:00-06:00
    struct Case {
        TDateTime paev;
        quint16 jAasta, jKuu;
    };
    const Case cases[] = {{d(2010, 1, 31), 2010, 2}, {d(2010, 12, 31), 2011, 1}};
    int n = 0;
    for (const Case& c : cases) {
        const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("N%1").arg(++n), d(2009, 1, 1), 1, 1);
        const Ref<IObjektiKuuSummad> jargmine = l->GetGraafik(c.jAasta, c.jKuu);
        EXPECT_EQ(jargmine->GetTootunnid()->GetKokku(), 0);  // read and kept
        salvesta(l, oo, c.paev);
        // The hours after midnight belong to the next month, which heard of the change.
        EXPECT_EQ(jargmine->GetTootunnid()->GetKokku(), 360) << n;
    }

    // A row written behind the program's back is seen only once a change of the right day is told.
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("N3"), d(2009, 1, 1), 1, 1);
    const Ref<IObjektiKuuSummad> veebruar = l->GetGraafik(2010, 2);
    EXPECT_EQ(veebruar->GetTootunnid()->GetKokku(), 0);
    exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (990001, '2010-02-01', %1, %2)")
             .arg(oo->GetID())
             .arg(l->GetID()));
    IScheduleOwner* omanik = supports<IScheduleOwner>(l.get());
    omanik->GraafikMuutus(2010, 1, 30);  // not January's last day: February keeps what it had
    EXPECT_EQ(veebruar->GetTootunnid()->GetKokku(), 0);
    omanik->GraafikMuutus(d(2010, 1, 31));
    EXPECT_EQ(veebruar->GetTootunnid()->GetKokku(), 480);
}

TEST_F(ContractPeriods, PeriodSumsAreKeptForThePeriodAndReplacedByAnother)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("Y1"), d(2009, 1, 1), 3, 1);
    const Ref<IYHPSummad> q1 = l->GetYHPSummad(d(2010, 2, 10));
    EXPECT_EQ(q1->GetAlgKuup(), d(2010, 1, 1));
    EXPECT_EQ(q1->GetLopKuup(), d(2010, 3, 31));
    EXPECT_EQ(l->GetYHPSummad(d(2010, 3, 31)), q1);
    const Ref<IYHPSummad> q2 = l->GetYHPSummad(d(2010, 4, 1));
    EXPECT_EQ(q2->GetAlgKuup(), d(2010, 4, 1));
    EXPECT_EQ(l->GetYHPSummad(d(2010, 5, 1)), q2);
    // Asking again for the first period rebuilds it.
    EXPECT_NE(l->GetYHPSummad(d(2010, 1, 1)), q1);

    // A reset drops only the period holding the date.
    const Ref<IYHPSummad> q = l->GetYHPSummad(d(2010, 1, 1));
    l->ResetYHPSummad(d(2011, 1, 1));
    EXPECT_EQ(l->GetYHPSummad(d(2010, 1, 15)), q);
    l->ResetYHPSummad(d(2010, 3, 2));
    EXPECT_NE(l->GetYHPSummad(d(2010, 1, 15)), q);
}

TEST_F(ContractPeriods, ASavedItemReachesThePeriodSumsOfItsMonth)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("Y2"), d(2009, 1, 1), 3, 1);
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);
    EXPECT_EQ(l->GetYHPSummad(d(2010, 2, 1))->GetKuuTootunnid(2010, 2)->GetKokku(), 0);
    salvesta(l, paev, d(2010, 2, 3));
    EXPECT_EQ(l->GetYHPSummad(d(2010, 2, 1))->GetKuuTootunnid(2010, 2)->GetKokku(), 480);

    // A period beyond the window (October 2009..March 2010 around January): its months passed through the spare
    // slot, and July's schedule is no longer there to hear of July's change.
    const Ref<IBOTooleping> k = lepingPerioodiga(QStringLiteral("Y3"), d(2009, 1, 1), 3, 1);
    k->GetGraafik(2010, 1);
    const Ref<IYHPSummad> kolmas = k->GetYHPSummad(d(2010, 7, 1));
    EXPECT_EQ(kolmas->GetKuuTootunnid(0)->GetKokku(), 0);
    EXPECT_EQ(kolmas->GetKuuTootunnid(2)->GetKokku(), 0);
    salvesta(k, paev, d(2010, 7, 5));
    EXPECT_EQ(k->GetYHPSummad(d(2010, 7, 1))->GetKuuTootunnid(0)->GetKokku(), 480);
}

TEST_F(ContractPeriods, MonthShortcutsAnswerFromTheMonthSchedule)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("S1"), d(2009, 1, 1), 1, 1);
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 22 * 60, 480);
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);
    salvesta(l, oo, d(2010, 3, 30));
    salvesta(l, oo, d(2010, 3, 31));
    salvesta(l, paev, d(2010, 3, 5));
    EXPECT_EQ(l->GetPaeviVahetuses(2010, 3, oo), 2);
    EXPECT_EQ(l->GetPaeviVahetuses(2010, 3, paev), 1);
    EXPECT_EQ(l->GetPaeviTool(2010, 3), 3);
    // Kinds 0 and 2: the minutes inside the calendar day (two before midnight, six after the previous night);
    // other kinds: the whole items dated on the day.
    EXPECT_EQ(l->GetPaevaTootunnid(0, nullptr, d(2010, 3, 31)), 120 + 360);
    EXPECT_EQ(l->GetPaevaTootunnid(2, nullptr, d(2010, 3, 31)), 120 + 360);
    EXPECT_EQ(l->GetPaevaTootunnid(1, nullptr, d(2010, 3, 31)), 480);
    EXPECT_EQ(l->GetPaevaTootunnid(3, nullptr, d(2010, 3, 5)), 480);
}

TEST_F(ContractPeriods, DeletingAMonthKeepsTheItemsOfOtherMonths)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("K1"), d(2009, 1, 1), 1, 1);
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 22 * 60, 480);
    salvesta(l, oo, d(2010, 2, 28));  // runs into March
    salvesta(l, oo, d(2010, 3, 1));
    salvesta(l, oo, d(2010, 3, 31));
    salvesta(l, oo, d(2010, 4, 1));
    EXPECT_EQ(l->GetGraafik(2010, 3)->GetGraafik()->GetCount(), 3);
    l->KustutaKuuGraafik(2010, 3);
    EXPECT_EQ(column(QStringLiteral("SELECT Kuupaev FROM TAB_Graafik WHERE Tooleping = %1 ORDER BY Kuupaev").arg(l->GetID())),
              (QStringList{QStringLiteral("2010-02-28"), QStringLiteral("2010-04-01")}));
    EXPECT_EQ(l->GetGraafik(2010, 3)->GetGraafik()->GetCount(), 1);  // only February's night is left
}

TEST_F(ContractPeriods, ScheduleExistenceTakesEmptyBoundsAsOpen)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("E1"), d(2009, 1, 1), 1, 1);
    EXPECT_FALSE(l->GetGraafikOlemas(EmptyDate, EmptyDate));
    salvesta(l, vahetus(vhlToopaev, 8 * 60, 480), d(2010, 3, 10));
    struct Case {
        TDateTime alates, kuni;
        bool olemas;
    };
    const Case cases[] = {
        {EmptyDate, EmptyDate, true},         {d(2010, 3, 10), d(2010, 3, 10), true},
        {d(2010, 3, 11), EmptyDate, false},   {EmptyDate, d(2010, 3, 9), false},
        {EmptyDate, d(2010, 3, 10), true},    {d(2010, 3, 1), d(2010, 3, 9), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l->GetGraafikOlemas(c.alates, c.kuni), c.olemas) << c.alates << " " << c.kuni;
}

TEST_F(ContractPeriods, AnEmployeeIsFreeWhenNoItemStartsInTheRangeOrRunsAtItsStart)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("V1"), d(2009, 1, 1), 1, 1);
    salvesta(l, vahetus(vhlToopaev, 8 * 60, 480), d(2010, 3, 10));  // 08:00-16:00
    const Ref<IBOTooline> t = l->GetTooline();
    struct Case {
        int alg, lopp;  // minutes from midnight of 10 March
        bool vaba;
    };
    const Case cases[] = {
        {7 * 60, 8 * 60, true},       {7 * 60, 8 * 60 + 1, false}, {12 * 60, 13 * 60, false},
        {16 * 60 - 1, 18 * 60, false}, {16 * 60, 18 * 60, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t->GetOnVaba(d(2010, 3, 10) + c.alg / 1440.0, d(2010, 3, 10) + c.lopp / 1440.0), c.vaba) << c.alg;

    // An item of a shift repeated within the day does not make the employee busy.
    const Ref<IBOTooleping> k = lepingPerioodiga(QStringLiteral("V2"), d(2009, 1, 1), 1, 1);
    const Ref<IBOGraafikuItm> kord = item(k, vahetus(vhlKordPaevas, 8 * 60, 480), d(2010, 3, 10));
    tegevus(kord, tlkVaikimisi, 0, 120);
    kord->Save();
    EXPECT_TRUE(k->GetTooline()->GetOnVaba(d(2010, 3, 10) + 7 / 24.0, d(2010, 3, 10) + 12 / 24.0));
}

TEST_F(ContractPeriods, AMonthNormIsStoredOnlyForAFixedMonthContract)
{
    const Ref<IBOTooleping> graafik = lepingPerioodiga(QStringLiteral("F1"), d(2009, 1, 1), 1, 1);
    EXPECT_EQ(viga([&] { graafik->SetKuuNormtunnid(2010, 3, 9000); }),
              QStringLiteral("Normtunde saab määrata vaid fix kuuga lepingule!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TLKuuNormH WHERE Tooleping = %1").arg(graafik->GetID())),
              QStringLiteral("0"));

    const Ref<IBOTooleping> fix = lepingPerioodiga(QStringLiteral("F2"), d(2009, 1, 1), 1, 1, nhlFixKuu, 9600);
    EXPECT_EQ(viga([&] { fix->SetKuuNormtunnid(2010, 3, 70000); }),
              QStringLiteral("Kuu normtunnid peavad jääma vahemikku 0 kuni 65535 minutit!"));
    const Ref<IKuuGraafikTooleping> enne = fix->GetGraafik(2010, 3);
    fix->SetKuuNormtunnid(2010, 3, 9000);
    fix->SetKuuNormtunnid(2010, 3, 8000);  // the same row again
    EXPECT_EQ(rows(QStringLiteral("SELECT Aasta, Kuu, NormH FROM TAB_TLKuuNormH WHERE Tooleping = %1").arg(fix->GetID())),
              QStringList{QStringLiteral("2010|3|8000")});
    // The version was reloaded: its schedules are built again.
    EXPECT_NE(fix->GetGraafik(2010, 3), enne);
}

// --- the sums of an overtime period

class PeriodSums : public ContractPeriods {
protected:
    // Items of the shift on the first n Monday-to-Friday days of the month, from day 'alates' on.
    static void toopaevad(IBOTooleping* l, IBOVahetus* v, quint16 aasta, quint16 kuu, int n, int alates = 1)
    {
        for (int p = alates; n > 0 && p <= daysInMonth(aasta, kuu); ++p)
            if (toQDate(d(aasta, kuu, p)).dayOfWeek() <= 5) {
                salvesta(l, v, d(aasta, kuu, p));
                --n;
            }
    }

    static QList<int> pOO(IPOOSummad* s) { return {s->GetPaeva(), s->GetOhtu(), s->GetOised()}; }
};

TEST_F(PeriodSums, WithOneVersionAndAOneMonthPeriodTheBalanceIsTheMonthsOvertime)
{
    // September 2010 has no public holiday: the fixed norm stays 9600.
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("P1"), d(2010, 1, 1), 1, 1, nhlFixKuu, 9600);
    toopaevad(l, vahetus(vhlToopaev, 8 * 60, 510), 2010, 9, 20);  // 10,200 minutes
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2010, 9, 10));
    ASSERT_EQ(s->GetPerioodiPikkus(), 1);
    EXPECT_EQ(s->GetKuuNormtunnid(0), 9600);
    const Ref<IPerYleHPOOSummad> kuu = s->GetKuuYletunnid(2010, 9);
    EXPECT_EQ(kuu->GetKokku(), 600);
    const Ref<IPerYleHPOOSummad> saldo = s->GetPerioodiYleHSaldoKuuLopus(0);
    EXPECT_EQ(pOO(saldo), pOO(kuu));
    EXPECT_EQ(saldo->GetNorm(), kuu->GetNorm());
    EXPECT_EQ(saldo->GetPuudu(), 0);
    EXPECT_EQ(saldo->GetZeroDT(), kuu->GetZeroDT());
    EXPECT_EQ(s->GetPerioodiYletunnid(), saldo);
    EXPECT_EQ(s->GetPerioodiYleHSaldoKuuAlgul(0), NullSaldo());
    EXPECT_EQ(NullSaldo()->GetKokku() + NullSaldo()->GetNorm() + NullSaldo()->GetPuudu(), 0);
}

TEST_F(PeriodSums, TwoVersionsOfAMonthAddUpAndTheNormFillsAcrossThem)
{
    // The first version (a fixed norm of 0) ends on the 15th; the second has a fixed norm of 600 minutes.
    const Ref<IBOTooleping> v1 = lepingPerioodiga(QStringLiteral("P2"), d(2010, 9, 1), 1, 9, nhlFixKuu, 0);
    const Ref<IBOTooleping> v2 = uusVersioon(v1, d(2010, 9, 16), [](IBOTooleping* l) {
        l->SetNormpaevaH(600);
    });

    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);
    salvesta(v1, paev, d(2010, 9, 1));
    salvesta(v1, paev, d(2010, 9, 2));
    salvesta(v1, paev, d(2010, 9, 3));
    const Ref<IBOVahetus> pikk = vahetus(vhlToopaev, 8 * 60, 600);
    salvesta(v2, pikk, d(2010, 9, 20));
    const Ref<IBOGraafikuItm> luusiga = item(v2, pikk, d(2010, 9, 21));
    tegevus(luusiga, tlkTooluus, 0, 60);
    luusiga->Save();

    const Ref<IYHPSummad> s = v1->GetYHPSummad(d(2010, 9, 1));
    ASSERT_EQ(s->GetKuuLepinguMuudatusi(0), 2);
    const Ref<IKuuGraafikTooleping> k1 = s->GetKuuLepinguMuudatus(0, 0), k2 = s->GetKuuLepinguMuudatus(0, 1);
    EXPECT_EQ(k1->GetTooleping()->GetID(), v1->GetID());
    EXPECT_EQ(k2->GetTooleping()->GetID(), v2->GetID());
    EXPECT_EQ(k1, v1->GetGraafik(2010, 9));  // the versions' own month schedules

    EXPECT_EQ(s->GetKuuNormtunnid(0), 600);
    EXPECT_EQ(s->GetKuuTootunnid(0)->GetKokku(), 3 * 480 + 600 + 540);
    EXPECT_EQ(s->GetKuuTooluusiTunnid(0), 60);
    // The norm is filled two hours into the second day; everything after it is overtime, in both versions.
    const Ref<IPerYleHPOOSummad> yle = s->GetKuuYletunnid(0);
    EXPECT_EQ(yle->GetKokku(), 3 * 480 - 600 + 600 + 540);
    EXPECT_EQ(yle->GetNorm(), 600);
    EXPECT_EQ(yle->GetPuudu(), 0);
    EXPECT_NEAR(yle->GetZeroDT(), d(2010, 9, 2) + 10 / 24.0, 1e-6);
    EXPECT_EQ(s->GetPerioodiYleHSaldoKuuLopus(0)->GetKokku(), yle->GetKokku());

    // A day of the month answers from the version valid on it.
    ASSERT_TRUE(s->GetKuuGraafik(0, 20));
    EXPECT_EQ(s->GetKuuGraafik(0, 20)->GetCount(), 1);
    EXPECT_EQ(supports<IBOGraafikuItm>(s->GetKuuGraafik(0, 20)->GetItem(0))->GetTooleping()->GetID(), v2->GetID());
    EXPECT_EQ(s->GetKuuGraafik(0)->GetCount(), 5);
    EXPECT_EQ(s->GetPaevaTootunnid(2010, 9, 2), 480);
    EXPECT_EQ(s->GetPaevaTootunnid(2010, 9, 20), 600);
    EXPECT_EQ(s->GetPaeviTool(0), 5);
    EXPECT_EQ(s->GetVahetusedKasutusel(0)->GetCount(), 2);
    // No version has an approved plan: no planned hours of their own.
    EXPECT_FALSE(s->GetKuuPlaneeritudTootunnid(0));
    EXPECT_EQ(s->GetKuuLisatasud(0)->GetKuu(), 9);
    EXPECT_EQ(s->GetKuuLisatasud(0), s->GetKuuLisatasud(0));
}

TEST_F(PeriodSums, PlannedHoursComeFromAVersionsOwnPlanCopyAndTheOthersActualMonth)
{
    // September 2010 split on the 16th; each version works two days of 480 minutes.
    const Ref<IBOTooleping> v1 = lepingPerioodiga(QStringLiteral("PL1"), d(2010, 9, 1), 1, 9);
    const Ref<IBOTooleping> v2 = uusVersioon(v1, d(2010, 9, 16));
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    for (int p : {6, 7})
        salvesta(v1, paev, d(2010, 9, p));
    for (int p : {20, 21})
        salvesta(v2, paev, d(2010, 9, p));
    // The first version's plan is approved and has a copy of its own: three days of 300 minutes.
    const Ref<IBOVahetus> lyhike = vahetus(vhlToopaev, 960, 300);  // after the actual shift
    for (int p : {6, 7, 8}) {
        const Ref<IBOGrPlaaniItm> i = OPFService->CreateNew<IBOGrPlaaniItm>();
        i->SetTooleping(v1);
        i->SetVahetus(lyhike);
        i->SetKuupaev(d(2010, 9, p));
        i->Save();
    }
    exec(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(2010, 9, %1, 'T')").arg(v1->GetID()));
    // Another contract's approved plan without a copy is its actual month: no planned hours of its own.
    const Ref<IBOTooleping> ilma = lepingPerioodiga(QStringLiteral("PL2"), d(2010, 9, 1), 1, 9);
    salvesta(ilma, paev, d(2010, 9, 6));
    exec(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(2010, 9, %1, 'T')").arg(ilma->GetID()));

    const Ref<IYHPSummad> s = v2->GetYHPSummad(d(2010, 9, 10));
    ASSERT_EQ(s->GetKuuLepinguMuudatusi(0), 2);
    EXPECT_EQ(s->GetKuuTootunnid(0)->GetKokku(), 4 * 480);
    const Ref<IPOOSummad> plaanis = s->GetKuuPlaneeritudTootunnid(0);
    ASSERT_TRUE(plaanis);
    EXPECT_EQ(plaanis->GetKokku(), 3 * 300 + 2 * 480);
    EXPECT_FALSE(ilma->GetYHPSummad(d(2010, 9, 10))->GetKuuPlaneeritudTootunnid(0));
}

TEST_F(PeriodSums, TheMonthsAnalyticsTakeTheActivitiesOfEveryVersion)
{
    const Ref<IBOTooleping> v1 = lepingPerioodiga(QStringLiteral("A1"), d(2010, 9, 1), 1, 9);
    const Ref<IBOTooleping> v2 = uusVersioon(v1, d(2010, 9, 16));
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("PerA")), b = kood(QStringLiteral("PerB"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
    const auto koodiga = [&](IBOTooleping* l, TDateTime paev, quint16 kestus, std::initializer_list<IBOAnalyytikakood*> koodid) {
        const Ref<IBOGraafikuItm> i = item(l, v, paev);
        const Ref<IBOTegevus> t = tegevus(i, tlkVaikimisi, 0, kestus);
        for (IBOAnalyytikakood* k : koodid)
            t->GetAnalyytika()->LisaKood(k);
        i->Save();
    };
    koodiga(v1, d(2010, 9, 2), 60, {a});
    koodiga(v2, d(2010, 9, 20), 120, {a});
    koodiga(v2, d(2010, 9, 21), 30, {a, b});

    const Ref<IYHPSummad> s = v2->GetYHPSummad(d(2010, 9, 1));
    ASSERT_EQ(s->GetKuuLepinguMuudatusi(0), 2);
    const Ref<ITegevusteAnalyytikaSummad> kombod = s->GetKuuAnalyytikaSummad(0);
    ASSERT_TRUE(kombod);
    EXPECT_EQ(kombod->GetCount(), 2);  // {A} from both versions, {A,B}
    EXPECT_EQ(kombod->GetAnalyytikagaTundideSumma()->GetKokku(), 60 + 120 + 30);
    const Ref<ITegevusteAnalyytikaYksustes> yksustes = s->GetKuuAnalyytika(0);
    ASSERT_TRUE(yksustes);
    EXPECT_EQ(yksustes->GetCount(), 1);
}

TEST_F(PeriodSums, DowntimeThenLatenessMakeUpAShortfallButNeverBeyondIt)
{
    struct Case {
        quint16 luus, hilinemine;
        qint32 puudu;
    };
    // 9,000 minutes worked against 9,600; the extra shift gives no work time.
    const Case cases[] = {{300, 100, -200}, {700, 100, 0}, {0, 0, -600}, {500, 200, 0}};
    int n = 0;
    for (const Case& c : cases) {
        const Ref<IBOTooleping> l =
            lepingPerioodiga(QStringLiteral("D%1").arg(++n), d(2010, 1, 1), 1, 1, nhlFixKuu, 9600);
        toopaevad(l, vahetus(vhlToopaev, 8 * 60, 500), 2010, 9, 18);
        const Ref<IBOGraafikuItm> puudumine = item(l, vahetus(vhlToopaev, 6 * 60, 800), d(2010, 9, 30));
        // Downtime, lateness and a break (type 7) fill the shift: none of it is work.
        const quint16 vaheaeg = quint16(800 - c.luus - c.hilinemine);
        if (c.luus > 0)
            tegevus(puudumine, tlkTooluus, 0, c.luus);
        if (c.hilinemine > 0)
            tegevus(puudumine, tlkHilinemine, c.luus, c.hilinemine);
        if (vaheaeg > 0)
            tegevus(puudumine, 7, c.luus + c.hilinemine, vaheaeg);
        puudumine->Save();
        const Ref<IYHPSummad> s = l->GetYHPSummad(d(2010, 9, 1));
        EXPECT_EQ(s->GetKuuYletunnid(0)->GetPuudu(), c.puudu) << n;
        EXPECT_EQ(s->GetKuuYletunnid(0)->GetSaldo(), c.puudu) << n;
        EXPECT_EQ(s->GetPerioodiYleHSaldoKuuLopus(0)->GetPuudu(), c.puudu) << n;
    }
}

TEST_F(PeriodSums, AMonthAboveTheNormMakesUpForAMonthBelowItInTheSamePeriod)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("P3"), d(2010, 9, 1), 2, 9, nhlFixKuu, 9600);
    toopaevad(l, vahetus(vhlToopaev, 8 * 60, 510), 2010, 9, 20);   // 10,200
    toopaevad(l, vahetus(vhlToopaev, 8 * 60, 500), 2010, 10, 18);  // 9,000
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2010, 10, 31));
    ASSERT_EQ(s->GetAlgKuup(), d(2010, 9, 1));
    EXPECT_EQ(s->GetLopKuup(), d(2010, 10, 31));
    const Ref<IPerYleHPOOSummad> sept = s->GetPerioodiYleHSaldoKuuLopus(0);
    EXPECT_EQ(sept->GetNorm(), 9600);
    EXPECT_EQ(sept->GetKokku(), 600);
    const Ref<IPerYleHPOOSummad> okt = s->GetPerioodiYleHSaldoKuuLopus(1);
    EXPECT_EQ(okt->GetNorm(), 19200);
    EXPECT_EQ(okt->GetKokku(), 0);
    EXPECT_EQ(okt->GetPuudu(), 0);
    EXPECT_EQ(s->GetPerioodiYleHSaldoKuuAlgul(1), sept);
    // October alone falls short; its own month figure says so.
    EXPECT_EQ(s->GetKuuYletunnid(2010, 10)->GetPuudu(), -600);
}

TEST_F(PeriodSums, AFirstVersionStartingOnTheFirstMonthsLastDayCounts)
{
    // 31 March 2010 is a Wednesday: a one-day norm of 480 and a 600-minute shift.
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("P4"), d(2010, 3, 31), 1, 3);
    salvesta(l, vahetus(vhlToopaev, 8 * 60, 600), d(2010, 3, 31));
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2010, 3, 31));
    ASSERT_EQ(s->GetAlgKuup(), d(2010, 3, 1));
    const Ref<IPerYleHPOOSummad> saldo = s->GetPerioodiYleHSaldoKuuLopus(0);
    EXPECT_EQ(saldo->GetNorm(), 480);
    EXPECT_EQ(saldo->GetKokku(), 120);
    EXPECT_EQ(saldo->GetPuudu(), 0);
}

TEST_F(PeriodSums, AMonthWithoutAVersionDoesNotEndThePeriodsWalk)
{
    // January under the first version, February under none, March under the next.
    const Ref<IBOTooleping> v1 = lepingPerioodiga(QStringLiteral("G1"), d(2010, 1, 1), 3, 1, nhlFixKuu, 0);
    const Ref<IBOTooleping> v2 = uusVersioon(v1, d(2010, 3, 1));
    v1->SetKuni(d(2010, 1, 31));
    v1->Save();
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
    salvesta(v1, v, d(2010, 1, 5));
    salvesta(v2, v, d(2010, 3, 10));
    const Ref<IYHPSummad> s = v1->GetYHPSummad(d(2010, 1, 1));
    EXPECT_EQ(s->GetKuuLepinguMuudatusi(1), 0);
    EXPECT_EQ(s->GetKuuTootunnid(1)->GetKokku(), 0);
    EXPECT_EQ(s->GetKuuLepinguMuudatusi(2), 1);
    // Both fixed norms are 0: all work of the period is overtime.
    EXPECT_EQ(s->GetPerioodiYletunnid()->GetKokku(), 960);
}

TEST_F(PeriodSums, AYearsNormIsSummedWide)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("P5"), d(2010, 1, 1), 12, 1, nhlFixKuu, 9600);
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2010, 6, 1));
    const Ref<IPerYleHPOOSummad> aasta = s->GetPerioodiYletunnid();
    EXPECT_EQ(aasta->GetNorm(), 12 * 9600);
    EXPECT_EQ(aasta->GetPuudu(), -12 * 9600);
    EXPECT_EQ(s->GetKuuIndex(2010, 12), 11);
}

TEST_F(PeriodSums, TheEveningGoesToTheDayUnderTheJuly2009Rule)
{
    // Method 1: evening from 18:00. Its rule holds from July 2009.
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 14 * 60, 480);  // 14:00-22:00
    struct Case {
        quint16 aasta;
        QList<int> oodatud;
    };
    const Case cases[] = {{2010, {480, 0, 0}}, {2009, {240, 240, 0}}};
    int n = 0;
    for (const Case& c : cases) {
        const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("T%1").arg(++n), d(2009, 1, 1), 1, 1, nhlGraafik, 480, 1);
        salvesta(l, v, d(c.aasta, 3, 10));
        const Ref<IYHPSummad> s = l->GetYHPSummad(d(c.aasta, 3, 1));
        EXPECT_EQ(pOO(s->GetKuuTootunnid(0)), c.oodatud) << c.aasta;
        EXPECT_EQ(pOO(s->GetKuuTootunnid(0, l->GetAllyksys().get())), c.oodatud) << c.aasta;
    }
}

// July 2009 split on the 16th under method 1 (evening from 18:00): each version's month folds its evening into
// the day, filtered or not, and the period month is the sum of the two.
TEST_F(PeriodSums, AMonthOfTwoVersionsSumsTheirOwnFoldedMonths)
{
    const Ref<IBOTooleping> v1 = lepingPerioodiga(QStringLiteral("TV1"), d(2009, 1, 1), 1, 1, nhlGraafik, 480, 1);
    const Ref<IBOTooleping> v2 = uusVersioon(v1, d(2009, 7, 16), [](IBOTooleping* l) { l->SetYleHPerAlgKuu(7); });
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 14 * 60, 480);  // 14:00-22:00
    salvesta(v1, v, d(2009, 7, 10));
    salvesta(v2, v, d(2009, 7, 20));
    const Ref<IYHPSummad> s = v1->GetYHPSummad(d(2009, 7, 1));
    ASSERT_EQ(s->GetKuuLepinguMuudatusi(0), 2);
    IBOBase* yksus = v1->GetAllyksys().get();
    EXPECT_EQ(pOO(s->GetKuuTootunnid(0)), (QList<int>{960, 0, 0}));
    EXPECT_EQ(pOO(s->GetKuuTootunnid(0, yksus)), (QList<int>{960, 0, 0}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(pOO(s->GetKuuLepinguMuudatus(0, i)->GetTootunnid(yksus)), (QList<int>{480, 0, 0})) << i;
}

TEST_F(PeriodSums, APeriodStartsAtTheEarliestVersionOfTheSameLength)
{
    const Ref<IBOTooleping> v1 = lepingPerioodiga(QStringLiteral("P6"), d(2010, 1, 1), 3, 1);
    const Ref<IBOTooleping> v2 = uusVersioon(v1, d(2010, 2, 10));
    EXPECT_EQ(v2->GetYHPSummad(d(2010, 3, 1))->GetTooleping()->GetID(), v1->GetID());

    const Ref<IBOTooleping> w1 = lepingPerioodiga(QStringLiteral("P7"), d(2010, 1, 1), 3, 1);
    const Ref<IBOTooleping> w2 = uusVersioon(w1, d(2010, 2, 10), [](IBOTooleping* l) {
        l->SetYleHPeriood(1);
        l->SetYleHPerAlgKuu(2);
    });
    salvesta(w1, vahetus(vhlToopaev, 8 * 60, 480), d(2010, 2, 5));
    salvesta(w2, vahetus(vhlToopaev, 8 * 60, 600), d(2010, 2, 15));
    // Another period length: the later version stands alone, from its own start.
    const Ref<IYHPSummad> s = w2->GetYHPSummad(d(2010, 2, 15));
    EXPECT_EQ(s->GetTooleping()->GetID(), w2->GetID());
    EXPECT_EQ(s->GetKuuTootunnid(0)->GetKokku(), 600);
    // The earlier period walks on into the later version within its months.
    EXPECT_EQ(w1->GetYHPSummad(d(2010, 2, 1))->GetKuuTootunnid(2010, 2)->GetKokku(), 1080);
}

// A period of November to January runs over the year's end: fixed norms of 600 a month and 480, 600 and 780
// minutes worked (from 08:00, method 4 with its day window to 22:00). November falls 120 short, December fills
// its own norm and January's last 180 minutes are its overtime; over the period the 120 of November are made
// up in January, leaving the last 60 minutes of 10 January (20:00-21:00) as the period's overtime.
TEST_F(PeriodSums, APeriodOverTheYearsEndSumsEveryMonth)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("AV"), d(2023, 11, 1), 3, 11, nhlFixKuu, 600);
    salvesta(l, vahetus(vhlToopaev, 8 * 60, 480), d(2023, 11, 10));
    salvesta(l, vahetus(vhlToopaev, 8 * 60, 600), d(2023, 12, 12));
    salvesta(l, vahetus(vhlToopaev, 8 * 60, 780), d(2024, 1, 10));
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2024, 1, 15));
    ASSERT_EQ(s->GetAlgKuup(), d(2023, 11, 1));
    EXPECT_EQ(s->GetLopKuup(), d(2024, 1, 31));
    EXPECT_EQ(s->GetKuuIndex(2024, 1), 2);
    EXPECT_EQ(s->GetKuuNormtunnid(2024, 1), 600);
    EXPECT_EQ(s->GetKuuTootunnid(2024, 1)->GetKokku(), 780);
    EXPECT_EQ(s->GetKuuTootunnid(1)->GetKokku(), 600);
    EXPECT_EQ(s->GetKuuYletunnid(0)->GetSaldo(), -120);
    EXPECT_EQ(s->GetKuuYletunnid(1)->GetSaldo(), 0);
    EXPECT_EQ(pOO(s->GetKuuYletunnid(2024, 1)), (QList<int>{180, 0, 0}));
    const Ref<IPerYleHPOOSummad> detsember = s->GetPerioodiYleHSaldoKuuLopus(1);
    EXPECT_EQ(detsember->GetNorm(), 1200);
    EXPECT_EQ(detsember->GetSaldo(), -120);
    const Ref<IPerYleHPOOSummad> periood = s->GetPerioodiYletunnid();
    EXPECT_EQ(periood->GetNorm(), 1800);
    EXPECT_EQ(pOO(periood), (QList<int>{60, 0, 0}));
    EXPECT_EQ(periood->GetPuudu(), 0);
    EXPECT_NEAR(periood->GetZeroDT(), at(2024, 1, 10, 20), 1e-6);
    const Ref<IBOList> jaanuar = s->GetKuuGraafik(2);
    ASSERT_TRUE(jaanuar);
    EXPECT_EQ(jaanuar->GetCount(), 1);
}

// A contract ending on a month's last day ends its overtime period there: February 2024 is the last month of a
// January-to-March period, with its whole norm (21 weekdays, the 23rd shortened by 180 before Independence Day,
// a Saturday); March has no version, and the period's norm is January's (22 weekdays after New Year's Day) and
// February's.
TEST_F(PeriodSums, AContractEndingOnAMonthsLastDayEndsItsPeriodThere)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("LP"), d(2024, 1, 1), 3, 1, nhlEtoR);
    l->SetKuni(d(2024, 2, 29));
    l->Save();
    const Ref<IKuuGraafikTooleping> veebruar = l->GetGraafik(2024, 2);
    EXPECT_TRUE(veebruar->GetOnYleHPerioodiLoppkuu());
    EXPECT_FALSE(l->GetGraafik(2024, 1)->GetOnYleHPerioodiLoppkuu());
    EXPECT_EQ(veebruar->GetKuni(), d(2024, 2, 29));
    EXPECT_EQ(veebruar->GetKuuNormtooaeg(), 20 * 480 + 300);
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2024, 2, 29));
    EXPECT_EQ(s->GetKuuLepinguMuudatusi(1), 1);
    EXPECT_EQ(s->GetKuuLepinguMuudatusi(2), 0);
    EXPECT_EQ(s->GetKuuNormtunnid(2), 0);
    EXPECT_EQ(s->GetPerioodiYletunnid()->GetNorm(), 22 * 480 + 20 * 480 + 300);
    EXPECT_EQ(s->GetPerioodiYletunnid()->GetSaldo(), -(22 * 480 + 20 * 480 + 300));
}

TEST_F(PeriodSums, AMonthIndexOutsideThePeriodIsRefused)
{
    const Ref<IBOTooleping> l = lepingPerioodiga(QStringLiteral("P8"), d(2010, 1, 1), 12, 1);
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2010, 1, 1));
    EXPECT_EQ(viga([&] { s->GetKuuNormtunnid(-1); }), QStringLiteral("Vigane kuu index: -1"));
    EXPECT_EQ(viga([&] { s->GetKuuYletunnid(12); }), QStringLiteral("Vigane kuu index: 12"));
    EXPECT_EQ(viga([&] { s->GetKuuNormtunnid(2011, 1); }), QStringLiteral("Vigane kuu index: 12"));
    EXPECT_FALSE(s->GetKuuGraafik(12));
    EXPECT_FALSE(s->GetKuuGraafik(-1));
}
