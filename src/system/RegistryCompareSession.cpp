// The registry compare as a tab of the main window: its session is its two sides, registry paths
// or snapshot files. It records no finished run.

#include "system/RegistryCompareWidget.h"

#include "core/ComparePaths.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString RegistryCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Registry);
}

bool RegistryCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

void RegistryCompareWidget::startWithPaths(const ComparePaths& paths)
{
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompare();
}

void RegistryCompareWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}
