/*
 * Lets the user pick one object from a list, or add a new one, in a single modal run. Select
 * creates a list or tree window for that run, wires it to the OK action, and reads the answer
 * before the window is deleted again. The same dialog can therefore serve several calls with
 * different lists.
 */
#include "forms/pickers/FDlgSelFromFilterList.h"

#include "domain/BOProjekt.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/pickers/FSelectListDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QBoxLayout>
#include <QVBoxLayout>

TFDlgSelFromFilterListWnd::TFDlgSelFromFilterListWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    SetRemembersBounds(true);
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_actAddNew = new QAction(QStringLiteral("Lisa"), this);
    m_actAddNew->setObjectName(QStringLiteral("ActAddNewBO"));
    m_actAddNew->setToolTip(QStringLiteral("Lisa registrisse uus kirje"));
    // "Lisa" stands on the left of the panel, apart from OK and Tühista.
    m_btnAddNew = actionButton(m_actAddNew, ButtonPanel());
    m_btnAddNew->setObjectName(QStringLiteral("BtnAddNewBO"));
    // Otherwise Enter could press this button instead of confirming the pick.
    m_btnAddNew->setAutoDefault(false);
    // The cast relies on the panel having a box layout. The stretch after the new button pushes
    // the others to the right.
    auto* row = static_cast<QBoxLayout*>(ButtonPanel()->layout());
    row->insertWidget(0, m_btnAddNew);
    row->insertStretch(1, 1);
    AddOwnActions({m_actAddNew});
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    resize(334, 210);
}

bool TFDlgSelFromFilterListWnd::Select(const Ref<IBOList>& list, const QString& filterText, Ref<IBOBase>& bo,
                                       const TDataWndClass& editorClass, TFBOFilterListWnd::TBOMatchFunc matchFunc,
                                       const QString& columnSpec)
{
    // Drops a record added in an earlier call, which would otherwise win over this call's
    // selection.
    m_added.reset();
    m_list = list;
    m_editorClass = editorClass;
    // The button follows its action's visibility.
    m_actAddNew->setVisible(static_cast<bool>(editorClass));

    const QUuid type = list ? list->GetBOGUID() : QUuid();
    // The first object decides for the whole list; an empty list gets the flat form.
    const bool tree = list && list->GetCount() > 0 && supports<IBOTreeNode>(list->GetItem(0));
    m_projects = type == IBOProjekt::iid();
    m_listWnd = tree ? new TFBOFilterTreeWnd(ClientArea(), type) : new TFBOFilterListWnd(ClientArea(), type);
    // Runs on leaving Select, after the result below has been read, and the null pointer tells
    // ActBtnOKUpdate that there is no list.
    const auto freeList = qScopeGuard([this] {
        delete m_listWnd;
        m_listWnd = nullptr;
    });
    ClientArea()->layout()->addWidget(m_listWnd);
    m_listWnd->SetOnGetBOList([list](QObject*, Ref<IBOList>& out) { out = list; });
    m_listWnd->SetMatchFunc(std::move(matchFunc));
    m_listWnd->SetOnSelectItem([this] {
        // Refreshes OK for the row just double-clicked, so that an object not allowed as an answer
        // does not close the dialog.
        UpdateActions({ActBtnOK()});
        if (ActBtnOK()->isEnabled())
            ActBtnOK()->trigger();
    });
    m_listWnd->SetColumnMap(columnSpec);
    m_listWnd->SetFilterText(filterText);
    // The object the field holds, else the first row: Enter takes it.
    m_listWnd->SetPreselected(bo);
    setWindowTitle(PickDialogTitle(list.get()));

    const bool ok = exec() == QDialog::Accepted;
    // A newly added record goes before the selection. Cancel empties bo even if it came in filled,
    // so callers must keep their old value themselves.
    bo = !ok ? Ref<IBOBase>() : m_added ? m_added : m_listWnd->GetSelectedItem();
    return static_cast<bool>(bo);
}

void TFDlgSelFromFilterListWnd::ActBtnOKUpdate(QAction* action)
{
    const Ref<IBOBase> chosen = m_listWnd ? m_listWnd->GetSelectedItem() : Ref<IBOBase>();
    if (m_projects && sysOptions().GetTooHAinultSubPrj()) {
        // Work hours go only on sub-projects: a top-level project is no answer.
        const Ref<IBOProjekt> projekt = supports<IBOProjekt>(chosen);
        // GetProjekt() gives the parent project, so a project without one leaves OK disabled.
        action->setEnabled(projekt && projekt->GetProjekt());
        return;
    }
    action->setEnabled(static_cast<bool>(chosen));
}

void TFDlgSelFromFilterListWnd::ActAddNewBOExecute()
{
    if (!m_editorClass || !m_list)
        return;
    Ref<IBOBase> bo;
    if (AddNewBO(m_list->GetBOGUID(), m_editorClass, bo)) {
        // Stored before accept() ends exec(), because Select reads it right afterwards.
        m_added = bo;
        SetClosedByButton(true);
        accept();
    }
}

void TFDlgSelFromFilterListWnd::ActAddNewBOUpdate(QAction* action) { action->setEnabled(static_cast<bool>(m_editorClass)); }

QString TFDlgSelFromFilterListWnd::GetIniSectionName() const
{
    // The type's GUID in the name gives each kind of list its own section, so their stored
    // settings do not overwrite one another.
    return TFBaseBtn2DlgWnd::GetIniSectionName() + QLatin1Char('\\') + (m_list ? guidToString(m_list->GetBOGUID()) : QString());
}
