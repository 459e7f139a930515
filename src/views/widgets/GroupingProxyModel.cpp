/*
 * Turns a flat source table into a two-level tree by the text of one column, or passes it through
 * when no column is set. An index carries its level in the internal id: 0 for a top-level row,
 * group number + 1 for a row inside a group, so parent, rowCount and SourceRow need no lookup
 * structure of their own. The rebuild method fills m_groups and m_place, which map rows in the two
 * directions; it must run inside a model reset, because indexes handed out earlier no longer fit.
 * Sums are worked out on demand and dropped when a row of the group changes.
 */
#include "views/widgets/GroupingProxyModel.h"

#include <algorithm>
#include <map>

GroupingProxyModel::GroupingProxyModel(int valueRole, QObject* parent) : QAbstractProxyModel(parent), m_valueRole(valueRole) {}

void GroupingProxyModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // The old source must stop driving this model before the new one is set, or its signals would
    // rebuild from the wrong rows.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // Changes of structure are not passed on row by row: everything is regrouped under a
        // reset, so attached views lose selection and expansion.
        const auto reset = [this] {
            beginResetModel();
            rebuild();
            endResetModel();
        };
        m_connections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); })
                      << connect(source, &QAbstractItemModel::modelReset, this, [this] {
                             // The reset was opened by the source's modelAboutToBeReset, so here
                             // it is only filled and closed.
                             rebuild();
                             endResetModel();
                         })
                      << connect(source, &QAbstractItemModel::layoutChanged, this, reset)
                      << connect(source, &QAbstractItemModel::rowsInserted, this, reset)
                      << connect(source, &QAbstractItemModel::rowsRemoved, this, reset)
                      << connect(source, &QAbstractItemModel::columnsInserted, this, reset)
                      << connect(source, &QAbstractItemModel::columnsRemoved, this, reset)
                      << connect(source, &QAbstractItemModel::dataChanged, this, &GroupingProxyModel::sourceDataChanged)
                      << connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    rebuild();
    endResetModel();
}

void GroupingProxyModel::SetGroupColumn(int column)
{
    if (column == m_groupColumn)
        return;
    beginResetModel();
    m_groupColumn = column;
    rebuild();
    endResetModel();
}

void GroupingProxyModel::rebuild()
{
    m_groups.clear();
    m_place.clear();
    QAbstractItemModel* source = sourceModel();
    // Both tables stay empty without grouping, and also when the group column lies past the
    // source's last column; rowCount is then 0 in that second case.
    if (!source || m_groupColumn < 0 || m_groupColumn >= source->columnCount())
        return;
    const int rows = source->rowCount();
    // The map both removes duplicates and sorts, by plain QString comparison and not by locale.
    // Group numbers can be given only once all texts are in it.
    std::map<QString, int> byValue;
    std::vector<QString> values(rows);
    for (int r = 0; r < rows; ++r) {
        values[r] = source->index(r, m_groupColumn).data(Qt::DisplayRole).toString();
        byValue.emplace(values[r], 0);
    }
    // Groups in the order of their texts, rows in the source's order.
    for (auto& [value, g] : byValue) {
        g = int(m_groups.size());
        m_groups.push_back(Group{value, {}, {}, {}});
    }
    m_place.resize(rows);
    for (int r = 0; r < rows; ++r) {
        Group& g = m_groups[byValue[values[r]]];
        // With the texts B, A, B group 0 is A and group 1 is B, and m_place becomes {1,0}, {0,0},
        // {1,1}: the third row is the second one in group 1.
        m_place[r] = {byValue[values[r]], int(g.rows.size())};
        g.rows.push_back(r);
    }
}

void GroupingProxyModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (m_groupColumn < 0) {
        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
        return;
    }
    if (topLeft.column() <= m_groupColumn && bottomRight.column() >= m_groupColumn) {
        // A row may have changed its group.
        beginResetModel();
        rebuild();
        endResetModel();
        return;
    }
    // The group column is untouched, so the tree keeps its shape: the changed cells are reported
    // one row at a time, as neighbours in the source may lie in different groups.
    std::vector<bool> touched(m_groups.size());
    for (int r = topLeft.row(); r <= bottomRight.row() && r < int(m_place.size()); ++r) {
        const auto [g, pos] = m_place[r];
        touched[g] = true;
        const QModelIndex parent = index(g, 0);
        emit dataChanged(index(pos, topLeft.column(), parent), index(pos, bottomRight.column(), parent), roles);
    }
    for (size_t g = 0; g < m_groups.size(); ++g)
        if (touched[g]) {
            // An empty vector fails the size check in GroupSum, which then works the sums out
            // anew. The whole group row is reported because its cells show them.
            m_groups[g].summed.clear();
            emit dataChanged(index(int(g), 0), index(int(g), columnCount() - 1));
        }
}

int GroupingProxyModel::SourceRow(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    if (m_groupColumn < 0)
        return index.row();
    // With grouping on, id 0 means a group row, which has no source row.
    if (index.internalId() == 0)
        return -1;
    const Group& g = m_groups[index.internalId() - 1];
    return index.row() < int(g.rows.size()) ? g.rows[index.row()] : -1;
}

