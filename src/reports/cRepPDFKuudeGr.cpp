/*
 * Lays out and writes a PDF of one contract's working-time months: a row per month, with its name,
 * optional day columns and chosen sum columns. SaveToFile runs LayOut, which has InitRepData fill
 * MonthRows and SumTotals, then derives the row height, the column widths and the split into paper
 * columns, and then draws page by page. The order is binding, since widths are measured from the
 * collected texts and the split depends on the widths. The draw methods share FlexColWidths,
 * RowHeight and MonthRows, and each receives the range of columns and rows that falls on its page.
 * Flags set while a day's cell is made decide its background later.
 */
#include "reports/cRepPDFKuudeGr.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/AppError.h"
#include "opf/Progressor.h"
#include "opf/TDateTime.h"
#include "opf/WinCodes.h"
#include "opf/cBOList.h"
#include "reports/cPDFGraafikReports.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"

#include <QDate>

#include <algorithm>
#include <functional>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

// Drops empty parts before joining, so no separator stands at an edge or doubled: "", "A", "B"
// with "/" gives "A/B".
QString joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(separator);
}

QString ddmmyyyy(TDateTime date)
{
    return toQDate(date).toString(QStringLiteral("dd.MM.yyyy"));
}

// The shift-kind flags in the order a day's colour is chosen, with their colour flags.
struct KindFlag {
    // A bit of TDayCellContentItm::Flags, as set at the end of CreateTLGrDayContent.
    quint16 flag;
    int colour;
};
// Order is priority: colourOf stops at the first match, so a day carrying both 32 and 64 gets
// colour 6 because 64 is listed before 32.
constexpr KindFlag KindFlags[] = {{8, 3}, {16, 4}, {64, 6}, {32, 5}};

// Returns -1 when no kind bit is set, which the run painter in drawDayBackgrounds takes as "leave
// unpainted".
int colourOf(quint16 flags)
{
    for (const KindFlag& k : KindFlags)
        if (flags & k.flag)
            return k.colour;
    return -1;
}

}  // namespace

// Without SysSetup the separators and affixes keep the values the members already have.
TPDFReportTLKuudeTooajatabelid::TPDFReportTLKuudeTooajatabelid()
{
    if (SysSetup) {
        VKPrefix = SysSetup->GetVK_Prefix();
        VKSufix = SysSetup->GetVK_Sufix();
        VKEraldaja = SysSetup->GetVK_Eraldaja();
        GrItmSeparator = SysSetup->GetGrItmSeparator();
    }
}

// Builds the title from the parts that exist: external ID in brackets, name, personal code,
// contract number, start, and the end if there is one. LayOut both measures and draws this text,
// so it has to stay the same between the two calls. No contract gives an empty title, and then
// none is drawn.
QString TPDFReportTLKuudeTooajatabelid::Title() const
{
    if (!Tooleping)
        return {};
    const Ref<IBOTooline> isik = Tooleping->GetTooline();
    QString title;
    if (isik) {
        if (!isik->GetExternID().isEmpty())
            title += u'[' + isik->GetExternID() + QStringLiteral("] ");
        title += isik->GetEesnimi() + u' ' + isik->GetPerenimi();
        if (!isik->GetIsikukood().isEmpty())
            title += u' ' + isik->GetIsikukood();
    }
    if (!Tooleping->GetLepinguNr().isEmpty())
        title += QStringLiteral(", tööleping ") + Tooleping->GetLepinguNr();
    title += QStringLiteral(" kehtib alates ") + ddmmyyyy(Tooleping->GetLepingAlates());
    if (!isEmptyDate(Tooleping->GetLepingKuni()))
        title += QStringLiteral(" kuni ") + ddmmyyyy(Tooleping->GetLepingKuni());
    return title;
}

