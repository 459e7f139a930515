/*
 * Checks how holiday rules read and validate, how holidays are stored with them, and which dates
 * come out for a year. A rule gives a fixed date, an nth weekday of a month or a distance from
 * Easter. A fixed date is kept in the holiday's own row; the other kinds get a rule row and a
 * generated procedure named after the rule's ID, both written by the holiday's save. The yearly
 * query runs those procedures, and the year object loads its result when first asked for dates.
 * The database is shared by the cases of a suite, so they take names, IDs or years of their own.
 */
#include "domain/BOPyhad.h"
#include "domain/CalendarFixture.h"
#include "domain/SysNames.h"

#include "support/TestHelpers.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QDate>

using wextest::LogRecorder;
using wextest::messageOf;
using wextest::rule;

namespace {

// --- rule texts and checks (no database)

struct TextCase {
    // Decides how the three numbers below are read.
    TCalcAlgoLiik liik;
    quint16 kuu;
    // The day of a fixed date, the number of the week for an nth weekday, or the distance from
    // Easter in days. The second value is the weekday with 1 for Sunday, or -1 and 1 for before
    // and after Easter.
    qint32 paev, param;
    const char* ee;
    const char* en;
};

class RuleText : public ::testing::TestWithParam<TextCase> {
protected:
    // The name tables are global and the test ends in English; later tests expect Estonian.
    void TearDown() override { SetSysNamesLocale_EE(); }
};

TEST_P(RuleText, ReadsInTheInterfaceLanguage)
{
    const TextCase& c = GetParam();
    Ref<IBOPyhaCalcAlgo> r = rule(c.liik, c.kuu, c.paev, c.param);
    // The name shows up in the text of a rule of unknown kind; for the other kinds it must not.
    r->SetName(QStringLiteral("Pyha_Calc_7"));
    EXPECT_EQ(r->Description(), QString::fromUtf8(c.ee));
    // The same object has to read differently after the switch, so the text is made at each call
    // and not kept.
    SetSysNamesLocale_EN();
    EXPECT_EQ(r->Description(), QString::fromUtf8(c.en));
}

// A distance of 0 is Easter itself whatever its sign, 1 takes the singular and larger numbers the
// plural. The Easter texts are the same in both languages. A fixed date without a day gives an
// empty text instead of half a date.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleText,
    ::testing::Values(TextCase{calEaster, 0, 2, -1, "2 päeva enne munadepüha", "2 päeva enne munadepüha"},
                      TextCase{calEaster, 0, 0, 1, "munadepüha", "munadepüha"},
                      TextCase{calEaster, 0, 1, 1, "1 päev peale munadepüha", "1 päev peale munadepüha"},
                      TextCase{calEaster, 0, 49, 1, "49 päeva peale munadepüha", "49 päeva peale munadepüha"},
                      TextCase{calFixDate, 2, 24, 0, "24 veebruar", "24 February"},
                      TextCase{calFixDate, 2, 0, 0, "", ""},
                      TextCase{calXthWDay, 5, 2, 1, "mai 2 pühapäev", "May 2 Sunday"},
                      TextCase{calUnknown, 0, 0, 0, "Pyha_Calc_7", "Pyha_Calc_7"}));

TEST(SysNames, TablesOfBothLanguages)
{
    SetSysNamesLocale_EN();
    // The lists count from 0, so October is at 9, while LongDayName and LongMonthName count from
    // 1.
    EXPECT_EQ(SysNames().ShortMonthNames.value(9), QStringLiteral("Okt"));
    EXPECT_EQ(SysNames().ShortDayNames.value(0), QStringLiteral("Su"));
    // Weeks begin with Sunday: day 7 is Saturday.
    EXPECT_EQ(LongDayName(7), QStringLiteral("Saturday"));
    // Estonian comes second so that the test also leaves it set for the others.
    SetSysNamesLocale_EE();
    EXPECT_EQ(SysNames().ShortMonthNames, (QStringList{"jaan", "veebr", "märts", "apr", "mai", "juuni", "juuli", "aug",
                                                        "sept", "okt", "nov", "dets"}));
    EXPECT_EQ(SysNames().ShortDayNames.join(QString()), QStringLiteral("PETKNRL"));
    EXPECT_EQ(LongMonthName(12), QStringLiteral("detsember"));
    EXPECT_EQ(LongDayName(1), QStringLiteral("pühapäev"));
    // A number beyond the table gives an empty text, not an error.
    EXPECT_EQ(LongMonthName(13), QString());
}

struct RuleCheckCase {
    TCalcAlgoLiik liik;
    quint16 kuu;
    qint32 paev, param;
    // The complete list of messages in order; empty for a valid rule.
    QStringList expected;
};

class RuleValidation : public ::testing::TestWithParam<RuleCheckCase> {};

TEST_P(RuleValidation, ByKind)
{
    const RuleCheckCase& c = GetParam();
    // The rule is validated on its own here; a holiday adds the messages of its rule to its own,
    // as a later test shows.
    EXPECT_EQ(wextest::validationMessages(rule(c.liik, c.kuu, c.paev, c.param)), c.expected);
}

