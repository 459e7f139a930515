/*
 * Feeds a grid with one contract's month, either as a calendar of weeks or as one row per day with
 * plan and schedule mirrored around the date. The setup's view is asked on every call and decides
 * the rows, the columns and what a cell means. naidatavLeping picks the contract for the month and
 * laeUuesti has its months read again; both use m_aasta and m_kuu, so they run after the base
 * class has switched the month. The week count and the calendar records are worked out on first
 * use and kept until tyhjenda drops them, so new data shows only after that call.
 */
#include "views/DataSourceTootaja.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/DateFormat.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <cmath>

namespace {

// A null list gives a null item, so callers bound their loops by the list's count before they
// dereference the result.
Ref<IBOGraafikuItm> itemAt(IBOList* list, int i)
{
    return list ? list->itemAs<IBOGraafikuItm>(i) : Ref<IBOGraafikuItm>();
}

// A moment's time of day in whole minutes, rounded up (a tick of floating error does not count).
int paevaMinutid(TDateTime hetk)
{
    // 08:00:30 is 480.5 minutes and becomes 481, while 08:00 stored as 480.0000000001 stays 480
    // because the small deduction comes before the rounding.
    return int(std::ceil(timeOf(hetk) * 1440.0 - 1e-6));
}

// The shift column of a view 3 column.
TColumnVahetusKind veeruVahetus(int column)
{
    // Must not be called for the date column: the second formula would give 10 there, one past the
    // last kind. Callers test for that column first.
    if (column < TDataSourceTootaja::KuupaevaVeerg)
        return static_cast<TColumnVahetusKind>(column - TDataSourceTootaja::PlaaniVeerud);
    // The schedule band runs backwards: column 11 gives kind 9 and column 20 gives kind 0, so
    // equal kinds lie at equal distances from the date column.
    return static_cast<TColumnVahetusKind>(ColumnVahetusCount - 1 - (column - TDataSourceTootaja::GraafikuVeerud));
}

}  // namespace

void TDataSourceTootaja::tyhjenda()
{
    // Zero means "not counted yet" to nadalaid, and the empty date in a fresh record means "not
    // filled yet" to GetCellData.
    m_nadalaid = 0;
    for (auto& nadal : m_kirjed)
        nadal.fill(TCellRecord());
}

void TDataSourceTootaja::SetCurrentMonth(quint16 aasta, quint16 kuu)
{
    // The same month again does no work at all; a forced new reading goes through ReloadData.
    if (aasta == m_aasta && kuu == m_kuu)
        return;
    ResetScope reset(this);
    tyhjenda();
    TxcWEXBaseDataSource::SetCurrentMonth(aasta, kuu);
    // Counted after the base class call, since the count depends on the month's first and last
    // day.
    nadalaid();
    naidatavLeping();
    laeUuesti();
}

// The right to see a contract depends on the month, so this is repeated on a month change as well
// as on a reload. When the setup names no contract, m_leping ends up null too.
void TDataSourceTootaja::naidatavLeping()
{
    // A contract the user may not see in the month (a stored view or another version of the employee can
    // name one) shows nothing, and its cells offer no contract to work on.
    m_leping = KasutajaNaebPeaObjekti(m_setup.get(), m_aasta, m_kuu) ? m_setup->GetTooleping() : Ref<IBOTooleping>();
}

int TDataSourceTootaja::nadalaid()
{
    if (m_nadalaid == 0 && m_paevi > 0) {
        // Days since Monday: Sunday 6, Monday 0 .. Saturday 5.
        m_nadalaAlgus = m_esimenePaev - (dayOfWeek(m_esimenePaev) + 5) % 7;
        // Adds a week while its Monday is not after the last day. A 31-day month starting on
        // Sunday has its last day 36 days after that Monday, which gives 6 weeks, the number of
        // rows m_kirjed holds; 28 days from a Monday give 4.
        while (m_nadalaAlgus + 7 * m_nadalaid <= m_viimanePaev)
            ++m_nadalaid;
    }
    return m_nadalaid;
}

TDateTime TDataSourceTootaja::GetNadalaAlgus()
{
    // Called for its side effect: m_nadalaAlgus is set only while the weeks are counted.
    nadalaid();
    return m_nadalaAlgus;
}

int TDataSourceTootaja::GetRecordCount()
{
    switch (m_setup->GetVaade()) {
    case vkVahetus: return nadalaid();
    case vkToolepinguPlaan: return m_paevi;
    default: return 0;
    }
}

