/*
 * Exercises the objects that own others, namely units, departments, teams and projects, against a
 * test database, together with the period overlap rule used for their dates. Most tests build
 * objects through OPFService, save them, and compare the lists they answer for a month as IDs, or
 * read the written rows back with plain SQL. Order matters in the setup: an owner or contract is
 * saved before something refers to it by ID, and rows that the objects do not write themselves are
 * inserted by SQL in between. Validation results are compared as whole message lists, so an
 * additional or reordered message also fails a test.
 */
#include "domain/BOTeam.h"

#include "domain/PeopleFixture.h"
#include "opf/cBOList.h"
#include "schedule/POOSummad.h"

#include <QRegularExpression>

#include <vector>

using wextest::messageOf;
using wextest::validationMessages;

namespace {

class Owners : public wextest::PeopleDbTest {
protected:
    // A stored contract version of a new employee in the unit.
    static Ref<IBOTooleping> storedLeping(const QString& key, IBOAllyksus* a, TDateTime alates, TDateTime kuni = EmptyDate)
    {
        // The one key names both the employee and the amet, so contracts stored under different
        // keys can be told apart by an amet filter.
        Ref<IBOTooleping> l = leping(tooline(key), a, amet(key), alates, kuni);
        l->Save();
        return l;
    }

    // Keeps the list's order and its duplicates, so a comparison with the result also pins sorting
    // and shows an entry that is listed twice.
    static QList<TBOID> ids(IBOList* list)
    {
        QList<TBOID> result;
        for (int i = 0; i < list->GetCount(); ++i)
            result << list->GetItem(i)->GetID();
        return result;
    }

    // Returns the project unsaved. Callers save it before they use its ID, and save a parent
    // before the child that points at it.
    static Ref<IBOProjekt> projekt(const QString& name, TDateTime alates, TDateTime kuni = EmptyDate, IBOProjekt* ylem = nullptr)
    {
        Ref<IBOProjekt> p = OPFService->CreateNew<IBOProjekt>();
        p->SetName(name);
        p->SetAlates(alates);
        p->SetKuni(kuni);
        p->SetProjekt(ylem);
        return p;
    }
};

// --- periods

TEST_F(Owners, PeriodsOverlapOnASharedDayAndEmptyEndsStayOpen)
{
    // The first pair is the one period, the second pair the other. Both ends are inclusive: a
    // period up to 1 March meets one from 1 March, while one up to 28 February does not. An empty
    // start reaches back without limit and an empty end forward without limit.
    struct Case {
        TDateTime alates, kuni, algus, lopp;
        bool kattuvad;
    };
    const TDateTime e = EmptyDate;
    const Case cases[] = {
        {d(2009, 3, 31), e, d(2009, 3, 1), d(2009, 3, 31), true},           // starts on the other's last day
        {d(2009, 1, 1), d(2009, 3, 1), d(2009, 3, 1), d(2009, 3, 31), true},  // ends on the other's first day
        {d(2009, 1, 1), d(2009, 2, 28), d(2009, 3, 1), d(2009, 3, 31), false},
        {d(2009, 4, 1), e, d(2009, 3, 1), d(2009, 3, 31), false},
        {e, e, d(2009, 3, 1), d(2009, 3, 31), true},
        {d(2020, 1, 1), e, d(2009, 3, 1), e, true},                        // both open
        {d(2009, 1, 1), d(2009, 2, 28), d(2009, 3, 1), e, false},
        {d(2009, 4, 1), d(2009, 4, 30), e, d(2009, 3, 31), false},         // an empty start is the earliest
        {d(2009, 3, 1), d(2009, 3, 1), e, d(2009, 3, 1), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(perioodidKattuvad(c.alates, c.kuni, c.algus, c.lopp), c.kattuvad)
            << c.alates << ".." << c.kuni << " / " << c.algus << ".." << c.lopp;
        // The rule has to be symmetric, so each case is asked again with the two periods
        // exchanged.
        EXPECT_EQ(perioodidKattuvad(c.algus, c.lopp, c.alates, c.kuni), c.kattuvad) << "swapped";
    }
}

// --- units and their month plans

TEST_F(Owners, AUnitIsInUseInAMonthItTouches)
{
    struct Case {
        TDateTime alates, kuni;
        bool kasutuses;
    };
    const Case cases[] = {
        {EmptyDate, EmptyDate, true},
        {EmptyDate, d(2009, 3, 1), true},    // ends on the month's first day
        {d(2009, 3, 31), EmptyDate, true},   // starts on its last day
        {d(2009, 4, 1), EmptyDate, false},
        {EmptyDate, d(2009, 2, 28), false},
    };
    // One unsaved unit is reused for all cases. Both dates are set each time, since a date left
    // from the previous case would change the answer.
    Ref<IBOAllyksus> a = OPFService->CreateNew<IBOAllyksus>();
    for (const Case& c : cases) {
        a->SetAlates(c.alates);
        a->SetKuni(c.kuni);
        EXPECT_EQ(a->OnKasutuses(2009, 3), c.kasutuses) << c.alates << " .. " << c.kuni;
    }
    a->SetName(QStringLiteral("Üksus ühe päeva"));
    // Start and end on the same day make a valid period of one day: the unit is in use on 1 March
    // and no longer on 2 March.
    a->SetAlates(d(2009, 3, 1));
    a->SetKuni(d(2009, 3, 1));
    EXPECT_EQ(validationMessages(a), QStringList{});
    EXPECT_TRUE(a->OnKasutuses(d(2009, 3, 1)));
    EXPECT_FALSE(a->OnKasutuses(d(2009, 3, 2)));
    // The end now lies one day before the start, the smallest reversal that validation must
    // refuse.
    a->SetKuni(d(2009, 2, 28));
    EXPECT_EQ(validationMessages(a),
              QStringList{QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev (2009-03-01 .. 2009-02-28)")});
}

TEST_F(Owners, AUnitListsItsContractsAndThoseOfOthersThatWorkedInIt)
{
    Ref<IBOAllyksus> oma = allyksus(QStringLiteral("Oma"));
    Ref<IBOAllyksus> voor = allyksus(QStringLiteral("Võõras"));
    Ref<IBOTooleping> kodune = storedLeping(QStringLiteral("Kodune"), oma, d(2009, 1, 1));
    Ref<IBOTooleping> kylaline = storedLeping(QStringLiteral("Külaline"), voor, d(2009, 1, 1));
    storedLeping(QStringLiteral("Hiline"), oma, d(2009, 4, 1));
    // Gives a contract one planned day with shift 50 and, on it, an hour of work in the unit
    // "Oma", whichever unit the contract itself belongs to. The number serves as the UID of both
    // rows and links the work row to its day, so it must differ between calls.
    const auto item = [&](int uid, IBOTooleping* l, const char* kuupaev) {
        exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (%1, '%2', 50, %3)")
                 .arg(uid).arg(QString::fromLatin1(kuupaev)).arg(l->GetID()));
        exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Allyksus) "
                            "VALUES (%1, 0, 60, 8, %1, %2)").arg(uid).arg(oma->GetID()));
    };
    item(5100, kylaline, "2009-03-05");
    item(5101, kodune, "2009-03-06");

