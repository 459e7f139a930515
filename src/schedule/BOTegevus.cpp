/*
 * Implements the activity of a schedule item: its booking fields, its lazily made analytics list,
 * its overlap test and its validation. The item is the activity's owner, and its date and shift
 * turn the start offset into a point in time. IsValid picks its rules by the kind of the shift:
 * either the activities are checked against each other, or the activity is checked against the
 * shift. Saving and deleting first ask whether the month of the item's date is locked.
 */
#include "schedule/BOTegevus.h"

#include "domain/BOCalcParams.h"
#include "opf/DateFormat.h"
#include "opf/uAppUtils.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOGraafikuItm.h"

#include <cmath>

namespace {

QString nimiVoiMaaramata(IBORegister* bo)
{
    // The text stands in for a missing value in the booking messages, which name what the
    // containing activity has.
    return bo ? bo->GetName() : QStringLiteral("~määramata~");
}

}  // namespace

const BOClassInfo& TBOTegevus::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTegevus"), &TBaseTegevuseKestus::staticClass(),
        PropertyTable(&TBaseTegevuseKestus::staticClass().properties, {
            prop::reference("Graafik", &TBOTegevus::GetGraafik, &TBOTegevus::SetGraafik),
            prop::reference("Projekt", &TBOTegevus::GetProjekt, &TBOTegevus::SetProjekt),
            prop::reference("Allyksus", &TBOTegevus::GetAllyksus, &TBOTegevus::SetAllyksus),
            prop::reference("Osakond", &TBOTegevus::GetOsakond, &TBOTegevus::SetOsakond),
        }),
        boFactory<TBOTegevus>()};
    return info;
}

// The object is still boUnknown or boLoading here, so the setters leave no change mark.
void TBOTegevus::fillLoaded(TBOID id, IBOGraafikuItm* graafik, IBOTooLiik* tooliik, IBOAllyksus* allyksus,
                            IBOOsakond* osakond, IBOProjekt* projekt, IBOTasuliik* tasuliik, int algIntervall,
                            quint16 kestus)
{
    SetOwner(graafik);
    SetTooliik(tooliik);
    m_allyksus = allyksus;
    m_osakond = osakond;
    m_projekt = projekt;
    SetTasuliik(tasuliik);
    SetAlgIntervall(algIntervall);
    SetKestus(kestus);
    // The ID and boData come last: with boData set any earlier, the setters above would take the
    // loaded values for edits.
    SetIDState(id, boData);
}

Ref<IBOGraafikuItm> TBOTegevus::GetGraafik()
{
    return supports<IBOGraafikuItm>(GetOwner());
}

void TBOTegevus::SetGraafik(IBOGraafikuItm* value)
{
    SetOwner(value);
}

Ref<ITegevuseAnalyytikad> TBOTegevus::makeAnalyytika()
{
    return Ref<ITegevuseAnalyytikad>(makeRef<TGrAnalyytikaList>(this).get());
}

void TBOTegevus::SetLoetudAnalyytika(const std::vector<Ref<IBOBase>>& links)
{
    // Most activities of a month have no analytics: their lists wait until someone looks.
    m_analyytikaTuhi = links.empty();
    // With no links the list pointer stays nil, and the flag alone records that the links were
    // read. AnalyytikaLugemata then answers false, and GetAnalyytika makes an empty list without a
    // query.
    m_analyytika = m_analyytikaTuhi ? Ref<ITegevuseAnalyytikad>()
                                     : Ref<ITegevuseAnalyytikad>(makeRef<TGrAnalyytikaList>(this, links).get());
}

Ref<ITegevuseAnalyytikad> TBOTegevus::GetAnalyytika()
{
    BeforeGetProperty();
    // A nil list has two meanings here. If a set load found no links, an empty list is made from
    // an empty vector; otherwise makeAnalyytika builds the list of this activity's type. The flag
    // is dropped afterwards because the list itself now shows that the links were dealt with.
    if (!m_analyytika)
        m_analyytika = m_analyytikaTuhi ? Ref<ITegevuseAnalyytikad>(makeRef<TGrAnalyytikaList>(this, std::vector<Ref<IBOBase>>{}).get())
                                        : makeAnalyytika();
    m_analyytikaTuhi = false;
    return m_analyytika;
}

Ref<IAnalyytikaList> TBOTegevus::GetAnalyytika_IAO()
{
    return GetAnalyytika();
}

bool TBOTegevus::Overlap(TDateTime rangeStart, TDateTime rangeEnd)
{
    const Ref<IBOGraafikuItm> graafik = GetGraafik();
    const Ref<IBOVahetus> vahetus = graafik ? graafik->GetVahetus() : Ref<IBOVahetus>();
    // Without an item, a date or a shift the activity has no place in time, and the answer is a
    // cautious yes.
    if (!graafik || isEmptyDate(graafik->GetKuupaev()) || !vahetus)
        return true;
    // In whole minutes: day fractions that should meet differ in their last bits.
    const qint64 algus = std::llround((graafik->GetKuupaev() + vahetus->GetAlgKell()) * 1440) + GetAlgIntervall();
    const qint64 lopp = algus + GetKestus();
    const qint64 f = std::llround(rangeStart * 1440), t = std::llround(rangeEnd * 1440);
    // Ranges that only touch do not overlap. With a shift from 08:00, an offset of 60 and a length
    // of 30, the activity covers minutes 540 to 570 of its day: a range of 08:30 to 09:00 ends at
    // 540 and a range from 09:30 starts at 570, so both miss it, while 09:29 to 10:00 hits.
    return (f <= algus && t > algus) || (algus <= f && f < lopp);
}

