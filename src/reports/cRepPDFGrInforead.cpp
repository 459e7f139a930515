#include "reports/cRepPDFGrInforead.h"

#include "domain/BOAllyksus.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/SysNames.h"
#include "opf/Progressor.h"
#include "opf/TDateTime.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

constexpr quint16 EiKehti = 0x1;
constexpr quint16 Keskel = 0x200;
constexpr TBOID KordusPaevas = 10;

// The absence kinds by shift kind ID: the cell flag and the colour flag, in the order the colour is chosen.
struct Absence {
    TBOID kind;
    quint16 flag;
    int colour;
};
constexpr Absence Absences[] = {{2, 0x10, 4}, {3, 0x8, 3}, {4, 0x20, 5}, {5, 0x40, 6}, {6, 0x80, 7}, {11, 0x100, 8}};

bool isAbsence(quint16 flags)
{
    return flags != 0 && (flags & ~quint16(0x1F8)) == 0;
}

bool isShiftRow(TInforeaItem item)
{
    return item < iriLisatasuSum;
}

TBOID kindOf(IBOGraafikuItm* item)
{
    const Ref<IBOVahetus> v = item->GetVahetus();
    const Ref<IBOVahetuseLiik> k = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
    return k ? k->GetID() : 0;
}

QString hhnn(TDateTime t)
{
    int h = 0, m = 0, s = 0, ms = 0;
    decodeTime(t, h, m, s, ms);
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

}  // namespace

const TInforeaInfo& InforeaInfo(TInforeaItem item)
{
    static const TInforeaInfo infos[InforeaCount] = {
        {"iriVahNimi", "Vahetuse nimi", "Vahetus", Qt::AlignLeft},
        {"iriVahTahis", "Vahetuse tähis", "Vahetus", Qt::AlignHCenter},
        {"iriVahLiik", "Vahetuse liik", "Vah.liik", Qt::AlignLeft},
        {"iriAlgKell", "Alguskellaaeg", "Algus", Qt::AlignRight},
        {"iriLopKell", "Lõppkellaaeg", "Lõpp", Qt::AlignRight},
        {"iriAlgLopKell", "Alguse ja lõpu kellaaeg", "Kell", Qt::AlignLeft},
        {"iriKestus", "Tööpäeva kestus", "Kestus", Qt::AlignRight},
        {"iriTooH", "Töötunde", "Töö h", Qt::AlignRight},
        {"iriPaH", "Päevatunnid", "Pä h", Qt::AlignRight},
        {"iriOhH", "Õhtutunnid", "Õh h", Qt::AlignRight},
        {"iriOoH", "Öötunnid", "Öö h", Qt::AlignRight},
        {"iriAllyksus", "Allüksus (kui erineb töölepingu üksusest)", "Üksus", Qt::AlignLeft},
        {"iriLisatasuSum", "Lisatasude summa", "LisaT", Qt::AlignRight},
        {"iriPlaanTooH", "Planeeritud töötunde", "Plaan", Qt::AlignRight},
    };
    return infos[std::clamp(int(item), 0, InforeaCount - 1)];
}

TPDFReportGraafikInforidadena::TPDFReportGraafikInforidadena()
{
    CellContent = cckVahH;
    Orientation = poLandscape;
    PaperSize = psA4;
    Inforead = TInforead{iriAlgKell, iriLopKell, iriTooH};
    TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
    SumColumns = {lsiTooH, lsiNormH, lsiYleH};
}




