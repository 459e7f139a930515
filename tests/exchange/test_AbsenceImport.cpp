// Imported absences: the rows the importer accepts, and their save through the schedule procedure: on the
// scheduled working days or on every day, on every contract of the person, never into a locked month.

#include "ImportFixture.h"

#include "domain/BOCalcParams.h"
#include "domain/BOImpPuudumine.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Feeds rows of text to the absence importer, checks which of them land in its valid and invalid
// lists, then saves the importer and reads the schedule table back. A test makes its contracts
// first, because the importer finds the person by the code in the row and the save writes into the
// schedules of that person's contracts. A locked month takes no items, so the last test stores its
// June shifts before it sets the lock.
class AbsenceImport : public ImportDb {
protected:
    // The texts stand in the importer's field order. The second field stays empty, so the person
    // is found by the code in the first one alone.
    static QStringList rida(const QString& isikukood, int vahetus, const QString& algus, const QString& lopp, const QString& op)
    {
        return {isikukood, QString(), QString::number(vahetus), algus, lopp, op};
    }
    // The days and shifts of the contract's schedule in the month.
    static QStringList paevad(IBOTooleping* l, int aasta, int kuu)
    {
        // Gives one "day|shift" text per schedule row in date order: shift 7 on 6 March reads
        // "6|7", and a day without a row is missing from the list.
        return rows(QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev), Vahetus FROM TAB_Graafik WHERE Tooleping = %1 "
                                   "AND EXTRACT(YEAR FROM Kuupaev) = %2 AND EXTRACT(MONTH FROM Kuupaev) = %3 ORDER BY Kuupaev")
                        .arg(l->GetID())
                        .arg(aasta)
                        .arg(kuu));
    }
    static QString isikukoodOf(IBOTooleping* l) { return TImporditavStuff::Isikukood(l->GetTooline()); }
};

// Of the six rows one is valid and four are invalid. The row without an operation is in neither
// list, so the invalid indexes 0 to 3 stand for the second, third, fifth and sixth row.
TEST_F(AbsenceImport, RowsTheImporterRefuses)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("AR"));
    const QString ik = isikukoodOf(l);
    const Ref<IImporditavStuff> imp = kogu(ilPuudumine, {
        rida(ik, 7, QStringLiteral("2010-03-01"), QStringLiteral("2010-03-03"), QStringLiteral("L")),
        rida(ik, 7, QStringLiteral("2010-03-01"), QStringLiteral("2010-03-03"), QStringLiteral("l")),
        rida(ik, 7, QStringLiteral("2010-03-05"), QStringLiteral("2010-03-03"), QStringLiteral("K")),
        rida(ik, 7, QStringLiteral("2010-03-01"), QStringLiteral("2010-03-03"), QString()),
        rida(ik, 999, QStringLiteral("2010-03-01"), QStringLiteral("2010-03-01"), QStringLiteral("Lisa")),
        rida(QStringLiteral("40000000000"), 7, QStringLiteral("2010-03-01"), QStringLiteral("2010-03-01"), QStringLiteral("L")),
    });
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 1);
    const Ref<IBOImportPuudumine> p = imp->GetValidBOs()->itemAs<IBOImportPuudumine>(0);
    // Both ends count: 1 to 3 March is three days.
    EXPECT_EQ(p->GetPaevi(), 3);
    EXPECT_EQ(p->GetKuni(), d(2010, 3, 3));
    EXPECT_EQ(p->GetAction(), ipoLisa);
    EXPECT_EQ(p->GetPuudumine()->GetID(), 7);
    // The empty operation leaves the row out; lower case is no operation, an end before the start no days.
    const Ref<IBOList> vigased = imp->GetInvalidBOs();
    ASSERT_EQ(vigased->GetCount(), 4);
    EXPECT_EQ(vigased->itemAs<IBOImportPuudumine>(0)->GetAction(), ipoUnknown);
    EXPECT_EQ(vigased->itemAs<IBOImportPuudumine>(1)->GetPaevi(), 0);
    EXPECT_EQ(vigased->itemAs<IBOImportPuudumine>(1)->GetAction(), ipoKustuta);
    auto& s = *dynamic_cast<TImporditavStuff*>(imp.get());
    EXPECT_EQ(s.GetInvalidItmVead(0), QStringLiteral("\"Action\" ei tohi olla väärtustamata"));
    // The reversed dates, 5 to 3 March, surface as a missing day count, since zero days is taken
    // as no value.
    EXPECT_EQ(s.GetInvalidItmVead(1), QStringLiteral("\"Paevi\" ei tohi olla väärtustamata"));
    EXPECT_EQ(s.GetInvalidItmVead(2), QStringLiteral("\"Vahetus\" ei tohi olla väärtustamata"));
    EXPECT_EQ(s.GetInvalidItmVead(3), QStringLiteral("\"Tooline\" ei tohi olla väärtustamata"));
}

