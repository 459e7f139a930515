/*
 * Lays out a month's work time table as PDF, one row per contract, split over sheets when it is
 * too tall or too wide. m_grid[f][i] holds the sheet at position f across and i down. LayOut first
 * settles how the rows divide over the sheets going down, then walks the columns from left to
 * right, measuring a column just before it is drawn, since its width decides whether it still
 * fits. A sheet's headers and grid are drawn when its last column is known, and the next sheets
 * across repeat the same row split. Widths measured in the init methods are reused in drawing, so
 * both must use the same font.
 */
#include "reports/cRepPDFTooTab.h"

#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "opf/Progressor.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

// Decides which of the two contract data lines goes on top in InitTLDataColumns; ctkUserDefined
// counts as a name there too.
bool isName(TColumnTootajaKind kind)
{
    return kind == ctkUserDefined || kind == ctkEesnimi || kind == ctkPerenimi;
}

qint32 total(const TTLDColumnsArray& line)
{
    qint32 sum = 0;
    for (const TTLDColumn& column : line)
        sum += column.Width;
    return sum;
}

// Widths are summed, not measured again: items of 20 and 15 with a separator of 3 give 38. The
// separator is skipped only while both text and width are still empty, so the first item starts
// without one.
void append(QString& text, qint32& width, const TCellContentItem& item, const QString& sep, qint32 sepWidth)
{
    if (!text.isEmpty() || width > 0) {
        text += sep;
        width += sepWidth;
    }
    text += item.Text;
    width += item.Width;
}

// Mirror of append: a later item lands in front of the earlier ones, so A then B reads B,
// separator, A.
void prepend(QString& text, qint32& width, const TCellContentItem& item, const QString& sep, qint32 sepWidth)
{
    if (!text.isEmpty() || width > 0) {
        text = sep + text;
        width += sepWidth;
    }
    text = item.Text + text;
    width += item.Width;
}

// Sorts a day's items into the texts of one cell. The first pass takes the items tied to the
// previous day (left) and the next day (right); an item carrying both flags goes left. The second
// pass places the remaining ones around them, which is why it needs the finished widths of the
// first.
TCellLines splitCell(std::span<const TCellContentItem> cell, bool twoLines, const QString& sep, qint32 sepWidth)
{
    TCellLines lines;
    for (const TCellContentItem& item : cell) {
        // One such item settles the whole cell: the search stops and the second pass is skipped.
        // Texts gathered before it stay in the result, but drawColumnData does not print them.
        if (item.Flags & TCellContentItem::EiKehti) {
            lines.eiKehti = true;
            break;
        }
        if (item.Flags & TCellContentItem::EelmiselPaeval)
            prepend(lines.left, lines.leftWidth, item, sep, sepWidth);
        else if (item.Flags & TCellContentItem::JargmiselePaevale)
            append(lines.right, lines.rightWidth, item, sep, sepWidth);
    }
    if (lines.eiKehti)
        return lines;
    for (const TCellContentItem& item : cell) {
        if (item.Flags & (TCellContentItem::EelmiselPaeval | TCellContentItem::JargmiselePaevale))
            continue;
        if (!twoLines) {
            append(lines.left, lines.leftWidth, item, sep, sepWidth);
            continue;
        }
        const qint32 first = lines.leftWidth + lines.rightWidth +
                             (lines.leftWidth > 0 && lines.rightWidth > 0 ? sepWidth : 0);
        if (lines.secondWidth < first) {
            append(lines.second, lines.secondWidth, item, sep, sepWidth);
        } else if (lines.left.isEmpty() && !lines.right.isEmpty()) {
            // Line 1 holds text on the right only: the separator still stands between them.
            lines.left = item.Text + sep;
            lines.leftWidth = item.Width + sepWidth;
        } else {
            append(lines.left, lines.leftWidth, item, sep, sepWidth);
        }
    }
    return lines;
}

}  // namespace

TPDFReportTooajatabel::TPDFReportTooajatabel()
{
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKoormus};
    SumColumns = {lsiTooH, lsiNormH, lsiYleH};
    CellContent = cckKellad;
}





// Columns are numbered 0 for the contract data, 1 to m_days for the days, then the sums, then the
// optional extra one. With 31 days, three sums and an extra column the sums are 32 to 34, the
// extra is 35 and m_colCount is 36. SumColumns is therefore indexed by column - m_days - 1.
bool TPDFReportTooajatabel::isSumColumn(int column) const
{
    return column > m_days && column <= m_days + GetSumColCount();
}

bool TPDFReportTooajatabel::isExtraColumn(int column) const
{
    return ExtraColumn && column == m_colCount - 1;
}

// Empty for the contract data and day columns, whose headings are drawn by other means; callers
// use the same text for measuring the reach and for drawing.
QString TPDFReportTooajatabel::turnedCaption(int column) const
{
    if (isSumColumn(column))
        return GUIConstants().LepinguSummaItemCaptions.value(SumColumns[size_t(column - m_days - 1)]);
    return isExtraColumn(column) ? ExtraColCaption : QString();
}

// Gives the column's name for the room checks in LayOut. The last return is reached by the extra
// column alone.
QString TPDFReportTooajatabel::columnName(int column) const
{
    if (column == 0)
        return QStringLiteral("Töötaja andmete veerg");
    if (column <= m_days)
        return QStringLiteral("Päeva %1 veerg").arg(column);
    if (isSumColumn(column))
        return QStringLiteral("Veerg \"%1\"")
            .arg(GUIConstants().LepinguSummaItemCaptions.value(SumColumns[size_t(column - m_days - 1)]));
    return QStringLiteral("Lisaveerg");
}

