/*
 * Fills the lower details part of a month schedule view: a list on top whose columns and rows
 * depend on the detail mode, and below it a panel that follows the list's current row. The base
 * class gets the date, contract, shift and cell list through callbacks set by the host, so nothing
 * is pushed into it except the month. A mode change runs from SetDetailMode through ResetHeaders
 * to RefreshDataList, which fills the rows and ends in focusChanged, where the lower panel is
 * chosen and refreshed. The item actions work on the selected row, then report through
 * OnDataChanged and rebuild the list. In the sum mode a row's index is also its sum's ordinal, so
 * unwanted rows are hidden and not left out.
 */
#include "views/widgets/FGrDetails.h"

#include "domain/BORegistrid.h"
#include "domain/BOSysUser.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/WholeTextTips.h"
#include "forms/base/DataDlgs.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FBaseData.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"
#include "forms/base/MainWndServices.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/PaevaVarvid.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTegevus.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "views/uWEXcb.h"
#include "views/widgets/FGDSPanels.h"
#include "views/widgets/FGrItmDetails.h"
#include "views/widgets/KuuGraafikTexts.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The interface ids name the object type when the operation handler is asked for permission.
const QUuid TegevuseTyyp = IBOTegevus::iid();
const QUuid GrItmTyyp = IBOGraafikuItm::iid();
// Item data role for a row's business object, kept as a void pointer. Store only IBOBase pointers
// here, because the readers cast back to exactly that type. The variant takes no reference, so the
// list behind the rows has to keep the objects alive until the rows are rebuilt.
constexpr int RefRole = Qt::UserRole + 10;

// Takes the right as a member function pointer, so one helper serves all the rights. Without a
// signed-in user the answer is false, which hides or disables what depends on it.
bool userMay(bool (ISystemUser::*right)())
{
    return CurrentSysUser && (CurrentSysUser.get()->*right)();
}

// Without system options the times fall back to tsTime.
TTimeStrKind timeFormat() { return SysSetup ? SysSetup->GetTooajaFormaat() : tsTime; }

// A mode beyond gdmVahetus has no caption of its own and takes the first one, at index 0.
QString modeCaption(TGrDetailMode mode)
{
    return GUIConstants().GrDetailModeCaptions.value(mode > gdmVahetus ? 0 : int(mode));
}

QString hhnn(TDateTime t) { return FormDateText(QStringLiteral("hh:nn"), t); }

// The twenty contract rows of mode 1.
const TColumnTootajaKind LepinguRead[] = {ctkKood,    ctkEesnimi, ctkPerenimi,  ctkIsikukood, ctkLepNr,
                                          ctkTLAlates, ctkTLKuni, ctkAlates,    ctkKuni,      ctkAmet,
                                          ctkAllyksus, ctkOsakond, ctkProjekt,  ctkNormHLiik, ctkNormPH,
                                          ctkKoormus, ctkTariif,  ctkYleHPeriood, ctkYleHPerAlgKuu, ctkTooHLiik};

}  // namespace

// --- TFBaseGrDetailsWnd -------------------------------------------------------------------------------------

void TFBaseGrDetailsWnd::DoAfterShow()
{
    // The base call comes first, so that a minimum size set by then is cleared and the host's
    // layout may squeeze the panel as far as it needs.
    TFBaseChildWnd::DoAfterShow();
    setMinimumSize(0, 0);
}

// Only stores the month and its parameters; a refresh is left to the derived class and the
// callers.
void TFBaseGrDetailsWnd::SetCurrentMonth(quint16 aasta, quint16 kuu)
{
    // Compared before the new month is stored, since afterwards nothing would differ. Parameters
    // that came back empty are asked for again on the next call, even for the same month.
    if (aasta != m_aasta || kuu != m_kuu || !m_kuuParameetrid)
        m_kuuParameetrid = ::KuuCalcParameetrid(aasta, kuu);
    m_aasta = aasta;
    m_kuu = kuu;
}

// The empty date stands for "no date" when the host set no callback; callers test for it with
// isEmptyDate.
TDateTime TFBaseGrDetailsWnd::CurrentKuupaev() const { return OnGetCurrentDate ? OnGetCurrentDate() : EmptyDate; }

// Gives none when the host set no callback or its object does not support the contract interface.
Ref<IBOTooleping> TFBaseGrDetailsWnd::CurrentTooleping() const
{
    return OnGetCurrentTooleping ? supports<IBOTooleping>(OnGetCurrentTooleping()) : Ref<IBOTooleping>();
}

Ref<IBOVahetus> TFBaseGrDetailsWnd::CurrentVahetus() const
{
    return OnGetCurrentVahetus ? supports<IBOVahetus>(OnGetCurrentVahetus()) : Ref<IBOVahetus>();
}

Ref<IBOList> TFBaseGrDetailsWnd::GetDetailsList() const { return OnGetCurrentCellList ? OnGetCurrentCellList() : Ref<IBOList>(); }

// The host's contract wins. Only without one is the contract of the selected schedule item used,
// so modes whose rows carry items can still find a contract when the host has none to offer.
Ref<IBOTooleping> TFBaseGrDetailsWnd::TryHardToGetTooleping() const
{
    if (Ref<IBOTooleping> l = CurrentTooleping())
        return l;
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    return item ? item->GetTooleping() : Ref<IBOTooleping>();
}

// The activities belong to the selected item, so in modes without item rows there is no list.
Ref<IBOList> TFBaseGrDetailsWnd::DoGetCurToodeList() const
{
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    return item ? item->GetTegevusedSBOL() : Ref<IBOList>();
}

// Finds the extra pays by contract and date and not by the selected item, so they can be listed
// for a day without a shift. For 15 March 2024 it takes the contract's extra pays of year 2024,
// month 3, and from them the list of day 15. A missing contract, date or month gives no list.
Ref<IBOList> TFBaseGrDetailsWnd::DoGetCurTasudeList() const
{
    const Ref<IBOTooleping> leping = TryHardToGetTooleping();
    const TDateTime kuupaev = CurrentKuupaev();
    if (!leping || isEmptyDate(kuupaev))
        return {};
    int y = 0, m = 0, d = 0;
    decodeDate(kuupaev, y, m, d);
    const Ref<ILepinguKuuLisatasud> tasud = leping->GetKuuLisatasud(static_cast<quint16>(y), static_cast<quint16>(m));
    return tasud ? tasud->GetPaevaLisatasud(d) : Ref<IBOList>();
}

// A null object tells the host that something changed without naming it, as after a deletion.
void TFBaseGrDetailsWnd::DoDataChanged(IBOBase* bo)
{
    if (OnDataChanged)
        OnDataChanged(bo);
}

// --- TFGrDetailsVTWnd ---------------------------------------------------------------------------------------

