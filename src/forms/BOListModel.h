#pragma once
// The one item model of the register lists, pick and find dialogs: the objects of a business-object list
// in rows, one column per column-spec item showing the object's text of that property path. Sorting and
// incremental search live in TBOListProxy.

#include "forms/ColumnSpec.h"
#include "opf/BOList.h"
#include "opf/BOProperty.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <functional>

class TBOListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Role { ObjectID = Qt::UserRole + 1 };
    // Display: the object's display text of the column's property path (PropAsText), as pick lists show
    // it. Stored: the stored text form (AsString, dates as year-month-day) of a property the list's class
    // publishes, as register lists show it. Where neither gives a text, the cell-text callback is asked,
    // and without one the cell shows "?".
    enum class TextKind { Display, Stored };

    // The text of a column that is no property of the objects (the column's property name given).
    using TCellTextFunc = std::function<void(IBOBase* bo, const QString& columnName, QString& text)>;

    explicit TBOListModel(QObject* parent = nullptr, TextKind kind = TextKind::Display);

    void SetList(const Ref<IBOList>& list);
    Ref<IBOList> GetList() const { return m_list; }
    // Appends the columns of the spec (their property paths to propNames when given).
    void AddColumns(const QString& spec, QStringList* propNames = nullptr);
    void ClearColumns();
    const std::vector<TColumnDef>& Columns() const { return m_columns; }
    void SetCellTextFunc(TCellTextFunc func) { m_cellText = std::move(func); }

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
    QString cellText(int row, int column) const;

    void lookUpProperties();

    TextKind m_kind;
    Ref<IBOList> m_list;
    std::vector<TColumnDef> m_columns;
    std::vector<const PropInfo*> m_props;  // per column, the list's class's property (Stored texts)
    TCellTextFunc m_cellText;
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

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
