// The single-file editor as a tab of the main window. Its session is the file it shows; a new
// document that was never saved has none, and its tab is known by what it was tagged with.

#include "text/TextEditWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "kit/SessionCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"
#include "text/engine/TextEditController.h"

QString TextEditWidget::toolKind() const
{
    return QLatin1String(SessionType::TextEdit);
}

bool TextEditWidget::captureSession(SessionCapture* capture) const
{
    *capture = {{{controller->filePath(), QString()}, QString()}, {}};
    return !controller->filePath().isEmpty();
}

void TextEditWidget::startWithPaths(const ComparePaths& paths)
{
    loadFile(paths.path[Side::Left]);
}

void TextEditWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

// A saved file is the editor's finished run.
void TextEditWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &TextEditWidget::fileSaved, context,
            [record](const QString& path) { record(pathsEntry(fileNameOf(path), path)); });
}
