// Owner month schedules against the database: the cached day and shift lists and when they are read again,
// the spanning and weekday counts, the minute bitmap of the filtered hours, the day counts, and the number of
// statements a month of a unit costs.

#include "TracedItemFixture.h"

#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOTeam.h"
#include "domain/BOTooHMeetod.h"
#include "opf/BOCache.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/OmanikeKuuGraafikud.h"
#include "support/TracedDataManager.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QStringList& traced = wextest::tracedStatements();  // every statement the program's mappers ran, in order

template <class T>
Ref<IObjektiKuuGraafik> jaanuar2011(IBOBase* omanik)
{
    return Ref<IObjektiKuuGraafik>(TObjektiKuuGraafik::Create<T>(2011, 1, omanik).get());
}

}  // namespace

class MonthSchedule : public TracedItemDb {
protected:
    static Ref<IBOGraafikuItm> salvesta(IBOTooleping* l, IBOVahetus* v, TDateTime kuupaev)
    {
        Ref<IBOGraafikuItm> i = item(l, v, kuupaev);
        i->Save();
        return i;
    }

    static Ref<IObjektiKuuSummad> kuu(IBOAllyksus* yksus, quint16 aasta, quint16 kuu)
    {
        return supports<IObjektiKuuSummad>(yksus->GetKuuGraafik(aasta, kuu));
    }

    static QList<int> summad(IPOOSummad* s) { return {s->GetPaeva(), s->GetOhtu(), s->GetOised()}; }
};

TEST_F(MonthSchedule, AShiftDayWithoutItemsStaysCachedAsNilUntilThatDayChanges)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("N1"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("N1"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    salvesta(l, v, d(2008, 3, 3));
    const Ref<IObjektiKuuSummad> kg = kuu(yksus, 2008, 3);

    traced.clear();
    EXPECT_FALSE(kg->GetGraafik(v, 5));
    ASSERT_EQ(traced.size(), 1);
    EXPECT_FALSE(kg->GetGraafik(v, 5));
    ASSERT_TRUE(kg->GetGraafik(v, 3));
    EXPECT_EQ(kg->GetGraafik(v, 3)->GetCount(), 1);
    EXPECT_EQ(traced.size(), 2);

    // Another day's change keeps day 5; its own change reads it again.
    supports<IScheduleOwner>(yksus.get())->GraafikMuutus(2008, 3, 4);
    EXPECT_FALSE(kg->GetGraafik(v, 5));
    EXPECT_EQ(traced.size(), 2);
    salvesta(l, v, d(2008, 3, 5));
    traced.clear();
    ASSERT_TRUE(kg->GetGraafik(v, 5));
    EXPECT_EQ(kg->GetGraafik(v, 5)->GetCount(), 1);
    EXPECT_EQ(traced.size(), 1);
    // The owner keeps the one schedule it handed out.
    EXPECT_EQ(yksus->GetKuuGraafik(2008, 3).get(), static_cast<IObjektiKuuGraafik*>(kg.get()));
}

TEST_F(MonthSchedule, DaysComeFromTheMonthListAndAChangeOfDayOneDropsTheItemsBeforeTheMonth)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("N2"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("N2"));
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOGraafikuItm> enne = salvesta(l, oo, d(2008, 4, 30));
    const Ref<IBOGraafikuItm> esimene = salvesta(l, paev, d(2008, 5, 1));
    const Ref<IBOGraafikuItm> viimane = salvesta(l, oo, d(2008, 5, 31));
    const Ref<IObjektiKuuSummad> kg = kuu(yksus, 2008, 5);

    traced.clear();
    ASSERT_EQ(kg->GetGraafik()->GetCount(), 3);
    const qsizetype kuuLugemine = traced.size();
    EXPECT_EQ(kg->GetGraafik()->GetItem(0)->GetID(), enne->GetID());  // in start order
    EXPECT_EQ(kg->GetGraafik(quint16(0))->GetCount(), 1);
    EXPECT_EQ(kg->GetGraafik(quint16(1))->GetItem(0)->GetID(), esimene->GetID());
    EXPECT_EQ(kg->GetGraafik(quint16(2))->GetCount(), 0);
    EXPECT_EQ(traced.size(), kuuLugemine);  // days are cut from the month in memory

    // Day 1 touches the night shift from before the month; day 0 and day 32 touch nothing.
    EXPECT_EQ(kg->GetPaevaGrItemid(1)->GetCount(), 2);
    EXPECT_FALSE(kg->GetPaevaGrItemid(0));
    EXPECT_FALSE(kg->GetPaevaGrItemid(32));
    // The last day reaches day 1 of June through the unit.
    const Ref<IBOGraafikuItm> juuni = salvesta(l, paev, d(2008, 6, 1));
    EXPECT_EQ(kg->GetPaevaGrItemid(31)->GetCount(), 1);
    EXPECT_EQ(dynamic_cast<TObjektiKuuGraafik*>(kg.get())->GetJargmisesKuusLoppevadItemid()->GetCount(), 1);

    const Ref<IObjektiKuuSummad> mai = kuu(yksus, 2008, 5);
    ASSERT_EQ(mai->GetGraafik(quint16(0))->GetCount(), 1);
    enne->Delete();
    EXPECT_EQ(mai->GetGraafik(quint16(0))->GetCount(), 0);
    EXPECT_EQ(mai->GetGraafik()->GetCount(), 2);
    (void)viimane;
    (void)juuni;
}

