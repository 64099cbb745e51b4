#include "core/FileStamp.h"

#include "core/FileSystemName.h"

#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

FileStamp FileStamp::of(const QString& path)
{
#if defined(Q_OS_UNIX)
    // Through the name's bytes, which QFileInfo cannot reach when they are not UTF-8.
    struct stat info;
    if (path.isEmpty() || statFileSystemPath(path, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const qint64 ms = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return {QDateTime::fromMSecsSinceEpoch(ms), qint64(info.st_size)};
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.lastModified(), info.size()};
#endif
}
