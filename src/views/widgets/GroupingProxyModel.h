#pragma once
// Groups the rows of a flat table model by the text of one column: one level of group rows, each with its
// rows as children, its count and the sums of the value role of every column. Without a group column the
// rows pass through flat.

#include <QAbstractProxyModel>
#include <QSortFilterProxyModel>

#include <functional>
#include <vector>

class GroupingProxyModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    enum Role {
        IsGroupRole = Qt::UserRole + 100,  // true on a group row
        GroupValueRole,                    // the group's text
        GroupCountRole,                    // rows in the group
        GroupSumRole,                      // sum of the value role of the column's rows
    };

    // valueRole: the role summed; a value that is no number counts as nothing.
    explicit GroupingProxyModel(int valueRole, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // -1 ends the grouping.
    void SetGroupColumn(int column);
    int GroupColumn() const { return m_groupColumn; }
    // The display text of a group row's column from its sum (a collapsed group row shows these).
    void SetSumText(std::function<QString(int column, const QVariant& sum)> text) { m_sumText = std::move(text); }
    // Extra header roles (font, colour) by section; an invalid answer leaves the source's.
    void SetHeaderHook(std::function<QVariant(int section, int role)> hook) { m_headerHook = std::move(hook); }

    bool IsGroup(const QModelIndex& index) const { return index.isValid() && index.internalId() == 0 && m_groupColumn >= 0; }
    int GroupCount() const { return m_groupColumn < 0 ? 0 : int(m_groups.size()); }
    // The source row of a proxy index, -1 for a group row.
    int SourceRow(const QModelIndex& index) const;
    QModelIndex FromSourceRow(int row, int column) const;
    QVariant GroupSum(int group, int column) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A row's roles go to the source in one call, mapped once (a painted cell asks for seven).
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;

private:
    struct Group {
        QString value;
        std::vector<int> rows;  // source rows
        mutable std::vector<QVariant> sums;  // by column, worked out on first use
        mutable std::vector<bool> summed;
    };
    void rebuild();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    int m_valueRole;
    int m_groupColumn = -1;
    std::vector<Group> m_groups;
    std::vector<std::pair<int, int>> m_place;  // by source row: group, position
    std::function<QString(int, const QVariant&)> m_sumText;
    std::function<QVariant(int, int)> m_headerHook;
    QList<QMetaObject::Connection> m_connections;
};

// The sorting under the grouping: it answers a cell's roles as data() does, mapped once and asked of the
// source in one call, where the base class maps and asks again for every role.
class SortProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
};
