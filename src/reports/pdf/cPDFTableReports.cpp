/*
 * Lays out table reports as PDF page content, from text measuring to grids, headers and formatted
 * contract sums. The base report measures captions with the standard font metrics and keeps the
 * widths of its flexible columns in FlexColWidths, which the grid and both kinds of header read,
 * so the column count and widths must be set before drawing. One derived report shows the days of
 * a single month, the other a range of months with a row per month. Coordinates are whole points
 * with y growing upwards, and a drawing method takes the top edge of its block. New pages pass
 * through the layout guard, and a cancelled progress dialog leaves the layout by the Cancelled
 * exception.
 */
#include "reports/pdf/cPDFTableReports.h"

#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/AppError.h"
#include "opf/Progressor.h"
#include "opf/TDateTime.h"
#include "opf/fb/Win1252.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSystemUser.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/cWEXQuerys.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

// These sums describe a whole accounting period or plan, not the days of one contract version. The
// grand total therefore counts them once per contract, where other sums are added up over the
// versions.
bool isPeriodSum(TLepinguSummaItem sum)
{
    return sum == lsiQYleH || sum == lsiPlaanTooH || sum == lsiYHPSaldoBOM || sum == lsiYHPSaldoEOM;
}

// The Part's shift kinds of the absence flags 3..8 by their IDs: sickness, holiday, leave, business trip,
// exemption and the rest.
constexpr TBOID FlagKindIDs[] = {3, 2, 4, 5, 6, 11};

}  // namespace

// ---- layout guard ----

void TLayoutGuard::RequireRoom(qint32 needed, qint32 room, const QString& what, TWidening widening)
{
    // Content exactly as wide as the room still passes. Negative room, as when margins exceed the
    // paper, is reported as 0 in the message.
    if (needed <= room)
        return;
    throw EAppError(QStringLiteral("%1 ei mahu lehele: vaja on %2 punkti, ruumi on %3 punkti. Vali suurem paber, "
                                   "kitsamad veerised või vähem veerge%4.")
                        .arg(what)
                        .arg(needed)
                        .arg(std::max(room, 0))
                        .arg(widening == CanWiden ? QStringLiteral(", või märgi \"Vajadusel suurenda paberi mõõtmeid\"")
                                                  : QString()));
}

void TLayoutGuard::CountPage()
{
    // The counter rises before the comparison, so page number MaxPages is still accepted and the
    // one after it throws.
    if (++m_pages > MaxPages)
        throw EAppError(QStringLiteral("Aruandes oleks üle %1 lehekülje. Vali väiksem paberi veeris, vähem veerge või "
                                       "vähem töölepinguid.")
                            .arg(MaxPages));
}

// ---- turned captions ----

namespace {

// The turned text matrix's cosine and sine as the page writes them, with two decimals: the text turns a
// little enlarged.
struct TTurn {
    double cos, sin;
};
// Measuring must use the same rounded matrix as the page, or the reserved room would differ from
// the drawn text. For 45 degrees both values are 0.71 instead of 0.7071, which enlarges the text
// by about 0.4 percent.
TTurn turnOf(int degrees)
{
    const double a = degrees * M_PI / 180;
    return {PDFFloat(std::cos(a)).toDouble(), PDFFloat(std::sin(a)).toDouble()};
}

// Where a turned caption's glyphs reach from its start: up, right and left, in points.
struct TTurnedExtent {
    double rise = 0, right = 0, left = 0;
};
// Walks the glyphs along the baseline and keeps the furthest corner in three directions, each
// starting at 0, so an empty caption reaches nowhere. The corners chosen hold for turns between 0
// and 90 degrees.
TTurnedExtent turnedExtent(const QString& caption, qint32 size, int degrees)
{
    const StandardFontMetrics::GlyphWidths& widths = StandardFontMetrics::Widths(ffHelvetica, false, false);
    const StandardFontMetrics::GlyphBoxes& boxes = StandardFontMetrics::Boxes(ffHelvetica, false, false);
    const TTurn t = turnOf(degrees);
    const double k = size / 1000.0;
    // Each glyph's box from its origin u along the baseline; a point (u, v) of the text lands at
    // (u cos - v sin, u sin + v cos) from the caption's start.
    TTurnedExtent extent;
    double u = 0;
    for (const char c : fb::toWin1252(caption)) {
        const auto byte = static_cast<unsigned char>(c);
        const StandardFontMetrics::GlyphBox& b = boxes[byte];
        // A glyph with an empty box, such as a blank, leaves no mark: it moves u on but must not
        // widen the extent.
        if (b.Right > b.Left && b.Above > b.Below) {
            // For such a turn the top right corner of the box rises highest, the bottom right one
            // reaches furthest right and the top left one furthest left. Below is negative for a
            // descender, so it adds to the reach on the right.
            extent.rise = std::max(extent.rise, (u + b.Right * k) * t.sin + b.Above * k * t.cos);
            extent.right = std::max(extent.right, (u + b.Right * k) * t.cos - b.Below * k * t.sin);
            extent.left = std::max(extent.left, b.Above * k * t.sin - (u + b.Left * k) * t.cos);
        }
        u += widths[byte] * k;
    }
    return extent;
}

}  // namespace

