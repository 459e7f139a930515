/*
 * Holds one day of a work contract's schedule: a date, a contract, a shift and the activities laid
 * over it. The activity list is made late, from activities handed in by a loader or by a query on
 * first use, and an item can also be marked as known to have none. From shift and activities the
 * time methods work out two spans, the whole stretch the item covers and the working hours, and
 * the overlap tests compare these. Saving collects the affected owners first, stores within a unit
 * of work and tells the owners after the commit. The free functions at the end rewrite activity
 * lists for late arrivals and downtime.
 */
#include "schedule/BOGraafikuItm.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/IScheduleOwner.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/GrItmUuedViited.h"
#include "schedule/BOTegevus.h"
#include "schedule/BOTyypGr.h"
#include "schedule/NormpaevKoormusega.h"

#include <QDate>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The id of a shift, not of a shift kind: the default overlap query compares it with the Vahetus
// column, beside its tests on VahLiik.
constexpr TBOID KattuvuseVabaVahetus = 17;
// Days between an item's date and the farthest moment it can cover: a shift of 36 hours from late in the day
// with activities of up to a day before and after it stays well inside a week.
constexpr int KattuvuseUlatus = 8;

// Gives 0 both for no shift and for a shift without a kind, so the switches on the kind send
// either case to their default branch.
TBOID liigiID(IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

// Null when the entry does not offer the full activity interface; both callers test for that and
// skip the entry.
Ref<IBOTegevus> tegevusAt(ITegevusteList* list, int i)
{
    return supports<IBOTegevus>(list->GetItem(i));
}

// Moments are compared as whole minutes: sums of day fractions that should meet differ in the last bits.
qint64 minut(TDateTime t)
{
    // Rounds to the nearest minute instead of cutting. A shift end that should be 16:00 may come
    // out as 959.9999 minutes into the day; cut, it would be 959 and no longer meet a shift that
    // starts at 960.
    return std::llround(t * 1440);
}

QString hetk(TDateTime t)
{
    return sqlDateLiteral(t, true);
}

}  // namespace

// Turns the last byte of the object's class GUID into a small code, for example 25 into 2. Null
// gives 0, which IsAssociatedWith takes as "no filter"; a byte outside the table raises an error,
// so a new filter class needs its own case here.
quint8 GetFilterBOType(IBOBase* bo)
{
    if (!bo)
        return 0;
    switch (bo->GetBOGUID().data4[7]) {
    case 4: return 1;
    case 25: return 2;
    case 20: return 3;
    case 26: return 4;
    case 3: return 5;
    case 29: return 6;
    case 13: return 7;
    case 21: return 8;
    case 10: return 9;
    default: throw EBOError(QStringLiteral("Tundmatu filter BO tyyp: ") + bo->BOName());
    }
}

// --- TGraafikuItmTood

TGraafikuItmTood::TGraafikuItmTood(TBOBase* item, bool load, const QUuid& type) : TBaseTegevusteList(type, item)
{
    if (!item)
        throw EBOError(QStringLiteral("Graafiku tööde omanik peab olema määratud!"));
    // An item with id 0 has no stored rows, so its list starts empty even when loading is asked
    // for. The order by start and then UID matters to the time methods: where several activities
    // of a kind exist they take the last in the list, and UID settles equal starts.
    if (load && item->id() != 0) {
        Load(GetFilterBuilder()->SameBO(QStringLiteral("[Graafik]"), item), QStringLiteral("[AlgIntervall], UID ASC"));
        // The activities arrive as references: one statement fills them all.
        opfService().PrefetchList(this);
    }
}

// --- TBOGraafikuItm

const BOClassInfo& TBOGraafikuItm::staticClass()
{
    // Built once, on the first call. The table starts from the parent's properties, so only the
    // date and the contract are added here.
    static const BOClassInfo info{
        QStringLiteral("TBOGraafikuItm"), &TVahetusTegevustega::staticClass(),
        PropertyTable(&TVahetusTegevustega::staticClass().properties, {
            prop::date("Kuupaev", &TBOGraafikuItm::GetKuupaev, &TBOGraafikuItm::SetKuupaev),
            prop::reference("Tooleping", &TBOGraafikuItm::GetTooleping, &TBOGraafikuItm::SetTooleping),
        }),
        boFactory<TBOGraafikuItm>()};
    return info;
}

void TBOGraafikuItm::LoadFromRow(TBOID id, IBOTooleping* leping, IBOVahetus* vahetus, TDateTime kuupaev, int tegevusi)
{
    // While loading the setters neither mark nor load. An item the row reports without activities is known
    // to have none: nothing to read later.
    SetIDState(id, boLoading);
    m_tooleping = leping;
    // The time of day is dropped because the shift's clock time is added to this date later; a
    // leftover fraction would move the start and end moments.
    m_kuupaev = std::floor(kuupaev);
    m_tegevusteVersioon = -1;
    // The count decides between two states: zero marks the item as known to be empty, so
    // GetTegevused runs no query, while a null list means "not read yet" and is filled on the
    // first GetTegevused.
    if (tegevusi == 0)
        setTegevusteta();
    else
        setTegevused(nullptr);
    // Must stay between the two state changes: under boLoading the setter takes the shift as
    // loaded data, not as an edit.
    SetVahetus(vahetus);
    SetIDState(id, boData);
}

void TBOGraafikuItm::SetLoetudTegevused(const std::vector<Ref<IBOBase>>& tegevused)
{
    // Activities read in bulk by a loader arrive here, so that GetTegevused finds a list and does
    // not query per item. An empty vector is an answer too: it records that the item has none.
    if (tegevused.empty()) {
        setTegevusteta();
        return;
    }
    const Ref<ITegevusteList> list = makeTegevused(false);
    auto* persistent = supports<IPersistentBOList>(list.get());
    for (const Ref<IBOBase>& t : tegevused)
        persistent->Add(t);
    setTegevused(list);
}

QString TBOGraafikuItm::Description()
{
    // Builds for example "01.05.2024", then the shift name, then the worker's full name. A missing
    // shift, contract or worker just leaves its part out.
    QString text = formatDateTime(QStringLiteral("dd.mm.yyyy"), GetKuupaev());
    if (const Ref<IBOVahetus> vahetus = GetVahetus())
        text += u' ' + vahetus->GetName();
    if (const Ref<IBOTooleping> leping = GetTooleping())
        if (const Ref<IBOTooline> tooline = leping->GetTooline())
            text += u' ' + tooline->GetTaisNimi();
    return text;
}

