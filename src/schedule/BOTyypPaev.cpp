/*
 * Implements the typical-day template: the day, its activities, their analytics rows and its extra
 * pays, with the two lists that load the day's children. The day's child lists are made on the
 * first call of their getter, kept, and handed the day as owner. Validation goes from base class
 * to derived class over one shared error list, and an activity's checks reach through its owner to
 * the day's shift. Emptying an object drops its kept lists or references, so the next getter call
 * starts afresh.
 */
#include "schedule/BOTyypPaev.h"

#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"

// --- TBOTyypPaev

const BOClassInfo& TBOTyypPaev::staticClass()
{
    // Built once, on the first call. The parent's staticClass() runs inside the initialiser, so
    // the parent's property table exists before this one chains to it.
    static const BOClassInfo info{
        QStringLiteral("TBOTyypPaev"), &TVahetusTegevustega::staticClass(),
        PropertyTable(&TVahetusTegevustega::staticClass().properties, {
            prop::string("Name", &TBOTyypPaev::GetName, &TBOTyypPaev::SetName),
        }),
        boFactory<TBOTyypPaev>()};
    return info;
}

Ref<ITegevusteList> TBOTyypPaev::GetTegevused()
{
    // The base class holds this list, so it is tested and stored through the base's accessors
    // instead of a member here.
    if (!tegevusedIfMade()) {
        BeforeGetProperty();
        setTegevused(makeRef<TTyypPaevaTegevused>(this).get());
    }
    return tegevusedIfMade();
}

Ref<ITyyppaevaLisatasud> TBOTyypPaev::GetLisatasud()
{
    if (!m_lisatasud) {
        BeforeGetProperty();
        m_lisatasud = makeRef<TTyyppaevaLisatasud>(this).get();
    }
    return m_lisatasud;
}

Ref<IBOList> TBOTyypPaev::LubatudTooliigid()
{
    return mallileLubatudTooliigid();
}

// The base's result is not used: its errors stay in the list, and the final count covers them.
// Errors already in the list on entry therefore also make the result false.
bool TBOTyypPaev::IsValid(IBOErrorList* errors)
{
    TVahetusTegevustega::IsValid(errors);
    // The duplicate search runs just for a name that is filled in, so an empty name gives one
    // error, not two.
    if (GetName().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekRequired));
    else if (CheckForDublicate(GetFilterBuilder()->EqualNames(QStringLiteral("[Name]"), GetName())))
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekDuplicate));
    if (GetVahetus())
        ValdateTegevusteKattuvus(errors);
    return errors->GetCount() == 0;
}

// A source that is no register has no name to give, and this step then leaves the name as it is.
void TBOTyypPaev::Clone(IBOBase* source)
{
    TVahetusTegevustega::Clone(source);
    if (auto* register_ = supports<IBORegister>(source))
        SetName(register_->GetName());
}

void TBOTyypPaev::DoSetEmpty()
{
    TVahetusTegevustega::DoSetEmpty();
    m_name.clear();
    m_lisatasud.reset();
}

// --- TBOTyypPaevaTegevus

const BOClassInfo& TBOTyypPaevaTegevus::staticClass()
{
    // The stored owner is a typical day.
    static const BOClassInfo info{
        QStringLiteral("TBOTyypPaevaTegevus"), &TBaseTegevuseKestus::staticClass(),
        PropertyTable(&TBaseTegevuseKestus::staticClass().properties, {
            prop::reference("Owner", &TBOTyypPaevaTegevus::GetTyypPaev, &TBOTyypPaevaTegevus::SetTyypPaev),
        }),
        boFactory<TBOTyypPaevaTegevus>()};
    return info;
}

// For a type named "Valve" from 08:00 to 16:30 the text is "Valve alates 08:00 kuni 16:30".
QString TBOTyypPaevaTegevus::Description()
{
    const Ref<IBOTooLiik> liik = GetTooliik();
    if (!liik)
        return TBOBase::Description();
    const QString hhnn = QStringLiteral("hh:nn");
    return liik->GetName() + QStringLiteral(" alates ") + formatDateTime(hhnn, GetAlgKell()) + QStringLiteral(" kuni ")
         + formatDateTime(hhnn, GetLopKell());
}

Ref<IAnalyytikaList> TBOTyypPaevaTegevus::GetAnalyytika()
{
    if (!m_analyytika) {
        BeforeGetProperty();
        m_analyytika = TBaseAnalyytikaList::ofOwner(this, IBOTyypPTooAnalyytika::iid(), QStringLiteral("TyypPToo"));
    }
    return m_analyytika;
}

