#pragma once
// The month schedule window: one month of one main object (a unit, department, project, team, saved filter
// or one contract) as a banded grid over a grid data source, with the details panel at its right. The
// grid is three panes over one model chain sharing one selection: the contract (or shift) band fixed at
// the left, the day bands scrolling, "Kokku" fixed at the right. One contract shows as a calendar of weeks
// or as its plan beside its schedule. The day-cell and contract popups and their operations are built by
// whoever sets the menu providers; the window chooses which opens and tells them the focused cell.

#include "forms/base/FBaseChild.h"
#include "schedule/BOGrMargistus.h"
#include "schedule/BOVaadeFilter.h"
#include "views/GrViewSetup.h"
#include "views/GridStyle.h"
#include "views/widgets/FGrDetails.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BandedHeaderView;
class GridTreeView;
class GroupingProxyModel;
class ICalcParameter;
class QItemSelectionModel;
class QMenu;
class QPainter;
class QStyleOptionViewItem;
class QSortFilterProxyModel;
class QSplitter;
class QStackedWidget;
class QTableView;
class TDataSourceTootaja;
class TDataSourceVahetus;
class TKuuGraafikOps;
class TxcWEXBaseDataSource;
class IBOVahetus;
struct TGridBand;

// One day cell of the selection: the contract's row and the day (views 0 and 3) or item list.
struct TKuuGraafikCell {
    Ref<IBOTooleping> leping;
    TDateTime kuupaev = EmptyDate;
    Ref<IBOList> items;
};

class TFKuuGraafikWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    // A popup menu for the focused cell, kept by the provider (the window only shows it); none opens nothing.
    using TMenuProvider = std::function<QMenu*(TFKuuGraafikWnd& window, QWidget* parent)>;
    // Where the three panes are: left (fixed), middle (scrolling), right (fixed).
    enum TPane { paneLeft = 0, paneMiddle = 1, paneRight = 2 };

    // Reads the user's setups and state and builds the grid (host: the main window's client area).
    explicit TFKuuGraafikWnd(QWidget* host = nullptr);
    // Writes the state and the six setups to the user's preferences.
    ~TFKuuGraafikWnd() override;

    // --- what the main window calls
    TPeaObjektKind GetPeaObjekt() const;
    void SetPeaObjekt(TPeaObjektKind kind);
    TVaadeKind GetVaade() const;
    void SetVaade(TVaadeKind vaade);
    quint16 GetAasta() const;
    quint16 GetKuu() const;
    void SetCurrentDate(quint16 aasta, quint16 kuu);
    Ref<IBOAllyksus> GetAllyksus() const;
    void SetAllyksus(IBOAllyksus* value);
    Ref<IBOOsakond> GetOsakond() const;
    void SetOsakond(IBOOsakond* value);
    Ref<IBOProjekt> GetProjekt() const;
    void SetProjekt(IBOProjekt* value);
    Ref<IBOTeam> GetTeam() const;
    void SetTeam(IBOTeam* value);
    Ref<IBOAmet> GetAmet() const;
    void SetAmet(IBOAmet* value);
    Ref<IBOTooleping> GetTooleping() const;
    void SetTooleping(IBOTooleping* value);
    Ref<IBOFilter> GetFilter() const;
    void SetFilter(IBOFilter* value);
    void SetFilterParameters(const TFilterItemInfoArray& values);
    TCellTextKind GetCellText() const;
    void SetCellText(TCellTextKind kind);
    // 0 the grid, 1 the details list, 2 the item details.
    void SetFocusedWnd(int target);
    void ShowTooleping(IBOTooleping* leping);
    // One contract's rows, or everything for none.
    void RefreshGraafikData(IBOTooleping* leping = nullptr);
    void RefreshCfgInfo();
    // The cell popup's shift menus are the operations' own: they are told to rebuild them when it next opens
    // (all, after which the rows are read anew; or a kind's work menu, 1 or 7).
    void RebuildVahetusedMenyy();
    void RebuildVahetusedMenuitem(int liik);
    std::function<void(int liik)> OnRebuildVahetusedMenu;  // -1: all
    Ref<ICalcParameter> GetCalcParams() const;
    bool KuuLukus() const;
    // The group-by actions for the main window's menu; none for one contract.
    QList<QAction*> GetGroupByActions() const;
    void MargistaPaevad();
    void SetMargistaFilter(IBOGrMargistus* margistus);
    Ref<IBOBase> CurrentPeaobjectBO() const;
    // "1:kind,year,month".
    QString CurrentViewStr() const;
    struct TViewState {
        TPeaObjektKind kind = pokAllyksus;
        quint16 aasta = 0, kuu = 0;
    };
    static TViewState ViewSetupFromStr(const QString& text, quint16 tanaAasta, quint16 tanaKuu);

    // "Ava töötaja kuu vaade": the contract's own month through the main window's action.
    void OpenTootajaKuuVaade();
    std::function<void()> OnSetMOTootaja;
    // "Ava töötaja kaart": the employee card, then the contract's rows anew.
    void AvaTootajaKaart();

    // --- the cell operations: the window's own, installed as both menu providers at construction
    TKuuGraafikOps* Ops() const { return m_ops; }
    // Writes the grid through the operations' export (kind 0 spreadsheet, 1 HTML, 2 XML, 3 text).
    bool SaveGraafik(const QString& fileName, int kind);
    // Whether the focus is on a day cell (of the shift view, the plan's schedule band or the calendar).
    bool OnPaevaLahter() const;
    void SetPaevaOpsProvider(TMenuProvider provider) { m_paevaOps = std::move(provider); }
    void SetTLepOpsProvider(TMenuProvider provider) { m_tlepOps = std::move(provider); }
    // The menu a right click on the source row's cell would open, after focusing it (the provider keeps it);
    // none when none opens.
    QMenu* CellPopupMenu(int row, int column, QWidget* parent);
    // The focused contract (or the row's), date, shift and cell items.
    Ref<IBOTooleping> CurrentTooleping(int row = -1) const;
    TDateTime CurrentKuupaev(int column = -1) const;
    Ref<IBOVahetus> CurrentVahetus() const;
    Ref<IBOList> CurrentCellList() const;
    // The selected day cells (the focused one when nothing is selected), in row and day order.
    std::vector<TKuuGraafikCell> SelectedCells() const;
    // The focused row's source row and column, -1 when none.
    int CurrentRow() const;
    int CurrentColumn() const;
    // Band kind of the focused column, 0 when none.
    int CurrentBand() const;
    // Focuses the source row's cell of the column.
    void FocusCell(int row, int column);
    TxcWEXBaseDataSource* CurrentDataSource() const { return m_current; }
    TDataSourceVahetus* DataSourceVahetus() const { return m_dsVahetus.get(); }
    TDataSourceTootaja* DataSourceTootaja() const { return m_dsTootaja.get(); }
    IGraafikViewSetup* CurrentSetup() const;
    IGraafikViewSetup* Setup(TPeaObjektKind kind) const { return m_setups[kind].get(); }
    TFGrDetailsVTWnd* Details() const { return m_details; }

    // --- the grid
    void SetupCurrentVaade();
    void RememberCurrentViewSetup();
    void SetEmptyGridMsg();
    QString EmptyGridMsg() const;
    GridTreeView* Pane(TPane pane) const { return m_panes[pane]; }
    QTableView* ToolineView() const { return m_toolineView; }
    // The view the level shows: the calendar or the banded grid.
    bool ShowsTooline() const;
    const std::vector<TGridBand>& Bands() const;
    // Visible columns and widths of the arrays.
    int DayWidth(int paev) const { return m_paevW[paev - 1]; }
    int SumWidth(int kind) const { return m_summadW[kind]; }
    int TootajaWidth(int kind) const { return m_tootajaW[kind]; }
    bool ColumnShown(int column) const;
    // Header menus as they open on the band or column (the caller owns them).
    QMenu* BandHeaderMenu(int band, QWidget* parent);
    QMenu* ColumnHeaderMenu(int column, QWidget* parent);
    // The footer and its text of a column.
    bool FooterVisible() const { return m_footer; }
    void SetFooterVisible(bool visible);
    QString FooterText(int column) const;
    // Groups by the contract or shift column (-1 ends it).
    void GroupByColumn(int column);
    int GroupColumn() const;
    QString GroupCaption(int group, bool expanded) const;
    QString GroupSumText(int group, int column) const;
    GroupingProxyModel* GroupModel() const { return m_group; }
    // The marking colour of a value cell, invalid when none.
    QColor MarkedColour(int row, int column) const;
    // Sizes the calendar columns or the plan bands for the grid width.
    void GridGraafikResize(int width);
    void DoAdjustRowHeight();
    // Text and figures of a calendar cell, as drawn.
    QString ToolineCellText(int row, int column) const;
    QString ToolineDateText(int row, int column) const;
    // The first shown column of the bands' order, -1 for none.
    int firstShownColumn() const;
    // The details panel reports a saved or deleted object.
    void H_OnDataChanged(IBOBase* bo);

    QAction* ActGBTAmet = nullptr;
    QAction* ActGBTKoormus = nullptr;
    QAction* ActGBTOsakond = nullptr;
    QAction* ActGBTAllyksus = nullptr;
    QAction* ActGBTProjekt = nullptr;
    QAction* ActGBVLiik = nullptr;
    QAction* ActGBVKestus = nullptr;
    QAction* ActGBTTariif = nullptr;

