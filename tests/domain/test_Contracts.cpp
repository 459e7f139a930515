/*
 * Checks the rules of contract versions and employees through the business objects, and reads the
 * result back with plain SQL where the stored rows matter. The fixture's helpers store an
 * employee, a unit and a job title under a key and build an unsaved contract from them; a test
 * changes that contract, asks for its validation messages or saves it. The tests keep to keys of
 * their own, so that their rows do not meet. Saved versions form a chain through their
 * predecessor, and a save also changes the version before. The current user and the system options
 * are global, so whatever a test changes there has to be put back.
 */
#include "domain/WEXUtils.h"

#include "domain/BOOsakond.h"
#include "domain/SysNames.h"
#include "domain/PeopleFixture.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "support/TracedDataManager.h"

using wextest::messageOf;
using wextest::validationMessages;

namespace {

class Contracts : public wextest::PeopleDbTest {
protected:
    // One test takes a right from the current user and then removes the user altogether; the
    // global outlives the test, so each test hands a new user on to the next.
    void TearDown() override { CurrentSysUser = newBO<TSystemUser>().get(); }
};

// --- validation

struct RuleCase {
    // Doubles as the suffix of the test's name and as the key of the case's rows, so it has to be
    // unique in the table and made of letters and digits.
    const char* name;
    // Applied to a contract that is valid as built, so that the messages found come from this
    // change alone.
    std::function<void(IBOTooleping&)> change;
    // The whole list in its order; a further message or a different order fails the case.
    QStringList messages;  // empty: valid
};

class ContractRules : public Contracts, public ::testing::WithParamInterface<RuleCase> {};

// Builds a contract starting on 1 March 2009, applies the case's change and compares the messages.
// The contract itself is not saved: validation works on the object as it stands.
TEST_P(ContractRules, OneFieldDecides)
{
    const QString key = QString::fromLatin1(GetParam().name);
    Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2009, 3, 1));
    GetParam().change(*l);
    EXPECT_EQ(validationMessages(l), GetParam().messages);
}

// Expected for a workload of zero: an amount of 0 counts as a missing value here, while a tariff
// of 0 is accepted further down.
const QString KoormusPuudub = QStringLiteral("\"Koormus\" ei tohi olla väärtustamata");
// The norm is held in minutes: 11999 (199 h 59 min) passes and 12000 (200 h) is refused, so the
// upper limit itself is outside the range.
const QString Normkuu = QStringLiteral("Normkuu pikkus peab olema vahemikus 0 kuni 200 tundi!");
// Here both limits belong to the range: 60 and 480 minutes (1 and 8 hours) pass, 59 and 481 do
// not.
const QString Normpaev = QStringLiteral("Normpäeva pikkus peab olema vahemikus 1 kuni 8 tundi!");

