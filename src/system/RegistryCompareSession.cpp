// The registry compare as a tab of the main window: its session is its two sides, registry paths
// or snapshot files. It records no finished run.

#include "system/RegistryCompareWidget.h"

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

void RegistryCompareWidget::restoreSession(const SessionTabEntry& record)
{
    frame.pathEdit(Side::Left)->setText(record.leftPath);
    frame.pathEdit(Side::Right)->setText(record.rightPath);
    onCompare();
}
