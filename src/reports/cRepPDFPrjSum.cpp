#include "reports/cRepPDFPrjSum.h"

#include "domain/BOProjekt.h"
#include "domain/SysNames.h"
#include "opf/DateFormat.h"
#include "opf/Progressor.h"
#include "opf/TDateTime.h"
#include "opf/uAppUtils.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/POOSummad.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace {

// The hour columns' captions, in Helvetica of the main font's size.
const QString HeaderCaptions[] = {QStringLiteral("Pä h"), QStringLiteral("Õh h"), QStringLiteral("Öö h"), QStringLiteral("Sum")};

std::array<qint32, 3> omaMinutid(IBOProjekt* projekt, quint16 aasta, quint16 kuu)
{
    const Ref<IPOOSummadByFilter> s = projekt->GetTootunnid(aasta, kuu, false);
    return {s->GetPaeva(), s->GetOhtu(), s->GetOised()};
}

// The project's sub-projects at every depth, a parent before its children.
void alamprojektid(IBOProjekt* projekt, int tase, const std::function<void(IBOProjekt*, int)>& visit)
{
    const Ref<IBOList> alam = projekt->GetAlamprojektid();
    for (int i = 0; i < alam->GetCount(); ++i)
        if (const Ref<IBOProjekt> p = supports<IBOProjekt>(alam->GetItem(i))) {
            visit(p.get(), tase);
            alamprojektid(p.get(), tase + 1, visit);
        }
}

}  // namespace

QString TPDFProjektideSummad::Kirjeldus(IBOProjekt* projekt)
{
    QString text = projekt->Description();
    if (isEmptyDate(projekt->GetAlates()))
        return text;
    text += QStringLiteral(" (töös alates ") + formatDateTime(QStringLiteral("dd.mm.yyyy"), projekt->GetAlates());
    if (!isEmptyDate(projekt->GetKuni()))
        text += QStringLiteral(" kuni ") + formatDateTime(QStringLiteral("dd.mm.yyyy"), projekt->GetKuni());
    return text + u')';
}

void TPDFProjektideSummad::InitReportData()
{
    ProjectRows.clear();
    Totals = {};
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    std::vector<Ref<IBOProjekt>> projektid;
    std::unordered_set<TBOID> listis;
    for (int i = 0; i < count; ++i)
        if (const Ref<IBOProjekt> p = supports<IBOProjekt>(Toolepingud->GetItem(i))) {
            projektid.push_back(p);
            listis.insert(p->GetID());
        }
    // A project whose parent is listed as well prints inside its parent's row or under it, never twice.
    std::unordered_set<TBOID> nahtud;
    for (const Ref<IBOProjekt>& p : projektid) {
        bool alam = false;
        std::unordered_set<TBOID> ahel;
        for (Ref<IBOProjekt> q = p->GetProjekt(); q && !alam && ahel.insert(q->GetID()).second; q = q->GetProjekt())
            alam = listis.count(q->GetID()) > 0;
        if (alam || !nahtud.insert(p->GetID()).second)
            continue;
        TProjektiRida top;
        top.Kirjeldus = Kirjeldus(p.get());
        top.Minutid = omaMinutid(p.get(), Aasta, Kuu);
        const size_t topIndex = ProjectRows.size();
        ProjectRows.push_back(top);
        alamprojektid(p.get(), 2, [&](IBOProjekt* a, int tase) {
            const std::array<qint32, 3> m = omaMinutid(a, Aasta, Kuu);
            if (AinultPeaprojektid) {
                for (size_t k = 0; k < 3; ++k)
                    ProjectRows[topIndex].Minutid[k] += m[k];
                return;
            }
            TProjektiRida row;
            row.Kirjeldus = Kirjeldus(a);
            row.Tase = tase;
            row.Minutid = m;
            ProjectRows.push_back(row);
        });
        stepIt();
    }
    for (TProjektiRida& row : ProjectRows) {
        for (size_t k = 0; k < 3; ++k) {
            Totals[k] += row.Minutid[k];
            row.Tekstid[k] = MinsToTimeStr(row.Minutid[k], AjaFormaat, true);
        }
        row.Tekstid[3] = MinsToTimeStr(row.Minutid[0] + row.Minutid[1] + row.Minutid[2], AjaFormaat, true);
    }
}

