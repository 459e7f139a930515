/*
 * Builds the contract editor in its constructor: fields bound to the contract's properties, plus
 * two lists, features and month norms, that the window fills itself. Showing a contract sets the
 * caption, decides whether month norms may be written and drops the month tree, which is built
 * again when its page is open or next visited. Feature changes go to the contract's own list,
 * while a month norm is set or deleted directly, after which the stored norms are loaded again and
 * the one row is redrawn. The norm method chosen in the combo governs both the range of the norm
 * field and whether the month page is visible.
 */
#include "forms/editors/FToolepingE.h"

#include "domain/BOCalcParams.h"
#include "forms/editors/EditorTexts.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ActionList.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/cBOList.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int Abi = 202;
constexpr int LukusAbi = 1216;
constexpr int TekstiLength = 40;
// Counted in minutes: 12000 / 60 = 200 hours, the upper bound given to the duration prompt in
// ActSetNormHExecute.
constexpr int MaxKuuNorm = 12000;

// Data roles of the month tree, kept in column 0. They start one above Qt::UserRole; fillYear uses
// plain Qt::UserRole, in column 1, for its own mark.
enum TNormRoll { YearRole = Qt::UserRole + 1, MonthRole };

// Whether the user's access to the units (or departments) is to all of them: only then may the pick add.
bool koigile(TLigipaasuKlass (ISystemUser::*klass)())
{
    // The getter comes in as a member pointer so that one test serves units and departments alike.
    // With no current user the answer is false, and the pick then offers no adding.
    return CurrentSysUser && (CurrentSysUser.get()->*klass)() == TLigipaasuKlass::lpkAll;
}

// A list page: the list with its actions' buttons above it.
QTreeWidget* listTree(QWidget* page, const QString& name, const QStringList& headers)
{
    // Only the tree is made here. The caller registers it with an action list and puts that list's
    // Part() into the page's layout, which is what places the tree.
    auto* tree = new QTreeWidget(page);
    tree->setObjectName(name);
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    return tree;
}

}  // namespace

