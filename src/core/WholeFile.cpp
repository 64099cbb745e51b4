/*
 * Decides whether a file may be read whole, reads it within a byte limit, and words the reason
 * when it may not. The same type and size test runs twice, first on the path and then on the open
 * handle, so the verdict that counts concerns the very file being read. Failures travel as
 * FileRefusal values.
 */
#include "core/WholeFile.h"

#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/SystemError.h"
#include "core/Translate.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileRefusal refusalOf(const struct stat& info, qint64 limit)
{
    FileRefusal refusal;
    // Size is judged last, since st_size is a content length only for a regular file; a file of
    // exactly limit bytes passes.
    if (S_ISDIR(info.st_mode))
        refusal.kind = FileRefusal::Kind::Folder;
    else if (!S_ISREG(info.st_mode))
        refusal.kind = FileRefusal::Kind::NotRegular;
    else if (qint64(info.st_size) > limit)
        refusal = {FileRefusal::Kind::TooLarge, qint64(info.st_size), limit, 0};
    return refusal;
}

FileRefusal systemRefusal(int error)
{
    FileRefusal refusal;
    // ENOTDIR counts as missing too: when a is a plain file, a/b cannot exist.
    refusal.kind = error == ENOENT || error == ENOTDIR ? FileRefusal::Kind::Missing : FileRefusal::Kind::Unreadable;
    refusal.error = error;
    return refusal;
}

} // namespace

FileRefusal wholeFileRefusal(const QString& path, qint64 limit)
{
    struct stat info;
    if (statFileSystemPath(path, &info) != 0)
        return systemRefusal(errno);
    FileRefusal refusal = refusalOf(info, limit);
    if (refusal.kind == FileRefusal::Kind::None
        && ::access(fileSystemBytes(absoluteFileSystemPath(path)).constData(), R_OK) != 0)
        refusal = systemRefusal(errno);
    return refusal;
}

FileRefusal readWholeFile(const QString& path, qint64 limit, QByteArray* bytes)
{
    // Cleared first, so a refused read leaves no old content behind.
    bytes->clear();
    FileRefusal refusal = wholeFileRefusal(path, limit);
    if (refusal.kind != FileRefusal::Kind::None)
        return refusal;
    const int handle = openFileSystemPath(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return systemRefusal(errno);
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        // Kept before close(), which may overwrite errno.
        const int error = errno;
        ::close(handle);
        return systemRefusal(error);
    }
    refusal = refusalOf(info, limit);
    QByteArray read;
    if (refusal.kind == FileRefusal::Kind::None) {
        // One byte past the limit tells a file that grew since it was looked at.
        read.resize(qsizetype(info.st_size) + 1);
        qsizetype done = 0;
        // A 100-byte file gets a 101-byte buffer: typically one read takes 100 and the next
        // returns 0, ending the loop. If the file grows, the buffer doubles plus one, capped at
        // limit + 1, so done passes the limit by one byte at most.
        for (;;) {
            if (done == read.size()) {
                if (done > limit)
                    break;
                read.resize(qMin(qint64(done) * 2 + 1, limit + 1));
            }
            const ssize_t got = ::read(handle, read.data() + done, size_t(read.size() - done));
            // A signal interrupted the read before any byte came, so it is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                refusal = systemRefusal(errno);
                break;
            }
            if (got == 0)
                break;
            done += got;
        }
        if (done > limit)
            refusal = {FileRefusal::Kind::TooLarge, qint64(done), limit, 0};
        read.truncate(done);
    }
    ::close(handle);
    // A read that failed part-way hands out nothing of what it had.
    if (refusal.kind == FileRefusal::Kind::None)
        *bytes = read;
    return refusal;
}

QString fileRefusalText(const FileRefusal& refusal)
{
    // No default label, so a compiler can warn about a new kind without text.
    switch (refusal.kind) {
    case FileRefusal::Kind::None:
        return QString();
    case FileRefusal::Kind::Missing:
        return trText("it does not exist");
    case FileRefusal::Kind::Folder:
        return trText("it is a folder");
    case FileRefusal::Kind::NotRegular:
        return trText("it is not a regular file but a device, a named pipe or a socket");
    case FileRefusal::Kind::TooLarge:
        return trText("it is %1, more than such a file ever holds (%2)")
            .arg(formatByteSize(refusal.size, ByteSizeForm::TwoDecimals),
                 formatByteSize(refusal.limit, ByteSizeForm::TwoDecimals));
    case FileRefusal::Kind::Unreadable:
        return trText("it cannot be read: %1").arg(systemErrorText(refusal.error));
    case FileRefusal::Kind::OtherOwner:
        return trText("it is a file of another account");
    case FileRefusal::Kind::DanglingLink:
        return trText("it is a link to a file that does not exist");
    }
    return QString();
}
