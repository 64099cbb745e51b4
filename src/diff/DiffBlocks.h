#pragma once

#include "diff/DiffLine.h"
#include "diff/DiffRows.h"

#include <QList>

// A diff block is a maximal run of consecutive rows that are not Equal.

// Whether `row` is the first row of a diff block.
template <typename Rows>
bool isDiffBlockStart(const Rows& rows, int row)
{
    return rowKind(rows, row) != DiffLineKind::Equal && (row == 0 || rowKind(rows, row - 1) == DiffLineKind::Equal);
}

// The first row of the diff block that holds `row` (which must not be Equal).
template <typename Rows>
int diffBlockStart(const Rows& rows, int row)
{
    while (row > 0 && rowKind(rows, row - 1) != DiffLineKind::Equal)
        --row;
    return row;
}

// The last row of the diff block that starts at or holds `row`.
template <typename Rows>
int diffBlockEnd(const Rows& rows, int row)
{
    while (row + 1 < rows.size() && rowKind(rows, row + 1) != DiffLineKind::Equal)
        ++row;
    return row;
}

// Whether the diff block that starts at `blockStart` holds a line of `side` (a Modified row, or a
// Removed one on the left, an Added one on the right): only such a block can be copied from that
// side, so only it has a copy arrow in that side's views.
template <typename Rows>
bool diffBlockHasLineOn(const Rows& rows, int blockStart, Side side)
{
    const DiffLineKind ownOnly = side == Side::Left ? DiffLineKind::Removed : DiffLineKind::Added;
    const int last = diffBlockEnd(rows, blockStart);
    for (int row = blockStart; row <= last; ++row) {
        const DiffLineKind kind = rowKind(rows, row);
        if (kind == DiffLineKind::Modified || kind == ownOnly)
            return true;
    }
    return false;
}

// The block a copy arrow of `side`'s views copies when any of its rows is clicked: the first row
// of the block that holds `row`, or -1 when the row is Equal or its block has no arrow there.
// Every view, editable or read-only, asks this one rule.
template <typename Rows>
int copyArrowBlockAt(const Rows& rows, int row, Side side)
{
    if (row < 0 || row >= rows.size() || rowKind(rows, row) == DiffLineKind::Equal)
        return -1;
    const int start = diffBlockStart(rows, row);
    return diffBlockHasLineOn(rows, start, side) ? start : -1;
}

// Whether `row` is where a copy arrow of `side`'s views is painted: the first row of a block
// that has one.
template <typename Rows>
bool hasCopyArrowAt(const Rows& rows, int row, Side side)
{
    return isDiffBlockStart(rows, row) && diffBlockHasLineOn(rows, row, side);
}
