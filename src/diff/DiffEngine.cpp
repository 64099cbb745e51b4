#include "diff/DiffEngine.h"

#include "core/MemoryAdvice.h"
#include "diff/LineIds.h"
#include "diff/SequenceMatch.h"
#include "diff/ShortestEdit.h"

#include "diff/LineText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Above these table sizes (n × m cells) the matchers leave the exact table: the table holds one
// 32-bit cell per pair, so 400000 line pairs stay near 1.6 MB, and character matching runs once
// per shown changed row, so it gets half of that. Lines then take a shortest edit script, which
// stays as tight as the table where a text repeats whole blocks; characters take the run search.
constexpr std::int64_t kExactLineCells = 400000;
constexpr std::int64_t kExactCharCells = 200000;
// From this many rows on, the match's freed tables (megabytes) are handed back before the rows
// are made: once earlier large blocks have come and gone, the allocator serves tables of this
// size from its heap and keeps what they freed. Far below it they are small enough that keeping
// them for reuse, already faulted in, costs less than faulting them in again.
constexpr std::size_t kReturnMemoryRows = 50000;

// The gap search never looks further than this many right lines past the next one, unless the
// caller's minimum window is larger; it bounds the similarity tests per left line.
constexpr int kMaxGapWindow = 512;

// The code units of a text in their own width; Latin-1 bytes unsigned, as widening reads them.
const char16_t* unitsOf(QStringView text) { return text.utf16(); }
const unsigned char* unitsOf(QLatin1StringView text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// How many characters two texts have in common at their starts, and then at their ends (the
// suffix not reaching into the prefix), read in the texts' own widths.
template <typename X, typename Y>
qsizetype commonEnds(X x, Y y)
{
    const qsizetype shorter = std::min(x.size(), y.size());
    const auto* const xs = unitsOf(x);
    const auto* const ys = unitsOf(y);
    qsizetype prefix = 0;
    while (prefix < shorter && char16_t(xs[prefix]) == char16_t(ys[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    const auto* const xe = xs + x.size();
    const auto* const ye = ys + y.size();
    while (suffix < shorter - prefix && char16_t(xe[-1 - suffix]) == char16_t(ye[-1 - suffix]))
        ++suffix;
    return prefix + suffix;
}

// Whether two texts are similar enough to pair: the common prefix plus the common suffix (the
// suffix not reaching into the prefix) over the longer length, as a double.
bool scoreReaches(LineText x, LineText y, double threshold)
{
    const qsizetype longer = std::max(x.size(), y.size());
    if (longer == 0 || x == y)
        return 1.0 >= threshold;
    const qsizetype shorter = std::min(x.size(), y.size());
    // The score can never exceed shorter / longer; most unrelated lines stop here.
    if (double(shorter) / double(longer) < threshold)
        return false;
    const qsizetype common = x.visit([&](auto xs) { return y.visit([&](auto ys) { return commonEnds(xs, ys); }); });
    return !(double(common) / double(longer) < threshold);
}

// Rows are made in stretches of this many anchors, or gap lines, between two looks at the
// cancel flag: a gap line may take hundreds of similarity tests.
constexpr qsizetype kRowsPerCancelLook = 1 << 12;

// Fills the gaps between anchors: each left line is paired with the first similar right line
// within the window, the right lines it skips becoming Added rows.
template <typename Lines>
class GapPairing
{
public:
    GapPairing(const Lines& left, const Lines& right, const DiffOptions& options, RowKinds& kinds,
               const CancelFlag* cancel)
        : m_left(left), m_right(right), m_options(options), m_kinds(kinds), m_cancel(cancel),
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
                appendRows(DiffLineKind::Removed, leftEnd - nextLeft);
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
                appendRows(DiffLineKind::Added, found - nextRight);
                appendRows(DiffLineKind::Modified, 1);
                ++nextLeft;
                nextRight = found + 1;
            } else {
                appendRows(DiffLineKind::Removed, 1);
                appendRows(DiffLineKind::Added, 1);
                ++nextLeft;
                ++nextRight;
            }
        }
        appendRows(DiffLineKind::Added, std::max(0, rightEnd - nextRight));
    }

    void appendRows(DiffLineKind kind, int count) { m_kinds.insert(m_kinds.end(), std::size_t(count), RowKinds::value_type(kind)); }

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
    RowKinds& m_kinds;
    const CancelFlag* m_cancel;
    const int m_window;
};

// `ends`: lines known equal that were left out before and after both lists; the match is then
// the one the whole sides take.
template <typename Lines>
QList<QPair<int, int>> matchLineLists(const Lines& left, const Lines& right, EqualEnds ends, const CancelFlag* cancel)
{
    if (left.size() == 0 || right.size() == 0)
        return {};
    std::vector<int> leftIds;
    std::vector<int> rightIds;
    internLines(left, right, leftIds, rightIds, cancel);
    if (isCancelled(cancel))
        return {};
    if (ends.isEmpty() && !matchTakesEqualEnds(qsizetype(leftIds.size()), qsizetype(rightIds.size())))
        return matchIdSequences(leftIds, rightIds, kExactLineCells);
    return matchByShortestEdit(std::move(leftIds), std::move(rightIds), cancel);
}

// Empty when `cancel` was seen. The rows of `ends` are Equal.
template <typename Lines>
RowKinds kindsFromMatches(const Lines& left, const Lines& right, const QList<QPair<int, int>>& anchors,
                          EqualEnds ends, const DiffOptions& options, const CancelFlag* cancel)
{
    RowKinds kinds;
    // Every line lands in one row and an anchor holds two: this is the most rows there can be.
    kinds.reserve(std::size_t(ends.prefix + left.size() + right.size() - anchors.size() + ends.suffix));
    kinds.assign(std::size_t(ends.prefix), RowKinds::value_type(DiffLineKind::Equal));
    GapPairing<Lines> gaps(left, right, options, kinds, cancel);
    int nextLeft = 0;
    int nextRight = 0;
    int offset = 0;
    for (qsizetype k = 0; k < anchors.size(); ++k) {
        if (k % kRowsPerCancelLook == 0 && isCancelled(cancel))
            return {};
        const QPair<int, int>& anchor = anchors[k];
        gaps.fill(anchor.first, anchor.second, nextLeft, nextRight, offset);
        gaps.appendRows(DiffLineKind::Equal, 1);
        nextLeft = anchor.first + 1;
        nextRight = anchor.second + 1;
        offset = anchor.second - anchor.first;
    }
    gaps.fill(int(left.size()), int(right.size()), nextLeft, nextRight, offset);
    if (isCancelled(cancel))
        return {};
    gaps.appendRows(DiffLineKind::Equal, int(ends.suffix));
    return kinds;
}

template <typename Lines>
RowKinds alignedKinds(const Lines& left, const Lines& right, EqualEnds ends, const DiffOptions& options,
                      const CancelFlag* cancel)
{
    const QList<QPair<int, int>> anchors = matchLineLists(left, right, ends, cancel);
    if (isCancelled(cancel))
        return {};
    return kindsFromMatches(left, right, anchors, ends, options, cancel);
}

template <typename Lines>
RowKinds positionalKinds(const Lines& left, const Lines& right)
{
    const qsizetype common = std::min(left.size(), right.size());
    RowKinds kinds;
    kinds.reserve(std::size_t(std::max(left.size(), right.size())));
    for (qsizetype i = 0; i < common; ++i)
        kinds.push_back(RowKinds::value_type(lineView(left, i) == lineView(right, i) ? DiffLineKind::Equal
                                                                                     : DiffLineKind::Modified));
    kinds.insert(kinds.end(), std::size_t(left.size() - common), RowKinds::value_type(DiffLineKind::Removed));
    kinds.insert(kinds.end(), std::size_t(right.size() - common), RowKinds::value_type(DiffLineKind::Added));
    return kinds;
}

// Rows of both lists' own lines, texts and all.
QList<DiffLine> rowsWithTexts(const RowKinds& kinds, const LineList& left, const LineList& right)
{
    QList<DiffLine> rows = rowsOfKinds(kinds);
    for (DiffLine& row : rows) {
        if (row.line[Side::Left] >= 1)
            row.text[Side::Left] = left[row.line[Side::Left] - 1];
        if (row.line[Side::Right] >= 1)
            row.text[Side::Right] = right[row.line[Side::Right] - 1];
    }
    return rows;
}

} // namespace

