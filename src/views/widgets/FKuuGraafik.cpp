/*
 * Builds and drives a month's schedule window: three grid panes over one model and one selection,
 * a calendar for a single contract, and a details panel. Rows pass from one of two lazily made
 * data sources through a sorting and a grouping proxy into the panes; attach() chooses that chain
 * or the calendar's. The current kind's view setup holds the user's choices. SetupCurrentVaade
 * turns them into column bands, which applyPanes hides, orders and sizes per pane. Row numbers
 * must pass through sourceRow and proxyIndex, and m_building, m_applying and m_paigutusJargneb
 * hold back layout work that signals would start half-way.
 */
#include "views/widgets/FKuuGraafik.h"

#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysUser.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "domain/cEVDateServ.h"
#include "forms/filters/FDlgBuildMargistusFilter.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "opf/IniFile.h"
#include "forms/base/WexIcons.h"
#include "forms/widgets/PaevaVarvid.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/DateFormat.h"
#include "forms/base/FormEnv.h"
#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/cWEXQuerys.h"
#include "views/DataSourceTootaja.h"
#include "views/xcWEXDataSource.h"
#include "views/widgets/BandedHeaderView.h"
#include "views/widgets/FastTextDelegate.h"
#include "views/widgets/GridTreeView.h"
#include "views/widgets/GroupingProxyModel.h"
#include "views/widgets/KuuGraafikOps.h"
#include "views/widgets/KuuGraafikTexts.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <map>

namespace {

using Role = TxcWEXBaseDataSource::Role;

// Day columns start right after these, so in the contract view day d stands in column
// ContractColumns + d - 1; in the shift view ShiftColumns takes the same part.
constexpr int ContractColumns = ColumnTootajaCount;  // 22
constexpr int ShiftColumns = ColumnVahetusCount;     // 10
constexpr int DefaultDayWidth = 43;
constexpr int DefaultSumWidth = 47;
constexpr int DefaultContractWidth = 80;
// Fifteen entries, one per column from the left; contractDefault gives DefaultContractWidth to the
// columns after them.
const int DefaultContractWidths[] = {100, 65, 65, 50, 70, 80, 80, 80, 50, 55, 55, 30, 30, 30, 50};

// The hourglass and a held repaint of the grid's surfaces for the scope, undone also when an error passes. Qt
// paints from the event loop, which a scope's steps run only where a panel made on the way lets its layout
// settle: the hold keeps that from drawing a half-built grid. It holds the surfaces that draw the rows and
// captions alone; holding the whole page walked every widget of it twice and marked them all for a repaint.
class BusyScope {
public:
    // Each surface's own update state is remembered before it is turned off, because scopes nest:
    // SetPeaObjekt opens one and SetupCurrentVaade another inside it. The inner one then finds
    // false and puts false back, and drawing resumes only when the outermost scope ends.
    explicit BusyScope(std::vector<QWidget*> surfaces) : m_surfaces(std::move(surfaces))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (QWidget* w : m_surfaces) {
            m_updates.push_back(w->updatesEnabled());
            w->setUpdatesEnabled(false);
        }
    }
    // The surfaces are held as plain pointers, so none of them may be destroyed while a scope is
    // open.
    ~BusyScope()
    {
        for (size_t i = 0; i < m_surfaces.size(); ++i)
            m_surfaces[i]->setUpdatesEnabled(m_updates[i]);
        QApplication::restoreOverrideCursor();
    }
    // A copy would restore the surfaces a second time and take one override cursor too many off
    // the application's stack.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::vector<QWidget*> m_surfaces;
    std::vector<bool> m_updates;
};

// Prefers the register's name and falls back on the description, which is an empty text for a null
// object.
QString objektiNimi(IBOBase* bo)
{
    if (const Ref<IBORegister> r = supports<IBORegister>(bo))
        return r->GetName();
    return bo ? bo->Description() : QString();
}

// The noun and the dative word of each main object kind, for the empty grid, and the English noun.
struct TKindWords {
    const char* noun;
    const char* dative;
    const char* english;
};
// Indexed directly by TPeaObjektKind, so the rows must keep the order of that enum. The Estonian
// words hold letters beyond Latin-1's ASCII half and are read with fromUtf8; the English ones are
// plain.
const TKindWords KindWords[PeaObjektKindCount] = {
    {"allüksus", "allüksusele", "unit"},         {"projekt", "projektile", "project"},   {"brigaad", "brigaadile", "team"},
    {"tööleping", "töölepingule", "contract"}, {"jaoskond", "jaoskonnale", "department"}, {"filter", "filtrile", "filter"},
};

bool inEnglish()
{
    return FormUILanguage() == uilEnglish;
}

// Gives exactly count widths whatever the text holds: a missing or non-numeric part takes
// fallback(i), and a number is kept as it stands, zero included. "50,x,70" with a count of 4 gives
// 50, fallback(1), 70, fallback(3).
QList<int> readWidths(const QString& text, int count, const std::function<int(int)>& fallback)
{
    const QStringList parts = text.split(u',');
    QList<int> widths;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // ok stays false when the text has run out of parts, so that case goes to the fallback as
        // well.
        const int w = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
        widths << (ok ? w : fallback(i));
    }
    return widths;
}

// Puts a comma after each width, the last one too: 43 and 47 give "43,47,". The empty part this
// leaves at the end does no harm, as readWidths goes by its count and not by the number of parts.
template <size_t N>
QString writeWidths(const std::array<int, N>& widths)
{
    QString text;
    for (int w : widths)
        text += QString::number(w) + u',';
    return text;
}

// The listed width for the first columns, one common width for those beyond the list, so a column
// added at the end needs no entry here.
int contractDefault(int i)
{
    return i < int(std::size(DefaultContractWidths)) ? DefaultContractWidths[i] : DefaultContractWidth;
}


}  // namespace

// Cell looks the window decides on top of the data source's: markings, the sign colours of "Üle h", the
// left-aligned clock text of a night shift's end, the plan dates' day colours, the row indicator.
class TFKuuGraafikWnd::CellDelegate : public TFastTextDelegate {
public:
    CellDelegate(TFKuuGraafikWnd* window, QObject* parent) : TFastTextDelegate(parent), m_window(window) {}

protected:
    // Starts from the style that Qt fills in from the model and changes it step by step. The order
    // matters where steps touch the same thing: the row indicator comes last because it is put in
    // front of whatever text the earlier steps have left.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        TFKuuGraafikWnd* w = m_window;
        // The index belongs to the grouping proxy; the checks below need the source's row. An
        // index without one keeps the plain look.
        const int row = w->sourceRow(index);
        const int column = index.column();
        if (row < 0 || !w->m_current)
            return;
        const TPeaObjektKind kind = w->GetPeaObjekt();
        const TVaadeKind vaade = w->GetVaade();
        // An invalid colour means no marking matched; then the background that came from the model
        // stays.
        if (const QColor c = w->MarkedColour(row, column); c.isValid())
            option->backgroundBrush = c;
        // The sign colours apply to a single column of the sum band, found by its tag and not by
        // its number, since the number moves with the length of the month. Zero keeps the normal
        // text colour.
        if (kind != pokTooleping && vaade == vkVahetus && w->m_current->GetColumnBandKind(column) == cbkSummad
            && index.model()->headerData(column, Qt::Horizontal, int(Role::ColumnTag)).toInt() == cskYleH) {
            const int v = index.data(int(Role::Value)).toInt();
            if (v < 0)
                option->palette.setColor(QPalette::Text, w->m_numNeg);
            else if (v > 0)
                option->palette.setColor(QPalette::Text, w->m_numPos);
        }
        if (kind != pokTooleping && vaade == vkVahetus && w->GetCellText() == cckKellad
            && w->m_current->GetColumnBandKind(column) == cbkKuupaev) {
            // The prefix is tested for emptiness first: startsWith is true for an empty prefix,
            // and each day cell of the view would turn left-aligned.
            const QString prefix = CurrentSysUser ? sysSetup().GetVK_Prefix() : QString();
            if (!prefix.isEmpty() && option->text.startsWith(prefix))
                option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
        // The plan has one row per day, so the date is asked with column 0 whichever column is
        // drawn. Both EmptyDate and 0 stand for a row without a date and give an empty text.
        if (kind == pokTooleping && vaade == vkToolepinguPlaan && column == TDataSourceTootaja::KuupaevaVeerg) {
            const TDateTime d = w->m_dsTootaja->GetCellDate(row, 0);
            option->text = isEmptyDate(d) || d == 0 ? QString() : ShortDayName(dayOfWeek(d)) + u' ' + QString::number(toQDate(d).day());
            option->displayAlignment = Qt::AlignCenter;
            const QColor c = w->dayColour(d);
            if (c.isValid())
                option->palette.setColor(QPalette::Text, c);
        }
        // The parent is compared as well as the row, because row numbers start again in each
        // group: with the focus on row 0 of the second group, row 0 of the first must not get the
        // mark.
        if (w->m_rowIndicator && column == w->firstShownColumn() && index.row() == w->m_selection->currentIndex().row()
            && index.parent() == w->m_selection->currentIndex().parent())
            option->text = QStringLiteral("▸ ") + option->text;
    }

private:
    TFKuuGraafikWnd* m_window;
};

// The calendar cell: the date strip, the day's figures, the time bars and the items' times and names.
class TFKuuGraafikWnd::CalendarDelegate : public QStyledItemDelegate {
public:
    CalendarDelegate(TFKuuGraafikWnd* window, QObject* parent) : QStyledItemDelegate(parent), m_window(window) {}

    // The calendar's proxy is neither sorted nor grouped by this window, so the index's row and
    // column go to the data source as they are, without sourceRow.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_window->paintCalendarCell(p, option, index.row(), index.column());
    }
    // A nominal size: the calendar's columns and rows are in Fixed mode and get their real sizes
    // from GridGraafikResize and DoAdjustRowHeight.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {30, 60}; }

private:
    TFKuuGraafikWnd* m_window;
};

// --- construction

