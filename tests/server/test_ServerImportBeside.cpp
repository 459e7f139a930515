// Imports beside a planner's save on the private server, as two processes: this executable runs again as the
// importing workstation (ImportingWorkstation, which only runs when WEX_IMPORT_WORKSTATION is set) while the
// test is the planner. Either the import's transaction is open when the planner saves an item of the same
// worker, or the planner's save is open when the import comes. The later one waits and then does what it
// would do alone: the planner's work shift is refused beside the imported absence, the import replaces the
// planner's shift; and an import kept waiting past its bound says in Estonian whose schedule and which days
// another workstation holds, storing nothing. An import of many workers takes their guard rows together and
// stops at the one a planner holds.

#include "ServerSupport.h"

#include "domain/BOImport.h"
#include "domain/BOStdImpDef.h"
#include "domain/BOTooleping.h"
#include "exchange/cBaseDataImporter.h"
#include "exchange/uImpDataCmn.h"
#include "opf/Progressor.h"
#include "opf/fb/FbTransaction.h"
#include "schedule/BOGraafikuItm.h"
#include "store/DBCreate.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace servertest;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Calls the hook at the save's first step: the first row is written, the transaction still open.
class HoldingProgressor : public TBaseProgressor {
public:
    explicit HoldingProgressor(std::function<void()> hold) : m_hold(std::move(hold)) {}
    void Setup(int) override {}
    void JumpIt(int) override {}
    void StepIt() override
    {
        if (m_hold)
            std::exchange(m_hold, {})();
    }

private:
    std::function<void()> m_hold;
};

// What the importing workstation imports.
enum class Allikas {
    Absence,   // an absence of the worker with the personal code from the 10th to the 12th, through the carrier
    DoorLog,   // a door-log line of the worker's card on the 10th, through the carrier
    Standard,  // the same absence from a text file, through a standard import
    Versions,  // new versions from the 1st of February of the stored contracts of several workers, through the carrier
};