// Writes a text matrix and a string, both of which PDF allows just inside a text object, so the
// caller must have begun one and chosen the font. The caption starts at the middle of the column
// and climbs to the right from height y.
void TPDFFlexTableReport::ShowTurnedCaption(TPDFPageObject& page, qint32 x, qint32 width, qint32 y, const QString& caption)
{
    // Built once, on the first call. The four numbers are cos, sin, -sin, cos; the position that
    // completes the matrix is added per caption.
    static const QByteArray matrix = [] {
        const QByteArray c = PDFFloat(turnOf(45).cos), s = PDFFloat(turnOf(45).sin);
        return c + ' ' + s + " -" + s + ' ' + c + ' ';
    }();
    page.AddToContent(matrix + n(RoundHalfEven(x + width / 2.0)) + ' ' + n(y) + " Tm\r\n");
    page.ShowText(caption);
}

double TPDFFlexTableReport::CaptionWidth(const QString& caption)
{
    return HelveticaWidth(caption, 8);
}

// Returns the wrapped title lines so that the caller can measure them, for example with
// LinesRight. The line under the title is neither wrapped nor part of the result, so its width has
// to be checked separately.
QStringList TPDFFlexTableReport::ShowWrappedTitle(TPDFPageObject& page, qint32 x, qint32 top, qint32 width,
                                                  const QString& title, const QString& under)
{
    const QStringList lines = WrapAtWords(title, 12, width);
    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, 12);
    page.SetCaretPos(x, top, 12);
    for (const QString& line : lines)
        page.ShowTextOnNextLine(line);
    if (!under.isEmpty())
        page.ShowTextOnNextLine(under);
    page.EndTextObject();
    return lines;
}

// Gives the x coordinate where the widest line ends, rounded up to a whole point so that nothing
// sticks out. An empty list gives x itself.
qint32 TPDFFlexTableReport::LinesRight(const QStringList& lines, qint32 size, qint32 x)
{
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, HelveticaWidth(line, size));
    return x + qint32(std::ceil(widest));
}

double TPDFFlexTableReport::HelveticaWidth(const QString& text, qint32 size)
{
    // The width table is indexed by Windows-1252 bytes, so the text is converted first. The sum is
    // in thousandths of the font size: 5000 units at size 8 are 40 points.
    return double(StandardFontMetrics::TextWidth(StandardFontMetrics::Widths(ffHelvetica, false, false), fb::toWin1252(text)))
         * size / 1000.0;
}

// The least useful width for a column of names is ten letters "n" plus 4 points of padding. If the
// letters measure 5560 units, size 8 gives 44.48, rounded up to 45, and the result is 49.
qint32 TPDFFlexTableReport::LeastNamesWidth(TPDFFontFamily family, qint32 size)
{
    const double n = StandardFontMetrics::TextWidth(StandardFontMetrics::Widths(family, false, false), QByteArrayLiteral("nnnnnnnnnn"));
    return qint32(std::ceil(n * size / 1000.0)) + 4;
}

// Fills lines greedily: it tries all the remaining words and drops them from the end until the
// line fits. Runs of blanks shrink to one, and text without words gives an empty list.
QStringList TPDFFlexTableReport::WrapAtWords(const QString& text, qint32 size, qint32 width)
{
    QStringList lines;
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    while (!words.isEmpty()) {
        qsizetype count = words.size();
        // Stopping at one word keeps the loop moving: a single word wider than the line gets its
        // own line and sticks out, instead of being cut or blocking the rest.
        while (count > 1 && HelveticaWidth(words.mid(0, count).join(u' '), size) > width)
            --count;
        lines << words.mid(0, count).join(u' ');
        words.remove(0, count);
    }
    return lines;
}

qint32 TPDFFlexTableReport::TurnedCaptionHeight(const QString& caption, qint32 size, int degrees)
{
    return qint32(std::ceil(turnedExtent(caption, size, degrees).rise));
}

qint32 TPDFFlexTableReport::TurnedCaptionsHeight(const QStringList& captions, qint32 size, int degrees)
{
    qint32 highest = 0;
    for (const QString& caption : captions)
        highest = std::max(highest, TurnedCaptionHeight(caption, size, degrees));
    return highest;
}

// Tells how far a caption sticks out past the right edge of its own column, or 0 if it stays
// inside. With width 15 the start is 8, so a reach of 40 gives 8 + 40 - 15 = 33.
qint32 TPDFFlexTableReport::TurnedCaptionReachRight(const QString& caption, qint32 width, qint32 size, int degrees)
{
    if (caption.isEmpty())
        return 0;
    // The caption starts at the middle, rounded as the page writes it (at most half a point on).
    const double start = (width + 1) / 2;
    return std::max(qint32(std::ceil(start + turnedExtent(caption, size, degrees).right - width)), 0);
}

// Finds the room needed to the right of the last column. Going from the last column backwards,
// "after" holds the width already passed. With two columns of 20 whose captions stick out by 30
// and 25, the last needs 25 and the first 30 - 20 = 10, so the overhang is 25.
qint32 TPDFFlexTableReport::TurnedCaptionsOverhang(const std::vector<TCaptionedColumn>& columns)
{
    // The columns after a caption's own cover part of its reach.
    qint32 after = 0, overhang = 0;
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
        overhang = std::max(overhang, TurnedCaptionReachRight(it->Caption, it->Width) - after);
        after += it->Width;
    }
    return overhang;
}

