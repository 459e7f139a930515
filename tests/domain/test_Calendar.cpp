/*
 * Checks the working-time calendar and the month parameters behind it: day types, public holidays,
 * shortened days and norm minutes. Tests put months into TAB_KuuCalcParams and holidays into
 * TAB_Pyhad with plain SQL, refresh the matching object cache, and then ask WorkTimeCalendar,
 * SysOptions or a lookup of their own. Rows stay from one case to the next within a suite, so a
 * case first rewrites the months it relies on or works in a year of its own. Cases that cannot
 * share the holiday or month table have a separate suite. Most expected figures can be worked out
 * by hand from the calendar and the month's two minute values.
 */
#include "domain/BOCalcParams.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/CalendarFixture.h"
#include "domain/cEVDateServ.h"

#include "support/TestHelpers.h"
#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"

#include <QDate>

using wextest::messageOf;

namespace {

TDateTime d(int y, int m, int day)
{
    return encodeDate(y, m, day);
}

class CalendarDb : public wextest::CalendarDbTest {
protected:
    // Usable between SetUpTestSuite and TearDownTestSuite of the fixture, which create the
    // calendar and reset it.
    static IWorkTimeCalendar& cal() { return *WorkTimeCalendar; }

    // Month parameters written straight into the month's row (an open month); the next read sees them.
    static void setMonth(int aasta, int kuu, int normMin, int pyhaLyh)
    {
        // The UID is the year times 100 plus the month, for example 202302 for February 2023.
        // MATCHING (UID) turns the statement into an update when the month already has a row.
        exec(QStringLiteral("UPDATE OR INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                            "VALUES (%1, %2, %3, 'F', %4, %5) MATCHING (UID)")
                 .arg(aasta * 100 + kuu)
                 .arg(aasta)
                 .arg(kuu)
                 .arg(normMin)
                 .arg(pyhaLyh));
        // The row was written past the object layer, so without this step objects already loaded
        // could go on answering with the old minutes.
        dataManager().RefreshBOCache(ICalcParameter::iid());
    }

    // The year's months as a new database makes them (480/180, open), whatever other cases wrote before:
    // a missing month row copies its neighbour and a later locked month locks it.
    static void newDatabaseMonths(int aasta)
    {
        for (int kuu = 1; kuu <= 12; ++kuu)
            exec(QStringLiteral("UPDATE OR INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                                "VALUES (%1, %2, %3, 'F', 480, 180) MATCHING (UID)")
                     .arg(aasta * 100 + kuu)
                     .arg(aasta)
                     .arg(kuu));
        dataManager().RefreshBOCache(ICalcParameter::iid());
    }

    // Stores a holiday for a single year: aasta fills both %4 places, the first and the last year.
    // The uid must be new in the suite's database, as this is a plain insert. The name goes into
    // the SQL text as it is, so it must hold no apostrophe and no percent number. With lyhendab
    // set, the day before the holiday is shortened.
    static void addHoliday(int uid, const QString& nimi, int liik, int aasta, int kuu, int paev, bool lyhendab)
    {
        exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, Lyhendab) "
                            "VALUES (%1, '%2', %3, %4, %4, %5, %6, '%7')")
                 .arg(uid)
                 .arg(nimi)
                 .arg(liik)
                 .arg(aasta)
                 .arg(kuu)
                 .arg(paev)
                 .arg(lyhendab ? QStringLiteral("T") : QStringLiteral("F")));
        dataManager().RefreshBOCache(IBOSysAastaPyhad::iid());
    }
};

// --- the acceptance figures of a new database

