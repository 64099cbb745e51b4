#pragma once

#include <QByteArray>
#include <QDir>
#include <QMetaType>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// Small fixtures for tests that work on files.

// Writes the whole content to the path; false when that could not be done.
inline bool writeFileContent(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The following return the new file's path, or an empty path when it could not be made.

inline QString writeTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    return writeFileContent(path, bytes) ? path : QString();
}

// A file of `size` zero bytes that takes no disk space (where the file system allows holes), for
// tests of size limits and far offsets.
inline QString sparseTestFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

// The whole content of a file; empty when it cannot be read.
inline QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file named by its bytes, which need not be UTF-8 (a QString path reaches the system as
// UTF-8), with its folders; with `link`, a symbolic link whose target text is `content` instead.
inline bool writeByteNamedFile(const QByteArray& path, const QByteArray& content, bool link = false)
{
    if (!QDir().mkpath(QFile::decodeName(path.left(path.lastIndexOf('/')))))
        return false;
    if (link)
        return ::symlink(content.constData(), path.constData()) == 0;
    const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (handle < 0)
        return false;
    const bool written = ::write(handle, content.constData(), content.size()) == content.size();
    return ::close(handle) == 0 && written;
}

// Removes everything below `folder` by the bytes of each name: a QTemporaryDir reaches its entries
// through UTF-8 and leaves those named otherwise behind.
inline void emptyByteNamedFolder(const QByteArray& folder)
{
    ::nftw(
        folder.constData(),
        [](const char* path, const struct stat*, int, struct FTW* at) {
            if (at->level > 0)
                ::remove(path);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

// Gives the entry at `path` (a link itself, not what it points to) the modification time
// `seconds` after the epoch, so that two sides written moments apart carry one time.
inline bool setModifiedSeconds(const QByteArray& path, qint64 seconds)
{
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// How another program changes a file behind a tool's back: not at all; writing a text of its own
// in place; appending a line; writing other bytes of the same length in place ("x" for each
// character but line breaks, "y" for an "x") and putting its old times back (as cp -p, rsync -t and
// tar do); or putting another file of such bytes and the old times in its place.
enum class DiskChange { None, Rewrite, Append, SameSizeOldTimes, Replaced };
Q_DECLARE_METATYPE(DiskChange)

// The bytes the file holds after `change`, or empty when it could not be made.
inline QByteArray changeBehind(const QString& path, DiskChange change)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    if (::stat(name.constData(), &before) != 0)
        return QByteArray();
    QByteArray bytes = readTestFile(path);
    if (change == DiskChange::None)
        return bytes;
    if (change == DiskChange::Rewrite || change == DiskChange::Append) {
        bytes = change == DiskChange::Rewrite ? QByteArray("changed by another program\n") : bytes + "appended\n";
        return writeFileContent(path, bytes) ? bytes : QByteArray();
    }
    for (char& c : bytes) {
        if (c != '\n' && c != '\r')
            c = c == 'x' ? 'y' : 'x';
    }
    const QByteArray written = change == DiskChange::Replaced ? name + ".new" : name;
    if (!writeFileContent(QFile::decodeName(written), bytes))
        return QByteArray();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    if (::utimensat(AT_FDCWD, written.constData(), times, 0) != 0)
        return QByteArray();
    if (change == DiskChange::Replaced && ::rename(written.constData(), name.constData()) != 0)
        return QByteArray();
    return bytes;
}