TFKuuGraafikWnd::TFKuuGraafikWnd(QWidget* host) : TFBaseChildWnd(host)
{
    setObjectName(QStringLiteral("FKuuGraafik"));
    // The width tables are filled before the first layout, as columnWidth reads them for each
    // column it sizes. A saved form setup replaces them later in DoLoadFormSetup.
    for (int i = 0; i < ContractColumns; ++i)
        m_tootajaW[i] = contractDefault(i);
    m_paevW.fill(DefaultDayWidth);
    m_summadW.fill(DefaultSumWidth);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SplitMainVert = new QSplitter(Qt::Horizontal, this);
    SplitMainVert->setObjectName(QStringLiteral("SplitMainVert"));
    SplitMainVert->setChildrenCollapsible(false);
    layout->addWidget(SplitMainVert);

    m_level = new QStackedWidget(SplitMainVert);
    m_level->setObjectName(QStringLiteral("GridGraafik"));
    // The stack's resize events reach GridGraafikResize through eventFilter; that is how the
    // calendar and the plan follow the window's width.
    m_level->installEventFilter(this);
    m_gridPage = new QWidget(m_level);
    auto* panes = new QHBoxLayout(m_gridPage);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(1);
    m_sort = new SortProxyModel(this);
    // Sorting compares the Value role and not the shown text, so the order does not depend on how
    // a figure is written.
    m_sort->setSortRole(int(Role::Value));
    m_group = new GroupingProxyModel(int(Role::Value), this);
    // Grouping sits on top of sorting, so the groups are formed over rows already sorted.
    // sourceRow and proxyIndex have to undo the two steps in this order.
    m_group->setSourceModel(m_sort);
    m_group->SetSumText([this](int column, const QVariant& sum) { return sumText(column, sum); });
    m_group->SetHeaderHook([this](int section, int role) { return headerHook(section, role); });
    // One selection model serves the three panes, so a cell focused in any of them is the current
    // cell of the whole grid and focusChanged is heard once.
    m_selection = new QItemSelectionModel(m_group, this);
    static const char* const paneNames[] = {"GraafikViewLeft", "GraafikView", "GraafikViewRight"};
    for (int p = 0; p < 3; ++p) {
        auto* pane = new GridTreeView(m_gridPage);
        pane->setObjectName(QLatin1String(paneNames[p]));
        pane->setModel(m_group);
        // Must follow setModel, which gives the view a fresh selection model of its own and would
        // throw the shared one out.
        pane->setSelectionModel(m_selection);
        pane->setItemDelegate(new CellDelegate(this, pane));
        pane->SetCaptionPane(p == paneLeft);
        pane->SetGroupCaption([this](const QModelIndex& g, bool expanded) { return GroupCaption(g.row(), expanded); });
        pane->SetFooterText([this](int column) { return FooterText(column); });
        // The bar is shown in all three panes even when it is not needed. If one pane alone had
        // it, its viewport would be lower than the others and the rows would fall out of line at
        // the end of the scroll range.
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        if (p != paneMiddle)
            pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panes->addWidget(pane, p == paneMiddle ? 1 : 0);
        m_panes[p] = pane;
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& pos) { showPopup(pane, pos); });
        connect(pane->Header(), &QWidget::customContextMenuRequested, this,
                [this, pane](const QPoint& pos) { showHeaderPopup(pane, pos); });
        // Keeps a width the user dragged or a best fit set. Widths set by the layout itself arrive
        // with m_applying raised and are passed over, and so is a section that the current band
        // plan does not know yet.
        connect(pane->Header(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (m_applying || logical >= int(m_colBand.size()))
                return;
            storeWidth(logical, size);
            resizeFixedPanes();
        });
    }
    // The panes scroll, expand and collapse together.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            if (a == b)
                continue;
            // Each pair is joined in both directions. This does not run in circles, because a
            // scroll bar set to the value it already has emits nothing.
            connect(m_panes[a]->verticalScrollBar(), &QScrollBar::valueChanged, m_panes[b]->verticalScrollBar(), &QScrollBar::setValue);
            connect(m_panes[a], &QTreeView::expanded, m_panes[b], &QTreeView::expand);
            connect(m_panes[a], &QTreeView::collapsed, m_panes[b], &QTreeView::collapse);
        }
    // A reset drops the cached footer sums in any case. The layout runs here only when no caller
    // is about to do it: attach raises m_building and SetCurrentDate raises m_paigutusJargneb, and
    // their callers lay the panes out themselves.
    connect(m_group, &QAbstractItemModel::modelReset, this, [this] {
        m_footerSummed.clear();
        if (!m_building && !m_paigutusJargneb)
            applyPanes();
        SetEmptyGridMsg();
    });
    // Changed figures may be wider than before, so the sum columns are fitted again, and the
    // footers are repainted because they are drawn from the cleared cache and not from the model's
    // cells.
    connect(m_group, &QAbstractItemModel::dataChanged, this, [this] {
        m_footerSummed.clear();
        if (!m_building && !m_applying)
            fitSumColumns();
        for (GridTreeView* pane : m_panes)
            pane->Footer()->update();
    });
    connect(m_selection, &QItemSelectionModel::currentChanged, this, &TFKuuGraafikWnd::focusChanged);
    m_level->addWidget(m_gridPage);

    m_toolineView = new QTableView(m_level);
    m_toolineView->setObjectName(QStringLiteral("ToolineView"));
    m_toolineModel = new GroupingProxyModel(int(Role::Value), this);
    m_toolineModel->SetHeaderHook([this](int section, int role) { return headerHook(section, role); });
    m_toolineView->setModel(m_toolineModel);
    m_toolineView->setItemDelegate(new CalendarDelegate(this, m_toolineView));
    m_toolineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_toolineView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_toolineView->verticalHeader()->hide();
    // The same floor of 10 that DoAdjustRowHeight uses; a larger minimum would stop the header
    // from taking the computed height when many weeks share a low window.
    m_toolineView->verticalHeader()->setMinimumSectionSize(10);
    m_toolineView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_toolineView->horizontalHeader()->setSectionsMovable(false);
    m_toolineView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_toolineView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toolineView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_toolineView->viewport()->installEventFilter(this);
    connect(m_toolineView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = m_toolineView->indexAt(pos);
        if (!i.isValid())
            return;
        if (QMenu* menu = CellPopupMenu(i.row(), i.column(), this))
            menu->popup(m_toolineView->viewport()->mapToGlobal(pos));
    });
    // setModel has created this selection model, so the connection can only be made after it.
    connect(m_toolineView->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFKuuGraafikWnd::focusChanged);
    // The height is computed from the event loop, once the view has taken in the reset. The reset
    // also comes when the source is taken away, which DoAdjustRowHeight notices by finding no
    // rows.
    connect(m_toolineModel, &QAbstractItemModel::modelReset, this, [this] {
        if (GetPeaObjekt() == pokTooleping)
            QTimer::singleShot(0, this, &TFKuuGraafikWnd::DoAdjustRowHeight);
    });
    m_level->addWidget(m_toolineView);

    PnlRightSide = new QWidget(SplitMainVert);
    PnlRightSide->setObjectName(QStringLiteral("PnlRightSide"));
    PnlRightSide->setMinimumWidth(100);
    auto* right = new QHBoxLayout(PnlRightSide);
    right->setContentsMargins(0, 0, 0, 0);
    SplitMainVert->setStretchFactor(0, 1);
    SplitMainVert->setStretchFactor(1, 0);
    // The details panel opens wide enough for its longest caption beside a figure of the month.
    int widestCaption = 0;
    for (const QString& c : GUIConstants().LepinguSummaItemCaptions)
        widestCaption = std::max(widestCaption, fontMetrics().horizontalAdvance(c));
    // With a caption of 200 pixels and a figure of 60 the panel gets 200 + 60 + 56 = 316; with 60
    // and 50 the sum is 166 and the minimum of 185 holds.
    const int detailsWidth = std::max(185, widestCaption + fontMetrics().horizontalAdvance(QStringLiteral("-1001:00")) + 56);
    SplitMainVert->setSizes({800, detailsWidth});

    // The group-by actions, each tagged with the column it groups by.
    const auto groupBy = [this](QAction*& action, const char* name, const QString& caption, int tag) {
        // Each action made here also joins m_groupBy, the list from which the group-by menu, the
        // enabling and the clearing of ticks are done. The order of the calls below is the order
        // in the menu.
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setData(tag);
        connect(action, &QAction::triggered, this, &TFKuuGraafikWnd::ActGroupByTootajaExecute);
        m_groupBy << action;
    };
    // A tag is handed to GroupByColumn as a column number. That works for both sets because the
    // contract columns and the shift columns each begin at column 0 of their own view.
    groupBy(ActGBTAmet, "ActGBTAmet", QStringLiteral("Amet"), ctkAmet);
    groupBy(ActGBTKoormus, "ActGBTKoormus", QStringLiteral("Koormus"), ctkKoormus);
    groupBy(ActGBTOsakond, "ActGBTOsakond", QStringLiteral("Jaoskond"), ctkOsakond);
    groupBy(ActGBTAllyksus, "ActGBTAllyksus", QStringLiteral("Allüksus"), ctkAllyksus);
    groupBy(ActGBTProjekt, "ActGBTProjekt", QStringLiteral("Projekt"), ctkProjekt);
    groupBy(ActGBVLiik, "ActGBVLiik", QStringLiteral("Vahetuse liik"), cvkLiik);
    groupBy(ActGBVKestus, "ActGBVKestus", QStringLiteral("Kestus"), cvkKestus);
    ActGBTTariif = new QAction(QStringLiteral("Tariif"), this);
    ActGBTTariif->setObjectName(QStringLiteral("ActGBTTariif"));
    ActGBTTariif->setVisible(false);

    // The six setups from the user's preferences, in the order the preferences keep them.
    for (TPeaObjektKind kind : {pokAllyksus, pokOsakond, pokProjekt, pokTeam, pokTooleping, pokFilter}) {
        // Without a logged-in user the setups start from their defaults, and the destructor then
        // stores nothing either.
        m_setups[kind] = CurrentSysUser ? LoadGrViewSetup(&sysSetup(), kind) : TGrViewSetup::Create(kind);
        m_setups[kind]->SetOnChange([this](IGraafikViewSetup* s) { H_OnViewSetupChanged(s); });
    }
    const QDate today = toQDate(FormToday());
    TViewState state = ViewSetupFromStr(CurrentSysUser ? sysSetup().GetCurrentView() : QString(), quint16(today.year()),
                                        quint16(today.month()));
    // The contract view has nothing to show without a contract, so a remembered state of that kind
    // falls back to the unit view. The year and the month read from the text are kept.
    if (state.kind == pokTooleping && !m_setups[pokTooleping]->GetTooleping())
        state.kind = pokAllyksus;
    // The grey for days outside a contract is kept in the window too, as the calendar paints its
    // own cells and takes the colour from here.
    m_tlEiKehti = MakeGridStyle(QColor(192, 192, 192));
    TxcWEXBaseDataSource::SetcxStyleTLEiKehti(m_tlEiKehti);
    applyUserLook();
    // From here on the month can be asked: GetAasta and GetKuu read it from m_current without a
    // check. Calls that need the month, such as the panel's SetCurrentMonth below, must stay after
    // this line.
    m_current = GetDataSource(state.aasta, state.kuu, state.kind);

    m_details = new TFGrDetailsVTWnd(PnlRightSide);
    right->addWidget(m_details);
    m_details->SetCurrentMonth(GetAasta(), GetKuu());
    // The panel gets functions and not values: it asks for the focused cell, contract, date or
    // shift at the moment it needs them, so nothing has to be pushed to it when the focus moves.
    m_details->OnGetCurrentCellList = [this] { return CurrentCellList(); };
    m_details->OnGetCurrentTooleping = [this] { return Ref<IBOBase>(CurrentTooleping().get()); };
    m_details->OnGetCurrentDate = [this] { return CurrentKuupaev(); };
    m_details->OnGetCurrentVahetus = [this] { return Ref<IBOBase>(CurrentVahetus().get()); };
    m_details->OnDataChanged = [this](IBOBase* bo) { H_OnDataChanged(bo); };
    // The panel's editing operations are allowed while the month is not locked and the focus is on
    // a column of a known band other than the plan. CurrentBand gives 0 when no column is focused,
    // which refuses too.
    m_details->SetOperationHandler([this](quint8, IBOBase*, const QUuid&, bool& allowed) {
        const int band = CurrentBand();
        allowed = !KuuLukus() && band != 0 && band != cbkPlaan;
    });
    m_details->SetDetailMode(gdmPaevaItemid);

    // The cell and contract operations: both popups, the item clipboard, keys and the export.
    TKuuGraafikOpsContext ops;
    ops.parent = this;
    // Asked anew at each use, because m_current changes to the other data source when the main
    // object kind is switched.
    ops.dataSource = [this] { return m_current; };
    ops.tooleping = [this] { return CurrentTooleping(); };
    ops.kuupaev = [this] { return CurrentKuupaev(); };
    ops.cellList = [this] { return CurrentCellList(); };
    ops.onPaevaLahter = [this] { return OnPaevaLahter(); };
    ops.refresh = [this](IBOTooleping* leping) { RefreshGraafikData(leping); };
    ops.details = [this] { return m_details; };
    ops.openTootajaKuu = [this](IBOTooleping*) { OpenTootajaKuuVaade(); };
    // The export reads the model that is on the screen, so the grid's sorting and grouping are
    // kept in it.
    ops.exportModel = [this]() -> const QAbstractItemModel* {
        return ShowsTooline() ? static_cast<const QAbstractItemModel*>(m_toolineModel) : m_group;
    };
    // The calendar gives each of its columns. The grid gives the shown ones in band order, which
    // differs from the column numbers in the dates view, where the shifts stand by kind.
    ops.exportColumns = [this] {
        QList<int> columns;
        if (ShowsTooline()) {
            for (int c = 0; c < m_toolineModel->columnCount(); ++c)
                columns << c;
            return columns;
        }
        for (const TGridBand& band : m_bands)
            for (int s : band.sections)
                if (ColumnShown(s))
                    columns << s;
        return columns;
    };
    m_ops = new TKuuGraafikOps(std::move(ops), this);
    // The popups reach the operations through these two functions. The destructor empties them
    // together with m_ops, since they use that pointer without a check.
    m_paevaOps = [this](TFKuuGraafikWnd&, QWidget*) { return m_ops->DayCellMenu(); };
    m_tlepOps = [this](TFKuuGraafikWnd&, QWidget*) { return m_ops->ContractMenu(); };
    // The menus are built when the day-cell popup next opens; a full rebuild reads the rows anew now, as
    // the settings or the lock it follows may change them.
    OnRebuildVahetusedMenu = [this](int liik) {
        m_ops->InvalidateMenus(liik >= 0);
        // RebuildVahetusedMenyy passes -1 and so has the rows read again as well;
        // RebuildVahetusedMenuitem passes a kind, and with 0 or more the rows are left alone.
        if (liik < 0) {
            RefreshGraafikData(nullptr);
            m_ops->SyncGrContexMenuLockedState();
        }
    };
    // The short-cuts work wherever the focus is in the grid or the calendar, not in the details panel.
    m_level->addActions(m_ops->ShortcutActions());
    for (QWidget* view : {static_cast<QAbstractItemView*>(m_panes[paneLeft]), static_cast<QAbstractItemView*>(m_panes[paneMiddle]),
                          static_cast<QAbstractItemView*>(m_panes[paneRight]), static_cast<QAbstractItemView*>(m_toolineView)}) {
        // The filter is on the views themselves, where the key presses arrive; eventFilter offers
        // them to the operations before the view's own key handling.
        view->installEventFilter(this);
        connect(static_cast<QAbstractItemView*>(view), &QAbstractItemView::doubleClicked, this, [this] { m_ops->CellDblClick(); });
    }

    // The cell menus read the registers and the month's shifts in use: they are built when the popup first opens.
    m_ops->InvalidateMenus();
    // The first layout comes last, when the panel, the operations and the handlers stand:
    // SetupCurrentVaade calls m_details directly, without a check.
    attach(m_current);
    SetupCurrentVaade();
    updateActions();
}

// True where the focused cell stands for one day's items: a calendar cell, a day column of the
// contract view, a schedule column of the plan. A missing focus gives band -1, which matches none
// of them. The operations take their answer from here.
bool TFKuuGraafikWnd::OnPaevaLahter() const
{
    if (ShowsTooline())
        return CurrentColumn() >= 0;
    const int band = CurrentColumn() < 0 ? -1 : CurrentBand();
    switch (GetVaade()) {
    case vkVahetus: return band == cbkKuupaev;
    case vkToolepinguPlaan: return band == cbkVahetus;
    default: return false;
    }
}

bool TFKuuGraafikWnd::SaveGraafik(const QString& fileName, int kind) { return m_ops->SaveGraafik(fileName, kind); }

TFKuuGraafikWnd::~TFKuuGraafikWnd()
{
    // The operations ask the window about its focus: they go first.
    delete m_ops;
    // Set to null at once: focusChanged, updateActions and eventFilter test the pointer, and they
    // may still be called while the rest is taken down.
    m_ops = nullptr;
    m_paevaOps = {};
    m_tlepOps = {};
    OnRebuildVahetusedMenu = {};
    // The state and the setups go back to the user's preferences, saved once.
    if (CurrentSysUser) {
        // An error must not leave a destructor, so a failed save of the application's kind ends
        // here.
        try {
            IBOSysUser& seaded = sysSetup();
            seaded.SetCurrentView(CurrentViewStr());
            for (const Ref<TGrViewSetup>& setup : m_setups)
                StoreGrViewSetup(&seaded, setup.get());
            seaded.Save();
        } catch (const EAppError&) {
            // A window that closes cannot ask: the state is only a convenience.
        }
    }
    // The setups are reference-counted and may be held elsewhere for longer than the window lives.
    // Their handlers capture this, so they are taken back.
    for (const Ref<TGrViewSetup>& setup : m_setups)
        setup->SetOnChange({});
    // The data sources are members and go before the proxies, which are child objects and go with
    // the base class. The proxies let go of them here, while both still exist.
    m_sort->setSourceModel(nullptr);
    m_toolineModel->setSourceModel(nullptr);
    m_margistused.clear();
}

// --- state string

QString TFKuuGraafikWnd::CurrentViewStr() const
{
    // Written as "1:kind,year,month", for example "1:3,2024,5"; ViewSetupFromStr reads the same
    // form back at the next start.
    return QStringLiteral("1:%1,%2,%3").arg(int(GetPeaObjekt())).arg(GetAasta()).arg(GetKuu());
}

TFKuuGraafikWnd::TViewState TFKuuGraafikWnd::ViewSetupFromStr(const QString& text, quint16 tanaAasta, quint16 tanaKuu)
{
    // Starts from the unit view and today's month, and replaces a part only when its entry is a
    // number in range. "1:3,2024,5" gives kind 3 and May 2024; "1:-1,2024,13" keeps the default
    // kind and month and takes only the year.
    TViewState state{pokAllyksus, tanaAasta, tanaKuu};
    const QString t = text.trimmed();
    if (t.size() <= 1 || !t.startsWith(u'1'))
        return state;
    // An entry that is no integer keeps its place: the others are still read where they stand.
    const QStringList parts = t.mid(2).split(u',');
    for (int i = 0; i < parts.size() && i < 3; ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        if (!ok)
            continue;
        // The kind later indexes m_setups and KindWords, so a number outside the enum must not get
        // through.
        if (i == 0 && v >= 0 && v < PeaObjektKindCount)
            state.kind = TPeaObjektKind(v);
        else if (i == 1 && v >= 2000 && v <= 2099)
            state.aasta = quint16(v);
        else if (i == 2 && v >= 1 && v <= 12)
            state.kuu = quint16(v);
    }
    return state;
}

// --- data sources

TxcWEXBaseDataSource* TFKuuGraafikWnd::GetDataSource(quint16 aasta, quint16 kuu, TPeaObjektKind kind)
{
    // One source serves the contract view and another the remaining kinds; each is made when first
    // asked for. The month and the kind given count only at that moment: an existing source is
    // returned with the month and setup it has, and the caller gives it the new setup.
    if (kind == pokTooleping) {
        if (!m_dsTootaja)
            m_dsTootaja = TxcWEXBaseDataSource::Create<TDataSourceTootaja>(aasta, kuu, m_setups[pokTooleping].get());
        return m_dsTootaja.get();
    }
    if (!m_dsVahetus)
        m_dsVahetus = TxcWEXBaseDataSource::Create<TDataSourceVahetus>(aasta, kuu, m_setups[kind].get());
    return m_dsVahetus.get();
}

