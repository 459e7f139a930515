/*
 * Keeps work regimes: a cycle of numbered days, each with one shift or with eight variants by day
 * type, and the activities under every variant. KoostaGraafik lays the cycle over a range of
 * dates, skipping the dates on which the regime does not work. Reading goes downwards on demand: a
 * regime makes its day list, a day its variants, a variant its activities, which the day list
 * fetches for all stored days at once. Changes go upwards: a new shift or a changed activity list
 * marks the day, and the day marks its regime. List positions and day numbers must agree, so each
 * change to the list ends in renumbering.
 */
#include "schedule/BOTyypGr.h"

#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "domain/SysNames.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuKoostamine.h"

#include <cstring>

namespace {

// The position of a letter is the number of its variant: 'E' is 0, 'N' is 3 and 'H' is 7. Stored
// activities carry these letters, so reordering them would attach existing rows to the wrong
// variants.
const char kVariandiKoodid[] = "ETKNRLPH";

// A cycle without days can neither be checked nor laid over dates.
void kontrolliPaevi(int arv)
{
    if (arv == 0)
        throw EBOError(QStringLiteral("Tüüpgraafikus peab olema vähemalt üks päev!"));
}

}  // namespace

char VariandiKood(int variant)
{
    return variant >= 0 && variant < TyypPaevaVariante ? kVariandiKoodid[variant] : '\0';
}

// Monday gives (2 + 5) % 7 = 0 and Sunday (1 + 5) % 7 = 6. The result never reaches 7, the holiday
// variant, so holidays have to be asked about separately.
int NadalapaevaVariant(TDateTime kuupaev)
{
    // dayOfWeek: Sunday 1 ... Saturday 7.
    return (dayOfWeek(kuupaev) + 5) % 7;
}

// --- TBOTyypgraafik

const BOClassInfo& TBOTyypgraafik::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTyypgraafik"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::boolean("SoltubPaevatyybist", &TBOTyypgraafik::GetSoltubPaevatyybist, &TBOTyypgraafik::SetSoltubPaevatyybist),
            prop::boolean("Monday", &TBOTyypgraafik::GetMonday, &TBOTyypgraafik::SetMonday),
            prop::boolean("Tuesday", &TBOTyypgraafik::GetTuesday, &TBOTyypgraafik::SetTuesday),
            prop::boolean("Wednesday", &TBOTyypgraafik::GetWednesday, &TBOTyypgraafik::SetWednesday),
            prop::boolean("Thursday", &TBOTyypgraafik::GetThursday, &TBOTyypgraafik::SetThursday),
            prop::boolean("Friday", &TBOTyypgraafik::GetFriday, &TBOTyypgraafik::SetFriday),
            prop::boolean("Saturday", &TBOTyypgraafik::GetSaturday, &TBOTyypgraafik::SetSaturday),
            prop::boolean("Sunday", &TBOTyypgraafik::GetSunday, &TBOTyypgraafik::SetSunday),
            prop::boolean("Pyhadel", &TBOTyypgraafik::GetPyhadel, &TBOTyypgraafik::SetPyhadel),
            prop::boolean("SkipPyhaVahetus", &TBOTyypgraafik::GetSkipPyhaVahetus, &TBOTyypgraafik::SetSkipPyhaVahetus),
        }),
        boFactory<TBOTyypgraafik>()};
    return info;
}

Ref<ITyypgraafikuPaevad> TBOTyypgraafik::GetTyypPaevad()
{
    // The list is made once and its constructor reads the days. BeforeGetProperty runs first
    // because the constructor looks at the regime's ID.
    if (!m_tyypPaevad) {
        BeforeGetProperty();
        m_tyypPaevad = makeRef<TTyypgraafikuPaevad>(this);
    }
    return Ref<ITyypgraafikuPaevad>(m_tyypPaevad.get());
}

bool TBOTyypgraafik::OnToopaev(int variant)
{
    BeforeGetProperty();
    return variant >= 0 && variant < TyypPaevaVariante && m_paevad[variant];
}

// The answer has three values. 0 means that the date is left out and the cycle waits, 1 that the
// date gets the next day of the cycle, and 2 that a public holiday gets nothing but still uses up
// a day of the cycle.
int TBOTyypgraafik::OnToopaevKuupaeval(TDateTime kuupaev)
{
    if (!OnToopaev(NadalapaevaVariant(kuupaev)))
        return 0;
    if (!GetPyhadel() && workTimeCalendar().OnRiigipyha(kuupaev))
        return GetSkipPyhaVahetus() ? 2 : 0;
    return 1;
}

