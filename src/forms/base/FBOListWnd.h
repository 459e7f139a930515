#pragma once
// Embedded data windows that show a list of objects (supplied by their owner) in a tree view with the
// columns of a column spec; their editing hooks are empty, so they stay read-only lists.

#include "forms/base/BOListModel.h"
#include "forms/base/FBaseData.h"

#include <functional>

class QTreeView;
class QVBoxLayout;

class TFBaseDataListWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    using TGetBOListEvent = std::function<void(QObject* sender, Ref<IBOList>& list)>;

    explicit TFBaseDataListWnd(QWidget* host = nullptr, const QUuid& type = {});

    void SetOnGetBOList(TGetBOListEvent handler) { m_onGetBOList = std::move(handler); }
    // None, or what the owner's event supplies.
    virtual Ref<IBOList> GetBOList();

private:
    TGetBOListEvent m_onGetBOList;
};

class TFBOListWnd : public TFBaseDataListWnd {
    Q_OBJECT
public:
    explicit TFBOListWnd(QWidget* host = nullptr, const QUuid& type = {});

    QTreeView* VTList() const { return m_tree; }
    TBOListProxy& Proxy() { return m_proxy; }
    // Adds the columns of the column spec (a second call adds another set).
    virtual void SetColumnMap(const QString& spec);
    // The text of the columns that are no property of the listed objects.
    void SetCellTextFunc(TBOListModel::TCellTextFunc func) { m_model.SetCellTextFunc(std::move(func)); }
    const QStringList& PropNames() const { return m_propNames; }
    // The texts of the columns that name no property of the objects.
    void SetCellTextProc(TBOListModel::TCellTextFunc proc) { m_model.SetCellTextFunc(std::move(proc)); }
    virtual void RefreshList() {}
    // The object of a row of the view.
    Ref<IBOBase> ObjectAt(const QModelIndex& viewIndex) const;

protected:
    void DoClearControls() override;
    void DoCollectData(IBOBase*) override {}
    void DoShowBO(IBOBase*) override {}
    void DoSetControlsReadOnly(bool) override {}

    // The rows come again from the owner's list.
    virtual void ReloadRows();
    virtual Ref<IBOBase> objectAtSource(const QModelIndex& sourceIndex) const;
    QVBoxLayout* mainLayout() const { return m_layout; }

    TBOListProxy m_proxy;
    QStringList m_propNames;

private:
    QVBoxLayout* m_layout = nullptr;
    QTreeView* m_tree = nullptr;
    TBOListModel m_model;
};
