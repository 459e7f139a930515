/*
 * Fills, counts and walks ranges of minutes a 64-bit word at a time. Each range is clipped to the
 * map, then cut at word boundaries, and mask picks the bits of each piece.
 */
#include "schedule/MinuteMap.h"

#include <algorithm>
#include <bit>

namespace {

// The bits [lo, hi) of a word, 0 <= lo < hi <= 64.
std::uint64_t mask(int lo, int hi)
{
    // A shift by 64 is undefined, so hi == 64 is a case of its own. mask(4, 8) is 0xFF without
    // 0x0F, that is 0xF0.
    const std::uint64_t upper = hi == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << hi) - 1;
    return upper & ~((std::uint64_t(1) << lo) - 1);
}

}  // namespace

void MinuteMap::assign(qint64 size)
{
    m_size = std::max<qint64>(size, 0);
    // Rounded up to whole words: 65 minutes take two.
    m_words.assign(size_t((m_size + 63) / 64), 0);
}

void MinuteMap::write(qint64 alg, qint64 pikkus, bool value)
{
    const qint64 algus = std::max<qint64>(alg, 0), lopp = std::min<qint64>(alg + pikkus, m_size);
    for (qint64 i = algus; i < lopp;) {
        const qint64 w = i >> 6;
        const int lo = int(i & 63), hi = int(std::min<qint64>(lopp - (w << 6), 64));
        const std::uint64_t m = mask(lo, hi);
        if (value)
            m_words[size_t(w)] |= m;
        else
            m_words[size_t(w)] &= ~m;
        i = (w << 6) + hi;
    }
}

qint32 MinuteMap::count(qint64 from, qint64 to) const
{
    const qint64 algus = std::max<qint64>(from, 0), lopp = std::min<qint64>(to, m_size);
    qint32 n = 0;
    for (qint64 i = algus; i < lopp;) {
        const qint64 w = i >> 6;
        const int lo = int(i & 63), hi = int(std::min<qint64>(lopp - (w << 6), 64));
        n += std::popcount(m_words[size_t(w)] & mask(lo, hi));
        i = (w << 6) + hi;
    }
    return n;
}

qint64 MinuteMap::take(qint64 from, qint64 to, quint32& n) const
{
    if (n == 0 || from >= to)
        return from;
    const qint64 lopp = std::min<qint64>(to, m_size);
    for (qint64 i = std::max<qint64>(from, 0); i < lopp;) {
        const qint64 w = i >> 6;
        const int lo = int(i & 63), hi = int(std::min<qint64>(lopp - (w << 6), 64));
        std::uint64_t bits = m_words[size_t(w)] & mask(lo, hi);
        const quint32 k = quint32(std::popcount(bits));
        // The whole word is taken and the walk goes on; at the end n keeps the number not found.
        if (k < n) {
            n -= k;
            i = (w << 6) + hi;
            continue;
        }
        // The n-th set bit of this word ends the walk.
        for (quint32 j = 1; j < n; ++j)
            bits &= bits - 1;
        // The loop cleared the lowest n - 1 set bits, so the lowest one left is the last taken: of
        // 0b10110 with n = 2 it is bit 2, and the result is the word's start + 3.
        n = 0;
        return (w << 6) + std::countr_zero(bits) + 1;
    }
    return to;
}
