// The three-way merge as a tab of the main window: its session is the base and the two sides.

#include "text/ThreeWayMergeWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString ThreeWayMergeWidget::toolKind() const
{
    return QLatin1String(SessionType::Merge);
}

bool ThreeWayMergeWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame, fieldText(basePathEdit));
    return true;
}

void ThreeWayMergeWidget::startWithPaths(const ComparePaths& paths)
{
    basePathEdit->setText(paths.base);
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onMerge();
}

void ThreeWayMergeWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

// Named after the base, which the run signals first.
void ThreeWayMergeWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &ThreeWayMergeWidget::comparisonFinished, context,
            [record](const QString& base, const QString& left, const QString& right) {
                record(pathsEntry(trText("Merge: %1").arg(fileNameOf(base)), left, right, base));
            });
}
