// Hour analytics of a month against the database: the groups by unit, pay type and code combination, the
// minutes each takes by the month a shift belongs to, the code trees, the sum of the coded hours, and the
// number of statements a month costs.

#include "TracedItemFixture.h"

#include "domain/BOTooHMeetod.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/ObjektiKuuGraafik.h"
#include "schedule/cTLAnalyys.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Checks how the activities saved on schedule items turn into grouped minutes and code trees. The
// database tests build a unit, a contract and shift items, hang coded activities on them with too,
// save the item, and only then build an analytics object over the month schedule that kuu returns.
// TTegevusteAnalyytikaYksustes nests unit, pay type and combination, while
// TTegevusteAnalyytikaKomboSum keeps the combinations alone. Minutes are mostly compared through
// summad as day, evening and night. The reference below is the fixture's own statement list, so
// clearing it here clears the list the fixture fills.
QStringList& traced = wextest::tracedStatements();

}  // namespace

class HourAnalytics : public TracedItemDb {
protected:
    static Ref<IBOTasuliik> tasuliik(const QString& key)
    {
        Ref<IBOTasuliik> t = OPFService->CreateNew<IBOTasuliik>();
        t->SetName(QStringLiteral("Tasu ") + key);
        t->Save();
        return t;
    }

    // An activity of the default type with its pay type, own unit and codes.
    static Ref<IBOTegevus> too(IBOGraafikuItm* i, int alg, quint16 kestus, std::initializer_list<IBOAnalyytikakood*> koodid,
                               IBOTasuliik* tasu = nullptr, IBOAllyksus* yksus = nullptr)
    {
        // alg counts minutes from the start of the shift, not from midnight: 120 with a kestus of
        // 120 in a shift starting at 08:00 covers 10:00-12:00. Nothing is saved here; the tests
        // call Save on the item once its activities are in place.
        Ref<IBOTegevus> t = tegevus(i, tlkVaikimisi, alg, kestus);
        t->SetTasuliik(tasu);
        t->SetAllyksus(yksus);
        // The codes go in as the caller lists them, so a test can give two activities the same set
        // in different orders.
        for (IBOAnalyytikakood* k : koodid)
            t->GetAnalyytika()->LisaKood(k);
        return t;
    }

    // The month is counted from 1, so 3 is March. Inside the body the parameter kuu hides the
    // method of the same name.
    static Ref<IObjektiKuuGraafik> kuu(IBOAllyksus* yksus, quint16 aasta, quint16 kuu)
    {
        return yksus->GetKuuGraafik(aasta, kuu);
    }

    static QList<int> summad(IPOOSummad* s)
    {
        // A null sum becomes an empty list, which equals no list of three numbers. A comparison
        // therefore tells a node without sums from one whose sums are 0, 0, 0, and it fails
        // instead of dereferencing null.
        return s ? QList<int>{s->GetPaeva(), s->GetOhtu(), s->GetOised()} : QList<int>{};
    }

    // The names of a combination's codes, in its order.
    static QStringList koodid(IAnalGruppAnalyytikad* g)
    {
        QStringList names;
        for (int i = 0; i < g->GetCount(); ++i)
            names << g->GetItem(i)->GetName();
        return names;
    }
};

