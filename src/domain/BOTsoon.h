/*
 * Each business object is declared twice, as an abstract IBO interface and as the TBO class that
 * implements it. Callers work with Ref handles to the interfaces, while lists find the objects
 * through the interface's iid. Virtual inheritance lets the implementation base and the interface
 * share a single base object, so methods written in TBORegister or TBOBase also answer calls made
 * through the interface. A zone leads to its doors and activities, and these refer back to it by
 * reference properties. The WEX field macros supply the accessors that are not written out by
 * hand.
 */
#pragma once
// Work zones: areas of the workplace, the doors between them with their access-controller codes, and the
// activities that time spent in a zone gives (optionally only for the staff a filter names); plus the door-log
// import batch and a contract's time-log event. The database turns door events into schedule activities.

#include "domain/BOAnalyytika.h"
#include "domain/BOTooleping.h"

// The door interface comes before the zone interface but returns references to zones, so the name
// has to be known here.
class IBOTootsoon;

class IBOTsooniUks : public virtual IBORegister {
    // The iid is what GetBOGUID returns and what the zone's list of doors is created with, so it
    // identifies the kind of object at run time and has to stay unique and stable.
    WEX_INTERFACE(IBOTsooniUks, "{21DBC50A-E118-4FC5-BEA1-000000000025}")
public:
    virtual Ref<IBOTootsoon> GetTsoonA() = 0;
    virtual Ref<IBOTootsoon> GetTsoonB() = 0;
    // Zones and controller codes belong together by letter. Exchanging the two zones without
    // exchanging the codes reverses the direction each controller stands for.
    virtual void SetTsoonA(IBOTootsoon* value) = 0;
    virtual void SetTsoonB(IBOTootsoon* value) = 0;
    // Entry: moving from zone A into zone B.
    virtual QString GetKontrollerA() = 0;
    // Exit: moving from zone B into zone A.
    virtual QString GetKontrollerB() = 0;
    // Either code may be left empty, for a door controlled in one direction, but IsValid rejects a
    // door with neither.
    virtual void SetKontrollerA(const QString& value) = 0;
    virtual void SetKontrollerB(const QString& value) = 0;
};

// Adds no methods; it gives a zone's activities a list type and iid of their own, distinct from a
// plain IBOList.
class ITsooniTegevusteList : public virtual IBOList {
    WEX_INTERFACE(ITsooniTegevusteList, "{B83605A4-7083-4B90-A7D6-F74A8A162E71}")
};

class IBOTootsoon : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOTootsoon, "{21DBC50A-E118-4FC5-BEA1-000000000024}")
public:
    // The doors with this zone on either side, each once.
    virtual Ref<IBOList> GetUksed() = 0;
    // Queried on the first call; later calls return the same list until the zone is emptied.
    virtual Ref<ITsooniTegevusteList> GetTegevused() = 0;
};

class IBOTsooniTegevus : public virtual IBOBase {
    WEX_INTERFACE(IBOTsooniTegevus, "{21DBC50A-E118-4FC5-BEA1-000000000026}")
public:
    // Zone and activity type (Tooliik) are the two references IsValid insists on; an activity
    // without the other references is accepted.
    virtual Ref<IBOTootsoon> GetTsoon() = 0;
    virtual void SetTsoon(IBOTootsoon* value) = 0;
    virtual Ref<IBOTasuliik> GetTasuliik() = 0;
    virtual Ref<IBOTooLiik> GetTooliik() = 0;
    virtual void SetTasuliik(IBOTasuliik* value) = 0;
    virtual void SetTooliik(IBOTooLiik* value) = 0;
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual Ref<IBOOsakond> GetOsakond() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual void SetOsakond(IBOOsakond* value) = 0;
    // Kept apart from Allyksus and Osakond above: only the Filter references appear in
    // FilterDescription and take part in the rule against mixing person and group filters.
    virtual Ref<IBOAllyksus> GetFilterAllyksus() = 0;
    virtual Ref<IBOOsakond> GetFilterOsakond() = 0;
    virtual void SetFilterAllyksus(IBOAllyksus* value) = 0;
    virtual void SetFilterOsakond(IBOOsakond* value) = 0;
    virtual Ref<IBOAmet> GetFilterAmet() = 0;
    virtual void SetFilterAmet(IBOAmet* value) = 0;
    virtual Ref<IBOTooline> GetFilterTooline() = 0;
    virtual void SetFilterTooline(IBOTooline* value) = 0;
    virtual Ref<IBOTooleping> GetFilterTooleping() = 0;
    virtual void SetFilterTooleping(IBOTooleping* value) = 0;
    virtual Ref<IAnalyytikaList> GetAnalyytika() = 0;
    // Builds display text from the filter references; empty when none is set.
    virtual QString FilterDescription() = 0;
};