// Each day's list holds the items of its date, whether the unit month's start order keeps the days one after
// another or work before a shift puts an item of the 11th before the night shift of the 10th; asked again, or
// after a shift is written into a day, a day holds the same or the new items.
TEST_F(MonthSchedule, EachDayHoldsTheItemsOfItsDateWhateverTheStartOrder)
{
    for (const int ennePaeva : {0, 180}) {
        SCOPED_TRACE(ennePaeva);
        const QString key = QStringLiteral("NJ%1").arg(ennePaeva);
        const Ref<IBOAllyksus> yksus = allyksus(key);
        const Ref<IBOTooleping> l = lepingUksuses(yksus, key);
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        const Ref<IBOGraafikuItm> oo = salvesta(l, vahetus(vhlToovahetus, 1320, 480), d(2009, 3, 10));
        // Another employee's: one's own shifts may not overlap.
        Ref<IBOGraafikuItm> kesk = item(lepingUksuses(yksus, key + QStringLiteral("b")), vahetus(vhlToopaev, 0, 480), d(2009, 3, 11));
        if (ennePaeva > 0)
            tegevus(kesk, tlkEnneVahetust, -ennePaeva, quint16(ennePaeva));
        kesk->Save();
        const Ref<IBOGraafikuItm> hiline = salvesta(l, paev, d(2009, 3, 20));
        const Ref<IObjektiKuuSummad> kg = kuu(yksus, 2009, 3);
        ASSERT_EQ(kg->GetGraafik()->GetCount(), 3);
        EXPECT_EQ(kg->GetGraafik()->GetItem(0)->GetID(), (ennePaeva > 0 ? kesk : oo)->GetID());

        auto paevad = [&kg] {
            QStringList f;
            for (quint16 p = 0; p <= 31; ++p) {
                const Ref<IBOList> items = kg->GetGraafik(p);
                QStringList ids;
                for (int i = 0; i < items->GetCount(); ++i)
                    ids << QString::number(items->GetItem(i)->GetID());
                if (!ids.isEmpty())
                    f << QStringLiteral("%1:%2").arg(p).arg(ids.join(u','));
            }
            return f.join(u' ');
        };
        // The same days read in place, as a report reads every day of a month (day 32: April's first).
        auto paikselt = [&kg] {
            QStringList f;
            for (quint16 p = 0; p <= 32; ++p) {
                QStringList ids;
                for (const Ref<IBOBase>& item : dynamic_cast<TObjektiKuuGraafik*>(kg.get())->PaevaItemid(p).items)
                    ids << QString::number(item->GetID());
                if (!ids.isEmpty())
                    f << QStringLiteral("%1:%2").arg(p).arg(ids.join(u','));
            }
            return f.join(u' ');
        };
        const QString oodatud = QStringLiteral("10:%1 11:%2 20:%3").arg(oo->GetID()).arg(kesk->GetID()).arg(hiline->GetID());
        EXPECT_EQ(paikselt(), oodatud);
        EXPECT_EQ(paevad(), oodatud);
        EXPECT_EQ(paevad(), oodatud);
        EXPECT_EQ(paikselt(), oodatud);
        const Ref<IBOGraafikuItm> teine = salvesta(lepingUksuses(yksus, key + QStringLiteral("c")), paev, d(2009, 3, 20));
        EXPECT_EQ(paikselt(), oodatud + u',' + QString::number(teine->GetID()));
        EXPECT_EQ(paevad(), oodatud + u',' + QString::number(teine->GetID()));
        const Ref<IBOGraafikuItm> aprill = salvesta(l, paev, d(2009, 4, 1));
        EXPECT_EQ(paikselt(), oodatud + u',' + QString::number(teine->GetID()) + QStringLiteral(" 32:") + QString::number(aprill->GetID()));
    }
}

TEST_F(MonthSchedule, SpanningCountsLookBackOnlyAsFarAsTheShiftReaches)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("N3"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("N3"));
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);   // 22:00 + 8 h = 1800
    const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 960, 480);  // 16:00 + 8 h = 1440, ends at midnight
    salvesta(l, oo, d(2008, 6, 4));
    salvesta(l, oo, d(2008, 5, 31));
    const Ref<IObjektiKuuSummad> kg = kuu(yksus, 2008, 6);
    auto paevadeLugemised = [](const QString& vahetuseID) {
        QStringList paevad;
        for (const QString& sql : traced)
            if (sql.contains(QStringLiteral("(Vahetus=") + vahetuseID + u')'))
                paevad << (sql.contains(QStringLiteral("Kuupaev <")) ? QStringLiteral("0") : sql.section(u'\'', -2, -2).right(2));
        return paevad;
    };

    traced.clear();
    EXPECT_EQ(kg->GetVahetusePaevaTootunnid(oo, 5, true, nullptr), 360);
    EXPECT_EQ(paevadeLugemised(QString::number(oo->GetID())), (QStringList{QStringLiteral("04"), QStringLiteral("05")}));
    EXPECT_EQ(kg->GetVahetusePaevaTootunnid(oo, 5, false, nullptr), 0);
    EXPECT_EQ(kg->GetVahetusePaevaTootunnid(oo, 4, false, nullptr), 480);
    EXPECT_EQ(kg->GetVahetusePaevaTootunnid(ohtu, 5, true, nullptr), 0);
    EXPECT_EQ(paevadeLugemised(QString::number(ohtu->GetID())), QStringList{QStringLiteral("05")});
    // Day 1 reads day 0: the May night shift's morning.
    EXPECT_EQ(kg->GetVahetusePaevaTootunnid(oo, 1, true, nullptr), 360);
    // A shift kind that is no working day counts nothing; an unknown filter kind is refused.
    EXPECT_EQ(kg->GetVahetusePaevaTootunnid(OPFService->Get<IBOVahetus>(7), 5, true, nullptr), 0);
    try {
        kg->GetVahetusePaevaTootunnid(oo, 5, true, yksus);
        FAIL() << "a unit is no filter of a shift's day";
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu filtri liik"));
    }
}