qint32 TPDFReportGraafikInforidadena::InitDayColumnContent(int day)
{
    const int contracts = Toolepingud ? Toolepingud->GetCount() : 0;
    const TDateTime date = encodeDate(Aasta, Kuu, day);
    SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
    qint32 widest = GetTextWidth(DayLabel(day));
    m_cells.assign(size_t(contracts), std::vector<TTLDayContentItem>(InfoRows.size()));
    for (int c = 0; c < contracts; ++c) {
        const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(c);
        if (!leping || InfoRows.empty())
            continue;
        std::vector<TTLDayContentItem>& cells = m_cells[size_t(c)];
        if (!leping->LepingKehtib(date)) {
            cells[0].Flags = EiKehti;
            continue;
        }
        const Ref<IKuuGraafikTooleping> s = leping->GetGraafik(Aasta, Kuu);
        std::vector<Ref<IBOGraafikuItm>> items;
        if (const Ref<IBOList> list = s->GetGraafik(quint16(day)))
            for (int i = 0; i < list->GetCount(); ++i)
                if (Ref<IBOGraafikuItm> item = list->itemAs<IBOGraafikuItm>(i))
                    items.push_back(std::move(item));
        const auto letters = [&] {
            QStringList parts;
            for (const auto& item : items)
                if (kindOf(item) != KordusPaevas && item->GetVahetus())
                    parts << item->GetVahetus()->GetTahis();
            return parts.join(GrItmSeparator);
        };
        for (size_t r = 0; r < InfoRows.size(); ++r) {
            const TInforeaItem row = InfoRows[r];
            TTLDayContentItem& cell = cells[r];
            // An absence fills every shift row of the day with one text.
            if (isShiftRow(row)) {
                for (const auto& item : items) {
                    for (const Absence& a : Absences)
                        if (kindOf(item) == a.kind)
                            cell.Flags |= a.flag;
                    if (isAbsence(cell.Flags)) {
                        const Ref<IBOVahetus> v = item->GetVahetus();
                        cell.Text = Inforead.contains(iriVahNimi) ? v->Description() : v->GetTahis();
                        items.clear();
                        break;
                    }
                }
            }
            switch (row) {
            case iriVahNimi:
            case iriVahTahis:
            case iriVahLiik: {
                QStringList parts;
                for (const auto& item : items) {
                    const Ref<IBOVahetus> v = item->GetVahetus();
                    if (!v || kindOf(item) == KordusPaevas)
                        continue;
                    parts << (row == iriVahNimi ? v->Description()
                              : row == iriVahTahis ? v->GetTahis()
                                                   : (v->GetLiik() ? v->GetLiik()->Description() : QString()));
                }
                if (!parts.isEmpty())
                    cell.Text = parts.join(GrItmSeparator);
                break;
            }
            case iriAlgKell:
            case iriLopKell:
            case iriAlgLopKell: {
                bool any = false;
                TDateTime first = 0, last = 0;
                for (const auto& item : items) {
                    const Ref<IBOVahetus> v = item->GetVahetus();
                    if (!v || kindOf(item) == KordusPaevas || !v->GetLiik() || !v->GetLiik()->GetOnToopaev())
                        continue;
                    const TDateTime a = item->TooAlgus(nullptr);
                    const TDateTime b = item->TooLopp(nullptr);
                    first = any ? std::min(first, a) : a;
                    last = any ? std::max(last, b) : b;
                    any = true;
                }
                if (any)
                    cell.Text = row == iriAlgKell ? hhnn(first)
                                : row == iriLopKell ? hhnn(last)
                                                    : hhnn(first) + VKEraldaja + hhnn(last);
                break;
            }
            case iriKestus: {
                qint32 minutes = 0;
                for (const auto& item : items) {
                    const Ref<IBOVahetus> v = item->GetVahetus();
                    if (v && v->GetLiik() && v->GetLiik()->GetOnToopaev())
                        minutes += v->GetKestus();
                }
                if (!items.empty() || minutes)
                    cell.Text = MakeMinsToTimeStr(minutes, true);
                break;
            }
            case iriTooH: {
                const qint32 m = s->GetPaevaTootunnid(quint16(day), CellContent == cckPaevH, nullptr);
                if (m != 0 || items.empty()) {
                    if (!cell.Text.isEmpty() && m == 0)
                        break;
                    cell.Text = MakeMinsToTimeStr(m, true);
                } else {
                    cell.Text = letters();
                }
                break;
            }
            case iriPaH:
            case iriOhH:
            case iriOoH: {
                if (!cell.Text.isEmpty())
                    break;
                const Ref<IPOOSummad> p = s->GetPaevaPOOtunnid(quint16(day));
                const qint32 m = !p ? 0 : row == iriPaH ? p->GetPaeva() : row == iriOhH ? p->GetOhtu() : p->GetOised();
                cell.Text = MakeMinsToTimeStr(m, true);
                break;
            }
            case iriAllyksus: {
                if (!cell.Text.isEmpty())
                    break;
                QStringList codes;
                const Ref<IBOAllyksus> own = leping->GetAllyksys();
                for (const auto& item : items) {
                    const Ref<IBOList> tood = LoetavadTegevused(item.get());
                    for (int t = 0; tood && t < tood->GetCount(); ++t) {
                        const Ref<IBOTegevus> too = tood->itemAs<IBOTegevus>(t);
                        const Ref<IBOAllyksus> unit = too ? too->GetAllyksus() : Ref<IBOAllyksus>();
                        const Ref<IBOTooLiik> liik = too ? too->GetTooliik() : Ref<IBOTooLiik>();
                        if (!unit || (own && unit->GetID() == own->GetID()) || (liik && liik->GetVahendabTootunde()))
                            continue;
                        QString code = unit->GetExternalID();
                        if (code.contains(u',') || code.contains(u' '))
                            code = u'"' + code + u'"';
                        if (!code.isEmpty() && !codes.contains(code))
                            codes << code;
                    }
                }
                cell.Text = codes.join(u',');
                break;
            }
            case iriLisatasuSum: {
                const Ref<ILepinguKuuLisatasud> lisatasud = leping->GetKuuLisatasud(Aasta, Kuu);
                const qint64 v = lisatasud ? lisatasud->PaevaSumma(nullptr, date).raw : 0;
                if (v != 0)
                    cell.Text = MoneyText(v);
                break;
            }
            case iriPlaanTooH: {
                qint32 m = 0;
                if (!s->GetGraafikuPlaneeringuOlek()) {
                    if (day == 1) {
                        cell.Text = QStringLiteral("--");
                        cell.Flags |= Keskel;
                    }
                    break;
                }
                const Ref<IBOToolepinguKuuPlaan> plaan = s->GetGraafikuPlaan();
                if (plaan && plaan->GetGraafikErinebPlaneeritust()) {
                    const Ref<IObjektiKuuGraafik> pg = supports<IObjektiKuuGraafik>(plaan.get());
                    m = pg ? pg->GetPaevaTootunnid(quint16(day), CellContent == cckPaevH, nullptr) : 0;
                    Ref<IBOGraafikuItm> planned;
                    if (m == 0) {
                        plaan->GetPlaneeritudVahetus(quint16(day), planned);
                        if (planned && planned->GetVahetus()) {
                            cell.Text = planned->GetVahetus()->GetTahis();
                            if (planned->GetVahetus()->GetSysteemne())
                                cell.Flags |= Keskel;
                        }
                    }
                } else {
                    m = s->GetPaevaTootunnid(quint16(day), CellContent == cckPaevH, nullptr);
                }
                if (m != 0)
                    cell.Text = MakeMinsToTimeStr(m, false);
                break;
            }
            }
            // Flags other than the centring stay on the first cell.
            if (r > 0)
                cell.Flags &= Keskel;
            widest = std::max(widest, GetTextWidth(cell.Text));
        }
    }
    return widest;
}

