#include "diff/DiffEngine.h"

#include "core/MemoryAdvice.h"
#include "diff/LineIds.h"
#include "diff/SequenceMatch.h"
#include "diff/ShortestEdit.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Above these table sizes (n × m cells) the matchers leave the exact table: the table holds one
// 32-bit cell per pair, so 400000 line pairs stay near 1.6 MB, and character matching runs once
// per shown changed row, so it gets half of that. Lines then take a shortest edit script, which
// stays as tight as the table where a text repeats whole blocks; characters take the run search.
constexpr std::int64_t kExactLineCells = 400000;
constexpr std::int64_t kExactCharCells = 200000;
// From this many lines on both sides together, the match's freed tables (tens of megabytes)
// are handed back. Below it they are small enough that keeping them for reuse, already
// faulted in, costs less than faulting them in again.
constexpr qsizetype kReturnMemoryLines = 1000000;

// The gap search never looks further than this many right lines past the next one, unless the
// caller's minimum window is larger; it bounds the similarity tests per left line.
constexpr int kMaxGapWindow = 512;

// Whether two texts are similar enough to pair: the common prefix plus the common suffix (the
// suffix not reaching into the prefix) over the longer length, as a double.
bool scoreReaches(QStringView x, QStringView y, double threshold)
{
    const qsizetype longer = std::max(x.size(), y.size());
    if (longer == 0 || x == y)
        return 1.0 >= threshold;
    const qsizetype shorter = std::min(x.size(), y.size());
    // The score can never exceed shorter / longer; most unrelated lines stop here.
    if (double(shorter) / double(longer) < threshold)
        return false;
    const QChar* xs = x.data();
    const QChar* ys = y.data();
    qsizetype prefix = 0;
    while (prefix < shorter && xs[prefix] == ys[prefix])
        ++prefix;
    qsizetype suffix = 0;
    const QChar* xe = xs + x.size();
    const QChar* ye = ys + y.size();
    while (suffix < shorter - prefix && xe[-1 - suffix] == ye[-1 - suffix])
        ++suffix;
    return !(double(prefix + suffix) / double(longer) < threshold);
}

// A row of `kind` for left line i and right line j (0-based, -1 for none), with the lines' texts
// or, for a caller that fills texts in itself, only their numbers.
template <bool withTexts, typename Lines>
DiffLine rowOf(int kind, const Lines& left, int i, const Lines& right, int j)
{
    DiffLine row{kind, QString(), QString(), i >= 0 ? i + 1 : -1, j >= 0 ? j + 1 : -1};
    if constexpr (withTexts) {
        if (i >= 0)
            row.leftText = left[i];
        if (j >= 0)
            row.rightText = right[j];
    }
    return row;
}

// Rows are made in stretches of this many anchors, or gap lines, between two looks at the
// cancel flag: a gap line may take hundreds of similarity tests.
constexpr qsizetype kRowsPerCancelLook = 1 << 12;

// Fills the gaps between anchors: each left line is paired with the first similar right line
// within the window, the right lines it skips becoming Added rows.
template <bool withTexts, typename Lines>
class GapPairing
{
public:
    GapPairing(const Lines& left, const Lines& right, const DiffOptions& options, QList<DiffLine>& rows,
               const CancelFlag* cancel)
        : m_left(left), m_right(right), m_options(options), m_rows(rows), m_cancel(cancel),
          m_window(std::max(options.minWindow, std::min(options.maxDrift, kMaxGapWindow)))
    {
    }

    // Fills left[nextLeft, leftEnd) against right[nextRight, rightEnd); `offset` is that of the
    // anchor before the gap and holds for the whole gap. Stops short when `cancel` is seen.
    void fill(int leftEnd, int rightEnd, int nextLeft, int nextRight, int offset)
    {
        while (nextLeft < leftEnd) {
            if (nextLeft % kRowsPerCancelLook == 0 && isCancelled(m_cancel))
                return;
            if (nextRight >= rightEnd) {
                while (nextLeft < leftEnd)
                    appendRow(Removed, nextLeft++, -1);
                break;
            }
            const std::int64_t candidateEnd =
                std::min<std::int64_t>(rightEnd, std::int64_t(nextRight) + 1 + m_window);
            int found = -1;
            for (int k = nextRight; k < candidateEnd; ++k) {
                if (linesSimilar(nextLeft, k, offset)) {
                    found = k;
                    break;
                }
            }
            if (found >= 0) {
                while (nextRight < found)
                    appendRow(Added, -1, nextRight++);
                appendRow(Modified, nextLeft, found);
                ++nextLeft;
                nextRight = found + 1;
            } else {
                appendRow(Removed, nextLeft++, -1);
                appendRow(Added, -1, nextRight++);
            }
        }
        while (nextRight < rightEnd)
            appendRow(Added, -1, nextRight++);
    }

    void appendRow(int kind, int i, int j) { m_rows.append(rowOf<withTexts>(kind, m_left, i, m_right, j)); }

private:
    // The caller keeps k below the gap's end. The drift test is the cheaper one, so it goes first.
    bool linesSimilar(int i, int k, int offset) const
    {
        const std::int64_t drift = std::int64_t(k) - i - offset;
        if (m_options.maxDrift > 0 ? std::llabs(drift) > m_options.maxDrift : drift != 0)
            return false;
        return scoreReaches(lineView(m_left, i), lineView(m_right, k), m_options.similarityThreshold);
    }