// The importing workstation: its rows saved as the import wizard saves them, or a standard import of them. With
// WEX_IMPORT_HOLD_MS it holds its transaction open after the first row until the planner is told to go and that
// many milliseconds more; else it starts once the planner's save is open. Prints IMPORT_SAVED with the time of
// its commit, or IMPORT_REFUSED and the message.
TEST(ImportingWorkstation, Import)
{
    if (env("WEX_IMPORT_WORKSTATION").isEmpty())
        GTEST_SKIP() << "runs as the importing workstation of ServerImportBeside only";
    const QDir sync(env("WEX_IMPORT_SYNC"));
    if (const int wait = env("WEX_IMPORT_WAIT_S").toInt(); wait > 0)
        fb::Transaction::setLockWait(std::chrono::seconds(wait));
    ProgramRun run(serverFile(env("WEX_IMPORT_FILE")));
    const auto allikas = Allikas(env("WEX_IMPORT_WORKSTATION").toInt());

    const int hold = env("WEX_IMPORT_HOLD_MS").toInt();
    HoldingProgressor progressor([&] {
        if (hold <= 0)
            return;
        touch(sync.filePath(QStringLiteral("inside")));
        waitForFile(sync.filePath(QStringLiteral("go")), 60000);
        QThread::msleep(ulong(hold));
    });
    std::function<void()> salvesta;
    Ref<IImporditavStuff> importer;
    Ref<IBOStandardImport> definitsioon;
    const QString fail = sync.filePath(QStringLiteral("puudumised.txt"));
    if (allikas == Allikas::Standard) {
        QFile f(fail);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("%1;1;%2;%3;L\r\n").arg(env("WEX_IMPORT_CODE"), env("WEX_IMPORT_FROM"), env("WEX_IMPORT_TO")).toUtf8());
        f.close();
        definitsioon = OPFService->CreateNew<IBOStandardImport>();
        definitsioon->SetName(QStringLiteral("Puudumised"));
        definitsioon->SetDriver(QStringLiteral("Text"));
        definitsioon->SetObjekt(ilPuudumine);
        definitsioon->SetSQL(QStringLiteral("SELECT isikukood, NULL AS tabn, liik, algus, lopp, op FROM [{file_name}]"));
        definitsioon->SetSchema(QStringLiteral("Format=Delimited(;)\nColNameHeader=False\nCol1=isikukood Text\nCol2=liik Text\n"
                                               "Col3=algus Text\nCol4=lopp Text\nCol5=op Text"));
        definitsioon->SetFirstRowAsNames(false);
        definitsioon->Save();
        salvesta = [&] {
            TStdImportRun tulemus;
            ASSERT_EQ(ExecuteStandardImport(definitsioon.get(), fail, &progressor, tulemus), sirOk) << tulemus.message.toStdString();
            ASSERT_EQ(tulemus.stored, 1) << tulemus.skipped.Tekst().toStdString();
        };
    } else if (allikas == Allikas::Versions) {
        // Each worker's row continues the stored version of the contract number it names.
        importer = CreateImporter(ilTooleping);
        importer->StartCollectingData();
        int rida = 0;
        for (const QString& too : env("WEX_IMPORT_CODES").split(u','))
            importer->AddRecord({env("WEX_IMPORT_UNIT"), env("WEX_IMPORT_TITLE"), QStringLiteral("0,5"), env("WEX_IMPORT_FROM"), QString(),
                                 too.section(u':', 0, 0), QString(), QString(), QString(), QString(), QString(), env("WEX_IMPORT_METHOD"),
                                 too.section(u':', 1, 1), QString()},
                                ++rida);
        importer->EndCollectingData();
        ASSERT_EQ(importer->GetValidBOs()->GetCount(), rida) << importer->GetInvalidBOs()->GetCount();
        salvesta = [&] {
            const Ref<IBOImportBOs> carrier = OPFService->CreateNew<IBOImportBOs>();
            carrier->SetData(importer.get());
            carrier->SetProgressor(&progressor);
            carrier->Save();
        };
    } else {
        const bool uksed = allikas == Allikas::DoorLog;
        importer = CreateImporter(uksed ? ilUkseSLogi : ilPuudumine);
        importer->StartCollectingData();
        if (uksed)
            importer->AddRecord({env("WEX_IMPORT_CARD"), QStringLiteral("Uks 1"), env("WEX_IMPORT_FROM") + QStringLiteral(" 08:00")}, 1);
        else
            importer->AddRecord({env("WEX_IMPORT_CODE"), QString(), QStringLiteral("1"), env("WEX_IMPORT_FROM"), env("WEX_IMPORT_TO"),
                                 QStringLiteral("L")},
                                1);
        importer->EndCollectingData();
        ASSERT_EQ(importer->GetValidBOs()->GetCount(), 1);
        salvesta = [&] {
            const Ref<IBOImportBOs> carrier = OPFService->CreateNew<IBOImportBOs>();
            carrier->SetData(importer.get());
            carrier->SetProgressor(&progressor);
            carrier->Save();
        };
    }
    touch(sync.filePath(QStringLiteral("collected")));
    if (hold <= 0) {
        ASSERT_TRUE(waitForFile(sync.filePath(QStringLiteral("planner-open")), 60000));
        touch(sync.filePath(QStringLiteral("import-started")));
    }
    try {
        salvesta();
        if (!::testing::Test::HasFailure())
            std::printf("IMPORT_SAVED %lld\n", static_cast<long long>(nowMs()));
    } catch (const EAppError& e) {
        std::printf("IMPORT_REFUSED %s\n", qPrintable(e.message().simplified()));
    }
    std::fflush(stdout);
}

// Starts this executable as the importing workstation of the source with the given settings.
void kaivitaImportija(QProcess& importer, Allikas allikas, const QTemporaryDir& sync, const std::vector<std::pair<const char*, QString>>& seaded)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("WEX_IMPORT_WORKSTATION"), QString::number(int(allikas)));
    e.insert(QStringLiteral("WEX_IMPORT_SYNC"), sync.path());
    for (const auto& [nimi, vaartus] : seaded)
        e.insert(QString::fromLatin1(nimi), vaartus);
    e.remove(QStringLiteral("GTEST_SHUFFLE"));
    importer.setProcessEnvironment(e);
    importer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    importer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ImportingWorkstation.*")});
}

// The importing workstation's last line: IMPORT_SAVED or IMPORT_REFUSED with its message.
QString importiTulemus(QProcess& importer)
{
    QString tulemus;
    for (const QString& rida : QString::fromLocal8Bit(importer.readAllStandardOutput()).split(u'\n'))
        if (rida.startsWith(QStringLiteral("IMPORT_")))
            tulemus = rida.trimmed();
    return tulemus;
}

// Who comes first, how long the first holds its transaction, and what each side and the day end with.
struct Beside {
    const char* name;
    Allikas allikas;
    bool importFirst;  // the import's transaction is open when the planner saves; else the other way round
    int holdMs;
    int importWaitS;           // the import's bound on a wait, 0: the program's
    const char* importResult;  // IMPORT_SAVED, or the refusal's parts ("|" between; %1 the year)
    const char* plannerResult; // SAVED, or a part of the refusal
    const char* day;           // the shifts of the 10th afterwards: A absence, P day shift, O evening shift
};

