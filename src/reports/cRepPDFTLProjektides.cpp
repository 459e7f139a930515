/*
 * Prints a block of project hours for each contract of the list and, when asked, a closing block
 * over all of them. LayOut drives the run: InitTLProjektideInfo builds a contract's project tree
 * and minutes and adds them to m_grand, placeBlock finds room, and DrawTableHeader and
 * DrawTableData draw the block. They share m_y, the baseline of the next block's title, which
 * moves down the page. The row height, margins and hour columns must be set before anything is
 * drawn. Minutes are looked up by tree node, so a tree and its map belong together.
 */
#include "reports/cRepPDFTLProjektides.h"

#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "opf/AppError.h"
#include "opf/OPFGlobal.h"
#include "opf/Progressor.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "reports/pdf/cPDFTableReports.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/TootasRegistrites.h"

#include <algorithm>
#include <functional>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

void line(TPDFPageObject& page, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    // Only adds to the current path; nothing shows until the caller writes the "S" operator.
    page.AddToContent(n(x1) + ' ' + n(y1) + " m " + n(x2) + ' ' + n(y2) + " l\r\n");
}

void lisa(std::array<qint32, 3>& summad, IPOOSummad* s)
{
    // A missing sum counts as zero minutes.
    if (!s)
        return;
    summad[0] += s->GetPaeva();
    summad[1] += s->GetOhtu();
    summad[2] += s->GetOised();
}

qint32 kokku(const std::array<qint32, 3>& s)
{
    return s[0] + s[1] + s[2];
}

// Depth first, a node before its children; depth 1 is a top-level project. The walk stops below a node when
// the callback says so.
void walk(IProjektiPuuItem* node, int depth, const std::function<bool(IProjektiPuuItem*, int)>& visit)
{
    // The starting node itself is not visited, so a caller that needs it handles it separately, as
    // keepOnlyTopLevel does.
    for (int i = 0; i < node->GetCount(); ++i) {
        const Ref<IProjektiPuuItem> child = node->GetChild(i);
        if (visit(child.get(), depth))
            walk(child.get(), depth + 1, visit);
    }
}

}  // namespace

void TLepinguProjektiInfo::Add(const TLepinguProjektiInfo& other)
{
    for (size_t i = 0; i < 3; ++i) {
        Too[i] += other.Too[i];
        Pyha[i] += other.Pyha[i];
    }
}

TPDFToolepingProjektides::TPDFToolepingProjektides()
{
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus};
    SumRow = false;
}

// ---- data ----

void TPDFToolepingProjektides::InitTLProjektideInfo(IBOTooleping* leping, TLepinguProjektid& info)
{
    const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(Aasta, Kuu);
    const Ref<IBOList> projektid = kuu->GetTootasProjektides();
    info.Puu = makeRef<TProjektiPuu>(projektid.get());
    info.Ridu = info.Puu->GetRowsNeeded();
    info.Summad = {};
    // The keys are nodes of the tree just replaced, so the old records have to go with it.
    info.Info.clear();
    // The shared tree takes this contract's projects before the loop, which looks each of them up
    // there and throws when one has no node.
    if (GrandTotal)
        m_grand.Puu->AddProjects(projektid.get());
    for (int i = 0; i < projektid->GetCount(); ++i) {
        const Ref<IBOProjekt> projekt = supports<IBOProjekt>(projektid->GetItem(i));
        if (!projekt)
            continue;
        TLepinguProjektiInfo rec;
        rec.Projekt = projekt;
        lisa(rec.Too, kuu->GetTootunnid(projekt.get()).get());
        lisa(rec.Pyha, kuu->GetPyhadeTootunnid({Ref<IBOBase>(projekt.get())}).get());
        // Summad holds the working day, evening and night minutes in 0 to 2 and the holiday ones
        // in 3 to 5. It is summed from the projects' own records, so folding sub-projects together
        // later doesn't change it.
        for (size_t k = 0; k < 3; ++k) {
            info.Summad[k] += rec.Too[k];
            info.Summad[k + 3] += rec.Pyha[k];
        }
        const Ref<IProjektiPuuItem> node = info.Puu->GetProjektiItem(projekt.get());
        if (!node)
            throw EAppError(QStringLiteral("Puudub node projektile ") + projekt->GetName());
        // The key is a bare pointer that holds no reference; it is good only as long as info.Puu
        // keeps the node.
        info.Info[node.get()] = rec;
        if (GrandTotal) {
            const Ref<IProjektiPuuItem> grand = m_grand.Puu->GetProjektiItem(projekt.get());
            if (!grand)
                throw EAppError(QStringLiteral("Puudub node projektile ") + projekt->GetName());
            // The first contract with this project creates a zeroed record and later ones find it
            // again: 120 minutes and then 60 make 180.
            TLepinguProjektiInfo& g = m_grand.Info[grand.get()];
            g.Projekt = projekt;
            if (kokku(rec.Too) != 0)
                for (size_t k = 0; k < 3; ++k)
                    g.Too[k] += rec.Too[k];
            if (kokku(rec.Pyha) != 0)
                for (size_t k = 0; k < 3; ++k)
                    g.Pyha[k] += rec.Pyha[k];
            for (size_t k = 0; k < 3; ++k) {
                m_grand.Summad[k] += rec.Too[k];
                m_grand.Summad[k + 3] += rec.Pyha[k];
            }
        }
    }
    // Folding comes last because it replaces the map filled above. m_grand is not folded here but
    // in LayOut, after the last contract has been added.
    if (AinultPeaprojektid)
        keepOnlyTopLevel(info);
}

