#include "imagediff/ImageFileCompare.h"

#include "core/RunProgress.h"
#include "imagediff/ImagePairLoad.h"

#include <tuple>

ImageFileComparison compareImageFiles(const QString& leftPath, const QString& rightPath, int tolerance,
                                      const CancelFlag* cancel, RunProgress* progress)
{
    ImageFileComparison comparison;
    comparison.tolerance = tolerance;
    RunProgress loading = progressStretch(progress, 0, kLoadingPercent);
    std::tie(comparison.left, comparison.right) = loadImagePair(leftPath, rightPath, cancel, &loading);
    if (!isCancelled(cancel) && !comparison.left.isNull() && !comparison.right.isNull()) {
        RunProgress mapping = progressStretch(progress, kLoadingPercent, 100);
        comparison.diff = computeImageDiff(comparison.left, comparison.right, tolerance, QImage(), cancel, &mapping);
    }
    if (isCancelled(cancel)) {
        comparison = ImageFileComparison();
        comparison.cancelled = true;
    }
    return comparison;
}
