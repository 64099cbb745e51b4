#include "foldertools/KeptTempFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString reserveKeptTempFile(const QString& namePrefix, const QString& sourceName)
{
    QString pattern = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                          .filePath(namePrefix + QStringLiteral("-XXXXXX"));
    const QString suffix = QFileInfo(sourceName).suffix();
    if (!suffix.isEmpty())
        pattern += QLatin1Char('.') + suffix;
    QTemporaryFile file(pattern);
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return QFileInfo(file.fileName()).absoluteFilePath();
}