TFToolepingEWnd::TFToolepingEWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    setWindowTitle(QStringLiteral("Tööleping"));
    SetHelpContext(Abi);
    TFieldBinder& f = Fields();
    QVBoxLayout* main = f.MainLayout();

    // --- the employee
    auto* caption = new QWidget(this);
    caption->setObjectName(QStringLiteral("PnlCaptionPanel"));
    auto* captionRow = new QHBoxLayout(caption);
    captionRow->setContentsMargins(4, 2, 4, 2);
    PnlCaption = new QLabel(caption);
    PnlCaption->setObjectName(QStringLiteral("PnlCaption"));
    QFont bold = PnlCaption->font();
    bold.setBold(true);
    PnlCaption->setFont(bold);
    captionRow->addWidget(PnlCaption, 1);
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Mid);
    main->addWidget(caption);
    // Unplaced keeps this field out of the form layout, because its label and picker are put into
    // the caption row by hand below.
    CETootaja = f.Unplaced()
                    .Picker(QStringLiteral("CETootaja"), QStringLiteral("Töötaja"), QStringLiteral("Tooline"), IBOTooline::iid())
                    .OnShow([this](IBOBase* bo) { CETootaja->SetObject(Ref<IBOBase>(tootaja(bo).get())); })
                    .OnCollect([this](IBOBase* bo) {
                        // The owner wins over the picker: the picker's object is used only when
                        // the owner is no employee. If neither gives one, the contract's employee
                        // is left as it was.
                        Ref<IBOBase> owner = GetOwnerBO();
                        const Ref<IBOTooline> t(supports<IBOTooline>(owner.get()) ? supports<IBOTooline>(owner)
                                                                                   : CETootaja->ObjectAs<IBOTooline>());
                        if (const Ref<IBOTooleping> l(supports<IBOTooleping>(bo)); l && t)
                            l->SetTooline(t.get());
                    });
    LabTootaja = f.Field(QStringLiteral("CETootaja"))->label;
    captionRow->addWidget(LabTootaja);
    captionRow->addWidget(CETootaja, 1);
    connect(CETootaja, &TPickerEdit::objectChanged, this, [this] {
        const Ref<IBOBase> t = CETootaja->Object();
        PnlCaption->setText(t ? t->Description() : QString());
    });

    // --- where and as what
    auto* general = new QWidget(this);
    general->setObjectName(QStringLiteral("PnlGeneral"));
    main->addWidget(general);
    f.Page(general);
    CEAllyksus = f.Picker(QStringLiteral("CEAllyksus"), QStringLiteral("&Allüksus"), QStringLiteral("Allyksus"),
                          IBOAllyksus::iid())
                     .Required();
    // The access test runs inside the lambda, so it is made for the current user each time the
    // picker asks, not once when the window is built.
    CEAllyksus->SetPicker([](const QString& text, Ref<IBOBase>& bo) {
        return SelectObjectDlg(IBOAllyksus::iid(), text, koigile(&ISystemUser::GetLPKAllyksused), bo);
    });
    CEOsakond = f.Picker(QStringLiteral("CEOsakond"), QStringLiteral("&Jaoskond"), QStringLiteral("Osakond"), IBOOsakond::iid());
    CEOsakond->SetPicker([](const QString& text, Ref<IBOBase>& bo) {
        return SelectObjectDlg(IBOOsakond::iid(), text, koigile(&ISystemUser::GetLPKOsakonnad), bo);
    });
    CBAmet = f.Picker(QStringLiteral("CBAmet"), QStringLiteral("A&met"), QStringLiteral("Amet"), IBOAmet::iid(), true).Required();
    ETariif = f.Decimal(QStringLiteral("ETariif"), QStringLiteral("Ta&riif"), QStringLiteral("Tariif"), 0, 1e9, 4);
    EParool = f.Text(QStringLiteral("EParool"), QStringLiteral("Kaar&di nr"), QStringLiteral("Parool")).MaxLength(TekstiLength);
    ELepinguNr =
        f.Text(QStringLiteral("ELepinguNr"), QStringLiteral("Leping&u nr"), QStringLiteral("LepinguNr")).MaxLength(TekstiLength);
    CEAllyksus->SetNextFocus(CEOsakond);
    CEOsakond->SetNextFocus(CBAmet);
    CBAmet->SetNextFocus(ETariif);

    // --- the pages
    PCTLLisaInf = new QTabWidget(this);
    PCTLLisaInf->setObjectName(QStringLiteral("PCTLLisaInf"));
    main->addWidget(PCTLLisaInf, 1);

    auto* aeg = new QWidget(PCTLLisaInf);
    aeg->setObjectName(QStringLiteral("TSAjaarvestus"));
    auto* aegLayout = new QVBoxLayout(aeg);
    // The tabs must be added in the order of TLeht, since its values are used as tab indexes
    // throughout. A page put in between without renumbering the enum would, for example, make
    // normMethodChanged hide the wrong tab.
    PCTLLisaInf->addTab(aeg, QStringLiteral("Ajaarvestus"));
    f.Group(QStringLiteral(" Tööleping kehtib "), QStringLiteral("GBKehtib"), aegLayout);
    DEAlates = f.Date(QStringLiteral("DEAlates"), QStringLiteral("Ala&tes"), QStringLiteral("Alates"))
                   .Hint(QStringLiteral("Kuupäev millest alates antud tööleping kehtib"))
                   .Required();
    DEAlates->SetShowButton(false);
    DEKuni = f.Date(QStringLiteral("DEKuni"), QStringLiteral("Kun&i"), QStringLiteral("Kuni"))
                 .Hint(QStringLiteral("Kuupäev milleni antud tööleping kehtib"));

    f.Group(QStringLiteral(" Ületunnid "), QStringLiteral("GBYletunnid"), aegLayout);
    SEYHPeriood = f.Spin(QStringLiteral("SEYHPeriood"), QStringLiteral("P&eriood"), QStringLiteral("YleHPeriood"), 1, 12)
                      .Hint(QStringLiteral("Ületundide periood"))
                      .OnClear([this] { SEYHPeriood->setValue(1); });
    QStringList kuud;
    for (int k = 1; k <= 12; ++k)
        kuud << LongMonthName(k);
    // Captions and values are paired by position: the third caption has index 2 and stands for
    // month 3. Without the values the index would be one short of the month.
    CBYHAlgKuu = f.Combo(QStringLiteral("CBYHAlgKuu"), QStringLiteral("Al&gkuu"), QStringLiteral("YleHPerAlgKuu"), kuud)
                     .Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    CBYHAlgKuu->setMaxVisibleItems(12);

    f.Group(QStringLiteral(" Normtunnid "), QStringLiteral("GBNormtunnid"), aegLayout);
    CBNHLiik = f.Combo(QStringLiteral("CBNHLiik"), QStringLiteral("Meet&od"), QStringLiteral("NormHLiik"), NormtundideLiikCaptions())
                   .Hint(QStringLiteral("Normtundide arvutamise meetod"))
                   .Required();
    // The hour range given here is that of a norm day. normMethodChanged replaces it when the
    // method turns the same field into a month's hours.
    SENorm = f.HoursMinutes(QStringLiteral("SENorm"), QStringLiteral("&Norm"), QStringLiteral("NormpaevaH"), 1, 8);
    SENorm->SetPartNames(QStringLiteral("SENormH"), QStringLiteral("SENormM"));
    SENorm->SetPartHints(QStringLiteral("Tunnid"), QStringLiteral("Minutid"));
    SEKoormus = f.Decimal(QStringLiteral("SEKoormus"), QStringLiteral("&Koormus"), QStringLiteral("Koormus"), 0, 1, 4, 0.125)
                    .Required();

    f.Group(QStringLiteral(" Töötunnid "), QStringLiteral("GBTootunnid"), aegLayout);
    CETooHMeetod = f.Picker(QStringLiteral("CETooHMeetod"), QStringLiteral("Meetod"), QStringLiteral("TooHMeetod"),
                            IBOTooHMeetod::iid())
                       .Required();
    CETooHMeetod->SetNextFocus(CBNHLiik);
    aegLayout->addStretch(1);
    connect(CBNHLiik, &QComboBox::currentIndexChanged, this, [this] { normMethodChanged(); });

    // --- features
    auto* tunnused = new QWidget(PCTLLisaInf);
    tunnused->setObjectName(QStringLiteral("TSTunnused"));
    VTTunnused = listTree(tunnused, QStringLiteral("VTTunnused"), {QStringLiteral("Tunnuse nimi")});
    TActionList* tunnusteTegevused = f.Unplaced().List(VTTunnused);
    ActAddTunnus = tunnusteTegevused->Add(QStringLiteral("ActAddTunnus"), QStringLiteral("Lisa Tunnus"),
                                          QStringLiteral("Lisa töölepingule tunnus"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActDelTunnus = tunnusteTegevused->Add(QStringLiteral("ActDelTunnus"), QStringLiteral("Kustuta Tunnus"),
                                          QStringLiteral("Kustuta töölepingult tunnus"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    (new QVBoxLayout(tunnused))->addWidget(tunnusteTegevused->Part());
    PCTLLisaInf->addTab(tunnused, QStringLiteral("Tunnused"));

    // --- month norms
    auto* normid = new QWidget(PCTLLisaInf);
    normid->setObjectName(QStringLiteral("TSNormtunnid"));
    VTNormH = listTree(normid, QStringLiteral("VTNormH"), {QStringLiteral("Aasta / kuu"), QStringLiteral("Norm h")});
    TActionList* normiTegevused = f.Unplaced().List(VTNormH);
    ActSetNormH = normiTegevused->Add(QStringLiteral("ActSetNormH"), QStringLiteral("Määra normtunnid"),
                                      QStringLiteral("Määra valitud kuu normtunnid"));
    ActDefNormH = normiTegevused->Add(QStringLiteral("ActDefNormH"), QStringLiteral("Vaikimisi normtunnid"),
                                      QStringLiteral("Taasta antud kuu normtundidena töölepingus määratud normtundide arv"));
    normiTegevused->SetEditAction(ActSetNormH);
    // listTree switches the expanders off for flat lists. This tree has years with months below
    // them, and opening a year is what gets its norms worked out.
    VTNormH->setRootIsDecorated(true);
    VTNormH->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    VTNormH->header()->resizeSection(0, 160);
    // A month norm is no part of the contract's save: the page says so.
    LabNormHInfo = new QLabel(QStringLiteral("Kuu normtunnid salvestatakse kohe (Tühista neid tagasi ei võta). "
                                             "Neid saab määrata salvestatud töölepingule, mille normtundide "
                                             "arvutamise meetod on \"fikseeritud normkuu\"."),
                              normid);
    LabNormHInfo->setObjectName(QStringLiteral("LabNormHInfo"));
    LabNormHInfo->setWordWrap(true);
    auto* normidLayout = new QVBoxLayout(normid);
    normidLayout->addWidget(LabNormHInfo);
    normidLayout->addWidget(normiTegevused->Part(), 1);
    PCTLLisaInf->addTab(normid, QStringLiteral("Normtunnid"));
    connect(VTNormH, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { fillYear(item); });

    // --- project
    auto* projekt = new QWidget(PCTLLisaInf);
    projekt->setObjectName(QStringLiteral("TSProjekt"));
    f.Page(projekt);
    CEProjekt = f.Picker(QStringLiteral("CEProjekt"), QStringLiteral("&Projekt"), QStringLiteral("Projekt"), IBOProjekt::iid(), true);
    PCTLLisaInf->addTab(projekt, QStringLiteral("Projekt"));
    // The month tree is built on a visit to its page, so a contract can be shown without the cost
    // of its month schedules. Repeated visits are cheap, as buildNormTree returns at once when the
    // tree stands.
    connect(PCTLLisaInf, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == lhNormtunnid)
            buildNormTree();
    });

    // Ctrl+1..4 choose a page (the keypad's digits match the same shortcuts); the key is taken in every case.
    for (int key = Qt::Key_1; key <= Qt::Key_4; ++key) {
        // The digit keys have consecutive codes, so the difference from Key_0 is the digit itself:
        // Key_3 gives the name ActLeht3 and calls choosePage(3). The key is captured by value
        // because the loop variable is gone when the action fires.
        auto* page = new QAction(this);
        page->setObjectName(QStringLiteral("ActLeht%1").arg(key - Qt::Key_0));
        page->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(key))));
        page->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(page, &QAction::triggered, this, [this, key] { choosePage(key - Qt::Key_0); });
        addAction(page);
    }

    AddOwnActions({ActAddTunnus, ActDelTunnus, ActSetNormH, ActDefNormH});
    // The pages' groups need their full height; the pickers some width.
    setMinimumSize(sizeHint().expandedTo(QSize(460, 0)));
}

