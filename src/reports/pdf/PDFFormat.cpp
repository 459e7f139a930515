#include "reports/pdf/PDFFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QByteArray PDFInt(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray PDFFloat(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    // The exact decimal expansion far beyond the kept digits, then rounded by hand: to_chars knows no
    // locale, and rounding half away from zero is what the report layouts were measured with.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                       decimals + 20);
    const std::string exact(buffer, written.ptr);
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
    if (exact[point + 1 + decimals] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const std::size_t whole = digits.size() - decimals;
    QByteArray text = QByteArray::fromStdString(digits.substr(0, whole));
    if (decimals > 0)
        text += '.' + QByteArray::fromStdString(digits.substr(whole));
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos)
        text.prepend('-');
    return text;
}

int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

QByteArray MakePDFDate(const QDateTime& localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    QByteArray text = "(D:" + QString::asprintf("%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(),
                                                t.minute(), t.second())
                                  .toLatin1();
    // The bias is UTC minus local time in minutes: negative east of Greenwich.
    const int bias = -localTime.offsetFromUtc() / 60;
    if (bias != 0) {
        const int minutes = std::abs(bias);
        text += (bias < 0 ? '+' : '-') + QString::asprintf("%.2d'%.2d'", minutes / 60, minutes % 60).toLatin1();
    }
    return text + ')';
}

QByteArray EscapePDFText(const QByteArray& text)
{
    QByteArray escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

QByteArray PDFInfoText(const QByteArray& text)
{
    int depth = 0;
    bool complete = true;
    for (qsizetype i = 0; i < text.size() && complete; ++i) {
        if (text[i] == '\\')
            complete = ++i < text.size();
        else if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            complete = --depth >= 0;
    }
    return complete && depth == 0 ? text : EscapePDFText(text);
}
