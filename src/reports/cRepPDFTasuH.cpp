/*
 * Lays out a month table in which each contract's minutes are split by pay type and by part of the
 * day, with contract sums in columns on the right. LayOut drives it: it gathers the rows and the
 * distinct pay types, totals the hours to size the columns, then draws a header and a page of
 * whole blocks in turn until Read is used up. The drawing methods share the column widths, row
 * height and bottom margin that LayOut sets, so they cannot run before it. m_totals follows the
 * order of Tasuliigid and has one slot more at its end, for hours without a pay type.
 */
#include "reports/cRepPDFTasuH.h"

#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "opf/Progressor.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/TootasRegistrites.h"

#include <algorithm>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

// Only adds a segment to the current path; nothing shows until the caller ends the path with the S
// operator. line(10, 20, 50, 20) gives "10 20 m 50 20 l".
QByteArray line(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return n(x1) + ' ' + n(y1) + " m " + n(x2) + ' ' + n(y2) + " l\r\n";
}

// Indexed by the TTasuTundideInfoKind value itself, so the order here has to follow the enum, with
// the total first although it is printed last.
const char* const PartCaptions[] = {"Kokku", "Pä", "Õh", "Öö"};

}  // namespace

const QStringList& TasuTundideInfoKindNimed()
{
    static const QStringList names{QStringLiteral("thiKokku"), QStringLiteral("thiPaeva"), QStringLiteral("thiOhtu"),
                                   QStringLiteral("thiOo")};
    return names;
}

TPDFReportTasuliigiTunnid::TPDFReportTasuliigiTunnid()
{
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
    SumColumns = {lsiTooH, lsiNormH, lsiYleH};
    SumRow = false;
}

// Gives the chosen parts in a fixed print order, whatever order TasuOsad holds: night and total
// chosen give thiOo, thiKokku. The widths, the header and the rows all index their part columns by
// this order, so it must be the same for each of them.
std::vector<TTasuTundideInfoKind> TPDFReportTasuliigiTunnid::parts() const
{
    std::vector<TTasuTundideInfoKind> chosen;
    for (const TTasuTundideInfoKind kind : {thiPaeva, thiOhtu, thiOo, thiKokku})
        if (TasuOsad.contains(kind))
            chosen.push_back(kind);
    return chosen;
}

// The height of a contract's block in lines: three pay types with TasuliigitaH on make 4. Page
// breaks, grid and caret positions are computed from it, so it has to match the lines
// DrawPageTasudYhesVeerus prints.
int TPDFReportTasuliigiTunnid::linesOf(const TRepRowInfo& row) const
{
    return row.Tasuliigid->GetCount() + (TasuliigitaH ? 1 : 0);
}

QString TPDFReportTasuliigiTunnid::label(IBOTasuliik* liik) const
{
    if (!liik)
        return {};
    return PealdiseLiik == 0 ? liik->GetExternalID() : liik->GetName();
}

void TPDFReportTasuliigiTunnid::InitTasuliikideList()
{
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    const std::vector<TColumnTootajaKind> columns = TLPrintColumns(TLAndmed);
    Read.clear();
    Tasuliigid.clear();
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i);
        if (!leping)
            continue;
        const Ref<IKuuGraafikTooleping> s = leping->GetGraafik(Aasta, Kuu);
        const Ref<IBOList> liigid = s ? s->GetTasuliigid() : Ref<IBOList>();
        if (!liigid)
            continue;
        for (int k = 0; k < liigid->GetCount(); ++k) {
            const Ref<IBOTasuliik> liik = liigid->itemAs<IBOTasuliik>(k);
            // Collects each pay type once, by ID, in the order first met; this order is also that
            // of the lines in the totals row.
            if (liik && std::none_of(Tasuliigid.begin(), Tasuliigid.end(),
                                     [&](const Ref<IBOTasuliik>& t) { return t->GetID() == liik->GetID(); }))
                Tasuliigid.push_back(liik);
        }
        // Such a contract would be a block of no lines. With TasuliigitaH on it stays, with the
        // single line for hours without a pay type.
        if (liigid->GetCount() == 0 && !TasuliigitaH)
            continue;
        QString kirjeldus;
        for (const TColumnTootajaKind kind : columns)
            kirjeldus += GetTLColValue(leping.get(), kind, TimeFormat) + u' ';
        // The row keeps the schedule and the pay type list, so totalling, measuring and drawing
        // all walk the same list.
        Read.push_back({leping, s, liigid, kirjeldus});
    }
}

