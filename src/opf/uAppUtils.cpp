/*
 * Converts between typed or printed text and the program's minutes, clock times and dates, and
 * adds small helpers for CSV lines, bit sets, environment variables and the build version. A
 * TDateTime counts days, so a minute is 1/1440, while durations are plain signed minutes. Some
 * parsers are lenient and give a default or 0 for text they cannot read; others throw
 * EConvertError with an Estonian message. The decimal separator is the one setting callers can
 * change, and it affects output only, as number input takes a comma or a point. The version is
 * parsed while compiling, so a malformed one stops the build.
 */
#include "opf/uAppUtils.h"

#include <QtGlobal>

#include <atomic>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#ifndef WEX_VERSION
#error "WEX_VERSION must come from the build: the project version"
#endif

namespace {

// Atomic, so one thread may set it while another formats.
std::atomic<char16_t> g_decimalSeparator{u','};

const QString TooManySeparators = QStringLiteral("Üle mõistuse palju kellaajaeraldajaid!");

bool isAsciiDigit(QChar c)
{
    // Narrower than QChar::isDigit, which also accepts digits of other scripts; the callers
    // subtract u'0' and need exactly 0 to 9.
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    // Only the space counts: a leading tab stops readNumber at position 0.
    return c == u' ';
}

// The grid formats thousands of times a repaint: the two digits written directly.
QString twoDigits(qint64 v)
{
    if (v >= 0 && v < 100) {
        const QChar digits[2] = {QChar(u'0' + char16_t(v / 10)), QChar(u'0' + char16_t(v % 10))};
        return QString(digits, 2);
    }
    // Outside 0 to 99 there is no padding or cutting: 100 gives "100".
    return QString::number(v);
}

// Minutes that no longer fit the integer type are a typing error, not a time.
int checkedMinutes(double value, const QString& text)
{
    // Tested before the cast, because converting a double outside the range of int is undefined.
    // The finite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(value) || value > INT_MAX || value < INT_MIN)
        throw EConvertError(QStringLiteral("Ajaväärtus \"%1\" on liiga suur").arg(text));
    return static_cast<int>(value);
}

// Reads a number the way the classic Val does: leading blanks, sign, digits with an optional "."
// fraction, optional exponent. Returns the position where reading stopped, or -1 when the whole text
// is a number (then value holds it).
qsizetype readNumber(const QString& text, double& value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    // The accepted characters are gathered as plain ASCII for from_chars. A leading plus is
    // skipped and not copied, since from_chars refuses it there, though it takes one in an
    // exponent.
    std::string digits;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            digits += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        digits += static_cast<char>(text[i].unicode());
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == u'.') {
        digits += '.';
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            digits += static_cast<char>(text[i].unicode());
            ++i;
            ++mantissaDigits;
        }
    }
    // A sign or a point alone is no number, but ".5" and "5." both are, since one digit on either
    // side is enough.
    if (mantissaDigits == 0)
        return i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // Looks ahead with j, so the exponent is taken only when a digit follows. "5e+" stops at
        // the 'e', position 1, and not at the end.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponent += static_cast<char>(text[j].unicode());
            ++j;
        }
        if (j < n && isAsciiDigit(text[j])) {
            while (j < n && isAsciiDigit(text[j])) {
                exponent += static_cast<char>(text[j].unicode());
                ++j;
            }
            digits += exponent;
            i = j;
        } else {
            return i;
        }
    }
    if (i < n)
        return i;
    double v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v))
        return n;  // out of range: no number, and nothing to retry
    value = v;
    return -1;
}

