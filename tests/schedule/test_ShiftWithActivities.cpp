/*
 * Checks a day of the schedule that carries a shift and a list of activities: which activities the
 * shift admits, how they may overlap, and what work start and work minutes come out of the two
 * together. A test makes a day with a shift, adds activities to it in order, then asks the day or
 * its list. Start and length are in minutes, the start counted from midnight or from the shift's
 * start by the shift's kind. The order of adding matters, because findings, tie-breaks and deleted
 * items follow the list's order. A state set by hand through SetIDState makes an object look
 * stored, so a later change of state can be seen.
 */
#include "ScheduleFixture.h"

#include "domain/BOCalcParams.h"
#include "opf/DateFormat.h"
#include "schedule/BOGrAnalyytika.h"

#include <QDate>

using wextest::messageOf;
using wextest::ScheduleDb;
using wextest::TTestPaev;
using wextest::TTestTegevus;
using wextest::validationMessages;

namespace {

class ShiftWithActivities : public ScheduleDb {
protected:
    // Runs only the overlap check, apart from the day's other validation, and returns its findings
    // in the order they were added. The tests compare whole lists, so a changed order fails as
    // well as a changed text.
    static QStringList overlaps(TTestPaev* p)
    {
        return wextest::findings([p](IBOErrorList* errors) { p->ValdateTegevusteKattuvus(errors); });
    }

