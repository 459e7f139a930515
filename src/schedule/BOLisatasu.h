#pragma once
// Extra pays: an amount of one extra-pay kind, optionally charged to a unit or a project, stored per contract
// and date; and the month collections of a contract with their sums by day, kind, unit and project.
//
// These sums feed pay and the payroll export: a change here comes with a test.

#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "opf/BOBaseImp.h"
#include "opf/BOList.h"
#include "opf/uAppUtils.h"
#include "schedule/KirjutisteMarkmed.h"


// What a selection of extra pays adds up to.
struct TLisatasuSummad {
    Currency Summa;
    qint32 Minuteid = 0;

    friend bool operator==(const TLisatasuSummad&, const TLisatasuSummad&) = default;
};

// An amount of one extra-pay kind; the typical days and the contracts keep their own kinds of it.
class IBaseLisatasuItem : public virtual IBOBase {
    WEX_INTERFACE(IBaseLisatasuItem, "{B432E5A5-F688-4E3E-8954-E0C3D40F30AB}")
public:
    virtual Ref<IBOLisatasu> GetLisatasu() = 0;
    virtual void SetLisatasu(IBOLisatasu* value) = 0;
    virtual Currency GetSumma() = 0;
    virtual void SetSumma(const Currency& value) = 0;
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual void SetProjekt(IBOProjekt* value) = 0;
    // None: the amount goes to the contract's own unit.
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual int GetMinuteid() = 0;
    virtual void SetMinuteid(int value) = 0;
    // Whether the amount belongs to the object: a kind, a unit or a project (by ID; none matches ID 0).
    virtual bool Matches(IBOBase* bo) = 0;
};

// The extra pay of a contract version on a date.
class IBOLisatasuItm : public virtual IBaseLisatasuItem {
    WEX_INTERFACE(IBOLisatasuItm, "{21DBC50A-E118-4FC5-BEA1-000000000013}")
public:
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
    virtual TDateTime GetKuupaev() = 0;
    virtual void SetKuupaev(TDateTime value) = 0;
};

// The extra pays of one contract in one month. Built once; a holder that needs fresh rows makes a new one.
class ILepinguKuuLisatasud : public virtual RefCounted {
    WEX_INTERFACE(ILepinguKuuLisatasud, "{1E1B114B-26E2-4310-AD8B-A6931ADD16F9}")
public:
    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual Currency GetSumma() = 0;
    virtual int GetCount() = 0;
    virtual Ref<IBOLisatasuItm> GetItem(int index) = 0;
    // Each item's unit, or its contract's unit when it has none; each unit once.
    virtual Ref<IBOList> GetAllyksused() = 0;
    virtual Ref<IBOList> GetProjektid() = 0;
    virtual TDateArray GetKuupaevad() = 0;
    // The items of the date (the empty date: of every day) that every filter object matches.
    virtual Currency GetFiltriSumma(const TIBOArray& filtrid, TDateTime kuupaev) = 0;
    virtual void GetFiltriSummad(const TIBOArray& filtrid, TDateTime kuupaev, TLisatasuSummad& summad) = 0;
    virtual Ref<IBOList> GetPaevaLisatasud(int paev) = 0;
    // With a stored project: the day's items on it; with any other stored object 0; else the whole day.
    virtual Currency PaevaSumma(IBOBase* filterBO, TDateTime kuupaev) = 0;
    virtual Ref<IBOList> GetTasuliigid() = 0;
    virtual Currency LisatasuSumma(IBOLisatasu* lisatasu) = 0;
    // The filter is a unit or a project (none: no filter); an item without a unit counts for its contract's.
    virtual Currency LisatasuSumma(IBOLisatasu* lisatasu, IBOBase* filterBO) = 0;
    virtual void LisatasuSummad(IBOLisatasu* lisatasu, IBOBase* filterBO, TLisatasuSummad& summad) = 0;
};

