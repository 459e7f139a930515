/*
 * Builds the two popup menus of a month schedule grid, one for a day cell and one for a contract,
 * and carries out what they, the shortcuts, the double click and the keys ask for. The current
 * contract, date, cell items and view come from callbacks in m_ctx, read again at each use, so
 * nothing about the selection is stored here. DayCellMenu first brings the menus up to date,
 * guided by m_menusStale and m_workMenusKey, and then UpdateActions sets what is visible and
 * enabled. Handlers that change data run their work in guarded, which shows errors as messages,
 * and then usually refresh the contract and the view through refreshLeping. Changes that touch
 * several objects share one unit of work, so they are stored together or not at all.
 */
#include "views/widgets/KuuGraafikOps.h"

#include "views/widgets/KuuGraafikTexts.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/base/DataDlgs.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FBaseChild.h"
#include "forms/base/FBaseData.h"
#include "forms/editors/FDlgSisestusRutiin.h"
#include "forms/base/FShowProgress.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/FormEnv.h"
#include "forms/base/EngineMessageTexts.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/AppError.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "opf/WinCodes.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSisestusRutiin.h"
#include "schedule/BOTegevus.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/NormpaevKoormusega.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/cWEXQuerys.h"
#include "views/GraafikExport.h"
#include "views/uWEXcb.h"
#include "views/widgets/FDlgConfirmDelTLKuuGr.h"
#include "views/widgets/FDlgConfirmNewGr.h"
#include "views/widgets/FGrDetails.h"
#include "views/widgets/FGrItmDetails.h"
#include "views/widgets/KuuGraafikTexts.h"
#include "views/xcWEXDataSource.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QRadioButton>
#include <QTreeView>
#include <QCheckBox>

#include <array>
#include <cstdlib>

namespace {

// The shifts and kinds the rules name.
constexpr TBOID VahetusEiKattu = 10;   // never counts as overlapping
constexpr TBOID VahetusTooluus = 14;   // turns overlapped work into downtime
constexpr TBOID VahetusTegevustega = 50;  // the activities day
// A shift kind, compared with what liigiId returns, unlike the three constants above, which are
// ids of single shifts.
constexpr TBOID LiikTegevustePaev = 8;
// How many entries a menu takes before MenuFor continues it in a "Veel..." submenu: the 30th still
// fits, the 31st goes into the submenu.
constexpr int MenuVeerus = 30;

// The dynamic property in which setTag keeps the id, or for a regime's day the day number, that
// stands behind a menu entry.
const char* const TagProp = "wexTag";

// Takes the right as a pointer to a getter of ISystemUser, so one test covers them all. With
// nobody logged in every right is refused.
bool userMay(bool (ISystemUser::*right)())
{
    return CurrentSysUser && (CurrentSysUser.get()->*right)();
}

// Gives 0 for a null shift and for a shift without a kind, so callers can compare or switch on the
// result without checking for null first.
TBOID liigiId(IBOVahetus* v)
{
    const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

void setTag(QAction* a, TBOID id) { a->setProperty(TagProp, QVariant::fromValue<qint64>(id)); }

QString hhnn(TDateTime moment) { return formatDateTime(QStringLiteral("hh:nn"), moment); }

// Emptied without deleting its "Veel..." chain's owner: the submenus are children of the menu.
void emptyMenu(QMenu* menu)
{
    // actions() returns the list by value, so taking actions out of the menu does not disturb the
    // loop. Deletion is put off with deleteLater because a rebuild can be started from a handler
    // of one of these very actions.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (QMenu* sub = a->menu())
            sub->deleteLater();
        // An action that belongs to a submenu has that submenu as its parent and goes with it.
        // Those created with this menu as parent, as AddMenuItem does, have to be deleted here.
        if (a->parent() == menu)
            a->deleteLater();
    }
}

}  // namespace

// Creates the permanent entries and connects them; the lists of shifts, typical days, regimes and
// routines are filled in later by the rebuild methods. The popups become children of the context's
// parent widget, while the actions made by the act helper belong to this object.
TKuuGraafikOps::TKuuGraafikOps(TKuuGraafikOpsContext context, QObject* parent) : QObject(parent), m_ctx(std::move(context))
{
    // The object name gives the action a fixed identity, as its text is translated. A shortcut of
    // this context works while the focus is in a widget that holds the action or in one of its
    // children, which is why ShortcutActions hands these actions out.
    const auto act = [this](const char* name, const QString& text, const QKeySequence& keys = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        return a;
    };
    const auto submenu = [this](QMenu* owner, const char* name, const QString& text) {
        auto* m = new QMenu(text, owner);
        m->setObjectName(QString::fromLatin1(name));
        owner->addMenu(m);
        return m;
    };

    // --- the cell popup
    m_popMPaevaOps = new QMenu(m_ctx.parent);
    m_popMPaevaOps->setObjectName(QStringLiteral("PopMPaevaOps"));
    miLisaTyyppaev = submenu(m_popMPaevaOps, "miLisaTyyppaev", KuuGraafikText(QStringLiteral("Lisa Tüüppäev")));
    miLooReziimiGraafik = submenu(m_popMPaevaOps, "miLooReziimiGraafik", KuuGraafikText(QStringLiteral("Loo Reziimi graafik")));
    pmiSisestusRutiin = submenu(m_popMPaevaOps, "pmiSisestusRutiin", KuuGraafikText(QStringLiteral("Käivita sisestus rutiin")));
    m_popMPaevaOps->addSeparator();
    pmiLisaHaigus = submenu(m_popMPaevaOps, "pmiLisaHaigus", KuuGraafikText(QStringLiteral("Lisa Haigus")));
    pmiLisaPuhkus = submenu(m_popMPaevaOps, "pmiLisaPuhkus", KuuGraafikText(QStringLiteral("Lisa Puhkus")));
    pmiLisaMuuPuudumine = submenu(m_popMPaevaOps, "pmiLisaMuuPuudumine", KuuGraafikText(QStringLiteral("Lisa muu puudumine")));
    // This menu is not added to the popup itself. rebuildWorkMenu attaches it to pmiLisaToopaev
    // when there is a list to show and leaves it off when a click should open the chooser;
    // m_vahetusMenu and pmiLisaVahetus work the same way.
    m_toopaevMenu = new QMenu(KuuGraafikText(QStringLiteral("Lisa tööpäev")), m_popMPaevaOps);
    m_toopaevMenu->setObjectName(QStringLiteral("pmiLisaToopaevMenu"));
    pmiLisaToopaev = act("pmiLisaToopaev", KuuGraafikText(QStringLiteral("Lisa tööpäev")));
    m_popMPaevaOps->addAction(pmiLisaToopaev);
    m_vahetusMenu = new QMenu(KuuGraafikText(QStringLiteral("Lisa töövahetus")), m_popMPaevaOps);
    m_vahetusMenu->setObjectName(QStringLiteral("pmiLisaVahetusMenu"));
    pmiLisaVahetus = act("pmiLisaVahetus", KuuGraafikText(QStringLiteral("Lisa töövahetus")));
    m_popMPaevaOps->addAction(pmiLisaVahetus);
    // The entry has two roles: with a submenu attached it opens the list, without one a click asks
    // for the shift in a dialog. The flag is set by rebuildWorkMenu, so an entry that has neither
    // a list nor a chooser does nothing when clicked.
    connect(pmiLisaToopaev, &QAction::triggered, this, [this] {
        if (m_toopaevChooser)
            H_OnSelectVahetusMIClick();
    });
    connect(pmiLisaVahetus, &QAction::triggered, this, [this] {
        if (m_vahetusChooser)
            H_OnSelectVahetusMIClick();
    });
    miAddTegevToopaev = act("miAddTegevToopaev", KuuGraafikText(QStringLiteral("Lisa Tegevuste tööpäev")));
    setTag(miAddTegevToopaev, VahetusTegevustega);
    connect(miAddTegevToopaev, &QAction::triggered, this, [this] { addVahetusById(VahetusTegevustega); });
    m_popMPaevaOps->addAction(miAddTegevToopaev);
    miLisa = act("miLisa", KuuGraafikText(QStringLiteral("Lisa...")));
    connect(miLisa, &QAction::triggered, this, &TKuuGraafikOps::AddGraafikuItemFromMall);
    m_popMPaevaOps->addAction(miLisa);
    m_popMPaevaOps->addSeparator();
    ActAddTegevus = act("ActAddTegevus", KuuGraafikText(QStringLiteral("Lisa Tegevus")), QKeySequence(Qt::CTRL | Qt::Key_T));
    ActAddHilinemine = act("ActAddHilinemine", KuuGraafikText(QStringLiteral("Lisa Hilinemine")));
    ActAddLisatasu = act("ActAddLisatasu", KuuGraafikText(QStringLiteral("Lisa Lisatasu")), QKeySequence(Qt::CTRL | Qt::Key_L));
    m_popMPaevaOps->addActions({ActAddTegevus, ActAddHilinemine, ActAddLisatasu});
    m_popMPaevaOps->addSeparator();
    ActCBCutGrItm = act("ActCBCutGrItm", KuuGraafikText(QStringLiteral("Lõika vahetus")), QKeySequence(Qt::CTRL | Qt::Key_X));
    ActCBCopyGrItm = act("ActCBCopyGrItm", KuuGraafikText(QStringLiteral("Kopeeri vahetus")), QKeySequence(Qt::CTRL | Qt::Key_C));
    ActCBPasteGrItm = act("ActCBPasteGrItm", KuuGraafikText(QStringLiteral("Kleebi vahetus")), QKeySequence(Qt::CTRL | Qt::Key_V));
    m_popMPaevaOps->addActions({ActCBCutGrItm, ActCBCopyGrItm, ActCBPasteGrItm});
    m_popMPaevaOps->addSeparator();
    ActDelVahetus = act("ActDelVahetus", KuuGraafikText(QStringLiteral("Kustuta")));
    m_popMPaevaOps->addAction(ActDelVahetus);

    // The shortcut can arrive without the popup having been opened for this cell, so the states
    // are worked out again before the action is trusted to be enabled. The other two add actions
    // and the cut and delete handlers do the same.
    connect(ActAddTegevus, &QAction::triggered, this, [this] {
        UpdateActions();
        if (ActAddTegevus->isEnabled())
            if (TFGrDetailsVTWnd* d = m_ctx.details ? m_ctx.details() : nullptr)
                d->AddTegevus(nullptr, nullptr, nullptr);
    });
    connect(ActAddLisatasu, &QAction::triggered, this, [this] {
        UpdateActions();
        if (ActAddLisatasu->isEnabled())
            if (TFGrDetailsVTWnd* d = m_ctx.details ? m_ctx.details() : nullptr)
                d->AddLisatasu(nullptr, EmptyDate);
    });
    connect(ActAddHilinemine, &QAction::triggered, this, [this] {
        UpdateActions();
        // Being enabled implies that the cell holds exactly one item, so singleItem gives a real
        // item here. Its temporary reference lives until the call has returned.
        if (ActAddHilinemine->isEnabled())
            if (TFGrDetailsVTWnd* d = m_ctx.details ? m_ctx.details() : nullptr)
                d->AddHilinemine(singleItem().get());
    });
    connect(ActCBCutGrItm, &QAction::triggered, this, &TKuuGraafikOps::ActCBCutGrItmExecute);
    connect(ActCBCopyGrItm, &QAction::triggered, this, &TKuuGraafikOps::ActCBCopyGrItmExecute);
    connect(ActCBPasteGrItm, &QAction::triggered, this, &TKuuGraafikOps::ActCBPasteGrItmExecute);
    connect(ActDelVahetus, &QAction::triggered, this, &TKuuGraafikOps::ActDelVahetusExecute);

    // --- the contract popup
    m_popMTLepOps = new QMenu(m_ctx.parent);
    m_popMTLepOps->setObjectName(QStringLiteral("PopMTLepOps"));
    miAvaTootajaKaart = act("miAvaTootajaKaart", KuuGraafikText(QStringLiteral("Ava töötaja kaart")));
    ActOpnMOTootaja = act("ActOpnMOTootaja", KuuGraafikText(QStringLiteral("Ava töötaja kuu vaade")));
    ActSetNormH = act("ActSetNormH", KuuGraafikText(QStringLiteral("Määra kuu normtunnid")));
    ActSetNormH->setToolTip(KuuGraafikText(QStringLiteral("Sisesta töölepingu kuu normtunnid")));
    ActRefreshTLGr = act("ActRefreshTLGr", KuuGraafikText(QStringLiteral("Värskenda töölepingu graafikut")));
    ActCBCopyGraafik = act("ActCBCopyGraafik", KuuGraafikText(QStringLiteral("Kopeeri kuu graafik")));
    ActCBPasteGraafik = act("ActCBPasteGraafik", KuuGraafikText(QStringLiteral("Kleebi kuu graafik")));
    ActTLSetGrPlaan = act("ActTLSetGrPlaan", KuuGraafikText(QStringLiteral("Kinnita graafiku planeering")));
    ActDelKuuGraafik = act("ActDelKuuGraafik", KuuGraafikText(QStringLiteral("Kustuta kuu graafik")));
    m_popMTLepOps->addActions({miAvaTootajaKaart, ActOpnMOTootaja});
    m_popMTLepOps->addSeparator();
    // The same action object sits in both popups, so its text, visibility and enabled state are
    // shared between them.
    m_popMTLepOps->addAction(ActAddLisatasu);
    m_popMTLepOps->addSeparator();
    m_popMTLepOps->addAction(ActSetNormH);
    m_popMTLepOps->addSeparator();
    m_popMTLepOps->addActions({ActRefreshTLGr, ActCBCopyGraafik, ActCBPasteGraafik});
    m_popMTLepOps->addSeparator();
    m_popMTLepOps->addActions({ActTLSetGrPlaan, ActDelKuuGraafik});

    // The view is refreshed whatever came of the dialog, because the worker's data may have been
    // saved in it. The contract is held in l, so it outlives any change of selection while the
    // dialog is open.
    connect(miAvaTootajaKaart, &QAction::triggered, this, [this] {
        const Ref<IBOTooleping> l = tooleping();
        if (!l)
            return;
        guarded([&] { ShowToolineEditDlg(Ref<IBOBase>(l->GetTooline().get())); });
        if (m_ctx.refresh)
            m_ctx.refresh(l.get());
    });
    connect(ActOpnMOTootaja, &QAction::triggered, this, [this] {
        if (const Ref<IBOTooleping> l = tooleping(); l && m_ctx.openTootajaKuu)
            m_ctx.openTootajaKuu(l.get());
    });
    connect(ActSetNormH, &QAction::triggered, this, &TKuuGraafikOps::ActSetNormHExecute);
    connect(ActRefreshTLGr, &QAction::triggered, this, &TKuuGraafikOps::ActRefreshTLGrExecute);
    connect(ActCBCopyGraafik, &QAction::triggered, this, &TKuuGraafikOps::ActCBCopyGraafikExecute);
    connect(ActCBPasteGraafik, &QAction::triggered, this, &TKuuGraafikOps::ActCBPasteGraafikExecute);
    connect(ActTLSetGrPlaan, &QAction::triggered, this, &TKuuGraafikOps::ActTLSetGrPlaanExecute);
    connect(ActDelKuuGraafik, &QAction::triggered, this, &TKuuGraafikOps::ActDelKuuGraafikExecute);

    // Fixed at construction, as the rights are the login's.
    const bool maarab = userMay(&ISystemUser::GetLisatasuMaaramine);
    // These are the starting states. UpdateActions later combines the same right with the presence
    // of the details pane.
    ActAddLisatasu->setVisible(maarab);
    ActAddLisatasu->setEnabled(maarab);
    ActTLSetGrPlaan->setVisible(userMay(&ISystemUser::GetGrPlaaniKinnitamine));
}

