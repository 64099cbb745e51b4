// The table compare as a tab of the main window: its session is its two files.

#include "content/TableCompareWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString TableCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Table);
}

bool TableCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame);
    return true;
}

void TableCompareWidget::startWithPaths(const ComparePaths& paths)
{
    // Takes the same way as paths set by hand in code: a ".tsv" name selects the tab delimiter and
    // the compare starts at once.
    setPathsAndCompare(paths.path[Side::Left], paths.path[Side::Right]);
}

void TableCompareWidget::restoreSession(const SessionTabEntry& record)
{
    // Only the paths are taken from the record; the result is computed anew.
    startWithPaths(record.paths);
}

void TableCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    // With context as receiver the connection ends when either object dies. The lambda keeps its
    // own copy of record.
    connect(this, &TableCompareWidget::comparisonFinished, context,
            [record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right));
            });
}