// A table of cases that runs on the private server only.
template <typename Case>
class OnServer : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    }
};

using ServerImportBeside = OnServer<Beside>;

TEST_P(ServerImportBeside, TheLaterWriterWaitsAndThenDoesWhatItWouldDoAlone)
{
    const Beside& c = GetParam();
    const QString name = QStringLiteral("import-beside.fdb");
    const fb::ConnectParams file = serverFile(name);
    wexdb::createDatabase(file);
    const int aasta = QDate::currentDate().year() + 1;  // a month of the database's open months
    const TDateTime paev = encodeDate(aasta, 2, 10);
    TBOID leping = 0, paevane = 0, ohtune = 0, item = 0;
    QString isikukood;
    const QString kaart = QStringLiteral("KAART-7");
    {
        ProgramRun run(file);
        const Ref<IBOTooline> t = People::tooline(QStringLiteral("IB"));
        const Ref<IBOTooleping> l = People::leping(t.get(), People::allyksus(QStringLiteral("IB")).get(),
                                                   People::amet(QStringLiteral("IB")).get(), encodeDate(aasta, 1, 1));
        l->SetParool(kaart);
        l->Save();
        leping = l->GetID();
        isikukood = TImporditavStuff::Isikukood(t.get());
        paevane = vahetus(QStringLiteral("Päev 08-16"), 480)->GetID();
        ohtune = vahetus(QStringLiteral("Õhtu 14-22"), 840)->GetID();
        // The planner who comes second changes the day shift it saved before.
        if (!c.importFirst) {
            const Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
            i->SetTooleping(l);
            i->SetVahetus(OPFService->Get<IBOVahetus>(paevane));
            i->SetKuupaev(paev);
            i->Save();
            item = i->GetID();
        }
    }

    QTemporaryDir sync;
    QProcess importer;
    kaivitaImportija(importer, c.allikas, sync,
                     {{"WEX_IMPORT_FILE", name},
                      {"WEX_IMPORT_CODE", isikukood},
                      {"WEX_IMPORT_CARD", kaart},
                      {"WEX_IMPORT_FROM", QStringLiteral("%1-02-10").arg(aasta)},
                      {"WEX_IMPORT_TO", QStringLiteral("%1-02-12").arg(aasta)},
                      {"WEX_IMPORT_HOLD_MS", QString::number(c.importFirst ? c.holdMs : 0)},
                      {"WEX_IMPORT_WAIT_S", QString::number(c.importWaitS)}});
    ASSERT_TRUE(importer.waitForStarted());

    // The planner: a new day shift on the 10th, or the stored one turned into an evening shift.
    QString planeerija;
    qint64 salvestatud = 0;
    {
        ProgramRun run(file);
        auto salvesta = [&] {
            try {
                Ref<IBOGraafikuItm> i;
                if (item) {
                    i = OPFService->Get<IBOGraafikuItm>(item);
                    i->SetVahetus(OPFService->Get<IBOVahetus>(ohtune));
                } else {
                    i = OPFService->CreateNew<IBOGraafikuItm>();
                    i->SetTooleping(OPFService->Get<IBOTooleping>(leping));
                    i->SetVahetus(OPFService->Get<IBOVahetus>(paevane));
                    i->SetKuupaev(paev);
                }
                i->Save();
                planeerija = QStringLiteral("SAVED");
            } catch (const EAppError& err) {
                planeerija = QStringLiteral("REFUSED ") + err.message().simplified();
            }
            salvestatud = nowMs();
        };
        if (c.importFirst) {
            ASSERT_TRUE(waitForFile(sync.filePath(QStringLiteral("inside")), 60000));
            touch(sync.filePath(QStringLiteral("go")));
            salvesta();
        } else {
            // The save's unit of work stays open while the import runs into it.
            const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
            salvesta();
            touch(sync.filePath(QStringLiteral("planner-open")));
            ASSERT_TRUE(waitForFile(sync.filePath(QStringLiteral("import-started")), 60000));
            QThread::msleep(ulong(c.holdMs));
            work->commit();
        }
    }

    ASSERT_TRUE(importer.waitForFinished(120000));
    EXPECT_EQ(importer.exitCode(), 0);
    const QString tulemus = importiTulemus(importer);
    for (const QString& osa : QString::fromUtf8(c.importResult).replace(QStringLiteral("%1"), QString::number(aasta)).split(u'|'))
        EXPECT_TRUE(tulemus.contains(osa)) << tulemus.toStdString();
    EXPECT_TRUE(planeerija.contains(QString::fromUtf8(c.plannerResult))) << planeerija.toStdString();
    // Never the engine's own text.
    for (const QString& teade : {tulemus, planeerija})
        EXPECT_FALSE(teade.contains(QStringLiteral("deadlock")) || teade.contains(QStringLiteral("concurrent"))) << teade.toStdString();
    // The import's transaction was open when the planner saved: the planner's save ended after the import's.
    if (c.importFirst && tulemus.startsWith(QStringLiteral("IMPORT_SAVED"))) {
        EXPECT_GE(salvestatud, tulemus.section(u' ', 1, 1).toLongLong());
    }

    fb::Database db;
    db.attach(file);
    QString vahetused;
    for (const QString& v : wextest::rows(db, QStringLiteral("SELECT Vahetus FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev = '%2-02-10' "
                                                             "ORDER BY Vahetus")
                                                  .arg(leping)
                                                  .arg(aasta)))
        vahetused += v.toInt() == 1 ? u'A' : v.toInt() == paevane ? u'P' : v.toInt() == ohtune ? u'O' : u'?';
    EXPECT_EQ(vahetused, QString::fromUtf8(c.day));
    db.drop();
}