// The popups belong to the context's parent widget and not to this object, so they would outlive
// it if they were not deleted here. Their entries call back into this object.
TKuuGraafikOps::~TKuuGraafikOps()
{
    delete m_popMPaevaOps.data();
    delete m_popMTLepOps.data();
}

// --- what the window tells

TxcWEXBaseDataSource* TKuuGraafikOps::source() const { return m_ctx.dataSource ? m_ctx.dataSource() : nullptr; }
// Year and month are read from the data source at each call and are 0 without one. Work that spans
// a dialog or a long job should take copies first, as the month paste does.
quint16 TKuuGraafikOps::aasta() const { return source() ? source()->GetAasta() : 0; }
quint16 TKuuGraafikOps::kuu() const { return source() ? source()->GetKuu() : 0; }

// A month counts as locked only when its calculation parameters are found and say so. Without a
// data source or parameters the answer is open.
bool TKuuGraafikOps::lukus() const
{
    TxcWEXBaseDataSource* s = source();
    const Ref<ICalcParameter> p = s ? s->GetKuuCalcParameetrid() : Ref<ICalcParameter>();
    return p && p->GetLukus();
}

// Falls back to the shift view when there is no view setup, so the tests for vkVahetus in
// UpdateActions and HandleKey pass in that case.
TVaadeKind TKuuGraafikOps::vaade() const
{
    TxcWEXBaseDataSource* s = source();
    return s && s->GetViewSetup() ? s->GetViewSetup()->GetVaade() : vkVahetus;
}

// The context's callbacks are optional: one that is not set gives a null or empty answer here, and
// callers treat it like an empty selection.
Ref<IBOTooleping> TKuuGraafikOps::tooleping() const { return m_ctx.tooleping ? m_ctx.tooleping() : Ref<IBOTooleping>(); }
TDateTime TKuuGraafikOps::kuupaev() const { return m_ctx.kuupaev ? m_ctx.kuupaev() : EmptyDate; }
Ref<IBOList> TKuuGraafikOps::cellList() const { return m_ctx.cellList ? m_ctx.cellList() : Ref<IBOList>(); }

// Gives the item only when the cell holds exactly one. An empty cell and a cell with two or more
// items both give null, which disables the actions that work on a single item.
Ref<IBOGraafikuItm> TKuuGraafikOps::singleItem() const
{
    const Ref<IBOList> list = cellList();
    return list && list->GetCount() == 1 ? list->itemAs<IBOGraafikuItm>(0) : Ref<IBOGraafikuItm>();
}

// The common gate for adding to a cell: there must be a contract and a date, the month must be
// open and the contract valid on that day. If one of these fails the result is null, without a
// message.
Ref<IBOTooleping> TKuuGraafikOps::kehtivLeping() const
{
    const Ref<IBOTooleping> l = tooleping();
    const TDateTime d = kuupaev();
    if (!l || isEmptyDate(d) || lukus() || !l->LepingKehtib(d))
        return {};
    return l;
}

// Runs the action and turns its exceptions into a message, so they do not leave a Qt signal
// handler. True means that nothing was thrown; an action that returned early counts as a success
// too, so callers that need to know more set a variable of their own.
bool TKuuGraafikOps::guarded(const std::function<void()>& action) const
{
    try {
        action();
        return true;
    } catch (const EAppError& e) {
        // An EAppError carries a text meant for the user, which goes through EngineMessageText.
        // Other standard exceptions are shown with their what() text as it is.
        ShowErrorMsg(EngineMessageText(e.userText()), m_ctx.parent);
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromLocal8Bit(e.what()), m_ctx.parent);
    }
    return false;
}

// Brings the contract's schedule up to date from the given day and then has the view redrawn. The
// redraw follows even when the first step failed, so the grid does not keep its old picture.
void TKuuGraafikOps::refreshLeping(IBOTooleping* leping, TDateTime paev)
{
    guarded([&] { RefreshGrLeping(leping, paev); });
    if (m_ctx.refresh)
        m_ctx.refresh(leping);
}

// --- menus

QAction* TKuuGraafikOps::AddMenuItem(QMenu* menu, const QString& text)
{
    QMenu* target = MenuFor(menu);
    // The action is a child of the menu it really lands in, which may be a "Veel..." submenu.
    // emptyMenu relies on this parent to decide what it must delete.
    auto* a = new QAction(text, target);
    target->addAction(a);
    return a;
}