// A clock-time field of Str2Time: empty is 0, otherwise one or two digits; -1 for anything else.
int clockField(const QString& field)
{
    // The length limit keeps the result within 0 to 99, so "08" is 8 and "123" is refused; the
    // range of minutes and seconds is left to Str2Time.
    if (field.size() > 2)
        return -1;
    int v = 0;
    for (QChar c : field) {
        if (!isAsciiDigit(c))
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

struct BuildVersion {
    quint16 part[4] = {0, 0, 0, 0};
    bool ok = false;
};

// "major.minor[.release[.build]]" as the build system writes the project version.
constexpr BuildVersion parseVersion(const char* s)
{
    BuildVersion v;
    int index = 0;
    unsigned value = 0;
    bool digitSeen = false;
    for (; *s; ++s) {
        if (*s >= '0' && *s <= '9') {
            value = value * 10 + static_cast<unsigned>(*s - '0');
            // Checked after each digit, so value stays small enough not to overflow, and the later
            // cast to 16 bits loses nothing.
            if (value > 0xFFFF)
                return v;
            digitSeen = true;
        } else if (*s == '.' && digitSeen && index < 3) {
            // A dot must follow a digit and may come three times at most: "1..2" and a fifth part
            // both end in the refusal below.
            v.part[index++] = static_cast<quint16>(value);
            value = 0;
            digitSeen = false;
        } else {
            return v;
        }
    }
    // Refuses an empty text and one that ends in a dot.
    if (!digitSeen)
        return v;
    v.part[index] = static_cast<quint16>(value);
    v.ok = true;
    return v;
}

constexpr BuildVersion ProgramVersion = parseVersion(WEX_VERSION);
static_assert(ProgramVersion.ok, "WEX_VERSION is not a dotted version number");

}  // namespace

QChar DecimalSeparator()
{
    return QChar(g_decimalSeparator.load());
}

void SetDecimalSeparator(QChar separator)
{
    g_decimalSeparator.store(separator.unicode());
}

// Gives 90 minutes as "1,50", "01:30" or "90" by kind. The amount is held in 64 bits, because the
// negative of INT_MIN does not fit an int.
QString MinsToTimeStr(int minutes, TTimeStrKind kind, bool blankIfZero)
{
    if (blankIfZero && minutes == 0)
        return {};
    if (kind == tsMinutes)
        return QString::number(minutes);
    // Sign in front of the whole text: -90 is "-1,50", not "-1,-50".
    const qint64 m = minutes < 0 ? -static_cast<qint64>(minutes) : minutes;
    // Written backwards into one buffer: a report spells a sum for every contract.
    char16_t text[32];
    char16_t* at = std::end(text);
    const auto digits = [&at](qint64 v, int least) {
        // Writes from the last digit to the first and pads with zeros up to least: 5 with least 2
        // gives "05". Testing at the end gives a zero value its one digit.
        do {
            *--at = char16_t(u'0' + v % 10);
            v /= 10;
        } while (--least > 0 || v != 0);
    };
    switch (kind) {
    case tsFloat:
        // Hundredths of an hour: 30 minutes give 50. The highest remainder, 59, gives 98, so
        // rounding never has to carry into the hours. Two decimals are enough for Str2Minutes to
        // find the minute again: 1,98 hours are 118.8 minutes, rounded to 119.
        digits(static_cast<qint64>(std::nearbyint(static_cast<double>(m % 60) * 100.0 / 60.0)), 2);
        *--at = DecimalSeparator().unicode();
        digits(m / 60, 1);
        break;
    case tsTime:
        digits(m % 60, 2);
        *--at = u':';
        // Two digits at least, not at most: 6000 minutes are "100:00".
        digits(m / 60, 2);
        break;
    default:
        return {};
    }
    if (minutes < 0)
        *--at = u'-';
    // The text runs from at to the end of the buffer, as it was filled from the back.
    return QString(reinterpret_cast<const QChar*>(at), std::end(text) - at);
}

int Str2Minutes(TTimeStrKind kind, const QString& text)
{
    switch (kind) {
    // Text that is no number counts as 0 here, while tsMinutes below throws for it.
    case tsFloat:
        // nearbyint rounds halves to the even neighbour, as the classic Round does.
        return checkedMinutes(std::nearbyint(StrToExtendedDef(text, 0) * 60.0), text);
    case tsTime:
        return Str2Minutes(text);
    case tsMinutes: {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" ei ole korrektne täisarv").arg(text));
        return v;
    }
    }
    return 0;
}

int Str2Minutes(const QString& text)
{
    // Lenient: a field that is empty or no integer counts as 0, and the seconds are ignored.
    // Minutes may pass 59, so "1:90" is 150.
    QString h, m, s;
    ParseTimeStr(text, h, m, s);
    bool ok = false;
    qint64 hours = h.toLongLong(&ok);
    if (!ok)
        hours = 0;
    qint64 mins = m.toInt(&ok);
    if (!ok)
        mins = 0;
    // A minus on the hours negates the whole time, as MinsToTimeStr writes it: "-01:30" and "-00:30"
    // are -90 and -30. The older form with a sign on both fields ("-01:-30") reads the same.
    if (h.trimmed().startsWith(u'-')) {
        // The sign was taken from the text, because "-00" parses to plain 0 and would lose it. For
        // "-01:-30" both parts are made positive, 1 and 30, and the sum of 90 is negated once.
        hours = -hours;
        mins = mins < 0 ? -mins : mins;
        // In double, so that a huge hour count is refused instead of overflowing.
        return checkedMinutes(-(static_cast<double>(hours) * 60 + static_cast<double>(mins)), text);
    }
    return checkedMinutes(static_cast<double>(hours) * 60 + static_cast<double>(mins), text);
}