// Fills one day's cell according to CellContent. Text is the day's own content, Eelmine stands at
// the cell's left and Jargmine at its right; drawDayTexts relies on this split. Flags 1 marks a
// day on which no version of the contract is valid, and such a cell has no text.
TDayCellContentItm TPDFReportTLKuudeTooajatabelid::CreateTLGrDayContent(IBOTooleping* leping, int aasta, int kuu, int paev)
{
    TDayCellContentItm cell;
    const TDateTime algus = encodeDate(aasta, kuu, paev);
    // A TDateTime counts days, so adding 1 gives the midnight that ends this day.
    const TDateTime lopp = algus + 1;
    // The version is looked up per day, so a month in which the contract changes takes each day
    // from the version then in force.
    const Ref<IBOTooleping> versioon = leping->GetKehtivLeping(algus);
    if (!versioon) {
        cell.Flags = 1;
        return cell;
    }
    const Ref<IKuuGraafikTooleping> s = versioon->GetGraafik(quint16(aasta), quint16(kuu));
    if (!s)
        return cell;
    const Ref<IBOList> list = s->GetGraafik(quint16(paev));
    // A day without its own list stays blank, except in two modes: cckPaevH asks for the day's
    // minutes separately, and cckKellad may still have to show a neighbouring day's shift that
    // crosses midnight.
    if (!list && CellContent != cckPaevH && CellContent != cckKellad)
        return cell;
    const std::vector<Ref<IBOGraafikuItm>> paeva = GraafikuItemid(list.get());
    const auto tahis = [](IBOGraafikuItm* item) {
        const Ref<IBOVahetus> v = item->GetVahetus();
        return v ? v->GetTahis() : QString();
    };
    switch (CellContent) {
    case cckDesc: {
        QStringList parts;
        // Items are joined from last to first here and in cckTahis, while cckLiik, cckVahH,
        // cckPaevH and cckKellad go forwards.
        for (auto it = paeva.rbegin(); it != paeva.rend(); ++it)
            parts << ((*it)->GetVahetus() ? (*it)->GetVahetus()->Description() : QString());
        // The description goes into Eelmine and not Text, so drawDayTexts sets it against the left
        // edge instead of centring it.
        cell.Eelmine = parts.join(GrItmSeparator);
        break;
    }
    case cckTahis: {
        QStringList parts;
        for (auto it = paeva.rbegin(); it != paeva.rend(); ++it)
            parts << tahis(it->get());
        cell.Text = parts.join(GrItmSeparator);
        break;
    }
    case cckLiik: {
        QStringList parts;
        for (const auto& item : paeva) {
            // Skipped before anything is appended, so such an item leaves neither a text nor an
            // extra separator.
            if (VaikneKordusPaev(item.get()))
                continue;
            const Ref<IBOVahetus> v = item->GetVahetus();
            const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
            parts << (liik ? liik->GetTahis() : QString());
        }
        cell.Text = parts.join(GrItmSeparator);
        break;
    }
    case cckVahH:
    case cckPaevH: {
        // The flag is true for cckPaevH and false for cckVahH; otherwise the two modes share this
        // branch.
        const qint32 minutid = s->GetPaevaTootunnid(quint16(paev), CellContent == cckPaevH, nullptr);
        if (minutid > 0) {
            cell.Text = MakeMinsToTimeStr(minutid, false);
        } else {
            // A day with no minutes shows the signs of its shifts instead of a zero time, leaving
            // out items of kind KordusPaevasLiik.
            QStringList parts;
            for (const auto& item : paeva)
                if (VahetuseLiigiID(item.get()) != KordusPaevasLiik)
                    parts << tahis(item.get());
            cell.Text = parts.join(GrItmSeparator);
        }
        break;
    }
    case cckCount: {
        const auto count = std::count_if(paeva.begin(), paeva.end(),
                                         [](const auto& item) { return VahetuseLiigiID(item.get()) != KordusPaevasLiik; });
        // A count of zero leaves the cell blank rather than printing 0.
        if (count > 0)
            cell.Text = QString::number(count);
        break;
    }
    case cckKellad: {
        // Yesterday's shift that runs past this day's first midnight shows its end here: one from
        // 22:00 to 06:00 puts the prefix and 06:00 at the left. The search goes from the last item
        // back and stops at the first hit, so one end time at most is shown. On the 1st the day
        // asked for is 0.
        const std::vector<Ref<IBOGraafikuItm>> eile = GraafikuItemid(s->GetGraafik(quint16(paev - 1)).get());
        for (auto it = eile.rbegin(); it != eile.rend(); ++it)
            if ((*it)->GetGrItmLoppHetk() > algus) {
                cell.Eelmine = VKPrefix + FormatTimeMin((*it)->TooLopp(nullptr));
                break;
            }
        QStringList main;
        for (const auto& item : paeva) {
            if (VaikneKordusPaev(item.get()))
                continue;
            const Ref<IBOVahetus> v = item->GetVahetus();
            // A system shift for which TegevusteArv is 0 shows its sign in place of clock times.
            if (v && v->GetSysteemne() && TegevusteArv(item.get()) == 0)
                main << v->GetTahis();
            else if (item->GetGrItmLoppHetk() > lopp)
                cell.Jargmine = FormatTimeMin(item->TooAlgus(nullptr)) + VKSufix;
            else
                main << FormatTimeMin(item->TooAlgus(nullptr)) + VKEraldaja + FormatTimeMin(item->TooLopp(nullptr));
        }
        cell.Text = main.join(GrItmSeparator);
        const int paevi = daysInMonth(aasta, kuu);
        // Tomorrow's items are checked for one that already starts before this day ends; its start
        // then replaces any Jargmine set above. Day number paev + 1 does not exist after the
        // month's last day, so the next month's first day has its own call.
        const std::vector<Ref<IBOGraafikuItm>> homme =
            GraafikuItemid(paev < paevi ? s->GetGraafik(quint16(paev + 1)).get() : s->GetJargmiseKuuEsimesePaevaGraafik().get());
        for (auto it = homme.rbegin(); it != homme.rend(); ++it)
            if ((*it)->GetGrItmAlgHetk() < lopp) {
                cell.Jargmine = FormatTimeMin((*it)->TooAlgus(nullptr)) + VKSufix;
                break;
            }
        break;
    }
    case cckLisatasu: break;
    }
    // The bits are combined, so a day with several kinds of shift keeps them all and colourOf
    // chooses later. Days that returned early above do not get here.
    for (const auto& item : paeva) {
        switch (VahetuseLiigiID(item.get())) {
        case 2: cell.Flags |= 16; break;
        case 3: cell.Flags |= 8; break;
        case 4: cell.Flags |= 32; break;
        case 5: cell.Flags |= 64; break;
        default: break;
        }
    }
    return cell;
}

