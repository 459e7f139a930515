/*
 * Presents a business-object list as a Qt table and sorts and searches it through a proxy. The
 * model keeps the list and the column definitions and makes each cell's text on request, from the
 * object's property or from the callback. Both SetList and AddColumns refresh the property lookup
 * that stored texts depend on. The proxy works only on displayed texts, so sorting and prefix
 * search follow what the user sees.
 */
#include "forms/BOListModel.h"

#include "opf/uBOUtils.h"

#include <QCollator>
#include <QSize>

TBOListModel::TBOListModel(QObject* parent, TextKind kind) : QAbstractTableModel(parent), m_kind(kind) {}

void TBOListModel::SetList(const Ref<IBOList>& list)
{
    beginResetModel();
    m_list = list;
    lookUpProperties();
    endResetModel();
}

void TBOListModel::lookUpProperties()
{
    QStringList names;
    for (const TColumnDef& c : m_columns)
        names << c.propPath;
    // cellText indexes m_props by column, so it must stay as long as m_columns. A null entry sends
    // the cell to the callback; without a list, or for display texts, all entries are null.
    m_props = m_list && m_kind == TextKind::Stored ? InitPropInfo(names, m_list->GetBOGUID())
                                                    : std::vector<const PropInfo*>(m_columns.size(), nullptr);
}

void TBOListModel::AddColumns(const QString& spec, QStringList* propNames)
{
    // Item by item, so that the columns before a malformed item stay.
    const QStringList items = SplitCommaText(spec);
    for (int i = 0; i < items.size(); ++i) {
        TColumnDef column = ParseColumnItem(items[i], spec, i);
        const int at = static_cast<int>(m_columns.size());
        beginInsertColumns({}, at, at);
        if (propNames)
            *propNames << column.propPath;
        m_columns.push_back(std::move(column));
        // Looked up before endInsertColumns, because from then on a view may ask for the new
        // column's cells.
        lookUpProperties();
        endInsertColumns();
    }
}

void TBOListModel::ClearColumns()
{
    beginResetModel();
    m_columns.clear();
    m_props.clear();
    endResetModel();
}

Ref<IBOBase> TBOListModel::GetBO(int row) const
{
    return m_list && row >= 0 && row < m_list->GetCount() ? m_list->GetItem(row) : Ref<IBOBase>();
}

int TBOListModel::RowOf(IBOBase* bo) const { return m_list && bo ? m_list->IndexOf(bo) : -1; }

void TBOListModel::ListChanged()
{
    // An empty reset is enough, since the rows are read from m_list on demand; views lose their
    // selection and current row by it.
    beginResetModel();
    endResetModel();
}

void TBOListModel::RowChanged(int row)
{
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

int TBOListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_list ? 0 : m_list->GetCount();
}

int TBOListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString TBOListModel::cellText(int row, int column) const
{
    const Ref<IBOBase> bo = GetBO(row);
    if (!bo)
        return {};
    const QString& path = m_columns[column].propPath;
    // The class publishes this property, so its stored form is used. A stored column without one
    // skips the display attempt below and goes straight to the callback.
    if (m_kind == TextKind::Stored && m_props[column])
        return bo->AsString(path);
    if (m_kind == TextKind::Display) {
        try {
            return bo->PropAsText(path);
        } catch (const EAppError&) {
            // Not a property path of the object: the callback's column.
        }
    }
    // Preset, so "?" also stays when the callback leaves the text untouched.
    QString text = QStringLiteral("?");
    if (m_cellText)
        m_cellText(bo.get(), path, text);
    return text;
}

QVariant TBOListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return cellText(index.row(), index.column());
    case static_cast<int>(Role::ObjectID): {
        const Ref<IBOBase> bo = GetBO(index.row());
        return bo ? QVariant(bo->GetID()) : QVariant();
    }
    default: return {};
    }
}

QVariant TBOListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    // Only the width is a wish of the column; height 0 leaves the height to the header.
    if (role == Qt::SizeHintRole)
        return QSize(m_columns[section].width, 0);
    return {};
}

Qt::ItemFlags TBOListModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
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
    // Made once per thread, since a sort calls this for very many pairs and a collator is costly
    // to set up.
    static thread_local const QCollator collator;
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    // Folded first, since not every collator backend can ignore case itself.
    const int order = collator.compare(a.toCaseFolded(), b.toCaseFolded());
    if (order != 0)
        return order < 0;
    // "Ants" and "ants" fold to the same text, so the order is 0 and the plain comparison decides:
    // "A" (65) comes before "a" (97).
    return a < b;  // equal but for case: a fixed order all the same
}

QModelIndex TBOListProxy::FindPrefix(const QString& text, int column) const
{
    if (text.isEmpty() || column < 0 || column >= columnCount())
        return {};
    // Rows and index are the proxy's own, so the scan runs in sorted order and the result must go
    // through mapToSource before it is used on the model.
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex at = index(row, column);
        if (at.data(Qt::DisplayRole).toString().startsWith(text, Qt::CaseInsensitive))
            return at;
    }
    return {};
}
