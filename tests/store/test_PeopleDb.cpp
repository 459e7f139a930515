// The database side of contracts and their owners: storing versions, attributes, extra units, the views
// and procedures the units and projects read, and the grants on them.

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <exception>

using wextest::DbTest;

namespace {

// Fixture for tests that go through SQL alone. Each test that calls contract() takes its own block
// of IDs (1000, 1100, and so on up to 1900), so rows of one test cannot turn up in the counts and
// lists of another. A new test needs a free block.
class PeopleDb : public DbTest {
protected:
    // An employee, a unit and job title of its own (IDs from base), and a contract version base+1 from
    // alates (open-ended when kuni is NULL).
    static void contract(int base, const QString& alates, const QString& kuni = QStringLiteral("NULL"))
    {
        // The employee, unit and job title share the number base and go in before the contract,
        // because the contract row refers to all three.
        exec(QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (%1, 'Eha', 'Tamm%1')").arg(base));
        exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (%1, 'Üksus %1')").arg(base));
        exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (%1, 'Amet %1')").arg(base));
        // %2 fills the employee, the job title, the unit and the tail of ExtID, so contract(1300,
        // ...) gives contract 1301 in unit 1300 with ExtID L-1300. The dates go in as ready SQL
        // text: a caller passes its own quotes, which is what lets NULL stand in the same place.
        exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, TooHLiik, Koormus, NormHLiik, "
                            "NormPH, YHPeriood, YHPAlgKuu, Alates, Kuni, ExtID) VALUES (%1, %2, %2, %2, 4, 1, 0, 480, 1, "
                            "1, %3, %4, 'L-%2')")
                 .arg(base + 1)
                 .arg(base)
                 .arg(alates, kuni));
    }

    // A new version of contract prev from alates through the procedure; its ID.
    static int newVersion(int base, int prev, const QString& alates)
    {
        // The first argument 0 asks for a new row and the second names the contract it follows. No
        // external number is passed, the load is 0.5 and the end stays NULL. Selecting from the
        // procedure is what runs it. toInt() yields 0 when no number comes back, so callers must
        // check the result before using it.
        return scalar(QStringLiteral("SELECT LepinguID FROM AddOrUpdateTooleping(0, %1, %2, %2, %2, 0, 0, 4, 0, 480, "
                                     "'', 0.5, 0, 1, 1, '', %3, NULL)")
                          .arg(prev)
                          .arg(base)
                          .arg(alates))
            .toInt();
    }

    // Runs a statement that must fail and returns the text of its error, for the caller to search
    // for the expected words.
    static QString errorOf(const QString& sql)
    {
        try {
            exec(sql);
        } catch (const std::exception& e) {
            // The messages contain Estonian letters, so the bytes are read as UTF-8; another
            // decoding would break the comparisons with words such as "alguskuupäev".
            return QString::fromUtf8(e.what());
        }
        // Reached when the statement went through. ADD_FAILURE marks the test as failed but lets
        // it run on, and unlike FAIL it may be used in a function that returns a value. The empty
        // string returned next then fails the caller's search as well.
        ADD_FAILURE() << "no error: " << sql.toStdString();
        return {};
    }
};

