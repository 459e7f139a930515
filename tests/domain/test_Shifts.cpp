/*
 * Exercises shift objects against a settings database: the start minute and length given to a
 * shift become clock times, validation messages, minutes inside a method's windows, and finally a
 * stored row. Cases start from an object built by shift() or created empty, and nothing is stored
 * until Save() is called, after which the row is compared by SQL. Parameterised cases run tables
 * of boundary numbers through one body. The unique-code switch and the well-known records are
 * shared state, so they are put back after use.
 */
#include "domain/BOSysOpt.h"
#include "domain/BOTooleping.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"

#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "support/SettingsDbTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using wextest::messageOf;
using wextest::validationMessages;

namespace {

// The rule table compares these texts whole, so punctuation counts: the 36-hour text has no
// exclamation mark, while the two above it end in one.
const QString Paev = QStringLiteral("Tööpäev peab jääma sama kalendripäeva sisse!");
const QString Paev24 = QStringLiteral("Tööpäev ei saa olla pikem kui 24 tundi!");
const QString Tundi36 = QStringLiteral("Tööpäeva kestus ei tohi ületada 36 tundi");
const QString KestusPuudub = QStringLiteral("\"Kestus\" ei tohi olla väärtustamata");

// A logged-in run as shifts see it: the settings object published (codes not unique unless a test says so).
class Shifts : public wextest::SettingsDbTest {
protected:
    // The switch sits in the shared SysOptions object. Left on by a case such as the duplicate
    // code in RefusedSave, it would make later cases refuse codes that are already stored.
    void TearDown() override { SysOptions->SetUniqueVahetuseTahis(false); }

    // Builds an unsaved shift through its setters. kind is the ID of a stored kind record,
    // algMinut counts minutes from midnight and kestus is the length in minutes, so 1320 and 510
    // give a shift from 22:00 to 06:30 the next day.
    static Ref<IBOVahetus> shift(const QString& name, const QString& tahis, TBOID kind, quint16 algMinut, quint16 kestus)
    {
        Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
        v->SetName(name);
        v->SetTahis(tahis);
        v->SetLiik(OPFService->Get<IBOVahetuseLiik>(kind));
        // Setting the start minute sets the start clock as well (450 becomes 450/1440 of a day),
        // so the helper needs no clock argument.
        v->SetAlgMinut(algMinut);
        v->SetKestus(kestus);
        return v;
    }

    // The condition is pasted into the statement as SQL text, so the caller supplies the quotes
    // around a string value.
    static int shiftRows(const QString& where)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Vahetus WHERE ") + where).toInt();
    }
};

TEST_F(Shifts, NewShiftIsEmptyAndNamedByItsKind)
{
    Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
    EXPECT_TRUE(isEmptyDate(v->GetAlgKell()));
    EXPECT_TRUE(isEmptyDate(v->GetLopKell()));
    // Minutes of a day run 0..1439, so 1440 can stand for a start not yet given. Zero could not,
    // because midnight is a real start and the rule table uses it.
    EXPECT_EQ(v->GetAlgMinut(), 1440);
    EXPECT_EQ(v->GetKestus(), 0);
    EXPECT_EQ(v->BOName(), QString());
    // The list is compared in order, which pins the order of the checks too. The end clock has no
    // message of its own because it follows from start and length.
    EXPECT_EQ(validationMessages(v),
              (QStringList{QStringLiteral("\"Name\" ei tohi olla väärtustamata"), QStringLiteral("\"Tahis\" ei tohi olla väärtustamata"),
                           QStringLiteral("\"AlgKell\" ei tohi olla väärtustamata"),
                           QStringLiteral("\"AlgMinut\" ei tohi olla väärtustamata"), KestusPuudub,
                           QStringLiteral("\"Liik\" ei tohi olla väärtustamata")}));

    // 1320 + 510 = 1830 minutes, which is 1440 + 390, so the shift ends at 06:30 on the next day.
    Ref<IBOVahetus> oo = shift(QStringLiteral("Öine"), QStringLiteral("Ö"), vhlToovahetus, 22 * 60, 510);
    EXPECT_EQ(oo->BOName(), QStringLiteral("Töövahetus"));
    EXPECT_EQ(oo->Description(), QStringLiteral("Öine (22:00..06:30)"));
    EXPECT_EQ(oo->GetKestusDescription(), QStringLiteral("8h 30m"));
    EXPECT_DOUBLE_EQ(oo->GetAlgKell(), 22.0 / 24);
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:nn"), oo->GetLopKell()), QStringLiteral("06:30"));
    // The end clock is not wrapped at midnight: 1830/1440 is about 1.27, and the whole part
    // carries the next day, which the hh:nn format above does not show.
    EXPECT_GT(oo->GetLopKell(), 1.0);
    EXPECT_EQ(OPFService->Get<IBOVahetus>(7)->Description(), QStringLiteral("Haigus"));  // a system shift: its name
}