TEST_F(MonthSchedule, WeekdayHoursSumEverySuchDayAndRefuseTheHolidayIndex)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("N4"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("N4"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    // October 2008 starts on a Wednesday: its Mondays are the 6th, 13th, 20th and 27th.
    for (int paev : {6, 13, 20, 27, 7, 1})
        salvesta(l, v, d(2008, 10, paev));
    auto* kg = dynamic_cast<TObjektiKuuGraafik*>(yksus->GetKuuGraafik(2008, 10).get());
    ASSERT_TRUE(kg);
    EXPECT_EQ(kg->GetNadalapaevaTootunnid(0, false), 4 * 480);
    EXPECT_EQ(kg->GetNadalapaevaTootunnid(1, true), 480);
    EXPECT_EQ(kg->GetNadalapaevaTootunnid(2, false), 480);
    // A day's minutes for the unit and the contract's job title; another unit's count nothing.
    EXPECT_EQ(kg->GetPaevaTootunnid(6, true, yksus), 480);
    EXPECT_EQ(kg->GetPaevaTootunnidEx(6, true, true, l->GetAmet()), 480);
    EXPECT_EQ(kg->GetPaevaTootunnidEx(6, false, false, allyksus(QStringLiteral("N4b"))), 0);
    try {
        kg->GetPaevaTootunnidEx(6, true, false, v);
        FAIL() << "a shift is no filter of a day";
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu filtri liik: ") + v->BOName());
    }
    try {
        kg->GetNadalapaevaTootunnid(7, false);
        FAIL() << "weekday 7 stands for holidays";
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Selle meetodiga ei saa arvutada pühade tunde!"));
    }
}

struct BitmapCase {
    const char* name;
    TBOID meetod;
    double koormus;
    // Items of one contract each: shift kind, start minute, length, day of March 2008.
    std::vector<std::tuple<TBOID, quint16, quint16, int>> items;
    QList<int> expected;  // day, evening, night
};

class MonthBitmap : public MonthSchedule, public ::testing::WithParamInterface<BitmapCase> {};

TEST_P(MonthBitmap, CountsEachMinuteOnceByItsTimeOfDay)
{
    static int n = 0;
    const QString key = QStringLiteral("B%1").arg(++n);
    const BitmapCase& c = GetParam();
    const Ref<IBOAllyksus> yksus = allyksus(key);
    int k = 0;
    for (const auto& [liik, alg, kestus, paev] : c.items) {
        const Ref<IBOTooleping> l = lepingUksuses(yksus, key + QString::number(++k), c.meetod, c.koormus);
        const Ref<IBOVahetus> v = liik == vhlLahetus ? OPFService->Get<IBOVahetus>(11) : vahetus(liik, alg, kestus);
        salvesta(l, v, d(2008, 3, paev));
    }
    EXPECT_EQ(summad(kuu(yksus, 2008, 3)->GetTootunnid(std::vector<Ref<IBOBase>>{})), c.expected);
    EXPECT_EQ(summad(kuu(yksus, 2008, 3)->GetTootunnid(std::vector<Ref<IBOBase>>{Ref<IBOBase>(yksus)})), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonthBitmap,
    ::testing::Values(
        // 08:00-16:00 and 12:00-20:00 of two contracts: 08:00-20:00 once; evening from 18:00.
        BitmapCase{"OverlapCountedOnce", 1, 1, {{vhlToopaev, 480, 480, 10}, {vhlToopaev, 720, 480, 10}}, {600, 120, 0}},
        BitmapCase{"NightShift", 1, 1, {{vhlToovahetus, 1320, 480, 10}}, {0, 0, 480}},
        // A business trip without activities: the norm day times the workload from the day start.
        BitmapCase{"TripWithoutActivities", 1, 0.5, {{vhlLahetus, 0, 0, 10}}, {240, 0, 0}},
        // Under the month of the end, a shift into April stops counting where it starts.
        BitmapCase{"MonthOfTheEnd", 3, 1, {{vhlToopaev, 480, 480, 30}, {vhlToovahetus, 1320, 480, 31}}, {480, 0, 0}},
        BitmapCase{"ExactMonth", 1, 1, {{vhlToovahetus, 1320, 480, 31}}, {0, 0, 120}},
        // 480 minutes at 0.7 are 336, not a float product's 335.
        BitmapCase{"TripAtSevenTenths", 1, 0.7, {{vhlLahetus, 0, 0, 10}}, {336, 0, 0}},
        // Under the month of the start both night shifts of the 31st count to the later end, 06:00, though
        // the one that starts first ends at 01:00.
        BitmapCase{"MonthOfTheStartTwoNightWorkers", 2, 1, {{vhlToovahetus, 1260, 240, 31}, {vhlToovahetus, 1320, 480, 31}},
                   {0, 60, 480}}),
    [](const auto& p) { return std::string(p.param.name); });

// The month an item belongs to by its date, span and the method's rule, at the edges of March 2008.
TEST_F(MonthSchedule, AnItemsMonthIsDecidedByItsDateEndOrSpan)
{
    const TDateTime maarts = d(2008, 3, 1), aprill = d(2008, 4, 1);
    struct Case {
        TVahetuseTooajaKuuluvus kuuluvus;
        TDateTime kuupaev, alg, lopp;
        bool kuulub;
    };
    const Case cases[] = {
        {vtkAlgKuu, d(2008, 2, 29), d(2008, 2, 29) + 0.9, maarts + 0.25, false},  // began in February
        {vtkAlgKuu, d(2008, 3, 31), d(2008, 3, 31) + 0.9, aprill + 0.25, true},
        {vtkLoppKuu, d(2008, 2, 29), d(2008, 2, 29) + 0.6, maarts, false},  // ends at March's first midnight
        {vtkLoppKuu, d(2008, 2, 29), d(2008, 2, 29) + 0.9, maarts + 0.25, true},
        {vtkLoppKuu, d(2008, 3, 31), d(2008, 3, 31) + 0.6, aprill, true},
        {vtkLoppKuu, d(2008, 3, 31), d(2008, 3, 31) + 0.9, aprill + 0.25, false},
        {vtkTapneKuu, d(2008, 2, 29), d(2008, 2, 29) + 0.6, maarts, false},  // nothing of it in March
        {vtkTapneKuu, d(2008, 2, 29), d(2008, 2, 29) + 0.9, maarts + 0.25, true},
        {vtkTapneKuu, d(2008, 3, 31), d(2008, 3, 31) + 0.9, aprill + 0.25, true},
    };
    int n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(KuulubKuusse(c.kuuluvus, c.kuupaev, c.alg, c.lopp, maarts, aprill), c.kuulub) << "case " << n++;
}

// A unit's month mixes contracts of methods that count an evening and of the older ones whose evening counts
// as day since July 2009: each item's evening goes where its own contract's method says, in any item order.
TEST_F(MonthSchedule, EveningMinutesOfAUnitFollowEachContractsOwnMethod)
{
    Ref<IBOTooHMeetod> ohtuga = OPFService->CreateNew<IBOTooHMeetod>();
    ohtuga->SetName(QStringLiteral("Õhtutasuga N11"));
    ohtuga->SetPaevAlgus(360);
    ohtuga->SetPaevKestus(720);
    ohtuga->SetOhtuAlgus(1080);
    ohtuga->SetOhtuKestus(240);
    ohtuga->SetOineAlgus(1320);
    ohtuga->SetOineKestus(480);
    ohtuga->Save();
    const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 14 * 60, 480);  // 14:00-22:00, its last 4 hours evening
    for (const bool vanaViimasena : {true, false}) {
        const QString key = vanaViimasena ? QStringLiteral("N11a") : QStringLiteral("N11b");
        const Ref<IBOAllyksus> yksus = allyksus(key);
        const Ref<IBOTooleping> vana = lepingUksuses(yksus, key + QStringLiteral("v"), 1);
        const Ref<IBOTooleping> uus = lepingUksuses(yksus, key + QStringLiteral("u"), ohtuga->GetID());
        // The item read last in the month's start order is the old method's, or the new one's.
        salvesta(vanaViimasena ? uus : vana, ohtu, d(2011, 3, 1));
        salvesta(vanaViimasena ? vana : uus, ohtu, d(2011, 3, 2));
        EXPECT_EQ(summad(kuu(yksus, 2011, 3)->GetTootunnid()), (QList<int>{480 + 240, 240, 0})) << vanaViimasena;
    }
}

// Saving an item checks the employee's other items over the days a shift can reach from: off the schedule's
// index, not by a scan of every item ever stored; a 36-hour shift from two days before is still met.
TEST_F(MonthSchedule, AnItemsOverlapCheckReadsTheEmployeesItemsOffIndexes)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("N12"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("N12"));
    salvesta(l, vahetus(vhlToovahetus, 22 * 60, 2160), d(2011, 4, 1));  // to 3 April 10:00
    const Ref<IBOGraafikuItm> kattub = item(l, vahetus(vhlToopaev, 8 * 60, 480), d(2011, 4, 3));
    EXPECT_TRUE(messageOf<EBOValidateError>([&] { kattub->Save(); })
                    .startsWith(QStringLiteral("Vahetus kattub töötajal juba olemas oleva vahetusega ")));
    const Ref<IBOGraafikuItm> jargmine = item(l, vahetus(vhlToopaev, 10 * 60, 480), d(2011, 4, 3));
    traced.clear();
    jargmine->Save();
    fb::Transaction tr(db());
    int loetud = 0;
    for (const QString& lause : traced) {
        if (!lause.startsWith(QLatin1String("SELECT")) || lause.startsWith(QLatin1String("SELECT GEN_ID")))
            continue;
        // The month-lock check asks the open month of a procedure, whose plan is always NATURAL: no table scan.
        if (lause == QLatin1String("SELECT Avatud FROM AvatudKuu"))
            continue;
        fb::Statement st(tr, lause);
        EXPECT_FALSE(st.plan().contains(QStringLiteral("NATURAL"))) << lause.toStdString() << '\n' << st.plan().toStdString();
        ++loetud;
    }
    EXPECT_GT(loetud, 0);
}

