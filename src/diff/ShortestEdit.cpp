#include "diff/ShortestEdit.h"

#include "core/Concurrently.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Past this many edits in one stretch the search gives up on the shortest script there and
// cuts the stretch elsewhere: GNU diff's bound, about the square root of the number of
// diagonals, and never below 4096. Without it a stretch of D edits costs D² steps; with it a
// large rewrite stays near linear while small edits are still found exactly.
int costBound(std::size_t diagonals)
{
    int bound = 1;
    for (std::size_t d = diagonals; d != 0; d >>= 2)
        bound <<= 1;
    return std::max(4096, bound);
}

// Unique lines anchor a costly stretch only where at least one in this many keeps its order:
// where most of them moved (blocks shuffled, a file reversed) the few in order are no sign of
// where the sides meet, and anchoring on them would give up the lines that repeat around them.
constexpr std::size_t kAnchorShareDivisor = 2;

// Where a stretch is cut in two, and whether each half must be searched to the end for its
// shortest script (a half found by the meeting of both searches) or may be bounded again.
struct Split {
    int x;
    int y;
    bool lowMinimal;
    bool highMinimal;
};

// How a split ended: the searches met, the bound cut the stretch short, or the look ahead
// found the bound surely passed.
enum class SplitEnd { Met, CutShort, Beyond };

// A split that has not met by this cost is costly enough that whether it can meet within the
// bound is worth a count of its ids; easy stretches are done long before.
constexpr int kLookAheadCost = 512;

struct Stretch {
    int xBegin;
    int xEnd;
    int yBegin;
    int yEnd;
    bool minimal;
};

// Where the search marks the elements that the script changes, by position.
struct ChangeMarks {
    std::vector<char> x;
    std::vector<char> y;
};

// From this many elements in the stretches still to search on, the work is shared with a second
// searcher on a thread of its own; below it a thread costs more than it saves.
constexpr std::size_t kSharedElements = 8192;

// The search over x[0, n) against y[0, m) (ids at most `maxId`): marks in `marks` every element
// that the script changes. Stretches are searched apart from one another, each on its own part
// of the marks, so two searchers may share out the stretches of one search.
class EditSearch
{
public:
    EditSearch(const int* x, int n, const int* y, int m, int maxId, ChangeMarks& marks)
        : m_marks(marks), m_x(x), m_y(y), m_m(m),
          // Only the diagonals a stretch reaches are written before they are read.
          m_forward(new int[std::size_t(n) + std::size_t(m) + 3]),
          m_backward(new int[std::size_t(n) + std::size_t(m) + 3]),
          m_bound(costBound(std::size_t(n) + std::size_t(m) + 3)), m_idCount(std::size_t(maxId) + 1)
    {
    }

