/*
 * Holds a shift together with its list of activities and keeps the two in step. Edits go through
 * the list, which marks its owner as changed and puts removed activities on a second list. The
 * kind of the shift decides whether activities may exist at all, where the start of work comes
 * from and which overlap rules apply. Copying and emptying first detach the activities from this
 * object and only then drop the list, because detaching finds them through it.
 */
#include "schedule/cVahetusTegevustega.h"

#include "opf/OPFGlobal.h"
#include "opf/uAppUtils.h"
#include "opf/uBOUtils.h"
#include "schedule/cBaseTegevuseKestus.h"

#include <algorithm>

// --- TBaseTegevusteList

TBaseTegevusteList::TBaseTegevusteList(const QUuid& type, TBOBase* owner) : TBaseBOList(type, true), TOwnedList(owner) {}

Ref<IBOTegevuseKestus> TBaseTegevusteList::GetTegevus(int index)
{
    return supports<IBOTegevuseKestus>(GetItem(index));
}

// Nil for an empty list. The strict comparison keeps the first in the list when several start at
// the same interval.
Ref<IBOTegevuseKestus> TBaseTegevusteList::GetVaraseimTegevus()
{
    Ref<IBOTegevuseKestus> result;
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IBOTegevuseKestus> t = GetTegevus(i);
        if (t && (!result || t->GetAlgIntervall() < result->GetAlgIntervall()))
            result = t;
    }
    return result;
}

Ref<IBOTegevuseKestus> TBaseTegevusteList::GetHiliseimTegevus()
{
    Ref<IBOTegevuseKestus> result;
    // Walks from the end with a strict comparison, so of several activities with the same end the
    // last in the list wins.
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Ref<IBOTegevuseKestus> t = GetTegevus(i);
        if (t && (!result || t->GetLopIntervall() > result->GetLopIntervall()))
            result = t;
    }
    return result;
}

Ref<IBOList> TBaseTegevusteList::GetKustutatudTegevused()
{
    // Made at the first request and then kept, so callers get the same list each time.
    if (!m_kustutatud)
        m_kustutatud = makeRef<TBaseBOList>(GetBOGUID(), true);
    return Ref<IBOList>(static_cast<IEditableBOList*>(m_kustutatud.get()));
}

Ref<IBOTegevuseKestus> TBaseTegevusteList::LooUusTegevuseObj()
{
    return supports<IBOTegevuseKestus>(opfService().CreateNewBO(GetBOGUID()));
}

// Compares the objects themselves, not their IDs: new activities all have ID 0 and could not be
// told apart by it. Gives -1 when the object is not in the list.
int TBaseTegevusteList::identityIndex(IBOBase* bo)
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetItem(i).get() == bo)
            return i;
    return -1;
}

void TBaseTegevusteList::KustutaTegevus(IBOTegevuseKestus* tegevus)
{
    changingOwner();
    const int i = tegevus ? identityIndex(tegevus) : -1;
    if (i < 0)
        throw EBOError::CreateBOErr(tegevus, QStringLiteral("Antud tegevus ei ole selles nimekirjas!"));
    // Holds the activity while it moves from one list to the other.
    const Ref<IBOBase> keep(tegevus);
    // Called for its side effect: it makes m_kustutatud if there is none yet, and the next line
    // needs it.
    GetKustutatudTegevused();
    m_kustutatud->Add(tegevus);
    DeleteAt(i);
    DoListChanged();
}

void TBaseTegevusteList::LisaTegevus(IBOTegevuseKestus* tegevus)
{
    changingOwner();
    if (!tegevus)
        throw EBOError(QStringLiteral("BO peab olema määratud!"));
    // The same object may be in the list only once, while two new activities with ID 0 can stand
    // side by side. A refused call raises before Add and DoListChanged, so the list stays as it
    // was.
    if (identityIndex(tegevus) >= 0)
        throw EBOError::CreateBOErr(tegevus, QStringLiteral("See tegevus on juba nimekirjas!"));
    Add(tegevus);
    DoListChanged();
}

