#pragma once
// Fixed-point value with four decimals: money and the workload of a contract.

#include <QtGlobal>

#include <cmath>
#include <compare>

class QString;

struct Currency {
    qint64 raw = 0;  // value * 10000

    static constexpr qint64 Scale = 10000;

    static constexpr Currency fromRaw(qint64 r) { return Currency{r}; }
    // Halves go to even, as the original arithmetic does. EConvertError (valueOutOfRangeMessage) for NaN,
    // infinities and amounts beyond what four decimals in 64 bits hold.
    static Currency fromDouble(double v);
    static constexpr Currency fromInt(qint64 v) { return Currency{v * Scale}; }

    double toDouble() const { return static_cast<double>(raw) / Scale; }
    // Two decimals rounded half away from zero from the four kept, with the program's decimal separator;
    // never through double, where 1.0050 would show as 1.00.
    QString twoDecimalText() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;
    // Sums are checked: one that leaves what four decimals in 64 bits hold raises EConvertError
    // (sumOutOfRangeMessage) instead of wrapping round to a wrong amount.
    friend constexpr Currency operator+(Currency a, Currency b)
    {
        Currency r;
        if (__builtin_add_overflow(a.raw, b.raw, &r.raw))
            overflow();
        return r;
    }
    friend constexpr Currency operator-(Currency a, Currency b)
    {
        Currency r;
        if (__builtin_sub_overflow(a.raw, b.raw, &r.raw))
            overflow();
        return r;
    }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }

private:
    [[noreturn]] static void overflow();
};
