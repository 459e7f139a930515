/*
 * Builds a paginated sum table in two passes: every text, total and column width is worked out
 * first, then the pages are drawn from those stored results. Figures travel as qint64
 * ten-thousandths and turn into text only at the end, by the unit of their sum kind. LayOut runs
 * the derived class's LoadData, then InitRepData, then the drawing; this order matters because the
 * drawing reads the widths and totals InitRepData leaves in the members. Vertical positions count
 * upwards from the paper's bottom, so moving down the page subtracts.
 */
#include "reports/cPDFSumTableReport.h"

#include "opf/AppError.h"
#include "opf/Progressor.h"
#include "reports/cPDFGraafikReports.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <algorithm>

namespace {

// 75 minutes arrive as 750000 and divide back to 75; the integer division drops any fraction.
// Money is not divided here, MoneyText gets the raw value.
constexpr qint64 Scale = 10000;

}  // namespace

// A kind not listed here falls to the default and prints as clock time, so a new count or money
// kind needs its own case.
TPDFSumTableReport::SumUnit TPDFSumTableReport::UnitOf(TLepinguSummaItem sum)
{
    switch (sum) {
    case lsiTooP:
    case lsiHaigeP:
    case lsiPuhkusP:
    case lsiLahetP:
    case lsiVabastusP: return SumUnit::Count;
    case lsiLisatasuSum: return SumUnit::Money;
    default: return SumUnit::Minutes;
    }
}

QString TPDFSumTableReport::CellText(TLepinguSummaItem sum, qint64 value) const
{
    if (value == 0)
        return {};
    switch (UnitOf(sum)) {
    case SumUnit::Count: return QString::number(value / Scale);
    case SumUnit::Money: return MoneyText(value);
    case SumUnit::Minutes: break;
    }
    return MakeMinsToTimeStr(int(value / Scale), true);
}

// Unlike CellText there is no early return for zero, so a money or minutes column keeps a visible
// zero total while a count column stays blank.
QString TPDFSumTableReport::TotalText(TLepinguSummaItem sum, qint64 value) const
{
    switch (UnitOf(sum)) {
    case SumUnit::Count: return value == 0 ? QString() : QString::number(value / Scale);
    case SumUnit::Money: return MoneyText(value);
    case SumUnit::Minutes: break;
    }
    return MakeMinsToTimeStr(int(value / Scale), false);
}

int TPDFSumTableReport::RowCount() const
{
    return Toolepingud ? Toolepingud->GetCount() : 0;
}

bool TPDFSumTableReport::Shown(TLepinguSummaItem) const
{
    return true;
}

bool TPDFSumTableReport::InTotals(int) const
{
    return true;
}

// Needs SumColumns set and the data loaded. Both result arrays are assigned afresh, so a second
// run does not add to the totals of the first.
void TPDFSumTableReport::InitRepData()
{
    progress(QStringLiteral("Summade arvutamine..."));
    const int rows = RowCount();
    const size_t sums = SumColumns.size();
    CellTexts.assign(1 + sums, std::vector<QString>(size_t(rows)));
    SumTotals.assign(sums, 0);
    for (int r = 0; r < rows; ++r) {
        CellTexts[0][size_t(r)] = RowText(r);
        for (size_t s = 0; s < sums; ++s) {
            const auto sum = TLepinguSummaItem(SumColumns[s]);
            // A hidden sum is skipped before RowSum is asked: its texts stay empty and its total
            // 0, yet the column keeps its place, width and caption.
            if (!Shown(sum))
                continue;
            const qint64 value = RowSum(r, sum);
            // Only the total depends on InTotals; the row's own cell is filled either way.
            if (InTotals(r))
                SumTotals[s] += value;
            CellTexts[1 + s][size_t(r)] = CellText(sum, value);
        }
        stepIt();
    }
    SetFlexColCount(int(1 + sums));
    qint32 sumWidths = 0;
    for (size_t s = 0; s < sums; ++s) {
        // The total under the column counts too: it is the widest figure of a long list.
        const auto sum = TLepinguSummaItem(SumColumns[s]);
        // 23 is the floor for the text, so with the 4 added below no sum column is narrower than
        // 27.
        qint32 widest = std::max(23, GetTextWidth(Shown(sum) ? TotalText(sum, SumTotals[s]) : QString(), MainFontFamily, false,
                                                  false, MainFontSize));
        for (const QString& text : CellTexts[1 + s])
            if (!text.isEmpty())
                widest = std::max(widest, GetTextWidth(text, MainFontFamily, false, false, MainFontSize));
        FlexColWidths[1 + s] = widest + 4;
        sumWidths += widest + 4;
    }
    // Column 0 takes what the sums and their captions' reach past the last one leave; narrower than a name
    // reads in, it would print nothing of use.
    const qint32 printable = PrintableWidth(GetPageWidth(PaperSize, Orientation));
    // captionedSums reads the sum widths, so this has to follow the loop that sets them.
    const qint32 overhang = TurnedCaptionsOverhang(captionedSums());
    TLayoutGuard::RequireRoom(sumWidths + overhang + LeastNamesWidth(MainFontFamily, MainFontSize), printable,
                              QStringLiteral("Summaveerud"));
    // With 539 printable, five sums of 27 and an overhang of 40, column 0 gets 539 - 135 - 40 =
    // 364.
    FlexColWidths[0] = printable - sumWidths - overhang;
}

