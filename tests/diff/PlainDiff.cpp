/*
 * Computes line and character diffs with direct, easily followed algorithms. Texts become integer
 * ids, the ids become ascending pairs of matching indices, and the pairs become either diff rows
 * or changed ranges. Small inputs get an exact longest common subsequence, larger ones a recursive
 * search for the longest common run. Rows between two matched lines come from a gap filler that
 * pairs similar lines. Separate functions give the best possible match length and find the first
 * fault in a given list of pairs.
 */
#include "PlainDiff.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// table[i][j] holds the best length for the first i elements of a and the first j of b. It takes
// (n + 1) * (m + 1) ints, so the caller limits the size.
QList<QPair<int, int>> plainLcsTable(const std::vector<int>& a, const std::vector<int>& b)
{
    const int n = int(a.size());
    const int m = int(b.size());
    std::vector<std::vector<int>> table(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1), 0));
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            if (a[std::size_t(i - 1)] == b[std::size_t(j - 1)])
                table[i][j] = table[i - 1][j - 1] + 1;
            else
                table[i][j] = std::max(table[i - 1][j], table[i][j - 1]);
        }
    }
    QList<QPair<int, int>> pairs;
    int i = n;
    int j = m;
    while (i > 0 && j > 0) {
        if (a[std::size_t(i - 1)] == b[std::size_t(j - 1)]) {
            // The walk goes from the end to the start, so prepending leaves the pairs in ascending
            // order.
            pairs.prepend(qMakePair(i - 1, j - 1));
            --i;
            --j;
        } else if (table[i - 1][j] > table[i][j - 1]) {
            --i;
        } else {
            // Ties step back in b. For a = {2, 3} and b = {3, 2} both neighbours hold 1, so j
            // drops and the result is the pair (1, 0).
            --j;
        }
    }
    return pairs;
}

void appendRun(const CommonRun& run, QList<QPair<int, int>>& out)
{
    for (int t = 0; t < run.size; ++t)
        out.append(qMakePair(run.start[Side::Left] + t, run.start[Side::Right] + t));
}

void plainCollectMatchingBlocks(const std::vector<int>& a, const std::vector<int>& b, int alo, int ahi,
                                int blo, int bhi, QList<QPair<int, int>>& out)
{
    // Recursion handles what lies before the run and the loop what lies after it. Appending
    // before, run, after in that order keeps the pairs ascending without a sort.
    for (;;) {
        const CommonRun run = plainLongestMatch(a, alo, ahi, b, blo, bhi);
        if (run.size == 0)
            return;
        if (alo < run.start[Side::Left] && blo < run.start[Side::Right])
            plainCollectMatchingBlocks(a, b, alo, run.start[Side::Left], blo, run.start[Side::Right], out);
        appendRun(run, out);
        alo = run.start[Side::Left] + run.size;
        blo = run.start[Side::Right] + run.size;
        if (alo >= ahi || blo >= bhi)
            return;
    }
}

QList<QPair<int, int>> plainMatchingBlocks(const std::vector<int>& a, const std::vector<int>& b)
{
    const int n = int(a.size());
    const int m = int(b.size());
    QList<QPair<int, int>> out;
    const CommonRun run = plainLongestMatch(a, 0, n, b, 0, m);
    if (run.size == 0)
        return out;
    if (run.start[Side::Left] > 0 && run.start[Side::Right] > 0)
        plainCollectMatchingBlocks(a, b, 0, run.start[Side::Left], 0, run.start[Side::Right], out);
    appendRun(run, out);
    if (run.start[Side::Left] + run.size < n && run.start[Side::Right] + run.size < m)
        plainCollectMatchingBlocks(a, b, run.start[Side::Left] + run.size, n, run.start[Side::Right] + run.size, m, out);
    return out;
}

// Holds references only, so the lists, the options and the rows must outlive it.
struct GapFiller {
    const QStringList& left;
    const QStringList& right;
    const DiffOptions& options;
    QList<DiffLine>& rows;

    // The share of the longer line covered by the common start and end. "abcd" and "abXd" share
    // two characters in front and one behind, which gives 3 / 4 = 0.75.
    double score(const QString& x, const QString& y) const
    {
        if (x == y)
            return 1.0;
        const int longer = int(std::max(x.size(), y.size()));
        if (longer == 0)
            return 1.0;
        int p = 0;
        while (p < x.size() && p < y.size() && x[p] == y[p])
            ++p;
        int s = 0;
        // Subtracting p keeps a character from counting twice: "aa" and "aaa" score 2 / 3, not 4 /
        // 3.
        while (s < x.size() - p && s < y.size() - p && x[x.size() - 1 - s] == y[y.size() - 1 - s])
            ++s;
        return double(p + s) / double(longer);
    }