    // Keeps only the time of day, so the expected values need not know which date the day stands
    // on.
    static QString clock(TDateTime t) { return formatDateTime(QStringLiteral("hh:nn"), t); }
};

TEST_F(ShiftWithActivities, DayOffShiftEmptiesTheListIntoTheDeletedOnes)
{
    auto p = paev(vahetus(vhlToopaev, 480, 480));
    Ref<TTestTegevus> a = tegevus(tlkVaikimisi, 0, 60, p);
    Ref<TTestTegevus> b = tegevus(tlkHilinemine, 60, 15, p);
    // From here the day counts as stored and unchanged. Without this the boChanged below could not
    // be told from the state the setup left behind.
    p->SetIDState(77, boData);
    p->SetVahetus(OPFService->Get<IBOVahetus>(1));  // leave
    EXPECT_EQ(p->GetState(), boChanged);
    EXPECT_EQ(p->GetTegevused()->GetCount(), 0);
    Ref<IBOList> deleted = p->GetTegevused()->GetKustutatudTegevused();
    ASSERT_EQ(deleted->GetCount(), 2);
    EXPECT_EQ(deleted->GetItem(0).get(), static_cast<IBOBase*>(b.get()));  // removed from the last
    EXPECT_EQ(deleted->GetItem(1).get(), static_cast<IBOBase*>(a.get()));
}

TEST_F(ShiftWithActivities, SameShiftAgainIsNoChange)
{
    // The shift is fetched twice by the same ID, here and in the setter call below: setting the
    // shift the day already has must leave the state at boData, or an unedited day would count as
    // changed.
    Ref<IBOVahetus> v = OPFService->Get<IBOVahetus>(50);
    auto p = paev(v);
    p->SetIDState(78, boData);
    p->SetVahetus(OPFService->Get<IBOVahetus>(50));
    EXPECT_EQ(p->GetState(), boData);
    // Taking the shift away is a change, and without a shift there is no list of allowed work
    // types at all: null, not an empty list.
    p->SetVahetus(nullptr);
    EXPECT_EQ(p->GetState(), boChanged);
    EXPECT_EQ(p->LubatudTooliigid().get(), nullptr);
}

TEST_F(ShiftWithActivities, ValidityByShiftKind)
{
    auto vaba = paev(nullptr);
    // Adding is not refused on a day without a shift; the rule shows only when the day is
    // validated.
    tegevus(tlkVaikimisi, 0, 60, vaba);
    EXPECT_EQ(validationMessages(vaba), QStringList{QStringLiteral("Vabal päeval ei saa olla tegevusi!")});

    auto puhkus = paev(vahetus(vhlPuhkus, 0, 1440, QStringLiteral("Põhipuhkus")));
    tegevus(tlkVaikimisi, 0, 60, puhkus);  // added after the shift was set
    EXPECT_EQ(validationMessages(puhkus), QStringList{QStringLiteral("Vahetusele \"Põhipuhkus\" ei saa tegevusi lisada")});

    // A working day runs each activity's own checks, in list order.
    auto too = paev(vahetus(vhlToopaev, 480, 480));
    // Each activity breaks one rule: the first has length 0, the second starts at -5. Start 0 is a
    // proper value, so the first gives no finding about its start.
    tegevus(tlkVaikimisi, 0, 0, too);
    tegevus(0 + tlkVaikimisi, -5, 10, too);
    EXPECT_EQ(validationMessages(too), (QStringList{QStringLiteral("\"Kestus\" ei tohi olla väärtustamata"),
                                                    QStringLiteral("\"AlgIntervall\" ei tohi olla väärtustamata")}));
    // Validate throws a single error that holds every finding: the word that ends both messages is
    // counted twice in its text.
    EXPECT_EQ(messageOf<EBOValidateError>([&] { too->Validate(); }).count(QStringLiteral("väärtustamata")), 2);
    EXPECT_TRUE(validationMessages(paev(nullptr)).isEmpty());
}

TEST_F(ShiftWithActivities, OverlapsBetweenActivities)
{
    // On a plain working day a break may not lie over work either. The break 590..610 shares ten
    // minutes with 0..600 and ten with 600..660, so it is reported once against each, itself named
    // first. The two work activities only meet at 600, which is no overlap.
    auto p = paev(vahetus(vhlToopaev, 0, 1440));
    tegevus(tlkVaikimisi, 0, 600, p);
    tegevus(tlkVaikimisi, 600, 60, p);  // touches only
    EXPECT_TRUE(overlaps(p).isEmpty());
    tegevus(7, 590, 20, p);
    EXPECT_EQ(overlaps(p), (QStringList{QStringLiteral("Tegevused \"09:50..10:10 Vaheaeg\" ja \"00:00..10:00 Töö\" kattuvad!"),
                                        QStringLiteral("Tegevused \"09:50..10:10 Vaheaeg\" ja \"10:00..11:00 Töö\" kattuvad!")}));
}

TEST_F(ShiftWithActivities, ActivitiesDayChecksLayersAndContainers)
{
    // With this shift kind breaks lie on top of work instead of beside it, so a break inside work
    // is no overlap. It needs the pay type of its container: the break at 600..630 has the same
    // one as the second work activity, yet is reported because the first, 480..720, has none.
    auto p = paev(vahetus(vhlTegevustest, 0, 1440));
    Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Päeva tasu"));
    tegevus(tlkVaikimisi, 480, 240, p);           // 08:00..12:00, no pay type
    tegevus(tlkVaikimisi, 540, 240, p, tasu);     // overlaps the first
    tegevus(7, 600, 30, p, tasu);                 // inside both: the first container counts
    tegevus(tlkMitteToo, 1200, 60, p);
    tegevus(7, 1210, 10, p);                      // only inside not-working time
    // Overlaps come first, then the findings on containers in list order. The break at 1210
    // appears in both parts: it overlaps the not-working time, and that time does not count as a
    // container for it.
    EXPECT_EQ(overlaps(p),
              (QStringList{QStringLiteral("Tegevused \"09:00..13:00 Töö\" ja \"08:00..12:00 Töö\" kattuvad!"),
                           QStringLiteral("Tegevused \"20:10..20:20 Vaheaeg\" ja \"20:00..21:00 Valveaeg\" kattuvad!"),
                           QStringLiteral("Tegevuse \"10:00..10:30 Vaheaeg\" tasuliik peab olema sama mis tegevusel "
                                          "\"08:00..12:00 Töö\" (Tasuliik: \"~määramata~\")!"),
                           QStringLiteral("Tegevuse \"20:00..21:00 Valveaeg\" toimumisaeg peab jääma mõne tööaega andva "
                                          "tegevuse toimumisaja sisse!"),
                           QStringLiteral("Tegevuse \"20:10..20:20 Vaheaeg\" toimumisaeg peab jääma mõne tööaega andva "
                                          "tegevuse toimumisaja sisse!")}));
}

// One row of the work start table. The activity's numbers are ints because a start may be
// negative, as with -30 for work before the shift.
struct StartCase {
    TBOID kind;
    quint16 algMinut;
    std::vector<std::array<int, 3>> tegevused;  // type, start, length
    const char* expected;                       // "hh:nn", or "" for the empty date
};

class WorkStart : public ShiftWithActivities, public ::testing::WithParamInterface<StartCase> {};

TEST_P(WorkStart, ByKindAndActivities)
{
    const StartCase& c = GetParam();
    auto p = paev(vahetus(c.kind, c.algMinut, 480));
    // Added in the order of the row, which decides the result where a row has both early work and
    // lateness.
    for (const auto& t : c.tegevused)
        tegevus(t[0], t[1], quint16(t[2]), p);
    const TDateTime algus = p->GetTooAlgKell();
    if (*c.expected == 0)
        EXPECT_TRUE(isEmptyDate(algus)) << algus;
    else
        EXPECT_EQ(clock(algus), QString::fromUtf8(c.expected));
}

// Lateness moves the start on: 480 + 15 = 495, 08:15. Work before the shift moves it back: 480 -
// 30 = 450, 07:30. With both in one row the later entry wins alone, 480 + 10 = 490, and the -30 is
// not added in. Where the activities make the day, the smallest start counts, so 540 beats 600
// although it comes second; with none there is no start.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkStart,
    ::testing::Values(StartCase{vhlToopaev, 480, {}, "08:00"}, StartCase{vhlToopaev, 480, {{tlkHilinemine, 0, 15}}, "08:15"},
                      StartCase{vhlToopaev, 480, {{tlkEnneVahetust, -30, 30}}, "07:30"},
                      // The last of either kind decides.
                      StartCase{vhlToovahetus, 480, {{tlkEnneVahetust, -30, 30}, {tlkHilinemine, 0, 10}}, "08:10"},
                      StartCase{vhlTegevustest, 0, {{tlkVaikimisi, 600, 60}, {tlkVaikimisi, 540, 30}}, "09:00"},
                      StartCase{vhlTegevustest, 0, {}, ""}, StartCase{vhlPuhkus, 0, {}, ""}));

