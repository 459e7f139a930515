#pragma once
// System users and roles: the login of the database server with the role granted to it, the units and
// departments it may work with, its stored contract filter and its rights flags.

#include "domain/BOSysUserIntf.h"
#include "opf/BOBaseImp.h"
#include "schedule/BOFilterTL.h"

#include <QStringList>

// Value names of TLigipaasuKlass, indexed by its value.
const QStringList& LigipaasuKlassNimed();

class TSystemRole : public TBORegister, public virtual ISystemRole {
    WEX_BO_CLASS(TSystemRole)
public:
    QUuid GetBOGUID() override { return ISystemRole::iid(); }
    QString BOName() override { return QStringLiteral("Süsteemi roll"); }
    WEX_FIELD(QString, SysName, m_sysName, SetStrProp)
    // The register's rules, and the database role's name must be one GRANT can take.
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;

private:
    QString m_sysName;
};

class TSystemUser : public TBOBase, public virtual ISystemUser {
    WEX_BO_CLASS(TSystemUser)
public:
    // The built-in logins.
    static constexpr TBOID SysdbaID = 1;
    static constexpr TBOID DororozoID = 2;
    // The role whose users alone can be denied schedule changes, and the role that uses no input routines.
    static constexpr TBOID SisestajaRollID = 5;
    static constexpr TBOID VaatlejaRollID = 2;
    // The refusal of a login name that another user has, whatever the case of its letters.
    static QString KasutajanimiKasutusel(const QString& name)
    {
        return QStringLiteral("Kasutajanimi \"%1\" on juba kasutusel!").arg(name);
    }

    QUuid GetBOGUID() override { return ISystemUser::iid(); }
    QString BOName() override { return QStringLiteral("Süsteemi kasutaja"); }
    // "<first name> <last name> (<login>)"
    QString Description() override;

    Ref<ISystemRole> GetRoll() override;
    // A new role marks the user changed: a save grants it (and takes the old one away).
    void SetRoll(ISystemRole* value) override { SetRefProp(m_roll, value); }
    QString GetUserName() override;
    void SetUserName(const QString& value) override;
    WEX_BO_FIELD_PAIR(QString, PassWord, m_password, SetStrProp, override)
    WEX_FIELD(QString, Eesnimi, m_eesnimi, SetStrProp)
    WEX_FIELD(QString, Perenimi, m_perenimi, SetStrProp)
    WEX_FIELD(TLigipaasuKlass, LPKAllyksused, m_lpkAllyksused, SetProp)
    WEX_FIELD(TLigipaasuKlass, LPKOsakonnad, m_lpkOsakonnad, SetProp)
    Ref<IBOList> GetAllyksused() override;
    void SetAllyksused(IBOList* value) override;
    Ref<IBOList> GetOsakonnad() override;
    void SetOsakonnad(IBOList* value) override;
    Ref<IBOList> GetUsrYksused() override;
    Ref<IBOList> GetUsrOkonnad() override;
    Ref<IBOList> GetAruanded() override;
    Ref<IBOList> GetRutiinid() override;
    Ref<IBOSysUser> GetSysSetup() override;
    WEX_FIELD(bool, Export, m_export, SetProp)
    WEX_FIELD(bool, Import, m_import, SetProp)
    WEX_FIELD(bool, LisatasuNagemine, m_lisatasuNagemine, SetProp)
    bool GetLisatasuMaaramine() override;
    void SetLisatasuMaaramine(bool value) override { SetProp(m_lisatasuMaaramine, value); }
    WEX_FIELD(bool, GrPlaaniKinnitamine, m_grPlaaniKinnitamine, SetProp)
    bool GetGrMuutmine() override;
    void SetGrMuutmine(bool value) override;
    WEX_FIELD(bool, NaebIsikukoodi, m_naebIsikukoodi, SetProp)
    bool IsSYSDBA() override { return id() == SysdbaID; }
    bool IsDOROROZO() override { return id() == DororozoID; }
    Ref<IBOList> GetFiltrid(bool common, bool own) override;
    Ref<IBOToolepinguteFilter> GetTLFilter() override;
    bool VoibNahaToolepingut(IBOTooleping* leping, quint16 aasta, quint16 kuu) override;
    void RemoveNonMatchingItems(IBOList* list, quint16 aasta, quint16 kuu) override;
    bool LubabToolepingut(IBOTooleping* leping) override;
    bool VoibNahaAllyksust(IBOAllyksus* yksus) override;
    bool VoibNahaOsakonda(IBOOsakond* osakond) override;
    bool VoibNahaFiltrit(IBOBase* filter) override;
    bool NaebKoikiToolepinguid() override;

    // The stored contract filter's stream (column TLFDef); setting it marks the user changed.
    QByteArray GetTLFDef();
    void SetTLFDef(const QByteArray& value);
    // The access classes as their ordinals; values outside 0..3 are ignored, and nothing is marked changed.
    int GetLPKAYksOrd();
    void SetLPKAYksOrd(int value);
    int GetLPKOsakOrd();
    void SetLPKOsakOrd(int value);

    // The built-in logins see and may do everything; then the ordinary save.
    void Save() override;
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    // Units or departments: the type, its access table's column and its own table.
    struct AccessKind;
    static const AccessKind& units();
    static const AccessKind& departments();
    // The user's access rows of one kind joined to their table, ordered by name.
    Ref<IBOList> grantedRows(const AccessKind& kind);
    // Visible units or departments: all of them, the granted ones of a user not stored yet, else the rows.
    Ref<IBOList> visible(Ref<IBOList>& cache, TLigipaasuKlass access, Ref<IBOList>& granted, const AccessKind& kind);
    Ref<IBOList> grantedList(Ref<IBOList>& granted, const AccessKind& kind);
    // Always marks the user changed; the visible lists stay.
    void setGranted(Ref<IBOList>& granted, IBOList* value);
    // Whether the access classes let the user see the contract (the contract filter aside).
    bool accessAllows(IBOTooleping* leping);
    // Whether the user's role is the viewer's.
    bool onVaatleja();

    QString m_userName;
    QString m_password;
    QString m_eesnimi;
    QString m_perenimi;
    Ref<IBOToolepinguteFilter> m_tlFilter;
    Ref<ISystemRole> m_roll;
    Ref<IBOList> m_allyksused;
    Ref<IBOList> m_osakonnad;
    Ref<IBOList> m_usrYksused;
    Ref<IBOList> m_usrOsakonnad;
    Ref<IBOList> m_rutiinid;
    TLigipaasuKlass m_lpkAllyksused = lpkNone;
    TLigipaasuKlass m_lpkOsakonnad = lpkNone;
    bool m_export = false;
    bool m_import = false;
    bool m_grMuutmine = true;
    bool m_lisatasuNagemine = true;
    bool m_lisatasuMaaramine = false;
    bool m_grPlaaniKinnitamine = false;
    bool m_naebIsikukoodi = true;
};

// Removes every stored preference of the user (its SYS_ParamUsr rows); they return to their defaults at the
// user's next login.
void KustutaKasutajaSeaded(ISystemUser* user);