TEST_F(CalendarDb, February2024)
{
    newDatabaseMonths(2024);
    EXPECT_EQ(cal().NormTooaegMinutites(2024, 2), 9900);  // 20 × 480 + 300
    EXPECT_EQ(cal().ToopaevaPikkus(d(2024, 2, 23)), 300);
    // The 24th is a Saturday and a public holiday at once. The weekend wins for the day type,
    // while OnRiigipyha still says yes, which is why the month below counts no day of type
    // ptRiigipyha.
    EXPECT_EQ(cal().PaevaTyyp(d(2024, 2, 24)), ptNadalavahetus);
    EXPECT_TRUE(cal().OnRiigipyha(d(2024, 2, 24)));
    // A shortening of 0 means that the month's own value is taken, here 180. There is one
    // shortened day, the 23rd.
    EXPECT_EQ(cal().PyhadeLyhendusMinutites(0, d(2024, 2, 1), d(2024, 2, 29)), 180);
    // Each date has exactly one type, so the four counts add up to the month: 20 + 1 + 8 + 0 = 29.
    EXPECT_EQ(cal().PaeviTyybist(2024, 2, ptTavaline), 20);
    EXPECT_EQ(cal().PaeviTyybist(2024, 2, ptPyhadeEelne), 1);
    EXPECT_EQ(cal().PaeviTyybist(2024, 2, ptNadalavahetus), 8);
    EXPECT_EQ(cal().PaeviTyybist(2024, 2, ptRiigipyha), 0);
    EXPECT_EQ(cal().PaeviTyybist(TPaevaTyybid{ptTavaline, ptPyhadeEelne}, d(2024, 2, 1), d(2024, 2, 29)), 21);
    EXPECT_EQ(cal().PyhadeeelsedLyhendatudPaevad(2024, 2), TIntegerArray{23});
}

TEST_F(CalendarDb, December2024)
{
    newDatabaseMonths(2024);
    // The 31st is shortened by New Year's Day, so the list for December has to look into January
    // of the next year.
    EXPECT_EQ(cal().PyhadeeelsedLyhendatudPaevad(2024, 12), (TIntegerArray{23, 31}));
    EXPECT_EQ(cal().RiigipyhadeKuupaevad(2024, 12), (TDateArray{d(2024, 12, 24), d(2024, 12, 25), d(2024, 12, 26)}));
    // December 2024 has 22 weekdays. Three are holidays and two are shortened, which leaves 17
    // full days and 2 days of 480 - 180 = 300 minutes.
    EXPECT_EQ(cal().NormTooaegMinutites(2024, 12), 17 * 480 + 2 * 300);
    EXPECT_EQ(cal().PyhadeLyhendusMinutites(0, d(2024, 12, 1), d(2024, 12, 31)), 360);
    EXPECT_EQ(cal().PyhadeArv(d(2024, 12, 1), d(2024, 12, 31)), 3);
    EXPECT_EQ(cal().RiigipyhaNimi(d(2024, 12, 24)), QStringLiteral("Jõululaupäev"));
    EXPECT_EQ(cal().RiigipyhaNimi(d(2024, 12, 27)), QString());
}

// A database of its own, so that no other case's holidays are in it.
class EstonianCalendar : public CalendarDb {};

