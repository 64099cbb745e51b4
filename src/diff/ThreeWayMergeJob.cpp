#include "diff/ThreeWayMergeJob.h"

#include "core/Concurrently.h"
#include "core/Translate.h"
#include "diff/ThreeWayMerge.h"

#include <utility>

ThreeWayMergeOutcome runThreeWayMerge(const QString& basePath, const QString& leftPath, const QString& rightPath)
{
    ThreeWayMergeOutcome outcome;
    const std::pair<const QString&, MergeInputFile*> reads[] = {
        {basePath, &outcome.base}, {leftPath, &outcome.branches[Side::Left]}, {rightPath, &outcome.branches[Side::Right]}};
    // The three files are read at once: on large inputs reading and decoding them is a good part
    // of the merge. The first that cannot be read, in the order base, left, right, is reported.
    QString errors[3];
    bool read[3] = {false, false, false};
    runInPieces(3, 1, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        Q_UNUSED(piece);
        for (std::size_t i = begin; i < end; ++i)
            read[i] = readMergeFileLines(reads[i].first, reads[i].second, &errors[i]);
    });
    const QString failures[3] = {trText("Cannot read base file: %1"), trText("Cannot read left file: %1"),
                                 trText("Cannot read right file: %1")};
    for (int i = 0; i < 3; ++i) {
        if (!read[i]) {
            outcome.readError = failures[i].arg(errors[i]);
            return outcome;
        }
    }
    // The panes show the diffs the merge was made from.
    ThreeWayMergeResult merge = mergeThreeWayWithRows(outcome.base.lines, outcome.branches[Side::Left].lines,
                                                        outcome.branches[Side::Right].lines);
    outcome.mergedLines = std::move(merge.mergedLines);
    outcome.conflicts = std::move(merge.conflicts);
    outcome.rows = std::move(merge.rows);
    return outcome;
}
