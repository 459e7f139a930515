#include "schedule/MinuteMap.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The same writes on a plain bit vector, read one minute at a time.
struct Reference {
    std::vector<bool> bits;
    void write(qint64 alg, qint64 pikkus, bool value)
    {
        for (qint64 i = std::max<qint64>(alg, 0); i < alg + pikkus && i < qint64(bits.size()); ++i)
            bits[size_t(i)] = value;
    }
    qint32 count(qint64 from, qint64 to) const
    {
        qint32 n = 0;
        for (qint64 i = std::max<qint64>(from, 0); i < to && i < qint64(bits.size()); ++i)
            n += bits[size_t(i)];
        return n;
    }
    qint64 take(qint64 from, qint64 to, quint32& n) const
    {
        qint64 w = from;
        for (; n > 0 && w < to; ++w)
            if (w >= 0 && w < qint64(bits.size()) && bits[size_t(w)])
                --n;
        return w;
    }
};

// Spans that start, end and cross word edges, clipped at both ends of the map, set and cleared over each other.
TEST(MinuteMap, WritesCountsAndWalksLikeOneMinuteAtATime)
{
    const qint64 size = 1000;
    MinuteMap map(size);
    Reference ref{std::vector<bool>(size_t(size), false)};
    std::mt19937 gen(7);
    std::uniform_int_distribution<qint64> at(-70, size + 70), len(0, 200);
    for (int step = 0; step < 400; ++step) {
        const qint64 alg = at(gen), pikkus = len(gen);
        const bool value = step % 3 != 0;
        map.write(alg, pikkus, value);
        ref.write(alg, pikkus, value);
        const qint64 from = at(gen), to = from + len(gen) * 3;
        ASSERT_EQ(map.count(from, to), ref.count(from, to)) << "step " << step << " [" << from << ", " << to << ")";
        for (quint32 norm : {0u, 1u, 63u, 64u, 65u, quint32(len(gen)), 5000u}) {
            quint32 a = norm, b = norm;
            ASSERT_EQ(map.take(std::max<qint64>(from, 0), to, a), ref.take(std::max<qint64>(from, 0), to, b))
                << "step " << step << " norm " << norm;
            ASSERT_EQ(a, b);
        }
    }
    for (qint64 i = 0; i < size; ++i)
        ASSERT_EQ(map.test(i), ref.bits[size_t(i)]) << i;
}

TEST(MinuteMap, WordEdges)
{
    MinuteMap map(128);
    map.write(63, 2, true);  // the last minute of one word and the first of the next
    EXPECT_TRUE(map.test(63));
    EXPECT_TRUE(map.test(64));
    EXPECT_FALSE(map.test(62));
    EXPECT_FALSE(map.test(65));
    EXPECT_EQ(map.count(0, 128), 2);
    quint32 n = 2;
    EXPECT_EQ(map.take(0, 128, n), 65);  // just after the second minute taken
    EXPECT_EQ(n, 0u);
    map.reset(64);
    n = 2;
    EXPECT_EQ(map.take(0, 128, n), 128);  // not enough set: the walk reaches the end
    EXPECT_EQ(n, 1u);
    map.write(0, 128, true);
    EXPECT_EQ(map.count(-5, 500), 128);
}

}  // namespace
