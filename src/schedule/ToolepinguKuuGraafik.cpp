/*
 * Works out a contract month's norm, overtime and day, evening and night minutes from its schedule
 * items, and places months on the contract's grid of overtime periods. InitDBParams sets the
 * filter that the statements here start with; the norm follows the contract's norm kind, and
 * overtime is what remains of the worked minutes once that norm is filled. Results and registers
 * stay in members until SetEmpty puts back their "not asked yet" values. The Sea... methods let a
 * caller that has read many months at once hand over answers, which saves the month statements of
 * its own.
 */
#include "schedule/ToolepinguKuuGraafik.h"

#include "domain/BORegistrid.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/AppError.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTLKuuPlaan.h"
#include "schedule/BOTegevus.h"
#include "schedule/BOTyypGr.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/cTLAnalyys.h"

#include <QDate>

#include <cmath>

// --- the overtime period grid

namespace {

void kontrolliPeriood(int pikkus, int algkuu)
{
    if (pikkus < 1 || pikkus > 12)
        throw EAppError(QStringLiteral("Vigane ületundide perioodi pikkus (%1)!").arg(pikkus));
    if (algkuu < 1 || algkuu > 12)
        throw EAppError(QStringLiteral("Vigane ületundide perioodi algkuu (%1)!").arg(algkuu));
}

}  // namespace

// Gives the first day of the overtime period that holds the month. With a period of 4, start month
// 3 and a contract from January 2024, the anchor is November 2023; January 2024 lies 2 months
// after it, so its period starts on 1 November 2023.
TDateTime PerioodiAlgkuu(IBOTooleping* leping, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    const int p = leping->GetYleHPeriood();
    const int s = leping->GetYleHPerAlgKuu();
    // A period the contract cannot hold would otherwise divide by zero below.
    kontrolliPeriood(p, s);
    // Every month is a period of its own, whatever the start month says.
    if (p == 1)
        return encodeDate(aasta, kuu, 1);
    int a, m, d;
    decodeDate(leping->GetAlates(), a, m, d);
    // The grid is anchored at the start month on or before the contract's first month.
    int ankurAasta = a;
    int ankurKuu = s;
    // One step back is enough even if the anchor still falls after the contract's first month,
    // because only the distance modulo the period is used. With both values in 1..12, a single
    // year's borrow covers it.
    if (m < s) {
        ankurKuu = s - p;
        if (ankurKuu < 1) {
            ankurKuu += 12;
            --ankurAasta;
        }
    }
    const int vahe = (int(aasta) - ankurAasta) * 12 + int(kuu) - ankurKuu;
    // A month before the anchor gives a negative distance, and the C++ remainder keeps that sign:
    // -1 with a period of 4 must become 3, not -1.
    const int r = ((vahe % p) + p) % p;
    int tulemusKuu = int(kuu) - r;
    int tulemusAasta = aasta;
    // The remainder is at most 11, so the start lies no further back than the previous year.
    if (tulemusKuu < 1) {
        tulemusKuu += 12;
        --tulemusAasta;
    }
    return encodeDate(tulemusAasta, tulemusKuu, 1);
}

// Moves the start month along its grid to the last one on or before the contract's first month,
// without leaving the year. Length 4 and start 1 with a contract from July give 1 + 6 / 4 * 4 = 5.
// Where no such month is left in the year, the first one after it is taken: length 4, start 3 and
// January give -1, and so 3.
quint16 ValiYHPAlgkuu(quint16 pikkus, quint16 algkuu, TDateTime alates)
{
    kontrolliPeriood(pikkus, algkuu);
    int a, m, d;
    decodeDate(alates, a, m, d);
    const int s = algkuu;
    const int p = pikkus;
    if (p == 1 || s == m)
        return quint16(m);
    if (s < m)
        return quint16(s + (m - s) / p * p);
    int c = s - p;
    while (c > m)
        c -= p;
    return quint16(c >= 1 ? c : c + p);
}

// --- construction and the contract

namespace {

constexpr int Minuteid = 1440;
constexpr int KuuAlguseIndeks = 2 * Minuteid;  // the minute map starts two days before the month

// A missing shift and a shift without a kind both give 0, so callers can compare kinds without
// testing for null.
TBOID liigiID(IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

// Minutes times the workload, a half to the even neighbour.
qint64 koormusega(qint64 minutid, const Currency& koormus)
{
    // At half workload 481 minutes are 240.5 and become 240, while 483 are 241.5 and become 242.
    // This holds in the default floating-point rounding mode, which nearbyint follows.
    return static_cast<qint64>(std::nearbyint(double(minutid * koormus.raw) / double(Currency::Scale)));
}

bool tavalineVoiEelne(TDateTime kuupaev)
{
    const TPaevaTyyp t = workTimeCalendar().PaevaTyyp(kuupaev);
    return t == ptTavaline || t == ptPyhadeEelne;
}

bool esmaspaevastReedeni(TDateTime kuupaev)
{
    // Qt counts weekdays from 1 for Monday to 7 for Sunday.
    return toQDate(kuupaev).dayOfWeek() <= 5;
}

// Takes a missing contract or method as no shortening, where meetod() throws: the items asked
// about may belong to a contract other than the month's.
quint16 lyhendusOf(IBOTooleping* leping)
{
    const Ref<IBOTooHMeetod> m = leping ? leping->GetTooHMeetod() : Ref<IBOTooHMeetod>();
    return m ? m->GetPyhadeLyhendus() : 0;
}

qint32 kokku(IPOOSummad* summad)
{
    return summad ? summad->GetKokku() : 0;
}

}  // namespace

// The first argument is put straight in front of the month condition, so it must be empty or end
// in AND. Months are numbered from year * 12 + month - 1, one less than in the contract's window:
// January 2024 is 24288. Both ends are included.
Ref<IBOList> LoeKuuNormid(const QString& lepingud, int esimene, int viimane)
{
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOToolepinguKuuNormH::iid(), false);
    list->Load(lepingud + QStringLiteral("([Aasta]*12+[Kuu]-1 BETWEEN %1 AND %2)").arg(esimene).arg(viimane), QString());
    return asList(list);
}

Ref<IKuuGraafikTooleping> LooToolepinguKuuGraafik(quint16 aasta, quint16 kuu, IBOTooleping* leping)
{
    return Ref<IKuuGraafikTooleping>(TObjektiKuuGraafik::Create<TToolepinguKuuGraafik>(aasta, kuu, leping).get());
}

TToolepinguKuuGraafik::~TToolepinguKuuGraafik() = default;

TBOID TToolepinguKuuGraafik::vahetuseLiik(IBOGraafikuItm* item)
{
    return liigiID(item->GetVahetus().get());
}

// Null when the schedule's object is not a contract. InitDBParams and the date limits allow for
// that; the norm calculations use the contract without asking.
IBOTooleping* TToolepinguKuuGraafik::leping() const
{
    return supports<IBOTooleping>(m_grObject);
}

