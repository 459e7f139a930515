#include "opf/fb/Win1252.h"

#include <QList>

#include <algorithm>
#include <array>

namespace fb {

namespace {
// Characters that WIN1252 places at 0x80..0x9F.
constexpr std::array<char32_t, 27> Upper = {
    0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
}

bool isWin1252Char(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    return std::find(Upper.begin(), Upper.end(), c) != Upper.end();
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
