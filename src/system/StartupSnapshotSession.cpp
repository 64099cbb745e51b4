// The startup-items compare as a tab of the main window; its session is the snapshot frame's.

#include "system/StartupSnapshotWidget.h"

#include "core/Translate.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString StartupSnapshotWidget::toolKind() const
{
    return QLatin1String(SessionType::Startup);
}

void StartupSnapshotWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &SnapshotCompareFrame::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(trText("Startup items compare"), left, right));
            });
}
