// Any text given to the parsers ends in a value or in EConvertError, never in a crash, and the
// results keep the properties the callers rely on.

#include "opf/uAppUtils.h"

#include <cstdint>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void fuzzCsv(const QString& line, QChar quote, QChar separator)
{
    const QStringList fields = CSVParse(line, quote, separator);
    // A line gives at most one field more than it has characters: ",,," has three characters and
    // four empty fields.
    check(fields.size() <= line.size() + 1);
    qsizetype total = 0;
    for (const QString& f : fields)
        total += f.size();
    // Quotes and separators may drop out, but parsing must not add text.
    check(total <= line.size());
    // Without quotes a line is nothing but its fields between separators.
    if (!line.contains(quote))
        check(fields.join(separator) == line);
}

void fuzzMinutes(const QString& text)
{
    for (TTimeStrKind kind : {tsFloat, tsTime, tsMinutes}) {
        // Each kind has its own try, so a refusal by one still lets the next run.
        try {
            Str2Minutes(kind, text);
        } catch (const EConvertError&) {
        }
    }
    try {
        const int m = Str2Minutes(text);
        // A text the short overload accepts must give the same minutes as tsTime.
        check(m == Str2Minutes(tsTime, text));
    } catch (const EConvertError&) {
    }
}

void fuzzDate(const QString& picture, const QString& text)
{
    // The fixed picture keeps a usable one in every run, whatever the fuzzed picture holds.
    for (const QString& p : {QStringLiteral("yyyy-mm-dd"), picture}) {
        try {
            const TDateTime d = StrToDateEx(p, text);
            int y, m, day;
            decodeDate(d, y, m, day);
            check(isValidDate(y, m, day));
        } catch (const EConvertError&) {
        }
    }
}

void fuzzClock(const QString& text)
{
    try {
        QString h, m, s;
        ParseTimeStr(text, h, m, s);
    } catch (const EConvertError&) {
    }
    try {
        const TDateTime t = Str2Time(text, -1);
        // The default -1 is the one negative result allowed. A time counts in days, so 1.5 is 36
        // hours, and five days or more fail.
        check(t == -1 || (t >= 0 && t < 5));
    } catch (const EConvertError&) {
    }
    const QString completed = CompleteTimeStr(text);
    check(completed.size() == 5 || completed == text);
    // These two calls stand outside any try, so an exception from them ends the run.
    StrToExtendedDef(text, 0);
    StripNonHexChars(text);
}

void fuzzRoundTrip(const uint8_t* data, size_t size)
{
    int32_t m = 0;
    // Bytes the input does not supply stay 0, so an empty input tests m = 0.
    std::memcpy(&m, data, size < sizeof m ? size : sizeof m);
    // m may be any 32-bit value, negative ones included, and both forms must bring it back
    // exactly; tsFloat is run without a comparison.
    check(Str2Minutes(tsMinutes, MinsToTimeStr(m, tsMinutes)) == m);
    check(Str2Minutes(tsTime, MinsToTimeStr(m, tsTime)) == m);
    MinsToTimeStr(m, tsFloat, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One byte makes two choices: its top bit the encoding, its remainder by 6 the target. 0x83 is
    // 131, so it selects UTF-16 and case 5, which reads the raw bytes and ignores text.
    const uint8_t selector = data[0];
    ++data;
    --size;
    // Half the inputs as UTF-8, half as raw UTF-16 code units (lone surrogates included).
    const QString text = (selector & 0x80)
        ? QString(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2))
        : QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    switch (selector % 6) {
    case 0:
        fuzzCsv(text, u'"', u',');
        break;
    case 1:
        // Quote and separator come from the input, so they can be any characters, even the same
        // one twice.
        if (text.size() >= 2)
            fuzzCsv(text.mid(2), text[0], text[1]);
        break;
    case 2:
        fuzzMinutes(text);
        break;
    case 3:
        fuzzDate(text.left(text.size() / 2), text.mid(text.size() / 2));
        break;
    case 4:
        fuzzClock(text);
        break;
    case 5:
        fuzzRoundTrip(data, size);
        break;
    }
    return 0;
}
