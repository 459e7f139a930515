/*
 * Checks date rules and puts them into words, ties a rule to each holiday, and keeps the dated
 * holidays of one year in twelve month arrays. A holiday makes its rule object on first read;
 * setting a rule copies its month and day back into the holiday, and validating the holiday also
 * validates the rule it holds. AddPyha fills the year's arrays one date at a time, and the queries
 * answer from them, the month and day queries filtering through PyhaOnLiiki.
 */
#include "domain/BOPyhad.h"

#include "domain/SysNames.h"
#include "opf/OPFGlobal.h"

namespace {

// Names stand at the index of their TCalcAlgoLiik value, so calXthWDay (2) is the third entry; a
// new kind needs its name at the matching place.
const QStringList& calcAlgoLiikNames()
{
    static const QStringList names = {QStringLiteral("calUnknown"), QStringLiteral("calFixDate"),
                                      QStringLiteral("calXthWDay"), QStringLiteral("calEaster")};
    return names;
}

// Month lengths of a leap year: a fixed date must exist in some year.
int leapYearMonthLength(int kuu)
{
    return daysInMonth(2000, kuu);
}

}  // namespace

bool PyhaOnLiiki(IBOPyha* pyha, TBOID liikID)
{
    // Tested before the null check, so kind 0 accepts even a null holiday and does not read the
    // kind, which would load the holiday.
    if (liikID == 0)
        return true;
    if (!pyha)
        return false;
    const Ref<IBOPyhaLiik> liik = pyha->GetLiik();
    return liik && liik->GetID() == liikID;
}

// --- type information

const BOClassInfo& TBOPyhaLiik::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOPyhaLiik"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {}),
        boFactory<TBOPyhaLiik>()};
    return info;
}

const BOClassInfo& TBOPyhaCalcAlgo::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOPyhaCalcAlgo"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::enumeration("Liik", QStringLiteral("TCalcAlgoLiik"), calcAlgoLiikNames(), &TBOPyhaCalcAlgo::GetLiik,
                              &TBOPyhaCalcAlgo::SetLiik),
            prop::integer("Paev", &TBOPyhaCalcAlgo::GetPaev, &TBOPyhaCalcAlgo::SetPaev),
            prop::integer("Param", &TBOPyhaCalcAlgo::GetParam, &TBOPyhaCalcAlgo::SetParam),
            prop::word("Kuu", &TBOPyhaCalcAlgo::GetKuu, &TBOPyhaCalcAlgo::SetKuu),
        }),
        boFactory<TBOPyhaCalcAlgo>()};
    return info;
}

const BOClassInfo& TBOPyha::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOPyha"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::reference("Liik", &TBOPyha::GetLiik, &TBOPyha::SetLiik),
            prop::reference("CalcAlgo", &TBOPyha::GetCalcAlgo, &TBOPyha::SetCalcAlgo),
            prop::word("Kuu", &TBOPyha::GetKuu, &TBOPyha::SetKuu),
            prop::word("Paev", &TBOPyha::GetPaev, &TBOPyha::SetPaev),
            prop::word("AlgAasta", &TBOPyha::GetAlgAasta, &TBOPyha::SetAlgAasta),
            prop::word("LopAasta", &TBOPyha::GetLopAasta, &TBOPyha::SetLopAasta),
            prop::integer("CalcAlgoID", &TBOPyha::GetCalcAlgoID, &TBOPyha::SetCalcAlgoID),
            prop::boolean("LyhendabToopaeva", &TBOPyha::GetLyhendabToopaeva, &TBOPyha::SetLyhendabToopaeva),
        }),
        boFactory<TBOPyha>()};
    return info;
}

const BOClassInfo& TBOSysAastaPyhad::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOSysAastaPyhad"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::word("Aasta", &TBOSysAastaPyhad::GetAasta),
        }),
        boFactory<TBOSysAastaPyhad>()};
    return info;
}

// --- TBOPyhaCalcAlgo

void TBOPyhaCalcAlgo::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_liik = calUnknown;
    // No rule kind accepts day -1, so an unfilled rule fails IsValid; 0 would pass as a day for an
    // Easter rule.
    m_paev = -1;
    m_param = 0;
    m_kuu = 0;
}

