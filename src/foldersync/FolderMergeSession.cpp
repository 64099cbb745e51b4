// The folder merge as a tab of the main window: its session is the base and the two sides.

#include "foldersync/FolderMergeWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString FolderMergeWidget::toolKind() const
{
    return QLatin1String(SessionType::FolderMerge);
}

bool FolderMergeWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame, fieldText(baseField));
    return true;
}

// Paths that name neither the base nor the left side leave the tool empty.
void FolderMergeWidget::startWithPaths(const ComparePaths& paths)
{
    if (paths.base.isEmpty() && paths.path[Side::Left].isEmpty())
        return;
    baseField->setText(paths.base);
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompare();
}

void FolderMergeWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

// Named after the base, which the run signals first.
void FolderMergeWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &FolderMergeWidget::comparisonFinished, context,
            [record](const QString& base, const QString& left, const QString& right) {
                record(pathsEntry(trText("Folder merge: %1").arg(folderNameOf(base)), left, right, base));
            });
}
