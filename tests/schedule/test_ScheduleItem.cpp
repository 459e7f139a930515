// Schedule items and their activities against a real database: validation, the conflict query over the
// schedule view, saving with activities in one transaction, the owners' change marks, and the item
// operations of the schedule windows.

#include "schedule/BOTLKuuPlaan.h"
#include "schedule/ItemFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wextest;

namespace {

// Adds nothing to ItemDb. It gives the plain tests their suite name and is the base of the four
// parameterised suites below, so a change to ItemDb reaches them all.
class ScheduleItem : public ItemDb {};

// Mask of one day of the month, as the owners report their changed days: day 7 gives 1 << 7 = 128,
// and bit 0 stands for no day.
quint64 bit(int day)
{
    // The cast comes before the shift so that it is done in 64 bits; a plain int would run into
    // its sign bit at day 31.
    return quint64(1) << day;
}

TEST_F(ScheduleItem, ActivityChecksNameTheirRule)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("A1"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 2, 28));
    // Starts 420 minutes into a 480-minute shift and lasts 120, so it would end at 540, 60 minutes
    // past the end.
    const Ref<IBOTegevus> t = tegevus(i, tlkTooluus, 420, 120);
    EXPECT_EQ(errorsOf(t), QStringList{QStringLiteral("Tegevus peab jääma vahetuse piiridesse! (TBOTegevus.IsValid 480 < 420+120)")});

    // 420 + 60 = 480 ends exactly with the shift. The bounds finding must be gone, which shows
    // that the end itself is still allowed.
    t->SetKestus(60);
    // The project opens on 1 March, one day after the item's date of 28 February, so its date is
    // now the only thing wrong.
    t->SetProjekt(projekt(QStringLiteral("A1"), d(2010, 3, 1)));
    EXPECT_EQ(errorsOf(t), QStringList{QStringLiteral("Projekt on kasutatav alles alates 01.03.2010")});

    // Without a shift the placement cannot be checked, the project dates still are.
    i->SetVahetus(nullptr);
    const QStringList ilmaVahetuseta = errorsOf(t);
    // ASSERT rather than EXPECT, because the next lines index both findings and a shorter list
    // would be read out of range.
    ASSERT_EQ(ilmaVahetuseta.size(), 2);
    EXPECT_TRUE(ilmaVahetuseta[0].contains(QStringLiteral("Graafik.Vahetus")));
    EXPECT_EQ(ilmaVahetuseta[1], QStringLiteral("Projekt on kasutatav alles alates 01.03.2010"));
}

TEST_F(ScheduleItem, ReducingActivityOfAnActivityDayBooksLikeItsContainer)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("A2"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlTegevustest, 480, 480), d(2010, 5, 3));
    const Ref<IBOTegevus> too = tegevus(i, tlkVaikimisi, 0, 480);
    too->SetProjekt(projekt(QStringLiteral("A2"), d(2010, 1, 1)));
    // Lies at 60..120 inside the work at 0..480, so its place is fine. It has no project while the
    // work has one, and that difference is the single finding.
    const Ref<IBOTegevus> luus = tegevus(i, tlkTooluus, 60, 60);
    EXPECT_EQ(errorsOf(luus), QStringList{QStringLiteral("Tegevuse projekt peab olema sama mis tegevusel \"%1\" (Projekt: \"Projekt A2\")!")
                                              .arg(too->Description())});
    // Two unsaved work activities (both ID 0) are compared as any two: by which they are, not by ID.
    const Ref<IBOTegevus> teine = tegevus(i, tlkVaikimisi, 100, 60);
    EXPECT_EQ(errorsOf(teine), QStringList{QStringLiteral("Tegevuse toimumisaeg kattub tegevusega ") + too->Description()});
}

