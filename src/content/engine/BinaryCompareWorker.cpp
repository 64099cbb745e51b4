/*
 * Opens two files, scans them for differing rows and returns either a result or a failure text.
 * The opened sources live inside the result, so they stay open for whoever receives it, and an
 * early return releases them with it. Cancelling is checked before the files are opened and again
 * after the scan.
 */
#include "content/engine/BinaryCompareWorker.h"

#include "core/CountText.h"
#include "core/RegularFile.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "content/engine/BinaryDiffScan.h"
#include "diff/TextCompareWorker.h"

namespace {

QString summaryText(qint64 leftSize, qint64 rightSize, qint64 diffCount, bool capped)
{
    if (diffCount == 0)
        return trText("Compare done: files are identical");
    const qint64 rowCount = binaryRowCount(leftSize, rightSize);
    // Whole-number division rounds down: 3 differences in 8 rows give 37, and 1 in 1000 gives 0
    // although the files differ.
    const qint64 rate = rowCount > 0 ? diffCount * 100 / rowCount : 0;
    const auto bytes = [](qint64 size) {
        return countText(size, QT_TRANSLATE_NOOP("Ombrelayne", "%1 byte"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 bytes"));
    };
    // The first arg call fills %1 to %3 together, which leaves %4 for the number.
    QString text = trText("Compare done: left %1, right %2, %3 | diff rate: %4%")
                       .arg(bytes(leftSize), bytes(rightSize),
                            countText(diffCount, QT_TRANSLATE_NOOP("Ombrelayne", "%1 diff"),
                                      QT_TRANSLATE_NOOP("Ombrelayne", "%1 diffs")))
                       .arg(rate);
    if (capped)
        text += trText(" | diff list capped at %1 for navigation").arg(kMaxStoredDiffRows);
    return text;
}

// The result pointer stays null, which is how deliver tells a failure from a result.
BinaryCompareOutcome failed(const QString& text)
{
    BinaryCompareOutcome outcome;
    outcome.failure = text;
    return outcome;
}

} // namespace

BinaryCompareOutcome binaryCompareWorker(const QString& leftPath, const QString& rightPath,
                                         const CancelFlag* cancel, RunProgress* progress)
{
    if (isCancelled(cancel))
        return failed(trText("Compare cancelled"));
    const QString refusal = firstNonRegularFileRefusal({leftPath, rightPath});
    if (!refusal.isEmpty())
        return failed(refusal);
    auto result = std::make_shared<BinaryCompareResult>();
    BinaryFileSource& left = result->sources[Side::Left];
    BinaryFileSource& right = result->sources[Side::Right];
    QString reason;
    if (!left.open(leftPath, BinaryFileSource::Access::MapWhenPossible, &reason))
        return failed(sideReadFailure(Side::Left, leftPath, reason));
    if (!right.open(rightPath, BinaryFileSource::Access::MapWhenPossible, &reason))
        return failed(sideReadFailure(Side::Right, rightPath, reason));

    qint64 diffCount = 0;
    bool capped = false;
    scanDiffRows(left, right, result->diffRows, diffCount, capped, cancel, progress);
    // A cancelled scan may have stopped partway, so its rows must not be summarised as a finished
    // compare.
    if (isCancelled(cancel))
        return failed(trText("Compare cancelled"));

    result->rowCount = binaryRowCount(left.size(), right.size());
    result->summary = summaryText(left.size(), right.size(), diffCount, capped);
    result->paths = {{leftPath, rightPath}};
    // Catches a cancel that came in after the check above.
    result->cancelled = isCancelled(cancel);

    BinaryCompareOutcome outcome;
    outcome.result = std::move(result);
    return outcome;
}
