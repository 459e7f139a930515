/*
 * Gives the zone, door, zone activity, activity analytics item, import batch and time-log event
 * objects their property tables, validation and child lists. A zone loads its doors and activities
 * by its own id the first time they are asked for and keeps them until DoSetEmpty; an activity
 * does the same with its analytics list. Each staticClass extends the parent's property table, and
 * the property names given there come back as bracketed names in the list filters and duplicate
 * checks, so both must change together. The IsValid methods collect problems in the caller's error
 * list and report success only if that list ends up with no entries.
 */
#include "domain/BOTsoon.h"

#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

namespace {

// Lets Description name a door whose zones are not chosen yet: a null object yields an empty
// string instead of a null call.
QString nimi(IBORegister* bo)
{
    return bo ? bo->GetName() : QString();
}

}  // namespace

// --- TBOTootsoon

const BOClassInfo& TBOTootsoon::staticClass()
{
    // A function-local static is built on the first call, and its initialiser calls the parent's
    // staticClass, so the parent's table exists before this one extends it whatever order the
    // source files are initialised in.
    static const BOClassInfo info{QStringLiteral("TBOTootsoon"), &TBORegisterExt::staticClass(),
                                  PropertyTable(&TBORegisterExt::staticClass().properties, {}), boFactory<TBOTootsoon>()};
    return info;
}

Ref<IBOList> TBOTootsoon::GetUksed()
{
    BeforeGetProperty();
    if (!m_uksed) {
        // Both placeholders are %1, and QString::arg replaces every occurrence, so id 7 gives
        // ([TsoonA]=7)OR([TsoonB]=7). One query covers both sides of the door; filtering on TsoonA
        // alone would lose doors entered with this zone as B.
        const Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTsooniUks::iid(), false);
        list->Load(QStringLiteral("([TsoonA]=%1)OR([TsoonB]=%1)").arg(id()), QString(), true);
        m_uksed = Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
    }
    return m_uksed;
}

namespace {
// Joins the general list implementation to the typed interface that GetTegevused returns. It adds
// only the item type, so loading and access behave as in TBaseBOList.
class TTsooniTegevusteList : public TBaseBOList, public virtual ITsooniTegevusteList {
public:
    TTsooniTegevusteList() : TBaseBOList(IBOTsooniTegevus::iid(), false) {}
};
}  // namespace

Ref<ITsooniTegevusteList> TBOTootsoon::GetTegevused()
{
    BeforeGetProperty();
    // Loaded once and then reused: an activity stored later by other code does not cause a new
    // query here while m_tegevused is set.
    if (!m_tegevused) {
        const Ref<TTsooniTegevusteList> list = makeRef<TTsooniTegevusteList>();
        list->Load(QStringLiteral("([Tsoon]=%1)").arg(id()), QString(), true);
        m_tegevused = Ref<ITsooniTegevusteList>(list.get());
    }
    return m_tegevused;
}

void TBOTootsoon::DoSetEmpty()
{
    TBORegisterExt::DoSetEmpty();
    // The cached lists were filtered by the id held before the reset. Dropping them makes the next
    // getter query again; kept, they would show the previous zone's doors and activities.
    m_uksed.reset();
    m_tegevused.reset();
}

// --- TBOTsooniUks

const BOClassInfo& TBOTsooniUks::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTsooniUks"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::reference("TsoonA", &TBOTsooniUks::GetTsoonA, &TBOTsooniUks::SetTsoonA),
            prop::reference("TsoonB", &TBOTsooniUks::GetTsoonB, &TBOTsooniUks::SetTsoonB),
            prop::string("KontrollerA", &TBOTsooniUks::GetKontrollerA, &TBOTsooniUks::SetKontrollerA),
            prop::string("KontrollerB", &TBOTsooniUks::GetKontrollerB, &TBOTsooniUks::SetKontrollerB),
        }),
        boFactory<TBOTsooniUks>()};
    return info;
}

QString TBOTsooniUks::Description()
{
    // The four-argument form of arg substitutes in a single pass, so a zone name that itself
    // contains "%2" is not expanded again. Door D1 between Hall (K1) and Ladu (K2) reads: D1: uks
    // tsoonide "Hall" (K1) ja "Ladu" (K2) vahel.
    return GetName() + QStringLiteral(": uks tsoonide \"%1\" (%2) ja \"%3\" (%4) vahel")
                           .arg(nimi(GetTsoonA()), GetKontrollerA(), nimi(GetTsoonB()), GetKontrollerB());
}