// Cases lie on both sides of a limit. Currency holds ten-thousandths, so raw 10000 is a workload
// of 1 and 10001 just exceeds it. The overtime period may begin up to its length less one month
// before or after the contract's first month: March with 3 months gives 3 - 2 = 1 to 3 + 2 = 5,
// January to May; January with 3 is cut off at the year's start and gives January to March; June
// with the default period of one month leaves June alone. A negative norm is reported as missing,
// without the range message.
INSTANTIATE_TEST_SUITE_P(
    Table, ContractRules,
    ::testing::Values(
        RuleCase{"K0", [](IBOTooleping& l) { l.SetKoormus(Currency()); }, {KoormusPuudub}},
        RuleCase{"K1", [](IBOTooleping& l) { l.SetKoormus(Currency::fromRaw(10000)); }, {}},
        RuleCase{"K10001", [](IBOTooleping& l) { l.SetKoormus(Currency::fromRaw(10001)); },
                 {QStringLiteral("Koormus ei saa olla suurem kui \"1\"")}},
        RuleCase{"Fix11999", [](IBOTooleping& l) { l.SetNormHLiik(nhlFixKuu); l.SetNormpaevaH(11999); }, {}},
        RuleCase{"Fix12000", [](IBOTooleping& l) { l.SetNormHLiik(nhlFixKuu); l.SetNormpaevaH(12000); }, {Normkuu}},
        RuleCase{"Gr59", [](IBOTooleping& l) { l.SetNormpaevaH(59); }, {Normpaev}},
        RuleCase{"Gr60", [](IBOTooleping& l) { l.SetNormpaevaH(60); }, {}},
        RuleCase{"Gr480", [](IBOTooleping& l) { l.SetNormpaevaH(480); }, {}},
        RuleCase{"Gr481", [](IBOTooleping& l) { l.SetNormpaevaH(481); }, {Normpaev}},
        RuleCase{"TooH0", [](IBOTooleping& l) { l.SetNormHLiik(nhlTooH); l.SetNormpaevaH(0); }, {}},
        RuleCase{"NormMiinus", [](IBOTooleping& l) { l.SetNormpaevaH(-1); }, {QStringLiteral("\"NormpaevaH\" ei tohi olla väärtustamata")}},
        RuleCase{"Marts3Juuni", [](IBOTooleping& l) { l.SetYleHPeriood(3); l.SetYleHPerAlgKuu(6); },
                 {QStringLiteral("Ületundide perioodi algkuu peab jääma vahemikku jaanuar .. mai")}},
        RuleCase{"Marts3Mai", [](IBOTooleping& l) { l.SetYleHPeriood(3); l.SetYleHPerAlgKuu(5); }, {}},
        RuleCase{"Juuni1Mai", [](IBOTooleping& l) { l.SetAlates(encodeDate(2009, 6, 1)); l.SetYleHPerAlgKuu(5); },
                 {QStringLiteral("Ületundide perioodi algkuu peab olema juuni")}},
        RuleCase{"Juuni1Juuni", [](IBOTooleping& l) { l.SetAlates(encodeDate(2009, 6, 1)); l.SetYleHPerAlgKuu(6); }, {}},
        RuleCase{"Jaan3Aprill", [](IBOTooleping& l) { l.SetAlates(encodeDate(2009, 1, 1)); l.SetYleHPeriood(3); l.SetYleHPerAlgKuu(4); },
                 {QStringLiteral("Ületundide perioodi algkuu peab jääma vahemikku jaanuar .. märts")}},
        RuleCase{"Periood13", [](IBOTooleping& l) { l.SetYleHPeriood(13); l.SetYleHPerAlgKuu(3); },
                 {QStringLiteral("Ületundide periood peab olema vahemikus 1 kuni 12")}},
        RuleCase{"LoppEnneAlgust", [](IBOTooleping& l) { l.SetKuni(encodeDate(2009, 2, 28)); },
                 {QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev!")}},
        RuleCase{"Viited", [](IBOTooleping& l) { l.SetAmet(nullptr); l.SetTooHMeetod(nullptr); },
                 {QStringLiteral("\"TooHMeetod\" ei tohi olla väärtustamata"), QStringLiteral("\"Amet\" ei tohi olla väärtustamata")}}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

TEST_F(Contracts, AVersionLiesInsideItsUnitsPeriodOfUse)
{
    // The same message answers an end after the unit's period and a start before it.
    const QString valjas = QStringLiteral("Töölepingu kehtivus on väljaspool allüksuse kasutuseloleku aega!");
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("AY2009"), d(2009, 1, 1), d(2009, 12, 31));
    Ref<IBOTooleping> l = leping(tooline(QStringLiteral("AY2009")), a, amet(QStringLiteral("AY2009")), d(2009, 2, 1));
    // The contract starts in February, and with a one-month period the overtime start must be that
    // month; otherwise a second message would join the one looked for.
    l->SetYleHPerAlgKuu(2);
    // No end date yet: an open contract runs past the unit's last day, 31 December 2009, and is
    // refused.
    EXPECT_EQ(validationMessages(l), QStringList{valjas});
    // Ending on the unit's last day is still inside; one day later is not.
    l->SetKuni(d(2009, 12, 31));
    EXPECT_EQ(validationMessages(l), QStringList{});
    l->SetKuni(d(2010, 1, 1));
    EXPECT_EQ(validationMessages(l), QStringList{valjas});
    // Now the other edge: a start one day before the unit's first day, with an end well inside.
    l->SetAlates(d(2008, 12, 31));
    l->SetKuni(d(2009, 3, 1));
    // Moved to December along with the start, again to keep the overtime rule quiet.
    l->SetYleHPerAlgKuu(12);
    EXPECT_EQ(validationMessages(l), QStringList{valjas});
}

TEST_F(Contracts, AVersionLikeAStoredOneButForThePasswordIsADuplicate)
{
    const QString key = QStringLiteral("Dup");
    Ref<IBOTooline> t = tooline(key);
    Ref<IBOAllyksus> a = allyksus(key);
    Ref<IBOAmet> am = amet(key);
    Ref<IBOTooleping> stored = leping(t, a, am, d(2009, 3, 1));
    // The two contracts differ in the password and nothing else, which must not be enough to tell
    // them apart.
    stored->SetParool(QStringLiteral("vana"));
    stored->Save();
    t->Refresh();

    Ref<IBOTooleping> copy = leping(t, a, am, d(2009, 3, 1));
    copy->SetParool(QStringLiteral("uus"));
    const QStringList messages = validationMessages(copy);
    // Stops here unless there is exactly one message, since first() needs an element.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("ID"))) << messages.first().toStdString();
    // A contract number of its own makes the second contract a different one, and the duplicate
    // message goes away.
    copy->SetLepinguNr(QStringLiteral("L-2"));
    EXPECT_EQ(validationMessages(copy), QStringList{});
}

// --- validity and the version chain

TEST_F(Contracts, ValidInAMonthAtEitherEdge)
{
    // A version is valid in a month if at least one day of it falls into its period, both end days
    // counted. The cases ask about March 2009.
    struct Case {
        TDateTime alates, kuni;
        bool kehtib;
    };
    const Case cases[] = {
        {d(2009, 3, 31), EmptyDate, true},        // starts on the month's last day
        {d(2009, 1, 1), d(2009, 3, 1), true},     // ended on its first day
        {d(2009, 1, 1), d(2009, 2, 28), false},   // ended the day before
        {d(2009, 4, 1), EmptyDate, false},        // starts the next month
        {d(2008, 1, 1), EmptyDate, true},
    };
    // A bare object is enough: the answers depend on the two dates, so nothing needs to be stored.
    Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
    for (const Case& c : cases) {
        l->SetAlates(c.alates);
        l->SetKuni(c.kuni);
        // The casts select the overload for a year and a month; there is another one with two
        // arguments, for a range of dates.
        EXPECT_EQ(l->LepingKehtib(quint16(2009), quint16(3)), c.kehtib) << c.alates << " .. " << c.kuni;
    }
    l->SetAlates(d(2009, 3, 10));
    l->SetKuni(d(2009, 3, 20));
    // The end date is the last valid day: the 20th counts, the 21st does not.
    EXPECT_TRUE(l->LepingKehtib(d(2009, 3, 20)));
    EXPECT_FALSE(l->LepingKehtib(d(2009, 3, 21)));
    // An empty date as the day asked about matches no contract.
    EXPECT_FALSE(l->LepingKehtib(EmptyDate));
    // A range needs to share a single day with the version: here its first, the 10th.
    EXPECT_TRUE(l->LepingKehtib(d(2009, 3, 1), d(2009, 3, 10)));
    // As the end of a range an empty date means no end, unlike as a single day above.
    EXPECT_TRUE(l->LepingKehtib(d(2009, 3, 20), EmptyDate));
    EXPECT_FALSE(l->LepingKehtib(d(2009, 3, 21), d(2009, 3, 31)));
}

TEST_F(Contracts, NewVersionsEndTheirPredecessorsAndFormOneChain)
{
    const QString key = QStringLiteral("Ahel");
    Ref<IBOTooline> t = tooline(key);
    Ref<IBOAllyksus> a = allyksus(key);
    Ref<IBOAmet> am = amet(key);
    Ref<IBOTooleping> v1 = leping(t, a, am, d(2009, 1, 1));
    // Set on the first version alone; the rows below show L-7 on all three, so later versions take
    // the number over when saved.
    v1->SetLepinguNr(QStringLiteral("L-7"));
    v1->Save();
    // A shift of 4 May recorded on the first version. Once the second version starts on 1 May, the
    // day belongs to that one and the row has to move with it.
    exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (GEN_ID(GEN_TAB_Graafik, 1), "
                        "'2009-05-04', 50, %1)").arg(v1->GetID()));

    Ref<IBOTooleping> v2 = leping(t, a, am, d(2009, 5, 1));
    // Naming the predecessor is what makes the save end it: v1 gets 30 April, the day before v2
    // starts.
    v2->SetEelmineVersioon(v1);
    v2->SetKoormus(Currency::fromDouble(0.5));
    v2->Save();
    Ref<IBOTooleping> v3 = leping(t, a, am, d(2009, 9, 1));
    v3->SetEelmineVersioon(v2);
    v3->Save();

    // Read from the table, because the objects in memory could hold other values than the rows.
    // Each version ends the day before the next begins, and the last one stays open.
    EXPECT_EQ(rows(QStringLiteral("SELECT UID, PrevTLep, ExtID, CAST(Alates AS VARCHAR(10)), CAST(Kuni AS VARCHAR(10)) "
                                  "FROM TAB_Tooleping WHERE Tooline = %1 ORDER BY Alates").arg(t->GetID())),
              (QStringList{QStringLiteral("%1|<NULL>|L-7|2009-01-01|2009-04-30").arg(v1->GetID()),
                           QStringLiteral("%1|%2|L-7|2009-05-01|2009-08-31").arg(v2->GetID()).arg(v1->GetID()),
                           QStringLiteral("%1|%2|L-7|2009-09-01|<NULL>").arg(v3->GetID()).arg(v2->GetID())}));
    // Saving the second version has moved the shift of 4 May over to it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tooleping FROM TAB_Graafik WHERE Kuupaev = '2009-05-04' AND Tooleping IN (%1, %2)")
                         .arg(v1->GetID()).arg(v2->GetID())),
              QString::number(v2->GetID()));

    // The employee object is older than the three saves; it is read again before its contracts are
    // asked for.
    t->Refresh();
    const Ref<IToolepingud> list = t->GetToolepingud();
    ASSERT_EQ(list->GetCount(), 3);
    // The count covers the whole chain, whichever version is asked.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->GetLeping(i)->VersioonideArv(), 3);
    EXPECT_EQ(list->GetLeping(0)->GetID(), v3->GetID());  // open-ended first
    // The next version is found from the object saved first, although its row holds no more than a
    // link backwards.
    EXPECT_EQ(v1->GetJargmineVersioon()->GetID(), v2->GetID());
    // The end of the contract as a whole is that of its last version, which is open, not v1's own
    // 30 April.
    EXPECT_EQ(v1->GetLepingKuni(), EmptyDate);
    // Likewise the contract's start is the first version's, seen from the last.
    EXPECT_EQ(v3->GetLepingAlates(), d(2009, 1, 1));
    // The search for the version valid on a day runs along the chain both ways: forwards from the
    // first, backwards from the last.
    EXPECT_EQ(v1->GetKehtivLeping(d(2009, 10, 1))->GetID(), v3->GetID());
    EXPECT_EQ(v3->GetKehtivLeping(d(2009, 2, 1))->GetID(), v1->GetID());
    // The day before the first version starts: the chain has no version for it.
    EXPECT_FALSE(v2->GetKehtivLeping(d(2008, 12, 31)));
    EXPECT_TRUE(v3->GetOnSamaLepinguMuudatused(v1));
    EXPECT_EQ(list->GetViimasedVersioonid()->GetCount(), 1);
    // One version each for April and May: v1 ends on 30 April and v2 begins on 1 May, so no month
    // counts both.
    EXPECT_EQ(list->GetKehtivadLepingud(2009, 5)->GetCount(), 1);
    EXPECT_EQ(list->GetKehtivadLepingud(2009, 4)->GetCount(), 1);

    // The setter itself refuses, before any save, and the contract keeps the employee it had.
    const QString message = messageOf<EBOError>([&] { v2->SetTooline(tooline(QStringLiteral("Teine"))); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Töölepingu töölist ei saa tagantjärgi muuta!"))) << message.toStdString();
    EXPECT_EQ(v2->GetTooline()->GetID(), t->GetID());
}

TEST_F(Contracts, ADateInAGapBetweenVersionsFindsNoVersionFromEitherSide)
{
    const QString key = QStringLiteral("Vahe");
    Ref<IBOTooline> t = tooline(key);
    Ref<IBOAllyksus> a = allyksus(key);
    Ref<IBOAmet> am = amet(key);
    Ref<IBOTooleping> v1 = leping(t, a, am, d(2009, 1, 1), d(2009, 1, 31));
    v1->Save();
    // Saved without a predecessor: naming v1 here would make the save move v1's end to 28 February
    // and close the gap.
    Ref<IBOTooleping> v2 = leping(t, a, am, d(2009, 3, 1));
    v2->Save();
    // Linked afterwards, so that the first version keeps its end and a month lies between them.
    exec(QStringLiteral("UPDATE TAB_Tooleping SET PrevTLep = %1 WHERE UID = %2").arg(v1->GetID()).arg(v2->GetID()));
    t->Refresh();
    // The link was written by SQL, so the object has to read its row again to know its
    // predecessor.
    v2->Refresh();
    // 15 February lies after v1's end and before v2's start. The search must end without an answer
    // from either side instead of settling for a neighbour.
    EXPECT_FALSE(v1->GetKehtivLeping(d(2009, 2, 15)));
    EXPECT_FALSE(v2->GetKehtivLeping(d(2009, 2, 15)));
    // The gap does not break the chain: beyond it the later version is still reached from the
    // earlier one.
    EXPECT_EQ(v1->GetKehtivLeping(d(2009, 3, 15))->GetID(), v2->GetID());
    EXPECT_EQ(v2->VersioonideArv(), 2);
}

TEST_F(Contracts, ARefusedSaveLeavesTheDatabaseAsItWasAndHidesThePassword)
{
    const QString key = QStringLiteral("Tagasi");
    Ref<IBOTooline> t = tooline(key);
    Ref<IBOAllyksus> a = allyksus(key);
    Ref<IBOAmet> am = amet(key);
    Ref<IBOTooleping> v1 = leping(t, a, am, d(2009, 3, 1));
    v1->Save();
    // The database refuses a version that does not start after the one it follows.
    Ref<IBOTooleping> v2 = leping(t, a, am, d(2009, 3, 1));
    v2->SetEelmineVersioon(v1);
    // A text distinctive enough to be searched for in the message and in the log.
    v2->SetParool(QStringLiteral("Salas0na"));
    // Created right before the save, so that it records the statements of that save.
    wextest::LogRecorder log("wex.opf.sql");
    const QString message = messageOf<EBOMngrError>([&] { v2->Save(); });
    EXPECT_TRUE(message.contains(QStringLiteral("peab algama hiljem"))) << message.toStdString();
    // The user gets the database's own explanation without the name of the procedure that was
    // called.
    EXPECT_FALSE(message.contains(QStringLiteral("AddOrUpdateTooleping"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Salas0na"))) << message.toStdString();
    // The statement and its parameters go to the log, the password as stars.
    EXPECT_TRUE(log.all().contains(QStringLiteral("AddOrUpdateTooleping"))) << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(QStringLiteral("Salas0na"))) << log.all().toStdString();
    // The failed save must not leave an ID behind; with one, the object would pass for a stored
    // version.
    EXPECT_EQ(v2->GetID(), 0);
    // Still one row and its end still empty: the closing of the predecessor was undone together
    // with the refused version.
    EXPECT_EQ(rows(QStringLiteral("SELECT UID, Kuni FROM TAB_Tooleping WHERE Tooline = %1").arg(t->GetID())),
              QStringList{QStringLiteral("%1|<NULL>").arg(v1->GetID())});
}

TEST_F(Contracts, AttributesAreLinkedAndUnlinkedWithTheirVersion)
{
    const QString key = QStringLiteral("Tunnus");
    Ref<IBOTLTunnus> tunnus = OPFService->CreateNew<IBOTLTunnus>();
    tunnus->SetName(QStringLiteral("Tunnus ") + key);
    tunnus->Save();
    Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2009, 3, 1));
    // Linked while the contract has no ID yet; the link row can be written once the save has given
    // it one.
    l->GetTunnused()->LisaTunnus(tunnus);
    l->Save();
    // Built after the save because it contains the contract's ID.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TAB_TLTunnused WHERE Tooleping = %1").arg(l->GetID());
    EXPECT_EQ(scalar(count), "1");
    const Ref<ITunnusteList> list = l->GetTunnused();
    ASSERT_EQ(list->GetCount(), 1);
    list->KustutaTunnus(list->GetTunnus(0));
    // Taking the attribute off the list reaches the database with the contract's save.
    l->Save();
    EXPECT_EQ(scalar(count), "0");
}

TEST_F(Contracts, ACloneTakesTheFieldsAndAttributesButNotTheIdentityOrChain)
{
    const QString key = QStringLiteral("Kloon");
    Ref<IBOTLTunnus> tunnus = OPFService->CreateNew<IBOTLTunnus>();
    tunnus->SetName(QStringLiteral("Tunnus ") + key);
    tunnus->Save();
    Ref<IBOTooleping> v1 = leping(tooline(key), allyksus(key), amet(key), d(2009, 1, 1));
    v1->Save();
    Ref<IBOTooleping> v2 = leping(v1->GetTooline(), v1->GetAllyksys(), v1->GetAmet(), d(2009, 6, 1));
    // Gives the source both a predecessor and an ID, the two things the clone must not take over.
    v2->SetEelmineVersioon(v1);
    v2->SetLepinguNr(QStringLiteral("L-K"));
    v2->SetParool(QStringLiteral("p"));
    v2->SetKoormus(Currency::fromDouble(0.25));
    v2->GetTunnused()->LisaTunnus(tunnus);
    v2->Save();

    Ref<IBOTooleping> kloon = OPFService->CreateNew<IBOTooleping>();
    kloon->Clone(v2);
    EXPECT_EQ(kloon->GetID(), 0);
    EXPECT_FALSE(kloon->GetEelmineVersioon());
    // Receives one bit for each field that differs.
    TLepinguErinevused bits = 0;
    // The clone has no ID and no predecessor and still counts as equal, so neither takes part in
    // the comparison.
    EXPECT_FALSE(kloon->IsDifferent(v2, bits)) << bits;
    ASSERT_EQ(kloon->GetTunnused()->GetCount(), 1);
    EXPECT_EQ(kloon->GetTunnused()->GetTunnus(0)->GetID(), tunnus->GetID());
    // The source is open-ended, so an end date is the one difference; exactly its bit must be set.
    kloon->SetKuni(d(2009, 12, 31));
    EXPECT_TRUE(kloon->IsDifferent(v2, bits));
    EXPECT_EQ(bits, TLepinguErinevused(leKuni));
}

// --- the employee

// Values whose meaning is plain are refused with the field's message: a name of blanks, a negative tariff;
// nothing is stored.
TEST_F(Contracts, BlankNamesAndANegativeTariffAreRefused)
{
    const QString key = QStringLiteral("Tyhi");
    struct Case {
        const char* eesnimi;
        const char* perenimi;
        QString message;
    };
    for (const Case& c : {Case{"   ", "Tamm", QStringLiteral("\"Eesnimi\" ei tohi olla väärtustamata")},
                          Case{"Eha", " \t", QStringLiteral("\"Perenimi\" ei tohi olla väärtustamata")}}) {
        SCOPED_TRACE(c.eesnimi);
        Ref<IBOTooline> t = OPFService->CreateNew<IBOTooline>();
        t->SetEesnimi(QString::fromUtf8(c.eesnimi));
        t->SetPerenimi(QString::fromUtf8(c.perenimi));
        // Both cases can use the same code, because neither employee gets stored.
        t->SetIsikukood(QStringLiteral("4") + key);
        const QStringList messages = validationMessages(t);
        // A blank name gives its own message and no other, so the remaining fields must be valid.
        ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
        EXPECT_EQ(messages.first(), c.message);
        // Validation is part of the save: it throws before anything is written.
        EXPECT_THROW(t->Save(), EBOValidateError);
    }
    // Counted before tooline(key) below stores an employee whose code is built from the same key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja WHERE Isikukood = '4%1'").arg(key.toUpper())), "0");

    Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2009, 3, 1));
    l->SetTariif(Currency::fromInt(-50));
    EXPECT_EQ(validationMessages(l), QStringList{QStringLiteral("Tariif ei saa olla negatiivne!")});
    EXPECT_THROW(l->Save(), EBOValidateError);
    EXPECT_EQ(l->GetID(), 0);
    // Zero is a valid tariff; the limit lies below it.
    l->SetTariif(Currency());
    EXPECT_EQ(validationMessages(l), QStringList());
}

