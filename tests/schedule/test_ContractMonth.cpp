// A contract's month against the database: the overtime period grid, the month and day norm of each norm
// method with the Estonian calendar, overtime and shortfall on the minute map, the hours by time of day and
// activity kind, the lists the month touched, the plan state and the stored month norm.

#include "TracedItemFixture.h"

#include "domain/BOTooHMeetod.h"
#include "opf/AppError.h"
#include "opf/OPFBaseFBMngr.h"
#include "schedule/BOTLKuuPlaan.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOTyypGr.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/YHPSummad.h"
#include "support/TracedDataManager.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// An alias of the fixture's shared list, not a copy, so a test that counts reads must clear it
// right before the calls it measures; otherwise the inserts that built its data count too.
QStringList& traced = wextest::tracedStatements();  // every statement the program's mappers ran, in order

// Methods of the seed: 1 counts exact minutes with an evening window, 2 by the shift's start month, 3 by
// its end month; 4 counts exact minutes and folds evening into day (the 2009 rules).
constexpr TBOID MeetodTapne = 1, MeetodAlgKuu = 2, MeetodLoppKuu = 3, MeetodTLS = 4;

// Returns the message of whatever f throws, or an empty string when it throws nothing, so
// comparing the result with an expected text also fails when the call was wrongly accepted.
QString veaTekst(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAppError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace

// The suite runs on a data manager whose mappers record their statements.
class ContractMonth : public TracedItemDb {
protected:
    // An aggregate that tests fill by position with only the leading fields, for example
    // {nhlFixKuu, 1, MeetodTLS, 9000}. The order of the fields is therefore part of its use: a new
    // field belongs at the end, or existing lists change meaning.
    struct Seaded {
        TNormtundideLiik liik = nhlEtoR;
        double koormus = 1;
        TBOID meetod = MeetodTLS;
        // Minutes. Under most norm methods this is the length of a norm day, but with nhlFixKuu
        // the tests pass the length of the whole month here, such as 7000 or 9000.
        int normpaev = 480;
        TDateTime alates = encodeDate(2024, 1, 1);
    };

    // Builds and saves a contract with its own employee, unit and post, then returns what the
    // service gives for its ID. Changes a test makes later need their own Save() to reach the
    // database.
    static Ref<IBOTooleping> tooleping(const QString& key, const Seaded& s)
    {
        // Counts across all tests of the process, so two contracts made with the same key, as
        // inside the table loops, still get register rows with different names.
        static int n = 0;
        const QString k = key + QString::number(++n);
        Ref<IBOTooleping> l = leping(tooline(k), allyksus(k), amet(k), s.alates);
        l->SetNormHLiik(s.liik);
        l->SetKoormus(Currency::fromDouble(s.koormus));
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(s.meetod));
        l->SetNormpaevaH(s.normpaev);
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    // Stores a fixed norm for one month. The parameter is a quint16, so a computed number of
    // minutes must stay below 65536.
    static void salvestaNorm(IBOTooleping* l, quint16 aasta, quint16 kuu, quint16 minutid)
    {
        Ref<IBOToolepinguKuuNormH> norm = OPFService->CreateNew<IBOToolepinguKuuNormH>();
        norm->SetTooleping(l);
        norm->SetAasta(aasta);
        norm->SetKuu(kuu);
        norm->SetNormH(minutid);
        norm->Save();
    }

    // Tests call this again after saving data instead of reusing an earlier month, because a month
    // object keeps the norm, regime and overtime it has already worked out.
    static Ref<IKuuGraafikTooleping> kuu(IBOTooleping* l, quint16 aasta, quint16 kuu)
    {
        return LooToolepinguKuuGraafik(aasta, kuu, l);
    }

    // For items without activities. A test that needs activities calls item() itself, adds them
    // and saves afterwards.
    static Ref<IBOGraafikuItm> salvesta(IBOTooleping* l, IBOVahetus* v, TDateTime kuupaev)
    {
        Ref<IBOGraafikuItm> i = item(l, v, kuupaev);
        i->Save();
        return i;
    }

    static Ref<IBOTasuliik> tasuliik(const QString& name, bool yletunnid = false)
    {
        Ref<IBOTasuliik> t = OPFService->CreateNew<IBOTasuliik>();
        t->SetName(name);
        t->SetOnYletunnid(yletunnid);
        t->Save();
        return t;
    }

    // Gives the day, evening and night minutes in that order for comparison with a list. It takes
    // a plain pointer and keeps no reference, which is enough for a temporary result because that
    // lives until the end of the calling expression.
    static QList<int> poo(IPOOSummad* s) { return {s->GetPaeva(), s->GetOhtu(), s->GetOised()}; }
};

// --- the overtime period grid

TEST_F(ContractMonth, PeriodStartFollowsTheGridAnchoredBeforeTheContractStart)
{
    struct Juht {
        int periood, algkuu;
        TDateTime alates;
        quint16 aasta, kuu;
        TDateTime oodatud;
    };
    const TDateTime jaan10 = d(2020, 1, 10);
    // With a length of 3, start months 2 and 11 describe the same grid: February, May, August,
    // November. January 2020 thus falls in the period that began in November 2019, and June 2020
    // in the one from May. A length of 12 always leads back to January, a length of 1 to the month
    // itself.
    const Juht juhud[] = {
        {3, 2, jaan10, 2020, 1, d(2019, 11, 1)},  // the anchor is November 2019
        {3, 2, jaan10, 2020, 4, d(2020, 2, 1)},
        {3, 2, jaan10, 2020, 5, d(2020, 5, 1)},
        {3, 11, jaan10, 2020, 1, d(2019, 11, 1)},  // before the anchor (August 2020) on the same grid
        {3, 11, jaan10, 2020, 6, d(2020, 5, 1)},
        {12, 1, jaan10, 2020, 1, d(2020, 1, 1)},
        {12, 1, jaan10, 2020, 12, d(2020, 1, 1)},
        {12, 1, jaan10, 2023, 7, d(2023, 1, 1)},
        {1, 1, jaan10, 2021, 7, d(2021, 7, 1)},
    };
    for (const Juht& j : juhud) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3.%4").arg(j.periood).arg(j.algkuu).arg(j.aasta).arg(j.kuu).toStdString());
        // The contract is never saved: the period start has to come from these three properties
        // alone.
        Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
        l->SetYleHPeriood(j.periood);
        l->SetYleHPerAlgKuu(quint16(j.algkuu));
        l->SetAlates(j.alates);
        EXPECT_EQ(toQDate(PerioodiAlgkuu(l, j.aasta, j.kuu)), toQDate(j.oodatud));
    }
}

TEST_F(ContractMonth, PeriodStartRefusesAMonthOrPeriodOutOfRangeWithAnEstonianText)
{
    // One contract is reused for all the refusals, so each step must leave exactly one value out
    // of range; otherwise it would be unclear which check answered.
    Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
    l->SetAlates(d(2020, 1, 10));
    l->SetYleHPeriood(3);
    l->SetYleHPerAlgKuu(2);
    EXPECT_EQ(veaTekst([&] { PerioodiAlgkuu(l, 2020, 13); }), QStringLiteral("Vigane kuu number (13)!"));
    EXPECT_EQ(veaTekst([&] { PerioodiAlgkuu(l, 2020, 0); }), QStringLiteral("Vigane kuu number (0)!"));
    // A contract not validated yet: no division by a zero period.
    l->SetYleHPeriood(0);
    EXPECT_EQ(veaTekst([&] { PerioodiAlgkuu(l, 2020, 5); }), QStringLiteral("Vigane ületundide perioodi pikkus (0)!"));
    l->SetYleHPeriood(13);
    EXPECT_EQ(veaTekst([&] { PerioodiAlgkuu(l, 2020, 5); }), QStringLiteral("Vigane ületundide perioodi pikkus (13)!"));
    // The length has to be valid again before the start month is spoiled, since the length of 13
    // set above would be refused with its own text.
    l->SetYleHPeriood(3);
    l->SetYleHPerAlgKuu(0);
    EXPECT_EQ(veaTekst([&] { PerioodiAlgkuu(l, 2020, 5); }), QStringLiteral("Vigane ületundide perioodi algkuu (0)!"));
}

