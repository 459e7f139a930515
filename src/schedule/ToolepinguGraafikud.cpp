/*
 * Holds the month schedules and overtime-period sums of one contract, and passes questions and
 * changes on to them. GetGraafik is the way in: the first request lays the window, and each month
 * object is built when it is first asked for. GraafikMuutus tells the months that show the changed
 * day and then drops the period sums built on them, so that a later GetYHPSummad builds them anew.
 * SalvestaKuuNormtunnid stands apart from the window and writes a month's stored norm to the
 * database.
 */
#include "schedule/ToolepinguGraafikud.h"

#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/cYHPSummad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Makes months countable across a year's end: December 2023 is 24288 and January 2024 is 24289.
int kuuNumber(TDateTime kuupaev)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    return aasta * 12 + kuu;
}

Ref<IKuuGraafikTooleping> uusKuu(quint16 aasta, quint16 kuu, IBOTooleping* tooleping)
{
    return LooToolepinguKuuGraafik(aasta, kuu, tooleping);
}

}  // namespace

Ref<IToolepinguGraafikud> LooToolepinguGraafikud(IBOTooleping* tooleping)
{
    return makeRef<TToolepinguGraafikud>(tooleping);
}

Ref<IKuuGraafikTooleping> TToolepinguGraafikud::GetGraafik(quint16 aasta, quint16 kuu)
{
    // Month 13 would otherwise find the slot of January of the next year.
    checkYearMonth(aasta, kuu);
    if (m_kuud.empty())
        alusta(aasta, kuu);
    // The distance from slot 0: with m_baas 24277 (January 2023), March 2023 gives 2. A month
    // before the window gives a negative index, so both bounds are tested.
    const int index = aasta * 12 + kuu - m_baas;
    const int varu = int(m_kuud.size()) - 1;
    if (index >= 0 && index < varu) {
        Ref<IKuuGraafikTooleping>& slot = m_kuud[size_t(index)];
        if (!slot)
            slot = uusKuu(aasta, kuu, m_tooleping);
        return slot;
    }
    // A month outside the window replaces the one in the spare slot, so two such months asked for
    // in turn are built again each time. Whoever still holds the earlier month's Ref keeps that
    // object alive.
    Ref<IKuuGraafikTooleping>& slot = m_kuud[size_t(varu)];
    if (!slot || slot->GetAasta() != aasta || slot->GetKuu() != kuu)
        slot = uusKuu(aasta, kuu, m_tooleping);
    return slot;
}

// With a period of 3 and May asked for, the period starts in April: six slots run from January to
// June, the seventh is the spare and m_baas is January's number.
void TToolepinguGraafikud::alusta(quint16 aasta, quint16 kuu)
{
    const int periood = std::max(0, m_tooleping->GetYleHPeriood());
    // Fails for a month outside 1..12 before anything is kept.
    const int algus = kuuNumber(PerioodiAlgkuu(m_tooleping, aasta, kuu));
    m_kuud.resize(size_t(2 * periood + 1));
    m_baas = algus - periood;
}

// The window only grows: a range already inside it changes nothing. Built months are moved, not
// built again, so they keep what they have calculated.
void TToolepinguGraafikud::HoiaKuud(quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu)
{
    checkYearMonth(algAasta, algKuu);
    checkYearMonth(loppAasta, loppKuu);
    if (m_kuud.empty())
        alusta(algAasta, algKuu);
    const int varu = int(m_kuud.size()) - 1;
    const int baas = std::min(m_baas, algAasta * 12 + algKuu);
    const int lopp = std::max(m_baas + varu, loppAasta * 12 + loppKuu + 1);  // one past the window's last month
    if (baas == m_baas && lopp == m_baas + varu)
        return;
    // One slot for each month from baas up to, not including, lopp, and one for the spare. As baas
    // is never above m_baas, the shifted indexes below cannot be negative.
    std::vector<Ref<IKuuGraafikTooleping>> kuud(size_t(lopp - baas + 1));
    for (int i = 0; i < varu; ++i)
        kuud[size_t(i + m_baas - baas)] = std::move(m_kuud[size_t(i)]);
    // The spare's month may now have a slot of its own.
    if (Ref<IKuuGraafikTooleping>& vana = m_kuud[size_t(varu)]) {
        const int index = vana->GetAasta() * 12 + vana->GetKuu() - baas;
        if (index >= 0 && index < lopp - baas && !kuud[size_t(index)])
            kuud[size_t(index)] = std::move(vana);
        else
            kuud.back() = std::move(vana);
    }
    m_kuud = std::move(kuud);
    m_baas = baas;
}

Ref<IObjektiKuuGraafik> TToolepinguGraafikud::GetObjektiGraafik(quint16 aasta, quint16 kuu)
{
    return Ref<IObjektiKuuGraafik>(GetGraafik(aasta, kuu).get());
}