// The top of a turned letter leans left of the caption's start by the ascent times the sine. The
// font's own ascent is used, so the result holds for different captions of that size.
qint32 TPDFFlexTableReport::TurnedCaptionReachLeft(qint32 size, int degrees)
{
    const StandardFontMetrics::GlyphHeight line = StandardFontMetrics::LineHeight(ffHelvetica, false, false);
    return qint32(std::ceil(line.Above * size / 1000.0 * turnOf(degrees).sin));
}

qint32 TPDFFlexTableReport::TurnedCaptionPitch(qint32 size, int degrees)
{
    // Two captions side by side lie on parallel lines; a column's pitch p puts them p sin / |turn| apart
    // across their baselines, where one caption from its deepest descender to its highest mark takes its
    // height times |turn| (the written matrix enlarges by |turn|).
    const StandardFontMetrics::GlyphHeight line = StandardFontMetrics::LineHeight(ffHelvetica, false, false);
    const TTurn t = turnOf(degrees);
    const double scale2 = t.cos * t.cos + t.sin * t.sin;
    return qint32(std::ceil((line.Above - line.Below) * size / 1000.0 * scale2 / t.sin));
}

// Distance from the bottom of a row to its baseline, leaving room for descenders. The metric is
// negative below the baseline, hence the sign change. A depth of 1.7 points gives 2, which is also
// the minimum, and 2.5 gives 3.
qint32 TPDFFlexTableReport::BaselineLift(TPDFFontFamily family, bool bold, qint32 size)
{
    const double below = -StandardFontMetrics::LineHeight(family, bold, false).Below * size / 1000.0;
    return std::max(2, qint32(std::ceil(below)));
}

qint32 TPDFFlexTableReport::TextAscent(TPDFFontFamily family, bool bold, qint32 size)
{
    return qint32(std::ceil(StandardFontMetrics::LineHeight(family, bold, false).Above * size / 1000.0));
}

// Both parts are rounded up separately because the baseline must stand on a whole point. The row
// can thus be a point higher than TextLinePitch: 7.2 above and 2.4 below give 8 + 3 = 11 here, but
// 9.6 rounded to 10 there.
qint32 TPDFFlexTableReport::TextRowHeight(TPDFFontFamily family, bool bold, qint32 size)
{
    return BaselineLift(family, bold, size) + TextAscent(family, bold, size);
}

qint32 TPDFFlexTableReport::TextLinePitch(TPDFFontFamily family, bool bold, qint32 size)
{
    const StandardFontMetrics::GlyphHeight line = StandardFontMetrics::LineHeight(family, bold, false);
    return qint32(std::ceil((line.Above - line.Below) * size / 1000.0));
}

// The larger of the two margins wins: the chosen one, converted from millimetres, and the one from
// GetNPMarginDots, used as it is.
qint32 TPDFFlexTableReport::PrintableTop(qint32 pageHeight) const
{
    return pageHeight - std::max(mm(Margins.Top), GetNPMarginDots().Top);
}

qint32 TPDFFlexTableReport::PrintableRight(qint32 pageWidth) const
{
    return pageWidth - std::max(mm(Margins.Right), GetNPMarginDots().Right);
}

qint32 TPDFFlexTableReport::PrintableWidth(qint32 pageWidth) const
{
    // Margins are rounded together in one operand and separately in the other, which can differ by
    // a point. With 10 mm on both sides and about 2.835 points to a millimetre, 20 mm give 57 but
    // twice 10 mm give 56. The smaller width satisfies both, and also respects a right margin
    // raised by PrintableRight.
    return std::min(pageWidth - mm(Margins.Left + Margins.Right), PrintableRight(pageWidth) - mm(Margins.Left));
}

// ---- flexible columns ----

void TPDFFlexTableReport::SetFlexColCount(int count)
{
    // An unchanged count keeps the widths already set. A different count resets every column to
    // the default width, so set the count first and single widths afterwards. A negative count
    // leaves no columns.
    if (count == GetFlexColCount())
        return;
    FlexColWidths.assign(static_cast<size_t>(std::max(count, 0)), DefFlexColWidth);
}

void TPDFFlexTableReport::SetFlexColWidth(int index, qint32 width)
{
    // An index outside the current columns throws std::out_of_range instead of growing the list.
    FlexColWidths.at(static_cast<size_t>(index)) = width;
}

// Adds up the widths of the columns first to last, both included. Indexes outside the existing
// columns are passed over, and a reversed range gives 0.
qint32 TPDFFlexTableReport::GetFlexColWidth(int first, int last) const
{
    qint32 width = 0;
    for (int i = std::max(first, 0); i <= last && i < GetFlexColCount(); ++i)
        width += FlexColWidths[static_cast<size_t>(i)];
    return width;
}

int TPDFFlexTableReport::GetNoOfFlexColsDoFit(int first, qint32 width) const
{
    int count = 0;
    for (int i = first; i < GetFlexColCount(); ++i) {
        width -= FlexColWidths[static_cast<size_t>(i)];
        // Some room must remain after a column for it to count. With columns of 15, a width of 45
        // yields 2 and a width of 46 yields 3.
        if (width <= 0)
            break;
        ++count;
    }
    return count;
}

