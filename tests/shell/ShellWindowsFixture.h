#pragma once
// The shell windows' suites: the demo organisation, a user logged in by name with the user's stored
// preferences, and the help pages asked for.

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/base/MsgDlg.h"
#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

namespace wextest {

class ShellWindowsTest : public DemoWindowsTest {
public:
    static void TearDownTestSuite()
    {
        CurrentSysUser.reset();
        SysSetup.reset();
        DemoWindowsTest::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        m_oldHelp = SetHelpHandler([this](int context) { helpAsked << context; });
    }
    void TearDown() override
    {
        SetHelpHandler(std::move(m_oldHelp));
        if (SysSetup)
            SysSetup->Refresh();
        SysOptions->Refresh();
        CurrentSysUser.reset();
        SysSetup.reset();
        // The next test starts as the suite did.
        if (dataManager().GetDBConnection()->GetUserName() != QStringLiteral("SYSDBA"))
            dataManager().Login(QStringLiteral("SYSDBA"), QString(), QString());
    }

    static TBOID userID(const QString& name)
    {
        return scalar(QStringLiteral("SELECT UID FROM SYS_WEX_Users WHERE UserName = '%1'").arg(name)).toInt();
    }
    // The login as the program makes it: the data manager's connection as that user, the user and the
    // user's stored preferences.
    static void logInAs(const QString& name)
    {
        ASSERT_TRUE(dataManager().Login(name, QString(), QString())) << qPrintable(name);
        CurrentSysUser = OPFService->Get<ISystemUser>(userID(name));
        ASSERT_TRUE(CurrentSysUser) << qPrintable(name);
        SysSetup = CurrentSysUser->GetSysSetup();
        SysSetup->Refresh();
        SysOptions->Refresh();
        // The database administrator keeps no preferences of its own: under the English switch it is English too.
        applyWindowLanguage();
    }
    // One stored preference of the user (empty when it has no row).
    static QString pref(const QString& user, const QString& name)
    {
        return scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamUsr WHERE UserID = %1 AND Name = '%2'").arg(userID(user)).arg(name));
    }
    static void setPref(const QString& user, const QString& name, const QString& value)
    {
        exec(QStringLiteral("DELETE FROM SYS_ParamUsr WHERE UserID = %1 AND Name = '%2'").arg(userID(user)).arg(name));
        exec(QStringLiteral("INSERT INTO SYS_ParamUsr(UID, UserID, Name, ParVal) VALUES(GEN_ID(GEN_SYS_ParamUsr,1), %1, '%2', '%3')")
                 .arg(userID(user))
                 .arg(name, value));
    }
    static QString sysParam(const QString& name)
    {
        return scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = '%1'").arg(name));
    }
    static void setSysParam(const QString& name, const QString& value)
    {
        exec(QStringLiteral("DELETE FROM SYS_ParamSys WHERE Name = '%1'").arg(name));
        exec(QStringLiteral("INSERT INTO SYS_ParamSys(UID, Name, ParVal) VALUES(GEN_ID(GEN_SYS_ParamSys,1), '%1', '%2')").arg(name, value));
    }
    static QStringList allSysParams() { return rows(QStringLiteral("SELECT Name, ParVal FROM SYS_ParamSys ORDER BY Name")); }
    static QStringList allPrefs(const QString& user)
    {
        return rows(QStringLiteral("SELECT Name, ParVal FROM SYS_ParamUsr WHERE UserID = %1 ORDER BY Name").arg(userID(user)));
    }

    QList<int> helpAsked;

private:
    THelpHandler m_oldHelp;
};

}  // namespace wextest
