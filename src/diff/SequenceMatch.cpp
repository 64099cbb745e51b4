#include "diff/SequenceMatch.h"

#include "diff/LongestMatch.h"

#include <algorithm>
#include <climits>

namespace {

// Exact longest common subsequence by the full table. On a tie the backtrack drops the right
// element, which decides which of several equally long subsequences is reported.
QList<QPair<int, int>> lcsTable(const std::vector<int>& a, const std::vector<int>& b)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t width = m + 1;
    std::vector<int> table((n + 1) * width, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        int* row = table.data() + i * width;
        const int* up = row - width;
        const int ai = a[i - 1];
        for (std::size_t j = 1; j <= m; ++j)
            row[j] = ai == b[j - 1] ? up[j - 1] + 1 : std::max(up[j], row[j - 1]);
    }

    QList<QPair<int, int>> pairs;
    pairs.resize(table[n * width + m]);
    qsizetype out = pairs.size();
    std::size_t i = n;
    std::size_t j = m;
    while (i > 0 && j > 0) {
        if (a[i - 1] == b[j - 1]) {
            pairs[--out] = qMakePair(int(i - 1), int(j - 1));
            --i;
            --j;
        } else if (table[(i - 1) * width + j] > table[i * width + j - 1]) {
            --i;
        } else {
            --j;
        }
    }
    return pairs;
}

// The longest-run recursion without junk or popularity heuristics. Each rectangle is split at
// its longest run; the part before it is searched recursively, the part after it in turn, so
// every rectangle searched lies inside the one before it or beside it, as the search needs.
class RunSearch
{
public:
    RunSearch(const std::vector<int>& a, const std::vector<int>& b)
        : m_search(a, b)
    {
    }

    // `sizeLimit`: no run in the rectangle is longer. A run in the part before a split run is
    // strictly shorter than it (one as long would start earlier and have been found first), a
    // run in the part after it is at most as long.
    void collect(int alo, int ahi, int blo, int bhi, int sizeLimit, QList<QPair<int, int>>& out)
    {
        for (;;) {
            const CommonRun run = m_search.find(alo, ahi, blo, bhi, sizeLimit);
            if (run.size == 0)
                return;
            if (alo < run.start[Side::Left] && blo < run.start[Side::Right])
                collect(alo, run.start[Side::Left], blo, run.start[Side::Right], run.size - 1, out);
            for (int t = 0; t < run.size; ++t)
                out.append(qMakePair(run.start[Side::Left] + t, run.start[Side::Right] + t));
            alo = run.start[Side::Left] + run.size;
            blo = run.start[Side::Right] + run.size;
            sizeLimit = run.size;
            if (alo >= ahi || blo >= bhi)
                return;
        }
    }

private:
    LongestMatchSearch m_search;
};

} // namespace

QList<QPair<int, int>> matchIdSequences(const std::vector<int>& a, const std::vector<int>& b,
                                        std::int64_t exactCellLimit)
{
    if (a.empty() || b.empty())
        return {};
    if (std::int64_t(a.size()) * std::int64_t(b.size()) <= exactCellLimit)
        return lcsTable(a, b);
    QList<QPair<int, int>> pairs;
    RunSearch(a, b).collect(0, int(a.size()), 0, int(b.size()), INT_MAX, pairs);
    return pairs;
}