// A refused save of an employee logs its statement; the personal code is never in it, as a password is not.
TEST_F(Contracts, ARefusedEmployeeSaveLogsNoPersonalCode)
{
    // Validation would let this employee through, so the refusal has to come from the database: a
    // trigger that raises an exception for one surname. The exception is created first, since the
    // trigger names it.
    exec(QStringLiteral("CREATE EXCEPTION EXP_TestTootaja 'Töötajat ei saa salvestada'"));
    exec(QStringLiteral("CREATE TRIGGER TestTootajaKeeld FOR TAB_Tootaja BEFORE INSERT OR UPDATE AS BEGIN "
                        "IF (NEW.Perenimi = 'Keelatud') THEN EXCEPTION EXP_TestTootaja; END"));
    exec(QStringLiteral("GRANT USAGE ON EXCEPTION EXP_TestTootaja TO TRIGGER TestTootajaKeeld"));
    Ref<IBOTooline> t = OPFService->CreateNew<IBOTooline>();
    t->SetEesnimi(QStringLiteral("Eha"));
    t->SetPerenimi(QStringLiteral("Keelatud"));
    t->SetIsikukood(QStringLiteral("49001019876"));
    wextest::LogRecorder log("wex.opf.sql");
    const QString message = messageOf<EBOMngrError>([&] { t->Save(); });
    EXPECT_TRUE(message.contains(QStringLiteral("Töötajat ei saa salvestada"))) << message.toStdString();
    // The message shown to the user carries the database's text without its technical details.
    EXPECT_FALSE(message.contains(QStringLiteral("Class:"))) << message.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("TAB_Tootaja"))) << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(QStringLiteral("49001019876"))) << log.all().toStdString();
    // The trigger goes first: the database does not drop an exception that a trigger still uses.
    // With both gone the same object can be saved.
    exec(QStringLiteral("DROP TRIGGER TestTootajaKeeld"));
    exec(QStringLiteral("DROP EXCEPTION EXP_TestTootaja"));
    // Bound as a parameter, the code is stored as given.
    t->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Isikukood FROM TAB_Tootaja WHERE UID = %1").arg(t->GetID())), "49001019876");
}