public slots:
    void ActGroupByTootajaExecute();

protected:
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;
    void DoSetFormLanguage(TUILanguage language) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The user's grid font and colours.
    void applyUserLook();
    class CellDelegate;
    class CalendarDelegate;

    TxcWEXBaseDataSource* GetDataSource(quint16 aasta, quint16 kuu, TPeaObjektKind kind);
    void H_OnViewSetupChanged(IGraafikViewSetup* setup);
    void attach(TxcWEXBaseDataSource* source);
    void applyPanes();
    // What draws the rows and captions: held while the grid is built anew.
    std::vector<QWidget*> gridSurfaces() const;
    void buildContractBand(std::vector<TGridBand>& bands);
    void buildDayBands(std::vector<TGridBand>& bands, int firstColumn);
    void buildSumBand(std::vector<TGridBand>& bands);
    void buildShiftBand(std::vector<TGridBand>& bands);
    void buildDatesBands(std::vector<TGridBand>& bands);
    void buildPlanBands(std::vector<TGridBand>& bands);
    void resizeFixedPanes();
    void fitSumColumns();
    void focusChanged(const QModelIndex& current, const QModelIndex& previous);
    void updateActions();
    void showPopup(GridTreeView* pane, const QPoint& pos);
    void showHeaderPopup(GridTreeView* pane, const QPoint& pos);
    void chooseColumns(TColumnBandKind band);
    void toggleColumn(int band, int tag, bool visible);
    void sortColumn(int column);
    QString sumText(int column, const QVariant& value) const;
    QVariant headerHook(int section, int role) const;
    int sourceRow(const QModelIndex& index) const;
    QModelIndex proxyIndex(int row, int column) const;
    void regroup();
    int lastBandIndex() const;
    bool isValueColumn(int column) const;
    Ref<IBOList> cellList(int row, int column) const;
    void setDetailMode(TGrDetailMode mode);
    int columnWidth(int column) const;
    // The column's tag (day, sum or contract column kind), from the grid's data source.
    int columnTag(int column) const;
    void storeWidth(int column, int width);
    bool isValueBand(int band) const;
    QColor dayColour(TDateTime d) const;
    void paintCalendarCell(QPainter* p, const QStyleOptionViewItem& option, int row, int column) const;
    QString headerDateText(int column) const;
    TDateTime columnDate(int column) const;

    std::array<Ref<TGrViewSetup>, PeaObjektKindCount> m_setups;
    std::unique_ptr<TDataSourceTootaja> m_dsTootaja;
    std::unique_ptr<TDataSourceVahetus> m_dsVahetus;
    TxcWEXBaseDataSource* m_current = nullptr;
    QSortFilterProxyModel* m_sort = nullptr;
    GroupingProxyModel* m_group = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    GroupingProxyModel* m_toolineModel = nullptr;

    QSplitter* SplitMainVert = nullptr;
    QWidget* PnlRightSide = nullptr;
    QStackedWidget* m_level = nullptr;
    QWidget* m_gridPage = nullptr;
    std::array<GridTreeView*, 3> m_panes{};
    QTableView* m_toolineView = nullptr;
    TFGrDetailsVTWnd* m_details = nullptr;

    std::vector<TGridBand> m_bands;
    std::vector<int> m_bandFix;  // by band: -1 left, 0 scrolling, 1 right
    std::vector<int> m_colBand;  // by column: its band, -1 none
    std::vector<bool> m_shown;   // by column: shown by the setup
    bool m_applying = false;
    bool m_rowIndicator = false;
    mutable std::vector<QVariant> m_footerSums;
    mutable std::vector<bool> m_footerSummed;  // by band: -1 left, 0 scrolling, 1 right
    bool m_sumBandFixed = true;
    bool m_footer = false;
    bool m_building = false;
    // The model is reset by a change whose own layout follows: the reset does not lay the panes out first.
    bool m_paigutusJargneb = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_prevColumn = -2;
    std::array<int, ColumnTootajaCount> m_tootajaW{};
    std::array<int, 31> m_paevW{};
    std::array<int, ColumnSummadCount> m_summadW{};
    int m_rememberedWidth = 43;

    QColor m_hdrWeekend{Qt::red}, m_hdrPyha{Qt::darkGreen}, m_hdrPyhaEel{Qt::blue}, m_numNeg{Qt::red}, m_numPos{Qt::darkBlue};
    TGridStyleRef m_tlEiKehti;

    struct TGrMargistusRec {
        Ref<IBOGrMargistus> margistus;
        QColor varv;
    };
    std::vector<TGrMargistusRec> m_margistused;
    QList<QAction*> m_groupBy;
    TMenuProvider m_paevaOps, m_tlepOps;
    TKuuGraafikOps* m_ops = nullptr;
};