TEST_F(PeopleDb, ANewVersionEndsThePreviousOneAndTakesOverItsLaterItemsAndExtraPays)
{
    // The contract is open-ended, and the items and extra pays below lie on both sides of 1 March,
    // the day the new version starts.
    contract(1000, QStringLiteral("'2009-01-01'"));
    exec("INSERT INTO TAB_Lisatasu (UID, Nimi) VALUES (1000, 'Preemia 1000')");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (1010, '2009-02-28', 50, 1001)");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (1011, '2009-03-01', 50, 1001)");
    // A leave day (kind 2) is written again as a new row and keeps its activity.
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (1012, '2009-03-02', 1, 1001)");
    // The activity hangs on item 1012, the leave day, so it shows whether activities follow when
    // that item is replaced.
    exec("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES (1013, 0, 60, 8, 1012)");
    exec("INSERT INTO TAB_GrLisatasu (UID, Tooleping, Lisatasu, Kuupaev, Summa) VALUES (1014, 1001, 1000, '2009-02-27', 5)");
    exec("INSERT INTO TAB_GrLisatasu (UID, Tooleping, Lisatasu, Kuupaev, Summa) VALUES (1015, 1001, 1000, '2009-03-05', 7)");

    const int uus = newVersion(1000, 1001, QStringLiteral("'2009-03-01'"));
    // A fatal check, since the queries below build the new ID into their text.
    ASSERT_GT(uus, 0);
    // The old version ends on the day before the new one starts: 2009-03-01 less one day is
    // 2009-02-28. It keeps its external number.
    EXPECT_EQ(rows(QStringLiteral("SELECT CAST(Kuni AS VARCHAR(10)), ExtID FROM TAB_Tooleping WHERE UID = 1001")),
              QStringList{"2009-02-28|L-1000"});
    // The external number was not passed to the procedure, so L-1000 here must have been taken
    // over from the version that PrevTLep names.
    EXPECT_EQ(rows(QStringLiteral("SELECT PrevTLep, ExtID, Kuni FROM TAB_Tooleping WHERE UID = %1").arg(uus)),
              QStringList{"1001|L-1000|<NULL>"});
    // The new ID is not known beforehand, so the query turns it into the words uus and vana. The
    // item of 28 February stays with 1001, while the one on the start day itself already moves.
    EXPECT_EQ(column(QStringLiteral("SELECT CAST(Kuupaev AS VARCHAR(10)) || ' ' || IIF(Tooleping = %1, 'uus', 'vana') "
                                    "FROM TAB_Graafik WHERE Tooleping IN (1001, %1) ORDER BY Kuupaev").arg(uus)),
              (QStringList{"2009-02-28 vana", "2009-03-01 uus", "2009-03-02 uus"}));
    // The leave day is still there for 2 March, as the list above shows, but under another ID; the
    // old row is gone.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_Graafik WHERE UID = 1012"), "0");
    // Activity 1013 keeps its own ID and now points to the row that replaced 1012. Had it been
    // deleted along with the old row, the count would be 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood A JOIN TAB_Graafik G ON G.UID = A.Graafik "
                                    "WHERE A.UID = 1013 AND G.Tooleping = %1").arg(uus)),
              "1");
    // Extra pays are divided by the same date and keep their IDs: 1014 of 27 February stays, 1015
    // of 5 March moves.
    EXPECT_EQ(column(QStringLiteral("SELECT IIF(Tooleping = %1, 'uus', 'vana') FROM TAB_GrLisatasu WHERE UID IN "
                                    "(1014, 1015) ORDER BY UID").arg(uus)),
              (QStringList{"vana", "uus"}));
}

TEST_F(PeopleDb, StoringByIDUpdatesTheRowAndAMissingRowIsNamed)
{
    contract(1100, QStringLiteral("'2009-01-01'"));
    // With a contract ID as the first argument the procedure changes that row and returns the same
    // ID. The values differ from those contract() stored (load 0.75 for 1, norm 9000 for 480, an
    // end date for NULL), so an update that did nothing would show.
    EXPECT_EQ(scalar("SELECT LepinguID FROM AddOrUpdateTooleping(1101, 0, 1100, 1100, 1100, 0, 0, 4, 2, 9000, "
                     "'', 0.75, 0, 3, 2, '', '2009-01-01', '2009-06-30')"),
              "1101");
    // Empty texts and zero references are stored as NULL.
    EXPECT_EQ(rows("SELECT Koormus, NormPH, ExtID, Parool, Osakond, CAST(Kuni AS VARCHAR(10)) FROM TAB_Tooleping "
                   "WHERE UID = 1101"),
              QStringList{"0.7500|9000|<NULL>|<NULL>|<NULL>|2009-06-30"});
    // An ID other than 0 that matches no row must raise an error; it must not fall back to adding
    // a contract.
    const QString message = errorOf("SELECT LepinguID FROM AddOrUpdateTooleping(999999, 0, 1100, 1100, 1100, 0, 0, 4, "
                                    "0, 480, '', 1, 0, 1, 1, '', '2009-01-01', NULL)");
    EXPECT_TRUE(message.contains("Toolepingut UID = 999999 ei eksisteeri")) << message.toStdString();
}