// Rebuilds MonthRows and SumTotals from nothing, so a repeated layout does not add to old figures.
// Throws EAppError when no contract is chosen; LayOut does not catch that one.
void TPDFReportTLKuudeTooajatabelid::InitRepData()
{
    MonthRows.clear();
    if (!Tooleping)
        throw EAppError(QStringLiteral("Tööleping on valimata!"));
    int ay = 0, am = 0, ad = 0;
    decodeDate(Tooleping->GetLepingAlates(), ay, am, ad);
    // Months are compared as year * 12 + month. A start of November 2023 is 24287 and a contract
    // from February 2024 is 24290, so the start moves to February 2024. The members themselves are
    // changed, because the loading and the month loop below read them.
    if (ay > 0 && StartYear * 12 + StartMonth < ay * 12 + am) {
        StartYear = quint16(ay);
        StartMonth = quint16(am);
    }
    // A negative count becomes 0, which gives a report without month rows.
    const int months = std::max(NumberOfMonths(), 0);
    // Every version's months of the range with their periods in one set load, before any figure is asked; the
    // months the program holds already show what other workstations saved since they were read.
    if (months > 0) {
        const Ref<TBaseBOList> versioonid = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
        // One counter serves both walks, so together they add at most 1000 versions and a ring of
        // links cannot loop forever. The first walk includes Tooleping itself and the second
        // starts after it, so it is not added twice.
        int guard = 0;
        for (Ref<IBOTooleping> v = Tooleping; v && guard < 1000; v = v->GetEelmineVersioon(), ++guard)
            versioonid->Add(v.get());
        for (Ref<IBOTooleping> v = Tooleping->GetJargmineVersioon(); v && guard < 1000; v = v->GetJargmineVersioon(), ++guard)
            versioonid->Add(v.get());
        LaeLepinguteKuuGraafikudUuesti(asList(versioonid).get(), StartYear, StartMonth, EndYear, EndMonth);
    }
    SumTotals.assign(SumColumns.size(), 0);
    if (Progressor)
        Progressor->Setup(months + 4);
    const QDate first(StartYear, StartMonth, 1);
    for (int i = 0; i < months; ++i) {
        // OrderBy 2 puts the newest month first: with 12 months, i = 0 takes the month 11 after
        // the start.
        const QDate month = first.addMonths(OrderBy == 2 ? months - 1 - i : i);
        const int aasta = month.year(), kuu = month.month();
        progress(QStringLiteral("Koostan %1 ").arg(aasta) + LongMonthName(kuu));
        TMonthRowInfoRec row;
        row.Aasta = quint16(aasta);
        row.Kuu = quint16(kuu);
        row.Paevi = quint16(month.daysInMonth());
        // Turns Qt's 1 Monday .. 7 Sunday into 1 Sunday .. 7 Saturday: Monday gives 1 % 7 + 1 = 2,
        // Sunday 7 % 7 + 1 = 1.
        row.EsimeneNadalapaev = quint16(month.dayOfWeek() % 7 + 1);
        // The last month of the range counts as a period end even if its period goes on, so the
        // overtime collected so far is still shown and totalled.
        row.PerioodiLopp = aasta == EndYear && kuu == EndMonth;
        // The version valid on the month's last day; in the month the contract ends, the one valid at its end,
        // so that the days worked before the end keep their sums.
        TDateTime viimane = encodeDate(aasta, kuu, row.Paevi);
        const TDateTime kuni = Tooleping->GetLepingKuni();
        if (!isEmptyDate(kuni) && kuni < viimane && kuni >= encodeDate(aasta, kuu, 1))
            viimane = kuni;
        if (const Ref<IBOTooleping> versioon = Tooleping->GetKehtivLeping(viimane)) {
            // Without a version or its summary Summad stays empty, which is why every reader of it
            // checks j against its size.
            if (const Ref<IYHPSummad> y = versioon->GetYHPSummad(encodeDate(aasta, kuu, 1))) {
                const int index = y->GetKuuIndex(quint16(aasta), quint16(kuu));
                // The index counts from 0, so index 2 in a period of 3 months is its last month.
                row.PerioodiLopp = row.PerioodiLopp || y->GetPerioodiPikkus() == index + 1;
                for (size_t j = 0; j < SumColumns.size(); ++j) {
                    TSumColContentItm item;
                    // A user who may not see extra pays gets their sums blank.
                    if (SumColumns[j] != lsiLisatasuSum || LisatasudNahtavad())
                        GetTLMonthSumItemValue(y.get(), index, TLepinguSummaItem(SumColumns[j]), true, item);
                    SumTotals[j] += item.Value;
                    // Added even when left blank, so that position j in Summad stays matched with
                    // SumColumns[j] and SumTotals[j].
                    row.Summad.push_back(item);
                }
            }
        }
        if (DayColumns != 0)
            for (int d = 1; d <= row.Paevi; ++d)
                row.Paevad.push_back(CreateTLGrDayContent(Tooleping.get(), aasta, kuu, d));
        MonthRows.push_back(std::move(row));
        stepIt();
    }
    // The period's overtime counts once per period: at its last month.
    for (size_t j = 0; j < SumColumns.size(); ++j) {
        if (SumColumns[j] != lsiQYleH)
            continue;
        // Discards the sum over all months made above. With month values 60, 90 and 120 and just
        // the third closing a period, the total becomes 120, not 270.
        SumTotals[j] = 0;
        for (const TMonthRowInfoRec& row : MonthRows)
            if (row.PerioodiLopp && j < row.Summad.size())
                SumTotals[j] += row.Summad[j].Value;
    }
}

