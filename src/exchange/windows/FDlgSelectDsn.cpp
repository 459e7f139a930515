/*
 * Shows the given data sources in a two-column list and hands back the name of the one selected.
 * OK depends on Selected, which a double click checks as well before it accepts. Select wraps the
 * whole exchange: it reads the ODBC sources, runs the dialog and writes the caller's name only
 * after OK.
 */
#include "exchange/windows/FDlgSelectDsn.h"

#include "forms/base/EnglishTexts.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TFDlgSelectDsnWnd::TFDlgSelectDsnWnd(const QList<sources::DataSourceName>& sources, const QString& current, QWidget* parent)
    : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("ODBC andmeallikas"));
    SetRemembersBounds(true);
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    auto* layout = new QVBoxLayout(ClientArea());
    m_list = new QTreeWidget(ClientArea());
    m_list->setObjectName(QStringLiteral("VTList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Andmeallikas"), QStringLiteral("Draiver")});
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 160);
    for (const sources::DataSourceName& source : sources) {
        auto* item = new QTreeWidgetItem(m_list, {source.name, source.description});
        // Names are compared without regard to case. If two entries match, the later one ends up
        // current.
        if (source.name.compare(current, Qt::CaseInsensitive) == 0)
            m_list->setCurrentItem(item);
    }
    // With no match the first source is preselected; an empty list leaves OK disabled.
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        // OK's state is brought up to date with the clicked row before it is tested.
        UpdateActions({ActBtnOK()});
        if (ActBtnOK()->isEnabled())
            ActBtnOK()->trigger();
    });
    resize(420, 280);
}

QString TFDlgSelectDsnWnd::Selected() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    // An item can be current without being selected, so both are checked.
    return item && item->isSelected() ? item->text(0) : QString();
}

void TFDlgSelectDsnWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(!Selected().isEmpty()); }

bool TFDlgSelectDsnWnd::Select(QWidget* parent, QString& dsn)
{
    TFDlgSelectDsnWnd dlg(sources::odbcDataSources(), dsn, parent);
    // Giving up leaves dsn as the caller passed it.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dsn = dlg.Selected();
    return !dsn.isEmpty();
}

void TFDlgSelectDsnWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    // The constructor's texts are Estonian already.
    if (language != uilEnglish)
        return;
    setWindowTitle(QStringLiteral("ODBC data source"));
    m_list->setHeaderLabels({QStringLiteral("Data source"), QStringLiteral("Driver")});
}
