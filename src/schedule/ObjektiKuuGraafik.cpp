/*
 * Holds one month of an owner's schedule items and answers by day, by shift and in minutes. The
 * month is read or handed in once, narrowed by the contract condition, sorted by start and kept;
 * its days are then cut out of that list, not read again. A wider window of items, when there is
 * one, also answers for the items around the start of the next month. The sums walk these lists
 * and let each item count its own minutes. GraafikMuutus drops what a change makes stale, and the
 * next question fills it again.
 */
#include "schedule/ObjektiKuuGraafik.h"

#include "domain/BOAllyksus.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "domain/BOVahetus.h"
#include "opf/AppError.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>

namespace {

// The end of a day as a fraction of it, just short of 1, since 1.0 would already be the next day's
// midnight. The sums pass it with 0.0 as the two times of day.
constexpr TDateTime PaevaLopp = 0.999999;

// The last byte of the object's type GUID tells the filter types apart, so one switch can replace
// a row of interface queries. The object must not be null.
quint8 tyybiNumber(IBOBase* bo)
{
    return bo->GetBOGUID().data4[7];
}

constexpr quint8 TyypAllyksus = 4, TyypAmet = 10, TyypProjekt = 20, TyypTeam = 21;

// Nil, a job title or a team: whether the item passes for the date.
bool labib(IBOBase* filter, IBOGraafikuItm* item, TDateTime kuupaev)
{
    // No filter lets every item through, those without a contract included; with a filter an item
    // without a contract fails.
    if (!filter)
        return true;
    const Ref<IBOTooleping> leping = item->GetTooleping();
    switch (tyybiNumber(filter)) {
    case TyypAmet: {
        const Ref<IBOAmet> amet = leping ? leping->GetAmet() : Ref<IBOAmet>();
        // Compared by ID, not by pointer. A contract without a job title fails.
        return amet && amet->GetID() == filter->GetID();
    }
    case TyypTeam:
        // Membership is asked for the date the caller passes, so the same contract may pass on one
        // day of the month and fail on another.
        return leping && supports<IBOTeam>(filter)->IsMember(leping, kuupaev);
    default:
        throw EBOError(QStringLiteral("Tundmatu filtri liik"));
    }
}

// The check for the sums that only know job titles and teams. It runs ahead of the loop, so that a
// filter of another type throws even if labib would never be reached.
void kontrolliAmetVoiTeam(IBOBase* filter)
{
    if (filter && tyybiNumber(filter) != TyypAmet && tyybiNumber(filter) != TyypTeam)
        throw EBOError(QStringLiteral("Tundmatu filtri liik"));
}

bool onToopaevaLiik(IBOVahetus* vahetus)
{
    // A null shift and a shift without a type both count as not a workday.
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik && liik->GetOnToopaev();
}

}  // namespace

// The wider check for the day sums, which also take a unit or a project. No filter is accepted;
// nimega only chooses whether the message names the object.
void KontrolliPaevaFilter(IBOBase* filter, bool nimega)
{
    if (!filter)
        return;
    switch (tyybiNumber(filter)) {
    case TyypAllyksus:
    case TyypProjekt:
    case TyypAmet:
    case TyypTeam:
        return;
    default:
        throw EBOError(nimega ? QStringLiteral("Tundmatu filtri liik: ") + filter->BOName()
                              : QStringLiteral("Tundmatu filtri liik"));
    }
}

// --- TOKGCacheItm

TPaevaItemid TPaevaItemid::Of(Ref<IBOList> list)
{
    if (!list)
        return {};
    // The month's lists are all plain lists; another is read once into one.
    Ref<TBaseBOList> plain(supports<TBaseBOList>(list.get()));
    // Items() belongs to TBaseBOList alone, so a list of another class is copied into a plain one
    // first.
    if (!plain) {
        plain = makeRef<TBaseBOList>(list->GetBOGUID(), false);
        for (int i = 0; i < list->GetCount(); ++i)
            plain->Add(list->GetItem(i).get());
        // The result has to hold the list whose items it points at, so the copy takes the place of
        // the one passed in.
        list = asList(plain);
    }
    // The items are a view into the list, not a copy; the list travels with them and keeps them
    // alive as long as the result is held.
    return {std::move(list), plain->Items()};
}

Ref<IBOList> TOKGCacheItm::GetDay(quint16 paev) const
{
    // The slot after the last day is the whole month: 31 in a month of 30 days.
    if (paev == m_paevi + 1)
        return m_kuu;
    if (!DayIsSet(paev))
        return {};
    // Days are kept in one of two forms: a list for each day, or runs of one shared list. Without
    // runs the day's own list is returned as it is.
    if (m_jooksud.empty())
        return m_slots[paev];
    // From runs a new list is made at each call. With jooksud[5] = 12 and jooksud[6] = 15, day 5
    // is the items 12, 13 and 14. DayItems gives the same items without making a list.
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(m_jooksudeList->GetBOGUID(), false);
    for (quint32 i = m_jooksud[paev]; i < m_jooksud[paev + 1]; ++i)
        list->Add(m_jooksudeList->GetItem(int(i)).get());
    return asList(list);
}

TPaevaItemid TOKGCacheItm::DayItems(quint16 paev) const
{
    // The month slot is not served here: a number past the last day gives no items.
    if (paev > m_paevi || !DayIsSet(paev))
        return {};
    if (m_jooksud.empty())
        return TPaevaItemid::Of(m_slots[paev]);
    // Starts with the view of the whole shared list and narrows it to the day's run, so nothing is
    // copied and the shared list stays held.
    TPaevaItemid day = TPaevaItemid::Of(m_jooksudeList);
    day.items = day.items.subspan(m_jooksud[paev], m_jooksud[paev + 1] - m_jooksud[paev]);
    return day;
}

// Replaces the separate day lists by runs. jooksud needs m_paevi + 2 entries, since day m_paevi
// reads its end from the entry after it. The month slot is left as it was.
void TOKGCacheItm::SetDayRuns(Ref<IBOList> list, std::vector<quint32> jooksud)
{
    m_slots.clear();
    m_set.clear();
    m_jooksudeList = std::move(list);
    m_jooksud = std::move(jooksud);
}

