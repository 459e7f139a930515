/*
 * Feeds the preview grid straight from the layout it refers to and keeps no cell texts of its own,
 * so the layout must outlive the model and every change to it must be announced. Reload resets the
 * grid when its size may differ; Refresh and SetFocusedColumn just have the existing cells and
 * captions asked for again.
 */
#include "exchange/windows/CSVPreviewModel.h"

#include "domain/BOImport.h"
#include "exchange/CSVImportLayout.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

TCSVPreviewModel::TCSVPreviewModel(const TCSVImportLayout& layout, QObject* parent)
    : QAbstractTableModel(parent), m_layout(layout)
{
}

void TCSVPreviewModel::Reload()
{
    beginResetModel();
    m_focused = 0;
    endResetModel();
}

void TCSVPreviewModel::Refresh()
{
    // An empty grid has no last cell to name, so nothing is announced for it.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TCSVPreviewModel::SetFocusedColumn(int column)
{
    if (column == m_focused)
        return;
    const int old = m_focused;
    m_focused = column;
    // Both columns repaint: the old one loses its colour, the new one gains it. A column outside
    // the grid, such as -1, is skipped.
    for (const int c : {old, column}) {
        if (c >= 0 && c < columnCount() && rowCount() > 0)
            emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::BackgroundRole});
    }
}

int TCSVPreviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_layout.LineCount(); }

int TCSVPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_layout.ColumnCount();
}

QVariant TCSVPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_layout.Text(index.row(), index.column());
    case Qt::BackgroundRole:
        // Tested before the focus, so lines above the data stay grey in the focused column too.
        if (index.row() < m_layout.FirstDataLine())
            return QBrush(QColor(HeaderRowColour));
        if (index.column() == m_focused)
            return QGuiApplication::palette().brush(QPalette::ToolTipBase);
        return {};
    default:
        return {};
    }
}

QVariant TCSVPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // A negative field means the column feeds nothing; its caption stays blank.
    const int field = m_layout.FieldOfColumn(section);
    if (field < 0 || !m_importer)
        return QString();
    return m_importer->GetFieldNames().value(field);
}
