#pragma once
// The tree view every object list is shown in (one object a row, read-only, whole rows selected) and
// its columns from a column spec.

#include "forms/base/ColumnSpec.h"

#include <QStringList>

#include <vector>

class QTreeView;
class QWidget;

QTreeView* NewObjectListView(QWidget* parent);
// The widths of the columns; the one that takes the free width stretches.
void ApplyColumnWidths(QTreeView* tree, const std::vector<TColumnDef>& columns);

// Adds the columns of the column spec to the view's model (a list or tree model) and their property paths to
// propNames, and sizes them in the view.
template <class Model>
void CreateVTVColumns(QTreeView* tree, Model& model, const QString& spec, QStringList* propNames = nullptr)
{
    model.AddColumns(spec, propNames);
    ApplyColumnWidths(tree, model.Columns());
}
