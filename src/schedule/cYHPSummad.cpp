/*
 * Adds up a contract's hours, overtime, day counts and work lists, month by month, over a period
 * of several months. The constructor settles which version of the contract the period starts from,
 * and kuuGraafikud then collects for one month the schedules of the versions valid in it. Most
 * results come from running a small function over those schedules through summa, liidetud, yhend
 * or itemid. Months are addressed by an index from 0, and some results are kept per month in
 * m_kuud until ResetCache. The overtime balances build on the months' norm, downtime and lateness,
 * read in time order.
 */
#include "schedule/cYHPSummad.h"

#include "domain/BORegistrid.h"
#include "domain/BOVahetus.h"
#include "opf/AppError.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTegevus.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/cTLAnalyys.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Moves a date by whole months and holds the day to the length of the target month. Counting in
// months carries the year by itself: 31 January 2023 plus 1 gives k = 24277, so year 2023, month
// 2, and day 31 becomes 28.
TDateTime lisaKuud(TDateTime kuupaev, int kuid)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    const int k = aasta * 12 + kuu - 1 + kuid;
    const int uusAasta = k / 12, uusKuu = k % 12 + 1;
    return encodeDate(uusAasta, uusKuu, std::min(paev, daysInMonth(uusAasta, uusKuu)));
}

// The sums of b added to a, none counting as nothing.
Ref<IPOOSummad> liida(const Ref<IPOOSummad>& a, const Ref<IPOOSummad>& b)
{
    // With one side missing the other object itself is returned, not a copy. With both missing the
    // result is nil, which lets callers tell "no sums" from zero.
    if (!a)
        return b;
    if (!b)
        return a;
    return makeRef<TPOOSummad>(a->GetPaeva() + b->GetPaeva(), a->GetOhtu() + b->GetOhtu(),
                               a->GetOised() + b->GetOised());
}

}  // namespace

Ref<IPerYleHPOOSummad> NullSaldo()
{
    // Made on the first call and shared after that, so a caller must not change it.
    static const Ref<IPerYleHPOOSummad> saldo = makeRef<TPerYleHPOOSummad>(0, 0, 0, 0, 0, EmptyDate);
    return saldo;
}

// Month 0 of the period is the month of algKuup; its day matters only for choosing the version and
// for GetLopKuup.
TYHPSummad::TYHPSummad(IBOTooleping* tooleping, TDateTime algKuup) : m_tooleping(tooleping), m_algKuup(algKuup)
{
    // Back to the earliest version of the same period length that does not start after the first day.
    std::unordered_set<TBOID> nahtud{m_tooleping->GetID()};
    while (m_tooleping->GetAlates() > algKuup) {
        const Ref<IBOTooleping> eelmine = m_tooleping->GetEelmineVersioon();
        // Stopping before a version with another period length keeps the size of m_kuud the same
        // whichever version the walk ends on. The insert fails for an ID already met, which ends
        // the loop if the chain runs in a circle.
        if (!eelmine || eelmine->GetYleHPeriood() != tooleping->GetYleHPeriood() || !nahtud.insert(eelmine->GetID()).second)
            break;
        m_tooleping = eelmine;
    }
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(algKuup, aasta, kuu, paev);
    m_algAasta = quint16(aasta);
    m_algKuu = quint16(kuu);
    // Without the max a negative length would turn into a huge unsigned size.
    m_kuud.resize(std::max(0, m_tooleping->GetYleHPeriood()));
}

TYHPSummad::~TYHPSummad()
{
    ResetCache();
}

TDateTime TYHPSummad::GetLopKuup()
{
    // The day before the next period begins: 1 January with a length of 4 goes to 1 May, less one
    // day 30 April.
    return lisaKuud(m_algKuup, GetPerioodiPikkus()) - 1;
}

int TYHPSummad::GetKuuIndex(quint16 aasta, quint16 kuu)
{
    // Month 13 would otherwise count as January of the next year.
    checkYearMonth(aasta, kuu);
    // The result may be negative or lie past the period; kuu() is what rejects it. For a period
    // from November 2023, February 2024 gives 12 + 2 - 11 = 3.
    return (int(aasta) - m_algAasta) * 12 + int(kuu) - m_algKuu;
}

