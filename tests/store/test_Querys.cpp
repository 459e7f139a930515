// The canned lists of the query catalogue over a small organisation in February 2024 (a leap month): which
// rows each list holds and in which order, month edges, the logged-in user's visible units and
// departments, and what a list costs in statements.

#include "store/cWEXQuerys.h"

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/TracedItemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using wextest::tracedStatements;

// Units 7001/7002, positions 7011/7012, departments 7021/7022. Contract versions around February 2024:
// 7201 Aru 1 Jan..14 Feb, then 7202 Aru from 15 Feb; 7203 Kask from 29 Feb and 7207 Kask ..10 Feb (stored
// later, so that only the order puts it first); 7204 Mets ..1 Feb; outside: 7205 Lepp ..31 Jan, 7206 Ader
// from 1 Mar.
const char* const Organisatsioon[] = {
    "INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (7001, 'Q Üksus B')",
    "INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (7002, 'Q Üksus A')",
    "INSERT INTO TAB_Amet (UID, Nimi) VALUES (7011, 'Q Amet 2')",
    "INSERT INTO TAB_Amet (UID, Nimi) VALUES (7012, 'Q Amet 1')",
    "INSERT INTO TAB_Osakond (UID, Nimi) VALUES (7021, 'Q Osakond 2')",
    "INSERT INTO TAB_Osakond (UID, Nimi) VALUES (7022, 'Q Osakond 1')",
    "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (7101, 'Ants', 'Aru')",
    "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (7102, 'Berit', 'Kask')",
    "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (7103, 'Cärt', 'Mets')",
    "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (7104, 'Dan', 'Lepp')",
    "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (7105, 'Eve', 'Ader')",
};

// One row for TAB_Tooleping. The dates are ISO text; nullptr as kuni means an open end, and 0 as
// eelmine means that the version follows no other.
struct Leping {
    int id, tooline, allyksus, amet, osakond;
    const char *alates, *kuni;
    int eelmine;
};

// Version 7202 names 7201 as its predecessor and therefore comes after it, since the rows are
// stored in this order. Unit, position and department vary independently, so that filtering by one
// of them gives a different set from filtering by another.
const Leping Lepingud[] = {
    {7201, 7101, 7001, 7011, 7021, "2024-01-01", "2024-02-14", 0},
    {7202, 7101, 7001, 7012, 7021, "2024-02-15", nullptr, 7201},
    {7203, 7102, 7002, 7011, 7021, "2024-02-29", nullptr, 0},
    {7204, 7103, 7001, 7011, 7022, "2023-01-01", "2024-02-01", 0},
    {7205, 7104, 7001, 7011, 7021, "2023-01-01", "2024-01-31", 0},
    {7206, 7105, 7001, 7011, 7021, "2024-03-01", nullptr, 0},
    {7207, 7102, 7002, 7012, 7022, "2023-01-01", "2024-02-10", 0},
};

// Adds the quotes itself, so that a missing date becomes the bare word NULL and not a quoted text.
QString sqlDate(const char* d)
{
    return d ? QStringLiteral("'%1'").arg(QLatin1String(d)) : QStringLiteral("NULL");
}

// Builds the insert for one version; also used by the cost test for its own contracts. Working
// time settings are the same for all rows, because these lists are not about them.
QString lepinguInsert(const Leping& l)
{
    return QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, Amet, Osakond, TooHLiik, Koormus, NormHLiik, "
                          "NormPH, YHPeriood, YHPAlgKuu, Alates, Kuni, PrevTLep) VALUES (%1, %2, %3, %4, %5, 4, 1, 0, 480, "
                          "1, 1, %6, %7, %8)")
        .arg(l.id)
        .arg(l.tooline)
        .arg(l.allyksus)
        .arg(l.amet)
        .arg(l.osakond)
        .arg(sqlDate(l.alates), sqlDate(l.kuni), l.eelmine ? QString::number(l.eelmine) : QStringLiteral("NULL"));
}

// A null list gives an empty result, just as an empty list does. Where the difference matters, the
// test has to check the reference itself.
QList<TBOID> ids(IBOList* list)
{
    QList<TBOID> result;
    for (int i = 0; list && i < list->GetCount(); ++i)
        result << list->GetItem(i)->GetID();
    return result;
}

// For lists whose order a test does not want to fix. It works on its own copy, so the caller's
// list keeps its order.
QList<TBOID> sorted(QList<TBOID> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The names of the list's registers that belong to this suite ("Q ..."), in list order.
QStringList qNimed(IBOList* list)
{
    QStringList names;
    for (int i = 0; i < list->GetCount(); ++i) {
        const QString name = list->itemAs<IBORegister>(i)->GetName();
        // Rows that the database already holds are passed over here. Register rows that other
        // tests name with V, Z or J stay out as well, so a new test should not use the prefix Q
        // for a register whose names are checked in full. Unlike ids(), this needs a list that is
        // not null.
        if (name.startsWith(QStringLiteral("Q ")))
            names << name;
    }
    return names;
}

}  // namespace

