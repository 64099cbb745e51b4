// The archive browser as a tab of the main window: its session is the archive, as the left path.

#include "archive/ArchiveBrowseWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

#include <QLabel>

QString ArchiveBrowseWidget::toolKind() const
{
    return QLatin1String(SessionType::ArchiveBrowse);
}

bool ArchiveBrowseWidget::captureSession(SessionCapture* capture) const
{
    *capture = {{{fieldText(archivePathEdit), QString()}, QString()}, {}};
    return true;
}

void ArchiveBrowseWidget::startWithPaths(const ComparePaths& paths)
{
    setArchive(paths.path[Side::Left]);
}

void ArchiveBrowseWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

// Running an archive program on a file's say-so is left to the user.
bool ArchiveBrowseWidget::fillWithoutStarting(const SessionTabEntry& record)
{
    archivePathEdit->setText(record.paths.path[Side::Left]);
    return true;
}

const char* ArchiveBrowseWidget::startButtonText() const
{
    return QT_TRANSLATE_NOOP("Ombrelayne", "Refresh list");
}

void ArchiveBrowseWidget::showStatus(const QString& text)
{
    statusLabel->setText(text);
}

void ArchiveBrowseWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &ArchiveBrowseWidget::comparisonFinished, context, [record](const QString& archive, const QString&) {
        record(pathsEntry(trText("Browse: %1").arg(fileNameOf(archive)), archive));
    });
}
