#include "core/DiagnosticLog.h"

#include "core/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextStream>

#include <unistd.h>

namespace {

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

// Without a local data location we fall back to a folder of our own. A fixed name in the shared
// temporary folder could be planted beforehand by another user (as a link, say), so the fallback
// lives below the user's private runtime or cache folder.
QString fallbackBaseDir()
{
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation,
                                QStandardPaths::GenericCacheLocation}) {
        const QString dir = QStandardPaths::writableLocation(location);
        if (!dir.isEmpty())
            return dir;
    }
    return QDir::homePath() + QStringLiteral("/.cache");
}

} // namespace

QString diagnosticLogDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = fallbackBaseDir() + QStringLiteral("/Ombrelayne");
    const QString dir = base + QStringLiteral("/Ombrelayne");
    // The log names the files the user dropped: its folders are owner-only when made here.
    makePrivateFolder(dir);
    return dir;
}

QString diagnosticLogFilePath()
{
    return diagnosticLogDir() + QStringLiteral("/folder-drop.log");
}

void appendDiagnosticLog(const QString& category, const QString& message)
{
    // The time stamp is taken before the lock: two nearly simultaneous lines may land out of
    // time order, but a slow disk never skews the recorded time.
    const QString line = QStringLiteral("%1 | [%2] %3")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                                  category, message);
    QMutexLocker locker(&logMutex());
    const int handle = openPrivateForAppend(diagnosticLogFilePath());
    QFile file;
    if (handle < 0)
        return;
    if (!file.open(handle, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return;
    }
    QTextStream out(&file);
    out << line << '\n';
    out.flush();
}

void logDiagnosticSessionStart(const QString& extra)
{
    const QString session = QStringLiteral("Session");
    appendDiagnosticLog(session, QStringLiteral("===== Ombrelayne 启动 %1 =====")
                                     .arg(QDateTime::currentDateTime().toString(Qt::ISODate)));
    appendDiagnosticLog(session, QStringLiteral("日志路径: %1").arg(diagnosticLogFilePath()));
    if (!extra.isEmpty())
        appendDiagnosticLog(session, extra);
}