TEST_F(Contracts, PersonalCodesAreHiddenFromAUserWithoutTheRightButStillChecked)
{
    Ref<IBOTooline> t = tooline(QStringLiteral("IK1"));
    // Kept for the queries below, which look at the stored row whatever the user may see.
    const TBOID id = t->GetID();
    CurrentSysUser->SetNaebIsikukoodi(false);
    // Read again as a user without the right: the getter now gives an empty text, though the row
    // has a code.
    t->Refresh();
    EXPECT_EQ(t->GetIsikukood(), QString());
    // Must have no effect: a user who cannot see the code cannot overwrite it, while the new first
    // name goes through the same save.
    t->SetIsikukood(QStringLiteral("999"));
    t->SetEesnimi(QStringLiteral("Ehte"));
    t->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Isikukood FROM TAB_Tootaja WHERE UID = %1").arg(id)), "4IK1");

    // A second employee with the same stored code is a duplicate although nobody sees the code.
    Ref<IBOTooline> teine = OPFService->CreateNew<IBOTooline>();
    teine->SetEesnimi(QStringLiteral("Teine"));
    teine->SetPerenimi(QStringLiteral("Tamm"));
    // The interface's setter has no effect for this user, as shown above, so the code is put in
    // through the class's own method. Lower case on purpose: 4ik1 and the stored 4IK1 count as the
    // same code.
    dynamic_cast<TBOTooline*>(teine.get())->SetOPFIsikukood(QStringLiteral("4ik1"));
    const QStringList messages = validationMessages(teine);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("Isikukood"))) << messages.first().toStdString();

    // Nobody logged in: the code stays hidden (the fixture puts a user back for the next test).
    CurrentSysUser.reset();
    EXPECT_EQ(t->GetIsikukood(), QString());
}