    // Searches the stretches of `stack` until none is left. With `shareFrom` set, it stops
    // early once that many elements are left in two stretches or more, for the caller to share
    // out. False when `cancel` stopped it.
    bool run(std::vector<Stretch>& stack, const CancelFlag* cancel, std::size_t shareFrom = 0)
    {
        // Halves go on a stack rather than into recursion: a bounded split may leave one half
        // nearly as large as the stretch, many times over.
        while (!stack.empty()) {
            if (isCancelled(cancel))
                return false;
            if (shareFrom > 0 && stack.size() > 1 && elementsIn(stack) >= shareFrom)
                return true;
            Stretch s = stack.back();
            stack.pop_back();
            while (s.xBegin < s.xEnd && s.yBegin < s.yEnd && m_x[s.xBegin] == m_y[s.yBegin]) {
                ++s.xBegin;
                ++s.yBegin;
            }
            while (s.xBegin < s.xEnd && s.yBegin < s.yEnd && m_x[s.xEnd - 1] == m_y[s.yEnd - 1]) {
                --s.xEnd;
                --s.yEnd;
            }
            if (s.xBegin == s.xEnd) {
                std::fill(m_marks.y.begin() + s.yBegin, m_marks.y.begin() + s.yEnd, 1);
            } else if (s.yBegin == s.yEnd) {
                std::fill(m_marks.x.begin() + s.xBegin, m_marks.x.begin() + s.xEnd, 1);
            } else {
                Split cut;
                // A stretch too costly for the exact search is cut at the lines that occur once
                // on each side of it, where they keep their order, as patience diffs do: such
                // lines are nearly always where the two sides truly meet, while the furthest
                // point of a search stopped short is only a guess.
                const SplitEnd end = split(s, cut, true);
                if (end == SplitEnd::Beyond) {
                    if (anchorOnUniqueLines(s, stack))
                        continue;
                    // Nothing to anchor on: the search is run to the bound after all, for where
                    // it got furthest.
                    split(s, cut, false);
                } else if (end == SplitEnd::CutShort && anchorOnUniqueLines(s, stack)) {
                    continue;
                }
                stack.push_back(Stretch{cut.x, s.xEnd, cut.y, s.yEnd, cut.highMinimal});
                stack.push_back(Stretch{s.xBegin, cut.x, s.yBegin, cut.y, cut.lowMinimal});
            }
        }
        return true;
    }

private:
    static std::size_t elementsIn(const std::vector<Stretch>& stack)
    {
        std::size_t elements = 0;
        for (const Stretch& s : stack)
            elements += std::size_t(s.xEnd - s.xBegin) + std::size_t(s.yEnd - s.yBegin);
        return elements;
    }

