// The wizards' jobs over many rows, killed with SIGKILL half way or cancelled half way: the regime
// continuation, the plan approval and the extra-pay store. The database then validates clean and holds none of
// the batch. The kill test runs this executable again as the child that does the job (WizardKillChild, only when
// WEX_WIZARD_KILL_CHILD names the job) and kills it once half of the rows are done; the cancel test runs the
// same job in-process with a progressor that cancels at half.

#include "schedule/BOGraafikuJatkamine.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ItemFixture.h"
#include "store/cWEXQuerys.h"
#include "views/wizards/WizardJobs.h"
#include "views/wizards/WizardSaves.h"

#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace wextest;

namespace {

// Contracts of each job: enough that half of them take a moment, few enough for every run.
constexpr int Lepinguid = 400;
constexpr int JatkuLepinguid = 100;

// Builds the rows a job works on and runs it: "jatka" continues a regime for JatkuLepinguid contracts into
// February 2010, "plaan" approves the April 2010 plans of Lepinguid contracts, "lisatasu" stores an extra pay for
// each of them. valmis is told just before the job's save begins.
class WizardJob : public ItemDb {
protected:
    // n more contracts like the template in its unit, each with the template's items of the range, in one block
    // (under IDs from the template's own ID times 10,000 on, so that the jobs of one database keep apart).
    static void clone(IBOTooleping* mall, int n, const char* from, const char* to)
    {
        const qint64 alus = qint64(mall->GetID()) * 10000;
        exec(QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) SELECT %6 + :i, Eesnimi, Perenimi || :i FROM TAB_Tootaja WHERE UID = %2; "
                 "INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, TooHLiik, Koormus, NormHLiik, NormPH, YHPeriood, YHPAlgKuu, Alates, Kuni) "
                 "SELECT %6 + :i, %6 + :i, Amet, Allyksus, TooHLiik, Koormus, NormHLiik, NormPH, YHPeriood, YHPAlgKuu, Alates, Kuni "
                 "FROM TAB_Tooleping WHERE UID = %3; "
                 "INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping, Mustand) SELECT GEN_ID(GEN_TAB_Graafik, 1), Kuupaev, Vahetus, "
                 "%6 + :i, Mustand FROM TAB_Graafik WHERE Tooleping = %3 AND Kuupaev BETWEEN '%4' AND '%5'; "
                 "i = i + 1; END END")
                 .arg(n)
                 .arg(mall->GetTooline()->GetID())
                 .arg(mall->GetID())
                 .arg(QLatin1String(from), QLatin1String(to))
                 .arg(alus));
    }

    static void runJob(const QString& job, IProgressor& progressor, const std::function<void()>& valmis)
    {
        const Ref<IBOTooleping> mall = isik(QStringLiteral("Töö ") + job);
        const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
        if (job == QLatin1String("jatka")) {
            // Contracts following a Monday-to-Friday regime: February 2010 has 20 working days.
            const Ref<IBOTyypgraafik> reziim = OPFService->CreateNew<IBOTyypgraafik>();
            reziim->SetName(QStringLiteral("Tapa"));
            for (auto set : {&IBOTyypgraafik::SetMonday, &IBOTyypgraafik::SetTuesday, &IBOTyypgraafik::SetWednesday,
                             &IBOTyypgraafik::SetThursday, &IBOTyypgraafik::SetFriday})
                (reziim.get()->*set)(true);
            Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
            p->SetGraafik(reziim);
            p->GetPaevaObj(0)->SetVahetus(v);
            reziim->GetTyypPaevad()->LisaPaev(p);
            reziim->Save();
            const Ref<IBOGraafikuKoostamine> k = reziim->KoostaGraafik(1, d(2010, 1, 25), d(2010, 1, 29));
            k->LisaTooline(mall);
            k->Save();
            clone(mall.get(), JatkuLepinguid - 1, "2010-01-25", "2010-01-29");
            const Ref<TBOGraafikuJatkamine> j = TBOGraafikuJatkamine::Create(2010, 2);
            j->SetFilter({Ref<IBOBase>(mall->GetAllyksys().get())});
            j->SetOverwriteMode(gomNew);
            j->SetProgressor(&progressor);
            valmis();
            j->Save();
            return;
        }
        // Contracts each with an item on 6 April 2010.
        item(mall.get(), v.get(), d(2010, 4, 6))->Save();
        clone(mall.get(), Lepinguid - 1, "2010-04-06", "2010-04-06");
        const Ref<IBOList> lepingud = EnsureWEXQuerys().GetToolepingud(2010, 4, mall->GetAllyksys().get());
        ASSERT_EQ(lepingud->GetCount(), Lepinguid);
        if (job == QLatin1String("plaan")) {
            valmis();
            KinnitaGraafikuPlaanid(lepingud.get(), 2010, 4, progressor);
        } else if (job == QLatin1String("lisatasu")) {
            const Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
            liik->SetName(QStringLiteral("Tapa"));
            liik->Save();
            std::vector<Ref<IBOLisatasuItm>> items;
            for (int i = 0; i < lepingud->GetCount(); ++i) {
                const Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
                t->SetTooleping(lepingud->itemAs<IBOTooleping>(i).get());
                t->SetLisatasu(liik.get());
                t->SetKuupaev(d(2010, 4, 6));
                t->SetSumma(Currency::fromInt(10));
                items.push_back(t);
            }
            valmis();
            progressor.Setup(static_cast<int>(items.size()));
            SalvestaLisatasud(items, progressor);
        }
    }
};

