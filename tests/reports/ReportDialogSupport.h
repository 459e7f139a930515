#pragma once
// Shared pieces of the report dialog tests on the demo organisation.

#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "opf/cBOList.h"
#include "schedule/BOSystemUser.h"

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
