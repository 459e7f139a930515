/*
 * Shows a list of objects as a sortable register and runs add, clone, edit, delete and search on
 * it. The constructors lead to init, which chains list, model, sort proxy and tree. The current
 * row is kept in m_itemIndex as a row of the proxy, so boAt has to map it back before it asks the
 * model for an object. Successful changes go through RefreshList, which reloads the list and finds
 * the row again by object ID, since row numbers may shift. Editing goes either to a callback or to
 * the edit dialog of an editor class, depending on whether m_editFunc is set.
 */
#include "forms/base/FBOListDlg.h"

#include "domain/TypGrView.h"

#include "forms/base/DataDlgs.h"
#include "forms/base/FIncrementalSearch.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/ObjectListView.h"
#include "opf/cBOList.h"
#include "opf/fb/FbError.h"
#include "schedule/BOTyypGr.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Read whole: the list shows and sorts every row at once.
Ref<IBOList> typeList(const QUuid& type, const QString& orderBy)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
    list->Load(QString(), orderBy);
    return Ref<IBOList>(list.get());
}

}  // namespace

TFBOListDlgWnd::TFBOListDlgWnd(const Ref<IBOList>& list, const TDataWndClass& editorClass, const QString& spec,
                               QWidget* parent)
    : TFBaseDataDlgWnd({}, {}, parent), m_editorClass(editorClass)
{
    init(list, spec);
}

// With the callback set, editObject and ActDBAddExecute use it and leave the editor class aside.
TFBOListDlgWnd::TFBOListDlgWnd(const Ref<IBOList>& list, TBOEditFunc editFunc, const QString& spec, QWidget* parent)
    : TFBaseDataDlgWnd({}, {}, parent), m_editFunc(std::move(editFunc))
{
    init(list, spec);
}

// The list is loaded while the arguments are evaluated, so a failing load throws before any part
// of the dialog is built.
TFBOListDlgWnd::TFBOListDlgWnd(const QUuid& type, const TDataWndClass& editorClass, const QString& spec,
                               const QString& orderBy, QWidget* parent)
    : TFBOListDlgWnd(typeList(type, orderBy), editorClass, spec, parent)
{
}

TFBOListDlgWnd::TFBOListDlgWnd(const QUuid& type, TBOEditFunc editFunc, const QString& spec, const QString& orderBy,
                               QWidget* parent)
    : TFBOListDlgWnd(typeList(type, orderBy), std::move(editFunc), spec, parent)
{
}