// Finds the menu that takes the next entry by walking down the "Veel..." chain. With 30 entries in
// the menu a submenu is made and returned; the 61st entry finds both levels full and gets a third.
// Separators count as entries.
QMenu* TKuuGraafikOps::MenuFor(QMenu* menu)
{
    QMenu* target = menu;
    for (;;) {
        const QList<QAction*> actions = target->actions();
        QMenu* veel = nullptr;
        int items = 0;
        for (QAction* a : actions) {
            // The submenu is recognised by the object name of its action, as the visible text is
            // translated. It is not counted, so a full level stays at 30 entries plus the link to
            // the next.
            if (a->objectName() == QLatin1String("miVeel"))
                veel = a->menu();
            else
                ++items;
        }
        // Once a level has a "Veel..." submenu it takes no more entries, and the search moves on
        // down, which keeps the entries in the order they were added.
        if (items < MenuVeerus && !veel)
            break;
        if (!veel) {
            veel = new QMenu(KuuGraafikText(QStringLiteral("Veel...")), target);
            // The name is put on the menu's action and not on the menu, because the loop above
            // looks at actions.
            veel->menuAction()->setObjectName(QStringLiteral("miVeel"));
            target->addMenu(veel);
        }
        target = veel;
    }
    return target;
}

// Puts a quick pick at the top of the cell popup that repeats the last choice. The object supplies
// the text and the tag, the handler does the work; a null object leaves the present quick pick
// alone.
void TKuuGraafikOps::SetMIKiirvalik(IBOBase* bo, std::function<void()> handler)
{
    if (!bo)
        return;
    // The entry and its separator are made at the first choice and reused after that. Both are
    // inserted before the action that was first until then, so the entry stands on top with the
    // separator below it.
    if (!miVahetuseKiirvalik) {
        miVahetuseKiirvalik = new QAction(m_popMPaevaOps);
        miVahetuseKiirvalik->setObjectName(QStringLiteral("miVahetuseKiirvalik"));
        QAction* first = m_popMPaevaOps->actions().value(0);
        m_popMPaevaOps->insertAction(first, miVahetuseKiirvalik);
        m_kiirvalikSep = m_popMPaevaOps->insertSeparator(first);
        connect(miVahetuseKiirvalik, &QAction::triggered, this, [this] {
            if (m_kiirvalik) {
                const auto run = m_kiirvalik;  // the handler may set a new quick pick
                run();
            }
        });
    }
    // The description is the fallback. Registers and shifts are shown by their plain name instead.
    QString name = bo->Description();
    if (auto* r = supports<IBORegister>(bo))
        name = r->GetName();
    else if (auto* v = supports<IBOVahetus>(bo))
        name = v->GetName();
    miVahetuseKiirvalik->setText(KuuGraafikText(QStringLiteral("Lisa \"%1\"")).arg(name));
    setTag(miVahetuseKiirvalik, bo->GetID());
    m_kiirvalik = std::move(handler);
}

// Refills all lists of the cell popup and drops the quick pick. The reading is guarded as a whole,
// so an error ends the refill at that point and is shown once.
void TKuuGraafikOps::RebuildVahetusedMenyy(bool refresh)
{
    // The pointers are cleared as well as the actions removed, because SetMIKiirvalik takes a null
    // pointer as the sign to create them again. The handler goes too, and with it the objects it
    // holds.
    if (miVahetuseKiirvalik) {
        m_popMPaevaOps->removeAction(miVahetuseKiirvalik);
        m_popMPaevaOps->removeAction(m_kiirvalikSep);
        miVahetuseKiirvalik->deleteLater();
        m_kiirvalikSep->deleteLater();
        miVahetuseKiirvalik = nullptr;
        m_kiirvalikSep = nullptr;
        m_kiirvalik = {};
    }
    for (QMenu* m : {pmiLisaHaigus, pmiLisaPuhkus, pmiLisaMuuPuudumine, m_toopaevMenu, m_vahetusMenu})
        emptyMenu(m);

    guarded([&] {
        TWEXQuerys& q = EnsureWEXQuerys();
        // Absences: the system shifts by kind.
        if (const Ref<IBOList> sys = q.GetVahetused(false, true, 0)) {
            for (int i = 0; i < sys->GetCount(); ++i) {
                const Ref<IBOVahetus> v = sys->itemAs<IBOVahetus>(i);
                if (!v)
                    continue;
                QMenu* target = nullptr;
                // Kind 2 goes to the pmiLisaPuhkus menu, kind 3 to pmiLisaHaigus, and 4, 5, 6 and
                // 11 to pmiLisaMuuPuudumine. Other kinds, and shifts without a kind, for which
                // liigiId gives 0, are left out.
                switch (liigiId(v.get())) {
                case 2: target = pmiLisaPuhkus; break;
                case 3: target = pmiLisaHaigus; break;
                case 4: case 5: case 6: case 11: target = pmiLisaMuuPuudumine; break;
                default: break;
                }
                if (!target)
                    continue;
                QAction* a = AddMenuItem(target, v->GetName());
                setTag(a, v->GetID());
                // The handler keeps the id and not the shift, so addVahetusById looks the shift up
                // again at the time of the click.
                const TBOID id = v->GetID();
                connect(a, &QAction::triggered, this, [this, id] { addVahetusById(id); });
            }
        }
        rebuildWorkMenus();

        // Typical days.
        emptyMenu(miLisaTyyppaev);
        if (const Ref<IBOList> paevad = q.GetTyypPaevad()) {
            for (int i = 0; i < paevad->GetCount(); ++i) {
                const Ref<IBOTyypPaev> p = paevad->itemAs<IBOTyypPaev>(i);
                if (!p)
                    continue;
                QAction* a = AddMenuItem(miLisaTyyppaev, p->GetName());
                setTag(a, p->GetID());
                // The captured reference keeps the typical day alive as long as the menu entry.
                // After adding it, the same day becomes the quick pick, whose handler only adds
                // and does not set itself again.
                connect(a, &QAction::triggered, this, [this, p] {
                    AddTyypPaevToCurCell(p.get());
                    SetMIKiirvalik(p.get(), [this, p] { AddTyypPaevToCurCell(p.get()); });
                });
            }
        }
        // An empty submenu would open to nothing, so its entry is hidden until there is something
        // in it. The regimes and the routines are treated the same way.
        miLisaTyyppaev->menuAction()->setVisible(!miLisaTyyppaev->isEmpty());

        // Regimes, with a day submenu when they have several days; the days themselves are read when it opens.
        emptyMenu(miLooReziimiGraafik);
        if (const Ref<IBOList> reziimid = q.GetTyypgraafikud()) {
            // The day counts of all regimes are fetched in one call and not regime by regime; with
            // no regimes the call is left out.
            const QHash<TBOID, int> paevi = reziimid->GetCount() > 0 ? q.GetTyypgraafikuPaevadeArv() : QHash<TBOID, int>();
            for (int i = 0; i < reziimid->GetCount(); ++i) {
                const Ref<IBOTyypgraafik> r = reziimid->itemAs<IBOTyypgraafik>(i);
                // A regime that is missing from the counts gives 0 here, as does a null one, and
                // both are skipped.
                const int n = r ? paevi.value(r->GetID()) : 0;
                if (n == 0)
                    continue;
                QAction* a = AddMenuItem(miLooReziimiGraafik, r->GetName());
                setTag(a, r->GetID());
                // With a single day there is nothing to choose, so the entry itself starts the
                // regime at day 1 and gets no submenu.
                if (n == 1) {
                    connect(a, &QAction::triggered, this, [this, r] { AddReziimiGraafik(r.get(), 1); });
                    continue;
                }
                // The parent is taken from the action, because AddMenuItem may have put it in a
                // "Veel..." submenu and not directly in miLooReziimiGraafik.
                auto* sub = new QMenu(r->GetName(), a->parent() ? qobject_cast<QWidget*>(a->parent()) : nullptr);
                a->setMenu(sub);
                // A day's text reads the day's activities: the days are listed when the submenu first opens, not
                // with every menu the window builds.
                connect(sub, &QMenu::aboutToShow, this, [this, sub, r] {
                    // The days are read once and kept for later openings. If the reading failed
                    // and the submenu is still empty, the next opening tries again.
                    if (!sub->isEmpty())
                        return;
                    guarded([&] {
                        const Ref<ITyypgraafikuPaevad> paevad = r->GetTyypPaevad();
                        for (int d = 0; d < paevad->GetCount(); ++d) {
                            const Ref<IBOTyypgraafikuPaev> paev = paevad->GetPaev(d);
                            if (!paev)
                                continue;
                            QAction* da = sub->addAction(paev->Description());
                            // The tag here is the day's number within the regime, and the same
                            // number is handed to AddReziimiGraafik as the day to start from.
                            const int nr = paev->GetPaevaNr();
                            setTag(da, nr);
                            connect(da, &QAction::triggered, this, [this, r, nr] { AddReziimiGraafik(r.get(), nr); });
                        }
                    });
                });
            }
        }
        miLooReziimiGraafik->menuAction()->setVisible(!miLooReziimiGraafik->isEmpty());

        // The user's input routines, with their hot keys.
        emptyMenu(pmiSisestusRutiin);
        if (const Ref<IBOList> rutiinid = CurrentSysUser ? CurrentSysUser->GetRutiinid() : Ref<IBOList>()) {
            for (int i = 0; i < rutiinid->GetCount(); ++i) {
                const Ref<IBOSisestusRutiin> r = rutiinid->itemAs<IBOSisestusRutiin>(i);
                if (!r)
                    continue;
                QAction* a = pmiSisestusRutiin->addAction(r->GetName());
                setTag(a, r->GetID());
                // Hot key 0 means that the routine has none. The stored code goes through its text
                // form to become a Qt key sequence.
                if (const int hk = r->GetHotKey()) {
                    a->setShortcut(QKeySequence::fromString(shortCutToText(hk), QKeySequence::PortableText));
                    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                }
                connect(a, &QAction::triggered, this, [this, r] { KaivitaSisestusRutiin(r.get()); });
            }
        }
        pmiSisestusRutiin->menuAction()->setVisible(!pmiSisestusRutiin->isEmpty());
    });
    m_menusStale = false;
    if (refresh && m_ctx.refresh)
        m_ctx.refresh(nullptr);
    // A rebuild can leave the popup open to use without UpdateActions having run, so the lock of
    // the month is applied to the entries at once.
    SyncGrContexMenuLockedState();
}

