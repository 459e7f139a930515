/*
 * Turns a month of contract schedules into the texts, widths and drawing operators that the
 * schedule reports share. LaeKuuAndmed brings the month's data in before cells or sums are read
 * from it. For a day's cell, paevaRakk picks the texts by CellContent, reading the items through
 * KuuPaevad, which keeps the days already read for one contract. Widths are worked out with the
 * same fonts and wrapping that the drawing uses later, so measuring and drawing have to change
 * together. The multi-line part first spreads the contract's data columns over TLDataRows in
 * InitTLDataColumns; the width and drawing methods then only read that layout.
 */
#include "reports/cPDFGraafikReports.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/OPFGlobal.h"
#include "opf/Progressor.h"
#include "opf/TDateTime.h"
#include "opf/fb/Win1252.h"
#include "opf/uAppUtils.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/StandardFontMetrics.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ObjektiKuuGraafik.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <span>

namespace {

QByteArray n(qint64 value)
{
    return PDFInt(value);
}

QString tahis(IBOGraafikuItm* item)
{
    // An item without a shift gives an empty text, not a failure.
    const Ref<IBOVahetus> vahetus = item->GetVahetus();
    return vahetus ? vahetus->GetTahis() : QString();
}

bool isName(TColumnTootajaKind kind)
{
    return kind == ctkUserDefined || kind == ctkEesnimi || kind == ctkPerenimi;
}

// Makes start and end neighbours, start first, when the line holds both.
void joinPair(TTLDColumnsArray& line, int last, TColumnTootajaKind startKind, TColumnTootajaKind endKind)
{
    // Looks only at positions 0 to last and gives -1 for a kind the line doesn't hold; joinPair
    // then leaves the line as it is.
    const auto find = [&](TColumnTootajaKind kind) {
        for (int i = 0; i <= last; ++i)
            if (line[size_t(i)].Kind == kind)
                return i;
        return -1;
    };
    const int s = find(startKind);
    const int e = find(endKind);
    if (s < 0 || e < 0 || e == s + 1)
        return;
    // The start is fixed here and the end is swapped in right after it; whatever stood there takes
    // the end's old place.
    if (e > s) {
        std::swap(line[size_t(s + 1)], line[size_t(e)]);
    } else if (e == 0) {
        // With the end in column 0 there is no place before it for the start, so the end first
        // moves to just before the start and then the two trade places. [end, a, b, start] becomes
        // [b, a, end, start] and then [b, a, start, end].
        std::swap(line[size_t(e)], line[size_t(s - 1)]);
        std::swap(line[size_t(s - 1)], line[size_t(s)]);
    } else {
        // Here the end stands before the start but not first, so it stays put and the start is
        // swapped into the place on its left.
        std::swap(line[size_t(s)], line[size_t(e - 1)]);
    }
}

}  // namespace

// ---- unit routines ----

