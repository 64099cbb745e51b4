// The hex compare as a tab of the main window: its session is its two files.

#include "content/BinaryCompareWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString BinaryCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Binary);
}

bool BinaryCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

// The paths go into the frame first because onCompare reads them from there. The tool should be
// idle, since onCompare cancels a running compare instead of starting one.
void BinaryCompareWidget::startWithPaths(const ComparePaths& paths)
{
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompare();
}

void BinaryCompareWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void BinaryCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    // The connection ends with either this widget or context. The lambda holds its own copy of
    // record, and a second call adds a second connection.
    connect(this, &BinaryCompareWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}