void TOKGCacheItm::SetDay(quint16 paev, Ref<IBOList> list)
{
    // The month slot lives outside the day forms, so setting it leaves the days alone.
    if (paev == m_paevi + 1) {
        m_kuu = std::move(list);
        m_kuuSet = true;
        return;
    }
    if (paev > m_paevi)
        return;
    // A single day cannot be put into runs, so the runs go, and with them the days they held. The
    // two forms are never kept together.
    m_jooksudeList.reset();
    m_jooksud.clear();
    // One entry more than the month has days: entry 0 is for the items dated before the month.
    if (m_slots.empty()) {
        m_slots.resize(size_t(m_paevi) + 1);
        m_set.resize(size_t(m_paevi) + 1, false);
    }
    m_slots[paev] = std::move(list);
    m_set[paev] = true;
}

void TOKGCacheItm::ResetDay(quint16 paev)
{
    if (paev == m_paevi + 1) {
        m_kuu.reset();
        m_kuuSet = false;
        return;
    }
    // The runs are bounds into one list, so one day cannot be taken out of them: all days of that
    // form go and are cut again when next asked for.
    m_jooksudeList.reset();
    m_jooksud.clear();
    // True too when no day has a list of its own, as both vectors are then empty.
    if (paev >= m_set.size())
        return;
    m_slots[paev].reset();
    m_set[paev] = false;
}

// --- construction

TObjektiKuuGraafik::TObjektiKuuGraafik(quint16 aasta, quint16 kuu, IBOBase* omanik)
    : m_aasta(aasta), m_kuu(kuu), m_paevi(static_cast<quint16>(daysInMonth(aasta, kuu))), m_grObject(omanik),
      m_paev0(static_cast<qint32>(encodeDate(aasta, kuu, 1)) - 1), m_omanikuCache(m_paevi)
{
}

const QString& TObjektiKuuGraafik::kuuFilter()
{
    // Made when first read: a set load makes many months that never read their own rows.
    if (m_kuuFilter.isEmpty()) {
        const TDateTime algus = encodeDate(m_aasta, m_kuu, 1);
        // December is followed by January of the next year, not by month 13.
        const TDateTime jargmine = m_kuu == 12 ? encodeDate(m_aasta + 1, 1, 1) : encodeDate(m_aasta, m_kuu + 1, 1);
        // Typed literals: the engine reads them once, not once for every row it compares.
        const QString s = QStringLiteral("TIMESTAMP ") + sqlDateLiteral(algus, true);
        const QString e = QStringLiteral("TIMESTAMP ") + sqlDateLiteral(jargmine, true);
        // Items that start in the month, and items that start before it and end after its first instant. The
        // moments are computed by the view; the date range in front lets the engine read the month's rows off
        // the date index instead of computing them for every item ever planned (no item spans a week).
        IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
        // The dates reach a day past the next month's first, both ends included: for April from 25
        // March to 2 May. The conditions on the moments behind it then decide.
        m_kuuFilter = QStringLiteral("(Kuupaev BETWEEN ") + fb->DateToStr(algus - 7) + QStringLiteral(" AND ")
                    + fb->DateToStr(jargmine + 1) + QStringLiteral(")AND(((") + s + QStringLiteral(" <= GrItmAlg)AND(") + e + QStringLiteral(" > GrItmAlg))OR((")
                    + s + QStringLiteral(" > GrItmAlg)AND((") + s + QStringLiteral(" < GrItmLop)OR(") + s
                    + QStringLiteral(" < LopHetk))))");
    }
    return m_kuuFilter;
}

QUuid TObjektiKuuGraafik::GetGrItmClassGUID()
{
    return IBOGraafikuItm::iid();
}

// The usual read: distinct rows of the owner's own table. taielik also fetches the items'
// contracts and shifts ahead.
Ref<IBOList> TObjektiKuuGraafik::loeItemid(const QString& filter, const QString& order, bool taielik)
{
    return loeItemid(m_dbTable, filter, order, true, taielik);
}

Ref<IBOList> TObjektiKuuGraafik::loeItemid(const QString& tabel, const QString& filter, const QString& order, bool distinct,
                                           bool taielik)
{
    return LoeItemid(GetGrItmClassGUID(), tabel, m_idField, filter, order, distinct, taielik);
}

Ref<IBOList> LoeItemid(const QUuid& tyyp, const QString& tabel, const QString& idVeerg, const QString& filter,
                       const QString& order, bool distinct, bool taielik)
{
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(tyyp, tabel, idVeerg);
    list->Load(filter, order, distinct);
    if (taielik && list->GetCount() > 0) {
        // The items came with their activities; their contracts and shifts in one batch a type, each once (a
        // year's items are hundreds of thousands over a few thousand of them).
        std::vector<Ref<IBOBase>> viited;
        // Only tells whether an object has been met. The references in viited hold the objects
        // through the fetch, and null ones are left out.
        std::unordered_set<IBOBase*> nahtud;
        auto lisa = [&](Ref<IBOBase> bo) {
            if (bo && nahtud.insert(bo.get()).second)
                viited.push_back(std::move(bo));
        };
        for (int i = 0; i < list->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(list->GetItem(i));
            lisa(item->GetTooleping());
            lisa(item->GetVahetus());
        }
        opfService().PrefetchBOs(viited);
    }
    return asList(list);
}

Ref<IBOGraafikuItm> TObjektiKuuGraafik::itemAt(IBOList* list, int index)
{
    return supports<IBOGraafikuItm>(list->GetItem(index));
}

// --- the month, its days and shifts