TEST_F(PeopleDb, AnAttributeIsRecordedOnce)
{
    contract(1200, QStringLiteral("'2009-01-01'"));
    exec("INSERT INTO TAB_TLTunnuseLiik (UID, Nimi) VALUES (1200, 'Tunnus 1200')");
    // The second, identical call must neither raise an error, which would end the test, nor add a
    // second row.
    exec("EXECUTE PROCEDURE LisaToolepinguleTunnus(1201, 1200)");
    exec("EXECUTE PROCEDURE LisaToolepinguleTunnus(1201, 1200)");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TLTunnused WHERE Tooleping = 1201 AND Tunnus = 1200"), "1");
}

TEST_F(PeopleDb, AUnitListsItsOwnAndItsExtraContractsAndEveryEmployeeHasARow)
{
    contract(1300, QStringLiteral("'2009-01-01'"));
    contract(1310, QStringLiteral("'2009-01-01'"));
    // Contract 1311 belongs to unit 1310 and is lent to unit 1300 for March, so unit 1300 should
    // list it beside its own 1301.
    exec("INSERT INTO TAB_TLExAY (UID, Tooleping, Allyksus, Koormus, Alates, Kuni) "
         "VALUES (1320, 1311, 1300, 0.5, '2009-03-01', '2009-03-31')");
    // The lent contract appears with the start of its extra unit, 2009-03-01, although the
    // contract itself began on 2009-01-01.
    EXPECT_EQ(rows("SELECT Tooleping, LepinguNr, CAST(Alates AS VARCHAR(10)) FROM VIEW_Yksuse_Lepingud "
                   "WHERE Allyksus = 1300 ORDER BY Tooleping"),
              (QStringList{"1301|L-1300|2009-01-01", "1311|L-1310|2009-03-01"}));

    exec("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (1330, 'Ilma', 'Lepinguta')");
    // An employee without a contract still gets a row, with NULL in the contract columns. A view
    // built on an inner join would lose 1330.
    EXPECT_EQ(rows("SELECT Tooline, UID, Allyksus FROM VIEW_Tootaja_Lepingud WHERE Tooline IN (1300, 1330) ORDER BY Tooline"),
              (QStringList{"1300|1301|1300", "1330|<NULL>|<NULL>"}));
}

TEST_F(PeopleDb, AProjectsTeamsComeFromItsScheduleOnMembershipDays)
{
    // The number 1401 is used twice below, for this contract and for the second project. They are
    // in different tables and have nothing to do with each other.
    contract(1400, QStringLiteral("'2009-01-01'"));
    exec("INSERT INTO TAB_Projekt (UID, Nimi, Alates) VALUES (1400, 'Projekt 1400', '2009-01-01')");
    exec("INSERT INTO TAB_Projekt (UID, Nimi, Alates) VALUES (1401, 'Projekt 1401', '2009-01-01')");
    exec("INSERT INTO TAB_Team (UID, Nimi, Boss) VALUES (1400, 'Brigaad 1400', 1401)");
    // The membership runs from 1 to 10 March. The schedule has one day inside it, 5 March on
    // project 1400, and one after it, 20 March on project 1401.
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (1400, 1400, 1401, '2009-03-01', '2009-03-10')");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (1410, '2009-03-05', 50, 1401)");
    // The project is named on the activity, and the schedule row gives the day and the contract;
    // the view has to bring these together with the membership.
    exec("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Projekt) VALUES (1411, 0, 60, 8, 1410, 1400)");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (1412, '2009-03-20', 50, 1401)");
    exec("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Projekt) VALUES (1413, 0, 60, 8, 1412, 1401)");
    // The second project's work lies after the membership ended.
    EXPECT_EQ(rows("SELECT Projekt, Team, TeamName, CAST(Kuupaev AS VARCHAR(10)) FROM VIEW_Projektis_Osalejad "
                   "WHERE Team = 1400"),
              QStringList{"1400|1400|Brigaad 1400|2009-03-05"});
}