void TPDFToolepingProjektides::keepOnlyTopLevel(TLepinguProjektid& info)
{
    // Each top-level node carries the hours of its whole subtree; the nodes below it no longer print.
    std::map<IProjektiPuuItem*, TLepinguProjektiInfo> tops;
    // A top project with 60 minutes and sub-projects with 30 and 15 ends up with 105. Nodes
    // without a record, such as a parent with no hours of its own, add nothing.
    for (int i = 0; i < info.Puu->GetCount(); ++i) {
        const Ref<IProjektiPuuItem> top = info.Puu->GetChild(i);
        TLepinguProjektiInfo sum;
        sum.Projekt = top->GetProjekt();
        const auto add = [&](IProjektiPuuItem* node) {
            const auto it = info.Info.find(node);
            if (it != info.Info.end())
                sum.Add(it->second);
        };
        add(top.get());
        // Starts below the top node, already added above, and goes down through all levels since
        // the callback always returns true.
        walk(top.get(), 2, [&](IProjektiPuuItem* node, int) {
            add(node);
            return true;
        });
        tops[top.get()] = sum;
    }
    info.Info = std::move(tops);
    // LayOut reserves the block's height from Ridu, so it must match the rows DrawTableData
    // prints, here the top-level nodes alone.
    info.Ridu = info.Puu->GetCount();
}

// ---- layout ----

void TPDFToolepingProjektides::setHourColumns(qint32 width)
{
    m_w = width;
    // The columns are laid from the right margin leftwards, four of them or eight with holiday
    // hours. On a page 595 wide with a right margin of 28 and columns of 40, they begin at 406, or
    // at 246 with holidays. The room required below comes to five or nine column widths.
    m_hoursLeft = m_pw - 4 * m_w - m_m.Right - 1 - (PyhadeTunnid ? 4 * m_w : 0);
    // The project column keeps at least the room of one hour column.
    TLayoutGuard::RequireRoom(m_pw - m_m.Right - 1 - m_hoursLeft + m_w, m_tableWidth, QStringLiteral("Tundide veerud"));
}

void TPDFToolepingProjektides::footer(TPDFPageObject& page, int number)
{
    page.BeginTextObject();
    page.UseFont(MainFontFamily, false, false, MainFontSize);
    page.AddToContent("1 0 0 1 " + n(m_m.Left) + ' ' + n(m_m.Bottom) + " Tm 8 TL\r\n");
    page.ShowTextOnNextLine(QStringLiteral("Leht ") + QString::number(number));
    page.EndTextObject();
}

TPDFPageObject& TPDFToolepingProjektides::newPage(TPDFPageObject* current)
{
    // A page gets its number when it is left, before m_pageNo moves on. The last page is never
    // left, so LayOut numbers it.
    if (current)
        footer(*current, m_pageNo);
    ++m_pageNo;
    return addPage();
}

void TPDFToolepingProjektides::placeBlock(TPDFPageObject*& page, qint32 height, const QString& what)
{
    // A block taller than an empty page would run off the paper: the run stops with what to change.
    TLayoutGuard::RequireRoom(height, m_ph - m_m.Top - m_m.Bottom, what);
    // A block is never split. With m_y at 200, a height of 180 and a bottom margin of 28 the
    // result is -8, so it moves to a new page. The page pointer is a reference, so the caller goes
    // on drawing on the new page.
    if (m_y - height - m_m.Bottom < 0) {
        page = &newPage(page);
        m_y = m_ph - m_m.Top;
    }
}

void TPDFToolepingProjektides::SaveToFile(const QString& fileName)
{
    // A cancelled layout writes no file.
    if (!LayOut())
        return;
    progress(QStringLiteral("Salvestamine ja ekraanile toomine"));
    TBasePDFReport::SaveToFile(fileName);
}