// Stored results are not compared with the schedules again, so they stay as first counted until
// this is called. It drops the month schedules too, so it must not run while a loop goes over
// kuuGraafikud.
void TYHPSummad::ResetCache()
{
    for (TKuuAndmed& k : m_kuud)
        k = TKuuAndmed();
}

// Month indexes are checked here, so methods that reach a month through this or kuuGraafikud raise
// EAppError for a bad one. The returned slot stays in place while other months are filled, as the
// constructor has already sized m_kuud.
TYHPSummad::TKuuAndmed& TYHPSummad::kuu(int index)
{
    if (index < 0 || index >= GetPerioodiPikkus())
        throw EAppError(QStringLiteral("Vigane kuu index: ") + QString::number(index));
    return m_kuud[size_t(index)];
}

void TYHPSummad::kuuAasta(int index, quint16& aasta, quint16& kuu) const
{
    aasta = m_algAasta;
    kuu = quint16(m_algKuu + index);
    // One year is carried at most, which holds while m_algKuu + index is no more than 24. Start
    // month 11 with index 3 gives 14, so month 2 of the next year.
    if (kuu > 12) {
        kuu = quint16(kuu - 12);
        ++aasta;
    }
}

const std::vector<Ref<IKuuGraafikTooleping>>& TYHPSummad::kuuGraafikud(int index)
{
    TKuuAndmed& k = kuu(index);
    // Only a non-empty list counts as stored; a month without a valid version is looked up again
    // on the next call.
    if (!k.kuuGraafikud.empty())
        return k.kuuGraafikud;
    quint16 aasta = 0, kuuNr = 0;
    kuuAasta(index, aasta, kuuNr);
    const TDateTime alates = kuuAlgus(aasta, kuuNr), kuni = kuuLopp(aasta, kuuNr);
    // Every version valid in the month, in chain order; a gap between two versions skips nothing after it.
    std::unordered_set<TBOID> nahtud;
    for (Ref<IBOTooleping> v = m_tooleping; v && nahtud.insert(v->GetID()).second; v = v->GetJargmineVersioon()) {
        if (!v->LepingKehtib(alates, kuni))
            continue;
        k.kuuGraafikud.push_back(v->GetGraafik(aasta, kuuNr));
        // A version that is open-ended or lasts to the month's end leaves no day for a successor,
        // so the walk can stop. One ending on the 15th lets it go on to the next version.
        if (isEmptyDate(v->GetKuni()) || v->GetKuni() >= kuni)
            break;
    }
    return k.kuuGraafikud;
}

// Adds one number per version, giving 0 for a month with none. The function runs on every call; a
// caller that wants the value kept stores it itself.
template <class Fn>
qint32 TYHPSummad::summa(int index, Fn&& vaartus)
{
    qint32 s = 0;
    for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(index))
        s += vaartus(kg.get());
    return s;
}

// Nil means that no version gave any sums; callers either pass that on or turn it into zeros.
template <class Fn>
Ref<IPOOSummad> TYHPSummad::liidetud(int index, Fn&& osa)
{
    Ref<IPOOSummad> tulemus;
    for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(index))
        tulemus = liida(tulemus, osa(kg.get()));
    return tulemus;
}

// Merges the versions' lists in the order met and keeps the first object for each ID, so a
// department worked in under two versions appears once. The result is an empty list, not nil, when
// there is nothing to merge.
template <class Fn>
Ref<IBOList> TYHPSummad::yhend(int index, const QUuid& tyyp, Fn&& list)
{
    Ref<TBaseBOList> tulemus = makeRef<TBaseBOList>(tyyp, true);
    std::unordered_set<TBOID> olemas;
    for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(index)) {
        const Ref<IBOList> osa = list(kg.get());
        for (int i = 0; osa && i < osa->GetCount(); ++i) {
            const Ref<IBOBase> bo = osa->GetItem(i);
            if (olemas.insert(bo->GetID()).second)
                tulemus->Add(bo.get());
        }
    }
    return Ref<IBOList>(tulemus.get());
}

int TYHPSummad::GetKuuLepinguMuudatusi(int index)
{
    return int(kuuGraafikud(index).size());
}

Ref<IKuuGraafikTooleping> TYHPSummad::GetKuuLepinguMuudatus(int index, int i)
{
    const auto& kg = kuuGraafikud(index);
    // An i outside the list gives nil, while a bad month index still raises in kuuGraafikud.
    return i >= 0 && size_t(i) < kg.size() ? kg[size_t(i)] : Ref<IKuuGraafikTooleping>();
}