void TBOPyhaCalcAlgo::Save()
{
    throw EBOError(QStringLiteral("TBOPyhaCalcAlgo: Pole ette nähtud salvestamiseks"));
}

QString TBOPyhaCalcAlgo::Description()
{
    const qint32 paev = GetPaev();
    switch (GetLiik()) {
    case calFixDate:
        return paev > 0 ? QString::number(paev) + u' ' + LongMonthName(GetKuu()) : QString();
    case calXthWDay:
        return LongMonthName(GetKuu()) + u' ' + QString::number(paev) + u' ' + LongDayName(GetParam());
    case calEaster:
        // Day 0 is Easter itself. Otherwise day 1 takes the singular and Param gives the
        // direction: Paev 1 with Param 1 reads "1 päev peale munadepüha".
        if (paev < 1)
            return QStringLiteral("munadepüha");
        return QString::number(paev) + (paev == 1 ? QStringLiteral(" päev") : QStringLiteral(" päeva"))
             + (GetParam() >= 1 ? QStringLiteral(" peale") : QStringLiteral(" enne")) + QStringLiteral(" munadepüha");
    case calUnknown:
        break;
    }
    return GetName();
}

// Errors go into the caller's list and the result looks at the whole list, so errors that stood
// there before the call also give false. TBOPyha::IsValid relies on the shared list and ignores
// this result.
bool TBOPyhaCalcAlgo::IsValid(IBOErrorList* errors)
{
    const int kuu = GetKuu();
    const qint32 paev = GetPaev();
    const qint32 param = GetParam();
    const bool kuuOk = kuu >= 1 && kuu <= 12;
    switch (GetLiik()) {
    // The day's limit depends on the month, so the day is checked only when the month is in range:
    // day 31 in month 4 is refused with the limit 30.
    case calFixDate:
        if (!kuuOk)
            errors->Add(CreateErrInf(QStringLiteral("Kuu peab olema vahemikus 1..12"), bekMessage));
        else if (paev < 1 || paev > leapYearMonthLength(kuu))
            errors->Add(CreateErrInf(QStringLiteral("Päev peab olema vahemikus 1..%1").arg(leapYearMonthLength(kuu)),
                                     bekMessage));
        break;
    case calXthWDay:
        if (!kuuOk)
            errors->Add(CreateErrInf(QStringLiteral("Kuu peab olema vahemikus 1..12"), bekMessage));
        if (paev < 1 || paev > 6)
            errors->Add(CreateErrInf(QStringLiteral("Nädala number peab olema vahemikus 1..6"), bekMessage));
        if (param < 1 || param > 7)
            errors->Add(CreateErrInf(QStringLiteral("Päeva ID peab olema vahemikus 1..7"), bekMessage));
        break;
    case calEaster:
        if (paev < 0 || paev > 364)
            errors->Add(CreateErrInf(QStringLiteral("Päeva number peab olema vahemikus 0..364"), bekMessage));
        if (param != 1 && param != -1)
            errors->Add(CreateErrInf(QStringLiteral("Param"), bekRequired));
        break;
    case calUnknown:
        errors->Add(CreateErrInf(QStringLiteral("Liik"), bekRequired));
        break;
    }
    return errors->GetCount() == 0;
}

// --- TBOPyha

void TBOPyha::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_liik.reset();
    m_calcAlgo.reset();
    m_calcAlgoID = 0;
    m_kuu = m_paev = 0;
    m_algAasta = m_lopAasta = 0;
    m_lyhendab = false;
}

bool TBOPyha::IsValid(IBOErrorList* errors)
{
    TBORegister::IsValid(errors);
    if (!GetLiik())
        errors->Add(CreateErrInf(QStringLiteral("Liik"), bekRequired));
    // Start year 0 counts as not filled in, end year 0 as no end year. Equal years pass.
    if (GetAlgAasta() == 0)
        errors->Add(CreateErrInf(QStringLiteral("AlgAasta"), bekRequired));
    else if (GetLopAasta() != 0 && GetLopAasta() < GetAlgAasta())
        errors->Add(CreateErrInf(QStringLiteral("Lõppaasta peab olema peale Algaastat!"), bekMessage));
    // Looks at the field and not at GetCalcAlgo, which would make a default rule and hide that
    // none is held.
    if (m_calcAlgo)
        m_calcAlgo->IsValid(errors);
    else
        errors->Add(CreateErrInf(QStringLiteral("CalcAlgo"), bekRequired));
    return errors->GetCount() == 0;
}