bool TPDFToolepingProjektides::LayOut()
{
    try {
        const int count = Toolepingud ? Toolepingud->GetCount() : 0;
        if (Progressor)
            Progressor->Setup(count + 1);
        progress(QStringLiteral("Ettevalmistused..."));
        m_grand = {};
        // InitTLProjektideInfo adds to this tree without creating it, so it must exist before the
        // first contract.
        m_grand.Puu = makeRef<TProjektiPuu>();
        m_columns = TLPrintColumns(TLAndmed);
        // The contracts' months and the projects they worked on, as sets before any block asks.
        LaeKuuAndmed();
        if (Toolepingud)
            LaeTootasRegistrites(Toolepingud.get(), Aasta, Kuu, false);

        m_pw = GetPageWidth(PaperSize, Orientation);
        m_ph = GetPageHeight(PaperSize, Orientation);
        const TPDFMargins np = NPMargins;
        // Each side takes the larger of the two margins before conversion: 10 against 14 gives 14.
        m_m = {mm(std::max(Margins.Left, np.Left)), mm(std::max(Margins.Top, np.Top)),
               mm(std::max(Margins.Right, np.Right)), mm(std::max(Margins.Bottom, np.Bottom))};
        // Rows as tall as the capitals' marks over the baseline and the deepest descender under it: the
        // table's texts print in Helvetica of the main size, and are measured in it.
        m_lift = TPDFFlexTableReport::BaselineLift(ffHelvetica, false, MainFontSize);
        m_h = TPDFFlexTableReport::TextRowHeight(ffHelvetica, false, MainFontSize);
        m_tableWidth = m_pw - m_m.Left - m_m.Right;
        // This width serves the contract blocks. The closing block sets its own later, when they
        // are already drawn.
        setHourColumns(GetTextWidth(QStringLiteral("000:00"), ffHelvetica, false, false, MainFontSize) + 5);

        m_pageNo = 0;
        TPDFPageObject* page = &newPage(nullptr);
        // The month and the selection head the first page, so that a printed copy tells which it is.
        m_y = m_ph - m_m.Top - drawHeading(*page) - m_h;
        int blocks = 0;
        for (int i = 0; i < count; ++i) {
            const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i);
            if (!leping)
                continue;
            const QString title = GetToolepinguDescription(leping.get(), m_columns);
            progress(title);
            TLepinguProjektid info;
            InitTLProjektideInfo(leping.get(), info);
            // A contract without projects in the month gets no block and doesn't count in blocks.
            if (info.Ridu == 0)
                continue;
            // Three rows for the title and the two header lines, then the projects and the
            // optional sum: 4 projects with a sum row take 8 rows. The data therefore starts 3
            // rows below the title, and one more row is left empty after the block.
            const qint32 height = (3 + info.Ridu + (SumRow ? 1 : 0)) * m_h;
            placeBlock(page, height, QStringLiteral("Töölepingu \"%1\" projektide plokk").arg(title));
            DrawTableHeader(*page, m_m.Left, leping.get(), m_y);
            DrawTableData(*page, m_m.Left, info, m_y - 3 * m_h);
            m_y -= height + m_h;
            ++blocks;
            stepIt();
        }
        if (blocks == 0) {
            // Nothing to tabulate: the closing line says so instead of leaving the page empty.
            placeBlock(page, m_h, QStringLiteral("Projektide summad"));
            page->BeginTextObject();
            page->UseFont(ffHelvetica, false, false, MainFontSize);
            page->SetCaretPos(m_m.Left, m_y, 0);
            page->ShowText(QStringLiteral("Valitud töölepingutel ei olnud kuu jooksul projektides töötunde"));
            page->EndTextObject();
            m_y -= 2 * m_h;
        }
        if (GrandTotal && m_grand.Puu->GetCount() > 0) {
            progress(QStringLiteral("Summade read..."));
            // Ridu of m_grand is set only here, on either branch, and the height below depends on
            // it.
            if (AinultPeaprojektid)
                keepOnlyTopLevel(m_grand);
            else
                m_grand.Ridu = m_grand.Puu->GetRowsNeeded();
            const qint32 height = (3 + m_grand.Ridu + (SumRow ? 1 : 0)) * m_h;
            placeBlock(page, height, QStringLiteral("Plokk \"Projektide summad\""));
            // As wide as the widest figure printed, two points clear of each line: the totals, which every
            // row's figures add up to, can be wider than "00000:00".
            qint32 widest = GetTextWidth(QStringLiteral("00000:00"), ffHelvetica, false, false, MainFontSize);
            for (size_t g = 0; g < 2; ++g)
                widest = std::max(widest, GetTextWidth(MakeMinsToTimeStr(m_grand.Summad[g * 3] + m_grand.Summad[g * 3 + 1] +
                                                                             m_grand.Summad[g * 3 + 2],
                                                                         false)));
            // Moves the left edge of the hour columns as well, so it has to come before the header
            // and the data, which both draw from it.
            setHourColumns(widest + 4);
            DrawTableHeader(*page, m_m.Left, nullptr, m_y);
            DrawTableData(*page, m_m.Left, m_grand, m_y - 3 * m_h);
            m_y -= height + m_h;
        }
        stepIt();
        // A report of a single page carries no page number.
        if (m_pageNo > 1)
            footer(*page, m_pageNo);
        m_grand = {};
        return true;
    } catch (const Cancelled&) {
        // Cancelling is an ordinary outcome and returns false. Other exceptions, such as the one
        // for a project without a node, go on to the caller.
        m_grand = {};
        return false;
    }
}

