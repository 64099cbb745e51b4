#include "textview/InlineChanges.h"

#include "diff/DiffEngine.h"

namespace {

// One range over `own` from the first to the last character where it differs from `other`: the
// work of a single pass, whatever the length.
QList<QPair<int, int>> spanOfChange(const QString& other, const QString& own)
{
    const qsizetype shorter = qMin(other.size(), own.size());
    qsizetype prefix = 0;
    while (prefix < shorter && other[prefix] == own[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && other[other.size() - 1 - suffix] == own[own.size() - 1 - suffix])
        ++suffix;
    const qsizetype length = own.size() - prefix - suffix;
    if (length <= 0)
        return {};
    return {{int(prefix), int(length)}};
}

} // namespace

bool isInlineDiffCapped(const DiffLine& row)
{
    return row.kind == DiffLineKind::Modified
        && (row.text[Side::Left].size() > kMaxInlineDiffChars || row.text[Side::Right].size() > kMaxInlineDiffChars);
}

QList<QPair<int, int>> inlineChangedRanges(const DiffLine& row, Side side)
{
    const QString& own = row.text[side];
    const QString& other = row.text[otherSide(side)];
    return isInlineDiffCapped(row) ? spanOfChange(other, own) : changedRanges(other, own);
}
