/*
 * Makes folders and files through POSIX calls on absolute paths in bytes. New items get an
 * owner-only mode, while existing files go through narrow. That works on an open descriptor, so
 * the file it checks is the file it changes even if the name is replaced meanwhile.
 */
#include "core/PrivateFiles.h"

#include "core/FileSystemName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// Narrows a file of this account that others may read or write.
void narrow(int handle)
{
    struct stat info;
    // The mask 07777 drops the file type bits; 0644 becomes 0600. A failed fchmod is not reported.
    if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & kOthersBits) != 0)
        ::fchmod(handle, info.st_mode & ~kOthersBits & 07777);
}

} // namespace

bool makePrivateFolder(const QString& folder)
{
    const QByteArray path = fileSystemBytes(absoluteFileSystemPath(folder));
    struct stat info;
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // The recursion stops at the first ancestor that exists; a slash at 0 means the parent is the
    // root.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !makePrivateFolder(fileSystemString(path.left(slash))))
        return false;
    if (::mkdir(path.constData(), kOwnerOnlyFolder) != 0)
        return errno == EEXIST;
    // The umask only takes rights away; a folder made now is owner-only whatever it is.
    ::chmod(path.constData(), kOwnerOnlyFolder);
    return true;
}

void keepFilePrivate(const QString& path)
{
    const QByteArray bytes = fileSystemBytes(absoluteFileSystemPath(path));
    // O_EXCL fails on any existing name, even a dangling link, so only a file made here gets past.
    int handle = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile);
    if (handle >= 0) {
        ::fchmod(handle, kOwnerOnlyFile);
        ::close(handle);
        return;
    }
    // Opened without reading or writing: a named pipe's open would block.
    handle = ::open(bytes.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return;
    narrow(handle);
    ::close(handle);
}

int openPrivateForAppend(const QString& path)
{
    // With O_NONBLOCK a named pipe without a reader fails to open instead of blocking.
    const int handle = ::open(fileSystemBytes(absoluteFileSystemPath(path)).constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, kOwnerOnlyFile);
    if (handle < 0)
        return -1;
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    narrow(handle);
    return handle;
}