Ref<IBOGraafikuKoostamine> TBOTyypgraafik::KoostaGraafik(int alku, TDateTime alates, TDateTime kuni)
{
    const Ref<ITyypgraafikuPaevad> paevad = GetTyypPaevad();
    const int arv = paevad->GetCount();
    kontrolliPaevi(arv);
    // Day numbers start at 1, so a start equal to the count is still valid and means the last day.
    if (alku > arv)
        throw EBOError::CreateBOErr(this, QStringLiteral("Esimese päeva index suurem kui päevade arv! (%1:%2)").arg(alku).arg(arv));
    // A start below 1 is taken as the first day.
    int p = std::max(alku, 1) - 1;
    const Ref<TBOGraafikuKoostamine> koostamine = TBOGraafikuKoostamine::Create(alates, kuni);
    // Both end dates are included, and their times of day are cut off so that a late start time
    // cannot lose the last date.
    for (TDateTime d = dateOf(alates); d <= dateOf(kuni); d += 1) {
        const int r = OnToopaevKuupaeval(d);
        if (r == 0)
            continue;
        if (r == 1) {
            const Ref<TBOGraafikuKoostamisePaev> paev = newBO<TBOGraafikuKoostamisePaev>();
            paev->SetKuupaev(d);
            paev->SetTyypPaev(paevad->GetPaev(p));
            koostamine->SetKuupaev(d, paev.get());
        }
        // The cycle moves on for results 1 and 2 only. Take days A, B, C starting on a Monday,
        // with a holiday on Tuesday: Monday gets A and Tuesday nothing, then Wednesday gets C if
        // the holiday's shift is skipped, or B if the cycle waited. After the last day the
        // remainder brings the index back to 0.
        p = (p + 1) % arv;
    }
    return Ref<IBOGraafikuKoostamine>(koostamine.get());
}

bool TBOTyypgraafik::IsValid(IBOErrorList* errors)
{
    if (GetName().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekRequired, 1));
    else if (CheckForDublicate(GetFilterBuilder()->EqualNames(QStringLiteral("[Name]"), GetName())))
        errors->Add(CreateErrInf(QStringLiteral("Graafik nimega \"%1\" on juba olemas!").arg(GetName()), bekMessage, 2));
    // Only the seven weekdays count here; a regime with nothing but the holiday flag set has no
    // working days by this rule.
    if (!(m_paevad[0] || m_paevad[1] || m_paevad[2] || m_paevad[3] || m_paevad[4] || m_paevad[5] || m_paevad[6]))
        errors->Add(CreateErrInf(QStringLiteral("tööpäevad"), bekRequired, 3));
    // A stored regime's days may not have been read yet: they are read to be counted.
    if (GetTyypPaevad()->GetCount() == 0)
        errors->Add(CreateErrInf(QStringLiteral("TyypPaevad"), bekRequired, 4));
    return errors->GetCount() == 0;
}

void TBOTyypgraafik::DoValidate()
{
    ValidateWithErrorList();
    // The list check throws at the first broken rule instead of collecting errors, so it runs
    // after the rules that are gathered into one list.
    GetTyypPaevad()->ValidatePaevadeList();
}

void TBOTyypgraafik::Clone(IBOBase* source)
{
    auto* allikas = supports<IBOTyypgraafik>(source);
    // A source of another type has no days or flags to copy, so the register's own cloning handles
    // it.
    if (!allikas) {
        TBORegister::Clone(source);
        return;
    }
    // The loop covers all eight flags, so the holiday flag comes along with the weekdays. The name
    // is not copied, as a regime's name has to be unique.
    for (int i = 0; i < TyypPaevaVariante; ++i)
        SetProp(m_paevad[i], allikas->OnToopaev(i));
    SetSoltubPaevatyybist(allikas->GetSoltubPaevatyybist());
    SetSkipPyhaVahetus(allikas->GetSkipPyhaVahetus());
    const Ref<ITyypgraafikuPaevad> allikaPaevad = allikas->GetTyypPaevad();
    const Ref<ITyypgraafikuPaevad> paevad = GetTyypPaevad();
    for (int i = 0; i < allikaPaevad->GetCount(); ++i) {
        const Ref<TBOTyypgraafikuPaev> paev = newBO<TBOTyypgraafikuPaev>();
        paev->SetGraafik(this);
        paev->Clone(allikaPaevad->GetItem(i).get());
        // Cloning empties the new day and gives it the source's regime, so it must be pointed at
        // this one again. Without this the added day would mark and save against the wrong regime.
        paev->SetGraafik(this);
        paevad->LisaPaev(paev.get());
    }
}

