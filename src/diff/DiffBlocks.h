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
