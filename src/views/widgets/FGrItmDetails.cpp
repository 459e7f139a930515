/*
 * Shows and edits the activities and extra pays of one schedule item in two collapsible panels
 * stacked in a splitter. The lists own no data: provider callbacks supply the item, contract, date
 * and lists, and a row's position serves as the index into the supplied list. Adding or editing
 * through a dialogue runs from validation through a guarded save to a refresh of the contract and
 * a rebuild of the rows. The container hands providers and the operation handler to both lists, so
 * set them there before refreshing. With both panels collapsed it also shrinks its parent, and
 * expanding one gives the height back.
 */
#include "views/widgets/FGrItmDetails.h"

#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/EngineMessageTexts.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/editors/FLisatasu.h"
#include "forms/editors/FTegevus.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"
#include "forms/base/MainWndServices.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/WholeTextTips.h"
#include "opf/BOBaseImp.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTegevus.h"
#include "views/widgets/FGDSPanels.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The type ids handed to CanPerformOperationWithBO, which is asked about the type as well as about
// the object itself.
const QUuid TegevuseTyyp = IBOTegevus::iid();
const QUuid LisatasuTyyp = IBOLisatasuItm::iid();

// Takes the right as a pointer to a member function, so one helper serves the different getters of
// ISystemUser. With no current user the answer is false, which leaves the actions that depend on
// it disabled.
bool userMay(bool (ISystemUser::*right)())
{
    return CurrentSysUser && (CurrentSysUser.get()->*right)();
}

// Installs a layout on the owner, so the owner must not have one yet. Stretching of the last
// section is off because the callers choose the column that takes the spare width.
QTreeWidget* newList(QWidget* owner, const QString& name)
{
    auto* list = new QTreeWidget(owner);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    // Single selection is what lets the callers treat the first selected row as the current one.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    // This only makes the header emit customContextMenuRequested; the caller has to connect the
    // signal to its column menu.
    list->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

QAction* newAction(QWidget* owner, const QString& name, const QString& caption, const QKeySequence& key = {})
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The activity list and the extra pay list use the same keys (Ctrl+Insert, F2,
        // Ctrl+Delete). Limiting a shortcut to its widget and the children keeps them apart; with
        // window-wide scope Qt would find them ambiguous and run neither.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // A shortcut works only while its action belongs to a widget, so the action is added to the
    // owner as well as to the popup menu.
    owner->addAction(a);
    return a;
}

QString nimi(IBOBase* bo) { return ObjektiNimi(bo); }

}  // namespace

// Run after an activity or extra pay has been saved or deleted. ResetYHPSummad comes before
// Refresh; an empty date skips the reset but not the refresh, and without a contract nothing
// happens.
void RefreshGrLeping(IBOTooleping* leping, TDateTime kuupaev)
{
    if (!leping)
        return;
    if (!isEmptyDate(kuupaev))
        leping->ResetYHPSummad(kuupaev);
    leping->Refresh();
}

void TFBaseGrItmDetailsWnd::DoAfterShow()
{
    TFBaseChildWnd::DoAfterShow();
    // Has to follow the base call, so that a minimum size set there does not stop the host from
    // shrinking the panel.
    setMinimumSize(0, 0);
}

// --- TFGrItemToodWnd ----------------------------------------------------------------------------------------

namespace {

// The panel's captions in the interface language: English from this table, the rest as written.
QString keeles(const QString& text)
{
    // The table is built once, on the first call. The key is the whole text as written at the call
    // site, including %1 and line breaks, so a caption changed there has to be changed here too.
    static const TEnglishTexts english{
        {QStringLiteral("Alg intervall"), QStringLiteral("Start interval")},
        {QStringLiteral("Kestus"), QStringLiteral("Duration")},
        {QStringLiteral("Tegevus"), QStringLiteral("Activity")},
        {QStringLiteral("Tasuliik"), QStringLiteral("Pay type")},
        {QStringLiteral("Allüksus"), QStringLiteral("Department")},
        {QStringLiteral("Jaoskond"), QStringLiteral("Section")},
        {QStringLiteral("Projekt"), QStringLiteral("Project")},
        {QStringLiteral("Graafik"), QStringLiteral("Schedule")},
        {QStringLiteral("Alates"), QStringLiteral("From")},
        {QStringLiteral("Kuni"), QStringLiteral("Till")},
        {QStringLiteral("Tööleping"), QStringLiteral("Contract")},
        {QStringLiteral("Lisatasu"), QStringLiteral("Extra pay")},
        {QStringLiteral("Summa"), QStringLiteral("Amount")},
        {QStringLiteral("Tunnid"), QStringLiteral("Hours")},
        {QStringLiteral("Kuupäev"), QStringLiteral("Date")},
        {QStringLiteral("Lisa Tegevus"), QStringLiteral("Add Activity")},
        {QStringLiteral("Lisa Hilinemine"), QStringLiteral("Add Lateness")},
        {QStringLiteral("Muuda Tegevust"), QStringLiteral("Edit Activity")},
        {QStringLiteral("Kustuta Tegevus"), QStringLiteral("Delete Activity")},
        {QStringLiteral("Tegevused"), QStringLiteral("Activities")},
        {QStringLiteral("Projektid"), QStringLiteral("Projects")},
        {QStringLiteral("Lisa Lisatasu"), QStringLiteral("Add Extra Pay")},
        {QStringLiteral("Muuda Lisatasu"), QStringLiteral("Edit Extra Pay")},
        {QStringLiteral("Kustuta Lisatasu"), QStringLiteral("Delete Extra Pay")},
        {QStringLiteral("Maksimeeri"), QStringLiteral("Maximise")},
        {QStringLiteral("Minimeeri"), QStringLiteral("Minimise")},
        {QStringLiteral("Lisatasud"), QStringLiteral("Extra pays")},
        {QStringLiteral("Tegevused (%1)"), QStringLiteral("Activities (%1)")},
        {QStringLiteral("Lisatasud (%1)"), QStringLiteral("Extra pays (%1)")},
        {QStringLiteral("Lisatasu lisamine ei õnnestunud kuna:\n\n"), QStringLiteral("The extra pay could not be added because:\n\n")},
        {QStringLiteral("lisatasu nimi peab olema määratud, palun vali see nimekirjast"),
         QStringLiteral("the extra pay's name must be set; please choose it from the list")},
        {QStringLiteral("(kuu)päev mille eest lisatasu makstakse peab olema määratud"),
         QStringLiteral("the day the extra pay is paid for must be set")},
        {QStringLiteral("tööleping mis lisatasu saab peab olema määratud"),
         QStringLiteral("the contract that gets the extra pay must be set")}};
    return InUILanguage(english, text);
}

}  // namespace