void TBOTyypgraafik::DoRefresh()
{
    if (m_tyypPaevad)
        for (int i = 0; i < m_tyypPaevad->GetCount(); ++i)
            if (m_tyypPaevad->GetItem(i)->GetID() != 0)
                m_tyypPaevad->GetItem(i)->Refresh();
    // Dropping the list makes the next GetTyypPaevad read the days anew, so added and removed rows
    // are noticed too.
    m_tyypPaevad.reset();
}

void TBOTyypgraafik::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    std::fill(std::begin(m_paevad), std::end(m_paevad), false);
    m_soltub = false;
    m_skip = true;
    m_tyypPaevad.reset();
}

// --- TTyypgraafikuPaevad

TTyypgraafikuPaevad::TTyypgraafikuPaevad(TBOTyypgraafik* graafik) : TBaseChildList(IBOTyypgraafikuPaev::iid(), graafik)
{
    if (!graafik)
        throw EBOError(QStringLiteral("Tüüpgraafik peab olema määratud!"));
    // Every day is read: a lazy list would read them one by one.
    SetLazyLoad(false);
    // A regime not stored yet has no rows. The order by number is what makes position i hold day i
    // + 1, on which the rest of the class relies.
    if (graafik->id() != 0)
        Load(GetFilterBuilder()->SameBO(QStringLiteral("[Graafik]"), graafik), QStringLiteral("[PaevaNr]"));
}

bool TTyypgraafikuPaevad::votaVariandiTood(TBOID paev, int variant, std::vector<Ref<IBOBase>>& tood)
{
    if (variant < 0 || variant >= TyypPaevaVariante)
        return false;
    if (!m_toodLoetud)
        loeTood();
    const auto it = m_tood.find(paev);
    // False tells the caller to run its own query. That happens for a day that was not stored when
    // the batch was read, and when the variant's activities were handed out before: after a
    // refresh a variant must see the current rows and not the old batch.
    if (it == m_tood.end() || it->second.antud[variant])
        return false;
    it->second.antud[variant] = true;
    // The activities are moved out, as they can be handed over only once. An empty vector with a
    // true result means that the variant is known to have none.
    tood = std::move(it->second.variandid[variant]);
    return true;
}

// Every variant of every day is read when the regime is composed, saved or shown: one statement a batch of
// days rather than one a day and variant.
void TTyypgraafikuPaevad::loeTood()
{
    m_toodLoetud = true;
    std::vector<TBOID> ids;
    for (int i = 0; i < GetCount(); ++i)
        if (const TBOID id = GetItem(i)->GetID(); id != 0) {
            ids.push_back(id);
            // The bare lookup creates an entry for the day. Without it a day that has no
            // activities would look unread, and each of its variants would run a query of its own.
            m_tood[id];
        }
    if (ids.empty())
        return;
    {
        const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
        const Ref<TBaseBOList> tood = makeRef<TBaseBOList>(IBOTyypGPaevaToo::iid(), false);
        tood->Load(QStringLiteral("(GrPaev IN ") + opfService().IDSet(IBOTyypgraafikuPaev::iid(), ids) + u')', QStringLiteral("AlgMin"));
        for (int i = 0; i < tood->GetCount(); ++i) {
            const Ref<IBOBase> bo = tood->GetItem(i);
            auto* too = supports<TBOTyypGPaevaToo>(bo.get());
            const Ref<IBOTyypgraafikuPaev> paev = too ? too->GetGraafikuPaev() : Ref<IBOTyypgraafikuPaev>();
            const QString kood = too ? too->GetVahPaev() : QString();
            // strchr also matches the terminating zero, which a character outside Latin-1 turns
            // into; the test of *koht below rejects that case. For a real letter the distance from
            // the start of the table is the variant's number.
            const char* koht = kood.size() == 1 ? std::strchr(kVariandiKoodid, kood.at(0).toLatin1()) : nullptr;
            const auto it = paev && koht && *koht ? m_tood.find(paev->GetID()) : m_tood.end();
            // The rows arrive ordered by AlgMin, and appending keeps that order within each
            // variant.
            if (it != m_tood.end())
                it->second.variandid[koht - kVariandiKoodid].push_back(bo);
        }
    }
}

TBOTyypgraafik* TTyypgraafikuPaevad::graafik() const
{
    return static_cast<TBOTyypgraafik*>(owner());
}

Ref<IBOList> TTyypgraafikuPaevad::GetKustutatudPaevad()
{
    return GetDeletedItems();
}

