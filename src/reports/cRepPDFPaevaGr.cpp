/*
 * Turns one calendar day of a contract list into PDF pages, each with the header and as many rows
 * as fit. LayOut splits Kuupaev into Aasta, Kuu and Paev, loads the month, and has InitRepData
 * fill TLDescriptions and SumValues and size the outer columns; the hour columns share what width
 * is left. The drawing methods read those stored texts and FlexColWidths, so none of them can run
 * before that preparation. They take the top edge of their area and work downwards in points, y
 * growing upwards as PDF has it. Within a page the order matters, because later drawing covers
 * earlier drawing.
 */
#include "reports/cRepPDFPaevaGr.h"

#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/Progressor.h"
#include "opf/TDateTime.h"
#include "opf/WinCodes.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/POOSummad.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

constexpr int HourColumns = 24;
constexpr int FirstSumColumn = HourColumns + 1;
// The header's first line holds the date and "Kokku" in 10 points, descenders above its lower line.
constexpr qint32 DateLineHeight = 11;

// The minute of the day a moment falls on, 0..1439.
int minuteOfDay(TDateTime moment)
{
    // Rounds to the nearest minute, since a day fraction seldom holds one exactly: 0.3125 gives
    // 450, that is 7:30. The last half minute of a day rounds to 1440, which the remainder turns
    // into 0.
    return int(std::lround(timeOf(moment) * 1440)) % 1440;
}

QString hnn(TDateTime moment)
{
    // Hours stay unpadded and minutes take two digits: minute 425 gives "7:05".
    const int m = minuteOfDay(moment);
    return QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// An item without a shift, or whose shift has no kind, counts as no working day and so is drawn as
// a band of text instead of a bar.
bool onToopaev(IBOGraafikuItm* item)
{
    const Ref<IBOVahetus> vahetus = item->GetVahetus();
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik && liik->GetOnToopaev();
}

}  // namespace

TPDFReportPaevaGraafikud::TPDFReportPaevaGraafikud()
{
    Kuupaev = dateOf(fromQDate(QDate::currentDate()));
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood};
    SumColumns = {lsiTooH};
}

QString TPDFReportPaevaGraafikud::GetGrItmDesc(IBOGraafikuItm* item)
{
    // Working-day text carries the times as stored, even where the work starts or ends on another
    // day and the bar is cut at midnight. The three blanks after other names keep the copies apart
    // when DrawDayColumns repeats them.
    const Ref<IBOVahetus> vahetus = item->GetVahetus();
    const QString nimi = vahetus ? vahetus->Description() : QString();
    if (onToopaev(item))
        return hnn(item->TooAlgus(nullptr)) + QStringLiteral("..") + hnn(item->TooLopp(nullptr)) + u' ' + nimi;
    return nimi + QStringLiteral("   ");
}

QString TPDFReportPaevaGraafikud::GetTLPaevaSumValue(IBOTooleping* leping, TLepinguSummaItem sum, bool blankIfZero)
{
    switch (sum) {
    case lsiPaevaH:
    case lsiOhtuH:
    case lsiOoH:
    case lsiTooH: {
        // Aasta, Kuu and Paev must already match Kuupaev; LayOut sets them before it asks for
        // sums. A contract without a schedule or without sums for the day counts as 0 minutes,
        // which prints blank when blankIfZero is set.
        const Ref<IKuuGraafikTooleping> s = leping->GetGraafik(Aasta, Kuu);
        const Ref<IPOOSummad> p = s ? s->GetPaevaPOOtunnid(Paev) : Ref<IPOOSummad>();
        const qint32 v = !p                ? 0
                         : sum == lsiPaevaH ? p->GetPaeva()
                         : sum == lsiOhtuH  ? p->GetOhtu()
                         : sum == lsiOoH    ? p->GetOised()
                                            : p->GetKokku();
        return MakeMinsToTimeStr(v, blankIfZero);
    }
    case lsiLisatasuSum: {
        // A user who may not see extra pays gets their sums blank.
        if (!LisatasudNahtavad())
            return {};
        const Ref<ILepinguKuuLisatasud> lisatasud = leping->GetKuuLisatasud(Aasta, Kuu);
        const qint64 v = lisatasud ? lisatasud->PaevaSumma(nullptr, Kuupaev).raw : 0;
        return v == 0 && blankIfZero ? QString() : MoneyText(v);
    }
    default:
        return QStringLiteral("?");
    }
}