int TDataSourceTootaja::columnCount(const QModelIndex& parent) const
{
    // The grid is a flat table, so a valid parent index has no columns below it.
    if (parent.isValid())
        return 0;
    switch (m_setup->GetVaade()) {
    case vkVahetus: return 7;
    case vkToolepinguPlaan: return GraafikuVeerud + ColumnVahetusCount;
    default: return 0;
    }
}

TColumnBandKind TDataSourceTootaja::GetColumnBandKind(int column)
{
    switch (m_setup->GetVaade()) {
    case vkVahetus: return cbkKuupaev;
    case vkToolepinguPlaan:
        return column < KuupaevaVeerg ? cbkPlaan : column == KuupaevaVeerg ? cbkKuupaev : cbkVahetus;
    default: return cbkNone;
    }
}

int TDataSourceTootaja::GetColumnVahetus(int column)
{
    switch (m_setup->GetVaade()) {
    // Column 0 (Monday) gives 1 and column 6 (Sunday) wraps to 0.
    case vkVahetus: return (column + 1) % 7;
    // The date column's 0 is also the number of the first shift kind; the band kind tells the two
    // apart.
    case vkToolepinguPlaan: return column == KuupaevaVeerg ? 0 : veeruVahetus(column);
    default: return 0;
    }
}

TDateTime TDataSourceTootaja::GetCellDate(int record, int column)
{
    switch (m_setup->GetVaade()) {
    case vkVahetus:
        if (record < 0 || record >= nadalaid() || column < 0 || column > 6)
            return EmptyDate;
        // The first and last week may reach into the neighbouring months: if day 1 is a Wednesday,
        // record 0, column 0 is two days before it.
        return GetNadalaAlgus() + 7 * record + column;
    case vkToolepinguPlaan:
        if (record < 0 || record >= m_paevi)
            return EmptyDate;
        // Every column of a plan row shares the row's date, so the column is not looked at.
        return m_esimenePaev + record;
    default: return EmptyDate;
    }
}

Ref<IBOList> TDataSourceTootaja::paevaItemid(TDateTime kuupaev)
{
    const Ref<IBOTooleping> leping = m_leping;
    if (!leping || isEmptyDate(kuupaev))
        return {};
    int y = 0, m = 0, p = 0;
    decodeDate(kuupaev, y, m, p);
    // The month is taken from the date itself and not from m_kuu, because calendar cells can lie
    // in the previous or next month.
    return leping->GetGraafik(quint16(y), quint16(m))->GetGraafik(quint16(p));
}

Ref<IBOList> TDataSourceTootaja::GetGridCellDataList(int record, int column)
{
    switch (m_setup->GetVaade()) {
    case vkVahetus: return paevaItemid(GetCellDate(record, column));
    case vkToolepinguPlaan: {
        const Ref<IBOTooleping> leping = m_leping;
        if (!leping || record < 0 || record >= m_paevi)
            return {};
        const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(m_aasta, m_kuu);
        switch (GetColumnBandKind(column)) {
        // Rows count from 0 and days of the month from 1, hence record + 1 here and for the plan.
        case cbkVahetus: return kg->GetGraafik(quint16(record + 1));
        case cbkPlaan:
            // A plan that is absent or does not offer this interface leaves the plan cell without
            // items.
            if (const Ref<IObjektiKuuGraafik> plaan = supports<IObjektiKuuGraafik>(kg->GetGraafikuPlaan()))
                return plaan->GetGraafik(quint16(record + 1));
            return {};
        default: return {};
        }
    }
    default: return {};
    }
}

