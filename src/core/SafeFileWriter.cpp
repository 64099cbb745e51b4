#include "core/SafeFileWriter.h"

#include "core/FileSystemName.h"
#include "core/SystemError.h"
#include "core/Translate.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#endif

namespace {

// A link that points to itself, or a longer circle, must not hold the writer up.
constexpr int kMaxLinkHops = 40;
// Temporary names are random; a few tries are plenty to find one that is free.
constexpr int kTempNameTries = 16;
// The longest name one folder entry may have (NAME_MAX on the file systems in use), in bytes.
constexpr int kMaxNameBytes = 255;
// The random part of a temporary name: a 64-bit number in base 36 has at most 13 digits.
constexpr int kRandomDigits = 13;

// The file a path finally stands for: the path itself, or what its chain of links points to
// (which need not exist yet). Empty when the chain does not end.
QString resolvedTarget(const QString& path)
{
#ifdef Q_OS_WIN
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return QString();
#else
    // Through the bytes of each name: QFileInfo cannot reach a name that is not UTF-8.
    QString current = absoluteFileSystemPath(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QByteArray bytes = fileSystemBytes(current);
        struct stat info;
        if (::lstat(bytes.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        QByteArray pointsTo(int(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(bytes.constData(), pointsTo.data(), size_t(pointsTo.size()));
        if (length < 0 || length >= pointsTo.size())
            return QString();
        pointsTo.truncate(int(length));
        const QString next = fileSystemString(pointsTo);
        current = QDir::cleanPath(next.startsWith(QLatin1Char('/'))
                                      ? next
                                      : current.left(current.lastIndexOf(QLatin1Char('/')) + 1) + next);
    }
    return QString();
#endif
}

#ifndef Q_OS_WIN
// The folder a new file is made in is held only to name entries in it: where the system can, it is
// held without reading it, so a folder that may be written but not listed still takes the file.
#ifdef O_PATH
constexpr int kFolderHandleFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderHandleFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Makes the folder's entries (a rename into it) reach the disk.
void syncFolder(const QString& folder)
{
    const int handle = ::open(fileSystemBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}

QString folderOf(const QString& path)
{
    return path.left(qMax(1, int(path.lastIndexOf(QLatin1Char('/')))));
}
#endif

} // namespace

QString temporaryPathBeside(const QString& target)
{
    const int slash = int(target.lastIndexOf(QLatin1Char('/')));
    // Always of the same length, so that a file left by a killed run is known by its name.
    const QByteArray random =
        QByteArray::number(QRandomGenerator::global()->generate64(), 36).rightJustified(kRandomDigits, '0');
    QByteArray name = fileSystemBytes(target.mid(slash + 1));
    // "." + name + "." + random + ".tmp"
    int room = kMaxNameBytes - int(random.size()) - 6;
    if (name.size() > room) {
        // Never half a character: back to the start of the one the cut falls in.
        while (room > 0 && (uchar(name.at(room)) & 0xC0) == 0x80)
            --room;
        name.truncate(room);
    }
    return target.left(slash + 1) + fileSystemString(QByteArray('.' + name + '.' + random + ".tmp"));
}

#ifndef Q_OS_WIN
namespace {

// A live writer keeps its new file busy (written, or held open until its batch commits) far
// shorter than this; an older one nobody holds open was left by a run that was killed.
constexpr qint64 kStaleTemporarySeconds = 10 * 60;

bool hasTemporaryNameForm(const char* name)
{
    const size_t length = std::strlen(name);
    constexpr size_t kSuffix = 4; // ".tmp"
    if (length < 1 + 1 + 1 + 1 + kSuffix || name[0] != '.' || std::strcmp(name + length - kSuffix, ".tmp") != 0)
        return false;
    size_t dot = length - kSuffix;
    int digits = 0;
    while (dot > 1 && name[dot - 1] != '.') {
        const char c = name[dot - 1];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
        ++digits;
        --dot;
    }
    // "." + at least one byte of the target's name + "." + digits
    return digits == kRandomDigits && dot > 2;
}

} // namespace
#endif

int removeStaleTemporaries(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return 0;
#else
    const int folderHandle = ::open(fileSystemBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle < 0)
        return 0;
    DIR* entries = ::fdopendir(folderHandle);
    if (!entries) {
        ::close(folderHandle);
        return 0;
    }
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const struct dirent* item = ::readdir(entries)) {
        if (!hasTemporaryNameForm(item->d_name))
            continue;
        struct stat info;
        if (::fstatat(folderHandle, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || now - info.st_mtim.tv_sec < kStaleTemporarySeconds)
            continue;
        const int handle = ::openat(folderHandle, item->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0)
            continue;
        // A write lease is granted only while no other descriptor is open on the file, anywhere:
        // a file some process still writes or holds is left alone. Where the file system grants
        // no leases, nothing is removed.
        struct stat opened;
        if (::fstat(handle, &opened) == 0 && opened.st_ino == info.st_ino && opened.st_dev == info.st_dev
            && ::fcntl(handle, F_SETLEASE, F_WRLCK) == 0) {
            if (::unlinkat(folderHandle, item->d_name, 0) == 0)
                ++removed;
            ::fcntl(handle, F_SETLEASE, F_UNLCK);
        }
        ::close(handle);
    }
    ::closedir(entries);
    return removed;
#endif
}

bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error)
{
    SafeFileWriter writer(path);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && error)
        *error = writer.errorString();
    return written;
}

SafeFileWriter::SafeFileWriter(const QString& path) : m_path(path) { }

SafeFileWriter::~SafeFileWriter()
{
    discard();
}

bool SafeFileWriter::fail(const QString& reason)
{
    if (!m_failed) {
        m_failed = true;
        m_error = reason;
    }
    discard();
    return false;
}

int SafeFileWriter::handle() const
{
#ifdef Q_OS_WIN
    return m_temp.isOpen() ? m_temp.handle() : -1;
#else
    return m_tempHandle;
#endif
}

void SafeFileWriter::discard()
{
    if (!m_tempPath.isEmpty()) {
#ifdef Q_OS_WIN
        m_temp.close();
        QFile::remove(m_tempPath);
#else
        if (m_tempHandle >= 0)
            ::close(m_tempHandle);
        m_tempHandle = -1;
        ::unlinkat(m_folderHandle, m_tempName.constData(), 0);
#endif
        m_tempPath.clear();
    }
#ifndef Q_OS_WIN
    if (m_folderHandle >= 0)
        ::close(m_folderHandle);
    m_folderHandle = -1;
#endif
}

bool SafeFileWriter::open()
{
    if (m_failed)
        return false;
    if (m_path.isEmpty())
        return fail(trText("No file name given"));
    m_target = m_replaceLink ? absoluteFileSystemPath(m_path) : resolvedTarget(m_path);
    if (m_target.isEmpty())
        return fail(trText("Too many levels of symbolic links"));
#ifdef Q_OS_WIN
    const QFileInfo target(m_target);
    if (target.exists() && !target.isFile())
        return fail(trText("Not a regular file"));
    if (target.exists() && !m_replaceUnwritable && !target.isWritable())
        return fail(trText("Permission denied"));

    // A new name, created only if it is free, so nothing else's file is ever touched.
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        m_temp.setFileName(temporaryPathBeside(m_target));
        if (m_temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const bool nameTaken = QFileInfo::exists(m_temp.fileName());
        const QString reason = m_temp.errorString();
        m_temp.setFileName(QString());
        if (!nameTaken)
            return fail(reason);
    }
    if (!m_temp.isOpen())
        return fail(trText("No free temporary file name beside the file"));
    m_tempPath = m_temp.fileName();
    if (target.exists() && !m_temp.setPermissions(QFile::permissions(m_target)))
        return fail(m_temp.errorString());
#else
    struct stat old;
    const QByteArray targetBytes = fileSystemBytes(m_target);
    const bool exists = (m_replaceLink ? ::lstat(targetBytes.constData(), &old)
                                       : ::stat(targetBytes.constData(), &old))
                        == 0;
    if (exists && !S_ISREG(old.st_mode) && !(m_replaceLink && S_ISLNK(old.st_mode)))
        return fail(trText("Not a regular file"));
    // The rename would replace a file the user may not write (made read-only, or on a read-only
    // file system): a save refuses, as an editor does, instead of going round the protection.
    if (exists && !m_replaceUnwritable && ::access(targetBytes.constData(), W_OK) != 0)
        return fail(systemErrorText(errno));

    m_folderHandle = ::open(fileSystemBytes(folderOf(m_target)).constData(), kFolderHandleFlags);
    struct stat folder;
    if (m_folderHandle < 0 || ::fstat(m_folderHandle, &folder) != 0)
        return fail(systemErrorText(errno));
    m_folderDevice = quint64(folder.st_dev);
    m_folderInode = quint64(folder.st_ino);
    // A new name, created only if it is free, so nothing else's file is ever touched.
    for (int attempt = 0; attempt < kTempNameTries && m_tempHandle < 0; ++attempt) {
        const QString name = temporaryPathBeside(m_target);
        const QByteArray bytes = fileSystemBytes(name);
        const QByteArray own = bytes.mid(bytes.lastIndexOf('/') + 1);
        m_tempHandle = ::openat(m_folderHandle, own.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_tempHandle >= 0) {
            m_tempPath = name;
            m_tempName = own;
        } else if (errno != EEXIST) {
            return fail(systemErrorText(errno));
        }
    }
    if (m_tempHandle < 0)
        return fail(trText("No free temporary file name beside the file"));
    if (exists && S_ISREG(old.st_mode)) {
        if (::fchmod(m_tempHandle, old.st_mode & 07777) != 0)
            return fail(systemErrorText(errno));
        // Only a privileged writer can give the file back to its owner; anyone else writes their
        // own files, whose owner stays the same anyway.
        [[maybe_unused]] const int owned = ::fchown(m_tempHandle, old.st_uid, old.st_gid);
    }
    if (m_ownerOnly && ::fchmod(m_tempHandle, S_IRUSR | S_IWUSR) != 0)
        return fail(systemErrorText(errno));
#endif
#ifdef Q_OS_WIN
    if (m_ownerOnly && !m_temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(m_temp.errorString());
#endif
    return true;
}

bool SafeFileWriter::write(QByteArrayView bytes)
{
    if (m_failed || handle() < 0)
        return fail(trText("The file is not open for writing"));
#ifdef Q_OS_WIN
    if (m_temp.write(bytes.data(), bytes.size()) != bytes.size())
        return fail(m_temp.errorString());
#else
    // Straight to the descriptor: a short write leaves QFile's reason at "Unknown error", while
    // writing the rest gets the system's own (a full disk, a file-size limit).
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_tempHandle, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(systemErrorText(errno));
        if (written == 0)
            return fail(systemErrorText(ENOSPC));
        data += written;
        left -= written;
    }
#endif
    return true;
}

bool SafeFileWriter::commit()
{
    if (!finishWriting())
        return false;
    if (m_skipDiskSync)
        return replaceTarget();
#ifdef Q_OS_WIN
    if (::_commit(m_temp.handle()) != 0)
        return fail(trText("Cannot write the file to disk"));
#else
    if (::fsync(m_tempHandle) != 0)
        return fail(systemErrorText(errno));
#endif
    if (!replaceTarget())
        return false;
#ifndef Q_OS_WIN
    // The rename itself reaches the disk with the folder; a failure here loses nothing that is
    // not already in place.
    syncFolder(folderOf(m_target));
#endif
    return true;
}

bool SafeFileWriter::finishWriting()
{
    if (m_failed || handle() < 0)
        return fail(trText("The file is not open for writing"));
#ifdef Q_OS_WIN
    // A buffered file can take all bytes and fail only when they are flushed; nothing takes the
    // target's place before the flush and the sync have succeeded.
    if (!m_temp.flush())
        return fail(m_temp.errorString());
#endif
    return true;
}

bool SafeFileWriter::replaceTarget()
{
#ifdef Q_OS_WIN
    m_temp.close();
    if (m_temp.error() != QFileDevice::NoError)
        return fail(m_temp.errorString());
#else
    const int closed = ::close(m_tempHandle);
    m_tempHandle = -1;
    if (closed != 0 && errno != EINTR)
        return fail(systemErrorText(errno));
#endif
    if (m_check) {
        const QString why = m_check();
        if (!why.isEmpty())
            return fail(why);
    }
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(m_tempPath).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(m_target).toStdWString();
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(trText("Cannot replace the file"));
#else
    // The folder still standing at the target's path must be the one the new file is in: one that
    // was moved away takes nothing more, and one put in its place gets nothing it did not hold.
    struct stat folder;
    if (::stat(fileSystemBytes(folderOf(m_target)).constData(), &folder) != 0
        || quint64(folder.st_dev) != m_folderDevice || quint64(folder.st_ino) != m_folderInode)
        return fail(trText("The folder was moved or replaced while the file was written."));
    const QByteArray targetBytes = fileSystemBytes(m_target);
    if (::renameat(m_folderHandle, m_tempName.constData(), m_folderHandle,
                   targetBytes.mid(targetBytes.lastIndexOf('/') + 1).constData())
        != 0)
        return fail(systemErrorText(errno));
    ::close(m_folderHandle);
    m_folderHandle = -1;
#endif
    m_tempPath.clear();
    return true;
}

bool SafeFileBatch::add(std::unique_ptr<SafeFileWriter> writer, QString* error)
{
    if (!writer->finishWriting()) {
        if (error)
            *error = writer->errorString();
        return false;
    }
    m_pending.push_back(std::move(writer));
    return true;
}

SafeFileBatch::~SafeFileBatch()
{
    handedOverReasons();
}

QStringList SafeFileBatch::handedOverReasons()
{
    return m_handedOver.valid() ? m_handedOver.get() : QStringList();
}

QStringList SafeFileBatch::discard(const QString& reason)
{
    QStringList reasons = handedOverReasons();
    reasons << QStringList(qsizetype(m_pending.size()), reason);
    m_pending.clear(); // each writer removes its new file
    return reasons;
}

QStringList SafeFileBatch::putInPlace(const Writers& files)
{
#ifdef Q_OS_LINUX
    // One flush of each file system the batch writes to, as "sync" does, instead of one per file:
    // a journal commit per file costs far more than the copying. Where a flush reports a failure,
    // each file of that file system is synced alone, so the one that failed is known.
    QHash<quint64, bool> flushed; // by device: a new file lies on its folder's
    for (const auto& writer : files) {
        const quint64 device = writer->m_folderDevice;
        if (!flushed.contains(device))
            flushed.insert(device, ::syncfs(writer->handle()) == 0);
        writer->m_flushed = flushed.value(device);
    }
#endif
    QStringList reasons;
    reasons.reserve(qsizetype(files.size()));
    for (const auto& writer : files) {
#ifdef Q_OS_WIN
        const bool synced = ::_commit(writer->handle()) == 0;
        if (!synced)
            writer->fail(trText("Cannot write the file to disk"));
#else
        const bool synced = writer->m_flushed || ::fdatasync(writer->handle()) == 0;
        if (!synced)
            writer->fail(systemErrorText(errno));
#endif
        reasons << (synced && writer->replaceTarget() ? QString() : writer->errorString());
    }
    return reasons;
}

QStringList SafeFileBatch::handOver()
{
    QStringList reasons = handedOverReasons();
    if (!m_pending.empty()) {
        // A thread that cannot be started leaves the work to the wait for it. The files go with
        // the work and are gone with it: a new file that did not take its place is removed there.
        m_handedOver = std::async(std::launch::async | std::launch::deferred,
                                  [files = std::move(m_pending)] { return putInPlace(files); });
        m_pending.clear();
    }
    return reasons;
}

QStringList SafeFileBatch::commit()
{
    QStringList reasons = handedOverReasons();
    reasons << putInPlace(m_pending);
    m_pending.clear();
    return reasons;
}