qint32 TPDFReportPaevaGraafikud::HourWidth() const
{
    // Reads only the contract and sum columns, so their widths must be final, while the hour
    // columns may still be unset. The division drops the remainder: 500 points left give 20 per
    // hour, and the table ends 20 points short of the right margin. A result of 0 or less means
    // there is no room, which LayOut checks.
    const qint32 room = GetPageWidth(PaperSize, Orientation) - mm(Margins.Left + Margins.Right);
    const qint32 rest = room - FlexColWidths.at(0) - GetFlexColWidth(FirstSumColumn, GetFlexColCount() - 1);
    return rest / HourColumns;
}

qint32 TPDFReportPaevaGraafikud::HeaderHeight() const
{
    // The date line never gets lower than its 10-point text needs: rows of 9 points give 11 + 9 =
    // 20, rows of 14 give 14 + 14 = 28.
    return std::max(RowHeight, DateLineHeight) + RowHeight;
}

void TPDFReportPaevaGraafikud::InitRepData()
{
    progress(QStringLiteral("Töölepingute andmed..."));
    const int contracts = Toolepingud ? Toolepingud->GetCount() : 0;
    const std::vector<TColumnTootajaKind> columns = TLPrintColumns(TLAndmed);
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    qint32 w = GetTextWidth(QStringLiteral("Tööleping"));
    // One slot per list entry, filled or not, so that a row number indexes the descriptions, the
    // sums and the list alike. An entry that is no contract keeps an empty text.
    TLDescriptions.assign(size_t(contracts), QString());
    for (int i = 0; i < contracts; ++i) {
        if (const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i)) {
            TLDescriptions[size_t(i)] = GetToolepinguDescription(leping.get(), columns);
            w = std::max(w, GetTextWidth(TLDescriptions[size_t(i)]));
        }
        stepIt();
    }
    // The 4 points spare are shared by both sides of the text, which DrawTLDataColumn starts 2
    // points in from the line.
    SetFlexColWidth(0, w + 4);

    progress(QStringLiteral("Summade arvutamine..."));
    const QStringList& captions = GUIConstants().LepinguSummaItemShortCaptions;
    // Outer index the sum column, inner index the contract. The texts are made once here because
    // the column widths depend on all of them before the first page is drawn.
    SumValues.assign(SumColumns.size(), std::vector<QString>(size_t(contracts)));
    for (size_t j = 0; j < SumColumns.size(); ++j) {
        const auto sum = TLepinguSummaItem(SumColumns[j]);
        qint32 sw = GetTextWidth(captions.value(sum));
        for (int i = 0; i < contracts; ++i)
            if (const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i)) {
                SumValues[j][size_t(i)] = GetTLPaevaSumValue(leping.get(), sum, true);
                sw = std::max(sw, GetTextWidth(SumValues[j][size_t(i)]));
            }
        SetFlexColWidth(FirstSumColumn + int(j), sw + 4);
        // Each sum column moves the progress on by the number of contracts, as counted in LayOut's
        // Setup. A cancel throws out of the preparation, and LayOut turns it into false.
        if (Progressor) {
            Progressor->JumpIt(contracts);
            if (Progressor->GetIsCancelled())
                throw Cancelled{};
        }
    }
    // "Kokku" stands over the sum columns inside their frame: a narrow set widens its last column.
    if (!SumColumns.empty()) {
        const qint32 need = GetTextWidth(QStringLiteral("Kokku"), ffHelvetica, false, false, 10) + 4;
        const int last = FirstSumColumn + int(SumColumns.size()) - 1;
        const qint32 have = GetFlexColWidth(FirstSumColumn, last);
        // Only the last column takes up the shortfall: with 32 points needed and 26 there, it
        // grows by 6 and the others keep their fitted widths.
        if (have < need)
            SetFlexColWidth(last, FlexColWidths.at(size_t(last)) + need - have);
        SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    }
}