// ---- contract data ----

void TPDFReportTooajatabel::InitTLDataColumns()
{
    // Needs RowHeight already set for one line of text, because it doubles it when the contract
    // takes two lines. LayOut sets RowHeight anew before the call, so repeated layouts do not keep
    // doubling it.
    const std::vector<TColumnTootajaKind> chosen = TLPrintColumns(TLAndmed);
    // Two lines need at least two columns to share. The option itself is switched off, so the row
    // height, cell splitting and drawing that follow agree on a single line.
    if (chosen.size() < 2)
        TLAndmedKahelReal = false;
    TTLDColumnsArray columns;
    // The texts are kept by column kind so that drawTLepDataCol prints the very ones measured here
    // and does not build them again.
    m_tldTexts.clear();
    for (const TColumnTootajaKind kind : chosen) {
        m_tldTexts.emplace_back(kind, TLDColumnTexts(Toolepingud.get(), kind, TimeFormat));
        columns.push_back({TLDColumnWidth(*this, m_tldTexts.back().second, kind, MainFontFamily, MainFontSize), kind});
    }
    HeaderHeight = 10;
    TLDCols2.clear();
    if (!TLAndmedKahelReal) {
        TLDCols1 = columns;
        return;
    }
    HeaderHeight = 20;
    RowHeight *= 2;
    // Widest first, equal widths by kind, so that the sharing below balances well and gives the
    // same result for the same input.
    std::stable_sort(columns.begin(), columns.end(), [](const TTLDColumn& a, const TTLDColumn& b) {
        return a.Width != b.Width ? a.Width > b.Width : a.Kind < b.Kind;
    });
    TLDCols1.clear();
    // A column goes to the line that is narrower so far, a tie to the first. Widths 60, 40 and 30:
    // 60 goes to line one, 40 to line two, and 30 also to line two (40 < 60), giving 60 and 70.
    for (const TTLDColumn& column : columns)
        (total(TLDCols2) < total(TLDCols1) ? TLDCols2 : TLDCols1).push_back(column);
    const qint32 w1 = total(TLDCols1);
    const qint32 w2 = total(TLDCols2);
    // The narrower line is given the difference, 10 in that example, so that both lines fill the
    // same column width.
    if (w1 < w2)
        AddSpace(TLDCols1, int(TLDCols1.size()) - 1, w2 - w1);
    else
        AddSpace(TLDCols2, int(TLDCols2.size()) - 1, w1 - w2);
    OrderItemRow(TLDCols1, int(TLDCols1.size()) - 1);
    OrderItemRow(TLDCols2, int(TLDCols2.size()) - 1);
    // The line that begins with a name should be on top. When the first one does not, the lines
    // change places without a look at how the second begins.
    if (TLDCols1.empty() || !isName(TLDCols1.front().Kind))
        std::swap(TLDCols1, TLDCols2);
}

qint32 TPDFReportTooajatabel::GetTLDColWidth() const
{
    // With a single line TLDCols2 is empty and counts as 0, so the first line's width is the
    // result.
    return std::max(total(TLDCols1), total(TLDCols2));
}

// ---- column texts ----

void TPDFReportTooajatabel::initColumnContent(TColumnContent& content, int column)
{
    // Fills one day column: the texts of its cells, by contract index, and its width in
    // FlexColWidths. A missing contract list counts as no rows and leaves the default width.
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    content.assign(size_t(count), {});
    qint32 widest = 0;
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    // The whole month of every contract at the first day column: one pass over each contract's items.
    // Each text measured with it: a month's texts are mostly a few shared ones (a contract's days repeat their
    // times), measured once each.
    if (m_kuu.empty()) {
        // LayOut empties m_kuu before a layout and releases it after the last column, so this
        // block runs once per layout as long as there are contracts. A contract that cannot be
        // fetched keeps a default entry.
        m_kuu.resize(size_t(count));
        struct Measured {
            const QChar* at;
            qsizetype size;
            qint32 width;
        };
        std::vector<Measured> measured;
        for (int i = 0; i < count; ++i)
            if (const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i)) {
                m_kuu[size_t(i)] = CreateTLGrMonthContent(leping.get());
                // Starts over with each contract, which keeps the search short and limited to
                // texts that the current month holds.
                measured.clear();
                for (TCellContentItem& item : m_kuu[size_t(i)].items) {
                    // The same characters in memory are the same text while the month holds it.
                    const QChar* at = item.Text.constData();
                    const qsizetype size = item.Text.size();
                    const auto same = std::find_if(measured.begin(), measured.end(),
                                                   [&](const Measured& m) { return m.at == at && m.size == size; });
                    if (same != measured.end()) {
                        item.Width = same->width;
                        continue;
                    }
                    item.Width = GetTextWidth(item.Text);
                    // The list stops at eight texts to keep the linear search cheap. A ninth
                    // different text is still correct, but it is measured at each occurrence.
                    if (measured.size() < 8)
                        measured.push_back({at, size, item.Width});
                }
            }
    }
    for (int i = 0; i < count; ++i) {
        TMonthCells& kuu = m_kuu[size_t(i)];
        // The cell stays empty, as assigned above, when the contract's month has no such day.
        if (column > kuu.days())
            continue;
        const std::span<TCellContentItem> cell = kuu.day(column);
        const TCellLines& lines = content[size_t(i)] = splitCell(cell, TLAndmedKahelReal, GrItmSeparator, SeparatorWidth);
        qint32 width = lines.leftWidth + lines.rightWidth;
        if (!lines.left.isEmpty() && !lines.right.isEmpty())
            width += SeparatorWidth;
        widest = std::max({widest, width, lines.secondWidth});
    }
    // The two extra points are the one-point gaps that drawColumnData leaves at either side: a
    // widest text of 30 makes a column of 32, with text from x + 1 to x + 31.
    FlexColWidths[size_t(column)] = std::max(widest, DefFlexColWidth) + 2;
}

