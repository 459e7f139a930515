/*
 * Narrows a list or tree of objects while the user types. A text change runs ApplyFilter, which
 * sets m_filtering and makes the proxy ask again about its rows; the proxy's callback goes through
 * the virtual CB_Filter to the match function. The tree form puts its own model under the same
 * proxy and overrides CB_Filter, so that branches opened by the user stay complete. Set the match
 * function before filtering is expected, since ApplyFilter does nothing without one.
 */
#include "forms/pickers/FBOFilterListWnd.h"

#include "forms/widgets/ObjectListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

TFBOFilterListWnd::TFBOFilterListWnd(QWidget* host, const QUuid& type) : TFBOListWnd(host, type)
{
    m_pnlFilter = new QWidget(this);
    m_pnlFilter->setObjectName(QStringLiteral("PnlFilterEdit"));
    m_pnlFilter->setFixedHeight(30);
    auto* row = new QVBoxLayout(m_pnlFilter);
    row->setContentsMargins(0, 0, 0, 0);
    m_filter = new QLineEdit(m_pnlFilter);
    m_filter->setObjectName(QStringLiteral("EFilter"));
    row->addWidget(m_filter);
    mainLayout()->insertWidget(0, m_pnlFilter);
    m_filter->installEventFilter(this);
    VTList()->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(VTList(), &QAbstractItemView::doubleClicked, this, [this] {
        if (GetSelectedItem() && m_onSelectItem)
            m_onSelectItem();
    });
    // With an empty box each row is accepted without calling m_match. CB_Filter is virtual, so the
    // tree's override takes effect through this same callback.
    m_proxy.SetAcceptRow([this](const QModelIndex& source) { return !m_filtering || CB_Filter(source); });
}

void TFBOFilterListWnd::SetFilterText(const QString& text)
{
    m_filter->setText(text);
    if (m_filter->isEnabled())
        m_filter->setFocus();
    // With nothing selected and the caret at the end, the next key adds to the text and does not
    // replace it; typing that began in the list depends on this.
    m_filter->deselect();
    m_filter->setCursorPosition(static_cast<int>(text.size()));
}

bool TFBOFilterListWnd::matches(const QModelIndex& sourceIndex) const
{
    const Ref<IBOBase> bo = objectAtSource(sourceIndex);
    // Rows without an object never match, so the match function is not handed a null pointer.
    return bo && m_match(bo.get(), m_filter->text());
}

bool TFBOFilterListWnd::CB_Filter(const QModelIndex& sourceIndex) const { return matches(sourceIndex); }

void TFBOFilterListWnd::ApplyFilter()
{
    if (!m_match)
        return;
    // Turns true only past the m_match check above, which keeps the proxy's callback from calling
    // an empty function.
    m_filtering = !m_filter->text().isEmpty();
    m_proxy.Refilter();
    if (m_filtering)
        selectFirstMatch();
}

Ref<IBOBase> TFBOFilterListWnd::GetSelectedItem() const
{
    // A lone row counts as chosen without being selected, so a filter that leaves one object is
    // enough for OK. A lone row with children is not a clear answer, so there the selection
    // decides.
    if (m_proxy.rowCount() == 1 && !m_proxy.hasChildren(m_proxy.index(0, 0)))
        return ObjectAt(m_proxy.index(0, 0));
    const QModelIndexList selected = VTList()->selectionModel()->selectedRows();
    return selected.isEmpty() ? Ref<IBOBase>() : ObjectAt(selected.first());
}

void TFBOFilterListWnd::DoAfterShow()
{
    TFBOListWnd::DoAfterShow();
    if (m_filter->isEnabled() && m_filter->isVisible())
        m_filter->setFocus();
    // Text may have been set before the match function or the rows were there, so the filter is
    // applied again. Preselection is limited to an empty box; otherwise it would override the
    // first match the tree has just selected.
    ApplyFilter();
    if (m_preselect && m_filter->text().isEmpty())
        selectPreselected();
}

void TFBOFilterListWnd::selectPreselected()
{
    QModelIndex target = m_proxy.index(0, 0);
    for (int r = 0; m_preselected && r < m_proxy.rowCount(); ++r) {
        const QModelIndex row = m_proxy.index(r, 0);
        // Compared by ID, so a different instance of the same object is found too.
        if (const Ref<IBOBase> bo = ObjectAt(row); bo && bo->GetID() == m_preselected->GetID()) {
            target = row;
            break;
        }
    }
    if (!target.isValid())
        return;
    VTList()->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VTList()->scrollTo(target);
}

// Only the sign of step counts. With no selection both directions go to the first row; at either
// end the neighbour is invalid and the selection stays. In a tree the neighbours are the visible
// rows, including opened children.
void TFBOFilterListWnd::moveSelection(int step)
{
    QTreeView* tree = VTList();
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    QModelIndex target;
    if (selected.isEmpty())
        target = m_proxy.index(0, 0);
    else
        target = step < 0 ? tree->indexAbove(selected.first()) : tree->indexBelow(selected.first());
    if (!target.isValid())
        return;
    tree->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->scrollTo(target);
}