// The order day, evening, night is the one partMinutes reads by index. A missing sum counts as
// zero minutes.
TPDFReportTasuliigiTunnid::TMinutes TPDFReportTasuliigiTunnid::hoursOf(const Ref<IPOOSummad>& s)
{
    return s ? TMinutes{s->GetPaeva(), s->GetOhtu(), s->GetOised()} : TMinutes{0, 0, 0};
}

qint64 TPDFReportTasuliigiTunnid::partMinutes(TTasuTundideInfoKind part, const TMinutes& hours)
{
    switch (part) {
    case thiPaeva: return hours[0];
    case thiOhtu: return hours[1];
    case thiOo: return hours[2];
    // The total is not stored but added up from the parts: 300, 60 and 0 minutes give 360.
    case thiKokku: return hours[0] + hours[1] + hours[2];
    }
    return 0;
}

// Adds a line's minutes to the slot of its pay type. An empty liik selects the slot after the last
// pay type: with three pay types, slots 0 to 2 are theirs and slot 3 takes the hours without one.
void TPDFReportTasuliigiTunnid::add(const Ref<IBOTasuliik>& liik, const TMinutes& minutes)
{
    size_t k = Tasuliigid.size();
    if (liik) {
        const auto found = std::find_if(Tasuliigid.begin(), Tasuliigid.end(),
                                        [&](const Ref<IBOTasuliik>& t) { return t->GetID() == liik->GetID(); });
        k = size_t(found - Tasuliigid.begin());
    }
    // m_totals must be sized before the first call, otherwise the minutes are dropped here.
    if (k >= m_totals.size())
        return;
    for (size_t p = 0; p < 3; ++p)
        m_totals[k][p] += minutes[p];
}

// A cancelled layout leaves without writing a file.
void TPDFReportTasuliigiTunnid::SaveToFile(const QString& fileName)
{
    // Pages laid out already (by LayOut) are written as they are: a second layout would add them again.
    if (Pages().GetCount() == 0 && !LayOut())
        return;
    SaveLaidOut(fileName);
}

