/*
 * Works out a month's figures from schedule items: lists by shift kind, day counts, the activities
 * of a period, and working minutes split into day, evening and night. The minutes come in two
 * ways: each item is asked for its minutes within a clock range, or shifts and activities are
 * written into a minute bitmap that CountPOOMinutes then splits. The working time method of the
 * contract decides through KuulubKuusse or kuuMinutid how a shift that crosses a month limit
 * counts. The unfiltered month sum and four of the day counts are kept until SetEmpty, which
 * GraafikMuutus calls when a day changes.
 */
#include "schedule/CachedCalcKuuGraafik.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOTeam.h"
#include "domain/BOTooHMeetod.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/AppError.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/NormpaevKoormusega.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr TBOID VahetusPuhkusPyhal = 15;  // the leave shift that is no leave day
constexpr int Minuteid = 1440;
constexpr int KuuAlguseIndeks = 2 * Minuteid;  // the bitmap starts two days before the month

// Gives 0 for an item without a shift or a shift without a kind, so callers can compare the result
// without null checks of their own.
TBOID liigiID(IBOGraafikuItm* item)
{
    const Ref<IBOVahetus> v = item->GetVahetus();
    const Ref<IBOVahetuseLiik> liik = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

Ref<IBOTooHMeetod> meetodOf(IBOGraafikuItm* item)
{
    const Ref<IBOTooleping> leping = item->GetTooleping();
    return leping ? leping->GetTooHMeetod() : Ref<IBOTooHMeetod>();
}

// Position of a moment in the minute bitmap. A TDateTime counts in days, so the difference is
// scaled to minutes and rounded, as a fraction of a day is rarely exact in binary. 06:00 on the
// first of the month gives 360 + 2880 = 3240.
int minutIndeks(TDateTime hetk, TDateTime kuuAlgus)
{
    return int(std::lround((hetk - kuuAlgus) * Minuteid)) + KuuAlguseIndeks;
}

}  // namespace

// Does not return: callers rely on the throw to end a switch or check over the kinds. A value
// beyond the list of names is shown as its number.
void KuuluvusPolePakutud(TVahetuseTooajaKuuluvus v)
{
    const QStringList& nimed = VahetuseTooajaKuuluvusNimed();
    throw EBOError(QStringLiteral("Not implemented: ") + (v < nimed.size() ? nimed.at(v) : QString::number(v)));
}

// The month is half-open, from kuuAlgus up to but without jargmine. A shift from 31 January 22:00
// to 1 February 06:00 belongs to both months under vtkTapneKuu, to January under vtkAlgKuu and to
// February under vtkLoppKuu.
bool KuulubKuusse(TVahetuseTooajaKuuluvus kuuluvus, TDateTime kuupaev, TDateTime alg, TDateTime lopp, TDateTime kuuAlgus,
                  TDateTime jargmine)
{
    switch (kuuluvus) {
    case vtkTapneKuu: return alg < jargmine && lopp > kuuAlgus;
    case vtkAlgKuu: return kuupaev >= kuuAlgus && kuupaev < jargmine;
    // An end exactly at midnight closes the day before, so a shift ending at jargmine is still
    // this month's, and one ending at kuuAlgus is not.
    case vtkLoppKuu: return lopp > kuuAlgus && lopp <= jargmine;
    default: KuuluvusPolePakutud(kuuluvus);
    }
}

// Under vtkTapneKuu every item passes here without a look at its dates; the caller has to cut the
// minutes to the month itself, as GetPaOhOoTootunnid does.
bool KuulubKuusse(IBOGraafikuItm* item, TVahetuseTooajaKuuluvus kuuluvus, TDateTime kuuAlgus, TDateTime jargmine)
{
    if (kuuluvus == vtkTapneKuu)
        return true;
    const TDateTime kuupaev = item->GetKuupaev();
    // The end is asked only when it decides: the item's moments walk its activities.
    const TDateTime lopp = kuuluvus == vtkLoppKuu ? item->GetGrItmLoppHetk() : kuupaev;
    // The date stands in for the start as well, because the start is read only under vtkTapneKuu,
    // which has returned above.
    return KuulubKuusse(kuuluvus, kuupaev, kuupaev, lopp, kuuAlgus, jargmine);
}

// --- TGIFilterTooHBM