TEST_F(ShiftWithActivities, NoShiftNoWorkStart)
{
    // No shift gives the empty date and not midnight, which would read as a real start at 00:00.
    EXPECT_TRUE(isEmptyDate(paev(nullptr)->GetTooAlgKell()));
}

// One row of the work minutes table; kind 0 stands for a day without a shift.
struct MinutesCase {
    TBOID kind;
    quint16 kestus;
    std::vector<std::array<int, 3>> tegevused;  // type, start, length
    int expected;
};

class WorkMinutes : public ShiftWithActivities, public ::testing::WithParamInterface<MinutesCase> {};

TEST_P(WorkMinutes, OfAShiftWithActivities)
{
    const MinutesCase& c = GetParam();
    // Kind 0 passes a null shift, so the same test body covers the day without one.
    auto p = paev(c.kind ? vahetus(c.kind, 0, c.kestus) : Ref<IBOVahetus>());
    for (const auto& t : c.tegevused)
        tegevus(t[0], t[1], quint16(t[2]), p);
    EXPECT_EQ(p->GetTooajaMinuteid(), c.expected);
}

// Row one: 480 - 30 = 450, and the 60 minutes after the shift are not added. A day made of
// activities counts 300 - 60 = 240 and leaves the not-working 120 out on both sides. A 60-minute
// break against 30 minutes of work gives 0, not -30. A business trip counts its 200 minutes of
// work and takes nothing off for the break or the not-working time.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkMinutes,
    ::testing::Values(MinutesCase{vhlToopaev, 480, {{7, 240, 30}, {tlkPealeVahetust, 480, 60}}, 450},
                      // Kinds 1 and 7 take off every reducing activity, not-working time too.
                      MinutesCase{vhlToovahetus, 600, {{tlkMitteToo, 0, 100}}, 500},
                      MinutesCase{vhlTegevustest, 1440, {{tlkVaikimisi, 0, 300}, {7, 60, 60}, {tlkMitteToo, 400, 120}}, 240},
                      MinutesCase{vhlKordPaevas, 1440, {{tlkVaikimisi, 0, 30}, {7, 0, 60}}, 0},
                      MinutesCase{vhlLahetus, 1440, {{tlkVaikimisi, 0, 200}, {7, 0, 50}, {tlkMitteToo, 0, 10}}, 200},
                      MinutesCase{vhlPuhkus, 1440, {}, 0}, MinutesCase{0, 0, {}, 0}));