// Every month of three decades against a calendar worked out here from the Estonian rules alone: public holidays
// (the fixed dates and Good Friday) are days off, and the working day right before Independence Day, Victory Day,
// Christmas Eve and New Year's Day is three hours shorter.
TEST_F(EstonianCalendar, MonthNormsFollowTheRulesOverThreeDecades)
{
    const auto easterSunday = [](int y) {  // the anonymous Gregorian algorithm
        const int a = y % 19, b = y / 100, c = y % 100, dd = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
        const int h = (19 * a + b - dd - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
        const int m = (a + 11 * h + 22 * l) / 451;
        // The sum packs a date: divided by 31 it gives the month, and the remainder plus one gives
        // the day. For 2024, h = 4, l = 5 and m = 0, so the sum is 123, which gives month 3 and
        // day 30 + 1, the 31st of March.
        return QDate(y, (h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1);
    };
    const auto isHoliday = [&](const QDate& x) {
        // Easter Sunday and Whit Sunday are left out on purpose of the sum: they fall on a Sunday,
        // which is a day off already, so they cannot change a month's minutes.
        static const QList<std::pair<int, int>> fixed = {{1, 1},  {2, 24}, {5, 1},   {6, 23},  {6, 24},
                                                         {8, 20}, {12, 24}, {12, 25}, {12, 26}};
        return fixed.contains({x.month(), x.day()}) || x == easterSunday(x.year()).addDays(-2);
    };
    const auto isWorkday = [&](const QDate& x) { return x.dayOfWeek() <= 5 && !isHoliday(x); };
    const auto isShortened = [&](const QDate& x) {
        // Taking the next date first lets the 31st of December meet {1, 1} across the year's end.
        // A weekend day or a holiday before such a date is not shortened, because it has no
        // minutes to lose.
        const QDate next = x.addDays(1);
        static const QList<std::pair<int, int>> before = {{2, 24}, {6, 23}, {12, 24}, {1, 1}};
        return isWorkday(x) && before.contains({next.month(), next.day()});
    };
    for (int y = 2005; y <= 2035; ++y) {
        // The norm without explicit minutes takes them from the month rows, so each year gets
        // 480/180 before it is compared.
        newDatabaseMonths(y);
        for (int m = 1; m <= 12; ++m) {
            int expected = 0;
            for (QDate x(y, m, 1); x.month() == m; x = x.addDays(1))
                if (isWorkday(x))
                    expected += isShortened(x) ? 300 : 480;
            EXPECT_EQ(cal().NormTooaegMinutites(y, m), expected) << y << "-" << m;
            // The same month through the form that is given its minutes. It must agree with the
            // form above, which takes them from the month's parameters.
            EXPECT_EQ(cal().NormTooaegMinutites(480, 180, d(y, m, 1), d(y, m, QDate(y, m, 1).daysInMonth())), expected)
                << y << "-" << m;
        }
    }
}

// One date and the calendar's answers about it, with the length in minutes. The answers do not
// follow from each other: a Saturday before a holiday is eelne but has length 0, and a weekend
// date can be a public holiday too.
struct DayCase {
    int y, m, day;
    TPaevaTyyp tyyp;
    bool riigipyha;
    quint16 pikkus;
    bool eelne;  // the next day is a shortening public holiday
};

class CalendarDays : public CalendarDb, public ::testing::WithParamInterface<DayCase> {};

TEST_P(CalendarDays, TypeHolidayAndLength)
{
    const DayCase& c = GetParam();
    const TDateTime date = d(c.y, c.m, c.day) + 0.75;  // the time of day plays no part
    EXPECT_EQ(cal().PaevaTyyp(date), c.tyyp);
    EXPECT_EQ(cal().OnRiigipyha(date), c.riigipyha);
    EXPECT_EQ(cal().ToopaevaPikkus(date), c.pikkus);
    EXPECT_EQ(cal().OnPyhadeeelnePaev(date), c.eelne);
}

// The 300 minutes are 480 - 180 from the month's parameters, and any day off has length 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarDays,
    ::testing::Values(DayCase{2024, 2, 23, ptPyhadeEelne, false, 300, true},
                      DayCase{2024, 2, 26, ptTavaline, false, 480, false},
                      DayCase{2024, 3, 29, ptRiigipyha, true, 0, false},         // Good Friday
                      DayCase{2024, 3, 31, ptNadalavahetus, true, 0, false},     // Easter Sunday: weekend first
                      DayCase{2024, 5, 1, ptRiigipyha, true, 0, false},
                      DayCase{2024, 6, 22, ptNadalavahetus, false, 0, true},     // Saturday before Victory Day
                      DayCase{2025, 6, 22, ptNadalavahetus, false, 0, true},     // Sunday before a Monday holiday
                      DayCase{2025, 6, 23, ptRiigipyha, true, 0, false},
                      DayCase{2024, 12, 23, ptPyhadeEelne, false, 300, true},
                      DayCase{2024, 12, 31, ptPyhadeEelne, false, 300, true},    // New Year's Day of the next year
                      DayCase{2025, 12, 31, ptPyhadeEelne, false, 300, true},
                      DayCase{2025, 12, 29, ptTavaline, false, 480, false}));

TEST_F(CalendarDb, RangeForms)
{
    // Zero minutes in the calls below mean the month's own values, so the months are reset first.
    // Explicit minutes replace them: with 420 and 60, February has 20 full days and one of 420 -
    // 60 = 360.
    newDatabaseMonths(2024);
    newDatabaseMonths(2025);
    // Explicit day length and shortening.
    EXPECT_EQ(cal().NormTooaegMinutites(420, 60, d(2024, 2, 1), d(2024, 2, 29)), 20 * 420 + 360);
    EXPECT_EQ(cal().PyhadeLyhendusMinutites(60, d(2024, 2, 1), d(2024, 2, 29)), 60);
    // From after to gives nothing; a single day counts.
    EXPECT_EQ(cal().NormTooaegMinutites(0, 0, d(2024, 2, 10), d(2024, 2, 9)), 0);
    // The range is one shortened day and takes its minutes from the month: 480 - 180 = 300.
    EXPECT_EQ(cal().NormTooaegMinutites(0, 0, d(2024, 2, 23), d(2024, 2, 23)), 300);
    // Nine fixed dates, Good Friday, Easter Sunday and Whit Sunday make twelve. Holidays on
    // weekends are counted as well.
    EXPECT_EQ(cal().PyhadeArv(d(2025, 1, 1), d(2025, 12, 31)), 12);
    // An empty date at either end does not mean an open range: the answer is 0.
    EXPECT_EQ(cal().PyhadeArv(EmptyDate, d(2025, 12, 31)), 0);
    EXPECT_EQ(cal().PyhadeArv(d(2025, 1, 1), EmptyDate), 0);
    EXPECT_EQ(cal().PyhadeArv(d(2025, 12, 31), d(2025, 1, 1)), 0);
    // Across a year boundary the year cache swaps and comes back.
    EXPECT_EQ(cal().PyhadeArv(d(2024, 12, 20), d(2025, 1, 5)), 4);
    // The 24th, 25th and 26th of December and the 1st of January all fall on weekdays here, so
    // counting by type gives the same 4 as counting holidays.
    EXPECT_EQ(cal().PaeviTyybist(TPaevaTyybid{ptRiigipyha}, d(2024, 12, 20), d(2025, 1, 5)), 4);
}

TEST_F(CalendarDb, ParametersOfTheFirstDateHoldForTheWholeRange)
{
    // The two months differ in both values, so that a mix would show. Taking each day's own month
    // would give 2 * 480 + 3 * 450 = 2310 for the first range instead of 2400.
    setMonth(2023, 2, 480, 180);
    setMonth(2023, 3, 450, 60);
    // 27.02.2023 (Mon) to 03.03.2023 (Fri): five ordinary days with February's day length.
    EXPECT_EQ(cal().NormTooaegMinutites(0, 0, d(2023, 2, 27), d(2023, 3, 3)), 5 * 480);
    EXPECT_EQ(cal().NormTooaegMinutites(0, 0, d(2023, 3, 1), d(2023, 3, 3)), 3 * 450);
    EXPECT_EQ(cal().ToopaevaPikkus(d(2023, 3, 1)), 450);
}

TEST_F(CalendarDb, ShorteningLongerThanTheDayGivesNoMinutes)
{
    setMonth(2030, 12, 120, 180);
    // 23.12.2030 is the Monday before Christmas Eve.
    EXPECT_EQ(cal().PaevaTyyp(d(2030, 12, 23)), ptPyhadeEelne);
    // 120 - 180 would be -60, which a 16-bit unsigned length would turn into 65476. The result
    // stops at 0 instead, and the day keeps its type.
    EXPECT_EQ(cal().ToopaevaPikkus(d(2030, 12, 23)), 0);
    EXPECT_EQ(cal().NormTooaegMinutites(0, 0, d(2030, 12, 23), d(2030, 12, 23)), 0);
    // The week before has no shortened day, so the short norm of 120 minutes counts in full.
    EXPECT_EQ(cal().NormTooaegMinutites(0, 0, d(2030, 12, 16), d(2030, 12, 20)), 5 * 120);
}

TEST_F(CalendarDb, OnlyPublicHolidaysCount)
{
    // The holiday below is of kind 2, so a row for that kind is put in place first.
    exec(QStringLiteral("UPDATE OR INSERT INTO TAB_PyhaLiik (UID, Nimi) VALUES (2, 'Tähtpäev') MATCHING (UID)"));
    addHoliday(600, QStringLiteral("Emakeelepäev"), 2, 2033, 3, 15, true);  // Tuesday
    EXPECT_EQ(cal().PaevaTyyp(d(2033, 3, 15)), ptTavaline);
    // The holiday is stored as shortening, but as it is not a public one, the day before it stays
    // an ordinary day.
    EXPECT_EQ(cal().PaevaTyyp(d(2033, 3, 14)), ptTavaline);
    EXPECT_FALSE(cal().OnRiigipyha(d(2033, 3, 15)));
    EXPECT_EQ(cal().RiigipyhaNimi(d(2033, 3, 15)), QString());
    EXPECT_TRUE(cal().RiigipyhadeKuupaevad(2033, 3).isEmpty());
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2033, 3);
    // Kind 0 asks for holidays of any kind. The month object therefore knows this day, while the
    // calendar and the question for public holidays pass over it.
    EXPECT_TRUE(p->GetOnPyha(15, 0));
    EXPECT_FALSE(p->GetOnPyha(15, RiigipyhaLiikID));
    EXPECT_EQ(p->GetKuuPyhad(0).size(), 1u);
    EXPECT_TRUE(p->GetKuuPyhad(RiigipyhaLiikID).empty());
}