namespace {
struct TToodColumn {
    const char* caption;
    int width;
};
// An entry's index is also its column number in the list and its bit in the visibility masks.
// Inserting or moving an entry therefore means adjusting the masks, the loops up to 10 and the
// column numbers in RefreshToodeList.
const TToodColumn ToodColumns[] = {{"Alg intervall", 45}, {"Kestus", 45}, {"Tegevus", 55}, {"Tasuliik", 55}, {"Allüksus", 55},
                                   {"Jaoskond", 55},      {"Projekt", 55}, {"Graafik", 55}, {"Alates", 45},  {"Kuni", 45}};
// The two presets as bit masks: ToodTegevused is 2 + 4 + 256 + 512 = 774, which shows Kestus,
// Tegevus, Alates and Kuni; ToodProjektid is 2 + 4 + 64 = 70, which shows Kestus, Tegevus and
// Projekt.
constexpr quint16 ToodTegevused = (1 << 1) | (1 << 2) | (1 << 8) | (1 << 9);
constexpr quint16 ToodProjektid = (1 << 1) | (1 << 2) | (1 << 6);
}  // namespace

TFGrItemToodWnd::TFGrItemToodWnd(QWidget* host) : TFBaseChildWnd(host)
{
    VTTood = newList(this, QStringLiteral("VTTood"));
    VTTood->setColumnCount(10);
    QStringList captions;
    // The captions are stored as UTF-8 literals and translated here, when the window is created
    // and the interface language can be asked for.
    for (const TToodColumn& c : ToodColumns)
        captions << keeles(QString::fromUtf8(c.caption));
    VTTood->setHeaderLabels(captions);
    for (int i = 0; i < 10; ++i)
        VTTood->setColumnWidth(i, ToodColumns[i].width);
    // Column 2 takes the spare width. It is part of both presets and has no entry in the header
    // menu, so the menu cannot hide the stretching column.
    VTTood->header()->setSectionResizeMode(2, QHeaderView::Stretch);

    ActAddTegevus = newAction(this, QStringLiteral("ActAddTegevus"), keeles(QStringLiteral("Lisa Tegevus")), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActAddHilinemine = newAction(this, QStringLiteral("ActAddHilinemine"), keeles(QStringLiteral("Lisa Hilinemine")));
    ActEdiTegevus = newAction(this, QStringLiteral("ActEdiTegevus"), keeles(QStringLiteral("Muuda Tegevust")), QKeySequence(Qt::Key_F2));
    ActDelTegevus = newAction(this, QStringLiteral("ActDelTegevus"), keeles(QStringLiteral("Kustuta Tegevus")), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The activity operations on the rows: a popup, a double click edits.
    m_actions = new TActionList(VTTood, this);
    m_actions->Menu()->setObjectName(QStringLiteral("PopMToodAct"));
    PopMToodAct = m_actions->Menu();
    m_actions->AddExisting(ActAddTegevus, TActionList::InMenu);
    m_actions->AddExisting(ActAddHilinemine, TActionList::InMenu);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actions->AddExisting(ActEdiTegevus, TActionList::InMenu);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actions->AddExisting(ActDelTegevus, TActionList::InMenu);
    m_actions->SetEditAction(ActEdiTegevus);

    PopMHeader = new QMenu(this);
    PopMHeader->setObjectName(QStringLiteral("PopMHeader"));
    // The group makes the two presets exclude each other; the single-column items added further
    // down stay outside it and can be ticked freely.
    auto* group = new QActionGroup(this);
    QAction* tegevused = PopMHeader->addAction(keeles(QStringLiteral("Tegevused")));
    QAction* projektid = PopMHeader->addAction(keeles(QStringLiteral("Projektid")));
    for (QAction* a : {tegevused, projektid}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    tegevused->setChecked(true);
    connect(tegevused, &QAction::triggered, this, [this] { SetVisibleColumns(ToodTegevused); });
    connect(projektid, &QAction::triggered, this, [this] { SetVisibleColumns(ToodProjektid); });
    PopMHeader->addSeparator();
    for (int i = 0; i < 10; ++i) {
        // Column 2 belongs to both presets, while 0 and 7 belong to neither. Leaving them out of
        // the menu fixes the first as shown and the other two as hidden, as far as the menu goes.
        if (i == 0 || i == 2 || i == 7)
            continue;
        QAction* a = PopMHeader->addAction(keeles(QString::fromUtf8(ToodColumns[i].caption)));
        a->setCheckable(true);
        a->setData(i);
        m_columnItems << a;
        // Sets or clears one bit of the current mask. From the activity preset, ticking Tasuliik
        // gives 774 | 8 = 782, and unticking Kuni gives 774 & ~512 = 262.
        connect(a, &QAction::triggered, this, [this, i](bool on) {
            SetVisibleColumns(on ? (m_columns | (1 << i)) : (m_columns & ~(1 << i)));
        });
    }
    connect(VTTood->header(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopMHeader->popup(VTTood->header()->mapToGlobal(p)); });
    AddOwnActions({ActAddTegevus, ActAddHilinemine, ActEdiTegevus, ActDelTegevus});
    // Comes last because it walks over m_columnItems, which the loop above has to fill first.
    SetVisibleColumns(ToodTegevused);
}

void TFGrItemToodWnd::DoAfterShow()
{
    TFBaseChildWnd::DoAfterShow();
    // Goes back to the activity preset, so a column choice made earlier is dropped here; this list
    // does not store it.
    SetVisibleColumns(ToodTegevused);
}

void TFGrItemToodWnd::SetVisibleColumns(quint16 columns)
{
    m_columns = columns;
    for (int i = 0; i < 10; ++i)
        VTTood->setColumnHidden(i, !(columns & (1 << i)));
    FitColumnsToCaptions(VTTood->header());
    // Keeps the ticks in step with the mask whoever changed it. setChecked does not emit
    // triggered, so the handlers that call this method are not entered again.
    for (QAction* a : m_columnItems)
        a->setChecked(columns & (1 << a->data().toInt()));
}

// A provider that is not set counts as having no data, so callers must check the returned
// reference. The project and list getters below follow the same rule.
Ref<IBOGraafikuItm> TFGrItemToodWnd::GetGraafikuItem() const
{
    return Providers.OnGetGrItm ? Providers.OnGetGrItm() : Ref<IBOGraafikuItm>();
}

Ref<IBOBase> TFGrItemToodWnd::GetProjekt() const
{
    return Providers.OnGetProjekt ? Providers.OnGetProjekt() : Ref<IBOBase>();
}

Ref<IBOList> TFGrItemToodWnd::GetToodeList() const
{
    return Providers.OnToodeList ? Providers.OnToodeList() : Ref<IBOList>();
}

// Turns the selected row into a list index and asks the provider for the list anew. The result is
// right only while the rows stand in the order of that list, so the tree must not be sorted on its
// own.
Ref<IBOTegevus> TFGrItemToodWnd::GetSelectedTegevus() const
{
    const QList<QTreeWidgetItem*> sel = VTTood->selectedItems();
    const Ref<IBOList> list = GetToodeList();
    if (sel.isEmpty() || !list)
        return {};
    return list->itemAs<IBOTegevus>(VTTood->indexOfTopLevelItem(sel.first()));
}

int TFGrItemToodWnd::Count() const { return VTTood->topLevelItemCount(); }

// Tells the host that the item's activities changed, so that it can update what it shows; without
// a callback the change stays within this list.
void TFGrItemToodWnd::ItemChanged()
{
    if (Providers.OnIitemChanged)
        Providers.OnIitemChanged();
}

// Lets a host's menu or buttons run the activity operations of this list. Actions are paired by
// object name, so a host action must carry the same name as the own one; others, and null entries,
// are passed over.
void TFGrItemToodWnd::HookHostActions(const QList<QAction*>& actions)
{
    // The own actions run through their bindings, which are made here at the latest.
    FinishConstruction();
    for (QAction* host : actions) {
        QAction* own = nullptr;
        for (QAction* a : {ActAddTegevus, ActAddHilinemine, ActEdiTegevus, ActDelTegevus})
            if (host && host != a && a->objectName() == host->objectName())
                own = a;
        if (!own)
            continue;
        SetExecuteHandler(host, this, [this, own] {
            // The enabled state is worked out anew at the moment of the click, because the
            // selection or the item may have changed since the last update. The host action's own
            // state does not decide.
            UpdateActions({own});
            if (own->isEnabled())
                own->trigger();
        });
    }
}

// Rebuilds the rows from the provider's list. Clearing also drops the selection, so editing and
// deleting have no target until a row is selected again. Without a list the tree stays empty.
void TFGrItemToodWnd::RefreshToodeList()
{
    VTTood->clear();
    const Ref<IBOList> list = GetToodeList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const Ref<IBOTegevus> t = list->itemAs<IBOTegevus>(i);
        if (!t)
            continue;
        auto* row = new QTreeWidgetItem(VTTood);
        row->setText(0, MakeMinsToTimeStr(t->GetAlgIntervall()));
        row->setText(1, MakeMinsToTimeStr(t->GetKestus()));
        const Ref<IBOTooLiik> liik = t->GetTooliik();
        row->setText(2, nimi(liik));
        row->setText(3, nimi(t->GetTasuliik()));
        row->setText(4, nimi(t->GetAllyksus()));
        row->setText(5, nimi(t->GetOsakond()));
        row->setText(6, nimi(t->GetProjekt()));
        row->setText(8, FormDateText(QStringLiteral("hh:nn"), t->GetAlgKell()));
        row->setText(9, FormDateText(QStringLiteral("hh:nn"), t->GetLopKell()));
        for (int c : {0, 1})
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Red marks the whole row when the work type answers yes to GetVahendabTootunde; an
        // activity without a work type keeps the normal colour.
        if (liik && liik->GetVahendabTootunde())
            for (int c = 0; c < 10; ++c)
                row->setForeground(c, Qt::red);
    }
}

// True only if the item has a shift whose kind is among the given ids, the user may change
// schedules and the operation check allows adding. A missing item, shift or kind gives false. The
// object passed to the check is null because the activity does not exist yet.
bool TFGrItemToodWnd::canAdd(std::initializer_list<int> kinds) const
{
    const Ref<IBOGraafikuItm> item = GetGraafikuItem();
    if (!item)
        return false;
    const Ref<IBOVahetus> v = item->GetVahetus();
    const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
    if (!liik || std::find(kinds.begin(), kinds.end(), static_cast<int>(liik->GetID())) == kinds.end())
        return false;
    return userMay(&ISystemUser::GetGrMuutmine) && CanPerformOperationWithBO(opAdd, TegevuseTyyp, nullptr);
}

void TFGrItemToodWnd::ActAddTegevusUpdate(QAction* action) { action->setEnabled(canAdd({1, 4, 7, 8, 10})); }
// Lateness is offered for fewer kinds than an activity is: on a shift of kind 8 an activity can be
// added, but lateness cannot.
void TFGrItemToodWnd::ActAddHilinemineUpdate(QAction* action) { action->setEnabled(canAdd({1, 7})); }

// Needs a selected row, the user's right to change schedules and a permission for that very
// activity. Deleting shares this condition through ActDelTegevusUpdate, so a change here affects
// both actions.
void TFGrItemToodWnd::ActEdiTegevusUpdate(QAction* action)
{
    const Ref<IBOTegevus> t = GetSelectedTegevus();
    action->setEnabled(t && userMay(&ISystemUser::GetGrMuutmine) && CanPerformOperationWithBO(opDelete, TegevuseTyyp, t.get()));
}

void TFGrItemToodWnd::ActDelTegevusUpdate(QAction* action) { ActEdiTegevusUpdate(action); }

void TFGrItemToodWnd::ActAddTegevusExecute() { AddTegevus(); }

// The item must not be null. The contract reference returned by GetTooleping is a temporary that
// lives until the call ends, so its raw pointer must not be kept beyond it.
void TFGrItemToodWnd::refreshItem(IBOGraafikuItm* item)
{
    RefreshGrLeping(item->GetTooleping().get(), item->GetKuupaev());
}

// Adds an activity to the given item or, without one, to the provider's current item; with neither
// it does nothing. The activity may be passed in partly filled, otherwise a new one is created.
// Project and start are preset before the editor opens, so the user sees them and can change them.
void TFGrItemToodWnd::AddTegevus(IBOGraafikuItm* item, IBOBase* projekt, IBOTegevus* tegevus)
{
    Ref<IBOGraafikuItm> grItm(item);
    if (!grItm)
        grItm = GetGraafikuItem();
    if (!grItm)
        return;
    Ref<IBOTegevus> t(tegevus);
    if (!t)
        t = OPFService->CreateNew<IBOTegevus>();
    t->SetGraafik(grItm.get());
    // An object that is not a project counts the same as none, and the main window's current
    // project is used instead.
    Ref<IBOProjekt> p = supports<IBOProjekt>(projekt);
    if (!p)
        p = MainWnd().GetCurrentProjekt();
    t->SetProjekt(p.get());
    // The new activity starts where the latest one ends: if that one ends at minute 600, the start
    // becomes 600. The pointer comparison covers the case where the latest activity is the one
    // being added, which would otherwise get its own end as its start.
    if (const Ref<ITegevusteList> tood = grItm->GetTegevused(); tood && tood->GetCount() > 0)
        if (const Ref<IBOTegevuseKestus> viimane = tood->GetHiliseimTegevus(); viimane && viimane.get() != static_cast<IBOTegevuseKestus*>(t.get()))
            t->SetAlgIntervall(viimane->GetLopIntervall());
    // On a shift of kind 8 a start at or past 1440 minutes, a full day, goes back to 0. A latest
    // activity that ends at 1500 thus gives a start of 0, while one that ends at 1439 leaves 1439.
    if (const Ref<IBOVahetus> v = grItm->GetVahetus(); v && v->GetLiik() && v->GetLiik()->GetID() == 8 && t->GetAlgIntervall() >= 1440)
        t->SetAlgIntervall(0);
    if (CollectDataDlg(Ref<IBOBase>(t.get()), dataWndClass<TFTegevusWnd>(), {},
                       [](TFBaseDataWnd* editor, IBOBase* bo, QString& errorText, bool& accept) {
                           TFVahetuseTegevusedWnd::DoValidateTegevus(editor, bo, errorText, accept);
                       })) {
        // The order matters: the contract and the item are refreshed only after the save, and if
        // Save throws, neither refresh runs.
        runGuarded([&] {
            t->Save();
            refreshItem(grItm.get());
            grItm->Refresh();
        });
        RefreshToodeList();
        ItemChanged();
    } else {
        // The editor was not accepted, so nothing is saved and the object is refreshed, which
        // matters when the caller passed in an activity of its own.
        t->Refresh();
    }
}

void TFGrItemToodWnd::ActAddHilinemineExecute() { AddHilinemine(); }

// Asks only for a length and leaves the building of the activity to LisaHilinemine, so the
// activity editor is not opened.
void TFGrItemToodWnd::AddHilinemine()
{
    const Ref<IBOGraafikuItm> item = GetGraafikuItem();
    if (!item)
        return;
    // The upper bound of 1440 minutes is one day and fits the quint16 cast below. Zero or a
    // negative answer ends the operation without a change.
    const int minutid = AskKestus(QStringLiteral("Hilinemise pikkus"), 0, 1440, false);
    if (minutid <= 0)
        return;
    runGuarded([&] {
        LisaHilinemine(item.get(), static_cast<quint16>(minutid));
        // Here the item is saved, not a single activity, and the contract is refreshed only after
        // that.
        item->Save();
        refreshItem(item.get());
    });
    RefreshToodeList();
    ItemChanged();
}

// Opens the editor on the selected activity and saves it if accepted. The local reference keeps
// the object in hand while the dialogue is open, even if the selection changes meanwhile.
void TFGrItemToodWnd::ActEdiTegevusExecute()
{
    const Ref<IBOTegevus> t = GetSelectedTegevus();
    if (!t)
        return;
    if (CollectDataDlg(Ref<IBOBase>(t.get()), dataWndClass<TFTegevusWnd>(), {},
                       [](TFBaseDataWnd* editor, IBOBase* bo, QString& errorText, bool& accept) {
                           TFVahetuseTegevusedWnd::DoValidateTegevus(editor, bo, errorText, accept);
                       })) {
        runGuarded([&] {
            t->Save();
            if (const Ref<IBOGraafikuItm> item = t->GetGraafik())
                refreshItem(item.get());
        });
        ItemChanged();
    }
    // Runs after both outcomes: after a cancelled edit the object is refreshed before its row is
    // drawn again, so the list does not show values that were not saved.
    t->Refresh();
    RefreshToodeList();
}

void TFGrItemToodWnd::ActDelTegevusExecute()
{
    const Ref<IBOTegevus> t = GetSelectedTegevus();
    if (!t)
        return;
    // The item and its contract are fetched before the deletion, because the question needs them
    // and the refresh afterwards must not depend on the deleted activity. Each step allows for a
    // missing object, and the question then has an empty name or shift.
    const Ref<IBOGraafikuItm> item = t->GetGraafik();
    const Ref<IBOTooleping> leping = item ? item->GetTooleping() : Ref<IBOTooleping>();
    const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
    const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
    const QString q = QStringLiteral("Kas tõesti soovid töötajalt ") + (tooline ? tooline->GetEesnimi() : QString()) + u' ' +
                      (tooline ? tooline->GetPerenimi() : QString()) + QStringLiteral(" kustutada kuupäeval ") +
                      FormDateText(QStringLiteral("dddd, dd mmmm yyyy"), item ? item->GetKuupaev() : EmptyDate) +
                      QStringLiteral(" vahetuse \"") + (v ? v->Description() : QString()) + QStringLiteral("\" tegevuse \"") +
                      t->Description() + QStringLiteral("\"?");
    if (!AskYesNo(q, this))
        return;
    // The rows go before the object does, so no row stands for a deleted activity while the
    // contract and item are refreshed. RefreshToodeList fills the tree again afterwards.
    VTTood->clear();
    runGuarded([&] {
        t->Delete();
        if (item) {
            refreshItem(item.get());
            item->Refresh();
        }
    });
    RefreshToodeList();
    ItemChanged();
}

// --- TFGrItemTasudWnd ---------------------------------------------------------------------------------------

namespace {
// Indexed by tag, as is TasudWidths, so the two arrays must stay equally long and in the same
// order. The loops take tags 1 to 5, which leaves the first and last entries without a column.
const char* const TasudCaptions[] = {"Tööleping", "Allüksus", "Projekt", "Lisatasu", "Summa", "Tunnid", "Kuupäev"};
constexpr int TasudWidths[] = {0, 100, 100, 100, 65, 65, 0};
}  // namespace

TFGrItemTasudWnd::TFGrItemTasudWnd(QWidget* host) : TFBaseChildWnd(host)
{
    VTTasud = newList(this, QStringLiteral("VTTasud"));
    // Columns by tag 1..5; the list's column i holds tag i + 1.
    VTTasud->setColumnCount(5);
    QStringList captions;
    for (int tag = 1; tag <= 5; ++tag)
        captions << keeles(QString::fromUtf8(TasudCaptions[tag]));
    VTTasud->setHeaderLabels(captions);
    for (int tag = 1; tag <= 5; ++tag)
        VTTasud->setColumnWidth(tag - 1, TasudWidths[tag]);
    // List column 2 is tag 3, Lisatasu, which is also the column SetVisibleColumns falls back to.
    VTTasud->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int c : {3, 4})
        VTTasud->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    ActAddTasu = newAction(this, QStringLiteral("ActAddTasu"), keeles(QStringLiteral("Lisa Lisatasu")), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActEdiTasu = newAction(this, QStringLiteral("ActEdiTasu"), keeles(QStringLiteral("Muuda Lisatasu")), QKeySequence(Qt::Key_F2));
    ActDelTasu = newAction(this, QStringLiteral("ActDelTasu"), keeles(QStringLiteral("Kustuta Lisatasu")), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The extra-pay operations on the rows: a popup, a double click edits.
    m_actions = new TActionList(VTTasud, this);
    m_actions->Menu()->setObjectName(QStringLiteral("PopMTasuOps"));
    PopMTasuOps = m_actions->Menu();
    m_actions->AddExisting(ActAddTasu, TActionList::InMenu);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actions->AddExisting(ActEdiTasu, TActionList::InMenu);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actions->AddExisting(ActDelTasu, TActionList::InMenu);
    m_actions->SetEditAction(ActEdiTasu);
    PopMHeader = new QMenu(this);
    PopMHeader->setObjectName(QStringLiteral("PopMHeader"));
    for (int tag = 1; tag <= 5; ++tag) {
        QAction* a = PopMHeader->addAction(keeles(QString::fromUtf8(TasudCaptions[tag])));
        a->setCheckable(true);
        a->setData(tag);
        m_columnItems << a;
        connect(a, &QAction::triggered, this, [this, tag](bool on) {
            SetVisibleColumns(on ? (m_columns | (1 << tag)) : (m_columns & ~(1 << tag)));
        });
    }
    connect(VTTasud->header(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopMHeader->popup(VTTasud->header()->mapToGlobal(p)); });
    AddOwnActions({ActAddTasu, ActEdiTasu, ActDelTasu});
    // The default mask is 8 + 16 = 24, which shows Lisatasu and Summa.
    SetVisibleColumns((1 << 3) | (1 << 4));
}

void TFGrItemTasudWnd::SetVisibleColumns(quint8 columns)
{
    // 0x3E covers bits 1 to 5. If none of them is set, Lisatasu is shown, so the list cannot end
    // up without columns: unticking the last visible one brings this one back, ticked.
    if ((columns & 0x3E) == 0)
        columns = 1 << 3;
    m_columns = columns;
    for (int tag = 1; tag <= 5; ++tag)
        VTTasud->setColumnHidden(tag - 1, !(columns & (1 << tag)));
    FitColumnsToCaptions(VTTasud->header());
    for (QAction* a : m_columnItems)
        a->setChecked(columns & (1 << a->data().toInt()));
}

void TFGrItemTasudWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseChildWnd::DoLoadFormSetup(ini, section);
    const int cols = ini.ReadInteger(section, QStringLiteral("Cols"), 0);
    // A missing entry reads as 0 and gives the default mask. A stored 26, for example, is 2 + 8 +
    // 16 and shows Allüksus, Lisatasu and Summa.
    SetVisibleColumns(cols == 0 ? ((1 << 3) | (1 << 4)) : static_cast<quint8>(cols));
}

void TFGrItemTasudWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseChildWnd::DoSaveFormSetup(ini, section);
    ini.WriteInteger(section, QStringLiteral("Cols"), m_columns);
}

Ref<IBOTooleping> TFGrItemTasudWnd::GetTooleping() const
{
    return Providers.OnGetTooleping ? Providers.OnGetTooleping() : Ref<IBOTooleping>();
}

TDateTime TFGrItemTasudWnd::GetKuupaev() const { return Providers.OnGetKuupaev ? Providers.OnGetKuupaev() : EmptyDate; }

Ref<IBOBase> TFGrItemTasudWnd::GetProjekt() const
{
    return Providers.OnGetProjekt ? Providers.OnGetProjekt() : Ref<IBOBase>();
}

Ref<IBOList> TFGrItemTasudWnd::GetTasudeList() const
{
    return Providers.OnTasudeList ? Providers.OnTasudeList() : Ref<IBOList>();
}

// Works like the activity list: the row's position is the index into a freshly requested list, so
// both must be in the same order.
Ref<IBOLisatasuItm> TFGrItemTasudWnd::GetSelectedItem() const
{
    const QList<QTreeWidgetItem*> sel = VTTasud->selectedItems();
    const Ref<IBOList> list = GetTasudeList();
    if (sel.isEmpty() || !list)
        return {};
    return list->itemAs<IBOLisatasuItm>(VTTasud->indexOfTopLevelItem(sel.first()));
}

int TFGrItemTasudWnd::Count() const { return VTTasud->topLevelItemCount(); }

// Rebuilds the rows from the provider's list and loses the selection in doing so. The text columns
// are numbered one below their tags: Summa is tag 4 but column 3.
void TFGrItemTasudWnd::RefreshTasudeList()
{
    VTTasud->clear();
    const Ref<IBOList> list = GetTasudeList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const Ref<IBOLisatasuItm> t = list->itemAs<IBOLisatasuItm>(i);
        if (!t)
            continue;
        auto* row = new QTreeWidgetItem(VTTasud);
        row->setText(0, nimi(t->GetAllyksus()));
        row->setText(1, nimi(t->GetProjekt()));
        row->setText(2, nimi(t->GetLisatasu()));
        row->setText(3, t->GetSumma().twoDecimalText());
        row->setText(4, MakeMinsToTimeStr(t->GetMinuteid()));
        for (int c : {3, 4})
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Rows with a sum below the default Currency value are red across all five columns.
        if (t->GetSumma() < Currency())
            for (int c = 0; c < 5; ++c)
                row->setForeground(c, Qt::red);
    }
}