TGIFilterTooHBM::TGIFilterTooHBM(const std::vector<Ref<IBOBase>>& filtrid)
{
    for (const Ref<IBOBase>& bo : filtrid) {
        if (!bo)
            continue;
        // The last byte of the type's GUID tells the filter types apart; a type not listed is
        // refused at once instead of being ignored, which would widen the result. A new filter
        // type needs its byte here and a case in the Matches methods.
        switch (bo->GetBOGUID().data4[7]) {
        case 3: case 4: case 13: case 20: case 21: case 25: case 26: case 29:
            // One slot for each filter type: of two filters of the same type the later one
            // replaces the earlier.
            m_slots[GetFilterBOType(bo)] = bo;
            break;
        default:
            throw EBOError(QStringLiteral("Tundmatu filter! ") + bo->BOName());
        }
    }
}

// All filters set must hold; an empty slot asks nothing. Here only the contract's own values
// count, and an item without a contract fails the filters that need one.
bool TGIFilterTooHBM::Matches(IBOGraafikuItm* item)
{
    // Activity kinds, pay types and analytics codes belong to activities only.
    if (m_slots[4] || m_slots[5] || m_slots[6])
        return false;
    const Ref<IBOTooleping> c = item->GetTooleping();
    if (m_slots[1] && (!c || idOf(c->GetAllyksys()) != m_slots[1]->GetID()))
        return false;
    if (m_slots[2] && (!c || idOf(c->GetOsakond()) != m_slots[2]->GetID()))
        return false;
    if (m_slots[3] && (!c || idOf(c->GetProjekt()) != m_slots[3]->GetID()))
        return false;
    if (m_slots[7] && idOf(c) != m_slots[7]->GetID())
        return false;
    // Membership is asked for the item's date, so the same contract can pass on one day and fail
    // on another.
    if (m_slots[8] && (!c || !supports<IBOTeam>(m_slots[8].get())->IsMember(c, item->GetKuupaev())))
        return false;
    return true;
}

// Same rule as for items, all filters set must hold, but the activity's own unit, department or
// project goes before the contract's. An activity with project 5 under a contract with project 3
// passes a filter for 5 and fails one for 3.
bool TGIFilterTooHBM::Matches(IBOTegevus* tegevus)
{
    const Ref<IBOGraafikuItm> item = tegevus->GetGraafik();
    const Ref<IBOTooleping> c = item ? item->GetTooleping() : Ref<IBOTooleping>();
    // The activity's own value decides; without one the contract's.
    auto sama = [](IBOBase* oma, IBOBase* lepingu, IBOBase* filter) {
        return idOf(oma ? oma : lepingu) == filter->GetID();
    };
    for (int slot = 1; slot < 10; ++slot) {
        IBOBase* f = m_slots[slot].get();
        if (!f)
            continue;
        bool ok = false;
        switch (slot) {
        case 1: ok = sama(tegevus->GetAllyksus(), c ? c->GetAllyksys() : nullptr, f); break;
        case 2: ok = sama(tegevus->GetOsakond(), c ? c->GetOsakond() : nullptr, f); break;
        case 3: ok = sama(tegevus->GetProjekt(), c ? c->GetProjekt() : nullptr, f); break;
        case 4: ok = idOf(tegevus->GetTasuliik()) == f->GetID(); break;
        case 5: ok = idOf(tegevus->GetTooliik()) == f->GetID(); break;
        case 6: ok = tegevus->GetAnalyytika()->OnNimekirjas(supports<IBOAnalyytikakood>(f)); break;
        case 7: ok = idOf(c) == f->GetID(); break;
        // c can be set only when item is, so the test of c also covers the use of item.
        case 8: ok = c && supports<IBOTeam>(f)->IsMember(c, item->GetKuupaev()); break;
        default: throw EBOError(QStringLiteral("Tundmatu filter! ") + f->BOName());
        }
        if (!ok)
            return false;
    }
    return true;
}

// --- the minute walk

