// The demo organisation built around months of different holidays (as the program builds it around today's
// month): every contract's month is within a day of its norm, whatever the calendar brings to the month.

#include "domain/BOTooleping.h"
#include "opf/fb/FbStatement.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "shell/DemoBuild.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"

#include "DemoRunGlobals.h"

#include <cstdlib>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

struct MonthCase {
    const char* name;
    int aasta, kuu;
    int suurus;  // employees
};

class DemoMonthNorms : public ::testing::TestWithParam<MonthCase> {};

TEST_P(DemoMonthNorms, EveryContractOfThisMonthIsWithinADayOfItsNorm)
{
    const MonthCase& c = GetParam();
    TestDatabase db;
    {
        Ref<TWEXDataManager> looja = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(db.path()));
        ASSERT_TRUE(looja->Login(QStringLiteral("SYSDBA"), QString(), QString()));
        demo::TDemoValikud valikud;
        valikud.suurus = c.suurus;
        valikud.aasta = c.aasta;
        valikud.kuu = c.kuu;
        demo::LooDemo(*looja, valikud);
        looja->clearCaches();
    }
    // Read as the program reads the new database: a login of its own.
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(db.path()));
    ASSERT_TRUE(dm->Login(QStringLiteral("SYSDBA"), QString(), QString()));
    OPFService = dm.get();
    OPFFilterBuilder = dm->GetFilterBuilder();
    publishDemoRunGlobals();
    const QString algus = QStringLiteral("%1-%2-01").arg(c.aasta).arg(c.kuu, 2, 10, QLatin1Char('0'));
    const QStringList lepingud =
        column(db.db(), QStringLiteral("SELECT UID FROM TAB_Tooleping WHERE Alates <= DATEADD(1 MONTH TO DATE '%1') - 1 "
                                       "AND (Kuni IS NULL OR Kuni >= '%1') ORDER BY UID")
                            .arg(algus));
    EXPECT_GE(lepingud.size(), c.suurus);
    int koostatud = 0;
    for (const QString& id : lepingud) {
        // The month schedule refers to its contract without holding it.
        const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(id.toLongLong());
        const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(quint16(c.aasta), quint16(c.kuu));
        const int saldo = kuu->GetKuuYletunnid()->GetSaldo();
        EXPECT_LE(std::abs(saldo), 24 * 60) << "contract " << id.toStdString() << ": norm " << kuu->GetKuuNormtooaeg() << ", overtime "
                                            << saldo;
        koostatud += kuu->GetKuuNormtooaeg() > 0;
    }
    EXPECT_GT(koostatud, 0);
    releaseDemoRunGlobals();
    OPFFilterBuilder.reset();
    OPFService.reset();
    dm->clearCaches();
}

// February's holiday on a Tuesday, Easter's Friday in April, the two midsummer holidays, and December's three
// at the size a new user's demo has (every cycle position of every regime).
INSTANTIATE_TEST_SUITE_P(Holidays, DemoMonthNorms,
                         ::testing::Values(MonthCase{"February2026", 2026, 2, demo::MinSize},
                                           MonthCase{"April2026", 2026, 4, demo::MinSize},
                                           MonthCase{"June2026", 2026, 6, demo::MinSize},
                                           MonthCase{"December2026", 2026, 12, demo::DefaultSize}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