    bool linesSimilar(int i, int k, int rightEnd, int offset) const
    {
        if (k >= rightEnd)
            return false;
        if (score(left[i], right[k]) < options.similarityThreshold)
            return false;
        const int d = (k - i) - offset;
        if (options.maxDrift > 0)
            return std::abs(d) <= options.maxDrift;
        return d == 0;
    }

    // Row numbers count from 1, and -1 marks the side that has no line.
    void removed(int i) { rows.append(DiffLine{DiffLineKind::Removed, {left[i], QString()}, {i + 1, -1}}); }
    void added(int j) { rows.append(DiffLine{DiffLineKind::Added, {QString(), right[j]}, {-1, j + 1}}); }

    // Appends rows for the half-open ranges from nextLeft to leftEnd and from nextRight to
    // rightEnd. Each line in them lands in exactly one row.
    void pairGapLines(int leftEnd, int rightEnd, int nextLeft, int nextRight, int offset)
    {
        // The cap of 512 applies to maxDrift only, so a larger minWindow still wins. The search
        // below looks at up to window + 1 lines, as it includes nextRight itself.
        const int window = std::max(options.minWindow, std::min(options.maxDrift, 512));
        while (nextLeft < leftEnd) {
            if (nextRight >= rightEnd) {
                while (nextLeft < leftEnd)
                    removed(nextLeft++);
                break;
            }
            int found = -1;
            for (int k = nextRight; k < std::min(rightEnd, nextRight + 1 + window); ++k) {
                if (linesSimilar(nextLeft, k, rightEnd, offset)) {
                    found = k;
                    break;
                }
            }
            if (found >= 0) {
                // Right lines passed over become added rows here, because nextRight moves beyond
                // them and no later left line can take them.
                for (int j = nextRight; j < found; ++j)
                    added(j);
                rows.append(DiffLine{DiffLineKind::Modified, {left[nextLeft], right[found]}, {nextLeft + 1, found + 1}});
                nextLeft += 1;
                nextRight = found + 1;
            } else {
                // Without a partner, one line of each side is used up. The check at the top of the
                // loop makes sure that nextRight is still in range.
                removed(nextLeft);
                added(nextRight);
                ++nextLeft;
                ++nextRight;
            }
        }
        while (nextRight < rightEnd)
            added(nextRight++);
    }
};

} // namespace

CommonRun plainLongestMatch(const std::vector<int>& a, int alo, int ahi, const std::vector<int>& b,
                            int blo, int bhi)
{
    // Size 0 is the answer when nothing matches, and callers test for it.
    CommonRun best{{alo, blo}, 0};
    std::vector<int> previous(b.size() + 1, 0); // run ending at (i - 1, j - 1), kept at j
    std::vector<int> current(b.size() + 1, 0);
    for (int i = alo; i < ahi; ++i) {
        for (int j = blo; j < bhi; ++j) {
            // previous[blo] is never written and stays 0, so a run cannot reach back before blo.
            const int k = a[std::size_t(i)] == b[std::size_t(j)] ? previous[std::size_t(j)] + 1 : 0;
            current[std::size_t(j + 1)] = k;
            // The strict comparison keeps the first of equally long runs: a = {1} and b = {1, 1}
            // give the start (0, 0).
            if (k > best.size)
                best = CommonRun{{i - k + 1, j - k + 1}, k};
        }
        std::swap(previous, current);
    }
    return best;
}

QList<QPair<int, int>> plainMatchIds(const std::vector<int>& a, const std::vector<int>& b,
                                     std::int64_t exactCellLimit)
{
    if (a.empty() || b.empty())
        return {};
    // The product is taken in 64 bits, since 50,000 by 50,000 elements would overflow an int. A
    // product equal to the limit still gets the table.
    if (std::int64_t(a.size()) * std::int64_t(b.size()) <= exactCellLimit)
        return plainLcsTable(a, b);
    return plainMatchingBlocks(a, b);
}

QList<QPair<int, int>> plainMatchLines(const QStringList& left, const QStringList& right)
{
    QHash<QString, int> ids;
    int counter = 1;
    std::vector<int> a;
    std::vector<int> b;
    for (const QString& line : left) {
        if (!ids.contains(line))
            ids.insert(line, counter++);
        a.push_back(ids.value(line));
    }
    for (const QString& line : right) {
        if (!ids.contains(line))
            ids.insert(line, counter++);
        b.push_back(ids.value(line));
    }
    // 600 by 600 lines make 360,000 cells and use the table; 700 by 700 make 490,000 and use the
    // runs.
    return plainMatchIds(a, b, 400000);
}

QList<QPair<int, int>> plainMatchChars(const QString& left, const QString& right)
{
    std::vector<int> a;
    std::vector<int> b;
    // Elements are UTF-16 code units, so a character outside the basic plane counts as two.
    for (QChar c : left)
        a.push_back(c.unicode());
    for (QChar c : right)
        b.push_back(c.unicode());
    return plainMatchIds(a, b, 200000);
}

