#include "diff/ThreeWayMerge.h"

#include "core/Concurrently.h"
#include "diff/ConflictMarkerIndex.h"
#include "diff/DiffEngine.h"

#include <QStringTokenizer>

#include <algorithm>

const QLatin1String kConflictLeftMarker("<<<<<<< LEFT");
const QLatin1String kConflictBaseMarker("||||||| BASE");
const QLatin1String kConflictSeparator("=======");
const QLatin1String kConflictRightMarker(">>>>>>> RIGHT");

namespace {

// A run of base lines [baseStart, baseEnd) that a branch replaced by its own lines
// [branchStart, branchEnd): an insertion has no base line, a deletion no branch line.
struct Hunk {
    int baseStart = 0;
    int baseEnd = 0;
    int branchStart = 0;
    int branchEnd = 0;
    // Where else the same change could stand: a change whose first lines repeat the lines after
    // it (or whose last lines repeat those before it) aligns as well a few lines further down
    // (or up), and another diff may well put it there. The branches' changes are merged apart only
    // when these reaches keep apart, so that no placement of them lets one side's edit overwrite
    // or split the other's without a conflict.
    int reachStart = 0;
    int reachEnd = 0;
    Side branch = Side::Left;
};

// The hunks of one branch: the runs of rows between the lines the diff kept equal. `kept` gets,
// for each base line, the line of the branch it stands as, -1 for one the branch changed.
QList<Hunk> branchHunks(const DiffRows& rows, const QStringList& base, const QStringList& branch, Side side,
                        QList<int>* kept)
{
    kept->fill(-1, base.size());
    QList<Hunk> hunks;
    int basePos = 0;
    int branchPos = 0;
    bool open = false;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const bool hasBase = rows.line(row, Side::Left) >= 1;
        const bool hasBranch = rows.line(row, Side::Right) >= 1;
        // The diff's equal rows carry equal texts; checked on the lines themselves all the same,
        // since a line taken as unchanged is a line the other side may overwrite.
        if (rows.kind(row) == DiffLineKind::Equal && hasBase && hasBranch && basePos < base.size() && branchPos < branch.size()
            && base.at(basePos) == branch.at(branchPos)) {
            if (open) {
                hunks.last().baseEnd = basePos;
                hunks.last().branchEnd = branchPos;
                open = false;
            }
            (*kept)[basePos] = branchPos;
            ++basePos;
            ++branchPos;
            continue;
        }
        if (!open) {
            Hunk hunk;
            hunk.baseStart = basePos;
            hunk.branchStart = branchPos;
            hunk.branch = side;
            hunks.append(hunk);
            open = true;
        }
        basePos += hasBase ? 1 : 0;
        branchPos += hasBranch ? 1 : 0;
    }
    if (open) {
        hunks.last().baseEnd = basePos;
        hunks.last().branchEnd = branchPos;
    }
    for (int i = 0; i < hunks.size(); ++i) {
        Hunk& h = hunks[i];
        const int baseFloor = i > 0 ? hunks.at(i - 1).baseEnd : 0;
        const int branchFloor = i > 0 ? hunks.at(i - 1).branchEnd : 0;
        const int baseCeiling = i + 1 < hunks.size() ? hunks.at(i + 1).baseStart : int(base.size());
        const int branchCeiling = i + 1 < hunks.size() ? hunks.at(i + 1).branchStart : int(branch.size());
        const bool deletes = h.baseStart < h.baseEnd;
        const bool inserts = h.branchStart < h.branchEnd;
        int up = 0;
        while (h.baseStart - up - 1 >= baseFloor && h.branchStart - up - 1 >= branchFloor
               && (!deletes || base.at(h.baseStart - up - 1) == base.at(h.baseEnd - up - 1))
               && (!inserts || branch.at(h.branchStart - up - 1) == branch.at(h.branchEnd - up - 1)))
            ++up;
        int down = 0;
        while (h.baseEnd + down < baseCeiling && h.branchEnd + down < branchCeiling
               && (!deletes || base.at(h.baseStart + down) == base.at(h.baseEnd + down))
               && (!inserts || branch.at(h.branchStart + down) == branch.at(h.branchEnd + down)))
            ++down;
        h.reachStart = h.baseStart - up;
        h.reachEnd = h.baseEnd + down;
    }
    return hunks;
}