bool TBOTyypPaevaTegevus::IsValid(IBOErrorList* errors)
{
    TBaseTegevuseKestus::IsValid(errors);
    const Ref<IBOTyypPaev> paev = GetTyypPaev();
    const Ref<IBOVahetus> vahetus = paev ? paev->GetVahetus() : Ref<IBOVahetus>();
    // The checks below read the shift, so without a day or its shift the method stops here.
    if (!vahetus) {
        errors->Add(CreateErrInf(QStringLiteral("Tüüppäev/vahetus peab olema määratud!"), bekMessage));
        return false;
    }
    const Ref<IBOVahetuseLiik> vLiik = vahetus->GetLiik();
    const Ref<IBOTooLiik> liik = GetTooliik();
    // A shift without a type takes the else branch and is checked against the shift's own length.
    if (vLiik && vLiik->GetID() == vhlTegevustest) {
        // Offsets are in minutes: 1439 still starts on the shift's date, 1440 is the next day.
        // Types that reduce working time are exempt.
        if (liik && !liik->GetVahendabTootunde() && GetAlgIntervall() >= 1440)
            errors->Add(CreateErrInf(QStringLiteral("Tegevus peab algama vahetusega samal kuupäeval!"), bekMessage));
        if (GetKestus() > 1440)
            errors->Add(CreateErrInf(QStringLiteral("Tegevuse kestus ei saa olla pikem kui 24h!"), bekMessage));
    } else {
        if (liik && liik->GetVahendabTootunde() && GetTasuliik())
            errors->Add(CreateErrInf(QStringLiteral("Tööaega vähendaval tegevusel ei saa olla tasuliiki!"), bekMessage));
        // In a shift of 480 minutes, an activity starting at 300 may last 180 minutes; 181 would
        // end at 481 and is refused.
        if (GetAlgIntervall() + GetKestus() > vahetus->GetKestus())
            errors->Add(CreateErrInf(QStringLiteral("Tegevus peab jääma vahetuse piiridesse!"), bekMessage));
    }
    return errors->GetCount() == 0;
}

void TBOTyypPaevaTegevus::DoRefresh()
{
    // A list not yet made is not loaded just to be refreshed, and rows with ID 0 have no stored
    // state to read. Counting down keeps the indexes still to visit valid if a row leaves the
    // list.
    if (m_analyytika)
        for (int i = m_analyytika->GetCount() - 1; i >= 0; --i)
            if (m_analyytika->GetItem(i)->GetID() != 0)
                m_analyytika->GetItem(i)->Refresh();
    TBaseTegevuseKestus::DoRefresh();
}

void TBOTyypPaevaTegevus::DoSetEmpty()
{
    TBaseTegevuseKestus::DoSetEmpty();
    m_analyytika.reset();
}

// --- TBOTyypPTooAnalyytika

const BOClassInfo& TBOTyypPTooAnalyytika::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTyypPTooAnalyytika"), &TBOAnalListItm::staticClass(),
        PropertyTable(&TBOAnalListItm::staticClass().properties, {
            prop::reference("Tegevus", &TBOTyypPTooAnalyytika::GetTegevus, &TBOTyypPTooAnalyytika::SetTegevus),
        }),
        boFactory<TBOTyypPTooAnalyytika>()};
    return info;
}

// --- TBOTyyppaevaLisatasu

const BOClassInfo& TBOTyyppaevaLisatasu::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTyyppaevaLisatasu"), &TBaseLisatasuItem::staticClass(),
        PropertyTable(&TBaseLisatasuItem::staticClass().properties, {
            prop::reference("TyypPaev", &TBOTyyppaevaLisatasu::GetTyypPaev, &TBOTyyppaevaLisatasu::SetTyypPaev),
        }),
        boFactory<TBOTyyppaevaLisatasu>()};
    return info;
}

bool TBOTyyppaevaLisatasu::IsValid(IBOErrorList* errors)
{
    if (!GetTyypPaev())
        errors->Add(CreateErrInf(QStringLiteral("TyypPaev"), bekRequired));
    TBaseLisatasuItem::IsValid(errors);
    return errors->GetCount() == 0;
}

// IDs are compared, not objects, so two instances of the same stored day match.
bool TBOTyyppaevaLisatasu::Matches(IBOBase* bo)
{
    if (!supports<IBOTyypPaev>(bo))
        return TBaseLisatasuItem::Matches(bo);
    const Ref<IBOTyypPaev> paev = GetTyypPaev();
    return paev ? paev->GetID() == bo->GetID() : bo->GetID() == 0;
}

void TBOTyyppaevaLisatasu::DoSetEmpty()
{
    TBaseLisatasuItem::DoSetEmpty();
    m_tyypPaev.reset();
}

// --- lists

TTyypPaevaTegevused::TTyypPaevaTegevused(TBOBase* paev) : TBaseTegevusteList(IBOTyypPaevaTegevus::iid(), paev)
{
    // UID settles the order of activities that start at the same minute.
    Load(GetFilterBuilder()->SameBO(QStringLiteral("[Owner]"), paev), QStringLiteral("[AlgIntervall], UID ASC"));
    // Loaded activities that lack an owner get the day, because their validation finds the shift
    // through it.
    for (int i = 0; i < GetCount(); ++i)
        if (auto* tegevus = supports<TBaseTegevuseKestus>(GetItem(i).get()); tegevus && !tegevus->GetOwnerRaw())
            tegevus->SetOwner(paev);
}

// The owner is set before the caller sees the object, so its shift can be reached before it is
// added.
Ref<IBOTegevuseKestus> TTyypPaevaTegevused::LooUusTegevuseObj()
{
    const Ref<IBOTegevuseKestus> tegevus = TBaseTegevusteList::LooUusTegevuseObj();
    if (const Ref<IOwnedBO> owned = supports<IOwnedBO>(tegevus))
        owned->SetOwner(changingOwner());
    return tegevus;
}

TTyyppaevaLisatasud::TTyyppaevaLisatasud(TBOBase* paev) : TBaseChildList(IBOTyyppaevaLisatasu::iid(), paev)
{
    // A null day or one with ID 0 has no stored rows, so no query is run.
    if (paev && paev->id() != 0)
        Load(QStringLiteral("[TyypPaev]=%1").arg(paev->id()), QStringLiteral("[Lisatasu]"));
}