    // Myers' middle snake: forward from the stretch's start and backward from its end, one edit
    // at a time on every diagonal d = x - y, until the two searches overlap on a diagonal (Met).
    // Past the cost bound (unless the stretch must be minimal) the stretch is cut at the
    // furthest point either search has reached (CutShort). With `lookAhead`, a search that
    // would surely pass the bound ends early, with no cut (Beyond).
    SplitEnd split(const Stretch& s, Split& cut, bool lookAhead)
    {
        const int xoff = s.xBegin;
        const int xlim = s.xEnd;
        const int yoff = s.yBegin;
        const int ylim = s.yEnd;
        int* const fd = m_forward.get() + m_m + 1;
        int* const bd = m_backward.get() + m_m + 1;
        const int dmin = xoff - ylim;
        const int dmax = xlim - yoff;
        const int fmid = xoff - yoff;
        const int bmid = xlim - ylim;
        int fmin = fmid;
        int fmax = fmid;
        int bmin = bmid;
        int bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd[fmid] = xoff;
        bd[bmid] = xlim;

        for (int cost = 1;; ++cost) {
            if (fmin > dmin)
                fd[--fmin - 1] = -1;
            else
                ++fmin;
            if (fmax < dmax)
                fd[++fmax + 1] = -1;
            else
                --fmax;
            for (int d = fmax; d >= fmin; d -= 2) {
                const int low = fd[d - 1];
                const int high = fd[d + 1];
                int x = low < high ? high : low + 1;
                int y = x - d;
                while (x < xlim && y < ylim && m_x[x] == m_y[y]) {
                    ++x;
                    ++y;
                }
                fd[d] = x;
                if (odd && bmin <= d && d <= bmax && bd[d] <= x) {
                    cut = Split{x, y, true, true};
                    return SplitEnd::Met;
                }
            }

            if (bmin > dmin)
                bd[--bmin - 1] = INT_MAX;
            else
                ++bmin;
            if (bmax < dmax)
                bd[++bmax + 1] = INT_MAX;
            else
                --bmax;
            for (int d = bmax; d >= bmin; d -= 2) {
                const int low = bd[d - 1];
                const int high = bd[d + 1];
                int x = low < high ? low : high - 1;
                int y = x - d;
                while (xoff < x && yoff < y && m_x[x - 1] == m_y[y - 1]) {
                    --x;
                    --y;
                }
                bd[d] = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd[d]) {
                    cut = Split{x, y, true, true};
                    return SplitEnd::Met;
                }
            }

            if (s.minimal || cost < m_bound) {
                // A search this far along may well be a costly one: it is given up at once where
                // it surely is.
                if (lookAhead && cost == kLookAheadCost && !s.minimal && surelyBeyondBound(s))
                    return SplitEnd::Beyond;
                continue;
            }

            // The forward diagonal that got furthest (x + y greatest) and the backward one that
            // did (x + y least); the one that covered more of its way wins.
            int forwardSum = -1;
            int forwardX = xoff;
            for (int d = fmax; d >= fmin; d -= 2) {
                int x = std::min(fd[d], xlim);
                int y = x - d;
                if (ylim < y) {
                    x = ylim + d;
                    y = ylim;
                }
                if (forwardSum < x + y) {
                    forwardSum = x + y;
                    forwardX = x;
                }
            }
            int backwardSum = INT_MAX;
            int backwardX = xlim;
            for (int d = bmax; d >= bmin; d -= 2) {
                int x = std::max(xoff, bd[d]);
                int y = x - d;
                if (y < yoff) {
                    x = yoff + d;
                    y = yoff;
                }
                if (x + y < backwardSum) {
                    backwardSum = x + y;
                    backwardX = x;
                }
            }
            if ((xlim + ylim) - backwardSum < forwardSum - (xoff + yoff))
                cut = Split{forwardX, forwardSum - forwardX, true, false};
            else
                cut = Split{backwardX, backwardSum - backwardX, false, true};
            return SplitEnd::CutShort;
        }
    }

    // Whether the stretch surely costs more than the bound: its elements less twice those that
    // could match at most (each id as often as on the side where it is fewer) is a least count
    // of edits, and the search meets in the middle only at half the edits.
    bool surelyBeyondBound(const Stretch& s)
    {
        const std::size_t elements = std::size_t(s.xEnd - s.xBegin) + std::size_t(s.yEnd - s.yBegin);
        if (elements <= 2 * std::size_t(m_bound))
            return false;
        if (m_unmatched.empty())
            m_unmatched.assign(m_idCount, 0);
        for (int i = s.xBegin; i < s.xEnd; ++i)
            ++m_unmatched[std::size_t(m_x[i])];
        std::size_t matchable = 0;
        for (int j = s.yBegin; j < s.yEnd; ++j) {
            int& left = m_unmatched[std::size_t(m_y[j])];
            if (left > 0) {
                --left;
                ++matchable;
            }
        }
        for (int i = s.xBegin; i < s.xEnd; ++i)
            m_unmatched[std::size_t(m_x[i])] = 0;
        return elements - 2 * matchable > 2 * std::size_t(m_bound);
    }

    // Keeps, as matched, the longest chain of ids that occur exactly once on each side of the
    // stretch and in the same order on both, and pushes the stretches between them. False when
    // there is no such id.
    bool anchorOnUniqueLines(const Stretch& s, std::vector<Stretch>& stack)
    {
        // Most searches never get here: the tables by id are made on first use.
        if (m_xCount.empty()) {
            m_xCount.assign(m_idCount, 0);
            m_yCount.assign(m_idCount, 0);
            m_yPosition.assign(m_idCount, 0);
        }
        for (int i = s.xBegin; i < s.xEnd; ++i)
            countOnce(m_xCount[std::size_t(m_x[i])]);
        for (int j = s.yBegin; j < s.yEnd; ++j) {
            countOnce(m_yCount[std::size_t(m_y[j])]);
            m_yPosition[std::size_t(m_y[j])] = j;
        }
        // The right positions of the unique ids in left order; the longest ascending chain of
        // them by patience sorting: tails[k] ends the best chain of length k + 1 found so far.
        std::vector<int> lefts;
        std::vector<int> rights;
        for (int i = s.xBegin; i < s.xEnd; ++i) {
            const auto id = std::size_t(m_x[i]);
            if (m_xCount[id] == 1 && m_yCount[id] == 1) {
                lefts.push_back(i);
                rights.push_back(m_yPosition[id]);
            }
        }
        for (int i = s.xBegin; i < s.xEnd; ++i)
            m_xCount[std::size_t(m_x[i])] = 0;
        for (int j = s.yBegin; j < s.yEnd; ++j)
            m_yCount[std::size_t(m_y[j])] = 0;
        if (lefts.empty())
            return false;
        std::vector<int> tails;
        std::vector<int> previous(lefts.size(), -1);
        for (int k = 0; k < int(lefts.size()); ++k) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), rights[std::size_t(k)],
                                                [&](int tail, int right) { return rights[std::size_t(tail)] < right; });
            if (place != tails.begin())
                previous[std::size_t(k)] = *(place - 1);
            if (place == tails.end())
                tails.push_back(k);
            else
                *place = k;
        }
        if (tails.size() * kAnchorShareDivisor < lefts.size())
            return false;
        int xEnd = s.xEnd;
        int yEnd = s.yEnd;
        for (int k = tails.back(); k >= 0; k = previous[std::size_t(k)]) {
            const int i = lefts[std::size_t(k)];
            const int j = rights[std::size_t(k)];
            stack.push_back(Stretch{i + 1, xEnd, j + 1, yEnd, false});
            xEnd = i;
            yEnd = j;
        }
        stack.push_back(Stretch{s.xBegin, xEnd, s.yBegin, yEnd, false});
        return true;
    }

    ChangeMarks& m_marks;
    const int* m_x;
    const int* m_y;
    const int m_m;
    // The furthest x reached on each diagonal, by the forward and the backward search; indexed
    // from diagonal -m - 1 up to n + 1.
    std::unique_ptr<int[]> m_forward;
    std::unique_ptr<int[]> m_backward;
    const int m_bound;
    // Counts only to two: all that is asked is whether an id occurs once.
    static void countOnce(std::uint8_t& count) { count = std::uint8_t(std::min(count + 1, 2)); }

    // By id, for the unique lines of one stretch: how often it occurs on each side (once, or
    // more), and where on the right. Kept at zero between stretches.
    const std::size_t m_idCount;
    std::vector<std::uint8_t> m_xCount;
    std::vector<std::uint8_t> m_yCount;
    std::vector<int> m_yPosition;
    // By id, while surelyBeyondBound counts a stretch; kept at zero between stretches.
    std::vector<int> m_unmatched;
};

