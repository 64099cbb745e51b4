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

// The hunks of one branch: the runs of rows between the lines the diff kept equal.
QList<Hunk> branchHunks(const QList<DiffLine>& rows, const QStringList& base, const QStringList& branch, Side side)
{
    QList<Hunk> hunks;
    int basePos = 0;
    int branchPos = 0;
    bool open = false;
    for (const DiffLine& row : rows) {
        const bool hasBase = row.line[Side::Left] >= 1;
        const bool hasBranch = row.line[Side::Right] >= 1;
        // The diff's equal rows carry equal texts; checked on the lines themselves all the same,
        // since a line taken as unchanged is a line the other side may overwrite.
        if (row.kind == DiffLineKind::Equal && hasBase && hasBranch && basePos < base.size() && branchPos < branch.size()
            && base.at(basePos) == branch.at(branchPos)) {
            if (open) {
                hunks.last().baseEnd = basePos;
                hunks.last().branchEnd = branchPos;
                open = false;
            }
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

// What one branch holds in place of base lines [first, last), given its hunks among `group`.
QStringList branchView(const QStringList& base, const QStringList& branch, const Hunk* group, int count,
                       Side side, int first, int last)
{
    QStringList lines;
    int pos = first;
    for (int i = 0; i < count; ++i) {
        const Hunk& h = group[i];
        if (h.branch != side)
            continue;
        lines.append(base.mid(pos, h.baseStart - pos));
        lines.append(branch.mid(h.branchStart, h.branchEnd - h.branchStart));
        pos = h.baseEnd;
    }
    lines.append(base.mid(pos, last - pos));
    return lines;
}

void appendConflict(QStringList* merged, QList<ConflictBlock>* conflicts, int baseStart, const QStringList& base,
                    const QStringList& left, const QStringList& right)
{
    ConflictBlock block;
    block.baseStart = baseStart;
    block.startLine = int(merged->size());
    merged->append(kConflictLeftMarker);
    merged->append(left);
    merged->append(kConflictBaseMarker);
    merged->append(base);
    merged->append(kConflictSeparator);
    merged->append(right);
    merged->append(kConflictRightMarker);
    block.endLine = int(merged->size()) - 1;
    block.base = base;
    block.branches = {left, right};
    conflicts->append(block);
}

// The hunk merge of the two diffs of the base.
QStringList mergeHunks(const QStringList& base, const QStringList& left, const QStringList& right,
                       const QList<DiffLine>& leftRows, const QList<DiffLine>& rightRows,
                       QList<ConflictBlock>* conflicts)
{
    conflicts->clear();
    const QList<Hunk> hunks =
        interleaved(branchHunks(leftRows, base, left, Side::Left), branchHunks(rightRows, base, right, Side::Right));
    QStringList merged;
    merged.reserve(base.size());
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
        merged.append(base.mid(basePos, first - basePos));
        const Hunk* group = hunks.constData() + i;
        const int count = j - i;
        if (!fromRight) {
            merged.append(branchView(base, left, group, count, Side::Left, first, last));
        } else if (!fromLeft) {
            merged.append(branchView(base, right, group, count, Side::Right, first, last));
        } else {
            const QStringList leftLines = branchView(base, left, group, count, Side::Left, first, last);
            const QStringList rightLines = branchView(base, right, group, count, Side::Right, first, last);
            // Both branches made the region the same: nothing to choose between.
            if (leftLines == rightLines)
                merged.append(leftLines);
            else
                appendConflict(&merged, conflicts, first, base.mid(first, last - first), leftLines, rightLines);
        }
        basePos = last;
        i = j;
    }
    merged.append(base.mid(basePos));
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

// A diff of two lists of broken lines as rows of the lines as they were given.
void showAsGiven(QList<DiffLine>* rows, const QStringList& base, const QStringList& branch)
{
    for (DiffLine& row : *rows) {
        for (QString& text : row.text) {
            if (text.endsWith(kNoBreakMark))
                text.chop(1);
        }
    }
    const bool baseBreaks = endsWithBreak(base);
    const bool branchBreaks = endsWithBreak(branch);
    if (!baseBreaks && !branchBreaks)
        return;
    DiffLine last;
    last.kind = baseBreaks && branchBreaks ? DiffLineKind::Equal : baseBreaks ? DiffLineKind::Removed : DiffLineKind::Added;
    last.line[Side::Left] = baseBreaks ? int(base.size()) : -1;
    last.line[Side::Right] = branchBreaks ? int(branch.size()) : -1;
    rows->append(last);
}

} // namespace

ThreeWayMergeResult mergeThreeWayWithRows(const QStringList& base, const QStringList& left, const QStringList& right,
                                          const CancelFlag* cancel)
{
    const QStringList baseLines = brokenLines(base);
    const QStringList leftLines = brokenLines(left);
    const QStringList rightLines = brokenLines(right);
    ThreeWayMergeResult result;
    // The two diffs are independent, and on large files they are most of the time a merge takes.
    runConcurrently(
        baseLines.size() >= qsizetype(kLinesPerPiece),
        [&] { result.rows[Side::Left] = diffLines(baseLines, leftLines, threeWayMergeDiffOptions(), cancel); },
        [&] { result.rows[Side::Right] = diffLines(baseLines, rightLines, threeWayMergeDiffOptions(), cancel); });
    if (isCancelled(cancel))
        return {};
    result.mergedLines = mergeHunks(baseLines, leftLines, rightLines, result.rows[Side::Left],
                                    result.rows[Side::Right], &result.conflicts);
    // The text ends with a break after a line that had one. A closing marker ends a line of its
    // own, so after one the text ends with a break where an input did.
    QStringList& merged = result.mergedLines;
    const bool closesBlock =
        !result.conflicts.isEmpty() && result.conflicts.constLast().endLine == merged.size() - 1;
    const bool breaks = merged.isEmpty() ? false
        : closesBlock ? endsWithBreak(base) || endsWithBreak(left) || endsWithBreak(right)
                      : !merged.constLast().endsWith(kNoBreakMark);
    dropBreakMarks(&merged);
    if (breaks)
        merged.append(QString());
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
    showAsGiven(&result.rows[Side::Left], base, left);
    showAsGiven(&result.rows[Side::Right], base, right);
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