// The shared condition for editing and deleting: a selected row, the right to set extra pays and a
// permission for that very object.
bool TFGrItemTasudWnd::mayChange() const
{
    const Ref<IBOLisatasuItm> t = GetSelectedItem();
    return t && userMay(&ISystemUser::GetLisatasuMaaramine) && CanPerformOperationWithBO(opDelete, LisatasuTyyp, t.get());
}

void TFGrItemTasudWnd::ActAddTasuUpdate(QAction* action)
{
    // Adding needs no selected row, only a contract that can receive the pay and the user's right
    // to set extra pays.
    action->setEnabled(GetTooleping() && userMay(&ISystemUser::GetLisatasuMaaramine));
}
void TFGrItemTasudWnd::ActEdiTasuUpdate(QAction* action) { action->setEnabled(mayChange()); }
void TFGrItemTasudWnd::ActDelTasuUpdate(QAction* action) { action->setEnabled(mayChange()); }

void TFGrItemTasudWnd::ActAddTasuExecute() { AddLisatasu(); }

// Checks the object's own rules first and only then the editor's. Broken rules are gathered into
// one message, a line for each; a missing object fails as well, with the heading alone as the
// message.
void TFGrItemTasudWnd::DoValidateTasu(TFBaseDataWnd* editor, IBOBase* bo, QString& message, bool& ok)
{
    Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    ok = bo && bo->IsValid(errors);
    if (!ok) {
        QString text = keeles(QStringLiteral("Lisatasu lisamine ei õnnestunud kuna:\n\n"));
        for (int i = 0; i < errors->GetCount(); ++i) {
            const Ref<IBOErrorInfo> e = errors->GetItem(i);
            QString line = EngineMessageText(e->GetMessage());
            // A missing required value gets a wording that tells the user what to fill in, chosen
            // by property name without regard to case. Other errors, and required properties not
            // named here, keep the engine's text.
            if (e->GetErrorKind() == bekRequired) {
                const QString prop = e->GetPropName();
                if (prop.compare(QStringLiteral("Lisatasu"), Qt::CaseInsensitive) == 0)
                    line = keeles(QStringLiteral("lisatasu nimi peab olema määratud, palun vali see nimekirjast"));
                else if (prop.compare(QStringLiteral("Kuupaev"), Qt::CaseInsensitive) == 0)
                    line = keeles(QStringLiteral("(kuu)päev mille eest lisatasu makstakse peab olema määratud"));
                else if (prop.compare(QStringLiteral("Tooleping"), Qt::CaseInsensitive) == 0)
                    line = keeles(QStringLiteral("tööleping mis lisatasu saab peab olema määratud"));
            }
            text += QStringLiteral("\t - ") + line + QStringLiteral(";\n\n");
        }
        message = text.trimmed();
        return;
    }
    // Reached only when the object is valid. The editor then has the last word through
    // ValidateGUI; an editor of another class leaves the result at true.
    if (auto* w = qobject_cast<TFBaseLisatasuWnd*>(editor))
        ok = w->ValidateGUI(bo);
}

