/*
 * Turns each contract's month schedule into a block of printable lines, one per unit, and adds up
 * the sum columns on the way. InitRepData does all the reading: it loads the month's registers for
 * the whole contract list, then fills Read, KasutatudYksused and SumTotals together. The measuring
 * and drawing methods take their labels and figures from these three, so they depend on it having
 * run first. TotalsRows and DrawTotals both ask labelsBeside, which keeps the row count and the
 * drawn text in agreement.
 */
#include "reports/cRepPDFTLYksustes.h"

#include "domain/BOAllyksus.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/TootasRegistrites.h"

#include <algorithm>

TPDFReportLepinguteTHYksustes::TPDFReportLepinguteTHYksustes()
{
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus};
    SumColumns = {lsiTooH};
}

const TLepinguSummaItms& TPDFReportLepinguteTHYksustes::PakutudSummad()
{
    static const TLepinguSummaItms sums{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiLisatasuSum};
    return sums;
}

QString TPDFReportLepinguteTHYksustes::TitleText() const
{
    return QStringLiteral("Töölepingute töötunnid allüksustes, ");
}

QString TPDFReportLepinguteTHYksustes::PreparingText() const
{
    return QStringLiteral("Aruande koostamine...");
}

void TPDFReportLepinguteTHYksustes::InitRepData()
{
    // Extra pays are money the user may not be allowed to see: their column stays empty then.
    m_lisatasudNahtavad = LisatasudNahtavad();
    KasutatudYksused.clear();
    // Runs parallel to SumColumns: index j is the same column in SumColumns, in SumTotals and in
    // each line's Sums.
    SumTotals.assign(SumColumns.size(), 0);
    // Every contract's units of the month in one statement, not one a contract.
    LaeTootasRegistrites(Toolepingud.get(), Aasta, Kuu, false);
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i);
        stepIt();
        if (!leping)
            continue;
        // A contract with no schedule for the month, or with no units in it, gets no block and so
        // is not counted in the totals label either.
        const Ref<IKuuGraafikTooleping> s = leping->GetGraafik(Aasta, Kuu);
        const Ref<IBOList> yksused = s ? s->GetTootasAllyksustes() : Ref<IBOList>();
        if (!yksused || yksused->GetCount() == 0)
            continue;
        TRowDataRec block;
        block.Kirjeldus = Kirjeldus(leping.get());
        Ref<ILepinguKuuLisatasud> lisatasud;
        for (int u = 0; u < yksused->GetCount(); ++u) {
            const Ref<IBOAllyksus> yksus = yksused->itemAs<IBOAllyksus>(u);
            if (!yksus)
                continue;
            // Units are matched by ID, so two objects for one unit are listed once.
            const auto known = std::find_if(KasutatudYksused.begin(), KasutatudYksused.end(),
                                            [&](const Ref<IBOAllyksus>& k) { return k->GetID() == yksus->GetID(); });
            if (known == KasutatudYksused.end())
                KasutatudYksused.push_back(yksus);
            TBlockLine l;
            l.Caption = yksus->GetName();
            const Ref<IPOOSummad> tunnid = s->GetTootunnid(yksus.get());
            // A text is added for each column, even an empty one; skipping one would shift the
            // later figures of the line into the wrong columns.
            for (size_t j = 0; j < SumColumns.size(); ++j) {
                qint64 value = 0;
                QString text;
                switch (TLepinguSummaItem(SumColumns[j])) {
                case lsiPaevaH: value = tunnid->GetPaeva(); break;
                case lsiOhtuH: value = tunnid->GetOhtu(); break;
                case lsiOoH: value = tunnid->GetOised(); break;
                case lsiTooH: value = tunnid->GetKokku(); break;
                case lsiPyhaH: value = s->GetPyhadeTootunnid({Ref<IBOBase>(yksus.get())})->GetKokku(); break;
                case lsiLisatasuSum:
                    if (m_lisatasudNahtavad) {
                        // Fetched at the first unit that needs it and kept for the contract's
                        // other units, so a report without the extra pay column never asks for it.
                        if (!lisatasud)
                            lisatasud = leping->GetKuuLisatasud(Aasta, Kuu);
                        TLisatasuSummad summad;
                        if (lisatasud)
                            lisatasud->LisatasuSummad(nullptr, yksus.get(), summad);
                        value = summad.Summa.raw;
                    }
                    break;
                default: break;
                }
                // A zero leaves the cell empty. Extra pay is in money units and the other sums are
                // in minutes, hence the two formatters.
                if (value != 0)
                    text = SumColumns[j] == lsiLisatasuSum ? MoneyText(value) : MakeMinsToTimeStr(int(value), true);
                SumTotals[j] += value;
                l.Sums.push_back(text);
            }
            block.Jooned.push_back(std::move(l));
        }
        if (!block.Jooned.empty())
            Read.push_back(std::move(block));
    }
}

