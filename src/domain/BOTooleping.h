#pragma once
// Employees and their contracts. A contract is a chain of versions, each with its own period; a new
// version from some date on ends the one it follows the day before.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/IScheduleOwner.h"
#include "domain/TypGrView.h"
#include "domain/IToolepinguGraafikud.h"

#include <functional>
#include <vector>

class ILepinguKuuLisatasud;
class IToolepingud;
class IYHPSummad;
class IBOVahetus;

class IBOTooline : public virtual IBOBase {
    WEX_INTERFACE(IBOTooline, "{21DBC50A-E118-4FC5-BEA1-000000000001}")
public:
    virtual QString GetEesnimi() = 0;
    virtual void SetEesnimi(const QString& value) = 0;
    virtual QString GetPerenimi() = 0;
    virtual void SetPerenimi(const QString& value) = 0;
    virtual QString GetExternID() = 0;
    virtual void SetExternID(const QString& value) = 0;
    // Empty (and not loaded) for a user without the right to see personal codes.
    virtual QString GetIsikukood() = 0;
    // Ignored for a user without the right to change personal codes.
    virtual void SetIsikukood(const QString& value) = 0;
    // Every contract version of the employee; built on first call and kept.
    virtual Ref<IToolepingud> GetToolepingud() = 0;
    virtual QString GetTaisNimi() = 0;
    // No schedule item of the employee starts in [alates, kuni) or runs at alates; repeated-in-day shifts
    // do not count.
    virtual bool GetOnVaba(TDateTime alates, TDateTime kuni) = 0;
};

// The fields in which two contract versions differ (IsDifferent).
enum TLepinguErinevus : quint32 {
    leTooline = 0x1,
    leAllyksus = 0x2,
    leOsakond = 0x4,
    leAmet = 0x8,
    leAlates = 0x10,
    leKuni = 0x20,
    leKoormus = 0x40,
    leTariif = 0x80,
    leOsalKoef = 0x100,
    leYleHPeriood = 0x200,
    leYleHPerAlgKuu = 0x400,
    leParool = 0x800,
    leNormpaevaH = 0x1000,
    leNormHLiik = 0x2000,
    leProjekt = 0x4000,
    leTooHMeetod = 0x8000,
    leLepinguNr = 0x10000,
};
using TLepinguErinevused = quint32;