class IBOTsooniTegevusAnalListItm : public virtual IBOAnalListItm {
    WEX_INTERFACE(IBOTsooniTegevusAnalListItm, "{21DBC50A-E118-4FC5-BEA1-000000000027}")
public:
    // The activity is the item's owner under another name, see TBOTsooniTegevusAnalListItm.
    virtual Ref<IBOTsooniTegevus> GetTegevus() = 0;
    virtual void SetTegevus(IBOTsooniTegevus* value) = 0;
};

class IBOTsooniLogBatch : public virtual IBORegister {
    WEX_INTERFACE(IBOTsooniLogBatch, "{21DBC50A-E118-4FC5-BEA1-000000000028}")
public:
    virtual TDateTime GetLoodud() = 0;
    virtual void SetLoodud(TDateTime value) = 0;
    virtual QString GetAllikas() = 0;
    virtual void SetAllikas(const QString& value) = 0;
    virtual void RollBack() = 0;
};

class IBOTooajaLogItm : public virtual IBOBase {
    WEX_INTERFACE(IBOTooajaLogItm, "{21DBC50A-E118-4FC5-BEA1-000000000017}")
public:
    virtual TDateTime GetAjahetk() = 0;
    virtual void SetAjahetk(TDateTime value) = 0;
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
};

// Stores no door or activity data of its own beyond two cached lists; the link is held on the
// other side, in the door's TsoonA and TsoonB and the activity's Tsoon.
class TBOTootsoon : public TBORegisterExt, public virtual IBOTootsoon {
    WEX_BO_CLASS(TBOTootsoon)
public:
    QUuid GetBOGUID() override { return IBOTootsoon::iid(); }
    QString BOName() override { return QStringLiteral("Töötsoon"); }
    Ref<IBOList> GetUksed() override;
    Ref<ITsooniTegevusteList> GetTegevused() override;

protected:
    void DoSetEmpty() override;

private:
    // Null means not loaded yet, which differs from a loaded list with no entries: a zone without
    // doors is queried once, not on every call.
    Ref<IBOList> m_uksed;
    Ref<ITsooniTegevusteList> m_tegevused;
};

class TBOTsooniUks : public TBORegister, public virtual IBOTsooniUks {
    WEX_BO_CLASS(TBOTsooniUks)
public:
    QUuid GetBOGUID() override { return IBOTsooniUks::iid(); }
    QString BOName() override { return QStringLiteral("Tsooni uks"); }
    QString Description() override;
    // The second argument forms the accessor names, here GetTsoonA and SetTsoonA. The property
    // table in staticClass takes their addresses, so a rename has to be made in both places.
    WEX_REF_FIELD(IBOTootsoon, TsoonA, m_tsoonA)
    WEX_REF_FIELD(IBOTootsoon, TsoonB, m_tsoonB)
    WEX_FIELD(QString, KontrollerA, m_kontrollerA, SetStrProp)
    WEX_FIELD(QString, KontrollerB, m_kontrollerB, SetStrProp)
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;

private:
    Ref<IBOTootsoon> m_tsoonA;
    Ref<IBOTootsoon> m_tsoonB;
    QString m_kontrollerA;
    QString m_kontrollerB;
};