TEST_F(Contracts, WorkloadsJobTitlesAndUnitsOfAList)
{
    Ref<IBOAmet> a1 = amet(QStringLiteral("Koorm1"));
    Ref<IBOAmet> a2 = amet(QStringLiteral("Koorm2"));
    // Holds contracts that are not stored; the three functions work on the objects in the list.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    const double koormused[] = {0.5, 1, 0.5, 0.75};
    // The title created second comes first, so an order by ID would be noticed; one contract has
    // no title.
    const IBOAmet* ametid[] = {a2.get(), nullptr, a1.get(), a2.get()};
    for (int i = 0; i < 4; ++i) {
        Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
        l->SetKoormus(Currency::fromDouble(koormused[i]));
        l->SetAmet(const_cast<IBOAmet*>(ametid[i]));
        list->Add(l.get());
    }
    // Each workload is listed once, largest first: 0.5, 1, 0.5, 0.75 become 1, 0.75, 0.5.
    EXPECT_EQ(GetToolepinguteKoormused(list.get()),
              (TCurrencyArray{Currency::fromInt(1), Currency::fromDouble(0.75), Currency::fromDouble(0.5)}));
    // Each title once, in the order of its first appearance; the contract without a title is left
    // out.
    const Ref<IBOList> titles = GetToolepinguteAmetid(list.get());
    ASSERT_EQ(titles->GetCount(), 2);
    EXPECT_EQ(titles->GetItem(0)->GetID(), a2->GetID());
    EXPECT_EQ(titles->GetItem(1)->GetID(), a1->GetID());
    // None of the contracts has a unit, which gives an empty list and not null.
    EXPECT_EQ(GetToolepinguteAllyksused(list.get())->GetCount(), 0);
}