int TTyypgraafikuPaevad::identityIndex(IBOBase* bo)
{
    // The comparison is by object and not by ID, because several new days in one list all have the
    // ID 0.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetItem(i).get() == bo)
            return i;
    return -1;
}

void TTyypgraafikuPaevad::renumber()
{
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IBOTyypgraafikuPaev> paev = GetPaev(i);
        // Only numbers that differ are set, so days that kept their place are not marked as
        // changed.
        if (paev->GetPaevaNr() != i + 1)
            paev->SetPaevaNr(static_cast<quint16>(i + 1));
    }
    // The regime is marked even when no number had to move, as when the last day is taken away.
    markOwnerChanged();
}

void TTyypgraafikuPaevad::LisaPaev(IBOTyypgraafikuPaev* paev)
{
    changingOwner();
    if (!paev)
        throw EBOError(QStringLiteral("BO peab olema määratud!"));
    if (identityIndex(paev) >= 0)
        throw EBOError::CreateBOErr(paev, QStringLiteral("See päev on juba nimekirjas!"));
    // The day's own number says where it goes. Number 2 in a list of three puts it at index 1, and
    // the two days behind it become 3 and 4. Number 0 or one past the end appends it.
    const int koht = int(paev->GetPaevaNr()) - 1;
    if (koht >= 0 && koht < GetCount())
        Insert(koht, paev);
    else
        Add(paev);
    renumber();
}

void TTyypgraafikuPaevad::KustutaPaev(IBOTyypgraafikuPaev* paev)
{
    changingOwner();
    const int i = paev ? identityIndex(paev) : -1;
    if (i < 0)
        throw EBOError::CreateBOErr(paev, QStringLiteral("Antud päev ei ole nimekirjas!"));
    // The list may hold the last reference to the day, so this one keeps it alive until the
    // renumbering is over.
    const Ref<IBOBase> keep(paev);
    DeleteItem(paev);
    renumber();
}

void TTyypgraafikuPaevad::PaevMuutus(IBOTyypgraafikuPaev* paev)
{
    changingOwner();
    const int i = paev ? identityIndex(paev) : -1;
    if (i < 0)
        throw EBOError::CreateBOErr(paev, QStringLiteral("Antud päev ei ole nimekirjas!"));
    // The wanted place is kept within the list; the day has already been found in it, so the upper
    // bound is at least 0.
    const int koht = std::clamp(int(paev->GetPaevaNr()) - 1, 0, GetCount() - 1);
    if (koht != i) {
        const Ref<IBOBase> keep(paev);
        // The day is taken out before it is put back, so the index fits the shortened list. With
        // A, B, C and A renumbered to 3, removal leaves B, C and inserting at 2 gives B, C, A.
        DeleteAt(i);
        Insert(koht, paev);
    }
    renumber();
}

void TTyypgraafikuPaevad::ValidatePaevadeList()
{
    kontrolliPaevi(GetCount());
    TBOTyypgraafik* g = graafik();
    const bool soltub = g && g->GetSoltubPaevatyybist();
    // Holds how far the previous shift reaches into the current day, in minutes after midnight; a
    // negative value is free time before midnight.
    int carry = 0;
    int tooPaevi = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IBOTyypgraafikuPaev> paev = GetPaev(i);
        if (paev->GetPaevaNr() != i + 1)
            throw EBOError::CreateBOErr(paev, QStringLiteral("Päevanumbrid peavad olema järjest!"));
        // With variants by day type, the shift that follows another depends on the date, so no
        // overlap is worked out and only the shifts are counted.
        if (soltub) {
            for (int v = 0; v < TyypPaevaVariante; ++v)
                if (paev->GetPaevaObj(v)->GetVahetus())
                    ++tooPaevi;
            continue;
        }
        const Ref<IVahetusToodega> variant = paev->GetPaevaObj(0);
        const Ref<IBOVahetus> vahetus = variant->GetVahetus();
        if (!vahetus) {
            // A free day moves the reference point by a whole day, so even a very long shift
            // before it is still compared with the next working day.
            carry -= 1440;
            continue;
        }
        ++tooPaevi;
        const int s = vahetus->GetAlgMinut();
        if (carry - s > 0)
            throw EBOError::CreateBOErr(variant, QStringLiteral("Tööpäev kattub eelmise tööpäevaga %1min ulatuses!").arg(carry - s));
        // A shift from 22:00 lasting 720 minutes leaves 1320 + 720 - 1440 = 600. If the next day
        // starts at 08:00, minute 480, the check above reports an overlap of 120 minutes.
        carry = s + vahetus->GetKestus() - 1440;
    }
    if (tooPaevi == 0)
        throw EBOError(QStringLiteral("Tüüpgraafikus peab olema vähemalt üks tööpäev!"));
}