TEST_F(MonthSchedule, AFilterOfAnUnknownKindIsRefusedByName)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("N5"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    try {
        kuu(yksus, 2008, 3)->GetTootunnid(std::vector<Ref<IBOBase>>{Ref<IBOBase>(v)});
        FAIL() << "a shift is no filter";
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu filter! ") + v->BOName());
    }
}

TEST_F(MonthSchedule, DayCountsAndMonthSumsAreKeptUntilTheOwnerHearsOfAChange)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("N6"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("N6"));
    const Ref<IBOTooleping> l2 = lepingUksuses(yksus, QStringLiteral("N6b"));
    salvesta(l, vahetus(vhlToopaev, 480, 480), d(2008, 3, 3));
    salvesta(l, OPFService->Get<IBOVahetus>(7), d(2008, 3, 4));    // sick
    salvesta(l, OPFService->Get<IBOVahetus>(11), d(2008, 3, 5));   // trip
    salvesta(l, OPFService->Get<IBOVahetus>(1), d(2008, 3, 6));    // leave
    salvesta(l, OPFService->Get<IBOVahetus>(15), d(2008, 3, 7));   // childcare leave: no leave day
    salvesta(l, OPFService->Get<IBOVahetus>(18), d(2008, 3, 10));  // exempted
    const Ref<IObjektiKuuSummad> kg = kuu(yksus, 2008, 3);
    EXPECT_EQ(kg->GetPaeviHaige(), 1);
    EXPECT_EQ(kg->GetPaeviLahetuses(), 1);
    EXPECT_EQ(kg->GetPaeviPuhkusel(), 1);
    EXPECT_EQ(kg->GetPaeviVabastatud(), 1);
    EXPECT_EQ(kg->GetPaeviTool(), 1);
    EXPECT_EQ(kg->GetHaigusteGraafik()->GetCount(), 1);
    EXPECT_EQ(kg->GetPuhkusteGraafik()->GetCount(), 2);
    // The trip counts a norm day of today's month parameters; the work day its shift.
    const qint32 kokku = kg->GetTootunnid()->GetKokku();
    EXPECT_EQ(kg->GetPaevaPOOtunnid(3)->GetKokku(), 480);

    traced.clear();
    EXPECT_EQ(kg->GetPaeviHaige(), 1);
    EXPECT_EQ(kg->GetPaeviTool(), 1);
    EXPECT_EQ(kg->GetTootunnid()->GetKokku(), kokku);
    EXPECT_TRUE(traced.isEmpty()) << traced.join(u'\n').toStdString();

    // Saving items tells the unit, which drops what its schedule kept.
    salvesta(l2, OPFService->Get<IBOVahetus>(7), d(2008, 3, 4));
    salvesta(l2, vahetus(vhlToopaev, 600, 480), d(2008, 3, 12));
    EXPECT_EQ(kg->GetPaeviHaige(), 2);
    EXPECT_EQ(kg->GetPaeviTool(), 2);
    EXPECT_EQ(kg->GetTootunnid()->GetKokku(), kokku + 480);
}