void TFKuuGraafikWnd::attach(TxcWEXBaseDataSource* source)
{
    // The calendar is the contract kind in its vkVahetus view; the contract's plan goes through
    // the grid's chain. With a null source both chains are emptied and the grid page is shown.
    const bool tooline = source && source->GetPeaObjekt() == pokTooleping && source->GetViewSetup()->GetVaade() == vkVahetus;
    // Keeps the resets of the next two lines from laying out the panes and the focus changes from
    // switching the details. The flag is simply lowered at the end, not put back, so attach must
    // not be called where a caller still needs it raised; the callers run applyPanes afterwards.
    m_building = true;
    m_sort->setSourceModel(tooline ? nullptr : source);
    m_toolineModel->setSourceModel(tooline ? source : nullptr);
    m_building = false;
    m_level->setCurrentWidget(tooline ? static_cast<QWidget*>(m_toolineView) : m_gridPage);
}

IGraafikViewSetup* TFKuuGraafikWnd::CurrentSetup() const
{
    // The setup goes by the kind of the current source, so the kind, the view and the chosen
    // objects change together when m_current is replaced.
    return m_setups[GetPeaObjekt()].get();
}

TPeaObjektKind TFKuuGraafikWnd::GetPeaObjekt() const
{
    // The fallback lets early events, such as a resize during construction, ask for the kind
    // before there is a source.
    return m_current ? m_current->GetPeaObjekt() : pokAllyksus;
}

TVaadeKind TFKuuGraafikWnd::GetVaade() const
{
    return CurrentSetup()->GetVaade();
}

quint16 TFKuuGraafikWnd::GetAasta() const
{
    return m_current->GetAasta();
}

quint16 TFKuuGraafikWnd::GetKuu() const
{
    return m_current->GetKuu();
}

Ref<ICalcParameter> TFKuuGraafikWnd::GetCalcParams() const
{
    return m_current ? m_current->GetKuuCalcParameetrid() : Ref<ICalcParameter>();
}

bool TFKuuGraafikWnd::KuuLukus() const
{
    // A month without calculation parameters counts as not locked.
    const Ref<ICalcParameter> p = GetCalcParams();
    return p && p->GetLukus();
}

std::vector<QWidget*> TFKuuGraafikWnd::gridSurfaces() const
{
    std::vector<QWidget*> surfaces;
    for (GridTreeView* pane : m_panes)
        surfaces.insert(surfaces.end(), {pane->viewport(), pane->Header()->viewport(), pane->Footer()});
    surfaces.insert(surfaces.end(), {m_toolineView->viewport(), m_toolineView->horizontalHeader()->viewport()});
    return surfaces;
}

bool TFKuuGraafikWnd::ShowsTooline() const
{
    // The page on top is the one mark of which view is in use, and attach is where it is switched.
    // Methods that read the focus or the selection ask here first, as the calendar has its own
    // selection model.
    return m_level->currentWidget() == m_toolineView;
}

const std::vector<TGridBand>& TFKuuGraafikWnd::Bands() const
{
    return m_bands;
}

void TFKuuGraafikWnd::H_OnViewSetupChanged(IGraafikViewSetup* setup)
{
    // A change in the setup of another kind is passed over: that setup is handed to its source
    // when SetPeaObjekt switches to the kind.
    if (!m_current || setup->GetPeaObjekt() != GetPeaObjekt())
        return;
    BusyScope busy(gridSurfaces());
    const TVaadeKind enne = m_current->GetViewSetup()->GetVaade();
    m_current->SetViewSetup(m_current->GetAasta(), m_current->GetKuu(), setup);
    // The dates view's and the plan's columns come from the data.
    if (enne == vkKuupaev || enne == vkToolepinguPlaan)
        SetupCurrentVaade();
}

// --- the main window's calls

void TFKuuGraafikWnd::SetPeaObjekt(TPeaObjektKind kind)
{
    // Old widths are saved, the source and its setup are exchanged, the panes are emptied, the
    // bands are built for the new columns, and only then are the rows attached and laid out. In
    // any other order the panes would show new columns through old bands.
    BusyScope busy(gridSurfaces());
    // Must come before m_current changes, because storeWidth files the widths by the current kind,
    // view and bands.
    RememberCurrentViewSetup();
    TxcWEXBaseDataSource* source = GetDataSource(GetAasta(), GetKuu(), kind);
    m_current = source;
    // The source keeps its own month and takes the setup of the kind asked, since several kinds
    // share one source.
    source->SetViewSetup(source->GetAasta(), source->GetKuu(), m_setups[kind].get());
    attach(nullptr);
    SetupCurrentVaade();
    attach(source);
    // The call inside SetupCurrentVaade had no source attached and returned at once for the grid,
    // so the real layout is done here.
    applyPanes();
    m_details->SetCurrentMonth(GetAasta(), GetKuu());
    SetEmptyGridMsg();
    updateActions();
}

void TFKuuGraafikWnd::SetVaade(TVaadeKind vaade)
{
    if (vaade == GetVaade())
        return;
    BusyScope busy(gridSurfaces());
    RememberCurrentViewSetup();
    // The sum row survives a switch only into the contract rows of the unit kind; elsewhere the
    // user turns it on again.
    if (!(vaade == vkVahetus && GetPeaObjekt() == pokAllyksus))
        SetFooterVisible(false);
    // A grouping column is a plain column number, and the same number means something else in the
    // next view, so grouping is dropped before the columns change.
    GroupByColumn(-1);
    attach(nullptr);
    // Emptied before the setup changes, so the panel does not go on listing data for a cell of the
    // view being left.
    setDetailMode(gdmNone);
    CurrentSetup()->SetVaade(vaade);
    SetupCurrentVaade();
    attach(m_current);
    applyPanes();
    updateActions();
    // The first row becomes current without being selected, so the details and the short-cuts have
    // a cell to follow. The grouping was dropped above, so row 0 is a data row; with no shown
    // column, column 0 is taken.
    if (!ShowsTooline() && !m_selection->currentIndex().isValid() && m_group->rowCount() > 0) {
        const int column = firstShownColumn();
        m_selection->setCurrentIndex(m_group->index(0, std::max(column, 0)), QItemSelectionModel::NoUpdate);
    }
}

void TFKuuGraafikWnd::SetCurrentDate(quint16 aasta, quint16 kuu)
{
    {
        BusyScope busy(gridSurfaces());
        RememberCurrentViewSetup();
        // The month's columns are laid out once, after the rows: not also with the reset's old bands.
        m_paigutusJargneb = true;
        // When the new month cannot be loaded, the flag must come down again and the skipped
        // layout is made up for before the error goes on; otherwise later resets would leave the
        // panes without a layout.
        try {
            m_current->SetViewSetup(aasta, kuu, CurrentSetup());
        } catch (...) {
            m_paigutusJargneb = false;
            applyPanes();
            throw;
        }
        m_paigutusJargneb = false;
        // The details follow the cell focused after the layout: emptied first, they refresh no hidden panel
        // for the new month.
        setDetailMode(gdmNone);
        m_details->SetCurrentMonth(aasta, kuu);
        SetupCurrentVaade();
    }
    // After the scope, when the columns are laid out: putting a lost grouping back goes through
    // the action's own slot, which opens a scope of its own.
    regroup();
}

// The chosen objects live in the setup of the current kind, so after a switch of kind the same
// getter may answer with another object.
Ref<IBOAllyksus> TFKuuGraafikWnd::GetAllyksus() const { return CurrentSetup()->GetAllyksus(); }
Ref<IBOOsakond> TFKuuGraafikWnd::GetOsakond() const { return CurrentSetup()->GetOsakond(); }
Ref<IBOProjekt> TFKuuGraafikWnd::GetProjekt() const { return CurrentSetup()->GetProjekt(); }
Ref<IBOTeam> TFKuuGraafikWnd::GetTeam() const { return CurrentSetup()->GetTeam(); }
Ref<IBOAmet> TFKuuGraafikWnd::GetAmet() const { return CurrentSetup()->GetAmet(); }
Ref<IBOTooleping> TFKuuGraafikWnd::GetTooleping() const { return CurrentSetup()->GetTooleping(); }
Ref<IBOFilter> TFKuuGraafikWnd::GetFilter() const { return CurrentSetup()->GetFilter(); }

// Defines the seven setters below. The setup's change handler runs inside the inner block, under
// the busy scope; the empty-grid text is written after it, when the new object can be named.
#define WEX_KUU_SETTER(Name, Type)                                                                                      \
    void TFKuuGraafikWnd::Set##Name(Type* value)                                                                        \
    {                                                                                                                   \
        {                                                                                                               \
            BusyScope busy(gridSurfaces());                                                                             \
            CurrentSetup()->Set##Name(value);                                                                           \
        }                                                                                                               \
        SetEmptyGridMsg();                                                                                              \
    }
WEX_KUU_SETTER(Allyksus, IBOAllyksus)
WEX_KUU_SETTER(Osakond, IBOOsakond)
WEX_KUU_SETTER(Projekt, IBOProjekt)
WEX_KUU_SETTER(Team, IBOTeam)
WEX_KUU_SETTER(Amet, IBOAmet)
WEX_KUU_SETTER(Tooleping, IBOTooleping)
WEX_KUU_SETTER(Filter, IBOFilter)
#undef WEX_KUU_SETTER

void TFKuuGraafikWnd::SetFilterParameters(const TFilterItemInfoArray& values)
{
    // The values are the filter's alone; for another main object the call does nothing.
    if (GetPeaObjekt() != pokFilter)
        return;
    if (const Ref<IBOFilter> filter = CurrentSetup()->GetFilter())
        filter->SetUserParameters(values);
    // The values went into the filter object and no new filter was set in the setup, so the
    // sources are told directly to load again.
    if (m_dsTootaja)
        m_dsTootaja->ReloadData();
    if (m_dsVahetus)
        m_dsVahetus->ReloadData();
}

TCellTextKind TFKuuGraafikWnd::GetCellText() const
{
    return CurrentSetup()->GetCellText();
}

void TFKuuGraafikWnd::SetCellText(TCellTextKind kind)
{
    // The same kind is turned away here, so the grouping below is not dropped for nothing.
    if (kind == GetCellText())
        return;
    {
        BusyScope busy(gridSurfaces());
        // Texts cannot be summed.
        if (kind == cckDesc || kind == cckTahis || kind == cckLiik || kind == cckKellad)
            GroupByColumn(-1);
        CurrentSetup()->SetCellText(kind);
    }
    // Reads the new text kind: the group-by actions are enabled only for the kinds from cckVahH to
    // cckLisatasu.
    updateActions();
    for (GridTreeView* pane : m_panes)
        pane->viewport()->update();
}

void TFKuuGraafikWnd::SetFocusedWnd(int target)
{
    // 0 means the grid or the calendar, whichever is shown, 1 and 2 the two lists of the details
    // panel; another number does nothing.
    switch (target) {
    case 0: {
        QAbstractItemView* view = ShowsTooline() ? static_cast<QAbstractItemView*>(m_toolineView) : m_panes[paneMiddle];
        if (view->focusPolicy() != Qt::NoFocus)
            view->setFocus();
        // A view without a current cell gives the arrow keys no starting point, so the first row
        // is focused. An existing focus is left where it is.
        if (!view->currentIndex().isValid() && view->model() && view->model()->rowCount() > 0)
            view->setCurrentIndex(view->model()->index(0, std::max(0, ShowsTooline() ? 0 : firstShownColumn())));
        break;
    }
    case 1: m_details->FocusDataList(true); break;
    case 2: m_details->FocusDataList(false); break;
    default: break;
    }
}

void TFKuuGraafikWnd::ShowTooleping(IBOTooleping* leping)
{
    if (!leping)
        return;
    IGraafikViewSetup* setup = CurrentSetup();
    const TGrViewSetupChanged onChange = setup->GetOnChange();
    // The unit, the job and the month are about to change one after another. With the handler
    // silenced they do not each load the grid; SetCurrentDate below does it once.
    setup->SetOnChange({});
    // Puts the handler back when an error leaves the method early. On the normal way this happens
    // a second time after the line below, with the same handler, which changes nothing.
    struct Restore {
        IGraafikViewSetup* setup;
        TGrViewSetupChanged handler;
        ~Restore() { setup->SetOnChange(handler); }
    } restore{setup, onChange};
    quint16 aasta = GetAasta(), kuu = GetKuu();
    // A contract not in force in the shown month moves the window to a month where it is. Seen
    // from May 2024, one that ended on 31 March 2024 leads to March, and one that begins on 1
    // August 2024 leads to August.
    if (!leping->LepingKehtib(aasta, kuu)) {
        int y = 0, m = 0, d = 0;
        const TDateTime kuuAlgus = encodeDate(aasta, kuu, 1);
        const TDateTime kuni = leping->GetKuni();
        const bool lopuga = !isEmptyDate(kuni) && kuni != 0;
        // The end is chosen only for a contract that has one and that began no later than the
        // first of the shown month; otherwise the start is taken.
        decodeDate(lopuga && !(leping->GetAlates() > kuuAlgus) ? kuni : leping->GetAlates(), y, m, d);
        aasta = quint16(y);
        kuu = quint16(m);
    }
    // Only the unit and the department are moved to those of the contract; with the other kinds
    // the chosen object stays.
    if (GetPeaObjekt() == pokAllyksus)
        setup->SetAllyksus(leping->GetAllyksys().get());
    else if (GetPeaObjekt() == pokOsakond)
        setup->SetOsakond(leping->GetOsakond().get());
    // A chosen job that is not the contract's would keep its row out of the list, so the choice
    // follows the contract. With no job chosen nothing is narrowed and nothing needs to change.
    if (const Ref<IBOAmet> amet = setup->GetAmet(); amet && amet->GetID() != idOf(leping->GetAmet()))
        setup->SetAmet(leping->GetAmet().get());
    SetCurrentDate(aasta, kuu);
    setup->SetOnChange(onChange);
    // The contract's place in the source's list is its source row, and FocusCell translates that
    // into the sorted and grouped row. A contract missing from the list leaves the focus as it
    // was.
    if (m_dsVahetus && m_current == m_dsVahetus.get())
        if (const Ref<IBOList> lepingud = m_dsVahetus->GetToolepingud())
            for (int r = 0; r < lepingud->GetCount(); ++r)
                if (idOf(lepingud->itemAs<IBOTooleping>(r)) == leping->GetID()) {
                    FocusCell(r, std::max(0, firstShownColumn()));
                    break;
                }
}

void TFKuuGraafikWnd::RefreshGraafikData(IBOTooleping* leping)
{
    // Both sources are refreshed, the one out of sight too, so a later switch of the main object
    // does not bring back old figures. The panel follows after them.
    BusyScope busy(gridSurfaces());
    if (m_dsTootaja)
        m_dsTootaja->RefreshData(leping);
    if (m_dsVahetus)
        m_dsVahetus->RefreshData(leping);
    m_details->RefreshDataList();
    for (GridTreeView* pane : m_panes)
        pane->viewport()->update();
    m_toolineView->viewport()->update();
}

