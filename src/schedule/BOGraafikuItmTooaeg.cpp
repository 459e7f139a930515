// The work minutes of a schedule item: in a range, by unit, department, project, pay type, activity type and
// analytics code, by day windows, and split into day, evening and night.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOAnalyytika.h"
#include "domain/BOTooHMeetod.h"
#include "domain/IScheduleOwner.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/NormpaevKoormusega.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Minute counts are 16-bit: what would wrap is computed wide and clamped.
quint16 minutid(qint64 value)
{
    // A difference that goes below zero becomes 0 instead of wrapping: 30 - 45 gives 0, not 65521.
    // Sums above 65535 stay at 65535.
    return static_cast<quint16>(std::clamp<qint64>(value, 0, 0xFFFF));
}

// Whole minutes of a span of moments, halves to even.
qint64 pikkus(TDateTime from, TDateTime to)
{
    // Moments are counted in days, so a difference times 1440 is minutes. A reversed span gives 0,
    // which lets callers intersect two ranges with max and min and pass the result on without
    // first checking that they overlap.
    return to > from ? static_cast<qint64>(std::nearbyint((to - from) * 1440)) : 0;
}

// How each shift kind (ID 0..10) counts its minutes: 4 the shift less its reducing activities, 3 a business
// trip, 2 hours from the activities, 1 a kind-10 day over another item, 0 none.
constexpr int Meetodid[11] = {0, 4, 0, 0, 3, 0, 0, 4, 2, 0, 1};

// Gives 0 for a missing shift, a shift without a kind, a kind that is no working day and an ID
// outside 0..10; the range check must come before the table lookup. A working shift of kind 7, for
// example, gives method 4.
int meetod(IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    if (!liik || !liik->GetOnToopaev() || liik->GetID() < 0 || liik->GetID() > 10)
        return 0;
    return Meetodid[liik->GetID()];
}

// Both missing, or both present with equal IDs.
bool samaVaartus(IBOBase* a, IBOBase* b)
{
    return (!a && !b) || (a && b && a->GetID() == b->GetID());
}

// Collects the activities that pred accepts into a new list, in their original order. Entries that
// do not offer the activity interface are dropped first, so pred never gets a null pointer.
template <class Pred>
Ref<IBOList> vali(ITegevusteList* tegevused, Pred&& pred)
{
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTegevus::iid(), false);
    for (int i = 0; i < tegevused->GetCount(); ++i) {
        const Ref<IBOBase> bo = tegevused->GetItem(i);
        if (auto* t = supports<IBOTegevus>(bo.get()); t && pred(t))
            list->Add(bo);
    }
    return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
}

// The kind of a filter is the last byte of its interface ID: an ID ending in ...0002 gives 2, one
// ending in ...002D gives 45. The case labels of the filter switches below are these bytes in
// decimal, so a changed interface ID must be followed there. The object must not be null.
quint8 filtriBait(IBOBase* bo)
{
    return bo->GetBOGUID().data4[7];
}

// Being noreturn, it lets the default branch of a filter switch end without choosing a selection
// or a counter. Both callers deal with a nil filter before they get here, since bo is
// dereferenced.
[[noreturn]] void tundmatuFilter(IBOBase* bo)
{
    throw EBOError(QStringLiteral("Tundmatu filter! ") + bo->BOName());
}

}  // namespace

