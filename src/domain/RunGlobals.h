#pragma once
// The run-wide objects of the logged-in run, filled by the program at login and read everywhere afterwards.
// Declared with their interfaces only: include the interface's own header to use one.

#include "opf/RefCounted.h"

#include "opf/uAppUtils.h"

class IBOSysOptions;
class IBOSysUser;
class IBOTooLiik;
class ISystemUser;
class IWorkTimeCalendar;

// The system settings (the data manager's settings object, ID 1); set at login right after the user is
// found and before the working-time calendar is made.
extern Ref<IBOSysOptions> SysOptions;
// The settings for a call; EBOError "Süsteemi seaded puuduvad ..." while none is set.
IBOSysOptions& sysOptions();

// The working-time calendar (a TDBEVTooajaDateServise), made once after a successful login.
extern Ref<IWorkTimeCalendar> WorkTimeCalendar;
// The calendar for a call; EBOError "Tööaja kalender puudub ..." while none is set.
IWorkTimeCalendar& workTimeCalendar();

// The logged-in system user; none before login (and when the login name matched no user or several).
extern Ref<ISystemUser> CurrentSysUser;
// The logged-in user's preferences; none before login.
extern Ref<IBOSysUser> SysSetup;
// Whether personal codes may be seen and changed: false while nobody is logged in.
bool naebIsikukoodi();
// The time format of time texts: the user's, tsTime while nobody is logged in.
TTimeStrKind tooajaFormaat();

// The activity type of lateness (the stored type 6), set at login; when none is set the stored one is read
// and kept.
extern Ref<IBOTooLiik> LatenessActivityKind;
IBOTooLiik* latenessActivityKind();
