/*
 * While nothing is hidden, index and row are the same number and no list is kept; otherwise
 * update() lists the shown rows in ascending order, which indexOf() relies on.
 */
#include "textview/ShownRows.h"

#include "diff/DiffRows.h"
#include "textview/DiffRowsPane.h"

#include <algorithm>

void ShownRows::reset(const DiffRows& rows)
{
    total = int(rows.size());
    showMode = ShowMode::All;
    regions.set({});
    shown.clear();
    allShown = true;
}

void ShownRows::update(const DiffRows& rows)
{
    total = int(rows.size());
    shown.clear();
    allShown = showMode == ShowMode::All && !regions.anyFolded();
    if (allShown)
        return;
    for (int row = 0; row < total; ++row) {
        if (isShownIn(showMode, rows.kind(row)) && !regions.foldedOver(row))
            shown.append(row);
    }
}

int ShownRows::indexOf(int row) const
{
    if (allShown)
        return row;
    // With rows 2, 5 and 9 shown, row 6 gives index 2; row 12 gives 3, cut to 2.
    const int index = int(std::lower_bound(shown.cbegin(), shown.cend(), row) - shown.cbegin());
    return qMin(index, int(shown.size()) - 1);
}
