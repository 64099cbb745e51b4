#include "folder/FileOperations.h"

#include "core/FileSystemName.h"
#include "core/RunProgress.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// Big enough that a copy costs few system calls, small enough that a worker holds little.
constexpr qint64 kCopyBlockBytes = 1 << 20;

// Where the file system ignores letter case, "A.txt" and "a.txt" are one entry: a mirror must not
// take the other spelling for an extra entry and remove what it has just copied.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseSensitive;
#endif

bool failWith(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QFileDevice::Permissions permissionsOf(mode_t mode)
{
    static const struct {
        mode_t bit;
        QFileDevice::Permissions permissions;
    } kBits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IXUSR, QFileDevice::ExeOwner | QFileDevice::ExeUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther},
        {S_IXOTH, QFileDevice::ExeOther},
    };
    QFileDevice::Permissions permissions;
    for (const auto& bit : kBits) {
        if (mode & bit.bit)
            permissions |= bit.permissions;
    }
    return permissions;
}

// Removes a folder and everything in it without following a link inside it.
bool removeTree(const QByteArray& path)
{
    DIR* folder = ::opendir(path.constData());
    if (!folder)
        return false;
    bool removed = true;
    while (const struct dirent* item = ::readdir(folder)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        const QByteArray child = path + '/' + item->d_name;
        struct stat info;
        if (::lstat(child.constData(), &info) != 0)
            removed = false;
        else if (S_ISDIR(info.st_mode))
            removed = removeTree(child) && removed;
        else if (::unlink(child.constData()) != 0)
            removed = false;
    }
    ::closedir(folder);
    return ::rmdir(path.constData()) == 0 && removed;
}

// Closes a file descriptor on every way out.
struct OpenFile {
    int handle;
    ~OpenFile()
    {
        if (handle >= 0)
            ::close(handle);
    }
};

