/*
 * Words the outcome of an image comparison as one line of translated text, with counts and shares
 * written in the default locale's number format. The main summary starts from the pixel count,
 * puts a size mismatch in front of it, then appends a clause for each further fact that applies:
 * depth, changed area, pages or frames, orientation, damage. Separate functions word an image or a
 * pair that could not be read. Nothing is kept between calls; the text depends on the arguments,
 * the translation and the locale.
 */
#include "imagediff/ImageDiffSummary.h"

#include "core/Translate.h"

#include <QLocale>
#include <QStringList>

#include <utility>

namespace {

// A share too small for two decimals still tells that something differs.
QString shareText(qint64 part, qint64 whole)
{
    // A whole of zero is caught here, before the division below.
    if (part == 0 || whole <= 0)
        return QLocale().toString(0.0, 'f', 2);
    const double percent = 100.0 * double(part) / double(whole);
    // 3 of 1,000,000 pixels is 0.0003%, which two decimals would show as 0.00, as if the images
    // were equal; it reads "<0.01" instead.
    if (percent < 0.01)
        return QStringLiteral("<") + QLocale().toString(0.01, 'f', 2);
    // 999,999 of 1,000,000 would round up to 100.00. Testing part < whole leaves a true 100.00 to
    // the case where every pixel differs.
    if (part < whole && percent > 99.99)
        return QStringLiteral(">") + QLocale().toString(99.99, 'f', 2);
    return QLocale().toString(percent, 'f', 2);
}

// Which of a side's several images was compared.
QString firstOfText(Side side, ImageSeries series, int images)
{
    const bool left = side == Side::Left;
    switch (series) {
    case ImageSeries::Pages:
        return (left ? trText("left: first of %1 pages") : trText("right: first of %1 pages")).arg(images);
    case ImageSeries::UnreadFrames:
        return (left ? trText("left: animated PNG, only the first of %1 frames")
                     : trText("right: animated PNG, only the first of %1 frames"))
            .arg(images);
    // Frames lands here, as would a series added later without a case of its own.
    default:
        return (left ? trText("left: first of %1 frames") : trText("right: first of %1 frames")).arg(images);
    }
}

} // namespace

// Each per-side member has to change places here, or the summary would tell one side's facts of
// the other. Figures for the pair as a whole, such as differingPixels and unreadImages, stay as
// they are.
void ImagePairFacts::swapSides()
{
    std::swap(images[Side::Left], images[Side::Right]);
    std::swap(series[Side::Left], series[Side::Right]);
    std::swap(turned[Side::Left], turned[Side::Right]);
    std::swap(damage[Side::Left], damage[Side::Right]);
    std::swap(failure[Side::Left], failure[Side::Right]);
}

