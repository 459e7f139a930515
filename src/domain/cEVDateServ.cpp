/*
 * Sorts calendar days into weekend, public holiday, pre-holiday and ordinary days and derives norm
 * hours, day counts and holiday lists from that. Sums by day type go through paevaTyybid, which
 * cuts a range into months and has kuuPaevaTyybid type each piece; questions about a single day go
 * through PaevaTyyp. Both ways must apply the same precedence, or month sums and day values
 * disagree. Holidays come from year objects that GetAastaDS holds, while norm day and shortening
 * come from the parameters of the month.
 */
#include "domain/cEVDateServ.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// Every whole day from alates to kuni (both included).
template <class F>
void eachDay(TDateTime alates, TDateTime kuni, F&& f)
{
    // Both ends lose their time of day, so the last day is included even when alates has the later
    // clock time. A reversed range visits nothing.
    const TDateTime last = dateOf(kuni);
    for (TDateTime d = dateOf(alates); d <= last; d += 1)
        f(d);
}

}  // namespace

// Fills tyybid[from] to tyybid[to], indexed by day of the month, and leaves the other slots as
// they were. Both days must lie in the given month.
void TDBEVTooajaDateServise::kuuPaevaTyybid(int aasta, int kuu, int from, int to, TPaevaTyyp* tyybid)
{
    // The month's holidays once, when a weekday first asks: a norm of a year's months walks hundreds of days
    // for each contract.
    std::optional<TKuuPyhad> pyhad;
    auto kuuPyhad = [&]() -> const TKuuPyhad& {
        if (!pyhad)
            pyhad = GetAastaDS(aasta)->GetKuuPyhad(static_cast<quint16>(kuu), RiigipyhaLiikID);
        return *pyhad;
    };
    const int paevi = daysInMonth(aasta, kuu);
    // The weekday is computed once and then stepped: 7 (Saturday) goes to 1 (Sunday), 6 to 7.
    int wd = dayOfWeek(encodeDate(aasta, kuu, from));
    for (int p = from; p <= to; ++p, wd = wd % 7 + 1) {
        TPaevaTyyp& t = tyybid[p];
        // The weekend is tested first, so a holiday on a Saturday counts as weekend. A stretch of
        // weekend days alone never loads the holidays.
        if (wd == 1 || wd == 7) {
            t = ptNadalavahetus;
            continue;
        }
        const TKuuPyhad& recs = kuuPyhad();
        // A holiday on the 24th that shortens the workday makes the 23rd a pre-holiday day, unless
        // that is a weekend or a holiday itself. On the last day of the month the next day is not
        // in these records, so OnPyhadeeelnePaev looks it up in the following month.
        if (std::any_of(recs.begin(), recs.end(), [p](const TPyhaRec& r) { return r.Paev == p; }))
            t = ptRiigipyha;
        else if (p < paevi ? std::any_of(recs.begin(), recs.end(),
                                          [p](const TPyhaRec& r) { return r.Paev == p + 1 && r.Pyha->GetLyhendabToopaeva(); })
                           : OnPyhadeeelnePaev(encodeDate(aasta, kuu, p)))
            t = ptPyhadeEelne;
        else
            t = ptTavaline;
    }
}

// Calls f once per day, in date order. For 30 January to 2 February the first pass covers 30 to 31
// and moves d on by 2 days; the second covers 1 to 2 February.
template <class F>
void TDBEVTooajaDateServise::paevaTyybid(TDateTime alates, TDateTime kuni, F&& f)
{
    TDateTime d = dateOf(alates);
    const TDateTime last = dateOf(kuni);
    // Large enough to use the day number 1..31 as the index; slot 0 is not used.
    std::array<TPaevaTyyp, 33> tyybid{};
    while (d <= last) {
        int aasta = 0, kuu = 0, paev = 0;
        decodeDate(d, aasta, kuu, paev);
        const int to = static_cast<int>(std::min<qint64>(daysInMonth(aasta, kuu), paev + static_cast<qint64>(last - d)));
        kuuPaevaTyybid(aasta, kuu, paev, to, tyybid.data());
        for (int p = paev; p <= to; ++p)
            f(tyybid[p]);
        d += to - paev + 1;
    }
}

