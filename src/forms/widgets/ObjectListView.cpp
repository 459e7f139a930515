/*
 * Sets up the tree view for flat object lists and sizes its columns from their definitions.
 */
#include "forms/widgets/ObjectListView.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

QTreeView* NewObjectListView(QWidget* parent)
{
    auto* tree = new QTreeView(parent);
    tree->setObjectName(QStringLiteral("VTList"));
    tree->setRootIsDecorated(false);
    // Lets the view measure one row for all, so every row must have the same height.
    tree->setUniformRowHeights(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

void ApplyColumnWidths(QTreeView* tree, const std::vector<TColumnDef>& columns)
{
    // The widths were set for a smaller font: a column is at least as wide as its caption.
    QHeaderView* header = tree->header();
    // The header margin on both sides plus 4 pixels: with a margin of 4 that is 12, so a 70 pixel
    // caption needs 82 even if the column asks for 60.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const TColumnDef& column = columns[static_cast<size_t>(i)];
        tree->setColumnWidth(i, std::max(column.width, header->fontMetrics().horizontalAdvance(column.caption) + margins));
    }
    if (const int stretch = AutoSizeColumn(columns); stretch >= 0) {
        // Otherwise the last column would compete with the chosen one for the free width.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(stretch, QHeaderView::Stretch);
    }
}