IBOTooHMeetod* TToolepinguKuuGraafik::meetod() const
{
    IBOTooleping* l = leping();
    const Ref<IBOTooHMeetod> m = l ? l->GetTooHMeetod() : Ref<IBOTooHMeetod>();
    if (!m)
        throw EBOError(QStringLiteral("Töölepingul puudub tööaja arvestuse meetod!"));
    return m.get();  // the contract holds its method
}

// The filter is a prefix and ends in AND, so whatever is joined to it must add a condition.
// Contract 5 alone gives "(Tooleping=5)AND".
void TToolepinguKuuGraafik::InitDBParams()
{
    IBOTooleping* l = leping();
    if (!l) {
        m_objFilter = QStringLiteral("(Tooleping IS NULL)AND");
        return;
    }
    QString tingimus = QStringLiteral("(Tooleping=") + QString::number(l->GetID()) + u')';
    m_lepingud = {l->GetID()};
    // A version that starts on the first also shows what its previous version planned for the month.
    const Ref<IBOTooleping> eelmine = l->GetEelmineVersioon();
    if (eelmine && l->GetAlates() == kuuAlgus()) {
        // The outer brackets are needed because AND binds tighter than OR in SQL: without them the
        // later conditions would limit only the previous version's rows.
        tingimus = u'(' + tingimus + QStringLiteral("OR(Tooleping=") + QString::number(eelmine->GetID()) + QStringLiteral("))");
        m_lepingud.push_back(eelmine->GetID());
    }
    m_objFilter = tingimus + QStringLiteral("AND");
}

// The flag tells a handed list that is empty from one that was never handed over.
void TToolepinguKuuGraafik::SeaEelnevadRead(std::vector<EelnevRida> read)
{
    m_eelnevad = std::move(read);
    m_eelnevadTeada = true;
}

Ref<IBOTooleping> TToolepinguKuuGraafik::GetTooleping()
{
    return Ref<IBOTooleping>(leping());
}

// Together with GetKuni this cuts the contract to the month: one that starts on the 10th counts
// from the 10th, an older one from the 1st.
TDateTime TToolepinguKuuGraafik::GetAlates()
{
    IBOTooleping* l = leping();
    return l ? std::max(l->GetAlates(), kuuAlgus()) : kuuAlgus();
}

TDateTime TToolepinguKuuGraafik::GetKuni()
{
    IBOTooleping* l = leping();
    // An empty end date means an open-ended contract, and taken as a date it would win the
    // std::min below.
    if (!l || isEmptyDate(l->GetKuni()))
        return kuuLopp();
    return std::min(l->GetKuni(), kuuLopp());
}

TDateTime TToolepinguKuuGraafik::GetYleHPerioodiAlgkuu()
{
    if (isEmptyDate(m_yhpAlgus))
        m_yhpAlgus = PerioodiAlgkuu(leping(), m_aasta, m_kuu);
    return m_yhpAlgus;
}

bool TToolepinguKuuGraafik::GetOnYleHPerioodiAlgkuu()
{
    return GetYleHPerioodiAlgkuu() == kuuAlgus();
}

// A period of 4 that starts in November ends in February, three months on. A contract that ends
// within the month and has no next version also closes its period there, however many months the
// period still had.
bool TToolepinguKuuGraafik::GetOnYleHPerioodiLoppkuu()
{
    IBOTooleping* l = leping();
    const QDate algus = toQDate(GetYleHPerioodiAlgkuu()).addMonths(l->GetYleHPeriood() - 1);
    if (fromQDate(algus) == kuuAlgus())
        return true;
    const TDateTime kuni = l->GetKuni();
    return !isEmptyDate(kuni) && !l->GetJargmineVersioon() && kuni >= kuuAlgus() && kuni < kuuLopp() + 1;
}

// Null when the month's object keeps no period sums; GetPerYletunnid passes that null on.
Ref<IYHPSummad> TToolepinguKuuGraafik::GetYHPSummad()
{
    auto* hoidja = supports<IToolepinguYHPSummad>(m_grObject);
    return hoidja ? hoidja->GetYHPSummad(kuuAlgus()) : Ref<IYHPSummad>();
}

Ref<IPerYleHPOOSummad> TToolepinguKuuGraafik::GetPerYletunnid()
{
    const Ref<IYHPSummad> summad = GetYHPSummad();
    return summad ? summad->GetPerioodiYletunnid() : Ref<IPerYleHPOOSummad>();
}

// --- changes

void TToolepinguKuuGraafik::GraafikMuutus(quint16 paev)
{
    // The period's sums are built on this month, so they are dropped here too: the change may have
    // come straight to the month and not through the contract's window.
    if (auto* hoidja = supports<IToolepinguYHPSummad>(m_grObject))
        hoidja->ResetYHPSummad(kuuAlgus());
    TCachedCalcObjektiKuuGraafik::GraafikMuutus(paev);
}

// Every value kept here must go back to its unasked state, or the month would go on answering from
// before the change. What was handed over by the Sea... methods for regime, plan and registers
// goes as well and is then read by statements.
void TToolepinguKuuGraafik::SetEmpty()
{
    TCachedCalcObjektiKuuGraafik::SetEmpty();
    m_kuuNorm = -1;
    m_pyhadeSumma.reset();
    m_plaan.reset();
    m_plaanLoetud = false;
    // -2 means the stored norm has not been asked for and -1 that there is none; from 0 up it is
    // the norm itself.
    m_kuuNormH = -2;
    m_yletunnid.reset();
    m_reziim.reset();
    m_reziimiKuup = EmptyDate;
    m_yhpAlgus = EmptyDate;
    m_tootasAllyksustes.reset();
    m_tootasOsakondades.reset();
    m_tasuliigid.reset();
    m_tootasProjektides.reset();
}

void TToolepinguKuuGraafik::KustutaGraafik()
{
    // The list is the month's cache, which every deletion resets: take the items first.
    const Ref<IBOList> kuu = GetGraafik();
    std::vector<Ref<IBOGraafikuItm>> kustutada;
    for (int i = 0; i < kuu->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
        // The month's list can hold items of neighbouring days, which must survive the deletion.
        if (item->GetKuupaev() >= kuuAlgus() && item->GetKuupaev() <= kuuLopp())
            kustutada.push_back(item);
    }
    for (const Ref<IBOGraafikuItm>& item : kustutada)
        item->Delete();
    GraafikMuutus(quint16(m_paevi + 1));
}

// --- norm

Ref<IPOOSummad> TToolepinguKuuGraafik::GetPyhadeTooajaSumma()
{
    if (!m_pyhadeSumma)
        m_pyhadeSumma = GetPyhadeTootunnid({});
    return m_pyhadeSumma;
}