TEST_F(Contracts, TextsOfTheNormFieldsAndTheDescription)
{
    Ref<IBOTooleping> l = leping(tooline(QStringLiteral("Tekst")), allyksus(QStringLiteral("Tekst")),
                                 amet(QStringLiteral("Tekst")), d(2009, 3, 1), d(2009, 12, 31));
    l->SetKoormus(Currency::fromDouble(0.75));
    l->SetNormHLiik(nhlFixKuu);
    EXPECT_EQ(l->PropAsText(QStringLiteral("NormHLiik")), QStringLiteral("fikseeritud normkuu"));
    // The month is stored as 3 for March while the table of names counts from 0, hence index 2.
    EXPECT_EQ(l->PropAsText(QStringLiteral("YleHPerAlgKuu")), SysNames().ShortMonthNames.at(2));
    // The fixture's norm of 480 minutes, written as a time.
    EXPECT_EQ(l->PropAsText(QStringLiteral("NormpaevaH")), MinsToTimeStr(480, tsTime));
    const QString text = l->Description();
    // The text is checked in two pieces, up to the 0 and from the 75 on, because the decimal
    // separator between them depends on the settings.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Eha Tamm Tekst, Üksus Tekst, Amet Tekst, Koormus: 0"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("75 (leping kehtib alates 01.03.2009 kuni 31.12.2009)"))) << text.toStdString();
}

