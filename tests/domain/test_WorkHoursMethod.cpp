/*
 * Checks a work-hours method, which splits the day into three windows given as start and length,
 * both on the object and in its table. uus() builds an unsaved method; a test then reads its
 * validation messages, or saves it and looks at the row with plain SQL. A bad method can be
 * stopped at two levels: the object raises EBOValidateError before writing, and what it lets
 * through the database may still refuse, seen as EBOMngrError. Tests that fetch a method by ID
 * depend on records already stored.
 */
#include "domain/BOTooHMeetod.h"

#include "support/TestHelpers.h"
#include "opf/OPFGlobal.h"

using wextest::messageOf;

namespace {

class WorkHoursMethod : public wextest::SqlDbTest {
protected:
    // Pairs of start and length in minutes, the start counted from midnight; the second number is
    // not an end time. {360, 720, ...} is a day from 06:00 to 18:00. Tests fill the fields by
    // position, so their order matters.
    struct Aknad {
        quint16 paevAlgus, paevKestus, ohtuAlgus, ohtuKestus, oineAlgus, oineKestus;
    };

    // The method comes back unsaved and unchecked, so a caller may pass windows that break the
    // rules and choose when to validate or save.
    static Ref<IBOTooHMeetod> uus(const QString& nimi, Aknad a, quint16 lyhendus = 180)
    {
        Ref<IBOTooHMeetod> m = OPFService->CreateNew<IBOTooHMeetod>();
        m->SetName(nimi);
        m->SetPaevAlgus(a.paevAlgus);
        m->SetPaevKestus(a.paevKestus);
        m->SetOhtuAlgus(a.ohtuAlgus);
        m->SetOhtuKestus(a.ohtuKestus);
        m->SetOineAlgus(a.oineAlgus);
        m->SetOineKestus(a.oineKestus);
        m->SetPyhadeLyhendus(lyhendus);
        return m;
    }
};

const QString Lyhendus8h = QStringLiteral("Pühadeelne lühendus ei saa olla pikem kui 8 tundi!");
const QString Kokku24h = QStringLiteral("Päeva-, õhtu- ja öötunnid kokku peavad olema 24 tundi!");

TEST_F(WorkHoursMethod, NewMethodStartsEmptyWithBothSwitchesOn)
{
    Ref<IBOTooHMeetod> m = OPFService->CreateNew<IBOTooHMeetod>();
    EXPECT_TRUE(m->GetPyhadeTHTapne());
    EXPECT_TRUE(m->GetLyhKaPyhTootajatel());
    EXPECT_EQ(m->GetTooajaKuuluvus(), vtkTapneKuu);
    EXPECT_EQ(m->GetPaevKestus() + m->GetOhtuKestus() + m->GetOineKestus(), 0);
    EXPECT_EQ(m->GetBOGUID(), QUuid(QStringLiteral("{21DBC50A-E118-4FC5-BEA1-00000000002C}")));
    EXPECT_EQ(m->BOName(), QStringLiteral("Töötundide meetod"));
    EXPECT_TRUE(wextest::validationMessages(m).contains(Kokku24h));
}

// expected is the complete list in order: an extra message or a different order fails the case
// too, and an empty list means a valid method.
struct ValidationCase {
    const char* nimi;
    quint16 lyhendus;
    quint16 paev, ohtu, oo;
    QStringList expected;
};

class MethodValidation : public WorkHoursMethod, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(MethodValidation, ChecksShorteningAndTotal)
{
    const ValidationCase& c = GetParam();
    // The windows are joined by construction: 720, 240, 480 gives day 0-720, evening 720-960,
    // night 960-1440. The cast is needed because the sum of two quint16 is an int, which brace
    // initialisation refuses to narrow.
    Ref<IBOTooHMeetod> m = uus(QString::fromUtf8(c.nimi), {0, c.paev, c.paev, c.ohtu, quint16(c.paev + c.ohtu), c.oo},
                               c.lyhendus);
    EXPECT_EQ(wextest::validationMessages(m), c.expected);
}

// Both sides of each limit: 480 minutes of shortening pass and 481 do not; 720 + 240 + 479 = 1439
// is a minute short of the day. The fourth case shows that validation goes on after the first
// broken rule and collects the messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, MethodValidation,
    ::testing::Values(ValidationCase{"Lühendus 480", 480, 720, 240, 480, {}},
                      ValidationCase{"Lühendus 481", 481, 720, 240, 480, {Lyhendus8h}},
                      ValidationCase{"Puudu minut", 180, 720, 240, 479, {Kokku24h}},
                      ValidationCase{"", 481, 720, 240, 479,
                                     {QStringLiteral("\"Name\" ei tohi olla väärtustamata"), Lyhendus8h, Kokku24h}},
                      // An existing method's name is taken, whatever the letter case.
                      ValidationCase{"tls 01.07.2009, KUU piires", 0, 720, 240, 480,
                                     {QStringLiteral("Selline Töötundide meetod juba on andmebaasis! "
                                                     "(Name=tls 01.07.2009, KUU piires)")}}));

