/*
 * Shows a list of business objects as a flat table and sorts, filters and searches it through a
 * proxy. The model keeps no copies of the texts: each request fetches the object of the row and
 * asks m_columns for its text. It therefore notices no change by itself, and whoever alters the
 * list or an object must call ListChanged or RowChanged.
 */
#include "forms/base/BOListModel.h"

#include <QCollator>

TBOListModel::TBOListModel(QObject* parent, TextKind kind) : QAbstractTableModel(parent), m_columns(kind) {}

void TBOListModel::SetList(const Ref<IBOList>& list)
{
    beginResetModel();
    m_list = list;
    // The type changes within the reset, so that no view reads the new rows with the old type's
    // properties.
    m_columns.SetType(list ? list->GetBOGUID() : QUuid());
    endResetModel();
}

void TBOListModel::AddColumns(const QString& spec, QStringList* propNames)
{
    m_columns.Add(
        spec, propNames, [this](int at) { beginInsertColumns({}, at, at); }, [this] { endInsertColumns(); });
}

void TBOListModel::ClearColumns()
{
    beginResetModel();
    m_columns.Clear();
    endResetModel();
}

Ref<IBOBase> TBOListModel::GetBO(int row) const
{
    return m_list && row >= 0 && row < m_list->GetCount() ? m_list->GetItem(row) : Ref<IBOBase>();
}

int TBOListModel::RowOf(IBOBase* bo) const { return m_list && bo ? m_list->IndexOf(bo) : -1; }

void TBOListModel::ListChanged()
{
    // A reset drops the views' selection and persistent indexes. A caller that wants the same
    // object selected afterwards can find it again with RowOf.
    beginResetModel();
    endResetModel();
}

void TBOListModel::RowChanged(int row)
{
    // Without columns there would be no valid last index to announce.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

int TBOListModel::rowCount(const QModelIndex& parent) const
{
    // In a table a cell has no rows under it; giving the count for a valid parent would make it
    // look like an endless tree.
    return parent.isValid() || !m_list ? 0 : m_list->GetCount();
}

int TBOListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.Count();
}

QVariant TBOListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return m_columns.Text(GetBO(index.row()).get(), index.column());
    case static_cast<int>(Role::ObjectID): {
        const Ref<IBOBase> bo = GetBO(index.row());
        return bo ? QVariant(bo->GetID()) : QVariant();
    }
    default: return {};
    }
}

QVariant TBOListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal ? m_columns.Header(section, role) : QVariant();
}

Qt::ItemFlags TBOListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// --- proxy

TBOListProxy::TBOListProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

bool TBOListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // An answer of false is final and means "not less"; only an empty optional falls through to
    // the texts.
    if (m_lessThan)
        if (const std::optional<bool> less = m_lessThan(left, right))
            return *less;
    // Kept for each thread, since setting up a collator for every comparison would be slow.
    static thread_local const QCollator collator;
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    // Folded first, since not every collator backend can ignore case itself.
    const int order = collator.compare(a.toCaseFolded(), b.toCaseFolded());
    if (order != 0)
        return order < 0;
    // For "Abc" and "abc" the folded texts are equal, and the plain comparison puts "Abc" first,
    // as capital A has the lower code.
    return a < b;  // equal but for case: a fixed order all the same
}

bool TBOListProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The rule is given the index of column 0, whichever column is sorted or searched.
    return !m_accept || m_accept(sourceModel()->index(sourceRow, 0, sourceParent));
}

QModelIndex TBOListProxy::FindPrefix(const QString& text, int column) const
{
    if (text.isEmpty() || column < 0 || column >= columnCount())
        return {};
    // Goes through the proxy's own rows, so hidden rows are skipped and the index returned belongs
    // to the proxy, not to the source model.
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex at = index(row, column);
        if (at.data(Qt::DisplayRole).toString().startsWith(text, Qt::CaseInsensitive))
            return at;
    }
    return {};
}
