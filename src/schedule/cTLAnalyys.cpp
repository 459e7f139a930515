/*
 * Sorts the activities of a month schedule into groups and totals the day, evening and night
 * minutes of each code combination. The constructor fixes the month and walks the schedule, and
 * each activity goes down from unit to pay type to code combination, while the combination-only
 * analytics starts at the last level. At every level the first group that accepts an activity
 * keeps it, and a new group is made when none does. Only the code-combination groups count
 * minutes; the levels above just route. Code trees are worked out on request from the groups
 * filled so far.
 */
#include "schedule/cTLAnalyys.h"

#include "domain/IScheduleOwner.h"
#include "opf/AppError.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/CachedCalcKuuGraafik.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Minuteid = 1440.0;

// To is the first moment after the month: the first day plus the number of days, so a 30-day month
// starting on day d gives [d, d + 30).
TAnalyysiKuu kuuOf(IObjektiKuuGraafik* kg)
{
    const TDateTime algus = encodeDate(kg->GetAasta(), kg->GetKuu(), 1);
    return {algus, algus + kg->GetPaevi()};
}

// Every activity of every item of the schedule, in list order.
template <class Fn>
void igaTegevus(IObjektiKuuGraafik* kg, Fn&& lisa)
{
    const Ref<IBOList> items = kg->GetGraafik();
    for (int i = 0; i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
        // The list may be nil for an item, so the loop below tests it before asking for its count.
        const Ref<IBOList> tood = LoetavadTegevused(item.get());
        for (int t = 0; tood && t < tood->GetCount(); ++t)
            if (const Ref<IBOTegevus> tegevus = tood->itemAs<IBOTegevus>(t))
                lisa(tegevus.get());
    }
}

// Offers the activity to each group in order; a new group is made for it when none takes it.
template <class G, class Make>
void pakuVoiLoo(std::vector<Ref<G>>& grupid, IBOTegevus* tegevus, const TAnalyysiKuu& kuu, Make&& looUus)
{
    for (const Ref<G>& g : grupid)
        if (g->AddIfMatches(tegevus, kuu))
            return;
    // The group's constructor only takes over the key (unit, pay type or codes) and counts
    // nothing, so the activity must be offered once more after the group is stored. The group
    // stays even when the activity brings no minutes to the month.
    const Ref<G> uus = looUus();
    grupid.push_back(uus);
    uus->AddIfMatches(tegevus, kuu);
}

// The activity's own unit, else the unit of its item's contract.
Ref<IBOAllyksus> tegevuseYksus(IBOTegevus* tegevus)
{
    // A missing item, contract or unit along the way ends in nil, which is a group key like the
    // others and not an error.
    if (Ref<IBOAllyksus> oma = tegevus->GetAllyksus())
        return oma;
    const Ref<IBOGraafikuItm> item = tegevus->GetGraafik();
    const Ref<IBOTooleping> leping = item ? item->GetTooleping() : Ref<IBOTooleping>();
    return leping ? leping->GetAllyksys() : Ref<IBOAllyksus>();
}

// A TDateTime counts days, so 08:30 is 0.354166... and times 1440 rounds to 510. Rounding rather
// than truncating keeps a value just under a whole minute from losing that minute.
qint64 minutiks(TDateTime t)
{
    return std::llround(t * Minuteid);
}

}  // namespace

// --- one code combination

TAnalGrAnalGr::TAnalGrAnalGr(IBOTegevus* tegevus)
{
    const Ref<ITegevuseAnalyytikad> koodid = tegevus->GetAnalyytika();
    for (int i = 0; koodid && i < koodid->GetCount(); ++i)
        m_koodid.push_back(koodid->GetKoodid(i));
}

Ref<IBOAnalyytikakood> TAnalGrAnalGr::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? m_koodid[static_cast<size_t>(index)] : Ref<IBOAnalyytikakood>();
}

// Compared by ID, so two separate objects of the same code count as one.
bool TAnalGrAnalGr::SisaldabKoodi(IBOAnalyytikakood* kood)
{
    for (const Ref<IBOAnalyytikakood>& k : m_koodid)
        if (idOf(k.get()) == idOf(kood))
            return true;
    return false;
}

