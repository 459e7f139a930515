// The public-holiday part of the cached month calculations: the items that touch a holiday and the
// minutes worked on holidays.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "schedule/CachedCalcKuuGraafik.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"

#include <cmath>
#include <set>

namespace {

constexpr TBOID RiigipyhaLiik = 1;

bool onPyha(TDateTime paev)
{
    const QDate d = toQDate(paev);
    return sysOptions().GetKuuCalcParameetrid(d.year(), d.month())->GetOnPyha(d.day(), RiigipyhaLiik);
}

}  // namespace

bool TCachedCalcObjektiKuuGraafik::puudutabPyha(IBOGraafikuItm* item)
{
    const TDateTime algus = std::floor(item->GetGrItmAlgHetk());
    for (TDateTime paev = std::floor(item->GetGrItmLoppHetk()); paev >= algus; paev -= 1)
        if (onPyha(paev))
            return true;
    return false;
}

Ref<IBOList> TCachedCalcObjektiKuuGraafik::GetPyhadeGraafik(IBOBase* filter)
{
    const QString voti = filter ? filter->GetBOGUID().toString() + u':' + QString::number(filter->GetID()) : QString();
    if (const auto it = m_pyhadeGraafikud.find(voti); it != m_pyhadeGraafikud.end())
        return it->second;
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(GetGrItmClassGUID(), false);
    auto lisa = [&](IBOGraafikuItm* item) { list->Add(item); };
    auto olemas = [&](IBOGraafikuItm* item) { return list->IndexOf(item) >= 0; };

    // Items from before the month that reach a holiday.
    if (const Ref<IBOList> enne = GetGraafik(quint16(0)))
        for (int i = 0; i < enne->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(enne, i);
            if (puudutabPyha(item) && item->IsAssociatedWith(filter))
                lisa(item);
        }
    // The month's items over each holiday; the list is in start order, so the walk ends past the holiday.
    const Ref<IBOList> kuu = GetGraafik();
    for (const TPyhaRec& pyha : sysOptions().GetKuuCalcParameetrid(m_aasta, m_kuu)->GetKuuPyhad(RiigipyhaLiik)) {
        const TDateTime h = m_paev0 + pyha.Paev;
        for (int i = 0; i < kuu->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
            if (!olemas(item) && item->Overlap(h, h + 1) && item->IsAssociatedWith(filter))
                lisa(item);
            else if (item->GetKuupaev() > h + 1)
                break;
        }
    }
    // Items that run into the next month's holidays.
    const TDateTime jargmine = kuuLopp() + 1;
    for (int i = kuu->GetCount() - 1; i >= 0; --i) {
        const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
        if (item->GetGrItmLoppHetk() <= jargmine)
            break;
        if (!olemas(item) && puudutabPyha(item) && item->IsAssociatedWith(filter))
            lisa(item);
    }
    const Ref<IBOList> result(static_cast<IEditableBOList*>(list.get()));
    m_pyhadeGraafikud.emplace(voti, result);
    return result;
}