TEST_F(WorkHoursMethod, InvalidMethodIsNotSavedAndKeepsItsValues)
{
    // 720 + 240 + 479 = 1439 minutes, so Save must stop at validation. A failed Save leaves the
    // values as set, the state boNew and no row behind.
    Ref<IBOTooHMeetod> m = uus(QStringLiteral("Vigane"), {360, 720, 1080, 240, 1320, 479});
    const QString msg = messageOf<EBOValidateError>([&] { m->Save(); });
    EXPECT_TRUE(msg.contains(Kokku24h)) << msg.toStdString();
    EXPECT_EQ(m->GetOineKestus(), 479);
    EXPECT_EQ(m->GetState(), boNew);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TootundideMeetod WHERE Nimi = 'Vigane'")), "0");
}

TEST_F(WorkHoursMethod, ClockValuesAreFractionsOfADay)
{
    // A clock value is minutes / 1440. An end is start plus length and is not wrapped at midnight:
    // 1320 + 480 = 1800 gives 1.25, that is 06:00 on the next day.
    Ref<IBOTooHMeetod> m = uus(QStringLiteral("Kellad"), {360, 960, 1320, 0, 1320, 480});
    EXPECT_DOUBLE_EQ(m->GetPaevAlgKell(), 0.25);
    EXPECT_DOUBLE_EQ(m->GetPaevLopKell(), 1320.0 / 1440.0);
    EXPECT_DOUBLE_EQ(m->GetOineAlgKell(), 1320.0 / 1440.0);
    EXPECT_DOUBLE_EQ(m->GetOineLopKell(), 1.25);
    EXPECT_DOUBLE_EQ(m->GetOhtuAlgKell(), m->GetOhtuLopKell());
}

struct FixCase {
    TBOID meetod;
    int aasta, kuu, paev;
    bool expected;
};

class FixTLS2009 : public WorkHoursMethod, public ::testing::WithParamInterface<FixCase> {};

TEST_P(FixTLS2009, OlderMethodsFromJuly2009)
{
    const FixCase& c = GetParam();
    // ID 0 in a case asks for a new method instead of a stored one.
    Ref<IBOTooHMeetod> m = c.meetod == 0 ? OPFService->CreateNew<IBOTooHMeetod>()
                                          : OPFService->Get<IBOTooHMeetod>(c.meetod);
    EXPECT_EQ(m->FixTLS2009juuli(encodeDate(c.aasta, c.kuu, c.paev)), c.expected);
    // The rule reads the ID alone: a stored method stays a reference.
    if (c.meetod != 0) {
        // Reading a property such as the name would load the object and move it on to boData, so
        // boID here proves that the rule touched nothing but the ID.
        EXPECT_EQ(m->GetState(), boID);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FixTLS2009,
                         ::testing::Values(FixCase{3, 2009, 6, 30, false}, FixCase{3, 2009, 7, 1, true},
                                           FixCase{4, 2009, 7, 1, false}, FixCase{4, 2020, 1, 1, false},
                                           FixCase{0, 2009, 6, 30, false}, FixCase{0, 2009, 7, 1, true}));

TEST_F(WorkHoursMethod, StoredMethodsLoadWithTheirMonthAttribution)
{
    Ref<IBOTooHMeetod> m4 = OPFService->Get<IBOTooHMeetod>(4);
    EXPECT_EQ(m4->GetName(), QStringLiteral("TLS 01.07.2009, kuu piires"));
    EXPECT_EQ(m4->GetTooajaKuuluvus(), vtkTapneKuu);
    EXPECT_EQ(m4->GetPyhadeLyhendus(), 180);
    EXPECT_EQ(m4->GetPaevAlgus(), 360);
    EXPECT_EQ(m4->GetPaevKestus(), 960);
    EXPECT_EQ(m4->GetOhtuKestus(), 0);
    EXPECT_EQ(m4->GetOineKestus(), 480);
    EXPECT_TRUE(m4->GetPyhadeTHTapne());
    EXPECT_EQ(OPFService->Get<IBOTooHMeetod>(5)->GetTooajaKuuluvus(), vtkAlgKuu);
    EXPECT_EQ(OPFService->Get<IBOTooHMeetod>(3)->GetTooajaKuuluvus(), vtkLoppKuu);
    EXPECT_FALSE(OPFService->Get<IBOTooHMeetod>(1)->GetPyhadeTHTapne());
    EXPECT_EQ(VahetuseTooajaKuuluvusNimed().value(vtkLoppKuu), QStringLiteral("tööaeg vahetuse lõppkuus"));
}

TEST_F(WorkHoursMethod, OrdinalForTheMapperDoesNotMarkAChange)
{
    Ref<IBOTooHMeetod> m = OPFService->Get<IBOTooHMeetod>(2);
    // Reading the name loads the object, so this check has to come before the one for boData.
    ASSERT_EQ(m->GetName(), QStringLiteral("Enne 01.07.2009, vahetuse alguse järgi"));
    ASSERT_EQ(m->GetState(), boData);
    auto* obj = dynamic_cast<TBOTooHMeetod*>(m.get());
    // The ordinal 2 becomes vtkLoppKuu without touching the state; if it did, a method merely
    // filled from its row would look edited. The ordinary setter below does mark a change, but
    // only when the value differs from the present one.
    obj->SetTHK_Ord(2);
    EXPECT_EQ(m->GetState(), boData);
    EXPECT_EQ(m->GetTooajaKuuluvus(), vtkLoppKuu);
    m->SetTooajaKuuluvus(vtkLoppKuu);
    EXPECT_EQ(m->GetState(), boData);
    m->SetTooajaKuuluvus(vtkTapneKuu);
    EXPECT_EQ(m->GetState(), boChanged);
    m->Refresh();
}

TEST_F(WorkHoursMethod, SavedMethodRoundTrips)
{
    // The windows join up: 420 + 600 = 1020, 1020 + 300 = 1320, and 1320 + 540 = 1860 is 07:00 the
    // next day, where the day window starts. The shortening, the switches and the attribution all
    // differ from what uus() or a new method gives, so a column left unwritten would show.
    Ref<IBOTooHMeetod> m = uus(QStringLiteral("Ringsõit"), {420, 600, 1020, 300, 1320, 540}, 120);
    m->SetTooajaKuuluvus(vtkLoppKuu);
    m->SetLyhKaPyhTootajatel(false);
    m->SetPyhadeTHTapne(false);
    m->Save();
    const TBOID id = m->GetID();
    ASSERT_GT(id, 20);
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi || '|' || PyhaLyh || '|' || PyLyPT || '|' || TooHKuuluvus || '|' || "
                                    "PaAlgMin || '|' || OoKestus || '|' || PyhTHTapne FROM TAB_TootundideMeetod WHERE UID = %1")
                         .arg(id)),
              QStringList{QStringLiteral("Ringsõit|120|F|2|420|540|F")});
    EXPECT_EQ(m->GetTooajaKuuluvus(), vtkLoppKuu);
    EXPECT_FALSE(m->GetLyhKaPyhTootajatel());
    EXPECT_EQ(m->GetOhtuKestus(), 300);
}