TEST_F(AbsenceImport, WorkingDaysOnlyMeansTheDaysOfTheSchedule)
{
    // A weekend worker: Saturday 6 and Sunday 7 March 2010 in the schedule.
    const Ref<IBOTooleping> l = isik(QStringLiteral("NV"));
    const Ref<IBOVahetus> too = vahetus(vhlToopaev, 480, 480);
    item(l, too, d(2010, 3, 6))->Save();
    item(l, too, d(2010, 3, 7))->Save();
    const Ref<IImporditavStuff> imp = kogu(ilPuudumine, {rida(isikukoodOf(l), 7, QStringLiteral("2010-03-01"),
                                                              QStringLiteral("2010-03-07"), QStringLiteral("L"))});
    // Set after the rows were collected and still in force, as the days are chosen at the save. Of
    // 1 to 7 March two days hold a shift, and there shift 7 takes the place of the work shift.
    supports<IImpordiPuudumine>(imp)->SetAinultToopaevadele(true);
    salvesta(imp.get());
    EXPECT_EQ(paevad(l, 2010, 3), (QStringList{"6|7", "7|7"}));

    // Every day without the setting; removal takes that shift only.
    const Ref<IImporditavStuff> koik = kogu(ilPuudumine, {rida(isikukoodOf(l), 8, QStringLiteral("2010-03-10"),
                                                               QStringLiteral("2010-03-12"), QStringLiteral("L"))});
    // A new importer starts with the setting off; nothing carries over from the first one.
    EXPECT_FALSE(supports<IImpordiPuudumine>(koik)->GetAinultToopaevadele());
    salvesta(koik.get());
    EXPECT_EQ(paevad(l, 2010, 3), (QStringList{"6|7", "7|7", "10|8", "11|8", "12|8"}));
    salvesta(kogu(ilPuudumine, {rida(isikukoodOf(l), 8, QStringLiteral("2010-03-07"), QStringLiteral("2010-03-11"),
                                     QStringLiteral("K"))})
                 .get());
    // The removal of shift 8 covers 7 to 11 March: the 10th and 11th go, the 7th stays because it
    // holds shift 7, and the 12th lies after the range.
    EXPECT_EQ(paevad(l, 2010, 3), (QStringList{"6|7", "7|7", "12|8"}));
}

TEST_F(AbsenceImport, EveryContractOfThePersonGetsIt)
{
    const Ref<IBOTooleping> esimene = isik(QStringLiteral("KL"));
    // This contract starts on 3 March, inside the absence of 1 to 4 March, so the two contracts
    // must end up with different days.
    Ref<IBOTooleping> teine = leping(esimene->GetTooline(), allyksus(QStringLiteral("KL2")), amet(QStringLiteral("KL2")), d(2010, 3, 3));
    teine->SetYleHPerAlgKuu(3);
    teine->Save();
    salvesta(kogu(ilPuudumine, {rida(isikukoodOf(esimene), 3, QStringLiteral("2010-03-01"), QStringLiteral("2010-03-04"),
                                     QStringLiteral("L"))})
                 .get());
    EXPECT_EQ(paevad(esimene, 2010, 3), (QStringList{"1|3", "2|3", "3|3", "4|3"}));
    // From the day the second contract is valid on.
    EXPECT_EQ(paevad(teine, 2010, 3), (QStringList{"3|3", "4|3"}));
}