class IBOTooleping : public virtual IBOBase {
    WEX_INTERFACE(IBOTooleping, "{21DBC50A-E118-4FC5-BEA1-00000000000D}")
public:
    virtual Ref<IBOAllyksus> GetAllyksys() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual Ref<IBOOsakond> GetOsakond() = 0;
    virtual void SetOsakond(IBOOsakond* value) = 0;
    virtual Ref<IBOAmet> GetAmet() = 0;
    virtual void SetAmet(IBOAmet* value) = 0;
    virtual Currency GetKoormus() = 0;
    virtual void SetKoormus(const Currency& value) = 0;
    virtual TDateTime GetAlates() = 0;
    virtual void SetAlates(TDateTime value) = 0;
    virtual TDateTime GetKuni() = 0;
    virtual void SetKuni(TDateTime value) = 0;
    virtual Ref<IBOTooline> GetTooline() = 0;
    // Only while the version is new or being loaded; a stored version keeps its employee.
    virtual void SetTooline(IBOTooline* value) = 0;
    virtual Currency GetTariif() = 0;
    virtual void SetTariif(const Currency& value) = 0;
    virtual QString GetParool() = 0;
    virtual void SetParool(const QString& value) = 0;
    virtual Currency GetOsalKoef() = 0;
    virtual void SetOsalKoef(const Currency& value) = 0;
    virtual int GetYleHPeriood() = 0;
    virtual void SetYleHPeriood(int value) = 0;
    virtual quint16 GetYleHPerAlgKuu() = 0;
    virtual void SetYleHPerAlgKuu(quint16 value) = 0;
    virtual int GetNormpaevaH() = 0;
    virtual void SetNormpaevaH(int value) = 0;
    virtual TNormtundideLiik GetNormHLiik() = 0;
    virtual void SetNormHLiik(TNormtundideLiik value) = 0;
    // The attributes of this version; created on first call and kept.
    virtual Ref<ITunnusteList> GetTunnused() = 0;
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual void SetProjekt(IBOProjekt* value) = 0;
    virtual Ref<IBOTooHMeetod> GetTooHMeetod() = 0;
    virtual void SetTooHMeetod(IBOTooHMeetod* value) = 0;
    virtual QString GetLepinguNr() = 0;
    virtual void SetLepinguNr(const QString& value) = 0;
    virtual Ref<IBOTooleping> GetEelmineVersioon() = 0;
    virtual void SetEelmineVersioon(IBOTooleping* value) = 0;
    // Found in the employee's contract list; none without an employee.
    virtual Ref<IBOTooleping> GetJargmineVersioon() = 0;
    // The version's own extra pays of the month; the months of the last set load and the month last asked
    // for besides them are kept.
    virtual Ref<ILepinguKuuLisatasud> GetKuuLisatasud(quint16 aasta, quint16 kuu) = 0;
    virtual bool LepingKehtib(TDateTime kuupaev) = 0;
    virtual bool LepingKehtib(quint16 aasta, quint16 kuu) = 0;
    virtual bool LepingKehtib(TDateTime alates, TDateTime kuni) = 0;
    // The version of this chain valid on the date, or none (also in a gap between versions).
    virtual Ref<IBOTooleping> GetKehtivLeping(TDateTime kuupaev) = 0;
    virtual bool GetOnSamaLepinguMuudatused(IBOTooleping* other) = 0;
    // Versions in the whole chain, this one included.
    virtual int VersioonideArv() = 0;
    virtual TDateTime GetLepingAlates() = 0;
    virtual TDateTime GetLepingKuni() = 0;
    virtual bool IsDifferent(IBOTooleping* other, TLepinguErinevused& bits) = 0;

    // The month schedule of the version; one object per month, shared by every caller.
    virtual Ref<IKuuGraafikTooleping> GetGraafik(quint16 aasta, quint16 kuu) = 0;
    virtual qint32 GetPaeviHaige(quint16 aasta, quint16 kuu) = 0;
    virtual qint32 GetPaeviPuhkusel(quint16 aasta, quint16 kuu) = 0;
    virtual qint32 GetPaeviTool(quint16 aasta, quint16 kuu) = 0;
    // The number of the month's items with that shift.
    virtual qint32 GetPaeviVahetuses(quint16 aasta, quint16 kuu, IBOVahetus* vahetus) = 0;
    // Day kinds 0 and 2 count the minutes that fall inside the calendar day of every item touching it;
    // the others the whole work minutes of the items dated on the day.
    virtual qint32 GetPaevaTootunnid(quint8 paevaLiik, IBOBase* filter, TDateTime kuupaev) = 0;
    // The overtime-period sums of the period that holds the date; kept until reset.
    virtual Ref<IYHPSummad> GetYHPSummad(TDateTime kuupaev) = 0;
    virtual void ResetYHPSummad(TDateTime kuupaev) = 0;
    // Whether the version has a schedule item dated in [alates, kuni]; an empty bound is open.
    virtual bool GetGraafikOlemas(TDateTime alates, TDateTime kuni) = 0;
    virtual void KustutaKuuGraafik(quint16 aasta, quint16 kuu) = 0;
    // Stores the norm of a month of a fixed-month contract and reloads the version.
    virtual void SetKuuNormtunnid(quint16 aasta, quint16 kuu, qint32 minutid) = 0;
};

// A contract's kept overtime-period sums, as the contract's month schedules reach them.
class IToolepinguYHPSummad : public virtual RefCounted {
    WEX_INTERFACE(IToolepinguYHPSummad, "{7C011C97-9513-4225-A74A-B57A0429CFDF}")
public:
    // The sums of the period that contains the date.
    virtual Ref<IYHPSummad> GetYHPSummad(TDateTime kuupaev) = 0;
    // Drops the kept sums of the period that contains the date.
    virtual void ResetYHPSummad(TDateTime kuupaev) = 0;
};