TEST_F(PeopleDb, AUnitsScheduleNamesOtherUnitsStaffAndTheShiftsUsedWithTheirKind)
{
    contract(1500, QStringLiteral("'2009-01-01'"));
    contract(1510, QStringLiteral("'2009-01-01'"));
    // 1511 (of unit 1510) works one day in unit 1500; 1501 has a leave day at home.
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (1520, '2009-03-05', 50, 1511)");
    exec("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Allyksus) VALUES (1521, 0, 60, 8, 1520, 1500)");
    exec("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (1522, '2009-03-06', 1, 1501)");

    // 1501 also has an item in March but belongs to unit 1500, so 1511 alone is listed.
    EXPECT_EQ(column("SELECT Tooleping FROM VoorasAllyksusesTootanud('2009-03-01', '2009-03-31', 1500, NULL)"),
              QStringList{"1511"});
    // NULL as the last argument leaves the list as it is; with 1500 there, 1511 of unit 1510 drops
    // out.
    EXPECT_EQ(column("SELECT Tooleping FROM VoorasAllyksusesTootanud('2009-03-01', '2009-03-31', 1500, 1500)"),
              QStringList{});
    // April holds no items of either contract, so the list follows the period and not just the
    // fact of having worked there once.
    EXPECT_EQ(column("SELECT Tooleping FROM VoorasAllyksusesTootanud('2009-04-01', '2009-04-30', 1500, NULL)"),
              QStringList{});

    // Shift 1 comes from the unit's own contract 1501, shift 50 from 1511's activity placed in the
    // unit. Each is paired with its kind, 2 and 8.
    EXPECT_EQ(rows("SELECT Vahetus, Liik FROM AllyksusesKasutatudVahetused(1500, '2009-03-01', '2009-03-31', NULL) "
                   "ORDER BY Vahetus"),
              (QStringList{"1|2", "50|8"}));
    EXPECT_EQ(column("SELECT Vahetus FROM AllyksusesKasutatudVahetused(1500, '2009-03-01', '2009-03-31', 2)"),
              QStringList{"1"});
    // The kind can also be filtered from outside on the returned column, which must agree with
    // what the last argument does.
    EXPECT_EQ(column("SELECT Vahetus FROM AllyksusesKasutatudVahetused(1500, '2009-03-01', '2009-03-31', NULL) "
                     "WHERE Liik IN (8, 9)"),
              QStringList{"50"});
}

