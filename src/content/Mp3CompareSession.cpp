// The MP3 compare as a tab of the main window: its session is its two files.

#include "content/Mp3CompareWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString Mp3CompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Mp3);
}

// The captured paths come from the frame, not from the last finished compare, and the result is
// true even when the fields are empty.
bool Mp3CompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

void Mp3CompareWidget::startWithPaths(const ComparePaths& paths)
{
    // The fields are filled first because tryCompare reads the paths back from them. If the two
    // are not a pair of existing files, they just stay in the fields.
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    tryCompare();
}

void Mp3CompareWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void Mp3CompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    // With `context` as the receiver, the recording ends when that object is destroyed. The
    // recorder is captured by copy, so it outlives this call.
    connect(this, &Mp3CompareWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}
