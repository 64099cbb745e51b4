#include "diff/ThreeWayMerge.h"

#include "diff/DiffEngine.h"

#include <QHash>
#include <QSet>
#include <QStringTokenizer>

#include <optional>

const QLatin1String kConflictLeftMarker("<<<<<<< LEFT");
const QLatin1String kConflictBaseMarker("||||||| BASE");
const QLatin1String kConflictSeparator("=======");
const QLatin1String kConflictRightMarker(">>>>>>> RIGHT");

namespace {

// What one branch did to the base, keyed by 0-based base line; insertions are keyed by the gap
// they stand in: gap k lies just before base line k, gap n after the last line.
struct BranchEdits {
    QHash<int, QString> changed;
    QSet<int> deleted;
    QHash<int, QStringList> inserted;
    // A run of deleted base lines directly followed by insertions is a rewrite of those lines:
    // first deleted line to last. Its new lines stand in the gap after the last.
    QHash<int, int> rewrites;
};

BranchEdits branchEdits(const QStringList& base, const QStringList& branch)
{
    BranchEdits edits;
    int baseSeen = 0;
    int deletedRunStart = -1;
    for (const DiffLine& row : diffLines(base, branch, threeWayMergeDiffOptions())) {
        if (row.leftLine >= 1)
            baseSeen = row.leftLine;
        if (row.kind == Removed && row.leftLine >= 1) {
            edits.deleted.insert(row.leftLine - 1);
            if (deletedRunStart < 0)
                deletedRunStart = row.leftLine - 1;
            continue;
        }
        if (row.kind == Added) {
            edits.inserted[baseSeen].append(row.rightText);
            if (deletedRunStart >= 0)
                edits.rewrites.insert(deletedRunStart, baseSeen - 1);
        } else if (row.kind == Modified && row.leftLine >= 1) {
            edits.changed.insert(row.leftLine - 1, row.rightText);
        }
        deletedRunStart = -1;
    }
    return edits;
}

void appendConflict(QStringList* merged, QList<ConflictBlock>* conflicts, const QStringList& base,
                    const QStringList& left, const QStringList& right)
{
    ConflictBlock block;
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
    block.left = left;
    block.right = right;
    conflicts->append(block);
}

void mergeInsertions(const QStringList& left, const QStringList& right, QStringList* merged,
                     QList<ConflictBlock>* conflicts)
{
    if (left.isEmpty() || left == right)
        merged->append(right);
    else if (right.isEmpty())
        merged->append(left);
    else
        appendConflict(merged, conflicts, QStringList(), left, right);
}

void mergeBaseLine(const QString& baseLine, const std::optional<QString>& left, bool leftDeleted,
                   const std::optional<QString>& right, bool rightDeleted, QStringList* merged,
                   QList<ConflictBlock>* conflicts)
{
    if (left && right) {
        if (*left == *right)
            merged->append(*left);
        else
            appendConflict(merged, conflicts, {baseLine}, {*left}, {*right});
    } else if (left) {
        // A line one side changed and the other deleted: taking either would drop the other's
        // edit without a word.
        if (rightDeleted)
            appendConflict(merged, conflicts, {baseLine}, {*left}, {});
        else
            merged->append(*left);
    } else if (right) {
        if (leftDeleted)
            appendConflict(merged, conflicts, {baseLine}, {}, {*right});
        else
            merged->append(*right);
    } else if (!leftDeleted && !rightDeleted) {
        merged->append(baseLine);
    }
}

std::optional<QString> changedText(const BranchEdits& edits, int index)
{
    if (edits.deleted.contains(index))
        return std::nullopt;
    const auto found = edits.changed.constFind(index);
    if (found == edits.changed.constEnd())
        return std::nullopt;
    return *found;
}

// What a branch holds in place of base lines first..last and the gaps between them.
QStringList branchView(const QStringList& base, const BranchEdits& edits, int first, int last)
{
    QStringList lines;
    for (int index = first; index <= last; ++index) {
        if (index > first)
            lines.append(edits.inserted.value(index));
        if (edits.changed.contains(index))
            lines.append(edits.changed.value(index));
        else if (!edits.deleted.contains(index))
            lines.append(base.at(index));
    }
    return lines;
}

bool changesAnyOf(const BranchEdits& edits, int first, int last)
{
    for (int index = first; index <= last; ++index) {
        if (edits.changed.contains(index))
            return true;
    }
    return false;
}

// A rewrite on one side against a change on the other would otherwise keep both texts one after
// the other without a word: they conflict over the rewritten lines. Returns the last base line
// the conflict covers, or -1 when there is none at `index`.
int mergeRewrite(const QStringList& base, int index, BranchEdits* left, BranchEdits* right,
                 QStringList* merged, QList<ConflictBlock>* conflicts)
{
    const auto conflictOver = [&](BranchEdits* rewriter, BranchEdits* other, bool rewriterIsLeft) {
        const int last = rewriter->rewrites.value(index, -1);
        if (last < 0 || !changesAnyOf(*other, index, last))
            return -1;
        const QStringList rewritten = rewriter->inserted.take(last + 1);
        const QStringList changed = branchView(base, *other, index, last);
        const QStringList baseLines = base.mid(index, last - index + 1);
        if (rewriterIsLeft)
            appendConflict(merged, conflicts, baseLines, rewritten, changed);
        else
            appendConflict(merged, conflicts, baseLines, changed, rewritten);
        return last;
    };
    const int last = conflictOver(left, right, true);
    return last >= 0 ? last : conflictOver(right, left, false);
}

} // namespace

