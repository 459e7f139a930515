#pragma once
// What the month-schedule reports share: the texts of one day cell read off the contract's month schedule,
// the sum columns with their turned captions, signature blocks, the grey runs of days a contract is not
// valid on, and the contract data arranged on one or more lines of a contract row.

#include "domain/TypGrView.h"
#include "reports/pdf/cPDFTableReports.h"

#include <QString>

#include <span>
#include <vector>

class IBOVahetus;
class IBOGraafikuItm;
class IBOTooleping;
class TPDFPageObject;

// One text of a day cell; Width is filled when the report measures it.
struct TCellContentItem {
    // The contract is not valid on the day (a grey cell without text).
    static constexpr quint16 EiKehti = 1;
    // A system shift without activities: its symbol.
    static constexpr quint16 Systeemne = 512;
    // The tail of an item that began the day before (printed at the left of the cell).
    static constexpr quint16 EelmiselPaeval = 1024;
    // An item that runs into the next day, and every sum but the regime (printed flush right).
    static constexpr quint16 JargmiselePaevale = 2048;

    QString Text;
    qint32 Width = 0;
    quint16 Flags = 0;
};
using TCellContent = std::vector<TCellContentItem>;

// Every day cell of one contract's month in one list, day 1 first: a cell's texts are a run of it, not a list
// of their own.
struct TMonthCells {
    std::vector<TCellContentItem> items;
    // One past the last text of each day, day 1 first.
    std::vector<quint32> ends;

    int days() const { return int(ends.size()); }
    std::span<TCellContentItem> day(int paev)
    {
        return {items.data() + (paev > 1 ? ends[size_t(paev - 2)] : 0), items.data() + ends[size_t(paev - 1)]};
    }
};

// One contract data column of a line.
struct TTLDColumn {
    qint32 Width = 0;
    TColumnTootajaKind Kind = ctkUserDefined;
};
using TTLDColumnsArray = std::vector<TTLDColumn>;

// A run of cells of one row on one page where the contract is not valid.
struct TTLEiKehtiCell {
    qint32 Row = 0;
    qint32 FirstCol = 0;
    qint32 LastCol = 0;
    TPDFPageObject* Page = nullptr;
};

class TPDFBaseGraafikReport : public TPDFMonthTableReport {
public:
    // The clock-time and item-separator texts come from the user's preferences.
    TPDFBaseGraafikReport();

    QString Pealkiri;
    QString Nimetus;
    QString FiltriKirjeldus;
    bool ShowPealkiri = false;
    QString Koostas;
    QString Kooskolastas;
    QString Kinnitas;
    bool ShowKoostas = false;
    bool ShowKooskolastas = false;
    bool ShowKinnitas = false;
    bool SumRow = false;
    qint32 TLFontSize = 8;
    TPDFFontFamily TLFontFamily = ffHelvetica;
    qint32 SumFontSize = 8;
    TPDFFontFamily SumFontFamily = ffHelvetica;
    TCellTextKind CellContent = cckKellad;
    bool EmptyWhenZero = false;
    bool ExtraColumn = false;
    QString ExtraColCaption;
    QString VKPrefix;
    QString VKSufix;
    QString VKEraldaja;
    QString GrItmSeparator;
    qint32 SeparatorWidth = 0;
    TSumColumnsArray SumColumns;
    TColumnsTootaja TLAndmed;
    std::vector<TTLEiKehtiCell> TLEiKehtiCells;

    // The contracts, their persons and references and their months (with the next month's first day and
    // the overtime period's months) in a fixed number of statements, before any cell is asked.
    void LaeKuuAndmed();

