// Schedule markings over stored contracts and shifts: day kinds across midnight and public holidays, clocks,
// conditions on the contract, the employee and the activities, and markings without a condition.

#include "FilterFixture.h"
#include "ItemFixture.h"
#include "domain/BOTeam.h"
#include "schedule/BOGrMargistus.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// The vector is taken by value and moved on, so a caller that keeps its own copy can build two
// markings from it, as the AND/OR check on the contract conditions does.
Ref<TBOGrMargistus> marking(TQFIOperation listOp, std::vector<TFilterItemInfo> items)
{
    return withConditions<TBOGrMargistus>(listOp, std::move(items));
}

Ref<TBOGrMargistus> marking(TFilterItemInfo item)
{
    return withCondition<TBOGrMargistus>(std::move(item));
}

}  // namespace

class MarkingTest : public ItemDb {};

// The day kind is checked at both ends of the shift. foEqual needs one end of that kind, foNotEq
// needs neither end to be, and foStarting looks at the start alone.
TEST_F(MarkingTest, DayKindsCountBothEndsOfANightShift)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Öö"));
    // Start and length are minutes: 1320 is 22:00, and 1320 + 480 = 1800 is 360 minutes into the
    // next day, 06:00.
    const Ref<IBOVahetus> night = vahetus(7, 1320, 480);
    // Friday 8 January 2010, 22:00 to Saturday 06:00.
    const Ref<IBOGraafikuItm> friday = item(l, night, d(2010, 1, 8));

    struct Case {
        qint32 kind;
        TQFIOperation op;
        bool matches;
    };
    // Kinds count weekdays from Monday as 0, so Friday is 4 and Saturday 5. Kind 5 equals through
    // the Saturday end but does not start there, and foNotEq fails for the same reason. Sunday, 6,
    // touches neither end, so only its foNotEq row matches.
    const Case cases[] = {
        {5, foEqual, true},     {5, foStarting, false}, {5, foNotEq, false},
        {4, foEqual, true},     {4, foStarting, true},  {6, foEqual, false},
        {6, foNotEq, true},     {0, foEqual, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 op %2").arg(c.kind).arg(FilterItemOpName(c.op)).toStdString());
        EXPECT_EQ(marking(cond(fioVahetus, fipPaevaLiik, c.op, c.kind))->Matches(friday), c.matches);
    }
    // An ordering of day kinds is refused with an exception rather than answered false, and the
    // message spells out field, property and operation.
    EXPECT_EQ(messageOf<EAppError>([&] { marking(cond(fioVahetus, fipPaevaLiik, foLT, qint32(5)))->Matches(friday); }),
              QStringLiteral("Can't match: fioVahetus; fipPaevaLiik; foLT"));
}

// Kind 7 stands for a public holiday and follows the same two-end rule as the weekdays, but the
// answer comes from the calendar and not from the weekday of the date.
TEST_F(MarkingTest, PublicHolidayKindUsesTheCalendar)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Jaan"));
    const Ref<IBOVahetus> night = vahetus(7, 1320, 480);
    // 2010: 23 (Võidupüha) and 24 June (Jaanipäev) are public holidays, 21 and 22 June are not.
    const Ref<IBOGraafikuItm> intoHoliday = item(l, night, d(2010, 6, 22));
    // Runs from 22:00 on the 23rd to 06:00 on the 24th, so both of its ends are holidays.
    const Ref<IBOGraafikuItm> overHolidays = item(l, night, d(2010, 6, 23));
    // Ends at 06:00 on 22 June, one day short of the holiday. Neither end counts, which makes
    // foEqual false and foNotEq true.
    const Ref<IBOGraafikuItm> plain = item(l, night, d(2010, 6, 21));

    const auto m = [](TQFIOperation op) { return marking(cond(fioVahetus, fipPaevaLiik, op, qint32(7))); };
    EXPECT_TRUE(m(foEqual)->Matches(overHolidays));
    EXPECT_TRUE(m(foEqual)->Matches(intoHoliday));  // its end falls on 23 June
    EXPECT_FALSE(m(foEqual)->Matches(plain));
    EXPECT_TRUE(m(foNotEq)->Matches(plain));
    // The shift starts on 22 June, an ordinary day; the holiday at its end does not help
    // foStarting.
    EXPECT_FALSE(m(foStarting)->Matches(intoHoliday));
    EXPECT_TRUE(m(foStarting)->Matches(overHolidays));
}

