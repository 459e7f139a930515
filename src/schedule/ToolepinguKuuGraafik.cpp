#include "schedule/ToolepinguKuuGraafik.h"

#include "schedule/ToolepinguKuuPlaan.h"

#include "opf/AppError.h"

// --- the overtime period grid

namespace {

void kontrolliPeriood(int pikkus, int algkuu)
{
    if (pikkus < 1 || pikkus > 12)
        throw EAppError(QStringLiteral("Vigane ületundide perioodi pikkus (%1)!").arg(pikkus));
    if (algkuu < 1 || algkuu > 12)
        throw EAppError(QStringLiteral("Vigane ületundide perioodi algkuu (%1)!").arg(algkuu));
}

}  // namespace

TDateTime PerioodiAlgkuu(IBOTooleping* leping, quint16 aasta, quint16 kuu)
{
    if (kuu == 0 || kuu > 12)
        throw EAppError(QStringLiteral("Vigane kuu number (%1)!").arg(kuu));
    const int p = leping->GetYleHPeriood();
    const int s = leping->GetYleHPerAlgKuu();
    // A period the contract cannot hold would otherwise divide by zero below.
    kontrolliPeriood(p, s);
    if (p == 1)
        return encodeDate(aasta, kuu, 1);
    int a, m, d;
    decodeDate(leping->GetAlates(), a, m, d);
    // The grid is anchored at the start month on or before the contract's first month.
    int ankurAasta = a;
    int ankurKuu = s;
    if (m < s) {
        ankurKuu = s - p;
        if (ankurKuu < 1) {
            ankurKuu += 12;
            --ankurAasta;
        }
    }
    const int vahe = (int(aasta) - ankurAasta) * 12 + int(kuu) - ankurKuu;
    const int r = ((vahe % p) + p) % p;
    int tulemusKuu = int(kuu) - r;
    int tulemusAasta = aasta;
    if (tulemusKuu < 1) {
        tulemusKuu += 12;
        --tulemusAasta;
    }
    return encodeDate(tulemusAasta, tulemusKuu, 1);
}

quint16 ValiYHPAlgkuu(quint16 pikkus, quint16 algkuu, TDateTime alates)
{
    kontrolliPeriood(pikkus, algkuu);
    int a, m, d;
    decodeDate(alates, a, m, d);
    const int s = algkuu;
    const int p = pikkus;
    if (p == 1 || s == m)
        return quint16(m);
    if (s < m)
        return quint16(s + (m - s) / p * p);
    int c = s - p;
    while (c > m)
        c -= p;
    return quint16(c >= 1 ? c : c + p);
}