// An activity's start clock that is no number, or lies beyond any day, is refused with its own message and the
// activity keeps its start.
TEST_F(ScheduleItem, AnActivityStartClockThatIsNoNumberIsRefused)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("NaN"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 6, 8));
    const Ref<IBOTegevus> t = tegevus(i, tlkTooluus, 60, 30);
    EXPECT_TRUE(messageOf<EBOError>([&] { t->SetAlgKell(std::nan("")); })
                    .startsWith(QStringLiteral("Tegevuse alguskellaaeg peab olema arv (mitte NaN ega lõpmatus)!")));
    EXPECT_TRUE(messageOf<EBOError>([&] { t->SetAlgKell(std::numeric_limits<double>::infinity()); })
                    .startsWith(QStringLiteral("Tegevuse alguskellaaeg peab olema arv")));
    // 1e300 is a finite number, so it passes the check for NaN and infinity and has to be stopped
    // by the range message instead.
    EXPECT_TRUE(messageOf<EBOError>([&] { t->SetAlgKell(1e300); }).startsWith(QStringLiteral("Väärtus 1e+300 ei mahu")));
    // The start set at creation is still there after three refused calls, so a refusal must come
    // before anything is assigned.
    EXPECT_EQ(t->GetAlgIntervall(), 60);
}

// One run of the overlap test. The name serves twice, as the test's name and as part of the
// employee's key.
struct UnsavedOverlapCase {
    const char* name;
    TBOID kind;
    int copies;  // unsaved activities of the same work at the same place
};

class UnsavedActivities : public ScheduleItem, public ::testing::WithParamInterface<UnsavedOverlapCase> {};

// A paste brings every activity unsaved (ID 0): two of them at the same place, or thousands, are refused like
// any two stored ones, quickly and with one finding, and nothing of the item is stored.
TEST_P(UnsavedActivities, OverlappingOnesAreRefused)
{
    const UnsavedOverlapCase& c = GetParam();
    const Ref<IBOTooleping> l = isik(QStringLiteral("U") + QLatin1String(c.name));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(c.kind, 480, 480), d(2010, 6, 7));
    // Every copy covers the same 60..180, so each one overlaps all the others.
    for (int n = 0; n < c.copies; ++n)
        tegevus(i, tlkVaikimisi, 60, 120);
    const QString teade = messageOf<EBOValidateError>([&] { i->Save(); });
    EXPECT_TRUE(teade.contains(QStringLiteral("kattub tegevusega"))) << teade.toStdString();
    // Bounds the message so that it cannot list every clash: 5000 copies make 5000 * 4999 / 2 =
    // 12,497,500 overlapping pairs, and one finding has to stand for them.
    EXPECT_LT(teade.size(), 400) << teade.left(400).toStdString();
    // The employee was made for this case alone, so a count of 0 means that nothing of the refused
    // save stayed behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1").arg(l->GetID())), QStringLiteral("0"));
    // Apart, the same two are stored.
    if (c.copies == 2) {
        // Moves one of the two to 200..320, clear of the other at 60..180. The same objects are
        // then saved again, so the refusal must not have left them unusable.
        i->GetTegevused()->GetTegevus(1)->SetAlgIntervall(200);
        i->Save();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID = t.Graafik "
                                        "WHERE g.Tooleping=%1").arg(l->GetID())),
                  QStringLiteral("2"));
    }
}

// The generator's result becomes part of the test name, so each case name must be unique and made
// of letters, digits or underscores. The same holds for the other suites named this way.
INSTANTIATE_TEST_SUITE_P(, UnsavedActivities,
                         ::testing::Values(UnsavedOverlapCase{"Tavaline", vhlToopaev, 2}, UnsavedOverlapCase{"Tegevused", vhlTegevustest, 2},
                                           UnsavedOverlapCase{"Viistuhat", vhlToopaev, 5000}),
                         [](const auto& p) { return std::string(p.param.name); });

struct LayerKindCase {
    const char* key;
    TBOID kind;
};

class ActivityDayKinds : public ScheduleItem, public ::testing::WithParamInterface<LayerKindCase> {};