TEST_F(ShiftWithActivities, BusinessTripWithoutActivitiesIsANormDay)
{
    const quint16 norm = SysOptions->GetKuuCalcParameetrid(fromQDate(QDate::currentDate()))->GetNormToominutid();
    // A norm of 0 would let the comparison below pass without proving anything, so the test stops
    // here. The shift's own length of 1440 must not show in the result.
    ASSERT_GT(norm, 0);
    EXPECT_EQ(paev(vahetus(vhlLahetus, 0, 1440))->GetTooajaMinuteid(), norm);
}

TEST_F(ShiftWithActivities, CloneTakesTheShiftAndCopiesTheActivitiesInReverse)
{
    Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    auto allikas = paev(v);
    Ref<TTestTegevus> a = tegevus(tlkVaikimisi, 0, 60, allikas);
    Ref<TTestTegevus> b = tegevus(tlkHilinemine, 60, 15, allikas);
    auto siht = paev(vahetus(vhlToovahetus, 0, 60));
    tegevus(tlkVaikimisi, 0, 30, siht);
    // The target has its own shift and activity beforehand, to show that cloning replaces both and
    // does not add to them. The shift is shared, the same object as the source's, while the
    // activities are made anew.
    siht->Clone(allikas);
    EXPECT_EQ(siht->GetVahetus().get(), v.get());
    Ref<ITegevusteList> koopiad = siht->GetTegevused();
    ASSERT_EQ(koopiad->GetCount(), 2);
    // The source holds work, then lateness; the copy holds lateness, then work. Code that pairs
    // the items of the two lists by index would pair the wrong ones.
    EXPECT_EQ(koopiad->GetTegevus(0)->GetTooliik()->GetID(), tlkHilinemine);
    EXPECT_EQ(koopiad->GetTegevus(1)->GetTooliik()->GetID(), tlkVaikimisi);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(koopiad->GetItem(i).get(), static_cast<IBOBase*>(a.get()));
        // Each copy must belong to the target day: an owner left at the source would send later
        // changes to the wrong day.
        EXPECT_EQ(supports<IOwnedBO>(koopiad->GetItem(i))->GetOwner().get(), static_cast<IBOBase*>(siht.get()));
    }
    EXPECT_EQ(allikas->GetTegevused()->GetCount(), 2);
    // A shift is not a day, so there is nothing to clone from it: the call throws.
    EXPECT_THROW(siht->Clone(v), EBOError);
}

TEST_F(ShiftWithActivities, ListOperationsRefuseWhatIsNotThere)
{
    auto p = paev(vahetus(vhlToopaev, 480, 480));
    auto muu = paev(vahetus(vhlToopaev, 480, 480));
    Ref<ITegevusteList> list = p->GetTegevused();
    Ref<TTestTegevus> a = tegevus(tlkVaikimisi, 0, 60, p);
    Ref<TTestTegevus> teine = tegevus(tlkVaikimisi, 0, 60, muu);
    // Only the first line of the message is compared, so text that follows on further lines does
    // not matter.
    auto firstLine = [](const QString& m) { return m.section(u'\n', 0, 0).trimmed(); };
    EXPECT_EQ(firstLine(messageOf<EBOError>([&] { list->LisaTegevus(a); })), QStringLiteral("See tegevus on juba nimekirjas!"));
    EXPECT_EQ(firstLine(messageOf<EBOError>([&] { list->KustutaTegevus(teine); })),
              QStringLiteral("Antud tegevus ei ole selles nimekirjas!"));
    // The activity now has an ID and looks unchanged, and is still refused because it belongs to
    // the other day's list.
    teine->SetIDState(555, boData);
    EXPECT_EQ(firstLine(messageOf<EBOError>([&] { list->TegevusMuutus(teine); })),
              QStringLiteral("Antud tegevus ei ole selle päeva nimekirjas!"));
    // The refused calls left no trace: the list has its one activity and nothing was moved to the
    // deleted ones.
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_FALSE(list->GetKustutatudTegevused()->GetCount());
}

TEST_F(ShiftWithActivities, EditedActivityMarksTheOwnerUnchangedDoesNot)
{
    auto p = paev(vahetus(vhlToopaev, 480, 480));
    Ref<TTestTegevus> a = tegevus(tlkVaikimisi, 0, 60, p);
    // Both objects start as stored and unchanged. The list is then told of a change twice: the
    // first time the activity is still boData and the day stays as it was, the second time its
    // length has been set to 90 and the day becomes changed.
    a->SetIDState(601, boData);
    p->SetIDState(602, boData);
    p->GetTegevused()->TegevusMuutus(a);
    EXPECT_EQ(p->GetState(), boData);
    a->SetKestus(90);
    p->GetTegevused()->TegevusMuutus(a);
    EXPECT_EQ(p->GetState(), boChanged);
}