void TFBOListDlgWnd::init(const Ref<IBOList>& list, const QString& spec)
{
    m_list = list;
    // Left empty on purpose: DoAfterCreate fills an empty title from the first object, and a title
    // set in between is kept.
    setWindowTitle(QString());
    Action(QStringLiteral("ActDBAdd"))->setText(QStringLiteral("Lisa uus..."));
    Action(QStringLiteral("ActDBEdit"))->setText(QStringLiteral("Muuda"));
    Action(QStringLiteral("ActDBDelete"))->setText(QStringLiteral("Kustuta"));
    m_actClone = new QAction(QStringLiteral("Klooni"), this);
    m_actClone->setObjectName(QStringLiteral("ActCloneBO"));

    auto* layout = new QVBoxLayout(ClientHost());
    m_tree = NewObjectListView(ClientHost());
    // The filter sees key presses before the tree does, which lets eventFilter take Enter and
    // typed characters for itself.
    m_tree->installEventFilter(this);
    layout->addWidget(m_tree, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnClose = new QPushButton(QStringLiteral("Sulge"), ClientHost());
    m_btnClose->setObjectName(QStringLiteral("BtnClose"));
    // Enter belongs to the rows (it edits); only Escape or a click closes.
    m_btnClose->setAutoDefault(false);
    buttons->addWidget(m_btnClose);
    layout->addLayout(buttons);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // The register's actions on the rows: a popup (a subclass adds its own below them), a double click edits.
    m_actions = new TActionList(m_tree, this);
    m_actions->Menu()->setObjectName(QStringLiteral("PopMDBOps"));
    m_actions->AddExisting(Action(QStringLiteral("ActDBAdd")), TActionList::InMenu);
    m_actions->AddExisting(m_actClone, TActionList::InMenu);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actions->AddExisting(Action(QStringLiteral("ActDBEdit")), TActionList::InMenu);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actions->AddExisting(Action(QStringLiteral("ActDBDelete")), TActionList::InMenu);
    m_actions->AddSeparator(TActionList::InMenu);
    // The edit action is the one already in the menu, so a double click and the menu entry run the
    // same code.
    m_actions->SetEditAction(Action(QStringLiteral("ActDBEdit")));

    m_model.SetList(m_list);
    m_proxy.setSourceModel(&m_model);
    m_tree->setModel(&m_proxy);
    CreateVTVColumns(m_tree, m_model, spec);
    // Switching sorting on sorts at once by the header's current indicator, so the indicator is
    // cleared after this and not before.
    m_tree->setSortingEnabled(true);
    m_tree->header()->setSortIndicator(-1, Qt::AscendingOrder);  // the list's own order until a click
    // Has to follow setModel, which gives the tree a new selection model; a connection made
    // earlier would hang on the old one. It carries moves by mouse and keyboard into m_itemIndex.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_itemIndex = current.isValid() ? current.row() : -1; });
    QList<QAction*> actions = ActLDBOps();
    actions << m_actClone;
    AddOwnActions(actions);
    resize(420, 360);
}

QMenu* TFBOListDlgWnd::PopMDBOps() const { return m_actions->Menu(); }

void TFBOListDlgWnd::DoAfterCreate()
{
    TFBaseDataDlgWnd::DoAfterCreate();
    m_actClone->setVisible(m_list && m_list->GetBOGUID() == IBOTyypgraafik::iid());  // only regimes clone
    // An empty list has no object to ask for a name, so the title then stays empty.
    if (windowTitle().isEmpty() && m_list && m_list->GetCount() > 0)
        setWindowTitle(m_list->GetItem(0)->BOName());
}

void TFBOListDlgWnd::DoAfterShow()
{
    TFBaseDataDlgWnd::DoAfterShow();
    m_tree->setFocus();
    // SetItemIndex returns early when the number is unchanged. -2 equals neither a row nor the -1
    // of "no row", so the call below does its work for an empty list too.
    m_itemIndex = -2;  // so that row 0 counts as a change
    SetItemIndex(m_proxy.rowCount() > 0 ? 0 : -1);
    UpdateActions();
}

void TFBOListDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    // The base goes first, so the captions set below replace whatever it gave these buttons and
    // actions.
    TFBaseDataDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    m_btnClose->setText(GUIText(gtSulge));
    Action(QStringLiteral("ActDBAdd"))->setText(QStringLiteral("Add new..."));
    m_actClone->setText(QStringLiteral("Clone"));
}

// Takes a row as the user sees it, after sorting, and gives the object behind it; an empty
// reference for a row outside the view.
Ref<IBOBase> TFBOListDlgWnd::boAt(int proxyRow) const
{
    if (proxyRow < 0 || proxyRow >= m_proxy.rowCount())
        return {};
    return m_model.GetBO(m_proxy.mapToSource(m_proxy.index(proxyRow, 0)).row());
}

Ref<IBOBase> TFBOListDlgWnd::GetCurrentBO() const
{
    if (!m_tree->selectionModel()->currentIndex().isValid() && !m_tree->selectionModel()->hasSelection())
        return {};
    return boAt(m_itemIndex);
}

// Makes a proxy row current, selects it whole and scrolls to it. A number outside the rows clears
// the selection and is stored as -1: index 7 in a list of 5 rows ends as no current row.
void TFBOListDlgWnd::SetItemIndex(int index)
{
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    if (index < 0 || index >= m_proxy.rowCount()) {
        m_tree->selectionModel()->clear();
        m_itemIndex = -1;
        return;
    }
    const QModelIndex at = m_proxy.index(index, 0);
    m_tree->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tree->scrollTo(at);
}

// Looks for the object in the order of the view. ID 0, which an unsaved object has, skips the
// search, and like an ID that is not found it leaves no row selected.
void TFBOListDlgWnd::SetActiveBOID(TBOID id)
{
    for (int row = 0; id != 0 && row < m_proxy.rowCount(); ++row)
        if (m_proxy.index(row, 0).data(int(TBOListModel::Role::ObjectID)).toInt() == id) {
            // The row number may be the same as before a reload although the selection is gone, so
            // the early return of SetItemIndex must not apply.
            m_itemIndex = -2;
            SetItemIndex(row);
            return;
        }
    m_tree->selectionModel()->clear();
    m_itemIndex = -1;
}

