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
