/*
 * Holds the run-wide objects and decides what a reader gets when one is not set. The settings and
 * the calendar throw, the preferences fall back to default values, and the well-known records are
 * loaded by ID through wellKnown and kept.
 */
#include "domain/RunGlobals.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/BORegistrid.h"
#include "domain/BOVahetus.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"

Ref<IBOSysOptions> SysOptions;
Ref<IWorkTimeCalendar> WorkTimeCalendar;
Ref<ISystemUser> CurrentSysUser;
Ref<IBOSysUser> SysSetup;
Ref<IBOTooLiik> LatenessActivityKind;
Ref<IBOVahetuseLiik> WorkDayKind;
Ref<IBOVahetuseLiik> WorkShiftKind;
Ref<IBOVahetus> DowntimeShift;
Ref<IBOTooLiik> DefaultActivityKind;

namespace {

// The global, read from the database and kept the first time it is asked for while not set.
template <class I>
I* wellKnown(Ref<I>& global, TBOID id)
{
    // When the load gives nothing that supports I, the global stays empty, so the caller gets null
    // and the next call reads again. The pointer returned is borrowed from the global: hold a Ref
    // to use it past releaseWellKnownRecords.
    if (!global)
        global = supports<I>(LoadBOByID(I::iid(), id));
    return global;
}

}  // namespace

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

IBOSysUser& sysSetup()
{
    if (SysSetup)
        return *SysSetup;
    // Made on first need and shared by later calls while SysSetup is empty; it is never stored in
    // SysSetup.
    static const Ref<IBOSysUser> vaikimisi(newBO<TBOSysUser>().get());
    return *vaikimisi;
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
    return wellKnown(LatenessActivityKind, tlkHilinemine);
}

IBOVahetuseLiik* workDayKind()
{
    return wellKnown(WorkDayKind, vhlToopaev);
}

IBOVahetuseLiik* workShiftKind()
{
    return wellKnown(WorkShiftKind, vhlToovahetus);
}

IBOVahetus* downtimeShift()
{
    return wellKnown(DowntimeShift, TooluusiVahetusID);
}

IBOTooLiik* defaultActivityKind()
{
    return wellKnown(DefaultActivityKind, tlkVaikimisi);
}

void releaseWellKnownRecords()
{
    // Dropping the Refs makes the next getter call load again, from the database connected by
    // then.
    LatenessActivityKind.reset();
    WorkDayKind.reset();
    WorkShiftKind.reset();
    DowntimeShift.reset();
    DefaultActivityKind.reset();
}

bool CurrentUserIsDOROROZO()
{
    // Without the internal service or a connection the answer is false.
    auto* internal = supports<IOPFInternalService>(OPFService.get());
    IDBConnection* connection = internal ? internal->GetDBConnection() : nullptr;
    return connection && connection->GetUserName().compare(QStringLiteral("DOROROZO"), Qt::CaseInsensitive) == 0;
}
