#pragma once

#include "core/Side.h"
#include "imagediff/ImageDiffMap.h"
#include "imagediff/ImageFileLayout.h"

#include <QList>
#include <QSize>
#include <QString>

// What the status line tells of a pair of files besides the map of the images shown.
struct ImagePairFacts
{
    // How many images each file holds (frames, pages, icon entries), and what they are.
    PerSide<int> images{{1, 1}};
    PerSide<ImageSeries> series{{ImageSeries::Frames, ImageSeries::Frames}};
    // Turned as the file's orientation tag says.
    PerSide<bool> turned{{false, false}};
    // What the decoder warned of; empty when nothing.
    PerSide<QString> damage;
    // Why a side could not be read; empty when it was.
    PerSide<QString> failure;
    // Files holding the same number of images, more than one, are compared image by image; then
    // these are the figures of all of them, and the image shown (from 0) is the first that differs.
    int differingImages = 0;
    int shownImage = 0;
    // The images (from 0) either side could not give: not compared, not in the figures.
    QList<int> unreadImages;
    qint64 differingPixels = 0;
    qint64 imagePixels = 0;

    // Only images a reader can give are compared.
    bool imageByImage() const
    {
        return images[Side::Left] == images[Side::Right] && images[Side::Left] > 1
               && series[Side::Left] != ImageSeries::UnreadFrames && series[Side::Right] != ImageSeries::UnreadFrames;
    }
    void swapSides();
};

// The image compare's result line: the sizes when they differ, how many pixels differ and what
// share of the pixels that is, the tolerance they were found under and the depth of the compare when
// it passed 8 bits a channel, and where the changes lie; then, from the facts, how the frames of
// files holding several were compared, which side was turned and which file may be damaged.
QString imageDiffSummary(const ImageDiff& diff, QSize leftSize, QSize rightSize, int tolerance,
                         const ImagePairFacts& facts = ImagePairFacts());

// Why image `index` (from 0) of a side cannot be read, called a page or a frame as the side's
// images are.
QString unreadImageText(ImageSeries series, int index, const QString& reason);

// The status of a pair one of whose files could not be read, with the reason for each.
QString unreadableSummary(const ImagePairFacts& facts);