Ref<IPOOSummad> TCachedCalcObjektiKuuGraafik::GetPyhadeTootunnid(const std::vector<Ref<IBOBase>>& filtrid)
{
    IBOBase* f = filtrid.empty() ? nullptr : filtrid.front().get();
    IBOBase* ulatus = filtrid.size() > 1 ? filtrid[1].get() : nullptr;
    qint32 paeva = 0, ohtu = 0, oo = 0;
    // Adds the item's minutes in the window; merged puts the evening into the day where the method says so.
    auto lisa = [&](IBOGraafikuItm* item, IBOTooHMeetod* m, TDateTime alates, TDateTime kuni, bool liidetud) {
        if (ulatus && !item->IsAssociatedWith(ulatus))
            return;
        paeva += item->TooaegVahemikusEx(f, m->GetPaevAlgKell(), m->GetPaevLopKell(), alates, kuni);
        if (m->GetOhtuKestus() > 0) {
            const qint32 o = item->TooaegVahemikusEx(f, m->GetOhtuAlgKell(), m->GetOhtuLopKell(), alates, kuni);
            (liidetud && m->FixTLS2009juuli(kuuLopp()) ? paeva : ohtu) += o;
        }
        oo += item->TooaegVahemikusEx(f, m->GetOineAlgKell(), m->GetOineLopKell(), alates, kuni);
    };
    // Not exact, an item that touches a holiday counts all its minutes that belong to this month (all of them,
    // or under exact month minutes those inside the month), and counts them once: a night over two holidays,
    // or over a holiday on each side of the month's edge, is still one item's minutes.
    std::set<TBOID> terved;
    auto lisaTerve = [&](IBOGraafikuItm* item, IBOTooHMeetod* m, TDateTime alates, TDateTime kuni) {
        if (terved.insert(item->GetID()).second)
            lisa(item, m, alates, kuni, false);
    };
    auto meetod = [](IBOGraafikuItm* item) {
        const Ref<IBOTooleping> leping = item->GetTooleping();
        return leping ? leping->GetTooHMeetod() : Ref<IBOTooHMeetod>();
    };
    auto tapne = [&](IBOTooHMeetod* m) { return m->GetPyhadeTHTapne() || m->FixTLS2009juuli(kuuLopp()); };
    const TDateTime algus = kuuAlgus(), jargmine = kuuLopp() + 1;

    // 1. The last day of the previous month is a holiday: the items from before the month.
    if (workTimeCalendar().OnRiigipyha(algus - 1))
        if (const Ref<IBOList> enne = GetGraafik(quint16(0)))
            for (int i = 0; i < enne->GetCount(); ++i) {
                const Ref<IBOGraafikuItm> item = itemAt(enne, i);
                const Ref<IBOTooHMeetod> m = meetod(item);
                if (!m)
                    continue;
                switch (m->GetTooajaKuuluvus()) {
                case vtkTapneKuu:
                    if (!tapne(m))
                        lisaTerve(item, m, algus, jargmine);
                    break;
                case vtkAlgKuu:
                    break;
                case vtkLoppKuu:
                    if (tapne(m))
                        lisa(item, m, algus - 1, algus, true);
                    else
                        lisaTerve(item, m, EmptyDate, EmptyDate);
                    break;
                default:
                    KuuluvusPolePakutud(m->GetTooajaKuuluvus());
                }
            }
    // 2. The month's holidays.
    for (const TPyhaRec& pyha : sysOptions().GetKuuCalcParameetrid(m_aasta, m_kuu)->GetKuuPyhad(RiigipyhaLiik)) {
        const TDateTime h = m_paev0 + pyha.Paev;
        const Ref<IBOList> items = GetPaevaGrItemid(pyha.Paev);
        for (int i = 0; items && i < items->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(items, i);
            const Ref<IBOTooHMeetod> m = meetod(item);
            if (!m || !item->Overlap(h, h + 1))
                continue;
            const TDateTime kuupaev = item->GetKuupaev();
            const TVahetuseTooajaKuuluvus kuuluvus = m->GetTooajaKuuluvus();
            if (kuupaev < algus) {
                // The month of the start counts it whole; under exact month minutes the month before counts
                // its minutes before midnight and this month those after.
                if (kuuluvus == vtkAlgKuu)
                    continue;
                if (tapne(m))
                    lisa(item, m, h, h + 1, true);
                else if (kuuluvus == vtkTapneKuu)
                    lisaTerve(item, m, algus, jargmine);
                else
                    lisaTerve(item, m, EmptyDate, EmptyDate);
            } else if (item->GetGrItmLoppHetk() <= jargmine) {
                if (tapne(m))
                    lisa(item, m, h, h + 1, true);
                else
                    lisaTerve(item, m, EmptyDate, EmptyDate);
            } else if (kuuluvus == vtkTapneKuu) {
                if (tapne(m))
                    lisa(item, m, h, h + 1, true);
                else
                    lisaTerve(item, m, algus, jargmine);
            } else if (kuuluvus == vtkAlgKuu) {
                if (tapne(m))
                    lisa(item, m, h, h + 1, true);
                else
                    lisaTerve(item, m, EmptyDate, EmptyDate);
            }
        }
    }
    // 3. The first day of the next month is a holiday: the items that run into it.
    if (workTimeCalendar().OnRiigipyha(jargmine))
        if (const Ref<IBOList> jargmisse = GetJargmisesKuusLoppevadItemid())
            for (int i = 0; i < jargmisse->GetCount(); ++i) {
                const Ref<IBOGraafikuItm> item = itemAt(jargmisse, i);
                const Ref<IBOTooHMeetod> m = meetod(item);
                if (!m)
                    continue;
                if (m->GetTooajaKuuluvus() == vtkTapneKuu && !tapne(m))
                    lisaTerve(item, m, algus, jargmine);
                else if (m->GetTooajaKuuluvus() == vtkAlgKuu && tapne(m))
                    lisa(item, m, jargmine, jargmine + 1, true);
                else if (m->GetTooajaKuuluvus() == vtkAlgKuu)
                    lisaTerve(item, m, EmptyDate, EmptyDate);
            }
    return makeRef<TPOOSummadByFilter>(paeva, ohtu, oo, f);
}
