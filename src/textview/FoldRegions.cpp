#include "textview/FoldRegions.h"

#include <algorithm>

void FoldRegions::compute(const QList<DiffLine>& rows)
{
    regions.clear();
    const int n = rows.size();
    int i = 0;
    while (i < n) {
        if (rows.at(i).kind != DiffLineKind::Equal) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && rows.at(i).kind == DiffLineKind::Equal)
            ++i;
        if (i - start >= 2)
            regions.append({start, i - 1, false});
    }
}

int FoldRegions::indexStartingAt(int row) const
{
    const auto it = std::lower_bound(regions.cbegin(), regions.cend(), row,
                                     [](const FoldRegion& region, int value) { return region.startLine < value; });
    return it != regions.cend() && it->startLine == row ? int(it - regions.cbegin()) : -1;
}

const FoldRegion* FoldRegions::startingAt(int row) const
{
    const int index = indexStartingAt(row);
    return index >= 0 ? &regions[index] : nullptr;
}

bool FoldRegions::toggle(int row)
{
    const int index = indexStartingAt(row);
    if (index < 0)
        return false;
    regions[index].folded = !regions[index].folded;
    return true;
}

void FoldRegions::unfoldAll()
{
    for (FoldRegion& region : regions)
        region.folded = false;
}