bool TAnalGrAnalGr::AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu)
{
    const Ref<ITegevuseAnalyytikad> koodid = tegevus->GetAnalyytika();
    const int arv = koodid ? koodid->GetCount() : 0;
    // Equal counts plus every code of the group found on the activity make the two combinations
    // the same, in whatever order the codes are listed. An activity without an analytics list
    // counts as 0 codes and belongs to the group without codes.
    if (arv != GetCount())
        return false;
    // With a nil list the count check has let through only a group of 0 codes, so this loop does
    // not run and the nil is never used.
    for (const Ref<IBOAnalyytikakood>& k : m_koodid)
        if (!koodid->OnNimekirjas(k.get()))
            return false;
    lisaMinutid(tegevus, kuu);
    // True means that the activity belongs here, even if lisaMinutid added nothing; otherwise the
    // caller would make a second group for the same codes.
    return true;
}

// The item's net work minutes inside the activity's span, by the windows of the contract's method, when the
// method gives the item to the month.
void TAnalGrAnalGr::lisaMinutid(IBOTegevus* tegevus, const TAnalyysiKuu& kuu)
{
    const Ref<IBOGraafikuItm> item = tegevus->GetGraafik();
    const Ref<IBOTooleping> leping = item ? item->GetTooleping() : Ref<IBOTooleping>();
    const Ref<IBOTooHMeetod> meetod = leping ? leping->GetTooHMeetod() : Ref<IBOTooHMeetod>();
    if (!meetod)
        return;
    // The item decides the month, so that no activity of it counts in two months.
    const TVahetuseTooajaKuuluvus kuuluvus = meetod->GetTooajaKuuluvus();
    if (!KuulubKuusse(item.get(), kuuluvus, kuu.From, kuu.To))
        return;
    // Whole minutes, so that a span ending at midnight is not a fraction short of it.
    qint64 alg = minutiks(item->GetVahetuseAlgus()) + tegevus->GetAlgIntervall();
    // Start and length are minutes from the shift's start: a shift from 22:00 with an activity at
    // interval 120 lasting 60 gives 00:00 to 01:00 of the next day.
    qint64 lopp = alg + tegevus->GetKestus();
    // Only this method splits a shift at the month's edge; with the others a shift given to the
    // month counts whole, also past its end. On the last day the 00:00 to 01:00 activity above is
    // cut to start and end at the month's end, and the next check drops it.
    if (kuuluvus == vtkTapneKuu) {
        alg = std::max(alg, minutiks(kuu.From));
        lopp = std::min(lopp, minutiks(kuu.To));
    }
    if (alg >= lopp)
        return;
    // Back to days for TooaegVahemikus, which gets the same span for each window and adds only the
    // item's work time in it.
    const TDateTime s = alg / Minuteid;
    const TDateTime k = lopp / Minuteid;
    m_paeva += item->TooaegVahemikus(meetod->GetPaevAlgKell(), meetod->GetPaevLopKell(), s, k);
    if (meetod->GetOhtuKestus() != 0)
        m_ohtu += item->TooaegVahemikus(meetod->GetOhtuAlgKell(), meetod->GetOhtuLopKell(), s, k);
    m_oised += item->TooaegVahemikus(meetod->GetOineAlgKell(), meetod->GetOineLopKell(), s, k);
    if (meetod->FixTLS2009juuli(s)) {
        m_paeva += m_ohtu;
        m_ohtu = 0;
    }
}

// --- code trees

Ref<IKoodipuuItm> TKoodipuuItm::GetChild(int index)
{
    return index >= 0 && index < GetChildCount() ? m_lapsed[static_cast<size_t>(index)] : Ref<IKoodipuuItm>();
}

Ref<IKoodipuuItm> TKoodipuuItm::AddChild(IBOAnalyytikakood* kood)
{
    // Reusing the child of the same code lets combinations with a common beginning share one path,
    // so {A, B} and {A, C} become one A with two children.
    for (const Ref<IKoodipuuItm>& laps : m_lapsed)
        if (idOf(laps->GetKood().get()) == idOf(kood))
            return laps;
    const Ref<IKoodipuuItm> uus(makeRef<TKoodipuuItm>(kood).get());
    m_lapsed.push_back(uus);
    return uus;
}

void TKoodipuuItm::SetSummad(IPOOSummad* summad)
{
    // Each combination ends on a node of its own, so a second sum here means that two groups have
    // the same path.
    if (m_summad)
        throw EBOError(QStringLiteral("Ei saa kaks korda summat panna!"));
    m_summad = summad;
}

// --- one pay type

