#pragma once
// The run-wide objects of the logged-in run, filled by the program at login and read everywhere afterwards.
// Declared with their interfaces only: include the interface's own header to use one.

#include "opf/RefCounted.h"

class IBOSysOptions;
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
