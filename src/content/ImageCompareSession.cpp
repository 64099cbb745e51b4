// The image compare as a tab of the main window: its session is its two files.

#include "content/ImageCompareWidget.h"

#include "core/ComparePaths.h"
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

void ImageCompareWidget::startWithPaths(const ComparePaths& paths)
{
    // The fields are filled first because onCompare takes its paths from them, not from an
    // argument.
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompare();
}

void ImageCompareWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void ImageCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    // The connection ends when context is destroyed, so record is not called after that. It is
    // captured by value, since the signal can come long after the caller's reference has gone.
    connect(this, &ImageCompareWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}
