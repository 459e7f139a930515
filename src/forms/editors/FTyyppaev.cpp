/*
 * Builds a two-page window around an inherited inner shift editor: the shift on one page, a list
 * of the day's extra pays on the other. The list gets its rows through a callback that reads the
 * day currently shown, gated by a flag that clearing drops and showing raises. Adding, editing and
 * deleting change the day's own child list, after which the rows and the tab's count are read
 * again. The user's right to see extra pays decides whether the page exists; a separate right to
 * assign them decides whether its actions work.
 */
#include "forms/editors/FTyyppaev.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/editors/FLisatasu.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/WEXColumns.h"
#include "opf/BOBaseImp.h"
#include "schedule/BOTyypPaev.h"

#include <QAction>
#include <QLayout>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString LisatasudCaption = QStringLiteral("&Lisatasud");

// The editor of a typical day's extra pay (the part every extra-pay amount shares).
TDataWndClass lisatasuEditor() { return dataWndClass<TFBaseLisatasuWnd>(IBOTyyppaevaLisatasu::iid()); }

// The minutes of an extra pay (the column's text is the whole number) in the user's time format.
class TMinutidDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Text that does not parse as a whole number, an empty cell included, keeps the base
    // delegate's text instead of turning into zero minutes.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        bool ok = false;
        const int minutid = value.toString().toInt(&ok);
        return ok ? TFBaseChildWnd::FormatMinutes(minutid) : QStyledItemDelegate::displayText(value, locale);
    }
};

}  // namespace

// A null type falls back to the typical day's own interface id; any other id is passed to the base
// unchanged.
TFTyyppaevWnd::TFTyyppaevWnd(QWidget* host, const QUuid& type)
    : TFNamedObjectWnd(host, dataWndClass<TFVahetuseTegevusedWnd>(), type.isNull() ? IBOTyypPaev::iid() : type)
{
    setWindowTitle(QStringLiteral("Tüüppäev"));
    NameEdit()->setMaxLength(TFieldBinder::NameLength);
    // The inner shift editor goes onto the first page; the pages take its place.
    TFBaseDataWnd* inner = InnerEditor();
    // The host is read before the inner editor is reparented below; afterwards parentWidget()
    // would give the page, not the place where the tabs belong.
    QWidget* innerHost = inner->parentWidget();
    innerHost->layout()->removeWidget(inner);
    PCChilds = new QTabWidget(innerHost);
    PCChilds->setObjectName(QStringLiteral("PCChilds"));
    innerHost->layout()->addWidget(PCChilds);
    TSVahetus = new QWidget(PCChilds);
    TSVahetus->setObjectName(QStringLiteral("TSVahetus"));
    auto* vahetusLayout = new QVBoxLayout(TSVahetus);
    vahetusLayout->setContentsMargins(0, 0, 0, 0);
    inner->setParent(TSVahetus);
    vahetusLayout->addWidget(inner);
    PCChilds->addTab(TSVahetus, QStringLiteral("Va&hetus"));

    TSLisatasud = new QWidget(PCChilds);
    TSLisatasud->setObjectName(QStringLiteral("TSLisatasud"));
    LisatasudWnd = new TFBaseBOChildListWnd(TSLisatasud, IBOTyyppaevaLisatasu::iid());
    LisatasudWnd->setObjectName(QStringLiteral("FLisatasud"));
    // With the flag down or no day shown, the list argument is left as it came. The callback runs
    // at every refresh, so it follows a change of the current object without being set again.
    LisatasudWnd->SetOnGetBOList([this](QObject*, Ref<IBOList>& list) {
        if (IBOTyypPaev* p = m_naitaLisatasud ? paev() : nullptr)
            list = Ref<IBOList>(p->GetLisatasud().get());
    });
    LisatasudWnd->SetColumnMap(WEXColumns().lisatasud);
    // The column is looked up by property name, so reordering the column map is harmless; without
    // that column indexOf gives -1 and no delegate is set.
    if (const int minutid = LisatasudWnd->PropNames().indexOf(QStringLiteral("Minuteid")); minutid >= 0)
        LisatasudWnd->VTList()->setItemDelegateForColumn(minutid, new TMinutidDelegate(LisatasudWnd));
    // Positions matter here: 0 is the add action and 1 the edit action. value() gives null past
    // the end, and the result is used unchecked, so the list must hold both.
    const QList<QAction*> actions = LisatasudWnd->ActListChildOps();
    actions.value(0)->setText(QStringLiteral("Lisa"));
    // The list binds its own handlers first, then gives them up to this window's.
    LisatasudWnd->FinishConstruction();
    HookActions(actions);
    connect(LisatasudWnd->VTList(), &QAbstractItemView::doubleClicked, this, [this, actions] {
        // The enabled state is brought up to date first, so a double click obeys the present
        // selection, read-only state and rights.
        UpdateActions({actions.value(1)});
        if (actions.value(1)->isEnabled())
            actions.value(1)->trigger();
    });
    // Only those who may see extra pays get the page.
    if (CurrentSysUser && CurrentSysUser->GetLisatasuNagemine())
        PCChilds->addTab(TSLisatasud, LisatasudCaption);
    else
        TSLisatasud->hide();
    PCChilds->setCurrentIndex(0);
    // Connected only after the pages are added and the first is chosen, so building the window
    // does not trigger caption updates.
    connect(PCChilds, &QTabWidget::currentChanged, this, [this] { updateTabCaption(); });
    setMinimumSize(420, 380);
}