void CountPOOMinutes(const MinuteMap& bits, int from, int to, int m, qint32& paeva, qint32& ohtu, qint32& oo,
                     int paevAlgus, int ohtuAlgus, int oineAlgus)
{
    // The results are overwritten, not added to, so a caller with two bitmaps needs separate
    // variables for the second and has to sum them.
    paeva = ohtu = oo = 0;
    int i = from;
    // Goes from one clock limit to the next instead of minute by minute. m is the minute of the
    // day at position i and has to start within 0 to 1439. With limits 360, 1080 and 1320 a full
    // day from midnight takes four steps: night to 360, day to 1080, evening to 1320, night to
    // 1440.
    while (i < to) {
        int piir;
        qint32* kuhu;
        if (m < paevAlgus) {
            piir = paevAlgus;
            kuhu = &oo;
        } else if (m < ohtuAlgus) {
            piir = ohtuAlgus;
            kuhu = &paeva;
        } else if (m < oineAlgus) {
            piir = oineAlgus;
            kuhu = &ohtu;
        } else {
            piir = Minuteid;
            kuhu = &oo;
        }
        // The step ends at the clock limit or at the end of the range, whichever comes first, so a
        // range that stops within a band counts only its part.
        const int lopp = std::min(i + piir - m, to);
        *kuhu += bits.count(i, lopp);
        m += lopp - i;
        i = lopp;
        // Past midnight the clock starts again while i runs on, which lets one call cover the
        // whole month.
        if (m >= Minuteid)
            m -= Minuteid;
    }
}

// --- items by shift kind and the day counts

Ref<IBOList> TCachedCalcObjektiKuuGraafik::GetVahLiigiGraafik(const QList<TBOID>& liigid, TDateTime alates, TDateTime kuni)
{
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    // No kinds means an empty list, not all items.
    if (liigid.isEmpty())
        return asList(list);
    const Ref<IBOList> kuu = GetGraafik();
    for (int i = 0; i < kuu->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
        const TDateTime kuupaev = item->GetKuupaev();
        // Both limits are included. The date check is needed even for the whole month, as the
        // month's items can include shifts that began before it.
        if (kuupaev >= alates && kuupaev <= kuni && liigid.contains(liigiID(item)))
            list->Add(item.get());
    }
    return asList(list);
}

Ref<IBOList> TCachedCalcObjektiKuuGraafik::GetHaigusteGraafik()
{
    return GetVahLiigiGraafik({vhlHaigus}, kuuAlgus(), kuuLopp());
}

Ref<IBOList> TCachedCalcObjektiKuuGraafik::GetLahetuseGraafik()
{
    return GetVahLiigiGraafik({vhlLahetus}, kuuAlgus(), kuuLopp());
}

Ref<IBOList> TCachedCalcObjektiKuuGraafik::GetTooluusiGraafik()
{
    return GetVahLiigiGraafik({vhlTooluus}, kuuAlgus(), kuuLopp());
}

Ref<IBOList> TCachedCalcObjektiKuuGraafik::GetPuhkusteGraafik()
{
    return GetVahLiigiGraafik({vhlPuhkus}, kuuAlgus(), kuuLopp());
}

// The cache field comes by reference and is filled on first use. Below zero means not yet counted,
// so a month with a count of 0 is not counted again.
qint32 TCachedCalcObjektiKuuGraafik::liigiPaevi(qint32& cache, TBOID liik)
{
    if (cache < 0)
        cache = GetVahLiigiGraafik({liik}, kuuAlgus(), kuuLopp())->GetCount();
    return cache;
}

qint32 TCachedCalcObjektiKuuGraafik::GetPaeviHaige()
{
    return liigiPaevi(m_paeviHaige, vhlHaigus);
}

qint32 TCachedCalcObjektiKuuGraafik::GetPaeviLahetuses()
{
    return liigiPaevi(m_paeviLahetuses, vhlLahetus);
}

qint32 TCachedCalcObjektiKuuGraafik::GetPaeviVabastatud()
{
    // Not cached, unlike the other day counts: the month's items are gone through at each call.
    return GetVahLiigiGraafik({vhlVabastus}, kuuAlgus(), kuuLopp())->GetCount();
}

qint32 TCachedCalcObjektiKuuGraafik::GetPaeviPuhkusel()
{
    if (m_paeviPuhkusel >= 0)
        return m_paeviPuhkusel;
    const Ref<IBOList> puhkused = GetPuhkusteGraafik();
    qint32 n = puhkused->GetCount();
    for (int i = 0; i < puhkused->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(puhkused, i);
        if (idOf(item->GetVahetus()) == VahetusPuhkusPyhal)
            --n;
        // A leave item on a public holiday is not counted: 14 ordinary leave items with one of
        // them on a holiday give 13.
        if (workTimeCalendar().OnRiigipyha(item->GetKuupaev()))
            --n;
    }
    m_paeviPuhkusel = n;
    return n;
}