TEST_F(HourAnalytics, ActivitiesGroupByUnitThenPayTypeThenTheSetOfTheirCodes)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("HA1"));
    const Ref<IBOAllyksus> teine = allyksus(QStringLiteral("HA1 teine"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("HA1"), 4);
    const Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("HA1"));
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("HA1 A"));
    const Ref<IBOAnalyytikakood> b = kood(QStringLiteral("HA1 B"));

    // 08:00-16:00 under the method's day window 06:00-22:00.
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 3, 3));
    // This activity and the next differ only in the order of their codes, so they must fall into
    // one combination of 120 + 120 = 240 minutes.
    too(i, 0, 120, {a, b}, tasu);
    too(i, 120, 120, {b, a}, tasu);    // the same set in another order
    too(i, 240, 60, {a}, tasu);        // a subset is another combination
    too(i, 300, 60, {a});              // no pay type: never with the pay type's activities
    too(i, 360, 60, {});               // no codes at all
    too(i, 420, 60, {a}, nullptr, teine);  // booked to another unit
    i->Save();

    const Ref<TTegevusteAnalyytikaYksustes> an = makeRef<TTegevusteAnalyytikaYksustes>(kuu(yksus, 2010, 3));
    EXPECT_EQ(an->GetFrom(), d(2010, 3, 1));
    // The end of the period is exclusive: March runs up to 1 April, which is no longer part of it.
    EXPECT_EQ(an->GetTo(), d(2010, 4, 1));
    // Two units come out although the schedule belongs to one, because the last activity is booked
    // to teine. The five without a unit of their own fall to the contract's unit.
    ASSERT_EQ(an->GetCount(), 2);
    const Ref<IAnalGruppYksus> oma = an->GetGroup(yksus);
    ASSERT_TRUE(oma);
    EXPECT_EQ(supports<IAnalGruppYksus>(an->GetItem(0)).get(), oma.get());
    EXPECT_EQ(an->GetGroup(teine)->GetAllyksus()->GetID(), teine->GetID());
    // Asking for a unit without hours gives null and must not create a group.
    EXPECT_FALSE(an->GetGroup(allyksus(QStringLiteral("HA1 kolmas"))));

    ASSERT_EQ(oma->GetCount(), 2);
    const Ref<IAnalGruppTasu> tasuga = oma->GetGroup(tasu);
    // Null is a key of its own here: it fetches the group of activities without a pay type, not a
    // failed lookup.
    const Ref<IAnalGruppTasu> tasuta = oma->GetGroup(nullptr);
    ASSERT_TRUE(tasuga && tasuta);
    EXPECT_EQ(tasuga->GetTasuliik()->GetID(), tasu->GetID());
    EXPECT_FALSE(tasuta->GetTasuliik());
    // The pay type was used only in the first unit, so the other unit has no group for it. Pay
    // type groups belong to their unit and are not shared.
    EXPECT_FALSE(an->GetGroup(teine)->GetGroup(tasu));

    ASSERT_EQ(tasuga->GetCount(), 2);
    // The codes come out as A, B although the second activity named them B, A. Combinations
    // themselves keep the order in which they first appeared, so {A, B} is item 0 and {A} is item
    // 1.
    EXPECT_EQ(koodid(tasuga->GetItem(0)), (QStringList{a->GetName(), b->GetName()}));
    EXPECT_EQ(summad(tasuga->GetItem(0)), (QList<int>{240, 0, 0}));
    EXPECT_EQ(koodid(tasuga->GetItem(1)), QStringList{a->GetName()});
    EXPECT_EQ(summad(tasuga->GetItem(1)), (QList<int>{60, 0, 0}));
    EXPECT_TRUE(tasuga->GetItem(0)->SisaldabKoodi(b));
    EXPECT_FALSE(tasuga->GetItem(1)->SisaldabKoodi(b));

    ASSERT_EQ(tasuta->GetCount(), 2);
    EXPECT_EQ(koodid(tasuta->GetItem(0)), QStringList{a->GetName()});
    // Activities without codes still form a combination, an empty one with its own 60 minutes, so
    // that no worked time drops out of the pay type group.
    EXPECT_EQ(tasuta->GetItem(1)->GetCount(), 0);
    EXPECT_EQ(tasuta->GetItem(1)->GetKokku(), 60);
    EXPECT_EQ(summad(an->GetGroup(teine)->GetGroup(nullptr)->GetItem(0)), (QList<int>{60, 0, 0}));

    // By combination alone: the unit and pay type no longer part them; the uncoded hours are left out.
    const Ref<TTegevusteAnalyytikaKomboSum> kombo = makeRef<TTegevusteAnalyytikaKomboSum>(kuu(yksus, 2010, 3));
    // Three combinations remain: {A, B} with 240 minutes, {A} with 60 + 60 + 60 = 180 from both
    // units and both pay type groups, and the empty one with 60.
    ASSERT_EQ(kombo->GetCount(), 3);
    const Ref<IAnalGruppAnalyytikad> ainultA = supports<IAnalGruppAnalyytikad>(kombo->GetItem(1));
    EXPECT_EQ(koodid(ainultA), QStringList{a->GetName()});
    EXPECT_EQ(ainultA->GetKokku(), 180);
    // GetCount includes the empty combination and AnalyytikaGruppe does not, hence 3 against 2.
    // The coded sum likewise leaves out the uncoded 60: 240 + 180 = 420.
    EXPECT_EQ(kombo->AnalyytikaGruppe(), 2);
    EXPECT_EQ(summad(kombo->GetAnalyytikagaTundideSumma()), (QList<int>{420, 0, 0}));
}

