/*
 * Reads and writes dates and times quickly by cutting a format once into literal and numeric
 * parts. The constructor builds the parts and notes whether the class can read them itself;
 * date(), time() and dateTime() then try read() on the text and turn to Qt's parser when the
 * format is not plain, has other fields, or the direct reading gives no valid value. In the other
 * direction the text functions write digits straight into a string of known length and leave
 * unusual values to toString().
 */
#include "exchange/sources/MomentText.h"

#include <QRegularExpression>

namespace sources {

MomentFormat::MomentFormat(const QString& format) : m_format(format)
{
    m_plain = true;
    QString literal;
    auto endLiteral = [&] {
        if (!literal.isEmpty())
            m_parts.push_back({0, 0, literal});
        literal.clear();
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            // Quotes within quotes and an open quote are left to Qt.
            if (close < 0 || close == i + 1 || (close + 1 < format.size() && format[close + 1] == u'\'')) {
                // Leaving the loop here or below leaves m_parts and m_fields incomplete, which
                // does not matter because the readers test m_plain before they use them.
                m_plain = false;
                break;
            }
            literal += format.mid(i + 1, close - i - 1);
            i = close;
            continue;
        }
        if (!c.isLetter()) {
            literal += c;
            continue;
        }
        const char field = c.toLatin1();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        // A year is two or four letters, the other fields one or two: "dd.MM.yyyy" stays plain,
        // while the "MMM" of "d MMM yyyy" does not.
        const bool known = field == 'y' ? run == 4 || run == 2
                         : field == 'M' || field == 'd' || field == 'H' || field == 'm' || field == 's' ? run <= 2
                                                                                                       : false;
        if (field == 'y' && run == 2)
            m_twoDigitYear = true;
        // Names of months and days, 12-hour clocks, fractions: Qt's. So is a field twice over, and a field of one
        // or two digits right before another field, which only Qt's reading decides.
        if (!known || has(field) || (!m_parts.empty() && literal.isEmpty() && m_parts.back().field != 0
                                     && m_parts.back().digits == 1)) {
            m_plain = false;
            break;
        }
        // The text gathered since the last field must go in before this field, for read() walks
        // the parts in order. With nothing gathered, as between the fixed-width fields of
        // "yyyyMMdd", no part is added.
        endLiteral();
        m_parts.push_back({field, int(run), {}});
        m_fields += QLatin1Char(field);
        i += run - 1;
    }
    endLiteral();
    // Qt reads a two-digit year into the 1900s; its reading is moved into the window too.
    if (!m_plain) {
        static const QRegularExpression twoDigits(QStringLiteral("(?<![y'])yy(?!y)"));
        QString unquoted = format;
        unquoted.remove(QRegularExpression(QStringLiteral("'[^']*'")));
        m_twoDigitYear = unquoted.contains(twoDigits);
    }
}