// All contract versions of one employee: open-ended first, then by end date descending and start date.
class IToolepingud : public virtual RefCounted {
    WEX_INTERFACE(IToolepingud, "{41CF4CD9-8D24-46D5-896B-3082D9D3F4B4}")
public:
    virtual int GetCount() = 0;
    virtual Ref<IBOTooleping> GetLeping(int index) = 0;
    virtual Ref<IBOList> GetKehtivadLepingud(quint16 aasta, quint16 kuu) = 0;
    // The versions without a next version: the current version of each contract.
    virtual Ref<IBOList> GetViimasedVersioonid() = 0;
    virtual bool Refresh() = 0;
};

// The contract versions of the stored employees that have not read theirs yet (with uuesti: of every one, in place
// of what it read before), in a fixed number of statements whatever their number: each one's GetToolepingud then
// holds them (an employee without versions an empty list).
void LaeToolisteToolepingud(const std::vector<Ref<IBOTooline>>& toolised, bool uuesti = false);

// --- ending a contract

// The schedule items of the version dated after the day.
int GraafikuItemeidPeale(IBOTooleping* leping, TDateTime kuupaev);
// Why the version cannot end on the day (a day before its start), or empty.
QString LepinguLopuViga(IBOTooleping* leping, TDateTime kuupaev);
// Ends the version (the newest of its contract) on the day, in one transaction: its schedule items dated
// after the day are deleted and the day becomes its end. A day before its start, or items to delete in
// locked months, refuse it (EBOValidateError with the reason) and nothing changes. The version, its month
// schedules and those of its unit and department are read again afterwards.
void LopetaTooleping(IBOTooleping* leping, TDateTime kuupaev);

class TBOTooline : public TBOBase, public virtual IBOTooline {
    WEX_BO_CLASS(TBOTooline)
public:
    QUuid GetBOGUID() override { return IBOTooline::iid(); }
    QString BOName() override { return QStringLiteral("Töötaja"); }
    QString Description() override;
    // "Isikukood" shows only to a user who may see personal codes.
    QString PropAsText(const QString& propName, const QString& format = QString()) override;
    bool IsValid(IBOErrorList* errors) override;
    // The same rules with the stored-duplicate checks answered by kordub (property, value): whether another
    // stored employee holds the value, compared without regard to case as the database compares. An import
    // that holds every stored employee answers them without a statement per row.
    bool KontrolliAndmed(IBOErrorList* errors, const std::function<bool(const QString&, const QString&)>& kordub);

    // Names and the payroll code are compared exactly and kept as given.
    WEX_FIELD(QString, Eesnimi, m_eesnimi, SetProp)
    WEX_FIELD(QString, Perenimi, m_perenimi, SetProp)
    WEX_FIELD(QString, ExternID, m_externID, SetProp)
    QString GetIsikukood() override;
    void SetIsikukood(const QString& value) override;
    Ref<IToolepingud> GetToolepingud() override;
    QString GetTaisNimi() override;
    bool GetOnVaba(TDateTime alates, TDateTime kuni) override;

    // The stored code whatever the user's rights: published as "Isikukood" for the mapper and filters.
    QString GetOPFIsikukood()
    {
        BeforeGetProperty();
        return m_isikukood;
    }
    void SetOPFIsikukood(const QString& value) { SetProp(m_isikukood, value); }
    // The versions read for many employees at once (LaeToolisteToolepingud), kept in place of a list of its own.
    void SetLoetudToolepingud(IToolepingud* lepingud) { m_toolepingud = lepingud; }
    bool OnToolepingudLoetud() const { return m_toolepingud != nullptr; }

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }
    void DoRefresh() override;

private:
    QString m_eesnimi;
    QString m_perenimi;
    QString m_isikukood;
    QString m_externID;
    Ref<IToolepingud> m_toolepingud;
};