// Table column of a day; column 0 holds the month's name, so day 1 is column 1 by date. By weekday
// the row is shifted: with an offset of 2, day 1 stands in column 3.
int TPDFReportTLKuudeTooajatabelid::dayColumn(const TMonthRowInfoRec& row, int day) const
{
    return DayColumns == 2 ? WeekdayOffset(row.EsimeneNadalapaev) + day : day;
}

// Gives each day and sum column the width of its widest text. Needs MonthRows, SumTotals and
// DayColCount ready, and the measuring font must be set before the texts of that group are
// measured.
void TPDFReportTLKuudeTooajatabelid::initColumnWidths()
{
    SetMeasuringFont(MainFontFamily, false, false, DayFontSize);
    for (int c = 1; c <= DayColCount; ++c) {
        qint32 w = 0;
        if (DayColumns == 1) {
            w = GetTextWidth(QString::number(c));
        } else {
            // Column 1 is Monday, while ShortDayName counts from Sunday as 1: column 1 gives 2,
            // column 7 gives 1, and column 6 gives 0, which stands for 7, Saturday.
            const int weekday = (c + 1) % 7;
            w = GetTextWidth(ShortDayName(weekday == 0 ? 7 : weekday));
        }
        for (const TMonthRowInfoRec& row : MonthRows) {
            // The reverse of dayColumn; results outside the month's days are the blank cells
            // before the 1st and after the last day.
            const int day = DayColumns == 2 ? c - WeekdayOffset(row.EsimeneNadalapaev) : c;
            if (day < 1 || day > int(row.Paevad.size()))
                continue;
            const TDayCellContentItm& cell = row.Paevad[size_t(day - 1)];
            // All three parts are measured as one text because they share a baseline; drawn from
            // opposite edges they would otherwise run into each other.
            w = std::max(w, GetTextWidth(joined({cell.Eelmine, cell.Text, cell.Jargmine}, GrItmSeparator)));
        }
        SetFlexColWidth(c, w + 3);
    }
    SetMeasuringFont(MainFontFamily, false, false, SumFontSize);
    for (size_t j = 0; j < SumColumns.size(); ++j) {
        qint32 w = DefFlexColWidth;
        for (const TMonthRowInfoRec& row : MonthRows)
            if (j < row.Summad.size())
                w = std::max(w, GetTextWidth(row.Summad[j].Text));
        // The total under the column is often its widest figure: it stays inside the column too.
        if (SumRow)
            w = std::max(w, GetTextWidth(TLMonthSumItemAsStr(SumTotals[j], TLepinguSummaItem(SumColumns[j]), true)));
        // A sum column is at least as wide as the pitch of the turned captions, so that
        // neighbouring captions do not overlap above narrow figures.
        SetFlexColWidth(firstSumCol() + int(j), std::max(w + 4, TurnedCaptionPitch(CaptionSize, CaptionDegrees)));
    }
}

// Writes the turned captions, each starting at the middle of its column on the header row's lower
// line, y - RowHeight. They rise from there, often above the row itself, which is why LayOut
// reserves height for them.
void TPDFReportTLKuudeTooajatabelid::drawSumColsHeader(TPDFPageObject& page, qint32 x, qint32 y, int first, int last)
{
    const QStringList& captions = GUIConstants().LepinguSummaItemCaptions;
    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, CaptionSize);
    page.AddToContent("0 g\r\n");
    for (int c = first; c <= last; ++c) {
        const qint32 w = FlexColWidths[size_t(c)];
        page.SetTextMatrix(CaptionDegrees, RoundHalfEven(x + w / 2.0), y - RowHeight, 0);
        page.ShowText(captions.value(SumColumns[size_t(c - firstSumCol())]));
        x += w;
    }
    page.EndTextObject();
}

// Draws the figures of rows row0 .. row0 + rows - 1, with y as the upper line of the first. The
// positions cx and cy start at 0, where a PDF text object begins, and go through every call until
// the object ends.
void TPDFReportTLKuudeTooajatabelid::drawSumColsData(TPDFPageObject& page, qint32 x, qint32 y, int first, int last,
                                                     int row0, int rows, bool totals)
{
    BeginBlackText(page, MainFontFamily, false, SumFontSize);
    const qint32 lift = BaselineLift(MainFontFamily, false, SumFontSize);
    qint32 cx = 0, cy = 0;
    for (int c = first; c <= last; ++c) {
        const size_t j = size_t(c - firstSumCol());
        const qint32 w = FlexColWidths[size_t(c)];
        const auto sum = TLepinguSummaItem(SumColumns[j]);
        for (int r = 0; r < rows; ++r) {
            const TMonthRowInfoRec& row = MonthRows[size_t(row0 + r)];
            // Skips months without sums, blank sums, and overtime in a month that does not close
            // its period, so the column shows the same figures its total is made of.
            if (j >= row.Summad.size() || row.Summad[j].Text.isEmpty() || (sum == lsiQYleH && !row.PerioodiLopp))
                continue;
            page.ShowTextRightAligned(cx, cy, x, y - (r + 1) * RowHeight + lift, w - 1, row.Summad[j].Text);
        }
        // The totals below the last month, staggered over two lines; the balances have none.
        if (totals && sum != lsiYHPSaldoBOM && sum != lsiYHPSaldoEOM) {
            const QString text = TLMonthSumItemAsStr(SumTotals[j], sum, true);
            const int below = j % 2 == 0 ? 1 : 2;
            if (!text.isEmpty())
                page.ShowTextRightAligned(cx, cy, x, y - (rows + below) * RowHeight + lift, w - 1, text);
        }
        x += w;
    }
    page.EndTextObject();
}