void TFBOListDlgWnd::RefreshList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor also when the reload below throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const Ref<IBOBase> current = GetCurrentBO();
    // The ID is read before the reload, because afterwards the old row number may point at another
    // object.
    const TBOID id = current ? current->GetID() : 0;
    m_list->Refresh();
    m_model.ListChanged();  // the proxy keeps its sort column and direction
    SetActiveBOID(id);
}

void TFBOListDlgWnd::IncrementalSearch(const QString& text)
{
    if (text.isEmpty())
        return;
    const auto& columns = m_model.Columns();
    // -1 while the list is in its own order; the callback then gets an empty property name.
    const int sortColumn = m_proxy.sortColumn();
    const QString sortProperty = sortColumn >= 0 && sortColumn < static_cast<int>(columns.size())
                                     ? columns[static_cast<size_t>(sortColumn)].propPath
                                     : QString();
    int found = -1;
    // A callback decides the match by returning 0, as a comparison does, and the extended one goes
    // first because it also knows the sort property. The first match from the top wins. When
    // nothing matches, the current row stays where it is.
    if (m_incrSearchEx || m_incrSearch) {
        for (int row = 0; row < m_proxy.rowCount() && found < 0; ++row) {
            const Ref<IBOBase> bo = boAt(row);
            if (m_incrSearchEx ? m_incrSearchEx(bo.get(), text, sortProperty) == 0 : m_incrSearch(bo.get(), text) == 0)
                found = row;
        }
    } else {
        found = m_proxy.FindPrefix(text, 0).row();
    }
    if (found >= 0) {
        m_itemIndex = -2;
        SetItemIndex(found);
    }
}

bool TFBOListDlgWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_tree && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            QAction* edit = Action(QStringLiteral("ActDBEdit"));
            // The enabled state may date from an earlier row, so it is brought up to date just
            // before it is asked.
            UpdateActions({edit});
            if (edit->isEnabled())
                edit->trigger();
            // Swallowed even when editing is not possible, so that Enter does not go on to the
            // tree or the dialog.
            return true;
        }
        const QString text = key->text();
        // The typed character opens the search window and is its first text. Blanks and control
        // characters up to 32 go on to the tree.
        if (text.size() == 1 && text[0].unicode() > 32) {
            TFIncrementalSearchWnd::Create(text, this, [this](const QString& typed) { IncrementalSearch(typed); });
            return true;
        }
    }
    return TFBaseDataDlgWnd::eventFilter(watched, e);
}

// --- navigation

void TFBOListDlgWnd::ActDBGoToFirstExecute() { SetItemIndex(m_proxy.rowCount() > 0 ? 0 : -1); }
void TFBOListDlgWnd::ActDBGoToFirstUpdate(QAction* action) { action->setEnabled(m_itemIndex > 0); }

void TFBOListDlgWnd::ActDBGoToPrevExecute()
{
    if (m_itemIndex > 0)
        SetItemIndex(m_itemIndex - 1);
}
void TFBOListDlgWnd::ActDBGoToPrevUpdate(QAction* action) { action->setEnabled(m_itemIndex > 0); }

// Without a current row (-1) but with rows in the list, this goes to row 0, and its update rule
// enables it there as well.
void TFBOListDlgWnd::ActDBGoToNextExecute()
{
    if (m_itemIndex < m_proxy.rowCount() - 1)
        SetItemIndex(m_itemIndex + 1);
}
void TFBOListDlgWnd::ActDBGoToNextUpdate(QAction* action) { action->setEnabled(m_itemIndex < m_proxy.rowCount() - 1); }

void TFBOListDlgWnd::ActDBGoToLastExecute() { SetItemIndex(m_proxy.rowCount() - 1); }
void TFBOListDlgWnd::ActDBGoToLastUpdate(QAction* action) { action->setEnabled(m_itemIndex < m_proxy.rowCount() - 1); }

// --- data operations

