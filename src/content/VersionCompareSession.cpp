// The version compare as a tab of the main window: its session is its two files. It records
// no finished run.

#include "content/VersionCompareWidget.h"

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

void VersionCompareWidget::restoreSession(const SessionTabEntry& record)
{
    setPathsAndCompare(record.leftPath, record.rightPath);
}
