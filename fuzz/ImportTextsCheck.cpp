#include "ImportTextsCheck.h"

#include "exchange/ImportTexts.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkDates(const QString& text)
{
    const TDateTime d = ImpTekstKuupaevaks(text);
    check(isEmptyDate(d) || (isDateInRange(d) && d == dateOf(d)));
    const TDateTime h = ImpTekstHetkeks(text);
    check(isEmptyDate(h) || isDateInRange(h));
    // A moment has the date of its first ten characters (and its time may run into later days).
    if (!isEmptyDate(h))
        check(dateOf(h) >= ImpTekstKuupaevaks(text.left(10)) && !isEmptyDate(ImpTekstKuupaevaks(text.left(10))));
}

void checkFold(const QString& text)
{
    const QString f = SuurteTahtedega(text);
    check(SuurteTahtedega(f) == f);
    check(!f.endsWith(u' '));
}

void checkDuration(const QString& a, const QString& b, int start)
{
    // A time or a length is within its bounds or refused; the length between two clock times is below a day.
    const int kestus = KestuseMinutid(a, 2160);
    check(kestus >= -1 && kestus <= 2160);
    const int lopp = KellaajaMinutid(b, 1440);
    check(lopp >= -1 && lopp <= 1440);
    if (lopp >= 0) {
        const int pikkus = KestusKelladest(start, lopp);
        check(pikkus >= 0 && pikkus <= 1440);
    }
}

}  // namespace

void checkImportTexts(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ImpTekstBooleanks(text);
    checkDates(text);
    checkFold(text);
    const qsizetype half = text.size() / 2;
    checkDuration(text.left(half), text.mid(half), size > 0 ? data[0] * 5 : 0);
}
