// An import's save of 10,000 rows killed with SIGKILL half way: the database validates clean and holds none of the
// batch. The test runs this executable again as the child that imports (ImportKillChild, which only runs when
// WEX_IMPORT_KILL_CHILD names its case) and kills it once half of the rows are written.

#include "ImportFixture.h"
#include "PersonnelFileSupport.h"
#include "support/KillCheck.h"

#include "exchange/ImpKelmoFail.h"

#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace wextest;

namespace {

// The ImportKill tests each call tapa, which starts this executable with one ImportKillChild case
// and reads what it prints. The child sends DB with the path of its database, for the absences
// also GRAAFIK with figures of the schedules, and HALF from its progressor in the middle of the
// save. At HALF the parent stops waiting and kills the child, then opens the database left behind
// by the printed path. So the path and the figures have to go out before the save starts. The name
// prefixes and surnames the child writes are those the parent's queries look for, so the two sides
// change together.
constexpr int kRidu = 10000;

// Tells the parent where half of the rows are, then slows down so that the kill lands inside the transaction.
class TAeglustaja : public IProgressor {
public:
    bool GetIsCancelled() const override { return false; }
    void SetInfoMsg(const QString&) override {}
    void Setup(int) override {}
    void StepIt() override
    {
        // Steps are counted, not rows: the middle is right as long as the save steps once per row.
        // Equality sends HALF a single time, at step 5,000 of 10,000.
        if (++m_samme == kRidu / 2) {
            std::printf("HALF\n");
            // The child's stdout is a pipe and so block buffered. Unflushed, the line would stay
            // in the child and the kill would discard it.
            std::fflush(stdout);
        }
        // From step 5,000 on the sleeps add up to about 100 seconds (5,001 times 20 ms), which is
        // the time the parent has for its kill.
        if (m_samme >= kRidu / 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void JumpIt(int) override {}

private:
    int m_samme = 0;
};

// The importing side. Its cases belong to a plain run of the executable too, where they skip
// because the variable does not hold their name.
class ImportKillChild : public ImportDb {
public:
    // Outside the child its cases only skip: no database for them.
    static void SetUpTestSuite()
    {
        // These statics hide those of ImportDb, so the base's have to be called by name.
        if (!qEnvironmentVariableIsEmpty("WEX_IMPORT_KILL_CHILD"))
            ImportDb::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        // The same condition as in the setup, so that what was not set up is not torn down. A
        // killed child does not get here, and its database stays for the parent.
        if (!qEnvironmentVariableIsEmpty("WEX_IMPORT_KILL_CHILD"))
            ImportDb::TearDownTestSuite();
    }

protected:
    bool lapsena(const char* juhtum)
    {
        // An unset variable reads as an empty text, which equals no case name.
        return qEnvironmentVariable("WEX_IMPORT_KILL_CHILD") == QLatin1String(juhtum);
    }

    // Employees stored through the employee import, with their personal codes from the given number on.
    static void toolised(int arv, int algus, const QString& perenimi)
    {
        Read read;
        for (int i = 0; i < arv; ++i)
            read.push_back({QStringLiteral("Töötaja%1").arg(i), perenimi, QString(), isikukood(algus + i)});
        const Ref<IImporditavStuff> imp = kogu(ilTootaja, read);
        ASSERT_EQ(imp->GetValidBOs()->GetCount(), arv);
        // Saved without a progressor: these rows go at full speed and do not count towards HALF.
        salvesta(imp.get());
    }
    static QStringList leping(IBOAllyksus* a, IBOAmet* am, int i, const QString& nr)
    {
        // The fields go by position. The sixth, the personal code, ties the contract to the
        // employee that toolised stored with the same number; the thirteenth becomes the ExtID by
        // which the parent finds the contracts.
        return {a->GetName(), am->GetName(), QStringLiteral("1"), QStringLiteral("2010-01-01"), QString(), isikukood(i),
                QString(), QString(), QString(), QString(), QString(), QString(), nr, QString()};
    }
    void salvestaTapetavana(IImporditavStuff* imp)
    {
        // Sent before the save, because the parent stops waiting for lines at HALF.
        std::printf("DB %s\n", qPrintable(database().path()));
        std::fflush(stdout);
        TAeglustaja aeglustaja;
        salvesta(imp, &aeglustaja);
    }
};

TEST_F(ImportKillChild, Employees)
{
    if (!lapsena("Employees"))
        GTEST_SKIP() << "runs as the child of ImportKill only";
    Read read;
    for (int i = 0; i < kRidu; ++i)
        read.push_back({QStringLiteral("Eesnimi%1").arg(i), QStringLiteral("Tapetud"), QString(), isikukood(i)});
    const Ref<IImporditavStuff> imp = kogu(ilTootaja, read);
    // With fewer valid rows, step 5,000 would no longer be the middle of the save.
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), kRidu);
    salvestaTapetavana(imp.get());
}

TEST_F(ImportKillChild, Contracts)
{
    if (!lapsena("Contracts"))
        GTEST_SKIP() << "runs as the child of ImportKill only";
    // A finished save of its own before the one to be killed: the parent expects these employees
    // to be there and the contracts to be gone.
    toolised(kRidu, 0, QStringLiteral("Lepinguga"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("KL"));
    const Ref<IBOAmet> am = amet(QStringLiteral("KL"));
    Read read;
    for (int i = 0; i < kRidu; ++i)
        read.push_back(leping(a, am, i, QStringLiteral("KT-%1").arg(i)));
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, read);
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), kRidu);
    salvestaTapetavana(imp.get());
}