Ref<IBOList> TObjektiKuuGraafik::GetGraafik()
{
    // The month slot being set means that the month was read or handed in, even if it has no
    // items, so an empty month is not read again.
    if (KuuItemidLoetud())
        return m_omanikuCache.GetDay(m_paevi + 1);
    // The start order is made here: a distinct read cannot be ordered by a column it does not select, and
    // the engine's sort of a month's rows costs more than this one.
    if (!m_lepinguTingimus.isEmpty()) {
        // With a condition on the owner's contracts the read takes the whole window of dates,
        // wider than the month. KuuItem then picks the month's items in memory, where the other
        // two reads leave that to kuuFilter.
        const Ref<IBOList> aken = loeItemid(tabeliItemid(), QString(), QString(), false, true);
        const Ref<TBaseBOList> kuu = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
        for (int i = 0; i < aken->GetCount(); ++i)
            if (KuuItem(itemAt(aken, i).get()))
                kuu->Add(aken->GetItem(i).get());
        const Ref<IBOList> loetud = kuuSlot(asList(kuu));
        // The rest of the window is kept for the items around the start of the next month, which
        // then need no read of their own.
        m_aken = aken;
        m_aknaEsimeneKehtib = true;
        return loetud;
    }
    // Without an item table the owner's condition runs on m_dbTable and needs a distinct read; the
    // item table is read without one.
    const Ref<IBOList> loetud = m_itemTable.isEmpty()
                                  ? loeItemid(m_objFilter + kuuFilter(), QString(), true)
                                  : loeItemid(m_itemTable, m_itemFilter + kuuFilter(), QString(), false, true);
    return kuuSlot(loetud);
}

// Builds the source of the window read, a query in brackets that stands where a table name would.
// The two halves are joined by UNION ALL and read without distinct, so m_teisedLepingud must leave
// out the contracts of m_lepinguTingimus, or an item found by both would come twice.
QString TObjektiKuuGraafik::tabeliItemid()
{
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    const TDateTime algus = paevaAlgus(1);
    // The window of kuuFilter: no item spans a week.
    const QString aken = QStringLiteral("G.Kuupaev BETWEEN ") + fb->DateToStr(algus - 7) + QStringLiteral(" AND ")
                       + fb->DateToStr(algus + m_paevi + 1);
    // Both halves of the union use this one column list, since they must agree in number and
    // order.
    const QString veerud = QStringLiteral("G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, -1 AS Tegevusi, G.RDB$RECORD_VERSION AS Versioon");
    // The owner's contracts' items off the index on contract and date.
    QString sql = QStringLiteral("(SELECT ") + veerud + QStringLiteral(" FROM TAB_Tooleping L JOIN TAB_Graafik G ON G.Tooleping = L.UID WHERE (")
                + m_lepinguTingimus + QStringLiteral(") AND ") + aken;
    // Other contracts' items with an activity of the owner: an item with two such activities once.
    if (!m_tegevuseTingimus.isEmpty())
        sql += QStringLiteral(" UNION ALL SELECT ") + veerud + QStringLiteral(" FROM (SELECT DISTINCT T.Graafik FROM TAB_GrPaevaTood T WHERE ")
             + m_tegevuseTingimus + QStringLiteral(") T JOIN TAB_Graafik G ON G.UID = T.Graafik JOIN TAB_Tooleping L ON L.UID = G.Tooleping WHERE (")
             + m_teisedLepingud + QStringLiteral(") AND ") + aken;
    return sql + QStringLiteral(") G");
}

void TObjektiKuuGraafik::PiiraLepingutega(TLepinguTingimus tingimus)
{
    // Set the condition before the first read: lists already kept are not filtered again. Only the
    // remembered answers are dropped, as they belong to the former condition.
    m_lepinguTingimusFn = std::move(tingimus);
    m_lubatudLepingud.clear();
}

bool TObjektiKuuGraafik::lubatud(IBOGraafikuItm* item)
{
    if (!m_lepinguTingimusFn)
        return true;
    // Under a condition an item without a contract is left out, since there is nothing to ask
    // about.
    const Ref<IBOTooleping> leping = item ? item->GetTooleping() : Ref<IBOTooleping>();
    if (!leping)
        return false;
    // Each contract is asked about once, by its ID, and its later items take the remembered
    // answer.
    const auto [found, uus] = m_lubatudLepingud.try_emplace(leping->GetID(), false);
    if (uus)
        found->second = m_lepinguTingimusFn(leping.get());
    return found->second;
}

Ref<IBOList> TObjektiKuuGraafik::piiratud(const Ref<IBOList>& list)
{
    // Without a condition the same list comes back, not a copy, so a caller that goes on changing
    // its list would change the result too.
    if (!m_lepinguTingimusFn || !list)
        return list;
    const Ref<TBaseBOList> result = makeRef<TBaseBOList>(list->GetBOGUID(), false);
    for (int i = 0; i < list->GetCount(); ++i)
        if (lubatud(itemAt(list, i).get()))
            result->Add(list->GetItem(i).get());
    return asList(result);
}

Ref<IBOList> TObjektiKuuGraafik::kuuSlot(IBOList* loetud)
{
    // Every way of getting the month's items ends here, so the kept list is always narrowed and in
    // start order. Cutting the month into days relies on that order.
    const Ref<IBOList> list = alguseJarjekorras(piiratud(Ref<IBOList>(loetud)));
    m_omanikuCache.SetDay(m_paevi + 1, list);
    return list;
}

Ref<IBOList> TObjektiKuuGraafik::alguseJarjekorras(IBOList* loetud)
{
    struct Jarjestus {
        TDateTime algus;
        TDateTime kuupaev;
        TBOID id;
        Ref<IBOBase> bo;
    };
    // The start moments are worked out once for each item before the sort, not again at each
    // comparison.
    std::vector<Jarjestus> jarjestus;
    jarjestus.reserve(static_cast<size_t>(loetud->GetCount()));
    for (int i = 0; i < loetud->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(loetud, i);
        jarjestus.push_back({item->GetGrItmAlgHetk(), item->GetKuupaev(), item->GetID(), loetud->GetItem(i)});
    }
    // The date and then the ID settle equal starts, so the same items come out in the same order
    // whatever order they were read in.
    std::sort(jarjestus.begin(), jarjestus.end(), [](const Jarjestus& a, const Jarjestus& b) {
        return std::tie(a.algus, a.kuupaev, a.id) < std::tie(b.algus, b.kuupaev, b.id);
    });
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    for (const Jarjestus& j : jarjestus)
        list->Add(j.bo.get());
    return asList(list);
}

