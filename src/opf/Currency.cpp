#include "opf/Currency.h"

#include "opf/uAppUtils.h"

#include <QString>

#include <iterator>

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
    // Spelt digit by digit: a report writes one for every contract. The magnitude unsigned, so that the
    // smallest amount has one too.
    const quint64 abs = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    quint64 hundredths = (abs + 50) / 100;
    const bool sign = raw < 0 && hundredths != 0;
    char16_t text[24];
    char16_t* at = std::end(text);
    *--at = char16_t(u'0' + hundredths % 10);
    *--at = char16_t(u'0' + hundredths / 10 % 10);
    *--at = DecimalSeparator().unicode();
    hundredths /= 100;
    do {
        *--at = char16_t(u'0' + hundredths % 10);
        hundredths /= 10;
    } while (hundredths != 0);
    if (sign)
        *--at = u'-';
    return QString(reinterpret_cast<const QChar*>(at), std::end(text) - at);
}
