#pragma once
// List interfaces: typed lists of business objects with a filter in bracketed-property syntax and an order.

#include "opf/BOBase.h"

#include <QStringList>

class IOPFFilterBuilder;

class IBOList : public virtual RefCounted {
    WEX_INTERFACE(IBOList, "{16E55D19-44D6-4A9D-AB91-A88513B44BBD}")
public:
    virtual QUuid GetBOGUID() = 0;
    virtual bool IsListOf(const QUuid& type) = 0;
    virtual Ref<IBOBase> GetItem(int index) = 0;  // nil outside 0..count-1
    virtual int GetCount() = 0;
    virtual int IndexOf(IBOBase* bo) = 0;         // by ID, searching from the end; -1 when absent or nil
    virtual int IndexOf(TBOID id) = 0;
    virtual IOPFFilterBuilder* GetFilterBuilder() = 0;
    virtual bool GetLazyLoad() = 0;
    virtual void SetLazyLoad(bool value) = 0;
    virtual void GetDescriptions(QStringList& strings) = 0;  // appends
    virtual bool Refresh() = 0;
    virtual bool RefreshOrdered(const QString& orderBy) = 0;

    // The item as interface I (nullptr when it does not implement it).
    template <class I>
    Ref<I> itemAs(int index) { return supports<I>(GetItem(index)); }
};

class IEditableBOList : public virtual IBOList {
    WEX_INTERFACE(IEditableBOList, "{F46631E8-D8B7-4A74-B3D6-D71D0106502A}")
public:
    virtual bool Delete(IBOBase* bo) = 0;   // removes the item IndexOf finds; true when one was removed
    virtual bool DeleteAt(int index) = 0;   // removes the item at the index; false outside the list
    virtual bool Load(const QString& filter, const QString& orderBy, bool distinct = false) = 0;
    virtual void Add(IBOBase* bo) = 0;
};

// The interface the data manager and the mappers fill.
class IPersistentBOList : public virtual IBOList {
    WEX_INTERFACE(IPersistentBOList, "{04A32350-384C-41C7-858B-A55E33494909}")
public:
    virtual bool GetDistinct() = 0;
    virtual QString GetFilter() = 0;
    virtual QString GetOrderBy() = 0;
    virtual bool Load(const QString& filter, const QString& orderBy, bool distinct = false) = 0;
    virtual void Add(IBOBase* bo) = 0;
};

// A list whose IDs come from another table or view.
class IExQueryBOList : public virtual IPersistentBOList {
    WEX_INTERFACE(IExQueryBOList, "{C5B96904-9472-4E23-8CD1-7F1AD1A9A547}")
public:
    virtual QString GetDBTable() = 0;
    virtual QString GetIDField() = 0;
};

class IChildBOList : public virtual RefCounted {
    WEX_INTERFACE(IChildBOList, "{260EEC08-5DFE-4BDB-854B-FDF7155B4085}")
public:
    virtual Ref<IBOList> GetDeletedItems() = 0;  // created empty on first call, never nil
    virtual void AddItem(IBOBase* bo) = 0;
    virtual void DeleteItem(IBOBase* bo) = 0;
    virtual void UpdateItem(IBOBase* bo) = 0;
};