TFGrDetailsVTWnd::TFGrDetailsVTWnd(QWidget* host) : TFBaseGrDetailsWnd(host)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Qt::Vertical stacks the parts one above the other; the handle between them is the horizontal
    // line that the user drags.
    HorSplitter = new QSplitter(Qt::Vertical, this);
    HorSplitter->setObjectName(QStringLiteral("HorSplitter"));
    // Dragging must stop at a part's minimum height and not fold the part away altogether.
    HorSplitter->setChildrenCollapsible(false);
    layout->addWidget(HorSplitter);

    auto* top = new QWidget(HorSplitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    auto* caption = new QWidget(top);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // blue strip would stay unpainted and the white caption would be hard to read.
    caption->setAutoFillBackground(true);
    QPalette p = caption->palette();
    p.setColor(QPalette::Window, QColor(0x4A, 0x6E, 0xA9));
    p.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(p);
    auto* capLayout = new QHBoxLayout(caption);
    capLayout->setContentsMargins(4, 1, 1, 1);
    capLayout->setSpacing(1);
    PnlMain = new QLabel(caption);
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    QFont bold = PnlMain->font();
    bold.setBold(true);
    PnlMain->setFont(bold);
    capLayout->addWidget(PnlMain, 1);
    // The button carries its mode in the "tag" property, which BtnHdrSumClick reads back. The
    // clicked signal is used because setChecked does not send it, so raising the other buttons in
    // the handler cannot call the handler again.
    auto mkBtn = [&](const QString& name, const QString& hint, const QString& text, TGrDetailMode mode) {
        auto* b = new QToolButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setText(text);
        b->setCheckable(true);
        b->setFixedSize(18, 18);
        b->setProperty("tag", static_cast<int>(mode));
        connect(b, &QToolButton::clicked, this, [this, b] { BtnHdrSumClick(b); });
        capLayout->addWidget(b);
        return b;
    };
    BtnHdrSum = mkBtn(QStringLiteral("BtnHdrSum"), KuuGraafikText(QStringLiteral("Kuu summad")), QStringLiteral("Σ"), gdmSummad);
    BtnHdrDay = mkBtn(QStringLiteral("BtnHdrDay"), KuuGraafikText(QStringLiteral("Tööpäeva andmed")), QStringLiteral("P"), gdmPaevaItemid);
    BtnHdrUsr = mkBtn(QStringLiteral("BtnHdrUsr"), KuuGraafikText(QStringLiteral("Töölepingu andmed")), QStringLiteral("T"), gdmTooleping);
    // The strip offers the same menu as the list header. That matters in the sum mode, where the
    // header is hidden and cannot be right-clicked.
    caption->setContextMenuPolicy(Qt::CustomContextMenu);
    PopMListCfg = new QMenu(this);
    PopMListCfg->setObjectName(QStringLiteral("PopMListCfg"));
    connect(caption, &QWidget::customContextMenuRequested, this, [this, caption](const QPoint& pos) {
        // ResetHeaders leaves the menu empty in modes without a choice of columns or rows; then
        // nothing pops up.
        if (!PopMListCfg->isEmpty())
            PopMListCfg->popup(caption->mapToGlobal(pos));
    });
    topLayout->addWidget(caption);

    VTCellDetails = new QTreeWidget(top);
    VTCellDetails->setObjectName(QStringLiteral("VTCellDetails"));
    VTCellDetails->setRootIsDecorated(false);
    VTCellDetails->setUniformRowHeights(true);
    // ResetHeaders decides for each mode which column stretches, so the automatic stretching of
    // the last one is switched off.
    VTCellDetails->header()->setStretchLastSection(false);
    ShowWholeTextInTips(VTCellDetails);
    VTCellDetails->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(VTCellDetails->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!PopMListCfg->isEmpty())
            PopMListCfg->popup(VTCellDetails->header()->mapToGlobal(pos));
    });
    topLayout->addWidget(VTCellDetails, 1);
    HorSplitter->addWidget(top);

    // Holds the item details, the contract attributes and the sum panels in one layout.
    // focusChanged keeps one of them shown and hides the others, so the visible one gets the whole
    // height.
    PnlDetails = new QWidget(HorSplitter);
    PnlDetails->setObjectName(QStringLiteral("PnlDetails"));
    auto* detLayout = new QVBoxLayout(PnlDetails);
    detLayout->setContentsMargins(0, 0, 0, 0);
    HorSplitter->addWidget(PnlDetails);
    // The user may drag the details down to almost nothing (the saved height is at least 10 again).
    PnlDetails->setMinimumHeight(1);
    // Only the list has a stretch factor, so extra height from a growing window goes to the list
    // and not to the details.
    HorSplitter->setStretchFactor(0, 1);
    // Until the saved height arrives the list and the details share the panel about evenly.
    HorSplitter->setSizes({320, 280});

    // Made without a parent and then placed with the Qt::Widget flag, so that it becomes an
    // embedded child and not a window of its own. The other detail panels are placed in the same
    // way.
    ItmDetails = new TFGrItmDetailsCPWnd(nullptr);
    ItmDetails->setParent(PnlDetails, Qt::Widget);
    detLayout->addWidget(ItmDetails);
    // The item panel asks for its data through these functions whenever it needs them, so it
    // follows the current row without being handed objects. They capture this panel, which owns
    // the item panel through the widget tree.
    TGrItmProviders providers;
    providers.OnGetGrItm = [this] { return CurrentGrItem(); };
    providers.OnGetKuupaev = [this] { return CurrentKuupaev(); };
    // The wider lookup is used here, so the item panel also has a contract when only the selected
    // item knows it.
    providers.OnGetTooleping = [this] { return TryHardToGetTooleping(); };
    providers.OnToodeList = [this] { return DoGetCurToodeList(); };
    providers.OnTasudeList = [this] { return DoGetCurTasudeList(); };
    providers.OnGetProjekt = [] { return Ref<IBOBase>(MainWnd().GetCurrentProjekt().get()); };
    // The item panel does not say which object changed, so the host is told with a null object.
    providers.OnIitemChanged = [this] { DoDataChanged(nullptr); };
    ItmDetails->SetProviders(providers);
    Tunnused = new TFTLDetailsTunnusedWnd(nullptr);
    Tunnused->setParent(PnlDetails, Qt::Widget);
    // Takes only the host's contract, the same one that fills the rows of the contract mode.
    Tunnused->SetOnGetTooleping([this] { return Ref<IBOBase>(CurrentTooleping().get()); });
    Tunnused->hide();
    detLayout->addWidget(Tunnused);

    // The item operations on the rows, in the popup; their keys work while the focus is in the list.
    m_itemActions = new TActionList(VTCellDetails, VTCellDetails);
    m_itemActions->Menu()->setObjectName(QStringLiteral("PopMItemOps"));
    PopMItemOps = m_itemActions->Menu();
    // Adds an action to the popup only, with an empty hint and an optional shortcut.
    const auto act = [this](const QString& name, const QString& text, const QKeySequence& key = {}) {
        return m_itemActions->Add(name, text, {}, key, TActionList::InMenu);
    };
    ActOpenTootajaKaart = act(QStringLiteral("ActOpenTootajaKaart"), KuuGraafikText(QStringLiteral("Ava töötaja kaart")));
    m_itemActions->AddSeparator(TActionList::InMenu);
    ActAddTegevus = act(QStringLiteral("ActAddTegevus"), KuuGraafikText(QStringLiteral("Lisa Tegevus")));
    ActAddHilinemine = act(QStringLiteral("ActAddHilinemine"), KuuGraafikText(QStringLiteral("Lisa Hilinemine")));
    ActAddLisatasu = act(QStringLiteral("ActAddLisatasu"), KuuGraafikText(QStringLiteral("Lisa Lisatasu")));
    m_itemActions->AddSeparator(TActionList::InMenu);
    ActConvertToTooluus = act(QStringLiteral("ActConvertToTooluus"), KuuGraafikText(QStringLiteral("Konverteeri tööluusiks")));
    m_itemActions->AddSeparator(TActionList::InMenu);
    ActCBCutGrItm = act(QStringLiteral("ActCBCutGrItm"), KuuGraafikText(QStringLiteral("Lõika vahetus")), QKeySequence(Qt::CTRL | Qt::Key_X));
    ActCBCopyGrItm = act(QStringLiteral("ActCBCopyGrItm"), KuuGraafikText(QStringLiteral("Kopeeri vahetus")), QKeySequence(Qt::CTRL | Qt::Key_C));
    ActCBPasteGrItm = act(QStringLiteral("ActCBPasteGrItm"), KuuGraafikText(QStringLiteral("Kleebi vahetus")), QKeySequence(Qt::CTRL | Qt::Key_V));
    m_itemActions->AddSeparator(TActionList::InMenu);
    ActDelItem = act(QStringLiteral("ActDelItem"), KuuGraafikText(QStringLiteral("Kustuta")));
    // Pasting is not offered in this panel; ActCBPasteGrItmUpdate keeps the action off later as
    // well.
    ActCBPasteGrItm->setVisible(false);
    ActCBPasteGrItm->setEnabled(false);
    // Sets the first state of the extra pay action from the user's right; ActAddLisatasuUpdate
    // repeats the same test.
    const bool maarab = userMay(&ISystemUser::GetLisatasuMaaramine);
    ActAddLisatasu->setVisible(maarab);
    ActAddLisatasu->setEnabled(maarab);
    AddOwnActions({ActOpenTootajaKaart, ActAddTegevus, ActAddHilinemine, ActAddLisatasu, ActConvertToTooluus, ActCBCutGrItm,
                   ActCBCopyGrItm, ActCBPasteGrItm, ActDelItem});

    // Reacts to the user moving between rows. RefreshDataList blocks this signal while it rebuilds
    // the list and calls focusChanged itself at the end.
    connect(VTCellDetails, &QTreeWidget::currentItemChanged, this, [this] { focusChanged(); });
    connect(VTCellDetails, &QTreeWidget::itemDoubleClicked, this, [this] {
        // Only the rows of a day's items open the editor; a double click in the other modes does
        // nothing.
        if (m_mode == gdmPaevaItemid)
            if (const Ref<IBOGraafikuItm> item = CurrentGrItem())
                editItem(item.get());
    });
}

