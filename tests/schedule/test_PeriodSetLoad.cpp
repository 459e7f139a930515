// The months of a unit's contracts read together for the period balances of a grid: the statements do not grow
// with the number of contracts or the period length, and every figure equals the one of months read one by one.

#include "TracedItemFixture.h"

#include "domain/BOPyhad.h"
#include "domain/BOTooHMeetod.h"
#include "domain/cEVDateServ.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTyypGr.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/YHPSummad.h"

#include <gtest/gtest.h>

#include <map>

using namespace wextest;

namespace {

QStringList& traced = wextest::tracedStatements();

class PeriodSetLoad : public TracedItemDb {
protected:
    // A unit of n contracts with overtime periods of the length from January 2011. Each contract has a day
    // shift on 3 January with lateness and a short absence (it lowers the norm), a night shift from 31
    // January 22:00 into February with downtime after midnight, a shift repeated within the day on 28
    // February 22:00-23:00 whose activity runs to 03:00 in March (March holds it by the activity's end), and a
    // day shift on 15 March without activities; the other months are empty. The contracts take the three month rules of the work-hours
    // methods in turn. After contract number `vahele` a contract of another unit is made, so the unit's
    // contract IDs are not one run.
    static TBOID yksus(int n, int periood, int vahele = -1)
    {
        static int jrk = 0;
        const QString key = QStringLiteral("P%1").arg(++jrk);
        const Ref<IBOAllyksus> u = allyksus(key);
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        const Ref<IBOVahetus> oo = vahetus(7, 1320, 480);  // a shift may cross midnight
        const Ref<IBOVahetus> kord = vahetus(vhlKordPaevas, 1320, 60);
        for (int k = 0; k < n; ++k) {
            Ref<IBOTooleping> l = lepingUksuses(u, key + QString::number(k), TBOID(k % 3 + 1));
            l->SetYleHPeriood(periood);
            l->SetYleHPerAlgKuu(1);
            l->Save();
            Ref<IBOGraafikuItm> i = item(l, paev, d(2011, 1, 3));
            tegevus(i, tlkHilinemine, 0, 30);
            tegevus(i, 12, 240, 60);
            i->Save();
            i = item(l, oo, d(2011, 1, 31));
            tegevus(i, tlkTooseisak, 180, 90);
            i->Save();
            i = item(l, kord, d(2011, 2, 28));
            tegevus(i, tlkVaikimisi, 0, 300);
            i->Save();
            item(l, paev, d(2011, 3, 15))->Save();
            if (k == vahele)
                lepingUksuses(allyksus(key + QStringLiteral("muu")), key + QStringLiteral("muu"), 1);
        }
        return u->GetID();
    }

    // Everything new to the program, as when a planner opens the grid.
    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOGrAnalyytika::iid(), IBOTooLiik::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(),
                      IBOTooHMeetod::iid(), IBOLisatasuItm::iid()});
    }

    // The unit's first contract after its months were read as a set from January, everything new.
    static Ref<IBOTooleping> koosLoetud(TBOID unit)
    {
        unusta();
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(2011, 1, nullptr);
        LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
        return lepingud->itemAs<IBOTooleping>(0);
    }

    // Every sum column of January and the figures of each month of the period of every contract of the unit,
    // one line a contract; together asks for the months as a set first.
    static QStringList grid(TBOID unit, bool together)
    {
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(2011, 1, nullptr);
        if (together)
            LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
        QStringList read;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
            QStringList f{QString::number(l->GetTooHMeetod()->GetID())};
            const Ref<IKuuGraafikTooleping> kuu = l->GetGraafik(2011, 1);
            for (int s = 0; s < LepinguSummaCount; ++s) {
                const TLepinguSumma v = GetLepinguKuuSumma(kuu, static_cast<TLepinguSummaItem>(s));
                f << (v.Olemas ? QString::number(v.Vaartus) + v.Tekst : QStringLiteral("-"));
            }
            const Ref<IYHPSummad> p = l->GetYHPSummad(d(2011, 1, 1));
            f << QString::number(p->GetPerioodiYletunnid()->GetSaldo());
            for (int k = 0; k < p->GetPerioodiPikkus(); ++k)
                f << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                         .arg(p->GetKuuPlaneeritudTootunnid(k) ? QStringLiteral("plaan") : QString())
                         .arg(p->GetKuuGraafik(k)->GetCount())
                         .arg(p->GetKuuNormtunnid(k))
                         .arg(p->GetKuuTootunnid(k)->GetKokku())
                         .arg(p->GetKuuTooseisakuTunnid(k))
                         .arg(p->GetKuuYletunnid(k)->GetSaldo())
                         .arg(l->GetGraafik(2011, quint16(k + 1))->GetTooliigiTunnid(tlkVaikimisi));
            read << f.join(u' ');
        }
        return read;
    }
};

