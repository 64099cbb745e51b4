#include "diff/SequenceMatch.h"

#include <algorithm>
#include <limits>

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

struct Run {
    int i = 0;
    int j = 0;
    int size = 0;
};

// The longest-run recursion without junk or popularity heuristics. The run maps of successive
// left positions are two flat arrays over the right positions, each entry valid only when its
// stamp is the current one, so nothing is cleared or allocated per visited position.
class RunSearch
{
public:
    RunSearch(const std::vector<int>& a, const std::vector<int>& b)
        : m_a(a)
    {
        const int maxId = b.empty() ? 0 : *std::max_element(b.begin(), b.end());
        // Positions of every id in b, ascending, as one array sliced by id.
        m_start.assign(std::size_t(maxId) + 2, 0);
        for (int id : b)
            ++m_start[std::size_t(id) + 1];
        for (std::size_t k = 1; k < m_start.size(); ++k)
            m_start[k] += m_start[k - 1];
        m_positions.resize(b.size());
        std::vector<int> next(m_start.begin(), m_start.end() - 1);
        for (int j = 0; j < int(b.size()); ++j)
            m_positions[std::size_t(next[std::size_t(b[std::size_t(j)])]++)] = j;

        for (Row& row : m_rows)
            row.assign(b.size() + 1, Cell{});
    }

    void collect(int alo, int ahi, int blo, int bhi, QList<QPair<int, int>>& out)
    {
        for (;;) {
            const Run run = findLongestMatch(alo, ahi, blo, bhi);
            if (run.size == 0)
                return;
            if (alo < run.i && blo < run.j)
                collect(alo, run.i, blo, run.j, out);
            for (int t = 0; t < run.size; ++t)
                out.append(qMakePair(run.i + t, run.j + t));
            alo = run.i + run.size;
            blo = run.j + run.size;
            if (alo >= ahi || blo >= bhi)
                return;
        }
    }

private:
    // A run length and the stamp that makes it valid sit together: one cache line per visit.
    // Cell j + 1 holds the run ending at right position j; cell 0 is never written, so a run
    // ending before position 0 reads as absent without a test.
    struct Cell {
        int length = 0;
        std::uint32_t stamp = 0;
    };
    using Row = std::vector<Cell>;

    // Only a strictly longer run replaces the best, so among the longest runs the one that
    // starts first in a wins, and among those the one that starts first in b.
    Run findLongestMatch(int alo, int ahi, int blo, int bhi)
    {
        Run best{alo, blo, 0};
        reserveStamps(ahi - alo + 1);
        Row* previous = &m_rows[0];
        Row* current = &m_rows[1];
        std::uint32_t previousStamp = ++m_stamp; // nothing carries it: the first row starts empty
        for (int i = alo; i < ahi; ++i) {
            const std::uint32_t currentStamp = ++m_stamp;
            const int id = m_a[std::size_t(i)];
            const Cell* before = previous->data();
            Cell* after = current->data();
            if (id < int(m_start.size()) - 1) {
                const int* first = m_positions.data() + m_start[std::size_t(id)];
                const int* last = m_positions.data() + m_start[std::size_t(id) + 1];
                for (const int* p = std::lower_bound(first, last, blo); p != last && *p < bhi; ++p) {
                    const int j = *p;
                    const Cell run = before[j];
                    const int k = (run.stamp == previousStamp ? run.length : 0) + 1;
                    after[j + 1] = Cell{k, currentStamp};
                    if (k > best.size)
                        best = Run{i - k + 1, j - k + 1, k};
                }
            }
            std::swap(previous, current);
            previousStamp = currentStamp;
        }
        return best;
    }

    // Starts the stamps again between two scans, never within one, when a scan would run past
    // the largest stamp.
    void reserveStamps(int count)
    {
        if (std::uint64_t(m_stamp) + std::uint64_t(count) < std::numeric_limits<std::uint32_t>::max())
            return;
        for (Row& row : m_rows)
            std::fill(row.begin(), row.end(), Cell{});
        m_stamp = 0;
    }

    const std::vector<int>& m_a;
    std::vector<int> m_start;
    std::vector<int> m_positions;
    Row m_rows[2];
    std::uint32_t m_stamp = 0;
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
    RunSearch(a, b).collect(0, int(a.size()), 0, int(b.size()), pairs);
    return pairs;
}
