#pragma once
// Projects form a tree through their parent; work reaches a project through a contract that names it or an
// activity placed on it. The project tree builder gives reports the part of the tree above a set of projects.

#include "domain/BORegistrid.h"
#include "domain/cBaseKestusBO.h"
#include "domain/IScheduleOwner.h"

#include <vector>

class IBOTeam;
class IPOOSummadByFilter;

class IBOProjekt : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOProjekt, "{21DBC50A-E118-4FC5-BEA1-000000000014}")
public:
    virtual Currency GetEelarve() = 0;
    virtual void SetEelarve(const Currency& value) = 0;
    virtual TDateTime GetAlates() = 0;
    virtual TDateTime GetKuni() = 0;
    virtual void SetAlates(TDateTime value) = 0;
    virtual void SetKuni(TDateTime value) = 0;
    // The direct sub-projects by start and name; loaded on first call and kept.
    virtual Ref<IBOList> GetAlamprojektid() = 0;
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual void SetProjekt(IBOProjekt* value) = 0;
    virtual Ref<IBOProjekt> GetRootProjekt() = 0;
    virtual bool OnSamaProjektiOsa(IBOProjekt* other) = 0;
    // Whether other is an ancestor of this project.
    virtual bool OnAlamprojektiks(IBOProjekt* other) = 0;
    // The project's day, evening and night minutes of the month over the contracts that worked on it.
    virtual Ref<IPOOSummadByFilter> GetTootunnid(quint16 aasta, quint16 kuu, bool alamprojektidega) = 0;
    // The teams whose members worked on this project in the month, by name.
    virtual Ref<IBOList> GetTeamid(quint16 aasta, quint16 kuu) = 0;
    // The versions valid in the month that name the project or have an activity on it in the month
    // (with a team: only the team's members in the month).
    virtual Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOTeam* team) = 0;
    virtual Ref<IBOList> GetProjektiToolepingud(quint16 aasta, quint16 kuu) = 0;
    virtual bool OnAktiivne(TDateTime kuupaev) = 0;
};

// A node of a tree of objects: its direct children.
class IBOTreeNode : public virtual RefCounted {
    WEX_INTERFACE(IBOTreeNode, "{05F385EE-A427-4F6A-8F19-6AA622B9A223}")
public:
    virtual int GetChildCount() = 0;
    virtual Ref<IBOList> GetAlamprojektid() = 0;
};

class TBOProjekt : public TBORegisterExt,
                   public virtual IBOProjekt,
                   public virtual IBOTreeNode,
                   public virtual IOwnedBO,
                   public TScheduleOwnerMarks {
    WEX_BO_CLASS(TBOProjekt)
public:
    QUuid GetBOGUID() override { return IBOProjekt::iid(); }
    QString BOName() override { return QStringLiteral("Projekt"); }
    bool IsValid(IBOErrorList* errors) override;
    // A parent reloads its sub-projects after one of them is saved or deleted.
    void Save() override;
    void Delete() override;

    WEX_FIELD(Currency, Eelarve, m_eelarve, SetProp)
    WEX_FIELD(TDateTime, Alates, m_alates, SetDateProp)
    WEX_FIELD(TDateTime, Kuni, m_kuni, SetDateProp)
    WEX_REF_FIELD(IBOProjekt, Projekt, m_projekt)
    Ref<IBOList> GetAlamprojektid() override;
    Ref<IBOProjekt> GetRootProjekt() override;
    bool OnSamaProjektiOsa(IBOProjekt* other) override;
    bool OnAlamprojektiks(IBOProjekt* other) override;
    Ref<IPOOSummadByFilter> GetTootunnid(quint16 aasta, quint16 kuu, bool alamprojektidega) override;
    Ref<IBOList> GetTeamid(quint16 aasta, quint16 kuu) override;
    Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOTeam* team) override;
    Ref<IBOList> GetProjektiToolepingud(quint16 aasta, quint16 kuu) override;
    bool OnAktiivne(TDateTime kuupaev) override;
    Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) override;
    int GetChildCount() override { return GetAlamprojektid()->GetCount(); }
    // The parent project; an owner that is not a project sets none.
    Ref<IBOBase> GetOwner() override { return Ref<IBOBase>(GetProjekt().get()); }
    void SetOwner(IBOBase* value) override { SetProjekt(supports<IBOProjekt>(value)); }

    void DropAlamprojektid() { m_alamprojektid.reset(); }

protected:
    void DoSetEmpty() override;

private:
    void dropParentsList();

    Ref<IBOProjekt> m_projekt;
    Ref<IBOList> m_alamprojektid;
    Currency m_eelarve;
    TDateTime m_alates = EmptyDate;
    TDateTime m_kuni = EmptyDate;
};

// --- the project tree

class IProjektiPuuItem : public virtual RefCounted {
    WEX_INTERFACE(IProjektiPuuItem, "{D4349A4C-03FF-4F32-B97A-62AE9FF29E6D}")
public:
    using ForEachProc = int (*)(void* userValue, IProjektiPuuItem* item, int parameter);

    virtual int GetCount() = 0;
    // Raises "List index out of bounds: <index>" outside 0..count-1.
    virtual Ref<IProjektiPuuItem> GetChild(int index) = 0;
    // None for the root.
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual qint32 GetData() = 0;
    virtual void SetData(qint32 value) = 0;
    // Report rows of the subtree: one per item with a project.
    virtual int GetRowsNeeded() = 0;
    // Pops a project, finds or appends its child item and hands the rest of the stack to that child.
    virtual void AddItems(std::vector<Ref<IBOProjekt>>& stack) = 0;
    // Children first, then the callback on this item; the callback's result.
    virtual int ForEach(int parameter, ForEachProc callback, void* userValue) = 0;
};

class IProjektiPuu : public virtual IProjektiPuuItem {
    WEX_INTERFACE(IProjektiPuu, "{9FF799B4-1D24-438E-95BC-FEB1F9F07904}")
public:
    virtual void AddProjects(IBOList* projektid) = 0;
    // The item of the project, or none when it is not in the tree.
    virtual Ref<IProjektiPuuItem> GetProjektiItem(IBOProjekt* projekt) = 0;
};

class TProjektiPuuItem : public virtual IProjektiPuuItem {
public:
    explicit TProjektiPuuItem(IBOProjekt* projekt) : m_projekt(projekt) {}

    int GetCount() override { return static_cast<int>(m_children.size()); }
    Ref<IProjektiPuuItem> GetChild(int index) override;
    Ref<IBOProjekt> GetProjekt() override { return m_projekt; }
    qint32 GetData() override { return m_data; }
    void SetData(qint32 value) override { m_data = value; }
    int GetRowsNeeded() override;
    void AddItems(std::vector<Ref<IBOProjekt>>& stack) override;
    int ForEach(int parameter, ForEachProc callback, void* userValue) override;

private:
    Ref<IBOProjekt> m_projekt;
    std::vector<Ref<IProjektiPuuItem>> m_children;
    qint32 m_data = 0;
};

class TProjektiPuu : public TProjektiPuuItem, public virtual IProjektiPuu {
public:
    explicit TProjektiPuu(IBOList* projektid = nullptr);

    void AddProjects(IBOList* projektid) override;
    Ref<IProjektiPuuItem> GetProjektiItem(IBOProjekt* projekt) override;
};