// Rebuilds nothing, it only marks the menus; ensureMenus does the work when the popup is next
// asked for. For the work menus alone an empty key is enough, as workMenusKey never returns an
// empty text.
void TKuuGraafikOps::InvalidateMenus(bool workOnly)
{
    if (workOnly)
        m_workMenusKey.clear();
    else
        m_menusStale = true;
}

// The key is emptied first and set last: if reading the lists throws in between, the key no longer
// matches and the next popup tries again. With all shifts in one menu the first call fills it, so
// the second is left out.
void TKuuGraafikOps::rebuildWorkMenus()
{
    m_workMenusKey.clear();
    RebuildVahetusedMenuitem(1);
    if (!sysSetup().GetGrPopMAllInOne())
        RebuildVahetusedMenuitem(7);
    m_workMenusKey = workMenusKey();
}

// The object the view is built around, chosen by the setup's main object kind. It is null without
// a setup and for kinds not listed, and its id is part of the work menus' key.
Ref<IBOBase> TKuuGraafikOps::menuOwner() const
{
    TxcWEXBaseDataSource* s = source();
    IGraafikViewSetup* setup = s ? s->GetViewSetup() : nullptr;
    if (!setup)
        return {};
    switch (setup->GetPeaObjekt()) {
    case pokAllyksus: return setup->GetAllyksus().get();
    case pokProjekt: return setup->GetProjekt().get();
    case pokTeam: return setup->GetTeam().get();
    case pokTooleping: return setup->GetTooleping().get();
    case pokOsakond: return setup->GetOsakond().get();
    default: return {};
    }
}

// A text that changes whenever the work menus would have different contents. For 2024, month 5,
// main object kind 1, owner 17 and menu option 2 it is "2024-5 1:17 2", with " all" added when one
// menu holds everything. The separators keep neighbouring numbers apart.
QString TKuuGraafikOps::workMenusKey() const
{
    TxcWEXBaseDataSource* s = source();
    IGraafikViewSetup* setup = s ? s->GetViewSetup() : nullptr;
    const Ref<IBOBase> owner = menuOwner();
    return QStringLiteral("%1-%2 %3:%4 %5%6")
        .arg(aasta())
        .arg(kuu())
        .arg(setup ? int(setup->GetPeaObjekt()) : -1)
        .arg(owner ? owner->GetID() : 0)
        .arg(int(sysSetup().GetGrPopMVahetused()))
        .arg(sysSetup().GetGrPopMAllInOne() ? QStringLiteral(" all") : QString());
}

// A full rebuild covers the work menus too, so the key is compared only when the rest is up to
// date. The second branch needs its own guard, because rebuildWorkMenus lets errors through.
void TKuuGraafikOps::ensureMenus()
{
    if (m_menusStale)
        RebuildVahetusedMenyy(false);
    else if (m_workMenusKey != workMenusKey())
        guarded([this] { rebuildWorkMenus(); });
}

// Prepares one work entry and ends in one of three states: a filled submenu is attached, the
// chooser flag is set so that a click opens the dialog, or neither, when a unit view has no unit
// to take shifts from. With kindFilter off, liik is ignored.
void TKuuGraafikOps::rebuildWorkMenu(QAction* target, QMenu* menu, int liik, bool kindFilter)
{
    emptyMenu(menu);
    // The old submenu is detached first. An action with a submenu opens it instead of being
    // triggered, so the chooser could not work with one still attached.
    target->setMenu(nullptr);
    // A reference to the flag that belongs to the target entry, so that every branch below sets
    // the one its click handler reads.
    bool& chooser = target == pmiLisaToopaev ? m_toopaevChooser : m_vahetusChooser;
    chooser = false;
    const TGrContextMenuVahItmKind option = sysSetup().GetGrPopMVahetused();
    if (option == vmkDlg) {
        chooser = true;
        return;
    }
    // The shift list: those the month's owner used lately (option 2), else the catalogue's or the unit's.
    Ref<IBOList> list;
    TxcWEXBaseDataSource* s = source();
    IGraafikViewSetup* setup = s ? s->GetViewSetup() : nullptr;
    const TPeaObjektKind kind = setup ? setup->GetPeaObjekt() : pokAllyksus;
    const QList<TBOID> liigid = kindFilter ? QList<TBOID>{TBOID(liik)} : QList<TBOID>{};
    if (option == vmkMRU && setup) {
        const Ref<IBOBase> omanik = menuOwner();
        // Recent shifts can be asked only of an owner that keeps schedules and has been stored; id
        // 0 marks an object not stored yet. Otherwise the list stays null and the general one
        // below is used.
        if (auto* owner = supports<IScheduleOwner>(omanik.get()); owner && omanik->GetID() != 0)
            if (const Ref<IObjektiKuuGraafik> g = owner->GetKuuGraafik(aasta(), kuu()))
                list = g->GetVahetusedKasutusel(60, liigid);
    }
    bool haveList = true;
    // An owner with no recent shifts gets the general list too, so this option does not leave the
    // menu empty in a new month.
    if (!list || list->GetCount() == 0) {
        if (kind != pokAllyksus) {
            list = EnsureWEXQuerys().GetVahetused(true, false, kindFilter ? TBOID(liik) : 0);
        } else {
            // In a unit view the shifts come from the unit itself. With no unit chosen, or one not
            // stored yet, there is no list, and the method leaves with the entry inert.
            const Ref<IBOAllyksus> yksus = setup ? setup->GetAllyksus() : Ref<IBOAllyksus>();
            if (yksus && yksus->GetID() != 0)
                list = yksus->GetVahetused();
            else
                haveList = false;
        }
    }
    if (!haveList)
        return;
    const auto passes = [&](IBOVahetus* v) {
        // The kind is tested again here because a unit's own list comes without a kind filter.
        // System shifts are left out, as the absence menus are filled from them.
        return v && !v->GetSysteemne() && (!kindFilter || liigiId(v) == TBOID(liik));
    };
    const auto addShift = [&](QMenu* into, IBOVahetus* v) {
        QAction* a = AddMenuItem(into, v->GetName());
        setTag(a, v->GetID());
        const TBOID id = v->GetID();
        connect(a, &QAction::triggered, this, [this, id] { addVahetusById(id); });
    };
    const int count = list ? list->GetCount() : 0;
    if (option == vmkTime) {
        // The braces set all 24 pointers to null, and null means that no shift starts in that
        // hour. Submenus are made only for the hours that are needed.
        std::array<QMenu*, 24> tunnid{};
        for (int i = 0; i < count; ++i) {
            const Ref<IBOVahetus> v = list->itemAs<IBOVahetus>(i);
            if (!passes(v.get()))
                continue;
            // A start at minute 450 gives 450 / 60 = 7 and goes under "07:00". The clamp keeps the
            // index inside the array: minute 1500 would give 25 and is put under 23.
            const int h = std::clamp(int(v->GetAlgMinut()) / 60, 0, 23);
            if (!tunnid[h]) {
                tunnid[h] = new QMenu(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), menu);
                tunnid[h]->menuAction()->setObjectName(QStringLiteral("miTund%1").arg(h));
            }
            addShift(tunnid[h], v.get());
        }
        // Hours in order, those without shifts left out.
        for (QMenu* t : tunnid)
            if (t)
                MenuFor(menu)->addMenu(t);
        // The limit on the length of the list below does not apply here, because the entries are
        // already spread over the hours.
        target->setMenu(menu);
        return;
    }
    // From 51 shifts on the dialog, which has a filter, replaces the menu. The count is taken
    // before the kind and system filters; a list of 50 that all pass fills 30 entries and puts 20
    // under "Veel...".
    if (count >= 51) {
        chooser = true;
        return;
    }
    for (int i = 0; i < count; ++i)
        if (const Ref<IBOVahetus> v = list->itemAs<IBOVahetus>(i); passes(v.get()))
            addShift(menu, v.get());
    // The list had entries but none passed the filter, or it was empty from the start. The dialog
    // then offers the full choice.
    if (menu->isEmpty()) {
        chooser = true;
        return;
    }
    // The separator and the last entry are added to the menu directly and not through AddMenuItem.
    // They therefore stay on the top level, at the end, even when the shifts run on into a
    // "Veel..." submenu.
    menu->addSeparator();
    QAction* muu = menu->addAction(KuuGraafikText(QStringLiteral("Muu tööpäev või vahetus...")));
    muu->setObjectName(QStringLiteral("miMuuVahetus"));
    connect(muu, &QAction::triggered, this, &TKuuGraafikOps::H_OnSelectVahetusMIClick);
    target->setMenu(menu);
}

// Decides which of the two work entries are shown and has one of them filled. Callers pass kind 1
// for pmiLisaToopaev or 7 for pmiLisaVahetus; with all shifts in one menu the kind does not
// matter, and otherwise another kind raises an error.
void TKuuGraafikOps::RebuildVahetusedMenuitem(int liik)
{
    const TGrContextMenuVahItmKind option = sysSetup().GetGrPopMVahetused();
    // Both entries are hidden when the option says so and for the SYSDBA login, and no lists are
    // read for them.
    if (option == vmkHide || (CurrentSysUser && CurrentSysUser->IsSYSDBA())) {
        pmiLisaToopaev->setVisible(false);
        pmiLisaVahetus->setVisible(false);
        return;
    }
    const bool allInOne = sysSetup().GetGrPopMAllInOne();
    pmiLisaToopaev->setVisible(!allInOne);
    pmiLisaVahetus->setVisible(true);
    if (allInOne) {
        pmiLisaVahetus->setText(KuuGraafikText(QStringLiteral("Lisa tööpäev või vahetus")));
        // The filter is off, so shifts of every kind go into this one menu, and the entry's text
        // above says so.
        rebuildWorkMenu(pmiLisaVahetus, m_vahetusMenu, liik, false);
        return;
    }
    pmiLisaVahetus->setText(KuuGraafikText(QStringLiteral("Lisa töövahetus")));
    if (liik == 1)
        rebuildWorkMenu(pmiLisaToopaev, m_toopaevMenu, 1, true);
    else if (liik == 7)
        rebuildWorkMenu(pmiLisaVahetus, m_vahetusMenu, 7, true);
    else
        throw EAppError(KuuGraafikText(QStringLiteral("Antud vahetuse liik on implementeerimata!")));
}