void ParseTimeStr(const QString& text, QString& hours, QString& minutes, QString& seconds)
{
    hours.clear();
    minutes.clear();
    seconds.clear();
    // "8:30" becomes "8:30:" and splits into "8", "30" and an empty tail, so two pieces count.
    // Even an empty text yields one piece, which makes pieces[0] valid below.
    const QStringList pieces = (text.trimmed() + u':').split(u':');
    // The appended colon leaves one empty tail; everything before it is a piece of its own.
    const qsizetype count = pieces.size() - 1;
    // A closing colon counts as well: "1:2:3:" has four pieces and is refused.
    if (count > 3)
        throw EConvertError(TooManySeparators);
    hours = pieces[0];
    if (count > 1)
        minutes = pieces[1];
    if (count > 2)
        seconds = pieces[2];
}

TDateTime Str2Time(const QString& text, TDateTime def)
{
    const QString t = text.trimmed();
    // Three characters or fewer are taken as not yet a time: "8:5" gives def, while "8:30" is
    // parsed.
    if (t.size() <= 3)
        return def;
    const QStringList fields = t.split(u':');
    // Digits past the seconds get the message about separators, so they are looked for before the
    // fields are judged.
    for (qsizetype i = 3; i < fields.size(); ++i) {
        for (QChar c : fields[i]) {
            if (isAsciiDigit(c))
                throw EConvertError(TooManySeparators);
        }
    }
    int value[3] = {0, 0, 0};
    bool valid = true;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Fields after the third must be empty: "8:30::" passes.
        const int v = i < 3 ? clockField(fields[i]) : (fields[i].isEmpty() ? 0 : -1);
        if (v < 0)
            valid = false;
        else if (i < 3)
            value[i] = v;
    }
    // Values of refused fields are still 0 here, which is what the message shows for them. A text
    // without colons such as "1230" is one field of four characters and ends in that error.
    const int hours = value[0], minutes = value[1], seconds = value[2];
    if (!valid || minutes > 59 || seconds > 59)
        throw EConvertError(QStringLiteral("Viga kellaaja \"%1\" teisendamisel (%2:%3:%4:%5)")
                                .arg(t, QString::number(hours), QString::number(minutes), QString::number(seconds),
                                     QString::number(0)));
    // Hours may run to 99, and the integer division turns them into whole days: "25:30" is 1 day
    // plus 01:30.
    return hours / 24 + encodeTime(hours % 24, minutes, seconds);
}

QString CompleteTimeStr(const QString& text)
{
    // Drops everything but digits and colons, then pads by shape. A single hour digit is units and
    // a single minute digit is tens, so "8:3" becomes "08:30" and ":3" becomes "00:30".
    QString s;
    for (QChar c : text.trimmed()) {
        if (isAsciiDigit(c) || c == u':')
            s += c;
    }
    // The shape of what remains: 'd' for a digit, ':' for the colon.
    QString shape = s;
    for (QChar& c : shape) {
        if (c != u':')
            c = u'd';
    }
    const QString zero = QStringLiteral("0");
    QString result = s;
    if (shape == u":")
        result = QStringLiteral("00:00");
    else if (shape == u"d" || shape == u"d:")
        result = zero + s[0] + QStringLiteral(":00");
    else if (shape == u":d")
        result = QStringLiteral("00:") + s[1] + zero;
    else if (shape == u"dd" || shape == u"dd:")
        result = s.left(2) + QStringLiteral(":00");
    else if (shape == u"d:d")
        result = zero + s[0] + u':' + s[2] + zero;
    else if (shape == u":dd")
        result = QStringLiteral("00") + s;
    else if (shape == u"d:dd")
        result = zero + s;
    else if (shape == u"dd:d")
        result = s + zero;
    // A shape without a rule, such as "830", gives back the text exactly as it came, with the
    // dropped characters. A full "12:34" matches no branch and passes through.
    return result.size() == 5 ? result : text;
}

