/*
 * Implements organisational units and their month plans as business objects. A unit tells whether
 * its validity period covers a day or a month, keeps the full lists of regimes and shifts once
 * loaded, and builds its contract, employee and plan lists afresh on each call from filters, views
 * and parameterised database sources. A month plan joins a unit with a year and month; it takes
 * the actual minutes from the unit's month schedule on first read and divides planned and actual
 * minutes by the calendar's norm to get full-time equivalents.
 */
#include "domain/BOAllyksus.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "opf/DateFormat.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOTyypGr.h"
#include "schedule/OmanikeKuuGraafikud.h"

const BOClassInfo& TBOAllyksus::staticClass()
{
    // Built on the first call and kept for the life of the program. The property table starts from
    // the base class's table, so the inherited properties stay reachable through this one.
    static const BOClassInfo info{
        QStringLiteral("TBOAllyksus"), &TBORegisterExt::staticClass(),
        PropertyTable(&TBORegisterExt::staticClass().properties, {
            prop::date("Alates", &TBOAllyksus::GetAlates, &TBOAllyksus::SetAlates),
            prop::date("Kuni", &TBOAllyksus::GetKuni, &TBOAllyksus::SetKuni),
        }),
        boFactory<TBOAllyksus>()};
    return info;
}

const BOClassInfo& TBOAllyksuseKuuPlaan::staticClass()
{
    // FTEPlan and FTEReal have a getter only: they are calculated from the minutes and cannot be
    // set through the table.
    static const BOClassInfo info{
        QStringLiteral("TBOAllyksuseKuuPlaan"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::word("Aasta", &TBOAllyksuseKuuPlaan::GetAasta, &TBOAllyksuseKuuPlaan::SetAasta),
            prop::word("Kuu", &TBOAllyksuseKuuPlaan::GetKuu, &TBOAllyksuseKuuPlaan::SetKuu),
            prop::reference("Allyksus", &TBOAllyksuseKuuPlaan::GetAllyksus, &TBOAllyksuseKuuPlaan::SetAllyksus),
            prop::integer("KlienteP", &TBOAllyksuseKuuPlaan::GetKlienteP, &TBOAllyksuseKuuPlaan::SetKlienteP),
            prop::integer("KlienteT", &TBOAllyksuseKuuPlaan::GetKlienteT, &TBOAllyksuseKuuPlaan::SetKlienteT),
            prop::integer("TooHPlan", &TBOAllyksuseKuuPlaan::GetTooHPlan, &TBOAllyksuseKuuPlaan::SetTooHPlan),
            prop::integer("TooHReal", &TBOAllyksuseKuuPlaan::GetTooHReal, &TBOAllyksuseKuuPlaan::SetTooHReal),
            prop::floating<TBOAllyksuseKuuPlaan>("FTEPlan", &TBOAllyksuseKuuPlaan::GetFTEPlan),
            prop::floating<TBOAllyksuseKuuPlaan>("FTEReal", &TBOAllyksuseKuuPlaan::GetFTEReal),
        }),
        boFactory<TBOAllyksuseKuuPlaan>()};
    return info;
}

// --- TBOAllyksus

void TBOAllyksus::DoSetEmpty()
{
    TBORegisterExt::DoSetEmpty();
    // With the kept lists dropped, the next GetTyypgraafikud or GetVahetused loads from the
    // database again.
    m_tyypgraafikud.reset();
    m_vahetused.reset();
    m_alates = EmptyDate;
    m_kuni = EmptyDate;
}

bool TBOAllyksus::IsValid(IBOErrorList* errors)
{
    // The base class's result is not needed, as both checks write to the same list and its count
    // decides at the end. Errors already in the list on entry therefore make the result false too.
    TBORegisterExt::IsValid(errors);
    const TDateTime alates = GetAlates();
    const TDateTime kuni = GetKuni();
    // An empty date leaves the period open at that end and is not compared; the same day for both
    // passes.
    if (!isEmptyDate(alates) && !isEmptyDate(kuni) && alates > kuni)
        errors->Add(CreateErrInf(QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev (")
                                     + formatDateTime(QStringLiteral("yyyy-mm-dd"), alates) + QStringLiteral(" .. ")
                                     + formatDateTime(QStringLiteral("yyyy-mm-dd"), kuni) + u')',
                                 bekMessage));
    return errors->GetCount() == 0;
}

bool TBOAllyksus::OnKasutuses(quint16 aasta, quint16 kuu)
{
    return perioodidKattuvad(GetAlates(), GetKuni(), kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu));
}