QUuid TFToolepingEWnd::GetBOGUID() const { return IBOTooleping::iid(); }

// Comes back empty when the current object is no contract, so callers test the result before using
// it.
Ref<IBOTooleping> TFToolepingEWnd::leping() const { return supports<IBOTooleping>(GetCurrentBO()); }

Ref<IBOTooline> TFToolepingEWnd::tootaja(IBOBase* bo)
{
    if (auto* l = supports<IBOTooleping>(bo))
        if (const Ref<IBOTooline> t = l->GetTooline())
            return t;
    // The result is empty when the owner is no employee either. DoShowBO takes that as the sign to
    // show the employee picker.
    return supports<IBOTooline>(GetOwnerBO());
}

// The update handlers of all four list actions ask this, so the features and month norms can be
// changed only while the window is adding or changing.
bool TFToolepingEWnd::editable() const { return GetAknaOlek() == aoLisamine || GetAknaOlek() == aoMuutmine; }

void TFToolepingEWnd::DoAfterCreate()
{
    TFBaseDataWnd::DoAfterCreate();
    // Months before it are locked; read once for the window.
    if (SysOptions)
        m_avatudKuu = SysOptions->GetKuuCalcParameetrid(FormToday())->GetAvatudKuu();
}

void TFToolepingEWnd::DoClearControls()
{
    TFBaseDataWnd::DoClearControls();
    PnlCaption->clear();
    PCTLLisaInf->setCurrentIndex(lhAjaarvestus);
    // This fires normMethodChanged with index -1, which returns at once. The norm range and the
    // visibility of the month page therefore stay as they were until a method is chosen again.
    CBNHLiik->setCurrentIndex(-1);
    VTTunnused->clear();
    VTNormH->clear();
    m_normid.reset();
    // The flag has to fall together with the tree's rows. Left true, it would make buildNormTree
    // return early and the page would stay empty for the next contract.
    m_normTreeBuilt = false;
    m_normidLubatud = false;
}