bool TObjektiKuuGraafik::KuuItem(IBOGraafikuItm* item)
{
    // The month runs from the midnight of its first day up to, but not including, the midnight
    // after its last.
    return kuuItem(item, paevaAlgus(1), paevaAlgus(1) + m_paevi);
}

bool TObjektiKuuGraafik::kuuItem(IBOGraafikuItm* item, TDateTime algus, TDateTime jargmine)
{
    // The read's date range first: it settles most items of a set without working out their moments.
    const TDateTime kuupaev = item->GetKuupaev();
    // The same dates as in kuuFilter, both ends included; the two have to change together.
    if (kuupaev < algus - 7 || kuupaev > jargmine + 1)
        return false;
    const TBOGraafikuItm::HetkedKinni hetked(item);
    const TDateTime alg = item->GetGrItmAlgHetk();
    // An item that starts at or after the month's first instant is judged by its start alone,
    // however far it runs into the next month.
    if (alg >= algus)
        return alg < jargmine;
    // One that starts earlier belongs here only if it ends after that instant: a shift of 22:00 to
    // 06:00 over the turn of the month does, one that ends exactly at midnight does not.
    if (algus < item->GetGrItmLoppHetk())
        return true;
    // As the view's LopHetk: a shift made of activities or repeated within the day also lasts to its
    // activities' last end, which for the repeated one may be past the shift end.
    const Ref<IBOVahetus> vahetus = item->GetVahetus();
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    if (!liik || (liik->GetID() != vhlTegevustest && liik->GetID() != vhlKordPaevas))
        return false;
    // The end of the item's activities; an empty one means that nothing reaches into the month.
    const TDateTime lopp = item->TooLopp(nullptr);
    // In whole minutes, as the view counts them: an activity ending at midnight stays in its own month.
    return !isEmptyDate(lopp) && std::llround(algus * 1440) < std::llround(lopp * 1440);
}

void TObjektiKuuGraafik::SeaKuuItemid(const std::vector<Ref<IBOBase>>& items)
{
    // A month that has its items keeps them; what is handed in later is ignored.
    if (KuuItemidLoetud())
        return;
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    for (const Ref<IBOBase>& bo : items)
        list->Add(bo.get());
    // The items go through the same filter and sort as a read, so they may come in any order, but
    // they must already be this month's: KuuItem is not asked here.
    kuuSlot(asList(list));
    m_antud = true;
}

Ref<IBOList> TObjektiKuuGraafik::GetGraafik(quint16 paev)
{
    // Day 0 is valid and holds the items dated before the month that reach into it. Numbers past
    // the last day give null, not an empty list.
    if (paev > m_paevi)
        return {};
    if (m_omanikuCache.DayIsSet(paev))
        return m_omanikuCache.GetDay(paev);
    const Ref<IBOList> kuu = GetGraafik();
    // A month without items stays light: its days are empty lists made when asked, none kept.
    if (kuu->GetCount() == 0)
        return asList(makeRef<TBaseBOList>(GetGrItmClassGUID(), false));
    // Runs are tried only while no day is kept, as they would replace the separate lists.
    if (!m_omanikuCache.HasDays() && paevadJooksudena(kuu))
        return m_omanikuCache.GetDay(paev);
    // The days are asked for one after another: one pass over the month fills every day not kept yet.
    std::vector<Ref<TBaseBOList>> paevad(size_t(m_paevi) + 1);
    // Days kept already have no list here, so the pass below skips them and they are not
    // overwritten.
    for (quint16 d = 0; d <= m_paevi; ++d)
        if (!m_omanikuCache.DayIsSet(d))
            paevad[d] = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    const TDateTime esimene = paevaAlgus(1);
    bool enneKuud = true;
    for (int i = 0; i < kuu->GetCount(); ++i) {
        const TDateTime kuupaev = itemAt(kuu, i)->GetKuupaev();
        // The month list is in start order: the items dated before the month come first.
        if (kuupaev >= esimene)
            enneKuud = false;
        // m_paev0 is the date before the first, so an item dated the 3rd gives 3. The date must
        // then match that day exactly; an item dated in the next month that starts in this one is
        // in the month's list but in none of its days.
        const qint64 d = enneKuud ? 0 : std::llround(kuupaev - m_paev0);
        if (d >= 0 && d <= m_paevi && paevad[size_t(d)] && (d == 0 ? enneKuud : kuupaev == paevaAlgus(quint16(d))))
            paevad[size_t(d)]->Add(kuu->GetItem(i).get());
    }
    for (quint16 d = 0; d <= m_paevi; ++d)
        if (paevad[d])
            m_omanikuCache.SetDay(d, asList(paevad[d]));
    return m_omanikuCache.GetDay(paev);
}

TPaevaItemid TObjektiKuuGraafik::PaevaItemid(quint16 paev)
{
    // Here the number after the last day means the next month's first day, while in the cache the
    // same number is the slot of the whole month. It must not be passed on to the cache.
    if (paev > m_paevi)
        return paev == m_paevi + 1 ? TPaevaItemid::Of(GetJargmiseKuuEsimesePaevaGraafik()) : TPaevaItemid{};
    if (!m_omanikuCache.DayIsSet(paev)) {
        const Ref<IBOList> kuu = GetGraafik();
        if (kuu->GetCount() == 0)
            return {};
        // Runs of the month's own list when its items come day after day; else the days GetGraafik keeps.
        if (m_omanikuCache.HasDays() || !paevadJooksudena(kuu))
            return TPaevaItemid::Of(GetGraafik(paev));
    }
    // Reached only with the day set, either from before or by the runs just made.
    return m_omanikuCache.DayItems(paev);
}