// Enables the adding entries of the cell popup when the month is open and disables them when it is
// locked. Disabling an entry that carries a submenu closes off the submenu too.
void TKuuGraafikOps::SyncGrContexMenuLockedState()
{
    const bool open = !lukus();
    for (QAction* a : m_popMPaevaOps->actions()) {
        if (a->isSeparator())
            continue;
        // These seven have finer rules, set in UpdateActions, which calls this method last.
        // Without the exception their states would be overwritten with the lock alone.
        if (a == ActAddTegevus || a == ActAddHilinemine || a == ActAddLisatasu || a == ActCBCutGrItm || a == ActCBCopyGrItm
            || a == ActCBPasteGrItm || a == ActDelVahetus)
            continue;
        a->setEnabled(open);
    }
}

// Works out the state of the actions in both popups from the current selection, the user's rights
// and the lock. It runs before a popup is shown, and again in most handlers that write, because a
// shortcut or a key can reach those without a popup.
void TKuuGraafikOps::UpdateActions()
{
    const Ref<IBOList> list = cellList();
    const int n = list ? list->GetCount() : 0;
    const Ref<IBOGraafikuItm> item = singleItem();
    const bool muudab = userMay(&ISystemUser::GetGrMuutmine);
    const bool open = !lukus();
    TFGrDetailsVTWnd* d = m_ctx.details ? m_ctx.details() : nullptr;
    bool tegevus = false;
    if (n == 1 && d) {
        // The details pane has its own rule for adding an activity. It is told to apply the rule,
        // and the result is copied, so both places agree.
        d->ActAddTegevusUpdate(d->ActAddTegevus);
        tegevus = d->ActAddTegevus->isEnabled();
    }
    ActAddTegevus->setVisible(d != nullptr);
    ActAddTegevus->setEnabled(tegevus);
    ActAddHilinemine->setVisible(d != nullptr);
    const TBOID liik = item ? liigiId(item->GetVahetus().get()) : 0;
    // Only items whose shift is of kind 1 or 7, the same two kinds the work menus are filled with,
    // can take a late arrival. A cell with no single item gives liik 0 and fails the test.
    ActAddHilinemine->setEnabled(d && muudab && item && (liik == 1 || liik == 7));
    const bool maarab = userMay(&ISystemUser::GetLisatasuMaaramine);
    ActAddLisatasu->setVisible(maarab && d);
    ActAddLisatasu->setEnabled(maarab && d);
    ActCBCutGrItm->setEnabled(item && muudab && open);
    // Copying changes nothing, so it needs neither the right to edit nor an open month, unlike the
    // cut above.
    ActCBCopyGrItm->setEnabled(static_cast<bool>(item));
    // A paste writes: it needs an open month and a contract valid on the day, as adding a shift does.
    // Enabled by the clipboard; a day that cannot take the item is told at the paste.
    ActCBPasteGrItm->setEnabled(ClipboardHasGrItem());
    ActDelVahetus->setEnabled(item && open && muudab);

    const Ref<IBOTooleping> l = tooleping();
    const TPeaObjektKind kind = source() ? source()->GetPeaObjekt() : pokAllyksus;
    // Visible exactly when enabled; Qt does not enable a hidden action, so both follow the rule itself.
    const bool kustutab = l && kind != pokProjekt && vaade() == vkVahetus && open && muudab;
    ActDelKuuGraafik->setVisible(kustutab);
    ActDelKuuGraafik->setEnabled(kustutab);
    // Setting the norm hours makes sense only for contracts whose norm is fixed by month. For
    // others the entry is hidden, and in a locked month it is shown but disabled.
    const bool fixKuu = l && l->GetNormHLiik() == nhlFixKuu;
    ActSetNormH->setVisible(fixKuu);
    ActSetNormH->setEnabled(fixKuu && open);
    ActRefreshTLGr->setEnabled(static_cast<bool>(l));
    bool copy = false;
    if (l) {
        guarded([&] {
            // KuuGraafik sets the index only when the schedule has period sums; otherwise it keeps
            // the -1 given here.
            int index = -1;
            const Ref<IBOList> kuuList = KuuGraafik(l.get(), &index);
            copy = kuuList && kuuList->GetCount() > 0 && index < l->GetYleHPeriood();
        });
    }
    ActCBCopyGraafik->setEnabled(copy);
    ActCBPasteGraafik->setEnabled(l && ClipboardHasGraafik() && open && muudab);
    // One action serves to confirm and to cancel the plan, and the stored state picks its text. If
    // that state cannot be read, the text stays with confirming.
    bool plaan = false;
    if (l)
        guarded([&] {
            if (const Ref<IKuuGraafikTooleping> g = l->GetGraafik(aasta(), kuu()))
                plaan = g->GetGraafikuPlaneeringuOlek();
        });
    ActTLSetGrPlaan->setText(plaan ? KuuGraafikText(QStringLiteral("Tühista graafiku planeering")) : KuuGraafikText(QStringLiteral("Kinnita graafiku planeering")));
    ActTLSetGrPlaan->setEnabled(l && open && userMay(&ISystemUser::GetGrPlaaniKinnitamine));
    ActOpnMOTootaja->setVisible(static_cast<bool>(m_ctx.openTootajaKuu));
    ActOpnMOTootaja->setEnabled(static_cast<bool>(l));
    miAvaTootajaKaart->setEnabled(static_cast<bool>(l));
    SyncGrContexMenuLockedState();
}

// Gives null, meaning no popup, when nothing could be added to the cell: no contract, no date, a
// locked month or a contract not valid that day. The lists are brought up to date before the
// states, so new entries get theirs as well.
QMenu* TKuuGraafikOps::DayCellMenu()
{
    if (!kehtivLeping())
        return nullptr;
    ensureMenus();
    UpdateActions();
    return m_popMPaevaOps;
}

// Needs only a contract, not a valid day or an open month, as several of its entries just read. It
// holds no lists, so ensureMenus is not called.
QMenu* TKuuGraafikOps::ContractMenu()
{
    if (!tooleping())
        return nullptr;
    UpdateActions();
    return m_popMTLepOps;
}

// The actions that were given a key in the constructor. Their shortcuts can work without the popup
// only once they have been added to a widget.
QList<QAction*> TKuuGraafikOps::ShortcutActions() const
{
    // The input routines' hot keys are matched in HandleKey.
    return {ActAddTegevus, ActAddLisatasu, ActCBCutGrItm, ActCBCopyGrItm, ActCBPasteGrItm};
}

// --- adding to a cell

void TKuuGraafikOps::H_OnSelectVahetusMIClick()
{
    Ref<IBOBase> bo;
    const Ref<IBOList> list = EnsureWEXQuerys().GetVahetused(true, false, 0);
    if (!list || !SelectFromFilterListDlg(list, {}, false, bo))
        return;
    if (auto* v = supports<IBOVahetus>(bo.get()))
        AddVahetusToCurrentCell(v);
}

// Looks the shift up by id in the full list, with both flags set, because the absence menus and
// the activities day pass ids of system shifts too. An id that is no longer there adds nothing.
void TKuuGraafikOps::addVahetusById(TBOID id)
{
    Ref<IBOVahetus> v;
    guarded([&] {
        const Ref<IBOList> koik = EnsureWEXQuerys().GetVahetused(true, true, 0);
        const int i = koik ? koik->IndexOf(id) : -1;
        if (i >= 0)
            v = koik->itemAs<IBOVahetus>(i);
    });
    if (v)
        AddVahetusToCurrentCell(v.get());
}

// Makes a new item for the current cell, contract and shift and hands it to
// AddGrItemCheckConflicts, which does the saving. The shift then becomes the quick pick, also when
// the user declined to replace what was there.
void TKuuGraafikOps::AddVahetusToCurrentCell(IBOVahetus* vahetus)
{
    // The caller passes a bare pointer. This reference keeps the shift alive through the dialogs
    // and refreshes below, which may release the menu or list it came from.
    const Ref<IBOVahetus> keep(vahetus);
    const Ref<IBOTooleping> l = kehtivLeping();
    if (!l || !vahetus)
        return;
    Ref<IBOGraafikuItm> item;
    if (!guarded([&] {
            item = supports<IBOGraafikuItm>(TFBaseDlgWnd::CreateEmptyBO(IBOGraafikuItm::iid()));
            item->SetKuupaev(kuupaev());
            item->SetTooleping(l.get());
            item->SetVahetus(vahetus);
        }))
        return;
    // The activities day gets its activities only once the item is stored.
    if (AddGrItemCheckConflicts(item.get()) && liigiId(vahetus) == LiikTegevustePaev)
        tegevustePaev(item.get());
    const TBOID id = vahetus->GetID();
    SetMIKiirvalik(vahetus, [this, id] { addVahetusById(id); });
}

// Lets the user fill in an activities day whose item is already stored. With the edit right and a
// details pane a first activity is started there; otherwise a dialog is opened.
void TKuuGraafikOps::tegevustePaev(IBOGraafikuItm* item)
{
    const Ref<IBOGraafikuItm> keep(item);
    TFGrDetailsVTWnd* d = m_ctx.details ? m_ctx.details() : nullptr;
    if (userMay(&ISystemUser::GetGrMuutmine) && d) {
        Ref<IBOTegevus> t;
        if (guarded([&] {
                t = supports<IBOTegevus>(TFBaseDlgWnd::CreateEmptyBO(IBOTegevus::iid()));
                t->SetTooliik(defaultActivityKind());
            }))
            d->AddTegevus(item, nullptr, t.get());
        return;
    }
    const bool ok = CollectDataDlg(Ref<IBOBase>(item), dataWndClass<TFVahetuseTegevusedWnd>(IBOGraafikuItm::iid()),
                                   [](TFBaseDataWnd* editor) {
                                       // The activity list takes the focus and a first activity is added.
                                       if (auto* e = qobject_cast<TFVahetuseTegevusedWnd*>(editor)) {
                                           e->VTTood->setFocus();
                                           e->ActAddTooExecute();
                                       }
                                   });
    // The item was saved before the dialog opened, so giving up has to delete it again, or an
    // activities day without activities would remain.
    if (!ok)
        DeleteGraafikuItem(item);
}

