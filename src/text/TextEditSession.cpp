// The single-file editor as a tab of the main window. Its tab is known by the session it was
// tagged with alone: the file it shows may be another than the one its session names.

#include "text/TextEditWidget.h"

#include "core/PathNames.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString TextEditWidget::toolKind() const
{
    return QLatin1String(SessionType::TextEdit);
}

bool TextEditWidget::captureSession(SessionCapture*) const
{
    return false;
}

void TextEditWidget::restoreSession(const SessionTabEntry& record)
{
    loadFile(record.leftPath);
}

// A saved file is the editor's finished run.
void TextEditWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &TextEditWidget::fileSaved, context,
            [record](const QString& path) { record(pathsEntry(fileNameOf(path), path)); });
}
