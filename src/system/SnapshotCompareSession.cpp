// The snapshot compares as tabs of the main window: their session is their two sides, where an
// empty side stands for the live system.

#include "system/SnapshotCompareFrame.h"

#include "core/ComparePaths.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"

#include <QLineEdit>

bool SnapshotCompareFrame::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

// Paths that name neither side leave the tool empty.
void SnapshotCompareFrame::startWithPaths(const ComparePaths& paths)
{
    if (!paths.path[Side::Left].isEmpty() || !paths.path[Side::Right].isEmpty())
        setPathsAndCompare(paths.path[Side::Left], paths.path[Side::Right]);
}

void SnapshotCompareFrame::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

// Reading the live system on a file's say-so is left to the user.
bool SnapshotCompareFrame::fillWithoutStarting(const SessionTabEntry& record)
{
    frame.setPaths(record.paths.path[Side::Left], record.paths.path[Side::Right]);
    return true;
}