qint32 TCachedCalcObjektiKuuGraafik::GetPaeviTool()
{
    if (m_paeviTool >= 0)
        return m_paeviTool;
    // The count has two forms, in memory when the month's items were given and in SQL otherwise.
    // Both must keep the same rule, so a change to the kinds or the dates belongs in both.
    if (KuuItemidAntud()) {
        // The statement's count over the month's items: the dates of working shifts, and of activity days
        // that have activities.
        std::set<TDateTime> paevad;
        const Ref<IBOList> kuu = GetGraafik();
        for (int i = 0; i < kuu->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
            const Ref<IBOVahetus> v = item->GetVahetus();
            const Ref<IBOVahetuseLiik> vl = v ? v->GetLiik() : Ref<IBOVahetuseLiik>();
            const TBOID liik = vl ? vl->GetID() : 0;
            if (item->GetKuupaev() < kuuAlgus() || item->GetKuupaev() > kuuLopp())
                continue;
            // The set keeps each date once, as COUNT(DISTINCT) does in the statement: two working
            // shifts on one date make one day.
            if (liik == 1 || liik == 7 || (liik == 8 && TegevusteArv(item.get()) > 0))
                paevad.insert(item->GetKuupaev());
        }
        m_paeviTool = qint32(paevad.size());
        return m_paeviTool;
    }
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    // m_objFilter goes directly before the date condition with nothing between, so when not empty
    // it has to bring its own closing AND.
    q->SetCommand(QStringLiteral("SELECT COUNT(DISTINCT Kuupaev) FROM ") + m_dbTable + QStringLiteral(" WHERE") + m_objFilter
                  + QStringLiteral("(Kuupaev>=") + fb->DateToStr(kuuAlgus()) + QStringLiteral(")AND(Kuupaev<=")
                  + fb->DateToStr(kuuLopp()) + QStringLiteral(")")
                  + QStringLiteral("AND((VahLiik IN(1,7))OR((VahLiik=8)AND(Tegevus IS NOT NULL)))"));
    q->Execute();
    const QVariant v = q->GetValue();
    m_paeviTool = v.isNull() ? 0 : v.toInt();
    return m_paeviTool;
}

// --- activities of a period

Ref<IBOList> TCachedCalcObjektiKuuGraafik::GetTegevusteGraafik(int tooTunnid, int normTunnid, TDateTime alates, TDateTime kuni)
{
    // Only a period wholly inside the month can be answered from its items; one that reaches a day
    // beyond goes to the database. In both forms a condition of 1 wants the kind's flag off, 2
    // wants it on, and another value sets no condition.
    if (KuuItemidAntud() && alates >= kuuAlgus() && kuni <= kuuLopp()) {
        // The month's items hold every item dated in it, with their activities.
        auto labib = [](int tingimus, bool lipp) { return (tingimus != 1 && tingimus != 2) || lipp == (tingimus == 2); };
        const Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTegevus::iid(), false);
        const Ref<IBOList> kuu = GetGraafik();
        for (int i = 0; i < kuu->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
            if (item->GetKuupaev() < alates || item->GetKuupaev() > kuni)
                continue;
            const Ref<IBOList> tood = LoetavadTegevused(item.get());
            for (int t = 0; tood && t < tood->GetCount(); ++t) {
                const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(t));
                const Ref<IBOTooLiik> liik = too ? too->GetTooliik() : Ref<IBOTooLiik>();
                // An activity without a kind has no flags to test and is left out, even when
                // neither condition is set.
                if (liik && labib(tooTunnid, liik->GetVahendabTootunde()) && labib(normTunnid, liik->GetVahendabNormtunde()))
                    list->Add(too.get());
            }
        }
        return asList(list);
    }
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    QString filter = m_objFilter + QStringLiteral("((Kuupaev>=") + fb->DateToStr(alates) + QStringLiteral(")AND(Kuupaev<=")
                   + fb->DateToStr(kuni) + QStringLiteral("))");
    // Adds a clause only for 1 or 2: tooTunnid 2 with normTunnid 0 gives one on NegTh being true
    // and none on NegNh.
    for (const auto& [tingimus, veerg] : {std::pair{tooTunnid, QStringLiteral("NegTh")}, std::pair{normTunnid, QStringLiteral("NegNh")}})
        if (tingimus == 1 || tingimus == 2)
            filter += QStringLiteral("AND") + fb->BoolExp(veerg, tingimus == 2);
    const Ref<TExQueryBOList> list =
        makeRef<TExQueryBOList>(IBOTegevus::iid(), QStringLiteral("VIEW_Graafiku_Tegevused"), QStringLiteral("Tegevus"));
    list->SetLazyLoad(false);
    list->Load(filter, QStringLiteral("Kuupaev"), false);
    return asList(list);
}