qint32 TPDFToolepingProjektides::drawHeading(TPDFPageObject& page)
{
    // The report's own name comes first, then the document title, then the fixed text.
    const QString name = !Nimetus.isEmpty() ? Nimetus : !Info().Title.isEmpty() ? Info().Title : QStringLiteral("Töölepingud projektides");
    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, 12);
    page.SetCaretPos(m_m.Left, m_ph - m_m.Top, 12);
    page.ShowTextOnNextLine(name + u' ' + QString::number(Aasta) + u' ' + LongMonthName(Kuu));
    qint32 height = 12;
    if (!FiltriKirjeldus.isEmpty()) {
        page.UseFont(ffHelvetica, false, false, 10);
        page.ShowTextOnNextLine(FiltriKirjeldus);
        height += 12;
    }
    page.EndTextObject();
    // One empty row under the heading.
    return height + m_h;
}

void TPDFToolepingProjektides::DrawTableHeader(TPDFPageObject& page, qint32 x, IBOTooleping* leping, qint32 y)
{
    // y is the baseline of the title row, and row edges lie m_lift below the baselines. A null
    // contract means the closing block.
    const qint32 h = m_h;
    const QString title = leping ? GetToolepinguDescription(leping, m_columns) : QStringLiteral("Projektide summad");
    // A long title is cut a point before the table's right edge.
    page.BeginClip(x, y - m_lift, m_tableWidth - 1, h);
    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, MainFontSize);
    page.SetCaretPos(x, y, 0);
    page.ShowText(title);
    page.EndTextObject();
    page.EndClip();

    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, MainFontSize);
    qint32 cx = 0, cy = 0;
    // cx and cy are passed on from call to call and start at the caret's 0, 0, so a new text
    // object resets them together with the caret.
    page.SetCaretPos(0, 0, 0);
    page.ShowTextLeftAligned(cx, cy, x + 2, y - 2 * h, QStringLiteral("Projekt"));
    const int groups = PyhadeTunnid ? 2 : 1;
    const QString captions[] = {QStringLiteral("Pä h"), QStringLiteral("Õh h"), QStringLiteral("Öö h"), QStringLiteral("Sum")};
    for (int g = 0; g < groups; ++g)
        for (int c = 0; c < 4; ++c)
            page.ShowTextLeftAligned(cx, cy, m_hoursLeft + (g * 4 + c) * m_w + 2, y - 2 * h - 1, captions[c]);
    const QString groupCaptions[] = {QStringLiteral("Töötunnid"), QStringLiteral("Pühadetunnid")};
    for (int g = 0; g < groups; ++g) {
        // Centres the caption over its four columns: with columns of 40 and a caption 48 wide the
        // offset is 56.
        const qint32 offset = (4 * m_w - GetTextWidth(groupCaptions[g])) / 2;
        page.ShowTextLeftAligned(cx, cy, m_hoursLeft + g * 4 * m_w + offset, y - h, groupCaptions[g]);
    }
    page.EndTextObject();

    const qint32 right = x + m_tableWidth;
    // The frame encloses the two header rows only; the title stays above it.
    page.AddToContent("1 w\r\n" + n(x) + ' ' + n(y - m_lift - 2 * h) + ' ' + n(m_tableWidth) + ' ' + n(2 * h) + " re\r\n");
    line(page, m_hoursLeft, y - h - m_lift, right, y - h - m_lift);
    for (int c = 0; c < 4 * groups; ++c) {
        const qint32 cxl = m_hoursLeft + c * m_w;
        // The first line of each group runs through both header rows and parts the groups. The
        // others stay in the lower row, clear of the group caption.
        line(page, cxl, c % 4 == 0 ? y - m_lift : y - h - m_lift, cxl, y - 2 * h - m_lift);
    }
    page.AddToContent("S\r\n");
}