// The combinations are {A}, {A, B} and {B, C}. A and B occur in two each and C in one, so the
// table runs A, B, C and each combination becomes a path through the tree in that order.
TEST_F(HourAnalytics, CodeTreesOrderCombinationsByHowOftenEachCodeOccurs)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("HA2"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("HA2"), 4);
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("HA2 A"));
    const Ref<IBOAnalyytikakood> b = kood(QStringLiteral("HA2 B"));
    const Ref<IBOAnalyytikakood> c = kood(QStringLiteral("HA2 C"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 3, 4));
    too(i, 0, 60, {a});
    too(i, 60, 120, {a, b});
    too(i, 180, 180, {b, c});
    i->Save();

    const Ref<TTegevusteAnalyytikaYksustes> an = makeRef<TTegevusteAnalyytikaYksustes>(kuu(yksus, 2010, 3));
    const Ref<IAnalGruppTasu> g = an->GetGroup(yksus)->GetGroup(nullptr);
    ASSERT_TRUE(g);
    // SagedusTabel is called on the concrete class, so the interface is cast down first. The cast
    // is to a reference and throws if the group is of another class, where a pointer cast would
    // give null.
    const TSagedusTabel tabel = dynamic_cast<TAnalGrTasu&>(*g).SagedusTabel();
    ASSERT_EQ(tabel.size(), 3u);
    EXPECT_EQ(tabel[0].Kood->GetID(), a->GetID());
    EXPECT_EQ(tabel[0].Count, 2);
    // Indexes holds the positions of the combinations within the group that contain the code: A is
    // in items 0 and 1. Its length matches Count.
    EXPECT_EQ(tabel[0].Indexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(tabel[1].Kood->GetID(), b->GetID());
    EXPECT_EQ(tabel[1].Count, 2);
    EXPECT_EQ(tabel[2].Kood->GetID(), c->GetID());
    EXPECT_EQ(tabel[2].Count, 1);

    const TKoodiPuud puud = g->GetKoodipuud();
    // There is one root for each code that leads some combination: A leads {A} and {A, B}, B leads
    // {B, C}. C is never first and gets no root.
    ASSERT_EQ(puud.size(), 2u);
    const Ref<IKoodipuuItm> juurA = puud[0];
    EXPECT_EQ(juurA->GetKood()->GetID(), a->GetID());
    // A node carries only the minutes of the combination that ends on it. The root A shows the 60
    // of {A}; the 120 of {A, B} stay on the child and are not added up.
    EXPECT_EQ(summad(juurA->GetSummad()), (QList<int>{60, 0, 0}));
    ASSERT_EQ(juurA->GetChildCount(), 1);
    EXPECT_EQ(juurA->GetChild(0)->GetKood()->GetID(), b->GetID());
    EXPECT_EQ(summad(juurA->GetChild(0)->GetSummad()), (QList<int>{120, 0, 0}));
    EXPECT_EQ(juurA->GetChild(0)->GetChildCount(), 0);
    const Ref<IKoodipuuItm> juurB = puud[1];
    EXPECT_EQ(juurB->GetKood()->GetID(), b->GetID());
    // No activity has B alone, so the root B exists only as the way to C and its sum is null
    // rather than zeros.
    EXPECT_FALSE(juurB->GetSummad());
    ASSERT_EQ(juurB->GetChildCount(), 1);
    EXPECT_EQ(juurB->GetChild(0)->GetKood()->GetID(), c->GetID());
    EXPECT_EQ(summad(juurB->GetChild(0)->GetSummad()), (QList<int>{180, 0, 0}));

    // Asked again, the trees are built anew from the same counts.
    EXPECT_EQ(g->GetKoodipuud().size(), 2u);
}

