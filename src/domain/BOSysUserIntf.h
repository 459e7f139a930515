#pragma once
// What the rest of the domain reads of the logged-in system user and of that user's preferences. The
// classes behind them belong to the user administration; these are the interfaces they implement.

#include "opf/BOBase.h"
#include "opf/uAppUtils.h"

// A system user of the program (SYS_WEX_Users).
class ISystemUser : public virtual IBOBase {
    WEX_INTERFACE(ISystemUser, "{21DBC50A-E118-4FC5-BEA1-100000000008}")
public:
    // Whether the user may see and change employees' personal identification codes.
    virtual bool GetNaebIsikukoodi() = 0;
};

// The preferences of one user (SYS_ParamUsr).
class IBOSysUser : public virtual IBOBase {
    WEX_INTERFACE(IBOSysUser, "{21DBC50A-E118-4FC5-BEA1-100000000001}")
public:
    // How times are written in texts.
    virtual TTimeStrKind GetTooajaFormaat() = 0;
};