// Adds up the listed activities whose type has the asked vahendab value, cut to the range. Callers
// that want net hours call it twice, with false and with true, and subtract. A null list gives 0;
// activities without a type or of type tlkMitteToo are left out of both counts.
quint16 TBOGraafikuItm::CalcTooMins(IBOList* tegevused, bool vahendab, TDateTime from, TDateTime to)
{
    // Activities store their start and end as minutes from the shift's start, so this moment turns
    // them into real ones: with a shift from 08:00, offsets 60 and 180 mean 09:00 to 11:00.
    const TDateTime algus = GetVahetuseAlgus();
    qint64 sum = 0;
    for (int i = (tegevused ? tegevused->GetCount() : 0) - 1; i >= 0; --i) {
        auto* t = supports<IBOTegevuseKestus>(tegevused->GetItem(i).get());
        const Ref<IBOTooLiik> liik = t ? t->GetTooliik() : Ref<IBOTooLiik>();
        if (!liik || liik->GetID() == tlkMitteToo || liik->GetVahendabTootunde() != vahendab)
            continue;
        const TDateTime a = algus + t->GetAlgIntervall() / 1440.0;
        const TDateTime l = algus + t->GetLopIntervall() / 1440.0;
        // An activity wholly inside the range counts its own stored duration; one that crosses an
        // edge counts the clock time left inside. An activity from 09:00 to 11:00 gives
        // GetKestus() for the range 08:00-16:00, but 60 minutes for 10:00-12:00 and 0 for a range
        // after 11:00.
        if (a >= from && l <= to)
            sum += t->GetKestus();
        else
            sum += pikkus(std::max(a, from), std::min(l, to));
    }
    return minutid(sum);
}

// Starts from the contract's NormpaevKoormusega and takes off the calendar's shortening for this
// one date: 480 less 180 gives 300. Without a work-time method there is no shortening, without a
// contract the result is 0, and it never goes below 0.
qint64 LahetusePaevaMinutid(IBOTooleping* leping, TDateTime kuupaev)
{
    if (!leping)
        return 0;
    qint64 norm = NormpaevKoormusega(leping);
    // The shortening of the trip's own date: a range asked for around it (a day window reaching past midnight,
    // a whole month) does not shorten the day by the pre-holiday days it also holds.
    if (const Ref<IBOTooHMeetod> meetod = leping->GetTooHMeetod())
        norm -= workTimeCalendar().PyhadeLyhendusMinutites(meetod->GetPyhadeLyhendus(), kuupaev, kuupaev);
    return std::max<qint64>(norm, 0);
}

// Lays the trip day's minutes out as one block from the method's day start clock and counts the
// part inside the range. With 480 minutes from 08:00 the block is 08:00-16:00, so the range
// 12:00-20:00 gives 240. Without a method the block starts at the item's date itself.
quint16 TBOGraafikuItm::normPaev(TDateTime from, TDateTime to)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    if (!leping)
        return 0;
    const Ref<IBOTooHMeetod> meetod = leping->GetTooHMeetod();
    const qint64 norm = LahetusePaevaMinutid(leping.get(), GetKuupaev());
    if (norm <= 0)
        return 0;
    const TDateTime algus = GetKuupaev() + (meetod ? meetod->GetPaevAlgKell() : 0.0);
    return minutid(pikkus(std::max(algus, from), std::min(algus + norm / 1440.0, to)));
}

quint16 TBOGraafikuItm::meetodiMinutid(int m, TDateTime from, TDateTime to)
{
    const Ref<ITegevusteList> tegevused = LoetavadTegevused();
    switch (m) {
    case 4: {
        // The item is cut to the range first and the reducing activities are then cut to the same
        // bounds, so a break outside the range takes nothing off. A shift 08:00-16:30 with a break
        // 12:00-12:30 gives 510 - 30 = 480; asked from 12:15 on, it gives 255 - 15 = 240.
        const TDateTime a = std::max(GetGrItmAlgHetk(), from);
        const TDateTime l = std::min(GetGrItmLoppHetk(), to);
        qint64 sum = pikkus(a, l);
        const TDateTime algus = GetVahetuseAlgus();
        for (int i = 0; tegevused && i < tegevused->GetCount(); ++i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            if (!VahendabTootunde(t))
                continue;
            sum -= pikkus(std::max(algus + t->GetAlgIntervall() / 1440.0, a),
                          std::min(algus + t->GetLopIntervall() / 1440.0, l));
        }
        return minutid(sum);
    }
    case 3:
        // Booked activities replace the norm day altogether: as soon as the trip has one, only the
        // activities that do not reduce hours are counted, and nothing is subtracted for those
        // that do.
        return tegevused && tegevused->GetCount() > 0 ? CalcTooMins(tegevused, false, from, to) : normPaev(from, to);
    case 2:
        // Here the shift's own length plays no part; hours come only from activities, the counting
        // ones less the reducing ones. The subtraction is done in 64 bits so that a negative
        // result reaches the clamp.
        return minutid(qint64(CalcTooMins(tegevused, false, from, to)) - CalcTooMins(tegevused, true, from, to));
    case 1:
        return CalcKellakeeramiseTooH(nullptr, from, to);
    default:
        return 0;
    }
}

