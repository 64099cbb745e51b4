// The checksum tool as a tab of the main window: its session is its two files (the second may
// be empty).

#include "disktools/ChecksumWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "kit/DropLineEdit.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString ChecksumWidget::toolKind() const
{
    return QLatin1String(SessionType::Checksum);
}

bool ChecksumWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

void ChecksumWidget::startWithPaths(const ComparePaths& paths)
{
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompute();
}

void ChecksumWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void ChecksumWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &ChecksumWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}