// A fixed date has no year, so February allows 29 days. With month 13 there is no day limit to
// compare with, and day 40 gets no message of its own. The nth weekday checks its three values
// independently and can report all of them. Week 6 is allowed and stands for the last such weekday
// of the month. Easter distances run from 0 to 364 and need a direction, so a parameter of 0
// counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleValidation,
    ::testing::Values(
        RuleCheckCase{calFixDate, 2, 29, 0, {}},
        RuleCheckCase{calFixDate, 2, 30, 0, {QStringLiteral("Päev peab olema vahemikus 1..29")}},
        RuleCheckCase{calFixDate, 4, 31, 0, {QStringLiteral("Päev peab olema vahemikus 1..30")}},
        RuleCheckCase{calFixDate, 12, 0, 0, {QStringLiteral("Päev peab olema vahemikus 1..31")}},
        RuleCheckCase{calFixDate, 13, 40, 0, {QStringLiteral("Kuu peab olema vahemikus 1..12")}},
        RuleCheckCase{calXthWDay, 5, 2, 1, {}},
        RuleCheckCase{calXthWDay, 0, 7, 8,
                      {QStringLiteral("Kuu peab olema vahemikus 1..12"), QStringLiteral("Nädala number peab olema vahemikus 1..6"),
                       QStringLiteral("Päeva ID peab olema vahemikus 1..7")}},
        RuleCheckCase{calEaster, 0, 364, -1, {}},
        RuleCheckCase{calEaster, 0, 365, 0,
                      {QStringLiteral("Päeva number peab olema vahemikus 0..364"),
                       QStringLiteral("\"Param\" ei tohi olla väärtustamata")}},
        RuleCheckCase{calUnknown, 1, 1, 1, {QStringLiteral("\"Liik\" ei tohi olla väärtustamata")}}));

TEST(HolidayRule, IsNeverSavedOnItsOwn)
{
    Ref<IBOPyhaCalcAlgo> r = rule(calFixDate, 1, 1, 0);
    // The rule's own Save refuses; it is written along with its holiday or, as in the tests below,
    // by handing it to the mapper.
    EXPECT_EQ(messageOf<EBOError>([&] { r->Save(); }), QStringLiteral("TBOPyhaCalcAlgo: Pole ette nähtud salvestamiseks"));
}

TEST(HolidayRule, NewRuleIsEmpty)
{
    Ref<IBOPyhaCalcAlgo> r = newBO<TBOPyhaCalcAlgo>().get();
    EXPECT_EQ(r->GetLiik(), calUnknown);
    // -1 marks a day not yet set, because 0 is a valid distance from Easter.
    EXPECT_EQ(r->GetPaev(), -1);
    EXPECT_EQ(r->GetParam(), 0);
    EXPECT_EQ(r->GetKuu(), 0);
    EXPECT_EQ(r->BOName(), QStringLiteral("Püha kuupäeva leidmise algoritm"));
}

// --- holidays in the database

class Holidays : public wextest::SqlDbTest {
public:
    // These cases are about dates and rules, not locks: every month is open.
    static void SetUpTestSuite()
    {
        // Creates the suite's database, which the procedure call below needs.
        SqlDbTest::SetUpTestSuite();
        exec(QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(1, 1, 'F')"));
    }

protected:
    // A holiday from 2000 (or the given year); one that is changed later must start after this year, since
    // a holiday of a past year keeps its date.
    static Ref<IBOPyha> uusPyha(const QString& nimi, IBOPyhaCalcAlgo* reegel, TBOID liik = RiigipyhaLiikID, int algAasta = 2000)
    {
        Ref<IBOPyha> p = OPFService->CreateNew<IBOPyha>();
        p->SetName(nimi);
        // The kind is fetched by ID without its row having to exist yet: one test passes 77, which
        // is in no table, and another inserts kind 99 after this call.
        p->SetLiik(OPFService->Get<IBOPyhaLiik>(liik));
        p->SetAlgAasta(quint16(algAasta));
        p->SetCalcAlgo(reegel);
        return p;
    }

    // The holiday's dates in the year as KalendriaastaPyhad gives them.
    static QStringList kuupaevad(TBOID pyha, int aasta)
    {
        // A holiday that does not fall in the year gives an empty list, so the callers can compare
        // with an empty QStringList.
        return column(QStringLiteral("SELECT Kuupaev FROM KalendriaastaPyhad(%1) WHERE UID = %2 ORDER BY Kuupaev")
                          .arg(aasta)
                          .arg(pyha));
    }

    // Saves the rule through the mapper; the name of its generated procedure.
    static QString savedRuleProcedure(IBOPyhaCalcAlgo* r)
    {
        // Goes to the mapper directly because the rule's own Save throws. The ID, and with it the
        // procedure's name, is known after this call.
        OPFService->SaveBO(r);
        return QStringLiteral("Pyha_Calc_%1").arg(r->GetID());
    }

    static bool procedureExists(const QString& name)
    {
        // Firebird stores names written without quotes in upper case, hence the UPPER.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = UPPER('%1')").arg(name)) == "1";
    }
};

TEST_F(Holidays, NewDatabaseGivesTheTwelveDatesOf2025)
{
    // The other cases add holidays to the suite's database: a new one of its own.
    wextest::TestDatabase fresh;
    // Easter is 20 April in 2025; the dates depending on it are 18 April (2 days before) and 8
    // June (49 days after). The remaining nine are the same each year.
    EXPECT_EQ(wextest::column(fresh.db(), QStringLiteral("SELECT Kuupaev FROM KalendriaastaPyhad(2025) ORDER BY Kuupaev")),
              (QStringList{"2025-01-01", "2025-02-24", "2025-04-18", "2025-04-20", "2025-05-01", "2025-06-08",
                           "2025-06-23", "2025-06-24", "2025-08-20", "2025-12-24", "2025-12-25", "2025-12-26"}));
    // The holidays marked as shortening a working day, in the order of their IDs.
    EXPECT_EQ(wextest::column(fresh.db(), QStringLiteral("SELECT Nimi FROM TAB_Pyhad WHERE Lyhendab = 'T' ORDER BY UID")),
              (QStringList{"Uusaasta", "Iseseisvuspäev", "Võidupüha", "Jõululaupäev"}));
}

// A query with a single value, and that value as text.
struct DateCase {
    const char* sql;
    const char* expected;
};

class DateProcedures : public Holidays, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateProcedures, GiveTheDate)
{
    EXPECT_EQ(scalar(QString::fromUtf8(GetParam().sql)), QString::fromUtf8(GetParam().expected));
}