// True if some item of the day has its work end before the midnight that closes the day. Work that
// ends exactly at midnight or runs past it does not count.
bool TToolepinguKuuGraafik::tooLopebPaeval(quint16 paev)
{
    const Ref<IBOList> items = GetPaevaGrItemid(paev);
    const TDateTime keskoo = m_paev0 + paev + 1;
    for (int i = (items ? items->GetCount() : 0) - 1; i >= 0; --i)
        if (itemAt(items, i)->TooLopp(nullptr) < keskoo)
            return true;
    return false;
}

qint32 TToolepinguKuuGraafik::GetKuuNormtooaeg()
{
    if (m_kuuNorm == -1)
        m_kuuNorm = arvutaKuuNorm();
    return m_kuuNorm;
}

// Three sums are kept apart: n is scaled by the workload at the end, while lyh (shortening) and
// muud (other deductions) are taken off unscaled. The fixed norm stored for a month, nhlArmees,
// nhlTooH and nhlPlanTH return early and skip the common steps below.
qint32 TToolepinguKuuGraafik::arvutaKuuNorm()
{
    IBOTooleping* l = leping();
    IWorkTimeCalendar& kalender = workTimeCalendar();
    const TNormtundideLiik liik = l->GetNormHLiik();
    const qint64 normpaev = l->GetNormpaevaH();
    const quint16 lyhendus = meetod()->GetPyhadeLyhendus();
    const TDateTime alates = GetAlates(), kuni = GetKuni();
    // Sums of several months are summed wide: a month's minutes fit 32 bits, their totals are kept in 64.
    qint64 n = 0, lyh = 0, muud = 0;
    switch (liik) {
    case nhlGraafik:
        // The full days without shortening; what pre-holiday days lose is gathered later, for the
        // days that earn it.
        n = kalender.PaeviTyybist(TPaevaTyybid{ptTavaline, ptPyhadeEelne}, alates, kuni) * normpaev;
        break;
    case nhlEtoR:
        n = kalender.NormTooaegMinutites(quint16(normpaev), lyhendus, alates, kuni);
        lyh = kalender.PyhadeLyhendusMinutites(lyhendus, alates, kuni);
        // The shortening is put back so that the workload does not scale it. With 9900 minutes,
        // 180 of shortening and half workload, 10080 becomes 5040 and then 4860; scaling 9900
        // directly would give 4950.
        n += lyh;
        break;
    case nhlFixKuu: {
        if (m_kuuNormH == -2) {
            const int kuuNr = int(m_aasta) * 12 + m_kuu - 1;
            const Ref<IBOList> normid = LoeKuuNormid(QStringLiteral("(Tooleping=%1)AND").arg(l->GetID()), kuuNr, kuuNr);
            m_kuuNormH = normid->GetCount() > 0 ? normid->itemAs<IBOToolepinguKuuNormH>(0)->GetNormH() : -1;
        }
        // A stored norm is final, a stored 0 included: neither workload nor absences change it.
        if (m_kuuNormH >= 0)
            return m_kuuNormH;
        // Under this kind GetNormpaevaH is taken as the minutes of the whole month and is not
        // multiplied by days.
        n = normpaev;
        if (n == 0)
            return 0;
        n -= kokku(GetPyhadeTooajaSumma());
        break;
    }
    case nhlArmees:
        return 0;
    case nhlTooH:
        return kokku(GetTootunnid());
    case nhlPlanTH: {
        // The planned minutes less those planned for days of leave or sickness: 9600 planned with
        // two 480-minute days on leave give 8640. Without an approved plan the minutes worked
        // serve as the norm.
        const Ref<IBOToolepinguKuuPlaan> plaan = GetGraafikuPlaan();
        if (!plaan)
            return kokku(GetTootunnid());
        n = kokku(plaan->GetTootunnid());
        const Ref<IBOList> puudumised = GetVahLiigiGraafik({vhlPuhkus, vhlHaigus}, kuuAlgus(), kuuLopp());
        for (int i = 0; i < puudumised->GetCount(); ++i) {
            const TDateTime kuupaev = itemAt(puudumised, i)->GetKuupaev();
            if (plaan->GetOnToopaev(kuupaev))
                n -= plaan->GetPaevaTootunnid(kuupaev);
        }
        return qint32(n);
    }
    }

    // Pre-holiday shortening.
    const TIntegerArray lyhendatud = kalender.PyhadeeelsedLyhendatudPaevad(m_aasta, m_kuu);
    // The plan is fetched only for the kind that uses it, since asking for it can cost a
    // statement.
    const Ref<IBOToolepinguKuuPlaan> plaan = liik == nhlGraafik ? GetGraafikuPlaan() : Ref<IBOToolepinguKuuPlaan>();
    for (int p : lyhendatud) {
        const quint16 paev = quint16(p);
        if (liik == nhlEtoR) {
            // The calendar's shortening covers the whole span. A day of leave or sickness loses
            // its full norm further down, so its shortening is taken back here, or the day would
            // be deducted twice over.
            if (!esmaspaevastReedeni(m_paev0 + paev))
                continue;
            const Ref<IBOList> items = GetGraafik(paev);
            for (int i = 0; items && i < items->GetCount(); ++i) {
                const TBOID k = vahetuseLiik(itemAt(items, i));
                if (k == vhlPuhkus || k == vhlHaigus)
                    lyh -= lyhendus;
            }
        } else if (GetPaevaTootunnid(paev, true, nullptr) > 0) {
            // A worked day earns the shortening if the method grants it to those who work into the
            // holiday too, or if some work ends before midnight.
            if (meetod()->GetLyhKaPyhTootajatel() || tooLopebPaeval(paev))
                lyh += lyhendus;
        } else if (liik == nhlGraafik && plaan) {
            const Ref<IBOList> items = GetGraafik(paev);
            // The day's first item decides whether it counts as absence. If so, the shortening
            // comes from the approved plan, as long as the shortening activities planned there.
            const TBOID k = items && items->GetCount() > 0 ? vahetuseLiik(itemAt(items, 0)) : 0;
            if (k != vhlPuhkus && k != vhlHaigus)
                continue;
            const Ref<IBOList> plaanis = plaan->GetPaevaGrItemid(paev);
            for (int i = 0; plaanis && i < plaanis->GetCount(); ++i) {
                const Ref<ITegevusteList> tood = itemAt(plaanis, i)->GetTegevused();
                for (int t = 0; t < tood->GetCount(); ++t) {
                    const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(t));
                    if (idOf(too->GetTooliik()) == tlkPyhadeLyhendus)
                        lyh += too->GetKestus();
                }
            }
        }
    }

    // Leave and sickness.
    if (liik != nhlFixKuu) {
        // Without a plan that was departed from, an absence on an ordinary or pre-holiday day
        // takes one norm day from n. With such a plan, a day planned for work takes its planned
        // minutes instead; these go to muud, because they must not be scaled by the workload. A
        // fixed monthly norm has no norm day to take off and skips the step.
        const Ref<IBOList> puudumised = GetVahLiigiGraafik({vhlPuhkus, vhlHaigus}, kuuAlgus(), kuuLopp());
        const bool plaaniJargi = plaan && plaan->GetGraafikErinebPlaneeritust();
        for (int i = 0; i < puudumised->GetCount(); ++i) {
            const Ref<IBOGraafikuItm> item = itemAt(puudumised, i);
            const TDateTime kuupaev = item->GetKuupaev();
            if (!plaaniJargi) {
                if (tavalineVoiEelne(kuupaev))
                    n -= normpaev;
            } else if (plaan->GetOnToopaev(kuupaev)) {
                muud += plaan->GetPaevaTootunnid(kuupaev);
            } else if (plaan->GetOnPlaneeritudPuudumine(item) && tavalineVoiEelne(kuupaev)) {
                n -= normpaev;
            }
        }
    }

    // Activities that reduce the norm.
    const Ref<IBOList> tood = GetTegevusteGraafik(0, 2, kuuAlgus(), kuuLopp());
    for (int i = 0; i < tood->GetCount(); ++i) {
        const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(i));
        const Ref<IBOTooLiik> tl = too->GetTooliik();
        if (!tl || !tl->GetVahendabNormtunde())
            continue;
        // The activity's own length replaces the standard shortening: with 180 as standard and an
        // activity of 120 minutes, lyh falls by 60 and 120 remain.
        if (tl->GetID() == tlkPyhadeLyhendus)
            lyh -= qint64(lyhendus) - too->GetKestus();
        else
            muud += too->GetKestus();
    }

    // Exemption on any day, suspension on working days.
    const qint64 vabastusePaev = liik == nhlFixKuu ? 480 : normpaev;
    n -= vabastusePaev * GetVahLiigiGraafik({vhlVabastus}, kuuAlgus(), kuuLopp())->GetCount();
    const Ref<IBOList> peatamised = GetVahLiigiGraafik({vhlPeatamine}, kuuAlgus(), kuuLopp());
    for (int i = 0; i < peatamised->GetCount(); ++i)
        if (tavalineVoiEelne(itemAt(peatamised, i)->GetKuupaev()))
            n -= vabastusePaev;

    n = koormusega(n, l->GetKoormus()) - (lyh + muud);
    // Absences can outweigh the norm, and the result then stops at 0.
    return qint32(std::clamp<qint64>(n, 0, std::numeric_limits<qint32>::max()));
}