// A schedule day takes the layer rules on a repeated shift (kind 10) as on kind 8: each reducing activity must
// touch work time, named by its description, besides the search for its container, named by its type.
TEST_P(ActivityDayKinds, ReducingActivityOutsideWorkIsNamedTwice)
{
    const LayerKindCase& c = GetParam();
    const Ref<IBOTooleping> l = isik(QLatin1String(c.key));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(c.kind, 480, 480), d(2010, 5, 4));
    // Work covers 0..240 and the reducing activity 300..360. The latter is inside the 480-minute
    // shift but touches no work, so only the layer rules can object.
    const Ref<IBOTegevus> too = tegevus(i, tlkVaikimisi, 0, 240);
    const Ref<IBOTegevus> luus = tegevus(i, tlkTooluus, 300, 60);
    // One text serves both rules. The argument tells them apart: the activity's description for
    // the layer rule, its type's name for the container search.
    const QString puudub = QStringLiteral("Tegevuse \"%1\" toimumisaeg peab jääma mõne tööaega andva tegevuse toimumisaja sisse!");
    // The work activity itself is in order, yet it reports its neighbour: checking one activity
    // runs the layer rule over the whole day.
    EXPECT_EQ(errorsOf(too), QStringList{puudub.arg(luus->Description())});
    // The lists are compared in order, so the layer finding has to come before the one from the
    // container search.
    EXPECT_EQ(errorsOf(luus), (QStringList{puudub.arg(luus->Description()), puudub.arg(luus->GetTooliik()->GetName())}));
}

INSTANTIATE_TEST_SUITE_P(, ActivityDayKinds,
                         ::testing::Values(LayerKindCase{"K8", vhlTegevustest}, LayerKindCase{"K10", vhlKordPaevas}),
                         [](const auto& p) { return std::string(p.param.key); });

// One kind of item already stored for the employee, and whether an ordinary shift on the same date
// must be refused because of it.
struct ConflictCase {
    const char* name;
    TBOID kind;    // of the stored item; 0 = the seed's shift 17
    bool conflict;
};

class ItemConflict : public ScheduleItem, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(ItemConflict, OrdinaryShiftMeetsTheEmployeesOtherItems)
{
    const ConflictCase& c = GetParam();
    const QString key = QStringLiteral("C") + QLatin1String(c.name);
    const Ref<IBOTooleping> l = isik(key);
    // Kind 0 is a marker of this table, not a shift kind: it picks an existing shift by its ID
    // instead of creating one.
    const Ref<IBOVahetus> olemas = c.kind ? vahetus(c.kind, 900, 480) : OPFService->Get<IBOVahetus>(17);
    const Ref<IBOGraafikuItm> vana = item(l, olemas, d(2010, 3, 5));
    // Activity days get work over the full 480 minutes, so their cases show that even a day filled
    // with work does not block the new shift.
    if (c.kind == vhlTegevustest || c.kind == vhlKordPaevas)
        tegevus(vana, tlkVaikimisi, 0, 480);
    vana->Save();
    // Counted after the first item is saved, as the figure a refused second save must leave
    // unchanged.
    const QString enne = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1").arg(l->GetID()));

    const Ref<IBOGraafikuItm> uus = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 3, 5));
    if (c.conflict) {
        // The expected text uses the description of the stored item as read back from the
        // database, not that of the object saved above.
        const Ref<IBOGraafikuItm> loetud = OPFService->Get<IBOGraafikuItm>(vana->GetID());
        EXPECT_EQ(messageOf<EBOValidateError>([&] { uus->Save(); }),
                  QStringLiteral("Vahetus kattub töötajal juba olemas oleva vahetusega ") + loetud->Description());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1").arg(l->GetID())), enne);
    } else {
        uus->Save();
        // An item has ID 0 until it is stored, so any other value shows that the save went
        // through.
        EXPECT_NE(uus->GetID(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemConflict,
                         ::testing::Values(ConflictCase{"Tavaline", vhlToopaev, true}, ConflictCase{"Tegevused", vhlTegevustest, false},
                                           ConflictCase{"Kord", vhlKordPaevas, false}, ConflictCase{"Vaba", 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScheduleItem, RulesBeforeTheQuery)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("R1"));
    // The contract does not cover the last day of 2009, and the exact match shows that this is the
    // only complaint.
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2009, 12, 31));
    EXPECT_EQ(messageOf<EBOValidateError>([&] { i->Save(); }), QStringLiteral("Tööleping ei kehti sel kuupäeval!"));
    i->SetKuupaev(d(2010, 1, 4));
    i->SetTooleping(nullptr);
    // Looks for the field name spelt with plain o. The previous message has "Tööleping" with ö, so
    // it could not satisfy this check by accident.
    EXPECT_TRUE(messageOf<EBOValidateError>([&] { i->Save(); }).contains(QStringLiteral("Tooleping")));
}

