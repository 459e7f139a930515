/*
 * Edits an input routine: name, hot key and shift in bound fields, and its activities in an
 * embedded list window. Control runs both ways between the two windows. The list passes its add,
 * edit, delete and move commands to the routine window, which changes the current routine's
 * activity collection and then calls ShowRows to reload the list and restore a selection. The list
 * in turn asks the routine window for its rows and whether its actions may be enabled. Duplicate
 * errors are sorted by property: the hot key is handled here, the rest by the base class.
 */
#include "forms/editors/FSisestusRutiin.h"

#include "forms/editors/EditorTexts.h"
#include "domain/BORegistrid.h"
#include "forms/base/DataDlgs.h"
#include "forms/editors/FRutiiniToo.h"
#include "forms/base/FieldBinder.h"
#include "forms/widgets/HotKeyEdit.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/RightAligned.h"
#include "forms/widgets/OrderedMoves.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/WinCodes.h"
#include "opf/cBOList.h"
#include "schedule/uFilterTyps.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// These keys appear in the column map and again in VTListGetText; the two have to agree, because
// an unknown key gets an empty text.
const QString TegevusCol = QStringLiteral("TegevuseNimi");
const QString TingimusCol = QStringLiteral("TingimuseKirjeldus");

// Ctrl+Alt+1 .. Ctrl+Alt+9, the hot keys a new routine is offered.
constexpr quint16 CtrlAlt = 0xC000;

}  // namespace

// --- routine

TFSisestusRutiinWnd::TFSisestusRutiinWnd(QWidget* host, const QUuid& type) : TFRegisterWnd(host, type)
{
    setWindowTitle(RoutineText(QStringLiteral("Sisestusrutiin")));
    // Replaces the limit that the base constructor has already set on the same field.
    ENimi->setMaxLength(TFieldBinder::NameLength);
    auto* hotKey = new THotKeyEdit(this);
    hotKey->setObjectName(QStringLiteral("EHotKey"));
    // The callbacks capture the typed local pointer. A value of 0 stands for no hot key, both when
    // clearing and in DoGUIValidation.
    EHotKey = Fields()
                  .Widget(hotKey, RoutineText(QStringLiteral("&Kiirklahv")))
                  .OnShow([hotKey](IBOBase* bo) { hotKey->SetHotKey(supports<IBOSisestusRutiin>(bo)->GetHotKey()); })
                  .OnCollect([hotKey](IBOBase* bo) { supports<IBOSisestusRutiin>(bo)->SetHotKey(hotKey->HotKey()); })
                  .OnClear([hotKey] { hotKey->SetHotKey(0); });
    CEVahetus = Fields().Picker(QStringLiteral("CEVahetus"), RoutineText(QStringLiteral("&Vahetus")), QStringLiteral("Vahetus"),
                                IBOVahetus::iid()).Required();
    CEVahetus->SetPicker([this](const QString& text, Ref<IBOBase>& bo) { return SelectVahetus(text, bo); });

    auto* pnlList = new QWidget(this);
    pnlList->setObjectName(QStringLiteral("PnlTegevused"));
    Fields().MainLayout()->addWidget(pnlList, 1);
    m_list = new TFRutiiniTegevusteListWnd(this, pnlList);
    // The collection is looked up at each request, so the list follows the current routine.
    // Without one the list argument is left as it came.
    m_list->SetOnGetBOList([this](QObject*, Ref<IBOList>& list) {
        if (const Ref<IRutiiniTegevused> t = tegevused())
            list = Ref<IBOList>(t.get());
    });
    // The list keys work anywhere in the routine's window, not only in its list.
    for (QAction* action : m_list->ActListChildOps())
        action->setShortcutContext(Qt::WindowShortcut);
    setMinimumSize(480, 340);
}

Ref<IBOSisestusRutiin> TFSisestusRutiinWnd::rutiin() const
{
    // Null when there is no current object or it is not a routine; the callers test for that.
    return Ref<IBOSisestusRutiin>(supports<IBOSisestusRutiin>(GetCurrentBO().get()));
}

Ref<IRutiiniTegevused> TFSisestusRutiinWnd::tegevused() const
{
    const Ref<IBOSisestusRutiin> r = rutiin();
    return r ? r->GetTegevused() : Ref<IRutiiniTegevused>();
}

// True only while a routine is being added or changed. The edit, delete and move commands check it
// when they run and also when their actions are updated.
bool TFSisestusRutiinWnd::editable() const { return GetAknaOlek() == aoLisamine || GetAknaOlek() == aoMuutmine; }