// Each organisational owner reads its month from one row per item: the items whose own or activity values
// belong to it, exactly those the activity rows of the schedule view give by the owner's column.
TEST_F(MonthSchedule, AnOwnersMonthHoldsTheItemsItsActivityRowsBelongTo)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    for (const QString& sql : {QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (7101, 'Omanik 1')"),
                               QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (7102, 'Omanik 2')"),
                               QStringLiteral("INSERT INTO TAB_Osakond (UID, Nimi) VALUES (7201, 'Osakond 1')"),
                               QStringLiteral("INSERT INTO TAB_Osakond (UID, Nimi) VALUES (7202, 'Osakond 2')"),
                               QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi) VALUES (7301, 'Projekt 1')"),
                               QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi) VALUES (7302, 'Projekt 2')"),
                               QStringLiteral("INSERT INTO TAB_Team (UID, Nimi) VALUES (7401, 'Meeskond')"),
                               QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (7500, 'Eha', 'Omanik')")})
        exec(sql);
    // Contract 7501 at home in unit 1, department 1 and project 1; 7502 in unit 2 without department or
    // project, a member of the team; 7503 in unit 1 and department 2 without a project.
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, Osakond, Projekt, TooHLiik, Koormus, NormPH, Alates) "
                        "VALUES (7501, 7500, 7101, 7201, 7301, 1, 1, 480, '2010-01-01')"));
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, TooHLiik, Koormus, NormPH, Alates) "
                        "VALUES (7502, 7500, 7102, 1, 1, 480, '2010-01-01')"));
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, Osakond, TooHLiik, Koormus, NormPH, Alates) "
                        "VALUES (7503, 7500, 7101, 7202, 1, 1, 480, '2010-01-01')"));
    exec(QStringLiteral("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping) VALUES (7401, 7401, 7502)"));
    // Item, contract, then its activities' own unit, department and project (0: none).
    struct Too {
        int yksus, osakond, projekt;
    };
    const std::vector<std::tuple<TBOID, TBOID, std::vector<Too>>> itemid{
        {7601, 7501, {}},
        {7602, 7501, {{7102, 7202, 7302}}},
        {7603, 7502, {{0, 0, 0}}},
        {7604, 7502, {{7101, 7201, 7301}}},
        {7605, 7503, {{0, 0, 7302}, {0, 0, 0}}},
        {7606, 7502, {}},
        {7607, 7503, {{0, 7201, 0}}},
        {7608, 7501, {{7101, 7201, 7301}}},  // the contract's own project, but only by its activity
    };
    auto vaiJaNull = [](int id) { return id ? QString::number(id) : QStringLiteral("NULL"); };
    int tooId = 7700;
    for (const auto& [id, leping, tood] : itemid) {
        exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (%1, '2011-01-%2', %3, %4)")
                 .arg(id).arg(id - 7590).arg(v->GetID()).arg(leping));
        for (const Too& t : tood)
            exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Allyksus, Osakond, Projekt) "
                                "VALUES (%1, 60, 60, 5, %2, %3, %4, %5)")
                     .arg(++tooId).arg(id).arg(vaiJaNull(t.yksus), vaiJaNull(t.osakond), vaiJaNull(t.projekt)));
    }
    struct Juht {
        const char* omanik;
        Ref<IObjektiKuuGraafik> kuu;
        const char* tegevusteTingimus;  // the owner's rows of the activity view
        QSet<TBOID> oodatud;
    };
    const Ref<IBOBase> yksus1 = OPFService->Get<IBOAllyksus>(7101), yksus2 = OPFService->Get<IBOAllyksus>(7102);
    const Ref<IBOBase> osakond1 = OPFService->Get<IBOOsakond>(7201), projekt1 = OPFService->Get<IBOProjekt>(7301);
    const Ref<IBOBase> team = OPFService->Get<IBOTeam>(7401);
    const std::vector<Juht> juhud{
        {"unit 1", jaanuar2011<TAllyksuseKuuGraafik>(yksus1.get()), "(TLAYksus=7101)OR(TooYksus=7101)", {7601, 7602, 7604, 7605, 7607, 7608}},
        {"unit 2", jaanuar2011<TAllyksuseKuuGraafik>(yksus2.get()), "(TLAYksus=7102)OR(TooYksus=7102)", {7602, 7603, 7604, 7606}},
        {"department 1", jaanuar2011<TOsakonnaKuuGraafik>(osakond1.get()), "(TLOsakond=7201)OR(Osakond=7201)", {7601, 7602, 7604, 7607, 7608}},
        {"no department", jaanuar2011<TOsakonnaKuuGraafik>(nullptr), "Osakond IS NULL", {7603, 7606}},
        {"project 1", jaanuar2011<TProjektiKuuGraafik>(projekt1.get()), "Projekt=7301", {7601, 7604, 7608}},
        {"no project", jaanuar2011<TProjektiKuuGraafik>(nullptr), "Projekt IS NULL", {7603, 7605, 7606, 7607}},
        {"team", jaanuar2011<TTeamiKuuGraafik>(team.get()), "Tooleping IN (SELECT Tooleping FROM TAB_TeamMembers WHERE Team=7401)",
         {7603, 7604, 7606}},
    };
    for (const Juht& j : juhud) {
        QSet<TBOID> kuus;
        traced.clear();
        const Ref<IBOList> items = j.kuu->GetGraafik();
        // Off the tables by the owner's condition: the view would work out every item's moments first.
        EXPECT_FALSE(traced.join(u'\n').contains(QStringLiteral("VIEW_"))) << j.omanik << '\n' << traced.join(u'\n').toStdString();
        for (int i = 0; i < items->GetCount(); ++i)
            if (const TBOID id = items->GetItem(i)->GetID(); id >= 7601 && id <= 7608)  // other cases' items aside
                kuus << id;
        QSet<TBOID> vaatest;
        fb::Transaction tr(db());
        fb::Statement st(tr, QStringLiteral("SELECT DISTINCT UID FROM VIEW_Graafik_Calc WHERE (%1)AND(UID BETWEEN 7601 AND 7608)")
                                 .arg(QLatin1String(j.tegevusteTingimus)));
        st.open();
        while (st.fetch())
            vaatest << static_cast<TBOID>(st.asInt64(0));
        EXPECT_EQ(kuus, j.oodatud) << j.omanik;
        EXPECT_EQ(vaatest, j.oodatud) << j.omanik;
    }
    // The activities came with the month, each with its own values and unchanged.
    const Ref<IBOList> kuu = juhud.front().kuu->GetGraafik();
    QStringList tood;
    for (int i = 0; i < kuu->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = kuu->itemAs<IBOGraafikuItm>(i);
        if (item->GetID() != 7602 && item->GetID() != 7604)
            continue;
        const Ref<IBOTegevus> t = supports<IBOTegevus>(item->GetTegevused()->GetItem(0));
        tood << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                    .arg(item->GetID())
                    .arg(t->GetAllyksus()->GetID())
                    .arg(t->GetOsakond()->GetID())
                    .arg(t->GetProjekt()->GetID())
                    .arg(t->GetTooliik()->GetID())
                    .arg(t->GetAlgIntervall())
                    .arg(t->GetState() == boData ? QStringLiteral("loaded") : QStringLiteral("state %1").arg(t->GetState()));
    }
    tood.sort();
    EXPECT_EQ(tood, (QStringList{QStringLiteral("7602:7102:7202:7302:5:60:loaded"), QStringLiteral("7604:7101:7201:7301:5:60:loaded")}));
}