TEST_F(ImportKillChild, Absences)
{
    if (!lapsena("Absences"))
        GTEST_SKIP() << "runs as the child of ImportKill only";
    // 2,000 people with a contract and the working days of January in their schedules; five absences each.
    constexpr int inimesi = kRidu / 5;
    toolised(inimesi, 0, QStringLiteral("Puuduja"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("PA"));
    const Ref<IBOAmet> am = amet(QStringLiteral("PA"));
    Read lepingud;
    for (int i = 0; i < inimesi; ++i)
        lepingud.push_back(leping(a, am, i, QStringLiteral("PA-%1").arg(i)));
    salvesta(kogu(ilTooleping, lepingud).get());
    const Ref<IBOVahetus> too = vahetus(vhlToopaev, 480, 480);
    // Both ends of the month count, so a contract gets 31 rows and the 2,000 stored here get
    // 62,000.
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE L INTEGER; DECLARE D DATE; BEGIN FOR SELECT UID FROM TAB_Tooleping INTO :L DO "
                        "BEGIN D = '2010-01-01'; WHILE (D <= '2010-01-31') DO BEGIN "
                        "INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (GEN_ID(GEN_TAB_Graafik, 1), :D, %1, :L); "
                        "D = D + 1; END END END").arg(too->GetID()));
    Read read;
    // For n from 0 to 4 the absences run 1-5, 7-11, 13-17, 19-23 and 25-29 January: inside the
    // scheduled month, with a day between them so that none overlap. 2,000 people times 5 make the
    // 10,000 rows.
    for (int i = 0; i < inimesi; ++i)
        for (int n = 0; n < 5; ++n)
            read.push_back({isikukood(i), QString(), QStringLiteral("7"), QStringLiteral("2010-01-%1").arg(n * 6 + 1, 2, 10, QLatin1Char('0')),
                            QStringLiteral("2010-01-%1").arg(n * 6 + 5, 2, 10, QLatin1Char('0')), QStringLiteral("L")});
    const Ref<IImporditavStuff> imp = kogu(ilPuudumine, read);
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), kRidu);
    // Taken after the schedules are stored and before the absences are saved; the parent repeats
    // the query after the kill. The line has no flush of its own and leaves with the DB line that
    // follows.
    std::printf("GRAAFIK %s\n", qPrintable(scalar(QStringLiteral("SELECT COUNT(*) || '/' || SUM(UID) || '/' || SUM(Vahetus) FROM TAB_Graafik"))));
    salvestaTapetavana(imp.get());
}