TEST_F(ContractMonth, ChosenStartMonthLiesOnThePreferredGrid)
{
    struct Juht {
        quint16 pikkus, algkuu;
        int kuu;
        quint16 oodatud;
    };
    // The expected month is the latest one on the grid that is not after the given month, or the
    // grid's first month of the year if there is none. For 3/11 the grid is 2, 5, 8, 11: January
    // has no earlier grid month and gives 2. For 3/2 July gives 5, and for 6/12 February gives 6.
    const Juht juhud[] = {{3, 11, 1, 2}, {3, 2, 7, 5}, {4, 9, 9, 9}, {1, 5, 3, 3}, {12, 1, 8, 1}, {6, 12, 2, 6}};
    for (const Juht& j : juhud) {
        SCOPED_TRACE(QStringLiteral("%1/%2 month %3").arg(j.pikkus).arg(j.algkuu).arg(j.kuu).toStdString());
        EXPECT_EQ(ValiYHPAlgkuu(j.pikkus, j.algkuu, d(2021, j.kuu, 15)), j.oodatud);
    }
    EXPECT_EQ(veaTekst([&] { ValiYHPAlgkuu(0, 1, d(2021, 1, 1)); }), QStringLiteral("Vigane ületundide perioodi pikkus (0)!"));
    EXPECT_EQ(veaTekst([&] { ValiYHPAlgkuu(3, 13, d(2021, 1, 1)); }), QStringLiteral("Vigane ületundide perioodi algkuu (13)!"));
}

TEST_F(ContractMonth, AMonthKnowsWhereItStandsInItsPeriod)
{
    Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
    l->SetAlates(d(2024, 1, 10));
    l->SetYleHPeriood(3);
    l->SetYleHPerAlgKuu(1);
    struct Juht {
        quint16 kuu;
        bool algus, lopp;
    };
    // With a length of 3 from January the periods are 1 to 3 and 4 to 6, so March closes the first
    // and April opens the second.
    for (const Juht& j : {Juht{1, true, false}, Juht{2, false, false}, Juht{3, false, true}, Juht{4, true, false}}) {
        SCOPED_TRACE(j.kuu);
        const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, j.kuu);
        EXPECT_EQ(m->GetOnYleHPerioodiAlgkuu(), j.algus);
        EXPECT_EQ(m->GetOnYleHPerioodiLoppkuu(), j.lopp);
        EXPECT_EQ(toQDate(m->GetYleHPerioodiAlgkuu()), QDate(2024, j.kuu <= 3 ? 1 : 4, 1));
    }
    // A contract that ends without a next version closes its period early.
    l->SetKuni(d(2024, 2, 20));
    // February is the middle month of its period, yet it counts as the last one because no later
    // month of this contract exists.
    EXPECT_TRUE(kuu(l, 2024, 2)->GetOnYleHPerioodiLoppkuu());
    // A month's own bounds are cut to the contract: February ends on the 20th with it, and January
    // below begins on the 10th instead of the 1st.
    EXPECT_EQ(toQDate(kuu(l, 2024, 2)->GetKuni()), QDate(2024, 2, 20));
    EXPECT_EQ(toQDate(kuu(l, 2024, 1)->GetAlates()), QDate(2024, 1, 10));
}

// --- month norm

TEST_F(ContractMonth, WorkdayNormFollowsTheEstonianCalendarAndWorkload)
{
    struct Juht {
        double koormus;
        quint16 kuu;
        qint32 oodatud;
    };
    // February 2024: 21 working days, the 23rd shortened by 180 before Independence Day; March: Good Friday;
    // December: three Christmas holidays, the 23rd and 31st shortened.
    const Juht juhud[] = {{1, 2, 9900}, {1, 3, 9600}, {1, 12, 8760}, {0.5, 2, 4860}};
    for (const Juht& j : juhud) {
        SCOPED_TRACE(QStringLiteral("%1 month %2").arg(j.koormus).arg(j.kuu).toStdString());
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("EtoR"), {nhlEtoR, j.koormus});
        EXPECT_EQ(kuu(l, 2024, j.kuu)->GetKuuNormtooaeg(), j.oodatud);
    }
}

TEST_F(ContractMonth, AbsencesLowerTheNormOnlyOnTheDaysTheirKindCounts)
{
    const Ref<IBOVahetus> puhkus = vahetus(vhlPuhkus, 480, 480);
    const Ref<IBOVahetus> vabastus = vahetus(vhlVabastus, 480, 480);
    const Ref<IBOVahetus> peatamine = vahetus(vhlPeatamine, 480, 480);
    struct Juht {
        const char* nimi;
        // A plain pointer is enough in the table because the three Refs above own the shifts for
        // the whole test.
        IBOVahetus* vahetus;
        int paev;  // of March 2024: the 2nd is a Saturday, the 4th a Monday
        double koormus;
        qint32 oodatud;
    };
    // The full norm of March is 20 * 480 = 9600, and one counted absence takes off 480. With half
    // load the order shows: (9600 - 480) * 0.5 = 4560, whereas scaling first would give 4320. Only
    // the exemption also counts on a Saturday.
    const Juht juhud[] = {
        {"leave on a weekend", puhkus, 2, 1, 9600},
        {"leave on a weekday", puhkus, 4, 1, 9120},
        {"leave lowers before the workload", puhkus, 4, 0.5, 4560},
        {"exemption on a weekend", vabastus, 2, 1, 9120},
        {"suspension on a weekend", peatamine, 2, 1, 9600},
        {"suspension on a weekday", peatamine, 4, 1, 9120},
    };
    for (const Juht& j : juhud) {
        SCOPED_TRACE(j.nimi);
        // Each row gets a new contract, so the absence of one row cannot lower the norm of the
        // next.
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("Puudu"), {nhlEtoR, j.koormus});
        salvesta(l, j.vahetus, d(2024, 3, j.paev));
        EXPECT_EQ(kuu(l, 2024, 3)->GetKuuNormtooaeg(), j.oodatud);
    }
}