// The counting method of a range, after the gates every range count shares: 0 (nothing) for a range outside
// the item and for days without work.
int TBOGraafikuItm::tooaegMeetod(TDateTime from, TDateTime to)
{
    // The comparisons with the item's moments are strict, so a range that only touches the item
    // passes the gate. An empty or reversed range is stopped here, and the window walk relies on
    // that when its cut leaves no time.
    const int m = meetod(GetVahetus());
    if (m == 0 || from >= to || GetGrItmAlgHetk() > to || GetGrItmLoppHetk() < from)
        return 0;
    return m;
}

quint16 TBOGraafikuItm::GetTooajaMinuteid(TDateTime from, TDateTime to)
{
    return meetodiMinutid(tooaegMeetod(from, to), from, to);
}

// The minutes of one dimension value x (a unit, department or project; nil for none) whose home value is the
// contract's; valik selects the activities of a value. Units off home count the selection of x, departments
// and projects the activities booked away from home.
quint16 TBOGraafikuItm::dimensiooniTooaeg(IBOBase* x, IBOBase* kodu, bool onKodu, bool yksus,
                                          const std::function<Ref<IBOList>(IBOBase*, bool)>& valik, TDateTime from,
                                          TDateTime to)
{
    switch (tooaegMeetod(from, to)) {
    case 4:
        // Shift time not booked elsewhere belongs to the home value, so home gets the whole count
        // less the activities booked away. Of a 480-minute shift with 120 minutes booked to
        // another unit, the home unit gets 360 and the other unit 120.
        if (onKodu)
            return minutid(qint64(GetTooajaMinuteid(from, to)) - CalcTooMins(valik(x, true), false, from, to));
        return CalcTooMins(yksus ? valik(x, false) : valik(kodu, true), false, from, to);
    case 3:
        if (GetTegevused()->GetCount() > 0)
            return CalcTooMins(valik(x, false), false, from, to);
        // A trip without activities has nothing that could place it elsewhere, so its norm day
        // goes whole to the home value and other values get 0.
        return onKodu ? normPaev(from, to) : 0;
    case 2: {
        const Ref<IBOList> tegevused = valik(x, false);
        return minutid(qint64(CalcTooMins(tegevused, false, from, to)) - CalcTooMins(tegevused, true, from, to));
    }
    case 1:
        return CalcKellakeeramiseTooH(x, from, to);
    default:
        return 0;
    }
}

quint16 TBOGraafikuItm::GetAllyksuseTooaeg(IBOAllyksus* allyksus, TDateTime from, TDateTime to)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    const Ref<IBOAllyksus> kodu = leping ? leping->GetAllyksys() : Ref<IBOAllyksus>();
    // A nil unit is treated as home whatever the contract's unit is. Departments and projects
    // differ: there nil is home only when the contract has none either.
    return dimensiooniTooaeg(allyksus, kodu, !allyksus || idOf(allyksus) == idOf(kodu), true,
                             [this](IBOBase* x, bool flag) { return GetAllyksuseTegevused(supports<IBOAllyksus>(x), flag); },
                             from, to);
}

quint16 TBOGraafikuItm::GetOsakonnaTooaeg(IBOOsakond* osakond, TDateTime from, TDateTime to)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    const Ref<IBOOsakond> kodu = leping ? leping->GetOsakond() : Ref<IBOOsakond>();
    return dimensiooniTooaeg(osakond, kodu, samaVaartus(osakond, kodu), false,
                             [this](IBOBase* x, bool flag) { return GetOsakonnaTegevused(supports<IBOOsakond>(x), flag); },
                             from, to);
}

quint16 TBOGraafikuItm::GetProjektiTooaeg(IBOProjekt* projekt, TDateTime from, TDateTime to)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    const Ref<IBOProjekt> kodu = leping ? leping->GetProjekt() : Ref<IBOProjekt>();
    return dimensiooniTooaeg(projekt, kodu, samaVaartus(projekt, kodu), false,
                             [this](IBOBase* x, bool flag) { return GetProjektiTegevused(supports<IBOProjekt>(x), flag); },
                             from, to);
}

