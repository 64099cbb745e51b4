/*
 * Creates the file on disk at once, so its unique name is already taken when the caller gets it.
 */
#include "foldertools/KeptTempFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

QString reserveKeptTempFile(const QString& purpose, const QString& suffix)
{
    QString pattern = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                          .filePath(QStringLiteral("ombrelayne-%1-XXXXXX").arg(purpose));
    if (!suffix.isEmpty())
        pattern += QLatin1Char('.') + suffix;
    QTemporaryFile file(pattern);
    // Otherwise the destructor would delete the file on return.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}
