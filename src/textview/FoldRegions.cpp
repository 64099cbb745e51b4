/*
 * Finds the runs of Equal rows and tracks which are folded. One scan, equalRuns, serves both kinds
 * of row container and yields regions in row order without overlap, which the binary searches of
 * the lookups rely on. The region pointers returned point into the list, so they do not outlast a
 * recomputation.
 */
#include "textview/FoldRegions.h"

#include "core/Translate.h"
#include "diff/DiffRows.h"

#include <algorithm>

namespace {

// A cancelled run looks at its flag this often, in rows: a few milliseconds of reading.
constexpr int kRowsBetweenCancelChecks = 1 << 16;

// The runs of at least two Equal rows among `count` rows whose kinds `kindOf` gives.
template <typename KindOf>
QList<FoldRegion> equalRuns(int count, const KindOf& kindOf, const CancelFlag* cancel = nullptr)
{
    QList<FoldRegion> runs;
    int i = 0;
    int nextCheck = kRowsBetweenCancelChecks;
    while (i < count) {
        // A run can carry i far past the mark, hence >= and a next check counted from i. The inner
        // loop does not look at the flag.
        if (i >= nextCheck) {
            if (isCancelled(cancel))
                break;
            nextCheck = i + kRowsBetweenCancelChecks;
        }
        if (kindOf(i) != DiffLineKind::Equal) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < count && kindOf(i) == DiffLineKind::Equal)
            ++i;
        // Kinds Equal, Equal, Modified, Equal give the one region 0 to 1: folding a lone row would
        // hide nothing.
        if (i - start >= 2)
            runs.append({start, i - 1, false});
    }
    return runs;
}

} // namespace

void FoldRegions::compute(const QList<DiffLine>& rows)
{
    regions = equalRuns(int(rows.size()), [&rows](int row) { return rows.at(row).kind; });
}

QList<FoldRegion> foldRegionsOf(const DiffRows& rows, const CancelFlag* cancel)
{
    return equalRuns(int(rows.size()), [&rows](int row) { return rows.kind(row); }, cancel);
}

const FoldRegion* FoldRegions::foldedOver(int row) const
{
    // Finds the first region ending at or after the row. With 4 to 9 folded, row 6 yields it,
    // while row 4 yields null because it stays in view.
    const auto it = std::lower_bound(regions.cbegin(), regions.cend(), row,
                                     [](const FoldRegion& region, int value) { return region.endLine < value; });
    return it != regions.cend() && it->folded && it->startLine < row ? &*it : nullptr;
}

bool FoldRegions::anyFolded() const
{
    return std::any_of(regions.cbegin(), regions.cend(), [](const FoldRegion& region) { return region.folded; });
}

// Both ends count, so region 4 to 9 is labelled with 6 lines, its visible first row included.
QString foldLabelText(const FoldRegion& region)
{
    // A fixed label of the program, shown as it stands in every language.
    return trText("··· %1 identical lines folded ···").arg(region.endLine - region.startLine + 1);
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