TEST_F(ScheduleItem, SaveWritesActivitiesAndTellsEveryOwner)
{
    const Ref<IBOOsakond> osak = osakond(QStringLiteral("S1"));
    const Ref<IBOTooleping> l = isik(QStringLiteral("S1"), osak);
    const Ref<IBOProjekt> p = projekt(QStringLiteral("S1"), d(2010, 1, 1));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 4, 7));
    // Added with the later start first, so the order found on reading back cannot simply be the
    // order of adding.
    tegevus(i, tlkTooluus, 120, 60)->SetProjekt(p);
    tegevus(i, tlkTooluus, 0, 60);
    i->Save();

    // The contract, its unit, the department and the project, the last reached only through an
    // activity. These are raw pointers that keep nothing alive, so the objects must outlive their
    // use here.
    const std::vector<IScheduleOwner*> owners = {supports<IScheduleOwner>(l.get()), supports<IScheduleOwner>(l->GetAllyksys().get()),
                    supports<IScheduleOwner>(osak.get()), supports<IScheduleOwner>(p.get())};
    for (IScheduleOwner* o : owners) {
        ASSERT_NE(o, nullptr);
        // Equality with a single bit also proves that no other day of April was marked.
        EXPECT_EQ(o->GetMuutunudPaevad(2010, 4), bit(7));
    }
    // COALESCE turns a missing project into 0. Without it the whole joined text would be NULL for
    // the activity that has none.
    EXPECT_EQ(rows(QStringLiteral("SELECT AlgMin || ':' || Kestus || ':' || COALESCE(Projekt, 0) FROM TAB_GrPaevaTood "
                                  "WHERE Graafik=%1 ORDER BY AlgMin").arg(i->GetID())),
              (QStringList{QStringLiteral("0:60:0"), QStringLiteral("120:60:%1").arg(p->GetID())}));

    // Read back: the activities in their order, owned by the item.
    const Ref<IBOGraafikuItm> loetud = OPFService->Get<IBOGraafikuItm>(i->GetID());
    EXPECT_EQ(spans(loetud), (QList<QPair<int, int>>{{0, 60}, {120, 60}}));
    // The activity must point back at this very object, not at another copy of the same item.
    EXPECT_EQ(supports<IBOTegevus>(loetud->GetTegevused()->GetItem(0))->GetGraafik().get(), loetud.get());

    // A removed activity goes with the next save; the owners hear of the delete too.
    const Ref<ITegevusteList> tood = loetud->GetTegevused();
    // Takes out the activity at 0..60, which has no project. The one left, at 120..180, carries
    // the project, so the later delete still concerns that owner.
    tood->KustutaTegevus(tood->GetTegevus(0));
    loetud->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood WHERE Graafik=%1").arg(i->GetID())), QStringLiteral("1"));
    // Takes the marks left by the earlier saves. Otherwise day 7 would already be set and the last
    // check would pass without the delete reporting anything.
    supports<IScheduleOwner>(p.get())->VotaMuutunudPaevad(2010, 4);
    OPFService->Get<IBOGraafikuItm>(i->GetID())->Delete();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE UID=%1").arg(i->GetID())), QStringLiteral("0"));
    EXPECT_EQ(supports<IScheduleOwner>(p.get())->GetMuutunudPaevad(2010, 4), bit(7));
}