qint32 TYHPSummad::GetKuuNormtunnid(int index)
{
    TKuuAndmed& k = kuu(index);
    // -1 stands for not yet counted, so a norm of 0 is kept and not counted again.
    if (k.normtunnid == -1)
        k.normtunnid = summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetKuuNormtooaeg(); });
    return k.normtunnid;
}

Ref<IPOOSummad> TYHPSummad::GetKuuTootunnid(int index)
{
    TKuuAndmed& k = kuu(index);
    if (k.tootunnid)
        return k.tootunnid;
    // Each version's month has its evening folded by its own method already.
    const Ref<IPOOSummad> s = liidetud(index, [](IKuuGraafikTooleping* kg) { return kg->GetTootunnid(); });
    k.tootunnid = s ? s : makeRef<TPOOSummad>(0, 0, 0);
    return k.tootunnid;
}

Ref<IPOOSummadByFilter> TYHPSummad::GetKuuTootunnid(int index, IBOBase* filter)
{
    // Not stored, because the result depends on the filter, which the returned object carries even
    // when its sums are zero.
    const Ref<IPOOSummad> s = liidetud(index, [&](IKuuGraafikTooleping* kg) { return kg->GetTootunnid(filter); });
    return s ? makeRef<TPOOSummadByFilter>(s->GetPaeva(), s->GetOhtu(), s->GetOised(), filter)
             : makeRef<TPOOSummadByFilter>(0, 0, 0, filter);
}

Ref<IPOOSummad> TYHPSummad::GetKuuTootunnid(int index, const std::vector<Ref<IBOBase>>& filtrid)
{
    // Unlike the single-filter form, this passes nil on when no version has sums.
    return liidetud(index, [&](IKuuGraafikTooleping* kg) { return kg->GetTootunnid(filtrid); });
}

Ref<IPOOSummad> TYHPSummad::GetKuuPyhadeTunnid(int index, const std::vector<Ref<IBOBase>>& filtrid)
{
    return liidetud(index, [&](IKuuGraafikTooleping* kg) { return kg->GetPyhadeTootunnid(filtrid); });
}

// Gives nil unless at least one version's plan differs from its schedule. If only the first of two
// versions differs, the result is the first's plan hours plus the second's schedule hours, so the
// total still covers both.
Ref<IPOOSummad> TYHPSummad::GetKuuPlaneeritudTootunnid(int index)
{
    bool planeeritud = false;
    const Ref<IPOOSummad> s = liidetud(index, [&](IKuuGraafikTooleping* kg) {
        const Ref<IBOToolepinguKuuPlaan> plaan = kg->GetGraafikuPlaan();
        if (plaan && plaan->GetGraafikErinebPlaneeritust()) {
            planeeritud = true;
            return plaan->GetTootunnid();
        }
        return kg->GetTootunnid();
    });
    return planeeritud ? s : Ref<IPOOSummad>();
}

Ref<IPOOSummad> TYHPSummad::GetKuuLahetuseTunnid(int index)
{
    return liidetud(index, [](IKuuGraafikTooleping* kg) {
        Ref<IPOOSummad> s;
        const Ref<IBOList> items = kg->GetLahetuseGraafik();
        const Ref<IBOTooHMeetod> meetod = kg->GetTooleping()->GetTooHMeetod();
        for (int i = 0; items && i < items->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i));
            // A trip paid by its own pay type is not counted as trip hours.
            bool tasuga = false;
            // An item known to have no activities gives nil here instead of being made to hold an
            // empty list, and counts as a trip without its own pay. One activity with a pay type
            // leaves out the whole item, so the search stops there.
            const Ref<IBOList> tegevused = LoetavadTegevused(item.get());
            for (int t = 0; tegevused && t < tegevused->GetCount() && !tasuga; ++t)
                if (const Ref<IBOTegevus> tegevus = supports<IBOTegevus>(tegevused->GetItem(t)))
                    tasuga = bool(tegevus->GetTasuliik());
            if (!tasuga)
                s = liida(s, item->GetPOOSummad(meetod));
        }
        return s;
    });
}

