#pragma once
// Fixed-point value with four decimals: money and the workload of a contract.

#include <QtGlobal>

#include <cmath>
#include <compare>

struct Currency {
    qint64 raw = 0;  // value * 10000

    static constexpr qint64 Scale = 10000;

    static constexpr Currency fromRaw(qint64 r) { return Currency{r}; }
    // Halves go to even, as the original arithmetic does.
    static Currency fromDouble(double v) { return Currency{static_cast<qint64>(std::nearbyint(v * Scale))}; }
    static constexpr Currency fromInt(qint64 v) { return Currency{v * Scale}; }

    double toDouble() const { return static_cast<double>(raw) / Scale; }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr Currency operator+(Currency a, Currency b) { return Currency{a.raw + b.raw}; }
    friend constexpr Currency operator-(Currency a, Currency b) { return Currency{a.raw - b.raw}; }
    Currency& operator+=(Currency o) { raw += o.raw; return *this; }
    Currency& operator-=(Currency o) { raw -= o.raw; return *this; }
};
