/*
 * Builds a tree of shift templates and turns the selected node into the object that the dialog
 * returns. The nodes hold only numbers: a level, a kind, an index into m_objects and a variant;
 * ObjectOf makes an object of them again, and canChoose judges by the same data whether OK and a
 * double-click accept the node. Level 0 holds the kinds, level 1 their entries, level 2 a regime's
 * days and level 3 a day's variants. Opening a node runs expand, which fills it once. The result
 * is read from the tree's current node after the dialog has closed.
 */
#include "forms/pickers/FDlgSelToopaevaMall.h"

#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTyypGr.h"
#include "store/cWEXQuerys.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr TBOID MuuTegevus = 13;  // the activity an "other" shift starts with

// The day of a regime that varies by day type offers its variants instead of itself.
bool soltubPaevatyybist(IBOTyypgraafikuPaev* paev)
{
    // A missing day and a day without a regime both count as not varying, so callers need no null
    // check of their own.
    const Ref<IBOTyypgraafik> reziim = paev ? paev->GetGraafik() : Ref<IBOTyypgraafik>();
    return reziim && reziim->GetSoltubPaevatyybist();
}

bool onVahetus(IVahetusToodega* paev) { return paev && paev->GetVahetus(); }

}  // namespace

const QStringList& MalliTyypCaptions()
{
    // The order must follow TMalliTyyp, since fillRoots takes a caption by the kind's number.
    static const QStringList captions{QStringLiteral("Tööpäevad"), QStringLiteral("Töövahetused"),
                                      QStringLiteral("Puudumised"), QStringLiteral("Reziimid"),
                                      QStringLiteral("Tüüppäevad"), QStringLiteral("Muu")};
    return captions;
}

TFDlgSelToopaevaMallWnd::TFDlgSelToopaevaMallWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Vali vahetuse mall..."));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    SetRemembersBounds(true);
    resize(320, 400);
    auto* layout = new QVBoxLayout(ClientArea());
    m_tree = new QTreeWidget(ClientArea());
    m_tree->setObjectName(QStringLiteral("VTList"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own reaction to a double-click is turned off because the handler below toggles the node
    // itself; with both, the node would open and close again.
    m_tree->setExpandsOnDoubleClick(false);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { runGuarded([&] { expand(node); }); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        // The selection does not vanish into a closed branch.
        for (QTreeWidgetItem* n = m_tree->currentItem(); n; n = n->parent())
            if (n->parent() == node) {
                // The walk up from the current node has reached a direct child of the closed one,
                // so the current node lies somewhere below it and the closed node takes over the
                // selection.
                m_tree->setCurrentItem(node);
                m_tree->setFocus();
                break;
            }
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (canChoose(node))
            ActBtnOK()->trigger();
        else
            node->setExpanded(!node->isExpanded());
    });
}

Ref<IBOBase> TFDlgSelToopaevaMallWnd::Select()
{
    if (exec() != QDialog::Accepted)
        return {};
    return SelectedTemplate();
}

Ref<IBOBase> TFDlgSelToopaevaMallWnd::Select(quint8 mask)
{
    // The mask must be set before the dialog shows, as the roots are filled just once; on a filled
    // tree a new mask changes nothing.
    m_mask = mask;
    return Select();
}

void TFDlgSelToopaevaMallWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    // A dialog shown again keeps its tree, with the branches already read.
    if (m_tree->topLevelItemCount() == 0)
        fillRoots();
    m_tree->setFocus();
}