void TFKuuGraafikWnd::H_OnDataChanged(IBOBase* bo)
{
    // For a schedule item the refresh is narrowed to its contract, and the object behind
    // GetTooline is read again before the grid is. Any other object, or none, leads to a full
    // refresh.
    if (const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(bo)) {
        const Ref<IBOTooleping> leping = item->GetTooleping();
        if (leping && leping->GetTooline())
            leping->GetTooline()->Refresh();
        RefreshGraafikData(leping.get());
        return;
    }
    RefreshGraafikData(nullptr);
}

void TFKuuGraafikWnd::RefreshCfgInfo()
{
    applyUserLook();
    // The menus' rebuild reads the rows anew (once: they may show what the new settings change).
    if (OnRebuildVahetusedMenu)
        RebuildVahetusedMenyy();
    else
        RefreshGraafikData(nullptr);
}

void TFKuuGraafikWnd::applyUserLook()
{
    // With no user the font and the colours stay as they were initialised.
    if (CurrentSysUser) {
        IBOSysUser& seaded = sysSetup();
        TGraafikuFont& font = seaded.GetGraafikuFont();
        QFont f(font.name());
        // The floor keeps an unset or tiny stored size readable; Qt accepts only a point size
        // above zero.
        f.setPointSize(std::max(6, font.size()));
        m_level->setFont(f);
        // A stored value that gives no valid colour is replaced by the fallback, so the header and
        // number colours are valid after this.
        const auto colour = [](qint32 win, const QColor& fallback) {
            const QColor c = WinColorToQColor(win);
            return c.isValid() ? c : fallback;
        };
        m_hdrWeekend = colour(seaded.GetDayNVColor(), Qt::red);
        m_hdrPyha = colour(seaded.GetDayPyColor(), Qt::darkGreen);
        m_hdrPyhaEel = colour(seaded.GetDayPEColor(), Qt::blue);
        m_numNeg = colour(seaded.GetNegNumColor(), Qt::red);
        m_numPos = colour(seaded.GetPosNumColor(), Qt::darkBlue);
        // No fallback here, unlike above: without a valid colour the weekend cells get no style at
        // all.
        const QColor nv = WinColorToQColor(seaded.GetBkgNVColor());
        TxcWEXBaseDataSource::SetcxStyleNadalavahetus(nv.isValid() ? MakeGridStyle(nv) : TGridStyleRef());
    }
}

void TFKuuGraafikWnd::RebuildVahetusedMenyy()
{
    if (OnRebuildVahetusedMenu)
        OnRebuildVahetusedMenu(-1);
}

void TFKuuGraafikWnd::RebuildVahetusedMenuitem(int liik)
{
    if (OnRebuildVahetusedMenu)
        OnRebuildVahetusedMenu(liik);
}

Ref<IBOBase> TFKuuGraafikWnd::CurrentPeaobjectBO() const
{
    // Each case goes through get() because references to different interfaces do not convert
    // directly. A kind without a chosen object gives an empty reference.
    IGraafikViewSetup* s = CurrentSetup();
    switch (GetPeaObjekt()) {
    case pokAllyksus: return Ref<IBOBase>(s->GetAllyksus().get());
    case pokProjekt: return Ref<IBOBase>(s->GetProjekt().get());
    case pokTeam: return Ref<IBOBase>(s->GetTeam().get());
    case pokTooleping: return Ref<IBOBase>(s->GetTooleping().get());
    case pokOsakond: return Ref<IBOBase>(s->GetOsakond().get());
    case pokFilter: return Ref<IBOBase>(s->GetFilter().get());
    }
    return {};
}

QString TFKuuGraafikWnd::EmptyGridMsg() const
{
    return m_panes[paneMiddle]->EmptyText();
}

void TFKuuGraafikWnd::SetEmptyGridMsg()
{
    // The text is prepared whether or not the grid has rows. It asks for a choice while no object
    // is chosen, and otherwise names the month and the object for which nothing was found.
    QString text;
    const TPeaObjektKind kind = GetPeaObjekt();
    const bool english = inEnglish();
    const auto valige = [&] {
        return english ? QStringLiteral("Please choose a ") + QLatin1String(KindWords[kind].english)
                       : QStringLiteral("Palun vali ") + QString::fromUtf8(KindWords[kind].noun);
    };
    if (kind == pokTooleping) {
        const Ref<IBOTooleping> leping = GetTooleping();
        if (!leping || leping->GetID() == 0)
            text = valige();
    } else if (kind == pokFilter) {
        text = !GetFilter() ? valige()
               : english    ? QStringLiteral("No contract matches the filter's conditions")
                            : QStringLiteral("Filtri tingimustele ei vasta ühtegi töölepingut");
    } else {
        const Ref<IBOBase> objekt = CurrentPeaobjectBO();
        // In the last arg call of each branch several texts go in at once. Given one by one, an
        // object name that itself contains something like "%4" would be filled in by the next
        // call.
        if (objekt && objekt->GetID() != 0)
            text = english ? QStringLiteral("No schedule of %1 %2 for the %3 \"%4\"")
                                 .arg(LongMonthName(GetKuu()))
                                 .arg(GetAasta())
                                 .arg(QLatin1String(KindWords[kind].english), objektiNimi(objekt.get()))
                           : QStringLiteral("Puudub %1 %2 graafik %3 \"%4\"")
                                 .arg(GetAasta())
                                 .arg(LongMonthName(GetKuu()), QString::fromUtf8(KindWords[kind].dative), objektiNimi(objekt.get()));
        else
            text = valige();
    }
    for (GridTreeView* pane : m_panes)
        pane->SetEmptyText(QString());
    // Only the middle pane carries the text; the side panes are cleared, as they would repeat it
    // or cut it off.
    m_panes[paneMiddle]->SetEmptyText(text);
}

// --- layout

int TFKuuGraafikWnd::lastBandIndex() const
{
    return int(m_bands.size()) - 1;
}

void TFKuuGraafikWnd::SetupCurrentVaade()
{
    // Throws away the old band plan and builds the one for the current kind and view. It reads the
    // columns from the source and not from the proxies, so it also works while the panes are
    // detached, as SetPeaObjekt and SetVaade call it.
    BusyScope busy(gridSurfaces());
    m_building = true;
    // The panel is emptied first; the focused cell of the new layout decides later what it lists.
    setDetailMode(gdmNone);
    m_details->SetShowSwitshModeBtns(GetPeaObjekt() == pokTooleping);
    m_bands.clear();
    m_bandFix.clear();
    const TPeaObjektKind kind = GetPeaObjekt();
    const TVaadeKind vaade = GetVaade();
    const int columns = m_current->columnCount();
    // Each column starts without a band and as shown. The builders hide the columns that the setup
    // leaves out, and a column that ends without a band is hidden by applyPanes.
    m_colBand.assign(columns, -1);
    m_shown.assign(columns, true);
    if (kind == pokTooleping && vaade == vkVahetus) {
        // The calendar: seven day columns, Monday first, sized to the grid.
        m_building = false;
        attach(m_current);
        GridGraafikResize(m_level->width());
        setDetailMode(gdmPaevaItemid);
        SetEmptyGridMsg();
        return;
    }
    if (kind == pokTooleping) {
        buildPlanBands(m_bands);
    } else {
        switch (vaade) {
        case vkVahetus:
            buildContractBand(m_bands);
            buildDayBands(m_bands, ContractColumns);
            buildSumBand(m_bands);
            break;
        case vkTooline:
            buildShiftBand(m_bands);
            buildDayBands(m_bands, ShiftColumns);
            buildSumBand(m_bands);
            break;
        case vkKuupaev:
            buildContractBand(m_bands);
            buildDatesBands(m_bands);
            break;
        default: break;
        }
    }
    for (size_t b = 0; b < m_bands.size(); ++b)
        for (int s : m_bands[b].sections)
            if (s >= 0 && s < columns)
                m_colBand[s] = int(b);
    m_building = false;
    // Does the layout only when a source is attached to the grid's chain. A caller that detached
    // it attaches it again and calls applyPanes itself.
    applyPanes();
    if (kind == pokTooleping) {
        GridGraafikResize(m_level->width());
        // The plan's rows are days: the panel lists the focused day's items.
        setDetailMode(gdmPaevaItemid);
    }
    SetEmptyGridMsg();
}

void TFKuuGraafikWnd::buildContractBand(std::vector<TGridBand>& bands)
{
    TGridBand band{GUIText(gtTootaja), cbkTootaja, {}, {}};
    for (int c = 0; c < ContractColumns; ++c) {
        band.sections.push_back(c);
        m_shown[c] = CurrentSetup()->ColumnIsVisible(cbkTootaja, quint8(c));
    }
    bands.push_back(band);
    // m_bandFix runs parallel to the bands and names the pane: -1 is the left, 0 the scrolling
    // middle, 1 the right. A band pushed without its entry would shift the panes of those after
    // it.
    m_bandFix.push_back(-1);
}

void TFKuuGraafikWnd::buildShiftBand(std::vector<TGridBand>& bands)
{
    TGridBand band{QStringLiteral("Vahetus"), cbkVahetus, {}, {}};
    for (int c = 0; c < ShiftColumns; ++c) {
        band.sections.push_back(c);
        m_shown[c] = CurrentSetup()->ColumnIsVisible(cbkVahetus, quint8(c));
    }
    bands.push_back(band);
    m_bandFix.push_back(-1);
}

void TFKuuGraafikWnd::buildDayBands(std::vector<TGridBand>& bands, int firstColumn)
{
    // A band per week: the first from day 1, every other from a Monday; named by its ISO week.
    const int paevi = m_current->GetPaevi();
    for (int paev = 1; paev <= paevi; ++paev) {
        const QDate d(GetAasta(), GetKuu(), paev);
        // In a 31-day month that begins on a Wednesday the bands start on the days 1, 6, 13, 20
        // and 27. A first week of January may carry the last number of the year before: 1 January
        // 2021 is in week 53.
        if (paev == 1 || d.dayOfWeek() == Qt::Monday) {
            bands.push_back(TGridBand{QString::number(d.weekNumber()) + GUIText(gtNadal), cbkKuupaev, {}, {}});
            m_bandFix.push_back(0);
        }
        bands.back().sections.push_back(firstColumn + paev - 1);
    }
}

void TFKuuGraafikWnd::buildSumBand(std::vector<TGridBand>& bands)
{
    // The sums follow the last day, so their column numbers differ between months of 30 and 31
    // days.
    const int first = (GetVaade() == vkVahetus ? ContractColumns : ShiftColumns) + m_current->GetPaevi();
    TGridBand band{GUIText(gtKokku), cbkSummad, {}, {}};
    if (GetVaade() == vkVahetus) {
        // The contract view has one column per kind of sum, each shown or hidden by the setup; the
        // shift view has a single sum column that stays shown.
        for (int k = 0; k < ColumnSummadCount; ++k) {
            band.sections.push_back(first + k);
            m_shown[first + k] = CurrentSetup()->ColumnIsVisible(cbkSummad, quint8(k));
        }
    } else {
        band.sections.push_back(first);
    }
    bands.push_back(band);
    // A fixed sum band stands in the right pane and stays in sight while the days scroll;
    // otherwise it scrolls in the middle as their last band.
    m_bandFix.push_back(m_sumBandFixed ? 1 : 0);
}

void TFKuuGraafikWnd::buildDatesBands(std::vector<TGridBand>& bands)
{
    // A band per shift kind in use, the kinds by name taken from the last; its shifts in the list's order.
    const Ref<IBOList> vahetused = m_dsVahetus->GetVahetused();
    const Ref<IBOList> liigid = EnsureWEXQuerys().GetVahetusteLiigid();
    for (int l = (liigid ? liigid->GetCount() : 0) - 1; l >= 0; --l) {
        const TBOID liikID = idOf(liigid->itemAs<IBOBase>(l));
        TGridBand band{objektiNimi(liigid->itemAs<IBOBase>(l).get()), cbkVahetus, {}, {}};
        for (int v = 0; v < (vahetused ? vahetused->GetCount() : 0); ++v) {
            const Ref<IBOVahetus> vahetus = vahetused->itemAs<IBOVahetus>(v);
            // The column number comes from the shift's place in the whole list and not from its
            // place in the band. With kinds A, B, A, B and B last by name, band B comes first with
            // the shifts 1 and 3, then A with 0 and 2; applyPanes moves the sections accordingly.
            // A shift whose kind is not listed gets no band and is not shown.
            if (vahetus && idOf(vahetus->GetLiik()) == liikID)
                band.sections.push_back(ContractColumns + v);
        }
        if (!band.sections.empty()) {
            bands.push_back(band);
            m_bandFix.push_back(0);
        }
    }
}

void TFKuuGraafikWnd::buildPlanBands(std::vector<TGridBand>& bands)
{
    TGridBand plaan{GUIText(gtPlaneering), cbkPlaan, {}, {}};
    TGridBand kuupaev{QString(), cbkKuupaev, {TDataSourceTootaja::KuupaevaVeerg}, {}};
    TGridBand graafik{QStringLiteral("Graafik"), cbkVahetus, {}, {}};
    for (int c = 0; c < ShiftColumns; ++c) {
        plaan.sections.push_back(TDataSourceTootaja::PlaaniVeerud + c);
        graafik.sections.push_back(TDataSourceTootaja::GraafikuVeerud + c);
    }
    // The plan and the schedule halves read the same setting for each shift column, so a column is
    // chosen for both at once. The date column is left out and stays shown.
    for (int c = 0; c < m_current->columnCount(); ++c)
        if (c != TDataSourceTootaja::KuupaevaVeerg)
            m_shown[c] = CurrentSetup()->ColumnIsVisible(cbkVahetus, quint8(m_dsTootaja->GetColumnVahetus(c)));
    // The plan shows while the month's plan is confirmed.
    bool kinnitatud = false;
    if (const Ref<IBOTooleping> leping = GetTooleping(); leping && leping->GetID() != 0)
        kinnitatud = leping->GetGraafik(GetAasta(), GetKuu())->GetGraafikuPlaneeringuOlek();
    // Comes after the setup's choice on purpose: an unconfirmed plan hides its columns even when
    // the user has them chosen.
    if (!kinnitatud)
        for (int s : plaan.sections)
            m_shown[s] = false;
    bands.push_back(plaan);
    bands.push_back(kuupaev);
    bands.push_back(graafik);
    // Nothing of the plan stands still: its three bands go into the middle pane.
    m_bandFix.insert(m_bandFix.end(), {0, 0, 0});
}

bool TFKuuGraafikWnd::ColumnShown(int column) const
{
    // A number outside the current plan counts as hidden, which covers the moment when the model
    // already has a new count of columns.
    return column >= 0 && column < int(m_shown.size()) && m_shown[column];
}

int TFKuuGraafikWnd::firstShownColumn() const
{
    // First in the order of the bands, which is the order on the screen and need not be the lowest
    // column number.
    for (const TGridBand& band : m_bands)
        for (int s : band.sections)
            if (ColumnShown(s))
                return s;
    return -1;
}

// The proxies keep the source's columns: asked of the source, the tag skips their two calls per column.
int TFKuuGraafikWnd::columnTag(int column) const
{
    const QAbstractItemModel* source = m_sort->sourceModel();
    return source ? source->headerData(column, Qt::Horizontal, int(Role::ColumnTag)).toInt() : 0;
}