// --- day, evening and night minutes

Ref<IPOOSummadByFilter> TCachedCalcObjektiKuuGraafik::GetPaOhOoTootunnid(IBOList* items, IBOBase* filter)
{
    // Sums item by item, each by the clock limits of its own contract's method, so contracts with
    // different methods can stand in one list. A null list gives zeros.
    qint32 paeva = 0, ohtu = 0, oo = 0;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(items, i);
        const Ref<IBOTooHMeetod> m = meetodOf(item);
        if (!m)
            continue;
        // Three counts over the same item: its moments once for all.
        const TBOGraafikuItm::HetkedKinni hetked(item.get());
        const TVahetuseTooajaKuuluvus kuuluvus = m->GetTooajaKuuluvus();
        if (!kuulubKuusse(item.get(), kuuluvus))
            continue;
        // Under the exact month the item's minutes are cut to the month.
        const bool tapne = kuuluvus == vtkTapneKuu;
        // kuuLopp is the date of the last day, so one day is added to reach the midnight that ends
        // it. Under the other rules the item belongs to the month as a whole and EmptyDate is
        // passed for both limits.
        const TDateTime alates = tapne ? kuuAlgus() : EmptyDate, kuni = tapne ? kuuLopp() + 1 : EmptyDate;
        auto minutid = [&](TDateTime algKell, TDateTime lopKell) -> qint32 {
            return filter ? item->TooaegVahemikusEx(filter, algKell, lopKell, alates, kuni)
                          : item->TooaegVahemikus(algKell, lopKell, alates, kuni);
        };
        paeva += minutid(m->GetPaevAlgKell(), m->GetPaevLopKell());
        if (m->GetOhtuKestus() > 0) {
            // Each contract's own method says whether its evening counts as day, whatever the other items'.
            const qint32 o = minutid(m->GetOhtuAlgKell(), m->GetOhtuLopKell());
            (m->FixTLS2009juuli(kuuLopp()) ? paeva : ohtu) += o;
        }
        oo += minutid(m->GetOineAlgKell(), m->GetOineLopKell());
    }
    return Ref<IPOOSummadByFilter>(makeRef<TPOOSummadByFilter>(paeva, ohtu, oo, filter).get());
}

Ref<IPOOSummad> TCachedCalcObjektiKuuGraafik::GetTootunnid()
{
    // Only the sum without a filter is kept; the overloads with filters compute theirs at each
    // call. SetEmpty drops it.
    if (!m_kuuSummad)
        m_kuuSummad = GetPaOhOoTootunnid(GetGraafik(), nullptr);
    return m_kuuSummad;
}

Ref<IPOOSummad> TCachedCalcObjektiKuuGraafik::GetTootunnid(IBOBase* filter)
{
    return GetPaOhOoTootunnid(GetGraafik(), filter);
}