// C is in three combinations, A and B in one each. The table must therefore put C first although A
// was met before it, which turns {A, C} into the path C, A.
TEST_F(HourAnalytics, ALaterCodeOfGreaterCountMovesAheadOfEarlierOnes)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("HA3"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("HA3"), 4);
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("HA3 A"));
    const Ref<IBOAnalyytikakood> b = kood(QStringLiteral("HA3 B"));
    const Ref<IBOAnalyytikakood> c = kood(QStringLiteral("HA3 C"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 3, 5));
    too(i, 0, 60, {a, c});
    too(i, 60, 60, {b, c});
    too(i, 120, 60, {c});
    too(i, 180, 60, {});  // without codes: no row, no tree
    i->Save();

    // The analytics object is a temporary whose reference goes at the end of this statement. The
    // group is kept by g alone here, and its table and trees must still work afterwards.
    const Ref<IAnalGruppTasu> g =
        makeRef<TTegevusteAnalyytikaYksustes>(kuu(yksus, 2010, 3))->GetGroup(yksus)->GetGroup(nullptr);
    const TSagedusTabel tabel = dynamic_cast<TAnalGrTasu&>(*g).SagedusTabel();
    ASSERT_EQ(tabel.size(), 3u);
    EXPECT_EQ(tabel[0].Kood->GetID(), c->GetID());
    EXPECT_EQ(tabel[0].Indexes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tabel[1].Kood->GetID(), a->GetID());  // equal counts keep their first appearance
    EXPECT_EQ(tabel[2].Kood->GetID(), b->GetID());

    // Everything hangs under C: {C} on the root, {A, C} under A, {B, C} under B.
    const TKoodiPuud puud = g->GetKoodipuud();
    // With C first in all three coded combinations there is a single root. Were the codes taken in
    // the order they were met, A, B and C would each start a tree.
    ASSERT_EQ(puud.size(), 1u);
    EXPECT_EQ(summad(puud[0]->GetSummad()), (QList<int>{60, 0, 0}));
    ASSERT_EQ(puud[0]->GetChildCount(), 2);
    EXPECT_EQ(puud[0]->GetChild(0)->GetKood()->GetID(), a->GetID());
    EXPECT_EQ(puud[0]->GetChild(1)->GetKood()->GetID(), b->GetID());
    EXPECT_TRUE(puud[0]->GetChild(0)->GetSummad());
    EXPECT_TRUE(puud[0]->GetChild(1)->GetSummad());
}

