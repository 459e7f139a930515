#pragma once
// A logged-in run as the working-time calendar sees it (settings object and calendar published), and the
// date rules that holiday cases build.

#include "domain/BOPyhad.h"
#include "domain/BORegistrid.h"
#include "domain/cEVDateServ.h"
#include "support/SettingsDbTest.h"

namespace wextest {

class CalendarDbTest : public SettingsDbTest {
public:
    static void SetUpTestSuite()
    {
        SettingsDbTest::SetUpTestSuite();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    static void TearDownTestSuite()
    {
        WorkTimeCalendar.reset();
        SettingsDbTest::TearDownTestSuite();
    }
};

// A new, unsaved date rule.
inline Ref<IBOPyhaCalcAlgo> rule(TCalcAlgoLiik liik, quint16 kuu, qint32 paev, qint32 param)
{
    Ref<IBOPyhaCalcAlgo> r = newBO<TBOPyhaCalcAlgo>().get();
    r->SetLiik(liik);
    r->SetKuu(kuu);
    r->SetPaev(paev);
    r->SetParam(param);
    return r;
}

}  // namespace wextest