// The unit's shift list reads its contracts' items and the activities placed in it apart; the answer is that of
// the one condition over every item (the statement below), whichever branch names a shift.
TEST_F(PeopleDb, AUnitsShiftListIsThatOfItsContractsOrItsActivitiesInEveryRangeAndKind)
{
    contract(1900, QStringLiteral("'2009-01-01'"));  // the unit, its contract 1901
    contract(1910, QStringLiteral("'2009-01-01'"));  // another unit, its contract 1911
    // Nearly every item below has a shift number of its own, so a shift in the answer tells which
    // row brought it in. Shift 50 is the exception: it is used twice to show that it is listed
    // once.
    const auto item = [](int uid, const char* kuupaev, int vahetus, int leping) {
        exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (%1, '%2', %3, %4)")
                 .arg(uid).arg(QLatin1String(kuupaev)).arg(vahetus).arg(leping));
    };
    // The unit is passed as text so that NULL can be given, meaning an activity placed in no unit.
    const auto activity = [](int uid, int graafik, const QString& yksus) {
        exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Allyksus) "
                            "VALUES (%1, 0, 60, 8, %2, %3)").arg(uid).arg(graafik).arg(yksus));
    };
    item(1920, "2009-03-02", 1, 1901);   // own contract, no activity
    item(1921, "2009-03-03", 7, 1901);   // own contract, its work placed in the other unit
    activity(1922, 1921, QStringLiteral("1910"));
    item(1923, "2009-03-04", 50, 1911);  // the other unit's contract working here
    activity(1924, 1923, QStringLiteral("1900"));
    item(1925, "2009-03-05", 11, 1911);  // the other unit's contract working at home and here
    activity(1926, 1925, QStringLiteral("1910"));
    activity(1927, 1925, QStringLiteral("1900"));
    item(1928, "2009-03-06", 50, 1901);  // the same shift through both branches
    activity(1929, 1928, QStringLiteral("1900"));
    // Shifts 12 and 13 must not appear in any answer: 12 has no activity at all, and 13 has one
    // whose unit is NULL, which equals no unit.
    item(1930, "2009-03-07", 12, 1911);  // only the other unit's
    item(1931, "2009-03-08", 13, 1911);
    activity(1932, 1931, QStringLiteral("NULL"));
    item(1933, "2009-02-27", 14, 1901);  // before the month
    item(1934, "2009-02-28", 16, 1911);
    activity(1935, 1934, QStringLiteral("1900"));
    item(1936, "2009-04-01", 17, 1901);  // after it

    // The reference answer in a single query. With liik as the word NULL, the test "NULL IS NULL"
    // is true and no kind is left out. EXISTS asks whether an item has an activity in the unit, so
    // an item with several activities gives one row.
    const auto oneCondition = [](const QString& from, const QString& to, const QString& liik) {
        return rows(QStringLiteral("SELECT DISTINCT G.Vahetus, V.Liik FROM TAB_Graafik G "
                                   "JOIN TAB_Vahetus V ON V.UID = G.Vahetus JOIN TAB_Tooleping L ON L.UID = G.Tooleping "
                                   "WHERE G.Kuupaev BETWEEN '%1' AND '%2' AND (%3 IS NULL OR V.Liik = %3) "
                                   "AND (L.Allyksus = 1900 OR EXISTS (SELECT 1 FROM TAB_GrPaevaTood A "
                                   "WHERE A.Graafik = G.UID AND A.Allyksus = 1900)) ORDER BY 1, 2")
                        .arg(from, to, liik));
    };
    struct Case {
        const char* from;
        const char* to;
        const char* liik;
        QStringList expected;
    };
    // From 27 February to 2 March the items are shift 14 (27 February), 16 (28 February) and 1 (2
    // March), which also shows that both end days count. Kind 6 is empty in March because its
    // shifts, 16 and 17, lie just outside the month. 7 and 8 March hold just the other unit's
    // items.
    const Case cases[] = {
        {"2009-03-01", "2009-03-31", "NULL", {"1|2", "7|3", "11|4", "50|8"}},
        {"2009-03-01", "2009-03-31", "4", {"11|4"}},
        {"2009-03-01", "2009-03-31", "6", {}},
        {"2009-02-27", "2009-03-02", "NULL", {"1|2", "14|5", "16|6"}},
        {"2009-03-04", "2009-03-04", "NULL", {"50|8"}},
        {"2009-03-07", "2009-03-08", "NULL", {}},
        {"2009-01-01", "2009-12-31", "NULL", {"1|2", "7|3", "11|4", "14|5", "16|6", "17|6", "50|8"}},
    };
    for (const Case& c : cases) {
        const QString from = QLatin1String(c.from), to = QLatin1String(c.to), liik = QLatin1String(c.liik);
        // This query has no ORDER BY, and the lists are compared in order, so the procedure itself
        // must return its rows sorted by shift.
        const QStringList got = rows(QStringLiteral("SELECT Vahetus, Liik FROM AllyksusesKasutatudVahetused(1900, '%1', '%2', %3)")
                                         .arg(from, to, liik));
        EXPECT_EQ(got, c.expected) << c.from << " .. " << c.to << " kind " << c.liik;
        // Compared twice on purpose: the written list guards the reference query against a mistake
        // of its own, and the reference guards the procedure.
        EXPECT_EQ(got, oneCondition(from, to, liik)) << c.from << " .. " << c.to << " kind " << c.liik;
    }
}

