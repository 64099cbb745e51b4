#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "imagediff/ImageDiffMap.h"

#include <QImage>
#include <QString>

class RunProgress;

// A whole compare of two image files, as one background run does it: both pictures loaded, then
// their map. The images come back with the map so that the views show what was compared.
struct ImageFileComparison
{
    PerSide<QImage> images;
    ImageDiff diff; // null map when either side could not be loaded
    int tolerance = 0;
    bool cancelled = false;
};

// Loads both files (loadImagePair) and maps them (computeImageDiff) under the tolerance. Loading
// takes most of the time, so it fills the first kLoadingPercent of `progress`.
ImageFileComparison compareImageFiles(const QString& leftPath, const QString& rightPath, int tolerance,
                                      const CancelFlag* cancel = nullptr, RunProgress* progress = nullptr);

constexpr int kLoadingPercent = 80;