namespace {
// Shared by adding and editing. It only collects and validates the values; saving is left to the
// caller when this returns true.
bool editLisatasu(IBOLisatasuItm* tasu)
{
    return CollectDataDlg(Ref<IBOBase>(tasu), dataWndClass<TFLisatasuWnd>(LisatasuTyyp), {},
                          [](TFBaseDataWnd* editor, IBOBase* bo, QString& errorText, bool& accept) {
                              TFGrItemTasudWnd::DoValidateTasu(editor, bo, errorText, accept);
                          });
}
}  // namespace

// Prepares a new extra pay and opens the editor. The contract and date given by the caller take
// precedence over the providers' values. If the editor is cancelled, nothing is saved and the list
// is not touched.
void TFGrItemTasudWnd::AddLisatasu(IBOTooleping* leping, TDateTime kuupaev)
{
    const Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
    Ref<IBOTooleping> l(leping);
    if (!l)
        l = GetTooleping();
    t->SetTooleping(l.get());
    t->SetKuupaev(isEmptyDate(kuupaev) ? GetKuupaev() : kuupaev);
    t->SetProjekt(supports<IBOProjekt>(GetProjekt()).get());
    if (!editLisatasu(t.get()))
        return;
    runGuarded([&] {
        t->Save();
        // Uses the contract and date as they stand after editing, because the user may have
        // changed the preset values in the editor.
        RefreshGrLeping(t->GetTooleping().get(), t->GetKuupaev());
    });
    RefreshTasudeList();
}