TEST_F(ScheduleItem, FailedActivityRollsTheItemBack)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("F1"));
    const Ref<IBOAnalyytikakood> k = kood(QStringLiteral("F1"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 4, 8));
    tegevus(i, tlkTooluus, 0, 60)->GetAnalyytika()->LisaKood(k);
    // Removes the code's row behind the object's back. The activity still refers to the code, so
    // the save fails on something validation did not catch.
    exec(QStringLiteral("DELETE FROM TAB_Analkood WHERE UID=%1").arg(k->GetID()));
    EXPECT_THROW(i->Save(), EBOMngrError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1").arg(l->GetID())), QStringLiteral("0"));
    // The object has to go back to ID 0 with the transaction; with an ID kept, it would pass for
    // an item that is stored.
    EXPECT_EQ(i->GetID(), 0);
}

// An activity the database refuses after a good one was written: the item and its activities keep the IDs
// they had, and once the activity is mended the same objects save, new and stored alike.
TEST_F(ScheduleItem, AfterARefusedSaveTheItemAndItsActivitiesSaveOnceMended)
{
    // Refuses only rows whose duration is 77, so a test picks the failing activity by its length.
    // The refusal lasts as long as this local object, here to the end of the test.
    const RefusedRows keeld(QStringLiteral("TAB_GrPaevaTood"), QStringLiteral("NEW.Kestus = 77"),
                            QStringLiteral("Keelatud tegevus"));
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("F2")), vahetus(vhlToopaev, 480, 480), d(2010, 4, 9));
    const Ref<IBOTegevus> hea = tegevus(i, tlkTooluus, 0, 60);
    const Ref<IBOTegevus> halb = tegevus(i, tlkTooluus, 120, 77);
    EXPECT_TRUE(messageOf<EAppError>([&] { i->Save(); }).contains(QStringLiteral("Keelatud tegevus")));
    EXPECT_EQ(i->GetID(), 0);
    EXPECT_EQ(hea->GetID(), 0);
    // The state matters as much as the ID: an activity taken for stored would not be inserted by
    // the next save, although its row was rolled back.
    EXPECT_EQ(hea->GetState(), boNew);
    EXPECT_EQ(halb->GetID(), 0);
    // 30 no longer meets the refused condition, so the same objects can be saved without being
    // built again.
    halb->SetKestus(30);
    ASSERT_NO_THROW(i->Save());
    ASSERT_NE(i->GetID(), 0);
    // Holds the query text, not its result, so each later use reads the table afresh. It needs the
    // item's real ID, hence the ASSERT before it.
    const QString tood = QStringLiteral("SELECT AlgMin || ':' || Kestus FROM TAB_GrPaevaTood WHERE Graafik=%1 ORDER BY AlgMin").arg(i->GetID());
    EXPECT_EQ(rows(tood), (QStringList{QStringLiteral("0:60"), QStringLiteral("120:30")}));

    const Ref<IBOGraafikuItm> loetud = OPFService->Get<IBOGraafikuItm>(i->GetID());
    const Ref<IBOTegevus> muudetud = supports<IBOTegevus>(loetud->GetTegevused()->GetItem(0));
    const TBOID muudetudId = muudetud->GetID();
    // A valid change to a stored activity, joined below by a new one of length 77, so an update
    // and an insert share the transaction that fails.
    muudetud->SetKestus(45);
    loetud->GetTegevused()->TegevusMuutus(muudetud);
    const Ref<IBOTegevus> uus = tegevus(loetud, tlkTooluus, 300, 77);
    EXPECT_TRUE(messageOf<EAppError>([&] { loetud->Save(); }).contains(QStringLiteral("Keelatud tegevus")));
    EXPECT_EQ(muudetud->GetID(), muudetudId);
    EXPECT_EQ(uus->GetID(), 0);
    // The table still shows 60 and not 45: the update was undone together with the refused insert.
    EXPECT_EQ(rows(tood), (QStringList{QStringLiteral("0:60"), QStringLiteral("120:30")}));
    uus->SetKestus(20);
    ASSERT_NO_THROW(loetud->Save());
    // 0:45 shows that the change to the stored activity was still pending after the failure. Had
    // it been marked as saved, the row would have kept 60.
    EXPECT_EQ(rows(tood), (QStringList{QStringLiteral("0:45"), QStringLiteral("120:30"), QStringLiteral("300:20")}));
}