// Another schedule of the same month (the next contract version's) adds to the groups made so far.
TEST_F(HourAnalytics, AnotherScheduleOfTheMonthAddsToTheSameGroups)
{
    const Ref<IBOAllyksus> esimene = allyksus(QStringLiteral("HA4 1"));
    const Ref<IBOAllyksus> teine = allyksus(QStringLiteral("HA4 2"));
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("HA4 A"));
    const Ref<IBOAnalyytikakood> b = kood(QStringLiteral("HA4 B"));
    // Both items use the same shift, and their contracts lie in different units, so the two month
    // schedules are separate and can be added one after the other.
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOGraafikuItm> i1 = item(lepingUksuses(esimene, QStringLiteral("HA4 1"), 4), v, d(2010, 4, 6));
    too(i1, 0, 100, {a});
    i1->Save();
    const Ref<IBOGraafikuItm> i2 = item(lepingUksuses(teine, QStringLiteral("HA4 2"), 4), v, d(2010, 4, 20));
    too(i2, 0, 200, {a});
    too(i2, 200, 50, {b});
    i2->Save();

    const Ref<TTegevusteAnalyytikaKomboSum> kombo = makeRef<TTegevusteAnalyytikaKomboSum>(kuu(esimene, 2010, 4));
    // Adding merges by combination: {A} grows from 100 to 100 + 200 = 300 and keeps its place,
    // while {B}, new in the second schedule, is appended with 50.
    kombo->AddGraafik(kuu(teine, 2010, 4));
    ASSERT_EQ(kombo->GetCount(), 2);
    EXPECT_EQ(supports<IAnalGruppAnalyytikad>(kombo->GetItem(0))->GetKokku(), 300);
    EXPECT_EQ(supports<IAnalGruppAnalyytikad>(kombo->GetItem(1))->GetKokku(), 50);

    const Ref<TTegevusteAnalyytikaYksustes> yksustes = makeRef<TTegevusteAnalyytikaYksustes>(kuu(esimene, 2010, 4));
    yksustes->AddGraafik(kuu(teine, 2010, 4));
    ASSERT_EQ(yksustes->GetCount(), 2);
    // In the view by units the same {A} stays apart, since the unit is part of the key: one
    // combination under the first unit and two under the second, whose {A} holds only its own 200.
    EXPECT_EQ(yksustes->GetGroup(esimene)->GetGroup(nullptr)->GetCount(), 1);
    EXPECT_EQ(yksustes->GetGroup(teine)->GetGroup(nullptr)->GetCount(), 2);
    EXPECT_EQ(yksustes->GetGroup(teine)->GetGroup(nullptr)->GetItem(0)->GetKokku(), 200);
}

// Needs no database: the nodes are made directly, and a null code serves as the code of the root
// and of its child.
TEST(CodeTree, ANodeTakesItsSumsOnceAndFindsChildrenByCode)
{
    const Ref<TKoodipuuItm> juur = makeRef<TKoodipuuItm>(nullptr);
    juur->SetSummad(makeRef<TPOOSummad>(1, 2, 3).get());
    try {
        juur->SetSummad(makeRef<TPOOSummad>(4, 5, 6).get());
        // FAIL records the failure and returns from the test, so the handler below sees only an
        // error that SetSummad itself throws.
        FAIL() << "a second sum was taken";
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ei saa kaks korda summat panna!"));
    }
    // The refused second call must leave the first sums in place: 1 + 2 + 3 = 6.
    EXPECT_EQ(juur->GetSummad()->GetKokku(), 6);
    const Ref<IKoodipuuItm> laps = juur->AddChild(nullptr);
    // A second AddChild with the same code returns the node already there. This is what lets
    // combinations with a common beginning share a path, and it holds for a null code too.
    EXPECT_EQ(juur->AddChild(nullptr).get(), laps.get());
    EXPECT_EQ(juur->GetChildCount(), 1);
    // An index past the last child gives null and does not throw.
    EXPECT_FALSE(juur->GetChild(1));
}

// A night shift from the evening before the month and one from the month's last evening, each with one
// activity over the whole shift: the method says which month their minutes belong to.
struct BoundaryCase {
    const char* name;
    TBOID meetod;        // seed methods 1-3: windows 06-18, 18-22, 22-06; no July 2009 rule before it
    int eelmiseKuuOoOd;  // night minutes of the shift from the previous month
    int viimaseOoOd;     // night minutes of the shift from the month's last evening
};

