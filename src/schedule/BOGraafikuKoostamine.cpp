/*
 * Composes a work schedule: a list of contracts and a row of day slots, which Save validates and
 * writes in one unit of work. A day takes its shift from itself or from a template day, and
 * validation, overlap checks and HetkePikkus all read it through GetVahetus, so both sources count
 * alike. Slots are found by their distance from m_alates, which init sets together with them. The
 * last part pairs contracts with regimes and loads a list of such pairs.
 */
#include "schedule/BOGraafikuKoostamine.h"

#include "domain/BOCalcParams.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/DateFormat.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"

#include <cmath>
#include <unordered_map>

namespace {

QString paevaTekst(TDateTime kuupaev)
{
    return formatDateTime(QStringLiteral("dd.mm.yyyy"), kuupaev);
}

bool kordPaevas(IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik && liik->GetID() == vhlKordPaevas;
}

}  // namespace

// --- TBOGraafikuKoostamisePaev

const BOClassInfo& TBOGraafikuKoostamisePaev::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOGraafikuKoostamisePaev"), &TVahetusTegevustega::staticClass(),
                                  PropertyTable(&TVahetusTegevustega::staticClass().properties, {}),
                                  boFactory<TBOGraafikuKoostamisePaev>()};
    return info;
}

// Picks the template's variant by this day's date: a public holiday uses TyypPaevPyhadel whatever
// the weekday, other dates use the weekday's variant. Worked out on each call, so it follows
// m_kuupaev. Null without a template day.
Ref<IVahetusToodega> TBOGraafikuKoostamisePaev::GetTyypPMall()
{
    if (!m_tyypPaev)
        return {};
    const int variant = workTimeCalendar().OnRiigipyha(m_kuupaev) ? TyypPaevPyhadel : NadalapaevaVariant(m_kuupaev);
    return m_tyypPaev->GetPaevaObj(variant);
}

Ref<IBOVahetus> TBOGraafikuKoostamisePaev::GetVahetus()
{
    if (const Ref<IBOVahetus> oma = TVahetusTegevustega::GetVahetus())
        return oma;
    const Ref<IVahetusToodega> mall = GetTyypPMall();
    return mall ? mall->GetVahetus() : Ref<IBOVahetus>();
}

void TBOGraafikuKoostamisePaev::SetVahetus(IBOVahetus* value)
{
    TVahetusTegevustega::SetVahetus(value);
    // An own shift replaces the template. Passing null leaves a template in place, and GetVahetus
    // goes on answering from it.
    if (value)
        m_tyypPaev.reset();
}

Ref<IBOTyypgraafikuPaev> TBOGraafikuKoostamisePaev::GetTyypPaev()
{
    return m_tyypPaev;
}

void TBOGraafikuKoostamisePaev::SetTyypPaev(IBOTyypgraafikuPaev* value)
{
    // Setting the same template again keeps the activities as they stand, without a new round of
    // copies from lisaKoopiad. An ID of 0 proves nothing, so objects with that ID are told apart
    // by address alone.
    if (value == m_tyypPaev.get() || (value && m_tyypPaev && value->GetID() != 0 && IsSameBO(value, m_tyypPaev)))
        return;
    m_tyypPaev = value;
    if (value) {
        // The own shift has to go, since GetVahetus prefers it and would hide the template's. The
        // template's shift is then looked up when asked for, while its activities are copied into
        // the day now.
        TVahetusTegevustega::SetVahetus(nullptr);
        if (const Ref<IVahetusToodega> mall = GetTyypPMall())
            lisaKoopiad(mall->GetTegevused());
    }
    AfterSetPropertyFromList();
}

// Gives the day its own copies, so its list shares no activity objects with the source. They are
// added to what the list already holds; allikas must not be null.
void TBOGraafikuKoostamisePaev::lisaKoopiad(ITegevusteList* allikas)
{
    const Ref<ITegevusteList> tood = GetTegevused();
    for (int i = allikas->GetCount() - 1; i >= 0; --i) {
        const Ref<TBOTyypGPaevaToo> uus = newBO<TBOTyypGPaevaToo>();
        uus->Clone(allikas->GetItem(i).get());
        uus->SetOwner(this);
        tood->LisaTegevus(uus.get());
    }
}