// The organisation is stored once for the whole suite and shared by its tests, so a test that
// changes shared state must put it back. Rows that tests add themselves have IDs or dates chosen
// to stay clear of the months other tests ask about.
class QuerysDb : public wextest::TracedItemDb {
public:
    static void SetUpTestSuite()
    {
        // The base class goes first because the statements below need its database. Units,
        // positions, departments and employees then come before the contracts that refer to them.
        TracedItemDb::SetUpTestSuite();
        for (const char* sql : Organisatsioon)
            exec(QString::fromUtf8(sql));
        for (const Leping& l : Lepingud)
            exec(lepinguInsert(l));
        // A catalogue left from elsewhere is dropped, so the tests work with one made after this
        // set-up.
        WEXQuerys.reset();
        EnsureWEXQuerys();
    }
    static void TearDownTestSuite()
    {
        // The reverse of the set-up: the catalogue goes before the base class takes down what it
        // works on.
        WEXQuerys.reset();
        TracedItemDb::TearDownTestSuite();
    }

protected:
    // Follows the global pointer without a check, so the catalogue must exist. The set-up makes
    // it, and the test that drops it makes it again.
    static TWEXQuerys& q() { return *WEXQuerys; }
    template <class I>
    static Ref<I> get(TBOID id) { return OPFService->Get<I>(id); }
};

TEST_F(QuerysDb, TheLoginMakesTheCatalogueOnceAndKeepsIt)
{
    // Dropped first, so that the next call has to create the catalogue and cannot simply find it.
    // The test leaves a new one in place for the tests after it.
    WEXQuerys.reset();
    TWEXQuerys& tehtud = EnsureWEXQuerys();
    EXPECT_EQ(WEXQuerys.get(), &tehtud);
    EXPECT_EQ(&EnsureWEXQuerys(), &tehtud);
}

TEST_F(QuerysDb, RegistersListEveryRowByName)
{
    // In each pair the name that sorts later gets the lower ID, so a list returned by ID would
    // fail.
    exec("INSERT INTO TAB_Lisatasu (UID, Nimi) VALUES (7031, 'Q Lisa b')");
    exec("INSERT INTO TAB_Lisatasu (UID, Nimi) VALUES (7032, 'Q Lisa a')");
    exec("INSERT INTO TAB_Tasuliik (UID, Nimi) VALUES (7041, 'Q Tasu ü')");
    exec("INSERT INTO TAB_Tasuliik (UID, Nimi) VALUES (7042, 'Q Tasu a')");
    // Names are compared as text: "Q Režiim 10" comes before "Q Režiim 2" because the character 1
    // precedes 2.
    exec("INSERT INTO TAB_Tyypgraafik (UID, Nimi) VALUES (7051, 'Q Režiim 2')");
    exec("INSERT INTO TAB_Tyypgraafik (UID, Nimi) VALUES (7052, 'Q Režiim 10')");
    exec("INSERT INTO TAB_TyypPaev (UID, Nimi) VALUES (7061, 'Q Päev öö')");
    exec("INSERT INTO TAB_TyypPaev (UID, Nimi) VALUES (7062, 'Q Päev hommik')");
    exec("INSERT INTO TAB_VahetuseLiik (UID, Nimi) VALUES (7071, 'Q Liik z')");
    exec("INSERT INTO TAB_VahetuseLiik (UID, Nimi) VALUES (7072, 'Q Liik y')");
    struct Case {
        const char* tabel;
        // A function and not a ready list, so each list is asked for inside the loop, under the
        // trace that names its table.
        std::function<Ref<IBOList>()> list;
        QStringList nimed;
    };
    const Case cases[] = {
        {"TAB_Amet", [] { return q().GetAmetid(); }, {"Q Amet 1", "Q Amet 2"}},
        {"TAB_Lisatasu", [] { return q().GetLisatasuLiigid(); }, {"Q Lisa a", "Q Lisa b"}},
        {"TAB_Tasuliik", [] { return q().GetTasuliigid(); }, {"Q Tasu a", "Q Tasu ü"}},
        {"TAB_Tyypgraafik", [] { return q().GetTyypgraafikud(); }, {"Q Režiim 10", "Q Režiim 2"}},
        {"TAB_TyypPaev", [] { return q().GetTyypPaevad(); }, {"Q Päev hommik", "Q Päev öö"}},
        {"TAB_VahetuseLiik", [] { return q().GetVahetusteLiigid(); }, {"Q Liik y", "Q Liik z"}},
        // SYSDBA may see every unit and department.
        {"TAB_Allyksus", [] { return q().GetAllyksused(); }, {"Q Üksus A", "Q Üksus B"}},
        {"TAB_Osakond", [] { return q().GetOsakonnad(); }, {"Q Osakond 1", "Q Osakond 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabel);
        const Ref<IBOList> list = c.list();
        // Stops here on a null list, which qNimed() would otherwise follow.
        ASSERT_TRUE(list);
        EXPECT_EQ(qNimed(list.get()), c.nimed);
        // The names cover this suite's rows; the count against the whole table shows that no other
        // row is missing or doubled.
        EXPECT_EQ(QString::number(list->GetCount()), scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.tabel)));
    }
}