// Saves a new item, after asking about the items it overlaps on that day. True means that this
// very item was stored; it is false after an error, a refusal, a missing contract and when the
// overlapped work was turned into downtime. Callers must have set contract, date and shift.
bool TKuuGraafikOps::AddGrItemCheckConflicts(IBOGraafikuItm* item)
{
    const Ref<IBOGraafikuItm> keep(item);
    const Ref<IBOTooleping> l = item ? item->GetTooleping() : Ref<IBOTooleping>();
    if (!l)
        return false;
    // The month comes from the item's own date and not from the view, so the check reads the month
    // the item will be stored in.
    const TDateTime paev = item->GetKuupaev();
    int y = 0, m = 0, d = 0;
    decodeDate(paev, y, m, d);
    std::vector<Ref<IBOGraafikuItm>> kattuvad;
    if (!guarded([&] {
            const Ref<IKuuGraafikTooleping> g = l->GetGraafik(quint16(y), quint16(m));
            const Ref<IBOList> paevaItemid = g ? g->GetGraafik(quint16(d)) : Ref<IBOList>();
            for (int i = 0; paevaItemid && i < paevaItemid->GetCount(); ++i) {
                const Ref<IBOGraafikuItm> vana = paevaItemid->itemAs<IBOGraafikuItm>(i);
                const Ref<IBOVahetus> v = vana ? vana->GetVahetus() : Ref<IBOVahetus>();
                // Left out are the item itself, which may already be in the day's list, and items
                // of the shift that does not count as overlapping.
                if (!vana || vana.get() == item || (v && v->GetID() == VahetusEiKattu))
                    continue;
                if (vana->Overlap(item))
                    kattuvad.push_back(vana);
            }
        }))
        return false;

    bool asendatud = false;
    if (!kattuvad.empty()) {
        QString tekst = kattuvad.size() == 1 ? KuuGraafikText(QStringLiteral(" vahetuse ")) : KuuGraafikText(QStringLiteral(" vahetused "));
        tekst += QStringLiteral("\r\n\r\n");
        for (const Ref<IBOGraafikuItm>& vana : kattuvad) {
            const Ref<IBOVahetus> v = vana->GetVahetus();
            const QString nimi = v ? v->GetName() : QString();
            // System shifts are listed by name alone. The activities day is a system shift too,
            // but it is shown with its times and working time like ordinary work.
            if (v && v->GetSysteemne() && v->GetID() != VahetusTegevustega)
                tekst += QLatin1Char('\t') + nimi + QStringLiteral("\r\n");
            else
                tekst += QLatin1Char('\t') + hhnn(vana->GetGrItmAlgHetk()) + QStringLiteral("..") + hhnn(vana->GetGrItmLoppHetk())
                         + QStringLiteral("  ") + nimi
                         + KuuGraafikText(QStringLiteral(" (tööaega %1)")).arg(TFBaseChildWnd::FormatMinutes(vana->TooajaMinuteid()))
                         + QStringLiteral("\r\n");
        }
        // Replacing deletes existing items, so it needs the edit right. Without it the overlap is
        // only reported, and nothing has been written yet.
        if (!userMay(&ISystemUser::GetGrMuutmine)) {
            ShowErrorMsg(KuuGraafikText(QStringLiteral("Ei saa vahetust lisada kuna see kattub juba olemasoleva vahetusega.")), m_ctx.parent);
            return false;
        }
        const Ref<IBOTooline> tl = l->GetTooline();
        const Ref<IBOAmet> amet = l->GetAmet();
        const Ref<IBOVahetus> uus = item->GetVahetus();
        const QString kysimus =
            KuuGraafikText(QStringLiteral("Kas soovid töötaja %1 (tabnr: %2; amet: %3)%4\r\n kuupäeval %5 asendada \"%6\"-ga?"))
                .arg(tl ? tl->GetTaisNimi() : QString(), tl ? tl->GetExternID() : QString(), amet ? amet->GetName() : QString(),
                     tekst, FormDateText(QStringLiteral("d mmmm yyyy"), paev), uus ? uus->Description() : QString());
        if (!AskYesNo(kysimus, m_ctx.parent))
            return false;
        // For the downtime shift the new item serves only as a command: the overlapped items are
        // converted, and the item itself is not stored.
        asendatud = uus && uus->GetID() == VahetusTooluus;
    }

    // The overlapped items go and the new one comes in one unit of work: a refused save keeps the day.
    const bool ok = guarded([&] {
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        for (const Ref<IBOGraafikuItm>& vana : kattuvad) {
            if (asendatud) {
                // The downtime item is made from the old one before that is deleted, and saved
                // afterwards, so the two are not stored side by side over the same hours. When
                // there is nothing to convert to, the old item is just deleted.
                const Ref<IBOGraafikuItm> tooluus = ConvertToTooluus(vana.get());
                vana->Delete();
                if (tooluus)
                    tooluus->Save();
            } else {
                vana->Delete();
            }
        }
        if (!asendatud)
            item->Save();
        work->commit();
    });
    if (!ok) {
        // The items in memory may already count as deleted although the database kept them, so
        // each is read again. Each has its own guard, so one failure does not stop the others.
        for (const Ref<IBOGraafikuItm>& vana : kattuvad)
            guarded([&] { vana->Refresh(); });
        refreshLeping(l.get(), paev);
        return false;
    }
    refreshLeping(l.get(), paev);
    // After a conversion to downtime the new item was not saved, so the caller must not go on to
    // add activities to it.
    return !asendatud;
}

void TKuuGraafikOps::AddTyypPaevToCurCell(IBOTyypPaev* paev)
{
    const Ref<IBOTyypPaev> keep(paev);
    const Ref<IBOTooleping> l = kehtivLeping();
    if (!paev || !l)
        return;
    const TDateTime d = kuupaev();
    guarded([&] {
        // The day and its extra pays together.
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(TFBaseDlgWnd::CreateEmptyBO(IBOGraafikuItm::iid()));
        // Assign comes first, because it copies the template's values, and the contract and date
        // of the cell must then replace them. The extra pays below follow the same order.
        item->Assign(paev);
        item->SetTooleping(l.get());
        item->SetKuupaev(d);
        item->Save();
        // Without the right to set extra pays the day is still added, only without them.
        if (userMay(&ISystemUser::GetLisatasuMaaramine)) {
            const Ref<ITyyppaevaLisatasud> tasud = paev->GetLisatasud();
            for (int i = 0; tasud && i < tasud->GetCount(); ++i) {
                const Ref<IBOLisatasuItm> t = supports<IBOLisatasuItm>(TFBaseDlgWnd::CreateEmptyBO(IBOLisatasuItm::iid()));
                t->Assign(tasud->GetItem(i).get());
                t->SetKuupaev(d);
                t->SetTooleping(l.get());
                t->Save();
            }
        }
        work->commit();
    });
    refreshLeping(l.get(), d);
}

// Fills the schedule from the chosen day to the end of its month, starting with day algusPaev of
// the regime. From 10 June, for example, it covers 10 to 30 June.
void TKuuGraafikOps::AddReziimiGraafik(IBOTyypgraafik* reziim, int algusPaev)
{
    const Ref<IBOTyypgraafik> keep(reziim);
    const Ref<IBOTooleping> l = kehtivLeping();
    const TDateTime d = kuupaev();
    if (!reziim || !l || isEmptyDate(d))
        return;
    // The cursor is restored after guarded, which catches the errors of the work, so a failed run
    // does not leave the wait cursor behind.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] {
        int y = 0, m = 0, day = 0;
        decodeDate(d, y, m, day);
        const Ref<IBOGraafikuKoostamine> k = reziim->KoostaGraafik(algusPaev, d, encodeDate(y, m, daysInMonth(y, m)));
        k->LisaTooline(l.get());
        k->Save();
    });
    QApplication::restoreOverrideCursor();
    refreshLeping(l.get(), d);
}

void TKuuGraafikOps::AddGraafikuItemFromMall()
{
    const Ref<IBOTooleping> l = kehtivLeping();
    if (!l)
        return;
    Ref<IBOBase> mall;
    if (!SelectToopaevaMall(0, mall) || !mall)
        return;
    const TDateTime d = kuupaev();
    Ref<IBOGraafikuItm> item;
    const bool ok = guarded([&] {
        item = supports<IBOGraafikuItm>(TFBaseDlgWnd::CreateEmptyBO(IBOGraafikuItm::iid()));
        item->Assign(mall.get());
        item->SetKuupaev(d);
        item->SetTooleping(l.get());
        item->Save();
    });
    // The activities day needs its item stored before activities can be added. item is set
    // whenever ok is true, so it can be used here.
    if (ok && liigiId(item->GetVahetus().get()) == LiikTegevustePaev)
        tegevustePaev(item.get());
    refreshLeping(l.get(), d);
    // What the picker changed in the template is not kept.
    if (mall->GetID() != 0)
        guarded([&] { mall->Refresh(); });
}

// Opens the item in the editor and saves it if the dialog was accepted. The contract is refreshed
// only after a successful save.
void TKuuGraafikOps::EditGraafikuItem(IBOGraafikuItm* item)
{
    const Ref<IBOGraafikuItm> keep(item);
    if (!item)
        return;
    if (CollectDataDlg(Ref<IBOBase>(item), dataWndClass<TFVahetuseTegevusedWnd>(IBOGraafikuItm::iid()))) {
        if (guarded([&] { item->Save(); }))
            refreshLeping(item->GetTooleping().get(), item->GetKuupaev());
    }
    // Runs in every case: after a cancel or a refused save it throws away what the editor changed
    // in memory, and after a save it reads back what was stored.
    guarded([&] { item->Refresh(); });
}

