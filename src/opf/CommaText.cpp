/*
 * Walks the text once with a single index: each pass of the main loop takes one quoted or bare
 * item, then the blanks and at most one comma behind it. So "a b" and "a , b" both give two items,
 * while "a,,b" gives an empty one in the middle.
 */
#include "opf/CommaText.h"

namespace {

bool isSeparatorBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

}  // namespace

QStringList SplitCommaText(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isSeparatorBlank(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString s;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            // A quoted item keeps its blanks and commas; a missing closing quote lets it run to
            // the end of the text.
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && text[p].unicode() > 32 && text[p] != QLatin1Char(','))
                ++p;
            s = text.mid(start, p - start);
        }
        items << s;
        skipBlanks();
        if (p < n && text[p] == QLatin1Char(',')) {
            if (p + 1 == n)
                items << QString();  // a trailing comma ends with an empty item
            // The comma is stepped over before the blanks are tested.
            do
                ++p;
            while (p < n && isSeparatorBlank(text[p]));
        }
    }
    return items;
}