Ref<IPOOSummad> TCachedCalcObjektiKuuGraafik::GetTootunnid(const std::vector<Ref<IBOBase>>& filtrid)
{
    TGIFilterTooHBM filter(filtrid);
    const Ref<IBOList> kuu = GetGraafik();
    if (kuu->GetCount() == 0)
        return makeRef<TPOOSummad>(0, 0, 0);
    // One method serves every item: that of the first item's contract.
    const Ref<IBOTooHMeetod> m = meetodOf(itemAt(kuu, 0));
    if (!m)
        return makeRef<TPOOSummad>(0, 0, 0);
    // A shift's minutes are set when the item passes the filters, then its activities write over
    // them. An activity that reduces working time, is of kind tlkMitteToo or fails the filters
    // clears its minutes, so an 8-hour shift with such an activity of 30 minutes inside it counts
    // 450.
    const TKuuMinutid k = kuuMinutid(
        m.get(), kuu.get(), [&](IBOGraafikuItm* item) { return filter.Matches(item); },
        [&](IBOTegevus* t) {
            const Ref<IBOTooLiik> liik = t->GetTooliik();
            const bool vahendab = liik && (liik->GetVahendabTootunde() || liik->GetID() == tlkMitteToo);
            return !vahendab && filter.Matches(t);
        });
    qint32 paeva = 0, ohtu = 0, oo = 0;
    // The clock starts at 0 because k.from is a midnight in either case: 0 or two whole days.
    CountPOOMinutes(k.tood, k.from, k.to, 0, paeva, ohtu, oo, m->GetPaevAlgus(), m->GetOhtuAlgus(), m->GetOineAlgus());
    // The second bitmap is counted apart, so a minute set in both counts twice. In a single bitmap
    // the overlap would be lost.
    if (!k.kordus.empty()) {
        qint32 p2 = 0, o2 = 0, n2 = 0;
        CountPOOMinutes(k.kordus, k.from, k.to, 0, p2, o2, n2, m->GetPaevAlgus(), m->GetOhtuAlgus(), m->GetOineAlgus());
        paeva += p2;
        ohtu += o2;
        oo += n2;
    }
    if (m->FixTLS2009juuli(kuuLopp()))
        return makeRef<TPOOSummad>(paeva + ohtu, 0, oo);
    return makeRef<TPOOSummad>(paeva, ohtu, oo);
}

TCachedCalcObjektiKuuGraafik::TKuuMinutid TCachedCalcObjektiKuuGraafik::kuuMinutid(
    IBOTooHMeetod* m, IBOList* kuu, const std::function<bool(IBOGraafikuItm*)>& vahetusLoeb,
    const std::function<bool(IBOTegevus*)>& tegevusLoeb)
{
    const TVahetuseTooajaKuuluvus kuuluvus = m->GetTooajaKuuluvus();
    if (kuuluvus != vtkTapneKuu && kuuluvus != vtkAlgKuu && kuuluvus != vtkLoppKuu)
        KuuluvusPolePakutud(kuuluvus);
    // Two spare days on each side of the month hold shifts that cross its limits. A month of 30
    // days takes 34 * 1440 = 48960 minutes, with the month itself from 2880 up to 46080.
    const qint64 suurus = qint64(m_paevi + 4) * Minuteid;
    TKuuMinutid k;
    k.tood.assign(suurus);
    k.from = KuuAlguseIndeks;
    k.to = (m_paevi + 2) * Minuteid;
    const TDateTime algus = kuuAlgus();
    auto tegevused = [&](IBOGraafikuItm* item, MinuteMap& bits, qint64 baas) {
        const Ref<ITegevusteList> tood = LoetavadTegevused(item);
        for (int t = 0; tood && t < tood->GetCount(); ++t) {
            const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(t));
            bits.write(baas + too->GetAlgIntervall(), too->GetKestus(), tegevusLoeb(too.get()));
        }
    };
    for (int i = 0; kuu && i < kuu->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
        const Ref<IBOVahetus> vahetus = item->GetVahetus();
        if (!vahetus)
            continue;
        const TDateTime kuupaev = item->GetKuupaev();
        // Under the month of the start, shifts that began before the month are the month before's.
        if (kuuluvus == vtkAlgKuu && kuupaev < algus)
            continue;
        // Start of the item's day in the bitmap: the third of the month gives 2 * 1440 + 2880 =
        // 5760.
        const qint64 paevaBaas = qint64(std::lround(kuupaev - algus)) * Minuteid + KuuAlguseIndeks;
        const TBOID liik = liigiID(item);
        // For this kind the activities are placed from midnight, not from the shift's start, and
        // go to the second bitmap. The shift itself writes no minutes.
        if (liik == vhlKordPaevas) {
            if (item->TooajaMinuteid() == 0)
                continue;
            // Created on the first such item; an empty one tells the caller that there is nothing
            // more to add.
            if (k.kordus.empty())
                k.kordus.assign(suurus);
            tegevused(item, k.kordus, paevaBaas);
            continue;
        }
        // A day of kind vhlLahetus without activities counts as work from the method's start of
        // day for the length LahetusePaevaMinutid gives. Once it has activities, they alone decide
        // its minutes.
        const bool lahetus = liik == vhlLahetus && TegevusteArv(item.get()) == 0;
        qint64 alg = vahetus->GetAlgMinut(), pikkus = vahetus->GetKestus();
        if (lahetus) {
            alg = m->GetPaevAlgus();
            pikkus = LahetusePaevaMinutid(item->GetTooleping().get(), kuupaev);
        }
        const qint64 baas = paevaBaas + alg;
        // Other shift kinds set no minutes of their own, but their activities are still written
        // below.
        if ((liik == vhlToopaev || liik == vhlToovahetus || lahetus) && vahetusLoeb(item.get()))
            k.tood.write(baas, pikkus, true);
        // Has to come after the shift's own minutes: written first, an activity that clears its
        // minutes would be covered again by the shift.
        tegevused(item, k.tood, baas);
    }
    if (kuuluvus == vtkTapneKuu)
        return k;
    // The shifts that end in the next month: under the month of the start the month runs to the latest of
    // their ends, under the month of the end only to the earliest of their starts, and takes in what began
    // before it.
    const Ref<IBOList> jargmisse = GetJargmisesKuusLoppevadItemid();
    // Stands before the return for an empty list, since shifts begun in the month before count
    // even when none runs into the next month.
    if (kuuluvus == vtkLoppKuu)
        k.from = 0;
    if (!jargmisse || jargmisse->GetCount() == 0)
        return k;
    TDateTime piir = kuuluvus == vtkAlgKuu ? itemAt(jargmisse, 0)->GetGrItmLoppHetk() : itemAt(jargmisse, 0)->GetGrItmAlgHetk();
    for (int i = 1; i < jargmisse->GetCount(); ++i)
        piir = kuuluvus == vtkAlgKuu ? std::max(piir, itemAt(jargmisse, i)->GetGrItmLoppHetk())
                                     : std::min(piir, itemAt(jargmisse, i)->GetGrItmAlgHetk());
    // In a month of 30 days a latest end at 06:00 on the next first gives 30 * 1440 + 360 + 2880 =
    // 46440, six hours past the month. Under vtkLoppKuu an earliest start at 22:00 on the 30th
    // gives 45960, two hours before its end.
    k.to = minutIndeks(piir, algus);
    return k;
}

