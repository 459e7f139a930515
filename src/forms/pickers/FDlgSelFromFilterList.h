#pragma once
// The pick dialog "Vali...": a filter list (or, for projects, a filter tree) over the caller's objects,
// optionally with "Lisa" to add a new object through an editor and pick it.

#include "forms/pickers/FBOFilterListWnd.h"
#include "forms/base/FBaseDlg.h"
#include "forms/base/FBaseData.h"

class TFDlgSelFromFilterListWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFDlgSelFromFilterListWnd(QWidget* parent = nullptr);

    QAction* ActAddNewBO() const { return m_actAddNew; }
    QPushButton* BtnAddNewBO() const { return m_btnAddNew; }
    // The hosted list window while a pick runs.
    TFBOFilterListWnd* ListWnd() const { return m_listWnd; }

    // Shows the dialog modally; true and the picked (or added) object in bo, else false and none.
    bool Select(const Ref<IBOList>& list, const QString& filterText, Ref<IBOBase>& bo, const TDataWndClass& editorClass,
                TFBOFilterListWnd::TBOMatchFunc matchFunc, const QString& columnSpec);

public slots:
    void ActBtnOKUpdate(QAction* action) override;
    void ActAddNewBOExecute();
    void ActAddNewBOUpdate(QAction* action);

protected:
    QString GetIniSectionName() const override;

private:
    Ref<IBOList> m_list;
    TDataWndClass m_editorClass;
    Ref<IBOBase> m_added;
    TFBOFilterListWnd* m_listWnd = nullptr;
    QAction* m_actAddNew = nullptr;
    QPushButton* m_btnAddNew = nullptr;
    bool m_projects = false;
};