TEST_F(CalendarDb, TwoPublicHolidaysOnOneDate)
{
    addHoliday(610, QStringLiteral("Esimene"), 1, 2034, 3, 14, true);  // Tuesday
    addHoliday(611, QStringLiteral("Teine"), 1, 2034, 3, 14, true);
    // The names are joined with a line break into one text.
    EXPECT_EQ(cal().RiigipyhaNimi(d(2034, 3, 14)), QStringLiteral("Esimene\r\nTeine"));
    // Repeats are kept: the day before is listed once per shortening holiday.
    EXPECT_EQ(cal().PyhadeeelsedLyhendatudPaevad(2034, 3), (TIntegerArray{13, 13}));
    EXPECT_EQ(cal().RiigipyhadeKuupaevad(2034, 3), (TDateArray{d(2034, 3, 14), d(2034, 3, 14)}));
    // The date counts once here although both lists above repeat it, so the length of those lists
    // is no holiday count.
    EXPECT_EQ(cal().PyhadeArv(d(2034, 3, 1), d(2034, 3, 31)), 1);
}

TEST_F(CalendarDb, JanuaryListsNoDayBeforeNewYear)
{
    // New Year's Day shortens the 31st of December, never a day 0 of January.
    EXPECT_EQ(cal().PyhadeeelsedLyhendatudPaevad(2036, 1), TIntegerArray{});
    addHoliday(620, QStringLiteral("Teine jaanuar"), 1, 2036, 1, 2, true);
    // The 1st is listed although it is a public holiday itself. The list gives the day before each
    // shortening holiday and does not ask whether that day is worked.
    EXPECT_EQ(cal().PyhadeeelsedLyhendatudPaevad(2036, 1), TIntegerArray{1});
}