int TFKuuGraafikWnd::columnWidth(int column) const
{
    // 80 for a column without a band, for instance when the model has grown before the bands are
    // built anew.
    const int band = column < int(m_colBand.size()) ? m_colBand[column] : -1;
    if (band < 0)
        return 80;
    // The tag tells which day or sum a column stands for: day 1 has tag 1 and its width in
    // m_paevW[0].
    const int tag = columnTag(column);
    const TPeaObjektKind kind = GetPeaObjekt();
    if (kind == pokTooleping) {
        if (column == TDataSourceTootaja::KuupaevaVeerg)
            return 58;
        return ColumnVahetusWidth(TColumnVahetusKind(m_dsTootaja->GetColumnVahetus(column)));
    }
    switch (m_bands[band].tag) {
    case cbkTootaja: return m_tootajaW[column];
    case cbkKuupaev: return tag >= 1 && tag <= 31 ? m_paevW[tag - 1] : DefaultDayWidth;
    // A reload to a month of another length resets the model before the bands are built anew: a column's
    // tag may then be another band's.
    case cbkSummad: return GetVaade() == vkVahetus && tag >= 0 && tag < ColumnSummadCount ? m_summadW[tag] : DefaultSumWidth;
    case cbkVahetus: return GetVaade() == vkKuupaev ? 80 : ColumnVahetusWidth(TColumnVahetusKind(column));
    default: return 80;
    }
}

void TFKuuGraafikWnd::storeWidth(int column, int width)
{
    // The plan's and the calendar's widths are computed from the window's width, so there is
    // nothing of the user's to keep.
    if (GetPeaObjekt() == pokTooleping || column < 0 || column >= int(m_colBand.size()) || m_colBand[column] < 0)
        return;
    // Day and sum widths are filed by tag and not by column number. The first sum stands one
    // column further in a month of 31 days than in one of 30, and it still finds its own width.
    const int tag = columnTag(column);
    switch (m_bands[m_colBand[column]].tag) {
    case cbkTootaja:
        if (column < ContractColumns)
            m_tootajaW[column] = width;
        break;
    case cbkKuupaev:
        if (tag >= 1 && tag <= 31)
            m_paevW[tag - 1] = width;
        break;
    case cbkSummad:
        if (GetVaade() == vkVahetus && tag >= 0 && tag < ColumnSummadCount)
            m_summadW[tag] = width;
        break;
    default: break;
    }
}

void TFKuuGraafikWnd::applyPanes()
{
    // There is nothing to lay out while the calendar is shown or the grid is detached. Callers may
    // thus call this at any stage.
    if (ShowsTooline() || m_sort->sourceModel() == nullptr)
        return;
    // Raised for the whole pass, so that the width signals neither store the computed widths nor
    // resize the side panes for each single column.
    m_applying = true;
    const int columns = m_group->columnCount();
    for (int p = 0; p < 3; ++p) {
        GridTreeView* pane = m_panes[p];
        QHeaderView* header = pane->header();
        pane->Header()->SetBands(m_bands);
        for (size_t b = 0; b < m_bands.size(); ++b)
            if (b < m_bandFix.size())
                m_bands[b].text = QColor();
        // Sections follow the bands' order (the dates view's shifts go by kind).
        // A month switch keeps the sections in place: a section moved onto itself would only be repainted.
        int visual = 0;
        for (const TGridBand& band : m_bands)
            for (int s : band.sections) {
                // The visual place is looked up each time, because each move shifts the sections
                // between the old and the new place. A section the model does not have yields -1
                // and takes no place.
                const int at = s < columns ? header->visualIndex(s) : -1;
                if (at < 0)
                    continue;
                if (const int to = std::min(visual, columns - 1); at != to)
                    header->moveSection(at, to);
                ++visual;
            }
        const int fix = p == paneLeft ? -1 : p == paneMiddle ? 0 : 1;
        for (int c = 0; c < columns; ++c) {
            const int band = c < int(m_colBand.size()) ? m_colBand[c] : -1;
            // The panes hold the same columns and each hides what is not its own: a column shows
            // in the pane whose number matches its band's entry, and only if it has a band and is
            // chosen.
            const bool mine = band >= 0 && m_bandFix[band] == fix && ColumnShown(c);
            pane->setColumnHidden(c, !mine);
            if (!mine)
                continue;
            if (const int width = columnWidth(c); pane->columnWidth(c) != width)
                pane->setColumnWidth(c, width);
        }
        // The expanding arrows and the indent belong to the left pane alone and only while rows
        // are grouped; in the other panes they would push the figures aside.
        pane->setRootIsDecorated(p == paneLeft && m_group->GroupColumn() >= 0);
        pane->setIndentation(p == paneLeft && m_group->GroupColumn() >= 0 ? 14 : 0);
        pane->SetFooterVisible(m_footer);
    }
    // Lowered before the fitting, which raises and lowers the flag itself.
    m_applying = false;
    fitSumColumns();
    // The sort mark is put in the pane that shows the sorted column; the next loop switches it off
    // in the others.
    if (const int sort = m_sortColumn; sort >= 0)
        for (GridTreeView* pane : m_panes)
            if (!pane->isColumnHidden(sort))
                pane->header()->setSortIndicator(sort, m_sortOrder);
    for (GridTreeView* pane : m_panes)
        pane->header()->setSortIndicatorShown(m_sortColumn >= 0 && !pane->isColumnHidden(m_sortColumn));
    // The plan's columns are stretched to the window after the common widths are set, or this pass
    // would undo the stretching.
    if (GetPeaObjekt() == pokTooleping)
        GridGraafikResize(m_level->width());
}

void TFKuuGraafikWnd::fitSumColumns()
{
    // A column narrower than its footer or group sum would show that sum elided: it gets the room of its
    // widest sum (a column the user made wider stays so).
    const int groups = m_group->GroupCount();
    if ((m_footer || groups > 0) && !ShowsTooline() && m_sort->sourceModel()) {
        // The widening happens with the signals ignored, so it is not filed through storeWidth as
        // if the user had dragged the column.
        m_applying = true;
        for (int c = 0; c < int(m_colBand.size()) && c < m_group->columnCount(); ++c) {
            // Band 0 holds no sums, and -1 means no band; neither needs room for a figure.
            if (m_colBand[c] <= 0)
                continue;
            for (GridTreeView* pane : m_panes) {
                if (pane->isColumnHidden(c))
                    continue;
                // Takes the widest of the footer's sum and each group's: with 40 for the footer
                // and 52 for a group, a column of 47 grows to 52 and one of 60 stays.
                int needed = m_footer ? pane->SumTextWidth(FooterText(c)) : 0;
                for (int g = 0; g < groups; ++g)
                    needed = std::max(needed, pane->SumTextWidth(GroupSumText(g, c)));
                if (pane->columnWidth(c) < needed)
                    pane->setColumnWidth(c, needed);
            }
        }
        m_applying = false;
    }
    resizeFixedPanes();
}

void TFKuuGraafikWnd::resizeFixedPanes()
{
    // The side panes are made exactly as wide as their shown columns plus the frame on both sides,
    // and hidden when they have none. The middle pane gets the rest from the layout.
    for (TPane p : {paneLeft, paneRight}) {
        GridTreeView* pane = m_panes[p];
        const int w = pane->ColumnsWidth();
        pane->setVisible(w > 0);
        pane->setFixedWidth(w + 2 * pane->frameWidth());
    }
    // Applied at once, so code that follows measures the panes at their new sizes.
    m_gridPage->layout()->activate();
}

// Must run before the bands or the current kind change, as the widths on the screen are filed by
// them.
void TFKuuGraafikWnd::RememberCurrentViewSetup()
{
    if (GetPeaObjekt() == pokTooleping || ShowsTooline())
        return;
    // A laid-out column shows in one pane; before the first layout, in all three alike: the rightmost counts.
    const int columns = std::min(int(m_colBand.size()), m_group->columnCount());
    for (int c = 0; c < columns; ++c)
        for (int p = paneRight; p >= paneLeft; --p)
            if (!m_panes[p]->isColumnHidden(c)) {
                storeWidth(c, m_panes[p]->columnWidth(c));
                break;
            }
}

// --- widths in the form setup

void TFKuuGraafikWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseChildWnd::DoLoadFormSetup(ini, section);
    const int prs = ini.ReadInteger(section, QStringLiteral("PRSWidth"), PnlRightSide->width());
    const int total = SplitMainVert->width();
    // A panel as wide as the splitter or wider would leave nothing, or a negative size, for the
    // grid, so such a value is not applied.
    if (total > prs)
        SplitMainVert->setSizes({total - prs, prs});
    // One saved width goes to each day column.
    m_paevW.fill(ini.ReadInteger(section, QStringLiteral("DateCW"), DefaultDayWidth));
    const QList<int> sums = readWidths(ini.ReadString(section, QStringLiteral("TLSumCW"), QString()), ColumnSummadCount,
                                       [](int) { return DefaultSumWidth; });
    for (int i = 0; i < ColumnSummadCount; ++i)
        m_summadW[i] = sums[i];
    const QString nim = ini.ReadString(section, QStringLiteral("TLNimCW"), QString());
    // A missing entry takes the separate default of each column. An entry that is merely too
    // short, as after a column was added, fills up with the common width.
    const QList<int> contract = readWidths(nim, ContractColumns, nim.isEmpty() ? contractDefault : [](int) { return DefaultContractWidth; });
    for (int i = 0; i < ContractColumns; ++i)
        m_tootajaW[i] = contract[i];
    // Before the first layout there are no bands, and the loaded widths are picked up when they
    // are built.
    if (!m_bands.empty())
        applyPanes();
}

void TFKuuGraafikWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseChildWnd::DoSaveFormSetup(ini, section);
    ini.WriteInteger(section, QStringLiteral("PRSWidth"), PnlRightSide->width());
    RememberCurrentViewSetup();
    // The first day's width stands for the rest: with day 1 at 60 and day 2 at 43, both are 60
    // after the next loading.
    ini.WriteInteger(section, QStringLiteral("DateCW"), m_paevW[0]);
    ini.WriteString(section, QStringLiteral("TLSumCW"), writeWidths(m_summadW));
    ini.WriteString(section, QStringLiteral("TLNimCW"), writeWidths(m_tootajaW));
}

void TFKuuGraafikWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseChildWnd::DoSetFormLanguage(language);
    // The empty grid's text and the footer's count are the window's own, in the language asked.
    if (m_current)
        SetEmptyGridMsg();
    for (GridTreeView* pane : m_panes)
        if (pane)
            pane->Footer()->update();
    // For language 0 the actions keep the captions they have.
    if (language == 0)
        return;
    const TGUIConstants& c = GUIConstants();
    ActGBTAmet->setText(c.ColumnTootajaCaptions.value(ctkAmet));
    ActGBTKoormus->setText(c.ColumnTootajaCaptions.value(ctkKoormus));
    ActGBTTariif->setText(c.ColumnTootajaCaptions.value(ctkTariif));
    ActGBTAllyksus->setText(c.ColumnTootajaCaptions.value(ctkAllyksus));
    ActGBTOsakond->setText(c.ColumnTootajaCaptions.value(ctkOsakond));
    ActGBTProjekt->setText(c.ColumnTootajaCaptions.value(ctkProjekt));
    ActGBVKestus->setText(c.ColumnVahetusCaptions.value(cvkKestus));
    if (language == 1)
        ActGBVLiik->setText(QStringLiteral("Shift type"));
}

// --- focus, current objects

int TFKuuGraafikWnd::sourceRow(const QModelIndex& index) const
{
    // Goes back through both proxies: from the grouped row to the sorted one, then to the
    // source's. An index without a source row, such as none at all, gives -1, and callers use that
    // to leave.
    const int sorted = m_group->SourceRow(index);
    if (sorted < 0)
        return -1;
    return m_sort->mapToSource(m_sort->index(sorted, 0)).row();
}

QModelIndex TFKuuGraafikWnd::proxyIndex(int row, int column) const
{
    // The opposite way of sourceRow, from a source row to the grid's index. It is invalid when no
    // source is attached or the row is not there.
    const QModelIndex sorted = m_sort->mapFromSource(m_sort->sourceModel() ? m_sort->sourceModel()->index(row, column) : QModelIndex());
    return sorted.isValid() ? m_group->FromSourceRow(sorted.row(), column) : QModelIndex();
}

int TFKuuGraafikWnd::CurrentRow() const
{
    // The calendar's rows are the source's own, so no translation is needed. Without a focus both
    // ways give -1.
    if (ShowsTooline())
        return m_toolineView->currentIndex().row();
    return sourceRow(m_selection->currentIndex());
}

int TFKuuGraafikWnd::CurrentColumn() const
{
    const QModelIndex i = ShowsTooline() ? m_toolineView->currentIndex() : m_selection->currentIndex();
    return i.isValid() ? i.column() : -1;
}

void TFKuuGraafikWnd::FocusCell(int row, int column)
{
    // Takes the source's row, as the popups, ShowTooleping and the data lists use it.
    if (ShowsTooline()) {
        m_toolineView->setCurrentIndex(m_toolineModel->index(row, column));
        return;
    }
    const QModelIndex i = proxyIndex(row, column);
    if (!i.isValid())
        return;
    // A row inside a collapsed group cannot be seen or scrolled to, so its group is opened first.
    if (i.parent().isValid())
        for (GridTreeView* pane : m_panes)
            pane->expand(i.parent());
    m_selection->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    // Only the pane that shows the column scrolls to it; the others follow through the joined
    // vertical bars.
    for (GridTreeView* pane : m_panes)
        if (!pane->isColumnHidden(column))
            pane->scrollTo(i);
}

int TFKuuGraafikWnd::CurrentBand() const
{
    const int column = CurrentColumn();
    if (column < 0 || !m_current)
        return 0;
    // 0 stands for no band: no focus, no source, or a column for which the source raises its
    // error. Callers compare the result with the band kinds and need no error handling.
    try {
        return m_current->GetColumnBandKind(column);
    } catch (const EAppError&) {
        return 0;
    }
}

Ref<IBOTooleping> TFKuuGraafikWnd::CurrentTooleping(int row) const
{
    // The contract the data source shows: none when the user may not see the setup's.
    if (GetPeaObjekt() == pokTooleping)
        return m_dsTootaja ? m_dsTootaja->GetTooleping() : Ref<IBOTooleping>();
    // In the shift view the rows are shifts, so no single contract belongs to a row.
    if (GetVaade() == vkTooline || !m_dsVahetus)
        return {};
    // A negative row asks for the focused one, which may itself be missing; the range check after
    // this covers both.
    if (row < 0)
        row = CurrentRow();
    const Ref<IBOList> lepingud = m_dsVahetus->GetToolepingud();
    if (!lepingud || row < 0 || row >= lepingud->GetCount())
        return {};
    return lepingud->itemAs<IBOTooleping>(row);
}

TDateTime TFKuuGraafikWnd::columnDate(int column) const
{
    if (column < 0 || !m_current || GetPeaObjekt() == pokTooleping)
        return EmptyDate;
    if (m_current->GetColumnBandKind(column) != cbkKuupaev)
        return EmptyDate;
    // The tag is checked against the length of the month, since encodeDate must not be given a day
    // that the month lacks.
    const int paev = m_group->headerData(column, Qt::Horizontal, int(Role::ColumnTag)).toInt();
    if (paev < 1 || paev > m_current->GetPaevi())
        return EmptyDate;
    return encodeDate(GetAasta(), GetKuu(), paev);
}