void TPDFReportTooajatabel::initSumColContent(TColumnContent& content, int column)
{
    // The caller must pass a sum column; a day or the extra column would index outside SumColumns.
    const auto sum = TLepinguSummaItem(SumColumns[size_t(column - m_days - 1)]);
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    content.assign(size_t(count), {});
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    qint32 widest = 0;
    for (int i = 0; i < count; ++i)
        if (const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i)) {
            const QString text = GetTLSumValue(leping.get(), sum, EmptyWhenZero);
            const qint32 width = GetTextWidth(text);
            // Sums stand flush right, the regime's text at the left.
            TCellLines& lines = content[size_t(i)];
            (sum == lsiReziim ? lines.left : lines.right) = text;
            (sum == lsiReziim ? lines.leftWidth : lines.rightWidth) = width;
            // Together with the grand total below, this width lets right-aligned figures start
            // inside their own column.
            widest = std::max(widest, width);
        }
    // The grand total under the column is its widest figure on a long list.
    if (SumRow)
        widest = std::max(widest, GetTextWidth(GetTLKuuGReaGrandTotal(sum)));
    FlexColWidths[size_t(column)] = std::max(widest, DefFlexColWidth) + 2;
}

// ---- the layout ----

void TPDFReportTooajatabel::SaveToFile(const QString& fileName)
{
    // A cancelled layout writes no file.
    if (!LayOut())
        return;
    progress(QStringLiteral("Salvestamine ja ekraanile toomine"));
    TBasePDFReport::SaveToFile(fileName);
}