INSTANTIATE_TEST_SUITE_P(
    Workstations, ServerImportBeside,
    ::testing::Values(
        // The planner adds a day shift while the absence import's transaction is open: it waits for the import and
        // is then refused as overlapping the absence.
        Beside{"AbsenceOpenPlannerAdds", Allikas::Absence, true, 1000, 0, "IMPORT_SAVED", "kattub töötajal juba olemas oleva vahetusega", "A"},
        // The planner's change is open when the import comes: the import waits, then replaces the evening shift.
        Beside{"PlannerOpenAbsenceWaits", Allikas::Absence, false, 1000, 0, "IMPORT_SAVED", "SAVED", "A"},
        // The same through a standard import: its unit of work reads what the planner committed.
        Beside{"PlannerOpenStandardImportWaits", Allikas::Standard, false, 1000, 0, "IMPORT_SAVED", "SAVED", "A"},
        // The planner holds the worker past the import's bound: the import says whose schedule and which days,
        // and stores nothing.
        Beside{"PlannerHoldsPastTheBound", Allikas::Absence, false, 4000, 1,
               "IMPORT_REFUSED Töötaja \"Eha Tamm IB\" graafikut kuupäevadel 10.02.%1–12.02.%1 muudab samal ajal teine "
               "tööjaam|Importi ei salvestatud",
               "SAVED", "O"},
        // Door-log lines book the card's stays as schedule items: the planner's save of that worker waits for them.
        Beside{"DoorLogOpenPlannerAdds", Allikas::DoorLog, true, 1000, 0, "IMPORT_SAVED", "SAVED", "P"}),
    [](const ::testing::TestParamInfo<Beside>& p) { return std::string(p.param.name); });

// The guard rows of an import's workers are taken in one statement: a planner holds the middle one of three
// workers whose contracts get new versions that take over their items.
struct Partii {
    const char* name;
    int holdMs;
    int importWaitS;
    const char* importResult;  // IMPORT_SAVED, or the refusal's parts ("|" between; %1 the year)
    bool stored;               // the three new versions are stored, the planner's item moved to its worker's new one
};

using ServerImportGuardBatch = OnServer<Partii>;