// Joins the database helpers with a table of parameters, so each row runs as a test of its own
// with a fresh fixture object.
class MonthBoundary : public HourAnalytics, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(MonthBoundary, TheMethodSaysWhichMonthANightShiftBelongsTo)
{
    const QString key = QStringLiteral("HAP") + QString::fromLatin1(GetParam().name);
    const Ref<IBOAllyksus> yksus = allyksus(key);
    const Ref<IBOTooleping> l = lepingUksuses(yksus, key, GetParam().meetod);
    const Ref<IBOAnalyytikakood> eelmine = kood(key + QStringLiteral(" eelmine"));
    const Ref<IBOAnalyytikakood> viimane = kood(key + QStringLiteral(" viimane"));
    // 1320 is 22:00, and 480 minutes later it is 06:00 the next day. The whole shift lies in the
    // night window, so day and evening must stay 0 and only the night number varies.
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);
    // 2008 is a leap year, so 29 February is the evening before March begins.
    const Ref<IBOGraafikuItm> i1 = item(l, oo, d(2008, 2, 29));
    too(i1, 0, 480, {eelmine});
    i1->Save();
    const Ref<IBOGraafikuItm> i2 = item(l, oo, d(2008, 3, 31));
    too(i2, 0, 480, {viimane});
    i2->Save();

    const Ref<TTegevusteAnalyytikaKomboSum> an = makeRef<TTegevusteAnalyytikaKomboSum>(kuu(yksus, 2008, 3));
    // Both combinations must be present under all three methods, also where one of them has 0
    // minutes in March.
    ASSERT_EQ(an->GetCount(), 2);
    for (int k = 0; k < 2; ++k) {
        const Ref<IAnalGruppAnalyytikad> g = supports<IAnalGruppAnalyytikad>(an->GetItem(k));
        // The two shifts carry different codes so that a group is recognised by its code and not
        // by its position.
        const bool onEelmine = g->SisaldabKoodi(eelmine);
        EXPECT_EQ(summad(g), (QList<int>{0, 0, onEelmine ? GetParam().eelmiseKuuOoOd : GetParam().viimaseOoOd}))
            << (onEelmine ? "previous month's shift" : "last day's shift");
    }
    EXPECT_EQ(an->GetAnalyytikagaTundideSumma()->GetOised(), GetParam().eelmiseKuuOoOd + GetParam().viimaseOoOd);
}