void TFGrItemTasudWnd::ActEdiTasuExecute()
{
    const Ref<IBOLisatasuItm> t = GetSelectedItem();
    if (!t || !editLisatasu(t.get()))
        return;
    runGuarded([&] {
        t->Save();
        RefreshGrLeping(t->GetTooleping().get(), t->GetKuupaev());
    });
    RefreshTasudeList();
}

void TFGrItemTasudWnd::ActDelTasuExecute()
{
    const Ref<IBOLisatasuItm> t = GetSelectedItem();
    if (!t)
        return;
    // Taken before the deletion, since the question names the employee and the contract is
    // refreshed after the extra pay is gone.
    const Ref<IBOTooleping> leping = t->GetTooleping();
    const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
    const QString q = QStringLiteral("Kas tõesti soovid töötajalt ") + (tooline ? tooline->GetEesnimi() : QString()) + u' ' +
                      (tooline ? tooline->GetPerenimi() : QString()) + QStringLiteral(" kustutada kuupäeval ") +
                      FormDateText(QStringLiteral("dddd, dd mmmm yyyy"), t->GetKuupaev()) + QStringLiteral(" lisatasu \"") +
                      nimi(t->GetLisatasu()) + u' ' + t->GetSumma().twoDecimalText() + QStringLiteral("\"?");
    if (!AskYesNo(q, this))
        return;
    VTTasud->clear();
    runGuarded([&] {
        // The date is read before Delete for the same reason: RefreshGrLeping needs it when the
        // object should no longer be asked.
        const TDateTime kuupaev = t->GetKuupaev();
        t->Delete();
        RefreshGrLeping(leping.get(), kuupaev);
    });
    RefreshTasudeList();
}