// The day's share of the norm. On return vahetus is the leave, sickness or exemption shift that
// made the norm 0, and null in every other case, so a caller can tell such a 0 from the rest.
qint32 TToolepinguKuuGraafik::GetPaevaNormtooaeg(quint16 paev, Ref<IBOVahetus>& vahetus)
{
    vahetus.reset();
    IBOTooleping* l = leping();
    const TDateTime kuupaev = m_paev0 + paev;
    const TNormtundideLiik liik = l->GetNormHLiik();
    if (liik == nhlFixKuu || liik == nhlArmees || !l->LepingKehtib(kuupaev))
        return 0;
    const quint16 lyhendus = meetod()->GetPyhadeLyhendus();
    // d is the day's norm after shortening and s the shortening, so d + s is the full day that the
    // workload is applied to.
    qint64 d = workTimeCalendar().NormTooaegMinutites(quint16(l->GetNormpaevaH()), lyhendus, kuupaev, kuupaev);
    qint64 s = workTimeCalendar().PyhadeLyhendusMinutites(lyhendus, kuupaev, kuupaev);
    qint64 a = 0;
    const Ref<IBOList> items = GetGraafik(paev);
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(items, i);
        const TBOID k = vahetuseLiik(item);
        if (k == vhlPuhkus || k == vhlHaigus || k == vhlVabastus) {
            vahetus = item->GetVahetus();
            return 0;
        }
        const Ref<ITegevusteList> tood = item->GetTegevused();
        for (int t = tood->GetCount() - 1; t >= 0; --t) {
            const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(t));
            const Ref<IBOTooLiik> tl = too->GetTooliik();
            if (!tl || !tl->GetVahendabNormtunde())
                continue;
            // As in the monthly norm, the activity's length takes the place of the standard
            // shortening, here that of the item's own contract.
            if (tl->GetID() == tlkPyhadeLyhendus)
                s += qint64(too->GetKestus()) - lyhendusOf(item->GetTooleping());
            else
                a += too->GetKestus();
        }
    }
    // A day nobody works keeps its full norm under the schedule method.
    if ((!items || items->GetCount() == 0) && liik == nhlGraafik) {
        // With d = 300 and s = 180 this makes 480 and 0, so nothing is deducted after the
        // workload. Left as they were, a full workload would give 480 - 180 = 300.
        d += s;
        s = 0;
    }
    // Integer division drops the fraction, where the monthly norm rounds it. At half workload, d =
    // 300 and s = 180 give 240 - 180 = 60.
    const qint64 r = (d + s) * l->GetKoormus().raw / Currency::Scale - s - a;
    return qint32(std::max<qint64>(r, 0));
}

// The shortening part of the norm by itself, gathered by rules like those in arvutaKuuNorm: a
// change to the shortening there has to be weighed here as well. The result is not kept, so each
// call goes through the days again.
qint32 TToolepinguKuuGraafik::GetPyhadeelneLyhendus()
{
    IBOTooleping* l = leping();
    const TNormtundideLiik liik = l->GetNormHLiik();
    const quint16 lyhendus = meetod()->GetPyhadeLyhendus();
    qint64 r = 0;
    switch (liik) {
    case nhlGraafik:
        for (int p : workTimeCalendar().PyhadeeelsedLyhendatudPaevad(m_aasta, m_kuu))
            if (GetPaevaTootunnid(quint16(p), true, nullptr) > 0
                && (meetod()->GetLyhKaPyhTootajatel() || tooLopebPaeval(quint16(p))))
                r += lyhendus;
        break;
    case nhlEtoR:
        r = workTimeCalendar().PyhadeLyhendusMinutites(lyhendus, GetAlates(), GetKuni());
        for (int p : workTimeCalendar().PyhadeeelsedLyhendatudPaevad(m_aasta, m_kuu)) {
            // The calendar's total is corrected for leave and sickness on weekdays, as in the
            // norm.
            if (!esmaspaevastReedeni(m_paev0 + p))
                continue;
            const Ref<IBOList> items = GetGraafik(quint16(p));
            for (int i = 0; items && i < items->GetCount(); ++i) {
                const TBOID k = vahetuseLiik(itemAt(items, i));
                if (k == vhlPuhkus || k == vhlHaigus)
                    r -= lyhendus;
            }
        }
        break;
    case nhlFixKuu:
    case nhlArmees:
    case nhlTooH:
        return 0;
    // Starts from 0: only the shortening activities in the month's items count, through the loop
    // below.
    case nhlPlanTH:
        break;
    }
    const Ref<IBOList> tood = GetTegevusteGraafik(0, 2, kuuAlgus(), kuuLopp());
    for (int i = 0; i < tood->GetCount(); ++i) {
        const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(i));
        if (idOf(too->GetTooliik()) != tlkPyhadeLyhendus)
            continue;
        const Ref<IBOGraafikuItm> item = too->GetGraafik();
        // An activity without an item has no contract to take a standard from, so its whole length
        // is added.
        r += qint64(too->GetKestus()) - lyhendusOf(item ? item->GetTooleping().get() : nullptr);
    }
    return qint32(r);
}