TEST_P(ServerImportGuardBatch, APlannerHoldingOneWorkerStopsTheBatchAtThatWorker)
{
    const Partii& c = GetParam();
    const QString name = QStringLiteral("import-batch.fdb");
    const fb::ConnectParams file = serverFile(name);
    wexdb::createDatabase(file);
    const int aasta = QDate::currentDate().year() + 1;
    QStringList koodid;
    QString yksus, amet, meetod;
    TBOID keskmine = 0, paevane = 0;
    {
        ProgramRun run(file);
        const Ref<IBOAllyksus> a = People::allyksus(QStringLiteral("GP"));
        const Ref<IBOAmet> am = People::amet(QStringLiteral("GP"));
        yksus = a->GetName();
        amet = am->GetName();
        meetod = OPFService->Get<IBOTooHMeetod>(4)->GetName();
        for (const QString& key : {QStringLiteral("GA"), QStringLiteral("GB"), QStringLiteral("GC")}) {
            const Ref<IBOTooline> t = People::tooline(key);
            const Ref<IBOTooleping> l = People::leping(t.get(), a.get(), am.get(), encodeDate(aasta, 1, 1));
            l->SetLepinguNr(key + QStringLiteral("-1"));
            l->Save();
            koodid << TImporditavStuff::Isikukood(t.get()) + u':' + l->GetLepinguNr();
            if (key == QStringLiteral("GB"))
                keskmine = l->GetID();
        }
        paevane = vahetus(QStringLiteral("Päev 08-16"), 480)->GetID();
    }

    QTemporaryDir sync;
    QProcess importer;
    kaivitaImportija(importer, Allikas::Versions, sync,
                     {{"WEX_IMPORT_FILE", name},
                      {"WEX_IMPORT_CODES", koodid.join(u',')},
                      {"WEX_IMPORT_UNIT", yksus},
                      {"WEX_IMPORT_TITLE", amet},
                      {"WEX_IMPORT_METHOD", meetod},
                      {"WEX_IMPORT_FROM", QStringLiteral("%1-02-01").arg(aasta)},
                      {"WEX_IMPORT_HOLD_MS", QStringLiteral("0")},
                      {"WEX_IMPORT_WAIT_S", QString::number(c.importWaitS)}});
    ASSERT_TRUE(importer.waitForStarted());
    {
        // The planner's new item of the middle worker stays uncommitted while the import runs into it.
        ProgramRun run(file);
        ASSERT_TRUE(waitForFile(sync.filePath(QStringLiteral("collected")), 60000));
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        const Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
        i->SetTooleping(OPFService->Get<IBOTooleping>(keskmine));
        i->SetVahetus(OPFService->Get<IBOVahetus>(paevane));
        i->SetKuupaev(encodeDate(aasta, 2, 10));
        i->Save();
        touch(sync.filePath(QStringLiteral("planner-open")));
        ASSERT_TRUE(waitForFile(sync.filePath(QStringLiteral("import-started")), 60000));
        QThread::msleep(ulong(c.holdMs));
        work->commit();
    }

    ASSERT_TRUE(importer.waitForFinished(120000));
    EXPECT_EQ(importer.exitCode(), 0);
    const QString tulemus = importiTulemus(importer);
    for (const QString& osa : QString::fromUtf8(c.importResult).replace(QStringLiteral("%1"), QString::number(aasta)).split(u'|'))
        EXPECT_TRUE(tulemus.contains(osa)) << tulemus.toStdString();
    EXPECT_FALSE(tulemus.contains(QStringLiteral("deadlock")) || tulemus.contains(QStringLiteral("concurrent"))) << tulemus.toStdString();

    fb::Database db;
    db.attach(file);
    // Each worker's versions, and the version the planner's item belongs to.
    EXPECT_EQ(wextest::rows(db, QStringLiteral("SELECT T.Perenimi, COUNT(*) FROM TAB_Tooleping L JOIN TAB_Tootaja T ON T.UID = L.Tooline "
                                               "GROUP BY 1 ORDER BY 1")),
              c.stored ? QStringList({QStringLiteral("Tamm GA|2"), QStringLiteral("Tamm GB|2"), QStringLiteral("Tamm GC|2")})
                       : QStringList({QStringLiteral("Tamm GA|1"), QStringLiteral("Tamm GB|1"), QStringLiteral("Tamm GC|1")}));
    EXPECT_EQ(wextest::rows(db, QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik G JOIN TAB_Tooleping L ON L.UID = G.Tooleping "
                                               "WHERE G.Kuupaev = '%1-02-10' AND L.Alates = '%1-02-01'")
                                    .arg(aasta)),
              QStringList({c.stored ? QStringLiteral("1") : QStringLiteral("0")}));
    EXPECT_EQ(wextest::rows(db, QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik")), QStringList({QStringLiteral("1")}));
    db.drop();
}

INSTANTIATE_TEST_SUITE_P(
    Workstations, ServerImportGuardBatch,
    ::testing::Values(
        // The planner commits within the import's wait: the import goes on from that worker and moves its item.
        Partii{"PlannerCommitsWithinTheWait", 2000, 0, "IMPORT_SAVED", true},
        // The planner holds the worker past the import's bound: the import names that worker, not the batch's
        // first, and stores none of the three.
        Partii{"PlannerHoldsPastTheBound", 4000, 1,
               "IMPORT_REFUSED Töötaja \"Eha Tamm GB\" graafikut kuupäeval 01.02.%1 muudab samal ajal teine tööjaam|Importi "
               "ei salvestatud",
               false}),
    [](const ::testing::TestParamInfo<Partii>& p) { return std::string(p.param.name); });

}  // namespace