void TFToolepingEWnd::DoShowBO(IBOBase* bo)
{
    // The inherited part runs first because normMethodChanged below reads the method from its
    // bound combo, not from the contract.
    TFBaseDataWnd::DoShowBO(bo);
    const Ref<IBOTooleping> l(supports<IBOTooleping>(bo));
    const Ref<IBOTooline> t = tootaja(bo);
    PnlCaption->setText(t ? t->Description() : QString());
    // The picker only for a contract that has no employee from anywhere.
    LabTootaja->setVisible(!t);
    CETootaja->setVisible(!t);
    // The month norms go straight to the database: only for a stored contract with a fixed month norm (as
    // stored, not as typed).
    m_normidLubatud = l && l->GetID() != 0 && l->GetState() != boChanged && l->GetNormHLiik() == nhlFixKuu;
    // Called directly because the combo signals only a change of index. Two contracts in a row
    // with the same method would otherwise pass without the range and the page being set.
    normMethodChanged();
    RefreshTunnusteList();
    m_normid.reset();
    m_normTreeBuilt = false;
    VTNormH->clear();
    // When the month page is already the open one, no page change will come to trigger the build,
    // so it is done here.
    if (PCTLLisaInf->currentIndex() == lhNormtunnid)
        buildNormTree();
}