void TKuuGraafikOps::DeleteGraafikuItem(IBOGraafikuItm* item)
{
    const Ref<IBOGraafikuItm> keep(item);
    if (!item)
        return;
    // The contract and the date are taken before the delete, as they are needed for the refresh
    // after it.
    const Ref<IBOTooleping> l = item->GetTooleping();
    const TDateTime d = item->GetKuupaev();
    if (guarded([&] { item->Delete(); }))
        refreshLeping(l.get(), d);
}

// Reached from the menu and from the Delete key. Unlike the cut, it asks before deleting.
void TKuuGraafikOps::ActDelVahetusExecute()
{
    UpdateActions();
    const Ref<IBOGraafikuItm> item = singleItem();
    if (!item || !ActDelVahetus->isEnabled())
        return;
    if (AskYesNo(KustutaVahetusKysimus(item.get()), m_ctx.parent))
        DeleteGraafikuItem(item.get());
}

// Runs an input routine for the contract and day of the current cell. The focus must be on a day
// cell, since the hot keys can also be pressed elsewhere in the grid, and the refresh follows only
// if the routine reports a change.
void TKuuGraafikOps::KaivitaSisestusRutiin(IBOSisestusRutiin* rutiin)
{
    const Ref<IBOSisestusRutiin> keep(rutiin);
    const Ref<IBOTooleping> l = kehtivLeping();
    if (!rutiin || !l || !(m_ctx.onPaevaLahter && m_ctx.onPaevaLahter()))
        return;
    const TDateTime d = kuupaev();
    bool muutus = false;
    guarded([&] { muutus = ExecuteSisestusRutiin(rutiin, l.get(), d); });
    if (muutus)
        refreshLeping(l.get(), d);
}

// --- the item clipboard

void TKuuGraafikOps::ActCBCopyGrItmExecute()
{
    if (const Ref<IBOGraafikuItm> item = singleItem())
        guarded([&] { PlaceGrItmToClipboard(item.get()); });
}

void TKuuGraafikOps::ActCBCutGrItmExecute()
{
    UpdateActions();
    const Ref<IBOGraafikuItm> item = singleItem();
    if (!item || !ActCBCutGrItm->isEnabled())
        return;
    // The item is deleted only after it has reached the clipboard, so a failed copy does not lose
    // it.
    if (guarded([&] { PlaceGrItmToClipboard(item.get()); }))
        DeleteGraafikuItem(item.get());
}

void TKuuGraafikOps::ActCBPasteGrItmExecute()
{
    if (!ClipboardHasGrItem() || !tooleping() || isEmptyDate(kuupaev()))
        return;
    // Said before anything is read or stored: the database would refuse the item too, less clearly.
    if (lukus()) {
        ShowErrorMsg(KuuGraafikText(QStringLiteral("%1 %2 kuusse ei saa vahetust kleepida, kuna see kuu on lukus!"))
                         .arg(aasta())
                         .arg(LongMonthName(kuu())),
                     m_ctx.parent);
        return;
    }
    // Contract, date and lock have been checked above, so a null here can only mean that the
    // contract is not valid on that day, and the message says just that.
    const Ref<IBOTooleping> l = kehtivLeping();
    if (!l) {
        ShowErrorMsg(KuuGraafikText(QStringLiteral("Tööleping ei kehti kuupäeval %1, vahetust ei saa sinna kleepida!"))
                         .arg(FormDateText(QStringLiteral("dd.mm.yyyy"), kuupaev())),
                     m_ctx.parent);
        return;
    }
    Ref<IBOGraafikuItm> item;
    // An error has been shown by guarded; a null item without an error ends the paste silently.
    if (!guarded([&] { item = GetValidatedGrItemFromClipboard(); }) || !item)
        return;
    item->SetKuupaev(kuupaev());
    item->SetTooleping(l.get());
    // The date and contract set above replace those the item was copied with. The check then
    // handles overlaps and does the saving, so nothing is saved here.
    AddGrItemCheckConflicts(item.get());
}

// --- mouse and keys

bool TKuuGraafikOps::CellDblClick()
{
    // True tells the caller that the click was on a day cell and is dealt with, even if nothing
    // opened. An empty cell of an open month gets a new item, a single item is edited if the user
    // may, and a cell with more items is left alone.
    if (!(m_ctx.onPaevaLahter && m_ctx.onPaevaLahter()))
        return false;
    const Ref<IBOList> list = cellList();
    const int n = list ? list->GetCount() : 0;
    if (n == 0 && !lukus())
        AddGraafikuItemFromMall();
    else if (n == 1 && userMay(&ISystemUser::GetGrMuutmine))
        EditGraafikuItem(list->itemAs<IBOGraafikuItm>(0).get());
    return true;
}

// Returns true when the key is used up and false when the caller should handle it. The user's hot
// keys come first, so they win over the fixed keys below.
bool TKuuGraafikOps::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The routines' menu is built only when the popup opens and hidden otherwise, so its actions' short-cuts
    // never fire: the hot keys are matched here against the user's routines.
    if (const int hotKey = shortCutFromKey(key, modifiers)) {
        const Ref<IBOList> rutiinid = CurrentSysUser ? CurrentSysUser->GetRutiinid() : Ref<IBOList>();
        for (int i = 0; rutiinid && i < rutiinid->GetCount(); ++i) {
            const Ref<IBOSisestusRutiin> r = rutiinid->itemAs<IBOSisestusRutiin>(i);
            if (r && r->GetHotKey() == hotKey) {
                // As the menu: a locked month runs no routine.
                if (!lukus())
                    KaivitaSisestusRutiin(r.get());
                // The key is used up in a locked month too, so it does not fall through to another
                // meaning such as Insert or Delete.
                return true;
            }
        }
    }
    // Combinations with Ctrl or Alt that are not hot keys are left to the actions' own shortcuts.
    // Shift does not stop the fixed keys.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F2:
        return CellDblClick();
    case Qt::Key_Insert: {
        if (lukus() || !(m_ctx.onPaevaLahter && m_ctx.onPaevaLahter()))
            return false;
        // The setting decides whether Insert offers the typical days or the item templates.
        if (sysSetup().GetGrINSERTTyyppaev()) {
            Ref<IBOBase> bo;
            if (SelectObjectDlg(IBOTyypPaev::iid(), {}, false, bo))
                AddTyypPaevToCurCell(supports<IBOTyypPaev>(bo.get()));
        } else {
            AddGraafikuItemFromMall();
        }
        return true;
    }
    case Qt::Key_Delete:
        // Delete works on shifts, so in other views the key is passed on. In the shift view it is
        // used up even when the deletion is not allowed.
        if (vaade() != vkVahetus)
            return false;
        UpdateActions();
        if (ActDelVahetus->isEnabled())
            ActDelVahetusExecute();
        return true;
    default:
        return false;
    }
}

// --- the contract's month

Ref<IBOList> TKuuGraafikOps::KuuGraafik(IBOTooleping* leping, int* kuuIndex)
{
    // Gives the items of the contract's current month, or null without a contract or schedule.
    // When there are period sums, the month is found by its index in them and the index is handed
    // back; otherwise the plain list is returned and kuuIndex is not touched.
    if (!leping)
        return {};
    const Ref<IKuuGraafikTooleping> g = leping->GetGraafik(aasta(), kuu());
    if (!g)
        return {};
    const Ref<IYHPSummad> yhp = g->GetYHPSummad();
    if (!yhp)
        return g->GetGraafik();
    const int index = yhp->GetKuuIndex(aasta(), kuu());
    if (kuuIndex)
        *kuuIndex = index;
    return yhp->GetKuuGraafik(index);
}

void TKuuGraafikOps::ActDelKuuGraafikExecute()
{
    UpdateActions();
    const Ref<IBOTooleping> l = tooleping();
    if (!l || !ActDelKuuGraafik->isEnabled())
        return;
    TFDlgConfirmDelTLKuuGrWnd dlg(m_ctx.parent);
    dlg.SetContractMonth(l->Description(), aasta(), kuu());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const bool graafik = dlg.ChBGraafik->isChecked();
    // The right is tested again here, so a checked box alone does not delete extra pays.
    const bool lisatasud = dlg.ChBLisatasud->isChecked() && userMay(&ISystemUser::GetLisatasuMaaramine);
    const TDateTime algus = encodeDate(aasta(), kuu(), 1);
    // The items and the extra pays go together or not at all.
    const bool ok = guarded([&] {
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        if (graafik)
            l->KustutaKuuGraafik(aasta(), kuu());
        if (lisatasud) {
            const Ref<ILepinguKuuLisatasud> tasud = l->GetKuuLisatasud(aasta(), kuu());
            // The loop runs from the end, so entries that drop out of the list as they are deleted
            // do not shift those still to come. A null list starts at -1 and the loop does not
            // run.
            for (int i = tasud ? tasud->GetCount() - 1 : -1; i >= 0; --i)
                tasud->GetItem(i)->Delete();
        }
        work->commit();
    });
    if (!ok)
        guarded([&] {
            // After a failure the loaded schedule may differ from the stored one, so it is told
            // that it has changed. The day passed is one past the end of the month, 31 for June,
            // so it names no real day.
            if (const Ref<IKuuGraafikTooleping> g = l->GetGraafik(aasta(), kuu()))
                g->GraafikMuutus(quint16(daysInMonth(aasta(), kuu()) + 1));
        });
    refreshLeping(l.get(), algus);
}

void TKuuGraafikOps::ActSetNormHExecute()
{
    UpdateActions();
    const Ref<IBOTooleping> l = tooleping();
    if (!l || !ActSetNormH->isEnabled())
        return;
    const int minutid = AskKestus(KuuGraafikText(QStringLiteral("Normtunnid")), -1, 12000, true);
    // A negative answer means that the question was given up, and nothing is said. Zero is a real
    // answer and is refused with a message below.
    if (minutid < 0)
        return;
    // The question opens at 0:00: an OK pressed at once would make the whole month overtime.
    if (minutid == 0) {
        ShowErrorMsg(KuuGraafikText(QStringLiteral("Ei saa kuu normtunde määrata kuna normtunnid peavad olema suuremad kui 0.")), m_ctx.parent);
        return;
    }
    if (guarded([&] { l->SetKuuNormtunnid(aasta(), kuu(), minutid); }))
        refreshLeping(l.get(), encodeDate(aasta(), kuu(), 1));
}

