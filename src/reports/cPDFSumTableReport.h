#pragma once
// The single-line sum table of the sum reports: one line per listed object with its text and the chosen
// sums, the sum captions turned 45 degrees over the table, and the totals under it on two staggered lines.
// A report says what its rows are and what each sum of a row is; this lays the pages out.

#include "reports/pdf/cPDFTableReports.h"

#include <QString>

#include <vector>

class TPDFSumTableReport : public TPDFFlexTableReport {
public:
    TSumColumnsArray SumColumns;
    // [column][row]: column 0 the row texts, then one per sum column.
    T2DStringArray CellTexts;
    // One per sum column, in ten-thousandths: minutes and counts x 10000, money in its fixed-point form.
    std::vector<qint64> SumTotals;

    // Lays out every page, then writes the file; a cancelled run writes nothing.
    void SaveToFile(const QString& fileName) override;
    // The layout alone (SaveToFile's first part); false when cancelled.
    bool LayOut();

    // Row texts, sum texts, totals and the column widths.
    void InitRepData();
    // The sum captions at the table's top line y, from the table's left edge x.
    void DrawColHeader(TPDFPageObject& page, qint32 x, qint32 y);

    // What a sum kind counts, for its texts.
    enum class SumUnit { Minutes, Count, Money };
    static SumUnit UnitOf(TLepinguSummaItem sum);
    // A row's sum: minutes as time text and counts as the integer, both empty for 0; money as "%.2f", empty for 0.
    QString CellText(TLepinguSummaItem sum, qint64 tenThousandths) const;
    // A total: minutes as time text with 0 shown, counts empty for 0, money always "%.2f".
    QString TotalText(TLepinguSummaItem sum, qint64 tenThousandths) const;

protected:
    // The rows and the set loads every row's figures need, before any is asked.
    virtual void LoadData() = 0;
    virtual int RowCount() const;
    virtual QString RowText(int row) = 0;
    // The row's sum of the kind in ten-thousandths.
    virtual qint64 RowSum(int row, TLepinguSummaItem sum) = 0;
    // Whether the sum is printed at all (extra-pay figures need the user's right to see them).
    virtual bool Shown(TLepinguSummaItem sum) const;
    // Whether the row's figures add to the totals (a row repeating hours of others adds nothing).
    virtual bool InTotals(int row) const;
    virtual QString Title() const = 0;
    virtual QString EmptyText() const = 0;
    virtual QString TotalsLabel(int rows) const = 0;

private:
    // The sum columns with their captions, as the turned captions' measures take them.
    std::vector<TCaptionedColumn> captionedSums() const;
};