void TPDFReportPaevaGraafikud::DrawHeader_Col(TPDFPageObject& page, qint32 x, qint32 y)
{
    // y is the header's top edge. The date line lies one RowHeight above the header's bottom, so
    // with rows of 9 points and a header of 20 it is 11 points below y.
    const qint32 w = width();
    const qint32 c0 = FlexColWidths.at(0);
    const qint32 h = GetFlexColWidth(1, HourColumns);
    const qint32 header = HeaderHeight(), dateLine = y - (header - RowHeight);
    QByteArray g = "1 w 0 g\r\n" + n(x) + ' ' + n(y) + ' ' + n(w) + ' ' + n(-header) + " re\r\n";
    g += PDFLine(x + c0, y, x + c0, y - header);
    g += PDFLine(x + c0 + h, y, x + c0 + h, y - header);
    // The dividers between sum columns start at the date line, not at the top, leaving the space
    // over them undivided for the caption they share. The last column needs none, as the frame
    // closes it.
    if (GetSumColCount() >= 2) {
        qint32 sx = x + c0 + h;
        for (int j = FirstSumColumn; j < GetFlexColCount() - 1; ++j) {
            sx += FlexColWidths[size_t(j)];
            g += PDFLine(sx, dateLine, sx, y - header);
        }
    }
    // The stroke ends the 1-point path before the width changes; a width set earlier would apply
    // to the whole path. Width 0 is PDF's thinnest line the device can draw.
    g += "S\r\n0 w 0 g\r\n" + PDFLine(x + c0, dateLine, x + w, dateLine) + "S\r\n";
    page.AddToContent(g);

    int yy = 0, mo = 0, dd = 0;
    decodeDate(Kuupaev, yy, mo, dd);
    const QString paevaNimi = LongDayName(dayOfWeek(Kuupaev)) + QStringLiteral(", %1 ").arg(dd) + LongMonthName(mo) +
                              QStringLiteral(" %1").arg(yy);
    BeginBlackText(page, ffHelvetica, false, 10);
    qint32 cx = 0, cy = 0;
    // Baselines two points over a line below them (three for the 10-point date), so that descenders stay off it.
    page.ShowTextLeftAligned(cx, cy, x + 2, y - header + (header - 7) / 2, QStringLiteral("Tööleping"));
    page.ShowTextCenterAligned(cx, cy, x + c0, dateLine + 3, h, paevaNimi);
    if (GetSumColCount() > 0)
        page.ShowTextCenterAligned(cx, cy, x + c0 + h, dateLine + 3, GetFlexColWidth(FirstSumColumn, GetFlexColCount() - 1),
                                   QStringLiteral("Kokku"));
    page.UseFont(ffHelvetica, false, false, 8);
    // All hour columns are equally wide, so the first one's width stands for each.
    const qint32 hw = FlexColWidths.at(1);
    const qint32 base = y - header + 2;
    // Each number is centred on the line where its hour begins, not within a column. With 20-point
    // columns, 7 gets a box from 130 to 150 and its middle falls on 7 * 20 = 140. The outer edges,
    // 0 and 24, carry no number.
    for (int hour = 1; hour < HourColumns; ++hour)
        page.ShowTextCenterAligned(cx, cy, x + c0 + hour * hw - hw / 2, base, hw, QString::number(hour));
    const QStringList& captions = GUIConstants().LepinguSummaItemShortCaptions;
    qint32 sx = x + c0 + h;
    for (int j = 0; j < GetSumColCount(); ++j) {
        const qint32 sw = FlexColWidths[size_t(FirstSumColumn + j)];
        page.ShowTextRightAligned(cx, cy, sx, base, sw - 2, captions.value(SumColumns[size_t(j)]));
        sx += sw;
    }
    page.EndTextObject();
}

