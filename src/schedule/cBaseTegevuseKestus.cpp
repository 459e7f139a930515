/*
 * Implements a timed activity within a shift and the rules on where it may lie. IsValid checks the
 * activity by itself, while ValidateTegevusteKattuvus checks it against the owner's shift and the
 * other activities there; neither calls the other, so a caller that wants both must run both. The
 * placement check goes through owner, shift and shift kind, then takes one of two rule sets:
 * layered activities when the shift's hours come from them, or a fixed shift length otherwise.
 * Broken rules are added to the caller's error list. Offsets are minutes from the shift start,
 * negative before it.
 */
#include "schedule/cBaseTegevuseKestus.h"

#include "opf/uBOUtils.h"

namespace {

// A missing object gives an empty name, so descriptions and messages can be built before a type is
// set.
QString nimi(IBORegister* bo)
{
    return bo ? bo->GetName() : QString();
}

// "~määramata~" stands for a pay type that is not set.
QString tasuliigiNimi(IBOTasuliik* tasuliik)
{
    return tasuliik ? tasuliik->GetName() : QStringLiteral("~määramata~");
}

}  // namespace

bool VahendabTootunde(IBOTegevuseKestus* tegevus)
{
    const Ref<IBOTooLiik> liik = tegevus ? tegevus->GetTooliik() : Ref<IBOTooLiik>();
    return liik && liik->GetVahendabTootunde();
}

TBOID TooliigiID(IBOTegevuseKestus* tegevus)
{
    const Ref<IBOTooLiik> liik = tegevus ? tegevus->GetTooliik() : Ref<IBOTooLiik>();
    return liik ? liik->GetID() : 0;
}

const BOClassInfo& TBaseTegevuseKestus::staticClass()
{
    // Built once, on the first call. The table extends the base class's properties, so the base
    // class's staticClass runs first.
    static const BOClassInfo info{
        QStringLiteral("TBaseTegevuseKestus"), &TBaseKestusBO::staticClass(),
        PropertyTable(&TBaseKestusBO::staticClass().properties, {
            prop::reference("Tooliik", &TBaseTegevuseKestus::GetTooliik, &TBaseTegevuseKestus::SetTooliik),
            prop::reference("Tasuliik", &TBaseTegevuseKestus::GetTasuliik, &TBaseTegevuseKestus::SetTasuliik),
            prop::reference("Owner", &TBaseTegevuseKestus::GetOwner, &TBaseTegevuseKestus::SetOwner),
        }),
        {}};
    return info;
}

Ref<IBOBase> TBaseTegevuseKestus::GetOwner()
{
    BeforeGetProperty();
    return Ref<IBOBase>(m_owner.get());
}

Ref<IVahetusToodega> TBaseTegevuseKestus::GetOwnerVT()
{
    BeforeGetProperty();
    return m_owner;
}

void TBaseTegevuseKestus::SetOwner(IBOBase* value)
{
    BeforeSetProperty();
    auto* owner = supports<IVahetusToodega>(value);
    // Nothing is marked as changed when the owner is the same object or the same stored one: with
    // owner 7 held, another loaded copy of 7 is ignored and the first object stays. Unsaved owners
    // all have ID 0, so they are compared by pointer alone.
    if (owner == m_owner.get() || (owner && m_owner && owner->GetID() != 0 && IsSameBO(owner, m_owner.get())))
        return;
    m_owner = owner;
    AfterSetProperty();
}

TDateTime TBaseTegevuseKestus::GetBigBangTime()
{
    const Ref<IVahetusToodega> owner = GetOwnerVT();
    const Ref<IBOVahetus> vahetus = owner ? owner->GetVahetus() : Ref<IBOVahetus>();
    return vahetus ? vahetus->GetAlgKell() : EmptyDate;
}

QString TBaseTegevuseKestus::Description()
{
    return GetAjavahemikDescription() + u' ' + nimi(GetTooliik());
}

