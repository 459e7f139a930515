/*
 * Presents a list of objects and their sub-objects as a tree that is read level by level as the
 * view asks for it. Model indexes carry raw Node pointers, with the root standing for the invalid
 * index. childrenOf() does the reading and the other methods reach the nodes through it, so a
 * level is fetched once and then kept until SetList replaces the whole tree.
 */
#include "forms/base/BOTreeModel.h"

#include "domain/BOProjekt.h"

// One object in the tree. Children are held by unique_ptr so that their addresses stay the same
// when the vector grows, as indexes point at them.
struct TBOTreeModel::Node {
    Ref<IBOBase> bo;
    Node* parent = nullptr;
    // The position among the parent's children, which parent() needs to build an index without
    // searching.
    int row = 0;
    int depth = -1;  // the root is -1, the list's rows 0
    bool read = false;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

Ref<IBOList> subObjects(IBOBase* bo)
{
    auto* node = supports<IBOTreeNode>(bo);
    return node ? node->GetAlamprojektid() : Ref<IBOList>();
}

}  // namespace

TBOTreeModel::TBOTreeModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {}

TBOTreeModel::~TBOTreeModel() = default;

void TBOTreeModel::SetList(const Ref<IBOList>& list)
{
    beginResetModel();
    m_list = list;
    // Destroys all old nodes, and with them the targets of existing indexes, so it has to happen
    // inside the reset.
    m_root = std::make_unique<Node>();
    m_columns.SetType(list ? list->GetBOGUID() : QUuid());
    endResetModel();
}

void TBOTreeModel::ClearColumns()
{
    beginResetModel();
    m_columns.Clear();
    endResetModel();
}

void TBOTreeModel::AddColumns(const QString& spec, QStringList* propNames)
{
    m_columns.Add(
        spec, propNames, [this](int at) { beginInsertColumns({}, at, at); }, [this] { endInsertColumns(); });
}

TBOTreeModel::Node* TBOTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

std::vector<std::unique_ptr<TBOTreeModel::Node>>& TBOTreeModel::childrenOf(Node* node) const
{
    // The flag also marks a node whose list was empty, which keeps it from being asked again on
    // each call.
    if (!node->read) {
        node->read = true;
        Ref<IBOList> list;
        // The root takes the list itself. Below it m_children, when set, replaces IBOTreeNode at
        // every level and is told the depth of the node being opened: 0 for a row of the list, 1
        // for its children.
        if (node == m_root.get())
            list = m_list;
        else if (m_children)
            list = m_children(node->bo.get(), node->depth);
        else
            list = subObjects(node->bo);
        for (int i = 0; list && i < list->GetCount(); ++i) {
            auto child = std::make_unique<Node>();
            child->bo = list->GetItem(i);
            child->parent = node;
            child->row = i;
            child->depth = node->depth + 1;
            node->children.push_back(std::move(child));
        }
    }
    return node->children;
}

Ref<IBOBase> TBOTreeModel::GetBO(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->bo : Ref<IBOBase>();
}

QModelIndex TBOTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() calls rowCount(), which reads the children, so the element accessed below exists.
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, childrenOf(nodeOf(parent))[static_cast<size_t>(row)].get());
}

QModelIndex TBOTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // Rows directly under the root must report an invalid parent, because the root has no index of
    // its own.
    Node* parentNode = nodeOf(child)->parent;
    if (!parentNode || parentNode == m_root.get())
        return {};
    return createIndex(parentNode->row, 0, parentNode);
}

int TBOTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(childrenOf(nodeOf(parent)).size());
}

int TBOTreeModel::columnCount(const QModelIndex&) const { return m_columns.Count(); }

bool TBOTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return false;
    Node* node = nodeOf(parent);
    // The root and IBOTreeNode objects answer from a count, so the expand mark needs no nodes to
    // be built. With m_children there is no count to ask for, and the children are read at once.
    if (node == m_root.get())
        return m_list && m_list->GetCount() > 0;
    if (m_children)
        return !childrenOf(node).empty();
    auto* treeNode = supports<IBOTreeNode>(node->bo.get());
    return treeNode && treeNode->GetChildCount() > 0;
}

QVariant TBOTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_columns.Text(nodeOf(index)->bo.get(), index.column());
    return {};
}

QVariant TBOTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal ? m_columns.Header(section, role) : QVariant();
}

Qt::ItemFlags TBOTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