TEST_F(MarkingTest, ShiftClocksAndLengths)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Kell"));
    const Ref<IBOGraafikuItm> night = item(l, vahetus(7, 1320, 480), d(2010, 3, 10));
    const Ref<IBOGraafikuItm> evening = item(l, vahetus(1, 960, 480), d(2010, 3, 10));

    struct Case {
        // A borrowed pointer: the night and evening references above own the items and must
        // outlive the table.
        IBOGraafikuItm* item;
        TQFIProperty prop;
        TQFIOperation op;
        qint32 value;
        bool matches;
    };
    // End clocks wrap past midnight: 1320 + 480 = 1800 becomes 360. Exactly 1440 stays 1440, so a
    // condition on 0 misses a shift that ends at midnight. Comparisons are strict, hence a start
    // at 960 is not below 960. The activity count is 0 because the item was given none.
    const Case cases[] = {
        {night, fipLopKell, foEqual, 360, true},       // 22:00 + 8 h ends at 06:00
        {evening, fipLopKell, foEqual, 1440, true},    // 16:00 + 8 h ends at midnight, not at 0
        {evening, fipLopKell, foEqual, 0, false},
        {night, fipAlgKell, foGT, 1200, true},
        {evening, fipAlgKell, foLT, 960, false},
        {night, fipKestus, foEqual, 480, true},
        {night, fipToodeArv, foEqual, 0, true},
        {night, fipTooH, foGT, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FilterItemPropName(c.prop).toStdString() + " " + std::to_string(c.value));
        EXPECT_EQ(marking(cond(fioVahetus, c.prop, c.op, c.value))->Matches(c.item), c.matches);
    }
}

// Conditions reach from the item to its contract, its employee and its shift, with values of
// several types: objects, decimals, whole numbers, text and none at all.
TEST_F(MarkingTest, ContractAndEmployeeConditions)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Leping"), nullptr, 0.75);
    const Ref<IBOTooleping> other = isik(QStringLiteral("Teine"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(1, 480, 480), d(2010, 3, 10));
    const Ref<IBOBase> unit(l->GetAllyksys().get());
    const Ref<IBOBase> otherUnit(other->GetAllyksys().get());

    EXPECT_TRUE(marking(cond(fioTooleping, fipAllyksus, foEqual, unit))->Matches(i));
    EXPECT_FALSE(marking(cond(fioTooleping, fipAllyksus, foEqual, otherUnit))->Matches(i));
    EXPECT_TRUE(marking(cond(fioTooleping, fipAllyksus, foNotEq, otherUnit))->Matches(i));
    // foNULL takes no value; it holds because this contract has no department.
    EXPECT_TRUE(marking(cond(fioTooleping, fipOsakond, foNULL))->Matches(i));
    EXPECT_TRUE(marking(cond(fioTooline, fipTooline, foEqual, Ref<IBOBase>(l->GetTooline().get())))->Matches(i));
    EXPECT_TRUE(marking(cond(fioTooline, fipKoormus, foLT, Currency::fromDouble(0.8)))->Matches(i));
    // The workload is 0.75, and 0.7501 must not equal it: a difference in the fourth decimal
    // counts, so rounding to two places before comparing would break this.
    EXPECT_FALSE(marking(cond(fioTooline, fipKoormus, foEqual, Currency::fromDouble(0.7501)))->Matches(i));
    EXPECT_TRUE(marking(cond(fioTooleping, fipYleHPer, foEqual, qint32(l->GetYleHPeriood())))->Matches(i));
    // The kind is compared as an object fetched by its ID, 1, the same kind the shift above was
    // made with.
    EXPECT_TRUE(marking(cond(fioVahetus, fipVahLiik, foEqual, OPFService->GetBO(IBOVahetuseLiik::iid(), 1)))->Matches(i));

    EXPECT_TRUE(marking(cond(fioTooline, fipIsikukood, foNotEq, QStringLiteral("x")))->Matches(i));

    // Two conditions: AND needs both, OR one of them.
    std::vector<TFilterItemInfo> both{cond(fioTooleping, fipAllyksus, foEqual, unit),
                                      cond(fioVahetus, fipAlgKell, foEqual, qint32(600))};
    // The unit condition holds, but the shift starts at 480 and not at 600. That one failure sinks
    // AND and leaves OR true.
    EXPECT_FALSE(marking(foAND, both)->Matches(i));
    EXPECT_TRUE(marking(foOR, both)->Matches(i));
}