bool TFSisestusRutiinWnd::CanSaveBO() const
{
    // A name of spaces alone counts as empty. The same test guards adding an activity, which needs
    // the shift to be chosen first.
    return TFRegisterWnd::CanSaveBO() && !ENimi->text().trimmed().isEmpty() && !CEVahetus->IsEmpty();
}

void TFSisestusRutiinWnd::DoClearControls()
{
    TFRegisterWnd::DoClearControls();
    m_list->ClearControls();
}

void TFSisestusRutiinWnd::DoShowBO(IBOBase* bo)
{
    TFRegisterWnd::DoShowBO(bo);
    // With no object to select, ShowRows settles on the first row.
    m_list->ShowRows({});
}

void TFSisestusRutiinWnd::DoSetFormLanguage(TUILanguage language)
{
    TFRegisterWnd::DoSetFormLanguage(language);
    // The name field and the list's move buttons come from the shared parts.
    if (language == uilEnglish)
        PutEnglishTexts(this, RoutineEnglishTexts());
}

bool TFSisestusRutiinWnd::DoGUIValidation(IBOBase* bo)
{
    // The base check goes first, so the question about the hot key is not asked for a form that is
    // turned back anyway.
    if (!TFRegisterWnd::DoGUIValidation(bo))
        return false;
    // A missing hot key is allowed once the user confirms it. Any other answer stops here and puts
    // the focus in the hot key field.
    if (EHotKey->HotKey() == 0
        && !AskYesNo(RoutineText(QStringLiteral("Rutiinile ei ole valitud kiirklahvi. Kas soovid salvestada rutiini ilma kiirklahvita?")), this)) {
        EHotKey->setFocus();
        return false;
    }
    return true;
}

void TFSisestusRutiinWnd::BOValidateError(const EBOValidateError& e)
{
    const Ref<IBOErrorList> errors = e.errors();
    const Ref<IBOErrorInfo> first = errors && errors->GetCount() > 0 ? errors->GetItem(0) : Ref<IBOErrorInfo>();
    // Only a duplicate hot key is answered here; a duplicate name goes on to TFRegisterWnd, which
    // has its own message for it.
    if (first && first->GetErrorKind() == bekDuplicate
        && first->GetPropName().compare(QStringLiteral("HotKey"), Qt::CaseInsensitive) == 0) {
        ShowValidateError(RoutineText(QStringLiteral("Kiirklahv \"%1\" on juba kasutusel!")).arg(shortCutToText(EHotKey->HotKey())), EHotKey);
        return;
    }
    TFRegisterWnd::BOValidateError(e);
}

// Returns the lowest free key of the nine, or 0 when all are taken. One query loads the routines
// that hold a key in the range, and the loop compares them in memory.
quint16 TFSisestusRutiinWnd::VabaKiirklahv()
{
    // Every routine counts, whoever may run it: the database keeps a hot key to one routine.
    const Ref<TBaseBOList> votmed = makeRef<TBaseBOList>(IBOSisestusRutiin::iid(), false);
    // A key code is the modifier bits plus the digit's character code: '1' is 0x31, so the range
    // runs from 0xC031 (49201) to 0xC039 (49209).
    votmed->Load(QStringLiteral("([HotKey]>=%1)AND([HotKey]<=%2)").arg(CtrlAlt + '1').arg(CtrlAlt + '9'), {});
    // With the keys for 1 and 2 taken and 3 free, the third pass returns 0xC033.
    for (char key = '1'; key <= '9'; ++key) {
        const quint16 hotKey = CtrlAlt + key;
        bool taken = false;
        for (int i = 0; i < votmed->GetCount() && !taken; ++i)
            if (auto* r = supports<IBOSisestusRutiin>(votmed->GetItem(i).get()))
                taken = r->GetHotKey() == hotKey;
        if (!taken)
            return hotKey;
    }
    return 0;
}

void TFSisestusRutiinWnd::DoSetupDefaultBOValues(IBOBase* bo)
{
    TFRegisterWnd::DoSetupDefaultBOValues(bo);
    if (auto* r = supports<IBOSisestusRutiin>(bo))
        if (const quint16 hotKey = VabaKiirklahv())
            r->SetHotKey(hotKey);
}

bool TFSisestusRutiinWnd::SelectVahetus(const QString& text, Ref<IBOBase>& vahetus)
{
    const Ref<TBaseBOList> vahetused = makeRef<TBaseBOList>(IBOVahetus::iid(), false);
    // Only shifts whose Liik is 1, 7 or 8 are offered, in order of name.
    vahetused->Load(QStringLiteral("[Liik] IN (%1,%2,%3)").arg(1).arg(7).arg(8), QStringLiteral("[Name]"));
    return SelectFromFilterListDlg(Ref<IBOList>(vahetused.get()), text, false, vahetus);
}