// Gathers the inner lines and the frame into one path and strokes it once at the end. The inner
// loops stop before the last column and the last row because the frame draws those edges. The
// rectangle's height is negative since y is the top.
void TPDFFlexTableReport::DrawGrid(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int rows,
                                   qint32 rowHeight)
{
    const qint32 w = GetFlexColWidth(first, last);
    const qint32 bottom = y - rows * rowHeight;
    QByteArray text = "1 w 0 g\r\n";
    qint32 cx = x;
    for (int i = first; i < last; ++i) {
        cx += FlexColWidths.at(static_cast<size_t>(i));
        AppendPDFLine(text, cx, y, cx, bottom);
    }
    for (int r = 1; r < rows; ++r)
        AppendPDFLine(text, x, y - r * rowHeight, x + w, y - r * rowHeight);
    text += n(x) + ' ' + n(y) + ' ' + n(w) + ' ' + n(-(rows * rowHeight)) + " re\r\nS\r\n";
    page.AddToContent(text);
}

// Drops words from the end until the rest fits. If even the first word is too wide the result is
// empty, not a cut word. The width is taken in the current measuring font, so that must be set
// beforehand.
QString TPDFFlexTableReport::WordsThatFit(const QString& text, qint32 width) const
{
    QString fitted = text;
    while (!fitted.isEmpty() && GetTextWidth(fitted) > width) {
        const qsizetype blank = fitted.lastIndexOf(u' ');
        fitted = blank < 0 ? QString() : fitted.left(blank).trimmed();
    }
    return fitted;
}

// Shows the step's text and then looks for a cancel, which unwinds the layout through the
// exception. Without a progress dialog it does nothing.
void TPDFFlexTableReport::progress(const QString& text)
{
    if (!Progressor)
        return;
    Progressor->SetInfoMsg(text);
    if (Progressor->GetIsCancelled())
        throw Cancelled{};
}

void TPDFFlexTableReport::stepIt()
{
    if (!Progressor)
        return;
    Progressor->StepIt();
    if (Progressor->GetIsCancelled())
        throw Cancelled{};
}

TPDFPageObject& TPDFFlexTableReport::addPage()
{
    // Counting comes first, so that a report over the limit throws before another page is added.
    LayoutGuard.CountPage();
    return Pages().AddPage();
}

void TPDFFlexTableReport::SaveLaidOut(const QString& fileName)
{
    try {
        // This is the last point at which the user can cancel. The exception ends here and the
        // method returns without writing a file; callers get no other sign of it.
        progress(QStringLiteral("Salvestamine ja ekraanile toomine"));
    } catch (const Cancelled&) {
        return;
    }
    TBasePDFReport::SaveToFile(fileName);
}

qint32 TPDFFlexTableReport::mm(qint32 millimetres)
{
    return RoundHalfEven(millimetres * PointsPerMillimetre);
}

// Returns the PDF fill colour operator for a cell flag: grey for 0, white for 1, the weekend
// colour for 2 and a shift kind's colour for 3 to 8. An empty result means that there is no colour
// to set, so callers must allow for it.
QByteArray TPDFFlexTableReport::GetColorCmdForFlag(int flag)
{
    switch (flag) {
    case 0: return ".5 g";
    case 1: return "1 g";
    case 2: return WeekendColor == 0x1FFFFFFF ? QByteArray() : ColorASPDFRGBTriple(WeekendColor) + " rg";
    default: break;
    }
    if (flag < 3 || flag > 8)
        return {};
    if (!m_kindColorsRead) {
        // Read once per report: a run asks for these colours cell after cell.
        const Ref<IBOList> kinds = TWEXQuerys().GetVahetusteLiigid();
        for (int i = 0; kinds && i < kinds->GetCount(); ++i)
            if (const Ref<IBOVahetuseLiik> kind = kinds->itemAs<IBOVahetuseLiik>(i))
                m_kindColors[kind->GetID()] = kind->GetVarvus();
        // Set even when the query returned no list, so a failed lookup is not repeated for each
        // cell.
        m_kindColorsRead = true;
    }
    // The flag is shifted by 3 to index the table: flag 3 takes ID 3, flag 4 takes ID 2 and flag 8
    // takes ID 11. A kind without an entry in the map gives an empty result.
    const auto found = m_kindColors.find(FlagKindIDs[flag - 3]);
    return found == m_kindColors.end() ? QByteArray() : ColorASPDFRGBTriple(found->second) + " rg";
}

