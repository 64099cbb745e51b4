#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "imagediff/ImageFileLayout.h"

#include <QImage>
#include <QString>

#include <memory>
#include <utility>

class RunProgress;

// Qt refuses any picture whose decoded size passes 128 MiB, which an ordinary 8000 x 8000 photo
// (256 MiB) already does. The image compare raises that bound to 1 GiB: enough for 16000 x 16000
// in 32 bits, while a file that declares absurd dimensions still fails instead of taking all
// memory.
constexpr int kImageAllocationLimitMiB = 1024;

// Pictures decoded in 16 bits or more a channel (16-bit PNG) and larger than this many pixels are
// loaded one after the other: they take twice the memory of 32-bit ones, and one in another wide
// layout (floating point) is converted after decoding, two copies of it at once.
constexpr qint64 kParallelWideDecodePixels = qint64(16) << 20;

// One file's image as read, and what the status line tells of it besides its pixels.
struct LoadedImage
{
    QImage image;
    // Turned as the file's orientation tag says (a camera's photo taken upright).
    bool turned = false;
    // What the decoder warned of while reading it (damaged or missing data): the picture may be
    // partly made up. Empty when it said nothing.
    QString damage;
    // Why a null image could not be read; empty when it was read or the run was cancelled.
    QString failure;
};

// Reads two image files side by side, each on a thread of its own (one after the other for large
// pictures of more than 32 bits a pixel), with the format found from the file and turned as its
// orientation tag says: their first images, then, for files of several (the frames of an
// animation, the pages of a TIFF, the entries of an icon), the next ones, pair by pair. A side
// that is not a regular file, is missing, damaged, of a format without support or larger than the
// bound above, or past its last image, comes back null.
// Images come back as 32-bit ARGB or RGB32, or, when they hold more than 8 bits a channel, as
// 64-bit RGBA or RGBX, premultiplied when decoded so (those stay as decoded, others are converted
// and the decoded copy dropped), so the views, the magnifiers and the map read few layouts and lose
// nothing the file held. An 8-bit TIFF's unassociated alpha is decoded as stored.
// The decoders read through a device that counts the bytes into `progress` and fails every read
// once `cancel` is raised, so that a long decode ends early (its image then comes back null).
// The bound on a decoded picture is raised while the reader lives.
class ImagePairReader
{
public:
    ImagePairReader(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel = nullptr,
                    RunProgress* progress = nullptr);
    ~ImagePairReader();
    ImagePairReader(const ImagePairReader&) = delete;
    ImagePairReader& operator=(const ImagePairReader&) = delete;

    // How many images the file holds, as its reader or its own structure says (the frames of an
    // animated PNG, which the reader cannot give); 1 for one that holds one or cannot be read.
    int imageCount(Side side) const;
    // What its images are, and whether the reader can give them past the first.
    ImageSeries series(Side side) const;
    // Why the file's structure says it ends before its data; empty when it does not.
    QString cutShort(Side side) const;
    // Each file's next image.
    PerSide<LoadedImage> next();

private:
    struct Sources;
    std::unique_ptr<Sources> m_sources;
};

// Both files' first images (ImagePairReader).
std::pair<QImage, QImage> loadImagePair(const QString& leftPath, const QString& rightPath,
                                        const CancelFlag* cancel = nullptr, RunProgress* progress = nullptr);
