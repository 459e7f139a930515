// A composition of 10,000 rows killed with SIGKILL in the middle: the database validates clean and holds none
// of the batch. The test runs this executable again as the child that composes (ComposeKillChild, which only
// runs when WEX_COMPOSE_KILL_CHILD is set) and kills it once half of the rows are written.

#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/ItemFixture.h"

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

constexpr int kLepinguid = 20;
constexpr int kPaevi = 500;

class ComposeKillChild : public ItemDb {};

TEST_F(ComposeKillChild, Compose)
{
    if (qEnvironmentVariableIsEmpty("WEX_COMPOSE_KILL_CHILD"))
        GTEST_SKIP() << "runs as the child of ComposeKill only";
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<TBOGraafikuKoostamine> k = TBOGraafikuKoostamine::Create(d(2010, 1, 1), d(2010, 1, 1) + kPaevi - 1);
    for (int i = 0; i < kLepinguid; ++i)
        k->LisaTooline(isik(QStringLiteral("KK%1").arg(i)));
    for (int n = 0; n < kPaevi; ++n) {
        const Ref<TBOGraafikuKoostamisePaev> p = newBO<TBOGraafikuKoostamisePaev>();
        p->SetVahetus(v);
        p->SetKuupaev(d(2010, 1, 1) + n);
        k->SetKuupaev(d(2010, 1, 1) + n, p.get());
    }
    std::printf("DB %s\n", qPrintable(database().path()));
    std::fflush(stdout);
    int rida = 0;
    k->SetOnProgressCB([&](const QString&, int, bool&) {
        if (++rida == kLepinguid * kPaevi / 2) {
            std::printf("HALF\n");
            std::fflush(stdout);
        }
        // Past half way the child slows down, so the kill lands inside the transaction.
        if (rida >= kLepinguid * kPaevi / 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    k->Save();
}

TEST(ComposeKill, KilledCompositionValidatesCleanAndHoldsNothing)
{
    // Whatever the killed child leaves (its database, the template it copied it from) lies in here.
    QTemporaryDir childTmp;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEX_COMPOSE_KILL_CHILD"), QStringLiteral("1"));
    // The child's lock folder is this process's, so that the kill leaves no folder of its own behind.
    env.insert(QStringLiteral("WEX_TEST_SHARED_LOCK"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), childTmp.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ComposeKillChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    QString path;
    bool half = false;
    while (!half && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(120000))
            break;
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("DB ")))
                path = line.mid(3);
            else if (line == QStringLiteral("HALF"))
                half = true;
        }
    }
    ASSERT_TRUE(half) << "the child did not reach half of the rows";
    ASSERT_EQ(child.state(), QProcess::Running) << "the composition finished before it could be killed";
    child.kill();  // SIGKILL
    child.waitForFinished();
    ASSERT_FALSE(path.isEmpty());

    // A killed process leaves the pages it had allocated unused: the first full validation reports them as
    // orphan-page warnings and frees them. Anything else (an error) fails; a second validation must be clean.
    QTemporaryDir lock;
    auto validate = [&] {
        QProcess gfix;
        QProcessEnvironment gfixEnv = QProcessEnvironment::systemEnvironment();
        gfixEnv.insert(QStringLiteral("FIREBIRD_LOCK"), lock.path());
        gfix.setProcessEnvironment(gfixEnv);
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
        EXPECT_TRUE(gfix.waitForFinished(120000));
        EXPECT_EQ(gfix.exitCode(), 0);
        QStringList lines = QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        for (QString& l : lines)
            l = l.simplified();
        return lines;
    };
    for (const QString& line : validate())
        EXPECT_TRUE(line == QStringLiteral("Summary of validation errors") || line.startsWith(QStringLiteral("Number of database page warnings")))
            << line.toStdString();
    EXPECT_EQ(validate(), QStringList());

    fb::ConnectParams params;
    params.database = path;
    fb::Database db;
    db.attach(params);
    {
        fb::Transaction tr(db);
        fb::Statement st(tr, QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik"));
        st.execute();
        EXPECT_EQ(st.asInt64(0), 0);
    }
    db.detach();
}

}  // namespace