TEST_F(QuerysDb, UnitsAndDepartmentsFollowTheLoggedInUsersAccess)
{
    // The test runs as SYSDBA (user 1); its access is put back whatever happens.
    struct Tagasi {
        // A destructor runs even when a check ends the test early or a statement throws. Without
        // it the later tests would see a restricted set of units and departments.
        ~Tagasi()
        {
            exec("UPDATE SYS_WEX_Users SET AYksLPK = 3, OsakLPK = 3 WHERE UID = 1");
            exec("DELETE FROM SYS_UsrR_Allyksus WHERE UserID = 1");
            exec("DELETE FROM SYS_UsrR_Osakond WHERE UserID = 1");
        }
    } tagasi;
    // One unit and one department are granted by name. The rows stay the same through all cases,
    // so the differences come from the access class alone.
    exec("INSERT INTO SYS_UsrR_Allyksus (UID, UserID, Allyksus) VALUES (7081, 1, 7002)");
    exec("INSERT INTO SYS_UsrR_Osakond (UID, UserID, Osakond) VALUES (7082, 1, 7021)");
    struct Case {
        int lpk;
        QList<TBOID> yksused, osakonnad;
    };
    // Classes 1 and 2 both show just the granted rows. Class 0 shows nothing, even though the
    // grants are there. Class 3, used below and elsewhere in the suite, shows everything.
    const Case cases[] = {
        {1, {7002}, {7021}},
        {2, {7002}, {7021}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpk);
        // The catalogue is not made again between cases, so its lists must follow the access class
        // stored at the time of the call.
        exec(QStringLiteral("UPDATE SYS_WEX_Users SET AYksLPK = %1, OsakLPK = %1 WHERE UID = 1").arg(c.lpk));
        EXPECT_EQ(ids(q().GetAllyksused().get()), c.yksused);
        EXPECT_EQ(ids(q().GetOsakonnad().get()), c.osakonnad);
    }
    // Each access class on its own.
    exec("UPDATE SYS_WEX_Users SET AYksLPK = 3, OsakLPK = 1 WHERE UID = 1");
    EXPECT_EQ(qNimed(q().GetAllyksused().get()), (QStringList{"Q Üksus A", "Q Üksus B"}));
    EXPECT_EQ(ids(q().GetOsakonnad().get()), QList<TBOID>{7021});
}

TEST_F(QuerysDb, ContractsOfAMonthByUnitAndPosition)
{
    const Ref<IBOAllyksus> u1 = get<IBOAllyksus>(7001), u2 = get<IBOAllyksus>(7002);
    const Ref<IBOAmet> a1 = get<IBOAmet>(7011);
    // A new object that has not been stored, so there are no contracts it could match.
    const Ref<IBOAllyksus> salvestamata = OPFService->CreateNew<IBOAllyksus>();
    struct Case {
        const char* nimi;
        quint16 aasta, kuu;
        IBOAllyksus* allyksus;
        IBOAmet* amet;
        QList<TBOID> lepingud;
    };
    // Contracts are ordered by surname, then by start. February gives Aru (7201, 7202), Kask
    // (7207, 7203) and Mets (7204). 7203 starts on the 29th, so it is found only if the month's
    // end takes the leap day into account. 7205, ended on 31 January, and 7206, starting on 1
    // March, stay out.
    const Case cases[] = {
        // From a version ending on the 1st to one starting on the 29th; one employee's versions by start.
        {"all of February", 2024, 2, nullptr, nullptr, {7201, 7202, 7207, 7203, 7204}},
        {"an unsaved unit narrows nothing", 2024, 2, salvestamata.get(), nullptr, {7201, 7202, 7207, 7203, 7204}},
        {"unit", 2024, 2, u1.get(), nullptr, {7201, 7202, 7204}},
        {"other unit", 2024, 2, u2.get(), nullptr, {7207, 7203}},
        {"position", 2024, 2, nullptr, a1.get(), {7201, 7203, 7204}},
        {"unit and position", 2024, 2, u1.get(), a1.get(), {7201, 7204}},
        {"January", 2024, 1, nullptr, nullptr, {7201, 7207, 7205, 7204}},
        {"March", 2024, 3, nullptr, nullptr, {7206, 7202, 7203}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nimi);
        // Compared without sorting, since the order is part of what is tested.
        EXPECT_EQ(ids(q().GetToolepingud(c.aasta, c.kuu, c.allyksus, c.amet).get()), c.lepingud);
    }
}