// Fills the item with both the raw number and its text, so totals can be formed from the number
// without parsing. Here m is the month's index within the summary y, which must not be null. Sums
// without a case keep the value 0.
void TPDFFlexTableReport::GetTLMonthSumItemValue(IYHPSummad* y, int m, TLepinguSummaItem sum, bool blankIfZero,
                                                 TSumColContentItm& item) const
{
    qint64 value = 0;
    switch (sum) {
    case lsiPaevaH: value = y->GetKuuTootunnid(m)->GetPaeva(); break;
    case lsiOhtuH: value = y->GetKuuTootunnid(m)->GetOhtu(); break;
    case lsiOoH: value = y->GetKuuTootunnid(m)->GetOised(); break;
    case lsiTooH: value = y->GetKuuTootunnid(m)->GetKokku(); break;
    case lsiNormH: value = y->GetKuuNormtunnid(m); break;
    case lsiYleH: value = y->GetKuuYletunnid(m)->GetSaldo(); break;
    // The overtime of the period belongs to no single month, so m plays no part here.
    case lsiQYleH: value = y->GetPerioodiYletunnid()->GetSaldo(); break;
    case lsiLuusH: value = y->GetKuuTooluusiTunnid(m); break;
    case lsiValveH: value = y->GetKuuValveajaTunnid(m); break;
    case lsiPlaanTooH: {
        const Ref<IPOOSummad> plaan = y->GetKuuPlaneeritudTootunnid(m);
        // A month without a plan counts as 0 here, whereas GetTLKuuGReaGrandTotal falls back to
        // the hours worked.
        value = plaan ? plaan->GetKokku() : 0;
        break;
    }
    case lsiPyhaH: value = y->GetKuuPyhadeTunnid(m, {})->GetKokku(); break;
    case lsiTooP: value = y->GetPaeviTool(m); break;
    case lsiHaigeP: value = y->GetPaeviHaige(m); break;
    case lsiPuhkusP: value = y->GetPaeviPuhkusel(m); break;
    case lsiLahetP: value = y->GetPaeviLahetuses(m); break;
    case lsiLisatasuSum: {
        const Ref<ILepinguKuuLisatasud> lisatasud = y->GetKuuLisatasud(m);
        value = lisatasud ? lisatasud->GetSumma().raw : 0;
        break;
    }
    case lsiYHPSaldoBOM: value = y->GetPerioodiYleHSaldoKuuAlgul(m)->GetSaldo(); break;
    case lsiYHPSaldoEOM: value = y->GetPerioodiYleHSaldoKuuLopus(m)->GetSaldo(); break;
    default: break;
    }
    item.Value = value;
    item.Text = sum == lsiNVH ? QStringLiteral("ToStr(") + LepinguSummaItemNimed().at(sum) + u')'
                              : TLMonthSumItemAsStr(value, sum, blankIfZero);
}

QString TPDFFlexTableReport::TLMonthSumItemAsStr(qint64 value, TLepinguSummaItem sum, bool blankIfZero) const
{
    if (sum >= lsiVabastusP)
        return QStringLiteral("ToStr(") + LepinguSummaItemNimed().at(sum) + u')';
    // The regime has no numeric form, so it is blank whatever the value and the blankIfZero
    // setting.
    if (sum == lsiReziim || (blankIfZero && value == 0))
        return {};
    switch (LepinguSummaLiik(sum)) {
    case lslPaevad: return QString::number(value);
    case lslRaha: return MoneyText(value);
    case lslTekst: return {};
    case lslMinutid: break;
    }
    return MakeMinsToTimeStr(static_cast<int>(value), blankIfZero);
}

// Rounds ten-thousandths to cents, halves away from zero, and prints two decimals. 12345 becomes
// 123 cents and "1.23"; 12350 becomes 124 cents and "1.24".
QString MoneyText(qint64 tenThousandths)
{
    const qint64 cents = (tenThousandths + (tenThousandths < 0 ? -50 : 50)) / 100;
    // Division truncates towards zero, so amounts between -0.99 and -0.01 lose their sign in the
    // whole part. The minus is then put in by hand: -50 gives -1 cent, whole 0 and part 1, printed
    // as "-0.01". An amount of -49 rounds to 0 cents and gets no minus.
    const qint64 whole = cents / 100;
    const qint64 part = std::abs(cents % 100);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 && whole == 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(part, 2, 10, QLatin1Char('0'));
}

// ---- one month ----

TPDFMonthTableReport::TPDFMonthTableReport()
{
    // Room for a weekday letter and a two-digit day.
    DefFlexColWidth = GetTextWidth(QStringLiteral("L 30"), ffHelvetica, true, false, 8) + 3;
}

int TPDFMonthTableReport::GetDays() const
{
    return daysInMonth(Aasta, Kuu);
}

// Days are counted on from the first of the month, so a number past its end gives a date in the
// next month: day 32 of January is labelled as 1 February.
QString TPDFMonthTableReport::DayLabel(int day) const
{
    const QDate date = QDate(Aasta, Kuu, 1).addDays(day - 1);
    // Qt numbers Monday 1 to Sunday 7, while ShortDayName counts from Sunday as 1. The formula
    // turns Monday into 2, Saturday into 7 and Sunday into 1.
    return ShortDayName(date.dayOfWeek() % 7 + 1) + u' ' + QString::number(date.day());
}