void TKuuGraafikOps::ActRefreshTLGrExecute()
{
    const Ref<IBOTooleping> l = tooleping();
    if (!l)
        return;
    guarded([&] {
        if (const Ref<IKuuGraafikTooleping> g = l->GetGraafik(aasta(), kuu())) {
            const Ref<IBOList> items = g->GetGraafik();
            // The items are copied into a vector first, since a refresh may change the schedule's
            // own list while the loop is still running over it.
            std::vector<Ref<IBOBase>> kaik;
            for (int i = 0; items && i < items->GetCount(); ++i)
                kaik.push_back(items->GetItem(i));
            // Items with id 0 are not stored yet and have nothing to read back. GraafikMuutus
            // comes after the loop, so the schedule reacts to the fresh values.
            for (const Ref<IBOBase>& bo : kaik)
                if (bo && bo->GetID() != 0)
                    bo->Refresh();
            g->GraafikMuutus(quint16(daysInMonth(aasta(), kuu()) + 1));
        }
    });
    refreshLeping(l.get(), encodeDate(aasta(), kuu(), 1));
}

void TKuuGraafikOps::ActCBCopyGraafikExecute()
{
    const Ref<IBOTooleping> l = tooleping();
    if (!l)
        return;
    guarded([&] {
        const Ref<IBOList> list = KuuGraafik(l.get());
        if (list && list->GetCount() > 0)
            PlaceGraafikToClipboard(list.get());
    });
}

// Pastes a copied month into the shown one, keeping the day numbers. The user chooses in a dialog
// what happens to existing items, and the work then runs under a progress dialog that can be
// cancelled.
void TKuuGraafikOps::ActCBPasteGraafikExecute()
{
    UpdateActions();
    const Ref<IBOTooleping> l = tooleping();
    if (!l || !ActCBPasteGraafik->isEnabled())
        return;
    bool asenda = false;
    bool jata = false;
    Ref<IBOList> olemas;
    if (!guarded([&] { olemas = KuuGraafik(l.get()); }))
        return;
    // The question is asked only when the month already has items. In an empty month both flags
    // stay false and the items are simply added.
    if (olemas && olemas->GetCount() > 0) {
        TFDlgConfirmNewGrWnd dlg(m_ctx.parent);
        if (dlg.exec() != QDialog::Accepted)
            return;
        asenda = dlg.RBDelGraafik->isChecked();
        jata = dlg.RBKeepOld->isChecked();
    }
    Ref<TBaseBOList> uued = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), false);
    if (!guarded([&] { GetGraafikFromClipboard(uued.get()); }))
        return;
    // Held in variables so that the job, the clean-up and the refresh all work on the same month,
    // even if the view moves on while the progress dialog is open.
    const quint16 y = aasta(), m = kuu();
    const int paevi = daysInMonth(y, m);
    std::vector<Ref<IBOBase>> puudutatud;
    bool cancelled = false;
    // The whole paste is one unit of work: a cancel or a refused item leaves the month as it was.
    const auto job = [&](IProgressor& progressor) {
        progressor.Setup(uued->GetCount());
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        if (asenda)
            l->KustutaKuuGraafik(y, m);
        for (int i = 0; i < uued->GetCount(); ++i) {
            // Leaving without commit drops everything done so far, including the deletion of the
            // old month. The flag carries the reason out of the job, which itself ends normally.
            if (progressor.GetIsCancelled()) {
                cancelled = true;
                return;
            }
            progressor.StepIt();
            const Ref<IBOGraafikuItm> item = uued->itemAs<IBOGraafikuItm>(i);
            if (!item)
                continue;
            item->SetTooleping(l.get());
            int py = 0, pm = 0, pd = 0;
            decodeDate(item->GetKuupaev(), py, pm, pd);
            // Days the target month does not have are skipped: day 31 of a copied January has no
            // place in a 30-day month. A day that exists keeps its number, so 15 January becomes
            // 15 June.
            if (pd > paevi)
                continue;
            const TDateTime d = encodeDate(y, m, pd);
            item->SetKuupaev(d);
            // If the contract is not valid on the day, the item goes to the one GetKehtivLeping
            // gives for that date. If there is none, the item is left out and the paste goes on.
            if (!l->LepingKehtib(d)) {
                const Ref<IBOTooleping> teine = l->GetKehtivLeping(d);
                if (!teine)
                    continue;
                item->SetTooleping(teine.get());
            }
            // When old items are kept, a new one is saved only if the worker is free from its
            // start to its end. The test must follow the changes of date and contract above,
            // because it uses both.
            if (jata) {
                const Ref<IBOTooline> tl = item->GetTooleping()->GetTooline();
                if (!tl || !tl->GetOnVaba(item->GetGrItmAlgHetk(), item->GetGrItmLoppHetk()))
                    continue;
            }
            item->Save();
            puudutatud.push_back(Ref<IBOBase>(item.get()));
        }
        // Checked once more before the commit, so a cancel pressed during the last item still
        // counts.
        if (progressor.GetIsCancelled()) {
            cancelled = true;
            return;
        }
        work->commit();
    };
    // A cancelled job returns without an exception, so the dialog's result alone does not show it
    // and the flag is tested as well.
    const bool ok = runInProgress([&](IProgressor& progressor) { job(progressor); }) && !cancelled;
    if (!ok)
        guarded([&] {
            if (const Ref<IKuuGraafikTooleping> g = l->GetGraafik(y, m))
                g->GraafikMuutus(quint16(paevi + 1));
        });
    refreshLeping(l.get(), encodeDate(y, m, 1));
}

void TKuuGraafikOps::ActTLSetGrPlaanExecute()
{
    // The one action confirms the plan or, if it is already confirmed, cancels it; the stored
    // state read below decides which.
    UpdateActions();
    const Ref<IBOTooleping> l = tooleping();
    if (!l || !ActTLSetGrPlaan->isEnabled())
        return;
    const quint16 y = aasta(), m = kuu();
    guarded([&] {
        const Ref<IKuuGraafikTooleping> g = l->GetGraafik(y, m);
        if (!g)
            return;
        if (!g->GetGraafikuPlaneeringuOlek()) {
            const TNormtundideLiik meetod = l->GetNormHLiik();
            // By default any difference from the norm hours leads to a question. For the two
            // methods below the tolerance is one norm day: with 480 minutes a balance of -480
            // passes silently and -481 asks.
            qint64 tolerants = 0;
            if (meetod == nhlGraafik || meetod == nhlEtoR)
                tolerants = NormpaevKoormusega(l.get());
            if (meetod != nhlPlanTH) {
                const Ref<IPerYleHPOOSummad> yle = g->GetKuuYletunnid();
                const qint32 saldo = yle ? yle->GetSaldo() : 0;
                // The balance is widened to 64 bits before abs, as the smallest 32-bit value has
                // no positive counterpart. The sign does not matter: too few hours and too many
                // are treated alike.
                if (std::abs(qint64(saldo)) > tolerants
                    && !AskYesNo(KuuGraafikText(QStringLiteral("Töölepingu \"%1\" graafiku planeeritud töötundide arv erineb "
                                                                  "normtundidest (%2). Kas soovid siiski selle plaani kinnitada?"))
                                     .arg(l->Description(), TFBaseChildWnd::FormatMinutes(saldo)),
                                 m_ctx.parent))
                    return;
            }
            g->SetGraafikuPlaneeringuOlek(true);
            ShowInfoMsg(KuuGraafikText(QStringLiteral("Töölepingu \"%1\" graafiku planeering on kinnitatud.")).arg(l->Description()),
                        m_ctx.parent);
        } else {
            if (!AskYesNo(KuuGraafikText(QStringLiteral("Kas tõesti soovid töölepingu\r\n\r\n\t%1\r\n\r\n%2 %3 graafiku "
                                                         "planeeringut tühistada?"))
                              .arg(l->Description(), LongMonthName(m), QString::number(y)),
                          m_ctx.parent))
                return;
            g->SetGraafikuPlaneeringuOlek(false);
            ShowInfoMsg(KuuGraafikText(QStringLiteral("Graafiku planeering on tühistatud.")), m_ctx.parent);
        }
    });
    // The return statements above leave only the guarded function, so the view is redrawn also
    // after a "no" or an error. The shifts themselves have not changed, so refreshLeping is not
    // needed.
    if (m_ctx.refresh)
        m_ctx.refresh(l.get());
}

// --- export

bool TKuuGraafikOps::SaveGraafik(const QString& fileName, int kind)
{
    // Without a model there is nothing to export. The kind must lie between gekXls and gekText, so
    // the test depends on the order of those constants.
    const QAbstractItemModel* model = m_ctx.exportModel ? m_ctx.exportModel() : nullptr;
    if (!model || kind < gekXls || kind > gekText)
        return false;
    const QList<int> columns = m_ctx.exportColumns ? m_ctx.exportColumns() : QList<int>{};
    bool written = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The leading :: calls the free function that writes the file and not this method. Its answer
    // is kept apart from the dialog's, and success needs both.
    const bool ok = runInProgress([&](IProgressor& progressor) { written = ::SaveGraafik(fileName, kind, *model, columns, &progressor); });
    QApplication::restoreOverrideCursor();
    return ok && written;
}

// Runs a job under a progress dialog the user can cancel, and hands it the dialog's progressor. It
// returns true only when no error was caught and the dialog ended as accepted; what a cancel
// undoes is up to the job.
bool TKuuGraafikOps::runInProgress(const std::function<void(IProgressor&)>& job)
{
    TFDlgShowProgressWnd progress(m_ctx.parent);
    progress.setWindowTitle(KuuGraafikText(QStringLiteral("Palun oota...")));
    progress.SetIsCancellable(true);
    // An error ends the dialog (a cancellable one would wait for its button) and is shown after it.
    QString error;
    // The errors are caught inside the function given to Execute, so they do not travel through
    // the dialog's own code. Only their text is carried out.
    const int result = progress.Execute([&] {
        try {
            job(progress.GetProgressor());
        } catch (const EAppError& e) {
            error = EngineMessageText(e.userText());
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    });
    if (!error.isEmpty()) {
        ShowErrorMsg(error, m_ctx.parent);
        return false;
    }
    return result == QDialog::Accepted;
}