TEST_F(QuerysDb, ContractsOfADepartmentInAMonth)
{
    const Ref<IBOOsakond> o1 = get<IBOOsakond>(7021), o2 = get<IBOOsakond>(7022);
    const Ref<IBOAmet> a1 = get<IBOAmet>(7011);
    // Department 7021 also has 7205 and 7206, but neither is in force in February. The results are
    // sorted first, so this test says nothing about the order of the list.
    EXPECT_EQ(sorted(ids(q().GetOsakonnaToolepingud(2024, 2, o1.get()).get())), (QList<TBOID>{7201, 7202, 7203}));
    EXPECT_EQ(sorted(ids(q().GetOsakonnaToolepingud(2024, 2, o1.get(), a1.get()).get())), (QList<TBOID>{7201, 7203}));
    EXPECT_EQ(sorted(ids(q().GetOsakonnaToolepingud(2024, 2, o2.get()).get())), (QList<TBOID>{7204, 7207}));
    // Both versions of department 7022 ended in February, on the 1st and the 10th, so March has
    // none.
    EXPECT_EQ(ids(q().GetOsakonnaToolepingud(2024, 3, o2.get()).get()), QList<TBOID>{});
}

TEST_F(QuerysDb, ContractsWithoutAScheduleInAPeriod)
{
    // Mets works on the first day; Aru the day before and Kask the day after the period.
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (7801, '2024-02-01', 50, 7204)");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (7802, '2024-01-31', 50, 7201)");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (7803, '2024-03-01', 50, 7203)");
    const TDateTime alates = encodeDate(2024, 2, 1), kuni = encodeDate(2024, 2, 29);
    const QList<TBOID> vabad = ids(q().GetGraafikutaToolepingud(nullptr, nullptr, alates, kuni).get());
    // Fatal, because the two halves taken below make sense only for four contracts. Lepp and Ader
    // are missing because their versions are not in force in February.
    ASSERT_EQ(vabad.size(), 4);
    // By surname: Aru's two versions before Kask's two (each employee's in either order).
    EXPECT_EQ(sorted(vabad.mid(0, 2)), (QList<TBOID>{7201, 7202}));
    EXPECT_EQ(sorted(vabad.mid(2, 2)), (QList<TBOID>{7203, 7207}));

    // In March Kask works on the first day; Ader, stored last, comes first by name.
    EXPECT_EQ(ids(q().GetGraafikutaToolepingud(nullptr, nullptr, encodeDate(2024, 3, 1), encodeDate(2024, 3, 31)).get()),
              (QList<TBOID>{7206, 7202}));

    const Ref<IBOAllyksus> u2 = get<IBOAllyksus>(7002);
    const Ref<IBOAmet> a2 = get<IBOAmet>(7012);
    EXPECT_EQ(sorted(ids(q().GetGraafikutaToolepingud(u2.get(), nullptr, alates, kuni).get())), (QList<TBOID>{7203, 7207}));
    // Position 7012 is held by 7202 and 7207, so the filter takes one version of each employee and
    // leaves their other versions out.
    EXPECT_EQ(ids(q().GetGraafikutaToolepingud(nullptr, a2.get(), alates, kuni).get()), (QList<TBOID>{7202, 7207}));

    // One row anywhere in the period is enough to leave the employee out, with every version.
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (7804, '2024-02-29', 50, 7203)");
    // The new row belongs to 7203 and falls on the last day of the period. 7207 disappears with
    // it, although it has no row itself: the search goes by employee, not by contract.
    EXPECT_EQ(sorted(ids(q().GetGraafikutaToolepingud(nullptr, nullptr, alates, kuni).get())), (QList<TBOID>{7201, 7202}));
}

