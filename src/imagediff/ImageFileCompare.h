#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "imagediff/ImageDiffMap.h"
#include "imagediff/ImageDiffSummary.h"

#include <QImage>
#include <QString>

class RunProgress;

// A whole compare of two image files, as one background run does it: both pictures loaded, then
// their map. The images come back with the map so that the views show what was compared.
struct ImageFileComparison
{
    PerSide<QImage> images;
    ImageDiff diff; // null map when either side could not be loaded
    // What the status line tells besides the map: frames, orientation, damage; for files compared
    // frame by frame, the figures of all frames (images and diff are then of the frame shown).
    ImagePairFacts facts;
    int tolerance = 0;
    bool cancelled = false;
};

// Reads both files (ImagePairReader) and maps their images (computeImageDiff) under the
// tolerance: frame by frame when both hold the same number of images, else the first of each.
// The frame shown is the first that differs, or the first. Loading takes most of the time, so it
// fills the first kLoadingPercent of `progress`.
ImageFileComparison compareImageFiles(const QString& leftPath, const QString& rightPath, int tolerance,
                                      const CancelFlag* cancel = nullptr, RunProgress* progress = nullptr);

constexpr int kLoadingPercent = 80;