TEST_F(CalendarDb, MoreThanEightShortenedDaysInAMonth)
{
    TIntegerArray expected;
    // Holidays on the 3rd, 5th and so on up to the 23rd give eleven days before them, the 2nd to
    // the 22nd in steps of two. Weekend dates such as Sunday the 6th are among them.
    for (int paev = 3; paev <= 23; paev += 2) {
        addHoliday(700 + paev, QStringLiteral("Püha %1").arg(paev), 1, 2035, 5, paev, true);
        expected.append(paev - 1);
    }
    ASSERT_EQ(expected.size(), 11);
    EXPECT_EQ(cal().PyhadeeelsedLyhendatudPaevad(2035, 5), expected);
}

TEST_F(CalendarDb, MonthParametersOutsideTheLookupsYearsFail)
{
    // The day length needs the month's parameters, and the lookup refuses the year before it reads
    // any. The message gives the month first and then the year.
    const QString msg = messageOf<EBOError>([] { WorkTimeCalendar->ToopaevaPikkus(d(1989, 12, 15)); });
    EXPECT_EQ(msg, QStringLiteral("Aasta või kuu väljaspool lubatud vahemikku! (12/1989)"));
    EXPECT_EQ(messageOf<EBOError>([] { WorkTimeCalendar->NormTooaegMinutites(2101, 1); }),
              QStringLiteral("Aasta või kuu väljaspool lubatud vahemikku! (1/2101)"));
    // Given explicit minutes the calendar needs no parameters.
    EXPECT_EQ(cal().NormTooaegMinutites(480, 180, d(1989, 12, 11), d(1989, 12, 15)), 5 * 480);
}

// --- month parameters

