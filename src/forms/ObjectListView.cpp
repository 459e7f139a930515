/*
 * Sets up a tree view to look like a flat, read-only list with single-row selection, and gives its
 * columns their widths from the column definitions.
 */
#include "forms/ObjectListView.h"

#include <QHeaderView>
#include <QTreeView>

QTreeView* NewObjectListView(QWidget* parent)
{
    auto* tree = new QTreeView(parent);
    tree->setObjectName(QStringLiteral("VTList"));
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

void ApplyColumnWidths(QTreeView* tree, const std::vector<TColumnDef>& columns)
{
    // The view's model must have its columns by now, as the header sizes only sections that exist.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        tree->setColumnWidth(i, columns[static_cast<size_t>(i)].width);
    // Stretching the last section is turned off so that the chosen column alone takes the spare
    // width.
    if (const int stretch = AutoSizeColumn(columns); stretch >= 0) {
        tree->header()->setStretchLastSection(false);
        tree->header()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    }
}