// Method 1 splits at midnight: the February shift gives March its 6 hours after midnight, 360, and
// the shift of 31 March its 2 hours before, 120. Method 2 puts the whole shift in the month where
// it starts, giving 0 and 480, and method 3 in the month where it ends, giving 480 and 0.
INSTANTIATE_TEST_SUITE_P(Table, MonthBoundary,
                         ::testing::Values(BoundaryCase{"TapneKuu", 1, 360, 120}, BoundaryCase{"AlgKuu", 2, 0, 480},
                                           BoundaryCase{"LoppKuu", 3, 480, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// One activity of the night shift of 29 February (22:00-06:00) that lies wholly on one side of midnight: the
// item decides the month under the month of the start and of the end, so the activity counts in one month.
struct PartCase {
    const char* name;
    TBOID meetod;
    int algIntervall;
    quint16 kestus;
    int veebruar;  // night minutes in February
    int marts;     // night minutes in March
};

class PartialActivity : public HourAnalytics, public ::testing::WithParamInterface<PartCase> {};

TEST_P(PartialActivity, CountsInTheMonthOfItsItemOnly)
{
    // The counter gives every row its own unit, contract and code names, since the test body runs
    // once per row.
    static int n = 0;
    const QString key = QStringLiteral("HAO%1").arg(++n);
    const Ref<IBOAllyksus> yksus = allyksus(key);
    const Ref<IBOTooleping> l = lepingUksuses(yksus, key, GetParam().meetod);
    const Ref<IBOAnalyytikakood> a = kood(key);
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToovahetus, 1320, 480), d(2008, 2, 29));
    too(i, GetParam().algIntervall, GetParam().kestus, {a});
    i->Save();
    // Builds the analytics anew for the month asked for. The coded sum must exist even in the
    // month that is expected to give 0, as it is read without a null check.
    auto oised = [&](quint16 kuuNr) {
        return makeRef<TTegevusteAnalyytikaKomboSum>(kuu(yksus, 2008, kuuNr))->GetAnalyytikagaTundideSumma()->GetOised();
    };
    EXPECT_EQ(oised(2), GetParam().veebruar);
    EXPECT_EQ(oised(3), GetParam().marts);
}

// In the first row the activity runs 00:00-06:00 on 1 March, yet its 360 minutes count in
// February, where the shift starts. In the second it runs 22:00-23:00 on 29 February and counts in
// March, where the shift ends. Under method 1 the clock decides, so the third row counts in March.
INSTANTIATE_TEST_SUITE_P(Table, PartialActivity,
                         ::testing::Values(PartCase{"AlgKuuAfterMidnight", 2, 120, 360, 360, 0},
                                           PartCase{"LoppKuuBeforeMidnight", 3, 0, 60, 0, 60},
                                           PartCase{"TapneKuuAfterMidnight", 1, 120, 360, 0, 360}),
                         [](const auto& p) { return std::string(p.param.name); });

// 08:00-20:00 under seed method 1 (day 06-18, evening 18-22): from July 2009 its evening counts as day.
TEST_F(HourAnalytics, TheJuly2009RuleMovesEveningMinutesIntoTheDay)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("HA5"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("HA5"), 1);
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("HA5"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 720);
    // The same shift and activity are booked on both sides of the change, so the date is the only
    // thing that differs between the two months.
    for (const TDateTime paev : {d(2009, 6, 10), d(2009, 7, 10)}) {
        const Ref<IBOGraafikuItm> i = item(l, v, paev);
        too(i, 0, 720, {a});
        i->Save();
    }
    auto kuuSumma = [&](quint16 kuuNr) {
        return summad(makeRef<TTegevusteAnalyytikaKomboSum>(kuu(yksus, 2009, kuuNr))->GetAnalyytikagaTundideSumma());
    };
    // In June 08:00-18:00 gives 600 day minutes and 18:00-20:00 gives 120 evening minutes. In July
    // all 720 are day minutes; the total does not change.
    EXPECT_EQ(kuuSumma(6), (QList<int>{600, 120, 0}));
    EXPECT_EQ(kuuSumma(7), (QList<int>{720, 0, 0}));
}

// A reducing activity inside the span of a working one: the minutes are the item's net work.
TEST_F(HourAnalytics, AnActivityCountsTheItemsNetWorkInsideItsSpan)
{
    const Ref<IBOAllyksus> yksus = allyksus(QStringLiteral("HA6"));
    const Ref<IBOTooleping> l = lepingUksuses(yksus, QStringLiteral("HA6"), 4);
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("HA6"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 3, 8));
    too(i, 0, 480, {a});
    i->Save();
    // Added after the item was saved, with no codes: a standstill from minute 120 to 180 of the
    // shift, which is 10:00-11:00, inside the coded activity.
    lisaTegevusRida(i, tlkTooseisak, 120, 60);
    const Ref<TTegevusteAnalyytikaKomboSum> an = makeRef<TTegevusteAnalyytikaKomboSum>(kuu(yksus, 2010, 3));
    ASSERT_EQ(an->GetCount(), 2);
    // The coded activity spans 480 minutes but counts 480 - 60 = 420. The standstill makes a
    // second, uncoded combination that adds no work, so the hour is neither counted twice nor made
    // negative.
    EXPECT_EQ(supports<IAnalGruppAnalyytikad>(an->GetItem(0))->GetKokku(), 420);
    EXPECT_EQ(supports<IAnalGruppAnalyytikad>(an->GetItem(1))->GetKokku(), 0);
}