// Both branches' hunks in one list, ordered by where their reach starts.
QList<Hunk> interleaved(const QList<Hunk>& left, const QList<Hunk>& right)
{
    QList<Hunk> all;
    all.reserve(left.size() + right.size());
    std::merge(left.cbegin(), left.cend(), right.cbegin(), right.cend(), std::back_inserter(all),
               [](const Hunk& a, const Hunk& b) { return a.reachStart < b.reachStart; });
    return all;
}

constexpr std::size_t sourceIndex(Side side)
{
    return std::size_t(side == Side::Left ? ConflictSide::TakeLeft : ConflictSide::TakeRight);
}
constexpr std::size_t kBaseSource = std::size_t(ConflictSide::TakeBase);

// The three inputs of a merge, and where each branch kept each base line.
struct MergeInputs {
    const QStringList& base;
    PerSide<const QStringList*> branches;
    PerSide<QList<int>> kept;

    // Base line `line` where both branches kept it, as it stands in all three.
    MergedLineSource keptBaseLine(int line) const
    {
        MergedLineSource source;
        source.line[kBaseSource] = line;
        for (const Side side : kBothSides)
            source.line[sourceIndex(side)] = kept[side].at(line);
        return source;
    }
};

// A branch's view of a region: its lines, and where each stands in the inputs.
struct RegionView {
    QStringList lines;
    QList<MergedLineSource> sources;
};

// What one branch holds in place of base lines [first, last), given its hunks among `group`. In a
// region that `side` alone changed the base lines between its hunks are the other branch's too;
// in a section of a conflict every line is the branch's own.
RegionView branchView(const MergeInputs& inputs, const Hunk* group, int count, Side side, int first, int last,
                      bool alone)
{
    RegionView view;
    const auto baseLines = [&](int from, int to) {
        view.lines.append(inputs.base.mid(from, to - from));
        for (int b = from; b < to; ++b) {
            MergedLineSource source;
            if (alone)
                source = inputs.keptBaseLine(b);
            else if (inputs.kept[side].at(b) >= 0)
                source.line[sourceIndex(side)] = inputs.kept[side].at(b);
            else
                source.line[kBaseSource] = b;
            view.sources.append(source);
        }
    };
    const QStringList& branch = *inputs.branches[side];
    int pos = first;
    for (int i = 0; i < count; ++i) {
        const Hunk& h = group[i];
        if (h.branch != side)
            continue;
        baseLines(pos, h.baseStart);
        view.lines.append(branch.mid(h.branchStart, h.branchEnd - h.branchStart));
        for (int j = h.branchStart; j < h.branchEnd; ++j) {
            MergedLineSource source;
            source.line[sourceIndex(side)] = j;
            view.sources.append(source);
        }
        pos = h.baseEnd;
    }
    baseLines(pos, last);
    return view;
}

// The merged lines and where each stands in the inputs, built together.
struct MergedText {
    QStringList lines;
    QList<MergedLineSource> sources;

    void append(const QString& made)
    {
        lines.append(made);
        sources.append(MergedLineSource());
    }
    void append(const RegionView& view)
    {
        lines.append(view.lines);
        sources.append(view.sources);
    }
};

void appendConflict(MergedText* merged, QList<ConflictBlock>* conflicts, int baseStart, const RegionView& base,
                    const RegionView& left, const RegionView& right)
{
    ConflictBlock block;
    block.baseStart = baseStart;
    block.startLine = int(merged->lines.size());
    merged->append(kConflictLeftMarker);
    merged->append(left);
    merged->append(kConflictBaseMarker);
    merged->append(base);
    merged->append(kConflictSeparator);
    merged->append(right);
    merged->append(kConflictRightMarker);
    block.endLine = int(merged->lines.size()) - 1;
    block.base = base.lines;
    block.branches = {left.lines, right.lines};
    conflicts->append(block);
}

// The base's own lines [first, last), as the base section of a conflict.
RegionView baseView(const QStringList& base, int first, int last)
{
    RegionView view;
    view.lines = base.mid(first, last - first);
    for (int b = first; b < last; ++b) {
        MergedLineSource source;
        source.line[kBaseSource] = b;
        view.sources.append(source);
    }
    return view;
}