bool TBOAllyksus::OnKasutuses(TDateTime kuupaev)
{
    const TDateTime alates = GetAlates();
    const TDateTime kuni = GetKuni();
    // Both ends belong to the period: a unit in use from the 5th to the 20th counts on both days
    // but not on the 21st. An empty date sets no limit.
    if (!isEmptyDate(alates) && alates > kuupaev)
        return false;
    return isEmptyDate(kuni) || kuupaev <= kuni;
}

Ref<IObjektiKuuGraafik> TBOAllyksus::GetKuuGraafik(quint16 aasta, quint16 kuu)
{
    // The lambda captures the year and month by reference, so it may be called only while this
    // method runs and must not be stored.
    return hoitudKuuGraafik(aasta, kuu, [&] { return Ref<IObjektiKuuGraafik>(TObjektiKuuGraafik::Create<TAllyksuseKuuGraafik>(aasta, kuu, this).get()); });
}

Ref<IBOList> TBOAllyksus::GetVahetusePaev(IBOBase* vahetus, quint16 aasta, quint16 kuu, quint16 paev)
{
    auto* v = supports<IBOVahetus>(vahetus);
    // An object that is not a shift gives a null list, which callers have to tell from an empty
    // one.
    return v ? GetKuuGraafik(aasta, kuu)->GetGraafik(v, paev) : Ref<IBOList>();
}

Ref<IBOList> TBOAllyksus::GetKuudePlaanid()
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAllyksuseKuuPlaan::iid(), true);
    list->Load(GetFilterBuilder()->SameBO(QStringLiteral("[Allyksus]"), this), QStringLiteral("Aasta DESC,Kuu DESC"));
    return Ref<IBOList>(list.get());
}

Ref<IBOList> TBOAllyksus::GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet)
{
    IOPFFilterBuilder* fb = GetFilterBuilder();
    // AND is added without spaces, so the builder's conditions must bring their own brackets.
    QString filter = fb->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu))
                   + QStringLiteral("AND") + fb->SameBO(QStringLiteral("Allyksus"), this);
    // Without amet the condition is left out and contracts are listed whatever their Amet.
    if (amet)
        filter += QStringLiteral("AND") + fb->SameBO(QStringLiteral("Amet"), amet);
    Ref<TExQueryBOList> list =
        makeRef<TExQueryBOList>(IBOTooleping::iid(), QStringLiteral("VIEW_Yksuse_Lepingud"), QStringLiteral("Tooleping"));
    list->Load(filter, QStringLiteral("Perenimi,Eesnimi,LepinguNr,Alates"), false);
    return Ref<IBOList>(list.get());
}

Ref<IBOList> TBOAllyksus::GetToolised(quint16 aasta, quint16 kuu)
{
    IOPFFilterBuilder* fb = GetFilterBuilder();
    // The same month and unit condition as in GetToolepingud, without the choice by Amet.
    const QString filter =
        fb->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu))
        + QStringLiteral("AND") + fb->SameBO(QStringLiteral("Allyksus"), this);
    Ref<TExQueryBOList> list =
        makeRef<TExQueryBOList>(IBOTooline::iid(), QStringLiteral("VIEW_Tootaja_Lepingud"), QStringLiteral("Tooline"));
    list->Load(filter, QStringLiteral("[Perenimi],[Eesnimi]"), false);
    return Ref<IBOList>(list.get());
}