TEST_F(QuerysDb, ContractsOnARegime)
{
    // Each regime gets one day row. Schedule rows name that day row in Mustand, and the regime is
    // reached through it: 7921 points to 7911, which belongs to 7901.
    exec("INSERT INTO TAB_Tyypgraafik (UID, Nimi) VALUES (7901, 'V Režiim R')");
    exec("INSERT INTO TAB_TyypGrPaev (UID, Graafik, Paev, Vahetus_E) VALUES (7911, 7901, 1, 50)");
    exec("INSERT INTO TAB_Tyypgraafik (UID, Nimi) VALUES (7902, 'V Režiim S')");
    exec("INSERT INTO TAB_TyypGrPaev (UID, Graafik, Paev, Vahetus_E) VALUES (7912, 7902, 1, 50)");
    // Aru follows R in April, Kask follows S; Ader has a plain row.
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping, Mustand) VALUES (7921, '2024-04-08', 50, 7202, 7911)");
    // A second day on the same regime, so that 7202 would come twice if the list did not join its
    // rows into one.
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping, Mustand) VALUES (7922, '2024-04-09', 50, 7202, 7911)");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping, Mustand) VALUES (7923, '2024-04-08', 50, 7203, 7912)");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (7924, '2024-04-08', 50, 7206)");
    const Ref<IBOTyypgraafik> r = get<IBOTyypgraafik>(7901), s = get<IBOTyypgraafik>(7902);
    // The day after the period's last full month. Less 30 days it is 1 April, because April has 30
    // days, so the rows of 8 and 9 April fall inside.
    const TDateTime mai = encodeDate(2024, 5, 1);
    // As the wizards ask: the 30 days before the working month's first day.
    EXPECT_EQ(ids(q().GetTyypgraafikuLepingud(r.get(), mai - 30, mai).get()), QList<TBOID>{7202});
    EXPECT_EQ(ids(q().GetTyypgraafikuLepingud(s.get(), mai - 30, mai).get()), QList<TBOID>{7203});
    // Starting from 10 April, both of Aru's rows are too early, so following the regime before the
    // period is not enough.
    EXPECT_EQ(ids(q().GetTyypgraafikuLepingud(r.get(), encodeDate(2024, 4, 10), mai).get()), QList<TBOID>{});
    // The procedure's own narrowing, by the unit here.
    const Ref<IBOAllyksus> u1 = get<IBOAllyksus>(7001), u2 = get<IBOAllyksus>(7002);
    TLepinguteValik valik;
    // The selection holds a plain pointer; u1 and u2 keep the units alive while it is used.
    valik.allyksus = u1.get();
    EXPECT_EQ(ids(q().GetTyypgraafikuLepingud(r.get(), mai - 30, mai, valik).get()), QList<TBOID>{7202});
    // 7202 belongs to unit 7001, so asking for 7002 leaves nothing, though the regime and the
    // dates still match.
    valik.allyksus = u2.get();
    EXPECT_EQ(ids(q().GetTyypgraafikuLepingud(r.get(), mai - 30, mai, valik).get()), QList<TBOID>{});
}

TEST_F(QuerysDb, ShiftsByGroupAndKind)
{
    exec("INSERT INTO TAB_VahetuseLiik (UID, Nimi) VALUES (7301, 'V Vahetuste liik')");
    // The IDs run against the expected order: the night shift has the lowest, and morning B is
    // stored before morning A. The system shift starts earliest, at 01:00.
    exec("INSERT INTO TAB_Vahetus (UID, Nimi, SysVah, AlgKell, Liik) VALUES (7311, 'Q Öö', 'F', '22:00', 7301)");
    exec("INSERT INTO TAB_Vahetus (UID, Nimi, SysVah, AlgKell, Liik) VALUES (7312, 'Q Hommik B', 'F', '08:00', 7301)");
    exec("INSERT INTO TAB_Vahetus (UID, Nimi, SysVah, AlgKell, Liik) VALUES (7313, 'Q Hommik A', 'F', '08:00', 7301)");
    exec("INSERT INTO TAB_Vahetus (UID, Nimi, SysVah, AlgKell, Liik) VALUES (7314, 'Q Süsteemne', 'T', '01:00', 7301)");

    // With neither group wanted there is no list at all, a null reference and not an empty list,
    // whether or not a kind is given. Callers must allow for that.
    EXPECT_FALSE(q().GetVahetused(false, false, 0));
    EXPECT_FALSE(q().GetVahetused(false, false, 7301));
    struct Case {
        bool kasutaja, systeemsed;
        QList<TBOID> vahetused;
    };
    // Within a group the order is by start and then by name: 7313 and 7312 at 08:00, then 7311 at
    // 22:00. System shift 7314 comes last despite its start at 01:00, so the group is decided
    // before the time.
    const Case cases[] = {
        {true, true, {7313, 7312, 7311, 7314}},
        {true, false, {7313, 7312, 7311}},
        {false, true, {7314}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kasutaja).arg(c.systeemsed).toStdString());
        EXPECT_EQ(ids(q().GetVahetused(c.kasutaja, c.systeemsed, 7301).get()), c.vahetused);
    }

    // Every shift of every kind: the user shifts, then the system shifts.
    const Ref<IBOList> koik = q().GetVahetused(true, true, 0);
    EXPECT_EQ(QString::number(koik->GetCount()), scalar("SELECT COUNT(*) FROM TAB_Vahetus"));
    QStringList grupid;
    for (int i = 0; i < koik->GetCount(); ++i) {
        const QString g = koik->itemAs<IBOVahetus>(i)->GetSysteemne() ? QStringLiteral("S") : QStringLiteral("K");
        // A letter is added only when the group changes. Groups in sequence therefore give K, S,
        // while a system shift among the user's shifts would give K, S, K.
        if (grupid.isEmpty() || grupid.last() != g)
            grupid << g;
    }
    EXPECT_EQ(grupid, (QStringList{"K", "S"}));
}