template <class T>
Ref<T> TYHPSummad::analyytika(int index)
{
    // The first version's month makes the object; the others' activities are added to it.
    const auto& kgd = kuuGraafikud(index);
    // There is no schedule to make the object from, so the result is nil. Otherwise each call
    // builds a new one.
    if (kgd.empty())
        return {};
    Ref<T> a = makeRef<T>(kgd.front().get());
    for (size_t i = 1; i < kgd.size(); ++i)
        a->AddGraafik(kgd[i].get());
    return a;
}

Ref<ITegevusteAnalyytikaYksustes> TYHPSummad::GetKuuAnalyytika(int index)
{
    return analyytika<TTegevusteAnalyytikaYksustes>(index).get();
}

Ref<ITegevusteAnalyytikaSummad> TYHPSummad::GetKuuAnalyytikaSummad(int index)
{
    return analyytika<TTegevusteAnalyytikaKomboSum>(index).get();
}

qint32 TYHPSummad::GetKuuTooluusiTunnid(int index)
{
    TKuuAndmed& k = kuu(index);
    if (k.tooluusiTunnid == -1)
        k.tooluusiTunnid = summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetTooluusiTunnid(); });
    return k.tooluusiTunnid;
}

qint32 TYHPSummad::GetKuuValveajaTunnid(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetValveajaTunnid(); });
}

qint32 TYHPSummad::GetKuuTooseisakuTunnid(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetTooseisakuTunnid(); });
}

qint32 TYHPSummad::GetKuuKoolituseTunnid(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetKoolituseTunnid(); });
}

qint32 TYHPSummad::GetKuuPyhadeelneLyhendus(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetPyhadeelneLyhendus(); });
}

qint32 TYHPSummad::tooliigiTunnid(int index, TBOID tooliik)
{
    return summa(index, [&](IKuuGraafikTooleping* kg) { return kg->GetTooliigiTunnid(tooliik); });
}

qint32 TYHPSummad::hilinemiseTunnid(int index)
{
    TKuuAndmed& k = kuu(index);
    // Lateness is read as the hours of one work type, and kept with the same -1 mark as the norm.
    if (k.hilinemiseTunnid == -1)
        k.hilinemiseTunnid = tooliigiTunnid(index, tlkHilinemine);
    return k.hilinemiseTunnid;
}

void TYHPSummad::loeYletunnid(IKuuGraafikTooleping* kg, quint32& r, qint32& paeva, qint32& ohtu, qint32& oised,
                              TDateTime& zeroDT)
{
    // r is the norm still to be filled, carried from one version to the next. While it is above 0
    // the version's sums are ignored. If the first version leaves r at 40 nothing is added; if the
    // second brings it to 0, its sums are added, and so are those of later versions. zeroDT keeps
    // the first date found.
    const Ref<IPerYleHPOOSummad> s = kg->GetKuuYletunnid(r);
    if (r != 0)
        return;
    paeva += s->GetPaeva();
    ohtu += s->GetOhtu();
    oised += s->GetOised();
    if (isEmptyDate(zeroDT))
        zeroDT = s->GetZeroDT();
}

Ref<IPerYleHPOOSummad> TYHPSummad::GetKuuYletunnid(int index)
{
    TKuuAndmed& k = kuu(index);
    if (k.yletunnid)
        return k.yletunnid;
    const qint32 n = GetKuuNormtunnid(index);
    // A negative norm would wrap to a huge unsigned remainder that no hours could fill.
    quint32 r = quint32(std::max(n, 0));
    qint32 paeva = 0, ohtu = 0, oised = 0;
    TDateTime zeroDT = EmptyDate;
    for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(index))
        loeYletunnid(kg.get(), r, paeva, ohtu, oised, zeroDT);
    // The unfilled norm goes in as a negative number: r = 40 gives -40, and a filled norm gives 0.
    // Downtime and lateness are passed as functions, so they are counted only if KaetudPuudu calls
    // them.
    const qint32 puudu = KaetudPuudu(-qint32(r), [&] { return GetKuuTooluusiTunnid(index); },
                                     [&] { return hilinemiseTunnid(index); });
    k.yletunnid = makeRef<TPerYleHPOOSummad>(paeva, ohtu, oised, n, puudu, zeroDT);
    return k.yletunnid;
}

Ref<IPerYleHPOOSummad> TYHPSummad::GetPerioodiYleHSaldoKuuAlgul(int index)
{
    // Called only for its range check. Without it an index equal to the period length would return
    // the last month's closing balance instead of raising.
    kuu(index);
    return index == 0 ? NullSaldo() : GetPerioodiYleHSaldoKuuLopus(index - 1);
}