    const Lines& m_left;
    const Lines& m_right;
    const DiffOptions& m_options;
    QList<DiffLine>& m_rows;
    const CancelFlag* m_cancel;
    const int m_window;
};

template <typename Lines>
QList<QPair<int, int>> matchLineLists(const Lines& left, const Lines& right, const CancelFlag* cancel)
{
    if (left.size() == 0 || right.size() == 0)
        return {};
    std::vector<int> leftIds;
    std::vector<int> rightIds;
    internLines(left, right, leftIds, rightIds, cancel);
    if (isCancelled(cancel))
        return {};
    if (std::int64_t(leftIds.size()) * std::int64_t(rightIds.size()) <= kExactLineCells)
        return matchIdSequences(leftIds, rightIds, kExactLineCells);
    return matchByShortestEdit(leftIds, rightIds, cancel);
}

// Empty when `cancel` was seen.
template <bool withTexts, typename Lines>
QList<DiffLine> rowsFromMatches(const Lines& left, const Lines& right, const QList<QPair<int, int>>& anchors,
                                const DiffOptions& options, const CancelFlag* cancel)
{
    QList<DiffLine> rows;
    // Every line lands in one row and an anchor holds two: this is the most rows there can be.
    rows.reserve(left.size() + right.size() - anchors.size());
    adviseHugePages(rows.constData(), rows.capacity() * qsizetype(sizeof(DiffLine)));
    GapPairing<withTexts, Lines> gaps(left, right, options, rows, cancel);
    int nextLeft = 0;
    int nextRight = 0;
    int offset = 0;
    for (qsizetype k = 0; k < anchors.size(); ++k) {
        if (k % kRowsPerCancelLook == 0 && isCancelled(cancel))
            return {};
        const QPair<int, int>& anchor = anchors[k];
        gaps.fill(anchor.first, anchor.second, nextLeft, nextRight, offset);
        gaps.appendRow(Equal, anchor.first, anchor.second);
        nextLeft = anchor.first + 1;
        nextRight = anchor.second + 1;
        offset = anchor.second - anchor.first;
    }
    gaps.fill(int(left.size()), int(right.size()), nextLeft, nextRight, offset);
    if (isCancelled(cancel))
        return {};
    return rows;
}

template <bool withTexts, typename Lines>
QList<DiffLine> alignedRows(const Lines& left, const Lines& right, const DiffOptions& options,
                            const CancelFlag* cancel = nullptr)
{
    const QList<QPair<int, int>> anchors = matchLineLists(left, right, cancel);
    if (isCancelled(cancel))
        return {};
    // The match has freed its tables and the rows are the next large block: for long texts the
    // freed memory goes back first, so that the two do not both count towards the peak.
    if (left.size() + right.size() >= kReturnMemoryLines)
        returnFreedMemory();
    return rowsFromMatches<withTexts>(left, right, anchors, options, cancel);
}

template <bool withTexts, typename Lines>
QList<DiffLine> positionalRows(const Lines& left, const Lines& right)
{
    const qsizetype count = std::max(left.size(), right.size());
    QList<DiffLine> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const int k = int(i);
        if (i < left.size() && i < right.size())
            rows.append(rowOf<withTexts>(lineView(left, i) == lineView(right, i) ? Equal : Modified, left, k, right, k));
        else if (i < left.size())
            rows.append(rowOf<withTexts>(Removed, left, k, right, -1));
        else
            rows.append(rowOf<withTexts>(Added, left, -1, right, k));
    }
    return rows;
}

} // namespace

QList<QPair<int, int>> matchLines(const QStringList& left, const QStringList& right)
{
    return matchLineLists(left, right, nullptr);
}

QList<QPair<int, int>> matchChars(const QString& left, const QString& right)
{
    if (left.isEmpty() || right.isEmpty())
        return {};
    // A code unit is its own id.
    const std::vector<int> a(left.utf16(), left.utf16() + left.size());
    const std::vector<int> b(right.utf16(), right.utf16() + right.size());
    return matchIdSequences(a, b, kExactCharCells);
}

QList<DiffLine> diffLines(const QStringList& left, const QStringList& right, const DiffOptions& options)
{
    return alignedRows<true>(left, right, options);
}

QList<DiffLine> diffLinesPositional(const QStringList& left, const QStringList& right)
{
    return positionalRows<true>(left, right);
}

QList<DiffLine> alignedLineNumbers(const QStringList& left, const QStringList& right, const DiffOptions& options,
                                   const CancelFlag* cancel)
{
    return alignedRows<false>(left, right, options, cancel);
}

QList<DiffLine> alignedLineNumbers(const LineForms& left, const LineForms& right, const DiffOptions& options,
                                   const CancelFlag* cancel)
{
    return alignedRows<false>(left, right, options, cancel);
}

QList<DiffLine> positionalLineNumbers(const LineForms& left, const LineForms& right)
{
    return positionalRows<false>(left, right);
}

QList<QPair<int, int>> changedRanges(const QString& other, const QString& text)
{
    std::vector<bool> matched(std::size_t(text.size()), false);
    for (const QPair<int, int>& pair : matchChars(other, text))
        matched[std::size_t(pair.second)] = true;
    QList<QPair<int, int>> ranges;
    int start = -1;
    for (int k = 0; k <= int(text.size()); ++k) {
        const bool changed = k < int(text.size()) && !matched[std::size_t(k)];
        if (changed && start < 0)
            start = k;
        else if (!changed && start >= 0) {
            ranges.append(qMakePair(start, k - start));
            start = -1;
        }
    }
    return ranges;
}