// Tries to keep the days as bounds into the month's list instead of a list each. Returns false and
// keeps nothing when the items do not come day after day; the caller then fills separate lists.
bool TObjektiKuuGraafik::paevadJooksudena(IBOList* kuu)
{
    // The items of day d are jooksud[d] .. jooksud[d + 1] - 1, by the day rules of GetGraafik(paev).
    std::vector<quint32> jooksud(size_t(m_paevi) + 2, 0);
    const TDateTime esimene = paevaAlgus(1);
    const int n = kuu->GetCount();
    bool enneKuud = true;
    qint64 eelmine = 0;
    for (int i = 0; i < n; ++i) {
        const TDateTime kuupaev = itemAt(kuu, i)->GetKuupaev();
        if (kuupaev >= esimene)
            enneKuud = false;
        const qint64 d = enneKuud ? 0 : std::llround(kuupaev - m_paev0);
        // A step back in days happens when an item dated the 5th starts before one dated the 4th.
        // That, a date past the month or a date that is not exactly a day's start cannot be told
        // by bounds alone.
        if (d < eelmine || d > m_paevi || (d == 0 ? !enneKuud : kuupaev != paevaAlgus(quint16(d))))
            return false;
        // Every day passed over since the last item starts here too, which leaves it empty. Items
        // of days 0, 2 and 2 give the bounds 0, 1, 1, 3: day 0 has item 0, day 1 none and day 2
        // the items 1 and 2.
        for (qint64 p = eelmine + 1; p <= d; ++p)
            jooksud[size_t(p)] = quint32(i);
        eelmine = d;
    }
    // The days after the last item are empty, and the entry after the last day closes that day's
    // run.
    for (qint64 p = eelmine + 1; p <= qint64(m_paevi) + 1; ++p)
        jooksud[size_t(p)] = quint32(n);
    m_omanikuCache.SetDayRuns(Ref<IBOList>(kuu), std::move(jooksud));
    return true;
}

TOKGCacheItm& TObjektiKuuGraafik::vahetuseCache(IBOVahetus* vahetus)
{
    // A shift's cache is made at the first question about it, with nothing set.
    return m_vahetusteCache.try_emplace(vahetus->GetID(), m_paevi).first->second;
}

Ref<IBOList> TObjektiKuuGraafik::GetGraafik(IBOVahetus* vahetus)
{
    TOKGCacheItm& cache = vahetuseCache(vahetus);
    const quint16 kuuSlot = m_paevi + 1;
    if (cache.DayIsSet(kuuSlot))
        return cache.GetDay(kuuSlot);
    // Chosen by the item's date alone: an item dated before the month that runs into it is not
    // here, though it is in GetGraafik() and in the shift's day 0.
    const QString filter = m_objFilter + QStringLiteral("(Vahetus=") + QString::number(vahetus->GetID())
                         + QStringLiteral(")AND")
                         + opfService().GetFilterBuilder()->InDateRange(QStringLiteral("Kuupaev"), QStringLiteral("Kuupaev"),
                                                                        paevaAlgus(1), paevaAlgus(m_paevi));
    const Ref<IBOList> list = piiratud(loeItemid(filter, QStringLiteral("Kuupaev"), false));
    cache.SetDay(kuuSlot, list);
    return list;
}

QString TObjektiKuuGraafik::GetVahetuseFilter(quint16 paev, IBOVahetus* vahetus)
{
    const QString algus = m_objFilter + QStringLiteral("(Vahetus=") + QString::number(vahetus->GetID()) + QStringLiteral(")AND");
    if (paev == 0) {
        // Items dated before the month that reach into its first day.
        const QString esimene = opfService().GetFilterBuilder()->DateToStr(paevaAlgus(1));
        return algus + QStringLiteral("(GrItmLop > ") + esimene + QStringLiteral(")AND(Kuupaev < ") + esimene + u')';
    }
    // The other days go by the date alone, so a night shift is found only under the day it is
    // dated.
    return algus + QStringLiteral("(Kuupaev=") + opfService().GetFilterBuilder()->DateToStr(paevaAlgus(paev)) + u')';
}

Ref<IBOList> TObjektiKuuGraafik::GetGraafik(IBOVahetus* vahetus, quint16 paev)
{
    TOKGCacheItm& cache = vahetuseCache(vahetus);
    if (cache.DayIsSet(paev))
        return cache.GetDay(paev);
    // One query object serves question after question as long as they find nothing, which spares
    // making one for every empty day of every shift.
    if (!m_varuList)
        m_varuList = makeRef<TExQueryBOList>(GetGrItmClassGUID(), m_dbTable, m_idField);
    m_varuList->Load(GetVahetuseFilter(paev, vahetus), QString(), true);
    Ref<IBOList> result;
    if (m_varuList->GetCount() > 0) {
        // Without a contract condition the result is this very list, so it is given away; loading
        // into it again would change the day kept in the cache.
        result = piiratud(asList(m_varuList));
        m_varuList.reset();
    }
    // A day without items is kept as null, so that it is not read again. Callers have to expect
    // null here, where GetGraafik(paev) gives an empty list.
    cache.SetDay(paev, result);
    return result;
}

Ref<IObjektiKuuGraafik> TObjektiKuuGraafik::jargmiseKuuGraafik()
{
    // Only a schedule owner can hand out its next month; for any other owner the result is null.
    auto* omanik = supports<IScheduleOwner>(m_grObject);
    if (!omanik)
        return {};
    return m_kuu == 12 ? omanik->GetKuuGraafik(m_aasta + 1, 1) : omanik->GetKuuGraafik(m_aasta, m_kuu + 1);
}

Ref<IBOList> TObjektiKuuGraafik::GetJargmiseKuuEsimesePaevaGraafik()
{
    // A flag of its own tells that the day was read, whatever the list holds.
    if (m_jargmiseEsimeneLoetud)
        return m_jargmiseEsimene;
    if (!supports<IScheduleOwner>(m_grObject))
        return {};
    // Out of the month's own window when it reads one, else that day alone under the owner's condition.
    if (!m_lepinguTingimus.isEmpty() && !KuuItemidLoetud())
        GetGraafik();
    if (const Ref<IBOList> aknast = jargmiseEsimeneAknast())
        return aknast;
    // The last resort, when no window can answer. The read goes by the date alone, and
    // seaJargmiseEsimene then applies the month and contract conditions to it just as it does to a
    // window.
    const QString paev = opfService().GetFilterBuilder()->DateToStr(paevaAlgus(m_paevi) + 1);
    seaJargmiseEsimene(loeItemid(m_objFilter + QStringLiteral("(Kuupaev=") + paev + u')', QString(), true));
    return m_jargmiseEsimene;
}