void TPDFReportPaevaGraafikud::DrawTLDataColumn(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y)
{
    page.BeginTextObject();
    page.UseFont(MainFontFamily, false, false, MainFontSize);
    page.AddToContent("0 g\r\n");
    // The caret starts one row above the first baseline, and each text first moves down by
    // RowHeight. Row r thus stands at y - (r + 1) * RowHeight + 2, the same baseline the bars and
    // sums use.
    page.SetCaretPos(x, y + 2, RowHeight);
    for (int r = 0; r < rows.Count; ++r)
        page.ShowTextOnNextLine(TLDescriptions.at(size_t(rows.First + r)));
    page.EndTextObject();
}

void TPDFReportPaevaGraafikud::DrawDayColumns(TPDFPageObject& page, qint32 xd, const TPageRows& rows, qint32 y)
{
    const qint32 hw = FlexColWidths.at(1);
    const qint32 h = hw * HourColumns;
    const TDateTime algus = dateOf(Kuupaev);
    const TDateTime lopp = algus + 1;
    // Converts minutes from midnight to points in one rounding, so errors do not add up over the
    // hours: with 19-point columns, 465 minutes are 147.25 and give 147.
    const auto px = [hw](int minutes) { return qint32(RoundHalfEven(double(hw) / 60 * minutes)); };
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    for (int r = 0; r < rows.Count; ++r) {
        const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(rows.First + r);
        const Ref<IKuuGraafikTooleping> s = leping ? leping->GetGraafik(Aasta, Kuu) : Ref<IKuuGraafikTooleping>();
        const Ref<IBOList> items = s ? s->GetPaevaGrItemid(Paev) : Ref<IBOList>();
        const qint32 yr = y - RowHeight * r;
        // A contract without a schedule or items leaves its row empty but keeps its place. Items
        // are drawn in list order, so where two overlap the later bar lies on top.
        for (int i = 0; items && i < items->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
            if (!item)
                continue;
            qint32 xs = xd;
            qint32 w = 0;
            QString text = GetGrItmDesc(item.get());
            if (onToopaev(item.get())) {
                // Work from 7:00 to 15:30 with 20-point columns starts at 140; of the 340 points
                // left to midnight, 170 for the 510 minutes after 15:30 come off, leaving a bar of
                // 170. Work begun the day before keeps xs at the day's left edge: 22:00 to 6:00
                // then shows 120 points.
                const TDateTime a = item->TooAlgus(nullptr);
                const TDateTime b = item->TooLopp(nullptr);
                if (a >= lopp || b <= algus) {
                    xs = xd + h;  // work wholly outside the day: no bar
                } else if (a >= algus) {
                    xs = xd + px(minuteOfDay(a));
                }
                w = h - (xs - xd);
                // An end at or after the next midnight leaves the bar running to the right edge.
                // It must not go through minuteOfDay, which gives 0 for midnight and would take
                // off the whole day.
                if (b < lopp && b > algus)
                    w -= px(1440 - minuteOfDay(b));
                // An end before the start on the same day would give a negative width, which PDF
                // would draw to the left of xs.
                w = std::max(w, 0);
                if (BarColor != ColorNone)
                    page.AddToContent(ColorASPDFRGBTriple(BarColor) + " rg\r\n" + n(xs) + ' ' + n(yr) + ' ' + n(w) + ' ' +
                                      n(-RowHeight) + " re f\r\n");
            } else {
                // Absences ignore their times and fill the whole day with the name. A day of 480
                // points and a name of 50 give 478 / 50 + 1 = 10 copies, one more than fits, and
                // the trimming below cuts the surplus.
                xs = xd + 2;
                w = h - 2;
                const qint32 tw = GetTextWidth(text);
                // A name without width (no shift) shows once.
                const int times = tw > 0 ? (h - 2) / tw + 1 : 1;
                text = text.repeated(std::max(times, 1));
            }
            // What the bar holds, in whole words: never half a time or half a name; a bar too short for the first
            // word shows none.
            text = WordsThatFit(text, w - 2);
            if (text.isEmpty())
                continue;
            // The clip holds the text within its own bar and row, and must be closed for each item
            // before the next bar is painted.
            page.BeginClip(xs, yr, w, -RowHeight);
            page.BeginTextObject();
            page.UseFont(MainFontFamily, false, false, MainFontSize);
            page.AddToContent("0 g\r\n");
            // A point in from the bar's start, off the line a bar from midnight starts on.
            page.SetCaretPos(xs + 1, yr - RowHeight + 2, 0);
            page.ShowText(text);
            page.EndTextObject();
            page.EndClip();
        }
    }
}