// The persons file of 2,000 people, each with a unit, department and job title of their own: killed half way
// through the contracts' save, the last of its five steps.
TEST_F(ImportKillChild, PersonnelFile)
{
    if (!lapsena("PersonnelFile"))
        GTEST_SKIP() << "runs as the child of ImportKill only";
    constexpr int inimesi = kRidu / 5;
    std::vector<TIsik> isikud;
    for (int i = 0; i < inimesi; ++i) {
        const QString n = QString::number(i);
        isikud.push_back({{QStringLiteral("eesnimi"), QStringLiteral("Eesnimi") + n}, {QStringLiteral("perenimi"), QStringLiteral("Kelmost")},
                          {QStringLiteral("kood"), QStringLiteral("KF-") + n}, {QStringLiteral("isikukood"), isikukood(i)},
                          {QStringLiteral("yksuse_id"), QStringLiteral("KFY-") + n}, {QStringLiteral("allyksus"), QStringLiteral("KF ladu ") + n},
                          {QStringLiteral("amet_id"), QStringLiteral("KFA-") + n}, {QStringLiteral("amet"), QStringLiteral("KF amet ") + n},
                          {QStringLiteral("koormus"), QStringLiteral("1")}, {QStringLiteral("alates"), QStringLiteral("2010-01-01")},
                          {QStringLiteral("jaosk_id"), QStringLiteral("KFJ-") + n}, {QStringLiteral("jaoskond"), QStringLiteral("KF jaoskond ") + n},
                          {QStringLiteral("tlkood"), QStringLiteral("KFT-") + n}});
    }
    // HALF once half of the contracts are saved; slow from there on.
    class TLepinguteAeglustaja : public IProgressor {
    public:
        bool GetIsCancelled() const override { return false; }
        void SetInfoMsg(const QString& text) override
        {
            // The contracts' message is remembered for good once seen. A "Salvestan..." before it
            // belongs to an earlier step and leaves m_salvestab false; the first one after it
            // turns counting on, and another text turns it off again.
            m_lepingud = m_lepingud || text == QStringLiteral("Impordin töölepingud...");
            m_salvestab = m_lepingud && text.startsWith(QStringLiteral("Salvestan..."));
        }
        void Setup(int) override {}
        void StepIt() override
        {
            if (!m_salvestab)
                return;
            // A local class can use inimesi because it is a constexpr read for its value; a plain
            // local variable would not compile here. HALF comes at contract 1,000 of 2,000.
            if (++m_samme == inimesi / 2) {
                std::printf("HALF\n");
                std::fflush(stdout);
            }
            if (m_samme >= inimesi / 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        void JumpIt(int) override {}

    private:
        bool m_lepingud = false, m_salvestab = false;
        int m_samme = 0;
    } aeglustaja;
    std::printf("DB %s\n", qPrintable(database().path()));
    std::fflush(stdout);
    kelmofail::TVahelejaetud vahelejaetud;
    kelmofail::TIsikuteImport run;
    run.progressor = &aeglustaja;
    // The parent expects no row of the five tables, so the steps finished before the contracts
    // have to vanish with the kill as well.
    kelmofail::ImpordiIsikud(isikuteRead(isikud), run, vahelejaetud);
}

// Runs the child case, kills it half way and returns its database (and the schedule's figures it printed).
QString tapa(const char* juhtum, QString* graafik = nullptr)
{
    // Static, because the callers open the database in it after this function has returned. The
    // directory is removed when the program ends.
    static QTemporaryDir childTmp;  // what the killed child leaves lies in here
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEX_IMPORT_KILL_CHILD"), QString::fromLatin1(juhtum));
    env.insert(QStringLiteral("WEX_TEST_SHARED_LOCK"), QStringLiteral("1"));
    // A killed process cannot remove its temporary files, so they are led into a directory that
    // the parent owns.
    env.insert(QStringLiteral("TMPDIR"), childTmp.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ImportKillChild.") + QString::fromLatin1(juhtum)});
    EXPECT_TRUE(child.waitForStarted());
    QString path;
    bool half = false;
    while (!half && child.state() == QProcess::Running) {
        // Waits for new output only when no whole line is buffered. The wait fails after five
        // minutes of silence or when the child ends, and the checks below then report it.
        if (!child.canReadLine() && !child.waitForReadyRead(300000))
            break;
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            // Lines that match no prefix, such as the test framework's own output, are dropped.
            if (line.startsWith(QStringLiteral("DB ")))
                path = line.mid(3);
            else if (line.startsWith(QStringLiteral("GRAAFIK ")) && graafik)
                *graafik = line.mid(8);
            else if (line == QStringLiteral("HALF"))
                half = true;
        }
    }
    EXPECT_TRUE(half) << "the child did not reach half of the rows";
    EXPECT_EQ(child.state(), QProcess::Running) << "the save finished before it could be killed";
    child.kill();  // SIGKILL
    // The child has to be gone before the callers open its database.
    child.waitForFinished();
    EXPECT_FALSE(path.isEmpty());
    return path;
}

TEST(ImportKill, KilledEmployeeImportLeavesNoEmployee)
{
    const QString path = tapa("Employees");
    ASSERT_FALSE(path.isEmpty());
    validatesAfterKill(path);
    EXPECT_EQ(readAfterKill(path, QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja WHERE Perenimi = 'Tapetud'")), QStringLiteral("0"));
}

TEST(ImportKill, KilledContractImportLeavesNoContract)
{
    const QString path = tapa("Contracts");
    ASSERT_FALSE(path.isEmpty());
    validatesAfterKill(path);
    EXPECT_EQ(readAfterKill(path, QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping WHERE ExtID STARTING WITH 'KT-'")), QStringLiteral("0"));
    // The employees the child stored before stay.
    EXPECT_EQ(readAfterKill(path, QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja WHERE Perenimi = 'Lepinguga'")), QString::number(kRidu));
}

TEST(ImportKill, KilledAbsenceImportLeavesTheSchedulesAsBefore)
{
    QString graafik;
    const QString path = tapa("Absences", &graafik);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_FALSE(graafik.isEmpty());
    validatesAfterKill(path);
    EXPECT_EQ(readAfterKill(path, QStringLiteral("SELECT COUNT(*) || '/' || SUM(UID) || '/' || SUM(Vahetus) FROM TAB_Graafik")), graafik);
}

TEST(ImportKill, KilledPersonnelFileLeavesNothingOfTheFile)
{
    const QString path = tapa("PersonnelFile");
    ASSERT_FALSE(path.isEmpty());
    validatesAfterKill(path);
    // RDB$DATABASE holds a single row, so the five counts come back as one text.
    EXPECT_EQ(readAfterKill(path, QStringLiteral("SELECT (SELECT COUNT(*) FROM TAB_Amet WHERE Nimi STARTING WITH 'KF amet ') || '/' || "
                                       "(SELECT COUNT(*) FROM TAB_Osakond WHERE Nimi STARTING WITH 'KF jaoskond ') || '/' || "
                                       "(SELECT COUNT(*) FROM TAB_Allyksus WHERE Nimi STARTING WITH 'KF ladu ') || '/' || "
                                       "(SELECT COUNT(*) FROM TAB_Tootaja WHERE Perenimi = 'Kelmost') || '/' || "
                                       "(SELECT COUNT(*) FROM TAB_Tooleping WHERE ExtID STARTING WITH 'KFT-') FROM RDB$DATABASE")),
              QStringLiteral("0/0/0/0/0"));
}

}  // namespace