// One boundary case: start and length go in, and the length read back plus the complete, ordered
// list of messages must come out.
struct RuleCase {
    const char* what;
    TBOID kind;
    quint16 algMinut;
    quint16 kestus;     // as given to SetKestus
    quint16 stored;     // as read back
    QStringList expected;
};

class ShiftRules : public Shifts, public ::testing::WithParamInterface<RuleCase> {};

// The length is read back before validation because the setter can drop it. Over 4320 minutes it
// reads 0, so validation then reports a missing length instead of one that is too long.
TEST_P(ShiftRules, LengthAndCalendarDay)
{
    const RuleCase& c = GetParam();
    Ref<IBOVahetus> v = shift(QString::fromUtf8(c.what), QStringLiteral("Q9"), c.kind, c.algMinut, c.kestus);
    EXPECT_EQ(v->GetKestus(), c.stored);
    EXPECT_EQ(validationMessages(v), c.expected);
}

// Rows sit on both sides of each limit: 4320 is kept and 4321 becomes 0; 2160 (36 x 60) passes and
// 2200 does not. For a working day 1320 + 120 = 1440 passes and 1320 + 121 = 1441 fails. A length
// of 1441 from midnight breaks the 24-hour rule and the calendar-day rule, reported in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftRules,
    ::testing::Values(RuleCase{"Üle 72 tunni", vhlToovahetus, 480, 4321, 0, {KestusPuudub}},
                      RuleCase{"Täpselt 72 tundi", vhlToovahetus, 480, 4320, 4320, {Tundi36}},
                      RuleCase{"Üle 36 tunni", vhlToovahetus, 480, 2200, 2200, {Tundi36}},
                      RuleCase{"36 tundi", vhlToovahetus, 480, 2160, 2160, {}},
                      // Ending exactly at midnight stays on the day.
                      RuleCase{"Kesköö", vhlToopaev, 22 * 60, 120, 120, {}},
                      RuleCase{"Minut üle", vhlToopaev, 22 * 60, 121, 121, {Paev}},
                      RuleCase{"Pikk päev", vhlToopaev, 0, 1441, 1441, {Paev24, Paev}},
                      // Other kinds may cross midnight.
                      RuleCase{"Öö vahetus", vhlToovahetus, 22 * 60, 600, 600, {}}));

// The link runs one way: the minute sets the clock, but the clock leaves the minute at 450. The
// end follows the clock, so 0.5 (12:00) plus 60 minutes gives 13:00, not 08:30.
TEST_F(Shifts, AlgMinutMovesTheClockButTheClockAloneStaysApart)
{
    Ref<IBOVahetus> v = shift(QStringLiteral("Kell"), QStringLiteral("K7"), vhlToopaev, 450, 60);
    EXPECT_DOUBLE_EQ(v->GetAlgKell(), 450.0 / 1440);
    // A bare pointer into the object that v holds, valid only as long as v is.
    auto* obj = dynamic_cast<TBOVahetus*>(v.get());
    obj->SetAlgKell(0.5);
    EXPECT_EQ(v->GetAlgMinut(), 450);
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:nn"), v->GetLopKell()), QStringLiteral("13:00"));
}