TEST_F(PeriodSetLoad, StatementsDoNotGrowWithContractsOrPeriodLength)
{
    struct Case {
        int contracts;
        int periood;
    };
    const std::vector<Case> cases{{2, 1}, {8, 1}, {2, 12}, {8, 12}};
    std::vector<TBOID> units;
    for (const Case& c : cases)
        units.push_back(yksus(c.contracts, c.periood));
    // The run's own lookups (the calendar's years, month parameters, shift kinds) are read once a run.
    grid(yksus(1, 12), true);
    QList<qsizetype> counts;
    QStringList texts;
    for (TBOID u : units) {
        unusta();
        traced.clear();
        const QStringList rows = grid(u, true);
        counts << traced.size();
        texts << traced.join(u'\n');
        EXPECT_FALSE(rows.isEmpty());
    }
    for (qsizetype i = 1; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], counts[0]) << "case " << i << ":\n" << texts[i].toStdString() << "\n--- case 0:\n"
                                        << texts[0].toStdString();
}

TEST_F(PeriodSetLoad, AYearsCalendarReadsItsHolidaysInStatementsIndependentOfTheirNumber)
{
    // One public holiday in 2041, six in 2043 (one shortens the day before).
    auto pyha = [](int uid, int aasta, int kuu, int paev, bool lyhendab) {
        exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, Lyhendab) "
                            "VALUES (%1, 'Püha %1', 1, %2, %2, %3, %4, '%5')")
                 .arg(uid)
                 .arg(aasta)
                 .arg(kuu)
                 .arg(paev)
                 .arg(lyhendab ? QStringLiteral("T") : QStringLiteral("F")));
    };
    pyha(7001, 2041, 5, 14, false);
    for (int k = 0; k < 6; ++k)
        pyha(7010 + k, 2043, k + 2, 10 + k, k == 0);
    auto aastaLugemine = [](int aasta) {
        traced.clear();
        const qint32 pyhi = WorkTimeCalendar->PaeviTyybist({ptRiigipyha, ptPyhadeEelne}, d(aasta, 1, 1), d(aasta, 12, 30));
        return std::pair{pyhi, traced.size()};
    };
    // Each year's holidays and kinds new to the program.
    auto uuelt = [&](int aasta) {
        unustaTyybid({IBOPyha::iid(), IBOPyhaLiik::iid(), IBOSysAastaPyhad::iid()});
        return aastaLugemine(aasta);
    };
    const auto [yks, yheLaused] = uuelt(2041);
    const auto [kuus, kuueLaused] = uuelt(2043);
    EXPECT_GT(yheLaused, 0);
    EXPECT_EQ(kuueLaused, yheLaused) << traced.join(u'\n').toStdString();
    EXPECT_GT(yks, 0);
    EXPECT_GT(kuus, 0);
    EXPECT_EQ(WorkTimeCalendar->RiigipyhaNimi(d(2043, 4, 12)), QStringLiteral("Püha 7012"));
    // The last two years are held: going back and forth over New Year reads nothing more.
    uuelt(2044);
    aastaLugemine(2045);
    EXPECT_EQ(aastaLugemine(2044).second, 0);
    EXPECT_EQ(aastaLugemine(2045).second, 0);
}