TDateTime TFKuuGraafikWnd::CurrentKuupaev(int column) const
{
    if (GetPeaObjekt() == pokTooleping) {
        const int row = CurrentRow();
        if (row < 0)
            return EmptyDate;
        // In the plan the date belongs to the row, so the column, given or focused, plays no part.
        if (GetVaade() == vkToolepinguPlaan)
            return m_dsTootaja->GetCellDate(row, 0);
        const int c = column >= 0 ? column : CurrentColumn();
        return c >= 0 ? m_dsTootaja->GetCellDate(row, c) : EmptyDate;
    }
    // Without a column the focused one counts, and only if it is a day column; on a name or a sum
    // there is no date.
    if (column < 0) {
        if (CurrentBand() != cbkKuupaev)
            return EmptyDate;
        column = CurrentColumn();
    }
    return columnDate(column);
}

Ref<IBOVahetus> TFKuuGraafikWnd::CurrentVahetus() const
{
    if (GetPeaObjekt() == pokTooleping || GetVaade() != vkTooline || !m_dsVahetus)
        return {};
    return m_dsVahetus->GetVahetus(CurrentRow());
}

Ref<IBOList> TFKuuGraafikWnd::cellList(int row, int column) const
{
    if (row < 0 || column < 0 || !m_current)
        return {};
    if (GetPeaObjekt() == pokTooleping)
        return m_dsTootaja->GetGridCellDataList(row, column);
    // pos is the place from 0 within the days or the shifts. In the contract view column
    // ContractColumns + 4 is place 4, the fifth day; a contract column comes out negative and a
    // sum column beyond the bound, and both give no list.
    int pos = -1, bound = m_current->GetPaevi();
    switch (GetVaade()) {
    case vkVahetus: pos = column - ContractColumns; break;
    case vkTooline: pos = column - ShiftColumns; break;
    case vkKuupaev: {
        // The cell of a shift column, bounded by the shift columns (not by the days).
        const Ref<IBOList> vahetused = m_dsVahetus->GetVahetused();
        bound = vahetused ? vahetused->GetCount() : 0;
        pos = column - ContractColumns;
        break;
    }
    default: break;
    }
    if (pos < 0 || pos >= bound)
        return {};
    return m_dsVahetus->GetCellDataList(row, pos);
}

Ref<IBOList> TFKuuGraafikWnd::CurrentCellList() const
{
    return cellList(CurrentRow(), CurrentColumn());
}

std::vector<TKuuGraafikCell> TFKuuGraafikWnd::SelectedCells() const
{
    std::vector<std::pair<int, int>> cells;
    if (ShowsTooline()) {
        for (const QModelIndex& i : m_toolineView->selectionModel()->selectedIndexes())
            cells.emplace_back(i.row(), i.column());
    } else {
        for (const QModelIndex& i : m_selection->selectedIndexes())
            if (const int row = sourceRow(i); row >= 0)
                cells.emplace_back(row, i.column());
    }
    // With nothing selected the focused cell is taken, so an operation on the selection also works
    // on a single focused cell.
    if (cells.empty() && CurrentRow() >= 0)
        cells.emplace_back(CurrentRow(), CurrentColumn());
    // Sorted by row, then by column, so the result does not depend on the order in which the cells
    // were picked.
    std::sort(cells.begin(), cells.end());
    std::vector<TKuuGraafikCell> result;
    for (const auto& [row, column] : cells) {
        TKuuGraafikCell cell;
        if (GetPeaObjekt() == pokTooleping) {
            // The plan's own columns and the date are skipped; cells of the schedule band count.
            if (GetVaade() == vkToolepinguPlaan && m_dsTootaja->GetColumnBandKind(column) != cbkVahetus)
                continue;
            cell.leping = CurrentTooleping();
            cell.kuupaev = GetVaade() == vkToolepinguPlaan ? m_dsTootaja->GetCellDate(row, 0) : m_dsTootaja->GetCellDate(row, column);
        } else {
            if (GetVaade() == vkVahetus && m_current->GetColumnBandKind(column) != cbkKuupaev)
                continue;
            // In the shift and dates views the contract's name columns hold no items and are left
            // out.
            if (GetVaade() != vkVahetus && m_current->GetColumnBandKind(column) == cbkTootaja)
                continue;
            // The contract is asked for the cell's own row, as a selection may run over several.
            // In the shift view it stays empty.
            cell.leping = CurrentTooleping(row);
            cell.kuupaev = columnDate(column);
        }
        cell.items = cellList(row, column);
        result.push_back(cell);
    }
    return result;
}

void TFKuuGraafikWnd::setDetailMode(TGrDetailMode mode)
{
    // The panel is made late in the constructor, so an early call finds none.
    if (m_details)
        m_details->SetDetailMode(mode);
}

void TFKuuGraafikWnd::focusChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // While the source is being exchanged the proxies move the current cell on their own; the
    // details must not follow those moves.
    if (m_building)
        return;
    // The short-cut actions' enabled state follows the focused cell.
    if (m_ops)
        m_ops->UpdateActions();
    // Comparing the parent catches a step from one group to the same row number of the next.
    if (current.column() != previous.column() || current.row() != previous.row() || current.parent() != previous.parent()) {
        const TPeaObjektKind kind = GetPeaObjekt();
        if (kind == pokTooleping) {
            // The mode is handed over again although it stays the same, because the focused day
            // behind it is another.
            if (m_details->DetailMode() == gdmPaevaItemid)
                setDetailMode(gdmPaevaItemid);
        } else {
            const int band = CurrentColumn() < 0 ? -1 : CurrentBand();
            const TVaadeKind vaade = GetVaade();
            // Left empty for a band without a rule, and then the panel keeps its present mode.
            // Without a focus it is emptied.
            std::optional<TGrDetailMode> mode;
            if (band < 0)
                mode = gdmNone;
            else if (vaade == vkVahetus)
                mode = band == cbkTootaja ? std::optional(gdmTooleping) : band == cbkKuupaev ? std::optional(gdmPaevaItemid)
                                                                    : band == cbkSummad ? std::optional(gdmSummad) : std::nullopt;
            else if (vaade == vkTooline)
                mode = band == cbkVahetus ? std::optional(gdmVahetus) : band == cbkKuupaev ? std::optional(gdmToolepingud)
                                                                   : band == cbkSummad ? std::optional(gdmVahetus) : std::nullopt;
            else if (vaade == vkKuupaev)
                mode = band == cbkTootaja ? std::optional(gdmTooleping) : band == cbkVahetus ? std::optional(gdmKuupaevad) : std::nullopt;
            if (mode)
                setDetailMode(*mode);
            // The focused day's header is bold.
            for (GridTreeView* pane : m_panes)
                pane->Header()->SetBoldSection(band == cbkKuupaev ? CurrentColumn() : -1);
        }
    }
}

void TFKuuGraafikWnd::OpenTootajaKuuVaade()
{
    const Ref<IBOTooleping> leping = CurrentTooleping();
    if (!leping)
        return;
    // Set before the switch. While another kind is current its change handler passes this over,
    // and the contract is loaded when the view is switched.
    m_setups[pokTooleping]->SetTooleping(leping.get());
    // The main window, when it has set the hook, does the switch itself; otherwise this window
    // does.
    if (OnSetMOTootaja)
        OnSetMOTootaja();
    else
        SetPeaObjekt(pokTooleping);
}

void TFKuuGraafikWnd::AvaTootajaKaart()
{
    const Ref<IBOTooleping> leping = CurrentTooleping();
    if (!leping)
        return;
    ShowToolineEditDlg(Ref<IBOBase>(leping->GetTooline().get()));
    // Refreshed after the card whether or not something was changed there, as its call gives no
    // answer back here.
    if (m_dsTootaja)
        m_dsTootaja->RefreshData(leping.get());
    if (m_dsVahetus)
        m_dsVahetus->RefreshData(leping.get());
    for (GridTreeView* pane : m_panes)
        pane->viewport()->update();
}

// --- popups

QMenu* TFKuuGraafikWnd::CellPopupMenu(int row, int column, QWidget* parent)
{
    // The cell is focused first: the tests below and the menus read the current cell and not the
    // row and column given.
    FocusCell(row, column);
    if (ShowsTooline())
        return m_paevaOps ? m_paevaOps(*this, parent) : nullptr;
    const int band = CurrentBand();
    const auto dayMenu = [&]() -> QMenu* {
        const Ref<IBOTooleping> leping = CurrentTooleping();
        const TDateTime kuupaev = CurrentKuupaev();
        // A day's menu needs a contract, a date on which that contract is in force, and a month
        // that is not locked. If one is missing, no menu opens.
        if (!leping || isEmptyDate(kuupaev) || !leping->LepingKehtib(kuupaev) || KuuLukus())
            return nullptr;
        return m_paevaOps ? m_paevaOps(*this, parent) : nullptr;
    };
    switch (GetVaade()) {
    case vkVahetus:
        if (band == cbkTootaja)
            return m_tlepOps ? m_tlepOps(*this, parent) : nullptr;
        return band == cbkKuupaev ? dayMenu() : nullptr;
    // In the dates view only the contract columns have a menu; the shift columns give none.
    case vkKuupaev: return band == cbkTootaja && m_tlepOps ? m_tlepOps(*this, parent) : nullptr;
    case vkToolepinguPlaan: return band == cbkVahetus ? dayMenu() : nullptr;
    default: return nullptr;
    }
}

void TFKuuGraafikWnd::showPopup(GridTreeView* pane, const QPoint& pos)
{
    const QModelIndex i = pane->indexAt(pos);
    const int row = sourceRow(i);
    // A click below the last row has no source row and opens nothing.
    if (row < 0)
        return;
    if (QMenu* menu = CellPopupMenu(row, i.column(), this))
        menu->popup(pane->viewport()->mapToGlobal(pos));
}

void TFKuuGraafikWnd::showHeaderPopup(GridTreeView* pane, const QPoint& pos)
{
    BandedHeaderView* header = pane->Header();
    QMenu* menu = nullptr;
    // The header is two rows high: a click in the upper one asks for the band's menu, one below it
    // for the column's.
    if (pos.y() < header->BandRowHeight()) {
        const int band = header->BandAt(pos);
        if (band >= 0)
            menu = BandHeaderMenu(band, this);
    } else {
        const int column = header->logicalIndexAt(pos);
        if (column >= 0)
            menu = ColumnHeaderMenu(column, this);
    }
    if (menu) {
        // The header menus are built for each click from the present bands and setup, so they are
        // deleted on closing. The cell menus come from the operations and are not marked so.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(header->viewport()->mapToGlobal(pos));
    }
}

void TFKuuGraafikWnd::sortColumn(int column)
{
    // The first choice of a column sorts it ascending, the second turns it to descending, the
    // third back; another column starts ascending again.
    const Qt::SortOrder order = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_sortOrder = order;
    m_sort->sort(column, order);
    applyPanes();
}

void TFKuuGraafikWnd::toggleColumn(int band, int tag, bool visible)
{
    IGraafikViewSetup* setup = CurrentSetup();
    // The plan band is not kept apart: its columns are the schedule band's.
    setup->SetColumnIsVisible(band == cbkPlaan ? cbkVahetus : TColumnBandKind(band), quint8(tag), visible);
    // The present widths are saved before the bands are built anew, or a width not yet stored
    // would be replaced by the old one.
    RememberCurrentViewSetup();
    SetupCurrentVaade();
}

void TFKuuGraafikWnd::chooseColumns(TColumnBandKind band)
{
    IGraafikViewSetup* setup = CurrentSetup();
    const TGUIConstants& c = GUIConstants();
    bool ok = false;
    switch (band) {
    case cbkSummad: {
        // The dialog works on a copy, which goes back into the setup only when it is accepted; a
        // cancelled one leaves the setup untouched.
        TColumnsSummad set = setup->GetSummadCols();
        if ((ok = SelectSetItems(set, TColumnsSummad{}, c.ColumnSummadCaptions, true)))
            setup->SetSummadCols(set);
        break;
    }
    case cbkTootaja: {
        TColumnsTootaja set = setup->GetTootajaCols();
        if ((ok = SelectSetItems(set, TColumnsTootaja{}, c.ColumnTootajaCaptions, true)))
            setup->SetTootajaCols(set);
        break;
    }
    default: {
        TColumnsVahetus set = setup->GetVahetusCols();
        if ((ok = SelectSetItems(set, TColumnsVahetus{}, c.ColumnVahetusCaptions, true)))
            setup->SetVahetusCols(set);
        break;
    }
    }
    if (ok) {
        RememberCurrentViewSetup();
        SetupCurrentVaade();
    }
}

QMenu* TFKuuGraafikWnd::BandHeaderMenu(int band, QWidget* parent)
{
    // Returns null for bands without a menu, such as the weeks. Which menu a band gets depends on
    // its place and on the view; the small functions below each add one part of it.
    if (band < 0 || band >= int(m_bands.size()))
        return nullptr;
    const int tag = m_bands[band].tag;
    const bool tooleping = GetPeaObjekt() == pokTooleping;
    auto* menu = new QMenu(parent);
    const auto checks = [&](int count, int bandKind) {
        const TGridBand& b = m_bands[band];
        for (int i = 0; i < count && i < int(b.sections.size()); ++i) {
            const int column = b.sections[i];
            const int colTag = m_group->headerData(column, Qt::Horizontal, int(Role::ColumnTag)).toInt();
            QAction* a = menu->addAction(m_group->headerData(column, Qt::Horizontal).toString());
            a->setCheckable(true);
            a->setChecked(CurrentSetup()->ColumnIsVisible(bandKind == cbkPlaan ? cbkVahetus : TColumnBandKind(bandKind), quint8(colTag)));
            // Remembers the band kind and the tag and not the column number, since the toggle
            // rebuilds the columns and the numbers may then differ.
            connect(a, &QAction::toggled, this, [this, bandKind, colTag](bool on) { toggleColumn(bandKind, colTag, on); });
        }
    };
    const auto rowIndicator = [&] {
        QAction* a = menu->addAction(GUIText(gtReaIndikaator));
        a->setCheckable(true);
        a->setChecked(m_rowIndicator);
        connect(a, &QAction::toggled, this, [this](bool on) {
            m_rowIndicator = on;
            m_toolineView->verticalHeader()->setVisible(on);
            for (GridTreeView* pane : m_panes)
                pane->viewport()->update();
        });
    };
    const auto grupeeri = [&] {
        QMenu* sub = menu->addMenu(GUIText(gtGrupeeri));
        sub->setObjectName(QStringLiteral("Grupeeri"));
        // Follows the visibility that updateActions has set, so contract columns are not offered
        // for shifts nor the other way round.
        for (QAction* a : m_groupBy)
            if (a->isVisible())
                sub->addAction(a);
    };
    const auto chooser = [&](TColumnBandKind kind) {
        QAction* a = menu->addAction(GUIText(gtValiVeerud));
        connect(a, &QAction::triggered, this, [this, kind] { chooseColumns(kind); });
    };
    if (tooleping) {
        // The date band of the plan has no columns to choose.
        if (tag != cbkPlaan && tag != cbkVahetus) {
            delete menu;
            return nullptr;
        }
        menu->setObjectName(QStringLiteral("PopMHdrVahetus"));
        chooser(cbkVahetus);
        menu->addSeparator();
        checks(ShiftColumns, tag);
        menu->addSeparator();
        rowIndicator();
        return menu;
    }
    if (band == 0 && GetVaade() == vkTooline) {
        menu->setObjectName(QStringLiteral("PopMHdrVahetus"));
        grupeeri();
        menu->addSeparator();
        chooser(cbkVahetus);
        menu->addSeparator();
        // Offers the columns from the first up to and including cvkLiik.
        checks(cvkLiik + 1, cbkVahetus);
        menu->addSeparator();
        rowIndicator();
        return menu;
    }
    if (band == 0) {
        menu->setObjectName(QStringLiteral("PopMHdrTooline"));
        QMenu* sort = menu->addMenu(GUIText(gtSorteeri));
        sort->setObjectName(QStringLiteral("Sorteeri"));
        for (int column : m_bands[0].sections) {
            QAction* a = sort->addAction(m_group->headerData(column, Qt::Horizontal).toString());
            connect(a, &QAction::triggered, this, [this, column] { sortColumn(column); });
        }
        grupeeri();
        menu->addSeparator();
        chooser(cbkTootaja);
        menu->addSeparator();
        checks(ContractColumns, cbkTootaja);
        menu->addSeparator();
        rowIndicator();
        return menu;
    }
    // In the dates view the last band holds shifts and not sums, so it gets no sum menu.
    if (band == lastBandIndex() && GetVaade() != vkKuupaev) {
        menu->setObjectName(QStringLiteral("PopMHdrSummad"));
        if (GetVaade() == vkVahetus) {
            chooser(cbkSummad);
            menu->addSeparator();
            checks(ColumnSummadCount, cbkSummad);
            menu->addSeparator();
        }
        QAction* footer = menu->addAction(GUIText(gtSummadeRida));
        footer->setCheckable(true);
        footer->setChecked(m_footer);
        connect(footer, &QAction::toggled, this, &TFKuuGraafikWnd::SetFooterVisible);
        menu->addSeparator();
        QAction* fixed = menu->addAction(GUIText(gtVeergLiikumatu));
        fixed->setCheckable(true);
        fixed->setChecked(m_sumBandFixed);
        connect(fixed, &QAction::toggled, this, [this](bool on) {
            m_sumBandFixed = on;
            // The sum band is built last, so its pane is the last entry. Changing that entry and
            // laying out again moves it without rebuilding the bands.
            if (!m_bandFix.empty())
                m_bandFix.back() = on ? 1 : 0;
            applyPanes();
        });
        return menu;
    }
    delete menu;
    return nullptr;
}

