#pragma once
// Report 32, the unit's working hours: one line per contract with its month's day, evening, night, total and
// holiday minutes worked in the unit and its extra pays charged to the unit.

#include "domain/BOAllyksus.h"
#include "reports/cPDFSumTableReport.h"

class IPOOSummad;

class TPDFAllyksuseTootunnidReport : public TPDFSumTableReport {
public:
    TPDFAllyksuseTootunnidReport();

    quint16 Aasta = 0;
    quint16 Kuu = 1;
    Ref<IBOAllyksus> Allyksus;
    TColumnsTootaja TLAndmed;

protected:
    void LoadData() override;
    QString RowText(int row) override;
    qint64 RowSum(int row, TLepinguSummaItem sum) override;
    bool Shown(TLepinguSummaItem sum) const override;
    QString Title() const override;
    QString EmptyText() const override;
    QString TotalsLabel(int rows) const override;

private:
    std::vector<TColumnTootajaKind> m_columns;
    int m_tunnidRow = -1;
    Ref<IPOOSummad> m_tunnid;
};
