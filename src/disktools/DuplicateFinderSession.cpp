// The duplicate finder as a tab of the main window: its session is the folder searched, as the
// left path.

#include "disktools/DuplicateFinderWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString DuplicateFinderWidget::toolKind() const
{
    return QLatin1String(SessionType::Duplicate);
}

bool DuplicateFinderWidget::captureSession(SessionCapture* capture) const
{
    *capture = {{{fieldText(folderEdit), QString()}, QString()}, {}};
    return true;
}

// Setting the text hands the folder to the finder through the textChanged connection, and onScan
// passes no path of its own. The text must therefore be set first.
void DuplicateFinderWidget::startWithPaths(const ComparePaths& paths)
{
    folderEdit->setText(paths.path[Side::Left]);
    onScan();
}

void DuplicateFinderWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

void DuplicateFinderWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    // The recorder is captured by value because the connection outlives this call; it ends with
    // context or this widget. The signal's second argument is ignored.
    connect(this, &DuplicateFinderWidget::comparisonFinished, context, [record](const QString& folder, const QString&) {
        record(pathsEntry(trText("Duplicates: %1").arg(folderNameOf(folder)), folder));
    });
}
