// The SFTP compare as a tab of the main window: its session is the local folder as the left path
// and "user@host:folder" as the right path; the port is not kept.

#include "sources/SftpCompareWidget.h"

#include "core/ComparePaths.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

#include <QLineEdit>

QString SftpCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Sftp);
}

bool SftpCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = {{{fieldText(localDirEdit), QString()}, QString()}, {}};
    if (hostEdit && userEdit && remoteDirEdit)
        capture->paths.path[Side::Right] = QStringLiteral("%1@%2:%3")
                                 .arg(fieldText(userEdit), fieldText(hostEdit), fieldText(remoteDirEdit));
    return true;
}

// Connecting is left to the user, whoever asks: it may ask for a password. The right side is
// "user@host:folder".
void SftpCompareWidget::startWithPaths(const ComparePaths& paths)
{
    setPaths(paths.path[Side::Left], paths.path[Side::Right]);
}

void SftpCompareWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

bool SftpCompareWidget::fillWithoutStarting(const SessionTabEntry& record)
{
    restoreSession(record);
    return true;
}

const char* SftpCompareWidget::startButtonText() const
{
    return QT_TRANSLATE_NOOP("Ombrelayne", "Compare");
}

void SftpCompareWidget::showStatus(const QString& text)
{
    sftp.showStatus(text);
}

// The name shows the remote side as it is given, "user@host:folder".
void SftpCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &SftpCompareWidget::comparisonFinished, context,
            [record](const QString& local, const QString& remote) {
                record(pathsEntry(QStringLiteral("SFTP: %1").arg(remote), local, remote));
            });
}