// The user name in front keeps the settings of different users apart. The class name is written
// out, so a derived class that does not override this shares the section.
QString TFGrDetailsVTWnd::GetIniSectionName() const { return FormUserName() + QStringLiteral("\\TFGrDetailsVTWnd"); }

// The same handler goes to three places: this panel, the base class check behind userMayChange,
// and the item panel. Setting only one of them would let the rows and the details below disagree
// on what is allowed.
void TFGrDetailsVTWnd::SetOperationHandler(TCanPerformHandler handler)
{
    m_operationHandler = handler;
    SetOnCanPerformOperationWithBOHandler(handler);
    ItmDetails->SetOperationHandler(handler);
}

void TFGrDetailsVTWnd::SetShowSwitshModeBtns(bool show)
{
    TFBaseGrDetailsWnd::SetShowSwitshModeBtns(show);
    for (QToolButton* b : {BtnHdrSum, BtnHdrDay, BtnHdrUsr})
        b->setVisible(show);
}

// The clicked button has already toggled when this runs. With T down, a click on Σ raises T and
// gives gdmSummad; a second click on Σ leaves all buttons up and gives gdmPaevaItemid. Releasing a
// button is therefore the way back to the day's items.
void TFGrDetailsVTWnd::BtnHdrSumClick(QToolButton* button)
{
    // At most one button is down, and all may be up.
    for (QToolButton* b : {BtnHdrSum, BtnHdrDay, BtnHdrUsr})
        if (b != button && button->isChecked())
            b->setChecked(false);
    TGrDetailMode mode = gdmPaevaItemid;
    for (QToolButton* b : {BtnHdrSum, BtnHdrDay, BtnHdrUsr}) {
        // The pressed button is drawn one pixel smaller, 17 instead of 18, to look pushed in.
        b->setFixedSize(b->isChecked() ? QSize(17, 17) : QSize(18, 18));
        if (b->isChecked())
            mode = static_cast<TGrDetailMode>(b->property("tag").toInt());
    }
    SetDetailMode(mode);
}

// Without system options the built-in default set is shown. Header menu and row hiding both use
// this, so their check marks and rows agree.
TLepinguSummaItms TFGrDetailsVTWnd::visibleSums() const
{
    return SysSetup ? SysSetup->GetDetTLSumItems() : TBOSysUser::DefaultDetTLSumItems;
}

// Headers are rebuilt only when the mode really changes, but the rows are refilled on each call,
// except when an empty panel is told to stay empty. Calling it again with the same mode is thus a
// plain refresh that also remembers the current row.
void TFGrDetailsVTWnd::SetDetailMode(TGrDetailMode mode)
{
    // Nothing shown stays nothing: the grid empties the panel on every layout.
    if (mode == gdmNone && m_mode == gdmNone && VTCellDetails->topLevelItemCount() == 0)
        return;
    // Must happen before the list is cleared, because RefreshDataList uses this index to return to
    // the row. An empty list has no current item and leaves the remembered index as it was.
    if (const QTreeWidgetItem* cur = VTCellDetails->currentItem())
        m_lastIndex = VTCellDetails->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(cur));
    if (mode != m_mode) {
        // Clearing the list would otherwise report a changed current row and run focusChanged in
        // the middle of the switch.
        const QSignalBlocker block(VTCellDetails);
        VTCellDetails->clear();
        m_mode = mode;
        ItmDetails->setVisible(mode != gdmTooleping);
        // isHidden tells whether the panel itself was hidden. isVisible would also be false while
        // the whole window is not on screen, and both panels would then count as hidden.
        Tunnused->setVisible(ItmDetails->isHidden());
        ResetHeaders();
    }
    // The list's refresh ends with the panels below it following its current row.
    RefreshDataList();
}

