#pragma once
// What the rest of the program reads of the system users, their roles and the logged-in user's
// preferences. The user class lives with the schedule engine (it holds the user's contract filter, saved
// view filters and input routines); the preferences class is BOSysUser.h.

#include "opf/BOBase.h"
#include "domain/TypGrView.h"
#include "opf/BOList.h"
#include "opf/uAppUtils.h"

class IBOAllyksus;
class IBOOsakond;
class IBOTooleping;
class IBOToolepinguteFilter;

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
    // The user's contract filter (its stream is the stored TLFDef); made empty on first use.
    virtual Ref<IBOToolepinguteFilter> GetTLFilter() = 0;
    // The saved view filters for all users (common) and/or the user's own; none when neither is asked.
    virtual Ref<IBOList> GetFiltrid(bool common, bool own) = 0;
    // Whether the user may see the contract version in the month: its units or departments must allow it,
    // and the contract filter must pass it.
    virtual bool VoibNahaToolepingut(IBOTooleping* leping, quint16 aasta, quint16 kuu) = 0;
    // Deletes from a contract list what the user may not see in the month.
    virtual void RemoveNonMatchingItems(IBOList* list, quint16 aasta, quint16 kuu) = 0;
    // Whether the units and departments let the user see the contract version, whatever the month (the
    // contract filter aside).
    virtual bool LubabToolepingut(IBOTooleping* leping) = 0;
    // Whether the user may see the unit: an access class of all, or the unit listed for the user.
    virtual bool VoibNahaAllyksust(IBOAllyksus* yksus) = 0;
    // Whether the user may see the department; none stands for the contracts without a department, which
    // the class lpkListEx lets the user see.
    virtual bool VoibNahaOsakonda(IBOOsakond* osakond) = 0;
    // Whether the user may see the saved view filter: one for all users, or the user's own.
    virtual bool VoibNahaFiltrit(IBOBase* filter) = 0;
    // Whether the user sees every contract: an access class of all and no contract filter.
    virtual bool NaebKoikiToolepinguid() = 0;
};

class TGraafikuFont;

// How the schedule cell's popup menu offers shifts.
enum TGrContextMenuVahItmKind : quint8 { vmkDlg = 0, vmkTime = 1, vmkMRU = 2, vmkHide = 3 };

// The preferences of one user (SYS_ParamUsr). Colours are Windows colour values ($00BBGGRR).
class IBOSysUser : public virtual IBOBase {
    WEX_INTERFACE(IBOSysUser, "{21DBC50A-E118-4FC5-BEA1-100000000001}")
public:
    // How times are written in texts.
    virtual TTimeStrKind GetTooajaFormaat() = 0;
    virtual void SetTooajaFormaat(TTimeStrKind value) = 0;
    virtual QString GetTooliseNimeFormaat() = 0;
    virtual void SetTooliseNimeFormaat(const QString& value) = 0;
    virtual qint32 GetNegNumColor() = 0;
    virtual void SetNegNumColor(qint32 value) = 0;
    virtual qint32 GetPosNumColor() = 0;
    virtual void SetPosNumColor(qint32 value) = 0;
    virtual bool GetConfirmExitApp() = 0;
    virtual void SetConfirmExitApp(bool value) = 0;
    virtual qint32 GetDayNVColor() = 0;
    virtual qint32 GetDayPEColor() = 0;
    virtual qint32 GetDayPyColor() = 0;
    virtual qint32 GetBkgNVColor() = 0;
    virtual void SetBkgNVColor(qint32 value) = 0;
    virtual void SetDayNVColor(qint32 value) = 0;
    virtual void SetDayPEColor(qint32 value) = 0;
    virtual void SetDayPyColor(qint32 value) = 0;
    virtual QString GetViewProjekt() = 0;
    virtual QString GetViewTeam() = 0;
    virtual QString GetViewYksus() = 0;
    virtual QString GetViewOsakond() = 0;
    virtual void SetViewOsakond(const QString& value) = 0;
    virtual void SetViewProjekt(const QString& value) = 0;
    virtual void SetViewTeam(const QString& value) = 0;
    virtual void SetViewYksus(const QString& value) = 0;
    virtual QString GetViewTooline() = 0;
    virtual void SetViewTooline(const QString& value) = 0;
    virtual QString GetViewFilter() = 0;
    virtual void SetViewFilter(const QString& value) = 0;
    virtual QString GetCurrentView() = 0;
    virtual void SetCurrentView(const QString& value) = 0;
    virtual QString GetFldOtsiTooline() = 0;
    virtual void SetFldOtsiTooline(const QString& value) = 0;
    // Contract sums and shift columns of the details panel.
    virtual TLepinguSummaItms GetDetTLSumItems() = 0;
    virtual void SetDetTLSumItems(const TLepinguSummaItms& value) = 0;
    virtual TColumnsVahetus GetDetTPaevItems() = 0;
    virtual void SetDetTPaevItems(const TColumnsVahetus& value) = 0;
    virtual bool GetTBarAllowMonthChange() = 0;
    virtual void SetTBarAllowMonthChange(bool value) = 0;
    virtual bool GetTBarChangeMonthBtns() = 0;
    virtual void SetTBarChangeMonthBtns(bool value) = 0;
    virtual bool GetTBarSelectMonthBtn() = 0;
    virtual void SetTBarSelectMonthBtn(bool value) = 0;
    // The schedule grid's font, made on first use; a change made to it marks the preferences changed.
    virtual TGraafikuFont& GetGraafikuFont() = 0;
    virtual void SetGraafikuFont(const QString& name, int size) = 0;
    virtual TGrContextMenuVahItmKind GetGrPopMVahetused() = 0;
    virtual void SetGrPopMVahetused(TGrContextMenuVahItmKind value) = 0;
    virtual bool GetGrPopMAllInOne() = 0;
    virtual void SetGrPopMAllInOne(bool value) = 0;
    virtual bool GetTBarFilterLabels() = 0;
    virtual void SetTBarFilterLabels(bool value) = 0;
    virtual bool GetTBarToolisteRegister() = 0;
    virtual void SetTBarToolisteRegister(bool value) = 0;
    virtual QString GetVK_Eraldaja() = 0;
    virtual QString GetVK_Prefix() = 0;
    virtual QString GetVK_Sufix() = 0;
    virtual void SetVK_Eraldaja(const QString& value) = 0;
    virtual void SetVK_Prefix(const QString& value) = 0;
    virtual void SetVK_Sufix(const QString& value) = 0;
    virtual QString GetGrItmSeparator() = 0;
    virtual void SetGrItmSeparator(const QString& value) = 0;
    virtual TIntegerArray GetTegevusDlgTabOrd() = 0;
    virtual void SetTegevusDlgTabOrd(const TIntegerArray& value) = 0;
    virtual bool GetVahLoppAlgusePaeval() = 0;
    virtual void SetVahLoppAlgusePaeval(bool value) = 0;
    virtual TUILanguage GetUILanguage() = 0;
    virtual void SetUILanguage(TUILanguage value) = 0;
    virtual bool GetGrINSERTTyyppaev() = 0;
    virtual void SetGrINSERTTyyppaev(bool value) = 0;
    // Columns of the contract search and of an employee's contract list.
    virtual TColumnsTootaja GetFindTLColumns() = 0;
    virtual void SetFindTLColumns(const TColumnsTootaja& value) = 0;
    virtual TColumnsTootaja GetTootLepCols() = 0;
    virtual void SetTootLepCols(const TColumnsTootaja& value) = 0;
};