void TPDFReportGraafikInforidadena::RegisterSpecialCell(TPDFPageObject* page, int row, int colorFlag, int column)
{
    std::vector<TSpecialArea>& areas = m_areas[page];
    for (TSpecialArea& area : areas)
        if (area.Row == row && area.ColorFlag == colorFlag && area.LastCol == column - 1) {
            area.LastCol = column;
            return;
        }
    areas.push_back({colorFlag, row, column, column});
}

void TPDFReportGraafikInforidadena::drawSpecialCells(const TPaperColumnPage& page, int first)
{
    const auto found = m_areas.find(page.Page);
    if (found == m_areas.end() || found->second.empty())
        return;
    QByteArray text = "1 w\r\n";
    for (const TSpecialArea& area : found->second) {
        const QByteArray colour = GetColorCmdForFlag(area.ColorFlag);
        if (colour.isEmpty())
            continue;
        text += colour + "\r\n" + n(page.Left + GetFlexColWidth(first, area.FirstCol - 1)) +
                ' ' + n(page.TableTop - area.Row * RowHeight) + ' ' + n(GetFlexColWidth(area.FirstCol, area.LastCol)) + ' ' +
                n(-RowHeight) + " re f\r\n";
    }
    page.Page->AddToContent(text + "0 g\r\n");
}