// Counts a selection the caller has already made, with the same gate as the other range counts.
// Only the listed activities matter, even for a shift whose full count starts from its length;
// reducing ones are subtracted except on a business trip.
quint16 TBOGraafikuItm::GetTegevusteTooaeg(IBOList* tegevused, TDateTime from, TDateTime to)
{
    if (!tegevused || tegevused->GetCount() == 0)
        return 0;
    const int m = tooaegMeetod(from, to);
    if (m == 0)
        return 0;
    if (m == 3)
        return CalcTooMins(tegevused, false, from, to);
    return minutid(qint64(CalcTooMins(tegevused, false, from, to)) - CalcTooMins(tegevused, true, from, to));
}

quint16 TBOGraafikuItm::TooajaMinuteid()
{
    return GetTooajaMinuteid(GetGrItmAlgHetk(), GetGrItmLoppHetk());
}

quint16 TBOGraafikuItm::AllyksuseTooaeg(IBOAllyksus* allyksus)
{
    return GetAllyksuseTooaeg(allyksus, GetGrItmAlgHetk(), GetGrItmLoppHetk());
}

quint16 TBOGraafikuItm::ProjektiTooaeg(IBOProjekt* projekt)
{
    return GetProjektiTooaeg(projekt, GetGrItmAlgHetk(), GetGrItmLoppHetk());
}

// --- activity selections

Ref<IBOList> TBOGraafikuItm::GetAllyksuseTegevused(IBOAllyksus* x, bool flag)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    const TBOID kodu = leping ? idOf(leping->GetAllyksys()) : 0;
    // With flag false this selects the activities of x, with flag true those away from it. An
    // activity without a unit takes the contract's: under contract unit 5 it is selected for unit
    // 5 with false and for unit 7 with true. For nil x only the activity's own unit is looked at.
    return vali(GetTegevused(), [&](IBOTegevus* t) {
        const TBOID oma = idOf(t->GetAllyksus());
        if (!x)
            return flag ? oma != 0 : oma == 0;
        if (!flag)
            return oma == x->GetID() || (oma == 0 && kodu == x->GetID());
        return (oma != 0 && oma != x->GetID()) || (oma == 0 && kodu != x->GetID());
    });
}

Ref<IBOList> TBOGraafikuItm::GetProjektiTegevused(IBOProjekt* x, bool flag)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    const TBOID kodu = leping ? idOf(leping->GetProjekt()) : 0;
    // Follows the unit rule: an activity without a project falls back to the contract's. When the
    // contract has no project either, such an activity counts as away from any given x.
    return vali(GetTegevused(), [&](IBOTegevus* t) {
        const TBOID oma = idOf(t->GetProjekt());
        if (!x)
            return flag ? oma != 0 : oma == 0;
        if (!flag)
            return oma == x->GetID() || (oma == 0 && kodu == x->GetID());
        return (oma != 0 && oma != x->GetID()) || (oma == 0 && (kodu == 0 || kodu != x->GetID()));
    });
}

Ref<IBOList> TBOGraafikuItm::GetOsakonnaTegevused(IBOOsakond* x, bool flag)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    const TBOID kodu = leping ? idOf(leping->GetOsakond()) : 0;
    return vali(GetTegevused(), [&](IBOTegevus* t) {
        const TBOID oma = idOf(t->GetOsakond());
        // Unlike units and projects, nil x also looks at the contract's department, because an
        // activity without one inherits it. If the contract has a department, flag false selects
        // nothing and flag true everything.
        if (!x) {
            if (!flag)
                return kodu == 0 && oma == 0;
            return kodu != 0 || oma != 0;
        }
        if (!flag)
            return oma == x->GetID() || (oma == 0 && kodu == x->GetID());
        return (oma != 0 && oma != x->GetID()) || (oma == 0 && (kodu == 0 || kodu != x->GetID()));
    });
}