class TBOTooleping : public TBOBase,
                     public virtual IBOTooleping,
                     public virtual IToolepinguYHPSummad,
                     public TScheduleOwnerMarks {
    WEX_BO_CLASS(TBOTooleping)
public:
    QUuid GetBOGUID() override { return IBOTooleping::iid(); }
    QString BOName() override { return QStringLiteral("Tööleping"); }
    QString Description() override;
    QString PropAsText(const QString& propName, const QString& format = QString()) override;
    bool IsValid(IBOErrorList* errors) override;
    void Clone(IBOBase* source) override;

    Ref<IBOAllyksus> GetAllyksys() override;
    void SetAllyksus(IBOAllyksus* value) override { SetRefProp(m_allyksus, value); }
    WEX_REF_FIELD(IBOOsakond, Osakond, m_osakond)
    WEX_REF_FIELD(IBOAmet, Amet, m_amet)
    WEX_FIELD(Currency, Koormus, m_koormus, SetProp)
    WEX_FIELD(TDateTime, Alates, m_alates, SetDateProp)
    WEX_FIELD(TDateTime, Kuni, m_kuni, SetDateProp)
    Ref<IBOTooline> GetTooline() override;
    void SetTooline(IBOTooline* value) override;
    WEX_FIELD(Currency, Tariif, m_tariif, SetProp)
    WEX_FIELD(QString, Parool, m_parool, SetStrProp)
    WEX_FIELD(Currency, OsalKoef, m_osalKoef, SetProp)
    WEX_FIELD(int, YleHPeriood, m_yleHPeriood, SetProp)
    WEX_FIELD(quint16, YleHPerAlgKuu, m_yleHPerAlgKuu, SetProp)
    WEX_FIELD(int, NormpaevaH, m_normpaevaH, SetProp)
    WEX_FIELD(TNormtundideLiik, NormHLiik, m_normHLiik, SetProp)
    Ref<ITunnusteList> GetTunnused() override;
    WEX_REF_FIELD(IBOProjekt, Projekt, m_projekt)
    WEX_REF_FIELD(IBOTooHMeetod, TooHMeetod, m_tooHMeetod)
    WEX_FIELD(QString, LepinguNr, m_lepinguNr, SetStrProp)
    WEX_REF_FIELD(IBOTooleping, EelmineVersioon, m_eelmineVersioon)
    Ref<IBOTooleping> GetJargmineVersioon() override;
    Ref<ILepinguKuuLisatasud> GetKuuLisatasud(quint16 aasta, quint16 kuu) override;
    // The months from the first to the last stay held (a set load over a range reads them all).
    void HoiaKuud(quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu)
    {
        graafikud().HoiaKuud(algAasta, algKuu, loppAasta, loppKuu);
    }
    // Forgets the month schedules and period sums read so far (a reload found that another workstation
    // changed the contract's items); the contract's own row and extra pays stay.
    void UnustaGraafikud() { unustaGraafikud(); }
    // Forgets one month schedule and its period's sums (a reload found that another workstation changed the
    // month); the contract's other months stay.
    void UnustaKuu(quint16 aasta, quint16 kuu)
    {
        if (m_graafikud)
            m_graafikud->UnustaKuu(aasta, kuu);
    }
    // The month schedules the contract holds now, with empty slots among them (none made: none).
    const std::vector<Ref<IKuuGraafikTooleping>>& HoitudGraafikud() const;
    // Months read for many versions at once, kept in place of those held.
    void SetKuuLisatasud(std::vector<Ref<ILepinguKuuLisatasud>> kuud);
    // The month's extra pays from such a read; null when not held so.
    Ref<ILepinguKuuLisatasud> HoitudKuuLisatasud(quint16 aasta, quint16 kuu) const;
    bool LepingKehtib(TDateTime kuupaev) override;
    bool LepingKehtib(quint16 aasta, quint16 kuu) override;
    bool LepingKehtib(TDateTime alates, TDateTime kuni) override;
    Ref<IBOTooleping> GetKehtivLeping(TDateTime kuupaev) override;
    bool GetOnSamaLepinguMuudatused(IBOTooleping* other) override;
    int VersioonideArv() override;
    TDateTime GetLepingAlates() override;
    TDateTime GetLepingKuni() override;
    bool IsDifferent(IBOTooleping* other, TLepinguErinevused& bits) override;
    // The contract's month schedule as an owner's (its GetObjektiGraafik): the same object as GetGraafik.
    Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) override;
    using TScheduleOwnerMarks::GraafikMuutus;
    void GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev) override;
    Ref<IKuuGraafikTooleping> GetGraafik(quint16 aasta, quint16 kuu) override;
    qint32 GetPaeviHaige(quint16 aasta, quint16 kuu) override;
    qint32 GetPaeviPuhkusel(quint16 aasta, quint16 kuu) override;
    qint32 GetPaeviTool(quint16 aasta, quint16 kuu) override;
    qint32 GetPaeviVahetuses(quint16 aasta, quint16 kuu, IBOVahetus* vahetus) override;
    qint32 GetPaevaTootunnid(quint8 paevaLiik, IBOBase* filter, TDateTime kuupaev) override;
    Ref<IYHPSummad> GetYHPSummad(TDateTime kuupaev) override;
    void ResetYHPSummad(TDateTime kuupaev) override;
    bool GetGraafikOlemas(TDateTime alates, TDateTime kuni) override;
    void KustutaKuuGraafik(quint16 aasta, quint16 kuu) override;
    void SetKuuNormtunnid(quint16 aasta, quint16 kuu, qint32 minutid) override;

    // The norm-hour kind as its ordinal, for the mapper: neither loads nor marks changed.
    int GetOPFNHLiik() { return m_normHLiik; }
    void SetOPFNHLiik(int value) { m_normHLiik = static_cast<TNormtundideLiik>(value); }