bool TBOTsooniUks::IsValid(IBOErrorList* errors)
{
    // The base result is ignored because its errors are already in the list that the final count
    // looks at. The list must therefore not be null, and an entry put there earlier also makes the
    // result false.
    TBORegister::IsValid(errors);
    const Ref<IBOTootsoon> a = GetTsoonA(), b = GetTsoonB();
    // An object with ID 0 counts as no zone, just like a null reference.
    if (!a || a->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("TsoonA"), bekRequired));
    if (!b || b->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("TsoonB"), bekRequired));
    // Compared by ID, since two separate objects may stand for the same zone.
    if (a && b && a->GetID() == b->GetID())
        errors->Add(CreateErrInf(QStringLiteral("Uks peab olema kahe erineva tsooni vahel!"), bekMessage));
    // The chain adds at most one controller error per call. One code is enough, so a door with
    // only KontrollerB filled passes the first test, skips the lookup for A and has just B
    // checked. If A is found to be a duplicate, B is not looked up until A has been corrected.
    if (GetKontrollerA().isEmpty() && GetKontrollerB().isEmpty()) {
        errors->Add(CreateErrInf(QStringLiteral("Vähemalt üks kontroller peab olema määratud!"), bekMessage));
    } else if (!GetKontrollerA().isEmpty()
               && CheckForDublicate(GetFilterBuilder()->EqualStrings(QStringLiteral("[KontrollerA]"), GetKontrollerA(), true))) {
        errors->Add(CreateErrInf(QStringLiteral("KontrollerA"), bekDuplicate));
    } else if (!GetKontrollerB().isEmpty()
               && CheckForDublicate(GetFilterBuilder()->EqualStrings(QStringLiteral("[KontrollerB]"), GetKontrollerB(), true))) {
        errors->Add(CreateErrInf(QStringLiteral("KontrollerB"), bekDuplicate));
    }
    return errors->GetCount() == 0;
}

void TBOTsooniUks::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_tsoonA.reset();
    m_tsoonB.reset();
    m_kontrollerA.clear();
    m_kontrollerB.clear();
}

// --- TBOTsooniTegevus

const BOClassInfo& TBOTsooniTegevus::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTsooniTegevus"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Tsoon", &TBOTsooniTegevus::GetTsoon, &TBOTsooniTegevus::SetTsoon),
            prop::reference("Tooliik", &TBOTsooniTegevus::GetTooliik, &TBOTsooniTegevus::SetTooliik),
            prop::reference("Tasuliik", &TBOTsooniTegevus::GetTasuliik, &TBOTsooniTegevus::SetTasuliik),
            prop::reference("Allyksus", &TBOTsooniTegevus::GetAllyksus, &TBOTsooniTegevus::SetAllyksus),
            prop::reference("Osakond", &TBOTsooniTegevus::GetOsakond, &TBOTsooniTegevus::SetOsakond),
            prop::reference("FilterAllyksus", &TBOTsooniTegevus::GetFilterAllyksus, &TBOTsooniTegevus::SetFilterAllyksus),
            prop::reference("FilterOsakond", &TBOTsooniTegevus::GetFilterOsakond, &TBOTsooniTegevus::SetFilterOsakond),
            prop::reference("FilterAmet", &TBOTsooniTegevus::GetFilterAmet, &TBOTsooniTegevus::SetFilterAmet),
            prop::reference("FilterTooline", &TBOTsooniTegevus::GetFilterTooline, &TBOTsooniTegevus::SetFilterTooline),
            prop::reference("FilterTooleping", &TBOTsooniTegevus::GetFilterTooleping, &TBOTsooniTegevus::SetFilterTooleping),
        }),
        boFactory<TBOTsooniTegevus>()};
    return info;
}

Ref<IAnalyytikaList> TBOTsooniTegevus::GetAnalyytika()
{
    BeforeGetProperty();
    // "Tegevus" is the property through which TBOTsooniTegevusAnalListItm exposes its owner, so
    // this string has to match the name in that class's property table.
    if (!m_analyytika)
        m_analyytika = TBaseAnalyytikaList::ofOwner(this, IBOTsooniTegevusAnalListItm::iid(), QStringLiteral("Tegevus"));
    return m_analyytika;
}

QString TBOTsooniTegevus::FilterDescription()
{
    // The code below reads the fields directly instead of through their getters, so the call each
    // getter would make is made once here.
    BeforeGetProperty();
    QString tekst;
    // The three assignments overwrite one another, so the last one set wins: post over employee,
    // employee over contract. Unit and department are then appended, e.g. "Keevitaja; Tsehh 1;
    // Lõuna" for a post, a unit and a department. With no filter set the text stays empty.
    if (m_fTooleping)
        tekst = m_fTooleping->Description();
    if (m_fTooline)
        tekst = m_fTooline->Description();
    if (m_fAmet)
        tekst = m_fAmet->GetName();
    // The casts bring both pointers to one common type, which the braced list needs, and a null
    // pointer stays null through them.
    for (IBORegister* r : {static_cast<IBORegister*>(m_fAllyksus.get()), static_cast<IBORegister*>(m_fOsakond.get())})
        if (r)
            tekst += (tekst.isEmpty() ? QString() : QStringLiteral("; ")) + r->GetName();
    return tekst;
}