TEST_F(PeriodSetLoad, FiguresEqualThoseOfMonthsReadOneByOne)
{
    struct Case {
        int periood;
        int lepinguid;
        int vahele;
    };
    // Three contracts are named one by one in the read, six in a row as a range, and seven with another
    // unit's contract after the fifth as a range and a single ID.
    for (const Case c : {Case{1, 3, -1}, Case{3, 3, -1}, Case{12, 3, -1}, Case{12, 6, -1}, Case{3, 7, 4}}) {
        SCOPED_TRACE(QStringLiteral("%1 months, %2 contracts").arg(c.periood).arg(c.lepinguid).toStdString());
        const TBOID u = yksus(c.lepinguid, c.periood, c.vahele);
        // The first contract's January plan is approved and differs from the schedule: that month reads its
        // plan state itself.
        const TBOID esimene = OPFService->Get<IBOAllyksus>(u)->GetToolepingud(2011, 1, nullptr)->GetItem(0)->GetID();
        exec(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(2011, 1, %1, 'T')").arg(esimene));
        unusta();
        const QStringList yksHaaval = grid(u, false);
        unusta();
        const QStringList koos = grid(u, true);
        ASSERT_EQ(koos.size(), c.lepinguid);
        EXPECT_EQ(koos, yksHaaval);
    }
}

// The set load's figures against ones worked out by hand, for one contract of three-month periods under method 1
// (exact month minutes; in 2011 its evening counts as day), 480-minute norm days by the schedule's working days:
// - January: 21 working days less the hour of absence, 10,020; worked 08:00-16:00 on the 3rd less the lateness
//   and the absence, 390 by day, and 22:00-24:00 of the 31st, 120 by night; 9,510 short, 9,480 after the
//   lateness.
// - February: 19 working days (24 February is Independence Day), 9,120; worked 00:00-06:00 of the night from
//   January less the stoppage of 90, 270 by night; the repeated shift of the 28th lies over no other work and
//   counts nothing.
// - March: 23 working days, 11,040; 480 by day on the 15th.
// The period: 30,180 less 1,260 worked and the 30 of lateness.
TEST_F(PeriodSetLoad, SetLoadedFiguresAreThoseWorkedOutByHand)
{
    const TBOID u = yksus(1, 3);
    unusta();
    const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(u)->GetToolepingud(2011, 1, nullptr);
    LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
    ASSERT_EQ(lepingud->GetCount(), 1);
    const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(0);
    ASSERT_EQ(l->GetTooHMeetod()->GetID(), 1);
    const Ref<IYHPSummad> p = l->GetYHPSummad(d(2011, 1, 1));
    auto poo = [](IPOOSummad* s) { return QList<int>{s->GetPaeva(), s->GetOhtu(), s->GetOised()}; };
    EXPECT_EQ(p->GetKuuNormtunnid(0), 10020);
    EXPECT_EQ(p->GetKuuNormtunnid(1), 9120);
    EXPECT_EQ(p->GetKuuNormtunnid(2), 11040);
    EXPECT_EQ(poo(p->GetKuuTootunnid(0)), (QList<int>{390, 0, 120}));
    EXPECT_EQ(poo(p->GetKuuTootunnid(1)), (QList<int>{0, 0, 270}));
    EXPECT_EQ(poo(p->GetKuuTootunnid(2)), (QList<int>{480, 0, 0}));
    EXPECT_EQ(p->GetKuuTooseisakuTunnid(0), 0);
    EXPECT_EQ(p->GetKuuTooseisakuTunnid(1), 90);
    EXPECT_EQ(p->GetKuuYletunnid(0)->GetSaldo(), -9480);
    EXPECT_EQ(p->GetKuuYletunnid(1)->GetSaldo(), -8850);
    EXPECT_EQ(p->GetKuuYletunnid(2)->GetSaldo(), -10560);
    EXPECT_EQ(p->GetPerioodiYletunnid()->GetNorm(), 30180);
    EXPECT_EQ(p->GetPerioodiYletunnid()->GetSaldo(), -(30180 - 1260 - 30));
}

// Fixed-month contracts with a stored norm for February: the set load brings the stored norms of their periods
// along, and every month's norm is the one a month read alone finds.
TEST_F(PeriodSetLoad, StoredMonthNormsComeWithTheSetLoad)
{
    const Ref<IBOAllyksus> u = allyksus(QStringLiteral("PN"));
    const TBOID uid = u->GetID();  // the unit is asked for again once everything is new
    for (int k = 0; k < 3; ++k) {
        Ref<IBOTooleping> l = lepingUksuses(u, QStringLiteral("PN%1").arg(k), 1);
        l->SetYleHPeriood(3);
        l->SetYleHPerAlgKuu(1);
        l->SetNormHLiik(nhlFixKuu);
        l->SetNormpaevaH(9000);
        l->Save();
        l->SetKuuNormtunnid(2011, 2, quint16(8000 + k));
    }
    auto normid = [&](bool koos) {
        unusta();
        unustaTyybid({IBOToolepinguKuuNormH::iid()});
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(uid)->GetToolepingud(2011, 1, nullptr);
        if (koos)
            LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
        traced.clear();
        QStringList read;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
            for (quint16 kuu = 1; kuu <= 3; ++kuu)
                read << QStringLiteral("%1:%2=%3").arg(l->GetID()).arg(kuu).arg(l->GetGraafik(2011, kuu)->GetKuuNormtooaeg());
        }
        return std::pair{read, traced.filter(QStringLiteral("TAB_TLKuuNormH")).size()};
    };
    const auto [yksHaaval, yksHaavalLaused] = normid(false);
    const auto [koos, koosLaused] = normid(true);
    EXPECT_EQ(koos, yksHaaval);
    EXPECT_EQ(koos.filter(QStringLiteral(":2=800")).size(), 3);
    EXPECT_EQ(koos.filter(QStringLiteral(":1=9000")).size(), 3);
    EXPECT_EQ(yksHaavalLaused, 9);
    EXPECT_EQ(koosLaused, 0);
}

