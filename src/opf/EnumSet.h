#pragma once
// A set over a small enumeration kept as a bit mask, bit n for the value n: the form in which such sets are
// stored (settings rows, view setups), so the mask is the set's whole state.

#include <initializer_list>

template <class E, class Bits>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> values)
    {
        for (E v : values)
            include(v);
    }
    // Bits beyond the mask's width are dropped with the rest of a value that cannot be a member.
    static constexpr TEnumSet fromBits(Bits bits)
    {
        TEnumSet s;
        s.m_bits = bits;
        return s;
    }

    constexpr Bits bits() const { return m_bits; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr bool contains(E v) const { return (m_bits & bitOf(v)) != 0; }
    constexpr void include(E v) { m_bits = Bits(m_bits | bitOf(v)); }
    constexpr void exclude(E v) { m_bits = Bits(m_bits & Bits(~bitOf(v))); }

    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    // A value past the mask's width is never a member.
    static constexpr Bits bitOf(E v)
    {
        const auto n = static_cast<unsigned>(v);
        return n < sizeof(Bits) * 8 ? Bits(Bits(1) << n) : Bits(0);
    }

    Bits m_bits = 0;
};