TEST_F(QuerysDb, TopLevelProjectsActiveInAMonthOrOnADay)
{
    // Project B ends on the first day of February and A starts on its last, so each touches the
    // month by a single day. C ended the day before the month.
    exec("INSERT INTO TAB_Projekt (UID, Nimi, Alates, Kuni) VALUES (7501, 'Q Projekt B', '2024-01-01', '2024-02-01')");
    exec("INSERT INTO TAB_Projekt (UID, Nimi, Alates) VALUES (7502, 'Q Projekt A', '2024-02-29')");
    // This project is in force all the time but has a parent, so it must be missing from the lists
    // below.
    exec("INSERT INTO TAB_Projekt (UID, Nimi, Projekt, Alates) VALUES (7503, 'Q Alamprojekt', 7502, '2020-01-01')");
    exec("INSERT INTO TAB_Projekt (UID, Nimi, Alates, Kuni) VALUES (7504, 'Q Projekt C', '2023-01-01', '2024-01-31')");
    EXPECT_EQ(qNimed(q().GetAktiivsedProjektid(2024, 2).get()), (QStringList{"Q Projekt A", "Q Projekt B"}));
    EXPECT_EQ(qNimed(q().GetAktiivsedProjektid(2024, 1).get()), (QStringList{"Q Projekt B", "Q Projekt C"}));
    // The overload for one day: B still counts on its last day, and A has not started.
    EXPECT_EQ(qNimed(q().GetAktiivsedProjektid(encodeDate(2024, 2, 1)).get()), QStringList{"Q Projekt B"});
    EXPECT_EQ(qNimed(q().GetAktiivsedProjektid(encodeDate(2024, 2, 29)).get()), QStringList{"Q Projekt A"});
}

TEST_F(QuerysDb, TeamsWithAMembershipInTheMonthOnceEach)
{
    exec("INSERT INTO TAB_Team (UID, Nimi) VALUES (7601, 'Q Tiim B')");
    exec("INSERT INTO TAB_Team (UID, Nimi) VALUES (7602, 'Q Tiim A')");
    exec("INSERT INTO TAB_Team (UID, Nimi) VALUES (7603, 'Q Tiim C')");
    // Team B has two memberships in February, by 7201 and by 7204, and must still be listed once.
    // Team A comes in through the last day of the month alone, and team C's membership ended on 31
    // January.
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (7611, 7601, 7201, '2024-02-01', '2024-02-10')");
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (7612, 7601, 7204, '2024-01-15', '2024-02-01')");
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates) VALUES (7613, 7602, 7203, '2024-02-29')");
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (7614, 7603, 7205, '2023-06-01', '2024-01-31')");
    EXPECT_EQ(qNimed(q().GetAktiivsedTeamid(2024, 2).get()), (QStringList{"Q Tiim A", "Q Tiim B"}));
    // B is here through its second membership, which began on 15 January; the first one starts in
    // February.
    EXPECT_EQ(qNimed(q().GetAktiivsedTeamid(2024, 1).get()), (QStringList{"Q Tiim B", "Q Tiim C"}));
}

