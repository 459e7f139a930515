/*
 * Builds list windows around a tree view that shows a business-object list. The list comes from
 * the m_onGetBOList callback, passes into the model and reaches the tree through the sorting
 * proxy. Indexes from the tree are therefore proxy indexes and are mapped back before an object is
 * fetched.
 */
#include "forms/FBOListWnd.h"

#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

TFBaseDataListWnd::TFBaseDataListWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type) {}

Ref<IBOList> TFBaseDataListWnd::GetBOList()
{
    Ref<IBOList> list;
    // Without a callback the list stays null, which the model shows as no rows.
    if (m_onGetBOList)
        m_onGetBOList(this, list);
    return list;
}

TFBOListWnd::TFBOListWnd(QWidget* host, const QUuid& type) : TFBaseDataListWnd(host, type)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("VTList"));
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_layout->addWidget(m_tree, 1);
    m_proxy.setSourceModel(&m_model);
    m_tree->setModel(&m_proxy);
}

void TFBOListWnd::SetColumnMap(const QString& spec)
{
    m_model.AddColumns(spec, &m_propNames);
    // AddColumns appends, so the widths are set again for all columns and not just for the new
    // ones.
    applyColumnWidths(m_model.Columns());
}

void TFBOListWnd::applyColumnWidths(const std::vector<TColumnDef>& columns)
{
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        m_tree->setColumnWidth(i, columns[static_cast<size_t>(i)].width);
    // A negative answer means no column stretches. Otherwise the last section's stretching is
    // turned off, so that only the chosen column takes up the spare width.
    if (const int stretch = AutoSizeColumn(columns); stretch >= 0) {
        m_tree->header()->setStretchLastSection(false);
        m_tree->header()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    }
}

void TFBOListWnd::DoClearControls() { ReloadRows(); }

void TFBOListWnd::ReloadRows() { m_model.SetList(GetBOList()); }

Ref<IBOBase> TFBOListWnd::objectAtSource(const QModelIndex& sourceIndex) const { return m_model.GetBO(sourceIndex.row()); }

Ref<IBOBase> TFBOListWnd::ObjectAt(const QModelIndex& viewIndex) const
{
    return viewIndex.isValid() ? objectAtSource(m_proxy.mapToSource(viewIndex)) : Ref<IBOBase>();
}
