#pragma once
// Typical days: a named template of one working day (a shift with its activities, each with analytics codes,
// and a list of extra pays) that the month schedule copies into a contract's day.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "opf/cBOList.h"
#include "schedule/BOLisatasu.h"
#include "schedule/cBaseTegevuseKestus.h"
#include "schedule/cVahetusTegevustega.h"

class ITyyppaevaLisatasud;

class IBOTyypPaev : public virtual IVahetusToodega, public virtual IBORegister {
    WEX_INTERFACE(IBOTyypPaev, "{21DBC50A-E118-4FC5-BEA1-00000000000F}")
public:
    virtual quint16 GetTooajaMinuteid() = 0;
    // Made on first use; empty for an unsaved day.
    virtual Ref<ITyyppaevaLisatasud> GetLisatasud() = 0;
};

class IBOTyypPaevaTegevus : public virtual IBOTegevuseKestus {
    WEX_INTERFACE(IBOTyypPaevaTegevus, "{21DBC50A-E118-4FC5-BEA1-000000000010}")
public:
    virtual Ref<IAnalyytikaList> GetAnalyytika() = 0;
};

class IBOTyypPTooAnalyytika : public virtual IBOAnalListItm {
    WEX_INTERFACE(IBOTyypPTooAnalyytika, "{21DBC50A-E118-4FC5-BEA1-000000000022}")
public:
    virtual Ref<IBOTyypPaevaTegevus> GetTegevus() = 0;
    virtual void SetTegevus(IBOTyypPaevaTegevus* value) = 0;
};

class IBOTyyppaevaLisatasu : public virtual IBaseLisatasuItem {
    WEX_INTERFACE(IBOTyyppaevaLisatasu, "{21DBC50A-E118-4FC5-BEA1-000000000030}")
public:
    virtual Ref<IBOTyypPaev> GetTyypPaev() = 0;
    virtual void SetTyypPaev(IBOTyypPaev* value) = 0;
};

class ITyyppaevaLisatasud : public virtual IBOList, public virtual IChildBOList {
    WEX_INTERFACE(ITyyppaevaLisatasud, "{C39A24AB-D1E1-41C3-B0E8-DEBCA18FDA5B}")
};

class TBOTyypPaev : public TVahetusTegevustega, public virtual IBOTyypPaev {
    WEX_BO_CLASS(TBOTyypPaev)
public:
    QUuid GetBOGUID() override { return IBOTyypPaev::iid(); }
    QString BOName() override { return QStringLiteral("Tüüppäev"); }
    QString Description() override { return GetName(); }

    WEX_FIELD(QString, Name, m_name, SetProp)
    Ref<ITegevusteList> GetTegevused() override;
    Ref<ITyyppaevaLisatasud> GetLisatasud() override;
    quint16 GetTooajaMinuteid() override { return TVahetusTegevustega::GetTooajaMinuteid(); }
    // The shift's types without those that make no sense in a template (4, 3, 6, 10).
    Ref<IBOList> LubatudTooliigid() override;

    bool IsValid(IBOErrorList* errors) override;
    // The shift and activities, and from a named source the name.
    void Clone(IBOBase* source) override;

protected:
    void DoSetEmpty() override;

private:
    QString m_name;
    Ref<ITyyppaevaLisatasud> m_lisatasud;
};

class TBOTyypPaevaTegevus : public TBaseTegevuseKestus, public virtual IBOTyypPaevaTegevus, public virtual IAnalyticsOwner {
    WEX_BO_CLASS(TBOTyypPaevaTegevus)
public:
    QUuid GetBOGUID() override { return IBOTyypPaevaTegevus::iid(); }
    QString BOName() override { return QStringLiteral("Tüüppäeva tegevus"); }
    // "<type> alates hh:nn kuni hh:nn"; without a type the default text.
    QString Description() override;

    Ref<IBOTyypPaev> GetTyypPaev() { return supports<IBOTyypPaev>(GetOwner()); }
    void SetTyypPaev(IBOTyypPaev* value) { SetOwner(value); }
    Ref<IAnalyytikaList> GetAnalyytika() override;
    Ref<IAnalyytikaList> GetAnalyytika_IAO() override { return GetAnalyytika(); }

    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoRefresh() override;
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    Ref<IAnalyytikaList> m_analyytika;
};

class TBOTyypPTooAnalyytika : public TBOAnalListItm, public virtual IBOTyypPTooAnalyytika {
    WEX_BO_CLASS(TBOTyypPTooAnalyytika)
public:
    QUuid GetBOGUID() override { return IBOTyypPTooAnalyytika::iid(); }
    QString BOName() override { return QStringLiteral("Tüüppäeva töö analüütika"); }
    Ref<IBOTyypPaevaTegevus> GetTegevus() override { return supports<IBOTyypPaevaTegevus>(GetOwner()); }
    void SetTegevus(IBOTyypPaevaTegevus* value) override { SetOwner(value); }
};

class TBOTyyppaevaLisatasu : public TBaseLisatasuItem, public virtual IBOTyyppaevaLisatasu {
    WEX_BO_CLASS(TBOTyyppaevaLisatasu)
public:
    QUuid GetBOGUID() override { return IBOTyyppaevaLisatasu::iid(); }
    QString BOName() override { return QStringLiteral("Tüüppäeva lisatasu"); }
    WEX_REF_FIELD(IBOTyypPaev, TyypPaev, m_tyypPaev)
    bool IsValid(IBOErrorList* errors) override;
    // A typical day by its ID (an extra pay of no day matches an unsaved day); others as for any amount.
    bool Matches(IBOBase* bo) override;

protected:
    void DoSetEmpty() override;

private:
    TOwnerRef<IBOTyypPaev> m_tyypPaev;  // the typical day holds its extra pays
};

// The activities of one typical day, in start order.
class TTyypPaevaTegevused : public TBaseTegevusteList {
public:
    // Loads the stored activities of a stored day.
    explicit TTyypPaevaTegevused(TBOBase* paev);
    // A new activity owned by the day (not added).
    Ref<IBOTegevuseKestus> LooUusTegevuseObj() override;
};

// The extra pays of one typical day; changes mark the day, removed stored ones wait for its save.
class TTyyppaevaLisatasud : public TBaseChildList, public TBaseLisatasudeList, public virtual ITyyppaevaLisatasud {
public:
    explicit TTyyppaevaLisatasud(TBOBase* paev);
    QUuid GetBOGUID() override { return TBaseChildList::GetBOGUID(); }
    int GetCount() override { return TBaseChildList::GetCount(); }
    Ref<IBaseLisatasuItem> GetBaseItem(int index) override { return itemAs<IBaseLisatasuItem>(index); }
};
