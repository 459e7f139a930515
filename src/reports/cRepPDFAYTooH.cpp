/*
 * Feeds the base sum-table report with one unit's hours: a row for each contract in Toolepingud,
 * its text from the chosen employee columns and its sums from that contract's month. LoadData has
 * to run before rows are asked for, since it sets the columns and forgets the minutes kept from an
 * earlier run. RowSum keeps the last row's minutes, so asking for a row's sums one after another
 * costs one calculation.
 */
#include "reports/cRepPDFAYTooH.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "schedule/BOLisatasu.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/POOSummad.h"
#include "schedule/ToolepinguKuuGraafik.h"

TPDFAllyksuseTootunnidReport::TPDFAllyksuseTootunnidReport()
{
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus};
    SumColumns = {lsiTooH};
}

void TPDFAllyksuseTootunnidReport::LoadData()
{
    m_columns = TLPrintColumns(TLAndmed);
    // No row has the number -1, so the first row asked for is worked out afresh; without the reset
    // a second run could show the old month's minutes for the same row.
    m_tunnidRow = -1;
    // Held months show what other workstations saved since they were read.
    if (Toolepingud)
        LaeLepinguteKuuGraafikudUuesti(Toolepingud.get(), Aasta, Kuu);
}

QString TPDFAllyksuseTootunnidReport::RowText(int row)
{
    const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(row);
    return leping ? GetToolepinguDescription(leping.get(), m_columns) : QString();
}

qint64 TPDFAllyksuseTootunnidReport::RowSum(int row, TLepinguSummaItem sum)
{
    const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(row);
    if (!leping)
        return 0;
    // Money is returned raw, while minutes are multiplied by 10000 below: 90 minutes come back as
    // 900000.
    if (sum == lsiLisatasuSum) {
        TLisatasuSummad summad;
        leping->GetKuuLisatasud(Aasta, Kuu)->LisatasuSummad(nullptr, Allyksus.get(), summad);
        return summad.Summa.raw;
    }
    const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(Aasta, Kuu);
    // Holiday minutes come from their own call and leave the kept row untouched.
    if (sum == lsiPyhaH)
        return qint64(kuu->GetPyhadeTootunnid({Ref<IBOBase>(Allyksus.get())})->GetKokku()) * 10000;
    // The unit's minutes are worked out once a row, whatever number of their kinds is printed.
    if (m_tunnidRow != row) {
        m_tunnid = kuu->GetTootunnid(Allyksus.get());
        m_tunnidRow = row;
    }
    IPOOSummad* tunnid = m_tunnid.get();
    switch (sum) {
    case lsiPaevaH: return qint64(tunnid->GetPaeva()) * 10000;
    case lsiOhtuH: return qint64(tunnid->GetOhtu()) * 10000;
    case lsiOoH: return qint64(tunnid->GetOised()) * 10000;
    case lsiTooH: return qint64(tunnid->GetKokku()) * 10000;
    default: return 0;
    }
}

bool TPDFAllyksuseTootunnidReport::Shown(TLepinguSummaItem sum) const
{
    // Extra pays are for the eyes of users with the right to see them.
    return sum != lsiLisatasuSum || LisatasudNahtavad();
}

QString TPDFAllyksuseTootunnidReport::Title() const
{
    return QStringLiteral("Töötunnid allüksuses \"%1\", %2 %3")
        .arg(Allyksus ? Allyksus->GetName() : QString())
        .arg(Aasta)
        .arg(LongMonthName(Kuu));
}

QString TPDFAllyksuseTootunnidReport::EmptyText() const
{
    return QStringLiteral("Tingimusele vastavad töölepingud puuduvad");
}

QString TPDFAllyksuseTootunnidReport::TotalsLabel(int rows) const
{
    return QStringLiteral("Kokku %1 töölepingut").arg(rows);
}