TDateTime TBOGraafikuItm::GetKuupaev()
{
    BeforeGetProperty();
    return m_kuupaev;
}

void TBOGraafikuItm::SetKuupaev(TDateTime value)
{
    BeforeSetProperty();
    // The time is cut before the comparison, so setting 45000.75 on an item dated 45000 is no
    // change and does not mark the item. The empty date is a marker and is passed on without
    // rounding.
    const TDateTime paev = isEmptyDate(value) ? EmptyDate : std::floor(value);
    if (paev == m_kuupaev)
        return;
    m_kuupaev = paev;
    AfterSetProperty();
}

Ref<IBOTooleping> TBOGraafikuItm::GetTooleping()
{
    BeforeGetProperty();
    return m_tooleping;
}

void TBOGraafikuItm::SetTooleping(IBOTooleping* value)
{
    BeforeSetProperty();
    // Another object for the same stored contract counts as no change, and the reference already
    // held stays. The id test keeps unsaved contracts out of this: with id 0 only the very same
    // object is equal.
    if (value == m_tooleping.get() || (value && m_tooleping && value->GetID() != 0 && IsSameBO(value, m_tooleping)))
        return;
    m_tooleping = value;
    AfterSetProperty();
}

Ref<ITegevusteList> TBOGraafikuItm::makeTegevused(bool load)
{
    return Ref<ITegevusteList>(makeRef<TGraafikuItmTood>(this, load, TegevusteTyyp()).get());
}

Ref<ITegevusteList> TBOGraafikuItm::GetTegevused()
{
    // Three states meet here: known to be empty gives a fresh list without a query, not yet made
    // gives a loaded one, and a list already made is returned as it is. The result can therefore
    // be used without a null test, unlike that of LoetavadTegevused.
    if (tegevustetaTeada()) {
        setTegevused(makeTegevused(false).get());
    } else if (!tegevusedIfMade()) {
        BeforeGetProperty();
        setTegevused(makeTegevused(true).get());
    }
    return tegevusedIfMade();
}

Ref<IBOList> TBOGraafikuItm::GetTegevusedSBOL()
{
    return GetTegevused();
}

TBOID TBOGraafikuItm::vahetuseLiik()
{
    return liigiID(GetVahetus());
}

// Starts from what the shift permits and strikes out what this day and the activities already
// present rule out. Without a shift the result is null, not an empty list, so callers have to test
// it.
Ref<IBOList> TBOGraafikuItm::LubatudTooliigid()
{
    const Ref<IBOVahetus> vahetus = GetVahetus();
    if (!vahetus)
        return {};
    const Ref<IBOList> liigid = vahetus->LubatudTooliigid();
    // The kind that shortens a day before a public holiday is offered only when the item's date is
    // such a day.
    if (!workTimeCalendar().OnPyhadeeelnePaev(GetKuupaev()))
        DeleteByBOID(liigid, tlkPyhadeLyhendus);
    const Ref<ITegevusteList> tegevused = GetTegevused();
    for (int i = tegevused->GetCount() - 1; i >= 0; --i) {
        // A late arrival and work before the shift exclude each other, as both fix the start. An
        // item with a late arrival loses the before-shift kind here and the late kind itself in
        // the next loop, so neither can be added again.
        const TBOID liik = TooliigiID(tegevused->GetTegevus(i));
        if (liik == tlkHilinemine)
            DeleteByBOID(liigid, tlkEnneVahetust);
        else if (liik == tlkEnneVahetust)
            DeleteByBOID(liigid, tlkHilinemine);
    }
    // Each of these may occur once per item.
    for (int i = tegevused->GetCount() - 1; i >= 0; --i) {
        const TBOID liik = TooliigiID(tegevused->GetTegevus(i));
        if (liik == 1 || liik == 2 || liik == tlkHilinemine || liik == tlkPealeVahetust || liik == tlkEnneVahetust)
            DeleteByBOID(liigid, liik);
    }
    return liigid;
}

// --- time frame

TDateTime TBOGraafikuItm::GetVahetuseAlgus()
{
    const Ref<IBOVahetus> vahetus = GetVahetus();
    return vahetus ? GetKuupaev() + vahetus->GetAlgKell() : GetKuupaev();
}

TDateTime TBOGraafikuItm::GetVahetuseLopp()
{
    // Clock times are fractions of a day and lengths are minutes, hence the division by 1440. A
    // shift at 22:00 lasting 480 minutes gives 0.9167 + 0.3333 = 1.25, which is 06:00 on the next
    // day. Without a shift, start and end both fall on the date's midnight.
    const Ref<IBOVahetus> vahetus = GetVahetus();
    return vahetus ? GetKuupaev() + vahetus->GetAlgKell() + vahetus->GetKestus() / 1440.0 : GetKuupaev();
}

TDateTime TBOGraafikuItm::GetGrItmAlgHetk()
{
    return hetked().algus;
}

TDateTime TBOGraafikuItm::GetGrItmLoppHetk()
{
    return hetked().lopp;
}

// The start less the last before-shift activity; the end plus the last after-shift activity, for shifts made
// of activities the later of the shift end and the activities' end. One pass finds both activities.
TBOGraafikuItm::Hetked TBOGraafikuItm::hetked()
{
    // When the moments have been kept for the item they are returned unchanged. This method does
    // not fill that store itself, so without it the work below is done on each call.
    if (m_hetked)
        return *m_hetked;
    const Ref<ITegevusteList> tegevused = LoetavadTegevused();
    int enne = -1, peale = -1;
    // Going from the back, the first hit is the last activity of its kind, and the loop stops once
    // both are found. The value -1 means "not found", so that an activity of 0 minutes still ends
    // the search.
    for (int i = tegevused ? tegevused->GetCount() - 1 : -1; i >= 0 && (enne < 0 || peale < 0); --i) {
        const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
        const TBOID liik = TooliigiID(t);
        if (liik == tlkEnneVahetust && enne < 0)
            enne = t->GetKestus();
        else if (liik == tlkPealeVahetust && peale < 0)
            peale = t->GetKestus();
    }
    // A start at 08:00 with a before-shift activity of 30 minutes gives 07:30; the max turns the
    // "not found" value -1 into no shift at all. The end begins as the bare date, which stands
    // when the item has no shift.
    Hetked h{GetVahetuseAlgus() - std::max(enne, 0) / 1440.0, GetKuupaev()};
    if (GetVahetus()) {
        if (vahetuseLiik() == vhlTegevustest) {
            // No endless recursion arises: for a shift made of activities tooLopp reads the
            // activities alone. It is for working days and work shifts that tooLopp asks this
            // method for the end. The value is kept in the result, so it need not be worked out
            // twice.
            h.tooLopp = TooLopp(nullptr);
            h.lopp = std::max(GetVahetuseLopp(), *h.tooLopp);
        } else {
            h.lopp = GetVahetuseLopp() + std::max(peale, 0) / 1440.0;
        }
    }
    return h;
}