    // Only the unit's own contracts count here. The guest belongs to the other unit, and "Hiline"
    // starts on 1 April, one day after the month.
    EXPECT_EQ(ids(oma->GetToolepingud(2009, 3, nullptr)), QList<TBOID>{kodune->GetID()});
    // The guest comes in through the hour worked on 5 March, although the contract names the other
    // unit.
    EXPECT_EQ(ids(oma->GetToolKainud(2009, 3, nullptr)), (QList<TBOID>{kodune->GetID(), kylaline->GetID()}));
    // The guest has another amet, so the filter drops that contract even though it worked in the
    // unit.
    EXPECT_EQ(ids(oma->GetToolKainud(2009, 3, kodune->GetAmet())), QList<TBOID>{kodune->GetID()});
    EXPECT_EQ(ids(oma->GetToolised(2009, 3)), QList<TBOID>{kodune->GetTooline()->GetID()});
    // The third argument counts days back from the month's end: 31 - 30 = 1, so the range starts
    // on 1 March and takes in the work of the 5th and 6th. Shift 50 was used on both days but is
    // listed once. An empty set of kinds means no restriction by kind.
    EXPECT_EQ(ids(oma->GetVahetusedKasutusel(2009, 3, 30, {})), QList<TBOID>{50});
    EXPECT_EQ(ids(oma->GetVahetusedKasutusel(2009, 3, 30, {vhlPuhkus})), QList<TBOID>{});
    EXPECT_EQ(ids(oma->GetVahetusedKasutusel(2009, 3, 30, {vhlPuhkus, vhlTegevustest})), QList<TBOID>{50});
    EXPECT_EQ(ids(oma->GetVahetusedKasutusel(2009, 3, 10, {})), QList<TBOID>{});  // 21..31 March only

    // A contract that belongs to the unit and that the procedure also names is listed twice.
    exec(QStringLiteral("INSERT INTO TAB_TLExAY (UID, Tooleping, Allyksus, Koormus, Alates, Kuni) "
                        "VALUES (5102, %1, %2, 0.5, '2009-03-01', '2009-03-31')").arg(kylaline->GetID()).arg(oma->GetID()));
    // The guest is now reachable in two ways, by the hour worked on 5 March and by the TAB_TLExAY
    // row that covers March. The results are not merged, so code that sums or counts over this
    // list must expect the same contract more than once.
    EXPECT_EQ(ids(oma->GetToolKainud(2009, 3, nullptr)),
              (QList<TBOID>{kodune->GetID(), kylaline->GetID(), kylaline->GetID()}));
}

TEST_F(Owners, AMonthPlanChecksItsMonthAndIsOnePerUnitAndMonth)
{
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("Plaan"));
    Ref<IBOAllyksuseKuuPlaan> p = OPFService->CreateNew<IBOAllyksuseKuuPlaan>();
    EXPECT_EQ(validationMessages(p),
              (QStringList{QStringLiteral("\"Aasta\" ei tohi olla väärtustamata"), QStringLiteral("\"Kuu\" ei tohi olla väärtustamata"),
                           QStringLiteral("\"Allyksus\" ei tohi olla väärtustamata"),
                           QStringLiteral("\"TooHPlan\" ei tohi olla väärtustamata")}));
    // Year 2100 and month 12 are the last accepted values, so this plan shows that both upper
    // limits are inclusive.
    p->SetAllyksus(a);
    p->SetAasta(2100);
    p->SetKuu(12);
    p->SetTooHPlan(9600);
    EXPECT_EQ(validationMessages(p), QStringList{});
    p->Save();
    EXPECT_EQ(p->Description(), QStringLiteral("Üksus Plaan, 2100 detsember"));

    // One past each limit, 2101 and 13. Both messages are expected together, so validation does
    // not stop at the first wrong field.
    Ref<IBOAllyksuseKuuPlaan> teine = OPFService->CreateNew<IBOAllyksuseKuuPlaan>();
    teine->SetAllyksus(a);
    teine->SetAasta(2101);
    teine->SetKuu(13);
    teine->SetTooHPlan(1);
    EXPECT_EQ(validationMessages(teine), (QStringList{QStringLiteral("Aasta peab olema vahemikus 2000 .. 2100"),
                                                      QStringLiteral("Kuu peab olema vahemikus 1 .. 12")}));
    // An invalid month has no norm: no full-time equivalents and nothing to compute.
    EXPECT_EQ(teine->GetFTEPlan(), 0.0);
    EXPECT_EQ(teine->GetFTEReal(), 0.0);
    // Moves the second plan into the month the first one already occupies. The clash is found only
    // because the first plan was saved above. The message is about unit, year and month together.
    teine->SetAasta(2100);
    teine->SetKuu(12);
    EXPECT_EQ(validationMessages(teine), QStringList{QStringLiteral("Allüksuse selle kuu plaan on juba andmebaasis olemas!")});

    EXPECT_EQ(ids(a->GetKuudePlaanid()), QList<TBOID>{p->GetID()});
    EXPECT_EQ(p->GetTooHReal(), 0);  // nothing planned in the unit's month
    // A value that has been set is answered as it is, in place of the zero found for the empty
    // month.
    p->SetTooHReal(600);
    EXPECT_EQ(p->GetTooHReal(), 600);
}