TEST_F(ContractMonth, EachNormMethodGivesItsOwnMonthNorm)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> vabastus = vahetus(vhlVabastus, 480, 480);

    // The schedule method counts ordinary days from the contract's start: April 2024 from the 11th has 14.
    EXPECT_EQ(kuu(tooleping(QStringLiteral("Gr"), {nhlGraafik, 1, MeetodTLS, 480, d(2024, 4, 11)}), 2024, 4)->GetKuuNormtooaeg(), 14 * 480);

    // A stored fixed norm is taken as it is, without workload or deductions.
    const Ref<IBOTooleping> fix = tooleping(QStringLiteral("Fix"), {nhlFixKuu, 0.5, MeetodTLS, 7000});
    // This exemption and the workload of 0.5 are there to be ignored: the stored 7777 must come
    // back unchanged.
    salvesta(fix, vabastus, d(2024, 3, 5));
    salvestaNorm(fix, 2024, 3, 7777);
    EXPECT_EQ(kuu(fix, 2024, 3)->GetKuuNormtooaeg(), 7777);
    // Another month of it has no stored norm: the month length, scaled, less the exemption.
    salvesta(fix, vabastus, d(2024, 4, 5));
    // 7000 at half load is 3500. The exemption takes 240, its 480 minutes at the same half load,
    // which leaves 3260.
    EXPECT_EQ(kuu(fix, 2024, 4)->GetKuuNormtooaeg(), 3260);

    // 9999 * 0.5 = 4999.5 goes up to 5000 while 9997 * 0.5 = 4998.5 goes down to 4998. Ordinary
    // rounding of halves upwards would fail the second row.
    struct Juht {
        int normpaev;
        double koormus;
        qint32 oodatud;
    };
    // Halves go to the even minute; a month length of 0 is a norm of 0.
    for (const Juht& j : {Juht{9999, 0.5, 5000}, Juht{9997, 0.5, 4998}, Juht{0, 1, 0}}) {
        SCOPED_TRACE(j.normpaev);
        EXPECT_EQ(kuu(tooleping(QStringLiteral("FixR"), {nhlFixKuu, j.koormus, MeetodTLS, j.normpaev}), 2024, 5)->GetKuuNormtooaeg(),
                  j.oodatud);
    }
    // Deductions beyond the norm leave 0, never less.
    const Ref<IBOTooleping> vahe = tooleping(QStringLiteral("FixV"), {nhlFixKuu, 1, MeetodTLS, 300});
    // The exemption of 480 minutes is larger than the month length of 300, so a plain subtraction
    // would give -180.
    salvesta(vahe, vabastus, d(2024, 5, 6));
    EXPECT_EQ(kuu(vahe, 2024, 5)->GetKuuNormtooaeg(), 0);

    EXPECT_EQ(kuu(tooleping(QStringLiteral("Arm"), {nhlArmees}), 2024, 3)->GetKuuNormtooaeg(), 0);
    // Under nhlTooH the norm is the work itself: two days of 480 minutes make 960, so such a
    // contract has neither overtime nor shortfall from them.
    const Ref<IBOTooleping> tooh = tooleping(QStringLiteral("TooH"), {nhlTooH});
    salvesta(tooh, paev, d(2024, 3, 4));
    salvesta(tooh, paev, d(2024, 3, 5));
    EXPECT_EQ(kuu(tooh, 2024, 3)->GetKuuNormtooaeg(), 960);
}

TEST_F(ContractMonth, AVersionStartingOnTheFirstAlsoCountsItsPredecessorsItems)
{
    const Ref<IBOVahetus> puhkus = vahetus(vhlPuhkus, 480, 480);
    const Ref<IBOTooleping> vana = tooleping(QStringLiteral("Ver"), {nhlEtoR, 1, MeetodTLS, 480, d(2024, 1, 1)});
    // The leave is saved on the old version but lies in March, after the date on which that
    // version is closed below. The new version's month still has to find it.
    salvesta(vana, puhkus, d(2024, 3, 4));
    Ref<IBOTooleping> uus = OPFService->CreateNew<IBOTooleping>();
    uus->Clone(vana);
    // The link to the predecessor is what lets the new version's month reach the old version's
    // items, so it has to be set before the save.
    uus->SetEelmineVersioon(vana);
    uus->SetAlates(d(2024, 3, 1));
    uus->SetYleHPerAlgKuu(3);
    uus->SetNormpaevaH(400);
    vana->SetKuni(d(2024, 2, 29));
    vana->Save();
    uus->Save();
    const Ref<IKuuGraafikTooleping> m = kuu(uus, 2024, 3);
    EXPECT_EQ(m->GetGraafik()->GetCount(), 1);
    // The leave costs 400, the norm day of the new version, and not the 480 minutes of the shift:
    // 8000 - 400 = 7600.
    EXPECT_EQ(m->GetKuuNormtooaeg(), 20 * 400 - 400);
    EXPECT_EQ(toQDate(m->GetAlates()), QDate(2024, 3, 1));
    EXPECT_EQ(toQDate(m->GetKuni()), QDate(2024, 3, 31));
    EXPECT_EQ(toQDate(kuu(vana, 2024, 2)->GetKuni()), QDate(2024, 2, 29));
}

TEST_F(ContractMonth, DayNormKeepsTheFullDayOnAnIdlePreHolidayDayAndCancelsOnAbsence)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 360);
    const Ref<IBOVahetus> haigus = vahetus(vhlHaigus, 480, 480);
    // 23 February 2024 is shortened by 180 before Independence Day.
    const Ref<IBOTooleping> gr = tooleping(QStringLiteral("Day"), {nhlGraafik, 0.75});
    // An output argument of the day norm: it stays empty on a normal day and receives the shift of
    // the absence that cancelled the norm.
    Ref<IBOVahetus> v;
    EXPECT_EQ(kuu(gr, 2024, 2)->GetPaevaNormtooaeg(23, v), 360);  // the whole day: nobody works it
    EXPECT_FALSE(v);
    salvesta(gr, paev, d(2024, 2, 23));
    EXPECT_EQ(kuu(gr, 2024, 2)->GetPaevaNormtooaeg(23, v), 180);  // whole part of 0.75 * 480, less the shortening
    EXPECT_EQ(kuu(gr, 2024, 2)->GetPaevaNormtooaeg(24, v), 0);    // the holiday
    const Ref<IBOTooleping> etor = tooleping(QStringLiteral("DayE"), {nhlEtoR, 0.3333});
    // 0.3333 * 480 = 159.984. The day norm drops the fraction, unlike the month norm, which rounds
    // to the nearest minute.
    EXPECT_EQ(kuu(etor, 2024, 2)->GetPaevaNormtooaeg(22, v), 159);  // 159.98 truncated
    const Ref<IBOGraafikuItm> h = salvesta(etor, haigus, d(2024, 2, 22));
    EXPECT_EQ(kuu(etor, 2024, 2)->GetPaevaNormtooaeg(22, v), 0);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetID(), haigus->GetID());
    // A fixed month norm is not spread over days, so a single weekday has a norm of 0 although the
    // month has 9000 minutes.
    EXPECT_EQ(kuu(tooleping(QStringLiteral("DayF"), {nhlFixKuu, 1, MeetodTLS, 9000}), 2024, 2)->GetPaevaNormtooaeg(22, v), 0);
}

TEST_F(ContractMonth, ShorteningCountsOnlyPreHolidayDaysWorkedBeforeMidnight)
{
    // The seed's methods shorten for everyone who works the day; this one only when the work ends that day.
    Ref<IBOTooHMeetod> m = OPFService->CreateNew<IBOTooHMeetod>();
    m->SetName(QStringLiteral("Ainult lõppevad"));
    m->SetPyhadeLyhendus(180);
    // The windows cover the clock once: the day runs from 06:00 for 960 minutes to 22:00, the
    // evening is empty, and the night runs from 22:00 for 480 minutes back to 06:00.
    m->SetPaevAlgus(360);
    m->SetPaevKestus(960);
    m->SetOhtuAlgus(1320);
    m->SetOhtuKestus(0);
    m->SetOineAlgus(1320);
    m->SetOineKestus(480);
    // The setting this test is about. With it off, a shift shortens the pre-holiday day only if it
    // ends before midnight.
    m->SetLyhKaPyhTootajatel(false);
    m->Save();
    const Ref<IBOVahetus> ohtu = vahetus(vhlToovahetus, 1200, 480);  // 20:00 to 04:00
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 300);
    // The same evening shift is tried under both methods, so only the method can cause the
    // difference between 0 and 180.
    for (bool koigile : {false, true}) {
        SCOPED_TRACE(koigile);
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("Lyh"), {nhlGraafik, 1, koigile ? MeetodTLS : m->GetID()});
        salvesta(l, ohtu, d(2024, 2, 23));
        EXPECT_EQ(kuu(l, 2024, 2)->GetPyhadeelneLyhendus(), koigile ? 180 : 0);
        // The month norm has to agree with the shortening reported above: 10080 without it, 9900
        // with it.
        EXPECT_EQ(kuu(l, 2024, 2)->GetKuuNormtooaeg(), 21 * 480 - (koigile ? 180 : 0));
    }
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("LyhP"), {nhlGraafik, 1, m->GetID()});
    // 08:00 plus 300 minutes ends at 13:00 on the same day, so the shortening applies even with
    // the setting off.
    salvesta(l, paev, d(2024, 2, 23));
    EXPECT_EQ(kuu(l, 2024, 2)->GetPyhadeelneLyhendus(), 180);
    // The calendar method needs no work on the day: a month without items is shortened by 180 as
    // well.
    EXPECT_EQ(kuu(tooleping(QStringLiteral("LyhE"), {nhlEtoR}), 2024, 2)->GetPyhadeelneLyhendus(), 180);
}