class TBaseLisatasuItem : public TBOBase, public virtual IBaseLisatasuItem {
    WEX_BO_CLASS(TBaseLisatasuItem)
public:
    // The largest amount either way (99,999,999.99): a million such amounts still sum without overflow.
    static constexpr Currency MaxSumma = Currency::fromRaw(999999999900LL);

    QString Description() override;
    bool IsValid(IBOErrorList* errors) override;
    // Copies the amount, not the contract and date, without marking this object changed.
    void Assign(IBOBase* source) override;

    WEX_REF_FIELD(IBOAllyksus, Allyksus, m_allyksus)
    WEX_REF_FIELD(IBOProjekt, Projekt, m_projekt)
    WEX_REF_FIELD(IBOLisatasu, Lisatasu, m_lisatasu)
    WEX_FIELD(Currency, Summa, m_summa, SetProp)
    WEX_FIELD(int, Minuteid, m_minuteid, SetProp)
    bool Matches(IBOBase* bo) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }
    // The amount within MaxSumma either way.
    void validateSumma(IBOErrorList* errors);

private:
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOProjekt> m_projekt;
    Ref<IBOLisatasu> m_lisatasu;
    Currency m_summa;
    int m_minuteid = 0;
};

class TBOLisatasuItm : public TBaseLisatasuItem, public virtual IBOLisatasuItm {
    WEX_BO_CLASS(TBOLisatasuItm)
public:
    QUuid GetBOGUID() override { return IBOLisatasuItm::iid(); }
    QString BOName() override { return QStringLiteral("Lisatasu summa"); }
    bool IsValid(IBOErrorList* errors) override;
    // A contract matches by ID; other objects as for any amount.
    bool Matches(IBOBase* bo) override;

    WEX_REF_FIELD(IBOTooleping, Tooleping, m_tooleping)
    WEX_FIELD(TDateTime, Kuupaev, m_kuupaev, SetDateProp)

protected:
    void DoSetEmpty() override;

private:
    Ref<IBOTooleping> m_tooleping;
    TDateTime m_kuupaev = EmptyDate;
};

// A read-only collection of amounts with the sums every holder shares.
class TBaseLisatasudeList : public virtual RefCounted {
public:
    virtual QUuid GetBOGUID() = 0;
    virtual Ref<IBaseLisatasuItem> GetBaseItem(int index) = 0;
    virtual int GetCount() = 0;
    // Of the kind (none: every kind), restricted to a unit or a project when one is given.
    virtual Currency LisatasuSumma(IBOLisatasu* lisatasu, IBOBase* filterBO);
    virtual void LisatasuSummad(IBOLisatasu* lisatasu, IBOBase* filterBO, TLisatasuSummad& summad);

    Currency GetSumma();
    Currency LisatasuSumma(IBOLisatasu* lisatasu);
    // Each item's unit, or for a contract extra pay without one its contract's unit; each unit once.
    Ref<IBOList> GetAllyksused();
    Ref<IBOList> GetProjektid();
    Ref<IBOList> GetTasuliigid();

protected:
    // Whether the amount counts for the filter (already checked to be none, a unit or a project).
    virtual bool FiltriLiigiga(IBaseLisatasuItem* item, IBOBase* filterBO);
    // Raises "Tundmatu filtri liik: <name>" for an object that is neither a unit nor a project.
    static void KontrolliFiltrit(IBOBase* filterBO);

private:
    template <class F>
    void ForSelected(IBOLisatasu* lisatasu, IBOBase* filterBO, F&& add);
};

// The extra pays of one contract in one month.
class TBaseLepinguKuuLisatasud : public TBaseLisatasudeList, public virtual ILepinguKuuLisatasud {
public:
    QUuid GetBOGUID() override { return IBOLisatasuItm::iid(); }
    Ref<IBaseLisatasuItem> GetBaseItem(int index) override { return Ref<IBaseLisatasuItem>(GetItem(index).get()); }
    int GetCount() override { return m_items->GetCount(); }
    Ref<IBOLisatasuItm> GetItem(int index) override { return m_items->itemAs<IBOLisatasuItm>(index); }

