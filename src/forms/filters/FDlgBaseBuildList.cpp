/*
 * Keeps a filter as a tree of conditions and lets the user add, nest and delete its nodes. Each
 * change goes to m_tree first, and refreshItems then rebuilds the widget from it, with the node
 * indexes stored on the rows leading back from a selected row to its node. A nested dialog edits a
 * tree of its own and hands the result over as a stream, which becomes one node here. The derived
 * dialogs supply the allowed properties and operations and override SetItemOperation to keep their
 * buttons or label in step with the joining operation.
 */
#include "forms/filters/FDlgBaseBuildList.h"

#include "forms/filters/FDlgQueryFilterItem.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ActionList.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The index in m_tree.Nodes of the top-level node a row belongs to; child rows carry their
// parent's index.
constexpr int NodeRole = Qt::UserRole + 1;
// The index among that node's children, or -1 on a top-level row.
constexpr int ChildRole = Qt::UserRole + 2;

}  // namespace

TFDlgBaseBuildListWnd::TFDlgBaseBuildListWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    // Placed before the tree and left empty here, so whatever a subclass adds later still appears
    // above the list.
    m_header = new QVBoxLayout;
    layout->addLayout(m_header);

    m_items = new QTreeWidget(ClientArea());
    m_items->setObjectName(QStringLiteral("VTItems"));
    m_items->setColumnCount(1);
    m_items->setHeaderLabels({QStringLiteral("Tingimus")});
    m_items->header()->setStretchLastSection(true);
    m_items->setRootIsDecorated(false);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);

    m_actAddItem = NewHintedAction(QStringLiteral("ActAddItem"), QStringLiteral("Lisa"), QString(), this);
    m_actAddExp = NewHintedAction(QStringLiteral("ActAddExp"), QStringLiteral("Lisa tingimus"), QString(), this);
    m_actAddSubExp = NewHintedAction(QStringLiteral("ActAddSubExp"), QStringLiteral("Lisa komplekstingimus"), QString(), this);
    m_actDelItem = NewHintedAction(QStringLiteral("ActDelItem"), QStringLiteral("Kustuta"), QString(), this);
    // The list keys, where the list has the focus.
    m_actAddItem->setShortcut(QKeySequence(Qt::Key_Insert));
    m_actDelItem->setShortcut(QKeySequence(Qt::Key_Delete));
    for (QAction* action : {m_actAddItem, m_actDelItem}) {
        // A shortcut with widget context reacts only in a widget that holds the action, so the
        // actions are added to the tree as well as to the buttons.
        action->setShortcutContext(Qt::WidgetShortcut);
        m_items->addAction(action);
    }

    m_popAddKind = new QMenu(this);
    m_popAddKind->setObjectName(QStringLiteral("PopMAddKind"));
    m_popAddKind->addAction(m_actAddExp);
    m_popAddKind->addSeparator();
    m_popAddKind->addAction(m_actAddSubExp);

    // Lisa and Kustuta stand in a column on the list's right; the popup adds by kind and deletes.
    m_listActions = new TActionList(m_items, ClientArea(), Qt::Vertical);
    m_listActions->Menu()->setObjectName(QStringLiteral("PopMListOps"));
    m_listActions->AddExisting(m_actAddItem, TActionList::InRow);
    m_listActions->AddExisting(m_actAddExp, TActionList::InMenu);
    m_listActions->AddExisting(m_actAddSubExp, TActionList::InMenu);
    m_listActions->AddSeparator(TActionList::InMenu);
    m_listActions->AddExisting(m_actDelItem);
    // The buttons exist once the action list has taken the actions, so they are fetched after
    // AddExisting.
    m_btnAdd = m_listActions->ButtonOf(m_actAddItem);
    m_btnDel = m_listActions->ButtonOf(m_actDelItem);
    m_btnAdd->setObjectName(QStringLiteral("BtnAdd"));
    m_btnDel->setObjectName(QStringLiteral("BtnDel"));
    for (QToolButton* b : {m_btnAdd, m_btnDel})
        b->setMinimumSize(90, 25);
    layout->addWidget(m_listActions->Part(), 1);

    AddOwnActions({m_actAddItem, m_actAddExp, m_actAddSubExp, m_actDelItem});
    // Uses m_btnAdd and m_actAddSubExp, so it has to follow their creation.
    SetAllowSubexpressions(false);
    m_tree.ListOp = foAND;
    // A virtual call in a constructor reaches this class's version only. A subclass with fields of
    // its own to empty must call DoSetEmpty again in its own constructor.
    DoSetEmpty();
    resize(480, 360);
}

