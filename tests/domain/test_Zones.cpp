// Work zones, doors, zone activities, door-log batches and time-log events against a real database.

#include "domain/BOTsoon.h"

#include "domain/PeopleFixture.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Builds the zones and doors for the tests below. The two helpers differ on purpose in one point:
// a zone is saved at once, because doors, activities and SQL checks need its ID, while a door is
// left unsaved.
class Zones : public PeopleDbTest {
protected:
    static Ref<IBOTootsoon> tsoon(const QString& nimi)
    {
        Ref<IBOTootsoon> t = OPFService->CreateNew<IBOTootsoon>();
        t->SetName(nimi);
        t->Save();
        return t;
    }

    // ka belongs to the side of zone a and kb to the side of zone b. The door is not saved, so a
    // test can read the validation messages of a door that breaks the rules.
    static Ref<IBOTsooniUks> uks(const QString& nimi, IBOTootsoon* a, IBOTootsoon* b, const QString& ka, const QString& kb)
    {
        Ref<IBOTsooniUks> u = OPFService->CreateNew<IBOTsooniUks>();
        u->SetName(nimi);
        u->SetTsoonA(a);
        u->SetTsoonB(b);
        u->SetKontrollerA(ka);
        u->SetKontrollerB(kb);
        return u;
    }
};

TEST_F(Zones, DoorRulesAndControllerCodes)
{
    const Ref<IBOTootsoon> a = tsoon(QStringLiteral("Ladu")), b = tsoon(QStringLiteral("Kontor"));
    // The setter trims the outer spaces but keeps the inner quote, already before Save. The quote
    // also has to survive being written and being used in the duplicate check.
    const Ref<IBOTsooniUks> esimene = uks(QStringLiteral("Uks 1"), a, b, QStringLiteral("  K'1 "), QStringLiteral("K2"));
    EXPECT_EQ(esimene->GetKontrollerA(), QStringLiteral("K'1"));
    esimene->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sisse FROM TAB_TsooniUksed WHERE UID=%1").arg(esimene->GetID())), QStringLiteral("K'1"));

    // The same code as entry of another door is a duplicate (compared exactly, quote and all); as exit it is not.
    const Ref<IBOTsooniUks> teine = uks(QStringLiteral("Uks 2"), a, b, QStringLiteral("K'1"), QStringLiteral("K2"));
    const QStringList vead = validationMessages(teine);
    // Just one message although both codes repeat those of the first door: K2 is the exit code of
    // both, and a shared exit code is allowed.
    ASSERT_EQ(vead.size(), 1);
    EXPECT_TRUE(vead[0].contains(QStringLiteral("KontrollerA")));
    // k'1 differs from the stored K'1 in letter case alone, which is enough to make it another
    // code.
    EXPECT_TRUE(validationMessages(uks(QStringLiteral("Uks 3"), a, b, QStringLiteral("k'1"), QStringLiteral("K'1"))).isEmpty());
    // One controller is enough, and a missing entry code is not compared as a duplicate.
    EXPECT_TRUE(validationMessages(uks(QStringLiteral("Uks 4"), a, b, QString(), QStringLiteral("K9"))).isEmpty());

    // This door breaks two rules, the same zone on both sides and no controller, so the message is
    // looked for in the list instead of being compared with the whole of it.
    EXPECT_TRUE(validationMessages(uks(QStringLiteral("Uks 5"), a, a, QString(), QString()))
                    .contains(QStringLiteral("Uks peab olema kahe erineva tsooni vahel!")));
    EXPECT_TRUE(validationMessages(uks(QStringLiteral("Uks 5"), a, b, QString(), QString()))
                    .contains(QStringLiteral("Vähemalt üks kontroller peab olema määratud!")));
    EXPECT_EQ(esimene->Description(), QStringLiteral("Uks 1: uks tsoonide \"Ladu\" (K'1) ja \"Kontor\" (K2) vahel"));

    // A zone's doors: each door with the zone on either side, once.
    uks(QStringLiteral("Uks 6"), b, a, QStringLiteral("K6"), QString())->Save();
    // Uks 1 has the zone on side A and Uks 6 on side B. The other doors were only validated, never
    // saved, so they do not count.
    EXPECT_EQ(a->GetUksed()->GetCount(), 2);
}

