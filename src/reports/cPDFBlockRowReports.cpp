#include "reports/cPDFBlockRowReports.h"

#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "opf/Progressor.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <algorithm>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

QByteArray line(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return n(x1) + ' ' + n(y1) + " m " + n(x2) + ' ' + n(y2) + " l\r\n";
}

int lineCount(const TRowDataRec& block)
{
    return static_cast<int>(block.Jooned.size());
}

}  // namespace

QString TPDFBlockRowReport::Kirjeldus(IBOTooleping* leping) const
{
    QStringList parts;
    for (const TColumnTootajaKind kind : TLPrintColumns(TLAndmed))
        parts << GetTLColValue(leping, kind, TimeFormat);
    return parts.join(QStringLiteral(", "));
}

qint32 TPDFBlockRowReport::MeasureWidth(const QString& text)
{
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    return GetTextWidth(text);
}

QString TPDFBlockRowReport::LepinguteArv(int count)
{
    return QString::number(count) + (count > 1 ? QStringLiteral(" töölepingut") : QStringLiteral(" tööleping"));
}

void TPDFBlockRowReport::SaveToFile(const QString& fileName)
{
    // Pages laid out already (by LayOut) are written as they are: a second layout would add them again.
    if (Pages().GetCount() == 0 && !LayOut())
        return;
    SaveLaidOut(fileName);
}