// The month window going from January to February: the set load of each month leaves the contracts holding the
// months it read, so the shown month's plan state, norm and hours read nothing more afterwards (with one-month
// periods February and March share a contract's spare month slot), a switch costs the same statements for 2
// and for 8 contracts, and every figure is that of the month read on its own. Every other contract has its
// February plan approved, the first with a plan copy of its own saved; the second and every fourth after it
// have a fixed month norm with a stored February norm.
TEST_F(PeriodSetLoad, AMonthSwitchReadsItsMonthsAsASetWithTheirPlanStatesAndNorms)
{
    struct Case {
        int lepinguid;
        int periood;
    };
    std::map<int, qsizetype> vahetuseLaused;  // period length -> statements of the switch
    int plaaniUid = 990000;
    for (const Case c : {Case{2, 1}, Case{8, 1}, Case{8, 3}}) {
        SCOPED_TRACE(QStringLiteral("%1 contracts, %2-month periods").arg(c.lepinguid).arg(c.periood).toStdString());
        const TBOID u = yksus(c.lepinguid, c.periood);
        {
            const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(u)->GetToolepingud(2011, 1, nullptr);
            for (int i = 0; i < lepingud->GetCount(); ++i) {
                const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
                if (i % 2 == 0)
                    exec(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(2011, 2, %1, 'T')").arg(l->GetID()));
                if (i == 0)
                    exec(QStringLiteral("INSERT INTO TAB_PlaanGraafik (UID, Kuupaev, Tooleping) VALUES (%1, '2011-02-10', %2)")
                             .arg(++plaaniUid)
                             .arg(l->GetID()));
                if (i % 4 == 1) {
                    l->SetNormHLiik(nhlFixKuu);
                    l->SetNormpaevaH(9000);
                    l->Save();
                    l->SetKuuNormtunnid(2011, 2, quint16(8000 + i));
                }
            }
        }
        auto yksuses = [&](quint16 kuu) { return OPFService->Get<IBOAllyksus>(u)->GetToolepingud(2011, kuu, nullptr); };
        // The figures of the month for each contract of the list, one line a contract.
        auto naidatud = [&](const Ref<IBOList>& lepingud, quint16 kuu) {
            QStringList read;
            for (int i = 0; i < lepingud->GetCount(); ++i) {
                const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
                const Ref<IKuuGraafikTooleping> kg = l->GetGraafik(2011, kuu);
                const Ref<IBOToolepinguKuuPlaan> plaan = kg->GetGraafikuPlaan();
                read << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(kg->GetGraafikuPlaneeringuOlek())
                            .arg(plaan && plaan->GetGraafikErinebPlaneeritust())
                            .arg(kg->GetKuuNormtooaeg())
                            .arg(kg->GetTootunnid()->GetKokku())
                            .arg(kg->GetKuuYletunnid()->GetSaldo());
            }
            return read;
        };
        auto unustaKoik = [] {
            unusta();
            unustaTyybid({IBOToolepinguKuuNormH::iid()});
        };
        unustaKoik();
        const QStringList jaanuarYksi = naidatud(yksuses(1), 1), veebruarYksi = naidatud(yksuses(2), 2);
        unustaKoik();
        const Ref<IBOList> jaanuaris = yksuses(1);
        LaeLepinguteKuuGraafikud(jaanuaris, 2011, 1);
        traced.clear();
        EXPECT_EQ(naidatud(jaanuaris, 1), jaanuarYksi);
        EXPECT_TRUE(traced.filter(QStringLiteral("TAB_Graafik")).isEmpty()) << traced.join(u'\n').toStdString();
        EXPECT_TRUE(traced.filter(QStringLiteral("Planeering")).isEmpty()) << traced.join(u'\n').toStdString();
        const Ref<IBOList> veebruaris = yksuses(2);
        traced.clear();
        LaeLepinguteKuuGraafikud(veebruaris, 2011, 2);
        vahetuseLaused[c.periood] = vahetuseLaused.count(c.periood) ? vahetuseLaused[c.periood] : traced.size();
        EXPECT_EQ(traced.size(), vahetuseLaused[c.periood]) << traced.join(u'\n').toStdString();
        traced.clear();
        const QStringList veebruar = naidatud(veebruaris, 2);
        EXPECT_EQ(veebruar, veebruarYksi);
        EXPECT_TRUE(traced.isEmpty()) << traced.join(u'\n').toStdString();
        ASSERT_EQ(veebruar.size(), c.lepinguid);
        EXPECT_TRUE(veebruar[0].startsWith(QStringLiteral("1 1 "))) << veebruar[0].toStdString();
        EXPECT_TRUE(veebruar[1].startsWith(QStringLiteral("0 0 8001 "))) << veebruar[1].toStdString();
    }
}

TEST_F(PeriodSetLoad, AMonthHandedNoItemsKnowsItIsEmptyAndASingleMonthStillReadsItself)
{
    const Ref<IBOTooleping> l = koosLoetud(yksus(1, 12));
    traced.clear();
    // February: the night shift reaching into it and the shift of 28 February; March: that shift by its
    // activity running past the shift end, and the day shift of 15 March.
    EXPECT_EQ(l->GetGraafik(2011, 2)->GetGraafik()->GetCount(), 2);
    EXPECT_EQ(l->GetGraafik(2011, 3)->GetGraafik()->GetCount(), 2);
    EXPECT_EQ(l->GetGraafik(2011, 7)->GetGraafik()->GetCount(), 0);
    EXPECT_EQ(l->GetGraafik(2011, 7)->GetTooliigiTunnid(tlkTooseisak), 0);
    EXPECT_TRUE(traced.isEmpty()) << traced.join(u'\n').toStdString();
    // A month outside the period was not handed anything: it reads its own items.
    EXPECT_EQ(l->GetGraafik(2012, 3)->GetGraafik()->GetCount(), 0);
    EXPECT_FALSE(traced.isEmpty());
}

// A month the set load finds empty keeps no lists of its days, yet answers as an empty month; a shift written
// into it makes it a month like any other, with the same figures as the month read again from the database.
TEST_F(PeriodSetLoad, AnEmptyMonthStaysLightUntilAShiftIsWrittenIntoIt)
{
    const Ref<IBOTooleping> l = koosLoetud(yksus(1, 12));
    // The month's items by day, its work minutes, its days at work and its overtime.
    auto pilt = [](const Ref<IKuuGraafikTooleping>& kuu) {
        QStringList f{QString::number(kuu->GetGraafik()->GetCount())};
        for (quint16 p = 0; p <= kuu->GetPaevi(); ++p)
            f << QString::number(kuu->GetGraafik(p)->GetCount());
        f << QString::number(kuu->GetTootunnid()->GetKokku()) << QString::number(kuu->GetPaeviTool())
          << QString::number(kuu->GetKuuYletunnid()->GetSaldo());
        return f.join(u' ');
    };
    auto kerge = [](const Ref<IKuuGraafikTooleping>& kuu) {
        return !supports<TToolepinguKuuGraafik>(kuu.get())->PaevadLoetud();
    };

    const Ref<IKuuGraafikTooleping> juuli = l->GetGraafik(2011, 7);
    const QString tyhi = pilt(juuli);
    EXPECT_TRUE(kerge(juuli));
    EXPECT_EQ(tyhi.section(u' ', 0, 32), QStringLiteral("0") + QStringLiteral(" 0").repeated(32));
    const Ref<IKuuGraafikTooleping> marts = l->GetGraafik(2011, 3);
    EXPECT_EQ(marts->GetGraafik(15)->GetCount(), 1);
    EXPECT_FALSE(kerge(marts)) << "a month with items keeps its days once they are asked";

    item(l, vahetus(vhlToopaev, 480, 480), d(2011, 7, 12))->Save();
    const QString kirjutatud = pilt(juuli);
    EXPECT_FALSE(kerge(juuli));
    EXPECT_NE(kirjutatud, tyhi);
    EXPECT_EQ(juuli->GetGraafik(12)->GetCount(), 1);
    EXPECT_EQ(juuli->GetTootunnid()->GetKokku(), 480);

    const TBOID id = l->GetID();
    unusta();
    const Ref<IBOTooleping> uuesti = OPFService->Get<IBOTooleping>(id);
    EXPECT_EQ(pilt(uuesti->GetGraafik(2011, 7)), kirjutatud);
}

// Items made day by day, three of the unit's contracts to one of another unit's, lie close among each other's
// IDs: the set load reads the months' regimes off the range of the items' IDs. A month's regime is that of
// its latest item made from a regime, of a day's two such items the first made; the other unit's items and
// the months without one change nothing.
TEST_F(PeriodSetLoad, RegimesReadOffTheRangeOfCloseItemsAreThoseOfTheLatestDay)
{
    const Ref<IBOAllyksus> u = allyksus(QStringLiteral("RZ"));
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    std::vector<Ref<IBOTooleping>> lepingud;
    for (int k = 0; k < 3; ++k) {
        Ref<IBOTooleping> l = lepingUksuses(u, QStringLiteral("RZ%1").arg(k));
        l->SetYleHPeriood(3);
        l->SetYleHPerAlgKuu(1);
        l->Save();
        lepingud.push_back(l);
    }
    const Ref<IBOTooleping> muu = lepingUksuses(allyksus(QStringLiteral("RZmuu")), QStringLiteral("RZmuu"));
    for (TDateTime p = d(2011, 1, 1); p <= d(2011, 3, 31); p += 1) {
        for (const Ref<IBOTooleping>& l : lepingud)
            item(l, paev, p)->Save();
        item(muu, paev, p)->Save();
    }
    // The second contract's second item of 20 January, in the evening, made last.
    item(lepingud[1], vahetus(vhlToopaev, 1200, 60), d(2011, 1, 20))->Save();
    exec(QStringLiteral("INSERT INTO TAB_Tyypgraafik (UID, Nimi) VALUES (991001, 'Esimene')"));
    exec(QStringLiteral("INSERT INTO TAB_Tyypgraafik (UID, Nimi) VALUES (991002, 'Teine')"));
    exec(QStringLiteral("INSERT INTO TAB_TyypGrPaev (UID, Graafik, Paev) VALUES (991001, 991001, 1)"));
    exec(QStringLiteral("INSERT INTO TAB_TyypGrPaev (UID, Graafik, Paev) VALUES (991002, 991002, 1)"));
    // The contract's item of the day (its last made with viimane) made from the regime.
    auto tee = [](const Ref<IBOTooleping>& l, int kuu, int paevNr, int reziim, bool viimane = false) {
        exec(QStringLiteral("UPDATE TAB_Graafik SET Mustand = %1 WHERE UID = (SELECT %2(UID) FROM TAB_Graafik WHERE Tooleping = %3 AND "
                            "Kuupaev = '%4')")
                 .arg(reziim)
                 .arg(viimane ? QStringLiteral("MAX") : QStringLiteral("MIN"))
                 .arg(l->GetID())
                 .arg(QDate(2011, kuu, paevNr).toString(Qt::ISODate)));
    };
    tee(lepingud[0], 1, 10, 991001);
    tee(lepingud[0], 1, 20, 991002);
    tee(lepingud[1], 1, 20, 991002);
    tee(lepingud[1], 1, 20, 991001, true);
    tee(lepingud[1], 1, 5, 991001);
    tee(lepingud[2], 2, 5, 991001);
    tee(lepingud[2], 3, 30, 991001);
    tee(lepingud[2], 3, 3, 991002);
    tee(muu, 1, 25, 991001);
    tee(muu, 2, 25, 991002);
    // Contract by month: the regime's name, "-" without one.
    const std::vector<QStringList> oodatud{{QStringLiteral("Teine"), QStringLiteral("-"), QStringLiteral("-")},
                                           {QStringLiteral("Teine"), QStringLiteral("-"), QStringLiteral("-")},
                                           {QStringLiteral("-"), QStringLiteral("Esimene"), QStringLiteral("Esimene")}};
    std::vector<TBOID> idd;
    for (const Ref<IBOTooleping>& l : lepingud)
        idd.push_back(l->GetID());
    auto nimed = [&](bool koos) {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTyypgraafik::iid()});
        const Ref<IBOList> list = OPFService->Get<IBOAllyksus>(u->GetID())->GetToolepingud(2011, 1, nullptr);
        traced.clear();
        if (koos)
            LaeLepinguteKuuGraafikud(list, 2011, 1);
        std::vector<QStringList> loetud(idd.size());
        for (int i = 0; i < list->GetCount(); ++i) {
            const Ref<IBOTooleping> l = list->itemAs<IBOTooleping>(i);
            const size_t k = size_t(std::find(idd.begin(), idd.end(), l->GetID()) - idd.begin());
            for (quint16 kuu = 1; kuu <= 3; ++kuu) {
                const Ref<IBOTyypgraafik> r = l->GetGraafik(2011, kuu)->GetReziim();
                if (k < loetud.size())
                    loetud[k] << (r ? r->GetName() : QStringLiteral("-"));
            }
        }
        return loetud;
    };
    const std::vector<QStringList> koos = nimed(true);
    ASSERT_EQ(OPFService->Get<IBOAllyksus>(u->GetID())->GetToolepingud(2011, 1, nullptr)->GetCount(), 3);
    EXPECT_TRUE(traced.join(u'\n').contains(QStringLiteral("TG.UID = G.Mustand WHERE G.UID BETWEEN")))
        << "the fixture's items do not lie close: " << traced.join(u'\n').toStdString();
    EXPECT_EQ(koos, oodatud);
    // Read one by one, the months without a tie agree.
    std::vector<QStringList> yksHaaval = nimed(false);
    yksHaaval[1][0] = oodatud[1][0];
    EXPECT_EQ(yksHaaval, oodatud);
}
// The set load finds no activities under the day shift of 15 March: the item answers that it has none without a
// statement, and an activity added to it afterwards is saved with it and counts in March as in the month read
// again from the database.
TEST_F(PeriodSetLoad, AnItemReadWithoutActivitiesTakesOneAddedLater)
{
    const TBOID u = yksus(1, 12);
    const Ref<IBOTooleping> l = koosLoetud(u);
    const Ref<IKuuGraafikTooleping> marts = l->GetGraafik(2011, 3);
    ASSERT_EQ(marts->GetGraafik(15)->GetCount(), 1);
    const Ref<IBOGraafikuItm> i = marts->GetGraafik(15)->itemAs<IBOGraafikuItm>(0);
    const qint32 enne = marts->GetTootunnid()->GetKokku();
    traced.clear();
    EXPECT_EQ(i->GetTegevused()->GetCount(), 0);
    EXPECT_EQ(i->GetState(), boData);
    EXPECT_TRUE(traced.isEmpty()) << traced.join(u'\n').toStdString();

    tegevus(i, tlkTooseisak, 60, 90);
    EXPECT_EQ(i->GetState(), boChanged);
    i->Save();
    EXPECT_EQ(i->GetTegevused()->GetCount(), 1);
    const auto pilt = [](const Ref<IKuuGraafikTooleping>& kuu) {
        return QStringLiteral("%1 %2 %3").arg(kuu->GetTootunnid()->GetKokku()).arg(kuu->GetTooseisakuTunnid())
            .arg(kuu->GetGraafik(15)->itemAs<IBOGraafikuItm>(0)->GetTegevused()->GetCount());
    };
    const QString kirjutatud = pilt(marts);
    EXPECT_EQ(kirjutatud.section(u' ', 1), QStringLiteral("90 1"));
    EXPECT_EQ(marts->GetTootunnid()->GetKokku(), enne - 90);

    const TBOID id = l->GetID();
    unusta();
    EXPECT_EQ(pilt(OPFService->Get<IBOTooleping>(id)->GetGraafik(2011, 3)), kirjutatud);
    EXPECT_EQ(pilt(koosLoetud(u)->GetGraafik(2011, 3)), kirjutatud);
}