// A condition on activities is wrapped in one of two quantifiers over the item's activities. Three
// items cover the cases: no activity, one of kind 9, and one of kind 9 beside one of kind 10.
TEST_F(MarkingTest, ActivityConditions)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Tegevus"));
    const Ref<IBOAllyksus> elsewhere = allyksus(QStringLiteral("Mujal"));
    const Ref<IBOVahetus> day = vahetus(1, 480, 480);
    const Ref<IBOGraafikuItm> none = item(l, day, d(2010, 3, 10));
    const Ref<IBOGraafikuItm> training = item(l, day, d(2010, 3, 11));
    // Activity times are offsets from the shift's start: 60 minutes after 08:00 is 09:00, for one
    // hour. No unit is set on it, which the unit conditions below depend on.
    tegevus(training, 9, 60, 60);
    const Ref<IBOGraafikuItm> mixed = item(l, day, d(2010, 3, 12));
    tegevus(mixed, 9, 60, 60);
    const Ref<IBOTegevus> away = tegevus(mixed, 10, 180, 30);
    // This one activity differs from its neighbour in kind, length and unit, so it is what makes
    // "all" fail and "some" succeed on the mixed item.
    away->SetAllyksus(elsewhere);

    const Ref<IBOBase> kind9 = OPFService->GetBO(IBOTooLiik::iid(), 9);
    // fipKoikTood asks that the inner condition hold for every activity, fipLeidubToo for at least
    // one.
    const auto all = [&](TFilterItemInfo sub) { return marking(onActivities(fioVahetus, fipKoikTood, std::move(sub))); };
    const auto some = [&](TFilterItemInfo sub) { return marking(onActivities(fioVahetus, fipLeidubToo, std::move(sub))); };

    // Builds a new condition at each use, since the helpers above move their argument away.
    const auto isTraining = [&] { return cond(fioTegevus, fipTooliik, foEqual, kind9); };
    EXPECT_FALSE(all(isTraining())->Matches(none));  // no activities: not "all"
    EXPECT_TRUE(all(isTraining())->Matches(training));
    EXPECT_FALSE(all(isTraining())->Matches(mixed));
    EXPECT_FALSE(some(isTraining())->Matches(none));
    EXPECT_TRUE(some(isTraining())->Matches(mixed));

    // An activity without its own unit counts in its contract's unit.
    const Ref<IBOBase> home(l->GetAllyksys().get());
    EXPECT_TRUE(all(cond(fioTegevus, fipAllyksus, foEqual, home))->Matches(training));
    // The kind 9 activity counts at home, but the other was moved elsewhere, so not all of them
    // are in the home unit.
    EXPECT_FALSE(all(cond(fioTegevus, fipAllyksus, foEqual, home))->Matches(mixed));
    EXPECT_TRUE(some(cond(fioTegevus, fipAllyksus, foEqual, Ref<IBOBase>(elsewhere.get())))->Matches(mixed));
    // Only the 30-minute activity is below 45; the other lasts 60.
    EXPECT_TRUE(some(cond(fioTegevus, fipKestus, foLT, qint32(45)))->Matches(mixed));
    EXPECT_TRUE(some(cond(fioTegevus, fipTasuliik, foNULL))->Matches(mixed));
    EXPECT_TRUE(all(cond(fioTegevus, fipAnalKood, foNULL))->Matches(mixed));
    EXPECT_TRUE(marking(cond(fioVahetus, fipToodeArv, foEqual, qint32(2)))->Matches(mixed));
    // Day kind of an activity: 11:00..11:30 on Friday 12 March.
    EXPECT_TRUE(some(cond(fioTegevus, fipPaevaLiik, foStarting, qint32(4)))->Matches(mixed));
}

// An absent condition must mean "marks nothing". Were it taken as "no restriction", an unfinished
// marking would colour the whole schedule.
TEST_F(MarkingTest, MarkingsWithoutAConditionMatchNothing)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Tühi"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(1, 480, 480), d(2010, 3, 10));

    Ref<TBOGrMargistus> empty = newBO<TBOGrMargistus>();
    EXPECT_FALSE(empty->Matches(i));
    EXPECT_FALSE(empty->Matches(l, d(2010, 3, 10)));
    EXPECT_EQ(empty->Description(), QStringLiteral("<tühi filter>"));
    EXPECT_EQ(empty->GetColor(), TBOGrMargistus::DefaultColor);

    // An AND over no conditions is false here, not true as plain logic would have it.
    EXPECT_FALSE(marking(foAND, {})->Matches(i));
    EXPECT_FALSE(marking(cond(fioUnknown, fipUnknown, foUnknown))->Matches(i));

    // A condition set later is compiled on the next match.
    empty->SetQuery(WriteFilterTree(flat(foAND, {cond(fioVahetus, fipAlgKell, foEqual, qint32(480))})));
    // This object has already answered false with no query, so a true now proves that setting a
    // query discards the earlier result.
    EXPECT_TRUE(empty->Matches(i));
    empty->SetQuery(QByteArray());
    EXPECT_FALSE(empty->Matches(i));
}