// Draws the header in two passes, first the shading and lines, then the labels on top, because a
// later fill would cover the text. day1 is the index of the column that holds the first of the
// month; columns before it show the last days of the previous month.
void TPDFMonthTableReport::DrawMonthHeader(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int day1)
{
    const qint32 h = HeaderHeight;
    const qint32 y2 = y - h;
    const QDate start(Aasta, Kuu, 1);
    const auto dateOfColumn = [&](int i) { return start.addDays(i - day1); };
    const auto width = [&](int i) { return FlexColWidths.at(static_cast<size_t>(i)); };

    QByteArray text = "1 w\r\n";
    qint32 cx = x;
    for (int i = first; i <= last; ++i) {
        const int weekday = dateOfColumn(i).dayOfWeek();
        const qint32 w = width(i);
        // Reached just for a Sunday in the first column: a later one is drawn together with its
        // Saturday below.
        if (weekday == Qt::Sunday) {
            // The leading S strokes the lines gathered so far. Without it the fill operator would
            // end the path and those lines would be lost.
            text += "S\r\n.5 g " + n(cx) + ' ' + n(y2) + ' ' + n(w) + ' ' + n(h) + " re f\r\n0 g\r\n";
        } else if (weekday == Qt::Saturday) {
            const bool pair = i < last;
            const qint32 both = pair ? w + width(i + 1) : w;
            text += "S\r\n.5 g " + n(cx) + ' ' + n(y2) + ' ' + n(both) + ' ' + n(h) + " re f\r\n";
            // A white line parts Saturday from Sunday on the grey ground. It is stroked on its
            // own, with the stroke colour set back to black at once, so the other lines stay
            // black.
            if (pair)
                text += "1 G\r\n" + PDFLine(cx + w, y, cx + w, y2).chopped(2) + " S\r\n0 G\r\n";
            text += "0 g\r\n" + PDFLine(cx, y, cx, y2);
            cx += both;
            // The Sunday was drawn with its Saturday, so its column is skipped here; cx has
            // already moved past both.
            if (pair)
                ++i;
            continue;
        } else {
            text += PDFLine(cx, y, cx, y2);
        }
        cx += w;
    }
    text += "S\r\n" + n(x) + ' ' + n(y2) + ' ' + n(cx - x) + ' ' + n(h) + " re\r\nS\r\n";
    page.AddToContent(text);

    page.BeginTextObject();
    page.UseFont(ffHelvetica, true, false, 8);
    page.AddToContent("1 0 0 1 " + n(x) + ' ' + n(y2 + 2) + " Tm\r\n");
    bool white = false;
    qint64 carry = 0;
    for (int i = first; i <= last; ++i) {
        const QDate date = dateOfColumn(i);
        const int weekday = date.dayOfWeek();
        // White text is switched on at a Saturday or at a leading Sunday and stays on until
        // Monday, so a Sunday after its Saturday needs no command of its own.
        if (weekday == Qt::Saturday || (weekday == Qt::Sunday && i == first)) {
            if (!white)
                page.AddToContent("1 g\r\n");
            white = true;
        } else if (weekday == Qt::Monday && white) {
            page.AddToContent("0 g\r\n");
            white = false;
        }
        const QString label = ShortDayName(weekday % 7 + 1) + u' ' + QString::number(date.day());
        // Centred by relative moves in ten-thousandths, each carrying what the previous column left over.
        const qint64 w = qint64(width(i)) * 10000;
        const qint64 part = (w - GetTextWidthTenThousandths(label)) / 2;
        const qint64 dx = carry + part;
        // Td moves from the start of the previous label, not from its end, so the label's width is
        // not subtracted. With columns of 15 points and labels of 11.5, part is 1.75 and carry
        // 13.25; the next move is 13.25 + 1.75 = 15.
        carry = w - part;
        page.AddToContent(PDFFloat(static_cast<double>(dx) / 10000.0) + " 0 Td (" +
                          EscapePDFText(fb::toWin1252(label)) + ") Tj\r\n");
    }
    // The fill colour outlives the text object, so a month part ending on a weekend would
    // otherwise leave later text white.
    if (white)
        page.AddToContent("0 g\r\n");
    page.EndTextObject();
}

// Returns the cell text for one contract in the report's month. A sum that does not exist for the
// contract is blank even when zeros are to be printed, which sets it apart from a sum that is 0.
QString TPDFMonthTableReport::GetTLSumValue(IBOTooleping* leping, TLepinguSummaItem sum, bool blankIfZero) const
{
    if (!leping)
        return QStringLiteral("TL=nil");
    if (sum == lsiTooseisakH || sum == lsiKoolitusH)
        return LepinguSummaItemNimed().at(sum);
    const Ref<IKuuGraafikTooleping> s = leping->GetGraafik(Aasta, Kuu);
    const TLepinguSumma value = GetLepinguKuuSumma(s.get(), sum);
    if (!value.Olemas)
        return {};
    switch (LepinguSummaLiik(sum)) {
    case lslTekst: return value.Tekst;
    case lslPaevad: return blankIfZero && value.Vaartus == 0 ? QString() : QString::number(value.Vaartus);
    case lslRaha: return blankIfZero && value.Vaartus == 0 ? QString() : MoneyText(value.Vaartus);
    case lslMinutid: break;
    }
    // The plan and the balances print their zero: an empty cell there would read as "no plan" or "no period".
    const bool blank = blankIfZero && sum != lsiPlaanTooH && sum != lsiYHPSaldoBOM && sum != lsiYHPSaldoEOM;
    return MakeMinsToTimeStr(static_cast<int>(value.Vaartus), blank);
}

