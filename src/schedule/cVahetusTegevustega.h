#pragma once
// The base of everything that puts one shift together with the activities worked inside it (schedule items,
// planned items, typical days, regime-day variants), and the base of their activity lists.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "opf/BOBaseImp.h"
#include "opf/cBOList.h"
#include "schedule/IGraafik.h"

class TBaseTegevusteList : public TBaseBOList, public TOwnedList, public virtual ITegevusteList {
public:
    // A list of activities of the type; owner is the object whose activities these are (not held: a list
    // that outlives it refuses changes).
    TBaseTegevusteList(const QUuid& type, TBOBase* owner);

    Ref<IBOTegevuseKestus> GetTegevus(int index) override;
    Ref<IBOTegevuseKestus> GetVaraseimTegevus() override;
    Ref<IBOTegevuseKestus> GetHiliseimTegevus() override;
    Ref<IBOList> GetKustutatudTegevused() override;
    // Made by the data manager for the list's type.
    Ref<IBOTegevuseKestus> LooUusTegevuseObj() override;
    // EBOError "Antud tegevus ei ole selles nimekirjas!" for an activity of another list.
    void KustutaTegevus(IBOTegevuseKestus* tegevus) override;
    // EBOError "See tegevus on juba nimekirjas!" for the same object twice.
    void LisaTegevus(IBOTegevuseKestus* tegevus) override;
    // EBOError "Antud tegevus ei ole selle päeva nimekirjas!" when no activity of the list has its ID.
    void TegevusMuutus(IBOTegevuseKestus* tegevus) override;

protected:
    // Marks the owner changed (EBOError once the owner is gone).
    virtual void DoListChanged();
    int identityIndex(IBOBase* bo);

private:
    Ref<TBaseBOList> m_kustutatud;
};

class TVahetusTegevustega : public TBOBase, public virtual IVahetusToodega {
    WEX_BO_CLASS(TVahetusTegevustega)
public:
    QUuid GetBOGUID() override { return IVahetusToodega::iid(); }
    // Each derived class makes its own list (stored activities for a stored object).
    Ref<ITegevusteList> GetTegevused() override = 0;
    Ref<IBOVahetus> GetVahetus() override;
    void SetVahetus(IBOVahetus* value) override;
    Ref<IBOList> LubatudTooliigid() override;
    TDateTime GetTooAlgKell() override;
    // The work minutes of the shift with its activities (GetTooajaMinuteid of the schedule engine).
    quint16 GetTooajaMinuteid();
    // The activities for reading them only: nil for an object a read found without any, which then keeps no
    // list (GetTegevused makes one, for a caller that may add to it).
    Ref<ITegevusteList> LoetavadTegevused() { return m_tegevusteta ? Ref<ITegevusteList>() : GetTegevused(); }

    // Each activity's own checks on a working-day shift; activities on a day off or a free day are findings.
    bool IsValid(IBOErrorList* errors) override;
    // The overlap findings between the activities.
    void ValdateTegevusteKattuvus(IBOErrorList* errors);
    // Takes the source's shift and a copy of each of its activities (in reverse order), owned by this one;
    // a source that is no shift with activities raises.
    void Clone(IBOBase* source) override;

protected:
    void DoRefresh() override;
    void DoSetEmpty() override;
    void DoValidate() override;

    // The allowed types of a template day (regime days, typical days): the shift's without downtime, overtime
    // after the shift, lateness and work before the shift, which belong to one real day.
    Ref<IBOList> mallileLubatudTooliigid();
    // The list as it is, without creating it.
    Ref<ITegevusteList> tegevusedIfMade() const { return m_tegevused; }
    void setTegevused(ITegevusteList* list)
    {
        m_tegevused = list;
        m_tegevusteta = false;
    }
    // A read found no stored activities: no list is kept until GetTegevused is asked, which then makes it
    // empty; the counts read through LoetavadTegevused and make none (a large set's items without activities
    // would otherwise each hold an empty list).
    void setTegevusteta()
    {
        m_tegevused.reset();
        m_tegevusteta = true;
    }
    bool tegevustetaTeada() const { return m_tegevusteta; }

private:
    void refreshStoredActivities();
    void detachActivities();

    Ref<IBOVahetus> m_vahetus;
    Ref<ITegevusteList> m_tegevused;
    bool m_tegevusteta = false;
};

// The object's activities for reading them only: nil when it is known to have none (see LoetavadTegevused).
Ref<ITegevusteList> LoetavadTegevused(IVahetusToodega* v);
// How many activities the object has, without making a list for one known to have none.
int TegevusteArv(IVahetusToodega* v);
