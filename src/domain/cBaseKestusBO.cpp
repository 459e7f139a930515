/*
 * Places an item in a shift by two stored numbers, its start and its length in minutes, and
 * computes clock times, overlap and validity from them. The reference time comes from
 * GetBigBangTime, which derived classes supply. Setting a clock converts it back to minutes and
 * stores it through SetAlgIntervall.
 */
#include "domain/cBaseKestusBO.h"

#include "opf/DateFormat.h"
#include "opf/uAppUtils.h"

#include <cmath>
#include <limits>

const BOClassInfo& TBaseKestusBO::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBaseKestusBO"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::word("Kestus", &TBaseKestusBO::GetKestus, &TBaseKestusBO::SetKestus),
            prop::integer("AlgIntervall", &TBaseKestusBO::GetAlgIntervall, &TBaseKestusBO::SetAlgIntervall),
        }),
        {}};
    return info;
}

TDateTime TBaseKestusBO::GetAlgKell()
{
    return GetBigBangTime() + MinsToTTime(GetAlgIntervall());
}

// Clock values count in days, hence the factor 1440: with a reference of 8:00, a start of 9:30 is
// 0.0625 days or 90 minutes. The checks run before SetAlgIntervall, so a refused value leaves the
// old start in place.
void TBaseKestusBO::SetAlgKell(TDateTime value)
{
    const double minutid = (value - GetBigBangTime()) * 1440;
    if (!std::isfinite(minutid))
        throw EBOError::CreateBOErr(this, notANumberMessage(QStringLiteral("Tegevuse alguskellaaeg")));
    // Rounded only once it is known to fit: a start a million days on is no clock time of a shift.
    if (minutid > std::numeric_limits<int>::max() / 2)
        throw EBOError::CreateBOErr(this, valueOutOfRangeMessage(QString::number(value), QStringLiteral("0"),
                                                                 QString::number(std::numeric_limits<int>::max() / 2)));
    const auto minutes = static_cast<int>(std::lround(minutid));
    // Tested after rounding, so a start less than half a minute early counts as 0.
    if (minutes < 0)
        throw EBOError::CreateBOErr(this, QStringLiteral("Tegevuse alguskellaaeg peab olema hilisem kui vahetuse alguskellaaeg!"));
    SetAlgIntervall(minutes);
}

TDateTime TBaseKestusBO::GetLopKell()
{
    return GetBigBangTime() + MinsToTTime(GetLopIntervall());
}

QString TBaseKestusBO::GetAjavahemikDescription()
{
    const QString hhnn = QStringLiteral("hh:nn");
    return formatDateTime(hhnn, GetAlgKell()) + QStringLiteral("..") + formatDateTime(hhnn, GetLopKell());
}

// With 60..120, an item at 120..180 does not overlap, but one at 119..180 does. An item of length
// 0 strictly inside the other overlaps too.
bool TBaseKestusBO::Overlap(IBaseKestusBO* other)
{
    if (!other)
        return false;
    const int alg = GetAlgIntervall(), lop = GetLopIntervall();
    const int teiseAlg = other->GetAlgIntervall(), teiseLop = other->GetLopIntervall();
    return (teiseAlg <= alg && alg < teiseLop) || (alg <= teiseAlg && teiseAlg < lop);
}

// Both findings are collected before the answer. The result looks at the whole list, so errors
// already in it on entry also make it false.
bool TBaseKestusBO::IsValid(IBOErrorList* errors)
{
    if (GetAlgIntervall() < 0)
        errors->Add(CreateErrInf(QStringLiteral("AlgIntervall"), bekRequired));
    if (GetKestus() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Kestus"), bekRequired));
    return errors->GetCount() == 0;
}

bool TBaseKestusBO::copyTimedFields(IBOBase* source)
{
    auto* timed = supports<IBaseKestusBO>(source);
    if (!timed)
        return false;
    m_kestus = timed->GetKestus();
    m_algIntervall = timed->GetAlgIntervall();
    return true;
}

void TBaseKestusBO::Assign(IBOBase* source)
{
    if (!copyTimedFields(source))
        TBOBase::Assign(source);
}

void TBaseKestusBO::Clone(IBOBase* source)
{
    if (!copyTimedFields(source))
        TBOBase::Clone(source);
}

void TBaseKestusBO::DoSetEmpty()
{
    m_kestus = 0;
    // The unset start is -1 because 0 is a real one, the very beginning of the shift.
    m_algIntervall = -1;
}

void TBaseKestusBO::DoValidate()
{
    ValidateWithErrorList();
}