// The flags choose which filters are set on the activity. The description uses placeholders
// because the texts come from records that are created while the test runs.
struct FilterCase {
    const char* name;
    bool tooline, tooleping, amet, allyksus, osakond;
    bool valid;
    const char* description;  // {T} employee, {L} contract, {A} job title, {Y} unit, {O} department
};

class ZoneActivityFilter : public Zones, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ZoneActivityFilter, PersonOrOrganisation)
{
    const FilterCase& c = GetParam();
    const QString key = QString::fromLatin1(c.name);
    // The case name goes into the names of the records, which keeps those of one case apart from
    // those of another.
    const Ref<IBOTooline> t = tooline(key);
    const Ref<IBOAllyksus> y = allyksus(key);
    const Ref<IBOAmet> am = amet(key);
    Ref<IBOOsakond> o = OPFService->CreateNew<IBOOsakond>();
    o->SetName(QStringLiteral("Osakond ") + key);
    o->Save();
    // The contract belongs to employee t, so the case that sets both filters names one and the
    // same person.
    Ref<IBOTooleping> l = leping(t, y, am, encodeDate(2010, 1, 1));
    l->Save();

    Ref<IBOTsooniTegevus> z = OPFService->CreateNew<IBOTsooniTegevus>();
    z->SetTsoon(tsoon(QStringLiteral("Tsoon ") + key));
    z->SetTooliik(OPFService->Get<IBOTooLiik>(8));
    if (c.tooline) z->SetFilterTooline(t);
    if (c.tooleping) z->SetFilterTooleping(l);
    if (c.amet) z->SetFilterAmet(am);
    if (c.allyksus) z->SetFilterAllyksus(y);
    if (c.osakond) z->SetFilterOsakond(o);
    EXPECT_EQ(validationMessages(z).isEmpty(), c.valid);
    const QString oodatud = QString::fromUtf8(c.description)
                                .replace(QStringLiteral("{T}"), t->Description())
                                .replace(QStringLiteral("{L}"), l->Description())
                                .replace(QStringLiteral("{A}"), am->GetName())
                                .replace(QStringLiteral("{Y}"), y->GetName())
                                .replace(QStringLiteral("{O}"), o->GetName());
    // Checked for the invalid combination as well: a filter that fails validation still has to
    // describe what was set.
    EXPECT_EQ(z->FilterDescription(), oodatud);
}

