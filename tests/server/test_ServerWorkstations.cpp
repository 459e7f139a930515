// Two workstations composing schedules for one contract at the same moment, as two processes on the private
// server: one composition is saved, the other is refused with the overlap message, and nothing of it is
// written. The test runs this executable twice more as the workstations (ComposingWorkstation, which only
// runs when WEX_COMPOSE_WORKSTATION is set); they meet inside their saves, so without a guard both would save.

#include "domain/BOAllyksus.h"
#include "domain/PeopleFixture.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOSystemUser.h"
#include "store/DBCreate.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

fb::ConnectParams serverFile(const QString& file)
{
    fb::ConnectParams p;
    p.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + u'/' + file;
    p.user = QStringLiteral("SYSDBA");
    p.password = env("WEX_TEST_SYSDBA_PASSWORD");
    return p;
}

// The program's run on the file: its data manager logged in as SYSDBA and the run-wide objects a
// composition reads.
class ProgramRun {
public:
    explicit ProgramRun(const fb::ConnectParams& file)
    {
        m_dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(file.database));
        if (!m_dm->Login(file.user, file.password, QString()))
            throw std::runtime_error("login failed");
        OPFService = m_dm.get();
        OPFFilterBuilder = m_dm->GetFilterBuilder();
        SysOptions = newBO<TBOSysOptions>().get();
        CurrentSysUser = newBO<TSystemUser>().get();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    ~ProgramRun()
    {
        WorkTimeCalendar.reset();
        CurrentSysUser.reset();
        SysOptions.reset();
        OPFFilterBuilder.reset();
        OPFService.reset();
        m_dm->clearCaches();
    }

private:
    Ref<TWEXDataManager> m_dm;
};

// The stored registers a contract needs, made as the people tests make them (they need only the run's data
// manager).
struct People : wextest::PeopleDbTest {
    using PeopleDbTest::allyksus;
    using PeopleDbTest::amet;
    using PeopleDbTest::leping;
    using PeopleDbTest::tooline;
};

bool waitForFile(const QString& path, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(20);
    }
    return QFile::exists(path);
}

void touch(const QString& path)
{
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
}

// One workstation: composes the month for the contract with its shift once the other is ready too, and waits
// for the other inside its save (at most a few seconds: a workstation that holds the guard keeps the other
// out of its save). Prints SAVED, or REFUSED and the message.
TEST(ComposingWorkstation, Compose)
{
    const QString oma = env("WEX_COMPOSE_WORKSTATION");
    if (oma.isEmpty())
        GTEST_SKIP() << "runs as a workstation of ServerWorkstations only";
    const QString teine = oma == u"1" ? QStringLiteral("2") : QStringLiteral("1");
    const QDir sync(env("WEX_COMPOSE_SYNC"));
    ProgramRun run(serverFile(QStringLiteral("compose.fdb")));

    const QDate first(env("WEX_COMPOSE_YEAR").toInt(), 2, 1);
    const TDateTime alates = encodeDate(first.year(), first.month(), first.day());
    const Ref<TBOGraafikuKoostamine> k = TBOGraafikuKoostamine::Create(alates, alates + first.daysInMonth() - 1);
    k->LisaTooline(OPFService->Get<IBOTooleping>(env("WEX_COMPOSE_CONTRACT").toInt()));
    const Ref<IBOVahetus> v = OPFService->Get<IBOVahetus>(env("WEX_COMPOSE_SHIFT").toInt());
    for (int n = 0; n < first.daysInMonth(); ++n) {
        const Ref<TBOGraafikuKoostamisePaev> p = newBO<TBOGraafikuKoostamisePaev>();
        p->SetVahetus(v);
        p->SetKuupaev(alates + n);
        k->SetKuupaev(alates + n, p.get());
    }
    bool sees = false;
    k->SetOnProgressCB([&](const QString&, int, bool&) {
        if (sees)
            return;
        sees = true;
        touch(sync.filePath(QStringLiteral("inside-") + oma));
        waitForFile(sync.filePath(QStringLiteral("inside-") + teine), 3000);
    });

    touch(sync.filePath(QStringLiteral("ready-") + oma));
    ASSERT_TRUE(waitForFile(sync.filePath(QStringLiteral("ready-") + teine), 60000));
    try {
        k->Save();
        std::printf("SAVED\n");
    } catch (const EAppError& e) {
        std::printf("REFUSED %s\n", qPrintable(e.message().simplified()));
    }
    std::fflush(stdout);
}

class ServerWorkstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    }
};

TEST_F(ServerWorkstations, TwoCompositionsForOneContractAtOnceSaveOneAndRefuseTheOther)
{
    const fb::ConnectParams file = serverFile(QStringLiteral("compose.fdb"));
    wexdb::createDatabase(file);
    const int aasta = QDate::currentDate().year() + 1;  // a month of the database's open months
    const QDate first(aasta, 2, 1);
    TBOID leping = 0, hommik = 0, ohtu = 0;
    {
        ProgramRun run(file);
        const Ref<IBOTooleping> l = People::leping(People::tooline(QStringLiteral("KK")), People::allyksus(QStringLiteral("KK")),
                                                   People::amet(QStringLiteral("KK")), encodeDate(aasta, 1, 1));
        l->Save();
        leping = l->GetID();
        auto vahetus = [](const QString& nimi, quint16 algus) {
            const Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
            v->SetName(nimi);
            v->SetTahis(nimi.left(2));
            v->SetLiik(OPFService->Get<IBOVahetuseLiik>(vhlToopaev));
            v->SetAlgMinut(algus);
            v->SetKestus(480);
            v->Save();
            return v->GetID();
        };
        hommik = vahetus(QStringLiteral("Hommik 08-16"), 480);
        ohtu = vahetus(QStringLiteral("Õhtu 10-18"), 600);
    }

    QTemporaryDir sync;
    std::vector<std::unique_ptr<QProcess>> jaamad;
    for (const auto& [nr, vahetus] : {std::pair{1, hommik}, std::pair{2, ohtu}}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("WEX_COMPOSE_WORKSTATION"), QString::number(nr));
        e.insert(QStringLiteral("WEX_COMPOSE_SYNC"), sync.path());
        e.insert(QStringLiteral("WEX_COMPOSE_YEAR"), QString::number(aasta));
        e.insert(QStringLiteral("WEX_COMPOSE_CONTRACT"), QString::number(leping));
        e.insert(QStringLiteral("WEX_COMPOSE_SHIFT"), QString::number(vahetus));
        e.remove(QStringLiteral("GTEST_SHUFFLE"));
        p->setProcessEnvironment(e);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ComposingWorkstation.*")});
        ASSERT_TRUE(p->waitForStarted());
        jaamad.push_back(std::move(p));
    }
    QStringList tulemused;
    for (const auto& p : jaamad) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0);
        for (const QString& rida : QString::fromLocal8Bit(p->readAllStandardOutput()).split(u'\n'))
            if (rida.startsWith(QStringLiteral("SAVED")) || rida.startsWith(QStringLiteral("REFUSED")))
                tulemused << rida.trimmed();
    }
    ASSERT_EQ(tulemused.size(), 2) << tulemused.join(u'\n').toStdString();
    EXPECT_EQ(tulemused.filter(QStringLiteral("SAVED")).size(), 1) << tulemused.join(u'\n').toStdString();
    const QStringList refused = tulemused.filter(QStringLiteral("REFUSED"));
    ASSERT_EQ(refused.size(), 1) << tulemused.join(u'\n').toStdString();
    EXPECT_TRUE(refused.first().contains(QStringLiteral("kattuv vahetus!"))) << refused.first().toStdString();

    fb::Database db;
    db.attach(file);
    EXPECT_EQ(wextest::rows(db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Vahetus) FROM TAB_Graafik WHERE Tooleping = %1")
                                    .arg(leping)),
              QStringList{QStringLiteral("%1|1").arg(first.daysInMonth())});
    db.drop();
}

}  // namespace