// GetXthWeekDayDate takes year, month, number and weekday, with 0 for Sunday, whereas a rule
// counts Sunday as 1. So (2024, 9, 1, 1) is the first Monday, 2 September. Easter 2024 is 31
// March: Pyha_Calc_1 takes 2 days off and gives 29 March, Pyha_Calc_3 adds 49 and gives 19 May.
// December 9999 is included because the month after it is beyond the last date the database knows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateProcedures,
    ::testing::Values(DateCase{"SELECT Result FROM EasterSunday(2024)", "2024-03-31"},
                      DateCase{"SELECT Result FROM EasterSunday(2025)", "2025-04-20"},
                      DateCase{"SELECT Result FROM EasterSunday(2000)", "2000-04-23"},
                      DateCase{"SELECT Result FROM EasterSunday(2008)", "2008-03-23"},
                      DateCase{"SELECT Result FROM EasterSunday(2038)", "2038-04-25"},
                      DateCase{"SELECT Result FROM EasterSunday(1990)", "1990-04-15"},
                      DateCase{"SELECT Result FROM GetXthWeekDayDate(2024, 5, 2, 0)", "2024-05-12"},
                      DateCase{"SELECT Result FROM GetXthWeekDayDate(2024, 9, 1, 1)", "2024-09-02"},
                      DateCase{"SELECT Result FROM GetXthWeekDayDate(2024, 2, 5, 4)", "2024-02-29"},
                      // Fewer occurrences than asked for: the month's last one.
                      DateCase{"SELECT Result FROM GetXthWeekDayDate(2024, 2, 5, 5)", "2024-02-23"},
                      DateCase{"SELECT Result FROM GetXthWeekDayDate(2024, 6, 6, 0)", "2024-06-30"},
                      DateCase{"SELECT Result FROM Pyha_Calc_1(2024)", "2024-03-29"},
                      DateCase{"SELECT Result FROM Pyha_Calc_3(2024)", "2024-05-19"},
                      // A year of two digits stays that year, not the nearest century's.
                      DateCase{"SELECT KuuEsimene(99, 3) FROM RDB$DATABASE", "0099-03-01"},
                      DateCase{"SELECT KuuEsimene(9999, 12) FROM RDB$DATABASE", "9999-12-01"},
                      DateCase{"SELECT KuuPikkus(2024, 2) FROM RDB$DATABASE", "29"},
                      DateCase{"SELECT KuuPikkus(2025, 2) FROM RDB$DATABASE", "28"},
                      DateCase{"SELECT KuuPikkus(9999, 12) FROM RDB$DATABASE", "31"}));

TEST_F(Holidays, StoredFixedHolidayYieldsAFixedRule)
{
    // Holiday 2 comes with a new database and has no rule row.
    Ref<IBOPyha> p = OPFService->Get<IBOPyha>(2);
    EXPECT_EQ(p->GetName(), QStringLiteral("Iseseisvuspäev"));
    // No rule is stored for it: the rule object returned next is made from the month and day in
    // the holiday's own row.
    EXPECT_EQ(p->GetCalcAlgoID(), 0);
    Ref<IBOPyhaCalcAlgo> r = p->GetCalcAlgo();
    EXPECT_EQ(r->GetLiik(), calFixDate);
    EXPECT_EQ(r->GetKuu(), 2);
    EXPECT_EQ(r->GetPaev(), 24);
    EXPECT_EQ(r->Description(), QStringLiteral("24 veebruar"));
    // Made once and kept: a second call gives the same object, so a change to it is not lost
    // between calls.
    EXPECT_EQ(p->GetCalcAlgo().get(), r.get());
    EXPECT_TRUE(p->GetLyhendabToopaeva());
    EXPECT_EQ(p->GetLiik()->GetName(), QStringLiteral("Riigipüha"));
}

TEST_F(Holidays, StoredComputedHolidayLoadsItsRule)
{
    Ref<IBOPyha> p = OPFService->Get<IBOPyha>(3);
    Ref<IBOPyhaCalcAlgo> r = p->GetCalcAlgo();
    // The holiday's row supplies the rule's ID; the rest of the rule has not been read yet.
    EXPECT_EQ(r->GetID(), 1);
    // Must be asked before the description, since reading a field loads the rule and moves it to
    // boData.
    EXPECT_EQ(r->GetState(), boID);
    EXPECT_EQ(r->Description(), QStringLiteral("2 päeva enne munadepüha"));
    EXPECT_EQ(r->GetName(), QStringLiteral("Pyha_Calc_1"));
    EXPECT_EQ(r->GetState(), boData);
}

TEST_F(Holidays, SettingAnEasterRuleCopiesItsOffset)
{
    Ref<IBOPyha> p = OPFService->CreateNew<IBOPyha>();
    // The rule carries month 7 on purpose: Easter rules have no use for it, and the holiday gets
    // month 1 instead.
    p->SetCalcAlgo(rule(calEaster, 7, 2, -1));
    EXPECT_EQ(p->GetKuu(), 1);
    EXPECT_EQ(p->GetPaev(), 2);
    // The rule has no ID until the holiday is saved.
    EXPECT_EQ(p->GetCalcAlgoID(), 0);
    p->SetCalcAlgo(rule(calXthWDay, 5, 2, 1));
    // For an nth weekday the month is taken over as it is, and the day field holds the number of
    // the week.
    EXPECT_EQ(p->GetKuu(), 5);
    EXPECT_EQ(p->GetPaev(), 2);
}

TEST_F(Holidays, SettingTheRuleAlwaysMarksAChange)
{
    Ref<IBOPyha> p = OPFService->Get<IBOPyha>(5);
    Ref<IBOPyhaCalcAlgo> r = p->GetCalcAlgo();
    ASSERT_EQ(p->GetState(), boData);
    // The very same object set again. It may have been changed in place in the meantime, which a
    // comparison of references would miss, so setting it counts as a change.
    p->SetCalcAlgo(r);
    EXPECT_EQ(p->GetState(), boChanged);
    // Drops the pending change without saving it.
    p->Refresh();
}

