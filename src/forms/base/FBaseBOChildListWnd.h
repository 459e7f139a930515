#pragma once
// A list of the child objects of an edited object with Add, Edit and Delete through a child editor (the
// contracts of an employee, the members of a team, the sub-projects of a project and so on).

#include "forms/base/FBOListWnd.h"

class QMenu;
class TActionList;

class TFBaseBOChildListWnd : public TFBOListWnd {
    Q_OBJECT
public:
    explicit TFBaseBOChildListWnd(QWidget* host = nullptr, const QUuid& type = {});

    QMenu* PopMListOps() const;
    QList<QAction*> ActListChildOps() const;
    // The captions (an empty one keeps "Lisa uus", "Muuda", "Kustuta") and hints of Add, Edit and Delete;
    // the tooltips name the keys.
    void SetActionTexts(const QStringList& captions, const QStringList& hints);
    // The object of the selected row, or none.
    virtual Ref<IBOBase> GetSelectedBO() const;
    // The rows come again from the list; the same object (by ID) stays selected, else the first row.
    void RefreshList() override;

public slots:
    // Virtual: a list with its own rules (the contracts of the employee card) replaces them.
    virtual void ActAddChildExecute();
    virtual void ActAddChildUpdate(QAction* action);
    virtual void ActEdiChildExecute();
    virtual void ActEdiChildUpdate(QAction* action);
    virtual void ActDelChildExecute();
    virtual void ActDelChildUpdate(QAction* action);

protected:
    // The editor class of the child objects; none here.
    virtual TDataWndClass GetChildEditorClass() const { return {}; }
    // The owner the child's editor asks for; none here.
    virtual void GetOwnerBOForChild(TFBaseDataWnd* sender, Ref<IBOBase>& bo);

    // Selects the row of the object with that ID, searched in the children of rows too; the first row when
    // none has it (nothing when the list is empty).
    void SelectRowOf(const Ref<IBOBase>& bo);
    TFBaseDataWnd::TGetBOEvent ownerCallback();

private:
    TActionList* m_list = nullptr;
};