Ref<IBOList> TBOGraafikuItm::GetTasuliigiTegevused(IBOTasuliik* tasuliik)
{
    // There is no fallback to the contract here: the activity's own pay type decides, and nil
    // selects the activities without one.
    return vali(GetTegevused(), [&](IBOTegevus* t) { return idOf(t->GetTasuliik()) == idOf(tasuliik); });
}

Ref<IBOList> TBOGraafikuItm::GetTooliigiTegevused(IBOTooLiik* tooliik)
{
    return vali(GetTegevused(), [&](IBOTegevus* t) { return idOf(t->GetTooliik()) == idOf(tooliik); });
}

Ref<IBOList> TBOGraafikuItm::GetAnalyytikaTegevused(IBOAnalyytikakood* kood)
{
    // An activity can carry several codes and is selected for each of them, so the minutes of
    // different codes can add up to more than the item's total. Nil selects the activities without
    // codes.
    return vali(GetTegevused(), [&](IBOTegevus* t) {
        const Ref<ITegevuseAnalyytikad> koodid = t->GetAnalyytika();
        return kood ? koodid->OnNimekirjas(kood) : koodid->GetCount() == 0;
    });
}

// --- items of shift kind 10

// Such an item counts only while it lies over another working item of the contract on its day or the day
// before; the contract's month schedule gives those.
quint16 TBOGraafikuItm::CalcKellakeeramiseTooH(IBOBase* filter, TDateTime from, TDateTime to)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    // The other items can only be reached through the contract's month schedule; a missing
    // contract, or one that does not offer schedules, gives 0.
    auto* owner = supports<IScheduleOwner>(leping.get());
    if (!owner)
        return 0;
    const QDate d = toQDate(GetKuupaev());
    const Ref<IObjektiKuuGraafik> kuu = owner->GetKuuGraafik(d.year(), d.month());
    Ref<IBOGraafikuItm> all;
    // The item's own day is searched before the day before, each from its last entry back, and the
    // first match ends the search. The item found only opens the gate and answers a shift filter;
    // the minutes come from this item's own activities.
    for (int paev : {d.day(), d.day() - 1}) {
        const Ref<IBOList> items = kuu->GetGraafik(static_cast<quint16>(paev));
        for (int i = (items ? items->GetCount() : 0) - 1; i >= 0 && !all; --i) {
            const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i));
            const Ref<IBOVahetus> vahetus = item ? item->GetVahetus() : Ref<IBOVahetus>();
            const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
            if (item && item->GetID() != GetID() && liik && liik->GetOnToopaev() && Overlap(item.get()))
                all = item;
        }
        if (all)
            break;
    }
    if (!all)
        return 0;
    Ref<IBOList> valik;
    if (!filter) {
        valik = GetTegevused();
    } else {
        switch (filtriBait(filter)) {
        case 0:
            // A shift filter is compared with the shift of the item underneath, not with this
            // item's own, so the minutes go to the shift they lie over.
            if (!IsSameBO(all->GetVahetus(), filter))
                return 0;
            valik = GetTegevused();
            break;
        case 3: valik = GetTooliigiTegevused(supports<IBOTooLiik>(filter)); break;
        case 4: valik = GetAllyksuseTegevused(supports<IBOAllyksus>(filter), false); break;
        case 20: valik = GetProjektiTegevused(supports<IBOProjekt>(filter), false); break;
        case 25: valik = GetOsakonnaTegevused(supports<IBOOsakond>(filter), false); break;
        case 26: valik = GetTasuliigiTegevused(supports<IBOTasuliik>(filter)); break;
        case 29: valik = GetAnalyytikaTegevused(supports<IBOAnalyytikakood>(filter)); break;
        default: tundmatuFilter(filter);
        }
    }
    return minutid(qint64(CalcTooMins(valik, false, from, to)) - CalcTooMins(valik, true, from, to));
}

// --- day windows

