#include "ScheduleFixture.h"

#include "opf/DateFormat.h"

using wextest::messageOf;
using wextest::ScheduleDb;
using wextest::TTestTegevus;
using wextest::validationMessages;

namespace {

const QString Tooaeg = QStringLiteral("Tegevus peab jääma vahetuse piiridesse!");

class TimedItems : public ScheduleDb {};

TEST_F(TimedItems, ClockFollowsTheShiftStartPastMidnight)
{
    auto p = paev(vahetus(vhlToovahetus, 22 * 60, 600));
    Ref<TTestTegevus> t = tegevus(tlkVaikimisi, 420, 60, p);
    EXPECT_DOUBLE_EQ(dateOf(t->GetAlgKell()), 1.0);  // the next day
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:nn"), t->GetAlgKell()), QStringLiteral("05:00"));
    EXPECT_EQ(t->GetAjavahemikDescription(), QStringLiteral("05:00..06:00"));
    EXPECT_EQ(t->GetLopIntervall(), 480);
    EXPECT_EQ(t->Description(), QStringLiteral("05:00..06:00 Töö"));

    // Moving the shift moves the activity: clocks are derived.
    p->GetVahetus()->SetAlgMinut(20 * 60);
    EXPECT_EQ(t->GetAjavahemikDescription(), QStringLiteral("03:00..04:00"));

    t->SetKestus(90);
    EXPECT_EQ(t->GetKestusHours(), 1);
    EXPECT_EQ(t->GetKestusMins(), 30);
}

TEST_F(TimedItems, StartClockIsRefusedBeforeTheShift)
{
    auto p = paev(vahetus(vhlToopaev, 8 * 60, 480));
    Ref<TTestTegevus> t = tegevus(tlkVaikimisi, 60, 60, p);
    t->SetAlgKell(encodeTime(10, 30));
    EXPECT_EQ(t->GetAlgIntervall(), 150);
    EXPECT_EQ(messageOf<EBOError>([&] { t->SetAlgKell(encodeTime(7, 59)); }).section(u'\n', 0, 0).trimmed(),
              QStringLiteral("Tegevuse alguskellaaeg peab olema hilisem kui vahetuse alguskellaaeg!"));
    EXPECT_EQ(t->GetAlgIntervall(), 150);

    // Without an owner the reference time is the empty date.
    Ref<TTestTegevus> free = tegevus(tlkVaikimisi, 0, 30);
    EXPECT_TRUE(isEmptyDate(free->GetBigBangTime()));
}

struct OverlapCase {
    int alg1, kestus1, alg2, kestus2;
    bool expected;
};

class Overlaps : public TimedItems, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlaps, AreHalfOpen)
{
    const OverlapCase& c = GetParam();
    Ref<TTestTegevus> a = tegevus(tlkVaikimisi, c.alg1, quint16(c.kestus1));
    Ref<TTestTegevus> b = tegevus(tlkVaikimisi, c.alg2, quint16(c.kestus2));
    EXPECT_EQ(a->Overlap(b), c.expected);
    EXPECT_EQ(b->Overlap(a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Overlaps,
                         ::testing::Values(OverlapCase{0, 60, 60, 60, false}, OverlapCase{0, 61, 60, 60, true},
                                           OverlapCase{0, 240, 60, 30, true}, OverlapCase{60, 30, 60, 30, true},
                                           OverlapCase{0, 30, 300, 30, false}));

TEST_F(TimedItems, OwnChecksAndTheWorkBeforeTheShift)
{
    Ref<TTestTegevus> empty = newBO<TTestTegevus>();
    EXPECT_EQ(empty->GetAlgIntervall(), -1);
    EXPECT_EQ(validationMessages(empty), (QStringList{QStringLiteral("\"AlgIntervall\" ei tohi olla väärtustamata"),
                                                      QStringLiteral("\"Kestus\" ei tohi olla väärtustamata"),
                                                      QStringLiteral("\"Tooliik\" ei tohi olla väärtustamata")}));
    // Work before the shift starts before it, ending at the shift start; as on a schedule day.
    auto p = paev(vahetus(vhlToopaev, 8 * 60, 480));
    Ref<TTestTegevus> enne = tegevus(tlkEnneVahetust, -60, 60, p);
    EXPECT_TRUE(validationMessages(enne).isEmpty());
    EXPECT_TRUE(placement(enne).isEmpty());
    enne->SetAlgIntervall(0);
    EXPECT_EQ(validationMessages(enne), QStringList{QStringLiteral("Tegevus peab algama enne vahetuse algust")});
    EXPECT_EQ(placement(enne), QStringList{QStringLiteral("Tegevus peab lõppema vahetuse alguses!")});
}

TEST_F(TimedItems, PlacementOnAnOrdinaryShift)
{
    auto p = paev(vahetus(vhlToopaev, 8 * 60, 480));
    Ref<TTestTegevus> yle = tegevus(tlkPealeVahetust, 480, 60, p);
    EXPECT_TRUE(placement(yle).isEmpty());
    yle->SetAlgIntervall(400);
    EXPECT_EQ(placement(yle), QStringList{QStringLiteral("Ületunnid peavad algama vahetuse lõpus!")});
    p->GetTegevused()->KustutaTegevus(yle);

    Ref<TTestTegevus> too = tegevus(tlkVaikimisi, 420, 120, p);
    EXPECT_EQ(placement(too), QStringList{Tooaeg});
    too->SetKestus(60);
    EXPECT_TRUE(placement(too).isEmpty());
    too->SetIDState(902, boData);  // stored: other activities are compared with it

    Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Tavaline tasu"));
    Ref<TTestTegevus> vaheaeg = tegevus(7, 400, 40, nullptr, tasu);
    vaheaeg->SetOwner(p);
    EXPECT_EQ(placement(vaheaeg), (QStringList{QStringLiteral("Tööaega vähendaval tegevusel ei saa olla tasuliiki!"),
                                               QStringLiteral("Tegevus kattub tegevusega 15:00..16:00 Töö")}));
}

TEST_F(TimedItems, OrdinaryShiftComparesEveryOtherActivity)
{
    auto p = paev(vahetus(vhlToopaev, 8 * 60, 480));
    Ref<TTestTegevus> a = tegevus(tlkVaikimisi, 0, 120, p);
    Ref<TTestTegevus> b = tegevus(tlkVaikimisi, 60, 120, p);
    // Both unsaved (ID 0): told apart by which they are, compared as any two.
    EXPECT_EQ(placement(b), QStringList{QStringLiteral("Tegevus kattub tegevusega 08:00..10:00 Töö")});
    a->SetIDState(901, boData);
    EXPECT_EQ(placement(b), QStringList{QStringLiteral("Tegevus kattub tegevusega 08:00..10:00 Töö")});
    // Stored under one ID, two objects are one activity.
    b->SetIDState(901, boData);
    EXPECT_TRUE(placement(b).isEmpty());
}

TEST_F(TimedItems, NoActivitiesOnADayOff)
{
    auto p = paev(vahetus(vhlPuhkus, 0, 1440, QStringLiteral("Põhipuhkus")));
    Ref<TTestTegevus> t = tegevus(tlkEnneVahetust, 10, 1500);
    t->SetOwner(p);
    EXPECT_EQ(placement(t), QStringList{QStringLiteral("Vahetusele \"Põhipuhkus\" ei saa tegevusi lisada")});
    // Without a shift the rules cannot run: the missing shift is named.
    Ref<TTestTegevus> noShift = tegevus(tlkVaikimisi, 0, 60);
    auto vaba = paev(nullptr);
    noShift->SetOwner(vaba);
    EXPECT_EQ(placement(noShift), QStringList{QStringLiteral("\"Owner.Vahetus\" ei tohi olla väärtustamata")});
}

TEST_F(TimedItems, ActivitiesDayLayers)
{
    auto p = paev(vahetus(vhlTegevustest, 0, 1440));
    Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Kihi tasu"));
    Ref<TTestTegevus> varane = tegevus(tlkVaikimisi, 480, 240, p);       // 08:00..12:00
    Ref<TTestTegevus> hiline = tegevus(tlkVaikimisi, 540, 240, p, tasu); // 09:00..13:00, overlaps the first
    Ref<TTestTegevus> vaheaeg = tegevus(7, 600, 30, p);                 // 10:00..10:30 inside both
    // Unsaved work activities are compared with each other (kind 8), the reducing one is not.
    EXPECT_EQ(placement(varane), QStringList{QStringLiteral("Tegevuse toimumisaeg kattub tegevusega 09:00..13:00 Töö")});
    // Only the later container is examined, and its pay type differs.
    EXPECT_EQ(placement(vaheaeg), QStringList{QStringLiteral("Tegevuse \"10:00..10:30 Vaheaeg\" tasuliik peab olema sama mis "
                                                             "tegevusel \"09:00..13:00 Töö\" (Tasuliik: \"Kihi tasu\")!")});
    // Lying only in not-working time (type 11) is lying in no work at all; the type is named.
    Ref<TTestTegevus> valve = tegevus(tlkMitteToo, 1200, 120, p);
    Ref<TTestTegevus> paus = tegevus(7, 1210, 10, p);
    EXPECT_EQ(placement(paus), (QStringList{QStringLiteral("Tegevuse toimumisaeg kattub tegevusega 20:00..22:00 Valveaeg"),
                                            QStringLiteral("Tegevuse \"Vaheaeg\" toimumisaeg peab jääma mõne tööaega andva "
                                                           "tegevuse toimumisaja sisse!")}));
    Ref<TTestTegevus> pikk = tegevus(tlkVaikimisi, 1440, 1441);
    pikk->SetOwner(p);
    EXPECT_EQ(placement(pikk), (QStringList{QStringLiteral("Tegevus peab algama vahetusega samal kuupäeval!"),
                                            QStringLiteral("Tegevuse kestus ei saa olla pikem kui 24h!")}));
}

// The layer rules belong to kind 8 alone here: on a repeated shift (kind 10) the activities of a regime day or
// a typical day are placed as on an ordinary shift (a schedule day's activities take the layers there too).
TEST_F(TimedItems, RepeatedShiftPlacesActivitiesAsAnOrdinaryShift)
{
    auto p = paev(vahetus(vhlKordPaevas, 8 * 60, 480));
    Ref<TTestTegevus> too = tegevus(tlkVaikimisi, 0, 240, p);
    too->SetIDState(903, boData);
    // Reducing, outside any work: no container is looked for.
    Ref<TTestTegevus> vaheaeg = tegevus(7, 300, 60, p);
    EXPECT_TRUE(placement(vaheaeg).isEmpty());
    // Two unsaved activities are compared too (the nearest overlap, from the end of the list, is named once);
    // past the shift's end is a finding.
    Ref<TTestTegevus> pikk = tegevus(tlkVaikimisi, 200, 400, p);
    EXPECT_EQ(placement(pikk), (QStringList{Tooaeg, QStringLiteral("Tegevus kattub tegevusega 13:00..14:00 Vaheaeg")}));
}

TEST_F(TimedItems, CopiesTakeTimesAndTypesButNeverTheOwner)
{
    auto p = paev(vahetus(vhlToopaev, 8 * 60, 480));
    Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Koopia tasu"));
    Ref<TTestTegevus> allikas = tegevus(tlkVaikimisi, 30, 45, p, tasu);
    Ref<TTestTegevus> koopia = newBO<TTestTegevus>();
    koopia->Clone(allikas);
    EXPECT_EQ(koopia->GetAlgIntervall(), 30);
    EXPECT_EQ(koopia->GetKestus(), 45);
    EXPECT_EQ(koopia->GetTooliik()->GetID(), tlkVaikimisi);
    EXPECT_EQ(koopia->GetTasuliik().get(), tasu.get());
    EXPECT_FALSE(koopia->GetOwner());
    EXPECT_THROW(koopia->Assign(OPFService->Get<IBOTooLiik>(1)), EBOError);
}

}  // namespace