Ref<ITegevusteList> TBOGraafikuKoostamisePaev::GetTegevused()
{
    if (!tegevusedIfMade())
        setTegevused(makeRef<TBaseTegevusteList>(IBOTyypGPaevaToo::iid(), this).get());
    return tegevusedIfMade();
}

TDateTime TBOGraafikuKoostamisePaev::GetKuupaev()
{
    return m_kuupaev;
}

void TBOGraafikuKoostamisePaev::SetKuupaev(TDateTime value)
{
    SetDateProp(m_kuupaev, value);
}

void TBOGraafikuKoostamisePaev::Clone(IBOBase* source)
{
    if (auto* paev = supports<IBOGraafikuKoostamisePaev>(source)) {
        SetEmpty();
        // The date goes in before the template, because SetTyypPaev copies the activities of the
        // variant that this date selects.
        SetKuupaev(paev->GetKuupaev());
        if (const Ref<IBOTyypgraafikuPaev> tyyp = paev->GetTyypPaev()) {
            SetTyypPaev(tyyp);
        } else {
            TVahetusTegevustega::SetVahetus(paev->GetVahetus());
            lisaKoopiad(paev->GetTegevused());
        }
    } else if (auto* tyyp = supports<IBOTyypgraafikuPaev>(source)) {
        SetEmpty();
        SetTyypPaev(tyyp);
    } else if (auto* vt = supports<IVahetusToodega>(source)) {
        SetEmpty();
        TVahetusTegevustega::SetVahetus(vt->GetVahetus());
        const Ref<ITegevusteList> allikas = vt->GetTegevused();
        const Ref<ITegevusteList> tood = GetTegevused();
        for (int i = allikas->GetCount() - 1; i >= 0; --i)
            tood->LisaTegevus(allikas->GetTegevus(i));
    } else {
        TBOBase::Clone(source);
    }
}

void TBOGraafikuKoostamisePaev::DoSetEmpty()
{
    TVahetusTegevustega::DoSetEmpty();
    m_tyypPaev.reset();
    m_kuupaev = EmptyDate;
}

// --- TBOGraafikuKoostamine

const BOClassInfo& TBOGraafikuKoostamine::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOGraafikuKoostamine"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::word("Aasta", &TBOGraafikuKoostamine::GetAasta),
            prop::word("Kuu", &TBOGraafikuKoostamine::GetKuu),
            prop::date("Alates", &TBOGraafikuKoostamine::GetAlates),
        }),
        // Made by the data manager: an empty request without dates; Create gives one with dates.
        boFactory<TBOGraafikuKoostamine>()};
    return info;
}

Ref<TBOGraafikuKoostamine> TBOGraafikuKoostamine::Create(quint16 aasta, quint16 kuu)
{
    const Ref<TBOGraafikuKoostamine> k = newBO<TBOGraafikuKoostamine>();
    k->initKuu(aasta, kuu);
    return k;
}

// Both ends count: 30 January to 2 February is a difference of 3, plus 1, so 4 slots. When the
// period crosses a month boundary, m_aasta and m_kuu name the month of its first day.
Ref<TBOGraafikuKoostamine> TBOGraafikuKoostamine::Create(TDateTime alates, TDateTime kuni)
{
    checkDate(alates);
    checkDate(kuni);
    if (alates > kuni)
        throw EBOError(QStringLiteral("Alguskuupäev peab olema varasem kui lõppkuupäev!"));
    // The day count is 16-bit where the mapper reads it: a longer request would be written in part.
    const double paevi = std::trunc(kuni - alates) + 1;
    if (paevi > MaxPaevi)
        throw EBOError(QStringLiteral("Koostatav periood on liiga pikk (%1 päeva, lubatud kuni %2)!")
                           .arg(static_cast<qint64>(paevi))
                           .arg(MaxPaevi));
    const Ref<TBOGraafikuKoostamine> k = newBO<TBOGraafikuKoostamine>();
    k->init(alates, static_cast<int>(paevi));
    return k;
}

void TBOGraafikuKoostamine::init(TDateTime alates, int paevi)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(alates, aasta, kuu, paev);
    m_aasta = static_cast<quint16>(aasta);
    m_kuu = static_cast<quint16>(kuu);
    m_alates = dateOf(alates);
    m_paevad.assign(static_cast<size_t>(std::max(paevi, 0)), Ref<IBOGraafikuKoostamisePaev>());
}