TEST_F(Holidays, HolidayValidation)
{
    Ref<IBOPyha> p = OPFService->CreateNew<IBOPyha>();
    p->SetName(QStringLiteral("Proovipüha"));
    // Without a rule there is nothing further to validate, so the missing rule gives one message.
    EXPECT_EQ(wextest::validationMessages(p), (QStringList{QStringLiteral("\"Liik\" ei tohi olla väärtustamata"),
                                        QStringLiteral("\"AlgAasta\" ei tohi olla väärtustamata"),
                                        QStringLiteral("\"CalcAlgo\" ei tohi olla väärtustamata")}));
    p->SetLiik(OPFService->Get<IBOPyhaLiik>(1));
    p->SetAlgAasta(2010);
    p->SetLopAasta(2009);
    p->SetCalcAlgo(rule(calFixDate, 2, 30, 0));
    // The holiday's own messages come first and those of its rule after them.
    EXPECT_EQ(wextest::validationMessages(p), (QStringList{QStringLiteral("Lõppaasta peab olema peale Algaastat!"),
                                        QStringLiteral("Päev peab olema vahemikus 1..29")}));
    // An end year of 0 means that the holiday has no end, and is not compared with the start year.
    p->SetLopAasta(0);
    p->SetCalcAlgo(rule(calFixDate, 2, 28, 0));
    EXPECT_EQ(wextest::validationMessages(p), QStringList());
    // Nothing but the name changes, and that is enough to make it a duplicate.
    p->SetName(QStringLiteral("jaanipäev"));
    EXPECT_EQ(wextest::validationMessages(p), QStringList{QStringLiteral("Selline Püha juba on andmebaasis! (Name=jaanipäev)")});
}

