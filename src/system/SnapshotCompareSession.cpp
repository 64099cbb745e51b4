// The snapshot compares as tabs of the main window: their session is their two sides, where an
// empty side stands for the live system.

#include "system/SnapshotCompareFrame.h"

#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"

#include <QLineEdit>

bool SnapshotCompareFrame::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

// A record that names neither side opens the tool empty.
void SnapshotCompareFrame::restoreSession(const SessionTabEntry& record)
{
    if (!record.leftPath.isEmpty() || !record.rightPath.isEmpty())
        setPathsAndCompare(record.leftPath, record.rightPath);
}

// Reading the live system on a file's say-so is left to the user.
bool SnapshotCompareFrame::fillWithoutStarting(const SessionTabEntry& record)
{
    frame.setPaths(record.leftPath, record.rightPath);
    return true;
}
