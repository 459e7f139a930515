// Two workstations composing schedules for one contract at the same moment, as two processes on the private
// server: one composition is saved, the other is refused with the overlap message, and nothing of it is
// written. The test runs this executable twice more as the workstations (ComposingWorkstation, which only
// runs when WEX_COMPOSE_WORKSTATION is set); they meet inside their saves, so without a guard both would save.

#include "ServerSupport.h"

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "store/DBCreate.h"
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

using namespace servertest;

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
        hommik = vahetus(QStringLiteral("Hommik 08-16"), 480)->GetID();
        ohtu = vahetus(QStringLiteral("Õhtu 10-18"), 600)->GetID();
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
