#pragma once
// The register list dialog: the objects of a list in a sortable tree with navigation, Add, Clone
// (regimes), Edit, Delete, Refresh and incremental search; editing goes through the edit dialog of an
// editor class or through the caller's own function.

#include "forms/base/BOListModel.h"
#include "forms/base/FBaseDataDlg.h"

#include <functional>

class QMenu;
class QTreeView;
class TActionList;

class TFBOListDlgWnd : public TFBaseDataDlgWnd {
    Q_OBJECT
public:
    using TBOEditFunc = std::function<bool(IBOBase* bo)>;
    using TBOCellTextProc = TBOListModel::TCellTextFunc;
    // 0 for a match.
    using TBOIncrSearchFunc = std::function<int(IBOBase* bo, const QString& text)>;
    using TBOIncrSearchExFunc = std::function<int(IBOBase* bo, const QString& text, const QString& sortColumnProperty)>;

    TFBOListDlgWnd(const Ref<IBOList>& list, const TDataWndClass& editorClass, const QString& spec,
                   QWidget* parent = nullptr);
    TFBOListDlgWnd(const Ref<IBOList>& list, TBOEditFunc editFunc, const QString& spec, QWidget* parent = nullptr);
    // Over a new list of every object of the type, in the order given (list order when empty).
    TFBOListDlgWnd(const QUuid& type, const TDataWndClass& editorClass, const QString& spec,
                   const QString& orderBy = {}, QWidget* parent = nullptr);
    TFBOListDlgWnd(const QUuid& type, TBOEditFunc editFunc, const QString& spec, const QString& orderBy = {},
                   QWidget* parent = nullptr);

    QTreeView* VTList() const { return m_tree; }
    TBOListModel& Model() { return m_model; }
    TBOListProxy& Proxy() { return m_proxy; }
    QMenu* PopMDBOps() const;
    // The actions on the rows; a subclass adds its own to them.
    TActionList* ListActions() const { return m_actions; }
    QPushButton* BtnClose() const { return m_btnClose; }

    Ref<IBOList> GetList() const { return m_list; }
    Ref<IBOBase> GetCurrentBO() const;
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    void SetActiveBOID(TBOID id);
    void RefreshList();

    void SetCellTextProc(TBOCellTextProc proc) { m_model.SetCellTextFunc(std::move(proc)); }
    void SetIncrSearchFunc(TBOIncrSearchFunc f) { m_incrSearch = std::move(f); }
    void SetIncrSearchExFunc(TBOIncrSearchExFunc f) { m_incrSearchEx = std::move(f); }
    // Makes the first row matching the typed text the active row (by callback, else the main column).
    void IncrementalSearch(const QString& text);

public slots:
    void ActDBGoToFirstExecute();
    void ActDBGoToFirstUpdate(QAction* action);
    void ActDBGoToPrevExecute();
    void ActDBGoToPrevUpdate(QAction* action);
    void ActDBGoToNextExecute();
    void ActDBGoToNextUpdate(QAction* action);
    void ActDBGoToLastExecute();
    void ActDBGoToLastUpdate(QAction* action);
    void ActDBAddExecute();
    void ActDBAddUpdate(QAction* action);
    void ActCloneBOExecute();
    void ActCloneBOUpdate(QAction* action);
    void ActDBEditExecute();
    void ActDBEditUpdate(QAction* action);
    void ActDBDeleteExecute();
    void ActDBDeleteUpdate(QAction* action);
    void ActDBRefreshExecute();
    void ActDBRefreshUpdate(QAction* action);
    // A plain register has no find (the employees register has its own).
    void ActDBFindUpdate(QAction* action);

protected:
    void DoAfterCreate() override;
    void DoAfterShow() override;
    void DoSetFormLanguage(TUILanguage language) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void init(const Ref<IBOList>& list, const QString& spec);
    bool canEdit() const { return static_cast<bool>(m_editorClass) || static_cast<bool>(m_editFunc); }
    bool editObject(IBOBase* bo);
    Ref<IBOBase> boAt(int proxyRow) const;

    Ref<IBOList> m_list;
    TDataWndClass m_editorClass;
    TBOEditFunc m_editFunc;
    TBOIncrSearchFunc m_incrSearch;
    TBOIncrSearchExFunc m_incrSearchEx;
    TBOListModel m_model{nullptr, TBOListModel::TextKind::Stored};
    TBOListProxy m_proxy;
    QTreeView* m_tree = nullptr;
    TActionList* m_actions = nullptr;
    QAction* m_actClone = nullptr;
    QPushButton* m_btnClose = nullptr;
    int m_itemIndex = -1;
};