TEST_F(CalendarDb, MonthObjectFromTheDatabase)
{
    newDatabaseMonths(2024);
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2024, 8);
    // The ID is worked out from the date: 2024 * 100 + 8.
    EXPECT_EQ(p->GetID(), 202408);
    // The month comes back with its ID alone. The first getter, here Description, loads the row
    // and moves the state on to boData, so the order of these three checks matters.
    EXPECT_EQ(p->GetState(), boID);
    EXPECT_EQ(p->Description(), QStringLiteral("8.2024: 480/180"));
    EXPECT_EQ(p->GetState(), boData);
    EXPECT_FALSE(p->GetLukus());
    EXPECT_EQ(p->GetAasta(), 2024);
    EXPECT_EQ(p->GetKuu(), 8);
    EXPECT_EQ(p->BOName(), QStringLiteral("Tööaja arvutamise parameetrid"));
    EXPECT_EQ(p->GetAripaevi(), 21);  // 22 weekdays less Restoration of Independence Day
    EXPECT_EQ(p->GetKuuPyhad(0).size(), 1u);
    EXPECT_TRUE(p->GetOnPyha(20, RiigipyhaLiikID));
    EXPECT_FALSE(p->GetOnPyha(19, 0));
}

TEST_F(CalendarDb, NewMonthObjectIsLockedAndEmpty)
{
    Ref<ICalcParameter> p = OPFService->CreateNew<ICalcParameter>();
    // An object made without a month starts locked and with zero minutes, so it does not look like
    // an open month.
    EXPECT_TRUE(p->GetLukus());
    EXPECT_EQ(p->GetNormToominutid(), 0);
    EXPECT_EQ(p->GetPyhadeLyhendus(), 0);
    p->SetSalvestamiseSuund(ksJargmisedKuud);
    EXPECT_EQ(p->GetState(), boNew);
    EXPECT_EQ(p->GetSalvestamiseSuund(), ksJargmisedKuud);
}

TEST_F(CalendarDb, MissingMonthRowIsWorkedOutFromItsNeighbour)
{
    // 2040 has no rows: the nearest earlier month gives its values, and reading stores nothing.
    exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams WHERE Aasta >= 2040"));
    setMonth(2039, 6, 450, 120);
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2040, 3);
    EXPECT_EQ(p->GetNormToominutid(), 450);
    EXPECT_EQ(p->GetPyhadeLyhendus(), 120);
    EXPECT_FALSE(p->GetLukus());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_KuuCalcParams WHERE Aasta = 2040")), "0");
    // A month before the first open month reads locked.
    exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) VALUES (204003, 2040, 3, 'T', 400, 100)"));
    // These rows are read back through the database procedure and not through month objects, so no
    // cache refresh is needed.
    exec(QStringLiteral("UPDATE TAB_KuuCalcParams SET Lukus = 'T' WHERE UID < 204003"));
    // January has no row. Its 450 minutes come from June 2039, and the lock comes from the later
    // locked March. May takes March's 400 minutes but reads open, as no locked month follows it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Lukus || NormMin FROM GET_KuuCalcParams(2040, 1)")), "T450");
    EXPECT_EQ(scalar(QStringLiteral("SELECT Lukus || NormMin FROM GET_KuuCalcParams(2040, 5)")), "F400");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_KuuCalcParams WHERE Aasta = 2040")), "1");
    // The locks would otherwise stay for the later cases of this suite, which share the table.
    exec(QStringLiteral("UPDATE TAB_KuuCalcParams SET Lukus = 'F'"));
    // The month number is refused inside the database, so the error is an fb::Error and not the
    // EBOError that the lookup raises.
    const QString msg = messageOf<fb::Error>([] { scalar(QStringLiteral("SELECT * FROM GET_KuuCalcParams(2040, 13)")); });
    EXPECT_TRUE(msg.contains(QStringLiteral("Vigane kuu: 13/2040"))) << msg.toStdString();
}

TEST_F(CalendarDb, ChangedMonthIsSavedToItsRow)
{
    newDatabaseMonths(2041);
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2041, 4);
    ASSERT_FALSE(p->GetLukus());  // an editor shows the values before it changes them
    p->SetNormToominutid(420);
    p->SetPyhadeLyhendus(60);
    p->Save();
    // Saving keeps the ID, so the month goes on using its own row.
    EXPECT_EQ(p->GetID(), 204104);
    // Plain SQL shows what was stored, not what the object still remembers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NormMin || '/' || PyhaLyh || '/' || Lukus FROM TAB_KuuCalcParams WHERE UID = 204104")),
              "420/60/F");
    EXPECT_EQ(p->Description(), QStringLiteral("4.2041: 420/60"));
}

