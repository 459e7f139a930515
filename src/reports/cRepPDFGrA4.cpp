/*
 * Lays out a month's work schedule as a PDF table: a row for each contract, weekday columns with
 * the month's weeks on lines under each other, then sums, extra pays and a free column. SaveToFile
 * runs LayOut and writes the file only if that was not cancelled. LayOut first fixes heights and
 * splits the contracts over pages, then fills the table column by column on all pages, because a
 * column's width is known only once its texts are measured. Header, grid and captions follow when
 * all widths are in FlexColWidths; totals and signatures come last.
 */
#include "reports/cRepPDFGrA4.h"

#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "opf/Progressor.h"
#include "opf/TDateTime.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

// One page of the simple page list.
struct TPageRows {
    TPDFPageObject* page = nullptr;
    int firstRow = 0;
    int rows = 0;
    qint32 top = 0;
};

}  // namespace

TPDFReportTooajatabelA4::TPDFReportTooajatabelA4()
{
    PaperSize = psA4;
    Orientation = poLandscape;
    WeeksPerRow = 1;
    CellContent = cckKellad;
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
    SumColumns = {lsiTooH, lsiNormH, lsiYleH};
}

// Fills the first free place: with Tasu1 empty the kind becomes Tasu1, otherwise it replaces
// Tasu2.
void TPDFReportTooajatabelA4::SetTasu2(const Ref<IBOLisatasu>& kind)
{
    (Tasu1 ? Tasu2 : Tasu1) = kind;
}

// Lines per contract. A month takes at most 6 leading days and 31 of its own, 37 in all, so 3
// lines of 14 days or 2 lines of 21, 42 either way, hold it whatever weekday it starts on. For one
// week a line the global function of the same name counts; the :: keeps this one from calling
// itself.
int TPDFReportTooajatabelA4::GetNumberOfWeeks() const
{
    switch (WeeksPerRow) {
    case 2: return 3;
    case 3: return 2;
    default: return ::GetNumberOfWeeks(Aasta, Kuu);
    }
}




int TPDFReportTooajatabelA4::dayAt(int line, int column) const
{
    const QDate date = toQDate(FirstMonday).addDays(column + line * 7 * WeeksPerRow);
    return date.year() == Aasta && date.month() == Kuu ? date.day() : 0;
}

// Adds the amount to the total as well as returning its text, so a contract may be asked for once
// per kind and total. Missing extra-pay data counts as zero, and a zero prints blank.
QString TPDFReportTooajatabelA4::extraPayText(IBOTooleping* leping, IBOLisatasu* kind, Currency& total) const
{
    const Ref<ILepinguKuuLisatasud> lisatasud = leping->GetKuuLisatasud(Aasta, Kuu);
    const Currency amount = lisatasud ? lisatasud->LisatasuSumma(kind) : Currency{};
    total.raw += amount.raw;
    return amount.raw == 0 ? QString() : MoneyText(amount.raw);
}

void TPDFReportTooajatabelA4::SaveToFile(const QString& fileName)
{
    if (!LayOut())
        return;
    progress(QStringLiteral("Salvestamine ja ekraanile toomine"));
    TBasePDFReport::SaveToFile(fileName);
}