// --- overtime

namespace {

// Whether an activity's minutes count towards the norm: not reducing work, not paid as overtime already,
// not time that gives no work.
bool onToominut(IBOTegevus* too)
{
    // An activity without a work kind or pay kind is ordinary work and counts.
    const Ref<IBOTooLiik> tl = too->GetTooliik();
    if (tl && (tl->GetVahendabTootunde() || tl->GetID() == tlkMitteToo))
        return false;
    const Ref<IBOTasuliik> tasu = too->GetTasuliik();
    return !tasu || !tasu->GetOnYletunnid();
}

}  // namespace

// The month's worked minutes, minute by minute: the earliest fill the norm, the rest are overtime.
Ref<IPerYleHPOOSummad> TToolepinguKuuGraafik::GetKuuYletunnid(quint32& norm)
{
    // The argument is used up as the norm is filled, and what remains of it is the shortage. A
    // norm of 9600 with 9000 minutes worked leaves 600, so the balance is -600; norm0 keeps the
    // starting value for the result.
    IBOTooHMeetod* m = meetod();
    const TVahetuseTooajaKuuluvus kuuluvus = m->GetTooajaKuuluvus();
    if (kuuluvus != vtkTapneKuu && kuuluvus != vtkAlgKuu && kuuluvus != vtkLoppKuu)
        KuuluvusPolePakutud(kuuluvus);
    const qint32 norm0 = qint32(norm);
    const TDateTime algus = kuuAlgus();
    qint32 paeva = 0, ohtu = 0, oo = 0;
    TDateTime zeroDT = EmptyDate;
    const Ref<IBOList> kuu = GetGraafik();
    if (kuu->GetCount() > 0) {
        TKuuMinutid k = kuuMinutid(
            m, kuu.get(), [](IBOGraafikuItm*) { return true; }, [](IBOTegevus* too) { return onToominut(too); });
        MinuteMap& q = k.tood;
        const MinuteMap& r = k.kordus;
        const int t = k.from, e = k.to;

        // The earliest worked minutes fill the norm; what follows is overtime.
        int w = t;
        if (r.empty()) {
            w = int(q.take(w, e, norm));
        } else {
            // A minute set in both maps was worked twice and uses up two of the norm. If only one
            // is left when such a minute comes, its first count fills the norm and the loop stops
            // without moving on, so that the second count below still sees the minute as overtime.
            while (norm > 0 && w < e) {
                if (q.test(w))
                    --norm;
                if (r.test(w)) {
                    if (norm > 0) {
                        --norm;
                    } else {
                        q.reset(w);  // the clock minute's second count starts the overtime
                        break;
                    }
                }
                ++w;
            }
        }
        // Reached when the norm is filled, even if no work follows; zeroDT then still tells when
        // that happened. An index w of 4920 is 2040 minutes after the month's start, the 2nd at
        // 10:00.
        if (norm == 0) {
            zeroDT = algus + double(w - KuuAlguseIndeks) / Minuteid;
            // Index 0 is a midnight, so the remainder is the minute of the day. The second modulo
            // keeps it in 0..1439 for a negative index too.
            const int minut = ((w % Minuteid) + Minuteid) % Minuteid;
            CountPOOMinutes(q, w, e, minut, paeva, ohtu, oo, m->GetPaevAlgus(), m->GetOhtuAlgus(), m->GetOineAlgus());
            if (!r.empty()) {
                qint32 p2 = 0, o2 = 0, n2 = 0;
                CountPOOMinutes(r, w, e, minut, p2, o2, n2, m->GetPaevAlgus(), m->GetOhtuAlgus(), m->GetOineAlgus());
                paeva += p2;
                ohtu += o2;
                oo += n2;
            }
        }
    }
    // Evening minutes move to the day part where the method says so for this month; the total
    // stays the same.
    if (m->FixTLS2009juuli(kuuLopp())) {
        paeva += ohtu;
        ohtu = 0;
    }
    return makeRef<TPerYleHPOOSummad>(paeva, ohtu, oo, norm0, -qint32(norm), zeroDT);
}

Ref<IPerYleHPOOSummad> TToolepinguKuuGraafik::GetKuuYletunnid()
{
    if (m_yletunnid)
        return m_yletunnid;
    quint32 norm = quint32(GetKuuNormtooaeg());
    Ref<IPerYleHPOOSummad> s = GetKuuYletunnid(norm);
    const qint32 saldo = s->GetSaldo();
    // Absence and lateness are passed as functions because each can cost statements: KaetudPuudu
    // calls them if it needs them.
    const qint32 a = KaetudPuudu(saldo, [this] { return GetTooluusiTunnid(); },
                                 [this] { return GetTooliigiTunnid(tlkHilinemine); });
    // Only the balance is replaced. The overtime minutes and the moment the norm was filled stay
    // as counted.
    if (a != saldo)
        s = makeRef<TPerYleHPOOSummad>(s->GetPaeva(), s->GetOhtu(), s->GetOised(), s->GetNorm(), a, s->GetZeroDT());
    m_yletunnid = s;
    return s;
}

// --- day, evening and night minutes under the contract's method

template <class Fn>
qint64 TToolepinguKuuGraafik::kuuluvadItemid(IBOList* items, Fn&& minutid)
{
    // Under vtkTapneKuu each item is cut at the month's borders; otherwise it counts whole or not
    // at all, and empty dates stand for no cut. Eight hours worked from 22:00 on the month's last
    // day give 120 minutes under vtkTapneKuu, 480 under vtkAlgKuu and none under vtkLoppKuu.
    const TVahetuseTooajaKuuluvus kuuluvus = meetod()->GetTooajaKuuluvus();
    qint64 summa = 0;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(items, i);
        if (kuuluvus == vtkTapneKuu)
            summa += minutid(item.get(), kuuAlgus(), kuuLopp() + 1);
        else if (kuulubKuusse(item.get(), kuuluvus))
            summa += minutid(item.get(), EmptyDate, EmptyDate);
    }
    return summa;
}