TEST_F(ContractMonth, DeletingTheMonthKeepsItemsOfTheDayBeforeAndEveryChangeDropsTheNorm)
{
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);
    const Ref<IBOVahetus> puhkus = vahetus(vhlPuhkus, 480, 480);
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Kust"), {nhlEtoR});
    // The shift runs from 22:00 on 29 February to 06:00 on 1 March, so March sees the item
    // although it is dated in the month before.
    salvesta(l, oo, d(2024, 2, 29));
    salvesta(l, oo, d(2024, 3, 31));
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
    EXPECT_EQ(m->GetKuuNormtooaeg(), 9600);
    salvesta(l, puhkus, d(2024, 3, 4));
    EXPECT_EQ(m->GetKuuNormtooaeg(), 9600);  // kept until the month hears of the change
    // Tells the month that day 4 changed. Only now does it drop its kept norm and count the leave:
    // 9600 - 480 = 9120.
    m->GraafikMuutus(4);
    EXPECT_EQ(m->GetKuuNormtooaeg(), 9120);
    EXPECT_EQ(m->GetGraafik()->GetCount(), 3);
    m->KustutaGraafik();
    // No GraafikMuutus() is called here: deleting the schedule must drop the kept norm by itself,
    // and the leave no longer lowers it.
    EXPECT_EQ(m->GetKuuNormtooaeg(), 9600);
    ASSERT_EQ(m->GetGraafik()->GetCount(), 1);
    EXPECT_EQ(toQDate(supports<IBOGraafikuItm>(m->GetGraafik()->GetItem(0))->GetKuupaev()), QDate(2024, 2, 29));
    // A newly made month sees the same single item, so the deletion reached the database and was
    // not just done in the memory of m.
    EXPECT_EQ(kuu(l, 2024, 3)->GetGraafik()->GetCount(), 1);
}

// --- overtime

TEST_F(ContractMonth, OvertimeStartsWhereTheEarliestWorkFilledTheNorm)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Yle"), {nhlEtoR, 1, MeetodTapne});
    salvesta(l, paev, d(2024, 3, 4));
    salvesta(l, paev, d(2024, 3, 5));
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);

    quint32 norm = 0;  // every worked minute is overtime, counted from the month's first moment
    // The argument goes in as the norm to fill and comes out as the part the work did not fill. It
    // is spent by the call, so the test sets it again before each one.
    Ref<IPerYleHPOOSummad> s = m->GetKuuYletunnid(norm);
    EXPECT_EQ(poo(s), (QList<int>{960, 0, 0}));
    EXPECT_EQ(s->GetZeroDT(), d(2024, 3, 1));
    norm = 480;  // filled at the end of the first day: the second day is overtime
    s = m->GetKuuYletunnid(norm);
    EXPECT_EQ(norm, 0u);
    EXPECT_EQ(s->GetKokku(), 480);
    // The work of the 4th runs from 08:00 to 16:00. Its 480 minutes use up the norm exactly at
    // 16:00, and that is the moment from which overtime counts.
    EXPECT_DOUBLE_EQ(s->GetZeroDT(), at(2024, 3, 4, 16));
    norm = 960;
    s = m->GetKuuYletunnid(norm);
    EXPECT_EQ(s->GetKokku(), 0);
    EXPECT_EQ(s->GetPuudu(), 0);
    EXPECT_DOUBLE_EQ(s->GetZeroDT(), at(2024, 3, 5, 16));
    // The work adds up to 960, so 40 of 1000 remain: they come back in the argument and as a
    // negative shortfall. The norm is never filled, hence there is no moment at which overtime
    // starts.
    norm = 1000;
    s = m->GetKuuYletunnid(norm);
    EXPECT_EQ(norm, 40u);
    EXPECT_EQ(s->GetPuudu(), -40);
    EXPECT_EQ(s->GetNorm(), 1000);
    EXPECT_TRUE(isEmptyDate(s->GetZeroDT()));

    // A month without items: all of its norm is missing.
    const Ref<IKuuGraafikTooleping> tyhi = kuu(tooleping(QStringLiteral("YleT"), {nhlEtoR, 1, MeetodTapne}), 2024, 3);
    // Without an argument the month uses its own norm, here 9600 for March, and there is no
    // variable to set up or read back.
    EXPECT_EQ(tyhi->GetKuuYletunnid()->GetKokku(), 0);
    EXPECT_EQ(tyhi->GetKuuYletunnid()->GetPuudu(), -9600);
    EXPECT_EQ(tyhi->GetKuuYletunnid()->GetSaldo(), -9600);
    EXPECT_TRUE(isEmptyDate(tyhi->GetKuuYletunnid()->GetZeroDT()));
}

TEST_F(ContractMonth, ANightShiftAtTheMonthsEdgeBelongsWhereTheMethodSays)
{
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);  // 22:00 to 06:00
    struct Juht {
        TBOID meetod;
        int paev;  // 31 March, or 29 February running into March
        QList<int> oodatud;
    };
    // The shift has 120 minutes before midnight and 360 after it. The exact method splits it
    // there, while the other two give all 480 to the month of its start or of its end and 0 to the
    // other month. All of it lies in the night window, so the first two figures stay 0.
    const Juht juhud[] = {
        {MeetodTapne, 31, {0, 0, 120}},
        {MeetodAlgKuu, 31, {0, 0, 480}},
        {MeetodLoppKuu, 31, {0, 0, 0}},
        {MeetodTapne, 0, {0, 0, 360}},
        {MeetodAlgKuu, 0, {0, 0, 0}},
        {MeetodLoppKuu, 0, {0, 0, 480}},
    };
    for (const Juht& j : juhud) {
        SCOPED_TRACE(QStringLiteral("method %1 day %2").arg(j.meetod).arg(j.paev).toStdString());
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("Oo"), {nhlEtoR, 1, j.meetod});
        salvesta(l, oo, j.paev == 0 ? d(2024, 2, 29) : d(2024, 3, j.paev));
        quint32 norm = 0;
        EXPECT_EQ(poo(kuu(l, 2024, 3)->GetKuuYletunnid(norm)), j.oodatud);
    }
}