TAnalGrTasu::TAnalGrTasu(IBOTegevus* tegevus) : m_tasuliik(tegevus->GetTasuliik()) {}

Ref<IAnalGruppAnalyytikad> TAnalGrTasu::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? m_grupid[static_cast<size_t>(index)] : Ref<IAnalGruppAnalyytikad>();
}

bool TAnalGrTasu::AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu)
{
    const Ref<IBOTasuliik> tasuliik = tegevus->GetTasuliik();
    // Either both have no pay type or both have one with the same ID; the first test also keeps
    // the ID comparison from reading a nil.
    if (bool(tasuliik) != bool(m_tasuliik) || (tasuliik && tasuliik->GetID() != m_tasuliik->GetID()))
        return false;
    pakuVoiLoo(m_grupid, tegevus, kuu,
               [tegevus] { return Ref<IAnalGruppAnalyytikad>(makeRef<TAnalGrAnalGr>(tegevus).get()); });
    return true;
}

TSagedusTabel TAnalGrTasu::SagedusTabel()
{
    TSagedusTabel tabel;
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IAnalGruppAnalyytikad> g = m_grupid[static_cast<size_t>(i)];
        for (int k = 0; k < g->GetCount(); ++k) {
            const Ref<IBOAnalyytikakood> kood = g->GetItem(k);
            auto rida = std::find_if(tabel.begin(), tabel.end(),
                                     [&](const TKoodiSagedus& r) { return idOf(r.Kood.get()) == idOf(kood.get()); });
            if (rida == tabel.end()) {
                // A new row starts with a count of 1 and the index of the combination that brought
                // the code; the index refers to m_grupid and is used that way by GetKoodipuud.
                tabel.push_back({kood, 1, {i}, {}});
            } else {
                ++rida->Count;
                rida->Indexes.push_back(i);
            }
        }
    }
    // Neighbours swap only when the earlier has fewer: equal counts keep their first appearance.
    for (bool vahetati = true; vahetati;) {
        vahetati = false;
        for (size_t r = 1; r < tabel.size(); ++r)
            if (tabel[r - 1].Count < tabel[r].Count) {
                std::swap(tabel[r - 1], tabel[r]);
                vahetati = true;
            }
    }
    return tabel;
}

// Takes the codes from the most frequent down and places each combination once, along its codes in
// table order. With {A, B}, {A} and {B} both codes count 2: row A gives A with the child B, with
// sums on both, and lowers B to 1; row B then makes a second root for {B} alone. The group without
// codes is in no row and so in no tree.
TKoodiPuud TAnalGrTasu::GetKoodipuud()
{
    TSagedusTabel tabel = SagedusTabel();
    // placed[r] holds the combinations already placed on row r's code.
    std::vector<std::vector<bool>> paigutatud(tabel.size(), std::vector<bool>(m_grupid.size(), false));
    // Marks the combination as placed on the row and lowers the row's count, so a row whose
    // combinations all hang under earlier codes reaches 0 and gets no root.
    auto paiguta = [&](size_t r, int kombo) {
        paigutatud[r][static_cast<size_t>(kombo)] = true;
        --tabel[r].Count;
    };
    auto salvestab = [&](size_t r, int kombo) {
        const std::vector<int>& ix = tabel[r].Indexes;
        return std::find(ix.begin(), ix.end(), kombo) != ix.end();
    };

    TKoodiPuud juured;
    for (size_t r = 0; r < tabel.size(); ++r) {
        if (tabel[r].Count <= 0)
            continue;
        tabel[r].Node = makeRef<TKoodipuuItm>(tabel[r].Kood.get()).get();
        juured.push_back(tabel[r].Node);
        for (const int kombo : tabel[r].Indexes) {
            if (paigutatud[r][static_cast<size_t>(kombo)])
                continue;
            paiguta(r, kombo);
            Ref<IKoodipuuItm> solm = tabel[r].Node;
            // Starts after r because a combination not yet placed on row r has no code in an
            // earlier row; otherwise that row would have placed it here already.
            for (size_t q = r + 1; q < tabel.size(); ++q)
                if (tabel[q].Count > 0 && salvestab(q, kombo)) {
                    solm = solm->AddChild(tabel[q].Kood.get());
                    paiguta(q, kombo);
                }
            // The node gets the group itself as its sums, not a copy of the numbers.
            solm->SetSummad(m_grupid[static_cast<size_t>(kombo)].get());
        }
    }
    return juured;
}