QMenu* TFDlgBaseBuildListWnd::PopMListOps() const { return m_listActions->Menu(); }

void TFDlgBaseBuildListWnd::DoSetEmpty()
{
    // Only the nodes go; the joining operation stays as it was.
    m_tree.Nodes.clear();
    refreshItems();
}

TFilterObjSet TFDlgBaseBuildListWnd::GetMainObjects() const
{
    return {fioTooleping, fioTooline, fioVahetus, fioTegevus};
}

void TFDlgBaseBuildListWnd::SetItemOperation(TQFIOperation op)
{
    // The operation passes the check before it is stored, so the tree holds only what the check
    // returned.
    m_tree.ListOp = CheckFilterListOp(op);
}

TQFIOperation TFDlgBaseBuildListWnd::GetItemOperation() const
{
    return CheckFilterListOp(m_tree.ListOp);
}

void TFDlgBaseBuildListWnd::SetAllowSubexpressions(bool allow)
{
    m_allowSubExp = allow;
    // The action's visibility and the button's menu change together. With no menu the button is a
    // plain Add; with one, its arrow opens the choice between a condition and a sub-expression.
    m_actAddSubExp->setVisible(allow);
    m_btnAdd->setMenu(allow ? m_popAddKind : nullptr);
    m_btnAdd->setPopupMode(allow ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void TFDlgBaseBuildListWnd::AppendItem(TFilterItemInfo item)
{
    m_tree.Nodes.push_back(TFilterNode{std::move(item), {}});
    // The new node is the last one, so its index is the size less one, and its row becomes the
    // selected one.
    refreshItems(static_cast<int>(m_tree.Nodes.size()) - 1);
}

void TFDlgBaseBuildListWnd::AppendSubExpression(const QByteArray& stream)
{
    // The node is filled while still local, so a refused stream leaves the tree without a
    // half-built entry.
    TFilterNode node;
    node.Item.Obj = fioSubExp;
    LoadFilterFromStream(stream, &node);
    // Made after loading, because the load sets the operation in node.Item that the description is
    // built from.
    node.Item.Description = GetFilterItemDescription(node.Item);
    m_tree.Nodes.push_back(std::move(node));
    // The refresh inside LoadFilterFromStream ran before the node was in the tree; this one makes
    // it appear and selects it.
    refreshItems(static_cast<int>(m_tree.Nodes.size()) - 1);
}

void TFDlgBaseBuildListWnd::LoadFilterFromStream(const QByteArray& stream, TFilterNode* parent)
{
    // Read and checked whole before anything changes.
    TFilterTree read = ReadFilterStream(stream);
    const TQFIOperation op = CheckFilterListOp(read.ListOp);
    if (parent) {
        // A sub-expression keeps the operation joining its children in its own Item.Op;
        // SaveFilterToStream reads it from there.
        parent->Item.Op = op;
        parent->Children = std::move(read.Nodes);
    } else {
        // The virtual call lets a subclass update its radio buttons or label together with the
        // tree.
        SetItemOperation(op);
        m_tree.Nodes = std::move(read.Nodes);
    }
    refreshItems();
}

QByteArray TFDlgBaseBuildListWnd::SaveFilterToStream(const TFilterNode* parent) const
{
    if (!parent)
        return WriteFilterTree(m_tree);
    // The children are copied into a temporary tree with the parent's operation as its list
    // operation, so a nested list is written in the same form as a whole filter.
    TFilterTree list;
    list.ListOp = parent->Item.Op;
    list.Nodes = parent->Children;
    return WriteFilterTree(list);
}

// Builds rows for the node and its direct children. Deeper levels get no rows, though they stay in
// the tree and are saved with it. The returned item has no owner until addTopLevelItem takes it.
QTreeWidgetItem* TFDlgBaseBuildListWnd::itemOf(const TFilterNode& node, int index)
{
    auto* item = new QTreeWidgetItem(QStringList{node.Item.Description});
    item->setData(0, NodeRole, index);
    item->setData(0, ChildRole, -1);
    for (int i = 0; i < static_cast<int>(node.Children.size()); ++i) {
        auto* child = new QTreeWidgetItem(item, QStringList{node.Children[i].Item.Description});
        child->setData(0, NodeRole, index);
        child->setData(0, ChildRole, i);
    }
    return item;
}

void TFDlgBaseBuildListWnd::refreshItems(int selectNode)
{
    // Deletes all the rows, so a QTreeWidgetItem pointer from before a refresh must not be used
    // after it. The selection is lost too unless selectNode names a row.
    m_items->clear();
    bool nested = false;
    for (int i = 0; i < static_cast<int>(m_tree.Nodes.size()); ++i) {
        m_items->addTopLevelItem(itemOf(m_tree.Nodes[i], i));
        nested = nested || !m_tree.Nodes[i].Children.empty();
    }
    // Root lines only while a sub-expression can be opened.
    m_items->setRootIsDecorated(nested);
    m_items->expandAll();
    if (selectNode >= 0)
        SelectNode(selectNode);
}

int TFDlgBaseBuildListWnd::SelectedTopLevelNode() const
{
    const QTreeWidgetItem* item = m_items->currentItem();
    // The current item can be unselected, so both states are tested. A row with a parent lies
    // inside a sub-expression and gives -1, which keeps Delete to whole top-level nodes.
    if (!item || !item->isSelected() || item->parent())
        return -1;
    return item->data(0, NodeRole).toInt();
}

void TFDlgBaseBuildListWnd::SelectNode(int node, int child)
{
    // An index outside the list gives a null item, and the call then changes nothing.
    QTreeWidgetItem* item = m_items->topLevelItem(node);
    if (item && child >= 0)
        item = item->child(child);
    if (!item)
        return;
    m_items->setCurrentItem(item);
    item->setSelected(true);
}

void TFDlgBaseBuildListWnd::ActAddItemExecute()
{
    TFDlgQueryFilterItemWnd dlg(GetMainObjects(), GetAllowNamedParameters(), this);
    // The callbacks forward to this dialog's virtual methods, so the condition dialog offers what
    // the concrete subclass allows. They capture this, which outlives the local dialog.
    dlg.SetAllowedPropertiesFunc([this](TFilterItemObj obj) { return GetAllowedProperties(obj); });
    dlg.SetAllowedOperationsFunc([this](TFilterItemObj obj, TQFIProperty prop) { return GetAllowedOperations(obj, prop); });
    if (dlg.exec() != QDialog::Accepted)
        return;
    TFilterItemInfo item;
    dlg.CollectData(item);
    AppendItem(std::move(item));
}

void TFDlgBaseBuildListWnd::ActAddExpExecute() { ActAddItemExecute(); }

void TFDlgBaseBuildListWnd::ActAddSubExpExecute()
{
    // Hiding the action does not stop a direct call of this public slot, so the permission is
    // tested again.
    if (!m_allowSubExp)
        return;
    TFDlgBuildSubExpBaseWnd dlg(this);
    // The nested dialog has no tables of its own; the main objects and both callbacks must be set
    // before it opens.
    dlg.SetMainObjects(GetMainObjects());
    dlg.SetAllowedPropertiesFunc([this](TFilterItemObj obj) { return GetAllowedProperties(obj); });
    dlg.SetAllowedOperationsFunc([this](TFilterItemObj obj, TQFIProperty prop) { return GetAllowedOperations(obj, prop); });
    // Levels alternate: under an OR list the sub-expression joins by AND, and the other way round.
    dlg.SetItemOperation(GetItemOperation() == foOR ? foAND : foOR);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Through the stream, as a stored filter would hold it.
    AppendSubExpression(dlg.SaveFilterToStream());
}

void TFDlgBaseBuildListWnd::ActDelItemUpdate(QAction* action) { action->setEnabled(SelectedTopLevelNode() >= 0); }

void TFDlgBaseBuildListWnd::ActDelItemExecute()
{
    const int node = SelectedTopLevelNode();
    if (node < 0)
        return;
    // The node's text goes into the question, so it is read before the erase.
    const QString question = QStringLiteral("Kas tõepoolest soovid kustutada tingimuse \"")
                             + m_tree.Nodes[node].Item.Description + QStringLiteral("\"?");
    if (!AskYesNo(question, this))
        return;
    // Erasing the node removes its children with it, since it holds them by value.
    m_tree.Nodes.erase(m_tree.Nodes.begin() + node);
    // Selects the node that moved into the gap, or the new last one: of three nodes, deleting
    // index 2 selects 1 and deleting index 0 selects 0. Deleting the only node gives -1, which
    // selects nothing.
    refreshItems(std::min(node, static_cast<int>(m_tree.Nodes.size()) - 1));
}

void TFDlgBaseBuildListWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(HasNodes()); }

// --- with the AND/OR choice

TFDlgBuildFilterBaseWnd::TFDlgBuildFilterBaseWnd(QWidget* parent) : TFDlgBaseBuildListWnd(parent)
{
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_choiceHeader = new QVBoxLayout;
    // Added before the radio buttons, so rows a subclass puts here later stand above them.
    HeaderLayout()->addLayout(m_choiceHeader);
    m_and = new QRadioButton(QStringLiteral("kõik alljärgnevad tingimused"), ClientArea());
    m_and->setObjectName(QStringLiteral("RbtnAND"));
    m_or = new QRadioButton(QStringLiteral("vähemalt üks alljärgnevatest tingimustest"), ClientArea());
    m_or->setObjectName(QStringLiteral("RBtnOR"));
    HeaderLayout()->addWidget(m_and);
    HeaderLayout()->addWidget(m_or);
    // The clicked signal is not sent by setChecked, so SetItemOperation can set the buttons
    // without being called back.
    connect(m_and, &QRadioButton::clicked, this, [this] { RbtnListItmOpClick(m_and); });
    connect(m_or, &QRadioButton::clicked, this, [this] { RbtnListItmOpClick(m_or); });
    SetRemembersBounds(true);
    // Shows the base's initial AND on the buttons. Both must exist by now, because the override
    // uses them.
    SetItemOperation(GetItemOperation());
}

void TFDlgBuildFilterBaseWnd::SetItemOperation(TQFIOperation op)
{
    TFDlgBaseBuildListWnd::SetItemOperation(op);
    // The two buttons exclude each other, so checking one unchecks the other. The fonts are set
    // afterwards because they depend on the final state.
    m_and->setChecked(op == foAND);
    m_or->setChecked(op == foOR);
    for (QRadioButton* b : {m_and, m_or}) {
        QFont font = b->font();
        font.setBold(b->isChecked());
        b->setFont(font);
    }
}

void TFDlgBuildFilterBaseWnd::RbtnListItmOpClick(QRadioButton* button)
{
    SetItemOperation(button == m_or ? foOR : foAND);
}

TFilterPropSet TFDlgBuildFilterBaseWnd::GetAllowedProperties(TFilterItemObj obj) const
{
    return FilterTable().Properties(obj);
}

TFilterOpSet TFDlgBuildFilterBaseWnd::GetAllowedOperations(TFilterItemObj obj, TQFIProperty prop) const
{
    return FilterTable().Operations(obj, prop);
}

bool TFDlgBuildFilterBaseWnd::OperationChosen() const { return m_and->isChecked() || m_or->isChecked(); }

void TFDlgBuildFilterBaseWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(HasNodes() && OperationChosen()); }