// Rebuilds the columns and the choice menu for m_mode. Clearing the menu removes the old mode's
// actions together with their connections, so a choice can no longer act on columns that now mean
// something else.
void TFGrDetailsVTWnd::ResetHeaders()
{
    PnlMain->setText(modeCaption(m_mode));
    PopMListCfg->clear();
    VTCellDetails->clear();
    QHeaderView* h = VTCellDetails->header();
    // The tree keeps hidden flags, resize modes and alignments from the previous mode, so they are
    // all reset here before a mode sets its own. A column without a listed width gets 80 pixels.
    auto columns = [&](const QStringList& captions, const QList<int>& widths) {
        VTCellDetails->setColumnCount(captions.size());
        VTCellDetails->setHeaderLabels(captions);
        for (int i = 0; i < captions.size(); ++i) {
            VTCellDetails->setColumnWidth(i, widths.value(i, 80));
            VTCellDetails->setColumnHidden(i, false);
            h->setSectionResizeMode(i, QHeaderView::Interactive);
            VTCellDetails->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
        }
    };
    // The check mark is set before the signal is connected; otherwise building the menu would
    // already count as a choice by the user and write it to the options.
    auto checkItem = [&](const QString& text, bool checked, std::function<void(bool)> toggled) {
        QAction* a = PopMListCfg->addAction(text);
        a->setCheckable(true);
        a->setChecked(checked);
        connect(a, &QAction::toggled, this, [this, toggled = std::move(toggled)](bool on) {
            toggled(on);
            FitColumnsToCaptions(VTCellDetails->header());  // a column shown again gets its caption's width
        });
    };
    const TGUIConstants& g = GUIConstants();
    switch (m_mode) {
    case gdmTooleping:
    case gdmVahetus:
        columns({QString(), QString()}, {90, 60});
        // The value column takes the rest of the width, as the header is hidden and cannot be
        // dragged.
        h->setSectionResizeMode(1, QHeaderView::Stretch);
        break;
    case gdmPaevaItemid: {
        columns(g.ColumnVahetusCaptions, {100, 45, 45, 45, 30, 100, 45, 45, 45, 45});
        // The user's stored choice decides which columns show. A column's index is also the
        // ordinal of its kind, so captions, widths and kinds must stay in the same order.
        const TColumnsVahetus visible = SysSetup ? SysSetup->GetDetTPaevItems() : TBOSysUser::DefaultDetTPaevItems;
        PopMListCfg->addAction(KuuGraafikText(QStringLiteral("Vali...")), this, [this] { H_SelectVisibleItems(); });
        PopMListCfg->addSeparator();
        for (int i = 0; i < ColumnVahetusCount; ++i) {
            const auto kind = static_cast<TColumnVahetusKind>(i);
            if (i > 0)
                VTCellDetails->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
            VTCellDetails->setColumnHidden(i, !visible.contains(kind));
            checkItem(g.ColumnVahetusCaptions.value(i), visible.contains(kind), [this, kind, i](bool on) {
                // The column changes at once; the choice is also written to the options, so the
                // next header rebuild starts from it. The set is read afresh to keep changes made
                // since the menu was built.
                VTCellDetails->setColumnHidden(i, !on);
                if (SysSetup) {
                    TColumnsVahetus v = SysSetup->GetDetTPaevItems();
                    if (on)
                        v.include(kind);
                    else
                        v.exclude(kind);
                    SysSetup->SetDetTPaevItems(v);
                }
            });
        }
        break;
    }
    // Starts with only two of the contract columns shown. Choices made in this menu are not
    // stored, so they last until the headers are rebuilt by a change of mode.
    case gdmToolepingud: {
        QList<int> widths;
        for (int i = 0; i < ColumnTootajaCount; ++i)
            widths << ColumnTootajaWidth(static_cast<TColumnTootajaKind>(i));
        columns(g.ColumnTootajaCaptions, widths);
        for (int i = 0; i < ColumnTootajaCount; ++i) {
            const bool shown = i == ctkUserDefined || i == ctkAmet;
            VTCellDetails->setColumnHidden(i, !shown);
            checkItem(g.ColumnTootajaCaptions.value(i), shown, [this, i](bool on) { VTCellDetails->setColumnHidden(i, !on); });
        }
        VTCellDetails->headerItem()->setTextAlignment(ctkKoormus, Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    case gdmKuupaevad:
        columns(g.KuupaevaColumnCaptions, {30, 70, 100});
        VTCellDetails->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        h->setSectionResizeMode(1, QHeaderView::Stretch);
        // The third column, the public holiday's name, starts hidden and can be switched on from
        // the menu; that choice is not stored either.
        VTCellDetails->setColumnHidden(2, true);
        for (int i = 0; i < 3; ++i)
            checkItem(g.KuupaevaColumnCaptions.value(i), i != 2, [this, i](bool on) { VTCellDetails->setColumnHidden(i, !on); });
        break;
    // Here the menu chooses rows, not columns: one check item for each sum the user may see.
    case gdmSummad: {
        columns({QString(), QString()}, {120, 80});
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        VTCellDetails->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        PopMListCfg->addAction(KuuGraafikText(QStringLiteral("Vali...")), this, [this] { H_SelectVisibleItems(); });
        PopMListCfg->addSeparator();
        const TLepinguSummaItms visible = visibleSums();
        const bool nagemine = userMay(&ISystemUser::GetLisatasuNagemine);
        for (int i = 0; i < LepinguSummaCount; ++i) {
            const auto item = static_cast<TLepinguSummaItem>(i);
            // One sum is never offered, and the extra pay sum only to users with the right to see
            // it. RefreshDataList hides the same rows, so both tests have to change together.
            if (item == lsiNVH || (item == lsiLisatasuSum && !nagemine))
                continue;
            checkItem(g.LepinguSummaItemCaptions.value(i), visible.contains(item), [this, item, i](bool on) {
                // Without a contract the list has no rows, but the choice is still stored.
                if (QTreeWidgetItem* row = VTCellDetails->topLevelItem(i))
                    row->setHidden(!on);
                if (SysSetup) {
                    TLepinguSummaItms v = SysSetup->GetDetTLSumItems();
                    if (on)
                        v.include(item);
                    else
                        v.exclude(item);
                    SysSetup->SetDetTLSumItems(v);
                }
            });
        }
        break;
    }
    // The empty mode keeps one blank column and no menu.
    default:
        VTCellDetails->setColumnCount(1);
        VTCellDetails->setHeaderLabels({QString()});
        break;
    }
    // Lists of caption and value pairs need no header; their first column already names the value.
    VTCellDetails->setHeaderHidden(m_mode == gdmTooleping || m_mode == gdmVahetus || m_mode == gdmSummad || m_mode == gdmNone);
    FitColumnsToCaptions(VTCellDetails->header());
}

// Lets the user pick the visible columns or sums in one dialog, as an alternative to the single
// check items. It needs the system options, as the choice is stored there; a cancelled dialog
// changes nothing.
void TFGrDetailsVTWnd::H_SelectVisibleItems()
{
    if (!SysSetup)
        return;
    const TGUIConstants& g = GUIConstants();
    if (m_mode == gdmPaevaItemid) {
        TColumnsVahetus v = SysSetup->GetDetTPaevItems();
        if (!SelectSetItems(v, TColumnsVahetus{}, g.ColumnVahetusCaptions, false))
            return;
        SysSetup->SetDetTPaevItems(v);
    } else if (m_mode == gdmSummad) {
        TLepinguSummaItms v = SysSetup->GetDetTLSumItems();
        // Items kept out of the dialog, so that a user without the right does not learn of the
        // extra pay sum.
        TLepinguSummaItms hidden{lsiNVH};
        if (!userMay(&ISystemUser::GetLisatasuNagemine))
            hidden.include(lsiLisatasuSum);
        if (!SelectSetItems(v, hidden, g.LepinguSummaItemCaptions, false))
            return;
        SysSetup->SetDetTLSumItems(v);
    } else {
        return;
    }
    // SetDetailMode rebuilds headers only for a different mode, so the way leads through gdmNone
    // and back. The current row survives: the first call remembers its index, and the second finds
    // an empty list and leaves it alone.
    const TGrDetailMode mode = m_mode;
    SetDetailMode(gdmNone);
    SetDetailMode(mode);
}

// Rebuilds all rows for the current mode, selects one and brings the lower panel into step. The
// wait cursor and the disabled painting are undone at the end, so a new early return in between
// would leave both in force.
void TFGrDetailsVTWnd::RefreshDataList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VTCellDetails->setUpdatesEnabled(false);
    {
        // Adding, hiding and selecting rows would otherwise call focusChanged many times on a
        // half-filled list.
        const QSignalBlocker block(VTCellDetails);
        VTCellDetails->clear();
        int rows = 0;
        switch (m_mode) {
        // The count must match the LepinguRead table, which fillRow indexes by row.
        case gdmTooleping: rows = CurrentTooleping() ? 20 : 0; break;
        case gdmPaevaItemid:
        case gdmToolepingud:
        case gdmKuupaevad:
            if (const Ref<IBOList> list = GetDetailsList())
                rows = list->GetCount();
            break;
        case gdmSummad: rows = CurrentTooleping() ? LepinguSummaCount : 0; break;
        // The first six shift columns are shown as rows. fillRow holds six matching values, so a
        // larger count would read past their end.
        case gdmVahetus: rows = 6; break;
        default: break;
        }
        const Ref<IBOList> list = GetDetailsList();
        for (int i = 0; i < rows; ++i) {
            // The row stays even when fillRow finds nothing to show, so that row numbers keep
            // matching list positions and ordinals.
            auto* row = new QTreeWidgetItem(VTCellDetails);
            // Set before fillRow, which reads the object back from the row.
            if (m_mode >= gdmPaevaItemid && m_mode <= gdmKuupaevad && list)
                row->setData(0, RefRole, QVariant::fromValue(static_cast<void*>(list->GetItem(i).get())));
            fillRow(row, i);
        }
        // The cast is needed because QTreeView makes sizeHintForColumn protected, while its base
        // class QAbstractItemView has it public.
        if (m_mode == gdmTooleping || m_mode == gdmVahetus) {
            // The captions keep their 90 pixels at least and are never cut ("Normtundide meetod").
            VTCellDetails->setColumnWidth(0, qMax(90, static_cast<QAbstractItemView*>(VTCellDetails)->sizeHintForColumn(0)));
        }
        // Rows 7 and 8 are ctkAlates and ctkKuni in LepinguRead, the dates of a single version of
        // the contract. They show only when a later version exists. Moving entries in that table
        // means changing these numbers too.
        if (m_mode == gdmTooleping && rows > 0) {
            const Ref<IBOTooleping> l = CurrentTooleping();
            const bool later = l && l->GetJargmineVersioon();
            VTCellDetails->topLevelItem(7)->setHidden(!later);
            VTCellDetails->topLevelItem(8)->setHidden(!later);
        }
        // Hidden rows keep their place, because fillRow, the menu and focusChanged all turn a row
        // index straight into a TLepinguSummaItem.
        if (m_mode == gdmSummad) {
            const TLepinguSummaItms visible = visibleSums();
            const bool nagemine = userMay(&ISystemUser::GetLisatasuNagemine);
            for (int i = 0; i < rows; ++i) {
                const auto item = static_cast<TLepinguSummaItem>(i);
                VTCellDetails->topLevelItem(i)->setHidden(!visible.contains(item) || item == lsiNVH ||
                                                          (item == lsiLisatasuSum && !nagemine));
            }
        }
        // Item modes start at the first row, since the rows belong to a different cell each time.
        // The fixed lists go back to the remembered row if it exists and is visible. With 12
        // remembered from the contract mode, the six-row shift mode finds it out of range and
        // takes its first visible row.
        QTreeWidgetItem* select = nullptr;
        if (!(m_mode >= gdmPaevaItemid && m_mode <= gdmKuupaevad) && m_lastIndex >= 0 && m_lastIndex < rows &&
            !VTCellDetails->topLevelItem(m_lastIndex)->isHidden())
            select = VTCellDetails->topLevelItem(m_lastIndex);
        for (int i = 0; !select && i < rows; ++i)
            if (!VTCellDetails->topLevelItem(i)->isHidden())
                select = VTCellDetails->topLevelItem(i);
        if (select) {
            VTCellDetails->setCurrentItem(select);
            // CurrentGrItem goes by the selection and not by the current row, so the row must be
            // selected as well.
            select->setSelected(true);
        }
    }
    VTCellDetails->setUpdatesEnabled(true);
    // The signals were blocked above, so the lower panel has to be told here. This also covers an
    // empty list, where no row becomes current.
    focusChanged();
    QApplication::restoreOverrideCursor();
}

// Writes the texts and colours of one row. When the object behind it is missing or not yet stored,
// with ID 0, it returns early; the contract and item rows then stay blank, while sums and shift
// rows keep their caption.
void TFGrDetailsVTWnd::fillRow(QTreeWidgetItem* row, int index)
{
    const TGUIConstants& g = GUIConstants();
    auto right = [row](int c) { row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter); };
    // Marks a cell with the colour of the shift's kind; a missing shift, kind or colour leaves the
    // background as it is.
    auto liigiVarv = [row](int c, IBOVahetus* v) {
        if (const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>()) {
            const QColor color = WinColorToQColor(liik->GetVarvus());
            if (color.isValid())
                row->setBackground(c, color);
        }
    };
    switch (m_mode) {
    case gdmTooleping: {
        const Ref<IBOTooleping> l = CurrentTooleping();
        if (!l || l->GetID() == 0)
            return;
        const TColumnTootajaKind kind = LepinguRead[index];
        // Three rows get captions of their own: the two version dates, and the norm when the
        // contract has a fixed monthly norm (nhlFixKuu) and the usual caption would not fit.
        QString caption = g.ColumnTootajaCaptions.value(kind);
        if (kind == ctkAlates)
            caption = g.TLDetailsCaptions.value(0);
        else if (kind == ctkKuni)
            caption = g.TLDetailsCaptions.value(1);
        else if (kind == ctkNormPH && l->GetNormHLiik() == nhlFixKuu)
            caption = g.TLDetailsCaptions.value(2);
        row->setText(0, caption);
        // The first month of the overtime period is kept as a number and shown by its name; the
        // other rows use the common contract texts.
        row->setText(1, kind == ctkYleHPerAlgKuu ? LongMonthName(l->GetYleHPerAlgKuu()) : GetTLColValue(l.get(), kind, timeFormat()));
        break;
    }
    case gdmPaevaItemid: {
        auto* item = supports<IBOGraafikuItm>(static_cast<IBOBase*>(row->data(0, RefRole).value<void*>()));
        const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
        if (!item || item->GetID() == 0 || !v)
            return;
        row->setText(0, v->GetName());
        row->setText(1, hhnn(v->GetAlgKell()));
        row->setText(2, hhnn(v->GetLopKell()));
        row->setText(3, MakeMinsToTimeStr(v->GetKestus()));
        row->setText(4, v->GetTahis());
        row->setText(5, v->GetLiik() ? v->GetLiik()->GetName() : QString());
        row->setText(6, MakeMinsToTimeStr(item->TooajaMinuteid()));
        const Ref<IBOTooleping> l = item->GetTooleping();
        // Columns 7 to 9 split the working time by the day, evening and night hours of the
        // contract's own calculation method. Without a method there are no such hours and the
        // cells stay blank.
        if (const Ref<IBOTooHMeetod> m = l ? l->GetTooHMeetod() : Ref<IBOTooHMeetod>()) {
            row->setText(7, FormatMinutes(item->TooaegVahemikus(m->GetPaevAlgKell(), m->GetPaevLopKell(), EmptyDate, EmptyDate)));
            row->setText(8, FormatMinutes(item->TooaegVahemikus(m->GetOhtuAlgKell(), m->GetOhtuLopKell(), EmptyDate, EmptyDate)));
            row->setText(9, FormatMinutes(item->TooaegVahemikus(m->GetOineAlgKell(), m->GetOineLopKell(), EmptyDate, EmptyDate)));
        }
        for (int c = 1; c < 10; ++c)
            right(c);
        liigiVarv(4, v.get());
        liigiVarv(5, v.get());
        break;
    }
    case gdmToolepingud: {
        auto* item = supports<IBOGraafikuItm>(static_cast<IBOBase*>(row->data(0, RefRole).value<void*>()));
        const Ref<IBOTooleping> l = item ? item->GetTooleping() : Ref<IBOTooleping>();
        if (!l)
            return;
        // Hidden columns are filled too, so a column switched on from the menu has its text
        // without a refresh.
        for (int c = 0; c < ColumnTootajaCount; ++c)
            row->setText(c, GetTLColValue(l.get(), static_cast<TColumnTootajaKind>(c), timeFormat()));
        right(ctkKoormus);
        break;
    }
    case gdmKuupaevad: {
        auto* item = supports<IBOGraafikuItm>(static_cast<IBOBase*>(row->data(0, RefRole).value<void*>()));
        if (!item)
            return;
        const TDateTime d = item->GetKuupaev();
        row->setText(0, FormDateText(QStringLiteral("d"), d));
        row->setText(1, FormDateText(QStringLiteral("dddd"), d));
        // Holiday names need the work calendar; without it the column stays empty.
        if (WorkTimeCalendar)
            row->setText(2, WorkTimeCalendar->RiigipyhaNimi(d));
        right(0);
        // Number and weekday take the colour of the date, if it has one.
        const QColor c = PaevaVarv(d);
        if (c.isValid())
            for (int col : {0, 1})
                row->setForeground(col, c);
        break;
    }
    case gdmSummad: {
        const auto item = static_cast<TLepinguSummaItem>(index);
        row->setText(0, g.LepinguSummaItemCaptions.value(index));
        right(1);
        const Ref<IBOTooleping> l = CurrentTooleping();
        // Year 0 means that no month has been set yet; then only the captions appear.
        const Ref<IKuuGraafikTooleping> kuu = l && m_aasta ? l->GetGraafik(m_aasta, m_kuu) : Ref<IKuuGraafikTooleping>();
        if (!kuu || item == lsiNVH)
            return;
        const TLepinguSumma s = GetLepinguKuuSumma(kuu.get(), item);
        QString text;
        // The number whose sign picks the text colour. It stays 0 for sums without such a colour,
        // and 0 leaves the default.
        qint64 deciding = 0;
        switch (item) {
        case lsiLisatasuSum:
            text = Currency::fromRaw(s.Vaartus).twoDecimalText();
            // Whole division drops the last digit of the raw amount: raw 9 becomes 0 and gets no
            // colour, while raw -25 becomes -2 and takes the negative one.
            deciding = s.Vaartus / 10;
            break;
        case lsiPlaanTooH:
            // Three outcomes: no planning status gives "puudub", a status with a value gives the
            // planned time, and a status without a value gives "kinnitatud".
            text = kuu->GetGraafikuPlaneeringuOlek() ? (s.Olemas ? FormatMinutes(static_cast<int>(s.Vaartus)) : KuuGraafikText(QStringLiteral("kinnitatud")))
                                                     : KuuGraafikText(QStringLiteral("puudub"));
            break;
        case lsiYleH:
            deciding = s.Vaartus;
            text = FormatMinutes(static_cast<int>(s.Vaartus));
            break;
        case lsiQYleH:
            // The colour follows the period's own totals and not the text beside it. Kokku decides
            // unless it is 0; with Kokku 0 and Puudu -120 the negative colour is used.
            if (const Ref<IPerYleHPOOSummad> per = kuu->GetPerYletunnid())
                deciding = per->GetKokku() != 0 ? per->GetKokku() : per->GetPuudu();
            text = s.Olemas ? FormatMinutes(static_cast<int>(s.Vaartus)) : QString();
            break;
        default: text = LepinguSummaTekst(s, timeFormat(), false); break;
        }
        row->setText(1, text);
        if (deciding != 0 && SysSetup) {
            const QColor c = WinColorToQColor(deciding < 0 ? SysSetup->GetNegNumColor() : SysSetup->GetPosNumColor());
            if (c.isValid())
                row->setForeground(1, c);
        }
        break;
    }
    case gdmVahetus: {
        row->setText(0, g.ColumnVahetusCaptions.value(index));
        const Ref<IBOVahetus> v = CurrentVahetus();
        if (!v || v->GetID() == 0)
            return;
        // In the order of the first six shift columns, which also supply the captions. Row 5 is
        // the shift's kind and takes its colour.
        const QString values[] = {v->GetName(), hhnn(v->GetAlgKell()), hhnn(v->GetLopKell()), MakeMinsToTimeStr(v->GetKestus()),
                                  v->GetTahis(), v->GetLiik() ? v->GetLiik()->GetName() : QString()};
        row->setText(1, values[index]);
        if (index == 5)
            liigiVarv(1, v.get());
        break;
    }
    default: break;
    }
}