// A start clock that is no number (NaN, an infinity) is refused where it is set, by hand or through the
// property table, and the shift keeps its clock; a date field refuses it as a date out of range.
TEST_F(Shifts, ClockAndDateValuesThatAreNoNumberAreRefusedAtTheSetter)
{
    Ref<IBOVahetus> v = shift(QStringLiteral("NaN"), QStringLiteral("NN"), vhlToopaev, 450, 60);
    auto* obj = dynamic_cast<TBOVahetus*>(v.get());
    const QString teade = QStringLiteral("Vahetuse alguskellaaeg peab olema arv (mitte NaN ega lõpmatus)!");
    for (const double x : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(messageOf<EBOError>([&] { obj->SetAlgKell(x); }), teade);
        EXPECT_EQ(messageOf<EBOError>([&] { obj->setProperty(QStringLiteral("AlgKell"), PropValue(x)); }), teade);
        // Checked after both refusals, so a setter that stored the value first and tested it
        // afterwards would show up here.
        EXPECT_DOUBLE_EQ(v->GetAlgKell(), 450.0 / 1440);
    }
    Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
    // NaN compares false with every bound, so a range test of the form x < low || x > high would
    // let it pass; the date setter has to catch it all the same.
    EXPECT_EQ(messageOf<EBOError>([&] { l->SetAlates(std::nan("")); }), dateOutOfRangeMessage());
}

// A shift, a window category and the minutes of the shift expected inside that window.
struct WindowCase {
    quint16 algMinut, kestus;
    TBOID kind;
    quint8 liik;  // 0 all, 1 day, 2 evening, 3 night
    quint16 expected;
};

class ShiftWindows : public Shifts, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ShiftWindows, MinutesInAWindowOfTheMethod)
{
    const WindowCase& c = GetParam();
    // Day 06:00 + 12 h, evening 18:00 + 4 h, night 22:00 + 8 h.
    Ref<IBOTooHMeetod> m = OPFService->CreateNew<IBOTooHMeetod>();
    // The three windows join up without a gap: 360 + 720 = 1080, 1080 + 240 = 1320, and 1320 + 480
    // = 1800, which is 06:00 again. The 20:00 to 08:00 shift therefore splits into 120 evening,
    // 480 night and 120 day minutes, 720 in all.
    m->SetPaevAlgus(360);
    m->SetPaevKestus(720);
    m->SetOhtuAlgus(1080);
    m->SetOhtuKestus(240);
    m->SetOineAlgus(1320);
    m->SetOineKestus(480);
    Ref<IBOVahetus> v = shift(QStringLiteral("Aken"), QStringLiteral("A1"), c.kind, c.algMinut, c.kestus);
    EXPECT_EQ(v->VoimalikkeTootunde(c.liik, m), c.expected);
}

// Windows repeat on the following days: 2160 minutes from 20:00 end at 08:00 two days on and meet
// one full day window (720) and two hours of the next (120). A window begun the evening before
// does not count, so 02:00 to 10:00 has no night minutes. Category 0 gives the whole length.
INSTANTIATE_TEST_SUITE_P(Cases, ShiftWindows,
                         ::testing::Values(WindowCase{1200, 720, vhlToopaev, 1, 120},   // 06:00..08:00 next day
                                           WindowCase{120, 480, vhlToopaev, 3, 0},      // last night's window
                                           WindowCase{1320, 480, vhlToopaev, 3, 480},
                                           WindowCase{1200, 720, vhlToopaev, 2, 120},
                                           WindowCase{1200, 720, vhlToopaev, 3, 480},
                                           WindowCase{1200, 2160, vhlToovahetus, 1, 720 + 120},
                                           WindowCase{480, 600, vhlToopaev, 0, 600},
                                           WindowCase{480, 600, vhlTegevustest, 1, 0},  // hours from activities
                                           WindowCase{480, 600, vhlPuhkus, 1, 0}));     // not a working day

// The two bad arguments are treated differently: no method gives 0 minutes, while a category past
// 3 raises an error.
TEST_F(Shifts, WindowNeedsAMethodAndAKnownCategory)
{
    Ref<IBOVahetus> v = shift(QStringLiteral("Aken"), QStringLiteral("A1"), vhlToopaev, 480, 480);
    EXPECT_EQ(v->VoimalikkeTootunde(1, nullptr), 0);
    Ref<IBOTooHMeetod> m = OPFService->CreateNew<IBOTooHMeetod>();
    EXPECT_EQ(messageOf<EBOError>([&] { v->VoimalikkeTootunde(4, m); }), QStringLiteral("Tundmatu töötundide liik"));
}