// A person filter (employee or contract) excludes an organisation filter (job title, unit or
// department), while organisation filters combine freely; "Segu" mixes contract and unit and is
// refused. With employee and contract both set, only the employee is described. No filter at all
// is valid. The last argument turns the case name into the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, ZoneActivityFilter,
                         ::testing::Values(FilterCase{"Isik", true, true, false, false, false, true, "{T}"},
                                           FilterCase{"Leping", false, true, false, false, false, true, "{L}"},
                                           FilterCase{"Segu", false, true, false, true, false, false, "{L}; {Y}"},
                                           FilterCase{"Org", false, false, true, true, true, true, "{A}; {Y}; {O}"},
                                           FilterCase{"Tyhi", false, false, false, false, false, true, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Zones, ActivitySavesWithItsAnalyticsAndNeedsZoneAndType)
{
    Ref<IBOTsooniTegevus> z = OPFService->CreateNew<IBOTsooniTegevus>();
    const QStringList vead = validationMessages(z);
    // The order counts here: the missing zone is reported first, then the missing work type.
    ASSERT_EQ(vead.size(), 2);
    EXPECT_TRUE(vead[0].contains(QStringLiteral("Tsoon")));
    EXPECT_TRUE(vead[1].contains(QStringLiteral("Tooliik")));

    z->SetTsoon(tsoon(QStringLiteral("Analüütika")));
    z->SetTooliik(OPFService->Get<IBOTooLiik>(8));
    Ref<IBOAnalyytikakood> k = OPFService->CreateNew<IBOAnalyytikakood>();
    k->SetName(QStringLiteral("Tsooni kood"));
    k->Save();
    // The code is saved before it is added, because the link row written with the activity holds
    // the code's ID.
    z->GetAnalyytika()->LisaKood(k);
    z->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT AnalKood FROM TAB_TsooniTegevusAnal WHERE Tegevus=%1").arg(z->GetID())), QString::number(k->GetID()));
    // Saved again: the code is not written twice.
    EXPECT_EQ(z->GetAnalyytika()->GetCount(), 1);
    // Setting the unit gives the second Save a real change to write; without one it could pass
    // without showing anything about the link rows.
    z->SetAllyksus(allyksus(QStringLiteral("Tsoon")));
    z->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniTegevusAnal WHERE Tegevus=%1").arg(z->GetID())), QStringLiteral("1"));
    // The activity is also reached from the other side, through the zone's own list, and appears
    // there once.
    EXPECT_EQ(z->GetTsoon()->GetTegevused()->GetCount(), 1);
    // The processing's own columns take their defaults.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SisseYmard || ':' || ValjaYmard || ':' || COALESCE(Projekt, 0) FROM TAB_TsooniTegevusMap WHERE UID=%1")
                         .arg(z->GetID())),
              QStringLiteral("0:0:0"));
}

TEST_F(Zones, ACodeRemovedFromAStoredActivityLosesItsLinkRow)
{
    Ref<IBOTsooniTegevus> z = OPFService->CreateNew<IBOTsooniTegevus>();
    z->SetTsoon(tsoon(QStringLiteral("Koodid")));
    z->SetTooliik(OPFService->Get<IBOTooLiik>(8));
    std::vector<Ref<IBOAnalyytikakood>> koodid;
    for (const char* nimi : {"Tsooni kood A", "Tsooni kood B"}) {
        Ref<IBOAnalyytikakood> k = OPFService->CreateNew<IBOAnalyytikakood>();
        k->SetName(QString::fromUtf8(nimi));
        k->Save();
        z->GetAnalyytika()->LisaKood(k);
        koodid.push_back(k);
    }
    z->Save();
    // Ordered by ID, which matches the order in koodid as long as later saves get higher IDs.
    const QString lingid = QStringLiteral("SELECT AnalKood FROM TAB_TsooniTegevusAnal WHERE Tegevus=%1 ORDER BY AnalKood").arg(z->GetID());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    ASSERT_EQ(rows(lingid), (QStringList{QString::number(koodid[0]->GetID()), QString::number(koodid[1]->GetID())}));

    // Only the first code is removed, so the check after Save shows both that its link row went
    // and that the other one stayed.
    z->GetAnalyytika()->KustutaKood(koodid[0]);
    z->Save();
    EXPECT_EQ(rows(lingid), QStringList{QString::number(koodid[1]->GetID())});
}