Ref<IPOOSummadByFilter> TToolepinguKuuGraafik::GetPaOhOoTootunnid(IBOList* items, IBOBase* filter)
{
    IBOTooHMeetod* m = meetod();
    // One pass over the items for each window of clock times. With a filter only the matching work
    // is measured, through the Ex variant.
    auto aken = [&](TDateTime algKell, TDateTime lopKell) {
        return qint32(kuuluvadItemid(items, [&](IBOGraafikuItm* item, TDateTime alates, TDateTime kuni) -> qint64 {
            return filter ? item->TooaegVahemikusEx(filter, algKell, lopKell, alates, kuni)
                          : item->TooaegVahemikus(algKell, lopKell, alates, kuni);
        }));
    };
    qint32 paeva = aken(m->GetPaevAlgKell(), m->GetPaevLopKell());
    // An evening of no length is not measured at all, as its start and end would be the same clock
    // time.
    qint32 ohtu = m->GetOhtuKestus() > 0 ? aken(m->GetOhtuAlgKell(), m->GetOhtuLopKell()) : 0;
    const qint32 oo = aken(m->GetOineAlgKell(), m->GetOineLopKell());
    if (m->FixTLS2009juuli(kuuLopp())) {
        paeva += ohtu;
        ohtu = 0;
    }
    return Ref<IPOOSummadByFilter>(makeRef<TPOOSummadByFilter>(paeva, ohtu, oo, filter).get());
}

qint32 TToolepinguKuuGraafik::GetTooaegKellaajaVahemikus(TDateTime algKell, TDateTime lopKell)
{
    return GetTooaegKellaajaVahemikus(nullptr, algKell, lopKell);
}

qint32 TToolepinguKuuGraafik::GetTooaegKellaajaVahemikus(IBOBase* filter, TDateTime algKell, TDateTime lopKell)
{
    return qint32(kuuluvadItemid(GetGraafik(), [&](IBOGraafikuItm* item, TDateTime alates, TDateTime kuni) -> qint64 {
        return filter ? item->TooaegVahemikusEx(filter, algKell, lopKell, alates, kuni)
                      : item->TooaegVahemikus(algKell, lopKell, alates, kuni);
    }));
}

// What remains of the month after the work booked under each pay kind is taken off: 9600 minutes
// with 600 under one kind leave 9000. With no pay kinds the month's own sums are returned as they
// are.
Ref<IPOOSummad> TToolepinguKuuGraafik::GetTasuliigitaTootunnid()
{
    const Ref<IPOOSummad> kuu = GetTootunnid();
    const Ref<IBOList> tasuliigid = GetTasuliigid();
    if (tasuliigid->GetCount() == 0)
        return kuu;
    qint32 paeva = kuu->GetPaeva(), ohtu = kuu->GetOhtu(), oo = kuu->GetOised();
    for (int i = 0; i < tasuliigid->GetCount(); ++i) {
        const Ref<IPOOSummad> s = TCachedCalcObjektiKuuGraafik::GetTootunnid(tasuliigid->GetItem(i).get());
        paeva -= s->GetPaeva();
        ohtu -= s->GetOhtu();
        oo -= s->GetOised();
    }
    if (meetod()->FixTLS2009juuli(kuuLopp()))
        return makeRef<TPOOSummad>(paeva + ohtu, 0, oo);
    return makeRef<TPOOSummad>(paeva, ohtu, oo);
}

qint32 TToolepinguKuuGraafik::GetGrPaevaTootunnid(quint16 paev, bool puutuvad, IBOBase* filter)
{
    return GetPaevaTootunnid(paev, puutuvad, filter);
}

qint32 TToolepinguKuuGraafik::GetNadalavahetuseTooaeg()
{
    return GetNadalapaevaTootunnid(5, true) + GetNadalapaevaTootunnid(6, true);
}

// --- minutes of one activity kind

qint32 TToolepinguKuuGraafik::GetTooliigiTunnid(TBOID tooliik)
{
    const TVahetuseTooajaKuuluvus kuuluvus = meetod()->GetTooajaKuuluvus();
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    const TDateTime esimene = kuuAlgus(), viimane = kuuLopp(), lopp = kuuLopp() + 1;
    // When the month's items were handed over, they are searched in memory. Both ways must choose
    // the same activities, so a change to the conditions below belongs in antudTooliigiTunnid too.
    if (KuuItemidAntud())
        return antudTooliigiTunnid(tooliik, kuuluvus);
    QString aeg;
    switch (kuuluvus) {
    case vtkTapneKuu:
        // Takes what starts in the month and what started earlier but runs into it. An end exactly
        // at the month's first midnight does not reach into it.
        aeg = QStringLiteral("(((AlgHetk >=") + fb->DateToStr(esimene) + QStringLiteral(")AND(AlgHetk < ") + fb->DateToStr(lopp)
            + QStringLiteral("))OR((LopHetk > ") + fb->DateToStr(esimene) + QStringLiteral(")AND(AlgHetk < ")
            + fb->DateToStr(esimene) + QStringLiteral(")))");
        break;
    case vtkAlgKuu:
        aeg = QStringLiteral("((Kuupaev >= ") + fb->DateToStr(esimene) + QStringLiteral(")AND(Kuupaev <= ") + fb->DateToStr(viimane)
            + QStringLiteral("))");
        break;
    case vtkLoppKuu:
        // The end is compared with > and <=, so work that ends at the midnight closing the month
        // belongs to this month and not to the next.
        aeg = QStringLiteral("((LopHetk > ") + fb->DateToStr(esimene) + QStringLiteral(")AND(LopHetk <= ") + fb->DateToStr(lopp)
            + QStringLiteral("))");
        break;
    default:
        KuuluvusPolePakutud(kuuluvus);
    }
    // The activities' items with their own activities are the month's items: read in one go first, so that
    // an activity reaching in from outside the month is cut at its item's moments without reading it again.
    if (kuuluvus == vtkTapneKuu)
        GetGraafik();
    // A planned month keeps its activities as a type of its own, and the list must create objects
    // of that type.
    const QUuid tyyp = GetGrItmClassGUID() == IBOGrPlaaniItm::iid() ? IBOGrPlaaniToo::iid() : IBOTegevus::iid();
    const Ref<TExQueryBOList> tood = makeRef<TExQueryBOList>(tyyp, m_dbTable, QStringLiteral("Tegevus"));
    tood->SetLazyLoad(false);
    tood->Load(m_objFilter + aeg + QStringLiteral("AND(Tooliik = ") + QString::number(tooliik) + u')', QStringLiteral("Kuupaev"),
               false);
    qint64 summa = 0;
    for (int i = 0; i < tood->GetCount(); ++i)
        summa += tooliigiMinutid(supports<IBOTegevus>(tood->GetItem(i)).get(), kuuluvus);
    return qint32(summa);
}