// The same moments as hetked(), tooAlgus(nullptr) and tooLopp(nullptr), by the same arithmetic in the same
// order, from one read of the shift and one pass over the activities: a timesheet asks every item all four.
TBOGraafikuItm::Hetked TBOGraafikuItm::hetkedTooga()
{
    const Ref<IBOVahetus> vahetus = GetVahetus();
    const TBOID liik = liigiID(vahetus.get());
    const Ref<ITegevusteList> tegevused = LoetavadTegevused();
    const int count = tegevused ? tegevused->GetCount() : 0;
    if (liik == vhlLahetus && count == 0) {
        // A travel day without activities takes its hours from the contract's method.
        Hetked h = hetked();
        h.tooAlgus = tooAlgus(nullptr);
        h.tooLopp = tooLopp(nullptr);
        return h;
    }
    // Three groups follow: kinds whose working hours come from the shift's clock, kinds whose
    // hours come from the activities' clocks, and the rest, which get the empty date. The same
    // split stands in the switches of tooAlgus and tooLopp and has to change together with them.
    const bool vahetusena = liik == vhlToopaev || liik == vhlToovahetus;
    const bool kelladest = liik == vhlLahetus || liik == vhlTegevustest || liik == vhlKordPaevas;
    const TDateTime kuupaev = GetKuupaev();
    // The last before- and after-shift activity; the last of the late start and the before-shift one (the
    // work's start of a shift); the breaks the work's end of a shift leaves out, in their order.
    int enne = -1, peale = -1, algusNihe = 0;
    // Running forward and overwriting leaves the last matching activity, the same one that
    // tooAlgus finds by searching from the back.
    TBOID algusLiik = 0;
    // The breaks are kept one by one and later subtracted one by one. Adding them up first could
    // change the last bits of the result, which would then differ from what tooLopp gives.
    QVarLengthArray<int, 4> vaheajad;
    TDateTime varaseim = EmptyDate, hiliseim = EmptyDate, hiliseimToo = EmptyDate;
    for (int i = 0; i < count; ++i) {
        const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
        const TBOID tooliik = TooliigiID(t);
        if (tooliik == tlkEnneVahetust || tooliik == tlkPealeVahetust || tooliik == tlkHilinemine || tooliik == 1 ||
            tooliik == 2) {
            const int kestus = t->GetKestus();
            if (tooliik == tlkEnneVahetust)
                enne = kestus;
            else if (tooliik == tlkPealeVahetust)
                peale = kestus;
            if (tooliik == tlkEnneVahetust || tooliik == tlkHilinemine) {
                algusLiik = tooliik;
                algusNihe = kestus;
            } else if (tooliik != tlkPealeVahetust) {
                vaheajad.append(kestus);
            }
        }
        if (kelladest) {
            const TDateTime algus = kuupaev + t->GetAlgKell();
            if (isEmptyDate(varaseim) || algus < varaseim)
                varaseim = algus;
            const TDateTime lopp = kuupaev + t->GetLopKell();
            if (isEmptyDate(hiliseim) || lopp > hiliseim)
                hiliseim = lopp;
            // Two latest ends are tracked because the kinds differ: a travel day counts non-work
            // activities, the other clock-based kinds do not. With work until 16:00 and a
            // tlkMitteToo activity until 17:00, travel ends at 17:00 and the others at 16:00.
            if (tooliik != tlkMitteToo && (isEmptyDate(hiliseimToo) || lopp > hiliseimToo))
                hiliseimToo = lopp;
        }
    }
    const TDateTime vahetuseAlgus = vahetus ? kuupaev + vahetus->GetAlgKell() : kuupaev;
    Hetked h{vahetuseAlgus - std::max(enne, 0) / 1440.0, kuupaev};
    if (vahetus) {
        const TDateTime vahetuseLopp = vahetuseAlgus + vahetus->GetKestus() / 1440.0;
        h.lopp = liik == vhlTegevustest ? std::max(vahetuseLopp, hiliseimToo) : vahetuseLopp + std::max(peale, 0) / 1440.0;
    }
    // Take a shift 08:00 to 16:00 with 30 minutes of late arrival, a 30 minute break and 60
    // minutes after the shift. The item ends at 17:00, work starts at 08:30, and the work's end is
    // 17:00 less the break, 16:30.
    if (vahetusena) {
        h.tooAlgus = algusLiik == tlkHilinemine  ? vahetuseAlgus + algusNihe / 1440.0
                     : algusLiik == tlkEnneVahetust ? vahetuseAlgus - algusNihe / 1440.0
                                                    : vahetuseAlgus;
        TDateTime lopp = h.lopp;
        for (const int kestus : vaheajad)
            lopp -= kestus / 1440.0;
        h.tooLopp = lopp;
    } else if (kelladest) {
        h.tooAlgus = varaseim;
        h.tooLopp = liik == vhlLahetus ? hiliseim : hiliseimToo;
    } else {
        h.tooAlgus = h.tooLopp = EmptyDate;
    }
    return h;
}