void TPDFReportGraafikInforidadena::drawTLItemsSeparators(const TPaperColumnPage& page, qint32 x, qint32 width, int first)
{
    if (page.RowCount <= 0 || InfoRows.size() < 2)
        return;
    const auto found = m_areas.find(page.Page);
    QByteArray text = "0 w 0 g\r\n";
    for (int r = 0; r < page.RowCount; ++r)
        for (size_t k = 1; k < InfoRows.size(); ++k) {
            const qint32 y = page.TableTop - r * RowHeight - qint32(k) * m_lh;
            // Over the shift rows an absence or an invalid day is one cell (an absence's name stands across
            // the rows): no line between them there.
            std::vector<std::pair<qint32, qint32>> gaps;
            if (int(k) < ShiftRowCount && found != m_areas.end())
                for (const TSpecialArea& area : found->second)
                    if (area.Row == r) {
                        const qint32 left = page.Left + GetFlexColWidth(first, area.FirstCol - 1);
                        gaps.emplace_back(left, left + GetFlexColWidth(area.FirstCol, area.LastCol));
                    }
            std::sort(gaps.begin(), gaps.end());
            qint32 from = x;
            for (const auto& [left, right] : gaps) {
                if (left > from)
                    text += n(from) + ' ' + n(y) + " m " + n(left) + ' ' + n(y) + " l\r\n";
                from = std::max(from, right);
            }
            if (from < x + width)
                text += n(from) + ' ' + n(y) + " m " + n(x + width) + ' ' + n(y) + " l\r\n";
        }
    page.Page->AddToContent(text + "S\r\n");
}

void TPDFReportGraafikInforidadena::drawDayColumnContent(const TPaperColumnPage& page, qint32 x, int column)
{
    const auto& cells = m_days[column];
    const qint32 w = FlexColWidths[size_t(column)];
    TPDFPageObject& p = *page.Page;
    p.BeginTextObject();
    p.UseFont(MainFontFamily, false, false, MainFontSize);
    p.AddToContent("0 g\r\n");
    // Baselines over each information row's line by the font's descent: descenders and commas stay off it.
    const qint32 lift = BaselineLift(MainFontFamily, false, MainFontSize);
    const qint32 ascent = TextAscent(MainFontFamily, false, MainFontSize);
    p.SetCaretPos(x - 1, page.TableTop + lift, m_lh);
    qint32 curX = x - 1;
    qint32 curY = page.TableTop + lift;
    qint32 lineY = curY;
    for (int r = 0; r < page.RowCount; ++r) {
        const size_t contract = size_t(page.FirstRow + r);
        const std::vector<TTLDayContentItem> empty(InfoRows.size());
        const auto& row = contract < cells.size() ? cells[contract] : empty;
        bool absence = false;
        for (size_t k = 0; k < InfoRows.size(); ++k) {
            lineY -= m_lh;
            const TInforeaItem item = InfoRows[k];
            if (absence && isShiftRow(item))
                continue;
            const TTLDayContentItem& cell = row[k];
            if (isShiftRow(item) && isAbsence(row[0].Flags)) {
                // One text centred over all shift rows of the contract.
                absence = true;
                const qint32 blockBottom = lineY - lift - (ShiftRowCount - 1) * m_lh;
                const qint32 baseline = blockBottom + lift + (ShiftRowCount * m_lh - lift - ascent) / 2;
                const QString text = k == 0 ? cell.Text : QString();
                if (!text.isEmpty())
                    p.ShowTextCenterAligned(curX, curY, x, baseline, w, text);
                continue;
            }
            if (cell.Text.isEmpty())
                continue;
            const Qt::Alignment align = (cell.Flags & Keskel) ? Qt::AlignHCenter : InforeaInfo(item).alignment;
            if (align == Qt::AlignRight)
                p.ShowTextRightAligned(curX, curY, x - 1, lineY, w, cell.Text);
            else if (align == Qt::AlignHCenter)
                p.ShowTextCenterAligned(curX, curY, x, lineY, w, cell.Text);
            else
                p.ShowTextLeftAligned(curX, curY, x + 1, lineY, cell.Text);
        }
    }
    p.EndTextObject();
}