Ref<IBOList> TObjektiKuuGraafik::jargmiseEsimeneAknast()
{
    // Returns what is kept, perhaps null, unless there is a window to cut from. A window whose
    // first day has since changed is not used for it, though it may still serve jargmisseAknast.
    if (m_jargmiseEsimeneLoetud || !m_aken || !m_aknaEsimeneKehtib || !KuuItemidLoetud())
        return m_jargmiseEsimene;
    seaJargmiseEsimene(m_aken);
    return m_jargmiseEsimene;
}

void TObjektiKuuGraafik::seaJargmiseEsimene(IBOList* items)
{
    // The items of that day under the next month's own condition, as the next month would list them.
    const TDateTime jargmine = paevaAlgus(m_paevi) + 1;
    // The end of the next month: for November jargmine is 1 December, and its 31 days lead to 1
    // January. From December the length is that of January of the next year.
    const TDateTime ylejargmine = jargmine + daysInMonth(m_kuu == 12 ? m_aasta + 1 : m_aasta, m_kuu == 12 ? 1 : m_kuu + 1);
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    for (int i = 0; i < items->GetCount(); ++i)
        if (const Ref<IBOGraafikuItm> item = itemAt(items, i);
            item->GetKuupaev() == jargmine && kuuItem(item.get(), jargmine, ylejargmine) && lubatud(item.get()))
            list->Add(items->GetItem(i).get());
    m_jargmiseEsimene = alguseJarjekorras(asList(list));
    m_jargmiseEsimeneLoetud = true;
}

void TObjektiKuuGraafik::SeaJargmiseKuuAken(const std::vector<Ref<IBOBase>>& items)
{
    // A window comes too late once there is one already or either answer has been made from other
    // items.
    if (m_aken || m_jargmisse || m_jargmiseEsimeneLoetud)
        return;
    m_aknaEsimeneKehtib = true;
    // Months with nothing around their end share one empty window (only read here): a set hands one to
    // every month it read.
    static const Ref<IBOList> tyhi = asList(makeRef<TBaseBOList>(IBOGraafikuItm::iid(), false));
    if (items.empty()) {
        m_aken = tyhi;
        return;
    }
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    // The window has to hold the owner's items dated from a week before the next month to its
    // first day: both answers are cut from it, and an item left out here would simply be absent
    // from them.
    for (const Ref<IBOBase>& bo : items)
        list->Add(bo.get());
    m_aken = asList(list);
}

// The items dated before the next month that reach into it. They come from the window if there is
// one, else from day 0 of the owner's next month, narrowed by this month's contract condition;
// null when the owner has no next month to give.
Ref<IBOList> TObjektiKuuGraafik::GetJargmisesKuusLoppevadItemid()
{
    if (const Ref<IBOList> aknast = jargmisseAknast())
        return aknast;
    const Ref<IObjektiKuuGraafik> jargmine = jargmiseKuuGraafik();
    return jargmine ? piiratud(jargmine->GetGraafik(quint16(0))) : Ref<IBOList>();
}

Ref<IBOList> TObjektiKuuGraafik::jargmisseAknast()
{
    // The window is used only once the month itself has its items; until then the result is null
    // and the caller turns to the next month.
    if (m_jargmisse || !m_aken || !KuuItemidLoetud())
        return m_jargmisse;
    // The next month's day 0: its items dated before it, under its own month condition. The month's window of
    // dates holds the week before the next month, and the owner's condition is the same in every month.
    const TDateTime jargmine = paevaAlgus(1) + m_paevi;
    const TDateTime ylejargmine = jargmine + daysInMonth(m_kuu == 12 ? m_aasta + 1 : m_aasta, m_kuu == 12 ? 1 : m_kuu + 1);
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    for (int i = 0; i < m_aken->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(m_aken, i);
        // Seven days back is the reach of the month reads, so these items are all dated in the
        // last week of this month.
        if (item->GetKuupaev() < jargmine && item->GetKuupaev() >= jargmine - 7 && kuuItem(item.get(), jargmine, ylejargmine)
            && lubatud(item.get()))
            list->Add(m_aken->GetItem(i).get());
    }
    m_jargmisse = alguseJarjekorras(asList(list));
    // The first day has to be cut out before the window is dropped, or it would need a read of its
    // own later.
    jargmiseEsimeneAknast();
    m_aken.reset();
    return m_jargmisse;
}

// The items that touch a day: those of the day before that end after its midnight, all of its own,
// and those of the day after that start before it ends. A shift dated the 4th from 22:00 to 06:00
// is so found for the 4th and the 5th. The neighbours are added from last to first, so the result
// is not in start order.
Ref<IBOList> TObjektiKuuGraafik::GetPaevaGrItemid(quint16 paev)
{
    if (paev < 1 || paev > m_paevi)
        return {};
    const TDateTime algus = paevaAlgus(paev), lopp = algus + 1;
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    // For the first day the day before is day 0, the items dated before the month.
    if (const Ref<IBOList> eelmine = GetGraafik(quint16(paev - 1)))
        for (int i = eelmine->GetCount() - 1; i >= 0; --i)
            if (itemAt(eelmine, i)->GetGrItmLoppHetk() > algus)
                list->Add(eelmine->GetItem(i).get());
    if (const Ref<IBOList> oma = GetGraafik(paev))
        for (int i = 0; i < oma->GetCount(); ++i)
            list->Add(oma->GetItem(i).get());
    // Past the last day GetGraafik would give null, so the neighbour comes from the next month's
    // first day.
    const Ref<IBOList> jargmine = paev == m_paevi ? GetJargmiseKuuEsimesePaevaGraafik() : GetGraafik(quint16(paev + 1));
    if (jargmine)
        for (int i = jargmine->GetCount() - 1; i >= 0; --i)
            if (itemAt(jargmine, i)->GetGrItmAlgHetk() < lopp)
                list->Add(jargmine->GetItem(i).get());
    return asList(list);
}