TEST_F(Contracts, TheDescriptionRoundsAHalfHundredthOfTheWorkloadUp)
{
    const QString key = QStringLiteral("PoolSenti");
    Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2009, 3, 1));
    // Raw 10050 is 1.005, which has to read 1.01. As a binary floating-point number 1.005 lies
    // slightly below the half and could round down to 1.00. Validation would refuse a workload
    // above 1, but the description does not ask for it.
    l->SetKoormus(Currency::fromRaw(10050));
    const QString text = l->Description();
    EXPECT_TRUE(text.contains(QStringLiteral("Koormus: 1") + DecimalSeparator() + QStringLiteral("01 ("))) << text.toStdString();
}

TEST_F(Contracts, AnOptionalReferenceDiffersUnlessBothNameTheSameOrNone)
{
    const QString key = QStringLiteral("Valikuline");
    Ref<IBOTooleping> a = leping(tooline(key), allyksus(key), amet(key), d(2009, 1, 1));
    // Shares its references and start date with the first contract, so that the department is the
    // one field that can differ.
    Ref<IBOTooleping> b = leping(a->GetTooline(), a->GetAllyksys(), a->GetAmet(), d(2009, 1, 1));
    // Both departments are saved, so that they are two distinct stored records.
    Ref<IBOOsakond> o1 = OPFService->CreateNew<IBOOsakond>(), o2 = OPFService->CreateNew<IBOOsakond>();
    o1->SetName(key + QStringLiteral(" 1"));
    o1->Save();
    o2->SetName(key + QStringLiteral(" 2"));
    o2->Save();

    // One department for each contract, and the bits the comparison has to report.
    struct Case {
        IBOOsakond *oma, *teise;
        TLepinguErinevused bits;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0},
        {o1.get(), nullptr, leOsakond},
        {nullptr, o1.get(), leOsakond},
        {o1.get(), o1.get(), 0},
        {o1.get(), o2.get(), leOsakond},
    };
    for (const Case& c : cases) {
        a->SetOsakond(c.oma);
        b->SetOsakond(c.teise);
        TLepinguErinevused bits = 0;
        // The result and the bits must agree: true exactly when a bit is set.
        EXPECT_EQ(a->IsDifferent(b, bits), c.bits != 0);
        EXPECT_EQ(bits, c.bits);
    }
}

