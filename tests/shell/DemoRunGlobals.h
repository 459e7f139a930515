#pragma once
// The run's settings, working-time calendar and user over the published data manager, for the suites that
// read the demo organisation's months, and their release at the suite's end.

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOSystemUser.h"

namespace wextest {

inline void publishDemoRunGlobals()
{
    SysOptions = OPFService->Get<IBOSysOptions>(1);
    WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::SysdbaID);
}

inline void releaseDemoRunGlobals()
{
    CurrentSysUser.reset();
    WorkTimeCalendar.reset();
    SysOptions.reset();
    LatenessActivityKind.reset();
}

}  // namespace wextest