// For a unit other than the contract's: the first start (or the last end) of the activities booked to it,
// from the shift end (or its start) on; the empty date when none is.
TDateTime TBOGraafikuItm::yksuseAeg(IBOAllyksus* allyksus, bool algus)
{
    const Ref<ITegevusteList> tegevused = GetTegevused();
    const TDateTime kuupaev = GetKuupaev();
    // The start value bounds the result: a first start is not put later than the shift end, nor a
    // last end earlier than the shift start. Activities 10:00 to 12:00 and 14:00 to 15:00 in a
    // shift from 08:00 to 16:00 give 10:00 and 15:00.
    TDateTime aeg = algus ? GetVahetuseLopp() : GetVahetuseAlgus();
    bool leitud = false;
    for (int i = 0; i < tegevused->GetCount(); ++i) {
        const Ref<IBOTegevus> t = tegevusAt(tegevused, i);
        if (!t || !IsSameBO(t->GetAllyksus(), allyksus))
            continue;
        aeg = algus ? std::min(aeg, kuupaev + t->GetAlgKell()) : std::max(aeg, kuupaev + t->GetLopKell());
        leitud = true;
    }
    // The flag is needed because the start value is a real moment and could not be told from a
    // found one.
    return leitud ? aeg : EmptyDate;
}

TDateTime TBOGraafikuItm::TooAlgus(IBOAllyksus* allyksus)
{
    // Only the answer for the item as a whole is kept, and only when the item's moments are kept
    // already; it is then worked out at the first request. An answer for a given unit is
    // calculated anew on each call. TooLopp follows the same rule.
    if (allyksus || !m_hetked)
        return tooAlgus(allyksus);
    if (!m_hetked->tooAlgus)
        m_hetked->tooAlgus = tooAlgus(nullptr);
    return *m_hetked->tooAlgus;
}

TDateTime TBOGraafikuItm::TooLopp(IBOAllyksus* allyksus)
{
    if (allyksus || !m_hetked)
        return tooLopp(allyksus);
    if (!m_hetked->tooLopp)
        m_hetked->tooLopp = tooLopp(nullptr);
    return *m_hetked->tooLopp;
}

TDateTime TBOGraafikuItm::tooAlgus(IBOAllyksus* allyksus)
{
    // Read only: an item known to have no activities makes no list for them (a timesheet asks every item).
    const Ref<IBOTooleping> leping = GetTooleping();
    const Ref<ITegevusteList> tegevused = LoetavadTegevused();
    const TDateTime kuupaev = GetKuupaev();
    const int count = tegevused ? tegevused->GetCount() : 0;
    // The contract's own unit gets the hours of the whole item, as if no unit had been given.
    // Another unit, or one asked of an item without a contract, gets just the activities booked to
    // it.
    if (allyksus && !(leping && IsSameBO(allyksus, leping->GetAllyksys())))
        return yksuseAeg(allyksus, true);
    auto varaseim = [&] {
        TDateTime algus = EmptyDate;
        for (int i = 0; i < count; ++i) {
            const TDateTime kell = kuupaev + tegevused->GetTegevus(i)->GetAlgKell();
            if (isEmptyDate(algus) || kell < algus)
                algus = kell;
        }
        return algus;
    };
    switch (vahetuseLiik()) {
    case vhlToopaev:
    case vhlToovahetus:
        // The search runs from the back and the first late or before-shift activity decides. With
        // a shift from 08:00, 15 minutes late gives 08:15 and 30 minutes before the shift gives
        // 07:30.
        for (int i = count - 1; i >= 0; --i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            const TBOID liik = TooliigiID(t);
            if (liik == tlkHilinemine)
                return GetVahetuseAlgus() + t->GetKestus() / 1440.0;
            if (liik == tlkEnneVahetust)
                return GetVahetuseAlgus() - t->GetKestus() / 1440.0;
        }
        return GetVahetuseAlgus();
    case vhlLahetus: {
        if (count > 0)
            return varaseim();
        const Ref<IBOTooHMeetod> meetod = leping ? leping->GetTooHMeetod() : Ref<IBOTooHMeetod>();
        // A travel day without activities starts at the day start of the contract's working-time
        // method, or at midnight when there is no contract or method. tooLopp uses the same start,
        // so the two stay in step.
        return kuupaev + (meetod ? meetod->GetPaevAlgKell() : 0.0);
    }
    case vhlTegevustest:
    case vhlKordPaevas:
        return varaseim();
    default:
        return EmptyDate;
    }
}

TDateTime TBOGraafikuItm::tooLopp(IBOAllyksus* allyksus)
{
    const Ref<IBOTooleping> leping = GetTooleping();
    const Ref<ITegevusteList> tegevused = LoetavadTegevused();
    const TDateTime kuupaev = GetKuupaev();
    const int count = tegevused ? tegevused->GetCount() : 0;
    if (allyksus && !(leping && IsSameBO(allyksus, leping->GetAllyksys())))
        return yksuseAeg(allyksus, false);
    switch (vahetuseLiik()) {
    case vhlToopaev:
    case vhlToovahetus: {
        // Begins at the item's end, work after the shift included, and takes off activities of
        // kinds 1 and 2 wherever they lie. A shift 08:00 to 16:30 with 30 minutes of kind 1 gives
        // 16:00, so the distance from the start is time worked, not the clock time of leaving.
        TDateTime lopp = GetGrItmLoppHetk();
        for (int i = 0; i < count; ++i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            if (const TBOID liik = TooliigiID(t); liik == 1 || liik == 2)
                lopp -= t->GetKestus() / 1440.0;
        }
        return lopp;
    }
    case vhlLahetus: {
        if (count == 0) {
            const Ref<IBOTooHMeetod> meetod = leping ? leping->GetTooHMeetod() : Ref<IBOTooHMeetod>();
            // The length of an empty travel day comes from the minutes set for that contract and
            // date: a start at 08:00 and 480 minutes give 16:00.
            const double norm = double(LahetusePaevaMinutid(leping.get(), kuupaev));
            return kuupaev + (meetod ? meetod->GetPaevAlgKell() : 0.0) + norm / 1440.0;
        }
        TDateTime lopp = EmptyDate;
        for (int i = 0; i < count; ++i) {
            const TDateTime kell = kuupaev + tegevused->GetTegevus(i)->GetLopKell();
            if (isEmptyDate(lopp) || kell > lopp)
                lopp = kell;
        }
        return lopp;
    }
    case vhlTegevustest:
    case vhlKordPaevas: {
        TDateTime lopp = EmptyDate;
        for (int i = 0; i < count; ++i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            if (TooliigiID(t) == tlkMitteToo)
                continue;
            const TDateTime kell = kuupaev + t->GetLopKell();
            if (isEmptyDate(lopp) || kell > lopp)
                lopp = kell;
        }
        return lopp;
    }
    default:
        return EmptyDate;
    }
}