void TFDlgSelToopaevaMallWnd::fillRoots()
{
    QTreeWidgetItem* first = nullptr;
    for (int kind = mtToopaevad; kind <= mtMuu; ++kind) {
        auto* root = new QTreeWidgetItem(m_tree, QStringList{MalliTyypCaptions()[kind]});
        root->setData(0, RoleLevel, 0);
        root->setData(0, RoleKind, kind);
        root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        // A kind shows when the mask asks for it and its list has entries.
        const bool asked = (m_mask >> kind & 1u) != 0;
        // An asked kind is read here and not on its first opening, because only the number of its
        // children tells whether the root stays hidden. The mask 5 (binary 101) asks for the kinds
        // 0 and 2, "Tööpäevad" and "Puudumised".
        if (asked)
            runGuarded([&] { expand(root); });
        root->setHidden(!asked || root->childCount() == 0);
        if (!first && !root->isHidden())
            first = root;
    }
    if (first) {
        // This sends itemExpanded, but expand returns at once since the root is already marked as
        // loaded.
        first->setExpanded(true);
        m_tree->setCurrentItem(first);
    }
}

Ref<IBOList> TFDlgSelToopaevaMallWnd::kindList(TMalliTyyp kind) const
{
    TWEXQuerys& q = EnsureWEXQuerys();
    switch (kind) {
    case mtToopaevad: {
        // This kind's list is put together from two queries, of which the second gives just its
        // first entry. A query without a list counts as empty.
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOVahetus::iid(), false);
        const Ref<IBOList> paevad = q.GetVahetused(true, false, 1);
        for (int i = 0; paevad && i < paevad->GetCount(); ++i)
            list->Add(paevad->GetItem(i).get());
        // The activities day after the working days' shifts.
        if (const Ref<IBOList> tegevustePaevad = q.GetVahetused(false, true, 8); tegevustePaevad && tegevustePaevad->GetCount() > 0)
            list->Add(tegevustePaevad->GetItem(0).get());
        return Ref<IBOList>(list.get());
    }
    case mtToovahetused: return q.GetVahetused(true, false, 7);
    case mtPuudumised: return q.GetVahetused(false, true, 0);
    case mtReziimid: return q.GetTyypgraafikud();
    case mtTyyppaevad: return q.GetTyypPaevad();
    case mtMuu: return q.GetVahetused(true, true, 10);
    }
    return {};
}

// Files bo in m_objects and gives the new node its index. Entries are only ever appended there, so
// an index stays valid as long as the dialog lives.
QTreeWidgetItem* TFDlgSelToopaevaMallWnd::addNode(QTreeWidgetItem* parent, int level, const Ref<IBOBase>& bo,
                                                  bool children, int variant)
{
    auto* node = new QTreeWidgetItem(parent);
    node->setData(0, RoleLevel, level);
    // The kind is handed down from the root, so a node at any depth can tell its kind without a
    // walk up.
    node->setData(0, RoleKind, parent->data(0, RoleKind));
    // The size before the push_back below is the index that bo is about to get: 0 for the first
    // node.
    node->setData(0, RoleObject, static_cast<int>(m_objects.size()));
    node->setData(0, RoleVariant, variant);
    // The object and the variant must be in place before ObjectOf is called below, as it reads
    // both through the node.
    m_objects.push_back(bo);
    if (children)
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // A day-type entry shows the day of that type.
    const Ref<IBOBase> shown = variant >= 0 ? Ref<IBOBase>(ObjectOf(node)) : bo;
    node->setText(0, shown ? shown->Description() : QString());
    return node;
}

