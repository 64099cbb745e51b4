#include "imagediff/ImageCompareController.h"

#include "core/PathNames.h"
#include "core/Translate.h"
#include "imagediff/ImageDiffSummary.h"
#include "imagediff/ImageFileCompare.h"
#include "imagediff/ImagePairLoad.h"


#include <memory>
#include <utility>

ImageCompareController::ImageCompareController(QObject* parent) : QObject(parent) { }

ImageCompareController::~ImageCompareController() = default;

void ImageCompareController::run(const PerSide<QString>& paths)
{
    if (paths[Side::Left].isEmpty() || paths[Side::Right].isEmpty())
        return;
    m_mapRun.cancel();
    // The views and the map let go of the earlier pictures first, so that a large pair is never
    // held twice while the next one decodes.
    m_images = {};
    m_diffImage = QImage();
    m_shownDiff = ImageDiff();
    emit picturesChanged();
    emit runStarted();
    emit statusChanged(trText("Comparing images..."));
    m_compareRun.startWithProgress(
        this,
        [paths, tolerance = m_tolerance](const CancelFlag& cancel, RunProgress& progress) {
            return compareImageFiles(paths[Side::Left], paths[Side::Right], tolerance, &cancel, &progress);
        },
        [this, paths](ImageFileComparison comparison) { finish(paths, std::move(comparison)); },
        [this](int percent) {
            if (!m_compareRun.cancelRequested())
                emit statusChanged(trText("Comparing images... %1%").arg(percent));
        });
}

void ImageCompareController::requestCancel()
{
    m_compareRun.requestCancel();
    emit statusChanged(trText("Cancelling..."));
}

void ImageCompareController::finish(const PerSide<QString>& paths, ImageFileComparison comparison)
{
    emit runEnded();
    if (comparison.cancelled) {
        emit picturesKept();
        emit statusChanged(trText("Compare cancelled"));
        return;
    }
    m_images = comparison.images;
    emit picturesChanged();
    for (const Side side : kBothSides) {
        if (m_images[side].isNull()) {
            emit statusChanged(imageLoadFailure(side, paths[side]));
            return;
        }
    }
    emit pairLoaded();
    // The slider may have moved while the pair loaded.
    if (comparison.tolerance == m_tolerance) {
        showDiff(std::move(comparison.diff));
    } else {
        // The run's map is of no use but its memory is: the map for the slider's value goes there.
        m_diffImage = std::move(comparison.diff.map);
        remap();
    }
    emit titleChanged(filePairName(paths[Side::Left], paths[Side::Right]));
    emit comparisonFinished(paths[Side::Left], paths[Side::Right]);
}

void ImageCompareController::remap()
{
    if (m_images[Side::Left].isNull() || m_images[Side::Right].isNull())
        return;
    // The new map is written over the memory of the one shown, which the view lets go of while it
    // keeps painting what it showed: two maps of a large pair at once would pass twice what the
    // pictures hold. The holder lets the run hand that memory on without another reference to it.
    emit diffReleasing();
    auto reuse = std::make_shared<QImage>(std::move(m_diffImage));
    m_mapRun.start(
        this,
        [left = m_images[Side::Left], right = m_images[Side::Right], tolerance = m_tolerance,
         reuse](const CancelFlag& cancel) {
            return computeImageDiff(left, right, tolerance, std::move(*reuse), &cancel);
        },
        [this](const ImageDiff& diff) {
            showDiff(diff);
            emit remapped();
        });
}

void ImageCompareController::showDiff(ImageDiff diff)
{
    m_diffImage = std::move(diff.map);
    m_shownDiff = std::move(diff);
    emit diffChanged();
    emit statusChanged(imageDiffSummary(m_shownDiff, m_images[Side::Left].size(), m_images[Side::Right].size(),
                                        m_tolerance));
}

void ImageCompareController::swapSides(const PerSide<QString>& swappedPaths)
{
    if (m_compareRun.isRunning()) {
        // The run loads the paths as they were; it starts over with them swapped.
        run(swappedPaths);
        return;
    }
    std::swap(m_images[Side::Left], m_images[Side::Right]);
    emit picturesChanged();
    remap();
}

void ImageCompareController::setTolerance(int tolerance)
{
    m_tolerance = tolerance;
    if (!m_compareRun.isRunning())
        remap();
}