void TFSisestusRutiinWnd::SetVahetus(IBOVahetus* vahetus) { CEVahetus->SetObject(Ref<IBOBase>(vahetus)); }

void TFSisestusRutiinWnd::ActAddChildExecute()
{
    const Ref<IBOSisestusRutiin> r = rutiin();
    if (!r || !CanSaveBO())
        return;
    // The routine as typed so far: the activity's type is picked from its shift's types.
    DoCollectData(r.get());
    const Ref<IRutiiniTegevused> list = r->GetTegevused();
    // The new activity is created before the dialog so that the dialog has an object to fill, but
    // it is added to the routine only when the dialog is accepted.
    const Ref<IBOTegevuseKestus> uus = list->LooUusTegevuseObj();
    Ref<IBOBase> select;
    if (CollectDataDlg(Ref<IBOBase>(uus.get()), dataWndClass<TFRutiiniTooWnd>(IBORutiiniTegevus::iid()))) {
        list->LisaTegevus(uus.get());
        select = Ref<IBOBase>(uus.get());
    }
    // After a cancelled dialog there is nothing to select, so the first row becomes current.
    m_list->ShowRows(select);
}

void TFSisestusRutiinWnd::ActEdiChildExecute()
{
    const Ref<IBOBase> bo = m_list->GetSelectedBO();
    auto* tegevus = supports<IBOTegevuseKestus>(bo.get());
    if (!tegevus || !editable())
        return;
    // The dialog works on the listed object itself. The collection is told of the change only
    // after acceptance, while the rows are reloaded in both cases.
    if (CollectDataDlg(bo, dataWndClass<TFRutiiniTooWnd>(IBORutiiniTegevus::iid())))
        tegevused()->TegevusMuutus(tegevus);
    m_list->ShowRows(bo);
}

void TFSisestusRutiinWnd::ActDelChildExecute()
{
    const Ref<IBOBase> bo = m_list->GetSelectedBO();
    auto* tegevus = supports<IBOTegevuseKestus>(bo.get());
    if (!tegevus || !editable())
        return;
    // The Ref taken above keeps the activity alive through the question and the removal.
    if (AskYesNo(RoutineText(QStringLiteral("Kas tõesti soovid rutiini tegevuse \"%1\" kustutada?")).arg(bo->Description()), this))
        tegevused()->KustutaTegevus(tegevus);
    m_list->ShowRows({});
}

void TFSisestusRutiinWnd::ActChangeZOrderExecute(bool up)
{
    const Ref<IBOBase> bo = m_list->GetSelectedBO();
    auto* tegevus = supports<IBORutiiniTegevus>(bo.get());
    if (!tegevus || !editable())
        return;
    tegevused()->MoveInZOrder(tegevus, up);
    // The same object is selected again, so repeated moves carry one activity along.
    m_list->ShowRows(bo);
}

// --- activity list

