#include "opf/Currency.h"

#include "opf/uAppUtils.h"

#include <QString>

QString Currency::twoDecimalText() const
{
    const qint64 abs = raw < 0 ? -raw : raw;
    const qint64 hundredths = (abs + 50) / 100;
    const QString sign = raw < 0 && hundredths != 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(hundredths / 100) + DecimalSeparator()
           + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}