    // The texts of one day of the month for the contract, by CellContent.
    TCellContent CreateTLGrDayContent(IBOTooleping* leping, int paev);
    // The same texts of every day of the month (day 1 first), in one pass over the contract's items: each
    // day's items are read and each item's moments worked out once, not for every cell that reads them.
    TMonthCells CreateTLGrMonthContent(IBOTooleping* leping);
    int GetSumColCount() const { return static_cast<int>(SumColumns.size()); }
    // One text per entry of Toolepingud (empty for an entry that is not a contract); returns the column's
    // width: the widest text, at least "00", in the sum font, plus 2, and at least the turned captions' pitch.
    qint32 InitSumColContent(std::vector<QString>& texts, TLepinguSummaItem sum);
    // The texts of rows first..first + count - 1, right-aligned in the column and raised half the
    // difference between row height and font size.
    void DrawSummaryColumn(const std::vector<QString>& texts, TPDFPageObject& page, qint32 x, qint32 y, qint32 width,
                           int first, int count);
    // The captions of the sum columns (the last flexible columns), turned 45 degrees.
    void DrawSumColCaptions(TPDFPageObject& page, qint32 x, qint32 y, int first, int count);
    // The heading (Helvetica 12, when shown), "<Nimetus> <year> <month>" and the filter description
    // (Helvetica 10, when there is one), lines 12 apart from below y, each wrapped at its words to the width.
    void DrawTitleBlock(TPDFPageObject& page, qint32 x, qint32 y, qint32 width);
    // The height the title block takes over the table when its lines are wrapped to the width.
    qint32 TitleBlockHeight(qint32 width) const;
    // How wide the widest line of the title block is when wrapped to the width.
    qint32 TitleBlockWidth(qint32 width) const;
    // "caption: name" over "Kuupäev: date"; returns the wider line's width.
    qint32 DrawAllkirjaItm(TPDFPageObject& page, qint32 x, qint32 y, const QString& caption, const QString& name,
                           const QString& kuupaev);
    void RegisterTLEiKehtiCell(TPDFPageObject* page, int row, int column);
    // Every run of the page, filled grey at once; y is the bottom of the page's first row.
    void DrawTLEiKehtiCells(TPDFPageObject& page, qint32 x, qint32 y, int first, qint32 rowHeight);

private:
    struct TTitleLine {
        QString Text;
        qint32 Size;
        double Width;
    };
    std::vector<TTitleLine> titleLines(qint32 width) const;
    class KuuPaevad;
    // Appends to cell the texts of a day of the month of paevi days that starts at kuuAlgus, from the month's
    // days (none for a day the contract is not valid on).
    void paevaRakk(IBOTooleping* leping, int paev, int paevi, TDateTime kuuAlgus, KuuPaevad* paevad, TCellContent& cell);
};

class TPDFBaseMultyRowGraafikReport : public TPDFBaseGraafikReport {
public:
    qint32 TLRowCount = 1;
    qint32 TLLineHeight = 0;
    std::vector<TTLDColumnsArray> TLDataRows;

    // Measures the chosen contract columns and spreads them over TLRowCount lines of equal width.
    void InitTLDataColumns();
    qint32 GetTLDColWidth() const;
    // The contract data of contracts first..first + count - 1, written from the last line upwards.
    void DrawTLepDataCol(TPDFPageObject& page, qint32 x, qint32 y, int first, int count);
};

// The shift kind of the run-over days: it counts only with work minutes.
inline constexpr TBOID KordusPaevasLiik = 10;
// The shift kind's ID of the item (0 without one).
TBOID VahetuseLiigiID(IBOGraafikuItm* item);
// An item of the run-over day kind without work minutes: the reports leave it out.
bool VaikneKordusPaev(IBOGraafikuItm* item);
// The same for an item whose shift the caller has read already.
bool VaikneKordusPaev(IBOGraafikuItm* item, IBOVahetus* vahetus);
// The schedule items of the list, in order.
std::vector<Ref<IBOGraafikuItm>> GraafikuItemid(IBOList* list);
// A text object in black in the font, its text matrix at the origin for the aligned texts that follow.
void BeginBlackText(TPDFPageObject& page, TPDFFontFamily family, bool bold, qint32 size);

// Hands the extra points out one at a time from the last column of 0..last towards the first, again and
// again, until none are left.
void AddSpace(TTLDColumnsArray& line, int last, qint32 extra);
// Name columns first (in their order), a contract's start just before its end, a version's start just
// before its end.
void OrderItemRow(TTLDColumnsArray& line, int last);
// The measured width of a contract column: the widest value over the contracts (at least "W"), plus 1,
// plus 1 more for the number and date kinds.
qint32 TLDColumnWidth(TBasePDFReport& report, IBOList* lepingud, TColumnTootajaKind kind, TPDFFontFamily family,
                      qint32 size);
// The same width of a column's texts made already (TLDColumnTexts), for a report that writes them too.
qint32 TLDColumnWidth(TBasePDFReport& report, const std::vector<QString>& texts, TColumnTootajaKind kind,
                      TPDFFontFamily family, qint32 size);
// A contract column's text of each entry of lepingud (empty for an entry that is not a contract).
std::vector<QString> TLDColumnTexts(IBOList* lepingud, TColumnTootajaKind kind, TTimeStrKind timeFormat);