void TBaseTegevusteList::TegevusMuutus(IBOTegevuseKestus* tegevus)
{
    // Here the activity is looked up by ID, unlike in adding and removing, which go by the object.
    if (!tegevus || IndexOf(tegevus->GetID()) < 0)
        throw EBOError::CreateBOErr(tegevus, QStringLiteral("Antud tegevus ei ole selle päeva nimekirjas!"));
    // An activity in state boData is taken as unchanged, and the owner is not marked.
    if (tegevus->GetState() == boData)
        return;
    DoListChanged();
}

void TBaseTegevusteList::DoListChanged()
{
    markOwnerChanged();
}

// --- TVahetusTegevustega

Ref<ITegevusteList> LoetavadTegevused(IVahetusToodega* v)
{
    if (!v)
        return {};
    // This class gives its activities for reading through a method of its own; other
    // implementations are asked for their ordinary list. The result can be nil, as it is for a nil
    // item, so callers test it; TegevusteArv counts that as 0.
    if (auto* t = supports<TVahetusTegevustega>(v))
        return t->LoetavadTegevused();
    return v->GetTegevused();
}

int TegevusteArv(IVahetusToodega* v)
{
    const Ref<ITegevusteList> tegevused = LoetavadTegevused(v);
    return tegevused ? tegevused->GetCount() : 0;
}

const BOClassInfo& TVahetusTegevustega::staticClass()
{
    // Built once, at the first call, on top of the base class's properties. The shift is
    // registered with its getter and setter, so writing it through the table follows the rules of
    // SetVahetus.
    static const BOClassInfo info{
        QStringLiteral("TVahetusTegevustega"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Vahetus", &TVahetusTegevustega::GetVahetus, &TVahetusTegevustega::SetVahetus),
        }),
        {}};
    return info;
}

// The activities of a list this object lets go are no longer its own, wherever else they are held.
void TVahetusTegevustega::detachActivities()
{
    auto* list = supports<TBaseTegevusteList>(m_tegevused.get());
    if (!list)
        return;
    // Only activities that still name this object as owner are detached; one that has meanwhile
    // passed to another owner keeps it.
    auto detach = [this](IBOList* items) {
        for (int i = 0; items && i < items->GetCount(); ++i)
            if (auto* tegevus = supports<TBaseTegevuseKestus>(items->GetItem(i).get()))
                if (tegevus->GetOwnerRaw() == this)
                    tegevus->DetachOwner();
    };
    detach(list);
    // Removed activities also point to this object as their owner, so they are let go together
    // with the current ones.
    detach(list->GetKustutatudTegevused());
}

Ref<IBOVahetus> TVahetusTegevustega::GetVahetus()
{
    BeforeGetProperty();
    return m_vahetus;
}

void TVahetusTegevustega::SetVahetus(IBOVahetus* value)
{
    BeforeSetProperty();
    // Nothing happens for the same object or for another object of the same stored shift. A new
    // shift with ID 0 is the same only as itself, so replacing one unsaved shift with another goes
    // through.
    if (value == m_vahetus.get() || (value && m_vahetus && value->GetID() != 0 && IsSameBO(value, m_vahetus)))
        return;
    m_vahetus = value;
    // A load puts back the stored shift: the stored activities stay as they are, unread.
    if (state() == boLoading) {
        AfterSetProperty();
        return;
    }
    const Ref<IBOVahetuseLiik> liik = value ? value->GetLiik() : Ref<IBOVahetuseLiik>();
    // A shift whose kind is missing or is not a working day takes the activities away. Setting the
    // shift to nil leaves them in place, and IsValid then reports them as activities on a free
    // day.
    if (value && !(liik && liik->GetOnToopaev())) {
        const Ref<ITegevusteList> tegevused = GetTegevused();
        // From the end, because each removal shortens the list and would shift the indexes still
        // to come.
        for (int i = tegevused->GetCount() - 1; i >= 0; --i)
            tegevused->KustutaTegevus(tegevused->GetTegevus(i));
    }
    AfterSetProperty();
}

Ref<IBOList> TVahetusTegevustega::LubatudTooliigid()
{
    const Ref<IBOVahetus> vahetus = GetVahetus();
    return vahetus ? vahetus->LubatudTooliigid() : Ref<IBOList>();
}