Ref<IBOList> TBOGraafikuKoostamine::GetToolised()
{
    if (!m_toolised)
        m_toolised = Ref<IBOList>(static_cast<IEditableBOList*>(makeRef<TBaseBOList>(IBOTooleping::iid(), true).get()));
    return m_toolised;
}

// Turns a date into a slot number counted from 0, or -1 outside the request. A time of day is
// dropped: 2.75 days after m_alates is slot 2.
int TBOGraafikuKoostamine::indexOf(TDateTime kuupaev) const
{
    const double i = std::trunc(kuupaev - m_alates);
    // Written so that NaN is outside too.
    return i >= 0 && i < double(m_paevad.size()) ? static_cast<int>(i) : -1;
}

// Reading outside the request gives null, the same answer as an empty slot, while the setters
// throw. HetkePikkus relies on this when its forward search begins before m_alates.
Ref<IBOGraafikuKoostamisePaev> TBOGraafikuKoostamine::GetKuupaev(TDateTime kuupaev)
{
    const int i = indexOf(kuupaev);
    return i < 0 ? Ref<IBOGraafikuKoostamisePaev>() : m_paevad[size_t(i)];
}

Ref<IBOGraafikuKoostamisePaev> TBOGraafikuKoostamine::GetPaev(int n)
{
    return n >= 1 && n <= int(m_paevad.size()) ? m_paevad[size_t(n - 1)] : Ref<IBOGraafikuKoostamisePaev>();
}

// n counts from 1 and serves both as the slot and as the day of the month; the two agree in a
// request that starts on the 1st, where n = 5 fills slot 4 and dates the day the 5th. Null empties
// the slot.
void TBOGraafikuKoostamine::SetPaev(int n, IBOGraafikuKoostamisePaev* paev)
{
    if (n < 1 || n > int(m_paevad.size()))
        throw EBOError::CreateBOErr(this, QStringLiteral("Päev %1 ei ole koostatavas graafikus!").arg(n));
    if (paev)
        paev->SetKuupaev(encodeDate(m_aasta, m_kuu, n));
    m_paevad[size_t(n - 1)] = paev;
}

// Finds the slot by date, so it also works in a period that crosses months. The day's own date is
// left as it is, and a template's variant depends on it, so it has to be set already.
void TBOGraafikuKoostamine::SetKuupaev(TDateTime kuupaev, IBOGraafikuKoostamisePaev* paev)
{
    const int i = indexOf(kuupaev);
    if (i < 0)
        throw EBOError::CreateBOErr(this, QStringLiteral("Kuupäev %1 ei ole koostatavas graafikus!").arg(paevaTekst(kuupaev)));
    m_paevad[size_t(i)] = paev;
}

void TBOGraafikuKoostamine::LisaTooline(IBOTooleping* leping)
{
    const Ref<IBOList> toolised = GetToolised();
    for (int i = 0; i < toolised->GetCount(); ++i)
        if (IsSameBO(toolised->GetItem(i).get(), leping))
            throw EBOError::CreateBOErr(this, QStringLiteral("Tööline \"%1\" on juba nimekirjas!").arg(leping->Description()));
    dynamic_cast<IEditableBOList&>(*toolised).Add(leping);
}

void TBOGraafikuKoostamine::SignalItemSaved(IBOTooleping*, IBOGraafikuKoostamisePaev*, int protsent, bool& cancel)
{
    // Reset first, so that saving goes on when no listener is attached; a listener can set it to
    // true to ask for a stop.
    cancel = false;
    if (m_onProgress)
        m_onProgress(QString(), protsent, cancel);
}

void TBOGraafikuKoostamine::vahetuseAeg(IBOGraafikuKoostamisePaev* paev, TDateTime kuupaev, TDateTime& algus, TDateTime& lopp)
{
    // The day must have a shift; callers check this first. The end is counted from the start, so a
    // night shift ends on the next date: start minute 1320 with a length of 480 runs from 22:00 to
    // 06:00.
    const Ref<IBOVahetus> vahetus = paev->GetVahetus();
    algus = kuupaev + MinsToTTime(vahetus->GetAlgMinut());
    lopp = algus + MinsToTTime(vahetus->GetKestus());
}