DiffOptions threeWayMergeDiffOptions()
{
    DiffOptions options;
    options.mode = 0;
    options.similarityThreshold = 0.35;
    options.minWindow = 0;
    options.maxDrift = 2000;
    return options;
}

QStringList mergeThreeWay(const QStringList& base, const QStringList& left, const QStringList& right,
                          QList<ConflictBlock>* conflicts)
{
    conflicts->clear();
    BranchEdits leftEdits = branchEdits(base, left);
    BranchEdits rightEdits = branchEdits(base, right);
    QStringList merged;
    merged.reserve(base.size());
    for (int index = 0; index <= base.size(); ++index) {
        mergeInsertions(leftEdits.inserted.value(index), rightEdits.inserted.value(index), &merged,
                        conflicts);
        if (index == base.size())
            break;
        const int rewriteEnd = mergeRewrite(base, index, &leftEdits, &rightEdits, &merged, conflicts);
        if (rewriteEnd >= 0) {
            // The other side's insertions inside the rewritten run went into the conflict.
            for (int gap = index + 1; gap <= rewriteEnd; ++gap) {
                leftEdits.inserted.remove(gap);
                rightEdits.inserted.remove(gap);
            }
            index = rewriteEnd;
            continue;
        }
        mergeBaseLine(base.at(index), changedText(leftEdits, index), leftEdits.deleted.contains(index),
                      changedText(rightEdits, index), rightEdits.deleted.contains(index), &merged,
                      conflicts);
    }
    return merged;
}

namespace {

bool isSeparatorLine(QStringView line)
{
    return line.startsWith(kConflictSeparator) && line.trimmed() == kConflictSeparator;
}

} // namespace

QList<int> mergeLineStates(const QString& text)
{
    // Both walks run on every keystroke in the merge pane: they read the lines in place rather
    // than copying each one out.
    QList<int> states;
    states.reserve(text.count(QLatin1Char('\n')) + 1);
    int section = Outside;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.startsWith(kConflictLeftMarker)) {
            states.append(LeftMarker);
            section = LeftText;
        } else if (line.startsWith(kConflictBaseMarker)) {
            states.append(BaseMarker);
            section = BaseText;
        } else if (isSeparatorLine(line)) {
            states.append(Separator);
            section = RightText;
        } else if (line.startsWith(kConflictRightMarker)) {
            states.append(RightMarker);
            section = Outside;
        } else {
            states.append(section);
        }
    }
    return states;
}

bool parseConflictMarkers(const QString& text, QList<ConflictBlock>* out, QString* error)
{
    enum State { OutsideBlock, InLeft, InBase, InRight };
    out->clear();
    State state = OutsideBlock;
    ConflictBlock block;
    const auto fail = [&](const char* what, int index) {
        out->clear();
        *error = QString::fromUtf8("冲突标记不匹配：%1 (第 %2 行)").arg(QString::fromUtf8(what)).arg(index + 1);
        return false;
    };
    int i = -1;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        ++i;
        const bool opening = line.startsWith(kConflictLeftMarker);
        const bool baseMarker = line.startsWith(kConflictBaseMarker);
        const bool closing = line.startsWith(kConflictRightMarker);
        switch (state) {
        case OutsideBlock:
            if (opening) {
                block = ConflictBlock();
                block.startLine = i;
                state = InLeft;
            }
            break;
        case InLeft:
            if (opening)
                return fail("嵌套的左冲突标记", i);
            if (baseMarker) {
                state = InBase;
            } else if (isSeparatorLine(line)) {
                block.base.clear();
                state = InRight;
            } else if (closing) {
                return fail("过早的结束标记（没有中部 =======）", i);
            } else {
                block.left.append(line.toString());
            }
            break;
        case InBase:
            if (opening || baseMarker)
                return fail("在基段中遇到非法标记", i);
            if (isSeparatorLine(line))
                state = InRight;
            else if (closing)
                return fail("过早的结束标记（跳过中部 =======）", i);
            else
                block.base.append(line.toString());
            break;
        case InRight:
            if (closing) {
                block.endLine = i;
                out->append(block);
                state = OutsideBlock;
            } else if (opening || baseMarker || isSeparatorLine(line)) {
                return fail("右段内出现嵌套标记", i);
            } else {
                block.right.append(line.toString());
            }
            break;
        }
    }
    if (state != OutsideBlock) {
        out->clear();
        *error = QString::fromUtf8("冲突标记未闭合（缺少 >>>>>>> RIGHT）");
        return false;
    }
    return true;
}

const QStringList& conflictSection(const ConflictBlock& block, int side)
{
    switch (side) {
    case TakeLeft:
        return block.left;
    case TakeBase:
        return block.base;
    default:
        return block.right;
    }
}
