#pragma once
// The timesheet (report 18): one row per contract, the contract data, one column per day of the month,
// the chosen month sums, an optional extra column, the totals line and the signatures. A table wider or
// longer than the paper continues on further sheets to the right and below, each labelled
// "<row page>:<paper column>" so that the sheets glue into one table, overlapping by the join margin.

#include "reports/cPDFGraafikReports.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <optional>

// One page of the page grid.
struct TPCI {
    qint32 Left = 0;
    qint32 TopOffset = 0;
    qint32 FreeRight = 0;
    qint32 FreeBottom = 0;
    qint32 FirstCol = 0;
    qint32 LastCol = 0;
    qint32 FirstRow = 0;
    qint32 RowCount = 0;
    qint32 CurX = 0;
    qint32 TableTop = 0;
    TPDFPageObject* Page = nullptr;
};
// The pages of one paper column, top to bottom.
using TPCIArr = std::vector<TPCI>;
// The paper columns, left to right; page k of each holds the rows of page k of the first.
using TRBPage = std::vector<TPCIArr>;

// A cell's texts split the way the cell prints them: the left text (tails from yesterday first), the right
// text flush with the column's right edge (items running into tomorrow, and sums), and in two-line mode the
// second line; widths from the measured items and the separators between them.
struct TCellLines {
    QString left, right, second;
    qint32 leftWidth = 0, rightWidth = 0, secondWidth = 0;
    bool eiKehti = false;
};

class TPDFReportTooajatabel : public TPDFBaseGraafikReport {
public:
    TPDFReportTooajatabel();

    bool TLAndmedKahelReal = false;
    TTLDColumnsArray TLDCols1;
    TTLDColumnsArray TLDCols2;
    qint32 TitleHeight = 0;
    qint32 m_titleWidth = 0;  // what the title's lines wrap at: the paper's printable width
    qint32 SignatureSpace = 0;

    void SetTLAndmedKahelReal(bool value) { TLAndmedKahelReal = value; }
    // Lays out every page, then writes the file; a cancelled run writes nothing.
    void SaveToFile(const QString& fileName) override;
    // The layout alone (SaveToFile's first part); false when cancelled.
    bool LayOut();
    // The page grid of the last layout.
    const TRBPage& PageGrid() const { return m_grid; }

    void InitTLDataColumns();
    qint32 GetTLDColWidth() const;

private:
    // A column's cells, row by row, split and measured once.
    using TColumnContent = std::vector<TCellLines>;


    void initColumnContent(TColumnContent& content, int column);
    void initSumColContent(TColumnContent& content, int column);
    void layOutFirstPaperColumn();
    void appendRowPage(TPCIArr& pages, int& placed, int total);
    void closePaperColumn(int f, qint32 x, int lastCol);
    void openPaperColumn(int f);

    void drawTLepHeader(TPDFPageObject& page, qint32 x, qint32 top);
    void drawTLepDataCol(TPDFPageObject& page, qint32 x, int rows, int firstRow, qint32 top);
    void drawColumnData(TPCI& page, qint32 x, const TColumnContent& content, int column, int pageRow0);
    void drawSumHeader(TPDFPageObject& page, qint32 x, int lastCol, int firstCol, qint32 top);
    void drawGrandTotal(int f, int column);
    void drawTotalsAndSignatures();
    void drawPageLabels();

    bool isSumColumn(int column) const;
    bool isExtraColumn(int column) const;
    // The caption turned over the column (a sum's, or the extra column's the user typed); empty for others.
    QString turnedCaption(int column) const;
    QString columnName(int column) const;

    TRBPage m_grid;
    // Each contract's day cells of the month, by row, worked out at the first day column.
    std::vector<TMonthCells> m_kuu;
    // Each contract column's texts by row, made once for measuring and writing.
    std::vector<std::pair<TColumnTootajaKind, std::vector<QString>>> m_tldTexts;
    // A column's texts on one page, kept for the next column.
    std::vector<TPDFPageObject::TPlacedText> m_placed;
    int m_days = 0;
    int m_colCount = 0;
    qint32 m_pw = 0;
    qint32 m_ph = 0;
    qint32 m_sl = 0;
    qint32 m_joinMargin = 0;
    TPDFMargins m_np;
    // The strip above the bottom margin that holds the sheet's label, under the table, totals and signatures.
    static constexpr qint32 SheetLabelHeight = 6;
    // The lowest point the table, its totals and the signatures may reach.
    qint32 m_bottom = 0;
    TPDFMargins m_margins;
    qint32 m_xr = 0;
};