// --- departments and teams

TEST_F(Owners, ADepartmentListsOnlyTheContractsThatNameIt)
{
    Ref<IBOOsakond> o = OPFService->CreateNew<IBOOsakond>();
    o->SetName(QStringLiteral("Jaoskond 1"));
    o->Save();
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("Jaosk"));
    // Both contracts belong to the same unit and period and differ in the department, so the lists
    // below can only be told apart by that.
    Ref<IBOTooleping> sees = leping(tooline(QStringLiteral("JaoskSees")), a, amet(QStringLiteral("JaoskSees")), d(2009, 1, 1));
    sees->SetOsakond(o);
    sees->Save();
    storedLeping(QStringLiteral("JaoskValjas"), a, d(2009, 1, 1));
    EXPECT_EQ(ids(o->GetToolepingud(2009, 3, nullptr)), QList<TBOID>{sees->GetID()});
    // December 2008 lies before the contract's start, so naming the department is not enough: the
    // contract must also be valid in the month.
    EXPECT_EQ(ids(o->GetToolepingud(2008, 12, nullptr)), QList<TBOID>{});
    EXPECT_EQ(ids(o->GetToolepingud(2009, 3, amet(QStringLiteral("JaoskMuu")))), QList<TBOID>{});
}

TEST_F(Owners, MembershipCountsInTheMonthsItOverlaps)
{
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("Brig"));
    Ref<IBOTooleping> l = storedLeping(QStringLiteral("Brig"), a, d(2009, 1, 1));
    // Neither the team nor the member is saved in this test. The answers come from the member list
    // held in memory, which is why changing the dates of m is enough to change them.
    Ref<IBOTeam> team = OPFService->CreateNew<IBOTeam>();
    Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
    m->SetTooleping(l);
    m->SetTeam(team);
    team->GetTeamMembers()->AddTeamMember(m);

    // The two expectations differ on purpose at the month's edges. Touching the month on a single
    // day is enough for the contract to be listed, but not for it to be a member of that month: a
    // membership ending on 1 March or starting on 31 March is listed in March, yet IsMember
    // answers false.
    struct Case {
        TDateTime alates, kuni;
        quint16 kuu;
        bool listis, liige;
    };
    const Case cases[] = {
        {d(2009, 3, 1), EmptyDate, 3, true, true},
        {d(2009, 3, 1), EmptyDate, 7, true, true},
        {d(2009, 3, 1), EmptyDate, 2, false, false},
        {d(2009, 2, 1), d(2009, 3, 1), 3, true, false},   // ends on the first day
        {d(2009, 3, 31), EmptyDate, 3, true, false},      // starts on the last day
    };
    for (const Case& c : cases) {
        m->SetAlates(c.alates);
        m->SetKuni(c.kuni);
        EXPECT_EQ(team->GetToolepingud(2009, c.kuu, nullptr)->GetCount(), c.listis ? 1 : 0) << c.alates << " " << c.kuu;
        EXPECT_EQ(team->IsMember(l, quint16(2009), c.kuu), c.liige) << c.alates << " " << c.kuu;
    }
    // Asked about a day instead of a month, membership includes both ends, so a one-day period
    // holds on that day and not on the next.
    m->SetAlates(d(2009, 3, 1));
    m->SetKuni(d(2009, 3, 1));
    EXPECT_TRUE(team->IsMember(l, d(2009, 3, 1)));
    EXPECT_FALSE(team->IsMember(l, d(2009, 3, 2)));
    EXPECT_EQ(validationMessages(m), QStringList{});
    m->SetKuni(d(2009, 2, 28));
    EXPECT_EQ(validationMessages(m), QStringList{QStringLiteral("Alguskuupäev ei saa olla hilisem kui lõppkuupäev!")});
    EXPECT_EQ(team->GetToolepingud(2009, 3, amet(QStringLiteral("BrigMuu")))->GetCount(), 0);
}

