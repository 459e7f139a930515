/*
 * Fills the window with one list bound at construction to the window's own model; a schedule set
 * later goes only to that model.
 */
#include "views/widgets/FVisualizeGraafik.h"

#include "forms/widgets/ObjectListView.h"

#include <QTreeView>
#include <QVBoxLayout>

TFVisualizeGraafikWnd::TFVisualizeGraafikWnd(QWidget* host) : TFBaseChildWnd(host)
{
    setWindowTitle(QStringLiteral("Graafik"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = NewObjectListView(this);
    m_list->setObjectName(QStringLiteral("VTGraafik"));
    // Set before the widths, since the header has no columns to size until a model supplies them.
    m_list->setModel(&m_model);
    ApplyColumnWidths(m_list, TVisualizeGraafikModel::Veerud());
    layout->addWidget(m_list);
}

void TFVisualizeGraafikWnd::SetGraafik(IBOGraafikuKoostamine* graafik) { m_model.SetGraafik(graafik); }