// A code removed from a stored activity loses its link row with the save, of the item or of the activity alone.
class ActivityCodeRemoval : public ScheduleItem, public ::testing::WithParamInterface<bool> {};

TEST_P(ActivityCodeRemoval, TheSaveDeletesTheLinkRow)
{
    // True saves through the item, false saves the activity alone; both ways must end with the
    // same link rows.
    const bool itemga = GetParam();
    const QString key = itemga ? QStringLiteral("KR1") : QStringLiteral("KR2");
    const Ref<IBOAnalyytikakood> a = kood(key + QStringLiteral(" A"));
    const Ref<IBOAnalyytikakood> b = kood(key + QStringLiteral(" B"));
    const Ref<IBOGraafikuItm> i = item(isik(key), vahetus(vhlToopaev, 480, 480), d(2010, 4, 12));
    const Ref<IBOTegevus> t = tegevus(i, tlkTooluus, 0, 60);
    t->GetAnalyytika()->LisaKood(a);
    t->GetAnalyytika()->LisaKood(b);
    i->Save();
    const TBOID tegevusId = scalar(QStringLiteral("SELECT UID FROM TAB_GrPaevaTood WHERE Graafik=%1").arg(i->GetID())).toInt();
    const QString lingid = QStringLiteral("SELECT AnalKood FROM TAB_GrAnalyytika WHERE Tegevus=%1 ORDER BY AnalKood").arg(tegevusId);
    // Expects the first code created to have the lower ID, since the query sorts by code. ASSERT,
    // because the removal proves nothing unless both links were there.
    ASSERT_EQ(rows(lingid), (QStringList{QString::number(a->GetID()), QString::number(b->GetID())}));

    const Ref<IBOGraafikuItm> loetud = OPFService->Get<IBOGraafikuItm>(i->GetID());
    const Ref<IBOTegevus> too = supports<IBOTegevus>(loetud->GetTegevused()->GetItem(0));
    ASSERT_EQ(too->GetID(), tegevusId);
    too->GetAnalyytika()->KustutaKood(a);
    // As the item's editor does: the item hears of its changed activity.
    loetud->GetTegevused()->TegevusMuutus(too);
    if (itemga)
        loetud->Save();
    else
        too->Save();
    EXPECT_EQ(rows(lingid), QStringList{QString::number(b->GetID())});
}

INSTANTIATE_TEST_SUITE_P(ScheduleItem, ActivityCodeRemoval, ::testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("SavingTheItem") : std::string("SavingTheActivity"); });

TEST_F(ScheduleItem, PlannedItemsAnswerBothInterfaces)
{
    const Ref<IBOBase> tegelik = OPFService->CreateNewBO(IBOGraafikuItm::iid());
    EXPECT_EQ(supports<IBOGrPlaaniItm>(tegelik.get()), nullptr);
    const Ref<IBOBase> plaan = OPFService->CreateNewBO(IBOGrPlaaniItm::iid());
    EXPECT_NE(supports<IBOGrPlaaniItm>(plaan.get()), nullptr);
    EXPECT_NE(supports<IBOGraafikuItm>(plaan.get()), nullptr);

    // A planned item's activities are planned activities; one on an actual item has no planned item.
    const Ref<IBOGraafikuItm> p = supports<IBOGraafikuItm>(plaan);
    // The list creates the activity itself, so its class follows the item that owns the list and
    // callers need not choose it.
    const Ref<IBOBase> too = p->GetTegevused()->LooUusTegevuseObj();
    EXPECT_NE(supports<IBOGrPlaaniToo>(too.get()), nullptr);
    // Built directly, past the list, to get a planned activity onto an actual item. Asking for its
    // planned item must then give an empty reference, not an error.
    const Ref<TBOGrPlaaniToo> voolt = newBO<TBOGrPlaaniToo>();
    voolt->SetGraafik(supports<IBOGraafikuItm>(tegelik));
    EXPECT_FALSE(voolt->GetGraafikPlaaniItm());
}

