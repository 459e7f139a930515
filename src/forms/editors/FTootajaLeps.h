#pragma once
// The employee card ("Töötaja"): the employee's own data above, the employee's contracts below as a tree
// (the newest version of each contract, its earlier versions under it, newer first), with the planners'
// contract operations: a new contract, a change from some date on, a correction, the end and the delete.

#include "forms/base/BOTreeModel.h"
#include "forms/base/FBaseBOChildListWnd.h"

class TFTootajaWnd;

class TFTootajaLepsWnd : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    explicit TFTootajaLepsWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    TFTootajaWnd* TootajaWnd() const { return m_tootaja; }
    QWidget* PnlTootaja() const { return m_pnlTootaja; }

    // Passed on to the employee's window, after the list's own step.
    void SetCurrentBO(const Ref<IBOBase>& bo) override;
    void SetAknaOlek(TAknaOlek state) override;
    bool CanSaveBO() const override;
    bool SaveBO() override;
    // The newest version of each of the employee's contracts.
    Ref<IBOList> GetBOList() override;
    // Reads the employee (and so its contracts) again and rebuilds the tree.
    void RefreshList() override;
    void SetColumnMap(const QString& spec) override;
    // The tree shows its root lines while some contract has earlier versions.
    bool HasEarlierVersions() const { return m_earlierVersions; }

    QAction* ActRefresh = nullptr;
    QAction* ActDBFind = nullptr;
    QAction* ActEndLeping = nullptr;
    QAction* ActAddLepLisa = nullptr;
    QAction* miValiLepListVeerud = nullptr;

public slots:
    void ActAddChildUpdate(QAction* action) override;
    // Asks how the contract is to be changed (TFDlgConfirmTLEditModeWnd) and runs that.
    void ActEdiChildExecute() override;
    void ActDelChildExecute() override;
    void ActRefreshExecute();
    void ActRefreshUpdate(QAction* action);
    void ActDBFindExecute();
    void ActDBFindUpdate(QAction* action);
    // Only for the administrator login, and only on the newest version of a contract.
    void ActEndLepingExecute();
    void ActEndLepingUpdate(QAction* action);
    void ActAddLepLisaExecute();
    void ActAddLepLisaUpdate(QAction* action);
    void miValiLepListVeerudExecute();

protected:
    TDataWndClass GetChildEditorClass() const override;
    void GetOwnerBOForChild(TFBaseDataWnd* sender, Ref<IBOBase>& bo) override;
    void DoClearControls() override;
    void DoShowBO(IBOBase* bo) override;
    void DoCollectData(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;
    bool DoGUIValidation(IBOBase* bo) override;
    // The employee's window reads the employee again when editing starts, and a refused save keeps what was
    // typed; an edit given up (the dialog's "Tühista") reads the employee here.
    void DoPrepareForEditing(IBOBase* bo) override;
    void DoSetFormLanguage(TUILanguage language) override;
    void ReloadRows() override;
    Ref<IBOBase> objectAtSource(const QModelIndex& sourceIndex) const override;

private:
    Ref<IBOTooleping> selectedLeping() const;
    // The selected row is the newest version of its contract.
    bool newestSelected() const;
    void buildColumns();

    QWidget* m_pnlTootaja = nullptr;
    TFTootajaWnd* m_tootaja = nullptr;
    TBOTreeModel m_treeModel;
    bool m_earlierVersions = false;
    bool m_saving = false;
};