qint64 TToolepinguKuuGraafik::tooliigiMinutid(IBOTegevus* too, TVahetuseTooajaKuuluvus kuuluvus)
{
    // For the other kinds the selection has already decided that the activity belongs here whole.
    if (kuuluvus != vtkTapneKuu)
        return too->GetKestus();
    const TDateTime esimene = kuuAlgus(), viimane = kuuLopp(), lopp = kuuLopp() + 1;
    const Ref<IBOGraafikuItm> item = too->GetGraafik();
    // An item wholly inside the month needs no cutting, and its minutes stay clear of day-fraction
    // arithmetic.
    if (item->GetKuupaev() >= esimene && item->GetKuupaev() <= viimane && item->GetGrItmLoppHetk() <= lopp)
        return too->GetKestus();
    // Only the part of the activity inside the month.
    const TDateTime a = item->GetVahetuseAlgus() + too->GetAlgIntervall() / double(Minuteid);
    const TDateTime b = a + too->GetKestus() / double(Minuteid);
    // From 22:00 to 06:00 on the last day, the end is cut to midnight and 120 minutes remain. An
    // activity wholly outside gives a negative difference and so 0. Rounding is needed because
    // moments are fractions of a day.
    return std::max<qint64>(std::llround((std::min(b, lopp) - std::max(a, esimene)) * Minuteid), 0);
}

qint32 TToolepinguKuuGraafik::antudTooliigiTunnid(TBOID tooliik, TVahetuseTooajaKuuluvus kuuluvus)
{
    // The statement's conditions over the month's items: the span an item occupies against the month, or its
    // date.
    const TDateTime esimene = kuuAlgus(), lopp = kuuLopp() + 1;
    auto kuulub = [&](IBOGraafikuItm* item) {
        // The view's AlgHetk and LopHetk: a shift made of activities or repeated within the day spans its
        // activities, which may lie outside the shift; every other item spans the shift.
        TDateTime alg = item->GetGrItmAlgHetk(), lop = item->GetGrItmLoppHetk();
        const Ref<IBOVahetus> vahetus = item->GetVahetus();
        const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
        if (liik && (liik->GetID() == vhlTegevustest || liik->GetID() == vhlKordPaevas)) {
            // Called without a filter, these give the start and end over all of the item's
            // activities.
            alg = item->TooAlgus(nullptr);
            lop = item->TooLopp(nullptr);
            if (isEmptyDate(alg) || isEmptyDate(lop))
                return false;  // no activities: the view's moments are empty and match nothing
        }
        return KuulubKuusse(kuuluvus, item->GetKuupaev(), alg, lop, esimene, lopp);
    };
    qint64 summa = 0;
    const Ref<IBOList> kuu = GetGraafik();
    for (int i = 0; i < kuu->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = itemAt(kuu, i);
        const TBOGraafikuItm::HetkedKinni hetked(item.get());
        if (!kuulub(item.get()))
            continue;
        const Ref<IBOList> tood = LoetavadTegevused(item.get());
        for (int t = 0; tood && t < tood->GetCount(); ++t) {
            const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(t));
            if (too && idOf(too->GetTooliik()) == tooliik)
                summa += tooliigiMinutid(too.get(), kuuluvus);
        }
    }
    return qint32(summa);
}

// Whole days of absence count as norm days scaled by the workload, and single absence activities
// are added by their length: two days of 480 at half workload give 480. Under a fixed monthly norm
// the day's length is not known, so only the activities count.
qint32 TToolepinguKuuGraafik::GetTooluusiTunnid()
{
    IBOTooleping* l = leping();
    qint64 summa = 0;
    const int paevi = GetTooluusiGraafik()->GetCount();
    if (paevi > 0 && l->GetNormHLiik() != nhlFixKuu)
        summa = koormusega(qint64(l->GetNormpaevaH()) * paevi, l->GetKoormus());
    return qint32(summa + GetTooliigiTunnid(tlkTooluus));
}

qint32 TToolepinguKuuGraafik::GetTooseisakuTunnid()
{
    return GetTooliigiTunnid(tlkTooseisak);
}

// The same work kind that onToominut keeps out of the minutes that fill the norm.
qint32 TToolepinguKuuGraafik::GetValveajaTunnid()
{
    return GetTooliigiTunnid(tlkMitteToo);
}

qint32 TToolepinguKuuGraafik::GetKoolituseTunnid()
{
    return GetTooliigiTunnid(tlkFTEValine);
}

// --- what the month touched

Ref<IBOList> TToolepinguKuuGraafik::objektid(const QUuid& tyyp, const QString& veerg, const QString& tingimus,
                                             const QString& tabel)
{
    // A view row stands per activity: each object once.
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(tyyp, tabel.isEmpty() ? m_dbTable : tabel, veerg);
    list->Load(m_objFilter + tingimus, QString(), true);
    // The objects by their IDs (UID IN batches): the view's columns would clash with the type's own.
    std::vector<Ref<IBOBase>> objektid;
    // The result list itself is kept; the vector only gathers its objects for the batch read.
    for (int i = 0; i < list->GetCount(); ++i)
        objektid.push_back(list->GetItem(i));
    opfService().PrefetchBOs(objektid, false);
    return asList(list);
}

Ref<IBOList> TToolepinguKuuGraafik::GetAnalyytikakoodid()
{
    // The codes view knows no item moments: its activities are taken from the month's rows of the schedule
    // view, whose activities it reads.
    return objektid(IBOAnalyytikakood::iid(), QStringLiteral("AnalKoodID"),
                    QStringLiteral("(Tegevus IN(SELECT Tegevus FROM VIEW_Graafik_Calc WHERE") + m_objFilter + kuuFilter()
                        + QStringLiteral("))"),
                    QStringLiteral("VIEW_GrAnalyytika"));
}

// A list handed over by SeaTootasRegistrites is the answer, even an empty one. Otherwise the
// statement runs at each call, as its result is not kept.
Ref<IBOList> TToolepinguKuuGraafik::GetTasuliigid()
{
    if (m_tasuliigid)
        return m_tasuliigid;
    return objektid(IBOTasuliik::iid(), QStringLiteral("Tasuliik"), kuuFilter() + QStringLiteral("AND(Tasuliik IS NOT NULL)"));
}

Ref<IBOList> TToolepinguKuuGraafik::GetTootasAllyksustes()
{
    if (m_tootasAllyksustes)
        return m_tootasAllyksustes;
    // The unit worked in: the activity's own, else the contract's.
    return objektid(IBOAllyksus::iid(), QStringLiteral("TooYksus"), kuuFilter());
}

Ref<IBOList> TToolepinguKuuGraafik::GetTootasOsakondades()
{
    if (m_tootasOsakondades)
        return m_tootasOsakondades;
    return objektid(IBOOsakond::iid(), QStringLiteral("Osakond"), kuuFilter() + QStringLiteral("AND(Osakond IS NOT NULL)"));
}

// A null list leaves its register to be read by statement, while an empty one says that there is
// nothing. The lists are kept as they come, not copied.
void TToolepinguKuuGraafik::SeaTootasRegistrites(Ref<IBOList> allyksused, Ref<IBOList> osakonnad, Ref<IBOList> tasuliigid,
                                                  Ref<IBOList> projektid)
{
    m_tootasAllyksustes = std::move(allyksused);
    m_tootasOsakondades = std::move(osakonnad);
    m_tasuliigid = std::move(tasuliigid);
    m_tootasProjektides = std::move(projektid);
}

