#include "core/RegularFile.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <QFileInfo>
#endif

QString nonRegularFileRefusal(const QString& path)
{
    if (path.isEmpty())
        return QString();
#ifdef Q_OS_UNIX
    // A name that is not UTF-8 has no QFileInfo form: asked so, a pipe would seem missing.
    struct stat info;
    if (statFileSystemPath(path, &info) != 0 || S_ISREG(info.st_mode))
        return QString();
    const bool isFolder = S_ISDIR(info.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    const bool isFolder = info.isDir();
#endif
    if (isFolder)
        return trText("Not a file but a folder: %1").arg(path);
    return trText("Not a regular file (a device, pipe or socket), so it is not opened: %1").arg(path);
}

QString firstNonRegularFileRefusal(const QStringList& paths)
{
    for (const QString& path : paths) {
        QString refusal = nonRegularFileRefusal(path);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

#ifdef Q_OS_UNIX
int openRegularFile(const QString& path, int flags, struct stat* info)
{
    const int openFlags = O_RDONLY | O_CLOEXEC | flags;
    const int handle = openFileSystemPath(path, openFlags | O_NONBLOCK);
    if (handle < 0)
        return -1;
    struct stat own;
    struct stat* opened = info ? info : &own;
    int reason = 0;
    if (::fstat(handle, opened) != 0)
        reason = errno;
    else if (S_ISDIR(opened->st_mode))
        reason = EISDIR;
    else if (!S_ISREG(opened->st_mode))
        reason = EINVAL;
    // The status flags are the ones just opened with, so they are set without asking for them:
    // a tree of small files is opened hundreds of thousands of times.
    else if ((flags & O_NONBLOCK) == 0 && ::fcntl(handle, F_SETFL, openFlags) != 0)
        reason = errno;
    if (reason != 0) {
        ::close(handle);
        errno = reason;
        return -1;
    }
    return handle;
}
#endif
