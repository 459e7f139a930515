#pragma once
// The columns of an object list or tree as a column spec gives them, and the text of a cell: what the
// list and tree models share.

#include "forms/base/ColumnSpec.h"
#include "opf/BOBase.h"
#include "opf/BOProperty.h"

#include <QVariant>

#include <functional>

class TBOColumns {
public:
    // Display: the object's display text of the column's property path (PropAsText), as pick lists show
    // it. Stored: the stored text form (AsString, dates as year-month-day) of a property the objects'
    // class publishes, as register lists show it. Where neither gives a text, the cell-text callback is
    // asked, and without one the cell shows "?".
    enum class TextKind { Display, Stored };
    // The text of a column that is no property of the objects (the column's property name given).
    using TCellTextFunc = std::function<void(IBOBase* bo, const QString& columnName, QString& text)>;

    explicit TBOColumns(TextKind kind) : m_kind(kind) {}

    // The items of the column spec one by one (EColumnSpecError at a malformed item; the ones before stay).
    // before(i) and after() let a model announce each new column.
    void Add(const QString& spec, QStringList* propNames, const std::function<void(int)>& before,
             const std::function<void()>& after);
    void Clear();
    // The objects' type, for the properties their class publishes.
    void SetType(const QUuid& type);
    void SetCellTextFunc(TCellTextFunc func) { m_cellText = std::move(func); }

    int Count() const { return static_cast<int>(m_columns.size()); }
    const std::vector<TColumnDef>& Columns() const { return m_columns; }
    QString Text(IBOBase* bo, int column) const;
    QVariant Header(int section, int role) const;

private:
    void lookUp();

    TextKind m_kind;
    QUuid m_type;
    std::vector<TColumnDef> m_columns;
    std::vector<const PropInfo*> m_props;
    TCellTextFunc m_cellText;
};
