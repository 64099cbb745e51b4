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
    QImage& left = comparison.images[Side::Left];
    QImage& right = comparison.images[Side::Right];
    std::tie(left, right) = loadImagePair(leftPath, rightPath, cancel, &loading);
    if (!isCancelled(cancel) && !left.isNull() && !right.isNull()) {
        RunProgress mapping = progressStretch(progress, kLoadingPercent, 100);
        comparison.diff = computeImageDiff(left, right, tolerance, QImage(), cancel, &mapping);
    }
    if (isCancelled(cancel)) {
        comparison = ImageFileComparison();
        comparison.cancelled = true;
    }
    return comparison;
}