// Walks the item's windows [day + A, day + B) (across midnight when A >= B: [day + A, day + 1 + B)) from S
// to K (the empty date for none) and adds the minutes f gives for each.
template <class Fn>
quint16 TBOGraafikuItm::vahemikudKaupa(TDateTime algKell, TDateTime lopKell, TDateTime alates, TDateTime kuni, Fn&& f)
{
    // Only the clock part of the two bounds is kept, so a value that also carries a date works the
    // same: 45000.25 becomes 0.25, which is 06:00.
    const double a = algKell - std::floor(algKell);
    const double b = lopKell - std::floor(lopKell);
    // Equal clocks read as a whole day from the start clock, consistently in every step.
    const bool ule = a >= b;
    // The window's length in days. For 22:00-06:00 it is 1 + 0.25 - 0.9167, about 0.3333 or 8
    // hours; for equal clocks it is exactly 1.
    const double pikk = ule ? 1.0 + b - a : b - a;
    const bool onKuni = !isEmptyDate(kuni);
    qint64 total = 0;
    double paev;
    // The first window needs its own treatment only when alates falls at or after the item's
    // start. An empty or earlier alates is not used at all, and the walk starts from the item's
    // day.
    if (!isEmptyDate(alates) && alates >= GetGrItmAlgHetk()) {
        const double d = std::floor(alates);
        const double s = alates - d;
        TDateTime start, end;
        if (ule) {
            // For a window 22:00-06:00: alates at 23:00 takes the rest up to 06:00 tomorrow, 03:00
            // takes the rest of the window that began yesterday, and 12:00 waits for 22:00 today.
            // paev is set to the day the chosen window began, so that the next step lands on the
            // window after it.
            if (s >= a) {
                start = alates, end = d + 1 + b, paev = d;
            } else if (s <= b) {
                start = alates, end = d + b, paev = d - 1;
            } else {
                start = d + a, end = d + 1 + b, paev = d;
            }
        } else if (s < a) {
            // For a window 08:00-16:00: alates at 07:00 takes today's whole window, 10:00 takes
            // 10:00-16:00, and 17:00 moves on to tomorrow's window.
            start = d + a, end = d + b, paev = d;
        } else if (s < b) {
            start = alates, end = d + b, paev = d;
        } else {
            start = d + 1 + a, end = d + 1 + b, paev = d + 1;
        }
        // This can put the end before the start when kuni comes before the window; the counters
        // then return 0 for the reversed range.
        if (onKuni)
            end = std::min(end, kuni);
        total = f(start, end);
        paev += 1;
    } else {
        // A window across midnight that began the evening before can reach into the item's
        // morning. For a shift 04:00-12:00 and the window 22:00-06:00, starting a day early is
        // what finds the 120 minutes from 04:00 to 06:00.
        paev = GetKuupaev() - (ule ? 1 : 0);
    }
    TDateTime limit = GetGrItmLoppHetk();
    if (onKuni)
        limit = std::min(limit, kuni);
    for (;; paev += 1) {
        const TDateTime start = paev + a;
        const TDateTime end = start + pikk;
        // Whole windows are added until one reaches the limit; that one is cut there and ends the
        // loop. For a shift 20:00-04:00 and the window 22:00-06:00, the window of the evening
        // before adds 0 and the item's own is cut at 04:00, giving 360 minutes.
        if (end < limit) {
            total += f(start, end);
            continue;
        }
        if (start < limit)
            total += f(start, limit);
        break;
    }
    return minutid(total);
}

TBOGraafikuItm::HetkedKinni::HetkedKinni(TBOGraafikuItm* item, bool tooKa) : m_item(item), m_oma(item && !item->m_hetked)
{
    // Only the outermost hold works out the moments and sets the item's pointer; a nested one
    // finds it set and does nothing, then or when it ends. The pointer leads into this object, so
    // the item must outlive the hold and must not change its times meanwhile.
    if (m_oma) {
        m_hetked = tooKa ? m_item->hetkedTooga() : m_item->hetked();
        m_item->m_hetked = &m_hetked;
    }
}

TBOGraafikuItm::HetkedKinni::~HetkedKinni()
{
    if (m_oma)
        m_item->m_hetked = nullptr;
}

quint16 TBOGraafikuItm::TooaegVahemikus(TDateTime algKell, TDateTime lopKell, TDateTime alates, TDateTime kuni)
{
    // Each window asks for the item's start and end again, so one hold is kept over the whole
    // walk.
    const HetkedKinni hetked(this);
    return vahemikudKaupa(algKell, lopKell, alates, kuni,
                          [this](TDateTime f, TDateTime t) -> qint64 { return GetTooajaMinuteid(f, t); });
}