int windowedYear(int twoDigits)
{
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

// Walks parts and text together and takes digits greedily. By "d.M.yyyy", "3.12.2024" gives d 3 up
// to the first dot, M 12, then y 2024. Ranges are not tested here, so month 13 comes through and
// the callers must test the QDate or QTime they build.
bool MomentFormat::read(QStringView text, Fields& out) const
{
    qsizetype pos = 0;
    const qsizetype n = text.size();
    auto digit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    for (const Part& part : m_parts) {
        if (part.field == 0) {
            if (!text.mid(pos).startsWith(part.literal))
                return false;
            pos += part.literal.size();
            continue;
        }
        // A count of 1 means one or two digits, so "d" takes both "3" and "03"; the other counts
        // are exact.
        const int most = part.digits == 1 ? 2 : part.digits;
        int value = 0;
        int count = 0;
        while (count < most && digit(pos)) {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++pos;
            ++count;
        }
        if (count == 0 || (part.digits != 1 && count != part.digits))
            return false;
        switch (part.field) {
        case 'y': out.y = part.digits == 2 ? windowedYear(value) : value; break;
        case 'M': out.M = value; break;
        case 'd': out.d = value; break;
        case 'H': out.H = value; break;
        case 'm': out.m = value; break;
        default: out.s = value; break;
        }
    }
    return pos == n;
}

QDate MomentFormat::date(QStringView text) const
{
    Fields f;
    if (m_plain && has('y') && has('M') && has('d') && !has('H') && !has('m') && !has('s') && read(text, f))
        if (const QDate d(f.y, f.M, f.d); d.isValid())
            return d;
    const QDate d = QDate::fromString(text.toString(), m_format);
    // Qt has put 24 into 1924, which becomes 2024; 1930 and later are already in the window.
    return m_twoDigitYear && d.isValid() && d.year() < 1930 ? d.addYears(100) : d;
}

QTime MomentFormat::time(QStringView text) const
{
    Fields f;
    // Seconds may be missing from the format: Fields starts them at 0, so "08:15" by "HH:mm" is
    // 08:15:00.
    if (m_plain && has('H') && has('m') && !has('y') && !has('M') && !has('d') && read(text, f))
        if (const QTime t(f.H, f.m, f.s); t.isValid())
            return t;
    return QTime::fromString(text.toString(), m_format);
}

QDateTime MomentFormat::dateTime(QStringView text) const
{
    Fields f;
    if (m_plain && has('y') && has('M') && has('d') && has('H') && has('m') && read(text, f)) {
        const QDate d(f.y, f.M, f.d);
        const QTime t(f.H, f.m, f.s);
        if (d.isValid() && t.isValid())
            return wallClock(d, t);
    }
    // Qt's parser reads a local time; told that the text is in UTC, it reads the fields as they are.
    const QDateTime dt = QDateTime::fromString(text.toString() + QStringLiteral(" UTC"), m_format + QStringLiteral(" t"));
    return m_twoDigitYear && dt.isValid() && dt.date().year() < 1930 ? dt.addYears(100) : dt;
}

namespace {

// Fills from the last digit back, pads with zeros and moves out past the field: 7 in width 2 gives
// "07". A value too wide would lose its leading digits (12024 in width 4 gives "2024"), which is
// why years pass plainYear() first.
void putDigits(char16_t*& out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

void putDate(char16_t*& out, const QDate& date)
{
    putDigits(out, date.year(), 4);
    *out++ = u'-';
    putDigits(out, date.month(), 2);
    *out++ = u'-';
    putDigits(out, date.day(), 2);
}

void putTime(char16_t*& out, const QTime& time, bool seconds)
{
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    if (!seconds)
        return;
    *out++ = u':';
    putDigits(out, time.second(), 2);
}

bool plainYear(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

}  // namespace

QString dateText(const QDate& date)
{
    if (!plainYear(date))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Ten characters are 4+1+2+1+2. The string starts uninitialised, so putDate() must write every
    // one of them; the lengths in the functions below add up their parts in the same way.
    QString text(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    putDate(out, date);
    return text;
}

QString timeText(const QTime& time, bool seconds)
{
    if (!time.isValid())
        return time.toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    QString text(seconds ? 8 : 5, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    putTime(out, time, seconds);
    return text;
}

QString dateTimeText(const QDateTime& moment, bool seconds)
{
    if (!moment.isValid() || !plainYear(moment.date()))
        return moment.toString(seconds ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm"));
    QString text(seconds ? 19 : 16, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    putDate(out, moment.date());
    *out++ = u' ';
    putTime(out, moment.time(), seconds);
    return text;
}

const MomentFormat& isoDate()
{
    // Built at the first call and shared from then on, so the format is cut up once, not once for
    // each value.
    static const MomentFormat format(QStringLiteral("yyyy-MM-dd"));
    return format;
}

const MomentFormat& isoTime()
{
    static const MomentFormat format(QStringLiteral("HH:mm:ss"));
    return format;
}

const MomentFormat& isoDateTime()
{
    static const MomentFormat format(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return format;
}

}  // namespace sources