TEST_F(ShiftWithActivities, EarliestAndLatestKeepTheirTieBreaks)
{
    auto p = paev(vahetus(vhlTegevustest, 0, 1440));
    Ref<ITegevusteList> list = p->GetTegevused();
    // An empty list answers null for both, so callers have to test the result before using it.
    EXPECT_FALSE(list->GetVaraseimTegevus());
    EXPECT_FALSE(list->GetHiliseimTegevus());
    Ref<TTestTegevus> a = tegevus(tlkVaikimisi, 60, 60, p);   // ends 120
    Ref<TTestTegevus> b = tegevus(tlkVaikimisi, 60, 30, p);   // same start
    Ref<TTestTegevus> c = tegevus(tlkVaikimisi, 90, 30, p);   // same end as a
    Ref<TTestTegevus> d = tegevus(tlkVaikimisi, 100, 10, p);
    // a and b both start at 60, and the one added first wins. a and c both end at 120 (60 + 60 and
    // 90 + 30), and there the one added later wins. d is last in the list but ends at 110, so
    // position alone does not decide.
    EXPECT_EQ(list->GetVaraseimTegevus().get(), static_cast<IBOTegevuseKestus*>(a.get()));  // nearest the front
    EXPECT_EQ(list->GetHiliseimTegevus().get(), static_cast<IBOTegevuseKestus*>(c.get()));  // nearest the back
    (void)b;
    (void)d;
}

TEST_F(ShiftWithActivities, ActivitiesOutliveTheirDayWithoutPointingAtIt)
{
    // Declared outside the block so that the activity and the list live on when the day, held only
    // by p, is released at its end.
    Ref<TTestTegevus> t;
    Ref<ITegevusteList> list;
    {
        auto p = paev(vahetus(vhlToopaev, 480, 480));
        t = tegevus(tlkVaikimisi, 0, 60, p);
        list = p->GetTegevused();
    }
    EXPECT_FALSE(t->GetOwner());
    // The activity's absolute time depends on its day, so without an owner it is the empty date.
    EXPECT_TRUE(isEmptyDate(t->GetBigBangTime()));
    // A list whose day is gone refuses changes instead of marking a freed owner.
    EXPECT_EQ(messageOf<EBOError>([&] { list->LisaTegevus(tegevus(tlkVaikimisi, 60, 60)); }),
              QStringLiteral("Nimekirja omanik on juba vabastatud, nimekirja ei saa enam muuta!"));
    EXPECT_EQ(messageOf<EBOError>([&] { list->KustutaTegevus(t.get()); }),
              QStringLiteral("Nimekirja omanik on juba vabastatud, nimekirja ei saa enam muuta!"));
    // Both the adding and the removing were refused before the list was touched.
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(ShiftWithActivities, NewActivityHasAnEmptyAnalyticsListAndLinksToIt)
{
    Ref<TTestTegevus> t = tegevus(tlkVaikimisi, 0, 60);
    // The list is made for an activity that was never saved; the links added later take their
    // activity from it.
    Ref<TGrAnalyytikaList> analyytika = makeRef<TGrAnalyytikaList>(t.get());
    EXPECT_EQ(analyytika->GetCount(), 0);
    EXPECT_EQ(analyytika->GetBOGUID(), QUuid(QStringLiteral("{21DBC50A-E118-4FC5-BEA1-00000000001E}")));
    Ref<IBOAnalyytikakood> kood = OPFService->CreateNew<IBOAnalyytikakood>();
    kood->SetName(QStringLiteral("Ööanalüütika"));
    kood->Save();
    analyytika->LisaKood(kood);
    ASSERT_EQ(analyytika->GetCount(), 1);
    // The list's items are link objects between activity and code, not the codes themselves;
    // GetKoodid goes through the link to the code.
    Ref<IBOGrAnalyytika> link = supports<IBOGrAnalyytika>(analyytika->GetItem(0));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetTegevus().get(), static_cast<IBOTegevus*>(t.get()));
    EXPECT_EQ(link->BOName(), QStringLiteral("Töö analüütika"));
    EXPECT_EQ(analyytika->GetKoodid(0)->GetName(), QStringLiteral("Ööanalüütika"));
}

}  // namespace
