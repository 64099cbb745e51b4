#pragma once

#include "core/CancelFlag.h"

#include <QImage>

#include <optional>

// The image shrunk by 2^level in each direction (at least one pixel), each output pixel the mean
// of its block of source pixels; the blocks of the last column and row also take the remainder
// when a side is not a multiple of 2^level. Colours are averaged weighted by their alpha, and the
// result is premultiplied ARGB (RGB32 for an opaque format). It reads the image in place, split
// across threads: a view of a large picture redone after each tolerance change must not wait for
// a general scaler, which first converts the whole image. Level 0, or an image that is not 32 bits
// per pixel, is handed to QImage's smooth scaler.
// With a `mark` colour, a block holding a pixel of exactly that colour comes out in it instead of
// the mean, so that one marked pixel of a difference map stays visible however far it is reduced.
// A raised `cancel` ends the work at the next row with a null image, so that a source let go of
// by its view is not held on by a reduction nobody waits for.
QImage reducedByPowerOfTwo(const QImage& image, int level, std::optional<QRgb> mark = std::nullopt,
                           const CancelFlag* cancel = nullptr);