IBOTyypPaev* TFTyyppaevWnd::paev() const { return supports<IBOTyypPaev>(GetCurrentBO().get()); }

// Separate from the right to see the page: a user with only that one gets the list with its
// actions disabled.
bool TFTyyppaevWnd::lisatasuOigus() const { return CurrentSysUser && CurrentSysUser->GetLisatasuMaaramine(); }

void TFTyyppaevWnd::DoClearControls()
{
    TFNamedObjectWnd::DoClearControls();
    // Dropped before the refresh, so the callback hands over nothing and the count is zero
    // whatever object the base still holds.
    m_naitaLisatasud = false;
    refreshLisatasud();
}

void TFTyyppaevWnd::DoShowBO(IBOBase* bo)
{
    TFNamedObjectWnd::DoShowBO(bo);
    m_naitaLisatasud = true;
    refreshLisatasud();
}

void TFTyyppaevWnd::DoSetControlsReadOnly(bool readOnly)
{
    // Kept here because the action handlers below test it each time they run.
    m_readOnly = readOnly;
    TFNamedObjectWnd::DoSetControlsReadOnly(readOnly);
}

// The row is found by object identity, so select must be the very object the list holds; an equal
// copy would match no row. The caption comes last because the count may have changed.
void TFTyyppaevWnd::refreshLisatasud(IBOBase* select)
{
    LisatasudWnd->RefreshList();
    if (select) {
        QTreeView* tree = LisatasudWnd->VTList();
        for (int row = 0; row < tree->model()->rowCount(); ++row) {
            const QModelIndex at = tree->model()->index(row, 0);
            if (LisatasudWnd->ObjectAt(at).get() == select) {
                tree->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                break;
            }
        }
    }
    updateTabCaption();
}

// The count shows only while another page is open: with 3 extra pays the tab reads "Lisatasud (3)"
// from the shift page and plain "Lisatasud" once opened or when there are none. Without the page
// indexOf gives -1 and nothing is done.
void TFTyyppaevWnd::updateTabCaption()
{
    const int tab = PCChilds->indexOf(TSLisatasud);
    if (tab < 0)
        return;
    IBOTyypPaev* p = m_naitaLisatasud ? paev() : nullptr;
    const int arv = p ? p->GetLisatasud()->GetCount() : 0;
    PCChilds->setTabText(tab, PCChilds->currentIndex() != tab && arv > 0 ? LisatasudCaption + QStringLiteral(" (%1)").arg(arv)
                                                                         : LisatasudCaption);
}