Ref<IBOList> TToolepinguKuuGraafik::GetTootasProjektides()
{
    // A handed list is copied: the contract's own project is added to what is returned.
    Ref<IBOList> list;
    if (m_tootasProjektides) {
        const Ref<TBaseBOList> koopia = makeRef<TBaseBOList>(IBOProjekt::iid(), false);
        // Adding to the handed list itself would change it for its other holders and for the next
        // call.
        for (int i = 0; i < m_tootasProjektides->GetCount(); ++i)
            koopia->Add(m_tootasProjektides->GetItem(i).get());
        list = asList(koopia);
    } else {
        list = objektid(IBOProjekt::iid(), QStringLiteral("Projekt"), kuuFilter() + QStringLiteral("AND(Projekt IS NOT NULL)"));
    }
    // The contract's own project belongs to its month even when nobody booked it.
    const Ref<IBOProjekt> oma = leping() ? leping()->GetProjekt() : Ref<IBOProjekt>();
    if (oma) {
        bool on = false;
        for (int i = 0; i < list->GetCount() && !on; ++i)
            on = idOf(list->GetItem(i).get()) == oma->GetID();
        // Added only if no entry has its ID, so a project that was also booked stands once. Both
        // branches above have to give a TBaseBOList, because the cast is used without a test.
        if (!on)
            supports<TBaseBOList>(list.get())->Add(oma.get());
    }
    return list;
}

Ref<IBOList> TToolepinguKuuGraafik::GetTootasTegevused()
{
    return objektid(IBOTooLiik::iid(), QStringLiteral("Tooliik"),
                    kuuFilter() + QStringLiteral("AND(Tooliik IS NOT NULL)AND(NegTH='F')AND(Tooliik <> ") + QString::number(tlkMitteToo)
                        + u')');
}

// --- regime and plan state

Ref<IBOTyypgraafik> TToolepinguKuuGraafik::GetReziim()
{
    // An empty m_reziimiKuup with no regime means not asked yet. Once a date or 0.0 is set, the
    // answer stands, even if it is null.
    if (!isEmptyDate(m_reziimiKuup) || m_reziim)
        return m_reziim;
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    const Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    // The newest item of the month that was made from a type schedule's day decides the regime.
    // The statement names only this contract and not m_objFilter, so a previous version's items
    // have no say.
    q->SetCommand(QStringLiteral("SELECT FIRST 1 TG.Graafik, Gr.Kuupaev FROM TAB_Graafik Gr JOIN TAB_TyypGrPaev TG ON(TG.UID=Gr.Mustand)")
                  + QStringLiteral("WHERE(Gr.Tooleping = ") + QString::number(idOf(leping()))
                  + QStringLiteral(")AND(Gr.Mustand IS NOT NULL)AND(Gr.Kuupaev <= ") + fb->DateToStr(kuuLopp())
                  + QStringLiteral(")AND(Gr.Kuupaev >= ") + fb->DateToStr(kuuAlgus()) + QStringLiteral(")ORDER BY Gr.Kuupaev DESC"));
    q->Execute();
    const QVariant graafik = q->GetValues(0);
    if (graafik.isNull()) {
        m_reziimiKuup = 0.0;  // asked once until the month changes
        return {};
    }
    m_reziimiKuup = fromQDate(q->GetValues(1).toDate());
    m_reziim = supports<IBOTyypgraafik>(opfService().GetBO(IBOTyypgraafik::iid(), graafik.toLongLong()));
    return m_reziim;
}

// Hands over the answer "no regime", so that GetReziim asks nothing. An answer already known is
// left alone.
void TToolepinguKuuGraafik::SeaReziimita()
{
    if (isEmptyDate(m_reziimiKuup) && !m_reziim)
        m_reziimiKuup = 0.0;
}

// A null regime is ignored here; that answer goes through SeaReziimita.
void TToolepinguKuuGraafik::SeaReziim(const Ref<IBOTyypgraafik>& reziim, TDateTime kuupaev)
{
    if (isEmptyDate(m_reziimiKuup) && !m_reziim && reziim) {
        m_reziim = reziim;
        m_reziimiKuup = kuupaev;
    }
}

Ref<IBOToolepinguKuuPlaan> TToolepinguKuuGraafik::GetGraafikuPlaan()
{
    // The flag tells "asked, and no approved plan" from "not asked", as m_plaan is null in both
    // cases.
    if (m_plaan || m_plaanLoetud)
        return m_plaan;
    const Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    q->SetCommand(QStringLiteral("SELECT PlaanKinnitatud, PlaanSalvestatud FROM GetGrPlaneeringuOlek(%1, %2, %3)")
                      .arg(m_aasta).arg(m_kuu).arg(idOf(leping())));
    q->Execute();
    const QVariant kinnitatud = q->GetValues(0), salvestatud = q->GetValues(1);
    // A NULL from the procedure counts as no, both for approved and for saved.
    SeaPlaaniOlek(!kinnitatud.isNull() && kinnitatud.toString() == QStringLiteral("T"),
                  !salvestatud.isNull() && salvestatud.toString() == QStringLiteral("T"));
    return m_plaan;
}

void TToolepinguKuuGraafik::SeaPlaaniOlek(bool kinnitatud, bool salvestatud)
{
    // The first answer stands until SetEmpty, so a state handed over late does not replace a plan
    // already in use.
    if (m_plaan || m_plaanLoetud)
        return;
    m_plaanLoetud = true;
    if (kinnitatud)
        m_plaan = Ref<IBOToolepinguKuuPlaan>(TBOToolepinguKuuPlaan::Loo(m_aasta, m_kuu, leping(), salvestatud).get());
}

Ref<ITegevusteAnalyytikaYksustes> TToolepinguKuuGraafik::GetAnalyytika()
{
    return Ref<ITegevusteAnalyytikaYksustes>(makeRef<TTegevusteAnalyytikaYksustes>(this).get());
}

bool TToolepinguKuuGraafik::GetGraafikuPlaneeringuOlek()
{
    return bool(GetGraafikuPlaan());
}

void TToolepinguKuuGraafik::SetGraafikuPlaneeringuOlek(bool kinnitatud)
{
    // The plan object at hand is refreshed before the stored state changes; others may hold it
    // beyond this month's reset.
    if (m_plaan)
        m_plaan->Refresh();
    const Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    q->SetCommand(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(%1, %2, %3, '%4')")
                      .arg(m_aasta).arg(m_kuu).arg(idOf(leping())).arg(kinnitatud ? QStringLiteral("T") : QStringLiteral("F")));
    q->Execute();
    // The norm can rest on the approved plan, so the month and its period sums must not keep
    // values from before the new state.
    GraafikMuutus(quint16(m_paevi + 1));
}
