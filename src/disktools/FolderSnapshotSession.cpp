// The folder snapshot as a tab of the main window: its session is its two sides.

#include "disktools/FolderSnapshotWidget.h"

#include "core/ComparePaths.h"
#include "core/Translate.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString FolderSnapshotWidget::toolKind() const
{
    return QLatin1String(SessionType::Snapshot);
}

bool FolderSnapshotWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

void FolderSnapshotWidget::startWithPaths(const ComparePaths& paths)
{
    // The fields are filled first because onCompare() reads both paths back from them; if either
    // is empty, it ends with a prompt instead of a run.
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompare();
}

void FolderSnapshotWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void FolderSnapshotWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    // The connection ends with `context` or this widget, whichever goes first, and the lambda
    // keeps its own copy of `record`. A compare that ends in an error does not send the signal, so
    // it leaves no entry.
    connect(this, &FolderSnapshotWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(trText("Snapshot"), left, right));
            });
}
