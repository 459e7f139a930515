// The time fields of an activity: what a typed value moves, and where the system types sit in their shift.

#include "forms/widgets/TegevuseAjad.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const TTegevuseAjad& a, std::ostream* os)
{
    *os << '{' << a.algKell.toStdString() << ' ' << a.algTund << 'h' << a.algMinut << ' ' << a.lopKell.toStdString() << ' '
        << a.kestusTund << 'h' << a.kestusMinut << '}';
}

namespace {

// A shift of the kind starting at the minute; -1: no shift (a routine's or a typical day's reference).
TTegevuseRaam raam(int algus, TBOID liik, TBOID tooliik, bool vahendab = false, int tooAlgus = -1)
{
    TTegevuseRaam r;
    r.viide = algus;
    r.vahetuseKestus = 480;
    r.paigutatav = algus >= 0;
    r.tegevustePaev = liik == 8;
    r.tooAlgus = tooAlgus;
    r.tooliik = tooliik;
    r.vahendab = vahendab;
    return r;
}

struct Typed {
    const char* name;
    TTegevuseRaam raam;
    TTegevuseAjad enne;
    TTooInputItem field;
    const char* text;
    TTegevuseAjad parast;
};

void PrintTo(const Typed& c, std::ostream* os) { *os << c.name; }

class TypedValues : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedValues, MoveTheOtherFields)
{
    const Typed& c = GetParam();
    EXPECT_EQ(TegevuseAegMuutus(c.raam, c.enne, c.field, QString::fromUtf8(c.text)), c.parast);
}

const auto S = [](const char* s) { return QString::fromUtf8(s); };

INSTANTIATE_TEST_SUITE_P(
    Activity, TypedValues,
    ::testing::Values(
        // Work before an 08:00 shift: the end is the shift's start, the start sets the length.
        Typed{"before_shift_start_0730", raam(480, 1, 10), {S(""), 0, 0, S("08:00"), 0, 0}, tiiAlgKell, "07:30",
              {S("07:30"), 0, 0, S("08:00"), 0, 30}},
        Typed{"before_shift_later_start_is_the_day_before", raam(480, 1, 10), {S(""), 0, 0, S("08:00"), 0, 0}, tiiAlgKell,
              "09:00", {S("09:00"), 0, 0, S("08:00"), 23, 0}},
        Typed{"before_shift_length_moves_the_start", raam(480, 1, 10), {S("07:30"), 0, 0, S("08:00"), 0, 30},
              tiiKestusMinut, "45", {S("07:15"), 0, 0, S("08:00"), 0, 45}},
        // An ordinary type: the start gives the interval (a clock before the shift's start is the next day's).
        Typed{"start_before_shift_start_is_next_day", raam(23 * 60, 1, 8), {S(""), 0, 0, S(""), 1, 0}, tiiAlgKell, "22:00",
              {S("22:00"), 23, 0, S("23:00"), 1, 0}},
        Typed{"start_after_shift_start", raam(480, 1, 8), {S(""), 0, 0, S(""), 2, 0}, tiiAlgKell, "09:15",
              {S("09:15"), 1, 15, S("11:15"), 2, 0}},
        // On an activities day a break before the first work belongs to the next morning.
        Typed{"activities_day_break_before_work_start", raam(0, 8, 7, true, 480), {S(""), 0, 0, S(""), 0, 30}, tiiAlgKell,
              "06:00", {S("06:00"), 30, 0, S("06:30"), 0, 30}},
        Typed{"activities_day_work_before_work_start", raam(0, 8, 8, false, 480), {S(""), 0, 0, S(""), 0, 30}, tiiAlgKell,
              "06:00", {S("06:00"), 6, 0, S("06:30"), 0, 30}},
        // Texts that are no complete clock time move nothing.
        Typed{"impossible_clock", raam(480, 1, 8), {S("08:00"), 0, 0, S("09:00"), 1, 0}, tiiAlgKell, "23:99",
              {S("23:99"), 0, 0, S("09:00"), 1, 0}},
        Typed{"incomplete_clock", raam(480, 1, 8), {S("08:00"), 0, 0, S("09:00"), 1, 0}, tiiAlgKell, "7:3",
              {S("7:3"), 0, 0, S("09:00"), 1, 0}},
        // The interval: with a reference the start follows, without one nothing else moves.
        Typed{"interval_moves_start_and_end", raam(480, 1, 8), {S("08:00"), 0, 0, S("09:00"), 1, 0}, tiiAlgTund, "2",
              {S("10:00"), 2, 0, S("11:00"), 1, 0}},
        Typed{"interval_without_reference", raam(-1, 0, 8), {S(""), 0, 0, S(""), 1, 0}, tiiAlgTund, "2",
              {S(""), 2, 0, S(""), 1, 0}},
        // The length moves the end; the end moves the length only.
        Typed{"length_moves_end", raam(480, 1, 8), {S("08:00"), 0, 0, S("09:00"), 1, 0}, tiiKestusTund, "3",
              {S("08:00"), 0, 0, S("11:00"), 3, 0}},
        Typed{"end_sets_length", raam(480, 1, 8), {S("08:00"), 0, 0, S("09:00"), 1, 0}, tiiLopKell, "12:30",
              {S("08:00"), 0, 0, S("12:30"), 4, 30}},
        Typed{"end_past_midnight", raam(22 * 60, 1, 8), {S("22:00"), 0, 0, S(""), 0, 0}, tiiLopKell, "06:00",
              {S("22:00"), 0, 0, S("06:00"), 8, 0}},
        Typed{"end_without_start_counts_from_midnight", raam(480, 1, 8), {S(""), 0, 0, S(""), 0, 0}, tiiLopKell, "01:30",
              {S(""), 0, 0, S("01:30"), 1, 30}}),
    [](const ::testing::TestParamInfo<Typed>& p) { return std::string(p.param.name); });