void TPDFReportPaevaGraafikud::DrawSumColumns(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y)
{
    // Leaves before a text object is opened when there is nothing to write.
    if (SumColumns.empty() || rows.Count == 0)
        return;
    BeginBlackText(page, MainFontFamily, false, MainFontSize);
    qint32 cx = 0, cy = 0;
    for (size_t j = 0; j < SumColumns.size(); ++j) {
        // Texts end 2 points before the column's right line. cx and cy carry the last text
        // position from one call to the next, so they span both loops and belong to this one text
        // object.
        const qint32 sw = FlexColWidths[size_t(FirstSumColumn) + j];
        for (int r = 0; r < rows.Count; ++r) {
            const QString& text = SumValues[j].at(size_t(rows.First + r));
            if (!text.isEmpty())
                page.ShowTextRightAligned(cx, cy, x, y - (r + 1) * RowHeight + 2, sw - 2, text);
        }
        x += sw;
    }
    page.EndTextObject();
}

void TPDFReportPaevaGraafikud::DrawDataGrid(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y)
{
    const qint32 w = width();
    const qint32 c0 = FlexColWidths.at(0);
    const qint32 h = GetFlexColWidth(1, HourColumns);
    const qint32 yb = y - rows.Count * RowHeight;
    QByteArray g = "1 w 0 g\r\n";
    // One line more than there are rows, closing the last row at the bottom. This grid comes after
    // the bars, whose fill would otherwise cover half of each line.
    for (int r = 0; r <= rows.Count; ++r)
        g += PDFLine(x, y - r * RowHeight, x + w, y - r * RowHeight);
    for (const qint32 vx : {x, x + c0, x + c0 + h})
        g += PDFLine(vx, y, vx, yb);
    qint32 sx = x + c0 + h;
    // Draws the lines between sum columns only; the table's right edge follows separately. Without
    // sum columns the loop does not run, and the line after hour 24 is already the right edge.
    for (int j = FirstSumColumn; j < GetFlexColCount() - 1; ++j) {
        sx += FlexColWidths[size_t(j)];
        g += PDFLine(sx, y, sx, yb);
    }
    if (GetSumColCount() > 0)
        g += PDFLine(x + w, y, x + w, yb);
    page.AddToContent(g + "S\r\n");
}

void TPDFReportPaevaGraafikud::DrawHourLines(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y)
{
    // Drawn before the bars, so that the bars and their texts lie over them.
    const qint32 c0 = FlexColWidths.at(0);
    const qint32 hw = FlexColWidths.at(1);
    const qint32 yb = y - rows.Count * RowHeight;
    QByteArray g = "0 w 0 g\r\n";
    // Lines for hours 1 to 23 only, as DrawDataGrid draws the edges at 0 and 24 in full width.
    for (int hour = 1; hour < HourColumns; ++hour)
        g += PDFLine(x + c0 + hour * hw, y, x + c0 + hour * hw, yb);
    page.AddToContent(g + "S\r\n");
}

void TPDFReportPaevaGraafikud::SaveToFile(const QString& fileName)
{
    // A cancelled layout writes no file.
    if (!LayOut())
        return;
    TBasePDFReport::SaveToFile(fileName);
}