TEST_F(Owners, ATeamIsStoredWithItsMembersInOneTransaction)
{
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("Salv"));
    Ref<IBOTooleping> l1 = storedLeping(QStringLiteral("Salv1"), a, d(2009, 1, 1));
    Ref<IBOTooleping> l2 = storedLeping(QStringLiteral("Salv2"), a, d(2009, 1, 1));
    Ref<IBOTeam> team = OPFService->CreateNew<IBOTeam>();
    team->SetName(QStringLiteral("Brigaad Salv"));
    // The name is set but the boss is not, and a team cannot do without one. An empty member list
    // brings no message of its own.
    EXPECT_EQ(validationMessages(team), QStringList{QStringLiteral("\"Boss\" ei tohi olla väärtustamata")});
    team->SetBoss(l1);
    for (IBOTooleping* l : {l1.get(), l2.get()}) {
        Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
        m->SetTooleping(l);
        m->SetAlates(d(2009, 2, 1));
        team->GetTeamMembers()->AddTeamMember(m);
    }
    // Adds the very object the list already holds. The list refuses it at once, before a save is
    // involved.
    EXPECT_TRUE(messageOf<EBOError>([&] { team->GetTeamMembers()->AddTeamMember(supports<IBOTeamMember>(
                                              team->GetTeamMembers()->GetItem(0))); })
                    .contains(QStringLiteral("See objekt on juba nimekirjas!")));
    team->Save();
    const QString members = QStringLiteral("SELECT Tooleping FROM TAB_TeamMembers WHERE Team = %1 ORDER BY Tooleping");
    EXPECT_EQ(column(members.arg(team->GetID())), (QStringList{QString::number(l1->GetID()), QString::number(l2->GetID())}));
    EXPECT_EQ(team->GetMemberCount(), 2);
    // A member read back knows its team, so that it validates on its own.
    const Ref<IBOTeamMember> loetud = supports<IBOTeamMember>(team->GetTeamMembers()->GetItem(0));
    ASSERT_TRUE(loetud->GetTeam());
    EXPECT_EQ(loetud->GetTeam()->GetID(), team->GetID());
    EXPECT_EQ(validationMessages(loetud), QStringList{});

    // Removing one and adding a member whose contract is gone fails as a whole: the removed one stays.
    const Ref<ITeamMembers> list = team->GetTeamMembers();
    // Removing a member changes only the list in memory; its row goes when the team is saved.
    list->DelTeamMember(supports<IBOTeamMember>(list->GetItem(0)));
    exec("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (5200, 'Kadunud', 'Töötaja')");
    exec("INSERT INTO TAB_Tooleping (UID, Tooline, Alates) VALUES (5201, 5200, '2009-01-01')");
    Ref<IBOTeamMember> kadunud = OPFService->CreateNew<IBOTeamMember>();
    // The contract is loaded while its row exists and the row is deleted afterwards. The object in
    // memory then carries an ID, 5201, that the database no longer knows, which makes the write of
    // this member fail.
    kadunud->SetTooleping(OPFService->Get<IBOTooleping>(5201));
    kadunud->SetAlates(d(2009, 2, 1));
    exec("DELETE FROM TAB_Tooleping WHERE UID = 5201");
    list->AddTeamMember(kadunud);
    EXPECT_THROW(team->Save(), EBOMngrError);
    // Still two rows: the delete of the removed member belonged to the same transaction as the
    // failed insert and was undone with it.
    EXPECT_EQ(column(members.arg(team->GetID())).size(), 2);

    // Taking out the member that could not be stored is all the repair needed. The earlier removal
    // is still pending in the list, so the next save carries it out and one row remains.
    list->DelTeamMember(kadunud);
    team->Save();
    EXPECT_EQ(column(members.arg(team->GetID())).size(), 1);

    // A member of no list of this team.
    Ref<IBOTeamMember> voeras = OPFService->CreateNew<IBOTeamMember>();
    // Deleting and editing share one signature, so both are called through a member pointer. Each
    // must refuse a member the list does not hold, and the count below shows that the list was
    // left as it was.
    for (auto change : {&ITeamMembers::DelTeamMember, &ITeamMembers::EdiTeamMember})
        EXPECT_TRUE(messageOf<EBOError>([&] { (list.get()->*change)(voeras); }).startsWith(QStringLiteral("Antud objekt ei ole nimekirjas!")));
    EXPECT_EQ(list->GetCount(), 1);
}

