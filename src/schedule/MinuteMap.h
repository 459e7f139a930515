#pragma once
// A month's worked minutes, one bit a minute, kept in 64-bit words: the overtime and the day/evening/night
// sums fill and count whole spans of a month (and a year's norm walks them), so they go a word at a time.

#include <QtGlobal>

#include <cstdint>
#include <vector>

class MinuteMap {
public:
    MinuteMap() = default;
    explicit MinuteMap(qint64 size) { assign(size); }

    // size minutes, none set.
    void assign(qint64 size);
    bool empty() const { return m_size == 0; }
    qint64 size() const { return m_size; }

    bool test(qint64 i) const { return (m_words[size_t(i >> 6)] >> (i & 63)) & 1u; }
    void reset(qint64 i) { m_words[size_t(i >> 6)] &= ~(std::uint64_t(1) << (i & 63)); }
    // Sets (or clears) the minutes [alg, alg + pikkus); the part outside the map is left out.
    void write(qint64 alg, qint64 pikkus, bool value);
    // The set minutes of [from, to), clipped to the map.
    qint32 count(qint64 from, qint64 to) const;
    // From `from` on, takes up to n set minutes before `to` (n is lowered by those taken) and returns the
    // index after the last one taken; `to` when fewer than n are there.
    qint64 take(qint64 from, qint64 to, quint32& n) const;

private:
    std::vector<std::uint64_t> m_words;
    qint64 m_size = 0;
};