TEST_F(Shifts, AllowedActivityTypesFollowTheKind)
{
    // Returns the IDs in list order and leaves sorting to the caller, since one comparison below
    // is about order and the others only about membership.
    auto ids = [](TBOID kind) {
        Ref<IBOVahetus> v = shift(QStringLiteral("Lubatud"), QStringLiteral("L9"), kind, 480, 480);
        Ref<IBOList> list = v->LubatudTooliigid();
        // Checked inside the helper, so the empty list of a kind that allows nothing must also
        // declare its element type.
        EXPECT_EQ(list->GetBOGUID(), IBOTooLiik::iid());
        QList<int> result;
        for (int i = 0; i < list->GetCount(); ++i)
            result << list->GetItem(i)->GetID();
        return result;
    };
    auto sorted = [](QList<int> l) {
        std::sort(l.begin(), l.end());
        return l;
    };
    // The seed's activity types 1..13; only the system types exist, so the order is by name.
    QList<int> ordered;
    // The expected order is asked of the database, because the place of letters such as õ or ü
    // depends on its sorting rules. Types 11 and 13 are left out as a working day does not allow
    // them.
    for (const QString& id : column(QStringLiteral("SELECT UID FROM TAB_Tooliik WHERE UID NOT IN (11, 13) ORDER BY SysToo, Nimi")))
        ordered << id.toInt();
    EXPECT_EQ(ids(vhlToopaev), ordered);
    EXPECT_EQ(sorted(ids(vhlToovahetus)), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
    EXPECT_EQ(sorted(ids(vhlTegevustest)), (QList<int>{1, 2, 7, 8, 9, 11, 12}));
    // Not reducing work time, or reducing norm time.
    EXPECT_EQ(sorted(ids(vhlLahetus)), (QList<int>{1, 2, 8, 9, 12}));
    // Reducing work time, and "Muu tegevus".
    EXPECT_EQ(sorted(ids(vhlKordPaevas)), (QList<int>{1, 2, 4, 5, 6, 7, 11, 13}));
    for (TBOID kind : {vhlPuhkus, vhlHaigus, vhlTooluus, vhlVabastus, vhlPeatamine})
        EXPECT_TRUE(ids(kind).isEmpty()) << kind;
    // A shift without a kind still gets a list, an empty one, so its count can be read without a
    // null check.
    Ref<IBOVahetus> none = OPFService->CreateNew<IBOVahetus>();
    EXPECT_EQ(none->LubatudTooliigid()->GetCount(), 0);
}

TEST_F(Shifts, ProposedCodeIsTheFirstFreeCandidate)
{
    const QString name = QStringLiteral("Öö vahetus");
    Ref<IBOVahetus> v = shift(name, QStringLiteral("Q1"), vhlToovahetus, 1320, 480);
    // Ö, then Ö with each letter after the blank, then ö, ö with those letters, ...
    const QStringList order = {QStringLiteral("Ö"),  QStringLiteral("Öv"), QStringLiteral("Öa"), QStringLiteral("Öh"),
                               QStringLiteral("Öe"), QStringLiteral("Öt"), QStringLiteral("Öu"), QStringLiteral("Ös"),
                               QStringLiteral("ö"),  QStringLiteral("öv")};
    for (int taken = 0; taken + 1 < order.size(); ++taken) {
        EXPECT_EQ(v->GenerateNewTahis(name), order[taken]) << taken;
        // The row goes in by SQL, behind the objects' back, and the next round must already skip
        // its code, so the proposal has to look at stored rows and not only at loaded shifts.
        exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) "
                            "VALUES (GEN_ID(GEN_TAB_Vahetus, 1), 'Kood %1', '%2', 'F', '08:00', 480, 60, 1)")
                 .arg(taken)
                 .arg(order[taken]));
    }
    // Without a blank the second letter is any later one; "M" is the seed's "Muu".
    EXPECT_EQ(v->GenerateNewTahis(QStringLiteral("Mõ")), QStringLiteral("Mõ"));
    // Every candidate of a one-letter name taken: nothing to propose.
    EXPECT_EQ(v->GenerateNewTahis(QStringLiteral("Ö")), QString());
    // Without this the codes would stay taken for whatever runs next on this database.
    exec(QStringLiteral("DELETE FROM TAB_Vahetus WHERE Nimi STARTING WITH 'Kood '"));
}