bool TBaseTegevuseKestus::IsValid(IBOErrorList* errors)
{
    const Ref<IBOTooLiik> liik = GetTooliik();
    // Work before the shift needs a negative start: -60 passes, 0 is refused. An activity with
    // another type, or with none yet, needs a start of 0 or more.
    if (liik && liik->GetID() == tlkEnneVahetust) {
        if (GetAlgIntervall() >= 0)
            errors->Add(CreateErrInf(QStringLiteral("Tegevus peab algama enne vahetuse algust"), bekMessage));
    } else if (GetAlgIntervall() < 0) {
        errors->Add(CreateErrInf(QStringLiteral("AlgIntervall"), bekRequired));
    }
    if (GetKestus() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Kestus"), bekRequired));
    if (!liik || liik->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Tooliik"), bekRequired));
    // The whole list is counted, so findings the caller had already put there also make the result
    // false.
    return errors->GetCount() == 0;
}

void TBaseTegevuseKestus::ValidateTegevusteKattuvus(IBOErrorList* errors)
{
    const Ref<IVahetusToodega> owner = GetOwnerVT();
    if (!owner) {
        errors->Add(CreateErrInf(QStringLiteral("Owner"), bekRequired));
        return;
    }
    const Ref<IBOVahetus> vahetus = owner->GetVahetus();
    if (!vahetus) {
        errors->Add(CreateErrInf(QStringLiteral("Owner.Vahetus"), bekRequired));
        return;
    }
    const Ref<IBOVahetuseLiik> liik = vahetus->GetLiik();
    // A shift without a kind is refused with the same message as one whose kind is not a working
    // day.
    if (!liik || !liik->GetOnToopaev()) {
        errors->Add(CreateErrInf(QStringLiteral("Vahetusele \"%1\" ei saa tegevusi lisada").arg(vahetus->GetName()), bekMessage));
        return;
    }
    const Ref<ITegevusteList> tegevused = owner->GetTegevused();
    if (liik->GetID() == vhlTegevustest)
        validateTegevustest(errors, tegevused);
    else
        validateTavaline(errors, tegevused, vahetus);
}

// A shift whose hours come from its activities: a reducing activity books to the pay type of its container.
void TBaseTegevuseKestus::validateTegevustest(IBOErrorList* errors, ITegevusteList* tegevused)
{
    // Without a type the activity would pass for a work-giving one in validateKihid.
    if (!GetTooliik())
        return;
    // Set only for a reducing activity that has a container, so the pay types of work-giving
    // activities are not compared here.
    const Ref<IBOTegevuseKestus> w = validateKihid(errors, tegevused);
    if (w && OnErinevadVaartused(w->GetTasuliik(), GetTasuliik()))
        errors->Add(CreateErrInf(QStringLiteral("Tegevuse \"%1\" tasuliik peab olema sama mis tegevusel \"%2\" (Tasuliik: \"%3\")!")
                                     .arg(Description(), w->Description(), tasuliigiNimi(w->GetTasuliik())),
                                 bekMessage));
}

bool TBaseTegevuseKestus::onSama(IBOTegevuseKestus* teine)
{
    // Unsaved activities (all ID 0) are told apart by which object they are, stored ones by ID.
    return teine == static_cast<IBOTegevuseKestus*>(this) || (GetID() != 0 && teine->GetID() == GetID());
}

Ref<IBOTegevuseKestus> TBaseTegevuseKestus::validateKihid(IBOErrorList* errors, ITegevusteList* tegevused)
{
    const bool vahendab = VahendabTootunde(this);
    const int count = tegevused ? tegevused->GetCount() : 0;
    for (int i = count - 1; i >= 0; --i) {
        const Ref<IBOTegevuseKestus> a = tegevused->GetTegevus(i);
        // Only activities of the same layer can clash. A reducing activity at 240..270 may lie
        // within work at 0..480, but not across another reducing one at 260..280.
        if (!a || VahendabTootunde(a) != vahendab)
            continue;
        if (onSama(a))
            continue;
        // One finding is enough: a list of thousands of copies would otherwise give millions.
        if (Overlap(a)) {
            errors->Add(CreateErrInf(QStringLiteral("Tegevuse toimumisaeg kattub tegevusega ") + a->Description(), bekMessage));
            break;
        }
    }
    if (!vahendab) {
        // The start must stay below 1440, so 1439 is the last one accepted, while the duration
        // below may be exactly 1440.
        if (GetAlgIntervall() >= 1440)
            errors->Add(CreateErrInf(QStringLiteral("Tegevus peab algama vahetusega samal kuupäeval!"), bekMessage));
        if (GetKestus() > 1440)
            errors->Add(CreateErrInf(QStringLiteral("Tegevuse kestus ei saa olla pikem kui 24h!"), bekMessage));
        return {};
    }
    // The search runs from the end and only its first container counts.
    for (int i = count - 1; i >= 0; --i) {
        const Ref<IBOTegevuseKestus> a = tegevused->GetTegevus(i);
        // One activity must cover the whole span, both ends included. Work at 0..480 contains
        // 450..480 but not 470..490, even if more work starts at 480. Activities of type
        // tlkMitteToo do not count as containers.
        if (a && !VahendabTootunde(a) && TooliigiID(a) != tlkMitteToo && a->GetAlgIntervall() <= GetAlgIntervall()
            && a->GetLopIntervall() >= GetLopIntervall())
            return a;
    }
    errors->Add(CreateErrInf(QStringLiteral("Tegevuse \"%1\" toimumisaeg peab jääma mõne tööaega andva tegevuse "
                                            "toimumisaja sisse!")
                                 .arg(nimi(GetTooliik())),
                             bekMessage));
    return {};
}

void TBaseTegevuseKestus::validateTavaline(IBOErrorList* errors, ITegevusteList* tegevused, IBOVahetus* vahetus)
{
    // A missing type skips only the placement rules; the overlap search below still runs.
    if (const Ref<IBOTooLiik> liik = GetTooliik()) {
        // Unlike in validateTegevustest, where a reducing activity must carry its container's pay
        // type, here it may have none.
        if (liik->GetVahendabTootunde() && GetTasuliik())
            errors->Add(CreateErrInf(QStringLiteral("Tööaega vähendaval tegevusel ei saa olla tasuliiki!"), bekMessage));
        switch (liik->GetID()) {
        case tlkPealeVahetust:
            // The start must meet the shift's end exactly: in a shift of 480 minutes only offset
            // 480 passes.
            if (GetAlgIntervall() != vahetus->GetKestus())
                errors->Add(CreateErrInf(QStringLiteral("Ületunnid peavad algama vahetuse lõpus!"), bekMessage));
            break;
        case tlkEnneVahetust:
            if (GetLopIntervall() != 0)
                errors->Add(CreateErrInf(QStringLiteral("Tegevus peab lõppema vahetuse alguses!"), bekMessage));
            break;
        default:
            // Only the end is checked here, and it may equal the shift length; a negative start is
            // left to IsValid.
            if (GetLopIntervall() > vahetus->GetKestus())
                errors->Add(CreateErrInf(valjaspoolVahetust(vahetus), bekMessage));
            break;
        }
    }
    const int count = tegevused ? tegevused->GetCount() : 0;
    for (int i = count - 1; i >= 0; --i) {
        const Ref<IBOTegevuseKestus> a = tegevused->GetTegevus(i);
        if (!a || onSama(a))
            continue;
        // There are no layers here: a reducing activity that overlaps a work-giving one is a
        // finding too. The first clash ends the search, which keeps the list short.
        if (Overlap(a)) {
            errors->Add(CreateErrInf(QStringLiteral("Tegevus kattub tegevusega ") + a->Description(), bekMessage));
            break;
        }
    }
}

// Virtual so that a subclass can word the finding with details of the shift, which this version
// does not use.
QString TBaseTegevuseKestus::valjaspoolVahetust(IBOVahetus*)
{
    return QStringLiteral("Tegevus peab jääma vahetuse piiridesse!");
}

void TBaseTegevuseKestus::copyActivityFields(IBOBase* source)
{
    // The fields are written directly, past the property setters. A source that is not an activity
    // leaves both as they were.
    if (auto* tegevus = supports<IBOTegevuseKestus>(source)) {
        m_tooliik = tegevus->GetTooliik();
        m_tasuliik = tegevus->GetTasuliik();
    }
}

void TBaseTegevuseKestus::Assign(IBOBase* source)
{
    TBaseKestusBO::Assign(source);
    copyActivityFields(source);
}

void TBaseTegevuseKestus::Clone(IBOBase* source)
{
    TBaseKestusBO::Clone(source);
    copyActivityFields(source);
}

void TBaseTegevuseKestus::DoSetEmpty()
{
    TBaseKestusBO::DoSetEmpty();
    m_tooliik.reset();
    m_tasuliik.reset();
    m_owner.reset();
}
