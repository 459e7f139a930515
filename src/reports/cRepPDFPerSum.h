#pragma once
// Report 37, the period's sums: one line per contract with the minutes and the number of working, sick,
// leave, business-trip and exemption items dated in a range of days (two items of one day count two).

#include "reports/cPDFSumTableReport.h"

#include <array>

class TPDFPerioodiSummadReport : public TPDFSumTableReport {
public:
    TPDFPerioodiSummadReport();

    TDateTime Alates = 0;
    TDateTime Kuni = 0;
    TColumnsTootaja TLAndmed;

protected:
    void LoadData() override;
    QString RowText(int row) override;
    qint64 RowSum(int row, TLepinguSummaItem sum) override;
    QString Title() const override;
    QString EmptyText() const override;
    QString TotalsLabel(int rows) const override;

private:
    // Day, evening, night and total minutes, then the item counts of kinds working day, 3, 2, 4 and 11.
    using Summad = std::array<qint64, 9>;
    Summad rowSums(int row);

    std::vector<TColumnTootajaKind> m_columns;
    int m_row = -1;
    Summad m_sums{};
};