struct Placed {
    const char* name;
    TTegevuseRaam raam;
    TTegevuseAjad parast;
    bool algus, intervall, lopp;
};

void PrintTo(const Placed& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<Placed> {};

TEST_P(Placement, PutsTheTypeInItsShift)
{
    const Placed& c = GetParam();
    const TTegevuseAjad enne{S("09:00"), 1, 0, S("10:00"), 1, 0};
    const TTegevusePaigutus p = PaigutaTyybiJargi(c.raam, enne);
    EXPECT_EQ(p.ajad, c.parast);
    EXPECT_EQ(p.algusLubatud, c.algus);
    EXPECT_EQ(p.intervallLubatud, c.intervall);
    EXPECT_EQ(p.lopLubatud, c.lopp);
}

TTegevuseRaam lyhendusega(TBOID tooliik, int lyhendus)
{
    TTegevuseRaam r = raam(480, 1, tooliik);
    r.lyhendus = lyhendus;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Activity, Placement,
    ::testing::Values(
        // An 8-hour shift from 08:00 whose hours method shortens pre-holiday days by an hour.
        Placed{"pre_holiday_shortening", lyhendusega(1, 60), {S("15:00"), 7, 0, S("16:00"), 1, 0}, true, true, true},
        Placed{"shortened_day", lyhendusega(2, 60), {S("15:00"), 7, 0, S("16:00"), 1, 0}, true, true, true},
        Placed{"overtime_after_shift", raam(480, 1, 3), {S("16:00"), 8, 0, S("17:00"), 1, 0}, false, false, true},
        Placed{"lateness_at_start", raam(480, 1, 6), {S("08:00"), 0, 0, S("09:00"), 1, 0}, false, false, true},
        Placed{"work_before_shift", raam(480, 1, 10), {S("09:00"), 1, 0, S("08:00"), 0, 0}, true, false, false},
        Placed{"ordinary_type_stays", raam(480, 1, 8), {S("09:00"), 1, 0, S("10:00"), 1, 0}, true, true, true},
        Placed{"without_item_shift_stays", raam(-1, 0, 3), {S("09:00"), 1, 0, S("10:00"), 1, 0}, true, true, true}),
    [](const ::testing::TestParamInfo<Placed>& p) { return std::string(p.param.name); });

TEST(ActivityTimes, LatenessEndTypedMovesOnlyTheLength)
{
    const TTegevuseRaam r = raam(480, 1, 6);
    const TTegevuseAjad placed = PaigutaTyybiJargi(r, {}).ajad;
    EXPECT_EQ(TegevuseAegMuutus(r, placed, tiiLopKell, S("09:15")), (TTegevuseAjad{S("08:00"), 0, 0, S("09:15"), 1, 15}));
}

TEST(ActivityTimes, ClockTexts)
{
    EXPECT_EQ(KellaMinutid(S("07:30")), 450);
    EXPECT_EQ(KellaMinutid(S("07:30 ")), 450);
    EXPECT_EQ(KellaMinutid(S(" 7:30")), -1);  // a complete time has five characters
    EXPECT_EQ(KellaMinutid(S("7:30")), -1);
    EXPECT_EQ(KellaMinutid(S("24:00")), 0);
    EXPECT_EQ(KellaMinutid(S("23:60")), -1);
    EXPECT_EQ(KellaTekst(-30), S("23:30"));
    EXPECT_EQ(KellaTekst(1500), S("01:00"));
}

}  // namespace
