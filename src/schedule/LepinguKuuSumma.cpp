/*
 * Turns one requested item into one month figure by switching on it and asking the month schedule,
 * its contract, its plan or its period sums; nothing is stored here. Each result carries the item,
 * a flag for whether there is a value, a number and a text, so a set zero stays distinct from no
 * value.
 */
#include "schedule/LepinguKuuSumma.h"

#include "schedule/BOLisatasu.h"
#include "schedule/BOTyypGr.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"

namespace {

TLepinguSumma arv(TLepinguSummaItem item, qint64 vaartus)
{
    return {item, true, vaartus, {}};
}

// The 0 here is only a filler: a reader has to check the flag before using the number.
TLepinguSumma puudub(TLepinguSummaItem item)
{
    return {item, false, 0, {}};
}

}  // namespace

TLepinguSumma GetLepinguKuuSumma(IKuuGraafikTooleping* s, TLepinguSummaItem item)
{
    switch (item) {
    case lsiPaevaH: return arv(item, s->GetTootunnid()->GetPaeva());
    case lsiOhtuH: return arv(item, s->GetTootunnid()->GetOhtu());
    case lsiOoH: return arv(item, s->GetTootunnid()->GetOised());
    case lsiTooH: return arv(item, s->GetTootunnid()->GetKokku());
    case lsiNormH: return arv(item, s->GetKuuNormtooaeg());
    case lsiYleH: return arv(item, s->GetKuuYletunnid()->GetSaldo());
    case lsiQYleH: {
        const Ref<IPerYleHPOOSummad> per = s->GetPerYletunnid();
        return per ? arv(item, per->GetSaldo()) : puudub(item);
    }
    case lsiLuusH: return arv(item, s->GetTooluusiTunnid());
    case lsiNVH: return arv(item, s->GetNadalavahetuseTooaeg());
    case lsiPyhaH: return arv(item, s->GetPyhadeTooajaSumma()->GetKokku());
    case lsiTooP: return arv(item, s->GetPaeviTool());
    case lsiHaigeP: return arv(item, s->GetPaeviHaige());
    case lsiPuhkusP: return arv(item, s->GetPaeviPuhkusel());
    case lsiLahetP: return arv(item, s->GetPaeviLahetuses());
    case lsiVabastusP: return arv(item, s->GetPaeviVabastatud());
    case lsiLisatasuSum: {
        // Asked of the contract, not the month schedule. A month without extra pays gives a set 0,
        // not a missing value; otherwise the sum's raw integer goes out unscaled.
        const Ref<ILepinguKuuLisatasud> lisatasud = s->GetTooleping()->GetKuuLisatasud(s->GetAasta(), s->GetKuu());
        return arv(item, lisatasud ? lisatasud->GetSumma().raw : 0);
    }
    case lsiReziim: {
        const Ref<IBOTyypgraafik> reziim = s->GetReziim();
        // The one item answered by text: its number stays 0 though the value is set.
        return reziim ? TLepinguSumma{item, true, 0, reziim->Description()} : puudub(item);
    }
    case lsiValveH: return arv(item, s->GetValveajaTunnid());
    case lsiPlaanTooH: {
        if (!s->GetGraafikuPlaneeringuOlek())
            return puudub(item);
        const Ref<IBOToolepinguKuuPlaan> plaan = s->GetGraafikuPlaan();
        // Without a plan object this is false, so the schedule's own hours are given and the plan
        // is not touched below.
        const bool erineb = plaan && plaan->GetGraafikErinebPlaneeritust();
        return arv(item, erineb ? plaan->GetTootunnid()->GetKokku() : s->GetTootunnid()->GetKokku());
    }
    case lsiYHPSaldoBOM:
    case lsiYHPSaldoEOM: {
        const Ref<IYHPSummad> per = s->GetYHPSummad();
        if (!per)
            return puudub(item);
        // Both balances use the same index, the month's place in the period sums; only the start
        // or end getter differs.
        const int i = per->GetKuuIndex(s->GetAasta(), s->GetKuu());
        const Ref<IPerYleHPOOSummad> saldo =
            item == lsiYHPSaldoBOM ? per->GetPerioodiYleHSaldoKuuAlgul(i) : per->GetPerioodiYleHSaldoKuuLopus(i);
        return arv(item, saldo->GetSaldo());
    }
    case lsiTooseisakH: return arv(item, s->GetTooseisakuTunnid());
    case lsiKoolitusH: return arv(item, s->GetKoolituseTunnid());
    }
    // Reached by an item value that has no case above: it comes back as not set.
    return puudub(item);
}