// A member the database refuses after a good one was written: the team and its members keep the IDs they had,
// and once the member is mended the same objects save, new and stored alike. (Members are written from the
// last.)
TEST_F(Owners, AfterARefusedSaveTheTeamAndItsMembersSaveOnceMended)
{
    // From here on the database refuses a row of TAB_TeamMembers whose start is 9 September 1999,
    // with the given message. The failure therefore comes in the middle of a save, from the
    // database, and not from validation.
    const RefusedRows keeld(QStringLiteral("TAB_TeamMembers"), QStringLiteral("NEW.Alates = '1999-09-09'"),
                            QStringLiteral("Keelatud liige"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("Parandatav"));
    // Adds a new member to the team and also returns it, so that the test can look at the same
    // object after a failed save. The contract starts on 1 January 1999, before the refused date.
    const auto liige = [&](IBOTeam* team, const QString& key, TDateTime alates) {
        Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
        m->SetTooleping(storedLeping(key, a, d(1999, 1, 1)));
        m->SetAlates(alates);
        team->GetTeamMembers()->AddTeamMember(m);
        return m;
    };
    const Ref<IBOTeam> team = OPFService->CreateNew<IBOTeam>();
    team->SetName(QStringLiteral("Brigaad Parandatav"));
    // The bad member is added first and the good one second. As writing starts from the last, the
    // good row goes in before the bad one is refused. In the other order no member would have been
    // written, and the checks on the good member would prove nothing.
    const Ref<IBOTeamMember> halb = liige(team, QStringLiteral("Parandatav1"), d(1999, 9, 9));
    const Ref<IBOTeamMember> hea = liige(team, QStringLiteral("Parandatav2"), d(2009, 2, 1));
    team->SetBoss(hea->GetTooleping());
    EXPECT_TRUE(messageOf<EAppError>([&] { team->Save(); }).contains(QStringLiteral("Keelatud liige")));
    // An ID of 0 means not stored. Had the team or the good member kept the ID or state from the
    // undone insert, the next save would treat them as stored, and their rows would be missing.
    EXPECT_EQ(team->GetID(), 0);
    EXPECT_EQ(hea->GetID(), 0);
    EXPECT_EQ(hea->GetState(), boNew);
    EXPECT_EQ(halb->GetID(), 0);
    // Only the date is mended. The same objects are saved again, without adding them to the team a
    // second time.
    halb->SetAlates(d(2009, 3, 1));
    ASSERT_NO_THROW(team->Save());
    ASSERT_NE(team->GetID(), 0);
    const QString liikmed = QStringLiteral("SELECT Alates FROM TAB_TeamMembers WHERE Team = %1 ORDER BY Alates").arg(team->GetID());
    EXPECT_EQ(column(liikmed), (QStringList{QStringLiteral("2009-02-01"), QStringLiteral("2009-03-01")}));

    // Stored: the first member changed so that the database refuses it, after a new good member was written.
    const Ref<ITeamMembers> list = team->GetTeamMembers();
    const Ref<IBOTeamMember> muudetud = supports<IBOTeamMember>(list->GetItem(0));
    const TBOID muudetudId = muudetud->GetID();
    // Which of the two members comes first in the list is not assumed. Its own start date is
    // remembered, so that it can be put back below.
    const QDate vanaAlgus = toQDate(muudetud->GetAlates());
    muudetud->SetAlates(d(1999, 9, 9));
    // Hands the changed member back to the list as edited, so that the team's save writes it.
    list->EdiTeamMember(muudetud);
    // Added at the end of the list and so written first. Its insert succeeds before the changed
    // member is refused, and has to be undone in the object as well as in the table.
    const Ref<IBOTeamMember> uus = liige(team, QStringLiteral("Parandatav3"), d(2009, 4, 1));
    EXPECT_TRUE(messageOf<EAppError>([&] { team->Save(); }).contains(QStringLiteral("Keelatud liige")));
    // A member that was stored before the failed save keeps its ID, while the new one goes back to
    // 0 and boNew.
    EXPECT_EQ(muudetud->GetID(), muudetudId);
    EXPECT_EQ(uus->GetID(), 0);
    EXPECT_EQ(uus->GetState(), boNew);
    EXPECT_EQ(column(liikmed), (QStringList{QStringLiteral("2009-02-01"), QStringLiteral("2009-03-01")}));
    // Putting the old date back is enough. The edit is still pending, so the member is not passed
    // to EdiTeamMember again, and the new member is written in the same save.
    muudetud->SetAlates(d(vanaAlgus.year(), vanaAlgus.month(), vanaAlgus.day()));
    ASSERT_NO_THROW(team->Save());
    EXPECT_EQ(column(liikmed), (QStringList{QStringLiteral("2009-02-01"), QStringLiteral("2009-03-01"), QStringLiteral("2009-04-01")}));
}

TEST_F(Owners, RemovingAMemberOfAStoredTeamRemovesItsRow)
{
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("Eemalda"));
    const Ref<IBOTeam> team = OPFService->CreateNew<IBOTeam>();
    team->SetName(QStringLiteral("Brigaad Eemalda"));
    std::vector<Ref<IBOTooleping>> lepingud;
    for (const QString& key : {QStringLiteral("Eemalda1"), QStringLiteral("Eemalda2")}) {
        lepingud.push_back(storedLeping(key, a, d(2009, 1, 1)));
        const Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
        m->SetTooleping(lepingud.back());
        m->SetAlates(d(2009, 2, 1));
        team->GetTeamMembers()->AddTeamMember(m);
    }
    const Ref<IBOTooleping> l1 = lepingud[0], l2 = lepingud[1];
    team->SetBoss(l1);
    team->Save();
    const QString members = QStringLiteral("SELECT Tooleping FROM TAB_TeamMembers WHERE Team = %1 ORDER BY Tooleping").arg(team->GetID());
    ASSERT_EQ(column(members), (QStringList{QString::number(l1->GetID()), QString::number(l2->GetID())}));

    // The team is fetched by its ID and the member is removed from the fetched object's list, not
    // from the list the test filled itself.
    const Ref<IBOTeam> loetud = OPFService->Get<IBOTeam>(team->GetID());
    const Ref<ITeamMembers> list = loetud->GetTeamMembers();
    // The member is found by its contract, so the test does not depend on the list's order. The
    // loop ends right after the removal, because the positions and the count have changed by then.
    for (int i = 0; i < list->GetCount(); ++i)
        if (const Ref<IBOTeamMember> m = supports<IBOTeamMember>(list->GetItem(i)); m->GetTooleping()->GetID() == l1->GetID()) {
            list->DelTeamMember(m);
            break;
        }
    loetud->Save();
    // The removed contract is also the team's boss. Being boss does not keep its membership row.
    EXPECT_EQ(column(members), QStringList{QString::number(l2->GetID())});
}