bool TBOGraafikuItm::Overlap(IBOGraafikuItm* other)
{
    if (!other)
        return false;
    // Reports whether the item has no hours to compare. Kinds built from activities are measured
    // by their working hours, the others by the whole stretch with the activities before and after
    // the shift.
    auto span = [](IBOGraafikuItm* item, TDateTime& algus, TDateTime& lopp) {
        const TBOID liik = liigiID(item->GetVahetus());
        if (liik == vhlTegevustest || liik == vhlKordPaevas) {
            algus = item->TooAlgus(nullptr);
            lopp = item->TooLopp(nullptr);
            return isEmptyDate(algus);
        }
        algus = item->GetGrItmAlgHetk();
        lopp = item->GetGrItmLoppHetk();
        return false;
    };
    TDateTime t1, t2, t3, t4;
    const bool tyhi1 = span(this, t1, t2);
    const bool tyhi2 = span(other, t3, t4);
    // A day of activities without any: only an ordinary shift is free of it.
    if (tyhi1 || tyhi2) {
        // The kind looked at is that of the item which is not empty. If both are empty, it is the
        // other item's, itself a kind made of activities, so the two count as overlapping.
        const TBOID teine = liigiID(tyhi1 ? other->GetVahetus() : GetVahetus());
        return teine != vhlToopaev && teine != vhlToovahetus;
    }
    const qint64 a1 = minut(t1), l1 = minut(t2), a2 = minut(t3), l2 = minut(t4);
    // The ends are exclusive: a shift 08:00 to 16:00 is 480 to 960, and one that starts at 960
    // fails the test 960 < 960, so back-to-back shifts do not overlap.
    return (a2 <= a1 && l2 > a1) || (a2 >= a1 && a2 < l1);
}

bool TBOGraafikuItm::Overlap(TDateTime from, TDateTime to)
{
    // Uses the whole stretch for all kinds, unlike the comparison with another item. A night shift
    // from 22:00 to 06:00 overlaps a range that begins at the next midnight, because that midnight
    // lies between its two ends.
    const qint64 algus = minut(GetGrItmAlgHetk()), lopp = minut(GetGrItmLoppHetk());
    const qint64 f = minut(from), t = minut(to);
    return (algus >= f && algus < t) || (f >= algus && f < lopp);
}

bool TBOGraafikuItm::IsAssociatedWith(IBOBase* filter)
{
    // Without a filter each item qualifies. Only codes 1 and 2 are handled, a unit and a
    // department; other known filter classes raise an error instead of quietly matching nothing.
    const quint8 kind = GetFilterBOType(filter);
    if (kind == 0)
        return true;
    if (kind != 1 && kind != 2)
        throw EBOError(QStringLiteral("TBOGraafikuItm.IsAssociatedWith is not implemented for ") + filter->BOName());
    const Ref<IBOTooleping> leping = GetTooleping();
    auto omanik = [kind](IBOBase* bo) -> Ref<IBOBase> {
        if (auto* t = supports<IBOTegevus>(bo))
            return kind == 1 ? Ref<IBOBase>(t->GetAllyksus()) : Ref<IBOBase>(t->GetOsakond());
        auto* l = supports<IBOTooleping>(bo);
        if (!l)
            return {};
        return kind == 1 ? Ref<IBOBase>(l->GetAllyksys()) : Ref<IBOBase>(l->GetOsakond());
    };
    // The contract is asked first, so that a match there spares reading the activities. After that
    // one activity booked to the filter's unit or department is enough.
    if (leping && IsSameBO(omanik(leping), filter))
        return true;
    const Ref<ITegevusteList> tegevused = GetTegevused();
    for (int i = 0; i < tegevused->GetCount(); ++i)
        if (IsSameBO(omanik(tegevused->GetItem(i)), filter))
            return true;
    return false;
}

// --- copying, saving, deleting

void KlooniTood(ITegevusteList* allikas, ITegevusteList* siht)
{
    if (!allikas || !siht)
        return;
    for (int i = 0; i < allikas->GetCount(); ++i) {
        // Each activity is copied into a new object, so later edits of one list leave the other
        // alone. The copies are added to what the target already holds, and their owner is left
        // for the caller to set.
        const Ref<IBOTegevuseKestus> uus = Ref<IBOTegevuseKestus>(newBO<TBOTegevus>().get());
        uus->Assign(allikas->GetItem(i));
        siht->LisaTegevus(uus);
    }
}

void TBOGraafikuItm::Assign(IBOBase* source)
{
    // A regime day gives its Monday variant.
    Ref<IVahetusToodega> regiimist;
    if (auto* tyyp = supports<IBOTyypgraafikuPaev>(source))
        regiimist = tyyp->GetEsmaspaev();
    if (auto* paev = regiimist ? regiimist.get() : supports<IVahetusToodega>(source)) {
        SetVahetus(paev->GetVahetus());
        KlooniTood(paev->GetTegevused(), GetTegevused());
    } else if (auto* vahetus = supports<IBOVahetus>(source)) {
        SetVahetus(vahetus);
    } else {
        TVahetusTegevustega::Assign(source);
    }
    // Activities may have come in through the copy above or through the parent's Assign, so the
    // owner is set on the finished list, whichever branch ran.
    const Ref<ITegevusteList> tegevused = GetTegevused();
    for (int i = 0; i < tegevused->GetCount(); ++i)
        if (auto* owned = supports<IOwnedBO>(tegevused->GetItem(i).get()))
            owned->SetOwner(this);
}

std::vector<Ref<IBOBase>> TBOGraafikuItm::tegevusteOmanikud()
{
    std::vector<Ref<IBOBase>> omanikud;
    const Ref<ITegevusteList> tegevused = GetTegevused();
    // Repeats are not removed: two activities booked to the same unit put it in the list twice,
    // and teataMuutus then tells it twice about the same day.
    for (int i = 0; i < tegevused->GetCount(); ++i)
        if (const Ref<IBOTegevus> t = tegevusAt(tegevused, i)) {
            omanikud.emplace_back(t->GetAllyksus());
            omanikud.emplace_back(t->GetOsakond());
            omanikud.emplace_back(t->GetProjekt());
        }
    return omanikud;
}