// --- TBOTyypgraafikuPaev

const BOClassInfo& TBOTyypgraafikuPaev::staticClass()
{
    // The variants' shifts are the row's columns.
    static const BOClassInfo info{
        QStringLiteral("TBOTyypgraafikuPaev"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Graafik", &TBOTyypgraafikuPaev::GetGraafik, &TBOTyypgraafikuPaev::SetGraafik),
            prop::word("PaevaNr", &TBOTyypgraafikuPaev::GetPaevaNr, &TBOTyypgraafikuPaev::SetPaevaNr),
            prop::reference("Esmaspaev", &TBOTyypgraafikuPaev::vahetus<0>, &TBOTyypgraafikuPaev::setVahetus<0>),
            prop::reference("Teisipaev", &TBOTyypgraafikuPaev::vahetus<1>, &TBOTyypgraafikuPaev::setVahetus<1>),
            prop::reference("Kolmapaev", &TBOTyypgraafikuPaev::vahetus<2>, &TBOTyypgraafikuPaev::setVahetus<2>),
            prop::reference("Neljapaev", &TBOTyypgraafikuPaev::vahetus<3>, &TBOTyypgraafikuPaev::setVahetus<3>),
            prop::reference("Reede", &TBOTyypgraafikuPaev::vahetus<4>, &TBOTyypgraafikuPaev::setVahetus<4>),
            prop::reference("Laupaev", &TBOTyypgraafikuPaev::vahetus<5>, &TBOTyypgraafikuPaev::setVahetus<5>),
            prop::reference("Pyhapaev", &TBOTyypgraafikuPaev::vahetus<6>, &TBOTyypgraafikuPaev::setVahetus<6>),
            prop::reference("Pyhadel", &TBOTyypgraafikuPaev::vahetus<7>, &TBOTyypgraafikuPaev::setVahetus<7>),
        }),
        boFactory<TBOTyypgraafikuPaev>()};
    return info;
}

quint16 TBOTyypgraafikuPaev::GetPaevaNr()
{
    BeforeGetProperty();
    return m_paevaNr;
}

void TBOTyypgraafikuPaev::SetPaevaNr(quint16 value)
{
    // The regime is told only when the number really changed.
    if (SetProp(m_paevaNr, value))
        markGraafik();
}

bool TBOTyypgraafikuPaev::soltubPaevatyybist()
{
    const Ref<IBOTyypgraafik> g = GetGraafik();
    return g && g->GetSoltubPaevatyybist();
}

Ref<TTyypPaevaPaev> TBOTyypgraafikuPaev::variant(int index)
{
    BeforeGetProperty();
    Ref<TTyypPaevaPaev>& v = m_variandid[index];
    if (!v) {
        v = newBO<TTyypPaevaPaev>();
        v->attach(this, index, m_vahetused[index].get());
        // From here on the variant holds the shift. The plain reference is cleared so that there
        // is a single place to read and set it.
        m_vahetused[index].reset();
    }
    return v;
}

Ref<IVahetusToodega> TBOTyypgraafikuPaev::GetPaevaObj(int index)
{
    // Without day types there is one variant, and any index leads to it. With them an index
    // outside 0 to 7 gives nil, so callers have to stay in range.
    if (!soltubPaevatyybist())
        index = 0;
    else if (index < 0 || index >= TyypPaevaVariante)
        return {};
    return Ref<IVahetusToodega>(variant(index).get());
}

Ref<IBOVahetus> TBOTyypgraafikuPaev::variandiVahetus(int index)
{
    BeforeGetProperty();
    // Reads the shift from wherever it is held at the moment, without making a variant object just
    // to look.
    return m_variandid[index] ? m_variandid[index]->GetVahetus() : m_vahetused[index];
}

void TBOTyypgraafikuPaev::setVariandiVahetus(int index, IBOVahetus* value)
{
    if (m_variandid[index]) {
        m_variandid[index]->SetVahetus(value);
        return;
    }
    // A variant that exists reports its own change through variantMuutus; a plain reference has
    // nobody to do so, hence the mark here.
    if (SetRefProp(m_vahetused[index], value))
        markGraafik();
}

void TBOTyypgraafikuPaev::variantMuutus()
{
    // The day's own mark has to come first, since markGraafik goes on only for a new or changed
    // day.
    AfterSetProperty();
    markGraafik();
}