void TPDFReportGraafikInforidadena::paberiVeergOnTais(int first, int last)
{
    const int lastDay = m_firstSumCol - 1;
    for (const TPaperColumnPage& page : m_pages) {
        if (first < m_firstSumCol) {
            qint32 x = page.Left + (first == 0 ? FlexColWidths[0] : 0);
            const int fromDay = std::max(first, m_firstDayCol);
            const int toDay = std::min(last, lastDay);
            qint32 width = toDay >= fromDay ? GetFlexColWidth(fromDay, toDay) : 0;
            if (InfoVeerg && first < m_firstDayCol)
                width += FlexColWidths[1];
            drawTLItemsSeparators(page, x, width, first);
            drawSpecialCells(page, first);
            if (first == 0 && InfoVeerg)
                x += FlexColWidths[1];
            if (toDay >= fromDay) {
                DrawMonthHeader(*page.Page, x, page.TableTop + HeaderHeight, fromDay, toDay, m_firstDayCol);
                for (int c = fromDay; c <= toDay; ++c) {
                    drawDayColumnContent(page, x, c);
                    x += FlexColWidths[size_t(c)];
                }
            }
        }
        if (page.RowCount > 0)
            DrawGrid(*page.Page, page.Left, page.TableTop, first, last, page.RowCount, RowHeight);
        if (last >= m_firstSumCol) {
            const int from = std::max(first, m_firstSumCol);
            const qint32 x = page.Left + GetFlexColWidth(first, m_firstSumCol - 1);
            // The sums are the table's last columns: the base finds each caption by its column.
            DrawSumColCaptions(*page.Page, x, page.TableTop, from, last - from + 1);
        }
    }
    m_days.clear();
    m_areas.clear();
    if (last >= m_colCount - 1)
        return;
    const size_t count = m_pages.size();
    for (size_t i = 0; i < count; ++i) {
        TPaperColumnPage next = m_pages[i];
        next.Page = &addPage();
        next.Left = m_npLeft;
        m_pages[i] = next;
    }
}

void TPDFReportGraafikInforidadena::SaveToFile(const QString& fileName)
{
    if (!LayOut())
        return;
    progress(QStringLiteral("Salvestamine ja ekraanile toomine"));
    TBasePDFReport::SaveToFile(fileName);
}