bool TFBOFilterListWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (watched == m_filter && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Handled here and swallowed, so the list moves while the focus and caret stay in the
            // filter box.
            moveSelection(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        // Typing in the list goes on with the filter text.
        if (watched == VTList() && key->text().size() == 1 && key->text()[0].unicode() > 32) {
            SetFilterText(m_filter->text() + key->text());
            return true;
        }
    }
    return TFBOListWnd::eventFilter(watched, e);
}

// --- tree

TFBOFilterTreeWnd::TFBOFilterTreeWnd(QWidget* host, const QUuid& type) : TFBOFilterListWnd(host, type)
{
    m_proxy.setSourceModel(&m_treeModel);
    // Keeps a parent visible when any descendant is accepted; without it a matching sub-object
    // under a non-matching parent would vanish.
    m_proxy.setRecursiveFilteringEnabled(true);
    VTList()->setRootIsDecorated(true);
    VTList()->setUniformRowHeights(true);
    connect(VTList(), &QTreeView::expanded, this, [this](const QModelIndex& index) {
        const void* node = m_proxy.mapToSource(index).internalPointer();
        // Expansions made by selectFirstMatch must not count as the user's, or the filter would
        // stop narrowing below them. The second test also ends the recursion when expand() below
        // emits this signal again.
        if (m_autoExpanding || m_opened.contains(node))
            return;
        m_opened.insert(node);
        // Refilter can insert rows and make a plain index stale; the persistent one follows its
        // row.
        const QPersistentModelIndex keep(index);
        m_proxy.Refilter();
        VTList()->expand(keep);
    });
}

void TFBOFilterTreeWnd::SetColumnMap(const QString& spec) { CreateVTVColumns(VTList(), m_treeModel, spec, &m_propNames); }

void TFBOFilterTreeWnd::ReloadRows()
{
    // The set holds node addresses of the previous list, which mean nothing once the model is
    // filled again.
    m_opened.clear();
    m_treeModel.SetList(GetBOList());
    fitNameColumn();
}

void TFBOFilterTreeWnd::fitNameColumn()
{
    // The names with the indent of their depth: a sub-project's name is not cut by its parents' steps.
    const QFontMetrics fm = VTList()->fontMetrics();
    const int indent = VTList()->indentation();
    int widest = 0;
    const std::function<void(const QModelIndex&, int)> visit = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < m_treeModel.rowCount(parent); ++row) {
            const QModelIndex at = m_treeModel.index(row, 0, parent);
            // At depth 2 with an indent of 20 and a text 150 wide this gives 3 * 20 + 150 + 24 =
            // 234.
            widest = std::max(widest, (depth + 1) * indent + fm.horizontalAdvance(at.data().toString()) + 24);
            visit(at, depth + 1);
        }
    };
    visit({}, 0);
    QHeaderView* header = VTList()->header();
    // The column is only ever widened here, and a header without columns is left alone.
    if (header->count() == 0 || widest <= header->sectionSize(0))
        return;
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->resizeSection(0, widest);
    header->setStretchLastSection(true);
    int total = 0;
    for (int c = 0; c < header->count(); ++c)
        total += header->sectionSize(c);
    // Sections totalling 500 ask for 508; the cap of 900 stops long names from forcing a huge
    // window.
    VTList()->setMinimumWidth(std::min(total + 8, 900));
}

Ref<IBOBase> TFBOFilterTreeWnd::objectAtSource(const QModelIndex& sourceIndex) const
{
    return m_treeModel.GetBO(sourceIndex);
}

bool TFBOFilterTreeWnd::CB_Filter(const QModelIndex& sourceIndex) const
{
    // A row under a node the user opened stays; the proxy shows the parents of every match itself.
    for (QModelIndex up = sourceIndex.parent(); up.isValid(); up = up.parent())
        if (m_opened.contains(up.internalPointer()))
            return true;
    return matches(sourceIndex);
}

void TFBOFilterTreeWnd::selectFirstMatch()
{
    // The first match in tree order: its parents are opened and it is selected.
    std::function<QModelIndex(const QModelIndex&)> first = [&](const QModelIndex& parent) -> QModelIndex {
        for (int row = 0; row < m_proxy.rowCount(parent); ++row) {
            const QModelIndex at = m_proxy.index(row, 0, parent);
            // Tests the match itself and not CB_Filter, so rows shown merely as parents or under
            // an opened node are passed over.
            if (matches(m_proxy.mapToSource(at)))
                return at;
            if (const QModelIndex below = first(at); below.isValid())
                return below;
        }
        return {};
    };
    const QModelIndex match = first({});
    if (!match.isValid())
        return;
    m_autoExpanding = true;
    for (QModelIndex up = match.parent(); up.isValid(); up = up.parent())
        VTList()->setExpanded(up, true);
    m_autoExpanding = false;
    VTList()->selectionModel()->setCurrentIndex(match, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
