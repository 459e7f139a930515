// The carrier's save: all rows or none, one statement a row, a cancel between rows, the objects' IDs only after
// the commit so that the same carrier saves again once a refusal's cause is gone, and the door log's 90 days.

#include "ImportFixture.h"

#include "domain/BOImpUkseLogItm.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Drives the import carrier's save against a test database, mostly with door-log rows, and checks
// what was stored, how many statements it took and what state the objects are left in. uksed()
// builds the rows under a card prefix and ridu() counts the stored ones by the same prefix, so a
// test must use a prefix of its own: DL, RF and KT here. The flow is kogu(), then a save, then a
// look at the tables. The employee and contract tests take the same path with their own importers.
class ImportSaves : public ImportDb {
protected:
    static Read uksed(const QString& eesliide, int arv)
    {
        Read read;
        // The minute wraps at 60 to stay a valid time, so rows 0 and 60 share 08:00 and the card
        // number alone tells them apart.
        for (int i = 0; i < arv; ++i)
            read.push_back({eesliide + QString::number(i), QStringLiteral("U1"), QStringLiteral("2014-02-14 08:%1").arg(i % 60, 2, 10, QLatin1Char('0'))});
        return read;
    }
    static QString ridu(const QString& eesliide)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog WHERE Kaart STARTING WITH '%1'").arg(eesliide));
    }
};