TEST_F(CalendarDb, NormMinutesOutsideSixteenBitsAreRefusedAndNotSaved)
{
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2041, 6);
    const quint16 before = p->GetNormToominutid();
    // A property value is wider than 16 bits, so the wrong number reaches the range check whole.
    // Cut to 16 bits first, -5 would become 65531 and pass.
    TBOBase& obj = *supports<IBOPersistent>(p.get())->BOObject();
    EXPECT_EQ(messageOf<EBOError>([&] { obj.setProperty(QStringLiteral("NormToominutid"), PropValue(qint64(-5))); }),
              QStringLiteral("Väärtus -5 ei mahu lubatud vahemikku 0 kuni 65535!"));
    // No integer type here can hold 1e30, so the range has to be checked on the floating-point
    // value, before any conversion.
    EXPECT_EQ(messageOf<EBOError>([&] { obj.setProperty(QStringLiteral("NormToominutid"), PropValue(1e30)); }),
              QStringLiteral("Väärtus 1e+30 ei mahu lubatud vahemikku 0 kuni 65535!"));
    EXPECT_EQ(p->GetNormToominutid(), before);
    p->Save();
    // The procedure gives an answer even when the month has no row of its own, so this check does
    // not depend on whether the save wrote one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NormMin FROM GET_KuuCalcParams(2041, 6)")), QString::number(before));
}

TEST_F(CalendarDb, LookupHoldsTheLastMonth)
{
    TKuuCalcParamsLookup lookup;
    Ref<ICalcParameter> a = lookup.GetKuuCalcParameetrid(2024, 3);
    // The same month gives the very same object, so callers share one set of values. The date form
    // leads to it as well, whatever the day.
    EXPECT_EQ(lookup.GetKuuCalcParameetrid(2024, 3).get(), a.get());
    EXPECT_EQ(lookup.GetKuuCalcParameetrid(d(2024, 3, 17)).get(), a.get());
    Ref<ICalcParameter> b = lookup.GetKuuCalcParameetrid(2024, 4);
    EXPECT_EQ(b->GetID(), 202404);
    // The lookup keeps one month, so April replaces March. The object in a stays usable because
    // the test holds its own reference.
    EXPECT_EQ(lookup.held().get(), b.get());
    // The month number is the same and the year differs: a lookup that compared months alone would
    // return the wrong object.
    Ref<ICalcParameter> c = lookup.GetKuuCalcParameetrid(2025, 4);
    EXPECT_EQ(c->GetID(), 202504);
    EXPECT_EQ(lookup.held().get(), c.get());
    // December 2100 is the last month the lookup accepts.
    EXPECT_EQ(lookup.GetKuuCalcParameetrid(2100, 12)->GetID(), 210012);
}

struct RangeCase {
    int aasta, kuu;
    const char* message;
};

class LookupRange : public CalendarDb, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(LookupRange, OutsideTheYearsOrMonthsFails)
{
    const RangeCase& c = GetParam();
    TKuuCalcParamsLookup lookup;
    // A valid month is loaded first, so that the end of the test can show that a refused request
    // does not push it out.
    Ref<ICalcParameter> held = lookup.GetKuuCalcParameetrid(2024, 5);
    EXPECT_EQ(messageOf<EBOError>([&] { lookup.GetKuuCalcParameetrid(quint16(c.aasta), quint16(c.kuu)); }),
              QString::fromUtf8(c.message));
    EXPECT_EQ(lookup.held().get(), held.get());
}

// Each case lies just outside one limit: the years run from 1990 to 2100 and the months from 1 to
// 12.
INSTANTIATE_TEST_SUITE_P(Cases, LookupRange,
                         ::testing::Values(RangeCase{2101, 1, "Aasta või kuu väljaspool lubatud vahemikku! (1/2101)"},
                                           RangeCase{1989, 12, "Aasta või kuu väljaspool lubatud vahemikku! (12/1989)"},
                                           RangeCase{2014, 13, "Aasta või kuu väljaspool lubatud vahemikku! (13/2014)"},
                                           RangeCase{2014, 0, "Aasta või kuu väljaspool lubatud vahemikku! (0/2014)"}));