QMenu* TFKuuGraafikWnd::ColumnHeaderMenu(int column, QWidget* parent)
{
    // The calendar's columns have no band, so they are turned away here together with unknown
    // ones.
    if (column < 0 || column >= int(m_colBand.size()) || m_colBand[column] < 0)
        return nullptr;
    const int bandIndex = m_colBand[column];
    const int band = m_current->GetColumnBandKind(column);
    const bool tooleping = GetPeaObjekt() == pokTooleping;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopMHdrDateCol"));
    QAction* vali = menu->addAction(GUIText(gtValiVeerud));
    vali->setObjectName(QStringLiteral("pmiValiBandiVeerud"));
    QAction* sama = menu->addAction(QStringLiteral("Tee kõikide päevade veerud sama laiaks kui see"));
    sama->setObjectName(QStringLiteral("pmiAllColsToThisWidth"));
    QAction* yks = menu->addAction(QStringLiteral("Tee veerg nii laiaks, et kogu sisu on näha"));
    yks->setObjectName(QStringLiteral("pmiCurColBestFit"));
    QAction* koik = menu->addAction(QStringLiteral("Tee kõik veerud nii laiaks, et kogu sisu on näha"));
    koik->setObjectName(QStringLiteral("pmiBandColBestFit"));
    if (CurrentSysUser && sysSetup().GetUILanguage() == uilEnglish) {
        sama->setText(QStringLiteral("Make all columns as wide as this one"));
        yks->setText(QStringLiteral("Apply Best Fit to this column"));
        koik->setText(QStringLiteral("Apply Best Fit to all columns"));
    }
    // Finds the pane that shows the column; the others hold it hidden, where its width would read
    // as zero.
    GridTreeView* own = nullptr;
    for (GridTreeView* pane : m_panes)
        if (!pane->isColumnHidden(column))
            own = pane;
    const int width = own ? own->columnWidth(column) : columnWidth(column);
    if (tooleping) {
        sama->setVisible(false);
        vali->setVisible(band == cbkPlaan || band == cbkVahetus);
        connect(vali, &QAction::triggered, this, [this] { chooseColumns(cbkVahetus); });
    } else {
        // Making columns alike is offered for day columns only, because it writes into the day
        // widths.
        sama->setVisible(band == cbkKuupaev);
        koik->setVisible(band == cbkKuupaev);
        const bool shift = band == cbkVahetus && GetVaade() != vkKuupaev;
        const bool sum = band == cbkSummad && GetVaade() == vkVahetus;
        vali->setVisible(band == cbkTootaja || shift || sum);
        // The dialog to open follows the band: contract columns, sums, or else the shift columns.
        const TColumnBandKind kind = band == cbkTootaja ? cbkTootaja : sum ? cbkSummad : cbkVahetus;
        connect(vali, &QAction::triggered, this, [this, kind] { chooseColumns(kind); });
    }
    // The width is the one the column had when the menu was opened. It replaces the stored width
    // of each day, so it also holds for later months.
    connect(sama, &QAction::triggered, this, [this, width] {
        m_paevW.fill(width);
        applyPanes();
    });
    // The resize comes back as a width signal and is stored there like a drag.
    connect(yks, &QAction::triggered, this, [this, own, column] {
        if (own)
            own->resizeColumnToContents(column);
    });
    connect(koik, &QAction::triggered, this, [this, bandIndex, tooleping] {
        // One band of the plan, every value band otherwise.
        for (size_t b = 0; b < m_bands.size(); ++b) {
            if (tooleping ? int(b) != bandIndex : !isValueBand(int(b)))
                continue;
            for (int s : m_bands[b].sections)
                for (GridTreeView* pane : m_panes)
                    if (!pane->isColumnHidden(s))
                        pane->resizeColumnToContents(s);
        }
    });
    return menu;
}

bool TFKuuGraafikWnd::isValueBand(int band) const
{
    if (band < 0 || band >= int(m_bands.size()))
        return false;
    // Views 0 and 1: all but the first and the last; view 2: all but the first.
    if (GetVaade() == vkKuupaev)
        return band > 0;
    // With bands for contracts, five weeks and sums, numbered 0 to 6, the value bands are 1 to 5.
    return band > 0 && band < lastBandIndex();
}

bool TFKuuGraafikWnd::isValueColumn(int column) const
{
    return column >= 0 && column < int(m_colBand.size()) && isValueBand(m_colBand[column]);
}

// --- header look

QColor TFKuuGraafikWnd::dayColour(TDateTime d) const
{
    // The order of the tests ranks the colours: a holiday on a Sunday takes the holiday's, the day
    // before a holiday its own even on a weekend, and only then the weekend's. No calendar leaves
    // just the weekend rule; an ordinary day gives an invalid colour.
    if (isEmptyDate(d) || d == 0)
        return {};
    if (WorkTimeCalendar) {
        if (WorkTimeCalendar->OnRiigipyha(d))
            return m_hdrPyha;
        if (WorkTimeCalendar->OnPyhadeeelnePaev(d))
            return m_hdrPyhaEel;
    }
    const int wd = dayOfWeek(d);
    // dayOfWeek counts from 1 to 7, with 1 and 7 at the weekend.
    return wd == 1 || wd == 7 ? m_hdrWeekend : QColor();
}

QVariant TFKuuGraafikWnd::headerHook(int section, int role) const
{
    // Answers for the text colour alone; an empty variant means there is no colour of the window's
    // own.
    if (role != Qt::ForegroundRole || !m_current)
        return {};
    if (GetPeaObjekt() == pokTooleping) {
        if (GetVaade() != vkVahetus)
            return {};
        // The calendar's columns are weekdays and not dates. The number here runs so that 0 and 6
        // are the weekend, unlike the 1 and 7 in dayColour.
        const int wd = m_dsTootaja->GetColumnVahetus(section);
        return wd == 0 || wd == 6 ? QVariant(m_hdrWeekend) : QVariant();
    }
    const QColor c = dayColour(columnDate(section));
    return c.isValid() ? QVariant(c) : QVariant();
}

// --- footer, sums and grouping

void TFKuuGraafikWnd::SetFooterVisible(bool visible)
{
    // The flag is set before the fitting, because FooterText gives nothing while it is off and the
    // columns would be measured without their sums.
    m_footer = visible;
    m_footerSummed.clear();
    for (GridTreeView* pane : m_panes)
        pane->SetFooterVisible(visible);
    if (visible && !m_building && !m_bands.empty())
        fitSumColumns();
}

QString TFKuuGraafikWnd::sumText(int column, const QVariant& value) const
{
    // Serves the footer and the group rows alike, so a sum looks the same in both. An invalid
    // value, the first band and a column without a band give an empty text.
    if (!value.isValid() || !m_current || column < 0)
        return {};
    const int band = column < int(m_colBand.size()) ? m_colBand[column] : -1;
    if (band <= 0)
        return {};
    const bool sumBand = GetVaade() == vkVahetus && band == lastBandIndex();
    if (sumBand) {
        const int tag = m_group->headerData(column, Qt::Horizontal, int(Role::ColumnTag)).toInt();
        // Sum kinds from cskTooP on are written as plain numbers, the ones before it as minutes
        // turned into a time. This relies on the order of the enum.
        return tag >= cskTooP ? QString::number(value.toLongLong()) : MakeMinsToTimeStr(int(value.toLongLong()));
    }
    // Outside the sum band the unit follows what the cells show: minutes, counts or money. Zero is
    // left blank, and for a text kind there is no sum.
    switch (GetCellText()) {
    case cckVahH:
    case cckPaevH: return value.toLongLong() == 0 ? QString() : MakeMinsToTimeStr(int(value.toLongLong()));
    case cckCount: return value.toLongLong() == 0 ? QString() : QString::number(value.toLongLong());
    case cckLisatasu: return value.toDouble() == 0 ? QString() : FormAmount(value.toDouble());
    default: return {};
    }
}

QString TFKuuGraafikWnd::FooterText(int column) const
{
    if (!m_footer || !m_current || m_bands.empty() || column < 0 || column >= int(m_colBand.size()))
        return {};
    const int band = m_colBand[column];
    // The count under the first shown column of the first band.
    if (band == 0) {
        for (int s : m_bands[0].sections)
            if (ColumnShown(s))
                return s == column ? (inEnglish() ? QStringLiteral("Total %1 contracts") : QStringLiteral("Kokku %1 töölepingut"))
                                         .arg(m_current->rowCount())
                                   : QString();
        return {};
    }
    if (band != lastBandIndex())
        return {};
    // The sums are cached per column, as the footer asks for them at each repaint and each
    // fitting. The cache is emptied on a reset, on changed data and when the footer is switched,
    // and it is made anew here when its size no longer fits the columns.
    if (m_footerSummed.size() != size_t(m_colBand.size())) {
        m_footerSummed.assign(m_colBand.size(), false);
        m_footerSums.assign(m_colBand.size(), QVariant());
    }
    if (!m_footerSummed[column]) {
        qlonglong sum = 0;
        bool any = false;
        for (int r = 0; r < m_current->rowCount(); ++r) {
            bool ok = false;
            const qlonglong v = m_current->index(r, column).data(int(Role::Value)).toLongLong(&ok);
            // Cells without a number are skipped. A column with none at all keeps an invalid sum
            // and a blank footer, which is not the same as a sum of 0.
            if (ok) {
                sum += v;
                any = true;
            }
        }
        m_footerSums[column] = any ? QVariant(sum) : QVariant();
        m_footerSummed[column] = true;
    }
    return sumText(column, m_footerSums[column]);
}

int TFKuuGraafikWnd::GroupColumn() const
{
    return m_group->GroupColumn();
}

void TFKuuGraafikWnd::GroupByColumn(int column)
{
    if (column == m_group->GroupColumn())
        return;
    m_group->SetGroupColumn(column);
    // Grouping dropped by code, as on a change of view, must also take the ticks off the actions.
    // Setting a tick does not emit triggered, so the slot is not called back.
    if (column < 0)
        for (QAction* a : m_groupBy)
            a->setChecked(false);
    applyPanes();
}

QString TFKuuGraafikWnd::GroupCaption(int group, bool expanded) const
{
    const QModelIndex g = m_group->index(group, 0);
    const QString value = g.data(GroupingProxyModel::GroupValueRole).toString();
    const int column = m_group->GroupColumn();
    QString prefix;
    const QString caption = m_group->headerData(column, Qt::Horizontal).toString();
    if (GetVaade() != vkTooline) {
        // In the contract views an empty group value gets a text in its place, worded by the
        // column and by whether the group is open; otherwise the caption would be blank.
        if (column == ctkOsakond && value.isEmpty())
            prefix = expanded ? caption + KuuGraafikText(QStringLiteral(" määramata")) : KuuGraafikText(QStringLiteral("{määramata}"));
        else if (column == ctkProjekt && value.isEmpty())
            prefix = expanded ? QString() : KuuGraafikText(QStringLiteral("{määramata}"));
        else if (column == ctkKoormus)
            prefix = caption + u' ';
    }
    QString text = u' ' + prefix + value;
    // The count is shown only while the rows are out of sight: a closed group of value X with five
    // rows reads " X (5)" and the open one " X".
    if (!expanded)
        text += QStringLiteral(" (%1)").arg(g.data(GroupingProxyModel::GroupCountRole).toInt());
    return text;
}

QString TFKuuGraafikWnd::GroupSumText(int group, int column) const
{
    return sumText(column, m_group->GroupSum(group, column));
}

QList<QAction*> TFKuuGraafikWnd::GetGroupByActions() const
{
    return GetPeaObjekt() == pokTooleping ? QList<QAction*>() : m_groupBy;
}

void TFKuuGraafikWnd::updateActions()
{
    if (m_ops)
        m_ops->UpdateActions();
    const TPeaObjektKind kind = GetPeaObjekt();
    const TVaadeKind vaade = GetVaade();
    const TCellTextKind text = GetCellText();
    // A range test on the enum, so the kinds that can be summed must stay next to each other
    // between these two.
    const bool summed = text >= cckVahH && text <= cckLisatasu;
    for (QAction* a : m_groupBy) {
        const bool shiftAction = a == ActGBVLiik || a == ActGBVKestus;
        // The two shift actions are for the shift view and the remaining ones for the contract
        // views; none is for a single contract.
        a->setVisible(kind != pokTooleping && (shiftAction ? vaade == vkTooline : vaade != vkTooline));
        a->setEnabled(summed);
    }
}

