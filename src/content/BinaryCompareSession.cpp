// The hex compare as a tab of the main window: its session is its two files.

#include "content/BinaryCompareWidget.h"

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

void BinaryCompareWidget::restoreSession(const SessionTabEntry& record)
{
    frame.setPaths(record.leftPath, record.rightPath);
    onCompare();
}

void BinaryCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &BinaryCompareWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}