bool TBOTsooniTegevus::IsValid(IBOErrorList* errors)
{
    if (!GetTsoon())
        errors->Add(CreateErrInf(QStringLiteral("Tsoon"), bekRequired));
    if (!GetTooliik())
        errors->Add(CreateErrInf(QStringLiteral("Tooliik"), bekRequired));
    // A filter names either a person, by employee or contract, or a group, by unit, department or
    // post. Employee and contract may be set together, and so may the three group fields, but one
    // from each side is an error.
    if ((GetFilterTooline() || GetFilterTooleping()) && (GetFilterAllyksus() || GetFilterOsakond() || GetFilterAmet()))
        errors->Add(CreateErrInf(QStringLiteral("Kui filtris on töötja või tööleping, siis ametit, allüksust ja osakonda filtris kasutada ei saa"),
                                 bekMessage));
    return errors->GetCount() == 0;
}

void TBOTsooniTegevus::DoSetEmpty()
{
    // The analytics list is dropped along with the references because it was built for the
    // activity's former content.
    m_tsoon.reset();
    m_tasuliik.reset();
    m_tooliik.reset();
    m_allyksus.reset();
    m_osakond.reset();
    m_fAllyksus.reset();
    m_fOsakond.reset();
    m_fAmet.reset();
    m_fTooline.reset();
    m_fTooleping.reset();
    m_analyytika.reset();
}

// --- TBOTsooniTegevusAnalListItm

const BOClassInfo& TBOTsooniTegevusAnalListItm::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTsooniTegevusAnalListItm"), &TBOAnalListItm::staticClass(),
        PropertyTable(&TBOAnalListItm::staticClass().properties, {
            prop::reference("Tegevus", &TBOTsooniTegevusAnalListItm::GetTegevus, &TBOTsooniTegevusAnalListItm::SetTegevus),
        }),
        boFactory<TBOTsooniTegevusAnalListItm>()};
    return info;
}

// --- TBOTsooniLogBatch

const BOClassInfo& TBOTsooniLogBatch::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTsooniLogBatch"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::dateTime("Loodud", &TBOTsooniLogBatch::GetLoodud, &TBOTsooniLogBatch::SetLoodud),
            prop::string("Allikas", &TBOTsooniLogBatch::GetAllikas, &TBOTsooniLogBatch::SetAllikas),
        }),
        boFactory<TBOTsooniLogBatch>()};
    return info;
}

TDateTime TBOTsooniLogBatch::GetLoodud()
{
    BeforeGetProperty();
    return m_loodud;
}

void TBOTsooniLogBatch::SetLoodud(TDateTime value)
{
    SetProp(m_loodud, value);
}

void TBOTsooniLogBatch::RollBack()
{
    throw EBOError(QStringLiteral("TBOTsooniLogBatch.Rollback is not implemented!"));
}

bool TBOTsooniLogBatch::IsValid(IBOErrorList* errors)
{
    // Loodud starts as EmptyDate and returns to it in DoSetEmpty, so a new batch is invalid until
    // a creation time is set.
    if (isEmptyDate(GetLoodud()))
        errors->Add(CreateErrInf(QStringLiteral("Loodud"), bekRequired));
    TBORegister::IsValid(errors);
    return errors->GetCount() == 0;
}

void TBOTsooniLogBatch::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_loodud = EmptyDate;
    m_allikas.clear();
}

// --- TBOTooajaLogItm

const BOClassInfo& TBOTooajaLogItm::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTooajaLogItm"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Tooleping", &TBOTooajaLogItm::GetTooleping, &TBOTooajaLogItm::SetTooleping),
            prop::dateTime("Ajahetk", &TBOTooajaLogItm::GetAjahetk, &TBOTooajaLogItm::SetAjahetk),
        }),
        boFactory<TBOTooajaLogItm>()};
    return info;
}

TDateTime TBOTooajaLogItm::GetAjahetk()
{
    BeforeGetProperty();
    return m_ajahetk;
}

void TBOTooajaLogItm::SetAjahetk(TDateTime value)
{
    SetProp(m_ajahetk, value == 0 ? EmptyDate : value);
}

void TBOTooajaLogItm::DoSetEmpty()
{
    m_ajahetk = EmptyDate;
    m_tooleping.reset();
}