// The numbered steps depend on their order. Gives false when Cancelled is thrown on the way; other
// exceptions go on to the caller.
bool TPDFReportTooajatabelA4::LayOut()
{
    try {
        // 1. Measures and heights.
        progress(QStringLiteral("Ettevalmistused..."));
        LaeKuuAndmed();
        // Day columns are 7 times this value, while GetNumberOfWeeks treats whatever is not 2 or 3
        // as 1, so the value has to be in range before either is worked out.
        WeeksPerRow = std::clamp(WeeksPerRow, 1, 3);
        SeparatorWidth = GetTextWidth(GrItmSeparator, MainFontFamily, false, false, MainFontSize);
        DefFlexColWidth = GetTextWidth(QStringLiteral("30"), MainFontFamily, true, false, MainFontSize) + 2;
        const int lines = GetNumberOfWeeks();
        TLRowCount = lines;
        // A week line (and a line of contract data) holds a text with the marks of its capitals under the line
        // over it and the descenders of the line above clear of them.
        const qint32 lh = std::max({TextRowHeight(MainFontFamily, false, MainFontSize), TextRowHeight(TLFontFamily, false, TLFontSize),
                                    TextRowHeight(SumFontFamily, false, SumFontSize), TextLinePitch(TLFontFamily, false, TLFontSize)});
        TLLineHeight = lh;
        RowHeight = lh * lines;
        ColHeaderHeight = (lines + 1) * lh;
        m_dayCols = 7 * WeeksPerRow;
        const qint32 mainLift = BaselineLift(MainFontFamily, false, MainFontSize);
        const int sums = GetSumColCount();
        // Column order: 0 contract data, 1 to m_dayCols days, then sums, Tasu1, Tasu2 and the
        // extra column, with -1 for one not shown. With 7 day columns, 3 sums, Tasu1 and the extra
        // column, firstSum is 8, tasu1Col 11, extraCol 12 and colCount 13.
        const int firstSum = 1 + m_dayCols;
        const int tasu1Col = Tasu1 ? firstSum + sums : -1;
        const int tasu2Col = Tasu2 ? firstSum + sums + (Tasu1 ? 1 : 0) : -1;
        const int colCount = firstSum + sums + (Tasu1 ? 1 : 0) + (Tasu2 ? 1 : 0) + (ExtraColumn ? 1 : 0);
        const int extraCol = ExtraColumn ? colCount - 1 : -1;
        // The turned captions rise over the header's height when they are long: the room above it.
        QStringList turned;
        // Captions are gathered in column order without gaps, since step 5 finds one again by its
        // distance from firstSum.
        for (int sum = 0; sum < sums; ++sum)
            turned << GUIConstants().LepinguSummaItemCaptions.value(SumColumns[size_t(sum)]);
        for (const Ref<IBOLisatasu>& kind : {Tasu1, Tasu2})
            if (kind)
                turned << kind->Description();
        // A caption 80 high over a header of 60 needs 80 + 1 - 60 = 21 above it; short captions
        // leave this at 0.
        qint32 captionRoom = 0;
        for (const QString& caption : turned)
            captionRoom = std::max(captionRoom, TurnedCaptionHeight(caption) + 1 - ColHeaderHeight);
        FlexColWidths.clear();
        SetFlexColCount(colCount);
        if (Progressor)
            Progressor->Setup(colCount + 1);
        InitTLDataColumns();
        FlexColWidths[0] = GetTLDColWidth();
        QDate monday(Aasta, Kuu, 1);
        // Goes back at most 6 days, from a Wednesday 2. Aasta and Kuu must form a valid date, as
        // the walk ends only on a Monday.
        while (monday.dayOfWeek() != Qt::Monday)
            monday = monday.addDays(-1);
        FirstMonday = fromQDate(monday);

        const TPDFMargins margins{mm(Margins.Left), mm(Margins.Top), mm(Margins.Right), mm(Margins.Bottom)};
        const TPDFMargins np = GetNPMarginDots();
        const int contracts = Toolepingud ? Toolepingud->GetCount() : 0;
        const bool signatures = ShowKoostas || ShowKooskolastas || ShowKinnitas;
        const qint32 paperWidth = GetPageWidth(PaperSize, Orientation);
        const qint32 titleWidth = PrintableRight(paperWidth) - margins.Left;
        TitleHeight = TitleBlockHeight(titleWidth);
        qint32 ph = GetPageHeight(PaperSize, Orientation);
        qint32 pw = paperWidth;
        // The page is made high enough for all contracts, with one row's height more for what
        // follows the table. pw is here only the limit for the width check in step 5; the real
        // width is set after it.
        if (FitPageSize) {
            CustomPageHeight = std::max(ph, RowHeight * (contracts + 1) + TitleHeight + margins.Top + margins.Bottom +
                                                (signatures ? 25 : 0) + ColHeaderHeight + captionRoom);
            ph = CustomPageHeight;
            pw = 8504;
        }

        // 2. Pages.
        std::vector<TPageRows> pages;
        // Runs at least once, so that a report without contracts still has a page for title and
        // header.
        for (int placed = 0; pages.empty() || placed < contracts;) {
            TPageRows p;
            p.top = ph - margins.Top - (pages.empty() ? TitleHeight : 0) - captionRoom;
            const qint32 room = p.top - ColHeaderHeight - margins.Bottom;
            p.rows = std::min(std::max(room, 0) / RowHeight, contracts - placed);
            // Less than one row's height is left here, so the height asked for exceeds the room
            // and RequireRoom has to end the run; if it returned, the loop would add empty pages
            // for ever.
            if (p.rows <= 0 && placed < contracts)
                TLayoutGuard::RequireRoom(ColHeaderHeight + RowHeight, p.top - margins.Bottom, QStringLiteral("Töölepingu rida"));
            p.page = &addPage();
            p.firstRow = placed;
            placed += p.rows;
            pages.push_back(p);
        }

        // 3. Title and contract data.
        DrawTitleBlock(*pages[0].page, margins.Left, ph - margins.Top, titleWidth);
        progress(QStringLiteral("Töölepingute andmed..."));
        for (const TPageRows& p : pages)
            if (p.rows > 0)
                DrawTLepDataCol(*p.page, margins.Left, p.top - ColHeaderHeight, p.firstRow, p.rows);
        stepIt();
        progress(QStringLiteral("Graafiku päevad..."));

        // 4. Weekday columns.
        qint32 x = margins.Left + FlexColWidths[0];
        std::vector<std::vector<TCellContent>> content;  // [contract][week line]
        // Each column is measured over the contracts of all pages before it is drawn on the first,
        // which keeps its width the same on every page.
        for (int j = 1; j <= m_dayCols; ++j) {
            content.assign(size_t(contracts), std::vector<TCellContent>(size_t(lines)));
            qint32 widest = 0;
            SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
            for (int i = 0; i < contracts; ++i) {
                const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i);
                if (!leping)
                    continue;
                for (int k = 0; k < lines; ++k) {
                    const int day = dayAt(k, j - 1);
                    if (day == 0)
                        continue;
                    TCellContent& cell = content[size_t(i)][size_t(k)];
                    cell = CreateTLGrDayContent(leping.get(), day);
                    qint32 width = 0;
                    for (size_t c = 0; c < cell.size(); ++c) {
                        cell[c].Width = GetTextWidth(cell[c].Text);
                        // The separator stands between items only: widths 20 and 30 with a
                        // separator of 5 make 55.
                        width += cell[c].Width + (c > 0 ? SeparatorWidth : 0);
                    }
                    widest = std::max(widest, width);
                }
            }
            const qint32 w = std::max(widest, DefFlexColWidth) + 2;
            FlexColWidths[size_t(j)] = w;
            // j counts from 1 at Monday, so with two weeks on a line the weekends are columns 6,
            // 7, 13 and 14.
            const bool weekend = j % 7 == 6 || j % 7 == 0;
            for (const TPageRows& p : pages) {
                if (p.rows <= 0)
                    continue;
                const qint32 tableTop = p.top - ColHeaderHeight;
                // The shading has to precede the texts, or it would be painted over them; the fill
                // then goes back to black. The negative height runs down from the table's top over
                // this page's rows.
                if (weekend && WeekendColor != 0x1FFFFFFF)
                    p.page->AddToContent(ColorASPDFRGBTriple(WeekendColor) + " rg\r\n" + n(x + 1) + ' ' + n(tableTop - 1) +
                                         ' ' + n(w - 1) + ' ' + n(-RowHeight * p.rows) + " re f\r\n0 g\r\n");
                TPDFPageObject& page = *p.page;
                page.BeginTextObject();
                page.UseFont(MainFontFamily, false, false, MainFontSize);
                qint32 curX = 0, curY = 0;
                for (int i = 0; i < p.rows; ++i)
                    for (int k = 0; k < lines; ++k) {
                        const TCellContent& cell = content[size_t(p.firstRow + i)][size_t(k)];
                        QString left, right;
                        qint32 rightWidth = 0;
                        bool eiKehti = false;
                        for (const TCellContentItem& item : cell) {
                            // One such item decides the cell: its texts are dropped and it is
                            // registered for marking after the last day column. The row counts
                            // week lines on this page, so k = 1 of the third contract with 5 lines
                            // is 1 + 2 * 5 = 11.
                            if (item.Flags & TCellContentItem::EiKehti) {
                                RegisterTLEiKehtiCell(&page, k + i * lines, j);
                                eiKehti = true;
                                break;
                            }
                            // Items flagged EelmiselPaeval go in front of the left text, those
                            // flagged JargmiselePaevale to the right edge: a plain A, then B of
                            // the former and C of the latter print as B, A on the left and C on
                            // the right.
                            if (item.Flags & TCellContentItem::EelmiselPaeval) {
                                left = left.isEmpty() ? item.Text : item.Text + GrItmSeparator + left;
                            } else if (item.Flags & TCellContentItem::JargmiselePaevale) {
                                rightWidth += item.Width + (right.isEmpty() ? 0 : SeparatorWidth);
                                right = right.isEmpty() ? item.Text : right + GrItmSeparator + item.Text;
                            } else {
                                left = left.isEmpty() ? item.Text : left + GrItmSeparator + item.Text;
                            }
                        }
                        if (eiKehti)
                            continue;
                        // Over the week line by the font's descent: descenders and commas stay off it.
                        const qint32 baseline = tableTop + mainLift - (i * lines + k + 1) * lh;
                        if (!left.isEmpty())
                            page.ShowTextLeftAligned(curX, curY, x + 1, baseline, left);
                        if (!right.isEmpty())
                            page.ShowTextLeftAligned(curX, curY, x + w - rightWidth, baseline, right);
                    }
                page.EndTextObject();
            }
            stepIt();
            x += w;
        }
        // Waits for the day columns, as cells were registered by column number and the widths are
        // complete only now.
        for (const TPageRows& p : pages)
            DrawTLEiKehtiCells(*p.page, margins.Left + FlexColWidths[0], p.top - ColHeaderHeight - lh, 1, lh);

        // 5. Sums, extra pays and the extra column.
        progress(QStringLiteral("Kuu summad..."));
        std::vector<QString> texts;
        // Takes x by reference and draws at its present value, so the caller moves x on only
        // afterwards.
        const auto drawSums = [&](qint32 w) {
            for (const TPageRows& p : pages)
                if (p.rows > 0)
                    DrawSummaryColumn(texts, *p.page, x, p.top - ColHeaderHeight, w, p.firstRow, p.rows);
            stepIt();
        };
        for (int s = 0; s < sums; ++s) {
            const qint32 w = InitSumColContent(texts, TLepinguSummaItem(SumColumns[size_t(s)]));
            FlexColWidths[size_t(firstSum + s)] = w;
            drawSums(w);
            x += w;
        }
        // extraPayText adds to these, so without the reset a second layout would count the first
        // one's amounts again.
        Tasu1Total = {};
        Tasu2Total = {};
        for (const auto& [col, kind, total] : {std::tuple{tasu1Col, Tasu1.get(), &Tasu1Total},
                                               std::tuple{tasu2Col, Tasu2.get(), &Tasu2Total}}) {
            if (col < 0)
                continue;
            texts.assign(size_t(contracts), QString());
            qint32 widest = GetTextWidth(QStringLiteral("00"), SumFontFamily, false, false, SumFontSize);
            for (int i = 0; i < contracts; ++i)
                if (const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i)) {
                    texts[size_t(i)] = extraPayText(leping.get(), kind, *total);
                    widest = std::max(widest, GetTextWidth(texts[size_t(i)]));
                }
            // At least a turned caption's pitch, so that the captions of narrow neighbours keep
            // their distance.
            const qint32 w = std::max(widest + 2, TurnedCaptionPitch());
            FlexColWidths[size_t(col)] = w;
            drawSums(w);
            x += w;
        }
        // The columns do not continue on another sheet: with what their turned captions reach past the last
        // of them they fit the paper's printable width, the page widens to them, or the run stops.
        const int lastFixed = extraCol >= 0 ? extraCol - 1 : colCount - 1;
        std::vector<TCaptionedColumn> captioned;
        for (int col = firstSum; col <= lastFixed; ++col)
            captioned.push_back({FlexColWidths[size_t(col)], turned.value(col - firstSum)});
        const qint32 fixedWidth = GetFlexColWidth(0, lastFixed);
        const qint32 overhang = TurnedCaptionsOverhang(captioned);
        // The extra column takes what the paper leaves; on a widened page at least its caption's width.
        const qint32 paperRoom = PrintableRight(paperWidth) - margins.Left;
        // With a paper room of 780, fixed columns of 750, an overhang of 10 and a caption width of
        // 60, a widening page gives max(30, 10, 64) = 64 and a page of set size 30.
        const qint32 extraWidth = extraCol < 0 ? 0
                                  : FitPageSize ? std::max({paperRoom - fixedWidth, overhang, qint32(std::ceil(CaptionWidth(ExtraColCaption))) + 4})
                                                : paperRoom - fixedWidth;
        // The larger of overhang and extra column counts, as the captions may lean out over that
        // column. On a page of set size, fixed columns of 775 with an overhang of 10 need 785, too
        // much for a paper room of 780.
        TLayoutGuard::RequireRoom(fixedWidth + std::max(overhang, extraWidth), FitPageSize ? PrintableRight(pw) - margins.Left : paperRoom,
                                  QStringLiteral("Töölepingu, päevade ja summade veerud"),
                                  FitPageSize ? TLayoutGuard::CannotWiden : TLayoutGuard::CanWiden);
        if (extraCol >= 0)
            FlexColWidths[size_t(extraCol)] = extraWidth;
        const qint32 tableWidth = GetFlexColWidth(0, colCount - 1);
        // Never narrower than the paper. The overhang is added only without an extra column, which
        // was made at least that wide already.
        if (FitPageSize)
            CustomPageWidth = std::max(paperWidth, tableWidth + margins.Left + std::max(margins.Right, np.Right) +
                                                       (extraCol >= 0 ? 0 : overhang));
        const qint32 pageWidth = FitPageSize ? CustomPageWidth : pw;

        // 6. Headers, grid, labels, totals, signatures.
        const qint32 dayLeft = margins.Left + FlexColWidths[0];
        const qint32 dayRight = dayLeft + GetFlexColWidth(1, m_dayCols);
        for (size_t pn = 0; pn < pages.size(); ++pn) {
            const TPageRows& p = pages[pn];
            TPDFPageObject& page = *p.page;
            const qint32 header = p.top;
            const qint32 tableTop = header - ColHeaderHeight;
            // The column header.
            QByteArray g = "1 w 0 g\r\n";
            qint32 cx = dayLeft;
            for (int j = 1; j <= m_dayCols; ++j) {
                const qint32 w = FlexColWidths[size_t(j)];
                // Saturday takes Sunday with it: one grey box, a white line between, then j skips
                // the second day. The path so far is stroked first, as colours cannot change
                // inside an open PDF path. Day columns come in whole weeks, so j + 1 exists.
                if ((j - 1) % 7 == 5) {
                    const qint32 both = w + FlexColWidths[size_t(j + 1)];
                    g += "S\r\n.5 g " + n(cx) + ' ' + n(tableTop) + ' ' + n(both) + ' ' + n(ColHeaderHeight) + " re f\r\n" +
                         "1 G\r\n" + n(cx + w) + ' ' + n(header) + " m " + n(cx + w) + ' ' + n(tableTop) + " l S\r\n0 G\r\n0 g\r\n";
                    g += n(cx) + ' ' + n(header) + " m " + n(cx) + ' ' + n(tableTop) + " l\r\n";
                    cx += both;
                    ++j;
                    continue;
                }
                g += n(cx) + ' ' + n(header) + " m " + n(cx) + ' ' + n(tableTop) + " l\r\n";
                cx += w;
            }
            // The day area's outer lines, then the frame around contract data and days. Width 0 is
            // PDF's thinnest line and serves for the lines under the names and between the day
            // numbers.
            g += n(dayLeft) + ' ' + n(header) + " m " + n(dayLeft) + ' ' + n(tableTop) + " l\r\n" + n(dayRight) + ' ' +
                 n(header) + " m " + n(dayRight) + ' ' + n(tableTop) + " l\r\n" + n(margins.Left) + ' ' + n(header) +
                 ' ' + n(dayRight - margins.Left) + ' ' + n(-ColHeaderHeight) + " re\r\nS\r\n0 w\r\n";
            for (int k = 1; k <= lines; ++k)
                g += n(dayLeft) + ' ' + n(header - k * lh) + " m " + n(dayRight) + ' ' + n(header - k * lh) + " l\r\n";
            g += "S\r\n";
            page.AddToContent(g);
            // Weekday names and day numbers, white on the grey weekend.
            page.BeginTextObject();
            page.UseFont(MainFontFamily, true, false, MainFontSize);
            const qint32 boldLift = BaselineLift(MainFontFamily, true, MainFontSize);
            qint32 curX = 0, curY = 0;
            cx = dayLeft;
            for (int j = 1; j <= m_dayCols; ++j) {
                const qint32 w = FlexColWidths[size_t(j)];
                const int weekday = (j - 1) % 7;  // Monday 0
                page.AddToContent(weekday >= 5 ? "1 g\r\n" : "0 g\r\n");
                // ShortDayName is given Sunday as 1: weekday 0, Monday, becomes 2 and weekday 6
                // becomes 1.
                page.ShowTextCenterAligned(curX, curY, cx, header - lh + boldLift, w, ShortDayName((weekday + 1) % 7 + 1));
                for (int k = 0; k < lines; ++k)
                    if (const int day = dayAt(k, j - 1))
                        page.ShowTextCenterAligned(curX, curY, cx, header - (k + 2) * lh + boldLift, w, QString::number(day));
                cx += w;
            }
            page.AddToContent("0 g\r\n");
            page.EndTextObject();
            // Sum and extra-pay captions turned, the extra column's caption level; no frame over them, which the
            // turned captions would cross.
            page.BeginTextObject();
            page.UseFont(ffHelvetica, false, false, 8);
            cx = dayRight;
            for (int col = firstSum; col < colCount; ++col) {
                const qint32 w = FlexColWidths[size_t(col)];
                QString caption;
                if (col < firstSum + sums)
                    caption = GUIConstants().LepinguSummaItemCaptions.value(SumColumns[size_t(col - firstSum)]);
                else if (col == tasu1Col)
                    caption = Tasu1->Description();
                else if (col == tasu2Col)
                    caption = Tasu2->Description();
                if (col == extraCol) {
                    // The column takes what the page leaves, which can be little or nothing: the caption is cut
                    // to what fits, never over the columns before it or off the paper.
                    QString fitted = ExtraColCaption;
                    while (!fitted.isEmpty() && CaptionWidth(fitted) > w - 2)
                        fitted.chop(1);
                    if (!fitted.isEmpty()) {
                        // The turned captions before it may leave the text matrix rotated; it is
                        // set back to level, and the remembered position to the origin with it.
                        page.AddToContent("1 0 0 1 0 0 Tm\r\n");
                        curX = curY = 0;
                        page.ShowTextCenterAligned(curX, curY, cx, tableTop + 1, w, fitted);
                    }
                } else if (!caption.isEmpty()) {
                    ShowTurnedCaption(page, cx, w, tableTop, caption);
                }
                cx += w;
            }
            page.EndTextObject();
            // Contract-data captions, each cut at its column.
            const int dataLines = int(TLDataRows.size());
            for (int l = 0; l < dataLines; ++l) {
                const qint32 lift = BaselineLift(TLFontFamily, false, TLFontSize);
                // The last data line stands right on the table, earlier ones above it: of two
                // lines the first is one line height higher.
                const qint32 baseline = tableTop + lift + (dataLines - 1 - l) * lh;
                qint32 lx = margins.Left;
                for (const TTLDColumn& column : TLDataRows[size_t(l)]) {
                    page.BeginClip(lx, baseline - lift, column.Width, lh);
                    page.BeginTextObject();
                    page.UseFont(TLFontFamily, false, false, TLFontSize);
                    page.SetCaretPos(lx + 1, baseline, 0);
                    page.ShowText(GUIConstants().ColumnTootajaCaptions.value(column.Kind));
                    page.EndTextObject();
                    page.EndClip();
                    lx += column.Width;
                }
            }
            // The grid, the week lines inside each row, the page label.
            if (p.rows > 0) {
                DrawGrid(page, margins.Left, tableTop, 0, colCount - 1, p.rows, RowHeight);
                QByteArray weeks = "0 w\r\n";
                // Starts at 1 and stops before lines, because the edges of a row belong to the
                // grid: 5 week lines get 4 thin lines.
                for (int i = 0; i < p.rows; ++i)
                    for (int k = 1; k < lines; ++k) {
                        const qint32 y = tableTop - i * RowHeight - k * lh;
                        weeks += n(dayLeft) + ' ' + n(y) + " m " + n(dayRight) + ' ' + n(y) + " l\r\n";
                    }
                page.AddToContent(weeks + "S\r\n1 w\r\n");
            }
            const QString label = QStringLiteral("Leht ") + QString::number(pn + 1);
            page.BeginTextObject();
            page.UseFont(ffHelvetica, false, false, 6);
            page.SetCaretPos(pageWidth - np.Right - np.Left - 1 - GetTextWidth(label), np.Top + np.Bottom, 0);
            page.ShowText(label);
            page.EndTextObject();
        }

        // A copy, which newPage replaces together with e, the height from which the totals and
        // signatures go down.
        TPageRows last = pages.back();
        qint32 e = last.top - ColHeaderHeight - RowHeight * last.rows;
        const auto newPage = [&] {
            last = {&addPage(), 0, 0, ph - margins.Top};
            e = ph - margins.Top;
        };
        if (SumRow) {
            progress(QStringLiteral("Summade rida..."));
            // The totals stand staggered on two lines: the lower one over the box's bottom line by the font's
            // descent, the upper one's marks under its top line.
            const qint32 lift = BaselineLift(SumFontFamily, false, SumFontSize);
            // With a lift of 2, a font size of 8 and an ascent of 6 the box is 16 high. The lower
            // baseline is 2 above its bottom and the upper one 10, so the upper marks reach 16,
            // just the top line.
            const qint32 box = lift + SumFontSize + TextAscent(SumFontFamily, false, SumFontSize);
            if (e - margins.Bottom < box)
                newPage();
            TPDFPageObject& page = *last.page;
            page.AddToContent("1 w 0 g\r\n" + n(margins.Left) + ' ' + n(e - 1) + ' ' + n(tableWidth) + ' ' + n(-box) +
                              " re\r\nS\r\n");
            const qint32 baseline = e - 1 - box + lift;
            page.BeginTextObject();
            page.UseFont(SumFontFamily, false, false, SumFontSize);
            qint32 curX = 0, curY = 0;
            page.ShowTextLeftAligned(curX, curY, margins.Left + 1, baseline,
                                     QStringLiteral("Kokku %1 töölepingut").arg(contracts));
            int shown = 0;
            const auto total = [&](int col, const QString& text) {
                // The field 200 wide only fixes where the text ends, 1 inside the column's right
                // edge; a total wider than its column runs on to the left, where the neighbour
                // stands on the other line.
                const qint32 right = margins.Left + GetFlexColWidth(0, col) - 1;
                page.ShowTextRightAligned(curX, curY, right - 200, baseline + (shown % 2 == 0 ? SumFontSize : 0), 200, text);
                ++shown;
            };
            for (int s = 0; s < sums; ++s)
                total(firstSum + s, GetTLKuuGReaGrandTotal(TLepinguSummaItem(SumColumns[size_t(s)])));
            if (tasu1Col >= 0)
                total(tasu1Col, MoneyText(Tasu1Total.raw));
            if (tasu2Col >= 0)
                total(tasu2Col, MoneyText(Tasu2Total.raw));
            page.EndTextObject();
            e -= box + SumFontSize + 1;
        }
        if (signatures) {
            // The two signature lines stay above the bottom margin: a page of their own when they do not fit.
            if (e - 33 < margins.Bottom)
                newPage();
            const int blocks = int(ShowKoostas) + int(ShowKooskolastas) + int(ShowKinnitas);
            // signatures holds only if at least one block shows, so the divisor is not 0. The
            // width follows the paper, not the widened page: 786 between the margins makes three
            // blocks of 262.
            const qint32 width = (paperWidth - margins.Left - margins.Right) / blocks;
            qint32 sx = margins.Left;
            const std::tuple<bool, TGUIText, QString> items[] = {{ShowKoostas, gtKoostas, Koostas},
                                                                 {ShowKooskolastas, gtKooskolastas, Kooskolastas},
                                                                 {ShowKinnitas, gtKinnitas, Kinnitas}};
            // Only a block that is shown moves sx on, so a hidden one leaves no gap.
            for (const auto& [show, caption, name] : items)
                if (show) {
                    DrawAllkirjaItm(*last.page, sx, e, GUIText(caption), name, QString());
                    sx += width;
                }
        }
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}