const TDataSourceTootaja::TCellRecord* TDataSourceTootaja::GetCellData(int record, int column)
{
    if (m_setup->GetVaade() != vkVahetus || record < 0 || record >= nadalaid() || column < 0 || column > 6)
        return nullptr;
    TCellRecord& kirje = m_kirjed[record][column];
    const Ref<IBOTooleping> leping = m_leping;
    // Without a contract the record stays unfilled, and the caller gets a pointer to an empty
    // record, not null. The pointer leads into m_kirjed, so its contents change when tyhjenda
    // runs.
    if (isEmptyDate(kirje.kuupaev) && leping) {
        const TDateTime kuupaev = GetCellDate(record, column);
        kirje.items = paevaItemid(kuupaev);
        kirje.minutid = 0;
        // The text kind is read while the record is filled, so a later change of kind shows only
        // after the records are cleared.
        if (m_setup->GetCellText() == cckPaevH) {
            int y = 0, m = 0, p = 0;
            decodeDate(kuupaev, y, m, p);
            kirje.minutid = leping->GetGraafik(quint16(y), quint16(m))->GetPaevaTootunnid(quint16(p), true, nullptr);
        } else {
            for (int i = 0; kirje.items && i < kirje.items->GetCount(); ++i)
                kirje.minutid += itemAt(kirje.items, i)->TooajaMinuteid();
        }
        const Ref<ILepinguKuuLisatasud> lisatasud = leping->GetKuuLisatasud(m_aasta, m_kuu);
        kirje.lisatasud = lisatasud ? lisatasud->PaevaSumma(nullptr, kuupaev) : Currency();
        // Set last, because a non-empty date marks the record as filled.
        kirje.kuupaev = kuupaev;
    }
    return &kirje;
}

QVariant TDataSourceTootaja::vahetusteVaartus(IBOList* items, TColumnVahetusKind kind)
{
    const int n = items ? items->GetCount() : 0;
    const auto liida = [&](auto&& osa) {
        QString tekst;
        for (int i = 0; i < n; ++i)
            LisaTekst(tekst, osa(itemAt(items, i)));
        return tekst;
    };
    // Adds up one part of the hours over the items. Each item is reckoned by the method of its own
    // contract, or with null when it has none, and items without sums add nothing.
    const auto pooSumma = [&](auto&& osa) {
        qint32 summa = 0;
        for (int i = 0; i < n; ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(items, i);
            const Ref<IBOTooleping> leping = item->GetTooleping();
            if (const Ref<IPOOSummad> s = item->GetPOOSummad(leping ? leping->GetTooHMeetod().get() : nullptr))
                summa += osa(s.get());
        }
        return summa;
    };
    switch (kind) {
    case cvkAlgKell:
    case cvkLopKell: {
        // The earliest start and the earliest end alike.
        TDateTime varaseim = EmptyDate;
        for (int i = 0; i < n; ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(items, i);
            const TDateTime hetk = kind == cvkAlgKell ? item->TooAlgus(nullptr) : item->TooLopp(nullptr);
            // Items without a time are passed over, so starts at 08:00, none and 13:00 give 08:00,
            // returned as 480. If no item has a time the value is invalid and the cell blank.
            if (!isEmptyDate(hetk) && (isEmptyDate(varaseim) || hetk < varaseim))
                varaseim = hetk;
        }
        return isEmptyDate(varaseim) ? QVariant() : QVariant(paevaMinutid(varaseim));
    }
    case cvkKestus: {
        qint32 summa = 0;
        for (int i = 0; i < n; ++i)
            if (const Ref<IBOVahetus> v = itemAt(items, i)->GetVahetus())
                summa += v->GetKestus();
        return summa;
    }
    case cvkTooH: return pooSumma([](IPOOSummad* s) { return s->GetKokku(); });
    case cvkPaH: return pooSumma([](IPOOSummad* s) { return s->GetPaeva(); });
    case cvkOhH: return pooSumma([](IPOOSummad* s) { return s->GetOhtu(); });
    case cvkOoH: return pooSumma([](IPOOSummad* s) { return s->GetOised(); });
    case cvkNimi:
        return liida([](IBOGraafikuItm* item) { return item->GetVahetus() ? item->GetVahetus()->GetName() : QString(); });
    case cvkTahis:
        return liida([](IBOGraafikuItm* item) { return item->GetVahetus() ? item->GetVahetus()->GetTahis() : QString(); });
    case cvkLiik:
        return liida([](IBOGraafikuItm* item) {
            const Ref<IBOVahetus> v = item->GetVahetus();
            const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
            return liik ? liik->GetName() : QString();
        });
    }
    return ColumnVahetusKindNimed().value(kind);
}

// Serves the plan view only; calendar cells get their contents through GetCellData.
QVariant TDataSourceTootaja::GetValue(int record, int column)
{
    if (m_setup->GetVaade() != vkToolepinguPlaan || record < 0 || record >= m_paevi || column < 0 || column >= columnCount())
        return {};
    if (GetColumnBandKind(column) == cbkKuupaev)
        return GetCellDate(record, column);
    const Ref<IBOList> items = GetGridCellDataList(record, column);
    // An invalid value keeps a day without items blank, where a sum over nothing would be 0 and a
    // duration would show as a time.
    if (!items || items->GetCount() == 0)
        return {};
    return vahetusteVaartus(items, veeruVahetus(column));
}