// Both branches made a region the same: each line stands in both, and in the base where both
// kept it.
RegionView sameInBoth(RegionView left, const RegionView& right)
{
    for (qsizetype i = 0; i < left.sources.size(); ++i) {
        MergedLineSource& source = left.sources[i];
        const MergedLineSource& other = right.sources.at(i);
        source.line[sourceIndex(Side::Right)] = other.line[sourceIndex(Side::Right)];
        if (source.line[kBaseSource] != other.line[kBaseSource])
            source.line[kBaseSource] = -1;
    }
    return left;
}

// The hunk merge of the two diffs of the base.
MergedText mergeHunks(const QStringList& base, const QStringList& left, const QStringList& right,
                      const DiffRows& leftRows, const DiffRows& rightRows,
                      QList<ConflictBlock>* conflicts)
{
    conflicts->clear();
    MergeInputs inputs{base, {&left, &right}, {}};
    const QList<Hunk> hunks = interleaved(branchHunks(leftRows, base, left, Side::Left, &inputs.kept[Side::Left]),
                                          branchHunks(rightRows, base, right, Side::Right, &inputs.kept[Side::Right]));
    MergedText merged;
    merged.lines.reserve(base.size());
    merged.sources.reserve(base.size());
    const auto appendKept = [&](int from, int to) {
        merged.lines.append(base.mid(from, to - from));
        for (int b = from; b < to; ++b)
            merged.sources.append(inputs.keptBaseLine(b));
    };
    int basePos = 0;
    for (int i = 0; i < hunks.size();) {
        // Hunks whose reaches overlap or touch, with no base line between them that both keep,
        // are merged as one region.
        int reachEnd = hunks.at(i).reachEnd;
        int first = hunks.at(i).baseStart;
        int last = hunks.at(i).baseEnd;
        bool fromLeft = false;
        bool fromRight = false;
        int j = i;
        for (; j < hunks.size() && (j == i || hunks.at(j).reachStart <= reachEnd); ++j) {
            reachEnd = std::max(reachEnd, hunks.at(j).reachEnd);
            first = std::min(first, hunks.at(j).baseStart);
            last = std::max(last, hunks.at(j).baseEnd);
            (hunks.at(j).branch == Side::Left ? fromLeft : fromRight) = true;
        }
        appendKept(basePos, first);
        const Hunk* group = hunks.constData() + i;
        const int count = j - i;
        if (!fromRight) {
            merged.append(branchView(inputs, group, count, Side::Left, first, last, true));
        } else if (!fromLeft) {
            merged.append(branchView(inputs, group, count, Side::Right, first, last, true));
        } else {
            const RegionView leftView = branchView(inputs, group, count, Side::Left, first, last, false);
            const RegionView rightView = branchView(inputs, group, count, Side::Right, first, last, false);
            // Both branches made the region the same: nothing to choose between.
            if (leftView.lines == rightView.lines)
                merged.append(sameInBoth(leftView, rightView));
            else
                appendConflict(&merged, conflicts, first, baseView(base, first, last), leftView, rightView);
        }
        basePos = last;
        i = j;
    }
    appendKept(basePos, int(base.size()));
    return merged;
}

} // namespace

DiffOptions threeWayMergeDiffOptions()
{
    DiffOptions options;
    options.similarityThreshold = 0.35;
    options.minWindow = 0;
    options.maxDrift = 2000;
    return options;
}

namespace {

// The merge compares lines with their breaks, as git does: a text's last line without a break
// is not the same line as with one. Each list becomes the lines it breaks, the last one marked
// with a line feed (which no line holds) when the text ends without a break.
constexpr QChar kNoBreakMark = QLatin1Char('\n');

bool endsWithBreak(const QStringList& lines)
{
    return !lines.isEmpty() && lines.constLast().isEmpty();
}

QStringList brokenLines(QStringList lines)
{
    if (endsWithBreak(lines))
        lines.removeLast();
    else if (!lines.isEmpty())
        lines.last().append(kNoBreakMark);
    return lines;
}

void dropBreakMarks(QStringList* lines)
{
    for (QString& line : *lines) {
        if (line.endsWith(kNoBreakMark))
            line.chop(1);
    }
}

// A diff's rows of two lists of broken lines read the lines as they were given, without the mark
// of a last line without a break; where either text ends with a break, a last row holds the empty
// line after it, the same on both sides or on the one side that has it.
void appendBreakRow(DiffRows* rows, const QStringList& base, const QStringList& branch)
{
    const bool baseBreaks = endsWithBreak(base);
    const bool branchBreaks = endsWithBreak(branch);
    if (!baseBreaks && !branchBreaks)
        return;
    rows->append(baseBreaks && branchBreaks ? DiffLineKind::Equal
                     : baseBreaks           ? DiffLineKind::Removed
                                            : DiffLineKind::Added,
                 {baseBreaks ? int(base.size()) : -1, branchBreaks ? int(branch.size()) : -1});
}

} // namespace