// Decides which panel stands below the list: contract attributes, the panel of the current sum, or
// the item details. It runs for each change of the current row and after each refill, so it has to
// cope with having no row at all.
void TFGrDetailsVTWnd::focusChanged()
{
    // Done in all modes, so the item lists do not keep showing a row that is gone when the panel
    // is shown again later.
    ItmDetails->RefreshDetailLists();
    if (m_mode == gdmTooleping) {
        ItmDetails->hide();
        Tunnused->show();
        Tunnused->RefreshData();
    } else if (m_mode == gdmSummad) {
        TFGDSBaseWnd* panel = nullptr;
        if (const QTreeWidgetItem* cur = VTCellDetails->currentItem())
            panel = GetLepinguSummaItemWnd(static_cast<TLepinguSummaItem>(VTCellDetails->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(cur))));
        // The panel is hidden only when another takes its place; moving to a row with the same
        // panel does not make it flicker.
        if (m_shownSumma && m_shownSumma != panel)
            m_shownSumma->hide();
        if (panel) {
            ItmDetails->hide();
            Tunnused->hide();
            m_shownSumma = panel;
            panel->show();
            // The refresh is for a changed contract, which the panel cannot notice itself.
            // SetCurrentMonth then does nothing if the month is unchanged, and otherwise refreshes
            // a panel that was hidden while the month moved on.
            panel->RefreshData();
            panel->SetCurrentMonth(m_aasta, m_kuu);
        } else {
            // A sum without an explaining panel, such as lsiPlaanTooH, or a list without a current
            // row falls back to the item details.
            m_shownSumma = nullptr;
            Tunnused->hide();
            ItmDetails->show();
        }
    } else {
        if (m_shownSumma)
            m_shownSumma->hide();
        m_shownSumma = nullptr;
        Tunnused->hide();
        ItmDetails->show();
    }
    ItmDetails->RealignChildWnds();
}