bool TPDFReportGraafikInforidadena::LayOut()
{
    // Without a row the contract rows would have no height.
    if (Inforead.empty())
        throw EAppError(QStringLiteral("Vali vähemalt üks inforida"));
    try {
        progress(QStringLiteral("Ettevalmistused..."));
        LaeKuuAndmed();
        SeparatorWidth = GetTextWidth(GrItmSeparator, MainFontFamily, false, false, MainFontSize);
        InfoRows.clear();
        for (int i = 0; i < InforeaCount; ++i)
            if (Inforead.contains(TInforeaItem(i)))
                InfoRows.push_back(TInforeaItem(i));
        ShiftRowCount = int(std::count_if(InfoRows.begin(), InfoRows.end(), isShiftRow));
        const int lines = int(InfoRows.size());
        // An information row (and a line of contract data) holds a text with the marks of its capitals under
        // the line over it and the descenders of the row above clear of them.
        m_lh = std::max({TextRowHeight(MainFontFamily, false, MainFontSize), TextRowHeight(TLFontFamily, false, TLFontSize),
                         TextLinePitch(TLFontFamily, false, TLFontSize)});
        RowHeight = m_lh * lines;
        TLRowCount = lines;
        TLLineHeight = m_lh;
        HeaderHeight = std::max(MainFontSize, TLFontSize) + 2;
        const int days = GetDays();
        m_firstDayCol = InfoVeerg ? 2 : 1;
        m_firstSumCol = m_firstDayCol + days;
        m_colCount = m_firstSumCol + GetSumColCount();
        FlexColWidths.clear();
        SetFlexColCount(m_colCount);
        InitTLDataColumns();
        FlexColWidths[0] = GetTLDColWidth() + 2;
        if (Progressor)
            Progressor->Setup(m_colCount);

        const auto k = [](qint32 mm) { return RoundHalfEven(mm * PointsPerMillimetre); };
        const int contracts = Toolepingud ? Toolepingud->GetCount() : 0;
        const qint32 paperW = GetPageWidth(PaperSize, Orientation);
        const qint32 titleWidth = PrintableRight(paperW) - k(Margins.Left);
        const qint32 title = TitleBlockHeight(titleWidth);
        qint32 ph = GetPageHeight(PaperSize, Orientation);
        qint32 pw = paperW;
        if (FitPageSize) {
            pw = 8504;
            CustomPageHeight = std::max(ph, (contracts + 1) * RowHeight + title + k(Margins.Top) + k(Margins.Bottom) +
                                                HeaderHeight + k(NPMargins.Bottom));
            ph = CustomPageHeight;
        }
        const qint32 npRight = k(NPMargins.Right);
        // A further paper column starts inside the printable area, not half a point before it.
        m_npLeft = qint32(std::ceil(NPMargins.Left * PointsPerMillimetre));
        // The sum captions rise from the table's top through the day header: every page's table stands low
        // enough for them under the printable top.
        QStringList captions;
        for (const quint8 sum : SumColumns)
            captions << GUIConstants().LepinguSummaItemCaptions.value(sum);
        const qint32 rise = TurnedCaptionsHeight(captions);
        const qint32 ceiling = PrintableTop(ph) - rise;
        m_x0 = k(Margins.Left);
        TLayoutGuard::RequireRoom(m_x0 + FlexColWidths[0] + 1, pw - npRight, QStringLiteral("Töötaja andmete veerg"), TLayoutGuard::CanWiden);

        // 3. The pages of the first paper column.
        m_pages.clear();
        m_areas.clear();
        m_days.clear();
        for (int placed = 0; m_pages.empty() || placed < contracts;) {
            TPaperColumnPage p;
            // On the first page the captions stay under the title too.
            p.TableTop = std::min(ph - k(Margins.Top) - (m_pages.empty() ? title + std::max(HeaderHeight, rise) : HeaderHeight), ceiling);
            p.FirstRow = placed;
            p.RowCount = std::min(std::max(p.TableTop - k(NPMargins.Bottom), 0) / RowHeight, contracts - placed);
            if (p.RowCount <= 0 && placed < contracts)
                TLayoutGuard::RequireRoom(RowHeight, p.TableTop - k(NPMargins.Bottom), QStringLiteral("Töölepingu rida"));
            p.Page = &addPage();
            p.Left = m_x0;
            placed += p.RowCount;
            m_pages.push_back(p);
        }
        // 4. The title.
        DrawTitleBlock(*m_pages[0].Page, m_x0, ph - k(Margins.Top), titleWidth);
        // 5. Contract data.
        progress(QStringLiteral("Töölepingute andmed"));
        for (const TPaperColumnPage& p : m_pages)
            if (p.RowCount > 0)
                DrawTLepDataCol(*p.Page, m_x0, p.TableTop, p.FirstRow, p.RowCount);
        qint32 x = m_x0 + FlexColWidths[0];
        // 6. The caption column.
        if (InfoVeerg) {
            stepIt();
            SetMeasuringFont(MainFontFamily, false, false, MainFontSize);
            qint32 w = GetTextWidth(QStringLiteral("*"));
            for (const TInforeaItem item : InfoRows)
                w = std::max(w, GetTextWidth(QString::fromUtf8(InforeaInfo(item).shortCaption)));
            FlexColWidths[1] = w + 2;
            for (const TPaperColumnPage& p : m_pages) {
                p.Page->BeginTextObject();
                p.Page->UseFont(MainFontFamily, false, false, MainFontSize);
                p.Page->SetCaretPos(x + 1, p.TableTop + BaselineLift(MainFontFamily, false, MainFontSize), m_lh);
                for (int r = 0; r < p.RowCount; ++r)
                    for (const TInforeaItem item : InfoRows)
                        p.Page->ShowTextOnNextLine(QString::fromUtf8(InforeaInfo(item).shortCaption));
                p.Page->EndTextObject();
            }
            x += FlexColWidths[1];
        }
        // 7. Day columns.
        stepIt();
        progress(QStringLiteral("Graafiku päevad..."));
        int paperFirst = 0;
        // A column with its turned caption's reach past it stays on its paper column, or opens the next one.
        const auto fits = [&](int column, qint32 w) {
            const qint32 reach = column >= m_firstSumCol ? TurnedCaptionReachRight(captions.value(column - m_firstSumCol), w) : 0;
            if (x + w + reach <= pw - npRight)
                return;
            TLayoutGuard::RequireRoom(w + reach, pw - npRight - m_npLeft, QStringLiteral("Veerg %1").arg(column), TLayoutGuard::CanWiden);
            paberiVeergOnTais(paperFirst, column - 1);
            paperFirst = column;
            x = m_npLeft;
        };
        for (int d = 1; d <= days; ++d) {
            const int s = m_firstDayCol + d - 1;
            const qint32 w = InitDayColumnContent(d) + 2;
            FlexColWidths[size_t(s)] = w;
            fits(s, w);
            m_days[s] = m_cells;
            const bool weekend = QDate(Aasta, Kuu, d).dayOfWeek() >= Qt::Saturday;
            for (const TPaperColumnPage& p : m_pages) {
                if (weekend && WeekendColor != 0x1FFFFFFF && p.RowCount > 0)
                    p.Page->AddToContent(ColorASPDFRGBTriple(WeekendColor) + " rg\r\n" + n(x) + ' ' + n(p.TableTop) + ' ' +
                                         n(w) + ' ' + n(-p.RowCount * RowHeight) + " re f\r\n0 g\r\n");
                for (int r = 0; r < p.RowCount; ++r) {
                    const auto& cells = m_cells[size_t(p.FirstRow + r)];
                    const quint16 flags = cells.empty() ? 0 : cells[0].Flags;
                    if (flags & EiKehti) {
                        RegisterSpecialCell(p.Page, r, 0, s);
                        continue;
                    }
                    for (const Absence& a : Absences)
                        if (flags & a.flag) {
                            RegisterSpecialCell(p.Page, r, a.colour, s);
                            break;
                        }
                }
            }
            x += w;
            stepIt();
        }
        // 8. Sum columns.
        progress(QStringLiteral("Kuu summad..."));
        std::vector<QString> texts;
        for (int i = 0; i < GetSumColCount(); ++i) {
            const int s = m_firstSumCol + i;
            const qint32 w = InitSumColContent(texts, TLepinguSummaItem(SumColumns[size_t(i)]));
            FlexColWidths[size_t(s)] = w;
            fits(s, w);
            for (const TPaperColumnPage& p : m_pages)
                if (p.RowCount > 0)
                    DrawSummaryColumn(texts, *p.Page, x, p.TableTop, w, p.FirstRow, p.RowCount);
            x += w;
            stepIt();
        }
        // 9. The last paper column.
        paberiVeergOnTais(paperFirst, m_colCount - 1);
        if (FitPageSize) {
            std::vector<TCaptionedColumn> captioned;
            for (int i = 0; i < GetSumColCount(); ++i)
                captioned.push_back({FlexColWidths[size_t(m_firstSumCol + i)], captions.value(i)});
            CustomPageWidth = std::max(paperW, GetFlexColWidth(0, m_colCount - 1) + k(Margins.Left) +
                                                   std::max(k(Margins.Right), npRight) + TurnedCaptionsOverhang(captioned));
        }
        return true;
    } catch (const Cancelled&) {
        return false;
    }
}
