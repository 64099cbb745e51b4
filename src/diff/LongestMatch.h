#pragma once

#include "core/Side.h"
#include "diff/SuffixAutomaton.h"

#include <climits>
#include <vector>

// A run of equal ids: a[start[Side::Left] + t] == b[start[Side::Right] + t] for t in [0, size).
struct CommonRun {
    PerSide<int> start{0, 0};
    int size = 0;
};

// Finds the longest run of equal ids inside rectangles [alo, ahi) × [blo, bhi) of two id
// sequences a and b, in time linear in the rectangle's sides however often ids repeat, and
// mostly in far less while it serves a recursion that splits rectangles at the runs it finds.
//
// Among the longest runs, the one that starts first in a wins, and among those the one that
// starts first in b: the run that a search over all position pairs reports when only a strictly
// longer run replaces the best. For each left position i of the rectangle, the longest run
// ending there and its first right end decide it: the first i whose length beats all before it.
// Feeding a[alo, ahi) through the suffix automaton of b[blo, bhi) yields exactly these.
//
// The search keeps, for every left position, the run it last computed there. A run computed for
// a rectangle is still the one for a smaller rectangle inside it when it lies within the smaller
// one, and is a bound on it otherwise. So a search first takes the kept runs that still hold,
// and feeds only the stretches of a where a kept bound might beat them; usually there is none
// and no automaton is built.
//
// That needs the recursion's order: a rectangle searched after another one either lies inside
// it or shares no left position with it. Searches in any other order give wrong runs.
class LongestMatchSearch
{
public:
    // Both sequences must outlive the search.
    LongestMatchSearch(const std::vector<int>& a, const std::vector<int>& b);

    // The longest run inside the rectangle; (alo, blo, 0) when there is none. `sizeLimit` lets
    // a caller who knows that no run in the rectangle is longer (the run that split an
    // enclosing rectangle, say) spare the search what cannot beat a run of that size.
    CommonRun find(int alo, int ahi, int blo, int bhi, int sizeLimit = INT_MAX);

private:
    const int* m_a;
    const int* m_b;
    // For each left position: the longest run ending there in the rectangle of the search that
    // computed it, or kUnknown before any did; where it first ends on the right (-1 when the
    // run is empty or unknown).
    std::vector<int> m_runLength;
    std::vector<int> m_runEnd;
    SuffixAutomaton m_automaton;
};
