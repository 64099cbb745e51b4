#pragma once

#include <QImage>

// The colours of the difference map, opaque.
constexpr QRgb kDiffDifferent = 0xffff0000;
constexpr QRgb kDiffLeftOnly = 0xffff5050;  // (255, 80, 80)
constexpr QRgb kDiffRightOnly = 0xff50c850; // (80, 200, 80)
constexpr QRgb kDiffOutside = 0xff000000;

// The map of two images under a per-channel tolerance: a 32-bit ARGB canvas as wide as the wider
// and as high as the higher image. A pixel in both images is red when its red, green or blue
// differs by more than the tolerance, else a dimmed grey of the left pixel; a pixel in one image
// only is light red (left) or green (right); the rest is black. Alpha takes no part.
// Both images null gives a null image. Images already in 32-bit ARGB (or RGB32) are read in place;
// others are converted a band of rows at a time, never as a whole copy. When `reuse` has the
// canvas's size and format and nobody else holds it, its memory is written over instead of
// allocating a second canvas (a tolerance change on a large pair).
QImage computeImageDiffMap(const QImage& left, const QImage& right, int tolerance, QImage reuse = QImage());
