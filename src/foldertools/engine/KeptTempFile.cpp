/*
 * Makes temporary files that outlive the code creating them, and copies a file there when its name
 * does not survive as UTF-8. openableFile gets its target from reserveKeptTempFile and then fills
 * it piece by piece; a failure after that removes the reserved file and returns an empty string,
 * so no half-written copy is handed out.
 */
#include "foldertools/engine/KeptTempFile.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

QString reserveKeptTempFile(const QString& namePrefix, const QString& sourceName)
{
    QString pattern = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                          .filePath(namePrefix + QStringLiteral("-XXXXXX"));
    const QString suffix = QFileInfo(sourceName).suffix();
    if (!suffix.isEmpty())
        pattern += QLatin1Char('.') + suffix;
    QTemporaryFile file(pattern);
    // Otherwise the destructor would delete the file on return and the name would no longer be
    // reserved.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return QFileInfo(file.fileName()).absoluteFilePath();
}

QString openableFile(const QString& path, const QString& namePrefix)
{
    const QByteArray bytes = fileSystemBytes(path);
    if (bytes == path.toUtf8())
        return path;
    QFile source;
#ifdef Q_OS_UNIX
    // Opened by its raw bytes, since a QString name would be encoded anew and could miss the file.
    const int handle = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0 || !source.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QString();
#else
    source.setFileName(path);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
#endif
    const QString copy = reserveKeptTempFile(namePrefix, readableFileSystemName(path));
    if (copy.isEmpty())
        return QString();
    SafeFileWriter writer(copy);
    writer.skipDiskSync();
    if (!writer.open()) {
        QFile::remove(copy);
        return QString();
    }
    constexpr qint64 kPiece = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kPiece);
        // An empty piece before the end means a read error.
        if (piece.isEmpty() || !writer.write(piece)) {
            QFile::remove(copy);
            return QString();
        }
    }
    if (!writer.commit()) {
        QFile::remove(copy);
        return QString();
    }
    return copy;
}