// Splits the grid around the overtime column: ordinary grids left and right of it, and between
// them a frame without the monthly lines.
void TPDFReportTLKuudeTooajatabelid::drawSumColsGrid(TPDFPageObject& page, qint32 x, qint32 y, int first, int last,
                                                     int row0, int rows)
{
    if (rows <= 0)
        return;
    int special = -1;
    for (int c = first; c <= last && special < 0; ++c)
        if (SumColumns[size_t(c - firstSumCol())] == lsiQYleH)
            special = c;
    if (special < 0) {
        DrawGrid(page, x, y, first, last, rows, RowHeight);
        return;
    }
    if (special > first)
        DrawGrid(page, x, y, first, special - 1, rows, RowHeight);
    // When the overtime column is the first one, this asks for the width of an empty range, which
    // has to be 0.
    const qint32 xs = x + GetFlexColWidth(first, special - 1);
    const qint32 w = FlexColWidths[size_t(special)];
    // The period's overtime stands between lines drawn only at the periods' ends.
    QByteArray g = "1 w 0 g\r\n" + n(xs) + ' ' + n(y) + ' ' + n(w) + ' ' + n(-rows * RowHeight) + " re\r\n";
    for (int r = 0; r < rows; ++r)
        if (MonthRows[size_t(row0 + r)].PerioodiLopp) {
            // With the newest month first a period ends at its row's upper line, otherwise at the
            // lower one.
            const qint32 ly = OrderBy == 2 ? y - r * RowHeight : y - (r + 1) * RowHeight;
            g += PDFLine(xs, ly, xs + w, ly);
        }
    page.AddToContent(g + "S\r\n");
    if (special < last)
        DrawGrid(page, xs + w, y, special + 1, last, rows, RowHeight);
}

// Appends one filled rectangle for a row's columns fromCol .. toCol, cut to the columns on this
// paper. An empty colour or a range wholly outside draws nothing, so callers pass unclipped
// ranges. The fill colour stays set afterwards.
void TPDFReportTLKuudeTooajatabelid::fillCells(QByteArray& out, const QByteArray& colour, qint32 x, qint32 y, int first,
                                               int last, int row, int fromCol, int toCol)
{
    fromCol = std::max(fromCol, first);
    toCol = std::min(toCol, last);
    if (colour.isEmpty() || fromCol > toCol)
        return;
    out += colour + "\r\n" + n(x + GetFlexColWidth(first, fromCol - 1)) + ' ' + n(y - row * RowHeight) + ' ' +
           n(GetFlexColWidth(fromCol, toCol)) + ' ' + n(-RowHeight) + " re f\r\n";
}

// Paints in layers, later ones covering earlier: weekends, cells outside the month, days not
// valid, then shift kinds. Changing the order would let a weekend hide an absence.
void TPDFReportTLKuudeTooajatabelid::drawDayBackgrounds(TPDFPageObject& page, qint32 x, qint32 y, int first, int last,
                                                        int row0, int rows)
{
    QByteArray out;
    const QByteArray weekend = GetColorCmdForFlag(2);
    const QByteArray inv = InvDayColor == ColorNone ? QByteArray() : ColorASPDFRGBTriple(InvDayColor) + " rg";
    // Column c's weekday by weekday alignment: 1 Monday .. 7 Sunday.
    const auto alignedWeekday = [](int c) { return (c - 1) % 7 + 1; };
    if (DayColumns == 2 && !weekend.isEmpty()) {
        // By weekday the weekend lies in the same columns for all months, so one tall rectangle is
        // enough. Saturday paints Sunday too; a Sunday paints itself just when it is the first
        // column here, its Saturday being on the previous paper.
        for (int c = first; c <= last; ++c)
            if (alignedWeekday(c) == 6 || (c == first && alignedWeekday(c) == 7)) {
                const int to = alignedWeekday(c) == 6 ? std::min(c + 1, last) : c;
                out += weekend + "\r\n" + n(x + GetFlexColWidth(first, c - 1)) + ' ' + n(y) + ' ' +
                       n(GetFlexColWidth(c, to)) + ' ' + n(-rows * RowHeight) + " re f\r\n";
            }
    }
    for (int r = 0; r < rows; ++r) {
        const TMonthRowInfoRec& row = MonthRows[size_t(row0 + r)];
        const int offset = DayColumns == 2 ? WeekdayOffset(row.EsimeneNadalapaev) : 0;
        if (DayColumns == 1) {
            for (int d = 1; d <= row.Paevi; ++d) {
                const int weekday = QDate(row.Aasta, row.Kuu, d).dayOfWeek();
                // By date each month has its own weekends. Sunday is painted alone when its
                // Saturday belongs to the previous month or the previous paper column, and a
                // Saturday that ends the month does not spill into the next column.
                if (weekday == 6 || (weekday == 7 && (d == 1 || d - 1 < first)))
                    fillCells(out, weekend, x, y, first, last, r, d, weekday == 6 ? std::min(d + 1, int(row.Paevi)) : d);
            }
            // No month has fewer than 28 days, so a paper column ending by day 28 has no cells
            // past the month. For a 29-day February this fills 30 and 31.
            if (last > 28)
                fillCells(out, inv, x, y, first, last, r, row.Paevi + 1, last);
        } else {
            fillCells(out, inv, x, y, first, last, r, 1, offset);
            fillCells(out, inv, x, y, first, last, r, offset + row.Paevi + 1, last);
        }
        // Runs of days with the same mark: not valid (grey), then the shift kinds.
        const auto runs = [&](const std::function<int(const TDayCellContentItm&)>& key, const auto& colourOfKey) {
            int start = 0, current = -1;
            // Goes one day past the end with key -1, which closes a run reaching the last day. If
            // days 3 to 5 share a key, the change at d = 6 fills 3 .. 5, shifted by the offset.
            for (int d = 1; d <= int(row.Paevad.size()) + 1; ++d) {
                const int k = d <= int(row.Paevad.size()) ? key(row.Paevad[size_t(d - 1)]) : -1;
                if (k == current)
                    continue;
                if (current >= 0)
                    fillCells(out, colourOfKey(current), x, y, first, last, r, offset + start, offset + d - 1);
                current = k;
                start = d;
            }
        };
        runs([](const TDayCellContentItm& c) { return (c.Flags & 1) ? 0 : -1; }, [](int) { return QByteArray(".5 g"); });
        if (SysVahColors)
            runs([](const TDayCellContentItm& c) { return (c.Flags & 1) ? -1 : colourOf(c.Flags); },
                 [this](int k) { return GetColorCmdForFlag(k); });
    }
    if (!out.isEmpty())
        page.AddToContent(out + "0 g\r\n");
}