// A window's minutes by the filter's type; a shift other than the item's makes the whole result 0.
quint16 TBOGraafikuItm::TooaegVahemikusEx(IBOBase* filter, TDateTime algKell, TDateTime lopKell, TDateTime alates,
                                          TDateTime kuni)
{
    std::function<qint64(TDateTime, TDateTime)> f;
    // No filter is given the value 13, which shares the branch that counts all of the item's
    // minutes.
    const quint8 bait = filter ? filtriBait(filter) : 13;
    Ref<IBOList> valik;
    switch (bait) {
    case 13:
    case 21:
        f = [this](TDateTime a, TDateTime b) -> qint64 { return GetTooajaMinuteid(a, b); };
        break;
    case 0:
        if (!IsSameBO(GetVahetus(), filter))
            return 0;
        f = [this](TDateTime a, TDateTime b) -> qint64 { return GetTooajaMinuteid(a, b); };
        break;
    case 4:
        f = [this, filter](TDateTime a, TDateTime b) -> qint64 { return GetAllyksuseTooaeg(supports<IBOAllyksus>(filter), a, b); };
        break;
    case 25:
        f = [this, filter](TDateTime a, TDateTime b) -> qint64 { return GetOsakonnaTooaeg(supports<IBOOsakond>(filter), a, b); };
        break;
    case 20:
        f = [this, filter](TDateTime a, TDateTime b) -> qint64 { return GetProjektiTooaeg(supports<IBOProjekt>(filter), a, b); };
        break;
    case 26:
    case 3:
    case 29:
        // The selection does not depend on the window, so it is made once, and the lambda keeps
        // the list alive for the whole walk. Units, departments and projects cannot do this,
        // because the home value's share also includes shift time no activity covers.
        valik = bait == 26 ? GetTasuliigiTegevused(supports<IBOTasuliik>(filter))
              : bait == 3  ? GetTooliigiTegevused(supports<IBOTooLiik>(filter))
                           : GetAnalyytikaTegevused(supports<IBOAnalyytikakood>(filter));
        f = [this, valik](TDateTime a, TDateTime b) -> qint64 { return GetTegevusteTooaeg(valik, a, b); };
        break;
    default:
        tundmatuFilter(filter);
    }
    const HetkedKinni hetked(this);
    return vahemikudKaupa(algKell, lopKell, alates, kuni, f);
}

Ref<IPOOSummad> TBOGraafikuItm::GetPOOSummad(IBOTooHMeetod* meetod)
{
    // Each part is counted over the whole item on its own, so the parts add up to the item's total
    // only if the method's windows meet without gaps or overlaps. With windows 06:00-18:00,
    // 18:00-22:00 and 22:00-06:00, a shift 14:00-23:00 without breaks gives 240, 240 and 60. The
    // method must not be null.
    const qint32 paeva = TooaegVahemikus(meetod->GetPaevAlgKell(), meetod->GetPaevLopKell(), EmptyDate, EmptyDate);
    // The evening's length has to be checked first: equal start and end clocks are read as a whole
    // day, so an unused evening window would otherwise count all of the item's minutes.
    const qint32 ohtu = meetod->GetOhtuKestus() != 0
                            ? TooaegVahemikus(meetod->GetOhtuAlgKell(), meetod->GetOhtuLopKell(), EmptyDate, EmptyDate)
                            : 0;
    const qint32 oised = TooaegVahemikus(meetod->GetOineAlgKell(), meetod->GetOineLopKell(), EmptyDate, EmptyDate);
    // When the method says so for the item's date, evening minutes are added to the day and the
    // evening is 0: 240, 240 and 60 become 480, 0 and 60.
    if (meetod->FixTLS2009juuli(GetKuupaev()))
        return Ref<IPOOSummad>(makeRef<TPOOSummad>(paeva + ohtu, 0, oised).get());
    return Ref<IPOOSummad>(makeRef<TPOOSummad>(paeva, ohtu, oised).get());
}