TEST_F(Shifts, SavedShiftReadsBackAsStored)
{
    Ref<IBOVahetus> v = shift(QStringLiteral("Hommik"), QStringLiteral("Hm"), vhlToopaev, 6 * 60 + 30, 495);
    v->Save();
    // An unsaved shift has ID 0, and the statements below need the real one, so the test stops
    // here if none was given.
    ASSERT_NE(v->GetID(), 0);
    // Joining the columns in SQL lets one comparison cover the whole row, with 6 x 60 + 30 = 390
    // as the start minute.
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi || '|' || Tahis || '|' || SysVah || '|' || AlgKell || '|' || AlgMin || '|' "
                                    "|| Kestus || '|' || Liik FROM TAB_Vahetus WHERE UID = %1")
                         .arg(v->GetID())),
              QStringList{QStringLiteral("Hommik|Hm|F|06:30:00.0000|390|495|1")});
    // With the caches still filled, Get could hand back the object just saved and nothing would be
    // read from the row.
    refreshAllCaches();
    Ref<IBOVahetus> back = OPFService->Get<IBOVahetus>(v->GetID());
    EXPECT_EQ(back->GetName(), QStringLiteral("Hommik"));
    EXPECT_EQ(back->GetAlgMinut(), 390);
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:nn"), back->GetAlgKell()), QStringLiteral("06:30"));
    EXPECT_EQ(back->GetKestus(), 495);
    EXPECT_EQ(back->GetLiik()->GetID(), vhlToopaev);
    EXPECT_FALSE(back->GetSysteemne());
}

// A save that must fail; message is a fragment looked for in the error, not the whole text.
struct SaveCase {
    const char* name;
    const char* tahis;
    TBOID kind;
    quint16 algMinut, kestus;
    bool unique;
    const char* message;
};

class RefusedSave : public Shifts, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(RefusedSave, WritesNothing)
{
    const SaveCase& c = GetParam();
    SysOptions->SetUniqueVahetuseTahis(c.unique);
    const QString where = QStringLiteral("Nimi = '%1'").arg(QString::fromUtf8(c.name));
    // Counted first because the name may already be stored: the "Haigus" case relies on a seeded
    // shift of that name, so its count does not start at 0.
    const int before = shiftRows(where);
    Ref<IBOVahetus> v = shift(QString::fromUtf8(c.name), QString::fromUtf8(c.tahis), c.kind, c.algMinut, c.kestus);
    const QString msg = messageOf<EBOValidateError>([&] { v->Save(); });
    EXPECT_TRUE(msg.contains(QString::fromUtf8(c.message))) << msg.toStdString();
    // The refused object must still look new, so that a corrected retry inserts it.
    EXPECT_EQ(v->GetID(), 0);
    EXPECT_EQ(shiftRows(where), before);
}

// The duplicate code is refused with the switch on, the duplicate name with it off. The length
// cases use 2200, above 2160 minutes, and 1320 + 121 = 1441, one minute past midnight.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSave,
    ::testing::Values(SaveCase{"Liiga pikk", "LP9", vhlToovahetus, 0, 2200, false, "Tööpäeva kestus ei tohi ületada 36 tundi"},
                      SaveCase{"Üle keskööd", "ÜK", vhlToopaev, 1320, 121, false, "Tööpäev peab jääma sama kalendripäeva sisse!"},
                      // "H" is the seed's sick-leave shift.
                      SaveCase{"Sama kood", "H", vhlToopaev, 480, 480, true,
                               "Selline Tööpäev juba on andmebaasis! (Tahis=H)"},
                      SaveCase{"Haigus", "HX", vhlToopaev, 480, 480, false, "Selline Tööpäev juba on andmebaasis! (Name=Haigus)"}));

