#include "imagediff/ImageFileCompare.h"

#include "core/RunProgress.h"
#include "core/Translate.h"
#include "imagediff/ImagePairLoad.h"

#include <utility>

ImageFileComparison compareImageFiles(const QString& leftPath, const QString& rightPath, int tolerance,
                                      const CancelFlag* cancel, RunProgress* progress)
{
    ImageFileComparison comparison;
    comparison.tolerance = tolerance;
    ImagePairFacts& facts = comparison.facts;
    RunProgress loading = progressStretch(progress, 0, kLoadingPercent);
    ImagePairReader reader(leftPath, rightPath, cancel, &loading);
    for (const Side side : kBothSides) {
        facts.images[side] = reader.imageCount(side);
        facts.series[side] = reader.series(side);
    }
    const int count = facts.imageByImage() ? facts.images[Side::Left] : 1;
    // The map of a frame not shown lends its memory to the next one.
    QImage spare;
    bool compared = false;
    for (int index = 0; index < count && !isCancelled(cancel); ++index) {
        PerSide<LoadedImage> loaded = reader.next();
        if (isCancelled(cancel))
            break;
        bool missing = false;
        for (const Side side : kBothSides) {
            facts.turned[side] = facts.turned[side] || loaded[side].turned;
            if (facts.damage[side].isEmpty())
                facts.damage[side] = loaded[side].damage;
            if (index == 0)
                facts.failure[side] = loaded[side].failure;
            if (loaded[side].image.isNull() && count > 1 && facts.damage[side].isEmpty())
                facts.damage[side] = unreadImageText(facts.series[side], index, loaded[side].failure);
            missing = missing || loaded[side].image.isNull();
        }
        if (index == 0)
            comparison.images = {{loaded[Side::Left].image, loaded[Side::Right].image}};
        // An image that cannot be read is left out of the figures, and the compare goes on to the
        // images after it.
        if (missing) {
            facts.unreadImages << index;
            continue;
        }
        RunProgress mapping = progressStretch(count == 1 ? progress : nullptr, kLoadingPercent, 100);
        ImageDiff diff = computeImageDiff(loaded[Side::Left].image, loaded[Side::Right].image, tolerance,
                                          std::move(spare), cancel, &mapping);
        facts.differingPixels += diff.differingPixels;
        facts.imagePixels += diff.imagePixels;
        if (diff.differingPixels > 0)
            ++facts.differingImages;
        if (!compared || (comparison.diff.differingPixels == 0 && diff.differingPixels > 0)) {
            comparison.images = {{std::move(loaded[Side::Left].image), std::move(loaded[Side::Right].image)}};
            spare = std::move(comparison.diff.map);
            comparison.diff = std::move(diff);
            facts.shownImage = index;
        } else {
            spare = std::move(diff.map);
        }
        compared = true;
    }
    // A side one of whose images was compared could be read, whatever became of its first.
    if (compared)
        facts.failure = {};
    // A file cut short that its decoder read without a word is told of by its structure.
    for (const Side side : kBothSides) {
        if (facts.damage[side].isEmpty() && facts.failure[side].isEmpty())
            facts.damage[side] = reader.cutShort(side);
    }
    if (isCancelled(cancel)) {
        comparison = ImageFileComparison();
        comparison.cancelled = true;
    }
    return comparison;
}