QString imageDiffSummary(const ImageDiff& diff, QSize leftSize, QSize rightSize, int tolerance,
                         const ImagePairFacts& facts)
{
    // Image by image, the pixel counts come from the facts, while the depth and the changed area
    // below are still those of the one map passed in.
    const bool imageByImage = facts.imageByImage();
    const qint64 differing = imageByImage ? facts.differingPixels : diff.differingPixels;
    const qint64 pixels = imageByImage ? facts.imagePixels : diff.imagePixels;
    QString text = trText("%1 of %2 pixels differ (%3%), tolerance %4")
                       .arg(QLocale().toString(differing), QLocale().toString(pixels), shareText(differing, pixels))
                       .arg(tolerance);
    if (leftSize != rightSize) {
        // The text so far goes in as the last argument, so no later arg() can replace anything
        // inside it.
        text = trText("Different sizes: %1x%2 vs %3x%4; %5")
                   .arg(leftSize.width())
                   .arg(leftSize.height())
                   .arg(rightSize.width())
                   .arg(rightSize.height())
                   .arg(text);
    }
    // The tolerance is printed unscaled: 2 stays 2 here, though at 16 bits the compare allows 2 *
    // 257 = 514.
    if (diff.bitsPerChannel > 8)
        text += trText(", compared at %1 bits a channel (the tolerance in 8-bit steps)").arg(diff.bitsPerChannel);
    if (!diff.changedArea.isNull()) {
        const QRect& area = diff.changedArea;
        text += trText("; changes within %1x%2 at %3,%4")
                    .arg(area.width())
                    .arg(area.height())
                    .arg(area.left())
                    .arg(area.top());
    }
    if (imageByImage) {
        // A pair of mixed series is worded as frames.
        const bool pages =
            facts.series[Side::Left] == ImageSeries::Pages && facts.series[Side::Right] == ImageSeries::Pages;
        const int all = facts.images[Side::Left];
        if (facts.unreadImages.isEmpty()) {
            text += (pages ? trText("; compared page by page: %1 of %2 pages differ, page %3 shown")
                           : trText("; compared frame by frame: %1 of %2 frames differ, frame %3 shown"))
                        .arg(facts.differingImages)
                        .arg(all)
                        .arg(facts.shownImage + 1);
        } else {
            QStringList unread;
            for (const int index : facts.unreadImages)
                unread << QLocale().toString(index + 1);
            // With 5 pages and indexes 1 and 3 unread, this gives 3 compared, and the list reads
            // "2, 4" because pages are shown counted from 1.
            const qsizetype compared = all - facts.unreadImages.size();
            text += (pages ? trText("; compared page by page: %1 of %2 pages compared, %3 of them differ, page %4 "
                                    "shown; pages that cannot be read: %5")
                           : trText("; compared frame by frame: %1 of %2 frames compared, %3 of them differ, frame %4 "
                                    "shown; frames that cannot be read: %5"))
                        .arg(compared)
                        .arg(all)
                        .arg(facts.differingImages)
                        .arg(facts.shownImage + 1)
                        .arg(unread.join(QStringLiteral(", ")));
        }
    } else if (facts.images[Side::Left] > 1 || facts.images[Side::Right] > 1) {
        QStringList sides;
        // Cleared by a side with several images that are not plain frames. A side with a single
        // image is skipped first, so its series has no say in the wording.
        bool framesOnly = true;
        for (const Side side : kBothSides) {
            if (facts.images[side] < 2)
                continue;
            framesOnly = framesOnly && facts.series[side] == ImageSeries::Frames;
            sides << firstOfText(side, facts.series[side], facts.images[side]);
        }
        text += (framesOnly ? trText("; only the first frames compared (%1)")
                            : trText("; only the first images compared (%1)"))
                    .arg(sides.join(QStringLiteral(", ")));
    }
    if (facts.turned[Side::Left])
        text += trText("; the left picture is turned as its orientation tag says");
    if (facts.turned[Side::Right])
        text += trText("; the right picture is turned as its orientation tag says");
    // Tested apart from the right side, so damage on both sides gives two clauses.
    if (!facts.damage[Side::Left].isEmpty())
        text += trText("; the left file may be damaged: %1").arg(facts.damage[Side::Left]);
    if (!facts.damage[Side::Right].isEmpty())
        text += trText("; the right file may be damaged: %1").arg(facts.damage[Side::Right]);
    return text;
}

// The index counts from 0 and is shown from 1. The reason is filled in last, so a percent sign in
// it is not taken for a place marker.
QString unreadImageText(ImageSeries series, int index, const QString& reason)
{
    return (series == ImageSeries::Pages ? trText("page %1 cannot be read (%2)")
                                         : trText("frame %1 cannot be read (%2)"))
        .arg(index + 1)
        .arg(reason);
}

// Names each side that has a failure text, left first; with none on either side the plain sentence
// is returned, without a colon and an empty list.
QString unreadableSummary(const ImagePairFacts& facts)
{
    QStringList sides;
    if (!facts.failure[Side::Left].isEmpty())
        sides << trText("left: %1").arg(facts.failure[Side::Left]);
    if (!facts.failure[Side::Right].isEmpty())
        sides << trText("right: %1").arg(facts.failure[Side::Right]);
    if (sides.isEmpty())
        return trText("Cannot load image");
    return trText("Cannot load image: %1").arg(sides.join(QStringLiteral("; ")));
}