// A text longer than its column is refused before the database cuts it, naming the field and its room, on a
// new row and on a stored one; nothing is written.
TEST_F(Shifts, TextsLongerThanTheirColumnAreRefusedNamingTheField)
{
    Ref<IBOVahetus> v = shift(QStringLiteral("Pikk kood"), QStringLiteral("ABCDEFGHIJK"), vhlToopaev, 480, 480);
    EXPECT_EQ(messageOf<EAppError>([&] { v->Save(); }),
              QStringLiteral("Välja \"Tahis\" väärtus on liiga pikk: lubatud on kuni 10 märki, antud 11."));
    EXPECT_EQ(shiftRows(QStringLiteral("Nimi = 'Pikk kood'")), 0);
    v->SetTahis(QStringLiteral("ÕÄÖÜŠŽõäöü"));  // ten letters, two bytes each in UTF-8: it fits
    v->Save();
    // 101 characters take 202 bytes in UTF-8, yet the message says 101: the limit counts
    // characters, not bytes.
    const QString nimi = QString(101, u'ä');
    v->SetName(nimi);
    EXPECT_EQ(messageOf<EAppError>([&] { v->Save(); }),
              QStringLiteral("Välja \"Name\" väärtus on liiga pikk: lubatud on kuni 100 märki, antud 101."));
    // Asked of the database, since the object itself still holds the long name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Vahetus WHERE UID = %1").arg(v->GetID())), QStringLiteral("Pikk kood"));
}

// A shift that schedules use keeps its start and length: a new one would rewrite the hours of every month
// already planned with it. Its name and mark still change.
TEST_F(Shifts, DatabaseRefusesANewStartOrLengthForAShiftInSchedules)
{
    // Two equal shifts, of which only the first gets a schedule row. The second is the control:
    // the same change must go through there.
    Ref<IBOVahetus> used = shift(QStringLiteral("Graafikus vahetus"), QStringLiteral("GV"), vhlToovahetus, 480, 480);
    used->Save();
    Ref<IBOVahetus> unused = shift(QStringLiteral("Kasutamata vahetus"), QStringLiteral("KV"), vhlToovahetus, 480, 480);
    unused->Save();
    // The TAB_Tooleping row comes first because the schedule row refers to it; the clean-up at the
    // end deletes them in the opposite order.
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID) VALUES (921)"));
    exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Tooleping, Vahetus) VALUES (922, '2024-03-01', 921, %1)")
             .arg(used->GetID()));
    const QString stored = QStringLiteral("SELECT AlgKell || '|' || AlgMin || '|' || Kestus FROM TAB_Vahetus WHERE UID=%1");

    // after is what the unused shift stores. Minute 540 moves the clock to 09:00, while the clock
    // alone (0.375 x 24 = 9) leaves the minute at 480.
    const struct {
        const char* what;
        std::function<void(IBOVahetus&)> change;
        const char* after;
    } changes[] = {
        {"start", [](IBOVahetus& v) { v.SetAlgMinut(540); }, "09:00:00.0000|540|480"},
        {"length", [](IBOVahetus& v) { v.SetKestus(510); }, "08:00:00.0000|480|510"},
        {"start clock alone", [](IBOVahetus& v) { supports<TBOVahetus>(&v)->SetAlgKell(0.375); }, "09:00:00.0000|480|480"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        used->GetName();  // a setter marks only a loaded object
        c.change(*used);
        const QString message = messageOf<EBOMngrError>([&] { used->Save(); });
        const qsizetype at = message.indexOf(QStringLiteral("Graafikus kasutusel"));
        EXPECT_GE(at, 0) << message.toStdString();
        // The second phrase must follow the first, the order that VahetusGraafikusKasutuselTeade
        // looks for. A missing phrase gives -1 and fails here as well.
        EXPECT_GT(message.indexOf(QStringLiteral("ei saa muuta"), at), at);
        EXPECT_EQ(VahetusGraafikusKasutuselTeade(EBOMngrError(message)),
                  QStringLiteral("Kui vahetus on graafikus kasutusel, siis ei saa muuta selle alguse või lõpu kellaaega."));
        // The failed save keeps the edit in the object, so the Refresh below has to discard it
        // before the next round.
        EXPECT_EQ(used->GetState(), boChanged);
        EXPECT_EQ(scalar(stored.arg(used->GetID())), QStringLiteral("08:00:00.0000|480|480"));
        used->Refresh();

        unused->GetName();
        c.change(*unused);
        unused->Save();
        EXPECT_EQ(scalar(stored.arg(unused->GetID())), QString::fromLatin1(c.after));
        // Puts the control back to 08:00, 480 and 480 so that each round starts from the same row;
        // the Refresh then keeps the object from holding the old values.
        exec(QStringLiteral("UPDATE TAB_Vahetus SET AlgKell = '08:00', AlgMin = 480, Kestus = 480 WHERE UID=%1").arg(unused->GetID()));
        unused->Refresh();
    }

    // The name, the mark and the kind of the shift in use still change, its stored clock written back as read.
    used->GetName();
    used->SetName(QStringLiteral("Graafikus vahetus, uus nimi"));
    used->SetTahis(QStringLiteral("GN"));
    used->SetLiik(OPFService->Get<IBOVahetuseLiik>(vhlToopaev));
    used->Save();
    // Read as separate columns, the time has no fraction; the 08:00:00.0000 above comes from the
    // server turning it into text for the concatenation.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Tahis, Liik, AlgKell, AlgMin, Kestus FROM TAB_Vahetus WHERE UID=%1").arg(used->GetID())),
              QStringList{QStringLiteral("Graafikus vahetus, uus nimi|GN|1|08:00:00|480|480")});
    exec(QStringLiteral("DELETE FROM TAB_Graafik WHERE UID = 922"));
    exec(QStringLiteral("DELETE FROM TAB_Tooleping WHERE UID = 921"));
}

