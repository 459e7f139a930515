/*
 * Builds PHP serialization text piece by piece. The free functions each return one finished value,
 * and Array strings such values behind their integer keys, putting the count and braces round them
 * in text(). That text is a finished value too, so arrays nest when one's text() is added to
 * another.
 */
#include "reports/PHPSerial.h"

#include "opf/fb/Win1252.h"

#include <cmath>

namespace php {

QByteArray null() { return QByteArrayLiteral("N;"); }

QByteArray integer(qint64 value) { return "i:" + QByteArray::number(value) + ';'; }

QByteArray boolean(bool value) { return value ? QByteArrayLiteral("b:1;") : QByteArrayLiteral("b:0;"); }

QByteArray dbl(double value)
{
    // unserialize takes no NAN or INF spelled by printf; such a value has no meaning in a report anyway.
    if (!std::isfinite(value))
        value = 0;
    QByteArray text = QByteArray::number(value, 'f', 2);
    if (text == "-0.00")
        text = "0.00";
    return "d:" + text + ';';
}

QByteArray money(Currency value)
{
    // Rounded half away from zero from the four kept decimals, never through double.
    const qint64 raw = value.raw;
    // Negating in unsigned arithmetic also gives the magnitude of the smallest qint64, which has
    // no positive counterpart.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    // Raw 12345 (1.2345) gives 123 and prints 1.23; raw 12350 gives 124 and prints 1.24.
    const quint64 hundredths = (magnitude + 50) / 100;
    QByteArray text = QByteArray::number(hundredths / 100) + '.';
    const quint64 cents = hundredths % 100;
    if (cents < 10)
        text += '0';
    text += QByteArray::number(cents);
    if (raw < 0 && hundredths != 0)
        text.prepend('-');
    return "d:" + text + ';';
}

QByteArray bytes(const QByteArray& win1252)
{
    return "s:" + QByteArray::number(win1252.size()) + ":\"" + win1252 + "\";";
}

QByteArray str(const QString& text) { return bytes(fb::toWin1252(text)); }

Array::Array(std::initializer_list<QByteArray> values)
{
    for (const QByteArray& v : values)
        append(v);
}

Array& Array::add(qint64 key, const QByteArray& value)
{
    m_body += integer(key);
    m_body += value;
    ++m_count;
    // After key 5 append uses 6; a smaller key added later leaves that unchanged.
    if (key >= m_nextKey)
        m_nextKey = key + 1;
    return *this;
}

Array& Array::append(const QByteArray& value) { return add(m_nextKey, value); }

QByteArray Array::text() const { return "a:" + QByteArray::number(m_count) + ":{" + m_body + '}'; }

}  // namespace php