bool TBOTegevus::IsValid(IBOErrorList* errors)
{
    if (GetKestus() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Kestus"), bekRequired));
    const Ref<IBOTooLiik> liik = GetTooliik();
    if (!liik || liik->GetID() == 0) {
        errors->Add(CreateErrInf(QStringLiteral("Tooliik"), bekRequired));
    } else if (liik->GetID() == tlkEnneVahetust) {
        if (GetAlgIntervall() >= 0)
            errors->Add(CreateErrInf(QStringLiteral("Tegevus peab algama enne vahetuse algust"), bekMessage));
    } else if (GetAlgIntervall() < 0) {
        errors->Add(CreateErrInf(QStringLiteral("AlgIntervall"), bekRequired));
    }
    const Ref<IBOGraafikuItm> graafik = GetGraafik();
    if (!graafik) {
        errors->Add(CreateErrInf(QStringLiteral("Graafik"), bekRequired));
        // The remaining rules all read the item, so checking stops here.
        return false;
    }
    const Ref<IBOVahetus> vahetus = graafik->GetVahetus();
    const Ref<IBOVahetuseLiik> vahetuseLiik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    if (!vahetus) {
        errors->Add(CreateErrInf(QStringLiteral("Graafik.Vahetus"), bekRequired));
    } else if (!vahetuseLiik || !vahetuseLiik->GetOnToopaev()) {
        errors->Add(CreateErrInf(QStringLiteral("Vahetusele \"%1\" ei saa tegevusi lisada").arg(vahetus->GetName()),
                                 bekMessage));
    } else if (vahetuseLiik->GetID() == vhlTegevustest || vahetuseLiik->GetID() == vhlKordPaevas) {
        // Such a shift takes its hours from the activities, so they are checked against each other
        // and not against the limits of the shift.
        validateTegevustest(errors, graafik->GetTegevused());
    } else if (liik) {
        validateTavaline(errors, graafik->GetTegevused(), vahetus);
    }
    validateProjekt(errors, graafik);
    // The whole list is counted, so errors that the caller had already put in also make the result
    // false.
    return errors->GetCount() == 0;
}

// Hours from the activities: every reducing activity of the item must touch work time, then the layer rules.
void TBOTegevus::validateTegevustest(IBOErrorList* errors, ITegevusteList* tegevused)
{
    if (!GetTooliik())
        return;
    const int count = tegevused ? tegevused->GetCount() : 0;
    for (int r = 0; r < count; ++r) {
        const Ref<IBOTegevuseKestus> reducing = tegevused->GetTegevus(r);
        if (!VahendabTootunde(reducing))
            continue;
        bool leitud = false;
        for (int i = 0; i < count && !leitud; ++i) {
            const Ref<IBOTegevuseKestus> a = tegevused->GetTegevus(i);
            // The partner must give work time itself: another reducing activity or one of the kind
            // tlkMitteToo does not count. Touching is enough at this point, as Overlap does not
            // ask for full containment.
            leitud = !VahendabTootunde(a) && TooliigiID(a) != tlkMitteToo && a->Overlap(reducing);
        }
        if (!leitud)
            errors->Add(CreateErrInf(QStringLiteral("Tegevuse \"%1\" toimumisaeg peab jääma mõne tööaega andva tegevuse "
                                                    "toimumisaja sisse!")
                                         .arg(reducing->Description()),
                                     bekMessage));
    }
    // The layer check hands back an activity only when there is one whose bookings this activity
    // has to match.
    if (const Ref<IBOTegevuseKestus> w = validateKihid(errors, tegevused))
        validateKonteiner(errors, w);
}

// A reducing activity books its minutes like the work-giving activity that contains it.
void TBOTegevus::validateKonteiner(IBOErrorList* errors, IBOTegevuseKestus* w)
{
    const QString wd = w->Description();
    auto lisa = [&](const QString& text, IBORegister* value) {
        errors->Add(CreateErrInf(text.arg(wd, nimiVoiMaaramata(value)), bekMessage));
    };
    if (OnErinevadVaartused(w->GetTasuliik(), GetTasuliik()))
        lisa(QStringLiteral("Tegevuse tasuliik peab olema sama mis tegevusel \"%1\" (Tasuliik: \"%2\")!"), w->GetTasuliik());
    // The pay type belongs to the general activity interface, but project, unit and department
    // need IBOTegevus. If the container lacks it, the three count as nil in the comparisons.
    const Ref<IBOTegevus> wt = supports<IBOTegevus>(w);
    const Ref<IBOProjekt> projekt = wt ? wt->GetProjekt() : Ref<IBOProjekt>();
    const Ref<IBOAllyksus> allyksus = wt ? wt->GetAllyksus() : Ref<IBOAllyksus>();
    const Ref<IBOOsakond> osakond = wt ? wt->GetOsakond() : Ref<IBOOsakond>();
    if (OnErinevadVaartused(projekt, GetProjekt()))
        lisa(QStringLiteral("Tegevuse projekt peab olema sama mis tegevusel \"%1\" (Projekt: \"%2\")!"), projekt);
    if (OnErinevadVaartused(allyksus, GetAllyksus()))
        lisa(QStringLiteral("Tegevuse allüksus peab olema sama mis tegevusel \"%1\" (Allüksus: \"%2\")!"), allyksus);
    if (OnErinevadVaartused(osakond, GetOsakond()))
        lisa(QStringLiteral("Tegevuse osakond peab olema sama mis tegevusel \"%1\" (Osakond: \"%2\")!"), osakond);
}

QString TBOTegevus::valjaspoolVahetust(IBOVahetus* vahetus)
{
    return QStringLiteral("Tegevus peab jääma vahetuse piiridesse! (TBOTegevus.IsValid %1 < %2+%3)")
        .arg(vahetus->GetKestus())
        .arg(GetAlgIntervall())
        .arg(GetKestus());
}

void TBOTegevus::validateProjekt(IBOErrorList* errors, IBOGraafikuItm* graafik)
{
    const Ref<IBOProjekt> projekt = GetProjekt();
    if (!projekt)
        return;
    const TDateTime kuupaev = graafik->GetKuupaev();
    const QString ddmmyyyy = QStringLiteral("dd.mm.yyyy");
    // Both end dates are usable days: with an end date of 31.03.2020 an item on that day passes
    // and one on 01.04.2020 is refused. An empty end date leaves the project open.
    if (kuupaev < projekt->GetAlates())
        errors->Add(CreateErrInf(QStringLiteral("Projekt on kasutatav alles alates ") + formatDateTime(ddmmyyyy, projekt->GetAlates()),
                                 bekMessage));
    if (!isEmptyDate(projekt->GetKuni()) && projekt->GetKuni() < kuupaev)
        errors->Add(CreateErrInf(QStringLiteral("Projekt on kasutatav kuni ") + formatDateTime(ddmmyyyy, projekt->GetKuni()),
                                 bekMessage));
}

void TBOTegevus::Assign(IBOBase* source)
{
    TBaseTegevuseKestus::Assign(source);
    if (auto* tegevus = supports<IBOTegevus>(source)) {
        m_projekt = tegevus->GetProjekt();
        m_osakond = tegevus->GetOsakond();
        m_allyksus = tegevus->GetAllyksus();
    }
    // The source's codes are added to this activity's own list, which GetAnalyytika makes if
    // needed, so the two activities do not share a list. Clone differs: it takes over the item but
    // leaves the codes alone.
    if (auto* owner = supports<IAnalyticsOwner>(source))
        GetAnalyytika()->LisaKoodid(owner->GetAnalyytika_IAO());
}

void TBOTegevus::Clone(IBOBase* source)
{
    TBaseTegevuseKestus::Clone(source);
    if (auto* tegevus = supports<IBOTegevus>(source)) {
        SetOwner(tegevus->GetGraafik());
        m_projekt = tegevus->GetProjekt();
        m_allyksus = tegevus->GetAllyksus();
        m_osakond = tegevus->GetOsakond();
    }
}

void TBOTegevus::DoRefresh()
{
    // Only a list that was already made is refreshed; the member is read directly because
    // GetAnalyytika would create one.
    if (auto* list = supports<IBOList>(m_analyytika.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            list->GetItem(i)->Refresh();
    TBaseTegevuseKestus::DoRefresh();
}

void TBOTegevus::DoSetEmpty()
{
    TBaseTegevuseKestus::DoSetEmpty();
    m_projekt.reset();
    m_allyksus.reset();
    m_osakond.reset();
    m_analyytika.reset();
    // The flag has to fall with the list. If it stayed set, the emptied object could be filled
    // with another activity and still claim that no links exist.
    m_analyytikaTuhi = false;
}

void TBOTegevus::DoValidate()
{
    ValidateWithErrorList();
}

void TBOTegevus::Save()
{
    // An unchanged activity returns before the lock is asked about, so saving an item with
    // untouched activities does not trip over a locked month.
    if (GetState() != boNew && GetState() != boChanged)
        return;
    if (const Ref<IBOGraafikuItm> item = GetGraafik())
        KontrolliKuuLukk(item->GetKuupaev());
    TBaseTegevuseKestus::Save();
}

void TBOTegevus::Delete()
{
    // Deleting asks about the lock whatever the state, because removing an unchanged activity
    // alters the month too.
    if (const Ref<IBOGraafikuItm> item = GetGraafik())
        KontrolliKuuLukk(item->GetKuupaev());
    TBaseTegevuseKestus::Delete();
}