// The steps depend on each other: rows before totals, totals before column widths, widths before
// the room checks, and these before drawing. Cancelled thrown in any of them ends as false; other
// exceptions pass through to the caller.
bool TPDFReportTasuliigiTunnid::LayOut()
{
    try {
        progress(QStringLiteral("Tasuliikide loendamine..."));
        LaeKuuAndmed();
        // Every contract's pay types of the month in one statement, not one a contract.
        LaeTootasRegistrites(Toolepingud.get(), Aasta, Kuu, false);
        InitTasuliikideList();
        if (Progressor) {
            // One step per contract drawn, one per sum column measured and one for the loading
            // done so far: 40 contracts and 3 sums make 44.
            Progressor->Setup(int(Read.size()) + GetSumColCount() + 1);
            Progressor->StepIt();
        }
        const std::vector<TTasuTundideInfoKind> chosen = parts();
        const int sums = GetSumColCount();
        // Column 0 is the contract, column 1 the pay type, then come the chosen parts and the
        // sums. With four parts and three sums the first sum is column 6 of 9.
        const int firstSum = 2 + int(chosen.size());
        FlexColWidths.clear();
        SetFlexColCount(firstSum + sums);
        m_totals.assign(Tasuliigid.size() + 1, TMinutes{0, 0, 0});

        // The totals first: the hour columns are as wide as the widest figure they print, totals included.
        for (const TRepRowInfo& row : Read) {
            for (int k = 0; k < row.Tasuliigid->GetCount(); ++k) {
                const Ref<IBOTasuliik> liik = row.Tasuliigid->itemAs<IBOTasuliik>(k);
                add(liik, hoursOf(row.Graafik->GetTootunnid(liik.get())));
            }
            if (TasuliigitaH)
                add({}, hoursOf(row.Graafik->GetTasuliigitaTootunnid()));
        }
        SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
        qint32 w1 = GetTextWidth(QStringLiteral("Tasu"));
        for (const Ref<IBOTasuliik>& liik : Tasuliigid)
            w1 = std::max(w1, GetTextWidth(label(liik.get())));
        FlexColWidths[1] = w1 + 4;
        qint32 partsWidth = 0;
        for (size_t p = 0; p < chosen.size(); ++p) {
            // Only the totals are measured: a row's figure is one term of its total and, with no
            // negative minutes, cannot exceed it. "000:00" is the least width.
            qint32 w = GetTextWidth(QStringLiteral("000:00"));
            for (const TMinutes& total : m_totals)
                w = std::max(w, GetTextWidth(MakeMinsToTimeStr(static_cast<int>(partMinutes(chosen[p], total)), true)));
            FlexColWidths[2 + p] = w + 4;
            partsWidth += w + 4;
        }
        // The heading over the pay types and their hours stays inside its frame.
        FlexColWidths[1] = std::max(FlexColWidths[1], GetTextWidth(QStringLiteral("Tasuliigi tunnid")) + 4 - partsWidth);
        m_sumTexts.assign(size_t(sums), {});
        m_sumTotals.assign(size_t(sums), {});
        for (int j = 0; j < sums; ++j) {
            const auto sum = TLepinguSummaItem(SumColumns[size_t(j)]);
            auto& texts = m_sumTexts[size_t(j)];
            // One text per row of Read, empty ones included, because DrawPageTasudYhesVeerus looks
            // them up by the row's index in Read.
            for (const TRepRowInfo& row : Read)
                texts.push_back(GetTLSumValue(row.Leping.get(), sum, true));
            m_sumTotals[size_t(j)] = GetTLKuuGReaGrandTotal(sum);
            SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
            qint32 w = std::max(GetTextWidth(QStringLiteral("00")), GetTextWidth(m_sumTotals[size_t(j)]));
            for (const QString& text : texts)
                w = std::max(w, GetTextWidth(text));
            // Wide enough that the turned captions of neighbours keep apart.
            FlexColWidths[size_t(firstSum + j)] = std::max(w + 4, TurnedCaptionPitch());
            stepIt();
        }
        const qint32 pw = GetPageWidth(PaperSize, Orientation);
        const qint32 ph = GetPageHeight(PaperSize, Orientation);
        const qint32 l = mm(Margins.Left);
        const qint32 t = mm(Margins.Top);
        m_bottomMargin = mm(Margins.Bottom);
        // Column 0 takes what the other columns and the sum captions' reach past the last one leave.
        const QStringList& names = GUIConstants().LepinguSummaItemCaptions;
        std::vector<TCaptionedColumn> captioned;
        QStringList captions;
        for (int j = 0; j < sums; ++j) {
            captioned.push_back({FlexColWidths[size_t(firstSum + j)], names.value(SumColumns[size_t(j)])});
            captions << captioned.back().Caption;
        }
        const qint32 printable = PrintableWidth(pw);
        const qint32 overhang = TurnedCaptionsOverhang(captioned);
        // With 500 printable, 300 for the other columns and 20 of overhang, column 0 gets 180. The
        // check after it asks for one point more than the others need, so that column 0 keeps some
        // width.
        FlexColWidths[0] = printable - GetFlexColWidth(1, GetFlexColCount() - 1) - overhang;
        TLayoutGuard::RequireRoom(GetFlexColWidth(1, GetFlexColCount() - 1) + overhang + 1, printable,
                                  QStringLiteral("Tasuliikide ja summade veerud"));
        // The width left of the sum columns. It includes column 0, so it can be taken only now.
        m_fixedWidth = GetFlexColWidth(0, firstSum - 1);
        m_h = MainFontSize + 3;
        // The captions rise from the header's lower line: every page's header stands low enough for them
        // under the printable top, the first one beside the title or under it.
        const qint32 band = TurnedCaptionsHeight(captions);
        // The captions start at 19 below the header's top, so their upper end is at top - 19 +
        // band. With a printable top of 820 and a band of 90 the header may stand at 749 at most,
        // and not above the top margin in any case.
        const qint32 headerTop = std::min(ph - t, PrintableTop(ph) - band + 19);
        const QString title = QStringLiteral("Tasuliikide töötunnid ") + QString::number(Aasta) + u' ' +
                              SysNames().LongMonthNames.value(Kuu - 1);
        qint32 firstHeaderTop = std::min(ph - t - 15, headerTop);
        // A title long enough to reach the turned captions pushes the header down until the
        // captions end under it. With a page height of 842, a margin of 40 and a band of 90 that
        // is 842 - 40 - 15 - 90 + 19 = 716.
        if (l + GetTextWidth(title, ffHelvetica, false, false, 12) > l + m_fixedWidth - TurnedCaptionReachLeft())
            firstHeaderTop = std::min(firstHeaderTop, ph - t - 12 - 3 - band + 19);
        SetMeasuringFont(MainFontFamily, false, false, MainFontSize);

        TPDFPageObject* page = &addPage();
        page->BeginTextObject();
        page->UseFont(ffHelvetica, false, false, 12);
        page->SetCaretPos(l, ph - t - 12, 0);
        page->ShowText(title);
        page->EndTextObject();
        if (!KoikLiigidYhesVeerus)
            return true;

        // A block taller than an empty page under the header never fits: the run stops instead.
        const qint32 room = headerTop - 20 - m_bottomMargin;
        for (const TRepRowInfo& row : Read)
            TLayoutGuard::RequireRoom(linesOf(row) * m_h + 1, room,
                                      QStringLiteral("Töölepingu plokk \"%1\" (%2 rida)").arg(row.Kirjeldus.trimmed()).arg(linesOf(row)));
        const qint32 totalHeight = m_h * (qint32(Tasuliigid.size()) + (TasuliigitaH ? 1 : 0));
        // The totals block is not split either, but its own page has no header, so it may use the
        // full height between the margins.
        if (SumRow)
            TLayoutGuard::RequireRoom(totalHeight + 1, ph - t - m_bottomMargin, QStringLiteral("Summade rida"));

        qint32 y = firstHeaderTop;
        qint32 bottom = y - 20;
        size_t next = 0;
        while (true) {
            DrawHeaderTasudYhesVeerus(*page, l, y);
            y -= 20;
            bottom = y;
            // Returns the first row not drawn yet and moves bottom to the lower edge of the last
            // block. With no rows bottom stays at the header's lower line, and the totals row
            // follows directly under it.
            next = DrawPageTasudYhesVeerus(*page, l, bottom, next, y);
            if (next >= Read.size())
                break;
            page = &addPage();
            y = headerTop;
        }
        if (SumRow) {
            progress(QStringLiteral("Summad..."));
            if (bottom - totalHeight < m_bottomMargin) {
                page = &addPage();
                bottom = ph - t;
            }
            DrawTotalRowTasudYhesVeerus(*page, l, bottom);
        }
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}

// Draws a header 20 high. Left of the sums it is a frame whose upper half holds the common heading
// of the pay type columns and whose lower half holds their captions; the sums have only a lower
// line, from which their turned captions rise.
void TPDFReportTasuliigiTunnid::DrawHeaderTasudYhesVeerus(TPDFPageObject& page, qint32 x, qint32 y)
{
    const qint32 f = m_fixedWidth;
    const qint32 s = GetFlexColWidth(0, GetFlexColCount() - 1) - f;
    const qint32 c0 = x + FlexColWidths[0];
    QByteArray g = "1 w\r\n" + n(x) + ' ' + n(y) + ' ' + n(f) + " -20 re\r\nS\r\n";
    g += line(x + f, y - 20, x + f + s, y - 20);
    g += line(c0, y, c0, y - 20);
    g += line(c0, y - 10, x + f, y - 10);
    qint32 cx = c0;
    const int firstSum = GetFlexColCount() - GetSumColCount();
    // Separators between the pay type columns, in the lower half only. The last column gets none,
    // because the frame already closes it: with the first sum at column 6, lines follow columns 1
    // to 4.
    for (int c = 1; c + 1 < firstSum; ++c) {
        cx += FlexColWidths[size_t(c)];
        g += line(cx, y - 10, cx, y - 20);
    }
    page.AddToContent(g + "S\r\n");

    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, 8);
    page.SetCaretPos(x, y, 0);
    qint32 curX = x;
    qint32 curY = y;
    // Baselines two points above the header's lines, so that descenders stay off them.
    page.ShowTextLeftAligned(curX, curY, x + 1, y - 18, QStringLiteral("Tööleping"));
    page.ShowTextLeftAligned(curX, curY, c0 + 1, y - 8, QStringLiteral("Tasuliigi tunnid"));
    page.ShowTextLeftAligned(curX, curY, c0 + 1, y - 18, PealdiseLiik == 0 ? QStringLiteral("Kood") : QStringLiteral("Nimi"));
    cx = c0 + FlexColWidths[1];
    const std::vector<TTasuTundideInfoKind> chosen = parts();
    for (size_t p = 0; p < chosen.size(); ++p) {
        page.ShowTextLeftAligned(curX, curY, cx + 1, y - 18, QString::fromUtf8(PartCaptions[chosen[p]]));
        cx += FlexColWidths[2 + p];
    }
    // After the parts cx stands at the left edge of the first sum column.
    const QStringList& captions = GUIConstants().LepinguSummaItemCaptions;
    for (int j = 0; j < GetSumColCount(); ++j) {
        const qint32 w = FlexColWidths[size_t(firstSum + j)];
        // LayOut's header heights count on this 19; changing one without the other moves the
        // captions out of the space kept for them.
        ShowTurnedCaption(page, cx, w, y - 19, captions.value(SumColumns[size_t(j)]));
        cx += w;
    }
    page.EndTextObject();
}

