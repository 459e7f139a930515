/*
 * Shows a source table in a Qt view, read-only, with two-line column headers. SetTable replaces
 * the rows and blanks the field captions, so SetFieldCaptions has to follow it; fitColumns then
 * measures what the model delivers.
 */
#include "exchange/windows/SourceTableModel.h"

#include "exchange/uImpDataCmn.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

void fitColumns(QTableView* view)
{
    QHeaderView* header = view->horizontalHeader();
    // Qt measures the first rows only (resizeContentsPrecision), so a large file costs no more than a small one.
    header->setResizeContentsPrecision(200);
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        view->resizeColumnToContents(c);
        // Keeps each width within 70 to 260 pixels: a measured 40 becomes 70, and 400 becomes 260.
        header->resizeSection(c, std::clamp(header->sectionSize(c), 70, 260));
    }
}

void TSourceTableModel::SetTable(sources::SourceTable table)
{
    beginResetModel();
    m_table = std::move(table);
    // One empty caption per new column, so captions of the former table do not linger.
    m_captions = QStringList(m_table.columns.size());
    endResetModel();
}

void TSourceTableModel::SetFieldCaptions(const QStringList& captions)
{
    m_captions = captions;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TSourceTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_table.recordCount(); }

int TSourceTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant TSourceTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const QVariantList& row = m_table.rows[index.row()];
    // A row may hold fewer values than there are columns; the rest show as empty.
    if (index.column() >= row.size())
        return QString();
    // As the importer will read it.
    return SourceValueText(row[index.column()], m_table.columns[index.column()].kind);
}

QVariant TSourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_table.columns.size())
        return {};
    // value() gives an empty string past the end, so a caption list shorter than the columns is
    // allowed.
    return m_table.columns[section].name + u'\n' + m_captions.value(section);
}