Ref<IBOList> TBOAllyksus::GetToolKainud(quint16 aasta, quint16 kuu, IBOAmet* amet)
{
    // The unit's own contracts stay in front in their name order, and the others follow in the
    // order their source gives them. Adding to this list is possible because GetToolepingud makes
    // a new one for each call.
    Ref<IBOList> list = GetToolepingud(aasta, kuu, amet);
    // Only typed values reach the call: dates and IDs.
    const QString source = QStringLiteral("VoorasAllyksusesTootanud(%1,%2,%3,%4)")
                               .arg(GetFilterBuilder()->DateToStr(kuuAlgus(aasta, kuu)), GetFilterBuilder()->DateToStr(kuuLopp(aasta, kuu)))
                               .arg(GetID())
                               .arg(amet && amet->GetID() != 0 ? QString::number(amet->GetID()) : QStringLiteral("NULL"));
    // An amet that is missing or has the ID 0 has become NULL here: for unit 7 the arguments are
    // then the month's first day, its last day, 7 and NULL.
    Ref<TExQueryBOList> voorad = makeRef<TExQueryBOList>(IBOTooleping::iid(), source, QStringLiteral("Tooleping"));
    voorad->Load(QString(), QString(), true);
    // editable is another interface of the same object, so what is added through it shows in the
    // list returned.
    auto* editable = supports<IEditableBOList>(list.get());
    for (int i = 0; i < voorad->GetCount(); ++i)
        editable->Add(voorad->GetItem(i));
    return list;
}

namespace {

// Every object of the type in that order, loaded on the first call and kept in the member; not lazy, as a
// list of them is read whole.
Ref<IBOList> koikJarjestuses(Ref<IBOList>& hoitud, const QUuid& tyyp, const QString& jarjestus)
{
    // Only a null reference starts a load; a list that came back empty counts as loaded. The
    // member is set after Load, so a load that throws leaves it null and the next call tries
    // again.
    if (!hoitud) {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(tyyp, false);
        list->Load(QString(), jarjestus, false);
        hoitud = Ref<IBOList>(list.get());
    }
    return hoitud;
}

}  // namespace

Ref<IBOList> TBOAllyksus::GetTyypgraafikud()
{
    // The filter is empty, so the list is not limited to this unit. Callers share the one kept
    // object, and a change made to it shows up for later callers.
    return koikJarjestuses(m_tyypgraafikud, IBOTyypgraafik::iid(), QStringLiteral("[Name]"));
}

Ref<IBOList> TBOAllyksus::GetVahetused()
{
    return koikJarjestuses(m_vahetused, IBOVahetus::iid(), QStringLiteral("[Systeemne],[AlgKell],[Name]"));
}

Ref<IBOList> TBOAllyksus::GetVahetusedKasutusel(quint16 aasta, quint16 kuu, int paevi, const QList<TBOID>& liigid)
{
    // paevi counts back from the month's last day: in a month of 30 days, 7 gives a range from the
    // 23rd to the 30th.
    const TDateTime viimane = kuuLopp(aasta, kuu);
    QString liik = QStringLiteral("NULL");
    QString filter;
    // The source takes a single kind as its parameter; several kinds go into a filter on its
    // result instead. Kind 3 alone passes 3 and no filter, kinds 3 and 5 pass NULL and "(Liik IN
    // (3,5))", and an empty list passes NULL with no filter.
    if (liigid.size() == 1) {
        liik = QString::number(liigid.first());
    } else if (liigid.size() > 1) {
        QStringList ids;
        for (TBOID id : liigid)
            ids << QString::number(id);
        filter = QStringLiteral("(Liik IN (") + ids.join(u',') + QStringLiteral("))");
    }
    const QString source = QStringLiteral("AllyksusesKasutatudVahetused(%1,%2,%3,%4)")
                               .arg(GetID())
                               .arg(GetFilterBuilder()->DateToStr(viimane - paevi), GetFilterBuilder()->DateToStr(viimane), liik);
    Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(IBOVahetus::iid(), source, QStringLiteral("Vahetus"));
    list->Load(filter, QString(), false);
    return Ref<IBOList>(list.get());
}

// --- TBOAllyksuseKuuPlaan

void TBOAllyksuseKuuPlaan::DoSetEmpty()
{
    m_allyksus.reset();
    m_aasta = 0;
    m_kuu = 0;
    m_klienteP = 0;
    m_klienteT = 0;
    m_tooHPlan = 0;
    // 0 marks the actual minutes as not yet computed.
    m_tooHReal = 0;
}

bool TBOAllyksuseKuuPlaan::KuuInfoOK()
{
    const quint16 aasta = GetAasta();
    const quint16 kuu = GetKuu();
    return aasta >= 2000 && aasta <= 2100 && kuu >= 1 && kuu <= 12;
}

int TBOAllyksuseKuuPlaan::kuuNorm()
{
    // The calendar is asked only for a valid month; the 0 otherwise tells the two FTE getters that
    // there is nothing to divide by.
    return KuuInfoOK() ? workTimeCalendar().NormTooaegMinutites(GetAasta(), GetKuu()) : 0;
}