TEST_F(ContractMonth, ActivitiesCutTheMapInListOrderAndKindTenWorksAClockMinuteTwice)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> kord = vahetus(vhlKordPaevas, 0, 1440);
    const Ref<IBOTasuliik> yletunnitasu = tasuliik(QStringLiteral("Ületunnitasu kaart"), true);

    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Map"), {nhlEtoR, 1, MeetodTapne});
    const Ref<IBOGraafikuItm> i = item(l, paev, d(2024, 3, 4));
    // Activity starts count from the start of the shift, so this one covers 08:00 to 09:00. Its
    // pay type already pays overtime, and those 60 minutes must not be counted a second time.
    tegevus(i, tlkVaikimisi, 0, 60)->SetTasuliik(yletunnitasu);  // already paid as overtime
    i->Save();
    lisaTegevusRida(i, tlkVaikimisi, 30, 10);  // later in the list: counts again
    quint32 norm = 0;
    // The later row puts back 10 of the 60 removed minutes: 480 - 60 + 10 = 430. If the list were
    // applied in another order, the row would have no effect and the sum would be 420.
    EXPECT_EQ(kuu(l, 2024, 3)->GetKuuYletunnid(norm)->GetKokku(), 480 - 60 + 10);

    // A kind-10 activity over the worked shift: its minutes count on top of the shift's.
    const Ref<IBOGraafikuItm> k = item(l, kord, d(2024, 3, 4));
    tegevus(k, tlkVaikimisi, 600, 60);  // 10:00 to 11:00
    k->Save();
    norm = 0;
    // The hour from 10:00 to 11:00 is counted once for the shift and once for the activity, so 430
    // grows to 490 although the clock time covered is the same.
    EXPECT_EQ(kuu(l, 2024, 3)->GetKuuYletunnid(norm)->GetKokku(), 480 - 60 + 10 + 60);
    norm = 130;  // 08:00..10:00 fills 110 of it (08:00-08:30 is paid apart, 08:30-08:40 counts), 10:00 the rest twice
    const Ref<IPerYleHPOOSummad> s = kuu(l, 2024, 3)->GetKuuYletunnid(norm);
    EXPECT_EQ(norm, 0u);
    EXPECT_EQ(s->GetKokku(), 480 - 60 + 10 + 60 - 130);
}

TEST_F(ContractMonth, DowntimeAndLatenessCoverAShortfallUpToZero)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    struct Juht {
        int hilinemine;
        qint32 puudu;
    };
    // The shortfall is 300: downtime 120 and lateness 240 cover it, lateness 100 leaves 80.
    for (const Juht& j : {Juht{240, 0}, Juht{100, -80}}) {
        SCOPED_TRACE(j.hilinemine);
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("Short"), {nhlFixKuu, 1, MeetodTapne, 0});
        const Ref<IBOGraafikuItm> i = item(l, paev, d(2024, 3, 4));
        tegevus(i, tlkTooluus, 0, 120);
        tegevus(i, tlkHilinemine, 120, quint16(j.hilinemine));
        i->Save();
        // A norm far too large to fill is used as a probe: what comes back is 100000 less the
        // minutes that counted as work, so 100000 - tehtud is the work itself.
        quint32 tehtud = 100000;
        kuu(l, 2024, 3)->GetKuuYletunnid(tehtud);
        // Work plus 300 as the stored norm makes the shortfall exactly 300, whatever the method
        // counted. One shift is at most 480 minutes, so the sum fits the quint16.
        salvestaNorm(l, 2024, 3, quint16(100000 - tehtud + 300));
        // A new month object is needed because the norm was stored after the earlier one had been
        // made.
        const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
        EXPECT_EQ(m->GetTooluusiTunnid(), 120);
        EXPECT_EQ(m->GetTooliigiTunnid(tlkHilinemine), j.hilinemine);
        EXPECT_EQ(m->GetKuuYletunnid()->GetPuudu(), j.puudu);
        // Both calls must return the same object, which shows that the month works out its
        // overtime once.
        EXPECT_EQ(m->GetKuuYletunnid().get(), m->GetKuuYletunnid().get());  // kept
    }
}

// --- hours by time of day, kind and pay type

TEST_F(ContractMonth, DayEveningAndNightFollowTheContractsMethod)
{
    const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 960, 480);  // 16:00 to 24:00
    // Before July 2009 the old methods keep the evening apart; from then on they count it as day.
    const Ref<IBOTooleping> vana = tooleping(QStringLiteral("POO"), {nhlEtoR, 1, MeetodTapne, 480, d(2009, 1, 1)});
    salvesta(vana, ohtu, d(2009, 3, 4));
    salvesta(vana, ohtu, d(2024, 3, 4));
    // In 2009 the shift splits into 16:00 to 18:00 as day, 18:00 to 22:00 as evening and 22:00 to
    // 24:00 as night: 120, 240 and 120. In 2024 the evening's 240 join the day and make 360.
    EXPECT_EQ(poo(kuu(vana, 2009, 3)->GetTootunnid()), (QList<int>{120, 240, 120}));
    EXPECT_EQ(poo(kuu(vana, 2024, 3)->GetTootunnid()), (QList<int>{360, 0, 120}));
    // The 2009 method has no evening window.
    const Ref<IBOTooleping> uus = tooleping(QStringLiteral("POO"), {nhlEtoR, 1, MeetodTLS});
    salvesta(uus, ohtu, d(2024, 3, 4));
    EXPECT_EQ(poo(kuu(uus, 2024, 3)->GetTootunnid()), (QList<int>{360, 0, 120}));
    // Only the time of day of the two arguments matters: the date is in 2000 and the shift in
    // 2024. The shift covers 20:00 to 23:00 fully, which is 180 minutes.
    EXPECT_EQ(kuu(uus, 2024, 3)->GetTooaegKellaajaVahemikus(at(2000, 1, 1, 20), at(2000, 1, 1, 23)), 180);
    // 4 March 2024 is a Monday and the shift ends at midnight, so nothing falls on a weekend.
    EXPECT_EQ(kuu(uus, 2024, 3)->GetNadalavahetuseTooaeg(), 0);
}

TEST_F(ContractMonth, WorkWithoutPayTypeSubtractsEachPayTypeOnce)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTasuliik> lisatasu = tasuliik(QStringLiteral("Õhtutasu"));
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Tasu"), {nhlEtoR, 1, MeetodTapne});
    EXPECT_EQ(poo(kuu(l, 2024, 3)->GetTasuliigitaTootunnid()), (QList<int>{0, 0, 0}));
    // Two days with two activities each put the same pay type in four places. The list of pay
    // types must still hold it once.
    for (int p : {4, 5}) {
        const Ref<IBOGraafikuItm> i = item(l, paev, d(2024, 3, p));
        tegevus(i, tlkVaikimisi, 0, 60)->SetTasuliik(lisatasu);
        tegevus(i, tlkVaikimisi, 60, 60)->SetTasuliik(lisatasu);
        i->Save();
    }
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
    ASSERT_EQ(m->GetTasuliigid()->GetCount(), 1);
    // The one pay type accounts for 4 * 60 = 240 of the 960 minutes. Subtracting its total once
    // for every place it is used would take off far too much.
    EXPECT_EQ(poo(m->GetTasuliigitaTootunnid()), (QList<int>{960 - 240, 0, 0}));
}

TEST_F(ContractMonth, KindMinutesOfAShiftFromThePreviousMonthCountFromMidnight)
{
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1200, 480);  // 20:00 to 04:00
    struct Juht {
        int alg;  // from the shift start
        qint32 oodatud;
    };
    // From 20:00 on 29 February, 120 minutes on is 22:00, which is still February and gives March
    // nothing. 300 minutes on is 01:00 on 1 March, so the whole hour belongs to March.
    for (const Juht& j : {Juht{120, 0}, Juht{300, 60}}) {
        SCOPED_TRACE(j.alg);
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("Hil"), {nhlEtoR, 1, MeetodTapne});
        const Ref<IBOGraafikuItm> i = item(l, oo, d(2024, 2, 29));
        tegevus(i, tlkHilinemine, j.alg, 60);
        i->Save();
        EXPECT_EQ(kuu(l, 2024, 3)->GetTooliigiTunnid(tlkHilinemine), j.oodatud);
    }
    // Downtime days count a day's norm each, except under a fixed month norm; downtime activities always.
    const Ref<IBOVahetus> luus = vahetus(vhlTooluus, 480, 480);
    for (TNormtundideLiik liik : {nhlEtoR, nhlFixKuu}) {
        SCOPED_TRACE(int(liik));
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("Luus"), {liik, 0.5, MeetodTapne, 480});
        salvesta(l, luus, d(2024, 3, 6));
        const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2024, 3, 7));
        tegevus(i, tlkTooluus, 0, 30);
        i->Save();
        // The downtime day counts 480 * 0.5 = 240 under the calendar norm, and the activity adds
        // 30 to make 270. With a fixed month norm there is no day norm to count, so only the 30
        // remain.
        EXPECT_EQ(kuu(l, 2024, 3)->GetTooluusiTunnid(), liik == nhlFixKuu ? 30 : 240 + 30);
    }
}