TEST_F(Holidays, ComputedRuleIsSavedWithItsGeneratedProcedure)
{
    // A typed procedure name never reaches the DDL: the program names the procedure itself.
    Ref<IBOPyhaCalcAlgo> r = rule(calEaster, 0, 39, 1);
    r->SetName(QStringLiteral("X(Aasta INTEGER) AS BEGIN END; DROP TABLE TAB_Pyhad"));
    // Next year, because the holiday is changed further down and one of a past year would keep its
    // date.
    const int aasta = QDate::currentDate().year() + 1;
    // Works out the expected date for a distance from Easter in the database, since the year
    // depends on the day the test runs.
    auto lihavotted = [&](int paevi) { return scalar(QStringLiteral("SELECT Result + %1 FROM EasterSunday(%2)").arg(paevi).arg(aasta)); };
    Ref<IBOPyha> p = uusPyha(QStringLiteral("Taevaminemispüha"), r, 99, aasta);
    // Needed before the save, not before the holiday was built: the row's reference to kind 99 is
    // checked when it is written.
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (99, 'Muu püha') MATCHING (UID)"));
    p->Save();
    const TBOID ruleID = p->GetCalcAlgoID();
    // IDs 1 to 3 belong to rules of the new database.
    ASSERT_GT(ruleID, 3);
    const QString name = QStringLiteral("Pyha_Calc_%1").arg(ruleID);
    // The rule object passed in gets the ID of its row as well.
    EXPECT_EQ(r->GetID(), ruleID);
    // The stored name is made from the ID; the text typed in above is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FncName || '|' || Liik || '|' || Paevi || '|' || Param "
                                    "FROM TAB_PyhaCalcAlgo WHERE UID = %1")
                         .arg(ruleID)),
              name + QStringLiteral("|calEaster|39|1"));
    EXPECT_TRUE(procedureExists(name));
    EXPECT_EQ(kuupaevad(p->GetID(), aasta), QStringList{lihavotted(39)});

    // The reloaded holiday shows the stored rule.
    EXPECT_EQ(p->GetKuu(), 1);
    EXPECT_EQ(p->GetPaev(), 39);
    EXPECT_EQ(p->GetCalcAlgo()->Description(), QStringLiteral("39 päeva peale munadepüha"));
    EXPECT_EQ(p->GetCalcAlgo()->GetName(), name);

    // A changed rule replaces its procedure instead of failing on it.
    Ref<IBOPyhaCalcAlgo> stored = p->GetCalcAlgo();
    ASSERT_EQ(stored->GetPaev(), 39);
    // Changed in place and then set again, because setting the rule is what marks the holiday as
    // changed.
    stored->SetPaev(40);
    p->SetCalcAlgo(stored);
    ASSERT_NO_THROW(p->Save());
    // The rule keeps its row and ID, so the procedure keeps its name and gets a new body.
    EXPECT_EQ(p->GetCalcAlgoID(), ruleID);
    EXPECT_EQ(kuupaevad(p->GetID(), aasta), QStringList{lihavotted(40)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Paevi FROM TAB_PyhaCalcAlgo WHERE UID = %1").arg(ruleID)), "40");
}

TEST_F(Holidays, NthWeekdayRuleGivesItsDateEveryYear)
{
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (99, 'Muu püha') MATCHING (UID)"));
    Ref<IBOPyha> p = uusPyha(QStringLiteral("Emadepäev"), rule(calXthWDay, 5, 2, 1), 99);
    // The holiday runs from 2000, the helper's default, to 2025, both included.
    p->SetLopAasta(2025);
    p->Save();
    // 1 May 2024 is a Wednesday, so the Sundays are the 5th and the 12th, and the second one is
    // the date.
    EXPECT_EQ(kuupaevad(p->GetID(), 2024), QStringList{"2024-05-12"});
    EXPECT_EQ(kuupaevad(p->GetID(), 2025), QStringList{"2025-05-11"});
    // One year past the end and one before the start: the rule would have a date in both, but the
    // holiday does not apply.
    EXPECT_EQ(kuupaevad(p->GetID(), 2026), QStringList());
    EXPECT_EQ(kuupaevad(p->GetID(), 1999), QStringList());
    // Fetched again by ID, so that the rule is reached from the holiday and not from the object
    // built above.
    EXPECT_EQ(OPFService->Get<IBOPyha>(p->GetID())->GetCalcAlgo()->Description(), QStringLiteral("mai 2 pühapäev"));
}

TEST_F(Holidays, FixedDateReplacingAComputedRuleDropsTheOldRule)
{
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (99, 'Muu püha') MATCHING (UID)"));
    const int aasta = QDate::currentDate().year() + 1;
    Ref<IBOPyha> p = uusPyha(QStringLiteral("Rändpüha"), rule(calEaster, 0, 10, 1), 99, aasta);
    p->Save();
    // Makes sure that there was a stored rule, without which the change below would prove nothing.
    ASSERT_NE(p->GetCalcAlgoID(), 0);
    p->SetCalcAlgo(rule(calFixDate, 3, 15, 0));
    p->Save();
    EXPECT_EQ(p->GetCalcAlgoID(), 0);
    // A fixed date needs no rule, so the reference is set back to NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CalcAlgo FROM TAB_Pyhad WHERE UID = %1").arg(p->GetID())), "<NULL>");
    // The year's query now takes the date from the row's month and day; Easter plays no part.
    EXPECT_EQ(kuupaevad(p->GetID(), aasta), QStringList{QStringLiteral("%1-03-15").arg(aasta)});
}

TEST_F(Holidays, FailedSaveWritesNeitherRuleNorProcedure)
{
    const QString rules = QStringLiteral("SELECT COUNT(*) FROM TAB_PyhaCalcAlgo");
    const QString procs = QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME STARTING WITH 'PYHA_CALC_'");
    // Counted beforehand, as other tests of the suite add rules of their own.
    const QString rulesBefore = scalar(rules);
    const QString procsBefore = scalar(procs);
    // Kind 77 does not exist: the holiday row fails on its reference after the rule was written.
    Ref<IBOPyha> p = uusPyha(QStringLiteral("Olematu liik"), rule(calEaster, 0, 5, 1), 77);
    LogRecorder log("wex.opf.sql");
    const QString msg = messageOf<EBOMngrError>([&] { p->Save(); });
    // Shows how far the save got: it had reached the holiday's row, which comes after the rule.
    EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: INSERT INTO TAB_Pyhad"))) << log.all().toStdString();
    // The rule's ID belonged to a row that was rolled back. If the holiday kept it, the next save
    // would refer to a missing row.
    EXPECT_EQ(p->GetCalcAlgoID(), 0);
    EXPECT_EQ(p->GetState(), boNew);
    // The rule's row and its procedure are undone with the holiday, so all three are written in
    // one transaction.
    EXPECT_EQ(scalar(rules), rulesBefore);
    EXPECT_EQ(scalar(procs), procsBefore);
}

TEST_F(Holidays, RuleSavedAndDeletedByTheMapper)
{
    Ref<IBOPyhaCalcAlgo> r = rule(calXthWDay, 11, 3, 5);
    const QString name = savedRuleProcedure(r);
    // Remembered for the count after the delete.
    const TBOID id = r->GetID();
    ASSERT_TRUE(procedureExists(name));
    // The weekday 5 is Thursday with Sunday as 1. November 2024 begins on a Friday, so its
    // Thursdays are the 7th, the 14th and the 21st.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Result FROM %1(2024)").arg(name)), "2024-11-21");
    OPFService->DeleteBO(r);
    EXPECT_FALSE(procedureExists(name));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PyhaCalcAlgo WHERE UID = %1").arg(id)), "0");

    // A rule of no known kind gets only its row; deleting it needs no procedure.
    Ref<IBOPyhaCalcAlgo> u = rule(calUnknown, 0, 0, 0);
    const QString uname = savedRuleProcedure(u);
    EXPECT_FALSE(procedureExists(uname));
    // The name is entered in the row even though no procedure of that name was made.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FncName FROM TAB_PyhaCalcAlgo WHERE UID = %1").arg(u->GetID())), uname);
    // Dropping a procedure that does not exist would be an error, so the delete has to leave the
    // drop out for such a rule.
    EXPECT_NO_THROW(OPFService->DeleteBO(u));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PyhaCalcAlgo WHERE UID = %1").arg(u->GetID())), "0");
}

TEST_F(Holidays, RuleWhoseProcedureCannotBeDroppedKeepsItsRow)
{
    Ref<IBOPyhaCalcAlgo> r = rule(calXthWDay, 10, 1, 2);
    const QString name = savedRuleProcedure(r);
    const TBOID id = r->GetID();
    ASSERT_TRUE(procedureExists(name));
    // Another procedure calls the rule's procedure: the database refuses the drop after the row was deleted.
    const QString user = QStringLiteral("Kasutab_%1").arg(id);
    exec(QStringLiteral("CREATE PROCEDURE %1 RETURNS (Result DATE) AS BEGIN SELECT Result FROM %2(2024) INTO :Result; "
                        "SUSPEND; END")
             .arg(user, name));

    LogRecorder log("wex.opf.sql");
    const QString msg = messageOf<EBOMngrError>([&] { OPFService->DeleteBO(r); });
    EXPECT_FALSE(msg.isEmpty());
    // Proves that the refusal came from the drop and not already from the row.
    EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: DROP PROCEDURE %1").arg(name))) << log.all().toStdString();
    // The row is back, so the delete and the drop share a transaction and are undone together.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FncName FROM TAB_PyhaCalcAlgo WHERE UID = %1").arg(id)), name);
    EXPECT_TRUE(procedureExists(name));
    // The object still has its ID and can be used or deleted again.
    EXPECT_EQ(r->GetID(), id);
    // Removes the caller, whose dependency was what prevented the drop.
    exec(QStringLiteral("DROP PROCEDURE %1").arg(user));
}

TEST_F(Holidays, DeletingARuleDropsOnlyItsOwnProcedureWhateverItsRowNames)
{
    // Every role may edit the rule rows: a name written there must not choose what a delete drops.
    exec(QStringLiteral("CREATE PROCEDURE Kaitstud_Protseduur RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END"));
    Ref<IBOPyhaCalcAlgo> r = rule(calXthWDay, 11, 3, 5);
    OPFService->SaveBO(r);
    const QString own = QStringLiteral("Pyha_Calc_%1").arg(r->GetID());
    exec(QStringLiteral("UPDATE TAB_PyhaCalcAlgo SET FncName = 'Kaitstud_Protseduur' WHERE UID = %1").arg(r->GetID()));
    // Brings the foreign name into the object, so that the delete really has it at hand.
    r->Refresh();
    ASSERT_EQ(r->GetName(), QStringLiteral("Kaitstud_Protseduur"));

    OPFService->DeleteBO(r);
    EXPECT_TRUE(procedureExists(QStringLiteral("Kaitstud_Protseduur")));
    // The rule's own procedure is gone, so its name was worked out from the ID and not read from
    // the row.
    EXPECT_FALSE(procedureExists(own));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_PyhaCalcAlgo WHERE UID = %1").arg(r->GetID())), "0");
}

TEST_F(Holidays, TheYearRunsTheRulesOwnProcedureWhateverItsRowNames)
{
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (99, 'Muu püha') MATCHING (UID)"));
    Ref<IBOPyha> p = uusPyha(QStringLiteral("Isadepäev"), rule(calXthWDay, 11, 2, 1), 99);
    // Creates the rule's procedure, which has to stay in use after the name in the row is changed.
    p->Save();
    // Another rule's procedure named in the row: Good Friday would be 2024-03-29.
    exec(QStringLiteral("UPDATE TAB_PyhaCalcAlgo SET FncName = 'Pyha_Calc_1' WHERE UID = %1").arg(p->GetCalcAlgoID()));
    // The second Sunday of November 2024, as the rule says; the name in the row has no effect on
    // the date.
    EXPECT_EQ(kuupaevad(p->GetID(), 2024), QStringList{"2024-11-10"});
}

TEST_F(Holidays, TheFirstAndTheLastYearHaveTheirHolidays)
{
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (99, 'Muu püha') MATCHING (UID)"));
    // The last Sunday of December 9999 would step past the last date there is if counted in dates.
    Ref<IBOPyha> p = uusPyha(QStringLiteral("Aasta viimane pühapäev"), rule(calXthWDay, 12, 6, 1), 99);
    p->SetAlgAasta(9999);
    p->Save();
    Ref<IBOPyha> first = uusPyha(QStringLiteral("Esimese aasta viimane pühapäev"), rule(calXthWDay, 12, 6, 1), 99);
    // Starts and ends in year 1, the earliest year a date can have. Years this low must not be
    // taken for years of a nearer century.
    first->SetAlgAasta(1);
    first->SetLopAasta(1);
    first->Save();
    Ref<IBOPyha> fixed = uusPyha(QStringLiteral("Vana-aastaõhtu"), rule(calFixDate, 12, 31, 0), 99);
    fixed->SetAlgAasta(9999);
    fixed->Save();
    // Week 6 asks for the last Sunday: there is no sixth one, so the 26th is given.
    EXPECT_EQ(kuupaevad(p->GetID(), 9999), QStringList{"9999-12-26"});
    EXPECT_EQ(kuupaevad(fixed->GetID(), 9999), QStringList{"9999-12-31"});
    EXPECT_EQ(kuupaevad(first->GetID(), 1), QStringList{"0001-12-30"});
    // The holidays of a new database have IDs up to 12. Easter is 28 March in 9999, with 26 March
    // two days before it and 16 May 49 days after.
    EXPECT_EQ(column(QStringLiteral("SELECT Kuupaev FROM KalendriaastaPyhad(9999) WHERE UID <= 12 ORDER BY Kuupaev")),
              (QStringList{"9999-01-01", "9999-02-24", "9999-03-26", "9999-03-28", "9999-05-01", "9999-05-16",
                           "9999-06-23", "9999-06-24", "9999-08-20", "9999-12-24", "9999-12-25", "9999-12-26"}));
    Ref<IBOSysAastaPyhad> last = OPFService->Get<IBOSysAastaPyhad>(9999);
    // A lower limit and not an exact number, because the suite's cases share one database. What
    // counts is that the last year loads at all.
    EXPECT_GE(last->GetKuuPyhad(12, 0).size(), 4u);
    // The fifth Friday is the last day there is, so looking for a further one must not step beyond
    // it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Result FROM GetXthWeekDayDate(9999, 12, 5, 5)")), "9999-12-31");
}

struct RuleYearsCase {
    TCalcAlgoLiik liik;
    quint16 kuu;
    qint32 paev, param;
    QStringList dates;  // the calendar's dates of 2027..2033
};

class RuleReaders : public Holidays, public ::testing::WithParamInterface<RuleYearsCase> {};

TEST_P(RuleReaders, CalendarAndMonthLocksSeeOneDateEveryYear)
{
    // The calendar runs the rule's generated procedure; the month locks work the date out of the rule's values.
    const RuleYearsCase& c = GetParam();
    Ref<IBOPyhaCalcAlgo> r = rule(c.liik, c.kuu, c.paev, c.param);
    const QString proc = savedRuleProcedure(r);
    // Derived from the rule's ID, so that each case gets a holiday number of its own.
    const TBOID pyha = 800 + r->GetID();
    // Written by SQL with the values as given, so that the test depends on the two ways of reading
    // the rule and not on the holiday's save.
    exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) "
                        "VALUES (%1, 'Reegli püha %1', 1, 2027, 2033, %2, %3, %4, 'F')")
             .arg(pyha)
             .arg(c.kuu)
             .arg(c.paev)
             .arg(r->GetID()));
    QStringList calendar;
    for (int aasta = 2027; aasta <= 2033; ++aasta) {
        const QStringList kalender = kuupaevad(pyha, aasta);
        // Works out the date from the rule's kind and numbers without its procedure. A year
        // without a date gives NULL, which is left out so that both lists are empty.
        const QStringList lukud = column(QStringLiteral("SELECT D.Kuupaev FROM TAB_PyhaCalcAlgo A "
                                                        "CROSS JOIN PyhaKuupaev(%1, NULL, NULL, A.Liik, A.Kuu, A.Paevi, A.Param) D "
                                                        "WHERE A.UID = %2 AND D.Kuupaev IS NOT NULL")
                                             .arg(aasta)
                                             .arg(r->GetID()));
        // Compared year by year, so that a failure names the year in which the two ways part.
        EXPECT_EQ(kalender, lukud) << aasta;
        calendar += kalender;
    }
    EXPECT_EQ(calendar, c.dates);
    // A year without the date is no error for the procedure either.
    if (c.dates.size() < 7) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT Result FROM %1(2027)").arg(proc)), "<NULL>");
    }
}

