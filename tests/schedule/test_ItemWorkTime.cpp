// The work minutes of schedule items: in a range, by day windows, by business-trip norm day, by dimension,
// and the refusal of filters the breakdowns do not know.

#include "schedule/ItemFixture.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace wextest;

namespace {

class ItemWorkTime : public ItemDb {};

TEST_F(ItemWorkTime, OrdinaryShiftLessItsReducingActivities)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("W1")), vahetus(vhlToopaev, 480, 480), d(2010, 6, 1));
    tegevus(i, tlkTooluus, 240, 60);
    EXPECT_EQ(i->TooajaMinuteid(), 420);
    EXPECT_EQ(i->GetTooajaMinuteid(at(2010, 6, 1, 12), at(2010, 6, 2, 0)), 180);
    // Ranges outside the item, and empty ranges, count nothing.
    EXPECT_EQ(i->GetTooajaMinuteid(at(2010, 6, 1, 17), at(2010, 6, 1, 20)), 0);
    EXPECT_EQ(i->GetTooajaMinuteid(at(2010, 6, 1, 12), at(2010, 6, 1, 12)), 0);
}

struct WindowCase {
    const char* name;
    int algH, lopH;
    int expected;
};

class ItemWindows : public ItemWorkTime, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ItemWindows, NightShiftAcrossMidnight)
{
    const WindowCase& c = GetParam();
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("N") + QLatin1String(c.name)), vahetus(vhlToovahetus, 1200, 480),
                                       d(2010, 6, 30));
    EXPECT_EQ(i->TooaegVahemikus(c.algH / 24.0, c.lopH / 24.0, EmptyDate, EmptyDate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, ItemWindows,
                         ::testing::Values(WindowCase{"Oo", 22, 6, 360}, WindowCase{"Paev", 6, 22, 120},
                                           WindowCase{"Ohtu", 18, 22, 120}, WindowCase{"Hommik", 0, 6, 240}),
                         [](const auto& p) { return std::string(p.param.name); });

// Counts run under a hold give what they give alone; once it goes, a change of the item counts again.
TEST_F(ItemWorkTime, HeldMomentsServeTheCountsAndGoWithTheHold)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("W6")), vahetus(vhlToovahetus, 1200, 480), d(2010, 6, 30));
    tegevus(i, tlkEnneVahetust, -60, 60);
    const int oo = i->TooaegVahemikus(22 / 24.0, 6 / 24.0, EmptyDate, EmptyDate);
    {
        const TBOGraafikuItm::HetkedKinni hetked(i.get());
        EXPECT_EQ(i->TooaegVahemikus(22 / 24.0, 6 / 24.0, EmptyDate, EmptyDate), oo);
        EXPECT_NEAR(i->GetGrItmAlgHetk(), at(2010, 6, 30, 19), 1e-6);
    }
    EXPECT_EQ(oo, 360);  // 22:00-04:00; the hour before the shift is evening
    tegevus(i, tlkPealeVahetust, 480, 120);
    EXPECT_NEAR(i->GetGrItmLoppHetk(), at(2010, 7, 1, 6), 1e-6);
    EXPECT_EQ(i->TooaegVahemikus(22 / 24.0, 6 / 24.0, EmptyDate, EmptyDate), 480);
}

// An item's start and end and its work's start and end, held for a timesheet's cells (all four worked out in
// one pass over the activities), are those it gives with nothing held, to the last bit: every shift kind,
// before- and after-shift activities (the last of each counts), a late start, breaks, work that ends after
// the shift, a travel day with activities and without.
struct HeldMomentsCase {
    const char* name;
    TBOID kind;  // 0: the stored travel-day shift
    quint16 algMinut, kestus;
    std::vector<std::array<int, 3>> tegevused;  // type, start minute, length
};