double TBOAllyksuseKuuPlaan::GetFTEPlan()
{
    const int norm = kuuNorm();
    // With a norm of 10080 minutes, 20160 planned minutes are 2.0 full-time equivalents. The cast
    // keeps the fraction that integer division would lose.
    return norm == 0 ? 0.0 : double(GetTooHPlan()) / norm;
}

double TBOAllyksuseKuuPlaan::GetFTEReal()
{
    const int norm = kuuNorm();
    // Reading the actual minutes may start the schedule's computation, which a zero norm avoids.
    return norm == 0 ? 0.0 : double(GetTooHReal()) / norm;
}

int TBOAllyksuseKuuPlaan::GetTooHReal()
{
    BeforeGetProperty();
    // A month whose total really is 0 is computed again on each read. Any other result stays as it
    // is when the schedule changes later, until SetTooHReal puts it back to 0. Without a unit or a
    // valid month the stored value is returned.
    if (m_tooHReal == 0 && m_allyksus && KuuInfoOK()) {
        // The unit's worked minutes of the month less those of the kinds left out of full-time equivalents.
        const quint16 aasta = GetAasta(), kuu = GetKuu();
        const Ref<IObjektiKuuSummad> graafik = supports<IObjektiKuuSummad>(m_allyksus->GetKuuGraafik(aasta, kuu));
        int minutid = graafik->GetTootunnid()->GetKokku();
        const Ref<IPersistentBOList> valja = sysOptions().GetKuuCalcParameetrid(aasta, kuu)->GetFTEIgnoreeriTooliigid();
        // A null list of ignored kinds leaves the total uncut. With 9600 minutes in all and two
        // ignored kinds of 480 and 120, 9000 remain.
        for (int i = 0; valja && i < valja->GetCount(); ++i)
            minutid -= graafik->GetTootunnid(valja->GetItem(i).get())->GetKokku();
        m_tooHReal = minutid;
    }
    return m_tooHReal;
}

QString TBOAllyksuseKuuPlaan::Description()
{
    QString text;
    if (const Ref<IBOAllyksus> allyksus = GetAllyksus())
        text = allyksus->Description() + QStringLiteral(", ");
    // The month is named only when valid, so LongMonthName gets a number from 1 to 12.
    if (KuuInfoOK())
        text += QString::number(GetAasta()) + u' ' + LongMonthName(GetKuu());
    return text;
}

bool TBOAllyksuseKuuPlaan::IsValid(IBOErrorList* errors)
{
    const quint16 aasta = GetAasta();
    const quint16 kuu = GetKuu();
    // 0 means not filled in and is reported as required; the range message is for filled values,
    // so year and month give at most one error each. Checking goes on after an error, so the user
    // sees them together.
    if (aasta == 0)
        errors->Add(CreateErrInf(QStringLiteral("Aasta"), bekRequired));
    else if (aasta < 2000 || aasta > 2100)
        errors->Add(CreateErrInf(QStringLiteral("Aasta peab olema vahemikus 2000 .. 2100"), bekMessage));
    if (kuu == 0)
        errors->Add(CreateErrInf(QStringLiteral("Kuu"), bekRequired));
    else if (kuu > 12)
        errors->Add(CreateErrInf(QStringLiteral("Kuu peab olema vahemikus 1 .. 12"), bekMessage));
    const Ref<IBOAllyksus> allyksus = GetAllyksus();
    // The duplicate search puts the unit's ID into its filter, so it runs only for a unit that is
    // set and has an ID other than 0.
    if (!allyksus || allyksus->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Allyksus"), bekRequired));
    else if (CheckForDublicate(QStringLiteral("(Aasta=%1)AND(Kuu=%2)AND(Allyksus=%3)").arg(aasta).arg(kuu).arg(allyksus->GetID())))
        errors->Add(CreateErrInf(QStringLiteral("Allüksuse selle kuu plaan on juba andmebaasis olemas!"), bekMessage));
    // Planned minutes must be given, while the client counts may stay 0.
    if (GetTooHPlan() == 0)
        errors->Add(CreateErrInf(QStringLiteral("TooHPlan"), bekRequired));
    return errors->GetCount() == 0;
}