qint32 TPDFReportLepinguteTHYksustes::CaptionColumnWidth()
{
    // With the widest unit name 90 wide the column gets 94; with no units it is just the 4 of
    // padding.
    qint32 widest = 0;
    for (const Ref<IBOAllyksus>& yksus : KasutatudYksused)
        widest = std::max(widest, MeasureWidth(yksus->GetName()));
    return widest + 4;
}

QString TPDFReportLepinguteTHYksustes::TotalText(size_t column) const
{
    // Before InitRepData has filled SumTotals this gives an empty text for any column.
    if (column >= SumColumns.size() || column >= SumTotals.size())
        return {};
    if (SumColumns[column] == lsiLisatasuSum)
        return m_lisatasudNahtavad ? MoneyText(SumTotals[column]) : QString();
    return MakeMinsToTimeStr(static_cast<int>(SumTotals[column]), false);
}

bool TPDFReportLepinguteTHYksustes::labelsBeside()
{
    // Both labels have to fit, each in its own column and with a point to spare: a column 50 wide
    // takes a label of at most 48.
    return MeasureWidth(contractsLabel()) + 1 < FlexColWidths[0] && MeasureWidth(unitsLabel()) + 1 < FlexColWidths[1];
}

QString TPDFReportLepinguteTHYksustes::contractsLabel() const
{
    return QStringLiteral("Kokku: ") + LepinguteArv(static_cast<int>(Read.size()));
}

QString TPDFReportLepinguteTHYksustes::unitsLabel() const
{
    const int units = static_cast<int>(KasutatudYksused.size());
    return QString::number(units) + (units > 1 ? QStringLiteral(" üksust") : QStringLiteral(" üksus"));
}

int TPDFReportLepinguteTHYksustes::TotalsRows()
{
    // The labels stand beside the totals where their columns hold them, else on a line of their own under them.
    return labelsBeside() ? 2 : 3;
}

void TPDFReportLepinguteTHYksustes::DrawTotals(TPDFPageObject& page, qint32 x0, qint32 t2)
{
    const qint32 rh = m_rowHeight;
    page.BeginTextObject();
    page.SetFont(MainFontFamily, false, false, MainFontSize);
    qint32 curX = x0;
    qint32 curY = t2;
    page.SetCaretPos(curX, curY, 0);
    if (labelsBeside()) {
        // Centres the labels against the two lines of totals: with a row height of 12 and font
        // size 8 the baseline is t2 - 8, between the totals at t2 and t2 - 12.
        const qint32 label = t2 - (2 * rh - MainFontSize) / 2;
        page.ShowTextLeftAligned(curX, curY, x0, label, contractsLabel());
        page.ShowTextLeftAligned(curX, curY, x0 + FlexColWidths[0], label, unitsLabel());
    } else {
        page.ShowTextLeftAligned(curX, curY, x0, t2 - 2 * rh + BaselineLift(MainFontFamily, false, MainFontSize),
                                 contractsLabel() + QStringLiteral(", ") + unitsLabel());
    }
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    // The sum columns start after the two label columns, so sum j has its width at index j + 2.
    qint32 cx = x0 + FlexColWidths[0] + FlexColWidths[1];
    for (size_t j = 0; j < SumColumns.size(); ++j) {
        const qint32 w = FlexColWidths[j + 2];
        // Totals alternate between two lines: columns 0, 2 and 4 at t2, columns 1 and 3 one row
        // lower. A total wider than its column runs out to the left, where the neighbour's figure
        // stands on the other line.
        if (const QString text = TotalText(j); !text.isEmpty())
            page.ShowTextRightAligned(curX, curY, cx, j % 2 == 0 ? t2 : t2 - rh, w - 2, text);
        cx += w;
    }
    page.EndTextObject();
}
