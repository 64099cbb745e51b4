#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"

#include <QImage>
#include <QString>

#include <utility>

class RunProgress;

// Qt refuses any picture whose decoded size passes 128 MiB, which an ordinary 8000 x 8000 photo
// (256 MiB) already does. The image compare raises that bound to 1 GiB: enough for 16000 x 16000
// in 32 bits, while a file that declares absurd dimensions still fails instead of taking all
// memory.
constexpr int kImageAllocationLimitMiB = 1024;

// Pictures decoded in 16 bits or more a channel (16-bit PNG) and larger than this many pixels are
// loaded one after the other: each is converted to 32 bits after decoding, and two such decoded
// copies at once would more than double what the pair holds in the end.
constexpr qint64 kParallelWideDecodePixels = qint64(16) << 20;

// Loads both images, each on a thread of its own (one after the other for large pictures of more
// than 32 bits a pixel), with the format found from the file. A side that is not a regular file,
// is missing, damaged, of a format without support or larger than the bound above comes back
// null. Images come back as 32-bit ARGB or RGB32 (those stay as decoded, others are converted and
// the decoded copy dropped), so the views, the magnifiers and the map all read one layout.
// The decoders read through a device that counts the bytes into `progress` and fails every read
// once `cancel` is raised, so that a long decode ends early (its image then comes back null).
std::pair<QImage, QImage> loadImagePair(const QString& leftPath, const QString& rightPath,
                                        const CancelFlag* cancel = nullptr, RunProgress* progress = nullptr);

// Why the picture at `path` came back null, naming the side: "Cannot load left image: … (No such
// file or directory)", or the decoder's reason ("Unsupported image format"). Read again, for a
// message only.
QString imageLoadFailure(Side side, const QString& path);