QModelIndex GroupingProxyModel::FromSourceRow(int row, int column) const
{
    if (!sourceModel() || row < 0 || row >= sourceModel()->rowCount())
        return {};
    if (m_groupColumn < 0)
        return createIndex(row, column, quintptr(0));
    if (row >= int(m_place.size()))
        return {};
    // The reverse of SourceRow: a place of {1,1} gives row 1 with id 2, which SourceRow reads as
    // position 1 in group 1.
    return createIndex(m_place[row].second, column, quintptr(m_place[row].first + 1));
}

QVariant GroupingProxyModel::GroupSum(int group, int column) const
{
    if (group < 0 || group >= int(m_groups.size()) || column < 0 || column >= columnCount())
        return {};
    const Group& g = m_groups[group];
    // Also true after the source changed this group's data, so old sums never survive a clear.
    if (g.summed.size() != size_t(columnCount())) {
        g.summed.assign(columnCount(), false);
        g.sums.assign(columnCount(), QVariant());
    }
    if (!g.summed[column]) {
        bool any = false, whole = true;
        double sum = 0;
        for (int r : g.rows) {
            const QVariant v = sourceModel()->index(r, column).data(m_valueRole);
            bool ok = false;
            const double d = v.toDouble(&ok);
            // Text is left out even if it reads as a number: "12" converts, but adds nothing.
            if (!ok || (v.typeId() == QMetaType::QString))
                continue;
            any = true;
            whole = whole && v.typeId() != QMetaType::Double;
            sum += d;
        }
        // 480 and 450 give the whole number 930, while a single double among the values makes the
        // sum a double. A column without numbers gives an invalid value, which tells it apart from
        // a sum of 0.
        g.sums[column] = !any ? QVariant() : whole ? QVariant(qlonglong(sum)) : QVariant(sum);
        g.summed[column] = true;
    }
    return g.sums[column];
}

QModelIndex GroupingProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    // The rowCount check also refuses children of a row inside a group, since such a parent has
    // none.
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GroupingProxyModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // Parents are given in column 0, the one column under which rowCount finds children.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

QModelIndex GroupingProxyModel::sibling(int row, int column, const QModelIndex& idx) const
{
    if (!idx.isValid())
        return {};
    // Works for group rows too, which have no source index to go through; GridTreeView reaches a
    // group's sums this way.
    return index(row, column, parent(idx));
}

int GroupingProxyModel::rowCount(const QModelIndex& parent) const
{
    if (!sourceModel())
        return 0;
    if (m_groupColumn < 0)
        return parent.isValid() ? 0 : sourceModel()->rowCount();
    if (!parent.isValid())
        return int(m_groups.size());
    // Only column 0 of a group row has children; a row inside a group has none.
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return int(m_groups[parent.row()].rows.size());
}

int GroupingProxyModel::columnCount(const QModelIndex&) const
{
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

bool GroupingProxyModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant GroupingProxyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Answered before anything goes to the source, so plain rows give false whatever the source
    // does with this role.
    if (role == IsGroupRole)
        return IsGroup(index);
    if (!IsGroup(index))
        return sourceModel()->data(mapToSource(index), role);
    const Group& g = m_groups[index.row()];
    switch (role) {
    case GroupValueRole: return g.value;
    case GroupCountRole: return int(g.rows.size());
    case GroupSumRole: return GroupSum(index.row(), index.column());
    // The group's text is not its display text: it comes through GroupValueRole, and without a sum
    // function the cells stay blank.
    case Qt::DisplayRole: return m_sumText ? m_sumText(index.column(), GroupSum(index.row(), index.column())) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default: return {};
    }
}

void GroupingProxyModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // Group rows have no source row to ask, so they take the base class's way.
    if (!index.isValid() || IsGroup(index) || !sourceModel()) {
        QAbstractProxyModel::multiData(index, roleDataSpan);
        return;
    }
    sourceModel()->multiData(mapToSource(index), roleDataSpan);
    // The source was asked for this role as well, so its answer is overwritten to agree with
    // data().
    for (QModelRoleData& d : roleDataSpan)
        if (d.role() == IsGroupRole)
            d.setData(false);
}

QVariant GroupingProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    // The hook is asked for every role of a column header, and its valid answer wins over the
    // source's.
    if (orientation == Qt::Horizontal && m_headerHook) {
        const QVariant v = m_headerHook(section, role);
        if (v.isValid())
            return v;
    }
    return sourceModel()->headerData(section, orientation, role);
}

Qt::ItemFlags GroupingProxyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows can be selected but not edited.
    if (IsGroup(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return sourceModel()->flags(mapToSource(index));
}

QModelIndex GroupingProxyModel::mapToSource(const QModelIndex& proxy) const
{
    const int row = SourceRow(proxy);
    return row < 0 ? QModelIndex() : sourceModel()->index(row, proxy.column());
}

QModelIndex GroupingProxyModel::mapFromSource(const QModelIndex& source) const
{
    return source.isValid() ? FromSourceRow(source.row(), source.column()) : QModelIndex();
}

void SortProxyModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    const QModelIndex source = mapToSource(index);
    // A valid index that maps to nothing gets each role cleared, as the span may still hold values
    // from an earlier cell. An invalid index is passed on for the source to answer.
    if (!sourceModel() || (index.isValid() && !source.isValid())) {
        for (QModelRoleData& d : roleDataSpan)
            d.clearData();
        return;
    }
    sourceModel()->multiData(source, roleDataSpan);
}