TEST_F(Zones, DoorEventsBookZoneStaysOnTheActivitiesDay)
{
    const Ref<IBOTootsoon> ladu = tsoon(QStringLiteral("Ladu sündmustele"));
    const Ref<IBOTootsoon> valjas = OPFService->Get<IBOTootsoon>(1);
    // Zone 1 is on side A and the store on side B, so an event at IN1 leads into the store and one
    // at OUT1 back to zone 1.
    uks(QStringLiteral("Värav"), valjas, ladu, QStringLiteral("IN1"), QStringLiteral("OUT1"))->Save();
    Ref<IBOTooleping> l = leping(tooline(QStringLiteral("Z1")), allyksus(QStringLiteral("Z1")), amet(QStringLiteral("Z1")), encodeDate(2010, 1, 1));
    l->Save();
    // The log rows below carry card C1 and find their contract through this column, which the test
    // sets by SQL.
    exec(QStringLiteral("UPDATE TAB_Tooleping SET Parool='C1' WHERE UID=%1").arg(l->GetID()));

    // A general activity of the zone and one for this contract: the contract's wins.
    Ref<IBOTsooniTegevus> yldine = OPFService->CreateNew<IBOTsooniTegevus>();
    yldine->SetTsoon(ladu);
    yldine->SetTooliik(OPFService->Get<IBOTooLiik>(8));
    yldine->Save();
    // This activity has work type 9 and the general one 8, so the type in the booked row tells
    // which of them was chosen.
    Ref<IBOTsooniTegevus> oma = OPFService->CreateNew<IBOTsooniTegevus>();
    oma->SetTsoon(ladu);
    oma->SetTooliik(OPFService->Get<IBOTooLiik>(9));
    oma->SetFilterTooleping(l);
    Ref<IBOAnalyytikakood> k = OPFService->CreateNew<IBOAnalyytikakood>();
    k->SetName(QStringLiteral("Lao kood"));
    k->Save();
    oma->GetAnalyytika()->LisaKood(k);
    oma->Save();
    // Rounding to 15 minutes for entry and exit. The columns start at 0, so without this update
    // the times would not be expected on the quarter hour.
    exec(QStringLiteral("UPDATE TAB_TsooniTegevusMap SET SisseYmard=15, ValjaYmard=15 WHERE UID=%1").arg(oma->GetID()));

    // Nothing is called after these inserts: the database itself books the stay while the log rows
    // are written. The entry must come before the exit.
    exec(QStringLiteral("INSERT INTO TAB_TsooniLog (UID, Kaart, Kontroller, ActHetk) VALUES (GEN_ID(GEN_TAB_TsooniLog, 1), 'C1', 'IN1', '2010-03-01 08:07')"));
    exec(QStringLiteral("INSERT INTO TAB_TsooniLog (UID, Kaart, Kontroller, ActHetk) VALUES (GEN_ID(GEN_TAB_TsooniLog, 1), 'C1', 'OUT1', '2010-03-01 16:10')"));
    // An unknown card changes nothing.
    exec(QStringLiteral("INSERT INTO TAB_TsooniLog (UID, Kaart, Kontroller, ActHetk) VALUES (GEN_ID(GEN_TAB_TsooniLog, 1), 'X', 'IN1', '2010-03-01 09:00')"));

    // One row for each event of C1, holding the zone entered: the store first, then zone 1.
    EXPECT_EQ(column(QStringLiteral("SELECT Tsoon FROM TAB_ActionLogi WHERE Tooleping=%1 ORDER BY ActHetk").arg(l->GetID())),
              (QStringList{QString::number(ladu->GetID()), QStringLiteral("1")}));
    // 08:07 rounds up to 08:15, 16:10 down to 16:00, on the activities day (shift 50) of the date.
    EXPECT_EQ(rows(QStringLiteral("SELECT g.Vahetus || ':' || t.Tegevus || ':' || t.AlgMin || ':' || t.Kestus FROM TAB_GrPaevaTood t "
                                  "JOIN TAB_Graafik g ON g.UID=t.Graafik WHERE g.Tooleping=%1").arg(l->GetID())),
              QStringList{QStringLiteral("50:9:495:465")});
    // The analytics code of the chosen activity is carried over to the booked work.
    EXPECT_EQ(scalar(QStringLiteral("SELECT a.AnalKood FROM TAB_GrAnalyytika a JOIN TAB_GrPaevaTood t ON t.UID=a.Tegevus "
                                    "JOIN TAB_Graafik g ON g.UID=t.Graafik WHERE g.Tooleping=%1").arg(l->GetID())),
              QString::number(k->GetID()));
}

