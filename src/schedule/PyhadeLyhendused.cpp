/*
 * Finds the days whose following day is a public holiday and cuts their shifts short in a schedule
 * composition. The entries built by the calendar lookups carry the minutes to take off, and the
 * last function applies them to a request. Each affected day is cloned, an activity is laid over
 * the end of its shift, the activities it overlaps are trimmed or removed, and the clone replaces
 * the day in the request.
 */
#include "schedule/PyhadeLyhendused.h"

#include "domain/BOCalcParams.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuKoostamine.h"

#include <algorithm>
#include <cmath>

namespace {

void lisaPaev(TPyhadeArray& tulemus, TDateTime paev)
{
    IWorkTimeCalendar& kalender = workTimeCalendar();
    if (!kalender.OnRiigipyha(paev + 1))
        return;
    TPyhaPaevaInf inf;
    inf.Kuupaev = paev;
    inf.PyhaNimi = kalender.RiigipyhaNimi(paev + 1);
    // Otherwise the entry stays in the list with 0 minutes, which the shortening functions below
    // pass over.
    if (kalender.OnPyhadeeelnePaev(paev))
        inf.Lyhendus = sysOptions().GetKuuCalcParameetrid(paev)->GetPyhadeLyhendus();
    tulemus.push_back(inf);
}

}  // namespace

TPyhadeArray GetPyhad(TDateTime alates, TDateTime kuni)
{
    TPyhadeArray tulemus;
    // Both ends count: a difference of 2 days gives 3 passes. When kuni lies a day or more before
    // alates, the loop does not run and the list is empty.
    const int paevi = static_cast<int>(std::trunc(kuni - alates)) + 1;
    for (int i = 0; i < paevi; ++i)
        lisaPaev(tulemus, dateOf(alates) + i);
    return tulemus;
}

TPyhadeArray GetPyhad(const TDateArray& kuupaevad)
{
    TPyhadeArray tulemus;
    for (const TDateTime paev : kuupaevad)
        lisaPaev(tulemus, dateOf(paev));
    return tulemus;
}

void FixKattuvadTood(ITegevusteList* tood, IBOTegevuseKestus* uus)
{
    // Runs backwards so that a removal does not shift the indexes still to be visited.
    for (int i = tood->GetCount() - 1; i >= 0; --i) {
        const Ref<IBOTegevuseKestus> too = tood->GetTegevus(i);
        // An ID of 0 does not identify an activity, so such entries are told apart by pointer
        // alone.
        if (!too || too.get() == uus || (too->GetID() != 0 && too->GetID() == uus->GetID()))
            continue;
        if (!too->Overlap(uus))
            continue;
        // With a start at 0 and the new one at 300, the old activity keeps 300 minutes; any part
        // of it beyond the new one's end goes too.
        if (too->GetAlgIntervall() < uus->GetAlgIntervall()) {
            too->SetKestus(static_cast<quint16>(uus->GetAlgIntervall() - too->GetAlgIntervall()));
            tood->TegevusMuutus(too.get());
        } else {
            tood->KustutaTegevus(too.get());
        }
    }
}

Ref<IBOGraafikuKoostamisePaev> LyhendatudPaev(IBOGraafikuKoostamisePaev* paev, const TPyhaPaevaInf& info)
{
    Ref<IBOGraafikuKoostamisePaev> tulemus(paev);
    if (!paev || info.Lyhendus == 0)
        return tulemus;
    const Ref<IBOVahetus> vahetus = paev->GetVahetus();
    if (!vahetus || !vahetus->GetLiik())
        return tulemus;
    const TBOID liik = vahetus->GetLiik()->GetID();
    if (liik != vhlToopaev && liik != vhlToovahetus)
        return tulemus;
    const Ref<TBOGraafikuKoostamisePaev> koopia = newBO<TBOGraafikuKoostamisePaev>();
    koopia->Clone(paev);
    tulemus = Ref<IBOGraafikuKoostamisePaev>(koopia.get());
    // Fails for a year outside the permitted range, as every month lookup does.
    sysOptions().GetKuuCalcParameetrid(info.Kuupaev);
    // Offsets count from the shift's start: a 480-minute shift shortened by 180 gets an activity
    // from 300 lasting 180.
    int m = std::min<int>(info.Lyhendus, vahetus->GetKestus());
    int lopp = vahetus->GetKestus();
    const Ref<ITegevusteList> tood = koopia->GetTegevused();
    auto lisa = [&](TBOID tooliik) {
        const Ref<IBOTegevuseKestus> too = tood->LooUusTegevuseObj();
        too->SetTooliik(opfService().Get<IBOTooLiik>(tooliik).get());
        too->SetAlgIntervall(lopp - m);
        too->SetKestus(static_cast<quint16>(m));
        FixKattuvadTood(tood.get(), too.get());
        tood->LisaTegevus(too.get());
        // What was placed is taken off the remainder, so kind 2 below is added only if minutes are
        // left.
        m -= too->GetKestus();
        lopp = too->GetAlgIntervall();
    };
    if (workTimeCalendar().OnPyhadeeelnePaev(info.Kuupaev))
        lisa(tlkPyhadeLyhendus);
    if (m > 0)
        lisa(2);
    return tulemus;
}

void LyhendaPyhadeeelsedPaevad(IBOGraafikuKoostamine* graafik, const TPyhadeArray& pyhad)
{
    for (auto it = pyhad.rbegin(); it != pyhad.rend(); ++it) {
        if (it->Lyhendus == 0 || dateOf(it->Kuupaev) < graafik->GetAlates() || dateOf(it->Kuupaev) > graafik->GetKuni())
            continue;
        const Ref<IBOGraafikuKoostamisePaev> paev = graafik->GetKuupaev(it->Kuupaev);
        if (!paev)
            continue;
        const Ref<IBOGraafikuKoostamisePaev> lyhendatud = LyhendatudPaev(paev.get(), *it);
        // An unshortened day comes back as the same object, so a differing pointer means a copy to
        // store.
        if (lyhendatud != paev) {
            lyhendatud->SetKuupaev(it->Kuupaev);
            graafik->SetKuupaev(it->Kuupaev, lyhendatud.get());
        }
    }
}
