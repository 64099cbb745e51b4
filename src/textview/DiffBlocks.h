#pragma once

#include "diff/DiffLine.h"

#include <QList>

// A diff block is a maximal run of consecutive rows that are not Equal.

// Whether `row` is the first row of a diff block.
inline bool isDiffBlockStart(const QList<DiffLine>& rows, int row)
{
    return rows[row].kind != Equal && (row == 0 || rows[row - 1].kind == Equal);
}

// The first row of the diff block that holds `row` (which must not be Equal).
inline int diffBlockStart(const QList<DiffLine>& rows, int row)
{
    while (row > 0 && rows[row - 1].kind != Equal)
        --row;
    return row;
}

// The last row of the diff block that starts at or holds `row`.
inline int diffBlockEnd(const QList<DiffLine>& rows, int row)
{
    while (row + 1 < rows.size() && rows[row + 1].kind != Equal)
        ++row;
    return row;
}