bool TPDFBlockRowReport::LayOut()
{
    try {
        const int contracts = Toolepingud ? Toolepingud->GetCount() : 0;
        if (Progressor)
            Progressor->Setup(contracts + ExtraSteps());
        progress(PreparingText());
        LaeKuuAndmed();
        Read.clear();
        InitRepData();

        const int sums = GetSumColCount();
        FlexColWidths.clear();
        SetFlexColCount(sums + 2);
        FlexColWidths[1] = CaptionColumnWidth();
        for (int j = 0; j < sums; ++j) {
            // The total under the column counts too.
            qint32 widest = std::max(19, MeasureWidth(TotalText(size_t(j))));
            for (const TRowDataRec& block : Read)
                for (const TBlockLine& l : block.Jooned)
                    if (size_t(j) < l.Sums.size())
                        widest = std::max(widest, MeasureWidth(l.Sums[size_t(j)]));
            FlexColWidths[size_t(j + 2)] = widest + 4;
        }
        const qint32 pw = GetPageWidth(PaperSize, Orientation);
        const qint32 ph = GetPageHeight(PaperSize, Orientation);
        const qint32 x0 = mm(Margins.Left);
        // Column 0 takes what the other columns and the sum captions' reach past the last one leave.
        const QStringList& names = GUIConstants().LepinguSummaItemCaptions;
        std::vector<TCaptionedColumn> captioned;
        QStringList captions;
        for (int j = 0; j < sums; ++j) {
            captioned.push_back({FlexColWidths[size_t(j + 2)], names.value(SumColumns[size_t(j)])});
            captions << captioned.back().Caption;
        }
        const qint32 printable = PrintableWidth(pw);
        const qint32 overhang = TurnedCaptionsOverhang(captioned);
        // The captions' column and the contracts' share what the sums leave: a long caption is cut at its
        // column rather than pushing the contracts off the page; each keeps the room a name reads in (the
        // captions' column less where its captions are shorter).
        const qint32 least = LeastNamesWidth(MainFontFamily, MainFontSize);
        TLayoutGuard::RequireRoom(GetFlexColWidth(2, sums + 1) + overhang + least + std::min(FlexColWidths[1], least), printable,
                                  QStringLiteral("Summade veerud"));
        const qint32 left = printable - GetFlexColWidth(2, sums + 1) - overhang;
        FlexColWidths[1] = std::min(FlexColWidths[1], left / 2);
        FlexColWidths[0] = left - FlexColWidths[1];
        progress(QStringLiteral("Lehekülgede koostamine..."));
        // Rows tall enough for the marks of capitals (the Part's font size + 1 paints the line over them).
        m_rowHeight = TextRowHeight(MainFontFamily, false, MainFontSize);
        const qint32 rh = m_rowHeight;
        const qint32 bottom = mm(Margins.Bottom);
        // The turned captions stand under the paper's printable top on every page, and beside the title or
        // under it on the first.
        const qint32 band = TurnedCaptionsHeight(captions);
        const qint32 pageTop = std::min(ph - mm(Margins.Top), PrintableTop(ph) - band);
        const QString title = TitleText() + QString::number(Aasta) + u' ' + SysNames().LongMonthNames.value(Kuu - 1);
        const qint32 titleTop = ph - mm(Margins.Top);

        TPDFPageObject* page = &addPage();
        const QStringList titleLines = ShowWrappedTitle(
            *page, x0, titleTop, printable, title, Read.empty() ? QStringLiteral("Tingimusele vastavad töölepingud puuduvad") : QString());
        if (Read.empty())
            return true;
        const qint32 titleHeight = 12 * qint32(titleLines.size());

        qint32 top = std::min(titleTop - titleHeight - 12, pageTop);
        const qint32 captionsLeft = x0 + FlexColWidths[0] + FlexColWidths[1] - TurnedCaptionReachLeft();
        if (LinesRight(titleLines, 12, x0) > captionsLeft)
            top = std::min(top, titleTop - titleHeight - 3 - band);
        // A block that cannot fit an empty page never will: the run stops instead of adding pages.
        const qint32 room = pageTop - bottom;
        for (size_t b = 0; b < Read.size(); ++b) {
            const int rows = lineCount(Read[b]) + (b + 1 == Read.size() ? TotalsRows() : 0);
            TLayoutGuard::RequireRoom(rows * rh + 1, room,
                                      QStringLiteral("Töölepingu plokk \"%1\" (%2 rida)")
                                          .arg(Read[b].Kirjeldus)
                                          .arg(lineCount(Read[b])));
        }
        size_t first = 0;
        while (true) {
            int lines = 0;
            size_t next = first;
            while (next < Read.size()) {
                const int extra = next + 1 == Read.size() ? TotalsRows() : 0;
                if (top - (lines + lineCount(Read[next]) + extra) * rh - 1 < bottom)
                    break;
                lines += lineCount(Read[next]);
                ++next;
            }
            // The title's page may be too short for the first block; a later page always takes one.
            if (next > first)
                drawPage(*page, top, first, next);
            if (next >= Read.size()) {
                DrawTotals(*page, x0, top - (lines + 1) * rh);
                break;
            }
            first = next;
            page = &addPage();
            top = pageTop;
        }
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}

void TPDFBlockRowReport::drawPage(TPDFPageObject& page, qint32 top, size_t first, size_t last)
{
    const qint32 rh = m_rowHeight;
    const qint32 x0 = mm(Margins.Left);
    const qint32 w0 = FlexColWidths[0];
    const int columns = GetFlexColCount();
    const qint32 width = GetFlexColWidth(0, columns - 1);

    // The texts' baselines over their line (the lines lie a point under each row) by the font's descent:
    // descenders and commas stay off it.
    const qint32 textTop = top - 1 + BaselineLift(MainFontFamily, false, MainFontSize);
    int lines = 0;
    for (size_t b = first; b < last; ++b)
        lines += lineCount(Read[b]);
    const qint32 height = lines * rh + 1;
    // The captions cut at their column's line.
    page.BeginClip(x0 + w0, top - height, FlexColWidths[1] - 1, height);
    page.BeginTextObject();
    page.SetFont(MainFontFamily, false, false, MainFontSize);
    page.SetCaretPos(x0 + w0 + 1, textTop, rh);
    for (size_t b = first; b < last; ++b)
        for (const TBlockLine& l : Read[b].Jooned)
            page.ShowTextOnNextLine(l.Caption);
    page.EndTextObject();
    page.EndClip();
    // The sums, right-aligned 2 points inside their columns.
    page.BeginTextObject();
    page.SetFont(MainFontFamily, false, false, MainFontSize);
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    qint32 curX = x0 + w0;
    qint32 curY = textTop - rh;
    page.SetCaretPos(curX, curY, 0);
    qint32 baseline = textTop;
    for (size_t b = first; b < last; ++b)
        for (const TBlockLine& l : Read[b].Jooned) {
            baseline -= rh;
            qint32 cx = x0 + w0 + FlexColWidths[1];
            for (size_t j = 0; j < l.Sums.size() && int(j) + 2 < columns; ++j) {
                const qint32 w = FlexColWidths[j + 2];
                if (!l.Sums[j].isEmpty())
                    page.ShowTextRightAligned(curX, curY, cx, baseline, w - 2, l.Sums[j]);
                cx += w;
            }
        }
    page.EndTextObject();
    // The contracts cut at their column's line.
    page.BeginClip(x0, top - height, w0 - 1, height);
    page.BeginTextObject();
    page.SetFont(MainFontFamily, false, false, MainFontSize);
    curX = x0;
    curY = textTop;
    page.SetCaretPos(curX, curY, 0);
    baseline = textTop;
    for (size_t b = first; b < last; ++b) {
        baseline -= lineCount(Read[b]) * rh;
        page.ShowTextLeftAligned(curX, curY, x0 + 1, baseline, Read[b].Kirjeldus);
    }
    page.EndTextObject();
    page.EndClip();
    DrawColHeader(page, x0 + w0 + FlexColWidths[1], top);

    QByteArray grid = "1 w 0 G\r\n";
    int above = 0;
    for (size_t b = first; b + 1 < last; ++b) {
        above += lineCount(Read[b]);
        grid += line(x0, top - 1 - rh * above, x0 + width, top - 1 - rh * above);
    }
    qint32 cx = x0;
    for (int c = 0; c + 1 < columns; ++c) {
        cx += FlexColWidths[size_t(c)];
        grid += line(cx, top, cx, top - height);
    }
    grid += n(x0) + ' ' + n(top) + ' ' + n(width) + ' ' + n(-height) + " re\r\nS\r\n";
    // Hairlines between the lines of a block.
    QByteArray hair;
    above = 0;
    for (size_t b = first; b < last; ++b) {
        for (int k = 1; k < lineCount(Read[b]); ++k)
            hair += line(x0 + w0, top - 1 - rh * (above + k), x0 + width, top - 1 - rh * (above + k));
        above += lineCount(Read[b]);
    }
    if (!hair.isEmpty())
        grid += "0 w\r\n" + hair + "S\r\n1 w\r\n";
    page.AddToContent(grid);
}

void TPDFBlockRowReport::DrawColHeader(TPDFPageObject& page, qint32 x, qint32 top)
{
    page.BeginTextObject();
    page.AddToContent("0 g\r\n");
    page.UseFont(ffHelvetica, false, false, 8);
    const QStringList& captions = GUIConstants().LepinguSummaItemCaptions;
    for (int j = 0; j < GetSumColCount(); ++j) {
        const qint32 w = FlexColWidths.at(size_t(j + 2));
        ShowTurnedCaption(page, x, w, top, captions.value(SumColumns[size_t(j)]));
        x += w;
    }
    page.EndTextObject();
}