// --- the database's checks

TEST_F(WorkHoursMethod, EveningWindowEndingAtMidnightIsValid)
{
    // day 06-18, evening 18-24, night 00-06: the evening ends exactly at 24:00.
    Ref<IBOTooHMeetod> m = uus(QStringLiteral("Õhtu keskööni"), {360, 720, 1080, 360, 0, 360});
    // The evening ends at 1080 + 360 = 1440 while the night starts at 0, so the check on this
    // joint has to treat the two as the same moment.
    ASSERT_NO_THROW(m->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT OhAlgMin + OhKestus FROM TAB_TootundideMeetod WHERE UID = %1").arg(m->GetID())),
              "1440");
    // The night may also end at midnight when the day starts at 00:00.
    Ref<IBOTooHMeetod> n = uus(QStringLiteral("Öö keskööni"), {0, 1080, 1080, 0, 1080, 360});
    EXPECT_NO_THROW(n->Save());
}

struct DbCheckCase {
    const char* nimi;
    quint16 pa, pk, oa, ok, ooa, ook;
    const char* message;
    bool objectRefuses = false;  // else the database does
};

class MethodDbCheck : public WorkHoursMethod, public ::testing::WithParamInterface<DbCheckCase> {};

TEST_P(MethodDbCheck, WindowsOutOfOrderOrPastMidnightAreRefused)
{
    const DbCheckCase& c = GetParam();
    Ref<IBOTooHMeetod> m = uus(QString::fromUtf8(c.nimi), {c.pa, c.pk, c.oa, c.ok, c.ooa, c.ook});
    // The object's messages must match exactly, whereas the database's text is only looked for
    // inside the manager's error.
    if (c.objectRefuses) {
        EXPECT_EQ(wextest::validationMessages(m), QStringList{QString::fromUtf8(c.message)});
        EXPECT_THROW(m->Save(), EBOValidateError);
    } else {
        const QString msg = messageOf<EBOMngrError>([&] { m->Save(); });
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.message))) << msg.toStdString();
    }
    EXPECT_EQ(m->GetState(), boNew);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TootundideMeetod WHERE Nimi = '%1'").arg(QString::fromUtf8(c.nimi))),
              "0");
}