void TFToolepingEWnd::DoSetupDefaultBOValues(IBOBase* bo)
{
    const Ref<IBOTooleping> l(supports<IBOTooleping>(bo));
    if (!l)
        return;
    l->SetAlates(FormToday());
    // Without system options the norm method, the overtime period with its first month and the
    // work-hours method keep whatever the new object already has.
    if (SysOptions) {
        l->SetNormHLiik(SysOptions->GetDefaultNormHLiik());
        l->SetYleHPeriood(SysOptions->GetDefaultYleHPer());
        l->SetYleHPerAlgKuu(SysOptions->GetDefaultYHPAlgKuu());
        l->SetTooHMeetod(SysOptions->GetDefaultTooHLiik().get());
    }
    // The norm is held in minutes: 480 / 60 = 8 hours, the top of the range that normMethodChanged
    // allows for a norm day.
    l->SetNormpaevaH(480);
    l->SetKoormus(Currency::fromInt(1));
}

void TFToolepingEWnd::normMethodChanged()
{
    const int index = CBNHLiik->currentIndex();
    if (index < 0)
        return;
    const bool fix = index == FixKuuIndex;
    // One field serves two meanings. A month norm of 160 hours would not fit the day range of 1 to
    // 8, so the range must follow the method; a month may also have 0 hours, a day may not.
    SENorm->SetHourRange(fix ? 0 : 1, fix ? 199 : 8);
    const QString hint = ContractText(fix ? QStringLiteral("Kuu normtunnid") : QStringLiteral("Normtööpäeva pikkus"));
    Fields().Field(QStringLiteral("SENorm"))->label->setToolTip(hint);
    PCTLLisaInf->setTabVisible(lhNormtunnid, fix);
}

void TFToolepingEWnd::choosePage(int key)
{
    int page = lhProjekt;
    switch (key) {
    case 1: page = lhAjaarvestus; break;
    case 2: page = lhTunnused; break;
    // A hidden month page must not be made current, so key 3 then opens the project page, which is
    // the third one the user sees. Key 4 opens that page in either case.
    case 3: page = PCTLLisaInf->isTabVisible(lhNormtunnid) ? lhNormtunnid : lhProjekt; break;
    default: break;
    }
    PCTLLisaInf->setCurrentIndex(page);
}

// --- features

Ref<IBOBase> TFToolepingEWnd::selectedTunnus() const
{
    const Ref<IBOTooleping> l = leping();
    // A tree row and a list index are the same number, because RefreshTunnusteList adds the rows
    // in list order and the tree is not sorted. With no current item the row is -1. The upper
    // bound matters when the list has become shorter than the rows still on show.
    const int row = VTTunnused->indexOfTopLevelItem(VTTunnused->currentItem());
    if (!l || row < 0 || row >= l->GetTunnused()->GetCount())
        return {};
    return Ref<IBOBase>(l->GetTunnused()->GetTunnus(row).get());
}

void TFToolepingEWnd::RefreshTunnusteList(IBOBase* keep)
{
    // The selection has to be read before the tree is cleared, since selectedTunnus works from the
    // tree's current row.
    const Ref<IBOBase> before = keep ? Ref<IBOBase>(keep) : selectedTunnus();
    VTTunnused->clear();
    const Ref<IBOTooleping> l = leping();
    if (!l)
        return;
    // Read afresh every time: a month norm's save reads the contract again, and its list with it.
    const Ref<ITunnusteList> list = l->GetTunnused();
    for (int i = 0; i < list->GetCount(); ++i)
        new QTreeWidgetItem(VTTunnused, {list->GetTunnus(i)->GetName()});
    const int index = before ? list->GetTunnuseItmIdx(before.get()) : -1;
    // An index of -1, for a feature no longer in the list or none chosen, falls back to the first
    // row. In an empty list there is no row 0, the item is null and nothing is selected.
    if (QTreeWidgetItem* item = VTTunnused->topLevelItem(index >= 0 ? index : 0))
        VTTunnused->setCurrentItem(item);
}

void TFToolepingEWnd::ActAddTunnusExecute()
{
    const Ref<IBOTooleping> l = leping();
    Ref<IBOBase> bo;
    // The third argument lets the dialog add a new feature. It is the one that koigile decides for
    // units and departments; here it is given to every user.
    if (!l || !SelectObjectDlg(IBOTLTunnus::iid(), {}, true, bo) || !bo)
        return;
    const Ref<IBOTLTunnus> tunnus(supports<IBOTLTunnus>(bo));
    const Ref<ITunnusteList> list = l->GetTunnused();
    // A feature may stand in the list only once, so a duplicate is refused with a message and the
    // list is left untouched.
    if (list->OnNimekirjas(tunnus.get())) {
        ShowErrorMsg(ContractText(QStringLiteral("Tunnus \"%1\" on juba nimekirjas!")).arg(tunnus->Description()), this);
        return;
    }
    list->LisaTunnus(tunnus.get());
    RefreshTunnusteList(tunnus.get());
}