// Returns false when a Cancelled exception arrives; other exceptions pass through to the caller.
// The order of the preparations matters: the month and day count come first, then the separator
// and row heights, then the contract columns, which may double the row height, and only then the
// sizes derived from it.
bool TPDFReportTooajatabel::LayOut()
{
    try {
        progress(QStringLiteral("Ettevalmistused..."));
        LaeKuuAndmed();
        m_days = GetDays();
        SeparatorWidth = GetTextWidth(GrItmSeparator, MainFontFamily, false, false, MainFontSize);
        // A row holds its texts in the main font whole, marks and descenders included (two lines of them when
        // the contract takes two).
        RowHeight = std::max(10, TextRowHeight(MainFontFamily, false, MainFontSize));
        InitTLDataColumns();
        m_colCount = 1 + m_days + GetSumColCount() + (ExtraColumn ? 1 : 0);
        FlexColWidths.clear();
        SetFlexColCount(m_colCount);
        FlexColWidths[0] = GetTLDColWidth();
        if (Progressor)
            Progressor->Setup(m_colCount);

        SignatureSpace = ShowKoostas || ShowKooskolastas || ShowKinnitas ? 55 : 0;
        // Height of one line of totals. Rows may be two lines high while totals take one, so a
        // doubled row of 20 gives 10. It is 0 without a sum row, which lets the formulas below use
        // it unconditionally.
        m_sl = SumRow ? (TLAndmedKahelReal ? RowHeight / 2 : RowHeight) : 0;
        m_margins = {mm(Margins.Left), mm(Margins.Top), mm(Margins.Right), mm(Margins.Bottom)};
        m_titleWidth = PrintableRight(GetPageWidth(PaperSize, Orientation)) - m_margins.Left;
        TitleHeight = TitleBlockHeight(m_titleWidth);
        m_np = GetNPMarginDots();
        m_bottom = m_np.Bottom + SheetLabelHeight;
        m_joinMargin = mm(JoinMargin);
        const int rows = Toolepingud ? Toolepingud->GetCount() : 0;
        // The table's width is not known until its columns are measured, so the layout works on a
        // provisional wide page and CustomPageWidth is settled after the columns are done. The
        // height depends on the row count alone and can be fixed now, before the pages are made.
        if (FitPageSize) {
            m_pw = 8504;
            m_ph = std::max(GetPageHeight(PaperSize, Orientation),
                            (rows + 3) * RowHeight + m_margins.Top + m_margins.Bottom + 15 + (SignatureSpace ? 25 : 0));
            // The title and header stand above the rows too: the page holds them all whatever the margins.
            m_ph = std::max(m_ph, m_margins.Top + TitleHeight + HeaderHeight + rows * RowHeight + m_np.Top +
                                      m_bottom + 2 * m_sl + SignatureSpace + 1);
            CustomPageHeight = m_ph;
        } else {
            m_pw = GetPageWidth(PaperSize, Orientation);
            m_ph = GetPageHeight(PaperSize, Orientation);
        }
        // The x limit for columns: a column must end before it. It is lower than the page's right
        // printable edge by the left non-printable margin as well.
        m_xr = m_pw - m_np.Left - m_np.Right;
        // Checked before pages are made, because the contract column is drawn on the first sheet
        // without a fit test of its own.
        TLayoutGuard::RequireRoom(m_margins.Left + FlexColWidths[0] + 1, m_xr, columnName(0), TLayoutGuard::CanWiden);

        m_grid.clear();
        m_kuu.clear();
        TLEiKehtiCells.clear();
        layOutFirstPaperColumn();

        TColumnContent content;
        // Number of the column whose texts and width are ready. A column refused by one sheet is
        // the first on the next; it is still prepared then and is not measured twice.
        int prepared = -1;
        // The loop grows its own range: openPaperColumn adds the next sheets across to m_grid.
        // That may move the existing entries, so they are reached by index again and no reference
        // to them may be held over that call.
        for (size_t f = 0; f < m_grid.size(); ++f) {
            qint32 x = m_grid[f][0].CurX;
            if (f == 0) {
                DrawTitleBlock(*m_grid[0][0].Page, m_grid[0][0].CurX, m_ph - m_margins.Top, m_titleWidth);
                drawTLepHeader(*m_grid[0][0].Page, x, m_grid[0][0].TableTop);
            }
            // Until here TableTop of the uppermost page is the top of the header; from here on it
            // is the top of the first row. Drawing the header must come before, and
            // closePaperColumn adds HeaderHeight back. Pages further down carry no header and are
            // not moved.
            m_grid[f][0].TableTop -= HeaderHeight;
            if (f == 0) {
                progress(QStringLiteral("Töölepingute nimekiri"));
                // Contract data is repeated down the pages of the first paper column, not across.
                // CurX then moves past it, so that in every paper column CurX is where column
                // FirstCol starts; Left keeps the table's real edge.
                for (TPCI& page : m_grid[0]) {
                    drawTLepDataCol(*page.Page, page.CurX, page.RowCount, page.FirstRow, page.TableTop);
                    page.CurX += FlexColWidths[0];
                }
                x += FlexColWidths[0];
            }
            int a = m_grid[f][0].FirstCol;
            while (x < m_xr && a < m_colCount) {
                if (prepared != a) {
                    if (a <= m_days) {
                        progress(QString::number(a) + u' ' + LongMonthName(Kuu));
                        initColumnContent(content, a);
                    } else if (isExtraColumn(a)) {
                        progress(QStringLiteral("Summade veerud..."));
                        FlexColWidths[size_t(a)] = m_pw - m_margins.Right - x;
                        content.assign(content.size(), {});
                    } else {
                        progress(QStringLiteral("Summade veerud..."));
                        initSumColContent(content, a);
                    }
                    prepared = a;
                }
                const qint32 w = FlexColWidths[size_t(a)];
                // A column goes to the next sheet when it, or its turned caption, would run off this one.
                const qint32 reach = TurnedCaptionReachRight(turnedCaption(a), w);
                // Touching the limit already counts as not fitting: with m_xr 800, a column of 20
                // at x = 780 moves on. The second test concerns the caption, which may lean out
                // beyond its column even when the column itself fits.
                if (x + w >= m_xr || x + w + reach > m_pw - m_np.Right) {
                    // A column that cannot fit even a sheet of its own would open sheet after sheet.
                    if (a == m_grid[f][0].FirstCol && f > 0) {
                        TLayoutGuard::RequireRoom(w + 1, m_xr - m_grid[f][0].CurX, columnName(a), TLayoutGuard::CanWiden);
                        TLayoutGuard::RequireRoom(w + reach, m_pw - m_np.Right - m_grid[f][0].CurX, columnName(a),
                                                  TLayoutGuard::CanWiden);
                    }
                    // x is still the left edge of the refused column, and so the right edge of
                    // what this sheet holds.
                    closePaperColumn(int(f), x, a - 1);
                    openPaperColumn(int(f));
                    break;
                }
                if (!isExtraColumn(a)) {
                    // Day columns are tested first, so that no date is built from a sum column's
                    // number.
                    const bool weekend = a <= m_days && QDate(Aasta, Kuu, a).dayOfWeek() >= Qt::Saturday;
                    for (TPCI& page : m_grid[f]) {
                        // The fill goes in before the texts and the grid, which would otherwise be
                        // covered. The negative height makes the rectangle run down from the top
                        // of the rows, and 0 g restores black for the texts. The colour value
                        // 0x1FFFFFFF means no fill.
                        if (weekend && WeekendColor != 0x1FFFFFFF && page.RowCount > 0)
                            page.Page->AddToContent(ColorASPDFRGBTriple(WeekendColor) + " rg\r\n" + n(x) + ' ' +
                                                    n(page.TableTop) + ' ' + n(w) + ' ' +
                                                    n(-page.RowCount * RowHeight) + " re f\r\n0 g\r\n");
                        drawColumnData(page, x, content, a, page.FirstRow);
                    }
                    // Needs the width just set for this column, as the total is aligned to its
                    // right edge.
                    if (SumRow && isSumColumn(a))
                        drawGrandTotal(int(f), a);
                }
                // The last column has no successor to be refused, so its sheet is closed here,
                // with the column's own width included.
                if (a == m_colCount - 1)
                    closePaperColumn(int(f), x + w, a);
                x += w;
                ++a;
                stepIt();
            }
        }
        m_kuu = {};
        drawTotalsAndSignatures();
        if (FitPageSize) {
            std::vector<TCaptionedColumn> captioned;
            for (int a = m_days + 1; a < m_colCount; ++a)
                captioned.push_back({FlexColWidths[size_t(a)], turnedCaption(a)});
            // No narrower than the chosen paper. The captions' overhang is added because the last
            // turned captions may reach beyond the table's right edge.
            CustomPageWidth = std::max(GetPageWidth(PaperSize, Orientation), GetFlexColWidth(0, m_colCount - 1) + m_margins.Left +
                                                                                 m_margins.Right + TurnedCaptionsOverhang(captioned));
        }
        drawPageLabels();
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}

void TPDFReportTooajatabel::layOutFirstPaperColumn()
{
    // Decides how the rows divide over the pages going down and creates those pages. The other
    // paper columns copy this division, so the room for headers, totals and signatures has to be
    // settled here.
    const int rows = Toolepingud ? Toolepingud->GetCount() : 0;
    TPCIArr pages;
    int placed = 0;
    TPCI next;
    next.Left = m_margins.Left;
    // The turned captions rise from the header's lower line: the header stands low enough for them under
    // the printable top.
    QStringList captions;
    for (int a = m_days + 1; a < m_colCount; ++a)
        captions << turnedCaption(a);
    // On the first page they stay under the title too where it reaches over the sum columns: every day
    // column is at least its default width wide.
    const qint32 rise = TurnedCaptionsHeight(captions);
    // The leftmost x that a sum caption can reach, taking the day columns at their least width
    // because they are not measured yet. With a left margin of 40, contract data of 100 and 31
    // days of 14 the sums start at 574, less the captions' reach to the left.
    const qint32 sumsFrom = m_margins.Left + FlexColWidths[0] + m_days * (DefFlexColWidth + 2) - TurnedCaptionReachLeft();
    // The header's own height already gives the captions part of their rise: a rise of 50 over a
    // header of 10 needs 40 more under the title.
    const qint32 underTitle = m_margins.Left + TitleBlockWidth(m_titleWidth) > sumsFrom ? std::max(rise - HeaderHeight, 0) : 0;
    // Distance from the page's top edge to the header's top. The second value puts the captions'
    // upper end exactly at the printable top; the larger of the two satisfies both demands.
    next.TopOffset = std::max(m_margins.Top + TitleHeight + underTitle, m_ph - PrintableTop(m_ph) + rise - HeaderHeight);
    next.FirstCol = 1;
    // One page per turn, and at least one even without contracts, so m_grid[0][0] exists for the
    // title and header.
    for (;;) {
        const qint32 header = pages.empty() ? HeaderHeight : 0;
        TPCI p = next;
        // The address is used until the end of the layout, so later addPage calls must leave
        // earlier pages where they are.
        p.Page = &addPage();
        p.FirstRow = placed;
        const qint32 room = m_ph - p.TopOffset - m_np.Top - m_bottom - header;
        // Whole rows only: room for 505 with rows of 20 takes 25 of them, or fewer if fewer are
        // left. Negative room counts as none.
        p.RowCount = std::min(std::max(room, 0) / RowHeight, rows - placed);
        // Rows remain but not one fits; going on would add empty pages without end.
        if (placed < rows && p.RowCount <= 0)
            TLayoutGuard::RequireRoom(RowHeight + header, m_ph - p.TopOffset - m_np.Top - m_bottom,
                                      QStringLiteral("Töölepingu rida"), TLayoutGuard::CanWiden);
        // Blank height from the page's bottom edge up to the table's end, non-printable margin
        // included.
        p.FreeBottom = m_ph - p.TopOffset - p.RowCount * RowHeight - header;
        p.CurX = p.Left;
        p.TableTop = m_ph - p.TopOffset;
        placed += p.RowCount;
        pages.push_back(p);
        if (placed >= rows) {
            TPCI& last = pages.back();
            // The totals and the signatures stay above the bottom margin: a page without rows takes them
            // when they do not fit under the last row. The grand totals stand on two staggered lines, the
            // lower one two lines under the table with its descenders.
            const qint32 free = last.FreeBottom - m_bottom;
            // The lower total's baseline is 2 * m_sl + 1 under the table (see drawGrandTotal); the
            // remaining 2 are for its descenders.
            const qint32 totals = SumRow ? 2 * m_sl + 3 : 0;
            // The signatures share the space below the first total line. With m_sl 10 and
            // signatures of 55 the totals ask for 23 and the signatures for 65, so 65 must be
            // free.
            if (free >= totals && free - m_sl >= SignatureSpace) {
                last.FreeBottom -= m_sl + SignatureSpace;
                break;
            }
            // A page without rows has already been tried and is still too small; another one would
            // be no larger. The room asked for is the greater of the two demands above.
            if (last.RowCount == 0 && pages.size() > 1)
                TLayoutGuard::RequireRoom(std::max(totals, m_sl + SignatureSpace), free,
                                          QStringLiteral("Kokkuvõtte rida ja allkirjad"), TLayoutGuard::CanWiden);
        }
        // A further page's rows start inside the printable area, not a fraction of a point over it.
        const qint32 npTop = qint32(std::ceil(NPMargins.Top * PointsPerMillimetre));
        // When the table ends nearer to the sheet's edge than the join margin, the next page
        // starts lower, by at least that margin.
        next.TopOffset = pages.back().FreeBottom < m_joinMargin ? std::max(m_joinMargin, npTop) : npTop;
    }
    m_grid.push_back(std::move(pages));
}

void TPDFReportTooajatabel::closePaperColumn(int f, qint32 x, int lastCol)
{
    // Finishes the sheets of paper column f once its last column is known: x is the table's right
    // edge and lastCol the last column drawn. Headers go on the uppermost page alone, the grid on
    // each page that has rows.
    TPCI& top = m_grid[size_t(f)][0];
    top.LastCol = lastCol;
    top.FreeRight = m_pw - x;
    const qint32 headerTop = top.TableTop + HeaderHeight;
    // A sheet that starts among the sums has no month header, and one that ends among them has its
    // month header cut at the last day.
    if (top.FirstCol <= m_days)
        DrawMonthHeader(*top.Page, top.CurX, headerTop, top.FirstCol, std::min(m_days, lastCol), 1);
    if (lastCol > m_days)
        drawSumHeader(*top.Page, top.CurX + GetFlexColWidth(top.FirstCol, m_days), lastCol,
                      std::max(m_days + 1, top.FirstCol), headerTop);
    // The cells marked by drawColumnData are drawn here, so this must follow the drawing of the
    // sheet's columns. The grid comes last and lies over fills and texts.
    for (const TPCI& page : m_grid[size_t(f)]) {
        DrawTLEiKehtiCells(*page.Page, page.CurX, page.TableTop - RowHeight, top.FirstCol, RowHeight);
        if (page.RowCount > 0)
            DrawGrid(*page.Page, page.CurX, page.TableTop, top.FirstCol, lastCol, page.RowCount, RowHeight);
    }
}

void TPDFReportTooajatabel::openPaperColumn(int f)
{
    // Makes the next sheets across, one for each page of the closed paper column, with the same
    // rows and top offsets, so that the rows line up when the sheets are laid side by side.
    const TPCIArr& closed = m_grid[size_t(f)];
    // The same joining rule as between pages going down, here for the blank strip at the closed
    // sheet's right edge.
    const qint32 left = closed[0].FreeRight < m_joinMargin ? std::max(m_joinMargin, m_np.Left) : m_np.Left;
    TPCIArr pages;
    for (size_t i = 0; i < closed.size(); ++i) {
        TPCI p;
        p.Page = &addPage();
        p.FirstCol = closed[0].LastCol + 1;
        p.FirstRow = m_grid[0][i].FirstRow;
        p.RowCount = m_grid[0][i].RowCount;
        p.TopOffset = closed[i].TopOffset;
        p.FreeBottom = closed[i].FreeBottom;
        p.Left = left;
        p.CurX = left;
        p.TableTop = m_ph - p.TopOffset;
        pages.push_back(p);
    }
    // Comes last because the reference closed points into m_grid, and adding to it may move the
    // entries.
    m_grid.push_back(std::move(pages));
}

// ---- drawing ----

void TPDFReportTooajatabel::drawTLepHeader(TPDFPageObject& page, qint32 x, qint32 top)
{
    const qint32 w0 = FlexColWidths[0];
    const bool two = TLAndmedKahelReal;
    // With two lines, a header of 20 and its top at 500, the baselines below are 492 and 482.
    const qint32 half = two ? HeaderHeight / 2 : HeaderHeight;
    const QStringList& captions = GUIConstants().ColumnTootajaCaptions;
    // Separators are collected and stroked after the captions, since path drawing does not belong
    // inside a text object.
    QByteArray lines = "0 w\r\n";
    for (int l = 0; l < (two ? 2 : 1); ++l) {
        const TTLDColumnsArray& line = l == 0 ? TLDCols1 : TLDCols2;
        // Two points over the line below, as in the rows: the clip keeps the descenders whole.
        const qint32 baseline = top - (l + 1) * half + 2;
        const qint32 lineTop = top - l * half;
        qint32 cx = x;
        for (size_t c = 0; c < line.size(); ++c) {
            // A caption wider than its column is cut at the column's edge.
            page.BeginClip(cx, lineTop - half, line[c].Width, half);
            page.BeginTextObject();
            page.UseFont(ffHelvetica, false, false, 8);
            page.AddToContent("1 0 0 1 " + n(cx + 1) + ' ' + n(baseline) + " Tm\r\n");
            page.ShowText(captions.value(line[c].Kind));
            page.EndTextObject();
            page.EndClip();
            cx += line[c].Width;
            if (c + 1 < line.size())
                lines += n(cx) + ' ' + n(lineTop) + " m " + n(cx) + ' ' + n(lineTop - half) + " l\r\n";
        }
    }
    if (two)
        lines += n(x) + ' ' + n(top - half) + " m " + n(x + w0) + ' ' + n(top - half) + " l\r\n";
    page.AddToContent(lines + "S\r\n1 w\r\n" + n(x) + ' ' + n(top) + ' ' + n(w0) + ' ' + n(-HeaderHeight) + " re\r\nS\r\n");
}

void TPDFReportTooajatabel::drawTLepDataCol(TPDFPageObject& page, qint32 x, int rows, int firstRow, qint32 top)
{
    const qint32 w0 = FlexColWidths[0];
    const qint32 bottom = top - rows * RowHeight;
    const qint32 half = RowHeight / 2;
    page.BeginTextObject();
    page.UseFont(MainFontFamily, false, false, MainFontSize);
    const auto writeLine = [&](const TTLDColumnsArray& line, qint32 firstBaseline) {
        qint32 cx = x + 1;
        for (const TTLDColumn& column : line) {
            // Starts one row above the first baseline with the row height as leading, because
            // ShowTextOnNextLine steps down before it writes.
            page.AddToContent("1 0 0 1 " + n(cx) + ' ' + n(firstBaseline + RowHeight) + " Tm\r\n" + n(RowHeight) +
                              " TL\r\n");
            // The texts the column was measured by.
            const auto made = std::find_if(m_tldTexts.begin(), m_tldTexts.end(),
                                           [&](const auto& texts) { return texts.first == column.Kind; });
            std::vector<QString> own;
            if (made == m_tldTexts.end())
                own = TLDColumnTexts(Toolepingud.get(), column.Kind, TimeFormat);
            const std::vector<QString>& texts = made != m_tldTexts.end() ? made->second : own;
            // A missing text is still written as an empty one: the step down must happen, or the
            // later rows would move up.
            for (int r = firstRow; r < firstRow + rows; ++r)
                page.ShowTextOnNextLine(size_t(r) < texts.size() ? texts[size_t(r)] : QString());
            cx += column.Width;
        }
    };
    // Baselines over the line below by the font's descent: descenders stay off it.
    const qint32 lift = BaselineLift(MainFontFamily, false, MainFontSize);
    if (rows > 0) {
        // Both lines step by the full row height, so they interleave. With top 500, rows of 20 and
        // a lift of 3 the first line stands at 493, 473 and so on, the second at 483, 463.
        if (TLAndmedKahelReal) {
            writeLine(TLDCols1, top - half + lift);
            writeLine(TLDCols2, top - RowHeight + lift);
        } else {
            writeLine(TLDCols1, top - RowHeight + lift);
        }
    }
    page.EndTextObject();
    if (rows <= 0)
        return;

    QByteArray text = "0 w\r\n";
    const auto separators = [&](const TTLDColumnsArray& line) {
        qint32 cx = x;
        QByteArray s;
        for (size_t c = 0; c + 1 < line.size(); ++c) {
            cx += line[c].Width;
            s += n(cx) + ' ' + n(top) + " m " + n(cx) + ' ' + n(bottom) + " l\r\n";
        }
        return s;
    };
    // The two lines have different column edges, so their separators must cover only their own
    // half of each row. A dash of half a row on and half off does this with one long stroke: from
    // the top it marks the upper halves, and shifted by half a row the lower ones. RowHeight was
    // doubled and is even, so the pattern does not drift down the page. The solid dash setting is
    // restored at the end.
    if (TLAndmedKahelReal) {
        for (int r = 0; r < rows; ++r)
            AppendPDFLine(text, x, top - r * RowHeight - half, x + w0, top - r * RowHeight - half);
        text += "S\r\n[" + n(half) + ' ' + n(half) + "] 0 d\r\n" + separators(TLDCols1) + "S\r\n[" + n(half) + ' ' +
                n(half) + "] " + n(half) + " d\r\n" + separators(TLDCols2) + "S\r\n[] 0 d\r\n";
    } else {
        text += separators(TLDCols1) + "S\r\n";
    }
    text += "1 w\r\n" + n(x) + ' ' + n(top) + " m " + n(x) + ' ' + n(bottom) + " l\r\n";
    // One line more than there are rows, to close the last row at its bottom.
    for (int r = 0; r <= rows; ++r)
        AppendPDFLine(text, x, top - r * RowHeight, x + w0, top - r * RowHeight);
    page.AddToContent(text + "S\r\n");
}

void TPDFReportTooajatabel::drawColumnData(TPCI& page, qint32 x, const TColumnContent& content, int column,
                                           int firstRow)
{
    if (page.RowCount <= 0)
        return;
    const qint32 w = FlexColWidths[size_t(column)];
    TPDFPageObject& p = *page.Page;
    const qint32 lift = BaselineLift(MainFontFamily, false, MainFontSize);
    // The page's texts of the column, written in one go.
    std::vector<TPDFPageObject::TPlacedText>& texts = m_placed;
    // m_placed is kept between calls to reuse its memory. It holds addresses of the strings in
    // content, so its entries are good only until the texts are shown below; a temporary string
    // must not be passed to show.
    texts.clear();
    const auto show = [&](qint32 tx, qint32 ty, const QString& text) {
        if (!text.isEmpty())
            texts.push_back({tx, ty, &text});
    };
    for (int r = 0; r < page.RowCount; ++r) {
        const size_t row = size_t(firstRow + r);
        if (row >= content.size())
            break;
        const TCellLines& lines = content[row];
        if (lines.eiKehti) {
            // The row is counted from the top of this page, not of the list. The mark is drawn
            // later, when closePaperColumn handles the sheet.
            RegisterTLEiKehtiCell(&p, r, column);
            continue;
        }
        const qint32 rowTop = page.TableTop - r * RowHeight;
        const qint32 rowBottom = rowTop - RowHeight;
        const qint32 first = TLAndmedKahelReal ? rowTop - RowHeight / 2 + lift : rowBottom + lift;
        // A point inside the column's lines on either side.
        show(x + 1, first, lines.left);
        // Flush right by the measured width: at x = 100 in a column of 32, a text of 12 starts at
        // 119 and ends at 131, one point inside the edge.
        show(x + w - 1 - lines.rightWidth, first, lines.right);
        if (TLAndmedKahelReal)
            show(x + 1, rowBottom + lift, lines.second);
    }
    if (texts.empty())
        return;
    p.BeginTextObject();
    p.UseFont(MainFontFamily, false, false, MainFontSize);
    qint32 curX = 0;
    qint32 curY = 0;
    p.ShowTextsLeftAligned(curX, curY, texts);
    p.EndTextObject();
}

void TPDFReportTooajatabel::drawSumHeader(TPDFPageObject& page, qint32 x, int lastCol, int firstCol, qint32 top)
{
    page.BeginTextObject();
    page.AddToContent("0 g\r\n");
    page.UseFont(ffHelvetica, false, false, 8);
    for (int a = firstCol; a <= lastCol; ++a) {
        const qint32 w = FlexColWidths[size_t(a)];
        // The extra column carries the caption the user typed for it.
        const QString caption = turnedCaption(a);
        // Captions rise from the header's lower line. x moves on even without a caption, so the
        // following ones stay over their columns.
        if (!caption.isEmpty())
            ShowTurnedCaption(page, x, w, top - HeaderHeight, caption);
        x += w;
    }
    page.EndTextObject();
}

void TPDFReportTooajatabel::drawGrandTotal(int f, int column)
{
    // Totals stand under the last page of the paper column that holds the sum column, in the space
    // layOutFirstPaperColumn kept free.
    const TPCI& top = m_grid[size_t(f)][0];
    TPCI& last = m_grid[size_t(f)].back();
    const QString text = GetTLKuuGReaGrandTotal(TLepinguSummaItem(SumColumns[size_t(column - m_days - 1)]));
    if (text.isEmpty())
        return;
    const qint32 right = last.CurX + GetFlexColWidth(top.FirstCol, column) - 1;
    // Even columns use the upper line and odd ones the lower, so neighbouring totals do not run
    // together. With the table ending at 200 and m_sl 10 the baselines are 189 and 179.
    const qint32 k = column % 2 == 0 ? 1 : 2;
    const qint32 baseline = last.TableTop - last.RowCount * RowHeight - k * m_sl - 1;
    TPDFPageObject& p = *last.Page;
    p.BeginTextObject();
    p.UseFont(MainFontFamily, false, false, MainFontSize);
    p.SetCaretPos(right - GetTextWidth(text, MainFontFamily, false, false, MainFontSize), baseline, 0);
    p.ShowText(text);
    p.EndTextObject();
}

void TPDFReportTooajatabel::drawTotalsAndSignatures()
{
    // The contract count and the signatures belong to the last page of the first paper column, at
    // the table's left edge; Left is used because CurX has moved past the contract data.
    TPCI& last = m_grid[0].back();
    TPDFPageObject& p = *last.Page;
    const qint32 tableBottom = last.TableTop - last.RowCount * RowHeight;
    if (SumRow) {
        p.BeginTextObject();
        p.UseFont(MainFontFamily, false, false, MainFontSize);
        p.SetCaretPos(last.Left + 2, tableBottom - m_sl - 1, 0);
        p.ShowText(QStringLiteral("Kokku %1 töölepingut").arg(Toolepingud ? Toolepingud->GetCount() : 0));
        p.EndTextObject();
    }
    // SignatureSpace is 0 exactly when none of the three blocks is shown, so the division by shown
    // below cannot be by zero.
    if (SignatureSpace == 0)
        return;
    struct Block {
        bool show;
        TGUIText caption;
        const QString* name;
    };
    const Block blocks[] = {{ShowKoostas, gtKoostas, &Koostas},
                            {ShowKooskolastas, gtKooskolastas, &Kooskolastas},
                            {ShowKinnitas, gtKinnitas, &Kinnitas}};
    const int shown = int(std::count_if(std::begin(blocks), std::end(blocks), [](const Block& b) { return b.show; }));
    // The blocks share the width of the chosen paper rather than m_pw, which is a provisional wide
    // value when the page is fitted to the table.
    const qint32 width = (GetPageWidth(PaperSize, Orientation) - last.Left - m_np.Right) / shown;
    qint32 x = last.Left;
    for (const Block& block : blocks)
        if (block.show) {
            DrawAllkirjaItm(p, x, tableBottom - 25, GUIText(block.caption), *block.name, QString());
            x += width;
        }
}

void TPDFReportTooajatabel::drawPageLabels()
{
    // The written width: with a page fitted to the table the label stays on the page.
    const qint32 pageWidth = FitPageSize ? CustomPageWidth : m_pw;
    // Runs after the columns because CustomPageWidth is known only then. The label gives the
    // position down, then across: 1:2 is the uppermost page of the second paper column. It stands
    // just over the bottom non-printable margin, in the strip that m_bottom keeps free of rows.
    for (size_t f = 0; f < m_grid.size(); ++f)
        for (size_t i = 0; i < m_grid[f].size(); ++i) {
            TPDFPageObject& p = *m_grid[f][i].Page;
            const QString label = QStringLiteral("%1:%2").arg(i + 1).arg(f + 1);
            p.BeginTextObject();
            p.UseFont(ffHelvetica, false, false, 5);
            p.SetCaretPos(pageWidth - GetTextWidth(label) - m_np.Right - m_np.Left, m_np.Bottom + 1, 0);
            p.ShowText(label);
            p.EndTextObject();
        }
}
