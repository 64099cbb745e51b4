// The folder merge as a tab of the main window: its session is the base and the two sides.

#include "foldertools/FolderMergeWidget.h"

#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString FolderMergeWidget::toolKind() const
{
    return QLatin1String(SessionType::FolderMerge);
}

bool FolderMergeWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame, fieldText(baseField));
    return true;
}

// A record that names neither the base nor the left side opens the tool empty.
void FolderMergeWidget::restoreSession(const SessionTabEntry& record)
{
    if (record.basePath.isEmpty() && record.leftPath.isEmpty())
        return;
    baseField->setText(record.basePath);
    frame.setPaths(record.leftPath, record.rightPath);
    onCompare();
}

// Named after the base, which the run signals first.
void FolderMergeWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &FolderMergeWidget::comparisonFinished, context,
            [record](const QString& base, const QString& left, const QString& right) {
                record(pathsEntry(trText("Folder merge: %1").arg(folderNameOf(base)), left, right, base));
            });
}