// Creates a sum's panel when its row is first visited and keeps it in m_summaWnds for later
// visits. The cache goes by sum, so the three overtime period sums get separate panels of the same
// class. Sums without a panel give null and nothing is cached.
TFGDSBaseWnd* TFGrDetailsVTWnd::GetLepinguSummaItemWnd(TLepinguSummaItem item)
{
    if (item >= LepinguSummaCount)
        return nullptr;
    if (TFGDSBaseWnd* w = m_summaWnds[item])
        return w;
    TFGDSBaseWnd* w = nullptr;
    switch (item) {
    case lsiPaevaH: w = new TFGDSPaOhOoTooHWnd(nullptr, 0); break;
    case lsiOhtuH: w = new TFGDSPaOhOoTooHWnd(nullptr, 1); break;
    case lsiOoH: w = new TFGDSPaOhOoTooHWnd(nullptr, 2); break;
    case lsiTooH: w = new TFGDSTootunnidWnd(nullptr); break;
    case lsiNormH: w = new TFGDSNormHKalWnd(nullptr); break;
    case lsiYleH: w = new TFGDSYletunnidWnd(nullptr); break;
    case lsiQYleH:
    case lsiYHPSaldoBOM:
    case lsiYHPSaldoEOM: w = new TFGDSYleHPerWnd(nullptr); break;
    case lsiPyhaH: w = new TFGDSPyhadeHWnd(nullptr); break;
    case lsiTooP: w = new TFGDSToopaeviWnd(nullptr); break;
    case lsiHaigeP: w = new TFGDSHaigePWnd(nullptr); break;
    case lsiPuhkusP: w = new TFGDSPuhkusePWnd(nullptr); break;
    case lsiLisatasuSum: w = new TFGDSLisatasudWnd(nullptr); break;
    case lsiReziim: w = new TFGDSReziimWnd(nullptr); break;
    default: return nullptr;
    }
    w->setParent(PnlDetails, Qt::Widget);
    // Stays hidden until focusChanged shows it, so that it does not appear beside the panel now in
    // view.
    w->hide();
    PnlDetails->layout()->addWidget(w);
    QCoreApplication::processEvents();
    // The contract provider must be set before the month, because a new month makes the panel
    // refresh at once and it would find no contract.
    w->SetOnGetTooleping([this] { return Ref<IBOBase>(CurrentTooleping().get()); });
    w->SetCurrentMonth(m_aasta, m_kuu);
    m_summaWnds[item] = w;
    return w;
}

