#pragma once

#include <array>
#include <cstddef>

// The two sides of every two-sided compare. A side's state lives in a PerSide, indexed by the
// side itself, so a tool writes one handler that takes the side, never a left and a right twin.
enum class Side { Left, Right };

constexpr std::array<Side, 2> kBothSides{Side::Left, Side::Right};

constexpr Side otherSide(Side side)
{
    return side == Side::Left ? Side::Right : Side::Left;
}

constexpr std::size_t sideIndex(Side side)
{
    return side == Side::Left ? 0 : 1;
}

template <class T>
struct PerSide : std::array<T, 2>
{
    using std::array<T, 2>::operator[];
    T& operator[](Side side) { return (*this)[sideIndex(side)]; }
    const T& operator[](Side side) const { return (*this)[sideIndex(side)]; }
};
