/*
 * Holds the calculation parameters of single months, finds the object for a given month, and
 * drives the month locks kept in the database. The lookup checks the range, turns year and month
 * into an ID and keeps the last object it handed out. Functions that move the lock run a stored
 * procedure and then have the cached month objects refreshed, while the lock check asks the
 * database directly. Working-day counts and the year's holidays are fetched on first need and kept
 * in the month object.
 */
#include "domain/BOCalcParams.h"

#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/cBOList.h"

#include <QDate>
#include <QDateTime>

namespace {

// The first value of an ad-hoc query as a date; the empty date for no row or NULL.
TDateTime dateValue(const QVariant& v)
{
    // Tested first because the conversions below would turn NULL into a zero value instead of the
    // empty date. Date-times and plain numbers lose their time part, so callers can compare whole
    // days.
    if (v.isNull() || !v.isValid())
        return EmptyDate;
    if (v.typeId() == QMetaType::QDate)
        return fromQDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return dateOf(fromQDateTime(v.toDateTime()));
    return dateOf(v.toDouble());
}

Ref<IBOExecuteSQL> executeSql(const QString& sql)
{
    // The query object is returned after Execute so that firstValueDate can read its value; the
    // lock functions run it for its effect and drop it.
    Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    q->SetCommand(sql);
    q->Execute();
    return q;
}

TDateTime firstValueDate(const QString& sql)
{
    return dateValue(executeSql(sql)->GetValue());
}

// Month objects read their lock again after the database moved it.
void kuudLoeUuesti()
{
    // If the service does not offer the internal interface, nothing is refreshed and cached months
    // keep the lock they had.
    if (auto* dm = supports<IOPFInternalService>(&opfService()))
        dm->RefreshBOCache(ICalcParameter::iid());
}

bool kuuLubatud(quint16 aasta, quint16 kuu)
{
    // Both ends are included: 1990/1 and 2100/12 pass, 1989/12 and 2101/1 do not. Validation and
    // the lookup share this test, so a month that validates can also be looked up.
    return kuu >= 1 && kuu <= 12 && aasta >= 1990 && aasta <= 2100;
}

QString kuuVigaTekst(quint16 aasta, quint16 kuu)
{
    return QStringLiteral("Aasta või kuu väljaspool lubatud vahemikku! (%1/%2)").arg(kuu).arg(aasta);
}

}  // namespace

// --- type information

const BOClassInfo& TCalcParameter::staticClass()
{
    // The names stand in the order of the TKehtivuseSuund values 0, 1 and 2; keep the two in step
    // when adding a direction.
    static const QStringList suunad = {QStringLiteral("ksAntudKuu"), QStringLiteral("ksJargmisedKuud"),
                                       QStringLiteral("ksEelmisedKuud")};
    static const BOClassInfo info{
        QStringLiteral("TCalcParameter"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::word("Aasta", &TCalcParameter::GetAasta, &TCalcParameter::SetAasta),
            prop::word("Kuu", &TCalcParameter::GetKuu, &TCalcParameter::SetKuu),
            prop::word("NormToominutid", &TCalcParameter::GetNormToominutid, &TCalcParameter::SetNormToominutid),
            prop::word("PyhadeLyhendus", &TCalcParameter::GetPyhadeLyhendus, &TCalcParameter::SetPyhadeLyhendus),
            prop::boolean("Lukus", &TCalcParameter::GetLukus, &TCalcParameter::SetLukus),
            prop::enumeration("SalvestamiseSuund", QStringLiteral("TKehtivuseSuund"), suunad,
                              &TCalcParameter::GetSalvestamiseSuund, &TCalcParameter::SetSalvestamiseSuund),
        }),
        boFactory<TCalcParameter>()};
    return info;
}

// --- TCalcParameter

void TCalcParameter::DoSetEmpty()
{
    m_aasta = m_kuu = 0;
    m_normToominutid = m_pyhadeLyhendus = 0;
    // An emptied month counts as locked until a value is set.
    m_lukus = true;
    // -1 marks "not counted yet"; 0 could not, since it is a possible count.
    m_aripaevi = -1;
    m_suund = ksAntudKuu;
    m_aastaPyhad.reset();
}