TEST_F(AbsenceImport, TheProcedureItselfStillRefusesAnUnknownMode)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("VM"));
    // Calls the procedure directly, without an importer. The arguments are the employee's ID, the
    // shift, the first day, the number of days and the mode.
    EXPECT_TRUE(messageOf<EAppError>([&] {
                    exec(QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(%1, 7, '2010-02-22', 1, 5)").arg(l->GetTooline()->GetID()));
                }).contains(QStringLiteral("Tundmatu puudumise viis: 5")));
}

// --- locked months

class AbsenceImportLocked : public AbsenceImport {};

TEST_F(AbsenceImportLocked, NothingGoesIntoALockedMonth)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("LK"));
    const Ref<IBOVahetus> too = vahetus(vhlToopaev, 480, 480);
    for (int paev : {28, 29, 30})
        item(l, too, d(2010, 6, paev))->Save();
    // Closed and paid up to June 2010.
    SetKuuLukusOlek(2010, 6, true);
    // June as it must stay through both saves below: the three work shifts, joined by commas.
    const QString juuni = QStringLiteral("28|%1,29|%1,30|%1").arg(too->GetID());
    const QString ik = isikukoodOf(l);
    const Ref<IImporditavStuff> imp = kogu(ilPuudumine, {
        rida(ik, 7, QStringLiteral("2010-06-29"), QStringLiteral("2010-07-02"), QStringLiteral("L")),
        rida(ik, 7, QStringLiteral("2010-07-05"), QStringLiteral("2010-07-06"), QStringLiteral("L")),
    });
    // Just the first two days of 29 June to 2 July are locked, yet the whole row is refused, its
    // July days included.
    ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), 1);
    EXPECT_EQ(dynamic_cast<TImporditavStuff*>(imp.get())->GetInvalidItmVead(0),
              QStringLiteral("Kõik kuud enne 2010 juulit on lukustatud ja nende andmeid muuta ei saa."));
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 1);

    // Listed, not stored: with the invalid row left out the carrier stores the open month's row.
    imp->SetIgnoreInvItm(0, true);
    salvesta(imp.get());
    EXPECT_EQ(paevad(l, 2010, 7), (QStringList{"5|7", "6|7"}));
    EXPECT_EQ(paevad(l, 2010, 6).join(u','), juuni);

    // Stored anyway, the database refuses it and nothing of the save stays; the refused statement goes to the
    // log only.
    imp->SetIgnoreInvItm(0, false);
    // Set up before the failing save, whose statement is looked for in it below.
    LogRecorder log("wex.opf.sql");
    const QString viga = messageOf<EBOMngrError>([&] { salvesta(imp.get()); });
    // 29 June to 2 July makes four days; 2 is the mode of adding on every day.
    const QString lause = QStringLiteral("PaneToolinePuuduma(%1, 7, '2010-06-29', 4, 2)").arg(l->GetTooline()->GetID());
    EXPECT_TRUE(viga.contains(QStringLiteral("lukus"))) << viga.toStdString();
    EXPECT_FALSE(viga.contains(lause)) << viga.toStdString();
    EXPECT_TRUE(log.all().contains(lause)) << log.all().toStdString();
    EXPECT_EQ(paevad(l, 2010, 6).join(u','), juuni);
    // The 1st and 2nd of July from the refused row are not there either; the 5th and 6th stand
    // from the first save.
    EXPECT_EQ(paevad(l, 2010, 7), (QStringList{"5|7", "6|7"}));
}

}  // namespace
