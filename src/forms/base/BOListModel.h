#pragma once
// The item model of the flat object lists (register lists, pick and find dialogs): the objects of a list
// in rows, one column per column-spec item showing the object's text of that property path. Sorting and
// incremental search live in TBOListProxy.

#include "forms/base/BOColumns.h"
#include "opf/BOList.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <functional>
#include <optional>

class TBOListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Role { ObjectID = Qt::UserRole + 1 };
    using TextKind = TBOColumns::TextKind;
    using TCellTextFunc = TBOColumns::TCellTextFunc;

    explicit TBOListModel(QObject* parent = nullptr, TextKind kind = TextKind::Display);

    void SetList(const Ref<IBOList>& list);
    Ref<IBOList> GetList() const { return m_list; }
    // Appends the columns of the column spec (their property paths to propNames when given).
    void AddColumns(const QString& spec, QStringList* propNames = nullptr);
    void ClearColumns();
    const std::vector<TColumnDef>& Columns() const { return m_columns.Columns(); }
    void SetCellTextFunc(TCellTextFunc func) { m_columns.SetCellTextFunc(std::move(func)); }

    Ref<IBOBase> GetBO(int row) const;
    // The row of the object (by ID), -1 when absent.
    int RowOf(IBOBase* bo) const;
    // The list has changed under the model (reload, add or delete): the rows are read again.
    void ListChanged();
    // The row's texts are read again.
    void RowChanged(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Ref<IBOList> m_list;
    TBOColumns m_columns;
};

// Sorts the rows by the texts of a column without regard to case and finds the first
// row whose text begins with what the user types.
class TBOListProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TBOListProxy(QObject* parent = nullptr);

    // The first row in the shown order whose text in the column begins with the text (case ignored);
    // invalid when none does or the text is empty.
    QModelIndex FindPrefix(const QString& text, int column) const;
    // Which source rows are shown (all without a rule); call Refilter() when its answers change.
    void SetAcceptRow(std::function<bool(const QModelIndex& sourceIndex)> accept) { m_accept = std::move(accept); }
    // Asks the row rule again for every row.
    void Refilter() { invalidateRowsFilter(); }
    // The order of two source rows where their texts do not give it (dates); no answer: by the texts.
    using TLessThan = std::function<std::optional<bool>(const QModelIndex& sourceLeft, const QModelIndex& sourceRight)>;
    void SetLessThan(TLessThan less) { m_lessThan = std::move(less); }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<bool(const QModelIndex&)> m_accept;
    TLessThan m_lessThan;
};
