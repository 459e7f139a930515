/*
 * Lets the user pick one object from a prepared list, shown as a table whose columns come from a
 * spec string. The list goes into the model, the model into the tree, and only then are the
 * columns built and the selection watched. The tree's selection is the one state behind both the
 * OK button and the result: each change re-evaluates OK, and SelectedBO turns the selected row
 * back into an object. For contract lists a header menu stores another choice of columns in
 * SysSetup and rebuilds the columns in the open window.
 */
#include "forms/pickers/FSelectListDlg.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "forms/base/FormEnv.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "opf/OPFGlobal.h"
#include "forms/widgets/ObjectListView.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TFSelectListDlgWnd::TFSelectListDlgWnd(const Ref<IBOList>& list, const QString& spec, QWidget* parent)
    : TFBaseBtn2DlgWnd(parent), m_list(list)
{
    setWindowTitle(PickDialogTitle(list.get()));
    SetRemembersBounds(true);
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    m_tree = NewObjectListView(ClientArea());
    m_tree->header()->setSectionsMovable(true);
    layout->addWidget(m_tree);
    m_model.SetList(list);
    m_tree->setModel(&m_model);
    CreateVTVColumns(m_tree, m_model, spec);
    // The header menu exists only for contracts, so m_chooseColumns stays null for a null list or
    // a list of another type.
    if (list && list->GetBOGUID() == IBOTooleping::iid()) {
        m_chooseColumns = new QAction(QStringLiteral("Vali veerud..."), m_tree->header());
        m_chooseColumns->setObjectName(QStringLiteral("miValiVeerud"));
        m_tree->header()->setContextMenuPolicy(Qt::ActionsContextMenu);
        m_tree->header()->addAction(m_chooseColumns);
        connect(m_chooseColumns, &QAction::triggered, this, [this] { runGuarded([this] { ChooseContractColumns(); }); });
    }
    // OK is re-evaluated first, so a double click accepts the dialog only when a row is really
    // selected.
    connect(m_tree, &QAbstractItemView::doubleClicked, this, [this] {
        UpdateActions({ActBtnOK()});
        if (ActBtnOK()->isEnabled())
            ActBtnOK()->trigger();
    });
    // This must come after setModel, which gives the view a new selection model; a connection made
    // to an earlier one would never fire.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateActions({ActBtnOK()}); });
    resize(400, 320);
}

QString PickDialogTitle(IBOList* list)
{
    if (FormUILanguage() == uilEnglish)
        return QStringLiteral("Select...");
    // The type's name can only be asked of an object, so an empty list needs a newly made sample.
    Ref<IBOBase> sample = list && list->GetCount() > 0 ? list->GetItem(0) : Ref<IBOBase>();
    if (!sample && list && OPFService) {
        try {
            sample = OPFService->CreateNewBO(list->GetBOGUID());
        } catch (const EAppError&) {
            // A type the data manager cannot make: the dialog still picks, under its plain title.
        }
    }
    QString name = sample ? sample->BOName() : QString();
    if (name.isEmpty())
        return QStringLiteral("Vali...");
    // An empty name has already returned, so index 0 exists. A name "Projekt" gives "Vali
    // projekt...".
    name[0] = name[0].toLower();
    return QStringLiteral("Vali %1...").arg(name);
}

void TFSelectListDlgWnd::ChooseContractColumns()
{
    // The empty second set hides no member, so every caption is offered. On cancel the function
    // returns before the setup or the shown columns are touched.
    TColumnsTootaja columns = SysSetup ? SysSetup->GetFindTLColumns() : TColumnsTootaja();
    if (!SelectSetItems(columns, TColumnsTootaja(), GUIConstants().ColumnTootajaCaptions, false))
        return;
    // A contract row always shows whose it is.
    if (!columns.contains(ctkUserDefined) && !columns.contains(ctkEesnimi) && !columns.contains(ctkPerenimi))
        columns.include(ctkUserDefined);
    if (SysSetup)
        SysSetup->SetFindTLColumns(columns);
    m_model.ClearColumns();
    CreateVTVColumns(m_tree, m_model, BuildSelectTLepColumnListDefinitionStr(columns));
}

Ref<IBOBase> TFSelectListDlgWnd::SelectedBO() const
{
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    return rows.isEmpty() ? Ref<IBOBase>() : m_model.GetBO(rows.first().row());
}

Ref<IBOBase> TFSelectListDlgWnd::Select() { return exec() == QDialog::Accepted ? SelectedBO() : Ref<IBOBase>(); }

// The type's GUID gives each kind of list its own section, so kinds do not overwrite each other's
// settings.
QString TFSelectListDlgWnd::GetIniSectionName() const
{
    return TFBaseBtn2DlgWnd::GetIniSectionName() + QLatin1Char('\\')
           + (m_list ? guidToString(m_list->GetBOGUID()) : QString());
}

void TFSelectListDlgWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(m_tree->selectionModel()->hasSelection()); }

// Selecting the whole first row makes OK available at once, because SelectedBO reads
// selectedRows(), which counts fully selected rows only. An empty list leaves OK disabled.
void TFSelectListDlgWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    m_tree->setFocus();
    if (m_model.rowCount() > 0) {
        const QModelIndex first = m_model.index(0, 0);
        m_tree->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_tree->scrollTo(first, QAbstractItemView::PositionAtCenter);
    }
    UpdateActions();
}
