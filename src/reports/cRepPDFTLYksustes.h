#pragma once
// The contracts' work hours per unit (report 33): per contract a block of one line per unit it worked in
// during the month, each line's sums restricted to that unit, and a totals line with the number of contracts
// and units.

#include "reports/cPDFBlockRowReports.h"

class IBOAllyksus;

class TPDFReportLepinguteTHYksustes : public TPDFBlockRowReport {
public:
    TPDFReportLepinguteTHYksustes();

    // The sums this report computes; the dialog offers only these.
    static const TLepinguSummaItms& PakutudSummad();

    // The units met, each once, in the order first met.
    std::vector<Ref<IBOAllyksus>> KasutatudYksused;
    // Per sum column: minutes, or money in ten-thousandths.
    std::vector<qint64> SumTotals;

protected:
    QString TitleText() const override;
    QString PreparingText() const override;
    int ExtraSteps() const override { return 1; }
    void InitRepData() override;
    qint32 CaptionColumnWidth() override;
    int TotalsRows() override;
    QString TotalText(size_t column) const override;
    void DrawTotals(TPDFPageObject& page, qint32 x0, qint32 t2) override;

private:
    bool labelsBeside();
    QString contractsLabel() const;
    QString unitsLabel() const;
    bool m_lisatasudNahtavad = true;
};