TEST_F(ScheduleItem, LatenessCutsTheWorkUnderIt)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("L1")), vahetus(vhlToopaev, 480, 480), d(2010, 4, 9));
    tegevus(i, tlkVaikimisi, 0, 20);
    tegevus(i, tlkVaikimisi, 20, 220);
    // Lateness takes 0..30. The work at 0..20 lies wholly under it and goes; the work at 20..240
    // is cut to 30..240, which is 210 minutes.
    LisaHilinemine(i, 30);
    const Ref<ITegevusteList> list = i->GetTegevused();
    ASSERT_EQ(list->GetCount(), 2);
    // The lateness is last although it starts first: it is appended, and the list is not sorted
    // again by start.
    EXPECT_EQ(spans(i), (QList<QPair<int, int>>{{30, 210}, {0, 30}}));
    EXPECT_EQ(TooliigiID(list->GetTegevus(1)), tlkHilinemine);
    // The work that was dropped moves to the list of deleted activities rather than vanishing.
    EXPECT_EQ(list->GetKustutatudTegevused()->GetCount(), 1);

    // Lateness rules out both lateness and work before the shift; kind 1 only on a pre-holiday day.
    const Ref<IBOList> lubatud = i->LubatudTooliigid();
    EXPECT_LT(lubatud->IndexOf(tlkHilinemine), 0);
    EXPECT_LT(lubatud->IndexOf(tlkEnneVahetust), 0);
    EXPECT_LT(lubatud->IndexOf(tlkPyhadeLyhendus), 0);
}

TEST_F(ScheduleItem, DowntimeFillsTheShiftAroundReducingActivities)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("D1"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 4, 12));
    tegevus(i, tlkTooseisak, 120, 60);
    const Ref<IBOGraafikuItm> uus = ConvertToTooluus(i);
    ASSERT_TRUE(uus);
    EXPECT_EQ(uus->GetVahetus().get(), i->GetVahetus().get());
    EXPECT_EQ(uus->GetKuupaev(), i->GetKuupaev());
    // The reducing activity at 120..180 is kept and comes first, followed by downtime for the
    // gaps: 0..120, then 180..480, which is 300 minutes.
    EXPECT_EQ(spans(uus), (QList<QPair<int, int>>{{120, 60}, {0, 120}, {180, 300}}));

    const Ref<IBOGraafikuItm> tyhi = ConvertToTooluus(item(l, vahetus(vhlToopaev, 480, 480), d(2010, 4, 13)));
    EXPECT_EQ(spans(tyhi), (QList<QPair<int, int>>{{0, 480}}));

    // Activities of an activity day get downtime under their work parts only.
    const Ref<IBOGraafikuItm> paev = item(l, vahetus(vhlTegevustest, 480, 480), d(2010, 4, 14));
    tegevus(paev, tlkVaikimisi, 0, 240);
    tegevus(paev, tlkTooseisak, 60, 60);
    // Work at 0..240 less the reducing 60..120 leaves 0..60 and 120..240 for downtime. The time
    // from 240 to 480 has no work under it and gets none.
    EXPECT_EQ(spans(ConvertToTooluus(paev)), (QList<QPair<int, int>>{{0, 240}, {60, 60}, {0, 60}, {120, 120}}));

    const Ref<IBOGraafikuItm> lahetus = item(l, OPFService->Get<IBOVahetus>(11), d(2010, 4, 15));
    // Here the shift is replaced, unlike the ordinary one above: shift 11 becomes shift 14.
    EXPECT_EQ(ConvertToTooluus(lahetus)->GetVahetus()->GetID(), 14);
    tegevus(lahetus, tlkVaikimisi, 0, 60);
    // With an activity of its own such an item cannot be converted, and the result is empty.
    // Callers must test it before use.
    EXPECT_FALSE(ConvertToTooluus(lahetus));
}