Ref<IBOPyhaCalcAlgo> TBOPyha::GetCalcAlgo()
{
    if (m_calcAlgo)
        return m_calcAlgo;
    // Must come before the direct reads of m_calcAlgoID, m_kuu and m_paev below, which hold the
    // stored values only after a load.
    BeforeGetProperty();
    Ref<TBOPyhaCalcAlgo> algo = newBO<TBOPyhaCalcAlgo>();
    if (m_calcAlgoID != 0) {
        algo->SetID(m_calcAlgoID);  // loads itself on its first read
    } else {
        algo->SetLiik(calFixDate);
        algo->SetKuu(m_kuu);
        algo->SetPaev(m_paev);
    }
    // Kept through the field and not through SetCalcAlgo, so that merely reading the rule does not
    // count as a change of the holiday.
    m_calcAlgo = algo.get();
    return m_calcAlgo;
}

void TBOPyha::SetCalcAlgo(IBOPyhaCalcAlgo* value)
{
    // Loaded first, so that a later load does not overwrite the month and day taken from the rule.
    BeforeSetProperty();
    m_calcAlgo = value;
    if (value) {
        // An Easter rule has no month of its own: a rule of 2 days before Easter leaves Kuu 1 and
        // Paev 2 in the holiday, and the direction stays in the rule.
        m_kuu = value->GetLiik() == calEaster ? 1 : value->GetKuu();
        m_paev = static_cast<quint16>(value->GetPaev());
    }
    AfterSetProperty();
}

// --- TBOSysAastaPyhad

void TBOSysAastaPyhad::DoSetEmpty()
{
    for (TKuuPyhad& kuu : m_kuud.kuud)
        kuu.clear();
}

void TBOSysAastaPyhad::AddPyha(TBOID pyhaID, TDateTime kuupaev)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    if (aasta != id())
        throw EBOError(QStringLiteral("Vale aasta"));
    TKuuPyhad& pyhad = m_kuud[kuu];
    // Only the same holiday on the same day is a repeat. Two holidays may share a day, and one
    // holiday may fall on several days.
    for (const TPyhaRec& rec : pyhad)
        if (rec.Paev == paev && rec.Pyha && rec.Pyha->GetID() == pyhaID)
            throw EBOError(QStringLiteral("See püha on juba listis! %1 : %2").arg(paev).arg(pyhaID));
    pyhad.push_back({static_cast<quint16>(paev), opfService().Get<IBOPyha>(pyhaID)});
}

TKuuPyhad TBOSysAastaPyhad::GetKuuPyhad(quint16 kuu, TBOID liikID)
{
    BeforeGetProperty();
    TKuuPyhad result;
    // Month 0 or 13 gives an empty result here; the index operator would throw std::out_of_range
    // for it.
    if (kuu < 1 || kuu > 12)
        return result;
    for (const TPyhaRec& rec : m_kuud[kuu])
        if (PyhaOnLiiki(rec.Pyha, liikID))
            result.push_back(rec);
    return result;
}

TPyhadeMassiiv TBOSysAastaPyhad::GetPyhad(quint16 kuu, quint16 paev, TBOID liikID)
{
    BeforeGetProperty();
    TPyhadeMassiiv result;
    if (kuu < 1 || kuu > 12)
        return result;
    // The day is compared first, so the kind, whose read loads the holiday, is looked at only for
    // holidays on that day.
    for (const TPyhaRec& rec : m_kuud[kuu])
        if (rec.Paev == paev && PyhaOnLiiki(rec.Pyha, liikID))
            result.push_back(rec.Pyha);
    return result;
}

TAastaPyhad TBOSysAastaPyhad::GetAastaPyhad()
{
    BeforeGetProperty();
    // Returned by value: the caller may change the arrays without touching this object, but the
    // holiday objects in them are shared.
    return m_kuud;
}