    quint16 GetAasta() override { return m_aasta; }
    quint16 GetKuu() override { return m_kuu; }
    Ref<IBOTooleping> GetTooleping() override { return m_tooleping; }
    Currency GetSumma() override { return TBaseLisatasudeList::GetSumma(); }
    Ref<IBOList> GetAllyksused() override { return TBaseLisatasudeList::GetAllyksused(); }
    Ref<IBOList> GetProjektid() override { return TBaseLisatasudeList::GetProjektid(); }
    TDateArray GetKuupaevad() override;
    Currency GetFiltriSumma(const TIBOArray& filtrid, TDateTime kuupaev) override;
    void GetFiltriSummad(const TIBOArray& filtrid, TDateTime kuupaev, TLisatasuSummad& summad) override;
    Ref<IBOList> GetPaevaLisatasud(int paev) override;
    Currency PaevaSumma(IBOBase* filterBO, TDateTime kuupaev) override;
    Ref<IBOList> GetTasuliigid() override { return TBaseLisatasudeList::GetTasuliigid(); }
    Currency LisatasuSumma(IBOLisatasu* lisatasu) override { return TBaseLisatasudeList::LisatasuSumma(lisatasu); }
    Currency LisatasuSumma(IBOLisatasu* lisatasu, IBOBase* filterBO) override
    {
        return TBaseLisatasudeList::LisatasuSumma(lisatasu, filterBO);
    }
    void LisatasuSummad(IBOLisatasu* lisatasu, IBOBase* filterBO, TLisatasuSummad& summad) override
    {
        TBaseLisatasudeList::LisatasuSummad(lisatasu, filterBO, summad);
    }

protected:
    TBaseLepinguKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu);
    // An item without a unit counts for its contract's unit; one charged elsewhere does not.
    bool FiltriLiigiga(IBaseLisatasuItem* item, IBOBase* filterBO) override;

    Ref<IEditableBOList> m_items;

private:
    template <class F>
    void ForFiltered(const TIBOArray& filtrid, TDateTime kuupaev, F&& add);

    Ref<IBOTooleping> m_tooleping;
    quint16 m_aasta;
    quint16 m_kuu;
};

// One contract version's extra pays of a month, read in one statement with what they refer to.
class TLepingureaKuuLisatasud : public TBaseLepinguKuuLisatasud {
public:
    TLepingureaKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu);
    // The month of items already read, in their order (a set load).
    TLepingureaKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu, const std::vector<Ref<IBOBase>>& items);
    // The month's filter: the version and its dates, "([Tooleping] = 12)AND([Kuupaev] BETWEEN ...)".
    static QString KuuFilter(IBOTooleping* tooleping, quint16 aasta, quint16 kuu);
    // The running transactions taken before these extra pays were read (as a month schedule keeps them, over
    // the version and the month's days with the week before and the next month's first day); null when not
    // known.
    void SeaMarkmed(KirjutisteTeadmine markmed) { m_markmed = std::move(markmed); }
    const KirjutisteMarkmed* Markmed() const { return m_markmed.get(); }

private:
    KirjutisteTeadmine m_markmed;
};

// Reads the month's extra pays of every stored version of the list in a fixed number of statements and
// hands each version its month (GetKuuLisatasud then reads nothing).
void LaeKuuLisatasud(IBOList* lepingud, quint16 aasta, quint16 kuu);
// The same for every month from the first to the last, in the same statements; each version keeps them all.
void LaeKuudeLisatasud(IBOList* lepingud, quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu);

// A contract's extra pays of a month over every version valid in it, version by version.
class TToolepinguKuuLisatasud : public TBaseLepinguKuuLisatasud {
public:
    TToolepinguKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu);
};