void PrintTo(const HeldMomentsCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeldWorkMoments : public ItemWorkTime, public ::testing::WithParamInterface<HeldMomentsCase> {};

TEST_P(HeldWorkMoments, AreThoseOfTheItemAlone)
{
    const HeldMomentsCase& c = GetParam();
    const Ref<IBOVahetus> v = c.kind == 0 ? OPFService->Get<IBOVahetus>(11) : vahetus(c.kind, c.algMinut, c.kestus);
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("H") + QLatin1String(c.name)), v.get(), d(2010, 6, 30));
    for (const auto& [tyyp, alg, kestus] : c.tegevused)
        tegevus(i, TBOID(tyyp), alg, quint16(kestus));
    const auto hetked = [&] {
        return std::array<TDateTime, 4>{i->GetGrItmAlgHetk(), i->GetGrItmLoppHetk(), i->TooAlgus(nullptr), i->TooLopp(nullptr)};
    };
    const std::array<TDateTime, 4> alone = hetked();
    const TBOGraafikuItm::HetkedKinni kinni(i.get(), true);
    const std::array<TDateTime, 4> held = hetked();
    for (size_t k = 0; k < held.size(); ++k)
        EXPECT_EQ(held[k], alone[k]) << "moment " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, HeldWorkMoments,
    ::testing::Values(
        HeldMomentsCase{"Paev", vhlToopaev, 480, 480, {}},
        HeldMomentsCase{"PaevTegevustega", vhlToopaev, 485, 475,
                        {{tlkEnneVahetust, -45, 45}, {tlkPyhadeLyhendus, 300, 37}, {tlkTooluus, 200, 30},
                         {tlkPealeVahetust, 475, 19}, {tlkPyhadeLyhendus, 400, 11}}},
        HeldMomentsCase{"Hilinemine", vhlToopaev, 480, 480, {{tlkEnneVahetust, -30, 30}, {tlkHilinemine, 0, 17}}},
        HeldMomentsCase{"HilinemineEnne", vhlToopaev, 480, 480, {{tlkHilinemine, 0, 17}, {tlkEnneVahetust, -30, 30}}},
        HeldMomentsCase{"Oo", vhlToovahetus, 1260, 600,
                        {{tlkEnneVahetust, -60, 60}, {tlkEnneVahetust, -20, 20}, {tlkPealeVahetust, 600, 7}, {tlkPealeVahetust, 610, 13}}},
        HeldMomentsCase{"Tegevustest", vhlTegevustest, 480, 240,
                        {{tlkVaikimisi, 60, 300}, {tlkMitteToo, 400, 200}, {tlkTooluus, 100, 20}, {tlkEnneVahetust, -15, 15}}},
        HeldMomentsCase{"TegevustestLyhem", vhlTegevustest, 480, 600, {{tlkVaikimisi, 0, 120}}},
        HeldMomentsCase{"TegevustestTyhi", vhlTegevustest, 480, 480, {}},
        HeldMomentsCase{"Kordus", vhlKordPaevas, 360, 60, {{tlkVaikimisi, 500, 60}, {tlkMitteToo, 0, 1000}, {tlkVaikimisi, 100, 30}}},
        HeldMomentsCase{"Lahetus", 0, 0, 0, {{tlkVaikimisi, 120, 90}, {tlkMitteToo, 600, 60}}},
        HeldMomentsCase{"LahetusTyhi", 0, 0, 0, {}},
        HeldMomentsCase{"Puhkus", vhlPuhkus, 0, 480, {{tlkPealeVahetust, 480, 30}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ItemWorkTime, WindowsFromAMomentOn)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("W2")), vahetus(vhlToovahetus, 1200, 480), d(2010, 6, 30));
    // From 23:00 the night window gives 23:00-04:00; until 02:00 it stops there.
    EXPECT_EQ(i->TooaegVahemikus(22 / 24.0, 6 / 24.0, at(2010, 6, 30, 23), EmptyDate), 300);
    EXPECT_EQ(i->TooaegVahemikus(22 / 24.0, 6 / 24.0, at(2010, 6, 30, 23), at(2010, 7, 1, 2)), 180);
}

// A fixed month norm stores the month's minutes: its trip day is a full-time day times the workload, in the
// item and in the month's overtime, not a month's worth.
TEST_F(ItemWorkTime, ABusinessTripUnderAFixedMonthNormIsADay)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("B0"), nullptr, 0.5);
    l->SetNormHLiik(nhlFixKuu);
    l->SetNormpaevaH(168 * 60);
    l->Save();
    const Ref<IBOGraafikuItm> i = item(l, OPFService->Get<IBOVahetus>(11), d(2010, 6, 2));
    i->Save();
    EXPECT_EQ(i->GetTooajaMinuteid(d(2010, 6, 2), d(2010, 6, 3)), 240);
    quint32 norm = 0;
    EXPECT_EQ(l->GetGraafik(2010, 6)->GetKuuYletunnid(norm)->GetKokku(), 240);
}