Ref<IBOList> TVahetusTegevustega::mallileLubatudTooliigid()
{
    // The qualified name calls this class's version even if a derived class overrides the method.
    // The four kinds taken out are tied to an actual day: overtime, work after or before the
    // shift, and lateness.
    const Ref<IBOList> liigid = TVahetusTegevustega::LubatudTooliigid();
    if (liigid)
        for (TBOID liik : {tlkTooluus, tlkPealeVahetust, tlkHilinemine, tlkEnneVahetust})
            DeleteByBOID(liigid, liik);
    return liigid;
}

// The start comes from the shift's clock for the first two kinds and from the earliest activity
// for the next two. Without a shift, for any other kind, or without activities in the second case
// the result is EmptyDate.
TDateTime TVahetusTegevustega::GetTooAlgKell()
{
    const Ref<IBOVahetus> vahetus = GetVahetus();
    if (!vahetus)
        return EmptyDate;
    const Ref<IBOVahetuseLiik> liik = vahetus->GetLiik();
    const TBOID kind = liik ? liik->GetID() : 0;
    const Ref<ITegevusteList> tegevused = GetTegevused();
    if (kind == vhlToopaev || kind == vhlToovahetus) {
        // Lateness moves the start later, work before the shift earlier; the last such activity counts.
        TDateTime algus = vahetus->GetAlgKell();
        // The first hit from the end returns at once, so adjustments do not add up. With a shift
        // from 08:00 and the list of 30 minutes before the shift, then 15 minutes of lateness, the
        // result is 08:15; in the opposite order it is 07:30.
        for (int i = tegevused->GetCount() - 1; i >= 0; --i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            const TBOID tyyp = TooliigiID(t);
            if (tyyp == tlkHilinemine)
                return algus + MinsToTTime(t->GetKestus());
            if (tyyp == tlkEnneVahetust)
                return algus - MinsToTTime(t->GetKestus());
        }
        return algus;
    }
    if (kind == vhlTegevustest || kind == vhlKordPaevas) {
        TDateTime algus = EmptyDate;
        for (int i = 0; i < tegevused->GetCount(); ++i) {
            const TDateTime kell = tegevused->GetTegevus(i)->GetAlgKell();
            // EmptyDate stands for nothing found yet, so the first activity's clock is taken
            // without a comparison.
            if (isEmptyDate(algus) || kell < algus)
                algus = kell;
        }
        return algus;
    }
    return EmptyDate;
}

quint16 TVahetusTegevustega::GetTooajaMinuteid()
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments.
    return ::GetTooajaMinuteid(this);
}

bool TVahetusTegevustega::IsValid(IBOErrorList* errors)
{
    const Ref<IBOVahetus> vahetus = GetVahetus();
    const Ref<ITegevusteList> tegevused = GetTegevused();
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    if (vahetus && liik && liik->GetOnToopaev()) {
        for (int i = 0; i < tegevused->GetCount(); ++i)
            tegevused->GetItem(i)->IsValid(errors);
    } else if (vahetus && tegevused->GetCount() > 0) {
        errors->Add(CreateErrInf(QStringLiteral("Vahetusele \"%1\" ei saa tegevusi lisada").arg(vahetus->GetName()), bekMessage));
    } else if (!vahetus && tegevused->GetCount() > 0) {
        errors->Add(CreateErrInf(QStringLiteral("Vabal päeval ei saa olla tegevusi!"), bekMessage));
    }
    // Looks at the whole list handed in, so errors that were in it before the call also make the
    // result false.
    return errors->GetCount() == 0;
}

