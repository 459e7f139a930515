/*
 * Adds Add, Edit and Delete to the object tree and keeps the selection across reloads. Each
 * operation takes the selected object or the list's type, runs the child editor or a confirmation,
 * and reloads the rows only when something was done. Subclasses supply the editor class and,
 * through ownerCallback, the owner an editor asks for; without an editor class Add and Edit do
 * nothing.
 */
#include "forms/base/FBaseBOChildListWnd.h"

#include "forms/base/DataDlgs.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ActionList.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

TFBaseBOChildListWnd::TFBaseBOChildListWnd(QWidget* host, const QUuid& type) : TFBOListWnd(host, type)
{
    m_list = new TActionList(VTList(), this);
    m_list->ButtonRow()->setObjectName(QStringLiteral("PnlToolbar"));
    m_list->Menu()->setObjectName(QStringLiteral("PopMListOps"));
    m_list->Add(QStringLiteral("ActAddChild"), QStringLiteral("Lisa uus"), {}, QKeySequence(Qt::Key_Insert));
    m_list->AddSeparator(TActionList::InMenu);
    QAction* edit = m_list->Add(QStringLiteral("ActEdiChild"), QStringLiteral("Muuda"), {}, QKeySequence(Qt::Key_F2));
    m_list->AddSeparator(TActionList::InMenu);
    m_list->Add(QStringLiteral("ActDelChild"), QStringLiteral("Kustuta"), {}, QKeySequence(QKeySequence::Delete));
    m_list->SetEditAction(edit);
    mainLayout()->insertWidget(0, m_list->ButtonRow());
    AddOwnActions(m_list->Actions());
    // Lists with keys of their own (typing to search) read them here.
    VTList()->installEventFilter(this);
}

QMenu* TFBaseBOChildListWnd::PopMListOps() const { return m_list->Menu(); }

QList<QAction*> TFBaseBOChildListWnd::ActListChildOps() const { return m_list->Actions(); }

void TFBaseBOChildListWnd::SetActionTexts(const QStringList& captions, const QStringList& hints)
{
    // Texts go by position in the action list, and a list that is too short counts as empty:
    // captions {"", "Ava"} keep the first caption, rename the second and leave the third. The hint
    // is applied to each action, even when empty.
    const QList<QAction*> actions = ActListChildOps();
    for (int i = 0; i < actions.size(); ++i) {
        if (!captions.value(i).isEmpty())
            actions[i]->setText(captions.value(i));
        SetActionToolTip(actions[i], hints.value(i));
    }
}

Ref<IBOBase> TFBaseBOChildListWnd::GetSelectedBO() const
{
    // selectedRows reports only rows selected across all columns, which is why SelectRowOf selects
    // with the Rows flag.
    const QModelIndexList selected = VTList()->selectionModel()->selectedRows();
    return selected.isEmpty() ? Ref<IBOBase>() : ObjectAt(selected.first());
}

void TFBaseBOChildListWnd::GetOwnerBOForChild(TFBaseDataWnd*, Ref<IBOBase>&) {}

TFBaseDataWnd::TGetBOEvent TFBaseBOChildListWnd::ownerCallback()
{
    // The call is virtual, so a subclass's owner reaches the editor. The callback holds this
    // window's pointer and must not outlive it.
    return [this](TFBaseDataWnd* sender, Ref<IBOBase>& bo) { GetOwnerBOForChild(sender, bo); };
}

void TFBaseBOChildListWnd::RefreshList()
{
    setUpdatesEnabled(false);
    // Taken before the reload, because the rows it is read from are replaced there.
    const Ref<IBOBase> selected = GetSelectedBO();
    ReloadRows();
    SelectRowOf(selected);
    setUpdatesEnabled(true);
}

void TFBaseBOChildListWnd::SelectRowOf(const Ref<IBOBase>& selected)
{
    // Depth first: a row is tested, then everything below it, then its next sibling. The lambda
    // reads the ID of the wanted object, so it may run only when there is one.
    const std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
        for (int row = 0; row < m_proxy.rowCount(parent); ++row) {
            const QModelIndex at = m_proxy.index(row, 0, parent);
            // The same object, or a stored one read anew; unsaved rows (ID 0) are told apart by identity.
            if (const Ref<IBOBase> bo = ObjectAt(at);
                bo && (bo.get() == selected.get() || (selected->GetID() != 0 && bo->GetID() == selected->GetID())))
                return at;
            if (const QModelIndex below = find(at); below.isValid())
                return below;
        }
        return {};
    };
    QModelIndex target = selected ? find({}) : QModelIndex();
    // Row 0 of the proxy is the first row in the shown order, not in the order of the source list.
    if (!target.isValid())
        target = m_proxy.index(0, 0);
    if (target.isValid())
        VTList()->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFBaseBOChildListWnd::ActAddChildExecute()
{
    const TDataWndClass editor = GetChildEditorClass();
    const Ref<IBOList> list = GetBOList();
    if (!editor || !list)
        return;
    Ref<IBOBase> bo;
    // The list is needed only for the type of the new object; the added object appears through the
    // reload, not by being put into the list here.
    if (AddNewBO(list->GetBOGUID(), editor, bo, ownerCallback()))
        RefreshList();
}

void TFBaseBOChildListWnd::ActAddChildUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetChildEditorClass())); }

void TFBaseBOChildListWnd::ActEdiChildExecute()
{
    const TDataWndClass editor = GetChildEditorClass();
    const Ref<IBOBase> bo = GetSelectedBO();
    if (editor && bo && EditBO(bo, editor, ownerCallback()))
        RefreshList();
}

void TFBaseBOChildListWnd::ActEdiChildUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetSelectedBO())); }

void TFBaseBOChildListWnd::ActDelChildExecute()
{
    const Ref<IBOBase> bo = GetSelectedBO();
    if (!bo)
        return;
    // Both texts go in by one arg call, so a "%2" inside the object's name is not taken for a
    // placeholder.
    if (!AskYesNo(QStringLiteral("Kas soovid objekti %1 \"%2\" kustutada?").arg(bo->BOName(), bo->Description()), this))
        return;
    bo->Delete();
    RefreshList();
}

void TFBaseBOChildListWnd::ActDelChildUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetSelectedBO())); }