QList<DiffLine> plainDiffLines(const QStringList& left, const QStringList& right, const DiffOptions& options)
{
    return plainDiffLinesAlong(left, right, plainMatchLines(left, right), options);
}

namespace {

// Ids for lines, equal texts equal ids.
void plainIds(const QStringList& left, const QStringList& right, std::vector<int>& a, std::vector<int>& b)
{
    QHash<QString, int> ids;
    // A known line gets its own id written back, a new one the current size of the hash: "x", "y",
    // "x" become 0, 1, 0.
    for (const QString& line : left)
        a.push_back(*ids.insert(line, ids.value(line, int(ids.size()))));
    for (const QString& line : right)
        b.push_back(*ids.insert(line, ids.value(line, int(ids.size()))));
}

} // namespace

int plainLcsLength(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> previous(b.size() + 1, 0);
    std::vector<int> current(b.size() + 1, 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j)
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    // The swap leaves the last finished row in previous. For an empty a it is still the initial
    // row of zeros.
    return previous[b.size()];
}

int plainLcsLength(const QStringList& left, const QStringList& right)
{
    std::vector<int> a;
    std::vector<int> b;
    plainIds(left, right, a, b);
    return plainLcsLength(a, b);
}

// Returns an empty string when the pairs form a common subsequence. It doesn't judge whether they
// form a longest one; that takes a comparison with plainLcsLength().
QString commonSubsequenceFault(const QList<QPair<int, int>>& pairs, const std::vector<int>& a,
                               const std::vector<int>& b)
{
    for (qsizetype k = 0; k < pairs.size(); ++k) {
        const int i = pairs[k].first;
        const int j = pairs[k].second;
        if (i < 0 || j < 0 || i >= int(a.size()) || j >= int(b.size()))
            return QStringLiteral("pair %1 (%2, %3) is out of range").arg(k).arg(i).arg(j);
        // An index used twice fails too: (3, 4) after (3, 2) is rejected, as 3 does not exceed 3.
        if (k > 0 && (i <= pairs[k - 1].first || j <= pairs[k - 1].second))
            return QStringLiteral("pair %1 (%2, %3) does not ascend").arg(k).arg(i).arg(j);
        if (a[std::size_t(i)] != b[std::size_t(j)])
            return QStringLiteral("pair %1 (%2, %3) pairs different elements").arg(k).arg(i).arg(j);
    }
    return QString();
}

QString commonSubsequenceFault(const QList<QPair<int, int>>& pairs, const QStringList& left,
                               const QStringList& right)
{
    std::vector<int> a;
    std::vector<int> b;
    plainIds(left, right, a, b);
    return commonSubsequenceFault(pairs, a, b);
}

// The anchors must be in range and ascend on both sides, since they are used as indices and gap
// ends without a check.
QList<DiffLine> plainDiffLinesAlong(const QStringList& left, const QStringList& right,
                                    const QList<QPair<int, int>>& anchors, const DiffOptions& options)
{
    QList<DiffLine> rows;
    GapFiller gaps{left, right, options, rows};
    int nextLeft = 0;
    int nextRight = 0;
    int offset = 0;
    for (const QPair<int, int>& anchor : anchors) {
        gaps.pairGapLines(anchor.first, anchor.second, nextLeft, nextRight, offset);
        rows.append(DiffLine{DiffLineKind::Equal, {left[anchor.first], right[anchor.second]},
                             {anchor.first + 1, anchor.second + 1}});
        nextLeft = anchor.first + 1;
        nextRight = anchor.second + 1;
        // Set after the gap before this anchor is filled, so each gap is measured against the
        // anchor in front of it.
        offset = anchor.second - anchor.first;
    }
    // Fills the tail after the last anchor, or the whole text when there are no anchors.
    gaps.pairGapLines(int(left.size()), int(right.size()), nextLeft, nextRight, offset);
    return rows;
}

// Returns (start, length) ranges of text that have no match in other. For "ac" and "abbc" the
// characters 0 and 3 match, which leaves (1, 2). Characters found only in other produce no range.
QList<QPair<int, int>> plainChangedRanges(const QString& other, const QString& text)
{
    QList<bool> marked(text.size(), false);
    for (const QPair<int, int>& pair : plainMatchChars(other, text))
        marked[pair.second] = true;
    QList<QPair<int, int>> ranges;
    int k = 0;
    while (k < text.size()) {
        if (marked[k]) {
            ++k;
            continue;
        }
        const int start = k;
        while (k < text.size() && !marked[k])
            ++k;
        ranges.append(qMakePair(start, k - start));
    }
    return ranges;
}