TEST_F(MonthSchedule, AMonthOfAUnitCostsTheSameStatementsForTenAndTwoHundredContracts)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOAnalyytikakood> kood = this->kood(QStringLiteral("K1"));
    // A unit of n contracts with an item on each of the first three days of January 2011, two activities
    // each, the first with an analytics code.
    auto yksusOf = [&](TBOID yksusID, int lepinguid) {
        exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (%1, 'Graafik %1')").arg(yksusID));
        fb::Transaction tr(db());
        fb::Statement tootaja(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (:UID, 'Eha', 'Graafik')"));
        fb::Statement leping(tr, QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, TooHLiik, Koormus, NormPH, Alates) "
                                                "VALUES (:UID, :UID, %1, 1, 1, 480, '2010-01-01')").arg(yksusID));
        fb::Statement item(tr, QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (:UID, :Kuupaev, %1, :Leping)")
                                   .arg(v->GetID()));
        fb::Statement too(tr, QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) "
                                             "VALUES (:UID, :AlgMin, 60, :Tegevus, :Graafik)"));
        fb::Statement anal(tr, QStringLiteral("INSERT INTO TAB_GrAnalyytika (UID, Tegevus, AnalKood) VALUES (:UID, :Tegevus, %1)")
                                   .arg(kood->GetID()));
        for (int k = 0; k < lepinguid; ++k) {
            const TBOID lid = yksusID * 1000 + k;
            tootaja.setInt(QStringLiteral("UID"), lid);
            tootaja.execute();
            leping.setInt(QStringLiteral("UID"), lid);
            leping.execute();
            for (int p = 1; p <= 3; ++p) {
                const TBOID iid = lid * 10 + p;
                item.setInt(QStringLiteral("UID"), iid);
                item.setDateTime(QStringLiteral("Kuupaev"), encodeDate(2011, 1, p));
                item.setInt(QStringLiteral("Leping"), lid);
                item.execute();
                for (int t = 0; t < 2; ++t) {
                    too.setInt(QStringLiteral("UID"), iid * 2 + t);
                    too.setInt(QStringLiteral("AlgMin"), 60 + t * 120);
                    too.setInt(QStringLiteral("Tegevus"), t == 0 ? tlkVaikimisi : tlkTooseisak);
                    too.setInt(QStringLiteral("Graafik"), iid);
                    too.execute();
                }
                anal.setInt(QStringLiteral("UID"), iid);
                anal.setInt(QStringLiteral("Tegevus"), iid * 2);
                anal.execute();
            }
        }
        tr.commit();
    };
    // Everything of the unit new to the program, as when a planner opens it; the month asked as a grid does.
    auto kuuLugemine = [&](TBOID yksusID) {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOGrAnalyytika::iid(), IBOAnalyytikakood::iid(), IBOTooLiik::iid(), IBOVahetus::iid(),
                      IBOVahetuseLiik::iid(), IBOTooHMeetod::iid()});
        traced.clear();
        const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(yksusID);
        const Ref<IObjektiKuuSummad> kg = kuu(yksus, 2011, 1);
        int koode = 0;
        QSet<QString> nimed;
        const Ref<IBOList> items = kg->GetGraafik();
        for (int i = 0; i < items->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> it = items->itemAs<IBOGraafikuItm>(i);
            nimed << it->GetTooleping()->GetTooline()->GetPerenimi();
            const Ref<ITegevusteList> tood = it->GetTegevused();
            for (int t = 0; t < tood->GetCount(); ++t)
                koode += supports<IBOTegevus>(tood->GetItem(t))->GetAnalyytika()->GetCount();
        }
        const QList<int> kuuSummad = summad(kg->GetTootunnid());
        const QList<int> filtriga = summad(kg->GetTootunnid(std::vector<Ref<IBOBase>>{Ref<IBOBase>(yksus)}));
        const qint32 paev2 = kg->GetPaevaTootunnid(2, true, nullptr);
        return std::tuple{items->GetCount(), koode, kuuSummad, filtriga, paev2, traced};
    };
    yksusOf(9001, 10);
    yksusOf(9002, 200);
    const auto [vaike, vaikeKoode, vaikeSummad, vaikeFiltriga, vaikePaev, vaikeLaused] = kuuLugemine(9001);
    const auto [suur, suurKoode, suurSummad, suurFiltriga, suurPaev, suurLaused] = kuuLugemine(9002);
    EXPECT_EQ(vaike, 30);
    EXPECT_EQ(suur, 600);
    EXPECT_EQ(vaikeKoode, 30);
    EXPECT_EQ(suurKoode, 600);
    // 480 a day less the hour of the reducing activity, all inside the day window.
    EXPECT_EQ(vaikeSummad, (QList<int>{30 * 420, 0, 0}));
    EXPECT_EQ(suurSummad, (QList<int>{600 * 420, 0, 0}));
    EXPECT_EQ(vaikePaev * 20, suurPaev);
    EXPECT_EQ(vaikeFiltriga, (QList<int>{3 * 420, 0, 0}));  // the unit's minutes of the month, each minute once
    EXPECT_EQ(suurFiltriga, vaikeFiltriga);
    EXPECT_EQ(suurLaused.size(), vaikeLaused.size()) << vaikeLaused.join(u'\n').toStdString();
    // Each of them reads its rows off indexes, whatever else the tables hold.
    fb::Transaction tr(db());
    for (const QString& lause : suurLaused) {
        fb::Statement st(tr, lause);
        // A set of IDs joined is the rows of a procedure, which the engine takes as they come.
        QString plan = st.plan();
        if (lause.contains(QStringLiteral("IDHulgast(")))
            plan.remove(QStringLiteral("S NATURAL"));
        EXPECT_FALSE(plan.contains(QStringLiteral("NATURAL"))) << lause.toStdString() << '\n' << st.plan().toStdString();
    }
}

