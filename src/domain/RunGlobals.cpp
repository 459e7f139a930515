#include "domain/RunGlobals.h"

#include "domain/BOSysOpt.h"
#include "domain/cEVDateServ.h"

Ref<IBOSysOptions> SysOptions;
Ref<IWorkTimeCalendar> WorkTimeCalendar;

IBOSysOptions& sysOptions()
{
    if (!SysOptions)
        throw EBOError(QStringLiteral("Süsteemi seaded puuduvad (SysOptions ei ole määratud)!"));
    return *SysOptions;
}

IWorkTimeCalendar& workTimeCalendar()
{
    if (!WorkTimeCalendar)
        throw EBOError(QStringLiteral("Tööaja kalender puudub (WorkTimeCalendar ei ole määratud)!"));
    return *WorkTimeCalendar;
}
