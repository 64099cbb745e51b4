// The folder sync as a tab of the main window: its session is its two folders.

#include "foldersync/FolderSyncWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

#include <QLineEdit>

QString FolderSyncWidget::toolKind() const
{
    return QLatin1String(SessionType::Sync);
}

bool FolderSyncWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    // The answer is true whatever the fields hold; `capture` is written without a check, so it
    // must not be null.
    return true;
}

void FolderSyncWidget::startWithPaths(const ComparePaths& paths)
{
    // The fields are set first, because onAnalyze reads the paths back from them.
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onAnalyze();
}

void FolderSyncWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void FolderSyncWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    // `record` is copied into the lambda, as the reference ends with this call. The connection
    // ends when `context` is destroyed.
    connect(this, &FolderSyncWidget::comparisonFinished, context, [record](const QString& left, const QString& right) {
        record(pathsEntry(trText("Sync %1 <-> %2").arg(folderNameOf(left), folderNameOf(right)), left, right));
    });
}