// Prints one line's parts from x to the right. curX and curY carry the caret position from one
// call to the next, so the caller must pass the same pair on through the whole text object.
void TPDFReportTasuliigiTunnid::OutputTasuRow(TPDFPageObject& page, qint32& curX, qint32& curY, const TMinutes& hours,
                                               qint32 y, qint32 x)
{
    const std::vector<TTasuTundideInfoKind> chosen = parts();
    for (size_t p = 0; p < chosen.size(); ++p) {
        const qint32 w = FlexColWidths[2 + p];
        const qint64 minutes = partMinutes(chosen[p], hours);
        if (minutes != 0)
            page.ShowTextRightAligned(curX, curY, x, y, w, MakeMinsToTimeStr(static_cast<int>(minutes), true));
        // Moves on after an empty cell too, which keeps the later parts in their own columns.
        x += w;
    }
}

size_t TPDFReportTasuliigiTunnid::DrawPageTasudYhesVeerus(TPDFPageObject& page, qint32 x, qint32& bottom, size_t first,
                                                          qint32 y)
{
    if (first >= Read.size())
        return first;
    const qint32 h = m_h;
    size_t last = first;
    qint32 top = y;
    // Takes whole blocks while they end above the bottom margin. From y = 100 with lines of 11 and
    // a margin of 40, blocks of two lines end at 78 and 56; the third would end at 34 and waits
    // for the next page.
    while (last < Read.size() && top - linesOf(Read[last]) * h > m_bottomMargin) {
        top -= linesOf(Read[last]) * h;
        ++last;
    }
    const qint32 c0 = x + FlexColWidths[0];
    const qint32 col2 = c0 + FlexColWidths[1];
    const int firstSum = GetFlexColCount() - GetSumColCount();

    page.BeginTextObject();
    page.UseFont(MainFontFamily, false, false, MainFontSize);
    page.SetCaretPos(x, y, 0);
    qint32 curX = x;
    qint32 curY = y;
    top = y;
    for (size_t r = first; r < last; ++r) {
        const qint32 bh = linesOf(Read[r]) * h;
        // Centres the contract's text in its block: three lines of 11 give top - 33 + 11 + 2 = top
        // - 20, the baseline of the middle line.
        page.ShowTextLeftAligned(curX, curY, x + 1, top - bh + (bh - h) / 2 + 2, Read[r].Kirjeldus);
        top -= bh;
    }
    // Starts one line above the first label, since ShowTextOnNextLine moves down by h before it
    // prints; the first baseline is then y + 2 - h, two points above the row's line.
    page.SetCaretPos(c0 + 1, y + 2, h);
    curX = c0 + 1;
    curY = y + 2;
    for (size_t r = first; r < last; ++r) {
        const Ref<IBOList>& liigid = Read[r].Tasuliigid;
        for (int k = 0; k < liigid->GetCount(); ++k)
            page.ShowTextOnNextLine(label(liigid->itemAs<IBOTasuliik>(k).get()));
        // The empty line keeps the next block's labels level with their hours.
        if (TasuliigitaH)
            page.ShowTextOnNextLine(QString());
    }
    // The labels moved the caret down without changing curY, so it is brought up to date here: 7
    // lines of 11 lower it by 77. Without this the hours would be placed from a wrong starting
    // point.
    curY -= h * [&] {
        int lines = 0;
        for (size_t r = first; r < last; ++r)
            lines += linesOf(Read[r]);
        return lines;
    }();
    // Counts the lines over the whole page, not per block. It is raised before use, so the first
    // line is at y + 2 - h, level with the first label.
    int k = 0;
    for (size_t r = first; r < last; ++r) {
        const TRepRowInfo& row = Read[r];
        for (int t = 0; t < row.Tasuliigid->GetCount(); ++t) {
            const Ref<IBOTasuliik> liik = row.Tasuliigid->itemAs<IBOTasuliik>(t);
            OutputTasuRow(page, curX, curY, hoursOf(row.Graafik->GetTootunnid(liik.get())), y + 2 - (++k) * h, col2 - 1);
        }
        if (TasuliigitaH)
            OutputTasuRow(page, curX, curY, hoursOf(row.Graafik->GetTasuliigitaTootunnid()), y + 2 - (++k) * h, col2 - 1);
        // The month sums on the block's last line.
        qint32 cx = x + m_fixedWidth;
        for (int j = 0; j < GetSumColCount(); ++j) {
            const qint32 w = FlexColWidths[size_t(firstSum + j)];
            const QString& text = m_sumTexts[size_t(j)][r];
            if (!text.isEmpty())
                page.ShowTextRightAligned(curX, curY, cx, y + 2 - k * h, w - 1, text);
            cx += w;
        }
        stepIt();
    }
    page.EndTextObject();

    const qint32 width = GetFlexColWidth(0, GetFlexColCount() - 1);
    QByteArray g = "2 w\r\n";
    top = y;
    for (size_t r = first; r < last; ++r) {
        top -= linesOf(Read[r]) * h;
        g += line(x, top, x + width, top);
    }
    // The thick block lines are stroked before the width changes, because S draws the whole path
    // with the width then in force.
    g += "S\r\n1 w\r\n";
    top = y;
    for (size_t r = first; r < last; ++r) {
        // Thin lines between the pay types of a block, leaving out the contract and sum columns.
        // The block's last line is left out too, as the thick one is already there.
        for (int l = 1; l < linesOf(Read[r]); ++l)
            g += line(c0, top - l * h, x + m_fixedWidth, top - l * h);
        top -= linesOf(Read[r]) * h;
    }
    // The column lines run down to here, so the lower edge has to be known before they are drawn.
    bottom = top;
    qint32 cx = x;
    g += line(cx, y, cx, bottom);
    for (int c = 0; c < GetFlexColCount(); ++c) {
        cx += FlexColWidths[size_t(c)];
        g += line(cx, y, cx, bottom);
    }
    page.AddToContent(g + "S\r\n");
    return last;
}