void TBOTyypgraafikuPaev::markGraafik()
{
    // Rows being loaded set their values through the same setters; this test keeps reading a day
    // from marking the regime as changed.
    if (state() != boNew && state() != boChanged)
        return;
    if (auto* g = supports<TBOBase>(m_graafik.get()))
        g->AfterSetPropertyFromList();
}

QString TBOTyypgraafikuPaev::PaevadeKirjeldus(bool koodid)
{
    static const QString vaba = QStringLiteral("-- Vaba paev --");
    if (soltubPaevatyybist()) {
        QString tekst;
        for (int v = 0; v < TyypPaevaVariante; ++v)
            if (const Ref<IBOVahetus> vahetus = variandiVahetus(v))
                tekst += (v == TyypPaevPyhadel ? QStringLiteral("Püha: ") : QString(QLatin1Char(VariandiKood(v))) + QStringLiteral(": "))
                       + vahetus->GetTahis() + QStringLiteral("; ");
        return tekst.isEmpty() ? vaba : tekst;
    }
    const Ref<IBOVahetus> vahetus = variandiVahetus(0);
    if (!vahetus)
        return vaba;
    return koodid ? vahetus->GetTahis() : vahetus->Description();
}

QString TBOTyypgraafikuPaev::Description()
{
    QString tekst = QString::number(GetPaevaNr()) + QStringLiteral(" päev: ");
    if (!GetGraafik())
        return tekst;
    if (soltubPaevatyybist())
        return tekst + PaevadeKirjeldus(true);
    const Ref<IBOVahetus> vahetus = variandiVahetus(0);
    if (!vahetus)
        return tekst + QStringLiteral("Vaba päev");
    tekst += vahetus->Description();
    // Asking for the count makes the variant and reads its activities if that has not happened
    // yet.
    const int tegevusi = variant(0)->GetTegevused()->GetCount();
    if (tegevusi == 1)
        tekst += QStringLiteral(" (1 tegevus)");
    else if (tegevusi > 1)
        tekst += QStringLiteral(" (%1 tegevust)").arg(tegevusi);
    return tekst;
}

quint16 TBOTyypgraafikuPaev::GetTooajaMinuteid()
{
    // With day types there is no single shift to count, so the answer is 0. The call below needs
    // its leading colons because this method's name hides the free function.
    if (!GetGraafik() || soltubPaevatyybist())
        return 0;
    return ::GetTooajaMinuteid(variant(0).get());
}

bool TBOTyypgraafikuPaev::IsValid(IBOErrorList* errors)
{
    if (GetPaevaNr() == 0)
        errors->Add(CreateErrInf(QStringLiteral("PaevaNr"), bekRequired));
    const Ref<IBOTyypgraafik> g = GetGraafik();
    // The checks of the variants wait until the regime has an ID; a day with no regime at all is
    // an error in itself.
    if (!g || g->GetID() == 0) {
        // A new regime's days are checked with it; its ID comes with the same save.
        if (!g)
            errors->Add(CreateErrInf(QStringLiteral("Graafik"), bekRequired));
        return errors->GetCount() == 0;
    }
    const int arv = soltubPaevatyybist() ? TyypPaevaVariante : 1;
    for (int v = 0; v < arv; ++v)
        if (variandiVahetus(v))
            variant(v)->IsValid(errors);
    return errors->GetCount() == 0;
}

void TBOTyypgraafikuPaev::Clone(IBOBase* source)
{
    auto* allikas = supports<IBOTyypgraafikuPaev>(source);
    if (!allikas) {
        TBOBase::Clone(source);
        return;
    }
    SetEmpty();
    SetPaevaNr(allikas->GetPaevaNr());
    SetGraafik(allikas->GetGraafik());
    const Ref<IBOTyypgraafik> g = allikas->GetGraafik();
    // The count follows the source's regime, because the new day belongs to it until the caller
    // sets another.
    const int arv = g && g->GetSoltubPaevatyybist() ? TyypPaevaVariante : 1;
    for (int v = 0; v < arv; ++v) {
        const Ref<IVahetusToodega> allikaVariant = allikas->GetPaevaObj(v);
        const Ref<TTyypPaevaPaev> oma = variant(v);
        oma->SetVahetus(allikaVariant->GetVahetus());
        const Ref<ITegevusteList> allikaTood = allikaVariant->GetTegevused();
        const Ref<ITegevusteList> tood = oma->GetTegevused();
        for (int i = allikaTood->GetCount() - 1; i >= 0; --i) {
            const Ref<IBOTegevuseKestus> uus = tood->LooUusTegevuseObj();
            uus->Clone(allikaTood->GetItem(i).get());
            // Cloning empties the new activity and gives it the source's day. Its own day and
            // variant are therefore set after the cloning and before it joins the list.
            supports<IBOTyypGPaevaToo>(uus)->SetGraafikuPaev(this);
            supports<IOwnedBO>(uus)->SetOwner(oma.get());
            tood->LisaTegevus(uus);
        }
    }
}

