#pragma once
// What the rest of the program reads of the system users, their roles and the logged-in user's
// preferences. The user class lives with the schedule engine (it holds the user's contract filter, saved
// view filters and input routines); the preferences class is BOSysUser.h.

#include "opf/BOBase.h"
#include "opf/BOList.h"
#include "opf/uAppUtils.h"

class IBOTooleping;

// A system user's access to organisational units or to departments (stored as its ordinal).
enum TLigipaasuKlass : quint8 { lpkNone = 0, lpkList = 1, lpkListEx = 2, lpkAll = 3 };

// A named database role (SYS_Rollid); granting it to a login makes the login a member.
class ISystemRole : public virtual IBORegister {
    WEX_INTERFACE(ISystemRole, "{21DBC50A-E118-4FC5-BEA1-100000000009}")
public:
    virtual QString GetSysName() = 0;
    virtual void SetSysName(const QString& value) = 0;
};

class IBOSysUser;

// A system user of the program (SYS_WEX_Users): a server login with one role, the units and departments
// it may work with and its rights flags.
class ISystemUser : public virtual IBOBase {
    WEX_INTERFACE(ISystemUser, "{21DBC50A-E118-4FC5-BEA1-100000000008}")
public:
    // The role granted to the login in the database; none when it has none or several.
    virtual Ref<ISystemRole> GetRoll() = 0;
    virtual void SetRoll(ISystemRole* value) = 0;
    virtual QString GetUserName() = 0;
    // Only while the object loads or is new: a stored login keeps its name.
    virtual void SetUserName(const QString& value) = 0;
    virtual QString GetPassWord() = 0;
    virtual void SetPassWord(const QString& value) = 0;
    virtual QString GetEesnimi() = 0;
    virtual QString GetPerenimi() = 0;
    virtual void SetEesnimi(const QString& value) = 0;
    virtual void SetPerenimi(const QString& value) = 0;
    virtual TLigipaasuKlass GetLPKAllyksused() = 0;
    virtual void SetLPKAllyksused(TLigipaasuKlass value) = 0;
    virtual TLigipaasuKlass GetLPKOsakonnad() = 0;
    virtual void SetLPKOsakonnad(TLigipaasuKlass value) = 0;
    // The units the user may see (all of them with lpkAll); cached.
    virtual Ref<IBOList> GetAllyksused() = 0;
    // The units granted to the user, written to its access rows on save.
    virtual void SetAllyksused(IBOList* value) = 0;
    virtual Ref<IBOList> GetOsakonnad() = 0;
    virtual void SetOsakonnad(IBOList* value) = 0;
    // The granted lists as set (none until set).
    virtual Ref<IBOList> GetUsrYksused() = 0;
    virtual Ref<IBOList> GetUsrOkonnad() = 0;
    // The report definitions of the user's role (a new list on every call).
    virtual Ref<IBOList> GetAruanded() = 0;
    // The input routines the user may use; cached.
    virtual Ref<IBOList> GetRutiinid() = 0;
    // The user's preferences: the data manager's object with the user's ID.
    virtual Ref<IBOSysUser> GetSysSetup() = 0;
    virtual void SetExport(bool value) = 0;
    virtual bool GetExport() = 0;
    virtual bool GetImport() = 0;
    virtual void SetImport(bool value) = 0;
    virtual bool GetLisatasuNagemine() = 0;
    virtual void SetLisatasuNagemine(bool value) = 0;
    // True only when extra pays may also be seen.
    virtual bool GetLisatasuMaaramine() = 0;
    virtual void SetLisatasuMaaramine(bool value) = 0;
    virtual bool GetGrPlaaniKinnitamine() = 0;
    virtual void SetGrPlaaniKinnitamine(bool value) = 0;
    virtual bool GetGrMuutmine() = 0;
    // Only a user of role 5 or without a role can be denied schedule changes.
    virtual void SetGrMuutmine(bool value) = 0;
    // Whether the user may see and change employees' personal identification codes.
    virtual bool GetNaebIsikukoodi() = 0;
    virtual void SetNaebIsikukoodi(bool value) = 0;
    virtual bool IsSYSDBA() = 0;
    virtual bool IsDOROROZO() = 0;
    // The saved view filters for all users (common) and/or the user's own; none when neither is asked.
    virtual Ref<IBOList> GetFiltrid(bool common, bool own) = 0;
};

// The preferences of one user (SYS_ParamUsr).
class IBOSysUser : public virtual IBOBase {
    WEX_INTERFACE(IBOSysUser, "{21DBC50A-E118-4FC5-BEA1-100000000001}")
public:
    // How times are written in texts.
    virtual TTimeStrKind GetTooajaFormaat() = 0;
};