TEST_F(ScheduleItem, AssignCopiesShiftAndActivitiesNotDateOrContract)
{
    const Ref<IBOProjekt> p = projekt(QStringLiteral("AS1"), d(2010, 1, 1));
    const Ref<IBOAnalyytikakood> k = kood(QStringLiteral("AS1"));
    const Ref<IBOGraafikuItm> allikas = item(isik(QStringLiteral("AS1")), vahetus(vhlToopaev, 480, 480), d(2010, 4, 19));
    const Ref<IBOTegevus> t = tegevus(allikas, tlkTooluus, 60, 30);
    t->SetProjekt(p);
    t->GetAnalyytika()->LisaKood(k);

    const Ref<IBOTooleping> teine = isik(QStringLiteral("AS2"));
    // Has its own date and contract but no shift, so what Assign copies and what it leaves alone
    // can be told apart.
    const Ref<IBOGraafikuItm> siht = item(teine, nullptr, d(2010, 4, 20));
    siht->Assign(allikas);
    EXPECT_EQ(siht->GetVahetus().get(), allikas->GetVahetus().get());
    EXPECT_EQ(siht->GetKuupaev(), d(2010, 4, 20));
    EXPECT_EQ(siht->GetTooleping().get(), teine.get());
    ASSERT_EQ(spans(siht), (QList<QPair<int, int>>{{60, 30}}));
    const Ref<IBOTegevus> koopia = supports<IBOTegevus>(siht->GetTegevused()->GetItem(0));
    // The activity must be a new object owned by the target, or editing one item would change the
    // other. Its project and codes, by contrast, are the same objects in both.
    EXPECT_NE(koopia.get(), t.get());
    EXPECT_EQ(koopia->GetGraafik().get(), siht.get());
    EXPECT_EQ(koopia->GetProjekt().get(), p.get());
    EXPECT_TRUE(koopia->GetAnalyytika()->OnNimekirjas(k));

    // The owner is checked on construction, so a list without one never comes into being.
    EXPECT_EQ(messageOf<EBOError>([] { makeRef<TGraafikuItmTood>(nullptr, false); }),
              QStringLiteral("Graafiku tööde omanik peab olema määratud!"));
}

TEST_F(ScheduleItem, FilterSlotsAndAssociation)
{
    const Ref<IBOOsakond> osak = osakond(QStringLiteral("G1"));
    const Ref<IBOTooleping> l = isik(QStringLiteral("G1"), osak);
    // The number follows from the type of object passed, and null has its own value 0, so no
    // filter is not an error.
    EXPECT_EQ(GetFilterBOType(nullptr), 0);
    EXPECT_EQ(GetFilterBOType(l->GetAllyksys()), 1);
    EXPECT_EQ(GetFilterBOType(osak), 2);
    EXPECT_EQ(GetFilterBOType(l), 7);
    EXPECT_EQ(GetFilterBOType(l->GetAmet()), 9);
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 4, 16));
    // Any type without a number throws, naming the type, rather than falling back to 0 and passing
    // for no filter.
    EXPECT_EQ(messageOf<EBOError>([&] { GetFilterBOType(i); }), QStringLiteral("Tundmatu filter BO tyyp: Töögraafiku element"));

    const Ref<IBOAllyksus> muu = allyksus(QStringLiteral("G1b"));
    EXPECT_TRUE(i->IsAssociatedWith(l->GetAllyksys()));
    EXPECT_TRUE(i->IsAssociatedWith(osak));
    EXPECT_FALSE(i->IsAssociatedWith(muu));
    // A single activity done for another unit is enough to tie the item to that unit, though the
    // contract belongs elsewhere.
    tegevus(i, tlkVaikimisi, 0, 60)->SetAllyksus(muu);
    EXPECT_TRUE(i->IsAssociatedWith(muu));
    // A type the method does not handle throws instead of answering false, so a caller cannot
    // mistake an unsupported question for a no.
    EXPECT_EQ(messageOf<EBOError>([&] { i->IsAssociatedWith(l); }),
              QStringLiteral("TBOGraafikuItm.IsAssociatedWith is not implemented for ") + l->BOName());
}

}  // namespace
