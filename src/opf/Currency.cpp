#include "opf/Currency.h"

#include "opf/uAppUtils.h"

#include <QString>

Currency Currency::fromDouble(double v)
{
    // The largest whole amount whose ten-thousandths still fit a qint64; compared so that NaN fails too.
    constexpr double limit = 922337203685477.0;
    if (!(std::fabs(v) <= limit))
        throw EConvertError(valueOutOfRangeMessage(QString::number(v), QString::number(-limit, 'f', 0),
                                                   QString::number(limit, 'f', 0)));
    return Currency{static_cast<qint64>(std::nearbyint(v * Scale))};
}

void Currency::overflow()
{
    throw EConvertError(QStringLiteral("Summa ei mahu rahasummade lubatud vahemikku (%1 kuni %2)!")
                            .arg(QStringLiteral("-922337203685477"), QStringLiteral("922337203685477")));
}

QString Currency::twoDecimalText() const
{
    const qint64 abs = raw < 0 ? -raw : raw;
    const qint64 hundredths = (abs + 50) / 100;
    const QString sign = raw < 0 && hundredths != 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(hundredths / 100) + DecimalSeparator()
           + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}
