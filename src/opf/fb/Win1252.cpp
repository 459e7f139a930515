#include "opf/fb/Win1252.h"

#include <QList>

#include <algorithm>
#include <array>

namespace fb {

namespace {
// Characters that WIN1252 places at 0x80..0x9F, by position; 0 where the code page has none.
constexpr std::array<char32_t, 32> Upper = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The WIN1252 byte of c, or -1 when the code page has none.
int win1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    const auto it = std::find(Upper.begin(), Upper.end(), c);
    return it == Upper.end() ? -1 : 0x80 + static_cast<int>(it - Upper.begin());
}
}  // namespace

bool isWin1252Char(char32_t c)
{
    return win1252Byte(c) >= 0;
}

char* writeWin1252(char* out, const QString& text)
{
    // Straight over the UTF-16 units (text is measured and written for every cell of a report): a pair of
    // surrogates is one character outside the code page, and so is a surrogate alone.
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
            continue;
        }
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && i + 1 < n && p[i + 1].isLowSurrogate())
                ++i;
            *out++ = '?';
            continue;
        }
        const int b = win1252Byte(u);
        *out++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

void appendWin1252(QByteArray& bytes, const QString& text)
{
    // One growth of the array for the whole text, not one for each byte.
    const qsizetype from = bytes.size();
    bytes.resize(from + text.size());
    char* const begin = bytes.data();
    bytes.truncate(writeWin1252(begin + from, text) - begin);
}

QByteArray toWin1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    appendWin1252(bytes, text);
    return bytes;
}

QString fromWin1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        const char32_t c = (u >= 0x80 && u < 0xA0 && Upper[u - 0x80] != 0) ? Upper[u - 0x80] : u;
        text.append(QChar(static_cast<char16_t>(c)));
    }
    return text;
}

char32_t firstNonWin1252Char(const QString& text)
{
    for (char32_t c : text.toUcs4())
        if (!isWin1252Char(c))
            return c;
    return 0;
}

QString nonWin1252Message(const QString& value, char32_t c)
{
    const QString ch = QString::fromUcs4(&c, 1);
    return QStringLiteral("Teksti \"%1\" ei saa andmebaasi salvestada: märki \"%2\" (U+%3) ei ole andmebaasi "
                          "kooditabelis (WIN1252).")
        .arg(value, ch, QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0'));
}

}  // namespace fb