// In 2028 Easter is 16 April, day 107 of the year, and 100 days before it is day 7, 7 January. In
// 2027 it is 28 March, day 87, so the date falls into the year before and 2027 has none. A rule
// that reaches outside its year must not lend the date to a neighbouring year.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleReaders,
    ::testing::Values(
        // 29 February only in the leap years.
        RuleYearsCase{calFixDate, 2, 29, 0, {"2028-02-29", "2032-02-29"}},
        RuleYearsCase{calFixDate, 12, 31, 0,
                      {"2027-12-31", "2028-12-31", "2029-12-31", "2030-12-31", "2031-12-31", "2032-12-31", "2033-12-31"}},
        // The last Sunday of February.
        RuleYearsCase{calXthWDay, 2, 6, 1,
                      {"2027-02-28", "2028-02-27", "2029-02-25", "2030-02-24", "2031-02-23", "2032-02-29", "2033-02-27"}},
        // 100 days before Easter falls in the year only after a late Easter.
        RuleYearsCase{calEaster, 0, 100, -1, {"2028-01-07", "2030-01-11", "2031-01-03", "2033-01-07"}}));

TEST_F(Holidays, ADayWalkWorksEachYearOutOnceAndSeesAChangeAfterEmptyingItsTable)
{
    // One transaction, as a walk over the days: two years, then a holiday added on a day already asked about.
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (99, 'Muu püha') MATCHING (UID)"));
    // OnPyhapaev gives 1 for a holiday and keeps the years it has worked out in TMP_Pyhapaevad.
    // After two questions about 2041 the table has to hold one row more than that year has
    // holidays; working the year out twice would leave more and give 'mitu'. A holiday then added
    // on 2 January 2042 is not seen while the kept year is there (vana 0), and is seen once the
    // table has been emptied (uus 1). The block deletes its holiday at the end.
    const QStringList walk = column(QStringLiteral(
        "EXECUTE BLOCK RETURNS (Tulemus VARCHAR(40)) AS DECLARE VARIABLE P SMALLINT; BEGIN "
        "FOR SELECT CAST(D AS VARCHAR(10)) FROM (SELECT DATE '2041-12-24' AS D FROM RDB$DATABASE UNION ALL "
        "SELECT DATE '2041-12-27' FROM RDB$DATABASE UNION ALL SELECT DATE '2042-01-01' FROM RDB$DATABASE UNION ALL "
        "SELECT DATE '2042-01-02' FROM RDB$DATABASE) ORDER BY 1 INTO :Tulemus DO BEGIN "
        "EXECUTE PROCEDURE OnPyhapaev(CAST(:Tulemus AS DATE)) RETURNING_VALUES :P; Tulemus = Tulemus || ' ' || P; SUSPEND; END "
        "SELECT IIF(COUNT(*) = 1 + (SELECT COUNT(*) FROM KalendriaastaPyhad(2041)), 'kord', 'mitu') "
        "FROM TMP_Pyhapaevad WHERE Aasta = 2041 INTO :Tulemus; SUSPEND; "
        "INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, Lyhendab) "
        "VALUES (950, 'Teine jaanuar', 99, 2042, 2042, 1, 2, 'F'); "
        "EXECUTE PROCEDURE OnPyhapaev(DATE '2042-01-02') RETURNING_VALUES :P; Tulemus = 'vana ' || P; SUSPEND; "
        "DELETE FROM TMP_Pyhapaevad; "
        "EXECUTE PROCEDURE OnPyhapaev(DATE '2042-01-02') RETURNING_VALUES :P; Tulemus = 'uus ' || P; SUSPEND; "
        "DELETE FROM TAB_Pyhad WHERE UID = 950; END"));
    EXPECT_EQ(walk, (QStringList{"2041-12-24 1", "2041-12-27 0", "2042-01-01 1", "2042-01-02 0", "kord", "vana 0",
                                 "uus 1"}));
}