QString FormatTimeMin(TDateTime dateTime)
{
    // Every minute of the day spelt once a process: a timesheet writes two clock times in each of its cells.
    static const std::vector<QString> texts = [] {
        // The entry for h:m lies at h * 60 + m, the order the loops fill it in. Full hours are
        // written without minutes: 8:00 is "8" and 8:05 is "8:05".
        std::vector<QString> t;
        t.reserve(24 * 60);
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; ++m)
                t.push_back(m == 0 ? QString::number(h) : QString::number(h) + u':' + twoDigits(m));
        return t;
    }();
    // The index is not checked, so clockMinute has to stay within 0 to 1439.
    return texts[size_t(clockMinute(dateTime))];
}

TDateTime HoursToTTime(int hours, int minutes)
{
    // Made a double before multiplying, so a large hour count cannot overflow an int; 8 hours 30
    // minutes are 510/1440 of a day.
    return (static_cast<double>(hours) * 60 + minutes) / 1440;
}

TDateTime MinsToTTime(int minutes)
{
    return static_cast<double>(minutes) / 1440;
}

double StrToExtendedDef(const QString& text, double def)
{
    // Tries the text as written, then once with the separator swapped. There is no notion of
    // thousands: "1,234" is 1.234, and "1,234,5" fails both times and gives def.
    double v = 0;
    const qsizetype stop = readNumber(text, v);
    if (stop < 0)
        return v;
    // A decimal separator of the other notation: swap its first occurrence and try once more.
    if (stop < text.size() - 1 && (text[stop] == u',' || text[stop] == u'.')) {
        // Reached only when something follows the separator, so "5," gives def, while "5." was
        // already read as 5.
        const QChar found = text[stop];
        QString swapped = text;
        swapped[swapped.indexOf(found)] = found == u',' ? u'.' : u',';
        if (readNumber(swapped, v) < 0)
            return v;
    }
    return def;
}

TDateTime StrToDateEx(const QString& picture, const QString& text)
{
    int year = 0, month = 0, day = 0;
    // Captures by reference, so the message shows the parts as far as they had been read when the
    // error arose.
    const auto fail = [&] {
        return EConvertError(QStringLiteral("Viga kuupäeva \"%1\" teisendamisel (%2-%3-%4)")
                                 .arg(text, QString::number(year), QString::number(month), QString::number(day)));
    };
    // Characters past the end of the picture have no meaning and are skipped.
    const qsizetype n = qMin(text.size(), picture.size());
    // Each letter of the picture says which part the digit at the same position extends:
    // "dd.mm.yyyy" with "05.03.2024" gives 5, 3 and 2024. Text under other picture characters is
    // not compared, so any separator will do. A short text leaves parts unread for isValidDate to
    // judge.
    for (qsizetype i = 0; i < n; ++i) {
        int* part = nullptr;
        switch (picture[i].unicode()) {
        case u'y': part = &year; break;
        case u'm': part = &month; break;
        case u'd': part = &day; break;
        default: continue;
        }
        // A blank in place of a digit is an error too, so " 5.03.2024" is refused.
        if (!isAsciiDigit(text[i]))
            throw fail();
        // Past five digits no part can be a valid date any more; stop growing.
        if (*part < 100000)
            *part = *part * 10 + (text[i].unicode() - u'0');
    }
    if (!isValidDate(year, month, day))
        throw fail();
    return encodeDate(year, month, day);
}

TDateTime MakeBOMDate(TDateTime d)
{
    int y, m, day;
    decodeDate(d, y, m, day);
    // Built from year and month alone, so a time of day in d is not carried over; the three
    // functions below do the same.
    return encodeDate(y, m, 1);
}

TDateTime MakeEOMDate(TDateTime d)
{
    int y, m, day;
    decodeDate(d, y, m, day);
    return encodeDate(y, m, daysInMonth(y, m));
}

TDateTime MakeBOYDate(TDateTime d)
{
    int y, m, day;
    decodeDate(d, y, m, day);
    return encodeDate(y, 1, 1);
}

TDateTime MakeEOYDate(TDateTime d)
{
    int y, m, day;
    decodeDate(d, y, m, day);
    return encodeDate(y, 12, 31);
}

bool SameMonth(TDateTime a, TDateTime b)
{
    int ya, ma, da, yb, mb, db;
    decodeDate(a, ya, ma, da);
    decodeDate(b, yb, mb, db);
    // The year counts too: May of two different years is not the same month.
    return ya == yb && ma == mb;
}

int DiffInMonths(int year1, int month1, int year2, int month2)
{
    // Positive when the second month is the later one: from 11/2023 to 2/2024 it is 12 + 2 - 11 =
    // 3.
    return (year2 - year1) * 12 + month2 - month1;
}