// --- one unit

TAnalGrYksus::TAnalGrYksus(IBOTegevus* tegevus) : m_allyksus(tegevuseYksus(tegevus)) {}

Ref<IAnalGruppTasu> TAnalGrYksus::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? m_grupid[static_cast<size_t>(index)] : Ref<IAnalGruppTasu>();
}

bool TAnalGrYksus::AddIfMatches(IBOTegevus* tegevus, const TAnalyysiKuu& kuu)
{
    // The unit is worked out by the same rule as in the constructor, so an activity with its own
    // unit and one that inherits that unit from its contract meet in one group.
    if (idOf(tegevuseYksus(tegevus).get()) != idOf(m_allyksus.get()))
        return false;
    pakuVoiLoo(m_grupid, tegevus, kuu,
               [tegevus] { return Ref<IAnalGruppTasu>(makeRef<TAnalGrTasu>(tegevus).get()); });
    return true;
}

Ref<IAnalGruppTasu> TAnalGrYksus::GetGroup(IBOTasuliik* tasuliik)
{
    for (const Ref<IAnalGruppTasu>& g : m_grupid) {
        const Ref<IBOTasuliik> oma = g->GetTasuliik();
        // Nil finds only the group without a pay type, and a pay type never finds that group.
        if (tasuliik ? oma && oma->GetID() == tasuliik->GetID() : !oma)
            return g;
    }
    return {};
}

// --- the month

template <class I, class G, class GImpl>
TKuuAnalyytika<I, G, GImpl>::TKuuAnalyytika(IObjektiKuuGraafik* kuuGraafik) : m_kuu(kuuOf(kuuGraafik))
{
    // m_kuu is set in the initializer list before this call, because every activity added is
    // measured against it.
    AddGraafik(kuuGraafik);
}

template <class I, class G, class GImpl>
Ref<RefCounted> TKuuAnalyytika<I, G, GImpl>::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? Ref<RefCounted>(m_grupid[static_cast<size_t>(index)].get())
                                            : Ref<RefCounted>();
}

template <class I, class G, class GImpl>
void TKuuAnalyytika<I, G, GImpl>::Add(IBOTegevus* tegevus)
{
    pakuVoiLoo(m_grupid, tegevus, m_kuu, [tegevus] { return Ref<G>(makeRef<GImpl>(tegevus).get()); });
}

template <class I, class G, class GImpl>
void TKuuAnalyytika<I, G, GImpl>::AddGraafik(IObjektiKuuGraafik* kuuGraafik)
{
    // The month stays that of the first schedule; the added one is not asked for its own.
    igaTegevus(kuuGraafik, [this](IBOTegevus* t) { Add(t); });
}

// The template's bodies are in this file, so the two uses must be instantiated here for other
// files to link. A third analytics needs its own line.
template class TKuuAnalyytika<ITegevusteAnalyytikaYksustes, IAnalGruppYksus, TAnalGrYksus>;
template class TKuuAnalyytika<ITegevusteAnalyytikaSummad, IAnalGruppAnalyytikad, TAnalGrAnalGr>;

Ref<IAnalGruppYksus> TTegevusteAnalyytikaYksustes::GetGroup(IBOAllyksus* allyksus)
{
    for (const Ref<IAnalGruppYksus>& g : m_grupid)
        if (idOf(g->GetAllyksus().get()) == idOf(allyksus))
            return g;
    return {};
}

int TTegevusteAnalyytikaKomboSum::AnalyytikaGruppe()
{
    return static_cast<int>(std::count_if(m_grupid.begin(), m_grupid.end(),
                                          [](const Ref<IAnalGruppAnalyytikad>& g) { return g->GetCount() > 0; }));
}

Ref<IPOOSummad> TTegevusteAnalyytikaKomboSum::GetAnalyytikagaTundideSumma()
{
    qint32 paeva = 0, ohtu = 0, oised = 0;
    // The group without codes is left out, so the total can be less than the month's hours.
    for (const Ref<IAnalGruppAnalyytikad>& g : m_grupid)
        if (g->GetCount() > 0) {
            paeva += g->GetPaeva();
            ohtu += g->GetOhtu();
            oised += g->GetOised();
        }
    return Ref<IPOOSummad>(makeRef<TPOOSummad>(paeva, ohtu, oised).get());
}