// Implements IAnalyticsOwner besides its own interface, so code that handles analytics can work
// with an activity without knowing its type.
class TBOTsooniTegevus : public TBOBase, public virtual IBOTsooniTegevus, public virtual IAnalyticsOwner {
    WEX_BO_CLASS(TBOTsooniTegevus)
public:
    QUuid GetBOGUID() override { return IBOTsooniTegevus::iid(); }
    QString BOName() override { return QStringLiteral("Töötsooni tegevus"); }
    WEX_REF_FIELD(IBOTootsoon, Tsoon, m_tsoon)
    WEX_REF_FIELD(IBOTasuliik, Tasuliik, m_tasuliik)
    WEX_REF_FIELD(IBOTooLiik, Tooliik, m_tooliik)
    WEX_REF_FIELD(IBOAllyksus, Allyksus, m_allyksus)
    WEX_REF_FIELD(IBOOsakond, Osakond, m_osakond)
    WEX_REF_FIELD(IBOAllyksus, FilterAllyksus, m_fAllyksus)
    WEX_REF_FIELD(IBOOsakond, FilterOsakond, m_fOsakond)
    WEX_REF_FIELD(IBOAmet, FilterAmet, m_fAmet)
    WEX_REF_FIELD(IBOTooline, FilterTooline, m_fTooline)
    WEX_REF_FIELD(IBOTooleping, FilterTooleping, m_fTooleping)
    Ref<IAnalyytikaList> GetAnalyytika() override;
    // Forwards to GetAnalyytika, so both interfaces hand out the same cached list and a change
    // made through one is seen through the other.
    Ref<IAnalyytikaList> GetAnalyytika_IAO() override { return GetAnalyytika(); }
    QString FilterDescription() override;
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;
    // Validation goes through an error list, the form in which IsValid reports, so several
    // problems can be collected together.
    void DoValidate() override { ValidateWithErrorList(); }

private:
    Ref<IBOTootsoon> m_tsoon;
    Ref<IBOTasuliik> m_tasuliik;
    Ref<IBOTooLiik> m_tooliik;
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOOsakond> m_osakond;
    // The m_f prefix marks the filter references; m_allyksus and m_fAllyksus are independent
    // values.
    Ref<IBOAllyksus> m_fAllyksus;
    Ref<IBOOsakond> m_fOsakond;
    Ref<IBOAmet> m_fAmet;
    Ref<IBOTooline> m_fTooline;
    Ref<IBOTooleping> m_fTooleping;
    Ref<IAnalyytikaList> m_analyytika;
};

// Has no field for the activity: Tegevus is read from and written to the owner inherited from
// TBOAnalListItm, so the property and the owner cannot disagree.
class TBOTsooniTegevusAnalListItm : public TBOAnalListItm, public virtual IBOTsooniTegevusAnalListItm {
    WEX_BO_CLASS(TBOTsooniTegevusAnalListItm)
public:
    QUuid GetBOGUID() override { return IBOTsooniTegevusAnalListItm::iid(); }
    QString BOName() override { return QStringLiteral("Tsooni tegevuse analüütika"); }
    Ref<IBOTsooniTegevus> GetTegevus() override { return supports<IBOTsooniTegevus>(GetOwner()); }
    void SetTegevus(IBOTsooniTegevus* value) override { SetOwner(value); }
};

class TBOTsooniLogBatch : public TBORegister, public virtual IBOTsooniLogBatch {
    WEX_BO_CLASS(TBOTsooniLogBatch)
public:
    QUuid GetBOGUID() override { return IBOTsooniLogBatch::iid(); }
    QString BOName() override { return QStringLiteral("Tsooni graafikute import"); }
    TDateTime GetLoodud() override;
    void SetLoodud(TDateTime value) override;
    WEX_FIELD(QString, Allikas, m_allikas, SetStrProp)
    // Not provided: raises and changes nothing.
    void RollBack() override;
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;

private:
    // Starts as the empty date, the same state DoSetEmpty restores, so that an unset time is
    // recognised by isEmptyDate.
    TDateTime m_loodud = EmptyDate;
    QString m_allikas;
};

// Ties one moment to one employment contract. Neither value is required by the class itself.
class TBOTooajaLogItm : public TBOBase, public virtual IBOTooajaLogItm {
    WEX_BO_CLASS(TBOTooajaLogItm)
public:
    QUuid GetBOGUID() override { return IBOTooajaLogItm::iid(); }
    QString BOName() override { return QStringLiteral("TBOTooajaLogItm"); }
    TDateTime GetAjahetk() override;
    // 0 is stored as the empty date.
    void SetAjahetk(TDateTime value) override;
    WEX_REF_FIELD(IBOTooleping, Tooleping, m_tooleping)

protected:
    void DoSetEmpty() override;
    // No rule of its own.
    void DoValidate() override {}

private:
    TDateTime m_ajahetk = EmptyDate;
    Ref<IBOTooleping> m_tooleping;
};