void TPDFToolepingProjektides::DrawTableData(TPDFPageObject& page, qint32 x, TLepinguProjektid& info, qint32 y)
{
    const qint32 h = m_h;
    const int groups = PyhadeTunnid ? 2 : 1;
    struct Row {
        QString name;
        int depth = 1;
        const TLepinguProjektiInfo* rec = nullptr;
    };
    std::vector<Row> rows;
    // Rows follow the tree, parents before children. A node without a project gets no row but its
    // children are still visited; with main projects only, returning false keeps the walk from
    // going below a printed row.
    walk(info.Puu.get(), 1, [&](IProjektiPuuItem* node, int depth) {
        const Ref<IBOProjekt> projekt = node->GetProjekt();
        if (!projekt)
            return true;
        const auto it = info.Info.find(node);
        rows.push_back({projekt->GetName(), depth, it == info.Info.end() ? nullptr : &it->second});
        return !AinultPeaprojektid;
    });

    // Names are cut a point before the hour columns' line.
    const qint32 lowest = y - qint32(rows.size() - 1) * h - m_lift - (SumRow ? h : 0);
    page.BeginClip(x, lowest, m_hoursLeft - x - 1, y + h - lowest);
    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, MainFontSize);
    qint32 cx = 0, cy = 0;
    page.SetCaretPos(0, 0, 0);
    // Each level below the top moves the name 25 points right, so depth 3 starts at x + 52.
    for (size_t r = 0; r < rows.size(); ++r)
        page.ShowTextLeftAligned(cx, cy, x + 2 + 25 * (rows[r].depth - 1), y - qint32(r) * h, rows[r].name);
    if (SumRow)
        page.ShowTextLeftAligned(cx, cy, x + 2, y - qint32(rows.size()) * h, QStringLiteral("Kõikides projektides kokku"));
    page.EndTextObject();
    page.EndClip();

    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, MainFontSize);
    cx = cy = 0;
    page.SetCaretPos(0, 0, 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        // A project that is in the tree without minutes of its own keeps its name and line but
        // leaves the hour cells blank.
        if (!rows[r].rec)
            continue;
        const TLepinguProjektiInfo& rec = *rows[r].rec;
        for (int g = 0; g < groups; ++g) {
            const std::array<qint32, 3>& s = g == 0 ? rec.Too : rec.Pyha;
            const qint32 values[] = {s[0], s[1], s[2], kokku(s)};
            for (int c = 0; c < 4; ++c)
                page.ShowTextRightAligned(cx, cy, m_hoursLeft + (g * 4 + c) * m_w, y - qint32(r) * h, m_w - 2,
                                          MakeMinsToTimeStr(values[c], EmptyCells));
        }
    }
    // The figures come from Summad and not from the printed rows, so they are the same with or
    // without sub-projects. EmptyCells is applied to the project rows only.
    if (SumRow) {
        const qint32 baseline = y - qint32(rows.size()) * h;
        for (int g = 0; g < groups; ++g) {
            const qint32 values[] = {info.Summad[size_t(g * 3)], info.Summad[size_t(g * 3 + 1)],
                                     info.Summad[size_t(g * 3 + 2)],
                                     info.Summad[size_t(g * 3)] + info.Summad[size_t(g * 3 + 1)] + info.Summad[size_t(g * 3 + 2)]};
            for (int c = 0; c < 4; ++c)
                page.ShowTextLeftAligned(cx, cy, m_hoursLeft + (g * 4 + c) * m_w + 2, baseline, MakeMinsToTimeStr(values[c], false));
        }
    }
    page.EndTextObject();

    const qint32 right = x + m_tableWidth;
    const int lines = int(rows.size()) + (SumRow ? 1 : 0);
    for (int r = 0; r < lines; ++r)
        line(page, x, y - r * h - m_lift, right, y - r * h - m_lift);
    // Comes to y + h, which is m_lift above the bottom of the header's frame, so the vertical
    // lines overlap the header's and leave no gap.
    const qint32 top = y + 3 * h - 2 * h;  // the header's second row
    for (const qint32 vx : {x, right})
        line(page, vx, top, vx, lowest);
    for (int c = 0; c < 4 * groups; ++c)
        line(page, m_hoursLeft + c * m_w, top, m_hoursLeft + c * m_w, lowest);
    page.AddToContent("S\r\n");
}
