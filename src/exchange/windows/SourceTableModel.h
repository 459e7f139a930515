#pragma once
// The database-file page's preview: the rows of a source's table or query, a column per result column, each
// captioned with its name and, below it, the importer field it feeds.

#include "exchange/sources/SourceTable.h"

#include <QAbstractTableModel>
#include <QStringList>

class QTableView;

// The preview's columns as wide as their captions and first rows, within reason.
void fitColumns(QTableView* view);

class TSourceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(sources::SourceTable table);
    const sources::SourceTable& Table() const { return m_table; }
    // The field name under each column's name (empty: the column feeds no field).
    void SetFieldCaptions(const QStringList& captions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    sources::SourceTable m_table;
    QStringList m_captions;
};
