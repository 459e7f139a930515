#include "domain/IScheduleOwner.h"

void kuuGraafikPuudub(const QString& operation)
{
    throw EBOError(operation + QStringLiteral(": kuu graafik ei ole veel saadaval"));
}

TDateTime kuuAlgus(quint16 aasta, quint16 kuu)
{
    return encodeDate(aasta, kuu, 1);
}

TDateTime kuuLopp(quint16 aasta, quint16 kuu)
{
    return encodeDate(aasta, kuu, daysInMonth(aasta, kuu));
}

void TScheduleOwnerMarks::GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev)
{
    if (paev < 64)
        m_muutused[aasta * 12 + kuu] |= quint64(1) << paev;
}

quint64 TScheduleOwnerMarks::GetMuutunudPaevad(quint16 aasta, quint16 kuu)
{
    return m_muutused.value(aasta * 12 + kuu);
}

quint64 TScheduleOwnerMarks::VotaMuutunudPaevad(quint16 aasta, quint16 kuu)
{
    return m_muutused.take(aasta * 12 + kuu);
}
