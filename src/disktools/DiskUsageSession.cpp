// The disk usage as a tab of the main window: its session is the folder measured, as the left
// path.

#include "disktools/DiskUsageWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString DiskUsageWidget::toolKind() const
{
    return QLatin1String(SessionType::DiskUsage);
}

bool DiskUsageWidget::captureSession(SessionCapture* capture) const
{
    *capture = {{{fieldText(folderEdit), QString()}, QString()}, {}};
    return true;
}

void DiskUsageWidget::startWithPaths(const ComparePaths& paths)
{
    setPath(paths.path[Side::Left]);
}

void DiskUsageWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void DiskUsageWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &DiskUsageWidget::analysisFinished, context, [record](const QString& folder) {
        record(pathsEntry(trText("Disk usage: %1").arg(folderNameOf(folder)), folder));
    });
}