// --- TCaptionPanel ------------------------------------------------------------------------------------------

TCaptionPanel::TCaptionPanel(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent)
{
    // Builds a caption bar with one button above an empty body. Content goes into Body(), never
    // straight into the panel, because minimising hides the body and leaves the bar.
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new QWidget(this);
    // Without this the bar would not paint the window colour set in its palette.
    head->setAutoFillBackground(true);
    QPalette p = head->palette();
    p.setColor(QPalette::Window, QColor(0x4A, 0x6E, 0xA9));
    p.setColor(QPalette::WindowText, Qt::white);
    head->setPalette(p);
    auto* hl = new QHBoxLayout(head);
    hl->setContentsMargins(4, 0, 2, 0);
    m_caption = new QLabel(caption, head);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    hl->addWidget(m_caption, 1);
    m_button = new QToolButton(head);
    m_button->setObjectName(name + QStringLiteral("Btn"));
    m_button->setAutoRaise(true);
    m_button->setFixedSize(16, 16);
    hl->addWidget(m_button);
    head->setFixedHeight(style()->pixelMetric(QStyle::PM_TitleBarHeight));
    layout->addWidget(head);
    m_body = new QWidget(this);
    layout->addWidget(m_body, 1);
    connect(m_button, &QToolButton::clicked, this, &TCaptionPanel::ButtonClicked);
    // Sets the button's icon and tooltip and the height limits, so a new panel starts out expanded
    // and complete.
    setMinimised(false);
}