TEST_F(PeopleDb, EndingAContractEndsItsExtraUnitsAndMembershipsThatRunPastIt)
{
    contract(1600, QStringLiteral("'2009-01-01'"));
    exec("INSERT INTO TAB_Team (UID, Nimi, Boss) VALUES (1600, 'Brigaad 1600', 1601)");
    // For both tables there is an open-ended row and one ending after 31 March; the memberships
    // add a third, 1622, which ends before it.
    exec("INSERT INTO TAB_TLExAY (UID, Tooleping, Allyksus, Koormus, Alates, Kuni) VALUES (1610, 1601, 1600, 0.5, '2009-02-01', NULL)");
    exec("INSERT INTO TAB_TLExAY (UID, Tooleping, Allyksus, Koormus, Alates, Kuni) VALUES (1611, 1601, 1600, 0.5, '2009-02-01', '2009-04-30')");
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (1620, 1600, 1601, '2009-01-01', NULL)");
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (1621, 1600, 1601, '2009-01-01', '2009-05-31')");
    exec("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (1622, 1600, 1601, '2009-01-01', '2009-03-15')");

    // A plain UPDATE of the table, without the procedure, so the rule has to hold for any
    // statement that sets the end date.
    exec("UPDATE TAB_Tooleping SET Kuni = '2009-03-31' WHERE UID = 1601");
    EXPECT_EQ(column("SELECT CAST(Kuni AS VARCHAR(10)) FROM TAB_TLExAY WHERE Tooleping = 1601 ORDER BY UID"),
              (QStringList{"2009-03-31", "2009-03-31"}));
    // Open and later ends are cut to 31 March. Membership 1622 had already ended on 15 March and
    // must not be lengthened.
    EXPECT_EQ(column("SELECT CAST(Kuni AS VARCHAR(10)) FROM TAB_TeamMembers WHERE Tooleping = 1601 ORDER BY UID"),
              (QStringList{"2009-03-31", "2009-03-31", "2009-03-15"}));
}

TEST_F(PeopleDb, AnExtraUnitLiesInsideItsContractsPeriod)
{
    contract(1700, QStringLiteral("'2009-01-01'"), QStringLiteral("'2009-12-31'"));
    // The dates are put in without quotes here; the cases bring their own, so that NULL can be one
    // of them.
    const QString insert = QStringLiteral(
        "INSERT INTO TAB_TLExAY (UID, Tooleping, Allyksus, Koormus, Alates, Kuni) VALUES (%1, 1701, 1700, 0.5, %2, %3)");
    struct Case {
        const char* alates;
        const char* kuni;
        const char* message;  // nullptr: accepted
    };
    // The two accepted cases are the whole contract period and a single day, so both end days
    // belong to the period. The last four cases break it in turn: the order of the dates, one day
    // too early, one day too late, and an open end on a contract that does end.
    const Case cases[] = {
        {"'2009-01-01'", "'2009-12-31'", nullptr},
        {"'2009-03-01'", "'2009-03-01'", nullptr},
        {"NULL", "'2009-03-01'", "alguskuupäev peab olema määratud"},
        {"'2009-03-02'", "'2009-03-01'", "saa olla hilisem kui lõppkuupäev"},
        {"'2008-12-31'", "'2009-03-01'", "peab jääma töölepingu kehtivuse aega"},
        {"'2009-03-01'", "'2010-01-01'", "peab jääma töölepingu kehtivuse aega"},
        {"'2009-03-01'", "NULL", "peab jääma töölepingu kehtivuse aega"},
    };
    int uid = 1710;
    for (const Case& c : cases) {
        // The ID moves on for refused rows too, so no case can fail merely because its ID is
        // taken.
        const QString sql = insert.arg(uid++).arg(QString::fromLatin1(c.alates), QString::fromLatin1(c.kuni));
        if (!c.message) {
            EXPECT_NO_THROW(exec(sql)) << sql.toStdString();
            continue;
        }
        const QString message = errorOf(sql);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << sql.toStdString() << "\n" << message.toStdString();
    }
}