// Holds two year objects, the one last asked for in m_aasta. A third year pushes out the older
// one. When a year cannot be loaded, m_aasta is left empty but the former year stays in m_eelmine,
// so asking for that year next swaps it back.
Ref<IBOSysAastaPyhad> TDBEVTooajaDateServise::GetAastaDS(int aasta)
{
    // The year before is kept too: a range over New Year (31 December looks at 1 January) goes back and forth.
    if (m_eelmine && m_eelmine->GetAasta() == aasta)
        std::swap(m_aasta, m_eelmine);
    if (!m_aasta || m_aasta->GetAasta() != aasta) {
        m_eelmine = m_aasta;
        m_aasta = opfService().Get<IBOSysAastaPyhad>(aasta);
        if (!m_aasta)
            throw EBOError(QStringLiteral("Kalendriaasta pühi ei leitud! (%1)").arg(aasta));
    }
    return m_aasta;
}

TPyhadeMassiiv TDBEVTooajaDateServise::riigipyhad(TDateTime kuupaev)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    return GetAastaDS(aasta)->GetPyhad(static_cast<quint16>(kuu), static_cast<quint16>(paev), RiigipyhaLiikID);
}

Ref<ICalcParameter> TDBEVTooajaDateServise::kuuParams(TDateTime kuupaev)
{
    return sysOptions().GetKuuCalcParameetrid(kuupaev);
}

bool TDBEVTooajaDateServise::OnNadalavahetus(TDateTime kuupaev)
{
    const int wd = dayOfWeek(kuupaev);
    return wd == 1 || wd == 7;
}

bool TDBEVTooajaDateServise::OnRiigipyha(TDateTime kuupaev)
{
    return !riigipyhad(kuupaev).empty();
}

QString TDBEVTooajaDateServise::RiigipyhaNimi(TDateTime kuupaev)
{
    QString nimi;
    for (const Ref<IBOPyha>& pyha : riigipyhad(kuupaev))
        nimi += QStringLiteral("\r\n") + pyha->GetName();
    return nimi.trimmed();  // no leading line break; stored names carry no other control characters
}

// Counts holidays that fall on a weekend too, unlike PaeviTyybist with ptRiigipyha, where such a
// day is ptNadalavahetus. A bound that is not set gives 0.
qint32 TDBEVTooajaDateServise::PyhadeArv(TDateTime alates, TDateTime kuni)
{
    if (isEmptyDate(alates) || isEmptyDate(kuni))
        return 0;
    qint32 arv = 0;
    eachDay(alates, kuni, [&](TDateTime d) {
        if (OnRiigipyha(d))
            ++arv;
    });
    return arv;
}

quint16 TDBEVTooajaDateServise::NormTooaegMinutites(quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    const int paevi = daysInMonth(aasta, kuu);
    // The zero length makes the other overload take day length and shortening from the month's
    // parameters.
    return NormTooaegMinutites(0, 0, encodeDate(aasta, kuu, 1), encodeDate(aasta, kuu, paevi));
}

quint16 TDBEVTooajaDateServise::NormTooaegMinutites(quint16 paevaPikkus, quint16 lyhendus, TDateTime alates,
                                                    TDateTime kuni)
{
    // A day length of 0 means "use the parameters", and the caller's shortening is then replaced
    // as well. They are read for the month of alates and hold for the whole range, even when it
    // runs into later months.
    if (paevaPikkus == 0) {
        const Ref<ICalcParameter> params = kuuParams(alates);
        paevaPikkus = params->GetNormToominutid();
        lyhendus = params->GetPyhadeLyhendus();
    }
    const quint16 lyhendatud = LyhendatudPaev(paevaPikkus, lyhendus);
    quint16 summa = 0;
    paevaTyybid(alates, kuni, [&](TPaevaTyyp tyyp) {
        switch (tyyp) {
        case ptTavaline: summa = static_cast<quint16>(summa + paevaPikkus); break;
        case ptPyhadeEelne: summa = static_cast<quint16>(summa + lyhendatud); break;
        case ptNadalavahetus:
        case ptRiigipyha: break;
        }
    });
    return summa;
}

// A shortening of 0 is likewise taken from the month of alates. Only days typed ptPyhadeEelne add
// to the sum, so a Sunday before a holiday adds nothing.
quint16 TDBEVTooajaDateServise::PyhadeLyhendusMinutites(quint16 lyhendus, TDateTime alates, TDateTime kuni)
{
    if (lyhendus == 0)
        lyhendus = kuuParams(alates)->GetPyhadeLyhendus();
    quint16 summa = 0;
    paevaTyybid(alates, kuni, [&](TPaevaTyyp tyyp) {
        if (tyyp == ptPyhadeEelne)
            summa = static_cast<quint16>(summa + lyhendus);
    });
    return summa;
}

