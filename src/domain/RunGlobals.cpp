#include "domain/RunGlobals.h"

#include "domain/BOSysOpt.h"
#include "domain/cEVDateServ.h"

Ref<IBOSysOptions> SysOptions;
Ref<IWorkTimeCalendar> WorkTimeCalendar;