ThreeWayMergeResult mergeThreeWayWithRows(const QStringList& base, const QStringList& left, const QStringList& right,
                                          const CancelFlag* cancel)
{
    const QStringList baseLines = brokenLines(base);
    const QStringList leftLines = brokenLines(left);
    const QStringList rightLines = brokenLines(right);
    const LineList baseList(baseLines);
    ThreeWayMergeResult result;
    // The two diffs are independent, and on large files they are most of the time a merge takes.
    // Their rows hold kinds and line numbers only: a million rows with texts took seconds to
    // make, copy and free.
    PerSide<RowKinds> kinds;
    runConcurrently(
        baseLines.size() >= qsizetype(kLinesPerPiece),
        [&] { kinds[Side::Left] = alignedRowKinds(baseList, leftLines, threeWayMergeDiffOptions(), cancel); },
        [&] { kinds[Side::Right] = alignedRowKinds(baseList, rightLines, threeWayMergeDiffOptions(), cancel); });
    if (isCancelled(cancel))
        return {};
    result.rows = {rowsOfKinds(kinds[Side::Left], base, left), rowsOfKinds(kinds[Side::Right], base, right)};
    kinds = {};
    MergedText merged = mergeHunks(baseLines, leftLines, rightLines, result.rows[Side::Left],
                                   result.rows[Side::Right], &result.conflicts);
    result.mergedLines = std::move(merged.lines);
    result.sources = std::move(merged.sources);
    // The text ends with a break after a line that had one. A closing marker ends a line of its
    // own, so after one the text ends with a break where an input did.
    QStringList& lines = result.mergedLines;
    const bool closesBlock =
        !result.conflicts.isEmpty() && result.conflicts.constLast().endLine == lines.size() - 1;
    const bool breaks = lines.isEmpty() ? false
        : closesBlock ? endsWithBreak(base) || endsWithBreak(left) || endsWithBreak(right)
                      : !lines.constLast().endsWith(kNoBreakMark);
    dropBreakMarks(&lines);
    if (breaks) {
        lines.append(QString());
        result.sources.append(MergedLineSource());
    }
    for (ConflictBlock& block : result.conflicts) {
        const auto unbroken = [](const QStringList& section) {
            return !section.isEmpty() && section.constLast().endsWith(kNoBreakMark);
        };
        block.endsWithoutBreak = {unbroken(block.branches[Side::Left]), unbroken(block.base),
                                  unbroken(block.branches[Side::Right])};
        dropBreakMarks(&block.base);
        for (const Side side : kBothSides)
            dropBreakMarks(&block.branches[side]);
    }
    appendBreakRow(&result.rows[Side::Left], base, left);
    appendBreakRow(&result.rows[Side::Right], base, right);
    return result;
}

QStringList mergeThreeWay(const QStringList& base, const QStringList& left, const QStringList& right,
                          QList<ConflictBlock>* conflicts)
{
    ThreeWayMergeResult result = mergeThreeWayWithRows(base, left, right);
    *conflicts = std::move(result.conflicts);
    return result.mergedLines;
}

namespace {

QList<QStringView> viewLines(const QString& text)
{
    QList<QStringView> lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    for (const QStringView line : QStringView(text).tokenize(u'\n'))
        lines.append(line);
    return lines;
}

} // namespace

bool parseConflictMarkers(const QString& text, QList<ConflictBlock>* out, QString* error)
{
    const QList<QStringView> lines = viewLines(text);
    ConflictMarkerIndex index;
    index.reset(lines);
    return index.blocks(
        [&](int first, int last) {
            QStringList section;
            for (int line = first; line <= last; ++line)
                section.append(lines.at(line).toString());
            return section;
        },
        out, error);
}

const QStringList& conflictSection(const ConflictBlock& block, ConflictSide side)
{
    switch (side) {
    case ConflictSide::TakeLeft:
        return block.branches[Side::Left];
    case ConflictSide::TakeBase:
        return block.base;
    default:
        return block.branches[Side::Right];
    }
}