// The translation needs both phrases, in order, with any text around them. Anything else gives an
// empty string, so another database error is not mistaken for this one.
TEST(ShiftRule, EditorTextOnlyForTheRefusalOfTheDatabase)
{
    EXPECT_EQ(VahetusGraafikusKasutuselTeade(EBOMngrError(QStringLiteral("ei saa muuta, Graafikus kasutusel"))), QString());
    EXPECT_EQ(VahetusGraafikusKasutuselTeade(EBOMngrError(QStringLiteral("Graafikus kasutusel"))), QString());
    EXPECT_FALSE(VahetusGraafikusKasutuselTeade(EBOMngrError(QStringLiteral("x Graafikus kasutusel ... ei saa muuta!"))).isEmpty());
}

TEST_F(Shifts, CodesAreFreeUnlessTheSettingSaysUnique)
{
    SysOptions->SetUniqueVahetuseTahis(false);
    // "H" is also the code of the seeded sick-leave shift, so this is a real duplicate that passes
    // only because the switch is off.
    Ref<IBOVahetus> v = shift(QStringLiteral("Teine haigus"), QStringLiteral("H"), vhlToopaev, 480, 480);
    EXPECT_TRUE(validationMessages(v).isEmpty());
    // Codes differ by case.
    SysOptions->SetUniqueVahetuseTahis(true);
    v->SetTahis(QStringLiteral("h"));
    EXPECT_TRUE(validationMessages(v).isEmpty());
}

}  // namespace

namespace {

// The well-known records the rules name are read once when the login has not set them, and kept.
TEST_F(Shifts, TheWellKnownRecordsAreTheStoredOnesReadOnceAndKept)
{
    // Emptied first, so that each accessor below has to fetch its record itself.
    releaseWellKnownRecords();
    EXPECT_EQ(workDayKind()->GetID(), vhlToopaev);
    EXPECT_EQ(workDayKind()->GetName(), QStringLiteral("Tööpäev"));
    EXPECT_EQ(workShiftKind()->GetID(), vhlToovahetus);
    EXPECT_EQ(downtimeShift()->GetID(), TooluusiVahetusID);
    EXPECT_EQ(downtimeShift()->GetName(), QStringLiteral("Tööluus"));
    EXPECT_EQ(defaultActivityKind()->GetID(), tlkVaikimisi);
    EXPECT_EQ(latenessActivityKind()->GetID(), tlkHilinemine);
    // The accessor fills the global and returns that same object, so a later call needs no second
    // read.
    EXPECT_EQ(DowntimeShift.get(), downtimeShift());
    // One set by the login is used as it is.
    const Ref<IBOVahetus> oma = OPFService->CreateNew<IBOVahetus>();
    DowntimeShift = oma;
    EXPECT_EQ(downtimeShift(), oma.get());
    releaseWellKnownRecords();
    EXPECT_FALSE(DowntimeShift);
    EXPECT_FALSE(WorkDayKind);
}

}  // namespace