void TBOGraafikuItm::teataMuutus(TDateTime kuupaev, const std::vector<Ref<IBOBase>>& omanikud)
{
    const QDate d = toQDate(kuupaev);
    for (const Ref<IBOBase>& omanik : omanikud)
        if (auto* owner = supports<IScheduleOwner>(omanik.get()))
            owner->GraafikMuutus(d.year(), d.month(), d.day());
}

static std::vector<Ref<IBOBase>> lepinguOmanikud(IBOTooleping* leping)
{
    if (!leping)
        return {};
    return {Ref<IBOBase>(leping), Ref<IBOBase>(leping->GetAllyksys()), Ref<IBOBase>(leping->GetOsakond())};
}

// The owners are taken before the save: a written item falls back to a reference and would be read again.
void TBOGraafikuItm::Save()
{
    const TDateTime kuupaev = GetKuupaev();
    std::vector<Ref<IBOBase>> omanikud = lepinguOmanikud(GetTooleping());
    for (Ref<IBOBase>& bo : tegevusteOmanikud())
        omanikud.push_back(std::move(bo));
    // A save that met another save of the same worker's items starts again: by then the other has
    // committed, and the overlap check sees its items (inside a caller's unit of work it meets it again and
    // is refused). The objects the item brings that the database lacks are stored in the same unit of work;
    // when it fails the item gets its own back.
    constexpr int Katseid = 5;
    for (int katse = 1;; ++katse) {
        TGrItmUuedViited viited(this);
        try {
            const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
            // The new objects have to be stored before the item, whose row refers to them, and
            // within the same unit of work. On an exception the work object is destroyed before a
            // handler runs, so Taasta restores the item's references after the unit of work has
            // ended.
            viited.Lahenda();
            TVahetusTegevustega::Save();
            work->commit();
            break;
        } catch (const EGraafikuSamaaegne& e) {
            viited.Taasta();
            // Four clashes lead to another try at once; the fifth is passed on with its message as
            // an ordinary manager error. Other exceptions are not retried.
            if (katse == Katseid)
                throw EBOMngrError(e.message());
        } catch (...) {
            viited.Taasta();
            throw;
        }
    }
    // Reached only after a commit, so a failed save announces nothing. It uses the date and owners
    // taken at the top.
    teataMuutus(kuupaev, omanikud);
}

void TBOGraafikuItm::Delete()
{
    // Whoever asks: a locked month keeps its items.
    KontrolliKuuLukk(GetKuupaev());
    // The contract is held in a local because it is still needed after the item is deleted, for
    // telling its owners and for the refresh.
    const Ref<IBOTooleping> leping = GetTooleping();
    const TDateTime kuupaev = GetKuupaev();
    // The activities' owners are gathered and told before the delete, while the activities can
    // still be read; the contract's owners are told afterwards.
    teataMuutus(kuupaev, tegevusteOmanikud());
    TVahetusTegevustega::Delete();
    if (!leping)
        return;
    teataMuutus(kuupaev, lepinguOmanikud(leping));
    if (const Ref<IBOTooline> tooline = leping->GetTooline())
        tooline->Refresh();
    leping->Refresh();
}

// --- validation

void TBOGraafikuItm::DoSetEmpty()
{
    m_tegevusteVersioon = -1;
    m_kuupaev = EmptyDate;
    m_tooleping.reset();
    TVahetusTegevustega::DoSetEmpty();
}

void TBOGraafikuItm::DoValidate()
{
    if (isEmptyDate(GetKuupaev()))
        ValidationError(QStringLiteral("Kuupaev"), bekRequired);
    const Ref<IBOVahetus> vahetus = GetVahetus();
    if (!vahetus || vahetus->GetID() == 0)
        ValidationError(QStringLiteral("Vahetus"), bekRequired);
    const Ref<IBOTooleping> leping = GetTooleping();
    // A contract without an id counts as missing. The checks below call methods on it and the
    // overlap query is built from its id, so this test has to stay ahead of them.
    if (!leping || leping->GetID() == 0)
        ValidationError(QStringLiteral("Tooleping"), bekRequired);
    if (!leping->LepingKehtib(GetKuupaev()))
        ValidationError(QStringLiteral("Tööleping ei kehti sel kuupäeval!"), bekMessage);
    if (leping->GetNormHLiik() == nhlArmees)
        ValidationError(QStringLiteral("Väeteenistuses olijatele ei saa graafikut teha!"), bekMessage);
    validateKuuLukk();
    validateKattuvus();
    const Ref<ITegevusteList> tegevused = GetTegevused();
    for (int i = 0; i < tegevused->GetCount(); ++i)
        tegevused->GetItem(i)->Validate();
}

// Whoever saves the item, a locked month is not changed: neither the month it goes to nor, for a stored item
// moved to another date, the month it leaves (read from the row, as the database has it).
void TBOGraafikuItm::validateKuuLukk()
{
    KontrolliKuuLukk(GetKuupaev());
    // A new item leaves no month behind, so the first check is enough. The stored date is read
    // only for the item class itself; a derived class with its own BOGUID stops here.
    if (GetID() == 0 || GetBOGUID() != IBOGraafikuItm::iid())
        return;
    const Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    q->SetCommand(QStringLiteral("SELECT Kuupaev FROM TAB_Graafik WHERE UID=%1").arg(GetID()));
    q->Execute();
    const QVariant salvestatud = q->GetValue();
    // An item moved from 31 January to 1 February needs both months open: February was checked at
    // the top, January is checked here. With no row or no stored date there is nothing more to
    // check.
    if (salvestatud.isValid() && !salvestatud.isNull() && fromQDate(salvestatud.toDate()) != dateOf(GetKuupaev()))
        KontrolliKuuLukk(fromQDate(salvestatud.toDate()));
}