// Passes the month only to the panels that may be in view; the other cached sum panels get it from
// focusChanged when they are next shown. The rows of the list itself keep their values until
// RefreshDataList runs.
void TFGrDetailsVTWnd::SetCurrentMonth(quint16 aasta, quint16 kuu)
{
    TFBaseGrDetailsWnd::SetCurrentMonth(aasta, kuu);
    Tunnused->SetCurrentMonth(aasta, kuu);
    if (m_shownSumma)
        m_shownSumma->SetCurrentMonth(aasta, kuu);
}

// Only the three item modes store an object in their rows; in the others, or with nothing
// selected, there is no item. The actions rely on this to disable themselves or do nothing.
Ref<IBOGraafikuItm> TFGrDetailsVTWnd::CurrentGrItem() const
{
    if (m_mode < gdmPaevaItemid || m_mode > gdmKuupaevad)
        return {};
    const QList<QTreeWidgetItem*> sel = VTCellDetails->selectedItems();
    if (sel.isEmpty())
        return {};
    return Ref<IBOGraafikuItm>(supports<IBOGraafikuItm>(static_cast<IBOBase*>(sel.first()->data(0, RefRole).value<void*>())));
}

void TFGrDetailsVTWnd::AddLisatasu(IBOTooleping* leping, TDateTime kuupaev) { ItmDetails->AddLisatasu(leping, kuupaev); }

void TFGrDetailsVTWnd::AddTegevus(IBOGraafikuItm* item, IBOBase* projekt, IBOTegevus* tegevus)
{
    ItmDetails->AddTegevus(item, projekt, tegevus);
}

// The list takes the focus only when it can use it; otherwise the focus stays where it is.
void TFGrDetailsVTWnd::FocusDataList(bool list)
{
    if (list && VTCellDetails->isEnabled() && VTCellDetails->isVisible())
        VTCellDetails->setFocus();
    else if (!list)
        ItmDetails->setFocus();
}

// Both must agree: the user's general right to change the schedule and the host's check of this
// operation on this object. A null object asks about the type alone, as when adding.
bool TFGrDetailsVTWnd::userMayChange(quint8 operation, const QUuid& type, IBOBase* bo) const
{
    return userMay(&ISystemUser::GetGrMuutmine) && CanPerformOperationWithBO(operation, type, bo);
}

// Compares the ID of the shift's kind with the given ones. An item without a shift or kind matches
// none, so the actions that depend on it are disabled.
bool TFGrDetailsVTWnd::itemKindIn(std::initializer_list<int> kinds) const
{
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
    const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik && std::find(kinds.begin(), kinds.end(), static_cast<int>(liik->GetID())) != kinds.end();
}

namespace {
// A range test, so the modes whose rows carry schedule items must stay next to each other in the
// enum.
bool itemModes(TGrDetailMode m) { return m >= gdmPaevaItemid && m <= gdmKuupaevad; }
}  // namespace

void TFGrDetailsVTWnd::ActOpenTootajaKaartUpdate(QAction* a)
{
    a->setVisible(m_mode == gdmTooleping || m_mode == gdmToolepingud || m_mode == gdmSummad);
    // Uses the same lookup as the execute method, so the action is enabled exactly when a contract
    // can be found.
    a->setEnabled(static_cast<bool>(TryHardToGetTooleping()));
}

void TFGrDetailsVTWnd::ActOpenTootajaKaartExecute()
{
    const Ref<IBOTooleping> l = TryHardToGetTooleping();
    if (l && l->GetTooline())
        ShowToolineEditDlg(Ref<IBOBase>(l->GetTooline().get()));
}

void TFGrDetailsVTWnd::ActAddTegevusUpdate(QAction* a)
{
    // Visibility depends on the mode alone, while enabling also depends on the row and the rights.
    // The popup thus keeps its shape while the user moves between rows.
    a->setVisible(itemModes(m_mode));
    a->setEnabled(itemKindIn({1, 4, 7, 8, 10}) && userMayChange(opAdd, TegevuseTyyp, nullptr));
}

void TFGrDetailsVTWnd::ActAddTegevusExecute() { ItmDetails->AddTegevus(nullptr, nullptr, nullptr); }

void TFGrDetailsVTWnd::ActAddHilinemineUpdate(QAction* a)
{
    a->setVisible(itemModes(m_mode));
    // Lateness can be added to fewer shift kinds than an activity, but it needs the same
    // permission, as it is also asked for as adding an activity.
    a->setEnabled(itemKindIn({1, 7}) && userMayChange(opAdd, TegevuseTyyp, nullptr));
}

void TFGrDetailsVTWnd::ActAddHilinemineExecute()
{
    if (const Ref<IBOGraafikuItm> item = CurrentGrItem())
        AddHilinemine(item.get());
}

// Asks for the length in minutes, from 0 to 1440, a full day; 0 or less ends without a change.
// Then it records the lateness, saves the item and refreshes the contract's schedule.
void TFGrDetailsVTWnd::AddHilinemine(IBOGraafikuItm* item)
{
    const int minutid = AskKestus(KuuGraafikText(QStringLiteral("Hilinemise pikkus")), 0, 1440, false);
    if (minutid <= 0)
        return;
    // Holds the item through the calls below: the host's callback and the list refresh may drop
    // the other references to it.
    const Ref<IBOGraafikuItm> keep(item);
    runGuarded([&] {
        LisaHilinemine(item, static_cast<quint16>(minutid));
        item->Save();
        RefreshGrLeping(item->GetTooleping().get(), item->GetKuupaev());
    });
    // Runs whether or not the save went through, so the host and the list show the item's present
    // state.
    DoDataChanged(item);
    RefreshDataList();
}