void TVahetusTegevustega::ValdateTegevusteKattuvus(IBOErrorList* errors)
{
    const Ref<IBOVahetus> vahetus = GetVahetus();
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    const bool tegevustest = liik && liik->GetID() == vhlTegevustest;
    const Ref<ITegevusteList> tegevused = GetTegevused();
    const int count = tegevused->GetCount();
    for (int j = 0; j < count; ++j) {
        const Ref<IBOTegevuseKestus> b = tegevused->GetTegevus(j);
        // Only earlier activities are compared, so each pair is tested once and reported at most
        // once.
        for (int i = 0; i < j; ++i) {
            const Ref<IBOTegevuseKestus> a = tegevused->GetTegevus(i);
            // Hours from the activities: a reducing activity lies inside a working one by design.
            if (tegevustest && VahendabTootunde(a) != VahendabTootunde(b))
                continue;
            if (a->Overlap(b))
                errors->Add(CreateErrInf(QStringLiteral("Tegevused \"%1\" ja \"%2\" kattuvad!").arg(b->Description(), a->Description()),
                                         bekMessage));
        }
    }
    if (!tegevustest)
        return;
    for (int r = 0; r < count; ++r) {
        const Ref<IBOTegevuseKestus> reducing = tegevused->GetTegevus(r);
        if (!VahendabTootunde(reducing))
            continue;
        // The first activity in list order that overlaps, does not itself reduce hours and is not
        // tlkMitteToo. Only its pay type is compared below: if a break from 12:00 to 13:00 touches
        // work until 12:30 and work from 12:30, the one listed first decides.
        Ref<IBOTegevuseKestus> w;
        for (int i = 0; i < count && !w; ++i) {
            const Ref<IBOTegevuseKestus> a = tegevused->GetTegevus(i);
            if (!VahendabTootunde(a) && TooliigiID(a) != tlkMitteToo && a->Overlap(reducing))
                w = a;
        }
        if (!w) {
            errors->Add(CreateErrInf(QStringLiteral("Tegevuse \"%1\" toimumisaeg peab jääma mõne tööaega andva tegevuse "
                                                    "toimumisaja sisse!")
                                         .arg(reducing->Description()),
                                     bekMessage));
        } else if (OnErinevadVaartused(reducing->GetTasuliik(), w->GetTasuliik())) {
            const Ref<IBOTasuliik> tasuliik = w->GetTasuliik();
            errors->Add(CreateErrInf(QStringLiteral("Tegevuse \"%1\" tasuliik peab olema sama mis tegevusel \"%2\" (Tasuliik: \"%3\")!")
                                         .arg(reducing->Description(), w->Description(),
                                              tasuliik ? tasuliik->Description() : QStringLiteral("~määramata~")),
                                     bekMessage));
        }
    }
}

void TVahetusTegevustega::Clone(IBOBase* source)
{
    auto* allikas = supports<IVahetusToodega>(source);
    if (!allikas) {
        TBOBase::Clone(source);
        return;
    }
    // Copying from itself would drop the activities before they could be read.
    if (allikas == static_cast<IVahetusToodega*>(this))
        return;
    detachActivities();
    setTegevused(nullptr);
    // Set directly, so the rules of SetVahetus do not run; the activities are replaced by the
    // source's anyway. For such a source the base class's Clone is not called.
    m_vahetus = allikas->GetVahetus();
    const Ref<ITegevusteList> allikaTegevused = allikas->GetTegevused();
    const Ref<ITegevusteList> tegevused = GetTegevused();
    for (int i = allikaTegevused->GetCount() - 1; i >= 0; --i) {
        const Ref<IBOTegevuseKestus> uus = tegevused->LooUusTegevuseObj();
        uus->Clone(allikaTegevused->GetItem(i));
        // An owner that the new activity already has is left alone; only one without an owner is
        // given this object.
        if (const Ref<IOwnedBO> owned = supports<IOwnedBO>(uus); owned && !owned->GetOwner())
            owned->SetOwner(this);
        tegevused->LisaTegevus(uus);
    }
}

// Only stored activities go back to their stored values; a new one has nothing to go back to.
void TVahetusTegevustega::refreshStoredActivities()
{
    if (!m_tegevused)
        return;
    for (int i = m_tegevused->GetCount() - 1; i >= 0; --i) {
        const Ref<IBOBase> tegevus = m_tegevused->GetItem(i);
        if (tegevus->GetID() != 0)
            tegevus->Refresh();
    }
}

void TVahetusTegevustega::DoRefresh()
{
    // The stored activities are refreshed first, then the object's own data.
    refreshStoredActivities();
    TBOBase::DoRefresh();
}

void TVahetusTegevustega::DoSetEmpty()
{
    // The order matters: refreshing and detaching both work through m_tegevused, which the next
    // step clears. The shift is then reset directly, without SetVahetus.
    refreshStoredActivities();
    detachActivities();
    setTegevused(nullptr);
    m_vahetus.reset();
}

void TVahetusTegevustega::DoValidate()
{
    ValidateWithErrorList();
}
