#pragma once
// Shared pieces of the report dialog tests on the demo organisation.

#include "domain/BORegistrid.h"
#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "forms/base/MainWndServices.h"
#include "opf/cBOList.h"
#include "schedule/BOSystemUser.h"

#include "FormsTestSupport.h"

#include <gtest/gtest.h>

// The demo's planner as stored, logged in with its settings: the report settings are kept under the user's ID.
inline void loginDemoPlanner()
{
    Ref<TBaseBOList> users = makeRef<TBaseBOList>(ISystemUser::iid(), false);
    users->Load(QStringLiteral("[UserName] = 'DEMO'"), {});
    ASSERT_EQ(users->GetCount(), 1);
    CurrentSysUser = supports<ISystemUser>(users->GetItem(0));
    SysSetup = CurrentSysUser->GetSysSetup();
}

// The demo's planner with English as the interface language, for the scope.
class EnglishScope {
public:
    EnglishScope()
    {
        SysSetup->SetUILanguage(uilEnglish);
        SetTypGrViewLanguage(uilEnglish);
    }
    ~EnglishScope()
    {
        SetTypGrViewLanguage(uilEstonian);
        SysSetup->Refresh();
    }
    EnglishScope(const EnglishScope&) = delete;
    EnglishScope& operator=(const EnglishScope&) = delete;
};

// A main window that answers the dialogs' presets with the tests' demo month and a unit.
class DemoMonthMainWnd : public TMainWndServices {
public:
    int GetAasta() override { return wextest::DemoTestYear; }
    int GetKuu() override { return wextest::DemoTestMonth; }
    Ref<IBOAllyksus> GetCurrentAllyksus() override { return unit; }
    Ref<IBOOsakond> GetCurrentOsakond() override { return {}; }
    Ref<IBOTeam> GetCurrentTeam() override { return {}; }
    Ref<IBOAllyksus> unit;
};

// Each test as the demo's planner, with a main window (of the demo month unless told otherwise) at the
// demo's first unit.
template <class MainWnd = DemoMonthMainWnd>
class DemoPlannerTest : public wextest::DemoWindowsTest {
protected:
    void SetUp() override
    {
        loginDemoPlanner();
        if (HasFatalFailure())
            return;
        SetMainWnd(&mainWnd);
        mainWnd.unit = OPFService->Get<IBOAllyksus>(1);
    }
    void TearDown() override
    {
        SetMainWnd(nullptr);
        SysSetup.reset();
        CurrentSysUser.reset();
    }

    MainWnd mainWnd;
};
