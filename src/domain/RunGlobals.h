#pragma once
// The run-wide objects of the logged-in run, filled by the program at login and read everywhere afterwards.
// Declared with their interfaces only: include the interface's own header to use one.

#include "opf/RefCounted.h"

#include "opf/uAppUtils.h"

class IBOSysOptions;
class IBOSysUser;
class IBOTooLiik;
class IBOVahetus;
class IBOVahetuseLiik;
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
// The logged-in user's preferences, or those of new preferences while nobody is logged in.
IBOSysUser& sysSetup();
// Whether personal codes may be seen and changed: false while nobody is logged in.
bool naebIsikukoodi();
// Whether the data manager's login is DOROROZO (whatever the case of its letters): the administrator who
// changes the system settings and the database structure.
bool CurrentUserIsDOROROZO();
// The time format of time texts: the user's, tsTime while nobody is logged in.
TTimeStrKind tooajaFormaat();

// The well-known records the rules name, set at login; when one is not set the stored one is read and kept.
// The activity type of lateness (the stored type 6).
extern Ref<IBOTooLiik> LatenessActivityKind;
IBOTooLiik* latenessActivityKind();
// The shift kind of a working day (kind 1).
extern Ref<IBOVahetuseLiik> WorkDayKind;
IBOVahetuseLiik* workDayKind();
// The shift kind of a work shift (kind 7).
extern Ref<IBOVahetuseLiik> WorkShiftKind;
IBOVahetuseLiik* workShiftKind();
// The system shift of downtime (shift 14).
extern Ref<IBOVahetus> DowntimeShift;
IBOVahetus* downtimeShift();
// The default activity type (type 8).
extern Ref<IBOTooLiik> DefaultActivityKind;
IBOTooLiik* defaultActivityKind();
// Releases the well-known records (at logout, or before another database is used).
void releaseWellKnownRecords();