TEST_F(PeopleDb, ANewVersionStartsAfterTheOneItFollows)
{
    contract(1800, QStringLiteral("'2009-03-01'"));
    // A contract named as its own predecessor starts on the same day as that predecessor, so the
    // rule on start dates also stops a row from following itself.
    EXPECT_TRUE(errorOf("UPDATE TAB_Tooleping SET PrevTLep = 1801 WHERE UID = 1801").contains("peab algama hiljem"));
    // The new version would start on 2009-03-01, the very day 1801 starts. Equal dates are
    // refused; the start must be strictly later.
    const QString message = errorOf("SELECT LepinguID FROM AddOrUpdateTooleping(0, 1801, 1800, 1800, 1800, 0, 0, 4, 0, "
                                    "480, '', 1, 0, 1, 1, '', '2009-03-01', NULL)");
    EXPECT_TRUE(message.contains("peab algama hiljem")) << message.toStdString();
    // Nothing of the refused version stays: the previous one still runs on.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_Tooleping WHERE Tooline = 1800"), "1");
    // Storing a version normally ends the previous one the day before, so an end date here would
    // mean that half of the refused work had stayed.
    EXPECT_EQ(scalar("SELECT Kuni FROM TAB_Tooleping WHERE UID = 1801"), "<NULL>");
}

TEST_F(PeopleDb, TheViewerReadsTheViewsAndProceduresButStoresNoContract)
{
    // Reads the grants from Firebird's system tables, which keep unquoted names in capitals; that
    // is why the object names below are written so. TRIM removes the padding of the fixed-length
    // column. S stands for select and X for execute.
    const auto privileges = [&](const QString& object) {
        return column(QStringLiteral("SELECT TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'WEX_VAATLEJA' "
                                     "AND RDB$RELATION_NAME = '%1' ORDER BY 1").arg(object));
    };
    for (const char* view : {"VIEW_YKSUSE_LEPINGUD", "VIEW_TOOTAJA_LEPINGUD", "VIEW_PROJEKTIS_OSALEJAD"}) {
        // Comparing the whole list, and not searching it for S, also fails the test if the role is
        // ever given insert, update or delete on a view.
        EXPECT_EQ(privileges(QString::fromLatin1(view)), QStringList{"S"}) << view;
        EXPECT_EQ(column(QStringLiteral("SELECT TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = "
                                        "'WEX_PLANEERIJA' AND RDB$RELATION_NAME = '%1'").arg(QString::fromLatin1(view))),
                  QStringList{"S"});
    }
    for (const char* proc : {"VOORASALLYKSUSESTOOTANUD", "ALLYKSUSESKASUTATUDVAHETUSED"})
        EXPECT_EQ(privileges(QString::fromLatin1(proc)), QStringList{"X"}) << proc;
    for (const char* proc : {"ADDORUPDATETOOLEPING", "LISATOOLEPINGULETUNNUS"}) {
        // The viewer must have no grant on the storing procedures, while WEX_SISESTAJA must be
        // able to execute them.
        EXPECT_EQ(privileges(QString::fromLatin1(proc)), QStringList{}) << proc;
        EXPECT_EQ(column(QStringLiteral("SELECT TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = "
                                        "'WEX_SISESTAJA' AND RDB$RELATION_NAME = '%1'").arg(QString::fromLatin1(proc))),
                  QStringList{"X"});
    }
    // A value of 0 in RDB$TRIGGER_INACTIVE means that the trigger is switched on.
    for (const char* trigger : {"TL_SETKUNI", "EXAY_CHECKDATE", "TL_LEPINGULISA"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = '%1'")
                             .arg(QString::fromLatin1(trigger))),
                  "0")
            << trigger;
}

}  // namespace