// --- counts and minutes

template <class Fn>
qint32 TObjektiKuuGraafik::summa(IBOList* items, Fn&& minutid)
{
    qint32 kokku = 0;
    // A null list sums to 0, so callers may pass on a day that has none.
    for (int i = 0; items && i < items->GetCount(); ++i)
        kokku += minutid(supports<IBOGraafikuItm>(items->GetItem(i)).get());
    return kokku;
}

qint32 TObjektiKuuGraafik::GetKuuGrItemeid(IBOVahetus* vahetus, IBOBase* filter)
{
    const Ref<IBOList> items = GetGraafik(vahetus);
    if (!items || items->GetCount() == 0)
        return 0;
    kontrolliAmetVoiTeam(filter);
    // Counts the items that pass, each as 1. Membership of a team is asked for the item's own
    // date, not for one date of the month.
    return summa(items, [&](IBOGraafikuItm* item) { return labib(filter, item, item->GetKuupaev()) ? 1 : 0; });
}

qint32 TObjektiKuuGraafik::GetKuuTootunnid(IBOVahetus* vahetus, bool kuuPiires, IBOBase* filter)
{
    // Shifts whose type is not a workday have no working time here, and their items are not even
    // read.
    if (!onToopaevaLiik(vahetus))
        return 0;
    const Ref<IBOList> items = GetGraafik(vahetus);
    if (!items || items->GetCount() == 0)
        return 0;
    kontrolliAmetVoiTeam(filter);
    // With kuuPiires each item is asked only for its minutes inside the month: of a shift from
    // 22:00 on 30 April, those up to midnight. Otherwise both limits are empty.
    const TDateTime alates = kuuPiires ? paevaAlgus(1) : EmptyDate;
    const TDateTime kuni = kuuPiires ? paevaAlgus(1) + m_paevi : EmptyDate;
    return summa(items, [&](IBOGraafikuItm* item) -> qint32 {
        if (!labib(filter, item, item->GetKuupaev()))
            return 0;
        return item->TooaegVahemikusEx(m_grObject, 0.0, PaevaLopp, alates, kuni);
    });
}

qint32 TObjektiKuuGraafik::GetPaevaTootunnid(quint16 paev, bool puutuvad, IBOBase* filter)
{
    // Checked first, so that a filter of the wrong type throws on a day without items too.
    KontrolliPaevaFilter(filter, false);
    if (!puutuvad)
        return GetPaevaTootunnidEx(paev, false, false, filter);
    if (paev < 1 || paev > m_paevi)
        return 0;
    const TDateTime algus = paevaAlgus(paev), lopp = algus + 1;
    const Ref<IBOList> items = GetPaevaGrItemid(paev);
    // Every item that touches the day gives only its minutes between the day's two midnights, so a
    // night shift is split between its two days and not counted twice.
    return summa(items, [&](IBOGraafikuItm* item) -> qint32 {
        return filter ? aknaMinutid(item, filter, algus, algus, lopp) : item->GetTooajaMinuteid(algus, lopp);
    });
}

// One item's minutes in a window under a filter, which must not be null. For a unit or a project
// the item counts the time that belongs to it; for a job title or a team the contract passes or
// fails as a whole on the date paev.
qint32 TObjektiKuuGraafik::aknaMinutid(IBOGraafikuItm* item, IBOBase* filter, TDateTime paev, TDateTime alates, TDateTime kuni)
{
    switch (tyybiNumber(filter)) {
    case TyypAllyksus:
        return item->GetAllyksuseTooaeg(supports<IBOAllyksus>(filter), alates, kuni);
    case TyypProjekt:
        return item->GetProjektiTooaeg(supports<IBOProjekt>(filter), alates, kuni);
    default:
        return labib(filter, item, paev) ? item->TooaegVahemikusEx(m_grObject, 0.0, PaevaLopp, alates, kuni) : 0;
    }
}

qint32 TObjektiKuuGraafik::GetPaevaTootunnidEx(quint16 paev, bool paevaAlgusest, bool paevaLopuni, IBOBase* filter)
{
    KontrolliPaevaFilter(filter, true);
    const TDateTime algus = paevaAlgus(paev), lopp = algus + 1;
    // Without a limit on either side the items dated on the day count in full, the hours after
    // midnight included.
    if (!paevaAlgusest && !paevaLopuni) {
        return summa(GetGraafik(paev), [&](IBOGraafikuItm* item) -> qint32 {
            if (!filter)
                return item->TooajaMinuteid();
            switch (tyybiNumber(filter)) {
            case TyypAllyksus:
                return item->AllyksuseTooaeg(supports<IBOAllyksus>(filter));
            case TyypProjekt:
                return item->ProjektiTooaeg(supports<IBOProjekt>(filter));
            default:
                return labib(filter, item, algus) ? item->TooaegVahemikusEx(m_grObject, 0.0, PaevaLopp, EmptyDate, EmptyDate) : 0;
            }
        });
    }
    const TDateTime alates = paevaAlgusest ? algus : EmptyDate;
    const TDateTime kuni = paevaLopuni ? lopp : EmptyDate;
    // Only a sum cut at the day's start needs the neighbouring days, since a shift of the day
    // before may run past that start. A sum cut at the end alone stays with the day's own items.
    const Ref<IBOList> items = paevaAlgusest ? GetPaevaGrItemid(paev) : GetGraafik(paev);
    return summa(items, [&](IBOGraafikuItm* item) -> qint32 {
        return filter ? aknaMinutid(item, filter, algus, alates, kuni)
                      : item->TooaegVahemikusEx(nullptr, 0.0, PaevaLopp, alates, kuni);
    });
}

