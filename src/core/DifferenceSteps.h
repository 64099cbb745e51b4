#pragma once

#include <algorithm>
#include <optional>

// The Next and Previous commands of a tool that lists its differences in order: where a step
// from `current` (an index into `count` differences, -1 before the first step) lands, or nothing
// when there is no difference to go to.
//
// Most tools stop at either end, so a press past the last difference stays on it; the merge's
// conflicts wrap around, as a user works through them in a loop until none is left.
enum class DifferenceEnds { Stop, Wrap };

inline std::optional<int> nextDifference(int current, int count, DifferenceEnds ends = DifferenceEnds::Stop)
{
    if (count <= 0)
        return std::nullopt;
    const int next = current + 1;
    if (next < count)
        return next;
    return ends == DifferenceEnds::Wrap ? 0 : count - 1;
}

inline std::optional<int> previousDifference(int current, int count, DifferenceEnds ends = DifferenceEnds::Stop)
{
    if (count <= 0)
        return std::nullopt;
    const int previous = std::min(current, count) - 1;
    if (previous >= 0)
        return previous;
    return ends == DifferenceEnds::Wrap ? count - 1 : 0;
}
