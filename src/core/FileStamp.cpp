#include "core/FileStamp.h"

#include "core/FileSystemName.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace {

constexpr qint64 kNsPerSecond = 1000000000;

// The bytes of the file now, hashed as they are read; empty when it cannot be read.
QByteArray digestOfFile(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QByteArray();
    return hash.result();
}

bool somethingAt(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat info;
    return !path.isEmpty() && statFileSystemPath(path, &info) == 0;
#else
    return QFileInfo::exists(path);
#endif
}

} // namespace

FileStamp FileStamp::of(const QString& path)
{
    FileStamp stamp;
#if defined(Q_OS_UNIX)
    // Through the name's bytes, which QFileInfo cannot reach when they are not UTF-8.
    struct stat info;
    if (path.isEmpty() || statFileSystemPath(path, &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * kNsPerSecond + info.st_ctim.tv_nsec;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

FileStamp FileStamp::ofRead(const QString& path)
{
    FileStamp stamp = of(path);
    if (stamp.exists())
        stamp.digest = digestOfFile(path);
    return stamp;
}

FileStamp FileStamp::withDigestOf(const QByteArray& bytes) const
{
    FileStamp stamp = *this;
    stamp.digest = digestOf(bytes);
    return stamp;
}

QByteArray FileStamp::digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool FileStamp::changedOnDisk(const QString& path) const
{
    if (of(path) != *this)
        return true;
    // With no file read, whatever is there now (a folder, a pipe) is a change.
    if (!exists())
        return somethingAt(path);
    return !digest.isEmpty() && digestOfFile(path) != digest;
}