TEST_F(Holidays, RuleInUseIsNotDeleted)
{
    Ref<IBOPyhaCalcAlgo> r = OPFService->Get<IBOPyhaCalcAlgo>(2);
    const QString msg = messageOf<EBOMngrError>([&] { OPFService->DeleteBO(r); });
    // The stored holiday that refers to the rule blocks the delete.
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Ei saa andmeid kustutada"))) << msg.toStdString();
    // The procedure must survive along with the rule, or the holiday would be left without its
    // date.
    EXPECT_TRUE(procedureExists(QStringLiteral("Pyha_Calc_2")));
}

// --- the year object

TEST_F(Holidays, YearObjectHoldsTheYearsDatesByMonth)
{
    Ref<IBOSysAastaPyhad> y = OPFService->Get<IBOSysAastaPyhad>(2024);
    // The year serves as the object's ID, so it is known without loading; the state below confirms
    // that nothing has been read.
    EXPECT_EQ(y->GetAasta(), 2024);
    EXPECT_EQ(y->GetState(), boID);
    // The first question about dates loads the year. A kind of 0 means all kinds.
    const TKuuPyhad detsember = y->GetKuuPyhad(12, 0);
    ASSERT_EQ(detsember.size(), 3u);
    EXPECT_EQ(detsember[0].Paev, 24);
    EXPECT_EQ(detsember[2].Pyha->GetName(), QStringLiteral("Teine jõulupüha"));
    EXPECT_TRUE(y->GetKuuPyhad(7, 0).empty());
    // A month that does not exist gives an empty list, just as July, which has no holidays.
    EXPECT_TRUE(y->GetKuuPyhad(13, 0).empty());
    // Asks for one day, 31 March, which is Easter Sunday in 2024, and for one kind.
    const TPyhadeMassiiv aprill = y->GetPyhad(3, 31, RiigipyhaLiikID);
    ASSERT_EQ(aprill.size(), 1u);
    EXPECT_EQ(aprill[0]->GetID(), 4);
    // The months are indexed by their number, not from 0: entry 6 is June with its 23rd and 24th,
    // while entry 7 would be the empty July.
    EXPECT_EQ(y->GetAastaPyhad()[6].size(), 2u);
}

