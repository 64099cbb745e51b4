#include "diff/ThreeWayMergeJob.h"

#include "diff/ThreeWayMerge.h"

#include <utility>

ThreeWayMergeOutcome runThreeWayMerge(const QString& basePath, const QString& leftPath, const QString& rightPath)
{
    ThreeWayMergeOutcome outcome;
    const std::pair<const QString&, MergeInputFile*> reads[] = {
        {basePath, &outcome.base}, {leftPath, &outcome.left}, {rightPath, &outcome.right}};
    for (const auto& [path, input] : reads) {
        if (!readMergeFileLines(path, input, &outcome.readError))
            return outcome;
    }
    // The panes show the diffs the merge was made from.
    ThreeWayMergeResult merge = mergeThreeWayWithRows(outcome.base.lines, outcome.left.lines, outcome.right.lines);
    outcome.mergedLines = std::move(merge.mergedLines);
    outcome.leftRows = std::move(merge.leftRows);
    outcome.rightRows = std::move(merge.rightRows);
    return outcome;
}
