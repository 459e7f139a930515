/*
 * Adds up each contract's schedule items dated from Alates to Kuni, for a table that the base
 * class asks for row by row. LoadData comes first: it fixes the name columns, rereads the months
 * and drops the remembered row. RowSum then picks one figure out of rowSums, which walks the
 * schedule once per row and keeps the result for the row's other columns.
 */
#include "reports/cRepPDFPerSum.h"

#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "opf/DateFormat.h"
#include "opf/TDateTime.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/POOSummad.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <cmath>
#include <unordered_set>

namespace {

int kuuNr(TDateTime kuupaev)
{
    int a = 0, k = 0, p = 0;
    decodeDate(kuupaev, a, k, p);
    // Numbers months without gaps, so a range can be counted across a year's end: March 2024 is
    // 2024 * 12 + 2 = 24290, and 24290 / 12 and 24290 % 12 + 1 give back 2024 and 3.
    return a * 12 + k - 1;
}

}  // namespace

TPDFPerioodiSummadReport::TPDFPerioodiSummadReport()
{
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
    SumColumns = {lsiTooH};
}

void TPDFPerioodiSummadReport::LoadData()
{
    m_columns = TLPrintColumns(TLAndmed);
    // No row has number -1, so the first request computes afresh even if the list or the range has
    // changed.
    m_row = -1;
    const int algus = kuuNr(Alates), lopp = kuuNr(Kuni);
    // Held months show what other workstations saved since they were read.
    if (Toolepingud && lopp >= algus)
        LaeLepinguteKuuGraafikudUuesti(Toolepingud.get(), quint16(algus / 12), quint16(algus % 12 + 1), quint16(lopp / 12),
                                 quint16(lopp % 12 + 1));
}

QString TPDFPerioodiSummadReport::RowText(int row)
{
    const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(row);
    return leping ? GetToolepinguDescription(leping.get(), m_columns) : QString();
}

TPDFPerioodiSummadReport::Summad TPDFPerioodiSummadReport::rowSums(int row)
{
    if (row == m_row)
        return m_sums;
    // Remembered before the contract is looked up, so a row without one keeps its zeros too.
    m_row = row;
    m_sums = {};
    const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(row);
    if (!leping)
        return m_sums;
    const Ref<IBOTooHMeetod> meetod = leping->GetTooHMeetod();
    // Whole days, both ends included. A time left in Alates would otherwise shut out items dated
    // at midnight of the first day.
    const TDateTime alates = std::floor(Alates), kuni = std::floor(Kuni);
    // An item a month shows besides its own days is counted once.
    std::unordered_set<TBOID> loetud;
    for (int m = kuuNr(Alates); m <= kuuNr(Kuni); ++m) {
        const Ref<IBOList> items = leping->GetGraafik(quint16(m / 12), quint16(m % 12 + 1))->GetGraafik();
        for (int i = 0; items && i < items->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
            if (!item || item->GetKuupaev() < alates || item->GetKuupaev() > kuni || !loetud.insert(item->GetID()).second)
                continue;
            // Minutes count for every item in the range, with or without a shift; the counts below
            // need the shift's kind.
            const Ref<IPOOSummad> poo = item->GetPOOSummad(meetod.get());
            m_sums[0] += poo->GetPaeva();
            m_sums[1] += poo->GetOhtu();
            m_sums[2] += poo->GetOised();
            m_sums[3] += poo->GetKokku();
            const Ref<IBOVahetus> vahetus = item->GetVahetus();
            const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
            if (!liik)
                continue;
            if (liik->GetOnToopaev())
                ++m_sums[4];
            switch (liik->GetID()) {
            case vhlHaigus: ++m_sums[5]; break;
            case vhlPuhkus: ++m_sums[6]; break;
            case vhlLahetus: ++m_sums[7]; break;
            case vhlVabastus: ++m_sums[8]; break;
            default: break;
            }
        }
    }
    return m_sums;
}

qint64 TPDFPerioodiSummadReport::RowSum(int row, TLepinguSummaItem sum)
{
    // Minutes and counts alike are scaled by 10000, so 480 minutes become 4800000. A kind not
    // listed here gives 0.
    const Summad s = rowSums(row);
    switch (sum) {
    case lsiPaevaH: return s[0] * 10000;
    case lsiOhtuH: return s[1] * 10000;
    case lsiOoH: return s[2] * 10000;
    case lsiTooH: return s[3] * 10000;
    case lsiTooP: return s[4] * 10000;
    case lsiHaigeP: return s[5] * 10000;
    case lsiPuhkusP: return s[6] * 10000;
    case lsiLahetP: return s[7] * 10000;
    case lsiVabastusP: return s[8] * 10000;
    default: return 0;
    }
}

QString TPDFPerioodiSummadReport::Title() const
{
    return QStringLiteral("Perioodi summad ") + formatDateTime(QStringLiteral("dd.mm.yyyy"), Alates) + QStringLiteral(" .. ")
         + formatDateTime(QStringLiteral("dd.mm.yyyy"), Kuni);
}

QString TPDFPerioodiSummadReport::EmptyText() const
{
    return QStringLiteral("Tingimusele vastavad töölepingud puuduvad");
}

QString TPDFPerioodiSummadReport::TotalsLabel(int rows) const
{
    return QStringLiteral("Kokku %1 töölepingut").arg(rows);
}