// The employee's other items from the schedule view: shift kinds 8 and 10 and shift 17 lie over ordinary
// shifts by design, so an ordinary item is checked against the rest only.
void TBOGraafikuItm::validateKattuvus()
{
    IOPFFilterBuilder* fb = GetFilterBuilder();
    const Ref<IBOTooleping> leping = GetTooleping();
    const TBOID k = vahetuseLiik();
    const QString d = fb->DateToStr(GetKuupaev());
    // The overlap test of two spans, in SQL: either the other item begins within this one, or this
    // one begins within the other. Ends are exclusive, so a shift may start at the moment another
    // ends.
    const QString aeg = QStringLiteral("AND(((%1 <= AlgHetk)AND(%2 > AlgHetk))OR((%1 >= AlgHetk)AND(%1 < LopHetk)))")
                            .arg(hetk(GetVahetuseAlgus()), hetk(GetGrItmLoppHetk()));
    QString filter;
    switch (k) {
    // No clock times are compared for this kind: a second item of the same kind on the same date
    // and contract is the conflict.
    case vhlKordPaevas:
        filter = fb->SameBO(QStringLiteral("Tooleping"), leping) + QStringLiteral("AND(VahLiik = %1)AND(Kuupaev=%2)").arg(k).arg(d);
        break;
    // Also judged by date alone, but here whatever else the contract has on that day is a
    // conflict.
    case vhlVabastus:
        filter = fb->SameBO(QStringLiteral("Tooleping"), leping) + QStringLiteral("AND(Kuupaev=%1)").arg(d);
        break;
    // Shift kinds 2 and 3 conflict on whichever date they cross in time, an item of the same kind
    // only on the same date. The time condition is added outside the OR, so it applies to all
    // three.
    case vhlTegevustest:
        filter = fb->SameBO(QStringLiteral("Tooleping"), leping)
               + QStringLiteral("AND((VahLiik = 2)OR(VahLiik = 3)OR((VahLiik = %1)AND(Kuupaev=%2)))").arg(k).arg(d) + aeg;
        break;
    default: {
        // The employee's contracts over the days an item can reach this one from: the schedule is read off
        // its index, not scanned whole, however many years it holds.
        const Ref<IBOTooline> tooline = leping->GetTooline();
        // The item's own contract goes in first and is skipped in the loop, so it is present once,
        // even when the worker or the worker's contract list is missing.
        QStringList lepingud{QString::number(leping->GetID())};
        if (const Ref<IToolepingud> koik = tooline ? tooline->GetToolepingud() : Ref<IToolepingud>())
            for (int i = 0; i < koik->GetCount(); ++i)
                if (koik->GetLeping(i)->GetID() != leping->GetID())
                    lepingud << QString::number(koik->GetLeping(i)->GetID());
        // With a reach of 8 days, an item on the 20th is compared with items dated from the 12th
        // to the 28th. The bounds only narrow the search; the time condition at the end decides.
        filter = fb->SameBO(QStringLiteral("Tooline"), tooline)
               + QStringLiteral("AND(Tooleping IN (%1))AND(Kuupaev BETWEEN %2 AND %3)")
                     .arg(lepingud.join(u','), fb->DateToStr(GetKuupaev() - KattuvuseUlatus),
                          fb->DateToStr(GetKuupaev() + KattuvuseUlatus))
               + QStringLiteral("AND(VahLiik <> %1)AND(VahLiik <> %2)AND(Vahetus <> %3)")
                     .arg(vhlTegevustest)
                     .arg(vhlKordPaevas)
                     .arg(KattuvuseVabaVahetus)
               + aeg;
        break;
    }
    }
    // Without this a stored item would find its own row and could not be saved again.
    if (GetID() != 0)
        filter += QStringLiteral("AND(UID <> %1)").arg(GetID());
    const Ref<TExQueryBOList> list =
        makeRef<TExQueryBOList>(IBOGraafikuItm::iid(), QStringLiteral("VIEW_Graafik_Calc"), QStringLiteral("UID"));
    list->Load(filter, QString(), true);
    Ref<IBOBase> konflikt;
    // For these two kinds only an item dated the same day is a conflict. A night shift of the 4th
    // that runs until 06:00 on the 5th is found by the query but does not block such an item on
    // the 5th.
    if (k == vhlPuhkus || k == vhlHaigus) {
        for (int i = list->GetCount() - 1; i >= 0 && !konflikt; --i) {
            const Ref<IBOGraafikuItm> teine = supports<IBOGraafikuItm>(list->GetItem(i));
            if (teine && teine->GetKuupaev() == GetKuupaev())
                konflikt = list->GetItem(i);
        }
    } else if (list->GetCount() > 0) {
        konflikt = list->GetItem(0);
    }
    if (konflikt)
        ValidationError(QStringLiteral("Vahetus kattub töötajal juba olemas oleva vahetusega ") + konflikt->Description(),
                        bekMessage);
}

// --- item operations

void LisaHilinemine(IBOGraafikuItm* item, quint16 minutid)
{
    const Ref<ITegevusteList> tegevused = item->GetTegevused();
    Ref<IBOTegevuseKestus> hilinemine = tegevused->GetVaraseimTegevus();
    // A late arrival that is already the earliest activity is reused, so a second call changes its
    // minutes instead of adding another.
    if (TooliigiID(hilinemine) != tlkHilinemine) {
        hilinemine = tegevused->LooUusTegevuseObj();
        if (auto* owned = supports<IOwnedBO>(hilinemine.get()))
            owned->SetOwner(item);
        hilinemine->SetTooliik(latenessActivityKind());
        tegevused->LisaTegevus(hilinemine);
    }
    hilinemine->SetAlgIntervall(0);
    hilinemine->SetKestus(minutid);
    // From the back, so that a removal leaves the activities still to visit where they are.
    for (int i = tegevused->GetCount() - 1; i >= 0; --i) {
        const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
        if (t.get() == hilinemine.get() || !t->Overlap(hilinemine))
            continue;
        // With 30 minutes late, an activity from minute 0 to 60 becomes 30 to 60, its end
        // unchanged, while one from 10 to 25 lies wholly inside the absence and is removed. The
        // new length is taken from the old end, before the start is moved.
        if (t->GetLopIntervall() > minutid) {
            t->SetKestus(static_cast<quint16>(t->GetLopIntervall() - minutid));
            t->SetAlgIntervall(minutid);
            tegevused->TegevusMuutus(t);
        } else {
            tegevused->KustutaTegevus(t);
        }
    }
}