void TCalcParameter::DoValidate()
{
    const quint16 aasta = GetAasta();
    const quint16 kuu = GetKuu();
    if (!kuuLubatud(aasta, kuu))
        throw EBOValidateError(kuuVigaTekst(aasta, kuu));
}

QString TCalcParameter::Description()
{
    return QStringLiteral("%1.%2: %3/%4").arg(GetKuu()).arg(GetAasta()).arg(GetNormToominutid()).arg(GetPyhadeLyhendus());
}

quint16 TCalcParameter::GetNormToominutid()
{
    BeforeGetProperty();
    return m_normToominutid;
}

void TCalcParameter::SetNormToominutid(quint16 value)
{
    SetProp(m_normToominutid, value);
}

Ref<ICalcParameter> TCalcParameter::GetNextMonthParams()
{
    const quint16 aasta = GetAasta();
    const quint16 kuu = GetKuu();
    // December rolls over: 2024/12 asks for 2025/1. From 2100/12 the lookup throws, because 2101
    // is outside the range.
    if (kuu >= 12)
        return sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(aasta + 1), quint16(1));
    return sysOptions().GetKuuCalcParameetrid(aasta, static_cast<quint16>(kuu + 1));
}

Ref<ICalcParameter> TCalcParameter::GetPrevMonthParams()
{
    const quint16 aasta = GetAasta();
    const quint16 kuu = GetKuu();
    // January goes back a year: 2024/1 asks for 2023/12. From 1990/1 the lookup throws.
    if (kuu <= 1)
        return sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(aasta - 1), quint16(12));
    return sysOptions().GetKuuCalcParameetrid(aasta, static_cast<quint16>(kuu - 1));
}

Ref<IPersistentBOList> TCalcParameter::GetPYHIgnoreeriTasuliigid()
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTasuliik::iid(), true);
    list->Load(list->GetFilterBuilder()->BoolExp(QStringLiteral("[OnYletunnid]"), true), QStringLiteral("[Name]"));
    return Ref<IPersistentBOList>(list.get());
}

Ref<IPersistentBOList> TCalcParameter::GetFTEIgnoreeriTooliigid()
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooLiik::iid(), true);
    list->Load(QStringLiteral("UID=%1").arg(int(tlkFTEValine)), QString());
    return Ref<IPersistentBOList>(list.get());
}

TDateTime TCalcParameter::GetAvatudKuu()
{
    return EsimeseAvatudKuuAlgus();
}

qint32 TCalcParameter::GetAripaevi()
{
    // Counted on the first call only. With 20 ordinary days and 1 pre-holiday day the result is
    // 21, and later calls return it without asking the calendar.
    if (m_aripaevi == -1) {
        IWorkTimeCalendar& kalender = workTimeCalendar();
        const quint16 aasta = GetAasta();
        const quint16 kuu = GetKuu();
        m_aripaevi = kalender.PaeviTyybist(aasta, kuu, ptTavaline) + kalender.PaeviTyybist(aasta, kuu, ptPyhadeEelne);
    }
    return m_aripaevi;
}

Ref<IBOSysAastaPyhad> TCalcParameter::aastaPyhad()
{
    // The year itself is the ID of the holiday object. A null result is not remembered, so the
    // next call asks again.
    if (!m_aastaPyhad)
        m_aastaPyhad = opfService().Get<IBOSysAastaPyhad>(GetAasta());
    return m_aastaPyhad;
}

TKuuPyhad TCalcParameter::GetKuuPyhad(TBOID liikID)
{
    const quint16 kuu = GetKuu();
    Ref<IBOSysAastaPyhad> pyhad = aastaPyhad();
    // Without a holiday object for the year the caller gets an empty TKuuPyhad rather than an
    // error.
    return pyhad ? pyhad->GetKuuPyhad(kuu, liikID) : TKuuPyhad();
}