qint32 TObjektiKuuGraafik::GetVahetusePaevaTootunnid(IBOVahetus* vahetus, quint16 paev, bool ylePaeva, IBOBase* filter)
{
    kontrolliAmetVoiTeam(filter);
    if (!onToopaevaLiik(vahetus))
        return 0;
    const TDateTime algus = paevaAlgus(paev);
    auto minutid = [&](IBOGraafikuItm* item, TDateTime alates, TDateTime kuni) -> qint32 {
        // The filter is asked for the day being summed, even when the item is dated on an earlier
        // one.
        return labib(filter, item, algus) ? item->TooaegVahemikusEx(m_grObject, 0.0, PaevaLopp, alates, kuni) : 0;
    };
    // Only the items dated on the day, with their whole time.
    if (!ylePaeva)
        return summa(GetGraafik(vahetus, paev), [&](IBOGraafikuItm* item) { return minutid(item, EmptyDate, EmptyDate); });
    // 1441: a shift that ends exactly at midnight does not reach into the next day.
    const int tagasi = (vahetus->GetAlgMinut() + vahetus->GetKestus()) / 1441;
    qint32 kokku = 0;
    // Goes back as many days as the shift can reach. A start at minute 1320 and a length of 480
    // give 1800 / 1441 = 1 day; 960 and 480 give 1440 / 1441 = 0. It stops at day 0, which holds
    // all the items from before the month.
    for (int t = std::max(0, paev - tagasi); t <= paev; ++t)
        kokku += summa(GetGraafik(vahetus, static_cast<quint16>(t)),
                       [&](IBOGraafikuItm* item) { return minutid(item, algus, algus + 1); });
    return kokku;
}

qint32 TObjektiKuuGraafik::GetNadalapaevaTootunnid(quint16 nadalapaev, bool puutuvad)
{
    // Weekdays are 0 to 6; there is no number for public holidays.
    if (nadalapaev > 6)
        throw EBOError(QStringLiteral("Selle meetodiga ei saa arvutada pühade tunde!"));
    // dayOfWeek: 1 Sunday .. 7 Saturday; weekday 0 here is Monday.
    const int esimeseNadalapaev = (dayOfWeek(paevaAlgus(1)) + 5) % 7;
    // The first such weekday of the month. In a month that starts on a Wednesday (2), Monday (0)
    // is 1 + (0 - 2 + 7) % 7 = 6. The added 7 keeps the remainder from being negative.
    int paev = 1 + (nadalapaev - esimeseNadalapaev + 7) % 7;
    qint32 kokku = 0;
    for (; paev <= m_paevi; paev += 7)
        kokku += GetPaevaTootunnid(static_cast<quint16>(paev), puutuvad, nullptr);
    return kokku;
}

// --- shifts in use

Ref<IBOList> TObjektiKuuGraafik::GetVahetusedKasutusel()
{
    // The distinct shifts of the month's items, read from the database once and kept until
    // GraafikMuutus drops them.
    if (!m_vahetusedKasutusel) {
        const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(IBOVahetus::iid(), m_dbTable, QStringLiteral("Vahetus"));
        list->Load(m_objFilter + kuuFilter(), QString(), true);
        m_vahetusedKasutusel = asList(list);
    }
    return m_vahetusedKasutusel;
}

Ref<IBOList> TObjektiKuuGraafik::GetVahetusedKasutusel(quint16 paevi, const QList<TBOID>& liigid)
{
    const TDateTime viimane = paevaAlgus(m_paevi);
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    // Both ends are included: 7 days in April read from the 23rd to the 30th.
    QString filter = QStringLiteral("((Kuupaev >= ") + fb->DateToStr(viimane - paevi) + QStringLiteral(")AND(Kuupaev <= ")
                   + fb->DateToStr(viimane) + QStringLiteral("))");
    // An empty list of types sets no condition, so shifts of every type are listed.
    if (liigid.size() == 1) {
        filter += QStringLiteral("AND(VahLiik = ") + QString::number(liigid.first()) + u')';
    } else if (liigid.size() > 1) {
        QStringList ids;
        for (TBOID id : liigid)
            ids << QString::number(id);
        filter += QStringLiteral("AND(VahLiik IN (") + ids.join(u',') + QStringLiteral("))");
    }
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(IBOVahetus::iid(), m_dbTable, QStringLiteral("Vahetus"));
    // Read again at each call, since the answer depends on the arguments.
    list->Load(m_objFilter + filter, QStringLiteral("VahAlgKell, VahKestus"), true);
    return asList(list);
}

// --- changes

void TObjektiKuuGraafik::GraafikMuutus(quint16 paev)
{
    // The number tells what changed: 1 to m_paevi a day, m_paevi + 1 the whole month, m_paevi + 2
    // only the next month's first day.
    const quint16 kuuSlot = m_paevi + 1;
    if (paev >= kuuSlot) {
        m_jargmiseEsimene.reset();
        m_jargmiseEsimeneLoetud = false;
        // The window may outlive this call, but its copy of the next month's first day is now
        // stale; with the flag off that day is read from the database again.
        m_aknaEsimeneKehtib = false;
    }
    // Only the next month's first day: the sums of the last day (a subclass's) may hold its items.
    if (paev == kuuSlot + 1)
        return;
    if (paev == kuuSlot) {
        // A fresh cache has neither the month nor any day, so the next question reads the month
        // again.
        m_omanikuCache = TOKGCacheItm(m_paevi);
        m_vahetusteCache.clear();
        m_aken.reset();
        m_jargmisse.reset();
    } else {
        if (paev == 1) {
            // Items dated before the month reach into its first day.
            m_omanikuCache.ResetDay(0);
            for (auto& [id, cache] : m_vahetusteCache)
                cache.ResetDay(0);
        }
        m_omanikuCache.ResetDay(paev);
        // The month's list holds the changed day's items too, so it goes with the day. Other days
        // with lists of their own stay, while runs are dropped as a whole.
        m_omanikuCache.ResetDay(kuuSlot);
        // The window overlaps this month and was read before the change, and the items running
        // into the next month came from it.
        m_aken.reset();
        m_jargmisse.reset();
        for (auto& [id, cache] : m_vahetusteCache) {
            cache.ResetDay(paev);
            // The same for every shift, as a change may have moved an item from one shift to
            // another.
            cache.ResetDay(kuuSlot);
        }
    }
    // The change may have brought in a shift or removed the last item of one.
    m_vahetusedKasutusel.reset();
}