namespace {

// The owner, kind, start and length are set before the activity joins the list, so the list
// receives it complete. The length is narrowed to 16 bits without a check; the caller passes only
// gaps longer than 0.
Ref<IBOTegevuseKestus> lisaTegevus(IBOGraafikuItm* item, IBOTooLiik* liik, int alg, int kestus)
{
    const Ref<ITegevusteList> tegevused = item->GetTegevused();
    Ref<IBOTegevuseKestus> t = tegevused->LooUusTegevuseObj();
    if (auto* owned = supports<IOwnedBO>(t.get()))
        owned->SetOwner(item);
    t->SetTooliik(liik);
    t->SetAlgIntervall(alg);
    t->SetKestus(static_cast<quint16>(kestus));
    tegevused->LisaTegevus(t);
    return t;
}

// Moves the position to the end of an activity that starts exactly at it, while one does (and, with a
// limit, does not start after it); only reducing activities count when asked.
int uleAlgavate(ITegevusteList* tegevused, int pos, bool ainultVahendavad)
{
    for (bool liikus = true; liikus;) {
        liikus = false;
        for (int i = 0; i < tegevused->GetCount(); ++i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            // Passes repeat because the list need not be in time order: from 0, with 60 to 90
            // listed before 0 to 60, the first pass reaches 60 and the second 90. A length above 0
            // is required, as an empty activity at the position would keep the loop turning
            // without moving it.
            if (t->GetAlgIntervall() == pos && t->GetKestus() > 0 && (!ainultVahendavad || VahendabTootunde(t))) {
                pos = t->GetLopIntervall();
                liikus = true;
            }
        }
    }
    return pos;
}

int jargmineAlgus(ITegevusteList* tegevused, int alates, int kuni)
{
    int r = kuni;
    for (int i = 0; i < tegevused->GetCount(); ++i) {
        const int alg = tegevused->GetTegevus(i)->GetAlgIntervall();
        // Strictly later starts only: an activity that begins at the position itself has been
        // dealt with by uleAlgavate. The limit is returned when none starts before it, so a gap
        // does not run past the end of the range.
        if (alg > alates && alg < r)
            r = alg;
    }
    return r;
}

// Covers [alg, lopp) with downtime activities where nothing lies yet, one gap a pass. A pass that does not
// get past the previous one ends the fill: with a downtime kind that does not reduce work hours the kind-8
// fill would otherwise add the same activity without end.
void taidaTooluusiga(IBOGraafikuItm* uus, IBOTooLiik* tooluus, int alg, int lopp, bool ainultVahendavad)
{
    const Ref<ITegevusteList> tegevused = uus->GetTegevused();
    int eelmine = alg - 1;
    for (;;) {
        // Searches from the range's start again, passing over the downtime just added as well. For
        // 0 to 480 with an activity 120 to 150, the first pass adds 0 to 120, the second arrives
        // at 150 and adds 150 to 480, which reaches the end.
        const int v = uleAlgavate(tegevused, alg, ainultVahendavad);
        if (v <= eelmine)
            return;
        eelmine = v;
        const int r = jargmineAlgus(tegevused, v, lopp);
        if (r - v > 0)
            lisaTegevus(uus, tooluus, v, r - v);
        if (r >= lopp)
            return;
    }
}

}  // namespace

Ref<IBOGraafikuItm> ConvertToTooluus(IBOGraafikuItm* item)
{
    const Ref<IBOVahetus> vahetus = item ? item->GetVahetus() : Ref<IBOVahetus>();
    const TBOID liik = liigiID(vahetus);
    // Null tells the caller that the item has no downtime form: no shift, no kind, or a kind
    // numbered above vhlTegevustest.
    if (!vahetus || liik == 0 || liik > vhlTegevustest)
        return {};
    const Ref<IBOTooLiik> tooluus = supports<IBOTooLiik>(LoadBOByID(IBOTooLiik::iid(), tlkTooluus));
    const Ref<IBOVahetus> tooluusiVahetus(downtimeShift());
    const Ref<ITegevusteList> tegevused = item->GetTegevused();
    // The result is a new object of the same class with the same date and contract. It is not
    // saved here, and the source item is left as it was.
    Ref<IBOGraafikuItm> uus = supports<IBOGraafikuItm>(opfService().CreateNewBO(item->GetBOGUID()));
    uus->SetKuupaev(item->GetKuupaev());
    uus->SetTooleping(item->GetTooleping());
    switch (liik) {
    case vhlPuhkus:
    case vhlHaigus:
    case vhlTooluus:
    case 6:
        uus->SetVahetus(tooluusiVahetus);
        return uus;
    // A travel day with activities is not converted; an empty one becomes a plain downtime shift.
    case vhlLahetus:
        if (tegevused->GetCount() > 0)
            return {};
        uus->SetVahetus(tooluusiVahetus);
        return uus;
    case vhlToopaev:
    case vhlToovahetus: {
        uus->SetVahetus(vahetus);
        for (int i = 0; i < tegevused->GetCount(); ++i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            // Activities that reduce work hours are carried over, except the late arrival, whose
            // time becomes downtime. In a 480 minute shift with lateness 0 to 15 and a reducing
            // activity 240 to 270, the fill adds 0 to 240 and 270 to 480.
            if (!VahendabTootunde(t) || TooliigiID(t) == tlkHilinemine)
                continue;
            Ref<IBOTegevuseKestus> koopia = uus->GetTegevused()->LooUusTegevuseObj();
            koopia->Assign(t);
            if (auto* owned = supports<IOwnedBO>(koopia.get()))
                owned->SetOwner(uus);
            uus->GetTegevused()->LisaTegevus(koopia);
        }
        taidaTooluusiga(uus, tooluus, 0, vahetus->GetKestus(), false);
        return uus;
    }
    case vhlTegevustest: {
        if (tegevused->GetCount() == 0) {
            uus->SetVahetus(tooluusiVahetus);
            return uus;
        }
        uus->Assign(item);
        // Runs over the source's list while the copy's list grows, so the added downtime is not
        // visited.
        for (int i = 0; i < tegevused->GetCount(); ++i) {
            const Ref<IBOTegevuseKestus> w = tegevused->GetTegevus(i);
            // The working activities were copied too, so only reducing ones may count as cover, or
            // nothing would be filled. Work from 0 to 240 with a reducing activity 60 to 90 inside
            // gets downtime 0 to 60 and 90 to 240, given a downtime kind that reduces work hours.
            if (!VahendabTootunde(w))
                taidaTooluusiga(uus, tooluus, w->GetAlgIntervall(), w->GetLopIntervall(), true);
        }
        return uus;
    }
    default:
        return {};
    }
}