protected:
    ~TBOTooleping() override;
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }
    void DoRefresh() override;

private:
    IToolepinguGraafikud& graafikud();
    // Drops the month schedules and period sums (the next call builds a new window).
    void unustaGraafikud();

    Ref<IBOTooline> m_tooline;
    Ref<IBOAmet> m_amet;
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOOsakond> m_osakond;
    Ref<IBOProjekt> m_projekt;
    Ref<IBOTooHMeetod> m_tooHMeetod;
    Ref<IBOTooleping> m_eelmineVersioon;
    Ref<ITunnusteList> m_tunnused;
    std::vector<Ref<ILepinguKuuLisatasud>> m_kuuLisatasud;  // from a set load
    Ref<ILepinguKuuLisatasud> m_lisatasudVaru;  // a month asked for outside them
    Ref<IToolepinguGraafikud> m_graafikud;
    QString m_parool;
    QString m_lepinguNr;
    Currency m_koormus;
    Currency m_tariif;
    Currency m_osalKoef;
    TDateTime m_alates = EmptyDate;
    TDateTime m_kuni = EmptyDate;
    int m_yleHPeriood = 0;
    int m_normpaevaH = -1;
    quint16 m_yleHPerAlgKuu = 1;
    TNormtundideLiik m_normHLiik = nhlGraafik;
};

class TToolepingud : public TBaseBOList, public virtual IToolepingud {
public:
    // The employee's versions, loaded now (none for an employee not stored yet).
    static Ref<TToolepingud> create(IBOTooline* tooline);
    // The employee's versions read with others' (in the list's order), kept with the texts that read them
    // alone, so that Refresh reads the same rows.
    static Ref<TToolepingud> create(IBOTooline* tooline, const std::vector<Ref<IBOBase>>& versioonid);

    int GetCount() override { return TBaseBOList::GetCount(); }
    Ref<IBOTooleping> GetLeping(int index) override;
    Ref<IBOList> GetKehtivadLepingud(quint16 aasta, quint16 kuu) override;
    Ref<IBOList> GetViimasedVersioonid() override;
    bool Refresh() override { return TBaseBOList::Refresh(); }

private:
    TToolepingud();
};