void TBOTyypgraafikuPaev::DoRefresh()
{
    // The variants are made again from the row read anew.
    for (Ref<TTyypPaevaPaev>& v : m_variandid)
        if (v) {
            // The variant is detached before it is let go, since someone else may still hold a
            // reference to it after the day has dropped its own.
            v->detach();
            v.reset();
        }
}

void TBOTyypgraafikuPaev::DoSetEmpty()
{
    m_graafik.reset();
    m_paevaNr = 0;
    for (Ref<IBOVahetus>& v : m_vahetused)
        v.reset();
    for (Ref<TTyypPaevaPaev>& v : m_variandid)
        if (v) {
            v->detach();
            v.reset();
        }
}

// --- TTyypPaevaPaev

const BOClassInfo& TTyypPaevaPaev::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TTyypPaevaPaev"), &TVahetusTegevustega::staticClass(),
                                  PropertyTable(&TVahetusTegevustega::staticClass().properties, {}), {}};
    return info;
}

void TTyypPaevaPaev::attach(TBOTyypgraafikuPaev* paev, int liik, IBOVahetus* vahetus)
{
    m_paev = paev;
    m_liik = liik;
    // While the flag is set, SetVahetus does not report a change, so just looking at a stored day
    // does not mark it.
    m_loading = true;
    SetVahetus(vahetus);
    m_loading = false;
}

Ref<ITegevusteList> TTyypPaevaPaev::GetTegevused()
{
    // Activities are read on first use, so days whose shifts alone are shown need no activity
    // list.
    if (!tegevusedIfMade())
        setTegevused(makeRef<TTyypPaevaTood>(this).get());
    return tegevusedIfMade();
}

void TTyypPaevaPaev::SetVahetus(IBOVahetus* value)
{
    const Ref<IBOVahetus> enne = GetVahetus();
    // A variant made for a stored day puts back the row's shift: its stored activities stay as they are.
    if (m_loading && !value)
        return;
    TVahetusTegevustega::SetVahetus(value);
    // The shift is compared after the base class has set it, so setting the same shift again
    // leaves the day unmarked.
    if (!m_loading && m_paev && enne.get() != GetVahetus().get())
        m_paev->variantMuutus();
}

Ref<IBOList> TTyypPaevaPaev::LubatudTooliigid()
{
    return mallileLubatudTooliigid();
}

QString TTyypPaevaPaev::Description()
{
    // The day names start with Sunday: variant 0 takes name 1, Monday, and variant 6 takes (6 + 1)
    // % 7 = 0, Sunday.
    QString tekst = m_liik == TyypPaevPyhadel ? QStringLiteral("Püha: ")
                                              : SysNames().ShortDayNames.value((m_liik + 1) % 7) + QStringLiteral(": ");
    const Ref<IBOVahetus> vahetus = GetVahetus();
    return tekst + (vahetus ? vahetus->Description() : QStringLiteral("Vaba päev"));
}

// --- TTyypPaevaTood

TTyypPaevaTood::TTyypPaevaTood(TTyypPaevaPaev* variant) : TBaseTegevusteList(IBOTyypGPaevaToo::iid(), variant)
{
    TBOTyypgraafikuPaev* paev = variant->paev();
    // A day without an ID has no stored activities, so the list stays empty.
    if (!paev || paev->id() == 0)
        return;
    // Every activity of the variant is read: a lazy list would read them one by one.
    SetLazyLoad(false);
    const QString filter = QStringLiteral("(GrPaev=%1)AND(VahPaev='%2')").arg(paev->id()).arg(QLatin1Char(VariandiKood(variant->GetPaevaLiik())));
    const QString orderBy = QStringLiteral("AlgMin");
    auto* graafik = supports<TBOTyypgraafik>(paev->GetGraafik().get());
    // The regime is asked only for a day list it already has; making one here would read the whole
    // regime for the sake of a single day.
    TTyypgraafikuPaevad* paevad = graafik ? graafik->paevadIfMade() : nullptr;
    std::vector<Ref<IBOBase>> tood;
    if (paevad && paevad->votaVariandiTood(paev->id(), variant->GetPaevaLiik(), tood)) {
        for (const Ref<IBOBase>& too : tood)
            Add(too.get());
        // The list did not run Load, so it is given the same filter and order that Load would have
        // received.
        KeepLoadTexts(filter, orderBy, false);
    } else {
        Load(filter, orderBy);
    }
    for (int i = 0; i < GetCount(); ++i)
        if (auto* tegevus = supports<TBaseTegevuseKestus>(GetItem(i).get()))
            tegevus->SetOwner(variant);
}

