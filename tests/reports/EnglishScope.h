#pragma once
// The demo's planner with English as the interface language, for the scope of a report dialog test.

#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "schedule/BOSystemUser.h"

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