void TFDlgSelToopaevaMallWnd::expand(QTreeWidgetItem* node)
{
    if (!node || node->data(0, RoleLoaded).toBool())
        return;
    // The mark is set before the children are read, so a second call for the node adds nothing
    // twice.
    node->setData(0, RoleLoaded, true);
    const int level = node->data(0, RoleLevel).toInt();
    const auto kind = static_cast<TMalliTyyp>(node->data(0, RoleKind).toInt());
    if (level == 0) {
        const Ref<IBOList> list = kindList(kind);
        // Of the first-level entries only regimes can be opened; the others are templates
        // themselves.
        for (int i = 0; list && i < list->GetCount(); ++i)
            addNode(node, 1, list->GetItem(i), kind == mtReziimid);
    } else if (level == 1 && kind == mtReziimid) {
        const Ref<IBOTyypgraafik> reziim = supports<IBOTyypgraafik>(m_objects[node->data(0, RoleObject).toUInt()]);
        const Ref<ITyypgraafikuPaevad> paevad = reziim ? reziim->GetTyypPaevad() : Ref<ITyypgraafikuPaevad>();
        for (int i = 0; paevad && i < paevad->GetCount(); ++i) {
            const Ref<IBOTyypgraafikuPaev> paev = paevad->GetPaev(i);
            addNode(node, 2, Ref<IBOBase>(paev.get()), soltubPaevatyybist(paev.get()));
        }
    } else if (level == 2) {
        // The variant nodes share the day's object and differ by their number, from 0 to
        // TyypPaevaVariante - 1, which ObjectOf passes to GetPaevaObj.
        const Ref<IBOBase> paev = m_objects[node->data(0, RoleObject).toUInt()];
        for (int variant = 0; variant < TyypPaevaVariante; ++variant)
            addNode(node, 3, paev, false, variant);
    }
    // A node that turned out to be empty loses its expand arrow here.
    node->setChildIndicatorPolicy(node->childCount() > 0 ? QTreeWidgetItem::ShowIndicator
                                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

Ref<IBOBase> TFDlgSelToopaevaMallWnd::ObjectOf(QTreeWidgetItem* node) const
{
    // Kind nodes have no object index; an unset one would read as 0 and give the first object in
    // m_objects.
    if (!node || node->data(0, RoleLevel).toInt() == 0)
        return {};
    const Ref<IBOBase> bo = m_objects[node->data(0, RoleObject).toUInt()];
    const int variant = node->data(0, RoleVariant).toInt();
    if (variant < 0)
        return bo;
    const Ref<IBOTyypgraafikuPaev> paev = supports<IBOTyypgraafikuPaev>(bo);
    return paev ? Ref<IBOBase>(paev->GetPaevaObj(variant).get()) : Ref<IBOBase>();
}

bool TFDlgSelToopaevaMallWnd::canChoose(QTreeWidgetItem* node) const
{
    if (!node)
        return false;
    switch (node->data(0, RoleLevel).toInt()) {
    // A regime only groups its days, so it cannot be a template.
    case 1: return node->data(0, RoleKind).toInt() != mtReziimid;
    case 2: {
        const Ref<IBOTyypgraafikuPaev> paev = supports<IBOTyypgraafikuPaev>(ObjectOf(node));
        // A day that varies by day type has to be chosen through one of its variants. Any other
        // regime day qualifies when the object from GetEsmaspaev has a shift.
        return paev && !soltubPaevatyybist(paev.get()) && onVahetus(paev->GetEsmaspaev().get());
    }
    case 3: return onVahetus(supports<IVahetusToodega>(ObjectOf(node)));
    default: return false;
    }
}

Ref<IBOBase> TFDlgSelToopaevaMallWnd::SelectedTemplate() const
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!canChoose(node))
        return {};
    const Ref<IBOBase> bo = ObjectOf(node);
    // Only first-level entries of mtMuu go on from here. Each call builds a new item for them, so
    // two calls do not return the same object.
    if (node->data(0, RoleLevel).toInt() != 1 || node->data(0, RoleKind).toInt() != mtMuu)
        return bo;
    // An "other" shift comes as a new day of that shift with one activity to start from.
    const Ref<IBOGraafikuItm> item = OPFService->CreateNew<IBOGraafikuItm>();
    item->SetVahetus(supports<IBOVahetus>(bo));
    const Ref<ITegevusteList> tood = item->GetTegevused();
    const Ref<IBOTegevuseKestus> too = tood->LooUusTegevuseObj();
    if (auto* owned = supports<IOwnedBO>(too.get()))
        owned->SetOwner(item.get());
    too->SetTooliik(OPFService->Get<IBOTooLiik>(MuuTegevus).get());
    too->SetAlgIntervall(240);
    too->SetKestus(60);
    tood->LisaTegevus(too.get());
    return Ref<IBOBase>(item.get());
}

// SelectedTemplate applies the same test, so OK is enabled only for a node it does not turn down.
void TFDlgSelToopaevaMallWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(canChoose(m_tree->currentItem())); }