// Looks at the next day only and does not ask whether the day itself is a workday; PaevaTyyp and
// kuuPaevaTyybid rule out weekends and holidays before they call it.
bool TDBEVTooajaDateServise::OnPyhadeeelnePaev(TDateTime kuupaev)
{
    // The next day's year picks the year object: 31 December looks into the next year.
    for (const Ref<IBOPyha>& pyha : riigipyhad(dateOf(kuupaev) + 1))
        if (pyha->GetLyhendabToopaeva())
            return true;
    return false;
}

quint16 TDBEVTooajaDateServise::ToopaevaPikkus(TDateTime kuupaev)
{
    const Ref<ICalcParameter> params = kuuParams(kuupaev);
    switch (PaevaTyyp(kuupaev)) {
    case ptTavaline: return params->GetNormToominutid();
    case ptPyhadeEelne: return LyhendatudPaev(params->GetNormToominutid(), params->GetPyhadeLyhendus());
    case ptNadalavahetus:
    case ptRiigipyha: break;
    }
    return 0;
}

// The first match wins, in the same order as in kuuPaevaTyybid; a change to one must be made in
// the other.
TPaevaTyyp TDBEVTooajaDateServise::PaevaTyyp(TDateTime kuupaev)
{
    if (OnNadalavahetus(kuupaev))
        return ptNadalavahetus;
    if (OnRiigipyha(kuupaev))
        return ptRiigipyha;
    if (OnPyhadeeelnePaev(kuupaev))
        return ptPyhadeEelne;
    return ptTavaline;
}

// Each day has exactly one type, so a set of several types counts no day twice.
qint32 TDBEVTooajaDateServise::PaeviTyybist(TPaevaTyybid tyybid, TDateTime alates, TDateTime kuni)
{
    qint32 arv = 0;
    paevaTyybid(alates, kuni, [&](TPaevaTyyp tyyp) {
        if (tyybid.contains(tyyp))
            ++arv;
    });
    return arv;
}

qint32 TDBEVTooajaDateServise::PaeviTyybist(quint16 aasta, quint16 kuu, TPaevaTyyp tyyp)
{
    checkYearMonth(aasta, kuu);
    const int paevi = daysInMonth(aasta, kuu);
    qint32 arv = 0;
    paevaTyybid(encodeDate(aasta, kuu, 1), encodeDate(aasta, kuu, paevi), [&](TPaevaTyyp t) {
        if (t == tyyp)
            ++arv;
    });
    return arv;
}

// Returns day numbers of this month, found from the holidays that follow them. Weekends are not
// filtered out, so a Sunday before a shortening Monday holiday is listed although its type is
// ptNadalavahetus.
TIntegerArray TDBEVTooajaDateServise::PyhadeeelsedLyhendatudPaevad(quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    TIntegerArray paevad;
    const int paevi = daysInMonth(aasta, kuu);
    // A holiday on day 1 is skipped because the day before it belongs to the previous month.
    for (const TPyhaRec& rec : GetAastaDS(aasta)->GetKuuPyhad(kuu, RiigipyhaLiikID))
        if (rec.Paev > 1 && rec.Pyha->GetLyhendabToopaeva())
            paevad.append(rec.Paev - 1);
    // The last day of the month depends on day 1 of the next month; for December that is January
    // of the following year, taken from that year's object.
    const int jAasta = kuu == 12 ? aasta + 1 : aasta;
    const quint16 jKuu = kuu == 12 ? quint16(1) : static_cast<quint16>(kuu + 1);
    for (const TPyhaRec& rec : GetAastaDS(jAasta)->GetKuuPyhad(jKuu, RiigipyhaLiikID))
        if (rec.Paev == 1 && rec.Pyha->GetLyhendabToopaeva()) {
            // One shortening holiday on day 1 is enough, so the loop stops and the last day is
            // added once.
            paevad.append(paevi);
            break;
        }
    return paevad;
}

TDateArray TDBEVTooajaDateServise::RiigipyhadeKuupaevad(quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    TDateArray kuupaevad;
    // One date per holiday record, weekends included.
    for (const TPyhaRec& rec : GetAastaDS(aasta)->GetKuuPyhad(kuu, RiigipyhaLiikID))
        kuupaevad.append(encodeDate(aasta, kuu, rec.Paev));
    return kuupaevad;
}
