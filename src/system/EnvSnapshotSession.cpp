// The environment compare as a tab of the main window; its session is the snapshot frame's.

#include "system/EnvSnapshotWidget.h"

#include "core/Translate.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString EnvSnapshotWidget::toolKind() const
{
    return QLatin1String(SessionType::Env);
}

void EnvSnapshotWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &SnapshotCompareFrame::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(trText("Environment compare"), left, right));
            });
}
