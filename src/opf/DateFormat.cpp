/*
 * Turns a date value into text by walking a picture in runs of the same letter, case ignored, each
 * run giving one field or being copied as it stands. The SQL literal is built on the same walk
 * with a fixed picture, after a range check.
 */
#include "opf/DateFormat.h"

namespace {
QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }
}  // namespace

QString formatDateTime(const QString& picture, TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    decodeDate(value, y, mo, d);
    decodeTime(value, h, mi, s, ms);
    QString out;
    // Set by an hour run and kept over separators, so in "hh:mm" the "mm" gives minutes; the next
    // letter run clears it, so in "hh:nn dd.mm" it gives the month.
    bool afterHour = false;
    const qsizetype n = picture.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = picture[i].toLower();
        qsizetype run = 1;
        while (i + run < n && picture[i + run].toLower() == c)
            ++run;
        if (c == u'"' || c == u'\'') {
            // Only the same quote character closes the text, so the other kind may stand inside;
            // an unclosed quote copies the rest. The hour flag is left as it was.
            const qsizetype end = picture.indexOf(picture[i], i + 1);
            out += picture.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        switch (c.unicode()) {
        case 'd': out += run >= 2 ? twoDigits(d) : QString::number(d); break;
        case 'y': out += run >= 3 ? QString::number(y).rightJustified(4, u'0') : twoDigits(y % 100); break;
        case 'h': out += run >= 2 ? twoDigits(h) : QString::number(h); afterHour = true; i += run; continue;
        case 'n': out += run >= 2 ? twoDigits(mi) : QString::number(mi); break;
        case 's': out += run >= 2 ? twoDigits(s) : QString::number(s); break;
        case 'z': out += run >= 3 ? QString::number(ms).rightJustified(3, u'0') : QString::number(ms); break;
        case 'm':
            if (afterHour && run <= 2)
                out += run >= 2 ? twoDigits(mi) : QString::number(mi);
            else
                out += run == 2 ? twoDigits(mo) : QString::number(mo);
            break;
        default: out += picture.mid(i, run); break;
        }
        if (c.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

QString sqlDateLiteral(TDateTime value, bool withTime)
{
    // Checked before formatting, so that a date out of range raises instead of becoming a literal.
    checkDate(value);
    const QString picture = withTime ? QStringLiteral("yyyy-mm-dd hh:nn") : QStringLiteral("yyyy-mm-dd");
    return u'\'' + formatDateTime(picture, value) + u'\'';
}
