/*
 * Shows a list of objects in a sortable tree, asking the owner for the list through a callback
 * whenever rows are loaded. The list goes into the model, the proxy orders it for the tree, and
 * ObjectAt goes back from a view row to its object.
 */
#include "forms/base/FBOListWnd.h"

#include "forms/widgets/ObjectListView.h"

#include <QTreeView>
#include <QVBoxLayout>

TFBaseDataListWnd::TFBaseDataListWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type) {}

Ref<IBOList> TFBaseDataListWnd::GetBOList()
{
    Ref<IBOList> list;
    if (m_onGetBOList)
        m_onGetBOList(this, list);
    return list;
}

TFBOListWnd::TFBOListWnd(QWidget* host, const QUuid& type) : TFBaseDataListWnd(host, type)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_tree = NewObjectListView(this);
    m_layout->addWidget(m_tree, 1);
    m_proxy.setSourceModel(&m_model);
    m_tree->setModel(&m_proxy);
}

void TFBOListWnd::SetColumnMap(const QString& spec) { CreateVTVColumns(m_tree, m_model, spec, &m_propNames); }

// Clearing asks the owner again, so the tree empties only if no list comes back.
void TFBOListWnd::DoClearControls() { ReloadRows(); }

void TFBOListWnd::ReloadRows() { m_model.SetList(GetBOList()); }

Ref<IBOBase> TFBOListWnd::objectAtSource(const QModelIndex& sourceIndex) const { return m_model.GetBO(sourceIndex.row()); }

Ref<IBOBase> TFBOListWnd::ObjectAt(const QModelIndex& viewIndex) const
{
    return viewIndex.isValid() ? objectAtSource(m_proxy.mapToSource(viewIndex)) : Ref<IBOBase>();
}