std::vector<TCaptionedColumn> TPDFSumTableReport::captionedSums() const
{
    const QStringList& captions = GUIConstants().LepinguSummaItemCaptions;
    std::vector<TCaptionedColumn> columns;
    for (size_t s = 0; s < SumColumns.size(); ++s)
        columns.push_back({FlexColWidths[1 + s], captions.value(SumColumns[s])});
    return columns;
}

void TPDFSumTableReport::DrawColHeader(TPDFPageObject& page, qint32 x, qint32 y)
{
    const QStringList& captions = GUIConstants().LepinguSummaItemCaptions;
    page.BeginTextObject();
    page.AddToContent("0 g\r\n");
    page.UseFont(ffHelvetica, false, false, 8);
    qint32 left = x + FlexColWidths[0];
    for (size_t s = 0; s < SumColumns.size(); ++s) {
        const qint32 w = FlexColWidths[1 + s];
        ShowTurnedCaption(page, left + RoundHalfEven(w / 2.0), 0, y, captions.value(SumColumns[s]));
        left += w;
    }
    page.EndTextObject();
}

bool TPDFSumTableReport::LayOut()
{
    try {
        progress(QStringLiteral("Ettevalmistused..."));
        LoadData();
        const int rows = RowCount();
        // One step per row, plus one taken at the end by either the empty page or the totals.
        if (Progressor)
            Progressor->Setup(rows + 1);
        InitRepData();
        progress(QStringLiteral("Lehekülgede koostamine..."));
        // Rows tall enough for the marks of capitals (the Part's font size + 1 paints the line over them).
        const qint32 rh = TextRowHeight(MainFontFamily, false, MainFontSize);
        const qint32 lift = BaselineLift(MainFontFamily, false, MainFontSize);
        const qint32 ph = GetPageHeight(PaperSize, Orientation);
        const qint32 x0 = mm(Margins.Left);
        const qint32 bottom = mm(Margins.Bottom);
        const qint32 top = ph - mm(Margins.Top);
        const int sums = int(SumColumns.size());
        // The turned captions stand under the paper's printable top on every page, and beside the title or
        // under it on the first.
        QStringList captions;
        for (const TCaptionedColumn& column : captionedSums())
            captions << column.Caption;
        const qint32 band = TurnedCaptionsHeight(captions);
        const qint32 ceiling = PrintableTop(ph);
        SetMeasuringFont(MainFontFamily, false, false, MainFontSize);

        TPDFPageObject* page = &addPage();
        const QStringList title = ShowWrappedTitle(*page, x0, top, PrintableWidth(GetPageWidth(PaperSize, Orientation)),
                                                   Title(), rows == 0 ? EmptyText() : QString());
        // A list without rows still counts as laid out: the page with the title and EmptyText is
        // the whole report.
        if (rows == 0) {
            stepIt();
            return true;
        }
        const qint32 titleRight = LinesRight(title, 12, x0);
        const qint32 titleBottom = top - 12 * qint32(title.size()) - 3;

        // t is the table's top line. With top 800, two title lines, ceiling 820 and band 60, the
        // title allows 764 and the captions 761, so t is 761. If the title reaches into the
        // captions' span, they must start under it instead: titleBottom is 773, giving 714.
        qint32 t = std::min(top - 12 * qint32(title.size()) - 12, ceiling - band + 1);
        if (titleRight > x0 + FlexColWidths[0] - TurnedCaptionReachLeft())
            t = std::min(t, titleBottom - band + 1);
        // The label stands left of the staggered totals where column 0 holds it, else on a line of its own
        // under them; the last rows keep the totals' lines under them on their page.
        const QString label = TotalsLabel(rows);
        const bool labelBeside = GetTextWidth(label, MainFontFamily, false, false, MainFontSize) + 1 < FlexColWidths[0];
        const int totalsRows = labelBeside ? 2 : 3;
        int first = 0;
        int r = 0;
        bool freshPage = false;
        for (;;) {
            const int fit = std::max(t - bottom, 0) / rh;
            r = std::min(fit, rows - first);
            // The last rows share their page with the totals. With fit 50, 50 rows left and
            // totalsRows 2, only 48 are drawn here and 2 move on. The reduced r is smaller than
            // the rows left, so the totals never stand on a page without a row.
            if (first + r == rows && r + totalsRows > fit)
                r = std::max(fit - totalsRows, 0);
            if (r <= 0) {
                // On a fresh page r is 0 only when fewer than 1 + totalsRows lines fit. Another
                // page would offer the same height, so the room is checked before one is added.
                if (freshPage)
                    TLayoutGuard::RequireRoom(rh * (1 + totalsRows), t - bottom, QStringLiteral("Tabeli rida"));
                page = &addPage();
                t = std::min(top, ceiling - band + 1);
                freshPage = true;
                continue;
            }
            // Row texts, cut at column 0 where a long one would run under the sums.
            page->BeginClip(x0, t - 1 - r * rh, FlexColWidths[0] - 1, r * rh);
            page->BeginTextObject();
            page->UseFont(MainFontFamily, false, false, MainFontSize);
            // Baselines over the row's line by the font's descent: the descenders stay off it.
            page->SetCaretPos(x0 + 1, t - 1 + lift, rh);
            // Empty texts are shown too, since each call moves down one line and keeps the names
            // level with their sums.
            for (int i = 0; i < r; ++i)
                page->ShowTextOnNextLine(CellTexts[0][size_t(first + i)]);
            page->EndTextObject();
            page->EndClip();
            page->BeginTextObject();
            page->UseFont(MainFontFamily, false, false, MainFontSize);
            // The position starts at 0, 0 again because a new PDF text object resets the text
            // matrix.
            qint32 curX = 0, curY = 0;
            qint32 left = x0 + FlexColWidths[0];
            for (int s = 0; s < sums; ++s) {
                const qint32 w = FlexColWidths[size_t(1 + s)];
                for (int i = 0; i < r; ++i)
                    if (const QString& text = CellTexts[size_t(1 + s)][size_t(first + i)]; !text.isEmpty())
                        page->ShowTextRightAligned(curX, curY, left, t - 1 + lift - rh * (i + 1), w - 1, text);
                left += w;
            }
            page->EndTextObject();
            DrawGrid(*page, x0, t - 1, 0, sums, r, rh);
            DrawColHeader(*page, x0, t - 1);
            first += r;
            // Leaving here keeps page, t and r of the last page, from which the totals are placed.
            if (first >= rows)
                break;
            page = &addPage();
            t = std::min(top, ceiling - band + 1);
            freshPage = true;
        }

        // The totals, neighbours on two staggered lines under the last row.
        const qint32 t2 = t - (r + 1) * rh;
        page->BeginTextObject();
        page->UseFont(MainFontFamily, false, false, MainFontSize);
        qint32 curX = 0, curY = 0;
        // Beside the totals the label is centred over their two lines: with rh 12 and font size 8
        // its baseline lies 8 under t2.
        if (labelBeside)
            page->ShowTextLeftAligned(curX, curY, x0, t2 - (2 * rh - MainFontSize) / 2, label);
        else
            page->ShowTextLeftAligned(curX, curY, x0, t2 - 2 * rh + lift, label);
        qint32 left = x0 + FlexColWidths[0];
        for (int s = 0; s < sums; ++s) {
            const qint32 w = FlexColWidths[size_t(1 + s)];
            const auto sum = TLepinguSummaItem(SumColumns[size_t(s)]);
            const QString text = Shown(sum) ? TotalText(sum, SumTotals[size_t(s)]) : QString();
            // Even columns print on the upper line and odd ones on the lower, so adjacent totals
            // never share a line.
            if (!text.isEmpty())
                page->ShowTextRightAligned(curX, curY, left, s % 2 == 0 ? t2 : t2 - rh, w - 1, text);
            left += w;
        }
        page->EndTextObject();
        stepIt();
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}

void TPDFSumTableReport::SaveToFile(const QString& fileName)
{
    // Cancelled is the only exception LayOut turns into false; any other passes through here to
    // the caller, also before the file is written.
    if (!LayOut())
        return;
    SaveLaidOut(fileName);
}