TFRutiiniTegevusteListWnd::TFRutiiniTegevusteListWnd(TFSisestusRutiinWnd* rutiin, QWidget* host)
    : TFBaseBOChildListWnd(host, IBORutiiniTegevus::iid()), m_rutiin(rutiin)
{
    // All four arguments are filled in one pass. The second column becomes the translated heading,
    // then TegevuseNimi, then width 160; the third is built the same way with TingimuseKirjeldus.
    SetColumnMap(QStringLiteral("\"No,ZOrder,40\",\"%3,%1,160\",\"%4,%2,200,1\"")
                     .arg(TegevusCol, TingimusCol, RoutineText(QStringLiteral("Tegevus")), RoutineText(QStringLiteral("Tingimus"))));
    VTList()->setItemDelegateForColumn(0, new TRightAligned(VTList()));
    VTList()->setRootIsDecorated(false);
    SetCellTextFunc([](IBOBase* bo, const QString& column, QString& text) {
        text = VTListGetText(supports<IBORutiiniTegevus>(bo), column);
    });

    const QList<QAction*> actions = ActListChildOps();
    const QStringList captions = {RoutineText(QStringLiteral("Lisa Tegevus")), RoutineText(QStringLiteral("Muuda Tegevust")),
                                  RoutineText(QStringLiteral("Kustuta Tegevus"))};
    // The captions are matched by position, so they have to follow the order of ActListChildOps:
    // add, edit, delete.
    for (int i = 0; i < actions.size(); ++i) {
        actions[i]->setText(captions.value(i));
        actions[i]->setToolTip(captions.value(i));
    }

    // The routine's own rule moves the activity; the list keeps it selected where it went.
    m_moves = new TOrderedMoves(VTList(), [this](int, int delta) { m_rutiin->ActChangeZOrderExecute(delta < 0); });
    auto* toolbar = findChild<QWidget*>(QStringLiteral("PnlToolbar"));
    // The toolbar comes from the base class and is found by its object name. The cast is
    // unchecked, so its layout has to remain a horizontal box.
    auto* row = static_cast<QHBoxLayout*>(toolbar->layout());
    PopMListOps()->addSeparator();
    const struct {
        QAction* action;
        const char* button;
        QKeySequence key;
    } moves[] = {{m_moves->ActMoveUp(), "BtnMoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up)},
                 {m_moves->ActMoveDown(), "BtnMoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down)}};
    for (const auto& m : moves) {
        m.action->setShortcut(m.key);
        // Ctrl+Up and Ctrl+Down work only while the focus is in this list window, unlike the add,
        // edit and delete keys, which the routine window widens to the whole window.
        m.action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(m.action);
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(m.button));
        button->setDefaultAction(m.action);
        // Inserts before the last item of the row. With four items, up goes to index 3 and down to
        // index 4, and the former last item stays at the end.
        row->insertWidget(row->count() - 1, button);
        PopMListOps()->addAction(m.action);
    }
    PopMListOps()->addSeparator();
    // Their enabled state also asks whether the routine is being edited.
    AddOwnActions({m_moves->ActMoveUp(), m_moves->ActMoveDown()});
}

QAction* TFRutiiniTegevusteListWnd::ActMoveUp() const { return m_moves->ActMoveUp(); }

QAction* TFRutiiniTegevusteListWnd::ActMoveDown() const { return m_moves->ActMoveDown(); }

QString TFRutiiniTegevusteListWnd::VTListGetText(IBORutiiniTegevus* tegevus, const QString& column)
{
    if (!tegevus)
        return {};
    if (column == TegevusCol) {
        const Ref<IBOTooLiik> liik = tegevus->GetTooliik();
        // A question mark stands for an activity whose type has not been chosen.
        return liik ? liik->Description() : QStringLiteral("?");
    }
    if (column == TingimusCol) {
        const QByteArray tingimus = tegevus->GetTingimus();
        return tingimus.isEmpty() ? QString() : GetFilterDescription(tingimus);
    }
    return {};
}

// Reloads the rows and then makes one current: the given object's row, or the first row if the
// object is null or no longer listed. An empty list ends with no current row. Painting is held
// back meanwhile, so the steps in between are not drawn.
void TFRutiiniTegevusteListWnd::ShowRows(const Ref<IBOBase>& select)
{
    setUpdatesEnabled(false);
    ReloadRows();
    QModelIndex target;
    for (int row = 0; select && row < m_proxy.rowCount() && !target.isValid(); ++row)
        if (ObjectAt(m_proxy.index(row, 0)).get() == select.get())
            target = m_proxy.index(row, 0);
    if (!target.isValid())
        target = m_proxy.index(0, 0);
    if (target.isValid())
        VTList()->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setUpdatesEnabled(true);
    // Comes last, because the enabled states of the actions depend on the new selection.
    UpdateActions();
}

int TFRutiiniTegevusteListWnd::SelectedRow() const
{
    const QModelIndexList selected = VTList()->selectionModel()->selectedRows();
    // Returns -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TFRutiiniTegevusteListWnd::ActAddChildExecute() { m_rutiin->ActAddChildExecute(); }

// The same condition that ActAddChildExecute of the routine window checks before it adds.
void TFRutiiniTegevusteListWnd::ActAddChildUpdate(QAction* action) { action->setEnabled(m_rutiin->CanSaveBO()); }

void TFRutiiniTegevusteListWnd::ActEdiChildExecute() { m_rutiin->ActEdiChildExecute(); }

void TFRutiiniTegevusteListWnd::ActEdiChildUpdate(QAction* action)
{
    action->setEnabled(m_rutiin->editable() && GetSelectedBO());
}

void TFRutiiniTegevusteListWnd::ActDelChildExecute() { m_rutiin->ActDelChildExecute(); }

void TFRutiiniTegevusteListWnd::ActDelChildUpdate(QAction* action)
{
    action->setEnabled(m_rutiin->editable() && GetSelectedBO());
}

void TFRutiiniTegevusteListWnd::ActMoveUpUpdate(QAction* action)
{
    // The step has the sign used by the move callback: -1 for up here, 1 for down below.
    action->setEnabled(m_rutiin->editable() && m_moves->CanMove(-1));
}

void TFRutiiniTegevusteListWnd::ActMoveDownUpdate(QAction* action)
{
    action->setEnabled(m_rutiin->editable() && m_moves->CanMove(1));
}