TEST_F(CalendarDb, NeighbourMonthsGoThroughTheSettingsLookup)
{
    Ref<ICalcParameter> dets = SysOptions->GetKuuCalcParameetrid(2024, 12);
    Ref<ICalcParameter> jaan = dets->GetNextMonthParams();
    // December rolls over to January of the next year: the ID is 202501, not 202413.
    EXPECT_EQ(jaan->GetID(), 202501);
    // The neighbour was fetched through the settings lookup, which now holds it, so asking for
    // January again returns the same object.
    EXPECT_EQ(SysOptions->GetKuuCalcParameetrid(2025, 1).get(), jaan.get());
    EXPECT_EQ(jaan->GetPrevMonthParams()->GetID(), 202412);
    EXPECT_EQ(SysOptions->GetKuuCalcParameetrid(2024, 6)->GetNextMonthParams()->GetID(), 202407);
    EXPECT_EQ(SysOptions->GetKuuCalcParameetrid(2024, 6)->GetPrevMonthParams()->GetID(), 202405);
    // January 1990 is the first month allowed. The month before it is worked out as 12/1989 and
    // then refused by the usual range check.
    Ref<ICalcParameter> jaan1990 = SysOptions->GetKuuCalcParameetrid(1990, 1);
    EXPECT_EQ(messageOf<EBOError>([&] { jaan1990->GetPrevMonthParams(); }),
              QStringLiteral("Aasta või kuu väljaspool lubatud vahemikku! (12/1989)"));
}

TEST_F(CalendarDb, WorkingDayCountIsKeptUntilReload)
{
    // February 2032: the 24th is a Tuesday, so 18 ordinary days and the 23rd before it.
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2032, 2);
    // February 2032 has 20 weekdays. The holiday on the 24th leaves 19, and the shortened 23rd
    // counts as a working day.
    EXPECT_EQ(p->GetAripaevi(), 19);
    // The calendar sees the new holiday at once, but the month object keeps the count it has
    // already worked out. Refresh drops that count, and the next call gives 18.
    addHoliday(800, QStringLiteral("Uus püha"), 1, 2032, 2, 10, false);
    EXPECT_EQ(cal().PaevaTyyp(d(2032, 2, 10)), ptRiigipyha);
    EXPECT_EQ(p->GetAripaevi(), 19);
    p->Refresh();
    EXPECT_EQ(p->GetAripaevi(), 18);
}

TEST_F(CalendarDb, CatalogueListsOfTheMonth)
{
    exec(QStringLiteral("INSERT INTO TAB_Tasuliik (UID, Nimi, YHPIgno) VALUES (801, 'Ületunnitasu', 'T')"));
    exec(QStringLiteral("INSERT INTO TAB_Tasuliik (UID, Nimi, YHPIgno) VALUES (802, 'Põhitasu', 'F')"));
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2024, 2);
    Ref<IPersistentBOList> tasuliigid = p->GetPYHIgnoreeriTasuliigid();
    // The first row has the flag and the second has not, so the list holds 801 alone.
    ASSERT_EQ(tasuliigid->GetCount(), 1);
    EXPECT_EQ(tasuliigid->GetItem(0)->GetID(), 801);
    // Each call makes a new list, so two callers do not share one.
    EXPECT_NE(p->GetPYHIgnoreeriTasuliigid().get(), tasuliigid.get());
    Ref<IPersistentBOList> tooliigid = p->GetFTEIgnoreeriTooliigid();
    ASSERT_EQ(tooliigid->GetCount(), 1);
    // This row is not inserted by the test: it comes with the new database.
    EXPECT_EQ(tooliigid->itemAs<IBORegister>(0)->GetName(), QStringLiteral("Koolitus"));
}

// The first open month needs the month table to itself: its own database.
class OpenMonth : public CalendarDb {};

TEST_F(OpenMonth, FirstMonthThatIsNotLocked)
{
    exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
    // January to April are locked and May is open.
    for (int kuu = 1; kuu <= 5; ++kuu)
        exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                            "VALUES (%1, 2014, %2, '%3', 480, 180)")
                 .arg(201400 + kuu)
                 .arg(kuu)
                 .arg(kuu <= 4 ? QStringLiteral("T") : QStringLiteral("F")));
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(2014, 2);
    // The object is February's, but the answer concerns the whole table: the first day of the
    // first month that is not locked.
    EXPECT_EQ(p->GetAvatudKuu(), d(2014, 5, 1));
    // Now the table holds locked months alone. The answer is still the 1st of May, as the month
    // after the last locked one counts as open without a row.
    exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams WHERE UID = 201405"));
    EXPECT_EQ(p->GetAvatudKuu(), d(2014, 5, 1));
}

}  // namespace