const char* const PastMidnight = "Päeva-, õhtu- ja öötundide algus peab olema kellaaeg 00:00 kuni 23:59!";

// The lengths make 1440 in each case, so only a joint or a start can be wrong. In the first, the
// day ends at 360 + 720 = 1080 but the evening starts at 1100; in the second, the evening ends at
// 1280 and the night starts at 1320. "Päev 25:00" joins correctly across midnight, 2220 + 240 -
// 1440 = 1020, and fails only on its starts. Midnight has to be given as 0, since 1440 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MethodDbCheck,
    // With 24 hours in all and the first two joints right, the night always ends where the day starts.
    ::testing::Values(DbCheckCase{"Auk õhtu ees", 360, 720, 1100, 220, 1320, 500,
                                  "Ohtutunnid peavad algama peale paevatundide loppu!"},
                      DbCheckCase{"Auk öö ees", 360, 720, 1080, 200, 1320, 520,
                                  "Ootunnid peavad algama peale ohtutundide loppu!"},
                      // Windows that follow each other, but a start that is no clock time of the day: the
                      // object refuses them itself.
                      DbCheckCase{"Päev 25:00", 1500, 720, 2220, 240, 1020, 480, PastMidnight, true},
                      DbCheckCase{"Õhtu 24:00", 1000, 440, 1440, 240, 240, 760, PastMidnight, true},
                      DbCheckCase{"Öö 24:00", 0, 720, 720, 720, 1440, 0, PastMidnight, true}));

TEST_F(WorkHoursMethod, DatabaseRefusesLengthsNotMaking24Hours)
{
    // The object's own check is bypassed here: the database holds the rule for every writer.
    const QString msg = messageOf<fb::Error>([&] {
        exec(QStringLiteral("UPDATE TAB_TootundideMeetod SET OoKestus = 479 WHERE UID = 1"));
    });
    EXPECT_TRUE(msg.contains(QStringLiteral("Tootundide summa peab olema 24h!"))) << msg.toStdString();
}

TEST_F(WorkHoursMethod, MethodUsedInALockedMonthKeepsItsRules)
{
    // A contract on method 5 with a schedule day in January 2024; months up to January 2024 are locked.
    exec(QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (900, 'Mari', 'Maasikas')"));
    // The contract points to method 5 through TooHLiik and the schedule row puts that contract in
    // January; this chain is what makes the method used in the locked month.
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, TooHLiik, Alates) VALUES (900, 900, 5, '2023-01-01')"));
    exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (900, '2024-01-15', 1, 900)"));
    exec(QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(2024, 1, 'T')"));
    ASSERT_EQ(scalar(QStringLiteral("SELECT Lukus FROM GET_KuuCalcParams(2024, 1)")), "T");
    ASSERT_EQ(scalar(QStringLiteral("SELECT Lukus FROM GET_KuuCalcParams(2024, 2)")), "F");

    Ref<IBOTooHMeetod> m = OPFService->Get<IBOTooHMeetod>(5);
    m->Refresh();
    ASSERT_EQ(m->GetPyhadeLyhendus(), 180);  // setters change a loaded object only
    m->SetPyhadeLyhendus(120);
    // 120 is within the object's own limit, so validation passes and the refusal comes from the
    // database during Save.
    const QString msg = messageOf<EBOMngrError>([&] { m->Save(); });
    EXPECT_TRUE(msg.contains(QStringLiteral("Ei saa muuta - kasutusel kuus mis on lukus: 2024-01-01"))) << msg.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PyhaLyh FROM TAB_TootundideMeetod WHERE UID = 5")), "180");

    // The name and the exact-holiday-hours switch may still change.
    m->Refresh();
    // Setting a switch to the value it already has is no change, so the starting value is made
    // sure of first.
    ASSERT_TRUE(m->GetPyhadeTHTapne());
    m->SetName(QStringLiteral("TLS 01.07.2009, vahetuse alguse järgi (uus nimi)"));
    m->SetPyhadeTHTapne(false);
    ASSERT_EQ(m->GetState(), boChanged);
    EXPECT_NO_THROW(m->Save());
    // PyhaLyh is still 180: Refresh dropped the refused 120, so this Save did not carry it along.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi || '|' || PyhTHTapne || '|' || PyhaLyh FROM TAB_TootundideMeetod WHERE UID = 5")),
              QStringLiteral("TLS 01.07.2009, vahetuse alguse järgi (uus nimi)|F|180"));

    // Once January is open again the method may change.
    exec(QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(2024, 1, 'F')"));
    ASSERT_EQ(m->GetPyhadeLyhendus(), 180);
    m->SetPyhadeLyhendus(120);
    EXPECT_NO_THROW(m->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PyhaLyh FROM TAB_TootundideMeetod WHERE UID = 5")), "120");
}

}  // namespace