// Draws the totals as one block with a line per pay type, in the order of Tasuliigid, and a last
// one for hours without a pay type when TasuliigitaH is on. The number of contracts and the month
// sums stand once, centred over the block's height.
void TPDFReportTasuliigiTunnid::DrawTotalRowTasudYhesVeerus(TPDFPageObject& page, qint32 x, qint32 y)
{
    const qint32 h = m_h;
    const qint32 lines = qint32(Tasuliigid.size()) + (TasuliigitaH ? 1 : 0);
    const qint32 height = h * lines;
    const qint32 width = GetFlexColWidth(0, GetFlexColCount() - 1);
    const qint32 c0 = x + FlexColWidths[0];
    const qint32 col2 = c0 + FlexColWidths[1];
    const int firstSum = GetFlexColCount() - GetSumColCount();

    QByteArray g = "1 w\r\n" + n(x) + ' ' + n(y) + ' ' + n(width) + ' ' + n(-height) + " re\r\n";
    for (qint32 k = 1; k <= qint32(Tasuliigid.size()) && k < lines; ++k)
        g += line(c0, y - k * h, x + m_fixedWidth, y - k * h);
    qint32 cx = x;
    for (int c = 0; c + 1 < GetFlexColCount(); ++c) {
        cx += FlexColWidths[size_t(c)];
        g += line(cx, y, cx, y - height);
    }
    page.AddToContent(g + "S\r\n");

    const qint32 fs = MainFontSize;
    // With a height of 44 and font size 8 the baseline is y - 18 - 8 = y - 26.
    const qint32 kokku = y - (height - fs) / 2 - fs;
    page.BeginTextObject();
    page.UseFont(MainFontFamily, true, false, fs);
    page.SetCaretPos(x, kokku, 0);
    page.ShowText(QStringLiteral("KOKKU ") + QString::number(Read.size()) + QStringLiteral(" töölepingut"));
    page.UseFont(MainFontFamily, false, false, fs);
    page.SetCaretPos(c0 + 1, y + 2, h);
    for (const Ref<IBOTasuliik>& liik : Tasuliigid)
        page.ShowTextOnNextLine(label(liik.get()));
    qint32 curX = c0 + 1;
    // Only the pay types printed a label here, without an empty line for the hours that have none,
    // so the caret is lowered by their number alone.
    qint32 curY = y + 2 - h * qint32(Tasuliigid.size());
    for (size_t k = 0; k < m_totals.size(); ++k) {
        // m_totals always has the extra last slot; it is printed only when the block has a line
        // for it.
        if (k == Tasuliigid.size() && !TasuliigitaH)
            break;
        OutputTasuRow(page, curX, curY, m_totals[k], y + 2 - qint32(k + 1) * h, col2 - 1);
    }
    cx = x + m_fixedWidth;
    for (int j = 0; j < GetSumColCount(); ++j) {
        const qint32 w = FlexColWidths[size_t(firstSum + j)];
        if (!m_sumTotals[size_t(j)].isEmpty())
            page.ShowTextRightAligned(curX, curY, cx, kokku, w - 1, m_sumTotals[size_t(j)]);
        cx += w;
    }
    page.EndTextObject();
}
