#include "diff/ThreeWayMergeJob.h"

#include "diff/DiffEngine.h"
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
    QList<ConflictBlock> conflicts;
    outcome.mergedLines = mergeThreeWay(outcome.base.lines, outcome.left.lines, outcome.right.lines, &conflicts);
    outcome.leftRows = diffLines(outcome.base.lines, outcome.left.lines, threeWayMergeDiffOptions());
    outcome.rightRows = diffLines(outcome.base.lines, outcome.right.lines, threeWayMergeDiffOptions());
    return outcome;
}