// A day shift on the month before's last day never reaches the month: its codes are that month's only, as its
// pay types are.
TEST_F(ContractMonth, CodesOfTheMonthBeforesLastDayStayInThatMonth)
{
    Ref<IBOTooleping> l = tooleping(QStringLiteral("KoodEnne"), {nhlEtoR, 1, MeetodTapne});
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2024, 2, 29));
    tegevus(i, tlkVaikimisi, 0, 60)->GetAnalyytika()->LisaKood(kood(QStringLiteral("Enne A")));
    i->Save();
    EXPECT_EQ(kuu(l, 2024, 2)->GetAnalyytikakoodid()->GetCount(), 1);
    // A night shift on 29 February would reach into March, but this one ends at 16:00, so looking
    // one day back for items must not bring its code along.
    EXPECT_EQ(kuu(l, 2024, 3)->GetAnalyytikakoodid()->GetCount(), 0);
}

// A business-trip day without activities lasts the norm day times the workload in whole minutes, the same in the
// month's minute sums and in its overtime: 360 minutes at 0.7 are 252.
TEST_F(ContractMonth, APlainTripDayIsTheNormDayTimesTheWorkloadInEveryMinuteSum)
{
    // 0.7 has no exact binary form: as a double, 0.7 * 360 lands just below 252, and dropping its
    // fraction would give 251. The value 0.7 is chosen to catch that.
    Ref<IBOTooleping> l = tooleping(QStringLiteral("Lahetus"), {nhlEtoR, 0.7, MeetodTLS, 360});
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlLahetus, 480, 480), d(2024, 3, 5));
    i->Save();
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
    EXPECT_EQ(m->GetTootunnid(std::vector<Ref<IBOBase>>{})->GetKokku(), 252);
    quint32 norm = 0;
    EXPECT_EQ(m->GetKuuYletunnid(norm)->GetKokku(), 252);
}

// On a shortened pre-holiday day (23 February 2024, before Independence Day) such a day is the shortened norm day,
// 480 - 180 = 300 minutes from the method's 06:00 (inside the trip shift's 06:00-14:00), in its own minutes, the month's hour sums, its minute map and
// its overtime alike: a month norm of 300 leaves no overtime. The day before keeps its whole 480 minutes, also
// when it is asked for over a range that holds the shortened day.
TEST_F(ContractMonth, APlainTripDayOnAShortenedDayIsTheShortenedNormDayInEverySum)
{
    // The trip shift is 480 minutes long, so a sum of 300 can only come from the shortened norm
    // day and not from the length of the shift.
    const Ref<IBOVahetus> lahetus = vahetus(vhlLahetus, 360, 480);
    Ref<IBOTooleping> l = tooleping(QStringLiteral("LahetusLyh"), {nhlEtoR, 1, MeetodTLS, 480});
    const Ref<IBOGraafikuItm> i = item(l, lahetus, d(2024, 2, 23));
    i->Save();
    EXPECT_EQ(i->TooajaMinuteid(), 300);
    // The end is 06:00 plus 300 minutes, 11:00. Times are fractions of a day, and the tolerance of
    // 1e-9 is far smaller than one minute, about 0.0007.
    EXPECT_NEAR(i->TooLopp(nullptr), at(2024, 2, 23, 11), 1e-9);
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 2);
    EXPECT_EQ(poo(m->GetTootunnid()), (QList<int>{300, 0, 0}));
    EXPECT_EQ(poo(m->GetTootunnid(std::vector<Ref<IBOBase>>{})), (QList<int>{300, 0, 0}));
    EXPECT_EQ(m->GetGrPaevaTootunnid(23, true, nullptr), 300);
    quint32 norm = 300;
    const Ref<IPerYleHPOOSummad> yle = m->GetKuuYletunnid(norm);
    EXPECT_EQ(yle->GetKokku(), 0);
    EXPECT_EQ(yle->GetPuudu(), 0);
    EXPECT_EQ(norm, 0u);

    Ref<IBOTooleping> eelmine = tooleping(QStringLiteral("LahetusEel"), {nhlEtoR, 1, MeetodTLS, 480});
    const Ref<IBOGraafikuItm> e = item(eelmine, lahetus, d(2024, 2, 22));
    e->Save();
    EXPECT_EQ(e->TooajaMinuteid(), 480);
    EXPECT_EQ(e->GetTooajaMinuteid(d(2024, 2, 22), d(2024, 2, 23)), 480);
    // The range includes the shortened 23rd, but the shortening belongs to the day of the item, so
    // the 22nd keeps its 480.
    EXPECT_EQ(e->GetTooajaMinuteid(d(2024, 2, 1), d(2024, 3, 1)), 480);
    EXPECT_EQ(kuu(eelmine, 2024, 2)->GetGrPaevaTootunnid(22, true, nullptr), 480);
    EXPECT_EQ(kuu(eelmine, 2024, 2)->GetTootunnid()->GetKokku(), 480);
}

// Every month-end balance of a year's period asks for the lateness of each month before it: each month reads it
// once.
TEST_F(ContractMonth, PeriodBalancesReadEachMonthsLatenessOnce)
{
    Ref<IBOTooleping> l = tooleping(QStringLiteral("Hilinemine"), {nhlFixKuu, 1, MeetodTLS, 9600});
    // The longest period is used on purpose: the last balance has eleven months before it, which
    // makes repeated reading show most clearly.
    l->SetYleHPeriood(12);
    l->SetYleHPerAlgKuu(1);
    l->Save();
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2024, 2, 5));
    tegevus(i, tlkHilinemine, 0, 45);
    i->Save();
    const Ref<IYHPSummad> s = l->GetYHPSummad(d(2024, 1, 1));
    // Cleared after the period object has been fetched, so that only the statements caused by the
    // twelve balances are counted.
    traced.clear();
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(s->GetPerioodiYleHSaldoKuuLopus(k)->GetPuudu(), -9600 * (k + 1) + (k >= 1 ? 435 + 45 : 0)) << k;
    // Finds the lateness reads by their text. This works only while the statement carries the
    // kind's value in the text itself and not as a parameter.
    const QString hilinemine = QStringLiteral("Tooliik = %1").arg(tlkHilinemine);
    // One read per month gives at most 12. If every balance asked all its months again, it would
    // be 1 + 2 + ... + 12 = 78.
    EXPECT_LE(traced.filter(hilinemine).size(), 12) << traced.join(u'\n').toStdString();
}