bool TCalcParameter::GetOnPyha(quint16 paev, TBOID liikID)
{
    BeforeGetProperty();
    Ref<IBOSysAastaPyhad> pyhad = aastaPyhad();
    // The month must be checked before it is used as an index below. m_kuu is read directly here,
    // which is why BeforeGetProperty is called at the top.
    if (!pyhad || m_kuu < 1 || m_kuu > 12)
        return false;
    // Held in a local so that the month's records stay alive for the whole loop. The year is
    // indexed by month number, so March is entry 3.
    const TAastaPyhad aasta = pyhad->GetAastaPyhad();
    for (const TPyhaRec& rec : aasta[m_kuu])
        if (rec.Paev == paev && PyhaOnLiiki(rec.Pyha, liikID))
            return true;
    return false;
}

// --- TKuuCalcParamsLookup

Ref<ICalcParameter> TKuuCalcParamsLookup::GetKuuCalcParameetrid(quint16 aasta, quint16 kuu)
{
    if (!kuuLubatud(aasta, kuu))
        throw EBOError(kuuVigaTekst(aasta, kuu));
    // The held object stays for the same month; any other month is replaced by the data manager's.
    const TBOID id = TBOID(aasta) * 100 + kuu;
    // March 2024 has the ID 2024 * 100 + 3 = 202403; with months limited to 1..12 no two months
    // share an ID. The range check has already thrown for a bad month, so m_held is left alone in
    // that case.
    if (!m_held || m_held->GetID() != id)
        m_held = opfService().Get<ICalcParameter>(id);
    return m_held;
}

Ref<ICalcParameter> TKuuCalcParamsLookup::GetKuuCalcParameetrid(TDateTime kuupaev)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    // Without this the cast to 16 bits could wrap into a valid year: 67560 would become 2024. Year
    // 0 fails the range check instead, so the error text shows 0 as the year.
    if (aasta < 0 || aasta > 0xFFFF)
        aasta = 0;  // reported by the range check
    return GetKuuCalcParameetrid(static_cast<quint16>(aasta), static_cast<quint16>(kuu));
}

// --- month locks

void LukustaVanaKuu()
{
    // The procedure has to run before the refresh, or the cached months would read their old lock
    // again.
    executeSql(QStringLiteral("EXECUTE PROCEDURE LukustaVanaKuu"));
    kuudLoeUuesti();
}

void SetKuuLukusOlek(quint16 aasta, quint16 kuu, bool lukus)
{
    // Numbers only reach the statement: "2024,03".
    executeSql(QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(%1,%2, '%3')")
                   .arg(aasta, 4, 10, QLatin1Char('0'))
                   .arg(kuu, 2, 10, QLatin1Char('0'))
                   .arg(QChar(lukus ? u'T' : u'F')));
    kuudLoeUuesti();
}

TDateTime EsimeseAvatudKuuAlgus()
{
    // No row and NULL both come back as the empty date, which callers take to mean that no month
    // is locked.
    return firstValueDate(QStringLiteral("SELECT Avatud FROM AvatudKuu"));
}

void KontrolliKuuLukk(TDateTime kuupaev)
{
    if (isEmptyDate(kuupaev))
        return;
    // Read in the caller's transaction, not from the cached month: another workstation may have locked it.
    const TDateTime avatud = EsimeseAvatudKuuAlgus();
    // The first open day itself is allowed. With 1 April 2024 as the first open day, 31 March at
    // 23:59 is refused and 1 April at 00:00 passes. An empty avatud refuses nothing.
    if (!isEmptyDate(avatud) && dateOf(kuupaev) < avatud)
        throw EBOValidateError(KuudLukusTeade(avatud));
}

QString KuudLukusTeade(TDateTime avatudKuu)
{
    int aasta = 0, kuu = 0, paev = 0;
    // Only the year and month reach the text. The date should not be empty; KontrolliKuuLukk makes
    // sure of that before calling.
    decodeDate(avatudKuu, aasta, kuu, paev);
    return QStringLiteral("Kõik kuud enne %1 %2 on lukustatud ja nende andmeid muuta ei saa.")
        .arg(aasta)
        .arg(MonthNamePartitive(kuu));
}