TEST_F(MonthSchedule, HolidayHoursCountWholeItemsOrOnlyTheHolidayByTheMethod)
{
    // Independence Day, 24 February: a day shift on it, a night shift from the evening before, a day shift
    // the day before that does not reach it.
    auto pyhad = [&](const QString& key, int aasta, TBOID meetod) {
        const Ref<IBOAllyksus> yksus = allyksus(key);
        const Ref<IBOTooleping> a = lepingUksuses(yksus, key + QStringLiteral("a"), meetod);
        const Ref<IBOTooleping> b = lepingUksuses(yksus, key + QStringLiteral("b"), meetod);
        salvesta(a, vahetus(vhlToopaev, 480, 480), d(aasta, 2, 24));
        salvesta(a, vahetus(vhlToopaev, 480, 480), d(aasta, 2, 23));
        salvesta(b, vahetus(vhlToovahetus, 1320, 480), d(aasta, 2, 23));
        const Ref<IObjektiKuuSummad> kg = kuu(yksus, aasta, 2);
        const Ref<IBOAllyksus> muu = allyksus(key + QStringLiteral("muu"));
        EXPECT_EQ(kg->GetPyhadeGraafik(nullptr)->GetCount(), 2);
        EXPECT_EQ(kg->GetPyhadeGraafik(yksus)->GetCount(), 2);
        EXPECT_EQ(kg->GetPyhadeGraafik(muu)->GetCount(), 0);  // kept per filter object
        EXPECT_EQ(kg->GetPyhadeGraafik(nullptr).get(), kg->GetPyhadeGraafik(nullptr).get());
        const QList<int> koik = summad(kg->GetPyhadeTootunnid({}));
        EXPECT_EQ(summad(kg->GetPyhadeTootunnid({Ref<IBOBase>(yksus)})), koik);
        EXPECT_EQ(summad(kg->GetPyhadeTootunnid({Ref<IBOBase>(muu)})), (QList<int>{0, 0, 0}));
        EXPECT_EQ(summad(kg->GetPyhadeTootunnid({Ref<IBOBase>(yksus), Ref<IBOBase>(muu)})), (QList<int>{0, 0, 0}));
        return koik;
    };
    // Not exact: every minute of an item that touches the holiday.
    EXPECT_EQ(pyhad(QStringLiteral("P1"), 2008, 1), (QList<int>{480, 0, 480}));
    // Exact: only the holiday's own minutes, 00:00-06:00 of the night shift.
    EXPECT_EQ(pyhad(QStringLiteral("P2"), 2010, 4), (QList<int>{480, 0, 360}));
}

