#pragma once

#include <QImage>
#include <QString>

#include <utility>

// Qt refuses any picture whose decoded size passes 128 MiB, which an ordinary 8000 x 8000 photo
// (256 MiB) already does. The image compare raises that bound to 1 GiB: enough for 16000 x 16000
// in 32 bits, while a file that declares absurd dimensions still fails instead of taking all
// memory.
constexpr int kImageAllocationLimitMiB = 1024;

// Loads both images at once, each on a thread of its own, with the format found from the file.
// A side that is not a regular file, is missing, damaged, of a format without support or larger
// than the bound above comes back null. Images come back as 32-bit ARGB or RGB32 (those stay as
// decoded, others are converted and the decoded copy dropped), so the views, the magnifiers and
// the map all read one layout.
std::pair<QImage, QImage> loadImagePair(const QString& leftPath, const QString& rightPath);
