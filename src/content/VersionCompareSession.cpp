// The version compare as a tab of the main window: its session is its two files. It records
// no finished run.

#include "content/VersionCompareWidget.h"

#include "core/ComparePaths.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString VersionCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Version);
}

bool VersionCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

void VersionCompareWidget::startWithPaths(const ComparePaths& paths)
{
    setPathsAndCompare(paths.path[Side::Left], paths.path[Side::Right]);
}

void VersionCompareWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}
