// The image compare as a tab of the main window: its session is its two files.

#include "content/ImageCompareWidget.h"

#include "core/PathNames.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString ImageCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Image);
}

bool ImageCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

void ImageCompareWidget::restoreSession(const SessionTabEntry& record)
{
    frame.pathEdit(Side::Left)->setText(record.leftPath);
    frame.pathEdit(Side::Right)->setText(record.rightPath);
    onCompare();
}

void ImageCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &ImageCompareWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}