TTyypPaevaPaev* TTyypPaevaTood::variant() const
{
    return static_cast<TTyypPaevaPaev*>(owner());
}

Ref<IBOTegevuseKestus> TTyypPaevaTood::LooUusTegevuseObj()
{
    const Ref<IBOTegevuseKestus> tegevus = TBaseTegevusteList::LooUusTegevuseObj();
    if (auto* too = supports<TBOTyypGPaevaToo>(tegevus.get()); too && variant()) {
        // A new activity knows its day and variant from the start, so it can be validated and
        // gives the right letter before it is added.
        too->SetGraafikuPaev(variant()->paev());
        too->SetOwner(variant());
    }
    return tegevus;
}

void TTyypPaevaTood::DoListChanged()
{
    TBaseTegevusteList::DoListChanged();
    // Adding, removing or changing an activity counts as a change of the day, which passes it on
    // to the regime.
    if (TBOTyypgraafikuPaev* paev = variant() ? variant()->paev() : nullptr)
        paev->variantMuutus();
}

// --- TBOTyypGPaevaToo

const BOClassInfo& TBOTyypGPaevaToo::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTyypGPaevaToo"), &TBaseTegevuseKestus::staticClass(),
        PropertyTable(&TBaseTegevuseKestus::staticClass().properties, {
            prop::reference("GraafikuPaev", &TBOTyypGPaevaToo::GetGraafikuPaev, &TBOTyypGPaevaToo::SetGraafikuPaev),
            prop::string("VahPaev", &TBOTyypGPaevaToo::GetVahPaev, &TBOTyypGPaevaToo::SetVahPaev),
        }),
        boFactory<TBOTyypGPaevaToo>()};
    return info;
}

QString TBOTyypGPaevaToo::GetVahPaev()
{
    auto* variant = supports<TTyypPaevaPaev>(GetOwnerRaw());
    // The owning variant decides the letter. The stored one serves rows read in a batch, which
    // have no variant yet and are sorted to one by this very letter.
    return variant ? QString(QLatin1Char(VariandiKood(variant->GetPaevaLiik()))) : m_vahPaev;
}

QString TBOTyypGPaevaToo::Description()
{
    const Ref<IBOTooLiik> liik = GetTooliik();
    QString tekst = (liik ? liik->GetName() : QStringLiteral("?")) + QStringLiteral(" (") + GetAjavahemikDescription() + u')';
    if (const Ref<IBOTasuliik> tasuliik = GetTasuliik())
        tekst += QStringLiteral(", ") + tasuliik->GetName();
    return tekst;
}

bool TBOTyypGPaevaToo::IsValid(IBOErrorList* errors)
{
    TBaseTegevuseKestus::IsValid(errors);
    if (!GetGraafikuPaev())
        errors->Add(CreateErrInf(QStringLiteral("GraafikuPaev"), bekRequired));
    if (!GetOwnerRaw())
        errors->Add(CreateErrInf(QStringLiteral("Owner"), bekRequired));
    else
        ValidateTegevusteKattuvus(errors);
    return errors->GetCount() == 0;
}

void TBOTyypGPaevaToo::Clone(IBOBase* source)
{
    auto* allikas = supports<IBOTyypGPaevaToo>(source);
    if (!allikas) {
        TBaseTegevuseKestus::Clone(source);
        return;
    }
    SetEmpty();
    SetKestus(allikas->GetKestus());
    SetAlgIntervall(allikas->GetAlgIntervall());
    SetTooliik(allikas->GetTooliik());
    SetTasuliik(allikas->GetTasuliik());
    // The day copied here is the source's, and the owner is not copied; whoever clones into
    // another day has to set both afterwards.
    SetGraafikuPaev(allikas->GetGraafikuPaev());
}

void TBOTyypGPaevaToo::DoSetEmpty()
{
    TBaseTegevuseKestus::DoSetEmpty();
    m_graafikuPaev.reset();
    m_vahPaev.clear();
}