// Counted again from month 0, because the previous month's balance cannot be carried on. With
// norms of 100 and 100 and hours of 120 and 90, the first month closes with 20 over. For the
// second, r starts at 200, the first month leaves 80, and the 90 hours fill that with 10 over, not
// 20.
Ref<IPerYleHPOOSummad> TYHPSummad::GetPerioodiYleHSaldoKuuLopus(int index)
{
    TKuuAndmed& k = kuu(index);
    if (k.saldoKuuLopus)
        return k.saldoKuuLopus;
    // The norm of every month so far is used up before any overtime counts, in time order: hours above the
    // norm of one month make up for hours below it in another. Summed in 32 bits: a year's norm passes 16.
    qint32 n = 0;
    for (int i = 0; i <= index; ++i)
        n += GetKuuNormtunnid(i);
    quint32 r = quint32(std::max(n, 0));
    qint32 paeva = 0, ohtu = 0, oised = 0;
    TDateTime zeroDT = EmptyDate;
    // Month by month, each month over its versions: a version starting on a month's last day counts too.
    for (int i = 0; i <= index; ++i)
        for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(i))
            loeYletunnid(kg.get(), r, paeva, ohtu, oised, zeroDT);
    // The downtime and the lateness of every month so far make up the period's shortfall.
    auto kokku = [&](auto&& kuuTunnid) {
        qint32 s = 0;
        for (int i = 0; i <= index; ++i)
            s += kuuTunnid(i);
        return s;
    };
    const qint32 puudu =
        KaetudPuudu(-qint32(r), [&] { return kokku([&](int i) { return GetKuuTooluusiTunnid(i); }); },
                    [&] { return kokku([&](int i) { return hilinemiseTunnid(i); }); });
    k.saldoKuuLopus = makeRef<TPerYleHPOOSummad>(paeva, ohtu, oised, n, puudu, zeroDT);
    return k.saldoKuuLopus;
}

qint32 TYHPSummad::GetPaevaNormtunnid(quint16 aasta, quint16 kuuNr, quint16 paev, Ref<IBOVahetus>& vahetus)
{
    // Cleared first, so that a day no version covers does not leave the caller's earlier shift in
    // place.
    vahetus.reset();
    const TDateTime kuupaev = encodeDate(aasta, kuuNr, paev);
    // The first version valid on the day answers for it alone. A date outside the period raises
    // through kuu().
    for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(GetKuuIndex(aasta, kuuNr)))
        if (kg->GetTooleping()->LepingKehtib(kuupaev))
            return kg->GetPaevaNormtooaeg(paev, vahetus);
    return 0;
}

qint32 TYHPSummad::GetPaevaTootunnid(quint16 aasta, quint16 kuuNr, quint16 paev)
{
    const TDateTime kuupaev = encodeDate(aasta, kuuNr, paev);
    for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(GetKuuIndex(aasta, kuuNr)))
        if (kg->GetTooleping()->LepingKehtib(kuupaev))
            return kg->GetPaevaTootunnid(paev, true, nullptr);
    return 0;
}

Ref<ILepinguKuuLisatasud> TYHPSummad::GetKuuLisatasud(int index)
{
    TKuuAndmed& k = kuu(index);
    if (!k.lisatasud) {
        quint16 aasta = 0, kuuNr = 0;
        kuuAasta(index, aasta, kuuNr);
        // Made from the version the constructor settled on, not from the versions valid in the
        // month.
        k.lisatasud = makeRef<TToolepinguKuuLisatasud>(m_tooleping.get(), aasta, kuuNr).get();
    }
    return k.lisatasud;
}

Ref<IBOList> TYHPSummad::GetTasuliigid(int index)
{
    return yhend(index, IBOTasuliik::iid(), [](IKuuGraafikTooleping* kg) { return kg->GetTasuliigid(); });
}

Ref<IBOList> TYHPSummad::GetTootasAllyksustes(int index)
{
    return yhend(index, IBOAllyksus::iid(), [](IKuuGraafikTooleping* kg) { return kg->GetTootasAllyksustes(); });
}

Ref<IBOList> TYHPSummad::GetTootasOsakondades(int index)
{
    return yhend(index, IBOOsakond::iid(), [](IKuuGraafikTooleping* kg) { return kg->GetTootasOsakondades(); });
}