bool TFBOListDlgWnd::editObject(IBOBase* bo)
{
    // True makes the callers reload the list, so a callback has to return true whenever it has
    // stored something.
    return m_editFunc ? m_editFunc(bo) : EditBO(Ref<IBOBase>(bo), m_editorClass);
}

// The callback way makes the empty object here, while the other leaves creation, defaults and
// reverting to AddNewBO, which hands back an empty reference on cancel.
void TFBOListDlgWnd::ActDBAddExecute()
{
    Ref<IBOBase> bo;
    if (m_editFunc) {
        bo = CreateEmptyBO(m_list->GetBOGUID());
        if (m_editFunc(bo.get()))
            RefreshList();
        bo->Refresh();
    } else if (AddNewBO(m_list->GetBOGUID(), m_editorClass, bo)) {
        RefreshList();
    }
    // After the reload, as the new row is not in the view before it. An ID of 0 means nothing was
    // stored, and the earlier row stays current.
    if (bo && bo->GetID() != 0)
        SetActiveBOID(bo->GetID());
}

void TFBOListDlgWnd::ActDBAddUpdate(QAction* action) { action->setEnabled(canEdit()); }

// Copies the current object into a new one of the list's type and opens that for editing, so the
// source is left alone. As with adding, the copy is selected only once it has an ID.
void TFBOListDlgWnd::ActCloneBOExecute()
{
    const Ref<IBOBase> source = GetCurrentBO();
    if (!source)
        return;
    const Ref<IBOBase> copy = CreateEmptyBO(m_list->GetBOGUID());
    copy->Clone(source.get());
    if (editObject(copy.get()))
        RefreshList();
    copy->Refresh();
    if (copy->GetID() != 0)
        SetActiveBOID(copy->GetID());
}

void TFBOListDlgWnd::ActCloneBOUpdate(QAction* action)
{
    action->setEnabled(canEdit() && GetCurrentBO());
}

void TFBOListDlgWnd::ActDBEditExecute()
{
    const Ref<IBOBase> bo = GetCurrentBO();
    if (!bo)
        return;
    // An editor reloads what it edits itself; a callback is handed the stored values.
    if (m_editFunc)
        bo->Refresh();
    if (editObject(bo.get()))
        RefreshList();
    // Repaints after a cancelled edit too, since the Refresh above may have changed values that
    // the rows show.
    m_tree->viewport()->update();
}

void TFBOListDlgWnd::ActDBEditUpdate(QAction* action) { action->setEnabled(canEdit() && GetCurrentBO()); }

void TFBOListDlgWnd::ActDBDeleteExecute()
{
    const Ref<IBOBase> bo = GetCurrentBO();
    if (!bo)
        return;
    if (!AskYesNo(QStringLiteral("Kas tõesti soovid kirjet \"%1\" kustutada?").arg(bo->Description()), this))
        return;
    try {
        bo->Delete();
    } catch (const EBOMngrError& e) {
        // Only this code becomes a message about a record in use; other errors go on to the
        // caller.
        if (e.code() != 146)
            throw;
        // Both values go in with one arg call, so a "%2" within the object's name is not taken for
        // a marker.
        QString text = QStringLiteral("Ei saa kirjet \"%1: %2\" kustutada kuna see on mingite teiste andmete "
                                      "kirjeldamisel kasutusel.")
                           .arg(bo->BOName(), bo->Description());
        // The refusal's own words say the same as the sentence above: only what it adds follows.
        QString more = e.message();
        if (more.startsWith(fb::recordInUseMessage()))
            more = more.mid(fb::recordInUseMessage().size()).trimmed();
        if (!more.isEmpty())
            text += QStringLiteral("\r\n\r\n\r\n") + more;
        ShowErrorMsg(text, this);
        // Nothing was deleted, so the list needs no reload and the row stays current.
        return;
    }
    // When the reloaded list no longer has the object's ID, no row is current afterwards.
    RefreshList();
}

void TFBOListDlgWnd::ActDBDeleteUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetCurrentBO())); }

void TFBOListDlgWnd::ActDBRefreshExecute() { RefreshList(); }
void TFBOListDlgWnd::ActDBRefreshUpdate(QAction* action) { action->setEnabled(true); }
// Find stays disabled here; searching starts by typing in the rows, through eventFilter.
void TFBOListDlgWnd::ActDBFindUpdate(QAction* action) { action->setEnabled(false); }