TEST_F(ContractMonth, ListsOfTheMonthHoldEachObjectOnce)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOProjekt> oma = projekt(QStringLiteral("Oma"), d(2020, 1, 1));
    const Ref<IBOProjekt> muu = projekt(QStringLiteral("Muu"), d(2020, 1, 1));
    Ref<IBOTooleping> l = tooleping(QStringLiteral("List"), {nhlEtoR, 1, MeetodTapne});
    l->SetProjekt(oma);
    l->Save();
    EXPECT_EQ(kuu(l, 2024, 3)->GetTootasProjektides()->GetCount(), 1);  // its own project, never booked
    const Ref<IBOGraafikuItm> i = item(l, paev, d(2024, 3, 4));
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("Kuu A"));
    const Ref<IBOTegevus> t1 = tegevus(i, tlkVaikimisi, 0, 60);
    t1->SetProjekt(muu);
    t1->GetAnalyytika()->LisaKood(a);
    const Ref<IBOTegevus> t2 = tegevus(i, tlkVaikimisi, 60, 60);
    t2->SetProjekt(muu);
    t2->GetAnalyytika()->LisaKood(a);
    t2->GetAnalyytika()->LisaKood(kood(QStringLiteral("Kuu B")));
    // Training time: it counts as a kind worked and is also what the training sum of 60 below
    // comes from.
    tegevus(i, tlkFTEValine, 120, 60);
    tegevus(i, tlkHilinemine, 180, 60);  // gives no work time: not a kind worked
    tegevus(i, tlkMitteToo, 240, 60);
    i->Save();
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
    // The contract's own project and the booked one. The second is booked by two activities but
    // listed once, just as the code used by both activities is below.
    EXPECT_EQ(m->GetTootasProjektides()->GetCount(), 2);
    EXPECT_EQ(m->GetAnalyytikakoodid()->GetCount(), 2);
    EXPECT_EQ(kuu(l, 2024, 4)->GetAnalyytikakoodid()->GetCount(), 0);
    EXPECT_EQ(m->GetTootasAllyksustes()->GetCount(), 1);
    EXPECT_EQ(m->GetTootasOsakondades()->GetCount(), 0);
    QList<TBOID> liigid;
    const Ref<IBOList> tegevused = m->GetTootasTegevused();
    for (int k = 0; k < tegevused->GetCount(); ++k)
        liigid << tegevused->GetItem(k)->GetID();
    // Sorted because the test does not depend on the order in which the month lists the kinds; the
    // expected list is written in ascending order to match.
    std::sort(liigid.begin(), liigid.end());
    EXPECT_EQ(liigid, (QList<TBOID>{tlkVaikimisi, tlkFTEValine}));
    EXPECT_EQ(m->GetKoolituseTunnid(), 60);
    EXPECT_EQ(m->GetValveajaTunnid(), 60);
    // The same month object must also offer the contract through this second interface.
    const Ref<IToolepinguKuuInfo> info = supports<IToolepinguKuuInfo>(m);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetTooleping()->GetID(), l->GetID());
}

// --- regime, plan state and the stored norm

TEST_F(ContractMonth, TheRegimeIsTheOneTheMonthsGeneratedItemsCameFrom)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Rez"), {nhlEtoR});
    // An item entered by hand comes from no regime, so the month has work but still answers with
    // nothing.
    salvesta(l, v, d(2024, 3, 4));
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
    EXPECT_FALSE(m->GetReziim());
    // Asked a second time because an empty answer is kept as well, which the check after the
    // generation below relies on.
    EXPECT_FALSE(m->GetReziim());

    Ref<IBOTyypgraafik> g = OPFService->CreateNew<IBOTyypgraafik>();
    g->SetName(QStringLiteral("Kuu režiim"));
    // 11 and 12 March 2024, the days generated below, are a Monday and a Tuesday, the two weekdays
    // switched on here.
    g->SetMonday(true);
    g->SetTuesday(true);
    Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
    p->SetGraafik(g);
    p->GetPaevaObj(0)->SetVahetus(v);
    g->GetTyypPaevad()->LisaPaev(p);
    g->Save();
    const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2024, 3, 11), d(2024, 3, 12));
    k->LisaTooline(l);
    k->Save();
    EXPECT_FALSE(m->GetReziim());  // asked once until the month hears of a change
    // The number passed is one past the count of days, not one of the days generated. The news of
    // a change must drop the kept regime whichever day it names.
    m->GraafikMuutus(quint16(m->GetPaevi() + 1));
    ASSERT_TRUE(m->GetReziim());
    EXPECT_EQ(m->GetReziim()->GetID(), g->GetID());
    EXPECT_FALSE(kuu(l, 2024, 4)->GetReziim());
}

TEST_F(ContractMonth, ApprovingThePlanHandsOutAPlanThatFollowsItsStoredCopy)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> puhkus = vahetus(vhlPuhkus, 480, 480);
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Plaan"), {nhlGraafik});
    salvesta(l, puhkus, d(2024, 3, 4));
    salvesta(l, paev, d(2024, 3, 5));
    const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
    EXPECT_FALSE(m->GetGraafikuPlaneeringuOlek());
    m->SetGraafikuPlaneeringuOlek(true);
    ASSERT_TRUE(m->GetGraafikuPlaneeringuOlek());
    // No copy of its own: every absence was planned, the work is the month's.
    Ref<IBOToolepinguKuuPlaan> plaan = m->GetGraafikuPlaan();
    EXPECT_FALSE(plaan->GetGraafikErinebPlaneeritust());
    EXPECT_TRUE(plaan->GetOnPlaneeritudPuudumine(supports<IBOGraafikuItm>(m->GetGraafik(quint16(4))->GetItem(0))));
    // Only the working day of the 5th counts as planned work; the leave on the 4th adds nothing.
    EXPECT_EQ(plaan->GetTootunnid()->GetKokku(), 480);
    EXPECT_EQ(m->GetKuuNormtooaeg(), 20 * 480 - 480);

    // A stored copy that planned work on the 4th: the leave day is that plan's work, not a norm deduction.
    Ref<IBOGrPlaaniItm> p = OPFService->CreateNew<IBOGrPlaaniItm>();
    p->SetTooleping(l);
    // 16:00 to 21:00, while the leave shift covers 08:00 to 16:00. The two do not overlap, so the
    // planned 300 minutes cannot come from the leave's own hours.
    p->SetVahetus(vahetus(vhlToopaev, 960, 300));  // after the leave shift's hours
    p->SetKuupaev(d(2024, 3, 4));
    p->Save();
    Ref<IBOGrPlaaniItm> k = OPFService->CreateNew<IBOGrPlaaniItm>();
    k->SetTooleping(l);
    k->SetVahetus(vahetus(vhlKordPaevas, 0, 1440));
    k->SetKuupaev(d(2024, 3, 6));
    k->Save();
    // The copy was stored without telling m, which has already handed out its plan, so a new month
    // object has to read it.
    const Ref<IKuuGraafikTooleping> m2 = kuu(l, 2024, 3);
    plaan = m2->GetGraafikuPlaan();
    ASSERT_TRUE(plaan);
    EXPECT_TRUE(plaan->GetGraafikErinebPlaneeritust());
    EXPECT_TRUE(plaan->GetOnToopaev(quint16(4)));
    EXPECT_FALSE(plaan->GetOnToopaev(quint16(6)));  // only a kind-10 day
    EXPECT_EQ(plaan->GetPaevaTootunnid(d(2024, 3, 4)), 300);
    // Once a copy is stored, the plan follows it alone: the 480 minutes worked on the 5th are not
    // in the copy and no longer count. The kind-10 day adds nothing either.
    EXPECT_EQ(plaan->GetTootunnid()->GetKokku(), 300);
    // The leave now lowers the norm by the 300 minutes planned for that day instead of a full norm
    // day: 9600 - 300 = 9300, against 9120 before.
    EXPECT_EQ(m2->GetKuuNormtooaeg(), 20 * 480 - 300);

    m2->SetGraafikuPlaneeringuOlek(false);
    EXPECT_FALSE(m2->GetGraafikuPlaneeringuOlek());
    // Read through a new month, so the withdrawn approval is known to be stored and not only
    // remembered by m2.
    EXPECT_FALSE(kuu(l, 2024, 3)->GetGraafikuPlaneeringuOlek());
}