// The day must exist in the month, because encodeDate builds a date from it below. A change on 1
// March 2024 reaches March as day 1 and February as day 31, which is 29 + 2.
void TToolepinguGraafikud::GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev)
{
    checkYearMonth(aasta, kuu);
    // Items of a month's last day can run into day 1 of the next month.
    const bool viimane = paev == daysInMonth(aasta, kuu);
    const int jargmine = aasta * 12 + kuu + 1;  // month numbers: December + 1 is January of the next year
    for (size_t i = 0; i < m_kuud.size(); ++i) {
        // A counted copy, so the month stays alive during the call even if its slot is emptied
        // meanwhile.
        const Ref<IKuuGraafikTooleping> kg = m_kuud[i];
        if (!kg)
            continue;
        if (kg->GetAasta() == aasta && kg->GetKuu() == kuu)
            kg->GraafikMuutus(paev);
        else if (viimane && kg->GetAasta() * 12 + kg->GetKuu() == jargmine)
            kg->GraafikMuutus(1);
        else if (paev == 1 && kg->GetAasta() * 12 + kg->GetKuu() == jargmine - 2)
            kg->GraafikMuutus(quint16(kg->GetPaevi() + 2));  // the month before shows the first day on its last
    }
    // A period outside the window holds months the spare slot no longer has: its sums go here too.
    ResetYHPSummad(encodeDate(aasta, kuu, paev));
    // The next day may open another overtime period, whose sums the reset above does not reach.
    if (viimane)
        ResetYHPSummad(encodeDate(aasta, kuu, paev) + 1);
}

Ref<IYHPSummad> TToolepinguGraafikud::GetYHPSummad(TDateTime kuupaev)
{
    // Without the time of day, a moment on the period's last day still compares as inside it.
    kuupaev = std::floor(kuupaev);
    for (const Ref<IYHPSummad>& s : m_yhp)
        if (s && s->GetAlgKuup() <= kuupaev && kuupaev <= s->GetLopKuup())
            return s;
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    const TDateTime algus = PerioodiAlgkuu(m_tooleping, quint16(aasta), quint16(kuu));
    // A miss takes over the last slot. The sums that stood there are emptied first, since a caller
    // may still hold them.
    Ref<IYHPSummad>& viimane = m_yhp.back();
    if (viimane)
        viimane->ResetCache();
    viimane = makeRef<TYHPSummad>(m_tooleping, algus).get();
    return viimane;
}

void TToolepinguGraafikud::ResetYHPSummad(TDateTime kuupaev)
{
    kuupaev = std::floor(kuupaev);
    for (Ref<IYHPSummad>& s : m_yhp)
        if (s && s->GetAlgKuup() <= kuupaev && kuupaev <= s->GetLopKuup()) {
            // The slot is emptied before the reset, so a call that comes back here in the course
            // of it finds nothing to reset again.
            const Ref<IYHPSummad> vana = std::exchange(s, {});
            vana->ResetCache();
            return;
        }
}

qint32 TToolepinguGraafikud::GetPaeviHaige(quint16 aasta, quint16 kuu)
{
    return GetGraafik(aasta, kuu)->GetPaeviHaige();
}

qint32 TToolepinguGraafikud::GetPaeviPuhkusel(quint16 aasta, quint16 kuu)
{
    return GetGraafik(aasta, kuu)->GetPaeviPuhkusel();
}

qint32 TToolepinguGraafikud::GetPaeviTool(quint16 aasta, quint16 kuu)
{
    return GetGraafik(aasta, kuu)->GetPaeviTool();
}

void TToolepinguGraafikud::KustutaKuuGraafik(quint16 aasta, quint16 kuu)
{
    GetGraafik(aasta, kuu)->KustutaGraafik();
}

// An empty m_kuud is the mark of a window not laid yet: the next request chooses a new one around
// its own month, and m_baas is set again then.
void TToolepinguGraafikud::Tyhjenda()
{
    for (Ref<IYHPSummad>& s : m_yhp)
        if (const Ref<IYHPSummad> vana = std::exchange(s, {}))
            vana->ResetCache();
    m_kuud.clear();
}

// Drops the month object itself, where GraafikMuutus only tells it of a change. The next
// GetGraafik builds a new one, while Refs taken earlier stay with the old object.
void TToolepinguGraafikud::UnustaKuu(quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    for (Ref<IKuuGraafikTooleping>& kg : m_kuud)
        if (kg && kg->GetAasta() == aasta && kg->GetKuu() == kuu)
            kg = {};
    // The period's sums hold the month's schedule.
    ResetYHPSummad(encodeDate(aasta, kuu, 1));
}

void SalvestaKuuNormtunnid(IBOTooleping* tooleping, quint16 aasta, quint16 kuu, qint32 minutid)
{
    // The stored norm is a 16-bit minute count.
    checkYearMonth(aasta, kuu);
    // 65535 still passes. Without the check, the cast below would turn 65536 into 0.
    if (minutid < 0 || minutid > 0xFFFF)
        throw EBOError(QStringLiteral("Kuu normtunnid peavad jääma vahemikku 0 kuni 65535 minutit!"));
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOToolepinguKuuNormH::iid(), false);
    list->Load(QStringLiteral("([Tooleping]=%1)AND([Aasta]=%2)AND([Kuu]=%3)").arg(tooleping->GetID()).arg(aasta).arg(kuu),
               QString());
    Ref<IBOToolepinguKuuNormH> norm = list->GetCount() == 1 ? list->itemAs<IBOToolepinguKuuNormH>(0) : Ref<IBOToolepinguKuuNormH>();
    if (!norm) {
        norm = opfService().CreateNew<IBOToolepinguKuuNormH>();
        norm->SetTooleping(tooleping);
        norm->SetAasta(aasta);
        norm->SetKuu(kuu);
    }
    norm->SetNormH(quint16(minutid));
    norm->Save();
}
