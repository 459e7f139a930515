#pragma once
// The block-row sum table: per contract a block of several lines (a caption and the month sums each), the
// contract text on the block's last line, blocks never split over pages, turned sum captions above the
// table. The reports fill the blocks; this lays them out. Widths and right alignment are measured in the
// main font the texts print in.

#include "reports/cPDFGraafikReports.h"

#include <QString>

#include <vector>

// One line of a block: its caption (column 1) and its sum texts in column order.
struct TBlockLine {
    QString Caption;
    std::vector<QString> Sums;
};

// One printed block.
struct TRowDataRec {
    QString Kirjeldus;
    std::vector<TBlockLine> Jooned;
};

class TPDFBlockRowReport : public TPDFBaseGraafikReport {
public:
    std::vector<TRowDataRec> Read;

    // Builds the blocks, lays out every page and writes the file; a cancelled run writes nothing.
    void SaveToFile(const QString& fileName) override;
    // The blocks and the pages alone; false when cancelled.
    bool LayOut();

    // The contract text of a block: the ticked columns in print order, joined by ", ".
    QString Kirjeldus(IBOTooleping* leping) const;
    // Width in the writer's starting measuring font.
    qint32 MeasureWidth(const QString& text);
    // "N tööleping" with "ut" for more than one.
    static QString LepinguteArv(int n);

protected:
    // "Töölepingute töötunnid allüksustes, " and the like; the year and month follow.
    virtual QString TitleText() const = 0;
    virtual QString PreparingText() const = 0;
    // Progress steps beyond one per contract.
    virtual int ExtraSteps() const = 0;
    // Fills Read (one progress step per contract).
    virtual void InitRepData() = 0;
    virtual qint32 CaptionColumnWidth() = 0;
    // Rows the closing lines need under the last block (they travel to a new page with it).
    virtual int TotalsRows() { return 0; }
    // The total printed under the sum column (its width counts for the column); none by default.
    virtual QString TotalText(size_t /*column*/) const { return {}; }
    // The closing lines under the last block; t2 is the top of the first of them.
    virtual void DrawTotals(TPDFPageObject& /*page*/, qint32 /*x0*/, qint32 /*t2*/) {}

    // The turned captions of the sum columns from x, rising from the table's top line.
    void DrawColHeader(TPDFPageObject& page, qint32 x, qint32 top);

    qint32 m_rowHeight = 0;

private:
    void drawPage(TPDFPageObject& page, qint32 top, size_t first, size_t last);
};