void TPDFProjektideSummad::SaveToFile(const QString& fileName)
{
    if (!LayOut())
        return;
    SaveLaidOut(fileName);
}

bool TPDFProjektideSummad::LayOut()
{
    try {
        layOut();
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}

void TPDFProjektideSummad::layOut()
{
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    if (Progressor)
        Progressor->Setup(count + 1);
    progress(QStringLiteral("Ettevalmistused..."));
    InitReportData();
    const qint32 pw = GetPageWidth(PaperSize, Orientation);
    const qint32 ph = GetPageHeight(PaperSize, Orientation);
    // Rows tall enough for the marks of capitals (the Part's font size + 1 paints the line over them).
    const qint32 rh = TextRowHeight(MainFontFamily, false, MainFontSize);
    const qint32 total = Totals[0] + Totals[1] + Totals[2];
    const QString totalTexts[] = {MinsToTimeStr(Totals[0], AjaFormaat, true), MinsToTimeStr(Totals[1], AjaFormaat, true),
                                  MinsToTimeStr(Totals[2], AjaFormaat, true), MinsToTimeStr(total, AjaFormaat, true)};
    SetFlexColCount(5);
    qint32 sumWidths = 0;
    for (int c = 1; c <= 4; ++c) {
        // A few points around the widest text keep it off the column's lines; the totals stand in the same
        // columns, the caption over them. Figures are measured in the font they print in.
        qint32 widest = GetTextWidth(HeaderCaptions[c - 1], ffHelvetica, false, false, MainFontSize) + 3;
        SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
        widest = std::max(widest, GetTextWidth(QStringLiteral("00:00")) + 5);
        for (const TProjektiRida& row : ProjectRows)
            widest = std::max(widest, GetTextWidth(row.Tekstid[size_t(c - 1)]) + 3);
        widest = std::max(widest, GetTextWidth(totalTexts[c - 1]) + 3);
        SetFlexColWidth(c, widest);
        sumWidths += widest;
    }
    const qint32 sides = RoundHalfEven((Margins.Left + Margins.Right) * PointsPerMillimetre);
    TLayoutGuard::RequireRoom(sumWidths + 25, pw - sides, QStringLiteral("Projektide tundide veerud"));
    SetFlexColWidth(0, pw - sumWidths - sides);

    m_x0 = mm(Margins.Left);
    qint32 y = ph - mm(Margins.Top);
    const qint32 bottom = mm(Margins.Bottom);
    TPDFPageObject* page = &addPage();
    page->BeginTextObject();
    page->SetCaretPos(m_x0, y, 12);
    page->SetFont(ffHelvetica, false, false, 12);
    // The title on the matrix's own line, 16 points above the captions; the empty-list text a line lower.
    page->ShowText(QStringLiteral("Projektide töötunnid ") + QString::number(Aasta) + u' ' + LongMonthName(Kuu));
    if (ProjectRows.empty())
        page->ShowTextOnNextLine(QStringLiteral("Tingimusele vastavad projektid puuduvad"));
    page->EndTextObject();
    if (ProjectRows.empty()) {
        stepIt();
        return;
    }

    // The captions 15 points under the title, lower where their capitals' marks would reach it.
    y -= std::max<qint32>(15, 3 + TextAscent(ffHelvetica, false, MainFontSize));
    drawHeader(*page, m_x0, y);
    const qint32 top = y + 6 - rh;
    const qint32 lift = BaselineLift(MainFontFamily, false, MainFontSize);
    const int rows = int(ProjectRows.size());
    int first = 0;
    while (first < rows) {
        // Rows while the next baseline stays above the bottom margin; at least one a page.
        int onPage = 0;
        while (first + onPage < rows && (onPage == 0 || top + 1 - (onPage + 1) * rh >= bottom))
            ++onPage;
        // The totals' two lines under the last row stay on its page: the last rows go over to the next one
        // with them where they would not.
        if (first + onPage == rows)
            while (onPage > 1 && top - 1 - (onPage + 2) * rh < bottom)
                --onPage;
        drawRows(*page, m_x0, top, first, onPage);
        if (first + onPage == rows) {
            const qint32 b = top + lift - 1 - (onPage + 1) * rh;
            page->BeginTextObject();
            page->SetFont(MainFontFamily, false, false, MainFontSize);
            qint32 cx = 0, cy = 0;
            page->SetCaretPos(0, 0, 0);
            qint32 left = m_x0 + FlexColWidths[0];
            for (int c = 1; c <= 4; ++c) {
                page->ShowTextRightAligned(cx, cy, left, c % 2 == 1 ? b : b - rh, FlexColWidths[size_t(c)] - 1, totalTexts[c - 1]);
                left += FlexColWidths[size_t(c)];
            }
            page->EndTextObject();
        }
        DrawGrid(*page, m_x0, top, 0, 4, onPage, rh);
        first += onPage;
        if (first < rows)
            page = &addPage();
    }
    stepIt();
}

void TPDFProjektideSummad::drawHeader(TPDFPageObject& page, qint32 x, qint32 y)
{
    page.BeginTextObject();
    page.SetFont(ffHelvetica, false, false, MainFontSize);
    page.SetCaretPos(x, y, 0);
    qint32 cx = x, cy = y;
    qint32 left = x + FlexColWidths[0];
    for (int c = 1; c <= 4; ++c) {
        page.ShowTextLeftAligned(cx, cy, left, y - 1, HeaderCaptions[c - 1]);
        left += FlexColWidths[size_t(c)];
    }
    page.EndTextObject();
}

void TPDFProjektideSummad::drawRows(TPDFPageObject& page, qint32 x, qint32 top, int first, int count)
{
    const qint32 rh = TextRowHeight(MainFontFamily, false, MainFontSize);
    // Baselines over the row's line by the font's deepest descender: descenders and commas stay off it.
    const qint32 lift = BaselineLift(MainFontFamily, false, MainFontSize);
    // The project texts are cut a point before the first hour column's line.
    page.BeginClip(x, top - count * rh, FlexColWidths[0] - 1, count * rh);
    page.BeginTextObject();
    page.SetFont(MainFontFamily, false, false, MainFontSize);
    qint32 cx = 0, cy = 0;
    page.SetCaretPos(0, 0, 0);
    for (int r = 0; r < count; ++r) {
        const TProjektiRida& row = ProjectRows[size_t(first + r)];
        page.ShowTextLeftAligned(cx, cy, x + 2 + 25 * (row.Tase - 1), top + lift - (r + 1) * rh, row.Kirjeldus);
    }
    page.EndTextObject();
    page.EndClip();

    page.BeginTextObject();
    page.SetFont(MainFontFamily, false, false, MainFontSize);
    cx = cy = 0;
    page.SetCaretPos(0, 0, 0);
    for (int r = 0; r < count; ++r) {
        const TProjektiRida& row = ProjectRows[size_t(first + r)];
        qint32 left = x + FlexColWidths[0];
        for (int c = 1; c <= 4; ++c) {
            page.ShowTextRightAligned(cx, cy, left, top + lift - (r + 1) * rh, FlexColWidths[size_t(c)] - 1, row.Tekstid[size_t(c - 1)]);
            left += FlexColWidths[size_t(c)];
        }
    }
    page.EndTextObject();
}