TEST_F(QuerysDb, AListCostsTheSameStatementsWhateverItsSize)
{
    // June 2031: one version in unit 8000, eleven in unit 8010, each with an employee and position of its own.
    exec("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (8000, 'Z Üksus väike')");
    exec("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (8010, 'Z Üksus suur')");
    // The first round makes the single contract of unit 8000, the other eleven go to unit 8010.
    // Separate employees and positions matter: shared ones could be loaded once and hide a
    // statement for each contract.
    for (int k = 0; k < 12; ++k) {
        const int base = 8100 + 10 * k;
        exec(QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (%1, 'Uus', 'Uus %1')").arg(base));
        exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (%1, 'Z Amet %1')").arg(base));
        exec(lepinguInsert({base + 1, base, k == 0 ? 8000 : 8010, base, 7021, "2031-01-01", "2031-12-31", 0}));
    }
    // Returns the number of statements that loading the list took, and gives the number of its
    // rows through ridu.
    auto kulu = [&](TBOID yksus, int& ridu) {
        // Nothing of these types is in memory yet, as when a planner opens the month.
        unustaTyybid({IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(), IBOAmet::iid(), IBOOsakond::iid(),
                      IBOTooHMeetod::iid()});
        // The unit is fetched before the trace is cleared, so its own loading is not counted as a
        // cost of the list.
        const Ref<IBOAllyksus> u = get<IBOAllyksus>(yksus);
        tracedStatements().clear();
        const Ref<IBOList> list = q().GetToolepingud(2031, 6, u.get());
        ridu = list->GetCount();
        // The count is taken before anything is read from the contracts; the check after the loop
        // uses it to reveal loading on demand.
        const int laadimine = static_cast<int>(tracedStatements().size());
        // Reading what a contract list shows costs nothing more.
        for (int i = 0; i < list->GetCount(); ++i) {
            // Reads names through the contract's employee, unit and position. If one of them were
            // loaded only when asked for, the trace would grow here.
            const Ref<IBOTooleping> l = list->itemAs<IBOTooleping>(i);
            EXPECT_FALSE(l->GetTooline()->GetPerenimi().isEmpty());
            EXPECT_FALSE(l->GetAllyksys()->GetName().isEmpty());
            EXPECT_FALSE(l->GetAmet()->GetName().isEmpty());
        }
        EXPECT_EQ(static_cast<int>(tracedStatements().size()), laadimine) << tracedStatements().join(u'\n').toStdString();
        return laadimine;
    };
    int yks = 0, palju = 0;
    const int yheKulu = kulu(8000, yks);
    const int paljudeKulu = kulu(8010, palju);
    // The sizes are checked as well, since equal costs would mean little if both lists were empty
    // or alike.
    EXPECT_EQ(yks, 1);
    EXPECT_EQ(palju, 11);
    // One extra statement for each contract would cost 11 in the large unit against 1 in the small
    // one, so equality rules that out.
    EXPECT_EQ(paljudeKulu, yheKulu);
}

TEST_F(QuerysDb, AnalyticsGroupsHoldingEveryCodeComeInOneStatement)
{
    // Codes 7301..7303; groups A {1, 2}, B {1, 2, 3}, C {1}, D {2, 3}, E without codes.
    for (int k = 1; k <= 3; ++k)
        exec(QStringLiteral("INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (%1, 'Q Kood %2', 'K%2')").arg(7300 + k).arg(k));
    const struct {
        int id;
        const char* nimi;
        QList<int> koodid;
    } grupid[] = {{7311, "Q A", {1, 2}}, {7312, "Q B", {1, 2, 3}}, {7313, "Q C", {1}}, {7314, "Q D", {2, 3}}, {7315, "Q E", {}}};
    // Raised before each use, so the first group item gets ID 7321.
    int rida = 7320;
    for (const auto& g : grupid) {
        exec(QStringLiteral("INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (%1, '%2')").arg(g.id).arg(QLatin1String(g.nimi)));
        for (int k : g.koodid)
            exec(QStringLiteral("INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (%1, %2, %3)").arg(++rida).arg(g.id).arg(7300 + k));
    }
    // The first two cases hold the same codes in a different order and must find the same groups.
    // Codes 2 and 3 find B and D, as A lacks code 3 and C has neither. In the last case 7399 does
    // not exist, so B and D do not qualify although they hold 7303.
    const struct {
        QList<TBOID> koodid;
        QList<TBOID> grupid;
    } juhud[] = {
        {{7301, 7302}, {7311, 7312}},
        {{7302, 7301}, {7311, 7312}},
        {{7301}, {7311, 7312, 7313}},
        {{7302, 7303}, {7312, 7314}},
        {{7301, 7302, 7303}, {7312}},
        {{7303, 7399}, {}},
    };
    for (const auto& j : juhud) {
        // Cleared for each case, so that the count below belongs to one search.
        tracedStatements().clear();
        const Ref<IBOList> list = q().GetKoodidegaAnalGrupid(j.koodid);
        EXPECT_EQ(sorted(ids(list.get())), j.grupid) << j.koodid.size();
        // The groups' names come with the same statement.
        for (int i = 0; i < list->GetCount(); ++i)
            EXPECT_TRUE(list->itemAs<IBOAnalGrupp>(i)->GetName().startsWith(u'Q'));
        // Checked after the names have been read, so a later statement to fetch them would also be
        // counted.
        EXPECT_EQ(tracedStatements().size(), 1) << tracedStatements().join(u'\n').toStdString();
    }
    // Without codes the result is a null reference. "Holds every code" would otherwise be true of
    // every group.
    EXPECT_FALSE(q().GetKoodidegaAnalGrupid({}));
}

// The engine's search of the groups holding a set of codes finds exactly the groups of the chained join of
// the group editor's duplicate check (item rows of one group, one per code), over every set of up to four
// codes, codes repeated in the set, and a group that holds a code twice.
TEST_F(QuerysDb, AnalyticsGroupsHoldingEveryCodeAreThoseOfTheChainedJoin)
{
    for (int k = 1; k <= 4; ++k)
        exec(QStringLiteral("INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (%1, 'J Kood %2', 'J%2')").arg(7340 + k).arg(k));
    // The groups get IDs 7351 to 7358 in this order. Besides plain sets there are groups with a
    // code stored twice, {1, 1, 2} and {4, 4}, which would mislead a search that merely counted
    // matching rows, and one with no codes.
    const QList<QList<int>> grupid = {{1, 2}, {2, 1, 3}, {1, 1, 2}, {3}, {1, 2, 3, 4}, {}, {4, 4}, {2, 4}};
    int rida = 7360;
    for (int g = 0; g < grupid.size(); ++g) {
        exec(QStringLiteral("INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (%1, 'J Grupp %1')").arg(7351 + g));
        for (int k : grupid[g])
            exec(QStringLiteral("INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (%1, %2, %3)").arg(++rida).arg(7351 + g).arg(7340 + k));
    }
    // The join as the check writes it.
    const auto joinOf = [](const QList<TBOID>& koodid) {
        QString from = QStringLiteral("TAB_AnalGrItem AGI0");
        QString where = QStringLiteral("(AGI0.Kood = %1)").arg(koodid[0]);
        for (int i = 1; i < koodid.size(); ++i) {
            from += QStringLiteral(" JOIN TAB_AnalGrItem AGI%1 ON(AGI%1.Grupp = AGI%2.Grupp)").arg(i).arg(i - 1);
            where += QStringLiteral("AND(AGI%1.Kood = %2)").arg(i).arg(koodid[i]);
        }
        QList<TBOID> result;
        for (const QString& id : column(QStringLiteral("SELECT DISTINCT AGI0.Grupp FROM ") + from + QStringLiteral(" WHERE ") + where))
            result << id.toInt();
        return sorted(result);
    };
    QList<QList<TBOID>> sets;
    // The bits of mask choose the codes: mask 5 is binary 0101 and gives 7341 and 7343. From 1 to
    // 15 this covers each choice except the empty one.
    for (int mask = 1; mask < 16; ++mask) {
        QList<TBOID> set;
        for (int k = 1; k <= 4; ++k)
            if (mask & (1 << (k - 1)))
                set << 7340 + k;
        sets << set;
        // The same codes again, in reverse, because the order in which they are given must not
        // change the answer.
        std::reverse(set.begin(), set.end());
        sets << set;
    }
    // In the set {7341, 7341} both joined rows may be the same one, so a group holding the code
    // once matches. A search that compared its matches with the length of the given list would
    // miss it. 7399 is a code that does not exist.
    sets << QList<TBOID>{7341, 7341} << QList<TBOID>{7344, 7344, 7342} << QList<TBOID>{7343, 7399};
    int found = 0;
    for (const QList<TBOID>& set : sets) {
        const QList<TBOID> expected = joinOf(set);
        found += static_cast<int>(expected.size());
        EXPECT_EQ(sorted(ids(q().GetKoodidegaAnalGrupid(set).get())), expected) << set.size() << ' ' << set.first();
    }
    // Without this, two searches that found nothing would agree in every case. Codes 1, 2 and 3 on
    // their own already match 4, 5 and 3 groups, and each such set is tried twice, which makes 24.
    EXPECT_GT(found, 20);  // the sets do find groups
}

// The shifts that a new shift's same-times question names: by start minute and length, in name order, in a
// fixed number of statements (the IDs, the shifts, their kinds).
TEST_F(QuerysDb, ShiftsOfTheSameStartAndLengthByName)
{
    exec("INSERT INTO TAB_VahetuseLiik (UID, Nimi) VALUES (7302, 'V Samad ajad')");
    // The start is given both as clock text and in minutes, and the two must agree: 08:00 is 8 *
    // 60 = 480, 22:00 is 1320. The search goes by the minutes.
    const struct {
        int id;
        const char* nimi;
        const char* kell;
        int min, kestus;
    } vahetused[] = {{7331, "Q Päev B", "08:00", 480, 480}, {7332, "Q Päev A", "08:00", 480, 480},
                     {7333, "Q Lühem", "08:00", 480, 420},  {7334, "Q Hiljem", "09:00", 540, 480},
                     {7335, "Q Öine", "22:00", 1320, 480},  {7336, "Q Südaöö", "00:00", 0, 480}};
    for (const auto& v : vahetused)
        exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) "
                            "VALUES (%1, '%2', 'x', 'F', '%3', %4, %5, 7302)")
                 .arg(v.id)
                 .arg(QString::fromUtf8(v.nimi), QLatin1String(v.kell))
                 .arg(v.min)
                 .arg(v.kestus));
    // 480 with 480 finds A before B, although B was stored first. 420 separates a shorter shift
    // with the same start. Minute 0 is a real start, midnight, and must not be taken for a missing
    // value.
    const struct {
        quint16 algMinut, kestus;
        QStringList nimed;
    } cases[] = {
        {480, 480, {"Q Päev A", "Q Päev B"}},
        {480, 420, {"Q Lühem"}},
        {540, 480, {"Q Hiljem"}},
        {1320, 480, {"Q Öine"}},
        {0, 480, {"Q Südaöö"}},
        {600, 480, {}},
    };
    for (const auto& c : cases) {
        tracedStatements().clear();
        const Ref<IBOList> list = q().GetSamaAjagaVahetused(c.algMinut, c.kestus);
        // For the case without matches the search must still return a list, an empty one, because
        // qNimed() does not accept null.
        EXPECT_EQ(qNimed(list.get()), c.nimed) << c.algMinut << ' ' << c.kestus;
        // An upper limit and not an exact number, so a search that finds nothing may take fewer
        // statements.
        EXPECT_LE(tracedStatements().size(), 3) << tracedStatements().join(u'\n').toStdString();
    }
}