void TFGrDetailsVTWnd::ActAddLisatasuUpdate(QAction* a)
{
    // Depends on the user's right alone and not on the mode, so an extra pay can also be added
    // where no item is selected.
    const bool maarab = userMay(&ISystemUser::GetLisatasuMaaramine);
    a->setVisible(maarab);
    a->setEnabled(maarab);
}

void TFGrDetailsVTWnd::ActAddLisatasuExecute() { ItmDetails->AddLisatasu(nullptr, EmptyDate); }

void TFGrDetailsVTWnd::ActConvertToTooluusUpdate(QAction* a)
{
    a->setVisible(itemModes(m_mode));
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    a->setEnabled(item && userMayChange(opChange, GrItmTyyp, item.get()));
}

void TFGrDetailsVTWnd::ActConvertToTooluusExecute()
{
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    if (!item)
        return;
    Ref<IBOGraafikuItm> uus;
    // The old item goes and the new one comes in one unit of work: a refused save keeps the old item.
    const bool ok = runGuarded([&] {
        uus = ConvertToTooluus(item.get());
        // Nothing to convert to: the guarded block ends without an error, so this case is told
        // apart from a failed save by the empty uus further down.
        if (!uus)
            return;
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        item->Delete();
        uus->Save();
        // Commit comes last, so an error in deleting or saving leaves the block before the work is
        // committed.
        work->commit();
    });
    if (!ok) {
        // The deletion may already have touched the object in memory, so it is read again before
        // the list shows it.
        item->Refresh();
        RefreshDataList();
        return;
    }
    if (!uus)
        return;
    // The contract's schedule is refreshed first, so that the host and the list already see the
    // new item. Selecting comes last, because the rebuild puts the selection on the first row.
    RefreshGrLeping(uus->GetTooleping().get(), uus->GetKuupaev());
    DoDataChanged(uus.get());
    RefreshDataList();
    selectItem(uus.get());
}

// Finds the row by ID and not by address, since a refilled list may hold another object for the
// same record. No match, or a null object, leaves the selection alone. Signals are not blocked, so
// the lower panel follows.
void TFGrDetailsVTWnd::selectItem(IBOBase* bo)
{
    for (int i = 0; bo && i < VTCellDetails->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = VTCellDetails->topLevelItem(i);
        auto* b = static_cast<IBOBase*>(row->data(0, RefRole).value<void*>());
        if (b && b->GetID() == bo->GetID()) {
            VTCellDetails->setCurrentItem(row);
            row->setSelected(true);
            return;
        }
    }
}

void TFGrDetailsVTWnd::ActCBCutGrItmUpdate(QAction* a)
{
    a->setVisible(itemModes(m_mode));
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    a->setEnabled(item && userMayChange(opDelete, GrItmTyyp, item.get()));
}

// Unlike ActDelItemExecute, this asks no question, as the shift can still be found on the
// clipboard.
void TFGrDetailsVTWnd::ActCBCutGrItmExecute()
{
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    if (!item)
        return;
    runGuarded([&] {
        // Copied before it is deleted: if copying throws, the deletion is not reached and the item
        // stays.
        PlaceGrItmToClipboard(item.get());
        item->Delete();
    });
    DoDataChanged(nullptr);
    RefreshDataList();
}

void TFGrDetailsVTWnd::ActCBCopyGrItmUpdate(QAction* a)
{
    a->setVisible(itemModes(m_mode));
    a->setEnabled(static_cast<bool>(CurrentGrItem()));
}

void TFGrDetailsVTWnd::ActCBCopyGrItmExecute()
{
    if (const Ref<IBOGraafikuItm> item = CurrentGrItem())
        runGuarded([&] { PlaceGrItmToClipboard(item.get()); });
}

void TFGrDetailsVTWnd::ActCBPasteGrItmUpdate(QAction* a)
{
    // Set on each update, so the action cannot come back through some other change of its state.
    a->setVisible(false);
    a->setEnabled(false);
}

void TFGrDetailsVTWnd::ActDelItemUpdate(QAction* a)
{
    a->setVisible(itemModes(m_mode));
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    a->setEnabled(item && userMayChange(opDelete, GrItmTyyp, item.get()));
}

// Builds the question with the worker, the shift and the date; the item must not be null, but it
// may lack a shift, which leaves the quotes empty.
QString KustutaVahetusKysimus(IBOGraafikuItm* item)
{
    const Ref<IBOVahetus> v = item->GetVahetus();
    // All three texts go into one arg call, so a percent sign with a digit in a name is not taken
    // for the next placeholder.
    return KuuGraafikText(QStringLiteral("Kas tõesti soovid töötajalt %1 kustutada vahetuse \"%2\" kuupäeval %3 ?"))
        .arg(TFBaseDataWnd::TooliseNimi(item->GetTooleping().get()), v ? v->Description() : QString(),
             FormDateText(QStringLiteral("dd mmm yyyy"), item->GetKuupaev()));
}

void TFGrDetailsVTWnd::ActDelItemExecute()
{
    const Ref<IBOGraafikuItm> item = CurrentGrItem();
    if (!item)
        return;
    if (!AskYesNo(KustutaVahetusKysimus(item.get()), this))
        return;
    runGuarded([&] { item->Delete(); });
    // The deleted item is no longer of use to the host, so no object is passed on. The list is
    // rebuilt even when the deletion failed, and then shows the item again.
    DoDataChanged(nullptr);
    RefreshDataList();
}

// Opens the shift's activities in a dialog and saves only when it is accepted.
void TFGrDetailsVTWnd::editItem(IBOGraafikuItm* item)
{
    const Ref<IBOGraafikuItm> keep(item);
    if (CollectDataDlg(Ref<IBOBase>(item), dataWndClass<TFVahetuseTegevusedWnd>(GrItmTyyp))) {
        runGuarded([&] {
            item->Save();
            RefreshGrLeping(item->GetTooleping().get(), item->GetKuupaev());
        });
        DoDataChanged(item);
        RefreshDataList();
    }
    // Runs after a cancelled dialog as well as after a save, so that edits which were not stored
    // do not linger in the object shown in the list.
    item->Refresh();
}

// Restores the height of the lower part and gives the list the rest. With parts of 320 and 280 the
// total is 600, and a saved height of 200 gives 400 and 200. A saved height above the total would
// make the list's share negative, so that is held at 0.
void TFGrDetailsVTWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseGrDetailsWnd::DoLoadFormSetup(ini, section);
    const int h = ini.ReadInteger(section, QStringLiteral("PnlDetailH"), PnlDetails->height());
    QList<int> sizes = HorSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Before the splitter has been laid out its sizes can add up to 0 and there is nothing to
    // divide; then the height is set on the panel itself.
    if (total > 0)
        HorSplitter->setSizes({qMax(0, total - h), h});
    else
        PnlDetails->resize(PnlDetails->width(), h);
}

void TFGrDetailsVTWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    // The details can be dragged down to one pixel, but at least 10 is saved, so the panel can
    // still be found and pulled open the next time.
    ini.WriteInteger(section, QStringLiteral("PnlDetailH"), qMax(10, PnlDetails->height()));
    TFBaseGrDetailsWnd::DoSaveFormSetup(ini, section);
}