void TFToolepingEWnd::ActAddTunnusUpdate(QAction* action)
{
    // The page test also covers the shortcut: a disabled action does not answer Ctrl+Insert, so no
    // feature is added while another page is open.
    action->setEnabled(PCTLLisaInf->currentIndex() == lhTunnused && editable());
}

void TFToolepingEWnd::ActDelTunnusExecute()
{
    const Ref<IBOTooleping> l = leping();
    const Ref<IBOTLTunnus> tunnus(supports<IBOTLTunnus>(selectedTunnus()));
    if (!l || !tunnus)
        return;
    if (!AskYesNo(ContractText(QStringLiteral("Kas soovid töölepingult tunnuse \"%1\" kustutada?")).arg(tunnus->GetName()), this))
        return;
    l->GetTunnused()->KustutaTunnus(tunnus.get());
    // The old row number now points into the shortened list. After deleting row 1 of three rows,
    // the feature that moved up to row 1 is selected; after deleting row 2, the last, that row is
    // out of range and the selection goes to the first.
    RefreshTunnusteList();
}

void TFToolepingEWnd::ActDelTunnusUpdate(QAction* action)
{
    action->setEnabled(PCTLLisaInf->currentIndex() == lhTunnused && editable() && selectedTunnus());
}

// --- month norms

int TFToolepingEWnd::RowYear(QTreeWidgetItem* item) { return item ? item->data(0, YearRole).toInt() : 0; }

// Only month rows are given a MonthRole, so a year row has no such data and yields 0. Callers use
// that 0 to tell the two kinds of row apart.
int TFToolepingEWnd::RowMonth(QTreeWidgetItem* item) { return item ? item->data(0, MonthRole).toInt() : 0; }

void TFToolepingEWnd::loadNormid()
{
    const Ref<IBOTooleping> l = leping();
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOToolepinguKuuNormH::iid(), false);
    // An unsaved contract has ID 0 and no stored norms to look up. The list is then empty rather
    // than null, and storedNorm simply finds nothing in it.
    if (l && l->GetID() != 0)
        list->Load(QStringLiteral("[Tooleping]=%1").arg(l->GetID()), QStringLiteral("Aasta DESC,Kuu"));
    m_normid = Ref<IBOList>(list.get());
}

Ref<IBOBase> TFToolepingEWnd::storedNorm(int aasta, int kuu) const
{
    // The list is tested on each pass, so a search before the first load ends at once. An empty
    // result means that the month has no norm of its own and its figure comes from the month
    // schedule.
    for (int i = 0; m_normid && i < m_normid->GetCount(); ++i)
        if (const Ref<IBOToolepinguKuuNormH> n = m_normid->itemAs<IBOToolepinguKuuNormH>(i);
            n && n->GetAasta() == aasta && n->GetKuu() == kuu)
            return Ref<IBOBase>(n.get());
    return {};
}

void TFToolepingEWnd::buildNormTree()
{
    const Ref<IBOTooleping> l = leping();
    if (m_normTreeBuilt || !l)
        return;
    // The tree is built once for each showing of a contract; DoShowBO and DoClearControls take the
    // mark back.
    m_normTreeBuilt = true;
    VTNormH->clear();
    // Only a contract with a fixed month norm has month norms.
    if (CBNHLiik->currentIndex() != FixKuuIndex)
        return;
    loadNormid();
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(FormToday(), aasta, kuu, paev);
    // These defaults serve a contract without a start date: its tree begins with January of the
    // current year.
    int algAasta = aasta, algKuu = 1;
    if (!isEmptyDate(l->GetAlates()))
        decodeDate(l->GetAlates(), algAasta, algKuu, paev);
    // The newest year comes first, and months run backwards from December. For a contract from
    // March two years back the tree has three years, the oldest ending with March. If the contract
    // starts in a later year, the maximum makes that year the only one, and no month is
    // preselected.
    const int esimene = std::max(aasta, algAasta);
    QTreeWidgetItem* current = nullptr;
    for (int y = esimene; y >= algAasta; --y) {
        auto* year = new QTreeWidgetItem(VTNormH, {QString::number(y)});
        year->setData(0, YearRole, y);
        const int from = y == algAasta ? algKuu : 1;
        for (int m = 12; m >= from; --m) {
            auto* month = new QTreeWidgetItem(year, {LongMonthName(m)});
            // The month row carries the year as well, so RowYear works on it without going to the
            // parent.
            month->setData(0, YearRole, y);
            month->setData(0, MonthRole, m);
            month->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            if (y == aasta && m == kuu)
                current = month;
        }
        // Only the current year is opened and worked out now. This must follow the month loop,
        // since fillYear marks the year as done and would find no rows earlier. Expanding also
        // triggers fillYear by signal; the mark keeps the work from being done twice.
        if (y == aasta) {
            year->setExpanded(true);
            fillYear(year);
        }
    }
    if (current)
        VTNormH->setCurrentItem(current);
}