TEST_F(ContractMonth, PlanStateProceduresStoreOneRowPerMonthAndRefuseOtherStates)
{
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Olek"), {nhlEtoR});
    // Joins the approved and saved flags into two letters, so "TF" means approved but not saved.
    // The procedure must return a row even for a month with nothing stored, which then reads as
    // "FF".
    auto olek = [&](int kuu) {
        const Ref<IBOExecuteSQL> q = OPFService->CreateNew<IBOExecuteSQL>();
        q->SetCommand(QStringLiteral("SELECT PlaanKinnitatud, PlaanSalvestatud FROM GetGrPlaneeringuOlek(2024, %1, %2)").arg(kuu).arg(l->GetID()));
        q->Execute();
        return q->GetValues(0).toString() + q->GetValues(1).toString();
    };
    auto sea = [&](int kuu, const QString& v) {
        const Ref<IBOExecuteSQL> q = OPFService->CreateNew<IBOExecuteSQL>();
        q->SetCommand(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(2024, %1, %2, '%3')").arg(kuu).arg(l->GetID()).arg(v));
        q->Execute();
    };
    EXPECT_EQ(olek(3), QStringLiteral("FF"));
    sea(3, QStringLiteral("T"));
    // Repeated on purpose: a second call for the same month must update its row and not fail or
    // add another one.
    sea(3, QStringLiteral("T"));
    EXPECT_EQ(olek(3), QStringLiteral("TF"));
    EXPECT_EQ(olek(4), QStringLiteral("FF"));
    // Searched for instead of compared, because the database error may carry other text around the
    // message.
    EXPECT_NE(veaTekst([&] { sea(3, QStringLiteral("X")); }).indexOf(QStringLiteral("Vigane plaani olek (X)!")), -1);
    // The refused call must leave the earlier state as it was.
    EXPECT_EQ(olek(3), QStringLiteral("TF"));
    sea(3, QStringLiteral("F"));
    EXPECT_EQ(olek(3), QStringLiteral("FF"));
}

TEST_F(ContractMonth, StoredMonthNormDescribesAndValidatesItself)
{
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("NormH"), {nhlFixKuu, 1, MeetodTLS, 9000});
    Ref<IBOToolepinguKuuNormH> n = OPFService->CreateNew<IBOToolepinguKuuNormH>();
    n->SetTooleping(l);
    n->SetAasta(2024);
    n->SetKuu(3);
    n->SetNormH(9600);
    EXPECT_EQ(n->Description(), QStringLiteral("2024.3: 9600"));
    EXPECT_EQ(n->BOName(), QStringLiteral("Töölepingu kuu normtunnid"));
    struct Juht {
        int aasta, kuu;
        bool kehtib;
    };
    // The rows sit on both sides of each limit: years 1990 to 2100 and months 1 to 12 are
    // accepted, one step outside is not.
    for (const Juht& j : {Juht{1989, 1, false}, Juht{2101, 1, false}, Juht{2024, 13, false}, Juht{2024, 0, false},
                          Juht{1990, 1, true}, Juht{2100, 12, true}}) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(j.aasta).arg(j.kuu).toStdString());
        n->SetAasta(quint16(j.aasta));
        n->SetKuu(quint16(j.kuu));
        EXPECT_EQ(errorsOf(n).isEmpty(), j.kehtib);
    }
    Ref<IBOToolepinguKuuNormH> tyhi = OPFService->CreateNew<IBOToolepinguKuuNormH>();
    tyhi->SetAasta(2024);
    tyhi->SetKuu(3);
    // Comparing the whole list shows that the missing contract is the only complaint, with the
    // year, the month and the untouched norm accepted.
    EXPECT_EQ(errorsOf(tyhi), QStringList{QStringLiteral("\"Tooleping\" ei tohi olla väärtustamata")});
    EXPECT_THROW(tyhi->Save(), EBOValidateError);

    // The loop above left the object at December 2100, which is valid, so without this reset the
    // wrong month would be saved without an error.
    n->SetAasta(2024);
    n->SetKuu(3);
    n->Save();
    const Ref<IBOToolepinguKuuNormH> loetud = OPFService->Get<IBOToolepinguKuuNormH>(n->GetID());
    EXPECT_EQ(loetud->GetNormH(), 9600);
    EXPECT_EQ(loetud->GetTooleping()->GetID(), l->GetID());
    // Writing the value already held must not mark the object as changed; only the different value
    // below does.
    loetud->SetNormH(9600);
    EXPECT_EQ(loetud->GetState(), boData);
    loetud->SetNormH(9601);
    EXPECT_EQ(loetud->GetState(), boChanged);
}

// --- items of shift kind 10 read their contract's month

TEST_F(ContractMonth, AKindTenItemWorksOnlyOverAnotherWorkingItemOfItsContract)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> kord = vahetus(vhlKordPaevas, 0, 1440);
    const Ref<IBOTooleping> l = tooleping(QStringLiteral("Kord"), {nhlEtoR, 1, MeetodTapne});
    const Ref<IBOGraafikuItm> k = item(l, kord, d(2024, 3, 4));
    // The shift of this kind starts at 00:00, so the activity lies at 10:00 to 11:00, inside the
    // working day of 08:00 to 16:00 added later.
    tegevus(k, tlkVaikimisi, 600, 60);
    k->Save();
    EXPECT_EQ(k->TooajaMinuteid(), 0);  // nothing to lie over
    salvesta(l, paev, d(2024, 3, 4));
    // Fetched again by ID after the working item was saved, since what a kind-10 item is worth
    // depends on the other items of its contract.
    const Ref<IBOGraafikuItm> loetud = OPFService->Get<IBOGraafikuItm>(k->GetID());
    EXPECT_EQ(loetud->GetTooajaMinuteid(d(2024, 3, 4), d(2024, 3, 5)), 60);
    const Ref<IBOProjekt> muu = projekt(QStringLiteral("Kord"), d(2020, 1, 1));
    // The item's 60 minutes are not booked to this project, so it must get none of them.
    EXPECT_EQ(loetud->GetProjektiTooaeg(muu, d(2024, 3, 4), d(2024, 3, 5)), 0);
}

// --- cost

TEST_F(ContractMonth, AMonthsSumsAndListsCostTheSameStatementsForOneItemOrMany)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    // Builds a contract with the given number of days, reads all the sums and lists once and
    // returns how many statements that took. Projects and pay types get names containing both
    // numbers, so every item brings its own and nothing is shared between runs.
    auto lugemisi = [&](int itemeid) {
        const Ref<IBOTooleping> l = tooleping(QStringLiteral("Kulu"), {nhlEtoR, 1, MeetodTapne});
        for (int p = 0; p < itemeid; ++p) {
            const Ref<IBOGraafikuItm> i = item(l, paev, d(2024, 3, 4 + p));
            tegevus(i, tlkVaikimisi, 0, 60)->SetProjekt(projekt(QStringLiteral("Kulu %1 %2").arg(itemeid).arg(p), d(2020, 1, 1)));
            tegevus(i, tlkVaikimisi, 60, 60)->SetTasuliik(tasuliik(QStringLiteral("Kulu %1 %2").arg(itemeid).arg(p)));
            tegevus(i, tlkHilinemine, 120, 30);
            i->Save();
        }
        // Everything saved above is dropped from the record, so only the reads of the month count.
        traced.clear();
        const Ref<IKuuGraafikTooleping> m = kuu(l, 2024, 3);
        EXPECT_EQ(m->GetTasuliigid()->GetCount(), itemeid);
        EXPECT_EQ(m->GetTootasProjektides()->GetCount(), itemeid);
        EXPECT_EQ(m->GetTootasAllyksustes()->GetCount(), 1);
        EXPECT_EQ(m->GetTooliigiTunnid(tlkHilinemine), 30 * itemeid);
        EXPECT_EQ(m->GetKuuYletunnid()->GetNorm(), 9600);
        EXPECT_GT(m->GetTasuliigitaTootunnid()->GetKokku(), 0);
        return traced.size();
    };
    lugemisi(2);  // the registers a month reads once per run (kinds, methods) are in the cache from here on
    const qsizetype yks = lugemisi(1);
    // With one read per item, four items would need at least three statements more than one item.
    // Comparing the two runs avoids fixing a number that would change with every new query.
    EXPECT_EQ(lugemisi(4), yks) << traced.join(u'\n').toStdString();
}