// Finds the stretch around a moment: the shift it falls in, with paev set, or the gap between
// shifts, with paev null. With shifts 08:00 to 16:00 on the 5th and 6th, 20:00 on the 5th gives a
// gap from 16:00 to 08:00 the next day. A side with no shift beyond it stays EmptyDate.
void TBOGraafikuKoostamine::HetkePikkus(TDateTime hetk, TDateTime& algus, TDateTime& lopp, Ref<IBOGraafikuKoostamisePaev>& paev)
{
    checkDate(hetk);
    algus = EmptyDate;
    lopp = EmptyDate;
    paev.reset();
    bool leitud = false;
    // Days after the request hold no shift: the search starts at its last day at the latest.
    for (TDateTime d = std::min(dateOf(hetk), GetKuni()); d >= m_alates && !leitud; d -= 1) {
        const Ref<IBOGraafikuKoostamisePaev> p = GetKuupaev(d);
        if (!p || !p->GetVahetus())
            continue;
        TDateTime s, e;
        vahetuseAeg(p, d, s, e);
        // Both ends belong to the shift: 16:00 sharp is still inside one that ends at 16:00.
        if (s <= hetk && hetk <= e) {
            algus = s;
            lopp = e;
            paev = p;
            leitud = true;
        } else if (hetk < s) {
            // Bounds the gap for now, but the search goes on, since the previous day's shift may
            // run past midnight. At 03:00 on the 6th, a 22:00 start that day gives way to the
            // 5th's 22:00 to 06:00, which overwrites lopp.
            lopp = s;
        } else {
            algus = e;
            leitud = true;
        }
    }
    if (!isEmptyDate(lopp))
        return;
    // The moment's own day was covered by the loop above, so this one begins a day later.
    for (TDateTime d = dateOf(hetk) + 1; d <= GetKuni(); d += 1) {
        const Ref<IBOGraafikuKoostamisePaev> p = GetKuupaev(d);
        if (p && p->GetVahetus()) {
            lopp = d + MinsToTTime(p->GetVahetus()->GetAlgMinut());
            return;
        }
    }
}

void TBOGraafikuKoostamine::DoValidate()
{
    if (m_aasta == 0)
        ValidationError(QStringLiteral("Aasta"), bekRequired);
    if (m_kuu == 0)
        ValidationError(QStringLiteral("Kuu"), bekRequired);
    if (!m_toolised || m_toolised->GetCount() == 0)
        ValidationError(QStringLiteral("Töölised"), bekRequired);
    if (std::none_of(m_paevad.begin(), m_paevad.end(), [](const Ref<IBOGraafikuKoostamisePaev>& p) { return p && p->GetVahetus(); }))
        ValidationError(QStringLiteral("Tööpäevad"), bekRequired);
    // Months are locked from the past on: the first day with a shift decides.
    for (size_t i = 0; i < m_paevad.size(); ++i)
        if (m_paevad[i] && m_paevad[i]->GetVahetus()) {
            KontrolliKuuLukk(m_alates + double(i));
            break;
        }
    validateOmaKattuvus();
    validateToolisteKattuvus();
}

// The request's own days must not overlap each other: each one would become a row of every worker.
void TBOGraafikuKoostamine::forEachVahetusegaPaev(
    const std::function<void(TDateTime kuupaev, IBOVahetus* vahetus, TDateTime algus, TDateTime lopp)>& tee)
{
    // Feeds both overlap checks, so they agree on what takes up time. Passed over are days without
    // a shift and vhlKordPaevas shifts, which the query for stored items leaves out as well.
    for (size_t i = 0; i < m_paevad.size(); ++i) {
        const Ref<IBOGraafikuKoostamisePaev>& p = m_paevad[i];
        const Ref<IBOVahetus> vahetus = p ? p->GetVahetus() : Ref<IBOVahetus>();
        if (!vahetus || kordPaevas(vahetus))
            continue;
        const TDateTime d = m_alates + double(i);
        TDateTime s, e;
        vahetuseAeg(p, d, s, e);
        // tee gets a bare pointer, held by the local Ref only while the call lasts;
        // validateOmaKattuvus therefore keeps the shift it remembers in a Ref of its own.
        tee(d, vahetus.get(), s, e);
    }
}