TEST_F(ImportSaves, DoorLinesAreStoredAndTheLogKeepsNinetyDays)
{
    // Both old rows have the same ActHetk in 2013 and differ in Changed. That NOOR stays and VANA
    // goes shows that the 90 days are counted from Changed.
    exec(QStringLiteral("INSERT INTO TAB_TsooniLog (UID, Kaart, Kontroller, ActHetk, Changed) VALUES "
                        "(GEN_ID(GEN_TAB_TsooniLog, 1), 'VANA', 'U1', '2013-01-01 08:00', CURRENT_DATE - 100)"));
    exec(QStringLiteral("INSERT INTO TAB_TsooniLog (UID, Kaart, Kontroller, ActHetk, Changed) VALUES "
                        "(GEN_ID(GEN_TAB_TsooniLog, 1), 'NOOR', 'U1', '2013-01-01 08:00', CURRENT_DATE - 10)"));
    const Ref<IImporditavStuff> imp = kogu(ilUkseSLogi, uksed(QStringLiteral("DL"), 3));
    TKatkestaja samm;
    // The count is taken after kogu(), so the statements of the collecting are left out: 3
    // inserts, 1 clean-up and 1 read make 5.
    const quint64 enne = lauseid();
    salvesta(imp.get(), &samm);
    // A statement a row, the clean-up, and the read of the workers the cards name (whose guard rows it takes;
    // none here).
    EXPECT_EQ(lauseid() - enne, 5u);
    EXPECT_EQ(samm.samme, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kaart, Kontroller, ActHetk FROM TAB_TsooniLog WHERE Kaart STARTING WITH 'DL' ORDER BY UID")),
              (QStringList{"DL0|U1|2014-02-14 08:00:00", "DL1|U1|2014-02-14 08:01:00", "DL2|U1|2014-02-14 08:02:00"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Kaart FROM TAB_TsooniLog WHERE Kaart IN ('VANA', 'NOOR')")), QStringList{"NOOR"});
}

TEST_F(ImportSaves, ARefusedRowLeavesEverythingAsItWasAndTheSameCarrierSavesLater)
{
    const Ref<IImporditavStuff> imp = kogu(ilUkseSLogi, uksed(QStringLiteral("RF"), 10000));
    const Ref<IBOImportBOs> kandja = OPFService->CreateNew<IBOImportBOs>();
    kandja->SetData(imp);
    {
        // The refusal lasts as long as this block. The second Save() below runs after it, on the
        // same carrier and the same objects.
        RefusedRows keeld(QStringLiteral("TAB_TsooniLog"), QStringLiteral("NEW.Kaart = 'RF4999'"), QStringLiteral("rida keelatud"));
        const QString viga = messageOf<EBOMngrError>([&] { kandja->Save(); });
        EXPECT_TRUE(viga.contains(QStringLiteral("rida keelatud"))) << viga.toStdString();
        EXPECT_TRUE(viga.contains(QStringLiteral("INSERT INTO TAB_TsooniLog"))) << viga.toStdString();
        EXPECT_TRUE(viga.contains(QStringLiteral("RF4999"))) << viga.toStdString();
    }
    EXPECT_EQ(ridu(QStringLiteral("RF")), QStringLiteral("0"));
    // The first row, the one before the refused row, the refused row and the last one: rows
    // already sent and rows not yet reached must look equally new.
    for (int i : {0, 4998, 4999, 9999}) {
        EXPECT_EQ(imp->GetValidBOs()->GetItem(i)->GetID(), 0) << i;
        EXPECT_EQ(imp->GetValidBOs()->GetItem(i)->GetState(), boNew) << i;
    }
    kandja->Save();
    EXPECT_EQ(ridu(QStringLiteral("RF")), QStringLiteral("10000"));
    EXPECT_EQ(imp->GetValidBOs()->GetItem(9999)->AsString(QStringLiteral("Kaart")), QStringLiteral("RF9999"));
    EXPECT_NE(imp->GetValidBOs()->GetItem(9999)->GetID(), 0);
}

TEST_F(ImportSaves, ACancelStoresNothing)
{
    const Ref<IImporditavStuff> imp = kogu(ilUkseSLogi, uksed(QStringLiteral("KT"), 10000));
    TKatkestaja katkestaja(5000);
    EXPECT_EQ(messageOf<EImportKatkestatud>([&] { salvesta(imp.get(), &katkestaja); }), QStringLiteral("Andmeid ei imporditud!"));
    // The cancel comes at step 5000 of 10000, when thousands of rows may have been sent, so the
    // zero count below shows that they were taken back.
    EXPECT_EQ(katkestaja.samme, 5000);
    EXPECT_EQ(ridu(QStringLiteral("KT")), QStringLiteral("0"));
    EXPECT_EQ(imp->GetValidBOs()->GetItem(0)->GetID(), 0);
}

TEST_F(ImportSaves, EmployeesAreStoredWithTheirIDsInTheCache)
{
    const Ref<IImporditavStuff> imp = kogu(ilTootaja, {
        {QStringLiteral("Ülle"), QStringLiteral("Õunapuu"), QStringLiteral("Ü1"), isikukood(1)},
        {QStringLiteral("Žanna"), QStringLiteral("Šaškina"), QString(), isikukood(2)},
    });
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 2);
    salvesta(imp.get());
    // The second employee has no external ID. COALESCE turns its NULL into "-", which makes it
    // visible in the joined text.
    EXPECT_EQ(rows(QStringLiteral("SELECT Eesnimi, Perenimi, COALESCE(ExtID, '-'), Isikukood FROM TAB_Tootaja WHERE Isikukood IN ('%1', '%2') "
                                  "ORDER BY UID").arg(isikukood(1), isikukood(2))),
              (QStringList{QStringLiteral("Ülle|Õunapuu|Ü1|%1").arg(isikukood(1)), QStringLiteral("Žanna|Šaškina|-|%1").arg(isikukood(2))}));
    const Ref<IBOBase> esimene = imp->GetValidBOs()->GetItem(0);
    // Compares addresses, not contents: fetching by the new ID must give the very object that was
    // imported.
    EXPECT_EQ(OPFService->Get<IBOTooline>(esimene->GetID()).get(), supports<IBOTooline>(esimene).get());
}

TEST_F(ImportSaves, ContractsShowTheirProgress)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("PR"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("PR"));
    const Ref<IBOAmet> am = amet(QStringLiteral("PR"));
    const QString meetod = OPFService->Get<IBOTooHMeetod>(4)->GetName();
    Read read;
    // Each contract covers one whole calendar year, so the three periods of the same person do not
    // overlap.
    for (int aasta : {2011, 2012, 2013})
        read.push_back({a->GetName(), am->GetName(), QStringLiteral("1"), QStringLiteral("%1-01-01").arg(aasta),
                        QStringLiteral("%1-12-31").arg(aasta), QStringLiteral("4PR"), QString(), QString(), QString(), QString(),
                        QString(), meetod, QStringLiteral("PR-%1").arg(aasta), QString()});
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, read);
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 3);
    TKatkestaja samm;
    const quint64 enne = lauseid();
    salvesta(imp.get(), &samm);
    EXPECT_EQ(samm.teated, (QStringList{"Salvestan... [ 1 / 3 ]", "Salvestan... [ 2 / 3 ]", "Salvestan... [ 3 / 3 ]"}));
    EXPECT_EQ(samm.samme, 3);
    // Three contracts cost three statements, so neither the progress messages nor the contracts'
    // checks may add one at save time.
    EXPECT_EQ(lauseid() - enne, 3u);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping WHERE Tooline = %1").arg(t->GetID())), QStringLiteral("3"));
}

}  // namespace