QList<QPair<int, int>> matchLines(const LineList& left, const LineList& right)
{
    return matchLineLists(left, right, EqualEnds{}, nullptr);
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

QList<DiffLine> diffLines(const LineList& left, const LineList& right, const DiffOptions& options,
                          const CancelFlag* cancel)
{
    return rowsWithTexts(alignedRowKinds(left, right, options, cancel), left, right);
}

QList<DiffLine> diffLinesPositional(const LineList& left, const LineList& right)
{
    return rowsWithTexts(positionalKinds(left, right), left, right);
}

RowKinds alignedRowKinds(const LineForms& left, const LineForms& right, const DiffOptions& options,
                         const CancelFlag* cancel)
{
    return alignedKinds(left, right, EqualEnds{}, options, cancel);
}

RowKinds alignedRowKinds(const LineList& left, const LineList& right, const DiffOptions& options,
                         const CancelFlag* cancel)
{
    // Lines are compared as they are: the ends the sides share are found without a second
    // notion of equal lines, and only the lines between are given ids.
    const EqualEnds ends = matchTakesEqualEnds(left.size(), right.size())
                               ? equalEnds(left, right, [](qsizetype) { return false; }, cancel)
                               : EqualEnds{};
    const auto between = [&](const LineList& lines) {
        return LineWindow{&lines, ends.prefix, lines.size() - ends.prefix - ends.suffix};
    };
    return alignedKinds(between(left), between(right), ends, options, cancel);
}

RowKinds alignedRowKinds(const LineForms& left, const LineForms& right, EqualEnds ends, const DiffOptions& options,
                         const CancelFlag* cancel)
{
    return alignedKinds(left, right, ends, options, cancel);
}

bool matchTakesEqualEnds(qsizetype leftLines, qsizetype rightLines)
{
    return std::int64_t(leftLines) * std::int64_t(rightLines) > kExactLineCells;
}

RowKinds positionalRowKinds(const LineForms& left, const LineForms& right)
{
    return positionalKinds(left, right);
}

// Every line of each side lands in one row, in order, so a row's lines are the next ones of the
// sides its kind has a line on.
QList<DiffLine> rowsOfKinds(const RowKinds& kinds)
{
    return rowsOfKinds(kinds, {}, {}).toList();
}

DiffRows rowsOfKinds(const RowKinds& kinds, const LineList& leftLines, const LineList& rightLines)
{
    // The rows are the last large block of a run, made when the match's tables are gone: for
    // long texts the freed memory goes back first, so that the two do not both count towards
    // the peak.
    if (kinds.size() >= kReturnMemoryRows)
        returnFreedMemory();
    DiffRows rows(leftLines, rightLines);
    rows.reserve(qsizetype(kinds.size()));
    int left = 0;
    int right = 0;
    for (const RowKinds::value_type stored : kinds) {
        const DiffLineKind kind = DiffLineKind(stored);
        const int leftLine = kind != DiffLineKind::Added ? ++left : -1;
        const int rightLine = kind != DiffLineKind::Removed ? ++right : -1;
        rows.append(kind, {leftLine, rightLine});
    }
    return rows;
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