TEST_F(MonthSchedule, AUnitMonthPlanTakesItsWorkedMinutesFromTheUnitsScheduleUntilTheyChange)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("K1"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("K1"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    salvesta(l, v, d(2008, 4, 1));
    salvesta(l, v, d(2008, 4, 2));
    Ref<IBOAllyksuseKuuPlaan> plaan = OPFService->CreateNew<IBOAllyksuseKuuPlaan>();
    plaan->SetAllyksus(yksus);
    plaan->SetAasta(2008);
    plaan->SetKuu(4);
    EXPECT_EQ(plaan->GetTooHReal(), 960);
    // Kept: a new item counts once the plan is told to compute again.
    salvesta(l, v, d(2008, 4, 3));
    EXPECT_EQ(plaan->GetTooHReal(), 960);
    plaan->SetTooHReal(0);
    EXPECT_EQ(plaan->GetTooHReal(), 1440);
}

TEST_F(MonthSchedule, TheActivitiesOfAPeriodComeFromTheActivityViewByTheirFlags)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("T1"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("T1"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2008, 5, 6));
    const Ref<IBOTegevus> too = tegevus(i, tlkVaikimisi, 0, 60);
    const Ref<IBOTegevus> seisak = tegevus(i, tlkTooseisak, 120, 60);
    i->Save();
    salvesta(l, vahetus(vhlToopaev, 480, 480), d(2008, 5, 20));
    auto* kg = dynamic_cast<TCachedCalcObjektiKuuGraafik*>(yksus->GetKuuGraafik(2008, 5).get());
    ASSERT_TRUE(kg);
    auto idd = [](IBOList* list) {
        QList<TBOID> result;
        for (int k = 0; k < list->GetCount(); ++k)
            result << list->GetItem(k)->GetID();
        std::sort(result.begin(), result.end());
        return result;
    };
    EXPECT_EQ(idd(kg->GetTegevusteGraafik(0, 0, d(2008, 5, 1), d(2008, 5, 31))), (QList<TBOID>{too->GetID(), seisak->GetID()}));
    EXPECT_EQ(idd(kg->GetTegevusteGraafik(2, 0, d(2008, 5, 1), d(2008, 5, 31))), QList<TBOID>{seisak->GetID()});
    EXPECT_EQ(idd(kg->GetTegevusteGraafik(1, 0, d(2008, 5, 1), d(2008, 5, 31))), QList<TBOID>{too->GetID()});
    EXPECT_TRUE(idd(kg->GetTegevusteGraafik(0, 0, d(2008, 5, 7), d(2008, 5, 31))).isEmpty());
}