// A member points back at its team without holding it: a team nobody holds goes although its members are
// still held, and they then answer no team. A stored member read on its own still finds its team and
// saves with its ID.
TEST_F(Owners, AMemberDoesNotKeepItsTeamAlive)
{
    Ref<IBOTeam> team = OPFService->CreateNew<IBOTeam>();
    team->SetName(QStringLiteral("Brigaad Lahti"));
    // The list gets a reference of its own, so that it outlives the team. If the list or the
    // member held the team in turn, the references would form a circle and the team would never be
    // released.
    const Ref<ITeamMembers> members = team->GetTeamMembers();
    Ref<IBOTeamMember> member = OPFService->CreateNew<IBOTeamMember>();
    member->SetTeam(team);
    members->AddTeamMember(member);
    EXPECT_EQ(member->GetTeam().get(), team.get());
    // Drops the last reference to the team. The list and the member are still held, and both must
    // now answer no team instead of pointing at a destroyed object.
    team.reset();
    // The owner is looked up on the concrete list class, so the cast has to succeed before it can
    // be checked.
    auto* owned = dynamic_cast<TOwnedList*>(members.get());
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->owner(), nullptr);
    EXPECT_FALSE(member->GetTeam());

    Ref<IBOAllyksus> a = allyksus(QStringLiteral("Lahti"));
    Ref<IBOTooleping> l = storedLeping(QStringLiteral("Lahti1"), a, d(2009, 1, 1));
    Ref<IBOTeam> stored = OPFService->CreateNew<IBOTeam>();
    stored->SetName(QStringLiteral("Brigaad Koos"));
    stored->SetBoss(l);
    Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
    m->SetTeam(stored);
    m->SetTooleping(l);
    m->SetAlates(d(2009, 2, 1));
    stored->GetTeamMembers()->AddTeamMember(m);
    stored->Save();
    const TBOID teamId = stored->GetID();
    const TBOID memberId = scalar(QStringLiteral("SELECT UID FROM TAB_TeamMembers WHERE Team = %1").arg(teamId)).toInt();
    // The test lets go of both the team and the member, so the member read next has to find its
    // team through the stored ID.
    stored.reset();
    m.reset();
    const Ref<IBOTeamMember> loetud = OPFService->Get<IBOTeamMember>(memberId);
    ASSERT_TRUE(loetud->GetTeam());
    EXPECT_EQ(loetud->GetTeam()->GetName(), QStringLiteral("Brigaad Koos"));
    loetud->SetKuni(d(2009, 12, 31));
    loetud->Save();
    // A member saved on its own, outside its team's save, must write the same team ID back and not
    // an empty one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Team FROM TAB_TeamMembers WHERE UID = %1").arg(memberId)), QString::number(teamId));
}

// --- projects

TEST_F(Owners, ASubProjectLiesInsideItsParentsPeriod)
{
    Ref<IBOProjekt> ylem = projekt(QStringLiteral("Ülem"), d(2009, 3, 1), d(2009, 12, 31));
    ylem->Save();
    // Starts one day before the parent, whose period is 1 March to 31 December 2009, while the end
    // lies inside it. Only the start is reported.
    Ref<IBOProjekt> alam = projekt(QStringLiteral("Alam"), d(2009, 2, 28), d(2009, 6, 30), ylem);
    EXPECT_EQ(validationMessages(alam), QStringList{QStringLiteral("Alamprojekti alguskuupäev ei saa olla varasem kui 01.03.2009")});
    // The parent's first day is allowed. Now the end is the single fault, one day after the
    // parent's last.
    alam->SetAlates(d(2009, 3, 1));
    alam->SetKuni(d(2010, 1, 1));
    EXPECT_EQ(validationMessages(alam), QStringList{QStringLiteral("Alamprojekti lõppkuupäev ei saa olla hilisem kui 31.12.2009")});
    // An empty end would reach past the parent's fixed end, so it becomes mandatory here. Under a
    // parent that is itself open-ended, a sub-project may stay open, as the tree test below does.
    alam->SetKuni(EmptyDate);
    EXPECT_EQ(validationMessages(alam), QStringList{QStringLiteral("\"Kuni\" ei tohi olla väärtustamata")});
    alam->SetKuni(d(2009, 12, 31));
    EXPECT_EQ(validationMessages(alam), QStringList{});
    alam->Save();

    EXPECT_EQ(ids(ylem->GetAlamprojektid()), QList<TBOID>{alam->GetID()});
    EXPECT_EQ(alam->GetRootProjekt()->GetID(), ylem->GetID());
    // The question runs from the child to the parent, and a project is not a sub-project of
    // itself.
    EXPECT_TRUE(alam->OnAlamprojektiks(ylem));
    EXPECT_FALSE(ylem->OnAlamprojektiks(alam));
    EXPECT_FALSE(alam->OnAlamprojektiks(alam));
    EXPECT_TRUE(alam->OnSamaProjektiOsa(ylem));
    EXPECT_TRUE(alam->OnAktiivne(d(2009, 12, 31)));
    EXPECT_FALSE(alam->OnAktiivne(d(2010, 1, 1)));

    // Saving another sub-project makes the parent read its list again.
    Ref<IBOProjekt> teine = projekt(QStringLiteral("Alam 2"), d(2009, 4, 1), d(2009, 5, 1), ylem);
    teine->Save();
    EXPECT_EQ(supports<IBOTreeNode>(ylem)->GetChildCount(), 2);

    // As an owned object a project's owner is its parent; an owner that is no project clears it.
    const Ref<IOwnedBO> owned = supports<IOwnedBO>(teine);
    EXPECT_EQ(owned->GetOwner()->GetID(), ylem->GetID());
    owned->SetOwner(allyksus(QStringLiteral("Pole projekt")));
    EXPECT_FALSE(teine->GetProjekt());
}