TEST_F(Holidays, KindFilterOfTheYearObject)
{
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (99, 'Muu püha') MATCHING (UID)"));
    // Valid in 2030 alone, so other years are not touched, and on 24 December, a day that already
    // has a holiday of the other kind.
    exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, Lyhendab) "
                        "VALUES (500, 'Sõbrapäev', 99, 2030, 2030, 12, 24, 'F')"));
    Ref<IBOSysAastaPyhad> y = OPFService->Get<IBOSysAastaPyhad>(2030);
    // December's three public holidays and the new one; the two kinds below add up to the same
    // four.
    EXPECT_EQ(y->GetKuuPyhad(12, 0).size(), 4u);
    EXPECT_EQ(y->GetKuuPyhad(12, RiigipyhaLiikID).size(), 3u);
    EXPECT_EQ(y->GetKuuPyhad(12, 99).size(), 1u);
    // One day can hold several holidays, and the filter by kind tells them apart.
    EXPECT_EQ(y->GetPyhad(12, 24, 0).size(), 2u);
    EXPECT_EQ(y->GetPyhad(12, 24, 99).size(), 1u);
}

struct BadProcCase {
    // Serves as the ID of both the rule and its holiday, and its last digit chooses the year.
    int uid;
    const char* fncName;
};

class HolidayWithoutProcedure : public Holidays, public ::testing::WithParamInterface<BadProcCase> {};

TEST_P(HolidayWithoutProcedure, FailsTheYearLoadWithTheStatement)
{
    // The database runs only an existing procedure under a plain name: nothing else is spliced into SQL.
    const BadProcCase& c = GetParam();
    // Gives each case a year of its own: 901 breaks 2037, 902 breaks 2038 and 903 breaks 2039, and
    // the years used elsewhere still load.
    const int aasta = 2036 + c.uid % 10;
    fb::Transaction tr(db());
    // Written past the mapper, which would create the procedure and replace the name. The name is
    // bound as a parameter because it may contain any characters.
    fb::Statement rule(tr, QStringLiteral("INSERT INTO TAB_PyhaCalcAlgo (UID, FncName, Liik, Kuu, Paevi, Param) "
                                          "VALUES (:UID, :Nimi, 'calEaster', 0, 1, 1)"));
    rule.setInt(QStringLiteral("UID"), c.uid);
    rule.setString(QStringLiteral("Nimi"), QString::fromUtf8(c.fncName));
    rule.execute();
    // Start and end year are the same, so the holiday without a procedure affects this one year.
    fb::Statement(tr, QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) "
                                     "VALUES (%1, 'Katkine', 1, %2, %2, 1, 1, %1, 'F')").arg(c.uid).arg(aasta))
        .execute();
    tr.commit();
    // Fetching the year object reads no dates yet; the error comes with the question for a month
    // below.
    Ref<IBOSysAastaPyhad> y = OPFService->Get<IBOSysAastaPyhad>(aasta);
    LogRecorder log("wex.opf.sql");
    const QString msg = messageOf<EBOMngrError>([&] { y->GetKuuPyhad(1, 0); });
    EXPECT_TRUE(msg.contains(QStringLiteral("Püha kuupäeva protseduur puudub"))) << msg.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: SELECT UID,Kuupaev FROM KalendriaastaPyhad(%1)ORDER BY Kuupaev").arg(aasta)))
        << log.all().toStdString();
    // After the failed load the object must not pass for loaded, or it would go on to report a
    // year without holidays.
    EXPECT_EQ(y->GetState(), boID);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Pyhad WHERE UID = %1").arg(c.uid)), "1");
}

// The first name has the usual form but no procedure behind it, the second is an existing
// procedure with further text after it, and the third is a system table. All three must end in the
// same message.
INSTANTIATE_TEST_SUITE_P(Cases, HolidayWithoutProcedure,
                         ::testing::Values(BadProcCase{901, "Pyha_Calc_901"},
                                           BadProcCase{902, "EasterSunday(2024); --"},
                                           BadProcCase{903, "RDB$DATABASE"}));

TEST_F(Holidays, AddingDatesToTheYearObject)
{
    Ref<TBOSysAastaPyhad> y = newBO<TBOSysAastaPyhad>();
    // Declares the year 2031 loaded, so that asking for its dates later gives what was added here
    // and does not read the database.
    y->SetIDState(2031, boData);
    // Dates of another year are refused, since the lists are kept by month and day and could not
    // show the difference.
    EXPECT_EQ(messageOf<EBOError>([&] { y->AddPyha(2, encodeDate(2030, 2, 24)); }), QStringLiteral("Vale aasta"));
    y->AddPyha(2, encodeDate(2031, 2, 24));
    // The same holiday twice on one day is refused; the message names the day and the holiday's
    // ID.
    EXPECT_EQ(messageOf<EBOError>([&] { y->AddPyha(2, encodeDate(2031, 2, 24)); }),
              QStringLiteral("See püha on juba listis! 24 : 2"));
    // A different holiday on the same day is accepted, so it is the pair of day and holiday that
    // must be unique.
    y->AddPyha(5, encodeDate(2031, 2, 24));
    const TKuuPyhad veebruar = y->GetKuuPyhad(2, 0);
    ASSERT_EQ(veebruar.size(), 2u);
    // Holidays of the same day stay in the order in which they were added.
    EXPECT_EQ(veebruar[1].Pyha->GetID(), 5);
}

}  // namespace