// Adds up one sum over the contracts of the report and formats it in the unit of that sum. Zero
// totals are printed, not blanked. Sums of the month are simply added, while period sums need the
// special handling further down.
QString TPDFMonthTableReport::GetTLKuuGReaGrandTotal(TLepinguSummaItem sum) const
{
    if (sum == lsiReziim)
        return {};
    if (sum == lsiNVH || sum == lsiTooseisakH || sum == lsiKoolitusH)
        return QStringLiteral("col?");
    const TDateTime esimene = encodeDate(Aasta, Kuu, 1);
    // Money in ten-thousandths needs 64 bits: a month's extra pays pass 214,748.36 easily in a large unit.
    qint64 total = 0;
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i);
        if (!leping)
            continue;
        const Ref<IKuuGraafikTooleping> s = leping->GetGraafik(Aasta, Kuu);
        if (!isPeriodSum(sum)) {
            total += GetLepinguKuuSumma(s.get(), sum).Vaartus;
            continue;
        }
        // A contract changed within the month is counted once: by the version that held day 1.
        if (leping->GetAlates() > esimene && leping->GetEelmineVersioon())
            continue;
        if (sum == lsiQYleH) {
            if (const Ref<IPerYleHPOOSummad> per = s->GetPerYletunnid())
                total += per->GetSaldo();
            continue;
        }
        const Ref<IYHPSummad> y = s->GetYHPSummad();
        if (!y)
            continue;
        const int m = y->GetKuuIndex(Aasta, Kuu);
        if (sum == lsiPlaanTooH) {
            const Ref<IPOOSummad> plaan = y->GetKuuPlaneeritudTootunnid(m);
            // A contract without a plan contributes its worked hours, so the planned total still
            // covers it.
            total += plaan ? plaan->GetKokku() : y->GetKuuTootunnid(m)->GetKokku();
        } else {
            total += (sum == lsiYHPSaldoBOM ? y->GetPerioodiYleHSaldoKuuAlgul(m) : y->GetPerioodiYleHSaldoKuuLopus(m))
                         ->GetSaldo();
        }
    }
    switch (LepinguSummaLiik(sum)) {
    case lslRaha: return MoneyText(total);
    case lslPaevad: return QString::number(total);
    default: return MakeMinsToTimeStr(static_cast<int>(total), false);
    }
}

// ---- a range of months ----

TPDFMonthsRngTableReport::TPDFMonthsRngTableReport()
{
    DefFlexColWidth = GetTextWidth(QStringLiteral("30"), ffHelvetica, true, false, 8) + 3;
}

int TPDFMonthsRngTableReport::NumberOfMonths() const
{
    // Both end months count. From November 2023 to February 2024 the difference is 24290 - 24287 =
    // 3, plus 1 makes 4.
    return (EndYear * 12 + EndMonth) - (StartYear * 12 + StartMonth) + 1;
}

// Columns are weekdays starting at Monday, so a month needs the blank cells before its first day
// plus its days. A month of 31 days starting on Sunday needs 6 + 31 = 37, the highest possible
// count.
int TPDFMonthsRngTableReport::NumberOfWeekdayColumnsNeeded() const
{
    int needed = 0;
    QDate month(StartYear, StartMonth, 1);
    for (int i = 0; i < NumberOfMonths(); ++i, month = month.addMonths(1))
        needed = std::max(needed, month.dayOfWeek() - 1 + month.daysInMonth());
    return needed;
}

QString TPDFMonthsRngTableReport::MonthName(int month) const
{
    // The long name is chosen for exactly "mmmm", in either letter case; other formats give the
    // short name.
    return MonthNameFormat.compare(QLatin1String("mmmm"), Qt::CaseInsensitive) == 0
               ? SysNames().LongMonthNames.value(month - 1)
               : SysNames().ShortMonthNames.value(month - 1);
}

// Measures the names in the font of the month column, and leaves that font set as the measuring
// font. Twelve months cover every name, so longer ranges are cut off there.
qint32 TPDFMonthsRngTableReport::WidthOfLongestMonthName()
{
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    qint32 widest = 0;
    QDate month(StartYear, StartMonth, 1);
    for (int i = 0; i < std::min(NumberOfMonths(), 12); ++i, month = month.addMonths(1))
        widest = std::max(widest, GetTextWidth(MonthName(month.month())));
    return widest;
}

// Writes one centred label per column and then strokes the frame and the lines between columns.
// The label function gets the column index, so the day numbers and the weekday letters share this
// code.
void TPDFMonthsRngTableReport::drawHeaderRow(TPDFPageObject& page, qint32 x, qint32 y, int first, int last,
                                             const std::function<QString(int)>& label)
{
    const qint32 baseline = y - RowHeight + 2;
    page.BeginTextObject();
    page.SetCaretPos(x, baseline, 0);
    page.UseFont(ffHelvetica, false, false, 8);
    qint32 curX = x;
    qint32 curY = baseline;
    qint32 cx = x;
    for (int c = first; c <= last; ++c) {
        const qint32 w = FlexColWidths.at(static_cast<size_t>(c));
        page.ShowTextCenterAligned(curX, curY, cx, baseline, w, label(c));
        cx += w;
    }
    page.EndTextObject();
    QByteArray text = "1 w 0 g\r\n" + n(x) + ' ' + n(y) + ' ' + n(cx - x) + " -" + n(RowHeight) + " re\r\n";
    cx = x;
    for (int c = first; c < last; ++c) {
        cx += FlexColWidths.at(static_cast<size_t>(c));
        text += PDFLine(cx, y, cx, y - RowHeight);
    }
    page.AddToContent(text + "S\r\n");
}

