#include "reports/pdf/PDFFormat.h"

#include "opf/fb/Win1252.h"

#include <algorithm>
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

char* WritePDFText(char* out, const QString& text)
{
    char* const end = fb::writeWin1252(out, text);
    qsizetype escapes = 0;
    for (const char* c = out; c != end; ++c)
        escapes += *c == '\\' || *c == '(' || *c == ')';
    if (escapes == 0)
        return end;
    // From the back, each byte to its place once: the room holds every byte escaped.
    char* to = end + escapes;
    for (const char* from = end; from != out;) {
        const char c = *--from;
        *--to = c;
        if (c == '\\' || c == '(' || c == ')')
            *--to = '\\';
    }
    return end + escapes;
}

char* WritePDFInt(char* out, qint64 value)
{
    return std::to_chars(out, out + PDFIntRoom, value).ptr;
}

void AppendPDFText(QByteArray& out, const QString& text)
{
    const qsizetype from = out.size();
    out.resize(from + PDFTextRoom(text));
    char* const begin = out.data();
    out.truncate(WritePDFText(begin + from, text) - begin);
}

void AppendPDFInt(QByteArray& out, qint64 value)
{
    char digits[PDFIntRoom];
    out.append(digits, WritePDFInt(digits, value) - digits);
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

namespace {

// Read the same in PDFDocEncoding as in WIN1252 (0xAD is no character in PDFDocEncoding).
bool sameInPdfDocEncoding(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xA1 && u <= 0xFF && u != 0xAD);
}

// What a reader makes of a complete literal string: escapes resolved, line ends read as one line feed.
QString literalStringValue(const QString& text)
{
    QString value;
    value.reserve(text.size());
    const auto lineEnd = [&](qsizetype& i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lineEnd(i);
            value += u'\n';
            continue;
        }
        if (c != u'\\' || i + 1 >= text.size()) {
            value += c;
            continue;
        }
        const QChar e = text[++i];
        switch (e.unicode()) {
        case u'n': value += u'\n'; break;
        case u'r': value += u'\r'; break;
        case u't': value += u'\t'; break;
        case u'b': value += u'\b'; break;
        case u'f': value += u'\f'; break;
        case u'\r':
        case u'\n': lineEnd(i); break;  // a backslash before a line end joins the lines
        default:
            if (e >= u'0' && e <= u'7') {
                int code = e.unicode() - u'0';
                for (int n = 1; n < 3 && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'7'; ++n)
                    code = code * 8 + (text[++i].unicode() - u'0');
                value += fb::fromWin1252(QByteArray(1, static_cast<char>(code & 0xFF)));
            } else {
                value += e;  // "\(", "\)", "\\", and a backslash before anything else is dropped
            }
        }
    }
    return value;
}

}  // namespace

QByteArray PDFInfoString(const QString& text)
{
    if (std::all_of(text.begin(), text.end(), sameInPdfDocEncoding))
        return '(' + PDFInfoText(fb::toWin1252(text)) + ')';
    // The delimiters are ASCII, so the UTF-8 form tells whether the text reads as a complete literal string.
    const QByteArray utf8 = text.toUtf8();
    const QString value = PDFInfoText(utf8) == utf8 ? literalStringValue(text) : text;
    QByteArray hex = "<FEFF";
    for (const QChar c : value)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).right(4).toUpper();
    return hex + '>';
}

QByteArray PDFLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    QByteArray line;
    AppendPDFLine(line, x1, y1, x2, y2);
    return line;
}

void AppendPDFLine(QByteArray& out, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    char line[4 * PDFIntRoom + 8];
    char* at = WritePDFInt(line, x1);
    *at++ = ' ';
    at = WritePDFInt(at, y1);
    at = std::copy_n(" m ", 3, at);
    at = WritePDFInt(at, x2);
    *at++ = ' ';
    at = WritePDFInt(at, y2);
    at = std::copy_n(" l\r\n", 4, at);
    out.append(line, at - line);
}