// Prints HALF once half of the steps are done and slows down after it, so that the kill lands inside the work.
class KillProgressor : public IProgressor {
public:
    bool GetIsCancelled() const override { return false; }
    void SetInfoMsg(const QString&) override {}
    void Setup(int max) override
    {
        m_max = max;
        m_done = 0;
    }
    void StepIt() override { JumpIt(1); }
    void JumpIt(int n) override
    {
        const bool before = m_done < m_max / 2;
        m_done += n;
        if (before && m_done >= m_max / 2) {
            std::printf("HALF\n");
            std::fflush(stdout);
        }
        if (m_done >= m_max / 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

private:
    int m_max = 0;
    int m_done = 0;
};

class WizardKillChild : public WizardJob {};

TEST_F(WizardKillChild, Job)
{
    if (qEnvironmentVariableIsEmpty("WEX_WIZARD_KILL_CHILD"))
        GTEST_SKIP() << "runs as the child of WizardKill only";
    KillProgressor progressor;
    runJob(qEnvironmentVariable("WEX_WIZARD_KILL_CHILD"), progressor, [] {
        std::printf("DB %s\n", qPrintable(database().path()));
        std::fflush(stdout);
    });
}

// Runs the job in a child and kills it half way; gives the child's database, which lies in childTmp.
QString killHalfway(const char* job, const QTemporaryDir& childTmp)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEX_WIZARD_KILL_CHILD"), QLatin1String(job));
    env.insert(QStringLiteral("WEX_TEST_SHARED_LOCK"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), childTmp.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WizardKillChild.*")});
    EXPECT_TRUE(child.waitForStarted());
    QString path;
    bool half = false;
    while (!half && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(300000))
            break;
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("DB ")))
                path = line.mid(3);
            else if (line == QStringLiteral("HALF"))
                half = true;
        }
    }
    EXPECT_TRUE(half) << "the child did not reach half of the rows: " << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.state(), QProcess::Running) << "the job finished before it could be killed";
    child.kill();  // SIGKILL
    child.waitForFinished();
    return path;
}

// The killed child's database validates without errors. Warnings stay possible: the pages the killed process
// had allocated (orphans) and an index page split it had begun, which validation reports but, with index
// warnings present, leaves for a backup and restore to rebuild; neither touches a row.
void expectValid(const QString& path)
{
    QTemporaryDir lock;
    QProcess gfix;
    QProcessEnvironment gfixEnv = QProcessEnvironment::systemEnvironment();
    gfixEnv.insert(QStringLiteral("FIREBIRD_LOCK"), lock.path());
    gfix.setProcessEnvironment(gfixEnv);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    EXPECT_TRUE(gfix.waitForFinished(300000));
    EXPECT_EQ(gfix.exitCode(), 0);
    QStringList lines = QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    for (QString& l : lines) {
        l = l.simplified();
        EXPECT_TRUE(l == QStringLiteral("Summary of validation errors") || l.startsWith(QStringLiteral("Number of database page warnings"))
                    || l.startsWith(QStringLiteral("Number of index page warnings")))
            << l.toStdString();
    }
}

qint64 countIn(const QString& path, const QString& sql)
{
    fb::ConnectParams params;
    params.database = path;
    fb::Database db;
    db.attach(params);
    qint64 n = -1;
    {
        fb::Transaction tr(db);
        fb::Statement st(tr, sql);
        st.execute();
        n = st.asInt64(0);
    }
    db.detach();
    return n;
}

struct KillCase {
    const char* job;
    const char* count;  // rows of the batch left behind
};

const KillCase Jobs[] = {{"jatka", "SELECT COUNT(*) FROM TAB_Graafik WHERE Kuupaev >= '2010-02-01'"},
                         {"plaan", "SELECT COUNT(*) FROM TAB_TLKuuPlaneering"},
                         {"lisatasu", "SELECT COUNT(*) FROM TAB_GrLisatasu"}};

std::string jobName(const ::testing::TestParamInfo<KillCase>& c)
{
    return c.param.job;
}

class WizardKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(WizardKill, KilledJobValidatesCleanAndHoldsNothing)
{
    // Whatever the killed child leaves (its database, the template it copied it from) lies in here.
    const QTemporaryDir childTmp;
    const QString path = killHalfway(GetParam().job, childTmp);
    ASSERT_FALSE(path.isEmpty());
    expectValid(path);
    EXPECT_EQ(countIn(path, QString::fromUtf8(GetParam().count)), 0);
}

INSTANTIATE_TEST_SUITE_P(Jobs, WizardKill, ::testing::ValuesIn(Jobs), jobName);

// Cancelled once half of the steps are done, as "Katkesta" in the progress dialog half way.
class CancelProgressor : public TBaseProgressor {
public:
    void Setup(int max) override
    {
        m_max = max;
        m_done = 0;
    }
    void StepIt() override { JumpIt(1); }
    void JumpIt(int n) override
    {
        m_done += n;
        if (m_max > 0 && m_done >= m_max / 2)
            SetIsCancelled(true);
    }
    int done() const { return m_done; }

private:
    int m_max = 0;
    int m_done = 0;
};

class WizardCancel : public WizardJob, public ::testing::WithParamInterface<KillCase> {};

TEST_P(WizardCancel, CancelledHalfWayHoldsNothing)
{
    CancelProgressor progressor;
    const QString count = QString::fromUtf8(GetParam().count);
    QString before;
    try {
        runJob(QLatin1String(GetParam().job), progressor, [&] { before = scalar(count); });
    } catch (const EWizardJobStopped&) {
    }
    EXPECT_TRUE(progressor.GetIsCancelled());
    EXPECT_GT(progressor.done(), 1);
    EXPECT_EQ(scalar(count), before);
}

INSTANTIATE_TEST_SUITE_P(Jobs, WizardCancel, ::testing::ValuesIn(Jobs), jobName);

}  // namespace
