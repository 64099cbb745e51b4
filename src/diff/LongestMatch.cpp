#include "diff/LongestMatch.h"

#include <algorithm>

namespace {

// The run length kept for a left position that no search has computed yet: longer than any.
constexpr int kUnknown = INT_MAX;

} // namespace

LongestMatchSearch::LongestMatchSearch(const std::vector<int>& a, const std::vector<int>& b)
    : m_a(a.data())
    , m_b(b.data())
    , m_runLength(a.size(), kUnknown)
    , m_runEnd(a.size(), -1)
{
}

CommonRun LongestMatchSearch::find(int alo, int ahi, int blo, int bhi, int sizeLimit)
{
    if (alo >= ahi || blo >= bhi)
        return CommonRun{{alo, blo}, 0};
    const int limit = std::max(1, std::min({sizeLimit, ahi - alo, bhi - blo}));
    int* runLength = m_runLength.data();
    int* runEnd = m_runEnd.data();

    // A kept run still holds here when it lies inside the rectangle.
    const auto holds = [&](int i) {
        const int length = runLength[i];
        const int end = runEnd[i];
        return end >= 0 && i - length + 1 >= alo && end - length + 1 >= blo && end < bhi;
    };

    // The best of the runs that still hold: the first left position with the longest.
    int bestLength = 0;
    int bestPos = -1;
    for (int i = alo; i < ahi; ++i) {
        if (runLength[i] > bestLength && holds(i)) {
            bestLength = runLength[i];
            bestPos = i;
        }
    }

    // Elsewhere the kept run is only a bound. Where the bound could still win (reach the best
    // before it, beat it after it), feed the stretch of a that such a run would cover through
    // the automaton of the right range; runs computed there hold for this rectangle and become
    // the kept ones.
    bool built = false;
    bool streaming = false;
    SuffixAutomaton::Match match;
    int streamStart = 0;
    int streamNext = 0; // the next position the current stretch would feed
    for (int i = alo; i < ahi; ++i) {
        if (bestLength >= limit && i > bestPos)
            break;
        if (holds(i))
            continue;
        const int bound = std::min({runLength[i], i - alo + 1, limit});
        const bool mightWin = bestLength == 0 ? bound >= 1
                                              : (i < bestPos ? bound >= bestLength : bound > bestLength);
        if (!mightWin)
            continue;
        if (!built) {
            m_automaton.build(m_b, blo, bhi);
            built = true;
        }
        // A stretch that began after this run would start can only be fed on from its own
        // start; one that ended before it leaves a gap. Either way a new stretch begins here.
        const int start = i - bound + 1;
        if (!streaming || start > streamNext || start < streamStart) {
            streaming = true;
            match = SuffixAutomaton::Match{};
            streamStart = start;
            streamNext = start;
        }
        for (int p = streamNext; p <= i; ++p) {
            const int pBound = std::min({runLength[p], p - alo + 1, limit});
            match = m_automaton.feed(match, m_a[p]);
            // The stretch can cut a run short only where the run reaches back to its start,
            // and only a bound past the start tells that the run might be longer.
            if (match.length < p - streamStart + 1 || p - streamStart + 1 >= pBound) {
                runLength[p] = match.length;
                runEnd[p] = match.length > 0 ? m_automaton.firstEnd(match) : -1;
                if (match.length > bestLength || (match.length == bestLength && match.length > 0 && p < bestPos)) {
                    bestLength = match.length;
                    bestPos = p;
                }
            }
        }
        streamNext = i + 1;
    }

    if (bestLength == 0)
        return CommonRun{{alo, blo}, 0};
    return CommonRun{{bestPos - bestLength + 1, runEnd[bestPos] - bestLength + 1}, bestLength};
}