void TFToolepingEWnd::fillYear(QTreeWidgetItem* year)
{
    // The norms of a year are worked out when it is first opened: each is a month schedule of its own.
    if (!year || year->data(1, Qt::UserRole).toBool())
        return;
    // A marked year is not filled again while the tree lives. When a norm is set or removed, the
    // handler therefore has to redraw the changed month itself through showMonthRow.
    year->setData(1, Qt::UserRole, true);
    for (int i = 0; i < year->childCount(); ++i)
        showMonthRow(year->child(i));
}

void TFToolepingEWnd::showMonthRow(QTreeWidgetItem* item)
{
    const Ref<IBOTooleping> l = leping();
    const int aasta = RowYear(item), kuu = RowMonth(item);
    if (!l || kuu == 0)
        return;
    QFont font = item->font(1);
    const Ref<IBOToolepinguKuuNormH> stored(supports<IBOToolepinguKuuNormH>(storedNorm(aasta, kuu)));
    // Bold sets a stored norm apart from a calculated one. It is assigned both ways, so that a row
    // loses it again once its stored norm has been deleted.
    font.setBold(static_cast<bool>(stored));
    item->setFont(1, font);
    if (stored) {
        item->setText(1, FormatMinutes(stored->GetNormH()));
    } else if (l->GetID() != 0) {
        // Without a stored norm the figure comes from the contract's schedule for that month, and
        // stays blank if there is none. An unsaved contract is not asked for a schedule at all;
        // its months are blank.
        const Ref<IKuuGraafikTooleping> graafik = l->GetGraafik(quint16(aasta), quint16(kuu));
        item->setText(1, graafik ? FormatMinutes(graafik->GetKuuNormtooaeg()) : QString());
    } else {
        item->setText(1, QString());
    }
}

QTreeWidgetItem* TFToolepingEWnd::selectedMonth() const
{
    QTreeWidgetItem* item = VTNormH->currentItem();
    // A year row or an empty selection gives null, as RowMonth returns 0 for both. The norm
    // actions thus work on single months only.
    return RowMonth(item) != 0 ? item : nullptr;
}

bool TFToolepingEWnd::monthLocked(int aasta, int kuu)
{
    // The first day of the month is compared. If the first open date is the 1st of May, April is
    // earlier and locked, while May is equal and open. As a locked month brings up a message, this
    // belongs in the execute handlers, not in the update handlers.
    if (isEmptyDate(m_avatudKuu) || encodeDate(aasta, kuu, 1) >= m_avatudKuu)
        return false;
    ShowInfoMsg(KuudLukusTeade(m_avatudKuu), this, LukusAbi);
    return true;
}

void TFToolepingEWnd::ActSetNormHExecute()
{
    QTreeWidgetItem* item = selectedMonth();
    const Ref<IBOTooleping> l = leping();
    if (!item || !l || !m_normidLubatud)
        return;
    const int aasta = RowYear(item), kuu = RowMonth(item);
    // The lock is tested before the prompt, so the user is not asked for hours that could not be
    // used.
    if (monthLocked(aasta, kuu))
        return;
    const int minutid = AskKestus(ContractText(QStringLiteral("Kuu Normtunnid")), -1, MaxKuuNorm, false);
    // A negative answer means that no duration was given. Zero goes through and is set as the
    // month's norm.
    if (minutid < 0)
        return;
    l->SetKuuNormtunnid(quint16(aasta), quint16(kuu), minutid);
    // The stored norms must be loaded again before the row is drawn, because showMonthRow looks
    // the month up in m_normid and would otherwise show the old state.
    loadNormid();
    showMonthRow(item);
    RefreshTunnusteList();
}

void TFToolepingEWnd::ActSetNormHUpdate(QAction* action)
{
    action->setEnabled(PCTLLisaInf->currentIndex() == lhNormtunnid && editable() && m_normidLubatud && selectedMonth());
}