TEST_F(Zones, AbsencesEnterAndLeaveTheSchedule)
{
    Ref<IBOTooleping> l = leping(tooline(QStringLiteral("Z2")), allyksus(QStringLiteral("Z2")), amet(QStringLiteral("Z2")), encodeDate(2010, 1, 1));
    l->Save();
    // Lists the days that hold shift 7, the absence given to the procedure below; it is run again
    // after each call.
    const QString paevad = QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev) FROM TAB_Graafik WHERE Tooleping=%1 AND Vahetus=7 ORDER BY Kuupaev")
                               .arg(l->GetID());
    // The procedure takes the employee's ID, not the contract's, then the absence shift, the first
    // day, the number of days and the mode.
    const TBOID isik = l->GetTooline()->GetID();
    // Monday 22 to Sunday 28 February 2010. The schedule holds work on Tuesday 23, on Wednesday 24 (a public
    // holiday) and on Saturday 27, and a day off (shift 17, not a working-day kind) on Thursday 25.
    for (const auto& [paev, vahetus] : std::initializer_list<std::pair<int, int>>{{23, 10}, {24, 11}, {27, 12}, {25, 17}})
        exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (GEN_ID(GEN_TAB_Graafik, 1), "
                            "'2010-02-%1', %2, %3)").arg(paev).arg(vahetus).arg(l->GetID()));
    // Mode 1: the scheduled working days, whatever the weekday or holiday.
    exec(QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(%1, 7, '2010-02-22', 7, 1)").arg(isik));
    // The three working shifts turned into absences, including the holiday and the Saturday.
    // Thursday 25 is missing because its shift 17 is not a working day.
    EXPECT_EQ(column(paevad), (QStringList{QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("27")}));
    // Mode 2 marks each calendar day of the period, 22 to 28 February, whether or not anything was
    // scheduled.
    exec(QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(%1, 7, '2010-02-22', 7, 2)").arg(isik));
    EXPECT_EQ(column(paevad).size(), 7);
    // Seven rows in all, the same number as the absences: the earlier rows, the day off on the
    // 25th among them, were replaced and not doubled.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1").arg(l->GetID())), QStringLiteral("7"));
    // Mode 0 takes absences away again: three days from the 22nd leave the 25th to the 28th, which
    // is four.
    exec(QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(%1, 7, '2010-02-22', 3, 0)").arg(isik));
    EXPECT_EQ(column(paevad).size(), 4);
    EXPECT_TRUE(messageOf<EAppError>([&] { exec(QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(%1, 7, '2010-02-22', 1, 5)").arg(isik)); })
                    .contains(QStringLiteral("Tundmatu puudumise viis: 5")));
}

TEST_F(Zones, BatchAndTimeLogEvent)
{
    Ref<IBOTsooniLogBatch> b = OPFService->CreateNew<IBOTsooniLogBatch>();
    b->SetName(QStringLiteral("Import 1"));
    EXPECT_TRUE(validationMessages(b).first().contains(QStringLiteral("Loodud")));
    // The fraction is the time of day, so 0.5 is the 12:00 expected in the stored row.
    b->SetLoodud(encodeDate(2010, 3, 1) + 0.5);
    // The source text is trimmed like the controller codes.
    b->SetAllikas(QStringLiteral("  uksed.csv "));
    b->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT InputSrc || '|' || Hetk FROM TAB_TsooniLogBatch WHERE UID=%1").arg(b->GetID())),
              QStringLiteral("uksed.csv|2010-03-01 12:00:00.0000"));
    EXPECT_EQ(messageOf<EAppError>([&] { b->RollBack(); }), QStringLiteral("TBOTsooniLogBatch.Rollback is not implemented!"));

    Ref<IBOTooajaLogItm> e = OPFService->CreateNew<IBOTooajaLogItm>();
    // A moment of 0 means that no time is set, and it reads back as EmptyDate.
    e->SetAjahetk(0);
    EXPECT_EQ(e->GetAjahetk(), EmptyDate);
}

}  // namespace