TEST_F(Owners, TheTreeHoldsEachProjectOnceUnderItsParents)
{
    Ref<IBOProjekt> ylem = projekt(QStringLiteral("Puu ülem"), d(2009, 1, 1));
    ylem->Save();
    Ref<IBOProjekt> alam = projekt(QStringLiteral("Puu alam"), d(2009, 1, 1), EmptyDate, ylem);
    alam->Save();
    Ref<IBOProjekt> muu = projekt(QStringLiteral("Puu muu"), d(2009, 1, 1));
    muu->Save();

    // The child is added before its parent, so the tree cannot rely on the order of the list. The
    // third project is stored but left out, and the tree must not find it.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOProjekt::iid(), true);
    list->Add(alam.get());
    list->Add(ylem.get());
    Ref<TProjektiPuu> puu = makeRef<TProjektiPuu>(list.get());
    // One entry at the top, not two: the child appears only under its parent, although the list
    // holds both side by side.
    ASSERT_EQ(puu->GetCount(), 1);
    EXPECT_EQ(puu->GetChild(0)->GetProjekt()->GetID(), ylem->GetID());
    ASSERT_EQ(puu->GetChild(0)->GetCount(), 1);
    EXPECT_EQ(puu->GetChild(0)->GetChild(0)->GetProjekt()->GetID(), alam->GetID());
    EXPECT_EQ(puu->GetRowsNeeded(), 2);
    // Compares the addresses of the items: the lookup answers the item that is in the tree, not a
    // new one for the same project.
    EXPECT_EQ(puu->GetProjektiItem(ylem).get(), puu->GetChild(0).get());
    EXPECT_EQ(puu->GetProjektiItem(alam).get(), puu->GetChild(0)->GetChild(0).get());
    EXPECT_FALSE(puu->GetProjektiItem(muu));
    EXPECT_EQ(messageOf<EBOError>([&] { puu->GetChild(1); }), QStringLiteral("List index out of bounds: 1"));

    // Children first: the parent's callback sees its children counted.
    struct Loendur {
        QList<TBOID> jarjekord;
    } loendur;
    // The callback captures nothing and gets its collector through the user pointer, which must
    // stay valid until ForEach returns. An item without a project is passed over.
    puu->ForEach(0, [](void* user, IProjektiPuuItem* item, int) {
        if (const Ref<IBOProjekt> p = item->GetProjekt())
            static_cast<Loendur*>(user)->jarjekord << p->GetID();
        return 0;
    }, &loendur);
    EXPECT_EQ(loendur.jarjekord, (QList<TBOID>{alam->GetID(), ylem->GetID()}));
}

TEST_F(Owners, AProjectsContractsAndTeamsOfAMonth)
{
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("Prj"));
    Ref<IBOProjekt> p = projekt(QStringLiteral("Prj kuu"), d(2009, 1, 1));
    p->Save();
    Ref<IBOProjekt> teine = projekt(QStringLiteral("Prj teine"), d(2009, 1, 1));
    teine->Save();
    // This contract names the project itself and has no planned work, while the next two are tied
    // to projects only through work rows.
    Ref<IBOTooleping> oma = leping(tooline(QStringLiteral("PrjOma")), a, amet(QStringLiteral("PrjOma")), d(2009, 1, 1));
    oma->SetProjekt(p);
    oma->Save();
    Ref<IBOTooleping> tegevusega = storedLeping(QStringLiteral("PrjTeg"), a, d(2009, 1, 1));
    Ref<IBOTooleping> teiseKuuga = storedLeping(QStringLiteral("PrjTeine"), a, d(2009, 1, 1));
    const auto item = [&](int uid, IBOTooleping* l, const char* kuupaev, IBOProjekt* proj) {
        exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (%1, '%2', 50, %3)")
                 .arg(uid).arg(QString::fromLatin1(kuupaev)).arg(l->GetID()));
        // Two work rows of 60 minutes per day, so each call adds 120 minutes. UID 5300 gives the
        // rows 53000, starting at minute 0, and 53001, starting at minute 60. A contract found
        // once per work row would show up twice in the lists below.
        for (int k = 0; k < 2; ++k)
            exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Projekt) "
                                "VALUES (%1, %2, 60, 8, %3, %4)").arg(uid * 10 + k).arg(k * 60).arg(uid).arg(proj->GetID()));
    };
    item(5300, tegevusega, "2009-03-05", p);
    // This contract works for the first project only in April, and in March for the other one, so
    // it must be missing from the first project's March list.
    item(5301, teiseKuuga, "2009-04-05", p);
    item(5302, teiseKuuga, "2009-03-06", teine);

    QList<TBOID> found = ids(p->GetToolepingud(2009, 3, nullptr));
    // The order of this list is not part of what is tested, so the IDs are sorted before they are
    // compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (QList<TBOID>{oma->GetID(), tegevusega->GetID()}));
    // The narrower list: only contracts that name the project, without those that merely worked
    // for it.
    EXPECT_EQ(ids(p->GetProjektiToolepingud(2009, 3)), QList<TBOID>{oma->GetID()});

    // Teams: the project's own only, each once.
    const auto team = [&](const QString& name, IBOTooleping* l) {
        Ref<IBOTeam> t = OPFService->CreateNew<IBOTeam>();
        t->SetName(name);
        t->SetBoss(l);
        Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
        m->SetTooleping(l);
        m->SetAlates(d(2009, 1, 1));
        t->GetTeamMembers()->AddTeamMember(m);
        t->Save();
        return t;
    };
    Ref<IBOTeam> t1 = team(QStringLiteral("Prj brigaad B"), tegevusega);
    Ref<IBOTeam> t2 = team(QStringLiteral("Prj brigaad A"), teiseKuuga);
    // Nothing links a team to a project directly here. The first team is found because its member
    // worked for the project in March; the second team's member did so only in April.
    EXPECT_EQ(ids(p->GetTeamid(2009, 3)), QList<TBOID>{t1->GetID()});
    EXPECT_EQ(ids(teine->GetTeamid(2009, 3)), QList<TBOID>{t2->GetID()});
    // The team filter also drops the contract that names the project, since it is a member of
    // neither team.
    EXPECT_EQ(ids(p->GetToolepingud(2009, 3, t1)), QList<TBOID>{tegevusega->GetID()});
    EXPECT_EQ(ids(p->GetToolepingud(2009, 3, t2)), QList<TBOID>{});

    // The project's minutes of the month over its contracts; the sub-projects' minutes, down the whole tree,
    // once each when asked for.
    Ref<IBOProjekt> lapselaps = projekt(QStringLiteral("Prj lapselaps"), d(2009, 1, 1));
    lapselaps->SetProjekt(teine);
    lapselaps->Save();
    item(5303, tegevusega, "2009-03-09", lapselaps);
    // The other project is not yet below this one, so asking for sub-projects adds nothing to the
    // 120 minutes of 5 March.
    EXPECT_EQ(p->GetTootunnid(2009, 3, true)->GetKokku(), 120);
    teine->SetProjekt(p);
    teine->Save();
    EXPECT_EQ(p->GetTootunnid(2009, 3, false)->GetKokku(), 120);
    // 120 of its own, 120 of the sub-project on 6 March and 120 of the grandchild on 9 March make
    // 360. Counted from the middle project, the last two make 240. The April work stays out.
    EXPECT_EQ(p->GetTootunnid(2009, 3, true)->GetKokku(), 360);
    EXPECT_EQ(teine->GetTootunnid(2009, 3, true)->GetKokku(), 240);
    EXPECT_EQ(p->GetTootunnid(2009, 3, true)->GetFilterBO()->GetID(), p->GetID());
}