// --- the nested list

TFDlgBuildSubExpBaseWnd::TFDlgBuildSubExpBaseWnd(QWidget* parent)
    : TFDlgBaseBuildListWnd(parent), m_mainObjects(TFDlgBaseBuildListWnd::GetMainObjects())
{
    setWindowTitle(QStringLiteral("FDlgBuildSubExpBaseWnd"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_kind = new QLabel(ClientArea());
    m_kind->setObjectName(QStringLiteral("LabSubExpKind"));
    m_kind->setTextFormat(Qt::RichText);
    HeaderLayout()->addWidget(m_kind);
    // Gives the label its first text; the override writes to m_kind, so the label has to exist
    // first.
    SetItemOperation(GetItemOperation());
}

TFilterPropSet TFDlgBuildSubExpBaseWnd::GetAllowedProperties(TFilterItemObj obj) const
{
    // Without a callback the set is empty and the condition dialog gets no properties to offer.
    return m_props ? m_props(obj) : TFilterPropSet();
}

TFilterOpSet TFDlgBuildSubExpBaseWnd::GetAllowedOperations(TFilterItemObj obj, TQFIProperty prop) const
{
    return m_ops ? m_ops(obj, prop) : TFilterOpSet();
}

void TFDlgBuildSubExpBaseWnd::SetItemOperation(TQFIOperation op)
{
    TFDlgBaseBuildListWnd::SetItemOperation(op);
    // The first word names the outer join and the rest the inner one. The outer operation is taken
    // to be the opposite of op, as ActAddSubExpExecute arranges: an OR list reads "and at least
    // one of", an AND list "or all of".
    m_kind->setText(op == foOR ? QStringLiteral("<i>ning</i> on täidetud <b>vähemalt üks</b> järgnevatest tingimustest")
                               : QStringLiteral("<i>või</i> on täidetud <b>kõik</b> järgnevad tingimused"));
}