void TFToolepingEWnd::ActDefNormHExecute()
{
    QTreeWidgetItem* item = selectedMonth();
    const Ref<IBOTooleping> l = leping();
    if (!item || !l || !m_normidLubatud)
        return;
    const int aasta = RowYear(item), kuu = RowMonth(item);
    const Ref<IBOBase> stored = storedNorm(aasta, kuu);
    // The stored norm is tested first, so a month that has nothing to take back ends quietly,
    // without the lock message.
    if (!stored || monthLocked(aasta, kuu))
        return;
    const Ref<IBOTooline> t = tootaja(l.get());
    // The contract's norm field is quoted as the month's default here: m_normidLubatud holds only
    // for the fixed month method, under which that field means a month's hours, not a day's.
    if (!AskYesNo(ContractText(QStringLiteral("Kas soovid töötaja %1 kuu %2 %3 normtundideks määrata töölepingus vaikimisi "
                                               "ettenäthtud %4?"))
                      .arg(t ? t->GetTaisNimi() : QString())
                      .arg(aasta)
                      .arg(LongMonthName(kuu), FormatMinutes(l->GetNormpaevaH())),
                  this))
        return;
    stored->Delete();
    // The month schedules read the stored norm again, as after setting one.
    l->Refresh();
    // With the stored norm gone from the fresh list, showMonthRow takes its other branch: the row
    // loses its bold type and shows the schedule's figure.
    loadNormid();
    showMonthRow(item);
    RefreshTunnusteList();
}

void TFToolepingEWnd::ActDefNormHUpdate(QAction* action)
{
    QTreeWidgetItem* item = selectedMonth();
    // There must be a stored norm to remove, so on months with a calculated figure this action is
    // off while setting a norm can still be on.
    action->setEnabled(PCTLLisaInf->currentIndex() == lhNormtunnid && editable() && m_normidLubatud && item
                       && storedNorm(RowYear(item), RowMonth(item)));
}

// --- language

void TFToolepingEWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDataWnd::DoSetFormLanguage(language);
    // The constructor already writes the Estonian captions, so there is nothing to replace.
    if (language == uilEstonian)
        return;
    const QStringList& captions = GUIConstants().ColumnTootajaCaptions;
    // Gives null for a name without a bound field; the callers test for it and leave such a label
    // out.
    const auto label = [this](const char* field) -> QLabel* {
        const TBoundField* f = Fields().Field(QString::fromLatin1(field));
        return f ? f->label : nullptr;
    };
    const struct {
        const char* field;
        TColumnTootajaKind kind;
    } rows[] = {{"CEAllyksus", ctkAllyksus}, {"CEOsakond", ctkOsakond},   {"CBAmet", ctkAmet},
                {"ETariif", ctkTariif},      {"ELepinguNr", ctkLepNr},    {"SEKoormus", ctkKoormus},
                {"CBYHAlgKuu", ctkYleHPerAlgKuu}, {"DEAlates", ctkAlates}, {"CEProjekt", ctkProjekt}};
    // The end date's label is not the shared column head ("Valid" heads a column of end dates); it takes its
    // English form from the contract's table, as the other date ranges say "Till".
    for (const auto& r : rows)
        if (QLabel* l = label(r.field))
            l->setText(QStringLiteral("&") + captions.value(r.kind));
    PCTLLisaInf->setTabText(lhProjekt, captions.value(ctkProjekt));
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("GBTootunnid")))
        box->setTitle(u' ' + captions.value(ctkTooHLiik) + u' ');
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("GBNormtunnid")))
        box->setTitle(u' ' + captions.value(ctkNormHLiik) + u' ');
    LabTootaja->setText(GUIText(gtTootaja));
    if (language == uilEnglish) {
        PutEnglishTexts(this, ContractEnglishTexts());
        // These texts are set after PutEnglishTexts so that they hold whatever it has put on the
        // same labels, boxes and tabs.
        if (QLabel* l = label("CETooHMeetod"))
            l->setText(QStringLiteral("&Method"));
        if (auto* box = findChild<QGroupBox*>(QStringLiteral("GBYletunnid")))
            box->setTitle(QStringLiteral(" Overtime "));
        if (QLabel* l = label("SEYHPeriood"))
            l->setText(QStringLiteral("&Period"));
        PCTLLisaInf->setTabText(lhTunnused, QStringLiteral("Tags"));
        PCTLLisaInf->setTabText(lhNormtunnid, QStringLiteral("Standard hours"));
    }
    // Both labels name a method, so the norm method takes the text of the work-hours one. This has
    // to come last: in English that text is set only in the block above.
    if (QLabel* method = label("CETooHMeetod"); method && label("CBNHLiik"))
        label("CBNHLiik")->setText(method->text());
}