// What a timesheet reads of each cell's items (their work's start and end, their moments, how many activities
// they have) and what the month's figures read of them make no list of activities for an item the set load read
// without any: a large period keeps none. The item's own reads run no statement.
TEST_F(PeriodSetLoad, ReadingAnItemReadWithoutActivitiesMakesNoListForThem)
{
    const TBOID u = yksus(1, 12);
    struct Case {
        const char* mis;
        std::function<void(IBOGraafikuItm*, IKuuGraafikTooleping*)> loe;
        bool lauseteta;
    };
    const std::vector<Case> cases{
        {"TooAlgus", [](IBOGraafikuItm* i, IKuuGraafikTooleping*) { i->TooAlgus(nullptr); }, true},
        {"TooLopp", [](IBOGraafikuItm* i, IKuuGraafikTooleping*) { i->TooLopp(nullptr); }, true},
        {"the moments", [](IBOGraafikuItm* i, IKuuGraafikTooleping*) { i->GetGrItmAlgHetk(), i->GetGrItmLoppHetk(); }, true},
        {"TegevusteArv", [](IBOGraafikuItm* i, IKuuGraafikTooleping*) { EXPECT_EQ(TegevusteArv(i), 0); }, true},
        {"the month's norm, sums and overtime",
         [](IBOGraafikuItm*, IKuuGraafikTooleping* kuu) {
             kuu->GetKuuNormtooaeg();
             kuu->GetTootunnid()->GetKokku();
             kuu->GetKuuYletunnid()->GetSaldo();
             kuu->GetTooliigiTunnid(tlkTooseisak);
             kuu->GetTooseisakuTunnid();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mis);
        const Ref<IKuuGraafikTooleping> marts = koosLoetud(u)->GetGraafik(2011, 3);
        ASSERT_EQ(marts->GetGraafik(15)->GetCount(), 1);
        const Ref<IBOGraafikuItm> i = marts->GetGraafik(15)->itemAs<IBOGraafikuItm>(0);
        traced.clear();
        c.loe(i.get(), marts.get());
        EXPECT_EQ(supports<TBOGraafikuItm>(i.get())->LoetavadTegevused(), nullptr);
        if (c.lauseteta) {
            EXPECT_TRUE(traced.isEmpty()) << traced.join(u'\n').toStdString();
        }
    }
}

// A month window's switch is a reload of the months to show: it checks the months its contracts hold against the
// notes of writes, read once, and that read serves the load of the months not held yet, so the switch makes the
// statements of the set load of those months; a set load itself reads no note, nor a reload of contracts that
// hold no month. Asked again for the month it holds, the reload reads the notes and no item.
TEST_F(PeriodSetLoad, AReloadReadsTheNotesOnceAndASwitchMakesTheSetLoadsStatements)
{
    const TBOID u = yksus(4, 1), teine = yksus(3, 1);
    struct Case {
        const char* mis;
        TBOID yksus;
        quint16 kuu;
        int markmeid;  // reads of the notes
        bool laeb;  // months not held yet are read
    };
    const std::vector<Case> cases{
        {"the next month", u, 2, 1, true}, {"another unit's month", teine, 1, 0, true}, {"the month held", u, 1, 1, false}};
    const auto markmeid = [] { return traced.filter(QStringLiteral("TAB_GrMuutus")).size(); };
    // The run's own lookups are read once a run; the first reload drops the old notes.
    for (const TBOID y : {u, teine})
        LaeLepinguteKuuGraafikudUuesti(OPFService->Get<IBOAllyksus>(y)->GetToolepingud(2011, 1, nullptr), 2011, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mis);
        // What the window holds before the switch: the unit's January.
        const auto enne = [&] {
            unusta();
            LaeLepinguteKuuGraafikud(OPFService->Get<IBOAllyksus>(u)->GetToolepingud(2011, 1, nullptr), 2011, 1);
            const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(c.yksus)->GetToolepingud(2011, c.kuu, nullptr);
            traced.clear();
            return lepingud;
        };
        // The second of two set loads: the registers only these contracts name are read once.
        QStringList laadimine;
        for (int kord = 0; kord < 2; ++kord) {
            const Ref<IBOList> laetud = enne();
            LaeLepinguteKuuGraafikud(laetud, 2011, c.kuu);
            laadimine = traced;
            EXPECT_EQ(markmeid(), 0) << laadimine.join(u'\n').toStdString();
        }
        const Ref<IBOList> uuesti = enne();
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(uuesti, 2011, c.kuu));
        EXPECT_EQ(markmeid(), c.markmeid) << traced.join(u'\n').toStdString();
        if (c.laeb)
            EXPECT_EQ(traced.size(), laadimine.size()) << traced.join(u'\n').toStdString() << "\n--- the set load:\n"
                                                       << laadimine.join(u'\n').toStdString();
        else
            EXPECT_EQ(traced.filter(QStringLiteral("TAB_Graafik G")).size(), 0) << traced.join(u'\n').toStdString();
    }
}

}  // namespace
