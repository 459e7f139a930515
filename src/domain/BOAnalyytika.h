#pragma once
// Analytics codes attached to work: the link record between an owner and a code, the editable code list
// every owner keeps, and the analytics groups (named sets of codes the hour analytics sum by).

#include "domain/BORegistrid.h"
#include "opf/BOBaseImp.h"
#include "opf/cBOList.h"

// One attachment of a code to an owner; every owner kind has its own link type and table.
class IBOAnalListItm : public virtual IBOBase {
    WEX_INTERFACE(IBOAnalListItm, "{2ED87D66-C35A-458E-B659-9602485232F8}")
public:
    virtual Ref<IBOAnalyytikakood> GetAnalKood() = 0;
    virtual void SetAnalKood(IBOAnalyytikakood* value) = 0;
    virtual Ref<IBOBase> GetOwner() = 0;
    virtual void SetOwner(IBOBase* value) = 0;
};

class IBOAnalGruppListItm : public virtual IBOAnalListItm {
    WEX_INTERFACE(IBOAnalGruppListItm, "{21DBC50A-E118-4FC5-BEA1-000000000021}")
};

// The codes of one owner, held as link items.
class IAnalyytikaList : public virtual RefCounted {
    WEX_INTERFACE(IAnalyytikaList, "{AE75DB56-33C8-4429-AE70-6BCC457E9296}")
public:
    virtual int GetCount() = 0;
    virtual Ref<IBOBase> GetItem(int index) = 0;
    virtual Ref<IBOAnalyytikakood> GetKoodid(int index) = 0;
    // The stored link items removed since the owner was saved; nil while none was removed.
    virtual Ref<IBOList> GetKustutatudItemid() = 0;
    virtual bool OnNimekirjas(IBOAnalyytikakood* kood) = 0;
    virtual void KustutaKood(IBOAnalyytikakood* kood) = 0;
    // EBOError "See kood on juba nimekirjas!" when the code is there already.
    virtual void LisaKood(IBOAnalyytikakood* kood) = 0;
    // Adds the codes of the other list that this one lacks, in that list's order.
    virtual void LisaKoodid(IAnalyytikaList* koodid) = 0;
};

// Anything whose codes the activity editors show and change.
class IAnalyticsOwner : public virtual RefCounted {
    WEX_INTERFACE(IAnalyticsOwner, "{34DD95A8-C851-414E-ABEF-259755B58963}")
public:
    // Named apart from the owners' own GetAnalyytika, which return their own list interface.
    virtual Ref<IAnalyytikaList> GetAnalyytika_IAO() = 0;
};

class IBOAnalGrupp : public virtual IBORegister {
    WEX_INTERFACE(IBOAnalGrupp, "{21DBC50A-E118-4FC5-BEA1-000000000020}")
public:
    virtual Ref<IAnalyytikaList> GetAnalyytikad() = 0;
};

// Base of every link type; each subclass gives its type GUID and name.
class TBOAnalListItm : public TBOBase, public virtual IBOAnalListItm {
    WEX_BO_CLASS(TBOAnalListItm)
public:
    Ref<IBOAnalyytikakood> GetAnalKood() override;
    void SetAnalKood(IBOAnalyytikakood* value) override;
    Ref<IBOBase> GetOwner() override;
    void SetOwner(IBOBase* value) override;

    // The code's name; empty without a code.
    QString Description() override;
    // The owner and the code must both be stored objects.
    bool IsValid(IBOErrorList* errors) override;

    // The link leaves its owner's list for good: forget the owner without marking a change.
    void DetachOwner() { m_owner.reset(); }

protected:
    void DoSetEmpty() override;
    void DoValidate() override;

private:
    TOwnerRef<IBOBase> m_owner;  // the owner holds the list that holds this item
    Ref<IBOAnalyytikakood> m_analKood;
};

class TBOAnalGruppListItm : public TBOAnalListItm, public virtual IBOAnalGruppListItm {
    WEX_BO_CLASS(TBOAnalGruppListItm)
public:
    QUuid GetBOGUID() override { return IBOAnalGruppListItm::iid(); }
    QString BOName() override { return QStringLiteral("Analüütikagrupi liige"); }
};

// The editable code list of one owner; removed stored links wait in a list of their own until the
// owner's save deletes their rows.
class TBaseAnalyytikaList : public TBaseBOList, public TOwnedList, public virtual IAnalyytikaList {
public:
    TBaseAnalyytikaList(TBOBase* owner, const QUuid& itemType);

    int GetCount() override { return TBaseBOList::GetCount(); }
    Ref<IBOBase> GetItem(int index) override { return TBaseBOList::GetItem(index); }
    Ref<IBOAnalyytikakood> GetKoodid(int index) override;
    Ref<IBOList> GetKustutatudItemid() override;
    bool OnNimekirjas(IBOAnalyytikakood* kood) override;
    void KustutaKood(IBOAnalyytikakood* kood) override;
    void LisaKood(IBOAnalyytikakood* kood) override;
    void LisaKoodid(IAnalyytikaList* koodid) override;

    // Index of the last link whose code is the same object (type and ID); -1 for none or no code.
    int GetKoodiItmIdx(IBOAnalyytikakood* kood);

    // The owner's links of the type: read at once (rows whose ownerColumn is the owner's ID) for a stored
    // owner, none for a new one.
    static Ref<IAnalyytikaList> ofOwner(TBOBase* owner, const QUuid& itemType, const QString& ownerColumn);

private:
    Ref<TBaseBOList> m_kustutatud;
};

// The codes of an analytics group: its rows of TAB_AnalGrItem.
class TAnalGruppAnalyytikaList : public TBaseAnalyytikaList {
public:
    // Loads the stored codes at once when the group is stored.
    explicit TAnalGruppAnalyytikaList(TBOBase* grupp);
    // The stored links of the group as a set load of many groups read them.
    TAnalGruppAnalyytikaList(TBOBase* grupp, const std::vector<Ref<IBOBase>>& links);

private:
    static QString filterOf(TBOID grupp) { return QStringLiteral("Grupp = %1").arg(grupp); }
};

// A named set of analytics codes; it needs at least one code.
class TBOAnalGrupp : public TBORegister, public virtual IBOAnalGrupp {
    WEX_BO_CLASS(TBOAnalGrupp)
public:
    QUuid GetBOGUID() override { return IBOAnalGrupp::iid(); }
    QString BOName() override { return QStringLiteral("Analüütika grupp"); }
    // Made on first use and kept until the group is emptied or refreshed.
    Ref<IAnalyytikaList> GetAnalyytikad() override;
    // The register's checks, then at least one code in a list that has been opened.
    bool IsValid(IBOErrorList* errors) override;

    // Whether the code list has been made (opened, or given by a set load).
    bool HasAnalyytikad() const { return m_analyytikad != nullptr; }
    // The stored links of the group as its mapper read them for many groups at once: they become the
    // code list unless the group has one already. The list still counts as opened only once
    // GetAnalyytikad hands it out, as validation asks.
    void SetStoredAnalyytikad(const std::vector<Ref<IBOBase>>& links);

protected:
    void DoRefresh() override;
    void DoSetEmpty() override;

private:
    Ref<TAnalGruppAnalyytikaList> m_analyytikad;
    bool m_opened = false;  // GetAnalyytikad has handed the list out
};