TEST_F(Owners, TeamsOfAMonthComeFromTheirMemberships)
{
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("Tiim"));
    auto team = [&](const QString& nimi, const QList<std::pair<TDateTime, TDateTime>>& liikmed) {
        Ref<IBOTeam> t = OPFService->CreateNew<IBOTeam>();
        t->SetName(nimi);
        // The boss has a separate contract that is not added as a member, so a team without
        // members can still be saved and the boss brings no membership period.
        t->SetBoss(storedLeping(nimi + QStringLiteral(" juht"), a, d(2009, 1, 1)));
        int n = 0;
        for (const auto& [alates, kuni] : liikmed) {
            Ref<IBOTooleping> l = storedLeping(nimi + QString::number(++n), a, d(2009, 1, 1));
            Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
            m->SetTooleping(l);
            m->SetTeam(t);
            m->SetAlates(alates);
            m->SetKuni(kuni);
            t->GetTeamMembers()->AddTeamMember(m);
        }
        t->Save();
        return t->GetID();
    };
    // A gap from mid-June to August, then open-ended; the other team only in March.
    const TBOID b = team(QStringLiteral("Tiim B"), {{d(2009, 1, 1), d(2009, 6, 15)}, {d(2009, 6, 1), d(2009, 6, 15)},
                                                    {d(2009, 9, 1), EmptyDate}});
    const TBOID aab = team(QStringLiteral("Tiim A"), {{d(2009, 3, 1), d(2009, 3, 31)}});
    // Has a boss but no members, so it must not appear in any of the months asked for below.
    team(QStringLiteral("Tiim C"), {});

    // The view gives one row per membership, without joining overlapping periods or dropping
    // repeated teams. That is left to whoever reads it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Alates, Kuni FROM VIEW_Tiimid WHERE UID IN (%1, %2) ORDER BY Nimi, Alates")
                       .arg(b)
                       .arg(aab)),
              (QStringList{"Tiim A|2009-03-01|2009-03-31", "Tiim B|2009-01-01|2009-06-15", "Tiim B|2009-06-01|2009-06-15",
                           "Tiim B|2009-09-01|<NULL>"}));
    // The teams active in a month, once each and by name, as the query catalogue reads them.
    auto aktiivsed = [&](int kuu) {
        Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(IBOTeam::iid(), QStringLiteral("VIEW_Tiimid"), QStringLiteral("UID"));
        // Asks for memberships that overlap the month from its first to its last day, so June is 1
        // to 30 June.
        list->Load(OPFFilterBuilder->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), d(2009, kuu, 1),
                                                 d(2009, kuu, daysInMonth(2009, kuu))),
                   QStringLiteral("Nimi"), true);
        QStringList nimed;
        // Keeps only names with this test's prefix, so that other teams in the database do not
        // disturb the comparison.
        for (int i = 0; i < list->GetCount(); ++i)
            if (const QString nimi = list->itemAs<IBOTeam>(i)->GetName(); nimi.startsWith(QStringLiteral("Tiim ")))
                nimed << nimi;
        return nimed;
    };
    EXPECT_EQ(aktiivsed(3), (QStringList{"Tiim A", "Tiim B"}));
    // Two memberships of this team reach into June, yet it is listed once. July falls into the
    // gap, and December is covered by the membership open since September.
    EXPECT_EQ(aktiivsed(6), QStringList{"Tiim B"});
    EXPECT_EQ(aktiivsed(7), QStringList{});
    EXPECT_EQ(aktiivsed(12), QStringList{"Tiim B"});
}

}  // namespace