void TBOGraafikuKoostamine::validateOmaKattuvus()
{
    bool eelmineOn = false;
    TDateTime eelmineLopp = 0, eelmineKuupaev = 0;
    Ref<IBOVahetus> eelmine;
    forEachVahetusegaPaev([&](TDateTime d, IBOVahetus* vahetus, TDateTime s, TDateTime e) {
        // Strictly less: a shift may begin at the very moment the earlier one ends.
        if (eelmineOn && s < eelmineLopp)
            ValidationError(QStringLiteral("Kuupäeva %1 vahetus \"%2\" kattub kuupäeva %3 vahetusega \"%4\"!")
                                .arg(paevaTekst(d), vahetus->Description(), paevaTekst(eelmineKuupaev), eelmine->Description()),
                            bekMessage);
        // Keeps the latest end met so far, not simply the previous day's. If day 1 runs to 10:00
        // on day 3 and day 2 ends at 16:00 on day 2, a start at 08:00 on day 3 is still caught.
        if (!eelmineOn || e > eelmineLopp) {
            eelmineLopp = e;
            eelmineKuupaev = d;
            eelmine = vahetus;
        }
        eelmineOn = true;
    });
}

// The workers' stored items around the period, read for all of them at once, against each day of the request.
void TBOGraafikuKoostamine::validateToolisteKattuvus()
{
    if (!m_toolised)
        return;
    // Collected by worker, not by contract, so a shift stored under another contract of the same
    // worker counts too.
    std::vector<TBOID> toolised;
    for (int i = 0; i < m_toolised->GetCount(); ++i)
        if (const Ref<IBOTooleping> leping = m_toolised->itemAs<IBOTooleping>(i))
            if (const Ref<IBOTooline> tooline = leping->GetTooline())
                toolised.push_back(tooline->GetID());
    if (toolised.empty())
        return;
    IOPFFilterBuilder* fb = GetFilterBuilder();
    // The window is wider than the request, as a shift can reach past its own date. For 10 to 12
    // March it reads the 8th to the 13th: earlier shifts may run into the 10th, and the shift of
    // the 12th may run into the 13th.
    const QString aeg = QStringLiteral("AND(VahLiik <> %1)AND(VahLiik <> %2)AND(Kuupaev BETWEEN %3 AND %4)")
                            .arg(vhlTegevustest)
                            .arg(vhlKordPaevas)
                            .arg(fb->DateToStr(m_alates - 2), fb->DateToStr(GetKuni() + 1));
    // The item view has one row per item: no DISTINCT needed. The workers are a set of IDs, not a list the
    // engine tests member by member on every row.
    const Ref<TBaseBOList> olemas = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), true);
    {
        const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
        const Ref<TExQueryBOList> osa =
            makeRef<TExQueryBOList>(IBOGraafikuItm::iid(), QStringLiteral("VIEW_GrItm_Calc"), QStringLiteral("UID"));
        osa->Load(QStringLiteral("(Tooline IN ") + opfService().IDSet(IBOTooline::iid(), toolised) + u')' + aeg, QString(), false);
        for (int k = 0; k < osa->GetCount(); ++k)
            olemas->Add(osa->GetItem(k).get());
        if (olemas->GetCount() == 0)
            return;
        opfService().PrefetchList(olemas.get());
    }
    // Grouped once, so each worker's days are compared with that worker's items alone. Items
    // without a contract or a worker drop out here.
    std::unordered_map<TBOID, std::vector<Ref<IBOGraafikuItm>>> tooliseItemid;
    for (int k = 0; k < olemas->GetCount(); ++k) {
        const Ref<IBOGraafikuItm> item = olemas->itemAs<IBOGraafikuItm>(k);
        const Ref<IBOTooleping> leping = item ? item->GetTooleping() : Ref<IBOTooleping>();
        if (const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>())
            tooliseItemid[tooline->GetID()].push_back(item);
    }
    for (int i = m_toolised->GetCount() - 1; i >= 0; --i) {
        const Ref<IBOTooleping> leping = m_toolised->itemAs<IBOTooleping>(i);
        const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
        const auto leitud = tooline ? tooliseItemid.find(tooline->GetID()) : tooliseItemid.end();
        if (leitud == tooliseItemid.end())
            continue;
        forEachVahetusegaPaev([&](TDateTime d, IBOVahetus* vahetus, TDateTime s, TDateTime e) {
            for (const Ref<IBOGraafikuItm>& item : leitud->second)
                if (item->GetVahetuseAlgus() < e && s < item->GetGrItmLoppHetk())
                    ValidationError(QStringLiteral("Töölisel \"%1\" on juba kuupäeval %2 lisatava vahetusega \"%3\" kattuv vahetus!")
                                        .arg(leping->Description(), paevaTekst(d), vahetus->Description()),
                                    bekMessage);
        });
    }
}