int GetNumberOfWeeks(int year, int month)
{
    if (!isValidDate(year, month, 1))
        throw EConvertError(QStringLiteral("Vigane aasta või kuu (%1, %2)").arg(year).arg(month));
    const int length = daysInMonth(year, month);
    // Numbered from Sunday as 1, which is why Sunday has its own case below: a 1st on Sunday
    // leaves one day in the first week and 22 days in four, a Monday (2) 28, a Saturday (7) 23.
    const int firstWeekday = dayOfWeek(encodeDate(year, month, 1));
    // Days up to the end of the fourth Monday-to-Sunday week touched by the 1st.
    int covered = firstWeekday == 1 ? 22 : 30 - firstWeekday;
    int weeks = 4;
    // Adds weeks until the month is covered: 31 days from a Saturday go 23, 30, 37 and make 6
    // weeks, while 28 days from a Monday stay at 4.
    while (covered < length) {
        covered += 7;
        ++weeks;
    }
    return weeks;
}

QStringList CSVParse(const QString& line, QChar quote, QChar separator)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        // A field counts as quoted only when the quote is its first character; further on in a
        // plain field quotes are ordinary text.
        if (line[i] != quote) {
            qsizetype end = line.indexOf(separator, i);
            if (end < 0)
                end = n;
            fields << line.mid(i, end - i);
            i = end + 1;
            continue;
        }
        ++i;
        QString field;
        while (i < n) {
            const QChar c = line[i];
            // Inside quotes a separator is text, so "a;b" in quotes is one field. A quote ends the
            // field when it is the last character or stands before a separator, and a doubled one
            // gives a single quote. A field left open runs to the end of the line.
            if (c != quote) {
                field += c;
                ++i;
            } else if (i == n - 1) {
                ++i;
                break;
            } else if (line[i + 1] == separator) {
                i += 2;
                break;
            } else if (line[i + 1] == quote) {
                field += quote;
                i += 2;
            } else {
                // A stray quote before other text is kept as it is, and the field goes on.
                field += quote;
                ++i;
            }
        }
        fields << field;
    }
    // After "a;" the loop has already reached the end, so the empty last field is added here. An
    // empty line gives no fields at all.
    if (n > 0 && line[n - 1] == separator)
        fields << QString();
    return fields;
}

// Counts the bits that are set: the bytes 0x05 and 0x80 hold 2 + 1 = 3 items.
int ItemsInSet(const void* set, int sizeInBytes)
{
    if (!set || sizeInBytes <= 0)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(set);
    int count = 0;
    for (int i = 0; i < sizeInBytes; ++i)
        count += std::popcount(bytes[i]);
    return count;
}

QString ExpandEnvironmentString(const QString& text)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'%', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        if (close < 0) {
            // Without a closing "%" the rest is copied unchanged, the lone "%" included.
            result += QStringView(text).mid(i);
            break;
        }
        result += QStringView(text).mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        // Asks whether the variable is set, not whether it has text, so one set to nothing is
        // replaced by nothing. The value is appended past the scan position, so a "%" in it is not
        // expanded again.
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            result += qEnvironmentVariable(name.toLocal8Bit().constData());
            i = close + 1;
        } else {
            // Not a variable: keep "%name" and let the closing "%" open the next reference.
            result += QStringView(text).mid(open, close - open);
            // Since close lies beyond open, each round moves forward. In "100%%HOME%" the empty
            // name leaves one "%", and the second one opens HOME.
            i = close;
        }
    }
    return result;
}

QString StripNonHexChars(const QString& text)
{
    // Filters without reading a prefix: "0x1F" gives "01F", as the 0 is a hex digit itself.
    QString result;
    for (QChar c : text) {
        if (isAsciiDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))
            result += c;
    }
    return result;
}

void GetBuildInfo(quint16& major, quint16& minor, quint16& release, quint16& build)
{
    major = ProgramVersion.part[0];
    minor = ProgramVersion.part[1];
    release = ProgramVersion.part[2];
    build = ProgramVersion.part[3];
}

QString GetBuildInfoStr()
{
    quint16 major, minor, release, build;
    GetBuildInfo(major, minor, release, build);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

QString TrimControls(const QString& text)
{
    qsizetype b = 0, e = text.size();
    // Cuts all codes up to the space, other control characters included, which trimmed() would
    // leave. A no-break space stays, though trimmed() would take it, and so does anything inside
    // the text.
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}