// A condition that cannot be read or compiled throws when matched. A silent false would look just
// like a marking that does not apply.
TEST_F(MarkingTest, BadConditionsFailOnEveryMatch)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Viga"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(1, 480, 480), d(2010, 3, 10));

    Ref<TBOGrMargistus> v2 = newBO<TBOGrMargistus>();
    // Storing the bytes does not throw; they are read only when the marking is matched.
    v2->SetQuery(QByteArray::fromHex("02000000000000000a"));
    EXPECT_EQ(messageOf<EAppError>([&] { v2->Matches(i); }), QStringLiteral("Tundmatu streami formaat: 2"));
    // The same call again: the first failure must not leave the marking looking compiled or empty,
    // which would turn the error into a plain false.
    EXPECT_EQ(messageOf<EAppError>([&] { v2->Matches(i); }), QStringLiteral("Tundmatu streami formaat: 2"));

    EXPECT_EQ(messageOf<EAppError>([&] {
                  // foEqual compares a value and cannot join conditions, so it is refused as the
                  // list operation even though both conditions are valid alone.
                  marking(foEqual, {cond(fioVahetus, fipAlgKell, foEqual, qint32(1)),
                                    cond(fioVahetus, fipAlgKell, foEqual, qint32(2))})
                      ->Matches(i);
              }),
              QStringLiteral("Keelatud operatsioon: foEqual"));
    EXPECT_EQ(messageOf<EAppError>([&] { marking(cond(fioLisatasu, fipSumma, foEqual, qint32(1)))->Matches(i); }),
              QStringLiteral("Ei oska kompileerida: fioLisatasu fipSumma foEqual Value{0003} SubExp(nil)"));
    // The field and the property are each known, but an activity has no such property, so the pair
    // is refused.
    EXPECT_EQ(messageOf<EAppError>([&] { marking(cond(fioTegevus, fipYleHPer, foEqual, qint32(1)))->Matches(i); }),
              QStringLiteral("Can't match: fioTegevus; fipYleHPer; foEqual"));
}

TEST_F(MarkingTest, ContractDayAsksTheDaysItemsLastFirst)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Päev"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(1, 480, 480), d(2010, 4, 14));
    // Needed because the contract-and-day form finds the items by date itself, while the tests
    // above hand over an item that was never saved.
    i->Save();

    const Ref<TBOGrMargistus> starts8 = marking(cond(fioVahetus, fipAlgKell, foEqual, qint32(480)));
    EXPECT_TRUE(starts8->Matches(l, d(2010, 4, 14)));
    // The next day has no item, and a day without items does not match.
    EXPECT_FALSE(starts8->Matches(l, d(2010, 4, 15)));
    EXPECT_FALSE(marking(cond(fioVahetus, fipAlgKell, foEqual, qint32(481)))->Matches(l, d(2010, 4, 14)));
}

// The description is a name if one is set, otherwise a sentence built from the conditions: each in
// brackets, joined by the word for the list operation, with minutes written as a clock time.
TEST_F(MarkingTest, DescriptionNamesOrDescribesTheCondition)
{
    const Ref<TBOGrMargistus> m = marking(foOR, {cond(fioVahetus, fipPaevaLiik, foEqual, qint32(5)),
                                                 cond(fioVahetus, fipAlgKell, foLT, qint32(360))});
    EXPECT_EQ(m->Description(), QStringLiteral("(vahetus langeb laupäevale)VÕI(vahetus algab enne 06:00)"));
    m->SetName(QStringLiteral("Nädalavahetuse ööd"));
    EXPECT_EQ(m->Description(), QStringLiteral("Nädalavahetuse ööd"));
    EXPECT_EQ(m->BOName(), QStringLiteral("Graafiku märgistus"));

    // A sub-expression reads as its own phrase followed by its conditions in brackets.
    TFilterTree tree = flat(foAND, {cond(fioVahetus, fipPaevaLiik, foEqual, qint32(5))});
    // A sub-expression node carries in its operation how its children are joined, here by OR, and
    // has no property or value of its own.
    TFilterNode sub{cond(fioSubExp, fipUnknown, foOR), {}};
    sub.Children.push_back(TFilterNode{cond(fioVahetus, fipAlgKell, foLT, qint32(360)), {}});
    sub.Children.push_back(TFilterNode{cond(fioVahetus, fipAlgKell, foGT, qint32(1320)), {}});
    // The node is moved into the tree, so its children have to be added before this.
    tree.Nodes.push_back(std::move(sub));
    Ref<TBOGrMargistus> nested = newBO<TBOGrMargistus>();
    nested->SetQuery(WriteFilterTree(tree));
    // The outer AND gives JA and the inner OR gives VÕI; 360 reads as 06:00 and 1320 as 22:00.
    EXPECT_EQ(nested->Description(),
              QStringLiteral("(vahetus langeb laupäevale)JA(täidetud on vähemalt üks alljärgnevatest tingimustest "
                             "(vahetus algab enne 06:00)VÕI(vahetus algab peale 22:00))"));
}
