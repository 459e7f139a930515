#pragma once
// Typed lists of business objects, filled by the data manager through the mapper of their type.

#include "opf/BOList.h"
#include "opf/OwnerLink.h"

#include <memory>
#include <span>

class TBOBase;

class TBaseBOList : public virtual IEditableBOList, public virtual IPersistentBOList {
public:
    TBaseBOList(const QUuid& type, bool lazyLoad);

    // IBOList
    QUuid GetBOGUID() override { return m_type; }
    bool IsListOf(const QUuid& type) override { return m_type == type; }
    Ref<IBOBase> GetItem(int index) override;
    int GetCount() override { return static_cast<int>(m_items.size()); }
    int IndexOf(IBOBase* bo) override;
    int IndexOf(TBOID id) override;
    IOPFFilterBuilder* GetFilterBuilder() override;
    bool GetLazyLoad() override { return m_lazy; }
    void SetLazyLoad(bool value) override { m_lazy = value; }
    void GetDescriptions(QStringList& strings) override;
    bool Refresh() override;
    bool RefreshOrdered(const QString& orderBy) override;

    // IEditableBOList / IPersistentBOList
    bool Delete(IBOBase* bo) override;
    bool DeleteAt(int index) override;
    bool Load(const QString& filter, const QString& orderBy, bool distinct = false) override;
    void Add(IBOBase* bo) override;
    bool GetDistinct() override { return m_texts && m_texts->distinct; }
    QString GetFilter() override { return m_texts ? m_texts->filter : QString(); }
    QString GetOrderBy() override { return m_texts ? m_texts->orderBy : QString(); }

    // Puts the object before the item at the index (appends at or past the end).
    void Insert(int index, IBOBase* bo);
    // Removes every item (releasing them).
    void Clear() { m_items.clear(); }
    // Whether the items came from a load (its texts kept), not only from Add.
    bool WasLoaded() const { return m_texts != nullptr; }
    // The items in their order, read in place: valid until the list changes.
    std::span<const Ref<IBOBase>> Items() const { return m_items; }

protected:
    // Keeps the texts of a load. A list its owner's mapper fills from a set load keeps those that would
    // have read its items, so that Refresh reads the same rows.
    void KeepLoadTexts(const QString& filter, const QString& orderBy, bool distinct);

private:
    // The texts of the last load. Most lists (a month's days, an item's activities) are only filled, never
    // loaded: they hold no room for texts.
    struct LoadTexts {
        QString filter;
        QString orderBy;
        bool distinct = false;
    };

    QUuid m_type;
    bool m_lazy;
    std::unique_ptr<LoadTexts> m_texts;
    std::vector<Ref<IBOBase>> m_items;
};

// The list through its one IBOList base (it reaches IBOList through two interfaces).
inline Ref<IBOList> asList(const Ref<TBaseBOList>& list)
{
    return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
}

// A list whose IDs come from another table or view (its ID column); always created lazy.
class TExQueryBOList : public TBaseBOList, public virtual IExQueryBOList {
public:
    TExQueryBOList(const QUuid& type, const QString& dbTable, const QString& idField);
    QString GetDBTable() override { return m_table; }
    QString GetIDField() override { return m_idField; }

private:
    QString m_table;
    QString m_idField;
};

// A detail list of a business object. The owner holds the list, so the list's link back holds no
// reference (TOwnerLink); once the owner has gone while the list is still referenced, the list refuses
// every change with EBOError instead of writing into a freed object.
class TOwnedList {
public:
    // The owner, or nullptr once it is gone (or the list never had one).
    TBOBase* owner() const { return m_owner.get(); }

protected:
    explicit TOwnedList(TBOBase* owner);
    virtual ~TOwnedList() = default;
    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;

    // The owner for a change: EBOError when it has been released.
    TBOBase* changingOwner() const;
    // A change of the list marks the owner changed (EBOError when it has been released).
    void markOwnerChanged() const;

private:
    TOwnerLink m_owner;
    bool m_hadOwner;
};

// A detail list owned by a business object: every change marks the owner, removed items are kept until
// the owner's mapper deletes their rows.
class TBaseChildList : public TBaseBOList, public TOwnedList, public virtual IChildBOList {
public:
    TBaseChildList(const QUuid& type, TBOBase* owner);

    Ref<IBOList> GetDeletedItems() override;
    void AddItem(IBOBase* bo) override;
    void DeleteItem(IBOBase* bo) override;
    void UpdateItem(IBOBase* bo) override;

protected:
    virtual void DoListChanged();

private:
    Ref<TBaseBOList> m_deleted;
};