// A refusal can leave the message empty: when the editor's own check fails, or when bo is null. An
// editor of another type skips the first check and is judged by the object's rules alone.
void TFTyyppaevWnd::DoValidateTyyppaevaLisatasu(TFBaseDataWnd* editor, IBOBase* bo, QString& message, bool& ok)
{
    message.clear();
    // The editor's own checks first (the masks, the zero-amount question): they say why themselves.
    if (auto* lisatasuWnd = qobject_cast<TFBaseLisatasuWnd*>(editor); lisatasuWnd && !lisatasuWnd->ValidateGUI(bo)) {
        ok = false;
        return;
    }
    const Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    ok = bo && bo->IsValid(errors.get());
    if (!ok)
        message = errors->GetMessagesAsText();
}

bool TFTyyppaevWnd::editLisatasu(IBOBase* lisatasu)
{
    return CollectDataDlg(Ref<IBOBase>(lisatasu), lisatasuEditor(), {},
                          [](TFBaseDataWnd* editor, IBOBase* bo, QString& errorText, bool& accept) {
                              DoValidateTyyppaevaLisatasu(editor, bo, errorText, accept);
                          });
}

void TFTyyppaevWnd::ActAddChildExecute()
{
    IBOTyypPaev* p = paev();
    if (!p || m_readOnly || !lisatasuOigus())
        return;
    const Ref<IBOTyyppaevaLisatasu> uus = supports<IBOTyyppaevaLisatasu>(CreateEmptyBO(IBOTyyppaevaLisatasu::iid()));
    // The day is set before the dialog opens, so the validation runs on an extra pay that already
    // knows its day. It joins the day's list only after the dialog is accepted.
    uus->SetTyypPaev(p);
    if (!editLisatasu(uus.get()))
        return;
    supports<IChildBOList>(p->GetLisatasud())->AddItem(uus.get());
    refreshLisatasud(uus.get());
}

// The execute slot repeats these conditions, since a public slot can also be called without going
// through the action.
void TFTyyppaevWnd::ActAddChildUpdate(QAction* action)
{
    action->setEnabled(paev() && !m_readOnly && lisatasuOigus());
}

void TFTyyppaevWnd::ActEdiChildExecute()
{
    IBOTyypPaev* p = paev();
    // The reference is taken before the dialog, so the update and the reselection concern the same
    // object even if the list's selection changes meanwhile.
    const Ref<IBOBase> valitud = LisatasudWnd->GetSelectedBO();
    if (!p || !valitud || m_readOnly || !lisatasuOigus())
        return;
    if (!editLisatasu(valitud.get()))
        return;
    supports<IChildBOList>(p->GetLisatasud())->UpdateItem(valitud.get());
    refreshLisatasud(valitud.get());
}

void TFTyyppaevWnd::ActEdiChildUpdate(QAction* action)
{
    action->setEnabled(!m_readOnly && lisatasuOigus() && LisatasudWnd->GetSelectedBO());
}

void TFTyyppaevWnd::ActDelChildExecute()
{
    IBOTyypPaev* p = paev();
    const Ref<IBOBase> valitud = LisatasudWnd->GetSelectedBO();
    if (!p || !valitud || m_readOnly || !lisatasuOigus())
        return;
    if (!AskYesNo(QStringLiteral("Kas tõesti soovid tüüppäeva lisatasu \"") + valitud->Description() + QStringLiteral("\" kustutada?"),
                  this))
        return;
    supports<IChildBOList>(p->GetLisatasud())->DeleteItem(valitud.get());
    // No row is passed for selection, as the deleted one is no longer there to find.
    refreshLisatasud();
}

void TFTyyppaevWnd::ActDelChildUpdate(QAction* action)
{
    action->setEnabled(!m_readOnly && lisatasuOigus() && LisatasudWnd->GetSelectedBO());
}