// Keeps, in place at the front of `seq`, the elements of seq[begin, end) whose id occurs in
// `present`, and marks in `kept` (by position from `begin`) which ones they were. The rest of
// `seq` is let go: the kept ids and the marks are all the search and the pairing need.
void keepPresent(std::vector<int>& seq, int begin, int end, const std::vector<char>& present,
                 std::vector<bool>& kept)
{
    kept.assign(std::size_t(end - begin), false);
    std::size_t out = 0;
    for (int k = begin; k < end; ++k) {
        const int id = seq[std::size_t(k)];
        if (present[std::size_t(id)]) {
            seq[out++] = id;
            kept[std::size_t(k - begin)] = true;
        }
    }
    seq.resize(out);
    seq.shrink_to_fit();
}

// Walks the positions of a middle stretch from `begin` on that `kept` marks: next() is the
// position of the following kept element.
class KeptPositions
{
public:
    KeptPositions(const std::vector<bool>& kept, int begin) : m_kept(kept), m_begin(begin) {}

    int next()
    {
        while (!m_kept[m_at])
            ++m_at;
        return m_begin + int(m_at++);
    }

private:
    const std::vector<bool>& m_kept;
    const int m_begin;
    std::size_t m_at = 0;
};

} // namespace

QList<QPair<int, int>> matchByShortestEdit(std::vector<int> a, std::vector<int> b, const CancelFlag* cancel)
{
    const int n = int(a.size());
    const int m = int(b.size());
    int prefix = 0;
    while (prefix < n && prefix < m && a[std::size_t(prefix)] == b[std::size_t(prefix)])
        ++prefix;
    int suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix
           && a[std::size_t(n - 1 - suffix)] == b[std::size_t(m - 1 - suffix)])
        ++suffix;

    // Only elements whose id occurs in the other side's middle can match; the rest are changed
    // whatever the script, and leaving them out shortens the search without changing its result.
    int maxId = 0;
    for (int k = prefix; k < n - suffix; ++k)
        maxId = std::max(maxId, a[std::size_t(k)]);
    for (int k = prefix; k < m - suffix; ++k)
        maxId = std::max(maxId, b[std::size_t(k)]);
    std::vector<char> inA(std::size_t(maxId) + 1, 0);
    std::vector<char> inB(std::size_t(maxId) + 1, 0);
    for (int k = prefix; k < n - suffix; ++k)
        inA[std::size_t(a[std::size_t(k)])] = 1;
    for (int k = prefix; k < m - suffix; ++k)
        inB[std::size_t(b[std::size_t(k)])] = 1;
    // The sequences become the searched elements themselves, so that no copy of them is held.
    std::vector<bool> xKept;
    std::vector<bool> yKept;
    keepPresent(a, prefix, n - suffix, inB, xKept);
    keepPresent(b, prefix, m - suffix, inA, yKept);
    std::vector<int>& x = a;
    std::vector<int>& y = b;
    inA = std::vector<char>();
    inB = std::vector<char>();

    ChangeMarks marks{std::vector<char>(x.size(), 0), std::vector<char>(y.size(), 0)};
    {
        // The search's tables go before the pairs are made.
        const auto searcher = [&] {
            return EditSearch(x.data(), int(x.size()), y.data(), int(y.size()), maxId, marks);
        };
        std::vector<Stretch> stack{Stretch{0, int(x.size()), 0, int(y.size()), false}};
        EditSearch search = searcher();
        if (!search.run(stack, cancel, kSharedElements))
            return {};
        // The first split, or the anchors, left work enough for two: every other stretch goes
        // to a second searcher.
        if (!stack.empty()) {
            std::vector<Stretch> own;
            std::vector<Stretch> shared;
            for (std::size_t k = 0; k < stack.size(); ++k)
                (k % 2 == 0 ? shared : own).push_back(stack[k]);
            bool sharedDone = true;
            bool ownDone = true;
            runConcurrently(
                true, [&] { sharedDone = searcher().run(shared, cancel); }, [&] { ownDone = search.run(own, cancel); });
            if (!sharedDone || !ownDone)
                return {};
        }
    }
    const std::vector<char>& xChanged = marks.x;
    const std::vector<char>& yChanged = marks.y;
    const std::size_t xCount = x.size();
    const std::size_t yCount = y.size();
    x = std::vector<int>();
    y = std::vector<int>();

    QList<QPair<int, int>> pairs;
    pairs.reserve(prefix + suffix + qsizetype(std::min(xCount, yCount)));
    for (int k = 0; k < prefix; ++k)
        pairs.append(qMakePair(k, k));
    // The unchanged elements of both sides are as many and in the same order: pair them off.
    KeptPositions xAt(xKept, prefix);
    KeptPositions yAt(yKept, prefix);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < xCount && j < yCount) {
        if (xChanged[i]) {
            xAt.next();
            ++i;
        } else if (yChanged[j]) {
            yAt.next();
            ++j;
        } else {
            pairs.append(qMakePair(xAt.next(), yAt.next()));
            ++i;
            ++j;
        }
    }
    for (int k = suffix; k > 0; --k)
        pairs.append(qMakePair(n - k, m - k));
    return pairs;
}