bool TPDFReportPaevaGraafikud::LayOut()
{
    try {
        const int contracts = Toolepingud ? Toolepingud->GetCount() : 0;
        progress(QStringLiteral("Ettevalmistused..."));
        // One step per contract for the descriptions, as many again for each sum column, and one
        // at the end: 40 contracts with 2 sum columns make 121.
        if (Progressor)
            Progressor->Setup(contracts * (GetSumColCount() + 1) + 1);
        // The date parts come first, since both the sums and the drawing look up the month's
        // schedule by them.
        int y = 0, m = 0, d = 0;
        decodeDate(Kuupaev, y, m, d);
        Aasta = quint16(y);
        Kuu = quint16(m);
        Paev = quint16(d);
        LaeKuuAndmed();
        // Widths of an earlier run are dropped before the columns are counted anew. InitRepData
        // then has to precede HourWidth, which subtracts the widths it sets.
        FlexColWidths.clear();
        SetFlexColCount(FirstSumColumn + GetSumColCount());
        InitRepData();
        const qint32 hw = HourWidth();
        // Contract and sum columns that leave no room for the hours end the run with what to change.
        if (hw <= 0)
            TLayoutGuard::RequireRoom(FlexColWidths[0] + GetFlexColWidth(FirstSumColumn, GetFlexColCount() - 1) + HourColumns,
                                      GetPageWidth(PaperSize, Orientation) - mm(Margins.Left + Margins.Right),
                                      QStringLiteral("Tunniveerud"));
        for (int i = 1; i <= HourColumns; ++i)
            SetFlexColWidth(i, hw);

        progress(QStringLiteral("Trükkimine..."));
        const qint32 ph = GetPageHeight(PaperSize, Orientation);
        const qint32 x0 = mm(Margins.Left);
        const qint32 top = ph - mm(Margins.Top);
        const qint32 bottom = mm(Margins.Bottom);
        // A page that holds no row would repeat its header for ever.
        if (contracts > 0)
            TLayoutGuard::RequireRoom(HeaderHeight() + RowHeight, top - bottom, QStringLiteral("Töölepingu rida"));
        TPageRows rows;
        rows.Page = &addPage();
        qint32 yy = top;
        if (!Pealkiri.isEmpty()) {
            rows.Page->BeginTextObject();
            rows.Page->UseFont(ffHelvetica, false, false, 12);
            rows.Page->AddToContent("0 g\r\n");
            rows.Page->SetCaretPos(x0, yy, 0);
            rows.Page->AddToContent("0 TL\r\n");
            rows.Page->ShowTextOnNextLine(Pealkiri);
            rows.Page->EndTextObject();
            yy -= 2;
        }
        // The title takes 2 points from the first page only. With 782 points between the margins,
        // a header of 20 and rows of 9, a later page holds 762 / 9 = 84 rows. An empty list gives
        // 0, and the page shows just the header.
        rows.Count = std::clamp((yy - bottom - HeaderHeight()) / RowHeight, 0, contracts);
        int pageNo = 1;
        for (;;) {
            rows.Top = yy;
            TPDFPageObject& page = *rows.Page;
            DrawHeader_Col(page, x0, yy);
            const qint32 rowsTop = yy - HeaderHeight();
            if (rows.Count > 0) {
                DrawTLDataColumn(page, x0 + 2, rows, rowsTop);
                // Hour lines go under the bars and the data grid goes over them, so these calls
                // cannot change places freely.
                DrawHourLines(page, x0, rows, rowsTop);
                DrawDayColumns(page, x0 + FlexColWidths[0], rows, rowsTop);
                DrawSumColumns(page, x0 + GetFlexColWidth(0, HourColumns), rows, rowsTop);
                DrawDataGrid(page, x0, rows, rowsTop);
            }
            const int end = rows.First + rows.Count;
            // Tested after drawing, so that even an empty list gets its one page. A first page
            // that had room for no row also goes on from here, with First unchanged.
            if (end >= contracts)
                break;
            ++pageNo;
            progress(QStringLiteral("Lehekülg %1").arg(pageNo));
            rows.Page = &addPage();
            yy = top;
            rows.First = end;
            rows.Count = std::min(contracts - end, (top - bottom - HeaderHeight()) / RowHeight);
        }
        progress(QStringLiteral("Valmis!"));
        stepIt();
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}