QString TCaptionPanel::Caption() const { return m_caption->text(); }
void TCaptionPanel::SetCaption(const QString& caption) { m_caption->setText(caption); }
void TCaptionPanel::SetButtonsVisible(bool visible) { m_button->setVisible(visible); }
// Two pixels more than the bar itself: a title bar metric of 24 gives 26. The container's height
// calculations rely on this being the exact height of a minimised panel.
int TCaptionPanel::CaptionHeight() const { return style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2; }

// Changes only the panel itself. Remembering the old height and sharing out the space is done by
// minimise and maximise of the container, so go through those when the layout has to follow.
void TCaptionPanel::setMinimised(bool value)
{
    m_minimised = value;
    m_button->setIcon(style()->standardIcon(value ? QStyle::SP_TitleBarMaxButton : QStyle::SP_TitleBarMinButton));
    m_button->setToolTip(value ? keeles(QStringLiteral("Maksimeeri")) : keeles(QStringLiteral("Minimeeri")));
    m_body->setVisible(!value);
    if (value)
        setFixedHeight(CaptionHeight());
    else {
        // setFixedHeight has set both limits, so both have to be released; otherwise the splitter
        // could not make the panel taller again.
        setMinimumHeight(CaptionHeight());
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// --- TFGrItmDetailsCPWnd ------------------------------------------------------------------------------------

TFGrItmDetailsCPWnd::TFGrItmDetailsCPWnd(QWidget* host) : TFBaseGrItmDetailsWnd(host)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SplitterHor = new QSplitter(Qt::Vertical, this);
    SplitterHor->setObjectName(QStringLiteral("SplitterHor"));
    // A panel dragged down to nothing would vanish without being marked as minimised, so the
    // splitter may not collapse its children.
    SplitterHor->setChildrenCollapsible(false);
    PnlTood = new TCaptionPanel(QStringLiteral("PnlTood"), keeles(QStringLiteral("Tegevused")), SplitterHor);
    PnlTasud = new TCaptionPanel(QStringLiteral("PnlTasud"), keeles(QStringLiteral("Lisatasud")), SplitterHor);
    SplitterHor->addWidget(PnlTood);
    SplitterHor->addWidget(PnlTasud);
    layout->addWidget(SplitterHor);
    Tood = new TFGrItemToodWnd(PnlTood->Body());
    Tasud = new TFGrItemTasudWnd(PnlTasud->Body());
    for (TCaptionPanel* p : {PnlTood, PnlTasud}) {
        connect(p, &TCaptionPanel::ButtonClicked, this, [this, p] { PnlToodButtonClick(p); });
        p->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right click on a panel opens the column menu of the list inside it, the same menu that
        // the list's header shows.
        connect(p, &QWidget::customContextMenuRequested, this, [p, this](const QPoint& pos) {
            (p == PnlTood ? Tood->PopMHeader : Tasud->PopMHeader)->popup(p->mapToGlobal(pos));
        });
    }
    // The right is read once, at construction. Without it the extra pay panel is hidden, and the
    // remaining panel loses its button, as there is no second panel to give its space to.
    m_tasudNahtav = userMay(&ISystemUser::GetLisatasuNagemine);
    if (!m_tasudNahtav) {
        PnlTasud->hide();
        PnlTood->SetButtonsVisible(false);
    }
    // Lets the container take the focus by click or Tab, which focusInEvent then passes on to a
    // list.
    setFocusPolicy(Qt::StrongFocus);
}

// The two lists read their own Providers, so new providers should be set through this method to
// keep the container and both lists working on the same item.
void TFGrItmDetailsCPWnd::SetProviders(const TGrItmProviders& providers)
{
    TFBaseGrItmDetailsWnd::SetProviders(providers);
    Tood->Providers = providers;
    Tasud->Providers = providers;
}

// Each list asks for permission itself, so the handler has to reach all three windows.
void TFGrItmDetailsCPWnd::SetOperationHandler(TCanPerformHandler handler)
{
    SetOnCanPerformOperationWithBOHandler(handler);
    Tood->SetOnCanPerformOperationWithBOHandler(handler);
    Tasud->SetOnCanPerformOperationWithBOHandler(handler);
}

// The section name is fixed and starts with the user's name, so each user has a separate layout
// that does not depend on where the panel is hosted.
QString TFGrItmDetailsCPWnd::GetIniSectionName() const { return FormUserName() + QStringLiteral("\\TFGrItmDetailsCPWnd"); }

void TFGrItmDetailsCPWnd::HookActions(const QList<QAction*>& actions) { Tood->HookHostActions(actions); }

void TFGrItmDetailsCPWnd::RealignChildWnds()
{
    PnlTood->updateGeometry();
    PnlTasud->updateGeometry();
}

void TFGrItmDetailsCPWnd::RefreshDetailLists()
{
    Tood->RefreshToodeList();
    Tasud->RefreshTasudeList();
    // The row count appears only while a panel is minimised and its rows cannot be seen: three
    // activities give "Tegevused (3)", none gives the plain caption. Expanding restores the plain
    // caption in maximise.
    if (PnlTood->Minimised())
        PnlTood->SetCaption(Tood->Count() > 0 ? keeles(QStringLiteral("Tegevused (%1)")).arg(Tood->Count()) : keeles(QStringLiteral("Tegevused")));
    if (m_tasudNahtav && PnlTasud->Minimised())
        PnlTasud->SetCaption(Tasud->Count() > 0 ? keeles(QStringLiteral("Lisatasud (%1)")).arg(Tasud->Count()) : keeles(QStringLiteral("Lisatasud")));
}

void TFGrItmDetailsCPWnd::AddLisatasu(IBOTooleping* leping, TDateTime kuupaev)
{
    // The right is checked here because the list's AddLisatasu opens the editor without asking; a
    // user without it gets no reaction.
    if (userMay(&ISystemUser::GetLisatasuMaaramine))
        Tasud->AddLisatasu(leping, kuupaev);
}

void TFGrItmDetailsCPWnd::AddTegevus(IBOGraafikuItm* item, IBOBase* projekt, IBOTegevus* tegevus)
{
    Tood->AddTegevus(item, projekt, tegevus);
}

void TFGrItmDetailsCPWnd::PnlToodButtonClick(TCaptionPanel* panel)
{
    if (panel->Minimised())
        maximise(panel);
    else
        minimise(panel);
    // Comes after the change, as the handle's state depends on which panels are now minimised.
    updateSplitter();
}

namespace {
// The height of the container's parent; in a splitter (the details panel's) the splitter gives it.
void setParentHeight(QWidget* p, int h)
{
    // Inside a splitter a plain resize would be undone by the splitter's own layout, so its sizes
    // are changed instead.
    if (auto* splitter = qobject_cast<QSplitter*>(p->parentWidget())) {
        const int i = splitter->indexOf(p);
        QList<int> sizes = splitter->sizes();
        int total = 0;
        for (int s : sizes)
            total += s;
        // The other pane gets the rest, which keeps the total: with sizes 400 and 200 and the
        // second pane set to 52, the result is 548 and 52. The requested height is capped at the
        // total, so neither size turns negative.
        if (i >= 0 && sizes.size() == 2) {
            sizes[i] = qMin(h, total);
            sizes[1 - i] = total - sizes[i];
            splitter->setSizes(sizes);
            return;
        }
    }
    p->resize(p->width(), h);
}
}  // namespace

// Collapses a panel and keeps its height in the panel's Tag for a later maximise. Once both are
// collapsed, the container's own height goes into its Tag and the parent shrinks to the two
// captions.
void TFGrItmDetailsCPWnd::minimise(TCaptionPanel* panel)
{
    panel->Tag = panel->height();
    panel->setMinimised(true);
    if (PnlTood->Minimised() && PnlTasud->Minimised()) {
        Tag = height();
        if (QWidget* p = parentWidget()) {
            // Must be read before setFixedHeight overwrites the parent's minimum; maximise puts it
            // back.
            m_parentMinH = p->minimumHeight();
            // With a caption height of 26 the parent becomes 52 pixels high.
            const int h = 2 * PnlTood->CaptionHeight();
            p->setFixedHeight(h);
            setParentHeight(p, h);
        }
    }
}

// Undoes minimise. The panel to be expanded is collapsed on entry, so if the other one is
// collapsed too, the parent was shrunk and has to grow first.
void TFGrItmDetailsCPWnd::maximise(TCaptionPanel* panel)
{
    const bool teineMin = (panel == PnlTood ? PnlTasud : PnlTood)->Minimised();
    QWidget* p = parentWidget();
    // Expanded before the container grows: growing with both minimised would expand "Tegevused" too.
    panel->setMinimised(false);
    // The parent's limits are released before its height is set, since a fixed height would block
    // the growth. A Tag of 0 means that no earlier height is known, and the parent is left alone.
    if (teineMin && p && Tag > 0) {
        p->setMinimumHeight(m_parentMinH);
        p->setMaximumHeight(QWIDGETSIZE_MAX);
        setParentHeight(p, Tag);
        resize(width(), Tag);
    }
    const int parentH = p ? p->height() : height();
    // The remembered height is used only if it leaves the parent more than 40 pixels. With a
    // parent and container of 300, a Tag of 200 stays 200, but a Tag of 270 gives 310 >= 300 and
    // becomes half, 150.
    const int h = panel->Tag + 40 >= parentH ? height() / 2 : panel->Tag;
    if (panel == PnlTood)
        PnlTood->SetCaption(keeles(QStringLiteral("Tegevused")));
    else
        PnlTasud->SetCaption(keeles(QStringLiteral("Lisatasud")));
    if (h > 0) {
        // The other panel receives what is left of the total, never less than 0: with a total of
        // 300 and h at 200 it gets 100.
        QList<int> sizes = SplitterHor->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (panel == PnlTood)
            SplitterHor->setSizes({h, qMax(0, total - h)});
        else
            SplitterHor->setSizes({qMax(0, total - h), h});
    }
}

void TFGrItmDetailsCPWnd::updateSplitter()
{
    const bool both = !PnlTood->Minimised() && !PnlTasud->Minimised() && m_tasudNahtav;
    // QSplitter numbers its handles by the widget they precede, so handle 1 lies between the two
    // panels. Dragging makes sense only when both are open and visible.
    if (QSplitterHandle* h = SplitterHor->handle(1))
        h->setEnabled(both);
}

void TFGrItmDetailsCPWnd::resizeEvent(QResizeEvent* e)
{
    TFBaseGrItmDetailsWnd::resizeEvent(e);
    // If the host makes the area taller than two captions, the activities expand to fill it: at 26
    // pixels each, a height of 53 is enough. maximise marks the panel as expanded before it
    // resizes anything, so the resize it causes does not come back into this branch.
    if (PnlTood->Minimised() && PnlTasud->Minimised() && 2 * PnlTasud->height() < height()) {
        maximise(PnlTood);
        updateSplitter();
    }
}

// Passes the keyboard focus to the first open list, activities before extra pays. With both
// collapsed the container keeps it.
void TFGrItmDetailsCPWnd::focusInEvent(QFocusEvent* e)
{
    TFBaseGrItmDetailsWnd::focusInEvent(e);
    if (!PnlTood->Minimised())
        Tood->VTTood->setFocus();
    else if (!PnlTasud->Minimised() && m_tasudNahtav)
        Tasud->VTTasud->setFocus();
}

// Restores heights and collapsed states from keys such as PnlToodH and PnlToodMin. A panel without
// stored values keeps its present height and stays open.
void TFGrItmDetailsCPWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseGrItmDetailsWnd::DoLoadFormSetup(ini, section);
    QList<int> heights;
    for (auto [panel, key] : {std::pair{PnlTood, QStringLiteral("PnlTood")}, std::pair{PnlTasud, QStringLiteral("PnlTasud")}}) {
        const int h = ini.ReadInteger(section, key + u'H', panel->height());
        heights << h;
        if (ini.ReadBool(section, key + QStringLiteral("Min"), false) && !panel->Minimised())
            minimise(panel);
        // Has to come after minimise, which stores the panel's present height in Tag; the saved
        // height is the one to return to.
        panel->Tag = h;
    }
    // The saved heights are applied only when both panels are open, because a collapsed one is
    // held at its caption height.
    if (!PnlTood->Minimised() && !PnlTasud->Minimised() && heights.value(0) > 0 && heights.value(1) > 0)
        SplitterHor->setSizes(heights);
    // Repeats the hiding from the constructor, so that the restored layout does not bring back a
    // panel the user may not see.
    if (!m_tasudNahtav)
        PnlTasud->hide();
    updateSplitter();
}

void TFGrItmDetailsCPWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseGrItmDetailsWnd::DoSaveFormSetup(ini, section);
    for (auto [panel, key] : {std::pair{PnlTasud, QStringLiteral("PnlTasud")}, std::pair{PnlTood, QStringLiteral("PnlTood")}}) {
        ini.WriteBool(section, key + QStringLiteral("Min"), panel->Minimised());
        // A minimised panel is only as high as its caption, so the height kept in Tag is saved
        // instead; otherwise it would reopen at caption height next time.
        ini.WriteInteger(section, key + u'H', panel->Minimised() ? panel->Tag : panel->height());
    }
}
