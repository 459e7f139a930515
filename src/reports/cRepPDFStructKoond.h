#pragma once
// Report 38, the structure's sums: one line per schedule owner (unit, department, project, team) with its
// month's minutes, holiday minutes and day counts. Without a list of its own the report lists the units and
// departments the user may see, in the order the "Struktuur" choice names.

#include "reports/cPDFSumTableReport.h"
#include "schedule/CachedCalcKuuGraafik.h"

class TPDFStruktuuriKoondReport : public TPDFSumTableReport {
public:
    TPDFStruktuuriKoondReport();

    quint16 Aasta = 0;
    quint16 Kuu = 1;
    // "AJ" units then departments, "JA" departments then units, "A" units only; used without a list.
    QString Struktuur = QStringLiteral("AJ");

protected:
    void LoadData() override;
    int RowCount() const override { return int(m_objektid.size()); }
    QString RowText(int row) override;
    qint64 RowSum(int row, TLepinguSummaItem sum) override;
    QString Title() const override;
    QString EmptyText() const override;
    QString TotalsLabel(int rows) const override;
    // Units and departments are two ways of cutting the same hours: only the first row's kind is added up.
    bool InTotals(int row) const override;

private:
    int firstLevelRows() const;
    std::vector<Ref<IBOBase>> m_objektid;
    std::vector<Ref<IObjektiKuuSummad>> m_kuud;
    int m_tunnidRow = -1;
    Ref<IPOOSummad> m_tunnid;
};
