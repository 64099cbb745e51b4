#pragma once

#include "core/CancelFlag.h"

#include <QImage>
#include <QRect>

class RunProgress;

// The colours of the difference map, opaque.
constexpr QRgb kDiffDifferent = 0xffff0000;
constexpr QRgb kDiffLeftOnly = 0xffff5050;  // (255, 80, 80)
constexpr QRgb kDiffRightOnly = 0xff50c850; // (80, 200, 80)
constexpr QRgb kDiffOutside = 0xff000000;

// The map of two images and what it found.
struct ImageDiff
{
    QImage map;
    // Pixels that differ beyond the tolerance or lie in one image only (red, light red, green).
    qint64 differingPixels = 0;
    // Pixels of the canvas in at least one of the images: what the share of differing ones is of.
    qint64 imagePixels = 0;
    // The smallest rectangle holding every differing pixel; null when none differs.
    QRect changedArea;
    // The depth of each channel the pair was compared at: 16 when either image holds more than 8.
    int bitsPerChannel = 8;
};

// The layout a pair is compared in: 16 bits a channel when either image holds more than 8 (the
// other's 8-bit values are exact in it), premultiplied when either image was decoded so (its
// colours under a low alpha are known no finer, and the other's are brought to the same form).
// A side premultiplied in 8 bits keeps the compare at 8 bits.
QImage::Format comparedFormat(const QImage& left, const QImage& right);

// The map of two images under a per-channel tolerance in 8-bit steps (at 16 bits a channel, one
// step is 257 of its own, so 0 still asks for equal values): a 32-bit ARGB canvas as wide as the
// wider and as high as the higher image. A pixel in both images is red when its alpha differs by
// more than the tolerance, or, unless it is fully transparent in both, its red, green or blue does;
// else it is a dimmed grey of the left pixel. A pixel in one image only is light red (left) or
// green (right); the rest is black.
// Both images null gives a null map. Images already in the compared layout (comparedFormat) are
// read in place; others are converted a band of rows at a time, never as a whole copy. When `reuse` has the
// canvas's size and format and nobody else holds it, its memory is written over instead of
// allocating a second canvas (a tolerance change on a large pair).
// A raised `cancel` ends the work early with a null map; `progress` hears of the rows done.
ImageDiff computeImageDiff(const QImage& left, const QImage& right, int tolerance, QImage reuse = QImage(),
                           const CancelFlag* cancel = nullptr, RunProgress* progress = nullptr);
