#pragma once
// The pick dialog "Vali <what>...": one object of a list, shown in the columns of a column spec.

#include "forms/base/BOListModel.h"
#include "forms/base/FBaseDlg.h"

class QTreeView;

class TFSelectListDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    TFSelectListDlgWnd(const Ref<IBOList>& list, const QString& spec, QWidget* parent = nullptr);

    QTreeView* VTList() const { return m_tree; }
    // Shows the dialog modally; the object of the selected row on OK, else none.
    Ref<IBOBase> Select();
    // The object of the selected row (none without a selection).
    Ref<IBOBase> SelectedBO() const;
    QString GetIniSectionName() const override;
    // The header menu's "Vali veerud..." of contract lists (none for other lists).
    QAction* ActValiVeerud() const { return m_chooseColumns; }
    // Asks the user's contract columns and shows the list in them.
    void ChooseContractColumns();

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;

private:
    Ref<IBOList> m_list;
    TBOListModel m_model;
    QTreeView* m_tree = nullptr;
    QAction* m_chooseColumns = nullptr;
};

// The title of a pick dialog over the list: "Vali" with what is picked ("Vali allüksus..."), "Vali..." when the
// list's type has no name; "Select..." for an English user.
QString PickDialogTitle(IBOList* list);