void TBOGraafikuKoostamine::Save()
{
    if (state() != boNew && state() != boChanged)
        return;
    // A composition that met another one for the same workers runs again from the start: the other has
    // committed by then, and its items are checked like any stored item.
    constexpr int Katseid = 5;
    for (int katse = 1;; ++katse) {
        try {
            const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
            // Runs in the same unit of work as the write, and again on each attempt, so the
            // overlap check reads the stored items afresh.
            Validate();
            opfService().SaveBO(this);
            work->commit();
            break;
        } catch (const EGraafikuKoostamineKatkestatud&) {
            // The work has rolled back as it went.
            break;
        } catch (const EGraafikuSamaaegne& e) {
            // Clashes on attempts 1 to 4 lead to a silent retry; one on the fifth reaches the
            // caller as EBOMngrError with the same message.
            if (katse == Katseid)
                throw EBOMngrError(e.message());
        }
    }
    // Reached after a commit and after a cancelled run alike; a cancelled run gives the caller no
    // exception.
    if (m_toolised)
        for (int i = 0; i < m_toolised->GetCount(); ++i)
            if (const Ref<IBOTooleping> leping = m_toolised->itemAs<IBOTooleping>(i))
                if (const Ref<IBOTooline> tooline = leping->GetTooline())
                    tooline->Refresh();
}

void TBOGraafikuKoostamine::DoSetEmpty()
{
    // With no slots left, indexOf answers -1 for any date until init runs again. The progress
    // listener is not touched.
    m_toolised.reset();
    m_paevad.clear();
    m_aasta = 0;
    m_kuu = 0;
    m_alates = 0;
}

// --- TBOTyypgraafikugaLeping

const BOClassInfo& TBOTyypgraafikugaLeping::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTyypgraafikugaLeping"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Tooleping", &TBOTyypgraafikugaLeping::GetTooleping, &TBOTyypgraafikugaLeping::SetTooleping),
            prop::reference("TyypGraafik", &TBOTyypgraafikugaLeping::GetTyypGraafik, &TBOTyypgraafikugaLeping::SetTyypGraafik),
            prop::date("GrKuupaev", &TBOTyypgraafikugaLeping::GetGrKuupaev, &TBOTyypgraafikugaLeping::SetGrKuupaev),
            prop::integer("GrPaevaNr", &TBOTyypgraafikugaLeping::GetGrPaevaNr, &TBOTyypgraafikugaLeping::SetGrPaevaNr),
        }),
        boFactory<TBOTyypgraafikugaLeping>()};
    return info;
}

TDateTime TBOTyypgraafikugaLeping::GetGrKuupaev()
{
    BeforeGetProperty();
    return m_grKuupaev;
}

void TBOTyypgraafikugaLeping::SetGrKuupaev(TDateTime value)
{
    alatiMuutus(m_grKuupaev, value);
}

qint32 TBOTyypgraafikugaLeping::GetGrPaevaNr()
{
    BeforeGetProperty();
    return m_grPaevaNr;
}

void TBOTyypgraafikugaLeping::SetGrPaevaNr(qint32 value)
{
    alatiMuutus(m_grPaevaNr, value);
}

void TBOTyypgraafikugaLeping::Save()
{
    // Not stored on its own: the object only carries a contract with its regime, date and day
    // number, so saving it is an error.
    throw EBOError(QStringLiteral("Ei saa salvestada objekti TBOTyypgraafikugaLeping!"));
}

void TBOTyypgraafikugaLeping::DoSetEmpty()
{
    m_tooleping.reset();
    m_tyypGraafik.reset();
    m_grKuupaev = EmptyDate;
    m_grPaevaNr = 0;
}

TTyypgraafikugaLepingud::TTyypgraafikugaLepingud(IBOTyypgraafik* reziim, TDateTime kuupaev)
    : TBaseBOList(IBOTyypgraafikugaLeping::iid(), false), m_reziim(reziim), m_kuupaev(kuupaev)
{
    // The list is loaded as part of construction. The regime and the date are set in the
    // initialiser list, before this call, so loading can use them.
    Load(QString(), QString());
}