// The employee's checks on a data manager that records the statements it runs.
class EmployeeCodeChecks : public wextest::PeopleDbTest {
public:
    static void SetUpTestSuite()
    {
        // The base class goes first: the traced manager is opened on the path of the database it
        // creates.
        PeopleDbTest::SetUpTestSuite();
        s_traced = wextest::publishTracedDataManager(database().path());
    }
    static void TearDownTestSuite()
    {
        // The caches are emptied while the database still exists; the manager itself is let go
        // after the base class has finished.
        s_traced->clearCaches();
        PeopleDbTest::TearDownTestSuite();
        s_traced.reset();
    }

protected:
    static inline Ref<wextest::TTracedDataManager> s_traced;
};

// However many employees are stored, a save looks its personal code (or payroll code) up in an index.
TEST_F(EmployeeCodeChecks, TheCodesAreLookedUpOffIndexes)
{
    // Stores the employee whose code, 4IX1, the new ones below repeat in lower case.
    tooline(QStringLiteral("IX1"));
    // With the option off the personal code must be unique and the repeated one gives a message.
    // With it on the payroll code takes that part, and nobody has X-1 yet.
    for (const bool extId : {false, true}) {
        SysOptions->SetIsikukoodiksOnExtID(extId);
        const Ref<IBOTooline> t = OPFService->CreateNew<IBOTooline>();
        t->SetEesnimi(QStringLiteral("Ülle"));
        t->SetPerenimi(QStringLiteral("Kask"));
        t->SetIsikukood(QStringLiteral("4ix1"));
        t->SetExternID(QStringLiteral("X-1"));
        // Drops what was recorded so far, leaving the statements of the validation.
        wextest::tracedStatements().clear();
        EXPECT_EQ(wextest::validationMessages(t).size(), extId ? 0 : 1) << extId;
        fb::Transaction tr(db());
        // Counts the lookups examined. Without the check for exactly one, the plan test would also
        // pass if no statement had been recorded.
        int loetud = 0;
        for (const QString& lause : wextest::tracedStatements())
            if (lause.contains(QStringLiteral("FROM TAB_Tootaja"))) {
                // Prepared again to get its plan. NATURAL in a Firebird plan means reading the
                // whole table row by row.
                fb::Statement st(tr, lause);
                EXPECT_FALSE(st.plan().contains(QStringLiteral("NATURAL"))) << lause.toStdString() << '\n' << st.plan().toStdString();
                ++loetud;
            }
        EXPECT_EQ(loetud, 1) << extId;
    }
    // The option is global, so it is put back for whatever runs next.
    SysOptions->SetIsikukoodiksOnExtID(false);
}

}  // namespace