Ref<IBOList> TYHPSummad::GetTootasProjektides(int index)
{
    return yhend(index, IBOProjekt::iid(), [](IKuuGraafikTooleping* kg) { return kg->GetTootasProjektides(); });
}

Ref<IBOList> TYHPSummad::GetTootasTegevused(int index)
{
    return yhend(index, IBOTooLiik::iid(), [](IKuuGraafikTooleping* kg) { return kg->GetTootasTegevused(); });
}

Ref<IBOList> TYHPSummad::GetVahetusedKasutusel(int index)
{
    return yhend(index, IBOVahetus::iid(), [](IKuuGraafikTooleping* kg) { return kg->GetVahetusedKasutusel(); });
}

// A single version's own list is handed on as it is; several are joined into a new list. IDs are
// not compared as in yhend, so an item given by two versions would appear twice.
template <class Fn>
Ref<IBOList> TYHPSummad::itemid(int index, Fn&& list)
{
    const auto& kgd = kuuGraafikud(index);
    if (kgd.empty())
        return {};
    if (kgd.size() == 1)
        return list(kgd.front().get());
    Ref<TBaseBOList> tulemus = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), true);
    for (const Ref<IKuuGraafikTooleping>& kg : kgd) {
        const Ref<IBOList> osa = list(kg.get());
        for (int i = 0; osa && i < osa->GetCount(); ++i)
            tulemus->Add(osa->GetItem(i).get());
    }
    return Ref<IBOList>(tulemus.get());
}

Ref<IBOList> TYHPSummad::GetKuuGraafik(int index)
{
    // A month outside the period gives nil here, where the other month methods raise.
    if (index < 0 || index >= GetPerioodiPikkus())
        return {};
    return itemid(index, [](IKuuGraafikTooleping* kg) { return kg->GetGraafik(); });
}

Ref<IBOList> TYHPSummad::GetKuuGraafik(int index, quint16 paev)
{
    const auto& kgd = kuuGraafikud(index);
    // A sole version is asked directly, without checking that it is valid on the day. With
    // several, the one valid on the date answers, and a day in a gap between them gives nil.
    if (kgd.size() == 1)
        return kgd.front()->GetGraafik(paev);
    quint16 aasta = 0, kuuNr = 0;
    kuuAasta(index, aasta, kuuNr);
    const TDateTime kuupaev = kuuAlgus(aasta, kuuNr) + paev - 1;
    for (const Ref<IKuuGraafikTooleping>& kg : kgd)
        if (kg->GetTooleping()->LepingKehtib(kuupaev))
            return kg->GetGraafik(paev);
    return {};
}

Ref<IBOList> TYHPSummad::GetKuuHaigusteGraafik(int index)
{
    return itemid(index, [](IKuuGraafikTooleping* kg) { return kg->GetHaigusteGraafik(); });
}

Ref<IBOList> TYHPSummad::GetKuuPuhkusteGraafik(int index)
{
    return itemid(index, [](IKuuGraafikTooleping* kg) { return kg->GetPuhkusteGraafik(); });
}

Ref<IBOList> TYHPSummad::GetKuuPyhadeGraafik(int index)
{
    // Always a list of its own, also for one version.
    Ref<TBaseBOList> tulemus = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), true);
    for (const Ref<IKuuGraafikTooleping>& kg : kuuGraafikud(index)) {
        const Ref<IBOList> osa = kg->GetPyhadeGraafik(nullptr);
        for (int i = 0; osa && i < osa->GetCount(); ++i)
            tulemus->Add(osa->GetItem(i).get());
    }
    return Ref<IBOList>(tulemus.get());
}

// The day counts from here on are added over the versions at every call and not stored.
qint32 TYHPSummad::GetPaeviHaige(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetPaeviHaige(); });
}

qint32 TYHPSummad::GetPaeviLahetuses(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetPaeviLahetuses(); });
}

qint32 TYHPSummad::GetPaeviPuhkusel(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetPaeviPuhkusel(); });
}

qint32 TYHPSummad::GetPaeviTool(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetPaeviTool(); });
}

qint32 TYHPSummad::GetPaeviVabastatud(int index)
{
    return summa(index, [](IKuuGraafikTooleping* kg) { return kg->GetPaeviVabastatud(); });
}