// Adds the fact the header lacks, small in the cell's upper right corner: the weekday name when
// columns are dates, the date when columns are weekdays.
void TPDFReportTLKuudeTooajatabelid::drawDayMarks(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int row0,
                                                  int rows)
{
    BeginBlackText(page, MainFontFamily, false, DayMarkFontSize);
    qint32 cx = 0, cy = 0;
    for (int r = 0; r < rows; ++r) {
        const TMonthRowInfoRec& row = MonthRows[size_t(row0 + r)];
        for (int d = 1; d <= row.Paevi; ++d) {
            const int c = dayColumn(row, d);
            if (c < first || c > last)
                continue;
            const QString mark = DayColumns == 1 ? ShortDayName(QDate(row.Aasta, row.Kuu, d).dayOfWeek() % 7 + 1) : QString::number(d);
            page.ShowTextRightAligned(cx, cy, x + GetFlexColWidth(first, c - 1), y - r * RowHeight - DayMarkFontSize,
                                      FlexColWidths[size_t(c)] - 1, mark);
        }
    }
    page.EndTextObject();
}

// Places a cell's three parts so that the main text is drawn once: it joins Eelmine at the left if
// there is one, otherwise Jargmine at the right, and stands centred when both are empty.
void TPDFReportTLKuudeTooajatabelid::drawDayTexts(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int row0,
                                                  int rows)
{
    BeginBlackText(page, MainFontFamily, false, DayFontSize);
    qint32 cx = 0, cy = 0;
    for (int r = 0; r < rows; ++r) {
        const TMonthRowInfoRec& row = MonthRows[size_t(row0 + r)];
        // Over the row's line by the font's descent: descenders and commas stay off it.
        const qint32 base = y - (r + 1) * RowHeight + BaselineLift(MainFontFamily, false, DayFontSize);
        for (int d = 1; d <= int(row.Paevad.size()); ++d) {
            const int c = dayColumn(row, d);
            if (c < first || c > last)
                continue;
            const TDayCellContentItm& cell = row.Paevad[size_t(d - 1)];
            const qint32 cl = x + GetFlexColWidth(first, c - 1);
            const qint32 w = FlexColWidths[size_t(c)];
            // An empty main text counts as already placed, so nothing is centred for it.
            bool mainUsed = cell.Text.isEmpty();
            if (!cell.Eelmine.isEmpty()) {
                page.ShowTextLeftAligned(cx, cy, cl + 1, base, joined({cell.Eelmine, cell.Text}, GrItmSeparator));
                mainUsed = true;
            }
            if (!cell.Jargmine.isEmpty()) {
                page.ShowTextRightAligned(cx, cy, cl, base, w - 1,
                                          joined({mainUsed ? QString() : cell.Text, cell.Jargmine}, GrItmSeparator));
                mainUsed = true;
            }
            if (!mainUsed)
                page.ShowTextCenterAligned(cx, cy, cl, base, w, cell.Text);
        }
    }
    page.EndTextObject();
}

// A cancelled layout ends here, before the base class is asked to write the file.
void TPDFReportTLKuudeTooajatabelid::SaveToFile(const QString& fileName)
{
    if (!LayOut())
        return;
    TBasePDFReport::SaveToFile(fileName);
}