// The whole content of the file `source` written beside `target`, with the source's permissions
// and time, ready to take the target's place; null with the reason when that fails.
std::unique_ptr<SafeFileWriter> writeCopy(const QString& source, const OnDisk& from, const QString& target,
                                          QString* reason)
{
    const OpenFile input{::open(fileSystemBytes(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (input.handle < 0) {
        failWith(reason, systemReason(errno));
        return nullptr;
    }
    auto output = std::make_unique<SafeFileWriter>(target);
    output->replaceUnwritableTarget();
    if (!output->open()) {
        failWith(reason, output->errorString());
        return nullptr;
    }
    // Most files are small: a block of their own size, not a megabyte each.
    QByteArray block(int(qBound(qint64(4096), from.size + 1, kCopyBlockBytes)), Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(input.handle, block.data(), size_t(block.size()));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            failWith(reason, systemReason(errno));
            return nullptr;
        }
        if (read == 0)
            break;
        if (!output->write(QByteArrayView(block.constData(), read))) {
            failWith(reason, output->errorString());
            return nullptr;
        }
    }
    output->setCommitAttributes(permissionsOf(from.mode), QDateTime::fromMSecsSinceEpoch(from.modifiedMs, Qt::UTC));
    return output;
}

bool fail(FileOperationRun& run, const QString& text)
{
    if (run.reason.isEmpty())
        run.reason = text;
    return false;
}

bool stopWhenCancelled(FileOperationRun& run)
{
    if (!isCancelled(run.cancel))
        return false;
    run.cancelled = true;
    fail(run, trText("Cancelled"));
    return true;
}

QString nameKey(const QString& name)
{
    return kNameCase == Qt::CaseSensitive ? name : name.toCaseFolded();
}

QFileInfoList entriesOf(const QString& folder, bool withHidden)
{
    QDir::Filters filters = QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot;
    if (withHidden)
        filters |= QDir::Hidden | QDir::System;
    return QDir(folder).entryInfoList(filters, QDir::Name);
}

// The canonical form of a path that may not exist yet: its nearest existing folder resolved, the
// rest appended.
QString plannedCanonicalPath(const QString& path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    while (true) {
        const QString canonical = QFileInfo(current).canonicalFilePath();
        if (!canonical.isEmpty()) {
            rest.prepend(canonical == QLatin1String("/") ? QString() : canonical);
            return rest.join(QLatin1Char('/'));
        }
        const int slash = int(current.lastIndexOf(QLatin1Char('/')));
        if (slash < 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest.prepend(current.mid(slash + 1));
        current = slash == 0 ? QStringLiteral("/") : current.left(slash);
    }
}

bool liesWithin(const QString& inner, const QString& outer)
{
    return inner.compare(outer, kNameCase) == 0
           || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'), kNameCase);
}

bool refuseOverlap(const QString& source, const QString& destination, FileOperationRun& run)
{
    if (source.isEmpty() || destination.isEmpty())
        return !fail(run, trText("No path given."));
    if (!pathsOverlap(source, destination))
        return false;
    return !fail(run, trText("%1 and %2 are the same or one lies inside the other.").arg(source, destination));
}

bool copyOneFile(const QString& source, const QString& destination, FileOperationRun& run)
{
    if (stopWhenCancelled(run))
        return false;
    const QFileInfo to(destination);
    if (to.isDir())
        return fail(run, trText("A folder is in the way of the file: %1").arg(destination));
    if (isReadOnlyFile(to))
        return fail(run, trText("The target file is read-only: %1").arg(destination));
    QDir().mkpath(to.absolutePath());
    QString reason;
    if (!run.copyFile(source, destination, &reason))
        return fail(run, QStringLiteral("%1: %2").arg(destination, reason));
    reportProgress(run.progress, ++run.filesDone, run.filesTotal);
    return true;
}

// Makes sure `destination` is a folder; a file in its way stays and fails the step.
bool ensureFolder(const QString& destination, FileOperationRun& run)
{
    const QFileInfo to(destination);
    if (to.isDir())
        return true;
    if (to.exists() || to.isSymLink())
        return fail(run, trText("A file is in the way of the folder: %1").arg(destination));
    if (!QDir().mkpath(destination))
        return fail(run, trText("The folder cannot be created: %1").arg(destination));
    return true;
}

// Links are followed, so a walk keeps the folders it is inside: a link back up the tree is a
// failure, not a copy without end.
class TreeWalk
{
public:
    TreeWalk(FileOperationRun& run, bool withHidden, bool onlyNewer)
        : m_run(run), m_withHidden(withHidden), m_onlyNewer(onlyNewer)
    {
    }

    // What a move removes once everything has arrived: the files and links copied (a link, never
    // what lies behind it), and the folders walked, parents before their contents.
    QStringList arrived;
    QStringList folders;

    bool copy(const QString& source, const QString& destination)
    {
        const QFileInfo from(source);
        if (!from.exists())
            return fail(m_run, trText("The source no longer exists: %1").arg(source));
        const bool recorded = m_linkDepth == 0;
        if (!from.isDir()) {
            if (m_onlyNewer) {
                const QFileInfo to(destination);
                if (to.exists() && !(from.lastModified() > to.lastModified())) {
                    reportProgress(m_run.progress, ++m_run.filesDone, m_run.filesTotal);
                    return true;
                }
            }
            if (!copyOneFile(source, destination, m_run))
                return false;
            if (recorded)
                arrived << source;
            return true;
        }
        const QString canonical = from.canonicalFilePath();
        if (m_inside.contains(canonical))
            return fail(m_run, trText("A link leads back into a folder being copied: %1").arg(source));
        if (!ensureFolder(destination, m_run))
            return false;
        const bool link = from.isSymLink();
        if (recorded)
            (link ? arrived : folders) << source;
        m_linkDepth += link ? 1 : 0;
        m_inside.insert(canonical);
        const QFileInfoList entries = entriesOf(source, m_withHidden);
        for (const QFileInfo& entry : entries) {
            if (!copy(entry.absoluteFilePath(), destination + QLatin1Char('/') + entry.fileName()))
                return false;
        }
        m_inside.remove(canonical);
        m_linkDepth -= link ? 1 : 0;
        return true;
    }

private:
    FileOperationRun& m_run;
    bool m_withHidden;
    bool m_onlyNewer;
    QSet<QString> m_inside;
    int m_linkDepth = 0; // inside a linked folder nothing is recorded: it is not the source's own
};

// The second half of a move that could not be a rename: every entry has arrived, so the source's
// files go, then its folders, each only when nothing is left in it.
bool removeArrivedSource(const TreeWalk& walk, FileOperationRun& run)
{
    for (const QString& path : walk.arrived) {
        if (!QFile::remove(path))
            return fail(run, trText("Copied, but the source could not be removed: %1").arg(path));
    }
    for (auto folder = walk.folders.crbegin(); folder != walk.folders.crend(); ++folder) {
        if (!QDir().rmdir(*folder))
            return fail(run, trText("Moved, but the folder could not be removed: %1").arg(*folder));
    }
    return true;
}

// Removes the entries of `destination` that `source` lacks, level by level.
bool removeExtras(const QString& source, const QString& destination, FileOperationRun& run)
{
    QSet<QString> names;
    const QFileInfoList sourceEntries = entriesOf(source, false);
    for (const QFileInfo& entry : sourceEntries)
        names.insert(nameKey(entry.fileName()));
    const QFileInfoList destinationEntries = entriesOf(destination, false);
    for (const QFileInfo& entry : destinationEntries) {
        if (stopWhenCancelled(run))
            return false;
        const QString path = entry.absoluteFilePath();
        if (!names.contains(nameKey(entry.fileName()))) {
            QString reason;
            if (!removePath(path, &reason))
                return fail(run, QStringLiteral("%1: %2").arg(path, reason));
            continue;
        }
        const QString sourceChild = source + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && !entry.isSymLink() && QFileInfo(sourceChild).isDir()
            && !removeExtras(sourceChild, path, run))
            return false;
    }
    return true;
}

} // namespace

bool isReadOnlyFile(const QFileInfo& info)
{
    return info.isFile() && !info.isSymLink() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool isReadOnlyFile(const OnDisk& entry)
{
    return entry.isFile && !entry.isLink && !(entry.mode & S_IWUSR);
}

OnDisk onDisk(const QString& path)
{
    OnDisk entry;
    if (path.isEmpty())
        return entry;
    const QByteArray bytes = fileSystemBytes(path);
    struct stat info;
    if (::lstat(bytes.constData(), &info) != 0)
        return entry;
    entry.exists = true;
    entry.isLink = S_ISLNK(info.st_mode);
    if (entry.isLink && ::stat(bytes.constData(), &info) != 0)
        return entry;
    entry.isDir = S_ISDIR(info.st_mode);
    entry.isFile = S_ISREG(info.st_mode);
    entry.size = qint64(info.st_size);
    entry.modifiedMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    entry.mode = info.st_mode;
    return entry;
}

bool makeFolders(const QString& path, QStringList* created)
{
    const OnDisk entry = onDisk(path);
    if (entry.isDir)
        return true;
    if (entry.exists)
        return false;
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash > 0 && !makeFolders(path.left(slash), created))
        return false;
    if (::mkdir(fileSystemBytes(path).constData(), 0777) != 0)
        return errno == EEXIST && onDisk(path).isDir;
    if (created)
        created->append(path);
    return true;
}

bool startPathCopy(const QString& source, const QString& target, const OnDisk& to, QStringList* created,
                   std::unique_ptr<SafeFileWriter>* written, OnDisk* from, QString* reason)
{
    *from = onDisk(source);
    if (!from->isDir && !from->isFile)
        return failWith(reason, trText("The source no longer exists."));
    if (from->isDir) {
        if (to.isDir)
            return true;
        if (to.exists)
            return failWith(reason, trText("A file is in the way of the folder."));
        if (!makeFolders(target, created))
            return failWith(reason, trText("The folder cannot be created."));
        return true;
    }
    if (to.isDir)
        return failWith(reason, trText("A folder is in the way of the file."));
    *written = writeCopy(source, *from, target, reason);
    return *written != nullptr;
}

bool copyPathEntry(const QString& source, const QString& target, QString* reason)
{
    std::unique_ptr<SafeFileWriter> written;
    OnDisk from;
    if (!startPathCopy(source, target, onDisk(target), nullptr, &written, &from, reason))
        return false;
    if (written && !written->commit())
        return failWith(reason, written->errorString());
    return true;
}

bool pathsOverlap(const QString& a, const QString& b)
{
    const QString first = plannedCanonicalPath(a);
    const QString second = plannedCanonicalPath(b);
    return liesWithin(first, second) || liesWithin(second, first);
}

bool pathLiesWithin(const QString& path, const QString& folder)
{
    return !path.isEmpty() && !folder.isEmpty() && liesWithin(plannedCanonicalPath(path), plannedCanonicalPath(folder));
}

bool copyPathRecursive(const QString& source, const QString& destination, FileOperationRun* run)
{
    FileOperationRun local;
    FileOperationRun& state = run ? *run : local;
    if (refuseOverlap(source, destination, state))
        return false;
    return TreeWalk(state, false, false).copy(source, destination);
}

bool movePath(const QString& source, const QString& destination, FileOperationRun* run)
{
    FileOperationRun local;
    FileOperationRun& state = run ? *run : local;
    if (refuseOverlap(source, destination, state))
        return false;
    const QFileInfo from(source);
    if (!from.exists() && !from.isSymLink())
        return fail(state, trText("The source no longer exists: %1").arg(source));
    const QFileInfo to(destination);
    if (!to.exists() && !to.isSymLink()) {
        QDir().mkpath(to.absolutePath());
        // Within one file system the entry just changes its name: nothing is copied.
        if (QDir().rename(source, destination))
            return true;
    }
    // Everything is copied before anything is removed, so a failure leaves the source whole.
    TreeWalk walk(state, true, false);
    return walk.copy(source, destination) && removeArrivedSource(walk, state);
}

bool removePath(const QString& path, QString* reason)
{
    const OnDisk entry = onDisk(path);
    if (!entry.exists)
        return failWith(reason, trText("There is nothing to delete."));
    // A link goes alone: what it points to may lie outside both folders.
    if (entry.isDir && !entry.isLink) {
        if (!removeTree(fileSystemBytes(path)))
            return failWith(reason, trText("Not everything in the folder could be deleted."));
        return true;
    }
    if (::unlink(fileSystemBytes(path).constData()) != 0)
        return failWith(reason, systemReason(errno));
    return true;
}

bool updateCopyNewer(const QString& source, const QString& destination, FileOperationRun* run)
{
    FileOperationRun local;
    FileOperationRun& state = run ? *run : local;
    if (refuseOverlap(source, destination, state))
        return false;
    return TreeWalk(state, false, true).copy(source, destination);
}

bool mirrorCopy(const QString& source, const QString& destination, FileOperationRun* run)
{
    FileOperationRun local;
    FileOperationRun& state = run ? *run : local;
    if (refuseOverlap(source, destination, state))
        return false;
    // Every copy first: a failed one leaves the destination's extra entries where they are.
    if (!TreeWalk(state, false, false).copy(source, destination))
        return false;
    if (!QFileInfo(source).isDir())
        return true;
    return removeExtras(source, destination, state);
}

qint64 countFilesBelow(const QString& path, bool withHidden, const CancelFlag* cancel)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return info.exists() ? 1 : 0;
    QDir::Filters filters = QDir::Files;
    if (withHidden)
        filters |= QDir::Hidden | QDir::System;
    qint64 count = 0;
    QDirIterator it(path, filters, QDirIterator::Subdirectories);
    while (it.hasNext() && !isCancelled(cancel)) {
        it.next();
        ++count;
    }
    return count;
}
