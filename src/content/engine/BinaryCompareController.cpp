/*
 * Takes a compare of two files from the request to the shown result. A request that run does not
 * refuse goes to binaryCompareWorker on m_compareRun, and its outcome returns through deliver,
 * which reports a failure or passes the result to finish. finish replaces the files, paths, stamps
 * and differing rows together; stepping through differences and the check for changed files work
 * on that state. A refused, failed or cancelled compare leaves the earlier result in place.
 */
#include "content/engine/BinaryCompareController.h"

#include "core/DifferenceSteps.h"
#include "core/PathNames.h"
#include "core/RegularFile.h"
#include "core/Translate.h"

#include <QFileInfo>

namespace {

// The largest file the tool compares; anything bigger belongs to the folder compare or the
// checksum tool.
constexpr qint64 kMaxFileSize = 128LL * 1024 * 1024 * 1024;

// The result is shared, so its sources are released here instead of when its last owner lets go.
void closeSources(const BinaryCompareResultPtr& result)
{
    for (const Side side : kBothSides)
        result->sources[side].reset();
}

} // namespace

BinaryCompareController::BinaryCompareController(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &BinaryCompareController::checkComparedFiles);
}

BinaryCompareController::~BinaryCompareController() = default;

void BinaryCompareController::run(const PerSide<QString>& paths)
{
    const QString& left = paths[Side::Left];
    const QString& right = paths[Side::Right];
    if (left.isEmpty() || right.isEmpty()) {
        emit statusChanged(trText("Select two files to compare"));
        return;
    }
    const QString refusal = firstNonRegularFileRefusal({left, right});
    if (!refusal.isEmpty()) {
        emit statusChanged(refusal);
        return;
    }
    // A missing file counts as empty here; the run then reports that it cannot open it.
    if (QFileInfo(left).size() > kMaxFileSize || QFileInfo(right).size() > kMaxFileSize) {
        // The limit is shown in units of 1024³ bytes, so the constant above reads as 128.
        emit statusChanged(trText("File too large (limit %1 GB). Use folder compare or checksum first")
                               .arg(kMaxFileSize / (1024 * 1024 * 1024)));
        return;
    }
    // Sent after the last refusal, so a refused request produces neither runStarted nor runEnded.
    emit runStarted();
    emit statusChanged(trText("Comparing..."));
    // left and right are references, but the lambda captures copies of the strings, so the worker
    // does not depend on the caller's paths.
    m_compareRun.startWithProgress(
        this,
        [left, right](const CancelFlag& cancel, RunProgress& progress) {
            return binaryCompareWorker(left, right, &cancel, &progress);
        },
        [this](const BinaryCompareOutcome& outcome) { deliver(outcome); },
        [this](int percent) { showProgress(percent); });
}

void BinaryCompareController::showProgress(int percent)
{
    // "Cancelling..." stays until the run ends.
    if (!m_compareRun.cancelRequested())
        emit statusChanged(trText("Comparing... %1%").arg(percent));
}

// The scan sees the flag within a few thousand rows.
void BinaryCompareController::requestCancel()
{
    m_compareRun.requestCancel();
    emit statusChanged(trText("Cancelling..."));
}

void BinaryCompareController::deliver(const BinaryCompareOutcome& outcome)
{
    if (outcome.result) {
        finish(outcome.result);
        return;
    }
    emit runEnded();
    emit statusChanged(outcome.failure);
}

void BinaryCompareController::finish(const BinaryCompareResultPtr& result)
{
    emit runEnded();
    // The worker reports most cancels as a failure; one that lands after its last check arrives
    // here as a complete result with this flag set, and is dropped too.
    if (result->cancelled) {
        closeSources(result);
        emit statusChanged(trText("Compare cancelled"));
        return;
    }
    for (const Side side : kBothSides)
        m_sources[side] = std::move(result->sources[side]);
    m_comparedPaths = result->paths;
    // The files of the previous compare are no longer of interest. The test avoids the warning Qt
    // prints for an empty list.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    for (const Side side : kBothSides) {
        m_comparedStamps[side] = FileStamp::of(m_comparedPaths[side]);
        m_watcher.addPath(m_comparedPaths[side]);
    }
    m_rowCount = result->rowCount;
    m_diffRows = result->diffRows;
    m_currentDiff = -1;
    // Sent once all members describe the new compare, because a slot may read the sources, row
    // count and differing rows straight away.
    emit resultChanged();
    emit statusChanged(result->summary);
    emit comparisonFinished(result->paths[Side::Left], result->paths[Side::Right]);
}

QString BinaryCompareController::title() const
{
    return filePairName(m_comparedPaths[Side::Left], m_comparedPaths[Side::Right]);
}

void BinaryCompareController::nextDiff()
{
    visitDiff(nextDifference(m_currentDiff, int(m_diffRows.size())));
}

void BinaryCompareController::prevDiff()
{
    visitDiff(previousDifference(m_currentDiff, int(m_diffRows.size())));
}

void BinaryCompareController::checkComparedFiles()
{
    QStringList changed;
    for (const Side side : kBothSides) {
        // Both sides are tested against their stamps whichever file the watcher named, so a
        // notification that leaves the stamp equal produces no message.
        if (FileStamp::of(m_comparedPaths[side]) != m_comparedStamps[side])
            changed << QFileInfo(m_comparedPaths[side]).fileName();
    }
    if (!changed.isEmpty())
        emit statusChanged(trText("Changed on disk since the compare: %1. Compare again to see the files as they are.")
                               .arg(changed.join(QStringLiteral(", "))));
}

void BinaryCompareController::visitDiff(std::optional<int> position)
{
    if (!position)
        return;
    // Set before the signal, so a slot that asks currentDiff() gets the new position. The index
    // counts from 0 and the text from 1: index 4 of 12 rows reads "Diff 5/12".
    m_currentDiff = *position;
    emit diffVisited(m_diffRows.at(m_currentDiff));
    emit statusChanged(trText("Diff %1/%2").arg(m_currentDiff + 1).arg(m_diffRows.size()));
}
