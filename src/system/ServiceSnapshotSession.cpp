// The services compare as a tab of the main window; its session is the snapshot frame's.

#include "system/ServiceSnapshotWidget.h"

#include "core/Translate.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString ServiceSnapshotWidget::toolKind() const
{
    return QLatin1String(SessionType::Service);
}

void ServiceSnapshotWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &SnapshotCompareFrame::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(trText("Services"), left, right));
            });
}