void TPDFMonthsRngTableReport::DrawHeaderDayNrs(TPDFPageObject& page, qint32 x, qint32 y, int first, int last)
{
    drawHeaderRow(page, x, y, first, last, [](int c) { return QString::number(c); });
}

void TPDFMonthsRngTableReport::DrawHeaderWeekDays(TPDFPageObject& page, qint32 x, qint32 y, int first, int last)
{
    drawHeaderRow(page, x, y, first, last, [](int c) {
        // Column 1 is Monday, which ShortDayName knows as 2. Column 6 leaves remainder 0 and is
        // mapped to 7 for Saturday, column 7 gives 1 for Sunday, and column 8 is Monday again.
        const int weekday = (c + 1) % 7;
        return ShortDayName(weekday == 0 ? 7 : weekday);
    });
}

// Draws a narrow strip of turned year numbers and the month names beside it, one row per month.
// Order 1 runs from the earliest month at the top to the latest; other values run the opposite
// way. The range y1, m1 to y2, m2 is inclusive and must not be reversed.
void TPDFMonthsRngTableReport::DrawMonthNameColGBYear(TPDFPageObject& page, qint32 x, int order, qint32 y, int y1,
                                                      int m1, int y2, int m2)
{
    const qint32 f = MainFontSize;
    const int months = (y2 * 12 + m2) - (y1 * 12 + m1) + 1;
    const qint32 total = RowHeight * months;
    const qint32 bottom = y - total;

    page.BeginTextObject();
    page.UseFont(MainFontFamily, true, false, f);
    // This matrix turns the text by a quarter to read upwards. Writing therefore starts at the
    // bottom of the block, and the years are walked from the bottom row up.
    page.AddToContent("0 g\r\n0 1 -1 0 " + n(x + f) + ' ' + n(bottom) + " Tm\r\n");
    const auto monthsOfYear = [&](int year) {
        if (y1 == y2)
            return m2 - m1 + 1;
        if (year == y2)
            return m2;
        // The first year holds its months from m1 to December: starting in November it has 13 - 11
        // = 2 rows.
        if (year == y1)
            return 13 - m1;
        return 12;
    };
    qint32 carry = 0;
    for (int k = 0; k <= y2 - y1; ++k) {
        const int year = order == 1 ? y2 - k : y1 + k;
        const qint32 segment = RowHeight * monthsOfYear(year);
        QString label = QString::number(year);
        // A year with few rows may be too short for four digits, so the century is dropped: "2024"
        // becomes "24".
        if (GetTextWidth(label) > segment)
            label = label.mid(2);
        const qint32 b = segment / 2 - GetTextWidth(label) / 2;
        page.ShowText(carry + b, 0, label);
        // Carries the distance from this label's start to the end of its year. With a segment of
        // 20 and a label of 18, b is 1 and carry 19, so the next equal label starts 19 + 1 = 20
        // further up.
        carry = segment - b;
    }
    SetMeasuringFont(MainFontFamily, false, false, f);
    // The origin lies one row above the first baseline because each name moves down a line before
    // it is shown. TL makes that step equal to the row height, which keeps the names in their
    // rows.
    page.AddToContent("1 0 0 1 " + n(x + f + 4) + ' ' + n(y + BaselineLift(MainFontFamily, false, f)) + " Tm " + n(RowHeight) + " TL\r\n");
    page.SetFont(MainFontFamily, false, false, f);
    QDate month = order == 1 ? QDate(y1, m1, 1) : QDate(y2, m2, 1);
    for (int i = 0; i < months; ++i, month = month.addMonths(order == 1 ? 1 : -1))
        page.ShowTextOnNextLine(MonthName(month.month()));
    page.EndTextObject();

    QByteArray text = "1 w 0 g\r\n" + n(x) + ' ' + n(y) + ' ' + n(f + 2) + " -" + n(total) + " re\r\n";
    // Column 0 is the one holding the month names, so the row lines end at its right edge.
    const qint32 right = x + (FlexColWidths.empty() ? 0 : FlexColWidths[0]);
    // Row k from the bottom holds the k-th month from the bottom's month onwards.
    const QDate bottomMonth = order == 1 ? QDate(y2, m2, 1) : QDate(y1, m1, 1);
    const int step = order == 1 ? -1 : 1;
    for (int k = 0; k < months; ++k) {
        const qint32 ly = bottom + k * RowHeight;
        // Years are compared between neighbouring rows from the bottom up. For November 2023 to
        // February 2024 in order 1 the rows are February, January, December, November, so the
        // boundary falls at k = 2. That line crosses the year strip; the others start to the right
        // of it.
        const bool yearBoundary =
            k > 0 && bottomMonth.addMonths(step * k).year() != bottomMonth.addMonths(step * (k - 1)).year();
        const qint32 from = yearBoundary && (order == 1 || order == 2) ? x : x + f + 2;
        text += PDFLine(from, ly, right, ly);
    }
    page.AddToContent(text + "S\r\n");
}

// Extra pays are shown when no user is logged in; otherwise the user's own permission decides.
bool LisatasudNahtavad()
{
    return !CurrentSysUser || CurrentSysUser->GetLisatasuNagemine();
}
