// Windows on the demo organisation: the registers filled as a planner meets them.

#include "forms/editors/FWEXRegisterDlgs.h"

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOSystemUser.h"
#include "shell/DemoBuild.h"
#include "FormsTestSupport.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DemoWindows : public wextest::DemoDbTest {
public:
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
    }
    static void TearDownTestSuite()
    {
        CurrentSysUser.reset();
        SysOptions.reset();
        DemoDbTest::TearDownTestSuite();
    }

protected:
    static void logInAs(const char* userName)
    {
        CurrentSysUser = OPFService->Get<ISystemUser>(
            scalar(QStringLiteral("SELECT UID FROM SYS_WEX_Users WHERE UserName = '%1'").arg(QLatin1String(userName))).toInt());
    }

    // The rows' first and last names, sorted.
    static QStringList names(TFBOListDlgWnd& dlg)
    {
        QStringList result;
        for (int row = 0; row < dlg.Proxy().rowCount(); ++row)
            result << dlg.Proxy().index(row, 0).data().toString() + u' ' + dlg.Proxy().index(row, 1).data().toString();
        result.sort();
        return result;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
};

// The register reads the units the database's own session may see: on an embedded database that is the
// administrator's session, so the planner's picture is the one to take here.
TEST_F(DemoWindows, TheEmployeesRegisterShowsThePlannerEveryEmployee)
{
    logInAs(demo::DemoKasutaja);
    TFTootajateRegisterDlgWnd dlg(TootajateRegistriList(), {}, {});
    dlg.resize(640, 480);
    dlg.show();
    wextest::pumpEvents();
    EXPECT_EQ(names(dlg), sorted(column(QStringLiteral("SELECT Eesnimi || ' ' || Perenimi FROM TAB_Tootaja"))));
    EXPECT_EQ(dlg.Proxy().rowCount(), wextest::DemoTestSize);
    wextest::saveWindowShot(&dlg, QStringLiteral("DemoTootajateRegister"));
}

}  // namespace