TGridStyleRef TDataSourceTootaja::GetCellcxStyle(int record, int column)
{
    if (record < 0 || record >= GetRecordCount() || column < 0 || column >= columnCount())
        return {};
    const Ref<IBOList> items = GetGridCellDataList(record, column);
    // m_leping and the item list may both be null here, as for a contract that the user may not
    // see.
    return ValiLahtricxStyle(m_leping, items, GetCellDate(record, column));
}

void TDataSourceTootaja::ReloadData()
{
    ResetScope reset(this);
    tyhjenda();
    naidatavLeping();
    laeUuesti();
}

// The argument is only tested for null, which asks for a full reload; it is not compared with the
// contract shown.
void TDataSourceTootaja::RefreshData(IBOTooleping* leping)
{
    if (!leping) {
        ReloadData();
        return;
    }
    // After the planner's own change: the contract's months hold it already, the cells are drawn again.
    ResetScope reset(this);
    tyhjenda();
    naidatavLeping();
}

void TDataSourceTootaja::laeUuesti()
{
    // A month switch or a refresh of everything shows what other workstations saved since the contract's
    // months were read.
    if (!m_leping)
        return;
    // The loader takes a list of contracts, so the single one is wrapped in a list.
    const Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    lepingud->Add(m_leping.get());
    LaeLepinguteKuuGraafikudUuesti(asList(lepingud), m_aasta, m_kuu);
}

QString TDataSourceTootaja::GetDisplayText(int record, int column)
{
    if (m_setup->GetVaade() == vkVahetus) {
        const TCellRecord* kirje = GetCellData(record, column);
        // With no contract the record has no date, so it is worked out again and the calendar
        // still shows its day numbers.
        const TDateTime kuupaev = kirje && !isEmptyDate(kirje->kuupaev) ? kirje->kuupaev : GetCellDate(record, column);
        return isEmptyDate(kuupaev) ? QString() : formatDateTime(QStringLiteral("d"), kuupaev);
    }
    const QVariant v = GetValue(record, column);
    if (!v.isValid())
        return {};
    if (GetColumnBandKind(column) == cbkKuupaev)
        return ShortDayName(dayOfWeek(v.toDouble())) + u' ' + formatDateTime(QStringLiteral("d"), v.toDouble());
    switch (veeruVahetus(column)) {
    case cvkAlgKell:
    case cvkLopKell:
    case cvkKestus: return MakeMinsToTimeStr(v.toInt());
    case cvkTooH:
    case cvkPaH:
    case cvkOhH:
    // Zero hours are left blank, but a start or end of 0 minutes above is midnight and is shown.
    case cvkOoH: return v.toInt() == 0 ? QString() : MakeMinsToTimeStr(v.toInt());
    default: return v.toString();
    }
}

Qt::Alignment TDataSourceTootaja::GetAlignment(int column)
{
    if (m_setup->GetVaade() == vkVahetus)
        return Qt::AlignRight | Qt::AlignTop;
    if (GetColumnBandKind(column) == cbkKuupaev)
        return Qt::AlignCenter;
    const TColumnVahetusKind kind = veeruVahetus(column);
    // The last test relies on the order of the enum: a text kind placed after cvkTooH would be
    // aligned right as if it held minutes.
    const bool minutid = kind == cvkAlgKell || kind == cvkLopKell || kind == cvkKestus || kind >= cvkTooH;
    return (minutid ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant TDataSourceTootaja::GetHeader(int column, int role)
{
    if (role == int(Role::BandKind))
        return int(GetColumnBandKind(column));
    if (role == int(Role::ColumnTag))
        return GetColumnVahetus(column);
    if (role != Qt::DisplayRole)
        return {};
    // ShortDayName counts from Sunday as 1 and the tag from Sunday as 0, so column 0 has tag 1 and
    // asks for day 2, Monday.
    if (m_setup->GetVaade() == vkVahetus)
        return ShortDayName(GetColumnVahetus(column) + 1);
    if (column == KuupaevaVeerg)
        return GUIText(gtKuupaev);
    const TColumnVahetusKind kind = veeruVahetus(column);
    return kind == cvkNimi ? QStringLiteral("Vahetus") : GUIConstants().ColumnVahetusCaptions.value(kind);
}
