#include "forms/base/FBaseBOChildListWnd.h"

#include "forms/base/DataDlgs.h"
#include "forms/base/MsgDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TFBaseBOChildListWnd::TFBaseBOChildListWnd(QWidget* host, const QUuid& type) : TFBOListWnd(host, type)
{
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("PnlToolbar"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* action;
        const char* button;
        const char* caption;
        QKeySequence key;
    } rows[] = {{"ActAddChild", "BtnAddChild", "Lisa uus", QKeySequence(Qt::Key_Insert)},
                {"ActEdiChild", "BtnEdiChild", "Muuda", QKeySequence(Qt::Key_F2)},
                {"ActDelChild", "BtnDelChild", "Kustuta", QKeySequence(QKeySequence::Delete)}};
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopMListOps"));
    for (const auto& r : rows) {
        auto* action = new QAction(QString::fromUtf8(r.caption), this);
        action->setObjectName(QString::fromLatin1(r.action));
        // The keys work while the focus is in this list, not in the editor around it.
        action->setShortcut(r.key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(r.button));
        button->setDefaultAction(action);
        // A tool button takes its action's text and state but not its visibility: a hidden action hides it.
        connect(action, &QAction::visibleChanged, button, [button, action] { button->setVisible(action->isVisible()); });
        row->addWidget(button);
        if (!m_actions.isEmpty())
            m_popup->addSeparator();
        m_popup->addAction(action);
        m_actions << action;
    }
    row->addStretch(1);
    mainLayout()->insertWidget(0, toolbar);
    VTList()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(VTList(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popup->popup(VTList()->viewport()->mapToGlobal(pos)); });
    connect(VTList(), &QAbstractItemView::doubleClicked, this, [this] { runGuarded([this] { ActEdiChildExecute(); }); });
    VTList()->installEventFilter(this);
    AddOwnActions(m_actions);
}

bool TFBaseBOChildListWnd::eventFilter(QObject* watched, QEvent* e)
{
    // Enter on a row edits it instead of reaching the default button of the dialog around the list.
    if (watched == VTList() && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            QAction* edit = m_actions.value(1);
            UpdateActions({edit});
            if (edit->isEnabled())
                edit->trigger();
            return true;
        }
    }
    return TFBOListWnd::eventFilter(watched, e);
}

Ref<IBOBase> TFBaseBOChildListWnd::GetSelectedBO() const
{
    const QModelIndexList selected = VTList()->selectionModel()->selectedRows();
    return selected.isEmpty() ? Ref<IBOBase>() : ObjectAt(selected.first());
}

void TFBaseBOChildListWnd::GetOwnerBOForChild(TFBaseDataWnd*, Ref<IBOBase>&) {}

TFBaseDataWnd::TGetBOEvent TFBaseBOChildListWnd::ownerCallback()
{
    return [this](TFBaseDataWnd* sender, Ref<IBOBase>& bo) { GetOwnerBOForChild(sender, bo); };
}

void TFBaseBOChildListWnd::RefreshList()
{
    setUpdatesEnabled(false);
    const Ref<IBOBase> selected = GetSelectedBO();
    ReloadRows();
    SelectRowOf(selected);
    setUpdatesEnabled(true);
}

void TFBaseBOChildListWnd::SelectRowOf(const Ref<IBOBase>& selected)
{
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
    if (!AskYesNo(QStringLiteral("Kas soovid objekti %1 \"%2\" kustutada?").arg(bo->BOName(), bo->Description()), this))
        return;
    bo->Delete();
    RefreshList();
}

void TFBaseBOChildListWnd::ActDelChildUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetSelectedBO())); }
