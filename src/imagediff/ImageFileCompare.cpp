#include "imagediff/ImageFileCompare.h"

#include "core/RunProgress.h"
#include "imagediff/ImagePairLoad.h"

#include <tuple>

namespace {

// The percents of one step, passed on as a stretch of the whole run's.
RunProgress stepProgress(RunProgress* overall, int from, int to)
{
    if (!overall)
        return RunProgress();
    return RunProgress([overall, from, to](int percent) { overall->report(from * 100 + percent * (to - from), 10000); });
}

} // namespace

ImageFileComparison compareImageFiles(const QString& leftPath, const QString& rightPath, int tolerance,
                                      const CancelFlag* cancel, RunProgress* progress)
{
    ImageFileComparison comparison;
    comparison.tolerance = tolerance;
    RunProgress loading = stepProgress(progress, 0, kLoadingPercent);
    std::tie(comparison.left, comparison.right) = loadImagePair(leftPath, rightPath, cancel, &loading);
    if (!isCancelled(cancel) && !comparison.left.isNull() && !comparison.right.isNull()) {
        RunProgress mapping = stepProgress(progress, kLoadingPercent, 100);
        comparison.diff = computeImageDiff(comparison.left, comparison.right, tolerance, QImage(), cancel, &mapping);
    }
    if (isCancelled(cancel)) {
        comparison = ImageFileComparison();
        comparison.cancelled = true;
    }
    return comparison;
}