void TFKuuGraafikWnd::ActGroupByTootajaExecute()
{
    // Works only when called through the action's signal; called directly there is no sender and
    // nothing happens.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    updateActions();
    // The states are brought up to date just above, so an action that has lost its ground since
    // the menu was opened is unticked and does nothing.
    if (!action->isEnabled() || !action->isVisible()) {
        action->setChecked(false);
        return;
    }
    BusyScope busy(gridSurfaces());
    // A triggered checkable action has already changed its tick.
    const bool on = action->isChecked();
    // Keeps at most one tick. An exclusive group would not do, as the ticked action can also be
    // switched off.
    for (QAction* a : m_groupBy)
        if (a != action)
            a->setChecked(false);
    GroupByColumn(on ? action->data().toInt() : -1);
}

void TFKuuGraafikWnd::regroup()
{
    updateActions();
    for (QAction* a : m_groupBy)
        if (a->isChecked() && a->isEnabled()) {
            // The grouping kept its column through the rows' reset and grouped them anew with it.
            if (m_group->GroupColumn() == a->data().toInt())
                continue;
            // The trigger below flips the tick, so it is taken off first and comes out on. The
            // grouping is cleared as well, and the action's slot then builds it anew from the new
            // rows.
            a->setChecked(false);
            m_group->SetGroupColumn(-1);
            a->trigger();
        }
}

// --- markings

void TFKuuGraafikWnd::MargistaPaevad()
{
    if (const Ref<IBOGrMargistus> m = CreateMargistaFilter(true))
        SetMargistaFilter(m.get());
}

void TFKuuGraafikWnd::SetMargistaFilter(IBOGrMargistus* margistus)
{
    // Adds to the markings already there; a null clears the whole list. The colour is converted
    // once here and not again for each painted cell.
    if (margistus)
        m_margistused.push_back({Ref<IBOGrMargistus>(margistus), WinColorToQColor(qint32(margistus->GetColor()))});
    else
        m_margistused.clear();
    for (GridTreeView* pane : m_panes)
        pane->viewport()->update();
}

QColor TFKuuGraafikWnd::MarkedColour(int row, int column) const
{
    // Asked for each painted cell, so the cheap test for an empty list stands first.
    if (m_margistused.empty() || GetPeaObjekt() == pokTooleping || GetVaade() != vkVahetus || !m_dsVahetus)
        return {};
    // Only the month's day columns can be marked; the list behind a cell counts its days from 0.
    if (column < ContractColumns || column >= ContractColumns + m_current->GetPaevi())
        return {};
    // The last item first; of the markings, the first added.
    const Ref<IBOList> items = m_dsVahetus->GetCellDataList(row, column - ContractColumns);
    for (int i = (items ? items->GetCount() : 0) - 1; i >= 0; --i) {
        const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
        for (const TGrMargistusRec& m : m_margistused)
            if (m.margistus->Matches(item.get()))
                return m.varv;
    }
    return {};
}

// --- the calendar and the plan

void TFKuuGraafikWnd::GridGraafikResize(int width)
{
    // Only the two contract views are fitted to the window; the other grids keep the user's widths
    // and scroll.
    if (GetPeaObjekt() != pokTooleping)
        return;
    if (GetVaade() == vkToolepinguPlaan) {
        // The plan and the schedule band each take half of what the date leaves.
        const int half = (width - m_panes[paneMiddle]->columnWidth(TDataSourceTootaja::KuupaevaVeerg) - 2) / 2;
        m_applying = true;
        for (size_t b = 0; b < m_bands.size(); ++b) {
            if (m_bands[b].tag == cbkKuupaev)
                continue;
            std::vector<int> shown;
            int total = 0;
            for (int s : m_bands[b].sections)
                if (ColumnShown(s)) {
                    shown.push_back(s);
                    total += std::max(1, columnWidth(s));
                }
            int used = 0;
            for (size_t i = 0; i < shown.size(); ++i) {
                // The width is shared out in proportion to the usual widths and the last column
                // takes the rounding. With half = 470 and usual widths of 80, 40 and 40 the result
                // is 235, 117 and 470 - 352 = 118.
                const int w = i + 1 == shown.size() ? half - used : half * std::max(1, columnWidth(shown[i])) / std::max(1, total);
                m_panes[paneMiddle]->setColumnWidth(shown[i], std::max(10, w));
                used += w;
            }
        }
        m_applying = false;
        return;
    }
    const int columns = m_toolineModel->columnCount();
    if (columns == 0)
        return;
    // The row indicator's header takes its room first. From 703 usable pixels seven columns get
    // 100 each and the last 703 - 600 = 103, so no strip is left at the right.
    int usable = width - 2;
    if (m_toolineView->verticalHeader()->isVisible())
        usable -= m_toolineView->verticalHeader()->width();
    const int each = usable / columns;
    for (int c = 0; c < columns; ++c)
        m_toolineView->setColumnWidth(c, c + 1 < columns ? each : usable - each * (columns - 1));
    // The row height waits until the resize is over.
    QTimer::singleShot(0, this, &TFKuuGraafikWnd::DoAdjustRowHeight);
}

void TFKuuGraafikWnd::DoAdjustRowHeight()
{
    const int rows = m_toolineModel->rowCount();
    // Called late from a timer, so the view may have been switched or emptied since; the test also
    // keeps the division below from a zero.
    if (rows <= 0 || !ShowsTooline())
        return;
    // The weeks share the height equally: 500 pixels and 5 rows give 100 each. Below 10 a row does
    // not shrink.
    m_toolineView->verticalHeader()->setDefaultSectionSize(std::max(10, m_toolineView->viewport()->height() / rows));
}

bool TFKuuGraafikWnd::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only listened to and goes on to the stack; a key is kept from the view when
    // the operations have handled it.
    if (watched == m_level && event->type() == QEvent::Resize)
        GridGraafikResize(m_level->width());
    if (event->type() == QEvent::KeyPress && m_ops && qobject_cast<QAbstractItemView*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_ops->HandleKey(key->key(), key->modifiers()))
            return true;
    }
    return TFBaseChildWnd::eventFilter(watched, event);
}

QString TFKuuGraafikWnd::ToolineCellText(int row, int column) const
{
    const TDataSourceTootaja::TCellRecord* rec = m_dsTootaja ? m_dsTootaja->GetCellData(row, column) : nullptr;
    if (!rec || isEmptyDate(rec->kuupaev) || rec->kuupaev == 0)
        return {};
    const int n = rec->items ? rec->items->GetCount() : 0;
    if (n == 0)
        return {};
    const Ref<IBOGraafikuItm> first = rec->items->itemAs<IBOGraafikuItm>(0);
    const Ref<IBOVahetus> v = first->GetVahetus();
    QString text;
    // A cell that begins with a system shift and has no worked minutes shows just the shift's
    // name. In the other cells each item gets its own line, such as "08:00..16:00" and the name.
    if (!(v && v->GetSysteemne()) || rec->minutid != 0) {
        for (int i = 0; i < n; ++i) {
            const Ref<IBOGraafikuItm> item = rec->items->itemAs<IBOGraafikuItm>(i);
            const Ref<IBOVahetus> iv = item->GetVahetus();
            text += formatDateTime(QStringLiteral("hh:nn"), item->TooAlgus(nullptr)) + QStringLiteral("..")
                    + formatDateTime(QStringLiteral("hh:nn"), item->TooLopp(nullptr)) + u' ' + (iv ? iv->GetName() : QString()) + u'\n';
        }
    } else {
        text = v ? v->GetName() : QString();
    }
    // Takes off the line break after the last item, which would add an empty line to the measured
    // height and push the time bars down.
    return text.trimmed();
}

QString TFKuuGraafikWnd::ToolineDateText(int row, int column) const
{
    const TDataSourceTootaja::TCellRecord* rec = m_dsTootaja ? m_dsTootaja->GetCellData(row, column) : nullptr;
    if (!rec || isEmptyDate(rec->kuupaev) || rec->kuupaev == 0)
        return {};
    const QDate d = toQDate(rec->kuupaev);
    // The first and last weeks also show days of the neighbouring months; these get the short
    // month name after the day, while the month's own days get the number and a holiday's name.
    if (rec->kuupaev < m_dsTootaja->GetEsimenePaev() || rec->kuupaev > m_dsTootaja->GetViimanePaev())
        return QStringLiteral("%1 %2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(SysNames().ShortMonthNames.value(d.month() - 1));
    QString text = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    if (WorkTimeCalendar && WorkTimeCalendar->OnRiigipyha(rec->kuupaev))
        text += u' ' + WorkTimeCalendar->RiigipyhaNimi(rec->kuupaev).replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    return text;
}

void TFKuuGraafikWnd::paintCalendarCell(QPainter* p, const QStyleOptionViewItem& option, int row, int column) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = m_toolineView->hasFocus();
    // Matched by a restore on both ways out, the early one for a cell without a date included; a
    // missing one would carry the pen and font into the next cell.
    p->save();
    p->fillRect(r, selected ? (focused ? option.palette.highlight() : option.palette.brush(QPalette::Inactive, QPalette::Highlight))
                            : option.palette.base());
    const TDataSourceTootaja::TCellRecord* rec = m_dsTootaja ? m_dsTootaja->GetCellData(row, column) : nullptr;
    if (!rec || isEmptyDate(rec->kuupaev) || rec->kuupaev == 0) {
        p->restore();
        return;
    }
    const int n = rec->items ? rec->items->GetCount() : 0;
    const Ref<IBOGraafikuItm> first = n > 0 ? rec->items->itemAs<IBOGraafikuItm>(0) : Ref<IBOGraafikuItm>();
    const Ref<IBOVahetus> firstShift = first ? first->GetVahetus() : Ref<IBOVahetus>();
    bool centred = false;
    // A system shift fills the cell with its kind's colour. A day without items on which the
    // contract is not in force gets the grey instead. A selected cell keeps the selection's colour
    // in both cases.
    if (firstShift && firstShift->GetSysteemne()) {
        centred = true;
        if (!selected)
            if (const Ref<IBOVahetuseLiik> liik = firstShift->GetLiik())
                if (const QColor c = WinColorToQColor(liik->GetVarvus()); c.isValid())
                    p->fillRect(r, c);
    } else if (n == 0 && !selected) {
        const Ref<IBOTooleping> leping = GetTooleping();
        if (leping && !leping->LepingKehtib(rec->kuupaev) && m_tlEiKehti)
            p->fillRect(r, m_tlEiKehti->background);
    }
    const bool outside = rec->kuupaev < m_dsTootaja->GetEsimenePaev() || rec->kuupaev > m_dsTootaja->GetViimanePaev();
    // The date strip.
    QStyleOptionHeader strip;
    strip.rect = QRect(r.left(), r.top(), r.width() - 1, 18);
    strip.palette = option.palette;
    strip.text = ToolineDateText(row, column);
    strip.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor dateColour = outside ? QColor(Qt::gray) : dayColour(rec->kuupaev);
    if (!dateColour.isValid())
        dateColour = option.palette.color(QPalette::WindowText);
    // This control element draws the header's frame and background but no label, so the date is
    // written separately below in its own font and colour.
    m_toolineView->style()->drawControl(QStyle::CE_HeaderSection, &strip, p, m_toolineView);
    QFont small = p->font();
    small.setPointSize(8);
    p->setFont(small);
    p->setPen(dateColour);
    p->drawText(strip.rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, strip.text);
    p->setFont(option.font);
    const QColor textColour = selected ? option.palette.color(focused ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText)
                              : outside ? QColor(Qt::gray)
                                        : option.palette.color(QPalette::WindowText);
    // Figures: the work hours at the left, the extra pays from the middle.
    const int figTop = r.top() + 20;
    const int figH = QFontMetrics(option.font).height();
    // Hours are shown only above zero, while extra pays show for any amount but zero and take the
    // colour of their sign.
    if (rec->minutid > 0) {
        WexIcon(TWexIcon::Clock).paint(p, QRect(r.left() + 2, figTop, 14, 14));
        p->setPen(textColour);
        p->drawText(QRect(r.left() + 18, figTop, r.width() / 2 - 18, figH), Qt::AlignLeft | Qt::AlignVCenter, MakeMinsToTimeStr(rec->minutid));
    }
    if (rec->lisatasud.raw != 0) {
        const double sum = rec->lisatasud.toDouble();
        WexIcon(TWexIcon::Money).paint(p, QRect(r.center().x(), figTop, 14, 14));
        p->setPen(sum > 0 ? m_numPos : m_numNeg);
        p->drawText(QRect(r.center().x() + 16, figTop, r.width() / 2 - 16, figH), Qt::AlignLeft | Qt::AlignVCenter, rec->lisatasud.twoDecimalText());
    }
    // The items' times and names come first; the time bars fill what is left below them, never under a text.
    const int linesTop = figTop + figH + 2;
    const int lineFlags = Qt::TextWordWrap | Qt::AlignTop | (centred && rec->minutid == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    const QRect linesArea(r.left() + 3, linesTop, r.width() - 6, r.bottom() - linesTop);
    const QString lines = ToolineCellText(row, column);
    // The bars start 3 pixels below the measured text, or where the text would stand if there is
    // none. When a long text leaves no height, they are left out.
    const int barsTop = lines.isEmpty() ? linesTop : p->boundingRect(linesArea, lineFlags, lines).bottom() + 3;
    const int barsBottom = r.bottom() - 5;
    if (!selected && barsBottom > barsTop) {
        p->setBrush(QColor(255, 255, 176));
        p->setPen(QColor(Qt::yellow));
        const double w = r.width();
        // Work running over from the day before: the cell at the left, or the previous row's last.
        const int prevRow = column == 0 ? row - 1 : row;
        const int prevColumn = column == 0 ? 6 : column - 1;
        if (const auto* prev = prevRow >= 0 ? m_dsTootaja->GetCellData(prevRow, prevColumn) : nullptr; prev && prev->items)
            for (int i = prev->items->GetCount() - 1; i >= 0; --i) {
                const Ref<IBOGraafikuItm> item = prev->items->itemAs<IBOGraafikuItm>(i);
                const TDateTime lopp = item->TooLopp(nullptr);
                if (lopp > rec->kuupaev) {
                    // Dates count in days, so the part after midnight is a fraction of the cell's
                    // width: an end at 06:00 in a cell 120 wide gives 0.25 * 120 = 30 pixels from
                    // the left edge.
                    p->drawRect(QRect(r.left() - 1, barsTop, int(std::lround((lopp - rec->kuupaev) * w)) + 1, barsBottom - barsTop));
                    // The search runs from the day's last item and stops at the first that passes
                    // midnight, so one bar is drawn for the work carried over.
                    break;
                }
            }
        for (int i = 0; i < n; ++i) {
            const Ref<IBOGraafikuItm> item = rec->items->itemAs<IBOGraafikuItm>(i);
            const TDateTime algus = item->TooAlgus(nullptr), lopp = item->TooLopp(nullptr);
            // Both ends are measured from the item's own day: work from 08:00 to 16:00 in a cell
            // 120 wide starts at 40 and is 40 long. An item without length draws nothing.
            const int x = r.left() + int(std::lround((algus - item->GetKuupaev()) * w));
            const int len = int(std::lround((lopp - algus) * w));
            if (len > 0)
                p->drawRect(QRect(x, barsTop, len, barsBottom - barsTop));
        }
    }
    // The bars have left their own pen and brush behind; both are set back before the text is
    // written with the same area and flags it was measured with.
    p->setPen(textColour);
    p->setBrush(Qt::NoBrush);
    p->drawText(linesArea, lineFlags, lines);
    p->restore();
}