Ref<IPOOSummad> TCachedCalcObjektiKuuGraafik::GetPaevaPOOtunnid(quint16 paev)
{
    const Ref<IBOList> items = GetPaevaGrItemid(paev);
    if (!items || items->GetCount() == 0)
        return makeRef<TPOOSummad>(0, 0, 0);
    // The first item's method sets the clock limits for the whole day, also for items of other
    // contracts.
    const Ref<IBOTooHMeetod> m = meetodOf(itemAt(items, 0));
    if (!m)
        return makeRef<TPOOSummad>(0, 0, 0);
    const TDateTime algus = m_paev0 + paev;
    qint32 paeva = 0, ohtu = 0, oo = 0;
    for (int i = 0; i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(items, i);
        // Cut to the day from midnight to midnight, whichever rule the method has for the month:
        // of a shift from 22:00 to 06:00 starting this day only the two hours before midnight
        // count.
        paeva += item->TooaegVahemikus(m->GetPaevAlgKell(), m->GetPaevLopKell(), algus, algus + 1);
        if (m->GetOhtuKestus() > 0)
            ohtu += item->TooaegVahemikus(m->GetOhtuAlgKell(), m->GetOhtuLopKell(), algus, algus + 1);
        oo += item->TooaegVahemikus(m->GetOineAlgKell(), m->GetOineLopKell(), algus, algus + 1);
    }
    // Asked for the day itself, while the month sums ask for the month's last day.
    if (m->FixTLS2009juuli(algus))
        return makeRef<TPOOSummad>(paeva + ohtu, 0, oo);
    return makeRef<TPOOSummad>(paeva, ohtu, oo);
}

// --- changes

void TCachedCalcObjektiKuuGraafik::SetEmpty()
{
    m_pyhadeGraafikud.clear();
    m_kuuSummad.reset();
    // -1 marks the counts as not yet made; 0 would pass for a finished count.
    m_paeviTool = m_paeviHaige = m_paeviLahetuses = m_paeviPuhkusel = -1;
}

void TCachedCalcObjektiKuuGraafik::GraafikMuutus(quint16 paev)
{
    // The base class goes first, so that nothing cached here during its call outlives the change.
    TObjektiKuuGraafik::GraafikMuutus(paev);
    SetEmpty();
}