TEST_F(HourAnalytics, AMonthCostsTheSameStatementsForTwoAndEightContracts)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("HA7 A"));
    const Ref<IBOAnalyytikakood> b = kood(QStringLiteral("HA7 B"));
    // Only the ID is kept, because the loaded pay types are dropped before each measurement and
    // the object has to be fetched again.
    const TBOID tasuID = tasuliik(QStringLiteral("HA7"))->GetID();
    // Builds a unit with the given number of contracts. Each contract works on 1 and 2 February
    // with 240 minutes on {A, B} with the pay type and 240 on {B} without it.
    auto yksusOf = [&](const QString& key, int lepinguid) {
        const Ref<IBOAllyksus> yksus = allyksus(key);
        for (int k = 0; k < lepinguid; ++k) {
            const Ref<IBOTooleping> l = lepingUksuses(yksus, key + QString::number(k), 4);
            for (int p = 1; p <= 2; ++p) {
                const Ref<IBOGraafikuItm> i = item(l, v, d(2011, 2, p));
                too(i, 0, 240, {a, b}, OPFService->Get<IBOTasuliik>(tasuID));
                too(i, 240, 240, {b});
                i->Save();
            }
        }
        return yksus->GetID();
    };
    // Everything of the unit new to the program, as when the analytics of a month is asked for first.
    auto analyys = [&](TBOID yksusID) {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOGrAnalyytika::iid(), IBOAnalyytikakood::iid(), IBOTooLiik::iid(), IBOVahetus::iid(),
                      IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOTasuliik::iid()});
        // Cleared after the objects are forgotten and just before the first load, so that the
        // statements that set up the data are not counted.
        traced.clear();
        const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(yksusID);
        const Ref<TTegevusteAnalyytikaYksustes> an = makeRef<TTegevusteAnalyytikaYksustes>(kuu(yksus, 2011, 2));
        const Ref<IAnalGruppYksus> g = an->GetGroup(yksus);
        const Ref<IAnalGruppTasu> tasuga = g ? g->GetGroup(OPFService->Get<IBOTasuliik>(tasuID)) : Ref<IAnalGruppTasu>();
        const Ref<IAnalGruppTasu> tasuta = g ? g->GetGroup(nullptr) : Ref<IAnalGruppTasu>();
        QList<int> minutid;
        // The number -1 marks a group that is absent or does not hold exactly one combination, so
        // a wrong grouping shows up in the comparison of minutes instead of crashing.
        for (const Ref<IAnalGruppTasu>& t : {tasuga, tasuta})
            minutid << (t && t->GetCount() == 1 ? t->GetItem(0)->GetKokku() : -1);
        // The pair takes a copy of the traced list. The next measurement clears the shared list,
        // and the first result must survive that.
        return std::pair{minutid, traced};
    };
    // Both units are stored before either is measured, so the two measurements run against the
    // same data.
    const TBOID vaike = yksusOf(QStringLiteral("HA7 väike"), 2);
    const TBOID suur = yksusOf(QStringLiteral("HA7 suur"), 8);
    const auto [vaikeMinutid, vaikeLaused] = analyys(vaike);
    const auto [suurMinutid, suurLaused] = analyys(suur);
    // Contracts times days times minutes: 2 * 2 * 240 = 960 for each pay type group, and 8 * 2 *
    // 240 = 3840 in the larger unit. This shows that the loads being compared really covered all
    // the contracts.
    EXPECT_EQ(vaikeMinutid, (QList<int>{2 * 2 * 240, 2 * 2 * 240}));
    EXPECT_EQ(suurMinutid, (QList<int>{8 * 2 * 240, 8 * 2 * 240}));
    // Equal counts mean that nothing is loaded per contract or per item. A load inside a loop
    // would give the larger unit more statements, and the message then lists them.
    EXPECT_EQ(suurLaused.size(), vaikeLaused.size()) << suurLaused.join(u'\n').toStdString();
}
