#include "domain/RunGlobals.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BORegistrid.h"
#include "domain/cEVDateServ.h"
#include "opf/uBOUtils.h"

Ref<IBOSysOptions> SysOptions;
Ref<IWorkTimeCalendar> WorkTimeCalendar;
Ref<ISystemUser> CurrentSysUser;
Ref<IBOSysUser> SysSetup;
Ref<IBOTooLiik> LatenessActivityKind;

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

bool naebIsikukoodi()
{
    return CurrentSysUser && CurrentSysUser->GetNaebIsikukoodi();
}

TTimeStrKind tooajaFormaat()
{
    return SysSetup ? SysSetup->GetTooajaFormaat() : tsTime;
}

IBOTooLiik* latenessActivityKind()
{
    if (!LatenessActivityKind)
        LatenessActivityKind = supports<IBOTooLiik>(LoadBOByID(IBOTooLiik::iid(), tlkHilinemine));
    return LatenessActivityKind;
}