TEST_F(ItemWorkTime, BusinessTripWithoutActivitiesIsTheNormDay)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("B1"), nullptr, 0.5);
    const Ref<IBOGraafikuItm> i = item(l, OPFService->Get<IBOVahetus>(11), d(2010, 6, 2));
    EXPECT_EQ(i->GetTooajaMinuteid(d(2010, 6, 2), d(2010, 6, 3)), 240);
    // Placed from the method's day start (06:00).
    EXPECT_EQ(i->GetTooajaMinuteid(at(2010, 6, 2, 8), d(2010, 6, 3)), 120);
    // With activities only the work ones count; reducing ones are not taken off.
    tegevus(i, tlkVaikimisi, 0, 90);
    tegevus(i, tlkTooluus, 0, 30);
    EXPECT_EQ(i->GetTooajaMinuteid(d(2010, 6, 2), d(2010, 6, 3)), 90);
}

TEST_F(ItemWorkTime, ActivityDayCountsWorkLessReductionNeverBelowZero)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("K8")), vahetus(vhlTegevustest, 480, 480), d(2010, 6, 3));
    tegevus(i, tlkVaikimisi, 0, 240);
    tegevus(i, tlkTooluus, 60, 30);
    tegevus(i, tlkMitteToo, 300, 60);
    EXPECT_EQ(i->TooajaMinuteid(), 210);
    const Ref<IBOGraafikuItm> vale = item(isik(QStringLiteral("K8b")), vahetus(vhlTegevustest, 480, 480), d(2010, 6, 3));
    tegevus(vale, tlkVaikimisi, 0, 30);
    tegevus(vale, tlkTooluus, 0, 120);
    EXPECT_EQ(vale->TooajaMinuteid(), 0);
}

TEST_F(ItemWorkTime, ProjectTimeOfAnotherProject)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("P1")), vahetus(vhlToopaev, 480, 480), d(2010, 6, 4));
    const Ref<IBOProjekt> p = projekt(QStringLiteral("P1"), d(2010, 1, 1));
    tegevus(i, tlkVaikimisi, 0, 120)->SetProjekt(p);
    EXPECT_EQ(i->ProjektiTooaeg(p), 120);
    EXPECT_EQ(i->ProjektiTooaeg(nullptr), 360);
    EXPECT_EQ(i->AllyksuseTooaeg(nullptr), 480);
    const Ref<IBOAllyksus> muu = allyksus(QStringLiteral("P1b"));
    EXPECT_EQ(i->AllyksuseTooaeg(muu), 0);
    supports<IBOTegevus>(i->GetTegevused()->GetItem(0))->SetAllyksus(muu);
    EXPECT_EQ(i->AllyksuseTooaeg(muu), 120);
    EXPECT_EQ(i->AllyksuseTooaeg(nullptr), 360);
    EXPECT_EQ(i->TooaegVahemikusEx(p, 0, 0.9999, EmptyDate, EmptyDate), 120);
}

TEST_F(ItemWorkTime, UnknownFilterIsRefused)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("U1"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 6, 5));
    EXPECT_EQ(messageOf<EBOError>([&] { i->TooaegVahemikusEx(l->GetAmet(), 0, 0.5, EmptyDate, EmptyDate); }),
              QStringLiteral("Tundmatu filter! ") + l->GetAmet()->BOName());
}

TEST_F(ItemWorkTime, DayEveningNightSplit)
{
    // Method 1: day 06-18, evening 18-22, night 22-06; from July 2009 evening hours count as day hours.
    const Ref<IBOTooHMeetod> meetod = OPFService->Get<IBOTooHMeetod>(1);
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("S1")), vahetus(vhlToopaev, 960, 480), d(2009, 6, 8));
    Ref<IPOOSummad> s = i->GetPOOSummad(meetod);
    EXPECT_EQ(QList<qint32>({s->GetPaeva(), s->GetOhtu(), s->GetOised()}), QList<qint32>({120, 240, 120}));
    i->SetKuupaev(d(2010, 6, 7));
    s = i->GetPOOSummad(meetod);
    EXPECT_EQ(QList<qint32>({s->GetPaeva(), s->GetOhtu(), s->GetOised()}), QList<qint32>({360, 0, 120}));
}

}  // namespace
