#include "domain/IScheduleOwner.h"

void kuuGraafikPuudub(const QString& operation)
{
    throw EBOError(operation + QStringLiteral(": kuu graafik ei ole veel saadaval"));
}