// Returns false when cancelled; other exceptions go on to the caller. Pages added before the
// cancellation are not removed here.
bool TPDFReportTLKuudeTooajatabelid::LayOut()
{
    try {
        progress(QStringLiteral("Ettevalmistused..."));
        InitRepData();
        progress(QStringLiteral("Veergude laiuse arvutamine..."));
        // A row holds the month's name, its days and its sums whole at large font sizes too.
        RowHeight = std::max({std::max({MainFontSize, SumFontSize, DayFontSize}) + 3, TextRowHeight(MainFontFamily, false, MainFontSize),
                              TextRowHeight(MainFontFamily, false, SumFontSize), TextRowHeight(MainFontFamily, false, DayFontSize)});
        // Must be set before the columns are counted and measured, since it decides where the sum
        // columns begin; DayColumns 0 leaves the name column and the sums.
        DayColCount = DayColumns == 1 ? 31 : DayColumns == 2 ? NumberOfWeekdayColumnsNeeded() : 0;
        const int sums = int(SumColumns.size());
        const int columns = 1 + DayColCount + sums;
        FlexColWidths.clear();
        SetFlexColCount(columns);
        SetFlexColWidth(0, WidthOfLongestMonthName() + MainFontSize + 5);
        initColumnWidths();
        const int months = int(MonthRows.size());
        qint32 ph = GetPageHeight(PaperSize, Orientation);
        qint32 pw = GetPageWidth(PaperSize, Orientation);
        // The sum captions with how far each reaches past its column, turned as they are drawn.
        const std::vector<TCaptionedColumn> captioned = [&] {
            std::vector<TCaptionedColumn> all{size_t(columns)};
            for (int c = firstSumCol(); c < columns; ++c)
                all[size_t(c)] = {FlexColWidths[size_t(c)], GUIConstants().LepinguSummaItemCaptions.value(SumColumns[size_t(c - firstSumCol())])};
            return all;
        }();
        // How far the captions of columns first .. last stick out past the right edge of the last.
        // Each reach is reduced by the widths of the columns after it: with widths of 20, a last
        // caption reaching 30 counts 30, and one before it reaching 45 counts 25.
        const auto overhang = [&](int first, int last) {
            qint32 after = 0, reach = 0;
            for (int c = last; c >= first; --c) {
                reach = std::max(reach, TurnedCaptionReachRight(captioned[size_t(c)].Caption, FlexColWidths[size_t(c)], CaptionSize,
                                                                CaptionDegrees) - after);
                after += FlexColWidths[size_t(c)];
            }
            return reach;
        };
        if (FitPageSize) {
            // The 3 extra rows are the header and the two lines of staggered totals. The page
            // grows where needed but does not shrink below the chosen paper, and ph and pw follow
            // because all later positions use them.
            CustomPageHeight = std::max(ph, (months + 3) * RowHeight + mm(Margins.Top) + mm(Margins.Bottom) + 15);
            CustomPageWidth = std::max(pw, GetFlexColWidth(0, columns - 1) + mm(Margins.Left) +
                                               std::max(mm(Margins.Right), GetNPMarginDots().Right) + overhang(0, columns - 1));
            ph = CustomPageHeight;
            pw = CustomPageWidth;
        }
        stepIt();

        progress(QStringLiteral("Paberite ettevalmistamine..."));
        const TPDFMargins np = GetNPMarginDots();
        // Without day columns the title stands along the left edge and the table 3 points right of it.
        std::vector<TPageCol> pageCols;
        // Cuts the table into paper columns without gaps, each starting after the previous one's
        // last. The first begins at the left margin, the others just inside the printable edge.
        for (qint32 x = mm(Margins.Left) + (DayColumns == 0 ? 3 : 0); pageCols.empty() || pageCols.back().Last < columns - 1;) {
            const int first = pageCols.empty() ? 0 : pageCols.back().Last + 1;
            const qint32 room = pw - x - np.Right;
            int fit = GetNoOfFlexColsDoFit(first, room);
            // The last captions of a paper column stay on its paper too.
            while (fit > 0 && GetFlexColWidth(first, first + fit - 1) + overhang(first, first + fit - 1) >= room)
                --fit;
            if (fit == 0)
                TLayoutGuard::RequireRoom(FlexColWidths[size_t(first)] + overhang(first, first) + 1, room,
                                          QStringLiteral("Veerg %1").arg(first), TLayoutGuard::CanWiden);
            pageCols.push_back({first, first + fit - 1, x});
            x = np.Left + 1;
        }
        const qint32 t0 = ph - mm(Margins.Top);
        const qint32 b = std::max(mm(Margins.Bottom), np.Bottom);
        // The captions rise from the header row's lower line: the header stands low enough for them under the
        // printable top, and on the first page under the title when they would reach into it.
        QStringList captions;
        for (const TCaptionedColumn& c : captioned)
            if (!c.Caption.isEmpty())
                captions << c.Caption;
        const qint32 rise = TurnedCaptionsHeight(captions, CaptionSize, CaptionDegrees);
        // The highest header position that keeps the captions printable. With a printable top of
        // 820, a rise of 60 and rows of 12 it is 772: the lower line lies at 760 and the captions
        // reach 820.
        const qint32 ceiling = PrintableTop(ph) - rise + RowHeight;
        const qint32 nextTop = std::min(ph - std::max(mm(Margins.Top), np.Top), ceiling);
        qint32 firstHead = std::min(t0 - 15, ceiling);
        // Matters just when the title runs horizontally and sum captions share the first paper
        // with it. If the title ends beyond the first caption's left reach, the header drops until
        // the caption tops lie 3 points under the title's baseline.
        if (DayColumns != 0 && pageCols[0].Last >= firstSumCol()) {
            const qint32 captionsLeft = pageCols[0].X + GetFlexColWidth(0, firstSumCol() - 1) - TurnedCaptionReachLeft(CaptionSize, CaptionDegrees);
            if (mm(Margins.Left) + GetTextWidth(Title(), ffHelvetica, true, false, 10) > captionsLeft)
                firstHead = std::min(firstHead, t0 - 10 - 3 - rise + RowHeight);
        }
        // Every row page carries its header row, so a page's last month stays above the bottom margin.
        const int firstRows = (firstHead - RowHeight - b) / RowHeight;
        const int nextRows = (nextTop - RowHeight - b) / RowHeight;
        // With no room for a row the page loop below would not advance; without months the header
        // alone is enough.
        if (months > 0 && (firstRows <= 0 || nextRows <= 0))
            TLayoutGuard::RequireRoom(2 * RowHeight, std::min(firstHead, nextTop) - b, QStringLiteral("Kuu rida"));
        stepIt();

        progress(QStringLiteral("Aruande koostamine..."));
        const QString title = Title();
        // The rp == 0 condition gives a report without months its title and header pages. All
        // paper columns of one group of rows come before the next group.
        for (int row0 = 0, rp = 0; rp == 0 || row0 < months; ++rp) {
            const int rows = std::max(std::min(months - row0, rp == 0 ? firstRows : nextRows), 0);
            const qint32 head = rp == 0 ? firstHead : nextTop;
            const qint32 top = head - RowHeight;
            const bool lastRows = row0 + rows >= months;
            for (size_t pc = 0; pc < pageCols.size(); ++pc) {
                const TPageCol& col = pageCols[pc];
                TPDFPageObject& page = addPage();
                if (rp == 0 && pc == 0 && !title.isEmpty()) {
                    page.BeginTextObject();
                    page.UseFont(ffHelvetica, true, false, 10);
                    page.AddToContent("0 g\r\n");
                    if (DayColumns != 0) {
                        page.SetCaretPos(mm(Margins.Left), t0 - 10, 0);
                    } else {
                        // Measured in the font it is drawn in, so that it ends where the header's line starts.
                        const qint32 w = GetTextWidth(title, ffHelvetica, true, false, 10);
                        // Turned by 90 degrees the text runs upwards, so its start is its lower
                        // end, found by subtracting its length.
                        page.SetTextMatrix(90, mm(Margins.Left), t0 - RowHeight - 25 - w, 0);
                    }
                    page.ShowText(title);
                    page.EndTextObject();
                }
                qint32 x = col.X;
                if (col.First == 0) {
                    const qint32 w0 = FlexColWidths[0];
                    page.AddToContent(DayColumns != 0 ? "1 w 0 g\r\n" + n(x) + ' ' + n(head) + ' ' + n(w0) + ' ' +
                                                            n(-RowHeight) + " re\r\nS\r\n"
                                                      : "1 w 0 g\r\n" + PDFLine(x, top, x + w0, top) + "S\r\n");
                    if (rows > 0) {
                        const TMonthRowInfoRec& a = MonthRows[size_t(row0)];
                        const TMonthRowInfoRec& z = MonthRows[size_t(row0 + rows - 1)];
                        // The drawing call takes the earlier month first, so the ends are swapped
                        // when the newest month is on top.
                        const TMonthRowInfoRec& early = OrderBy == 2 ? z : a;
                        const TMonthRowInfoRec& late = OrderBy == 2 ? a : z;
                        DrawMonthNameColGBYear(page, x, OrderBy, top, early.Aasta, early.Kuu, late.Aasta, late.Kuu);
                    }
                    x += w0;
                }
                // The part of this paper column that holds days: columns 0 .. 20 give 1 .. 20.
                // With no day columns dLast is 0 and the block is skipped.
                const int dFirst = std::max(col.First, 1);
                const int dLast = std::min(col.Last, DayColCount);
                if (dFirst <= dLast) {
                    if (DayColumns == 1)
                        DrawHeaderDayNrs(page, x, head, dFirst, dLast);
                    else
                        DrawHeaderWeekDays(page, x, head, dFirst, dLast);
                    if (rows > 0) {
                        // PDF paints in the order written, so backgrounds come first and the grid
                        // last; otherwise the fills would cover texts and lines.
                        drawDayBackgrounds(page, x, top, dFirst, dLast, row0, rows);
                        if (DayMarks)
                            drawDayMarks(page, x, top, dFirst, dLast, row0, rows);
                        drawDayTexts(page, x, top, dFirst, dLast, row0, rows);
                        DrawGrid(page, x, top, dFirst, dLast, rows, RowHeight);
                    }
                    x += GetFlexColWidth(dFirst, dLast);
                }
                // By now x has moved past the name and day columns drawn on this page, so the sums
                // follow directly.
                const int sFirst = std::max(col.First, firstSumCol());
                if (sFirst <= col.Last) {
                    drawSumColsHeader(page, x, head, sFirst, col.Last);
                    drawSumColsData(page, x, top, sFirst, col.Last, row0, rows, SumRow && lastRows);
                    drawSumColsGrid(page, x, top, sFirst, col.Last, row0, rows);
                }
            }
            row0 += rows;
        }
        progress(QStringLiteral("Valmis!"));
        stepIt();
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}
