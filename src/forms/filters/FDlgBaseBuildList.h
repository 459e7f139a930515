#pragma once
// The filter builders' bases: a list of conditions joined by AND or OR, each condition composed in the
// condition dialog, a complex condition (sub-expression) composed in a nested list dialog and kept as one
// node holding its own list. The tree widget is a view of one engine TFilterTree; streams are written
// and read only by the engine. A concrete dialog gives only its tables and its captions.

#include "forms/base/FBaseDlg.h"
#include "forms/filters/FilterBuildTables.h"

class QLabel;
class QMenu;
class TActionList;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class TFDlgBaseBuildListWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFDlgBaseBuildListWnd(QWidget* parent = nullptr);

    // Empties the dialog (the base: the tree).
    virtual void DoSetEmpty();
    virtual bool GetAllowNamedParameters() const { return false; }
    // The objects a condition may be about (the base: contract, employee, shift, activity).
    virtual TFilterObjSet GetMainObjects() const;
    virtual TFilterOpSet GetAllowedOperations(TFilterItemObj obj, TQFIProperty prop) const = 0;
    virtual TFilterPropSet GetAllowedProperties(TFilterItemObj obj) const = 0;
    // The operation that joins the top-level nodes: "Operatsioon pead olema OR või AND!" for any other.
    virtual void SetItemOperation(TQFIOperation op);
    TQFIOperation GetItemOperation() const;

    // Offers "Lisa komplekstingimus" (Add becomes a split button) or not.
    void SetAllowSubexpressions(bool allow);
    bool AllowSubexpressions() const { return m_allowSubExp; }

    // Appends a condition as a top-level node (what Add does with the condition dialog's record).
    void AppendItem(TFilterItemInfo item);
    // Appends a sub-expression: one node holding the list the stream carries, joined by its operation.
    void AppendSubExpression(const QByteArray& stream);

    // Reads a filter stream into the children of the parent (none: the top level, whose operation becomes
    // the list operation); nothing changes when the stream is refused. The parent is a node of Tree().
    void LoadFilterFromStream(const QByteArray& stream, TFilterNode* parent = nullptr);
    // The children of the parent (none: the top level) as a filter stream.
    QByteArray SaveFilterToStream(const TFilterNode* parent = nullptr) const;
    const TFilterTree& Tree() const { return m_tree; }
    TFilterTree& Tree() { return m_tree; }

    // The top-level node of the selected row; -1 for none or a row inside a sub-expression.
    int SelectedTopLevelNode() const;
    // Selects a row: a top-level node, or a child of one.
    void SelectNode(int node, int child = -1);

    QTreeWidget* VTItems() const { return m_items; }
    QToolButton* BtnAdd() const { return m_btnAdd; }
    QToolButton* BtnDel() const { return m_btnDel; }
    QAction* ActAddItem() const { return m_actAddItem; }
    QAction* ActAddExp() const { return m_actAddExp; }
    QAction* ActAddSubExp() const { return m_actAddSubExp; }
    QAction* ActDelItem() const { return m_actDelItem; }
    QMenu* PopMAddKind() const { return m_popAddKind; }
    QMenu* PopMListOps() const;

public slots:
    void ActAddItemExecute();
    void ActAddExpExecute();
    void ActAddSubExpExecute();
    void ActDelItemExecute();
    void ActDelItemUpdate(QAction* action);
    // At least one top-level node.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    // Where a subclass puts its fields, above the tree, top to bottom.
    QVBoxLayout* HeaderLayout() const { return m_header; }
    bool HasNodes() const { return !m_tree.Nodes.empty(); }

private:
    void refreshItems(int selectNode = -1);
    QTreeWidgetItem* itemOf(const TFilterNode& node, int index);

    TFilterTree m_tree;
    bool m_allowSubExp = false;

    QVBoxLayout* m_header = nullptr;
    QTreeWidget* m_items = nullptr;
    QToolButton* m_btnAdd = nullptr;
    QToolButton* m_btnDel = nullptr;
    QAction* m_actAddItem = nullptr;
    QAction* m_actAddExp = nullptr;
    QAction* m_actAddSubExp = nullptr;
    QAction* m_actDelItem = nullptr;
    QMenu* m_popAddKind = nullptr;
    TActionList* m_listActions = nullptr;
};

// A builder with the AND/OR choice above the tree, the checked one in bold; it remembers its bounds.
class TFDlgBuildFilterBaseWnd : public TFDlgBaseBuildListWnd {
    Q_OBJECT
public:
    explicit TFDlgBuildFilterBaseWnd(QWidget* parent = nullptr);

    void SetItemOperation(TQFIOperation op) override;
    // What the dialog's table offers.
    TFilterPropSet GetAllowedProperties(TFilterItemObj obj) const override;
    TFilterOpSet GetAllowedOperations(TFilterItemObj obj, TQFIProperty prop) const override;
    // The properties of each object and the operations of each property that the dialog offers.
    virtual const TFilterTable& FilterTable() const = 0;

    QRadioButton* RbtnAND() const { return m_and; }
    QRadioButton* RBtnOR() const { return m_or; }

public slots:
    // At least one top-level node and one of the radio buttons checked.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    bool OperationChosen() const;
    // Where a subclass puts its fields above the AND/OR choice.
    QVBoxLayout* ChoiceHeaderLayout() const { return m_choiceHeader; }

private:
    void RbtnListItmOpClick(QRadioButton* button);

    QVBoxLayout* m_choiceHeader = nullptr;
    QRadioButton* m_and = nullptr;
    QRadioButton* m_or = nullptr;
};

// The nested list of a sub-expression: the opener's tables through two callbacks, a label that says how
// the list joins the one around it.
class TFDlgBuildSubExpBaseWnd : public TFDlgBaseBuildListWnd {
    Q_OBJECT
public:
    explicit TFDlgBuildSubExpBaseWnd(QWidget* parent = nullptr);

    void SetAllowedPropertiesFunc(TAllowedPropsFunc func) { m_props = std::move(func); }
    void SetAllowedOperationsFunc(TAllowedOpsFunc func) { m_ops = std::move(func); }
    // The main objects of the opener (the base set until set).
    void SetMainObjects(TFilterObjSet objects) { m_mainObjects = objects; }

    TFilterObjSet GetMainObjects() const override { return m_mainObjects; }
    TFilterPropSet GetAllowedProperties(TFilterItemObj obj) const override;
    TFilterOpSet GetAllowedOperations(TFilterItemObj obj, TQFIProperty prop) const override;
    void SetItemOperation(TQFIOperation op) override;

    QLabel* LabSubExpKind() const { return m_kind; }

private:
    TAllowedPropsFunc m_props;
    TAllowedOpsFunc m_ops;
    TFilterObjSet m_mainObjects;
    QLabel* m_kind = nullptr;
};