TBOID VahetuseLiigiID(IBOGraafikuItm* item)
{
    // Either link may be missing: an item without a shift, or a shift without a kind, gives 0.
    const Ref<IBOVahetus> vahetus = item->GetVahetus();
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

bool VaikneKordusPaev(IBOGraafikuItm* item)
{
    // The temporary Ref lives until the call returns, so the raw pointer taken from it stays valid
    // inside.
    return VaikneKordusPaev(item, item->GetVahetus().get());
}

// True only when the shift has the kind KordusPaevasLiik and the item has no working minutes. The
// kind and clock-time cells leave such items out. The shift is a parameter so that a caller
// already holding it need not ask for it again.
bool VaikneKordusPaev(IBOGraafikuItm* item, IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik && liik->GetID() == KordusPaevasLiik && item->TooajaMinuteid() == 0;
}

// A null list gives an empty result. Entries that aren't schedule items are skipped, so an index
// in the result may differ from the one in the list.
std::vector<Ref<IBOGraafikuItm>> GraafikuItemid(IBOList* list)
{
    std::vector<Ref<IBOGraafikuItm>> result;
    result.reserve(size_t(list ? list->GetCount() : 0));
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (Ref<IBOGraafikuItm> item = list->itemAs<IBOGraafikuItm>(i))
            result.push_back(std::move(item));
    return result;
}

// The text object is left open for the caller to write into and end.
void BeginBlackText(TPDFPageObject& page, TPDFFontFamily family, bool bold, qint32 size)
{
    page.BeginTextObject();
    page.UseFont(family, bold, false, size);
    page.AddToContent("0 g\r\n");
    page.SetCaretPos(0, 0, 0);
}

// Hands out the extra points one at a time from column last leftwards, starting over at last after
// column 0. With last 2 and 5 points, columns 2 and 1 get two each and column 0 gets one. A zero
// or negative extra changes nothing.
void AddSpace(TTLDColumnsArray& line, int last, qint32 extra)
{
    if (last < 0 || line.empty())
        return;
    last = std::min(last, int(line.size()) - 1);
    for (int i = last; extra > 0; --extra, i = i == 0 ? last : i - 1)
        ++line[size_t(i)].Width;
}

// Moves the name columns to the front by swapping each with the first other column before it.
// Names keep their order among themselves, the rest may not: [code, first name, end, last name]
// becomes [first name, last name, end, code].
void OrderItemRow(TTLDColumnsArray& line, int last)
{
    last = std::min(last, int(line.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (!isName(line[size_t(i)].Kind))
            continue;
        for (int j = 0; j < i; ++j)
            if (!isName(line[size_t(j)].Kind)) {
                std::swap(line[size_t(i)], line[size_t(j)]);
                break;
            }
    }
    // The pairs are joined after the names have moved, since those swaps could part a start from
    // its end again.
    joinPair(line, last, ctkTLAlates, ctkTLKuni);
    joinPair(line, last, ctkAlates, ctkKuni);
}

// The result has one text per contract at the contract's own index; an entry that isn't a contract
// keeps an empty text, so the positions still match.
std::vector<QString> TLDColumnTexts(IBOList* lepingud, TColumnTootajaKind kind, TTimeStrKind timeFormat)
{
    std::vector<QString> texts(size_t(lepingud ? lepingud->GetCount() : 0));
    for (size_t i = 0; i < texts.size(); ++i)
        if (const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(int(i)))
            texts[i] = GetTLColValue(leping.get(), kind, timeFormat);
    return texts;
}

qint32 TLDColumnWidth(TBasePDFReport& report, const std::vector<QString>& texts, TColumnTootajaKind kind,
                      TPDFFontFamily family, qint32 size)
{
    // The letter W sets the least width, which also covers an empty list. This call names the font
    // as well, and the texts below are measured in the same one. A widest text of 40 gives a
    // column of 43, or 44 for the kinds in numbers.
    qint32 width = report.GetTextWidth(QStringLiteral("W"), family, false, false, size);
    for (const QString& text : texts)
        width = std::max(width, report.GetTextWidth(text));
    static constexpr TColumnTootajaKind numbers[] = {ctkIsikukood, ctkKoormus,      ctkAlates,   ctkKuni,   ctkNormPH,
                                                     ctkTariif,    ctkYleHPeriood, ctkYleHPerAlgKuu, ctkTLAlates,
                                                     ctkTLKuni};
    // The text starts a point in; two more keep its end off the next column's line.
    return width + 3 + (std::find(std::begin(numbers), std::end(numbers), kind) != std::end(numbers) ? 1 : 0);
}

qint32 TLDColumnWidth(TBasePDFReport& report, IBOList* lepingud, TColumnTootajaKind kind, TPDFFontFamily family,
                      qint32 size)
{
    return TLDColumnWidth(report, TLDColumnTexts(lepingud, kind, report.TimeFormat), kind, family, size);
}

// ---- the schedule report base ----

TPDFBaseGraafikReport::TPDFBaseGraafikReport()
{
    TLFontSize = SumFontSize = MainFontSize;
    TLFontFamily = SumFontFamily = MainFontFamily;
    // The prefix, suffix and separators come from the settings once, when the report is made; the
    // cells read these copies.
    IBOSysUser& seaded = sysSetup();
    VKPrefix = seaded.GetVK_Prefix();
    VKSufix = seaded.GetVK_Sufix();
    VKEraldaja = seaded.GetVK_Eraldaja();
    GrItmSeparator = seaded.GetGrItmSeparator();
}

void TPDFBaseGraafikReport::LaeKuuAndmed()
{
    if (!Toolepingud)
        return;
    // The contracts are gathered first so that the prefetch gets them in one call, ahead of the
    // month's reload.
    std::vector<Ref<IBOBase>> objektid;
    for (int i = 0; i < Toolepingud->GetCount(); ++i)
        objektid.push_back(Toolepingud->GetItem(i));
    opfService().PrefetchBOs(objektid);
    // Months the program holds already (the month window's) show what other workstations saved since.
    LaeLepinguteKuuGraafikudUuesti(Toolepingud.get(), Aasta, Kuu);
}

// The items of the days of one contract's month (day 0 the month's eve, the day after the last the next month's
// first), each day's read once when first asked for. With the moments held, each item's start and end are
// worked out once however many cells read them: a cell reads its day's items and its neighbours'.
class TPDFBaseGraafikReport::KuuPaevad {
public:
    // m_objekt is taken from the member because the parameter has been moved from by then. Members
    // are initialised in the order they are declared, so m_kuu has to stay declared before
    // m_objekt.
    KuuPaevad(Ref<IKuuGraafikTooleping> kuu, int paevi, bool hetkedKinni)
        : m_kuu(std::move(kuu)), m_objekt(supports<TObjektiKuuGraafik>(m_kuu.get())), m_paevi(paevi),
          m_hetkedKinni(hetkedKinni)
    {
    }
    IKuuGraafikTooleping* kuu() const { return m_kuu.get(); }
    // The day's items read in place off the month's lists: no list is made for a day.
    std::span<const Ref<IBOBase>> operator[](int paev)
    {
        // The index is not checked: it must be 0 to 32. Callers ask for a day of the month or a
        // direct neighbour of one, which keeps within that.
        const size_t d = size_t(paev);
        if (!m_loetud[d]) {
            m_loetud[d] = true;
            // An object's schedule answers for the neighbouring months' days by itself. Other
            // schedules give day 0 through GetGraafik, but the day after the last has to come from
            // the separate call for the next month.
            m_paevad[d] = m_objekt ? m_objekt->PaevaItemid(quint16(paev))
                                   : TPaevaItemid::Of(paev <= m_paevi ? m_kuu->GetGraafik(quint16(paev))
                                                                      : m_kuu->GetJargmiseKuuEsimesePaevaGraafik());
            if (m_hetkedKinni)
                for (const Ref<IBOBase>& item : m_paevad[d].items)
                    m_kinni.emplace_back(supports<TBOGraafikuItm>(item.get()), true);
        }
        // The span points into m_paevad, which is filled once per day and doesn't move. A caller
        // can therefore hold yesterday's, today's and tomorrow's items at the same time.
        return m_paevad[d].items;
    }
    // The text of a cell's clock times, joined once for the month: a contract's days mostly repeat their times.
    // kellad tells the form and the minutes apart.
    template <typename Liida>
    QString tekst(int kellad, const Liida& liida)
    {
        // A plain search is enough for the few different times of one contract's month. liida runs
        // only when the key is new, so the key must tell apart everything the text depends on.
        for (const auto& [voti, tekst] : m_tekstid)
            if (voti == kellad)
                return tekst;
        m_tekstid.emplace_back(kellad, liida());
        return m_tekstid.back().second;
    }

private:
    Ref<IKuuGraafikTooleping> m_kuu;
    // Points into the object m_kuu holds, so it is valid as long as that reference is; null for
    // other kinds of schedule.
    TObjektiKuuGraafik* m_objekt;
    int m_paevi;
    std::vector<std::pair<int, QString>> m_tekstid;
    // Days 0 (the month's eve) to 32 (at most the day after the 31st).
    std::array<TPaevaItemid, 33> m_paevad;
    // The braces matter: they start the flags as false, and without them a day could pass for read
    // before it was.
    std::array<bool, 33> m_loetud{};
    bool m_hetkedKinni;
    // Declared after the days, so released before them: each item outlives its hold. The holds stay where they
    // are made (an item points into its own), a block of them at a time.
    std::deque<TBOGraafikuItm::HetkedKinni> m_kinni;
};

// Makes one day's cell. For a day outside the month or the contract, the schedule isn't fetched at
// all: paevaRakk gets a null and decides on the mark itself. The moments aren't held, as only this
// one cell reads them.
TCellContent TPDFBaseGraafikReport::CreateTLGrDayContent(IBOTooleping* leping, int paev)
{
    const int paevi = GetDays();
    const TDateTime kuuAlgus = encodeDate(Aasta, Kuu, 1);
    TCellContent cell;
    if (paev < 1 || paev > paevi || !leping->LepingKehtib(kuuAlgus + paev - 1)) {
        paevaRakk(leping, paev, paevi, kuuAlgus, nullptr, cell);
        return cell;
    }
    KuuPaevad paevad(leping->GetGraafik(Aasta, Kuu), paevi, false);
    paevaRakk(leping, paev, paevi, kuuAlgus, &paevad, cell);
    return cell;
}

// Puts the whole month's texts in one flat list, with ends[d - 1] the index just past day d's last
// text. Two texts on day 1, none on day 2 and one on day 3 give ends 2, 2, 3, so day 3 is the item
// from 2 up to 3.
TMonthCells TPDFBaseGraafikReport::CreateTLGrMonthContent(IBOTooleping* leping)
{
    const int paevi = GetDays();
    const TDateTime kuuAlgus = encodeDate(Aasta, Kuu, 1);
    TMonthCells kuu;
    // Mostly a text or two a day: the list grows once or not at all.
    kuu.items.reserve(size_t(2 * paevi));
    kuu.ends.reserve(size_t(paevi));
    // Made on the first day the contract is in force and kept for the rest of the month. A
    // contract out of force all month never asks for its schedule.
    std::optional<KuuPaevad> paevad;
    for (int paev = 1; paev <= paevi; ++paev) {
        if (!paevad && CellContent != cckLisatasu && leping->LepingKehtib(kuuAlgus + paev - 1))
            paevad.emplace(leping->GetGraafik(Aasta, Kuu), paevi, true);
        paevaRakk(leping, paev, paevi, kuuAlgus, paevad ? &*paevad : nullptr, kuu.items);
        kuu.ends.push_back(quint32(kuu.items.size()));
    }
    return kuu;
}

namespace {

// A day's items as schedule items, read in place.
class GrItemid {
public:
    // Owns nothing: the list the span was taken from, here a day inside KuuPaevad, has to outlive
    // it.
    explicit GrItemid(std::span<const Ref<IBOBase>> items) : m_items(items) {}
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    IBOGraafikuItm* operator[](size_t i) const { return supports<IBOGraafikuItm>(m_items[i].get()); }

    class iterator {
    public:
        explicit iterator(const Ref<IBOBase>* at) : m_at(at) {}
        // The cast makes a new pointer on each read instead of a reference into the list, hence
        // the input iterator tag.
        IBOGraafikuItm* operator*() const { return supports<IBOGraafikuItm>(m_at->get()); }
        iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_at != other.m_at; }
        using difference_type = std::ptrdiff_t;
        using value_type = IBOGraafikuItm*;
        using pointer = void;
        using reference = IBOGraafikuItm*;
        using iterator_category = std::input_iterator_tag;
        bool operator==(const iterator& other) const { return m_at == other.m_at; }

    private:
        const Ref<IBOBase>* m_at;
    };
    iterator begin() const { return iterator(m_items.data()); }
    iterator end() const { return iterator(m_items.data() + m_items.size()); }

private:
    std::span<const Ref<IBOBase>> m_items;
};

// The texts joined into one string made once: a cell's clock times.
QString liidetud(const QString& a, const QString& b, const QString& c = QString())
{
    // The characters start uninitialised, so the size must be exactly the sum of the parts: the
    // copies below then overwrite all of it. An empty c adds nothing.
    QString text(a.size() + b.size() + c.size(), Qt::Uninitialized);
    QChar* at = text.data();
    for (const QString* osa : {&a, &b, &c})
        at = std::copy_n(osa->constData(), osa->size(), at);
    return text;
}

}  // namespace

// Appends to cell without clearing it, which lets the month version collect all its days in one
// list.
void TPDFBaseGraafikReport::paevaRakk(IBOTooleping* leping, int paev, int paevi, TDateTime kuuAlgus,
                                      KuuPaevad* paevad, TCellContent& cell)
{
    const TDateTime algus = kuuAlgus + paev - 1;
    const TDateTime lopp = algus + 1;
    // Comes before the other checks, so a day out of force gets its EiKehti mark even with no
    // schedule at hand or when CellContent is cckLisatasu.
    if (!leping->LepingKehtib(algus)) {
        cell.push_back({QString(), 0, TCellContentItem::EiKehti});
        return;
    }
    if (paev < 1 || paev > paevi || CellContent == cckLisatasu || !paevad)
        return;
    IKuuGraafikTooleping* s = paevad->kuu();
    const GrItemid paeva((*paevad)[paev]);
    const auto lisa = [&](const QString& text, quint16 flags = 0) { cell.push_back({text, 0, flags}); };

    switch (CellContent) {
    case cckDesc:
        for (IBOGraafikuItm* item : paeva)
            lisa(item->GetVahetus() ? item->GetVahetus()->Description() : QString());
        break;
    case cckTahis:
        for (IBOGraafikuItm* item : paeva)
            lisa(tahis(item));
        break;
    case cckLiik:
        for (IBOGraafikuItm* item : paeva) {
            const Ref<IBOVahetus> vahetus = item->GetVahetus();
            // A quiet item adds nothing, while an item without a shift or kind still adds an empty
            // text.
            if (VaikneKordusPaev(item, vahetus.get()))
                continue;
            const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
            lisa(liik ? liik->GetTahis() : QString());
        }
        break;
    case cckVahH:
    case cckPaevH: {
        // Both hour contents take this path and differ only in the flag passed. A day without
        // minutes shows its items' marks in one text, leaving out those of the kind
        // KordusPaevasLiik.
        const qint32 minutid = s->GetPaevaTootunnid(quint16(paev), CellContent == cckPaevH, nullptr);
        if (minutid > 0) {
            lisa(MinsToTimeStr(minutid, TimeFormat));
        } else if (!paeva.empty()) {
            QStringList tahised;
            for (IBOGraafikuItm* item : paeva)
                if (VahetuseLiigiID(item) != KordusPaevasLiik)
                    tahised << tahis(item);
            if (!tahised.isEmpty())
                lisa(tahised.join(GrItmSeparator));
        }
        break;
    }
    case cckCount: {
        const auto count = std::count_if(paeva.begin(), paeva.end(),
                                         [](IBOGraafikuItm* item) { return VahetuseLiigiID(item) != KordusPaevasLiik; });
        // A count of zero leaves the cell empty instead of printing 0.
        if (count > 0)
            lisa(QString::number(count));
        break;
    }
    case cckLisatasu: break;
    case cckKellad: {
        // For day 1 this is day 0, the month's eve, so a shift begun in the previous month still
        // shows its end.
        const GrItemid eile((*paevad)[paev - 1]);
        // A clock time from yesterday (the prefix before it), one running into tomorrow (the suffix after it), or
        // a start and an end with the separator between them.
        enum Vorm { Eilne = 1, Homsesse, Vahemik };
        // The form is multiplied by 1440 * 1440 so that keys of different forms don't meet: a
        // range's start * 1440 + end stays below that. 08:00 from yesterday has the key 2073600 +
        // 480; the range 08:00 to 16:30 has 6220800 + 691200 + 990.
        const auto kellast = [&](TDateTime kell) {
            const int minut = clockMinute(kell);
            return paevad->tekst(Eilne * 1440 * 1440 + minut, [&] { return liidetud(VKPrefix, FormatTimeMin(kell)); });
        };
        const auto kellani = [&](TDateTime kell) {
            const int minut = clockMinute(kell);
            return paevad->tekst(Homsesse * 1440 * 1440 + minut, [&] { return liidetud(FormatTimeMin(kell), VKSufix); });
        };
        // Searches from the end, so only yesterday's last item running past midnight is shown. The
        // comparison is strict: an item ending exactly at midnight adds nothing here.
        for (size_t i = eile.size(); i-- > 0;)
            if (IBOGraafikuItm* item = eile[i]; item->GetGrItmLoppHetk() > algus) {
                lisa(kellast(item->TooLopp(nullptr)), TCellContentItem::EelmiselPaeval);
                break;
            }
        for (IBOGraafikuItm* item : paeva) {
            const Ref<IBOVahetus> vahetus = item->GetVahetus();
            if (VaikneKordusPaev(item, vahetus.get()))
                continue;
            // A system shift without activities shows its mark in place of clock times.
            if (vahetus && vahetus->GetSysteemne() && TegevusteArv(item) == 0) {
                lisa(vahetus->GetTahis(), TCellContentItem::Systeemne);
            } else if (item->GetGrItmLoppHetk() > lopp) {
                // An item from 22:00 to 06:00 shows only its start here; the end appears in the
                // next day's cell through the search over yesterday's items.
                lisa(kellani(item->TooAlgus(nullptr)), TCellContentItem::JargmiselePaevale);
            } else {
                const TDateTime alates = item->TooAlgus(nullptr);
                const TDateTime kuni = item->TooLopp(nullptr);
                lisa(paevad->tekst(Vahemik * 1440 * 1440 + clockMinute(alates) * 1440 + clockMinute(kuni), [&] {
                    return liidetud(FormatTimeMin(alates), VKEraldaja, FormatTimeMin(kuni));
                }));
            }
        }
        // Tomorrow's list can hold an item that begins before midnight; its start belongs in this
        // cell. On the month's last day this reads the next month's first day.
        const GrItemid homme((*paevad)[paev + 1]);
        for (size_t i = homme.size(); i-- > 0;)
            if (IBOGraafikuItm* item = homme[i]; item->GetGrItmAlgHetk() < lopp) {
                lisa(kellani(item->TooAlgus(nullptr)));
                break;
            }
        break;
    }
    }
}

qint32 TPDFBaseGraafikReport::InitSumColContent(std::vector<QString>& texts, TLepinguSummaItem sum)
{
    const int count = Toolepingud ? Toolepingud->GetCount() : 0;
    texts.assign(size_t(count), QString());
    // Two digits set the least width, and the call also names the font the texts below are
    // measured in.
    qint32 width = GetTextWidth(QStringLiteral("00"), SumFontFamily, false, false, SumFontSize);
    for (int i = 0; i < count; ++i)
        if (const Ref<IBOTooleping> leping = Toolepingud->itemAs<IBOTooleping>(i)) {
            texts[size_t(i)] = GetTLSumValue(leping.get(), sum, EmptyWhenZero);
            width = std::max(width, GetTextWidth(texts[size_t(i)]));
        }
    // The grand total under the column (in the main font) is its widest figure on a long list.
    if (SumRow) {
        width = std::max(width, GetTextWidth(GetTLKuuGReaGrandTotal(sum), MainFontFamily, false, false, MainFontSize));
        // Measuring the total switched to the main font, so the sums' font is set again for
        // whatever is measured next.
        SetMeasuringFont(SumFontFamily, false, false, SumFontSize);
    }
    // A count's column is narrow: its turned caption keeps clear of its neighbours' all the same.
    return std::max(width + 2, TurnedCaptionPitch());
}

void TPDFBaseGraafikReport::DrawSummaryColumn(const std::vector<QString>& texts, TPDFPageObject& page, qint32 x,
                                              qint32 y, qint32 width, int first, int count)
{
    page.BeginTextObject();
    page.UseFont(SumFontFamily, false, false, SumFontSize);
    // The figures' glyphs, from the deepest descender to the capitals' top, stand in the middle of the row.
    const qint32 lift = BaselineLift(SumFontFamily, false, SumFontSize);
    // The loop takes off a RowHeight before drawing, so this lies one row above the first
    // baseline. With RowHeight 14, lift 2 and ascent 6 it is y + 5: the first baseline is y - 9
    // and the glyphs leave 3 points free above and below.
    qint32 c = y + lift + (RowHeight - lift - TextAscent(SumFontFamily, false, SumFontSize)) / 2;
    page.AddToContent("1 0 0 1 " + n(x) + ' ' + n(c) + " Tm\r\n" + n(RowHeight) + " TL\r\n");
    qint32 curX = x;
    qint32 curY = c;
    for (int r = first; r < first + count; ++r) {
        c -= RowHeight;
        // Rows beyond the texts draw nothing but still take their height, so count may reach past
        // the list's end.
        const QString text = r >= 0 && size_t(r) < texts.size() ? texts[size_t(r)] : QString();
        if (!text.isEmpty())
            page.ShowTextRightAligned(curX, curY, x, c, width - 1, text);
    }
    page.EndTextObject();
}

void TPDFBaseGraafikReport::DrawSumColCaptions(TPDFPageObject& page, qint32 x, qint32 y, int first, int count)
{
    page.BeginTextObject();
    page.AddToContent("0 g\r\n");
    page.UseFont(ffHelvetica, false, false, 8);
    const QStringList& captions = GUIConstants().LepinguSummaItemCaptions;
    for (int i = first; i < first + count; ++i) {
        const qint32 w = FlexColWidths.at(size_t(i));
        // The sum columns are the last ones of the table. With 10 columns and 3 sums, column 7 is
        // sum 0; column 6 gives -1, so it gets no caption but still moves x.
        const int s = i + GetSumColCount() - GetFlexColCount();
        if (s >= 0 && s < GetSumColCount())
            ShowTurnedCaption(page, x, w, y, captions.value(SumColumns[size_t(s)]));
        x += w;
    }
    page.EndTextObject();
}

// Height, width and drawing of the title block all come from these lines. They agree only when
// given the same width, since that decides the wrapping.
std::vector<TPDFBaseGraafikReport::TTitleLine> TPDFBaseGraafikReport::titleLines(qint32 width) const
{
    std::vector<TTitleLine> lines;
    const auto wrap = [&](const QString& text, qint32 size) {
        for (const QString& line : WrapAtWords(text, size, width))
            lines.push_back({line, size, HelveticaWidth(line, size)});
    };
    if (ShowPealkiri)
        wrap(Pealkiri, 12);
    wrap(Nimetus + u' ' + QString::number(Aasta) + u' ' + LongMonthName(Kuu), 12);
    if (!FiltriKirjeldus.isEmpty())
        wrap(FiltriKirjeldus, 10);
    return lines;
}

qint32 TPDFBaseGraafikReport::TitleBlockHeight(qint32 width) const
{
    // Lines 12 apart, the filter's line as one of them, and the room under the last one; a heading
    // shown empty keeps its line.
    const qint32 lines = qint32(titleLines(width).size()) + (ShowPealkiri && Pealkiri.trimmed().isEmpty() ? 1 : 0);
    // A heading and a period line without a filter give 24 + 2 + 4 = 30; a filter on one line
    // makes it 36 + 4 = 40.
    return 12 * lines + (FiltriKirjeldus.isEmpty() ? 2 : 0) + 4;
}

qint32 TPDFBaseGraafikReport::TitleBlockWidth(qint32 width) const
{
    double widest = 0;
    for (const TTitleLine& line : titleLines(width))
        widest = std::max(widest, line.Width);
    // Rounded up, so that the widest line isn't short of a fraction of a point.
    return qint32(std::ceil(widest));
}

void TPDFBaseGraafikReport::DrawTitleBlock(TPDFPageObject& page, qint32 x, qint32 y, qint32 width)
{
    page.BeginTextObject();
    page.SetCaretPos(x, y, 12);
    // Uses up the line that TitleBlockHeight counts for an empty heading, so the period line
    // stands where the height expects it.
    if (ShowPealkiri && Pealkiri.trimmed().isEmpty())
        page.ShowTextOnNextLine(QString());
    qint32 size = 0;
    for (const TTitleLine& line : titleLines(width)) {
        // The size starts at 0, so the first line always sets the font; after that it is set again
        // only where the size changes.
        if (line.Size != size)
            page.UseFont(ffHelvetica, false, false, size = line.Size);
        page.ShowTextOnNextLine(line.Text);
    }
    page.EndTextObject();
}

qint32 TPDFBaseGraafikReport::DrawAllkirjaItm(TPDFPageObject& page, qint32 x, qint32 y, const QString& caption,
                                              const QString& name, const QString& kuupaev)
{
    const QString line1 = caption + QStringLiteral(": ") + name;
    const QString line2 = GUIText(gtKuupaev) + QStringLiteral(": ") + kuupaev;
    page.BeginTextObject();
    page.UseFont(ffHelvetica, false, false, 8);
    page.AddToContent("1 0 0 1 " + n(x) + ' ' + n(y) + " Tm\r\n15 TL\r\n");
    page.ShowTextOnNextLine(line1);
    page.ShowTextOnNextLine(line2);
    page.EndTextObject();
    // The wider of the two lines, which tells the caller how much room the item took.
    return std::max(GetTextWidth(line1), GetTextWidth(line2));
}

// Joins cells side by side into one run, which works when a row's columns are registered from left
// to right: 5, 6 and 7 make one run, and 9 after them starts another.
void TPDFBaseGraafikReport::RegisterTLEiKehtiCell(TPDFPageObject* page, int row, int column)
{
    for (TTLEiKehtiCell& run : TLEiKehtiCells)
        if (run.Page == page && run.Row == row && run.LastCol + 1 == column) {
            run.LastCol = column;
            return;
        }
    TLEiKehtiCells.push_back({row, column, column, page});
}

// Fills this page's runs in one go and sets the colour back to black. A fill covers what is
// already painted, so texts and lines on these cells have to come later. Rows count from 1: with a
// height of 12, row 1 reaches from y - 12 up to y.
void TPDFBaseGraafikReport::DrawTLEiKehtiCells(TPDFPageObject& page, qint32 x, qint32 y, int first, qint32 rowHeight)
{
    QByteArray text;
    for (const TTLEiKehtiCell& run : TLEiKehtiCells)
        if (run.Page == &page)
            text += n(x + GetFlexColWidth(first, run.FirstCol - 1)) + ' ' + n(y - rowHeight * run.Row) + ' ' +
                    n(GetFlexColWidth(run.FirstCol, run.LastCol)) + ' ' + n(rowHeight) + " re\r\n";
    if (!text.isEmpty())
        page.AddToContent("1 w .5 g\r\n" + text + "f\r\n0 g\r\n");
}

// ---- contract data on several lines ----

void TPDFBaseMultyRowGraafikReport::InitTLDataColumns()
{
    TTLDColumnsArray columns;
    for (int k = 0; k < ColumnTootajaCount; ++k) {
        const auto kind = TColumnTootajaKind(k);
        if (TLAndmed.contains(kind))
            columns.push_back({TLDColumnWidth(*this, Toolepingud.get(), kind, TLFontFamily, TLFontSize), kind});
    }
    // Widest first makes the filling below come out even; the stable sort keeps columns of equal
    // width in the order of their kinds.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const TTLDColumn& a, const TTLDColumn& b) { return a.Width > b.Width; });
    // Never more lines than columns, and at least one line if there are columns. As widths are
    // above zero, each line gets a column before any gets a second, so front() below is valid.
    const int lines = std::min<int>(int(columns.size()), std::max(TLRowCount, 1));
    TLDataRows.assign(size_t(lines), {});
    std::vector<qint32> totals(size_t(lines), 0);
    for (const TTLDColumn& column : columns) {
        // The next column goes to the shortest line so far, the first one on a tie. Widths 60, 50,
        // 30 and 20 on two lines give 60 + 20 and 50 + 30.
        const size_t target = size_t(std::min_element(totals.begin(), totals.end()) - totals.begin());
        TLDataRows[target].push_back(column);
        totals[target] += column.Width;
    }
    const qint32 widest = totals.empty() ? 0 : *std::max_element(totals.begin(), totals.end());
    for (size_t i = 0; i < TLDataRows.size(); ++i) {
        // The shorter lines are padded to the widest, so all of them end at the same right edge.
        AddSpace(TLDataRows[i], int(TLDataRows[i].size()) - 1, widest - totals[i]);
        OrderItemRow(TLDataRows[i], int(TLDataRows[i].size()) - 1);
    }
    // The line that starts with the user's name, then code, last name and first name, come first.
    size_t target = 0;
    // Lines before target are already placed and aren't searched again. A kind that starts no
    // remaining line changes nothing and leaves its place to the next kind.
    const auto bringUp = [&](TColumnTootajaKind kind) {
        for (size_t i = target; i < TLDataRows.size(); ++i)
            if (TLDataRows[i].front().Kind == kind) {
                std::swap(TLDataRows[i], TLDataRows[target]);
                ++target;
                return;
            }
    };
    for (const TColumnTootajaKind kind : {ctkUserDefined, ctkKood, ctkPerenimi, ctkEesnimi})
        bringUp(kind);
}

// Reads the layout made by InitTLDataColumns, so that has to run first; without lines the width is
// 0.
qint32 TPDFBaseMultyRowGraafikReport::GetTLDColWidth() const
{
    qint32 widest = 0;
    for (const TTLDColumnsArray& line : TLDataRows) {
        qint32 total = 0;
        for (const TTLDColumn& column : line)
            total += column.Width;
        widest = std::max(widest, total);
    }
    return widest;
}

void TPDFBaseMultyRowGraafikReport::DrawTLepDataCol(TPDFPageObject& page, qint32 x, qint32 y, int first, int count)
{
    page.BeginTextObject();
    page.UseFont(TLFontFamily, false, false, TLFontSize);
    const qint32 leading = RowHeight;
    const int lines = int(TLDataRows.size());
    for (int l = lines - 1; l >= 0; --l) {
        // Over the row's line by the font's descent: descenders and commas stay off it.
        const qint32 lineY = y + BaselineLift(TLFontFamily, false, TLFontSize) + (lines - 1 - l) * TLLineHeight;
        qint32 cx = x + 1;
        for (const TTLDColumn& column : TLDataRows[size_t(l)]) {
            // Sets an absolute position for the column's top, so the rows written for the previous
            // column don't shift this one. The leading is a whole RowHeight, because one column is
            // written down through all the contracts.
            page.AddToContent("1 0 0 1 " + n(cx) + ' ' + n(lineY) + " Tm\r\n" + n(leading) + " TL\r\n");
            for (int r = first; r < first + count; ++r) {
                const Ref<IBOTooleping> leping = Toolepingud ? Toolepingud->itemAs<IBOTooleping>(r) : Ref<IBOTooleping>();
                // A missing contract still writes an empty text, which moves the caret down a row
                // and keeps the later contracts on their own rows.
                page.ShowTextOnNextLine(leping ? GetTLColValue(leping.get(), column.Kind, TimeFormat) : QString());
            }
            cx += column.Width;
        }
    }
    page.EndTextObject();
}
