#include "folder/FileOperations.h"

#include "core/FileSystemName.h"
#include "core/RunProgress.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"
#include "core/SystemError.h"
#include "core/Translate.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

// A path as people read it in a reason: bytes that are not UTF-8 shown as "\xHH".
QString shown(const QString& path)
{
    return readableFileSystemName(path);
}

QString parentOf(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Removes a folder and everything in it without following a link inside it. The first failure's
// reason goes to `reason`; the rest is still removed as far as it can be.
bool removeTree(const QByteArray& path, QString* reason)
{
    const auto failed = [&](const QByteArray& where) {
        if (reason->isEmpty())
            *reason = QStringLiteral("%1: %2").arg(shown(fileSystemString(where)), systemErrorText(errno));
        return false;
    };
    DIR* folder = ::opendir(path.constData());
    if (!folder)
        return failed(path);
    bool removed = true;
    while (const struct dirent* item = ::readdir(folder)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        const QByteArray child = path + '/' + item->d_name;
        struct stat info;
        if (::lstat(child.constData(), &info) != 0)
            removed = failed(child);
        else if (S_ISDIR(info.st_mode))
            removed = removeTree(child, reason) && removed;
        else if (::unlink(child.constData()) != 0)
            removed = failed(child);
    }
    ::closedir(folder);
    if (::rmdir(path.constData()) != 0)
        return failed(path);
    return removed;
}

// One entry of a folder as it stands: a link is a link, whatever it points to.
struct OwnEntry {
    QString name;
    bool isDir = false; // a real folder, never a link to one
    bool isLink = false;
    bool isSpecial = false; // a pipe, a socket or a device, which no copy carries
    bool isHidden() const { return name.startsWith(QLatin1Char('.')); }
};

// Every entry in `folder` (hidden ones when `withHidden`), read through the names' own bytes.
// False with the reason when the folder cannot be read.
bool listOwnEntries(const QString& folder, bool withHidden, QList<OwnEntry>* entries, QString* reason)
{
    entries->clear();
    DIR* handle = ::opendir(fileSystemBytes(folder).constData());
    if (!handle)
        return failWith(reason, QStringLiteral("%1: %2").arg(shown(folder), systemErrorText(errno)));
    const int folderFd = ::dirfd(handle);
    while (const struct dirent* item = ::readdir(handle)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        if (!withHidden && item->d_name[0] == '.')
            continue;
        // The kind comes with the name on most file systems: a metadata call per entry would
        // cost a mirror of many small files more than everything else it does there.
        mode_t kind = 0;
#if defined(_DIRENT_HAVE_D_TYPE)
        if (item->d_type != DT_UNKNOWN)
            kind = DTTOIF(item->d_type);
#endif
        if (kind == 0) {
            struct stat info;
            if (::fstatat(folderFd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            kind = info.st_mode & S_IFMT;
        }
        entries->append({fileSystemString(QByteArrayView(item->d_name)), S_ISDIR(kind), S_ISLNK(kind),
                         !S_ISDIR(kind) && !S_ISREG(kind) && !S_ISLNK(kind)});
    }
    ::closedir(handle);
    // In name order, so that a run that stops part way has done the same part every time.
    std::sort(entries->begin(), entries->end(),
              [](const OwnEntry& a, const OwnEntry& b) { return a.name < b.name; });
    return true;
}

// The link's own modification time (not that of what it points to), 0 when there is none.
qint64 ownTimeMs(const QString& path)
{
    struct stat info;
    if (::lstat(fileSystemBytes(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

// The time an update weighs what stands at `path` by: a file's or a folder's as the compare shows
// it (through a link), and for a link the later of that and its own, so that no older entry takes
// the place of a newer link, whatever it leads to; anything else (a pipe) by its own.
qint64 updateTimeMs(const QString& path, const OnDisk& entry)
{
    const bool plain = !entry.isLink && (entry.isFile || entry.isDir);
    const qint64 through = entry.isFile || entry.isDir ? entry.modifiedMs : std::numeric_limits<qint64>::min();
    return plain ? through : std::max(through, ownTimeMs(path));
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

// Copies the bytes of `input` into `output` from the current offsets on. Where the source has
// holes (fewer blocks than its size needs), only its data is read and written and the holes stay
// holes. A cancel stops it within one block. A reason names the path it concerns: `sourcePath` or
// `targetPath`.
bool copyContent(int input, const struct stat& source, SafeFileWriter& output, const CancelFlag* cancel,
                 const QString& sourcePath, const QString& targetPath, QString* reason)
{
    const auto failAt = [reason](const QString& path, const QString& why) {
        return failWith(reason, QStringLiteral("%1: %2").arg(shown(path), why));
    };
    const int handle = output.handle();
    const bool sparse = qint64(source.st_blocks) * 512 < qint64(source.st_size);
    // Most files are small: a block of their own size, not a megabyte each.
    QByteArray block(int(qBound(qint64(4096), qint64(source.st_size) + 1, kCopyBlockBytes)), Qt::Uninitialized);
    off_t position = 0;
    for (;;) {
        off_t extentEnd = std::numeric_limits<off_t>::max();
        if (sparse) {
            const off_t data = ::lseek(input, position, SEEK_DATA);
            if (data < 0 && errno == ENXIO)
                break; // nothing but a hole up to the end
            if (data >= 0) {
                const off_t hole = ::lseek(input, data, SEEK_HOLE);
                extentEnd = hole > data ? hole : extentEnd;
                position = data;
                if (::lseek(input, data, SEEK_SET) < 0 || ::lseek(handle, data, SEEK_SET) < 0)
                    return failAt(targetPath, systemErrorText(errno));
            }
        }
        bool atEnd = false;
        while (position < extentEnd) {
            if (isCancelled(cancel))
                return failAt(targetPath, trText("Cancelled"));
            const size_t want = size_t(qMin(qint64(block.size()), qint64(extentEnd - position)));
            const ssize_t read = ::read(input, block.data(), want);
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0)
                return failAt(sourcePath, systemErrorText(errno));
            if (read == 0) {
                atEnd = true;
                break;
            }
            if (!output.write(QByteArrayView(block.constData(), read)))
                return failAt(targetPath, output.errorString());
            position += read;
            // Fewer bytes than asked for, and all the size the file had: its end, without one
            // more read to be told so.
            if (!sparse && size_t(read) < want && position >= source.st_size) {
                atEnd = true;
                break;
            }
        }
        if (atEnd || !sparse)
            break;
    }
    // A hole at the end has no data to write: the size makes it.
    if (sparse && ::ftruncate(handle, qMax(position, off_t(source.st_size))) != 0)
        return failAt(targetPath, systemErrorText(errno));
    return true;
}

// The user.* extended attributes of `input` given to `output`. Where the target's file system
// holds none, they are left out, or the copy fails when it must keep everything (a move).
bool copyUserAttributes(int input, int output, bool keepAll, QString* reason)
{
    const ssize_t length = ::flistxattr(input, nullptr, 0);
    if (length <= 0)
        return true;
    QByteArray names(int(length), '\0');
    const ssize_t got = ::flistxattr(input, names.data(), size_t(names.size()));
    if (got < 0)
        return true;
    names.truncate(int(got));
    for (const QByteArray& name : names.split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t size = ::fgetxattr(input, name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(int(size), '\0');
        const ssize_t read = ::fgetxattr(input, name.constData(), value.data(), size_t(value.size()));
        if (read < 0)
            continue;
        if (::fsetxattr(output, name.constData(), value.constData(), size_t(read), 0) != 0 && keepAll)
            return failWith(reason, trText("The extended attribute %1 cannot be kept: %2")
                                        .arg(QString::fromUtf8(name), systemErrorText(errno)));
    }
    return true;
}

// The owner and group of `source` given to an entry through `changeOwner` (a chown of its own),
// as rsync -a gives them: root sets both; another account may give its own entries only a group
// it belongs to, and an owner it cannot set is left to it, not a failure, unless the copy must
// keep everything (a move), which then fails with the system's reason. `owned` tells what the
// entry holds now.
bool takeOwner(const std::function<int(uid_t, gid_t)>& changeOwner, const std::function<int(struct stat*)>& owned,
               const struct stat& source, bool keepAll, QString* reason)
{
    struct stat now;
    if (owned(&now) == 0 && now.st_uid == source.st_uid && now.st_gid == source.st_gid)
        return true;
    if (changeOwner(source.st_uid, source.st_gid) == 0)
        return true;
    int error = errno;
    if (error == EPERM && changeOwner(uid_t(-1), source.st_gid) != 0)
        error = errno;
    if (!keepAll || (owned(&now) == 0 && now.st_uid == source.st_uid && now.st_gid == source.st_gid))
        return true;
    return failWith(reason, trText("The owner and group (%1:%2) cannot be kept: %3")
                                .arg(source.st_uid)
                                .arg(source.st_gid)
                                .arg(systemErrorText(error)));
}

// The owner, group, mode (setuid, setgid and sticky bits included) and times of `source` given
// to the open entry `output`, in that order: a change of owner clears the setuid bit, and a write
// after them would clear it too and move the time.
bool takeAttributes(int output, const struct stat& source, bool keepAll, QString* reason)
{
    if (!takeOwner([output](uid_t owner, gid_t group) { return ::fchown(output, owner, group); },
                   [output](struct stat* info) { return ::fstat(output, info); }, source, keepAll, reason))
        return false;
    if (::fchmod(output, source.st_mode & 07777) != 0)
        return failWith(reason, systemErrorText(errno));
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (::futimens(output, times) != 0)
        return failWith(reason, systemErrorText(errno));
    return true;
}

// What `info` tells of an entry's content: its kind, size, times, mode and names.
void takeContentState(const struct stat& info, OnDisk* entry)
{
    entry->isDir = S_ISDIR(info.st_mode);
    entry->isFile = S_ISREG(info.st_mode);
    entry->size = qint64(info.st_size);
    entry->modifiedMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    entry->modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    entry->changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    entry->mode = info.st_mode;
    entry->linkCount = quint64(info.st_nlink);
}

// The state of a file a copy reads, as its descriptor tells it.
OnDisk openedState(const struct stat& info)
{
    OnDisk entry;
    entry.exists = true;
    entry.device = quint64(info.st_dev);
    entry.inode = quint64(info.st_ino);
    takeContentState(info, &entry);
    return entry;
}

// Whether `now` is still the file `copied` was: the same entry, of the same size, with the same
// modification and change times to the nanosecond (a write that puts the old modification time
// back still moves the change time). A link is only ever made anew, never changed in place: its
// own identity is all there is to it, whatever happens to what it points to.
bool unchangedSince(const OnDisk& copied, const OnDisk& now)
{
    if (!now.exists || now.isLink != copied.isLink || now.device != copied.device || now.inode != copied.inode)
        return false;
    return now.isLink
           || (now.size == copied.size && now.modifiedNs == copied.modifiedNs && now.changedNs == copied.changedNs);
}

// A file changed while it is copied is copied once more: a second change in a row is a file still
// being written, which no later attempt would catch at rest either.
constexpr int kCopyAttempts = 2;

// The whole content of the file `source` written beside `target`, with the source's attributes,
// ready to take the target's place; null with the reason, which names the source or the target it
// concerns, when that fails. `keepAll`: what the target cannot hold fails the copy. The source is
// the same file, unchanged, from before its first byte is read until after its last
// (unchangedSince); `copiedAs`, when given, receives the state it was copied in.
std::unique_ptr<SafeFileWriter> writeCopy(const QString& source, const OnDisk& from, const QString& target,
                                          const CancelFlag* cancel, bool keepAll, const AfterContent& afterContent,
                                          QString* reason, OnDisk* copiedAs = nullptr)
{
    const auto failAt = [reason](const QString& path, const QString& why) {
        failWith(reason, QStringLiteral("%1: %2").arg(shown(path), why));
        return nullptr;
    };
    for (int attempt = 1;; ++attempt) {
        // A pipe or a device put in the file's place meanwhile is never waited on nor read.
        struct stat opened;
        const OpenFile input{openRegularFile(source, 0, &opened)};
        if (input.handle < 0 && (errno == EINVAL || errno == EISDIR))
            return failAt(source, trText("The source changed since the analysis."));
        if (input.handle < 0)
            return failAt(source, systemErrorText(errno));
        // What is read must be what was seen: a file put in its place meanwhile is not taken for it.
        if (quint64(opened.st_ino) != from.inode || quint64(opened.st_dev) != from.device)
            return failAt(source, trText("The source changed since the analysis."));
        auto output = std::make_unique<SafeFileWriter>(target);
        output->replaceUnwritableTarget();
        output->replaceLinkItself();
        if (!output->open())
            return failAt(target, output->errorString());
        QString why;
        if (!copyContent(input.handle, opened, *output, cancel, source, target, reason))
            return nullptr;
        if (!copyUserAttributes(input.handle, output->handle(), keepAll, &why))
            return failAt(target, why);
        if (afterContent)
            afterContent(source);
        struct stat copied;
        if (::fstat(input.handle, &copied) != 0)
            return failAt(source, systemErrorText(errno));
        const OnDisk copiedState = openedState(copied);
        if (!unchangedSince(openedState(opened), copiedState)) {
            if (attempt < kCopyAttempts)
                continue;
            failWith(reason, sourceChangedWhileCopied(source));
            return nullptr;
        }
        if (!takeAttributes(output->handle(), copied, keepAll, &why))
            return failAt(target, why);
        if (copiedAs)
            *copiedAs = copiedState;
        return output;
    }
}

// Why nothing is found at `source`: gone, or out of the system's reach ("File name too long",
// "Permission denied" on a folder above it), which is no reason to think it gone.
QString missingSource(const QString& source)
{
    const QString unreachable = pathOutOfReach(source);
    return unreachable.isEmpty() ? trText("The source no longer exists: %1").arg(shown(source))
                                 : QStringLiteral("%1: %2").arg(shown(source), unreachable);
}

bool fail(FileOperationRun& run, const QString& text)
{
    if (run.reason.isEmpty())
        run.reason = text;
    run.failures << text;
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

// The canonical form of a path that may not exist yet: its nearest existing folder resolved, the
// rest appended.
QString plannedCanonicalPath(const QString& path)
{
    QString current = absoluteFileSystemPath(path);
    QStringList rest;
    while (true) {
        if (char* real = ::realpath(fileSystemBytes(current).constData(), nullptr)) {
            const QString canonical = fileSystemString(QByteArrayView(real));
            std::free(real);
            rest.prepend(canonical == QLatin1String("/") ? QString() : canonical);
            return rest.join(QLatin1Char('/'));
        }
        const int slash = int(current.lastIndexOf(QLatin1Char('/')));
        if (slash < 0)
            return absoluteFileSystemPath(path);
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
    return !fail(run, trText("%1 and %2 are the same or one lies inside the other.").arg(shown(source), shown(destination)));
}

void fileDone(FileOperationRun& run)
{
    reportProgress(run.progress, ++run.filesDone, run.filesTotal);
}

// What `path` must still be before anything replaces or removes it: as the run's listing showed
// it, or, where it has no listing or its listing never covered the path (a hidden name, one its
// filters left out, on both sides), as it is now: what stood there then was there all along.
std::optional<ListedState> expectedAt(const QString& path, const OnDisk& now, const FileOperationRun& run)
{
    const auto listed = run.listed ? run.listed->constFind(path) : ListedEntries::const_iterator();
    if (!run.listed || listed == run.listed->cend())
        return listedStateOf(now);
    return *listed;
}

bool asExpected(const OnDisk& now, const std::optional<ListedState>& expected)
{
    return stillAsListed(now, expected ? &*expected : nullptr);
}

// Makes sure `destination` is a folder of its own: a link in its way is replaced (never followed),
// a file in its way stays and fails the step.
bool ensureFolder(const QString& destination, FileOperationRun& run)
{
    const OnDisk to = onDisk(destination);
    if (to.isLink) {
        if (::unlink(fileSystemBytes(destination).constData()) != 0)
            return fail(run, QStringLiteral("%1: %2").arg(shown(destination), systemErrorText(errno)));
    } else if (to.isDir) {
        return true;
    } else if (const QString special = specialInTheWay(to); !special.isEmpty()) {
        return fail(run, QStringLiteral("%1: %2").arg(shown(destination), special));
    } else if (to.exists) {
        return fail(run, trText("A file is in the way of the folder: %1").arg(shown(destination)));
    }
    QString reason;
    if (!makeFolders(destination, nullptr, &reason))
        return fail(run, trText("The folder cannot be created: %1").arg(shown(destination)) + QStringLiteral(" (%1)").arg(reason));
    return true;
}

// How a walk treats what it meets.
enum class WalkKind {
    Copy,   // what a listing shows into folders that were there, everything into folders it makes
    Update, // the same, each file only where the source is newer than the target
    Move,   // everything, with all that a rename keeps; it stops at the first failure
    Mirror, // as a copy, but a link to a folder where the source has a folder is replaced
};

// Copies one entry of a tree and, for a folder, everything below it. Links are copied as links
// and never entered, so a walk cannot leave the tree or go round in circles. Files are written
// beside their targets and put in place in batches (SafeFileBatch).
class TreeWalk
{
public:
    TreeWalk(FileOperationRun& run, WalkKind kind) : m_run(run), m_kind(kind) { }

    // What a move removes once everything has arrived: the files and links copied, each as it
    // was when its copy began, and the folders walked, parents before their contents.
    QList<QPair<QString, OnDisk>> arrived;
    QStringList folders;
    // What the walk made at the destination where nothing stood, parents before their contents:
    // what a failed move takes away again.
    QStringList made;

    // Copies `source` onto `destination`, puts every file still pending in place, then gives the
    // folders it made their sources' modes and times. False when anything failed.
    bool copy(const QString& source, const QString& destination)
    {
        m_named = source;
        const bool move = m_kind == WalkKind::Move;
        const bool copied = copyEntry(source, destination, move);
        const bool committed = commitPending();
        // A move that failed takes its folders away again, which a folder without write access
        // for its owner would refuse; one that cannot keep a folder's attributes fails before its
        // source goes.
        if (move && !(copied && committed && arrivedUnchanged()))
            return false;
        QString reason;
        for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder) {
            if (!takeFolderAttributes(folder->first, folder->second, move, &reason))
                return fail(m_run, reason);
        }
        return copied && committed;
    }

private:
    // A file written to after it was copied is not what arrived: a move then removes nothing, so
    // nothing written meanwhile is lost.
    bool arrivedUnchanged()
    {
        for (const auto& [path, copied] : std::as_const(arrived)) {
            if (!unchangedSince(copied, onDisk(path)))
                return fail(m_run, sourceChangedWhileCopied(path));
        }
        return true;
    }

    struct Pending {
        QString source;
        QString destination;
        OnDisk copied;
        bool isNew = false;
    };

    // `whole`: every entry goes, not only what a listing shows (the folder is new, or a move).
    bool copyEntry(const QString& source, const QString& destination, bool whole)
    {
        const OnDisk from = onDisk(source);
        if (!from.exists)
            return fail(m_run, missingSource(source));
        if (from.isLink)
            return copyLink(source, destination);
        if (from.isFile)
            return copyFile(source, from, destination);
        if (!from.isDir)
            return leaveSpecial(source);
        const OnDisk there = onDisk(destination);
        // What the link leads to may lie anywhere: only a mirror, which makes the destination what
        // the source is, puts a folder in its place; nothing is written through it.
        if (there.isLink && there.isDir && m_kind != WalkKind::Mirror)
            return fail(m_run, trText("%1 is a link to a folder: nothing is written through it, and only a mirror "
                                      "replaces it.")
                                   .arg(shown(destination)));
        if (m_kind == WalkKind::Update && there.isLink && !(from.modifiedMs > updateTimeMs(destination, there)))
            return true;
        // A folder that takes a link's place is as new as one made where nothing stood: it comes
        // whole, dot-named entries included.
        const bool stood = there.isDir && !there.isLink;
        if (!ensureFolder(destination, m_run))
            return false;
        // What a listing showed below the link was what it led to, not what comes in its place.
        if (there.isLink)
            m_replacedLinks << destination + QLatin1Char('/');
        if (!stood) {
            if (!there.exists)
                made << destination;
            m_madeFolders.append({source, destination});
            takeFolderModeWhileWriting(from.mode, destination);
        }
        folders << source;
        QList<OwnEntry> entries;
        QString reason;
        if (!listOwnEntries(source, true, &entries, &reason))
            return fail(m_run, reason);
        bool copied = true;
        for (const OwnEntry& entry : std::as_const(entries)) {
            if (m_run.cancelled || stopWhenCancelled(m_run))
                return false;
            const QString path = source + QLatin1Char('/') + entry.name;
            if (!whole && stood && entry.isHidden()) {
                ++m_run.notes.hiddenLeft[source];
                continue;
            }
            if (entry.isSpecial) {
                copied = leaveSpecial(path) && copied;
            } else if (!copyEntry(path, destination + QLatin1Char('/') + entry.name, whole || !stood)) {
                copied = false;
                if (m_kind == WalkKind::Move)
                    return false;
            }
        }
        return copied;
    }

    // A pipe, a socket or a device: no copy carries one. A move, which would leave it behind in
    // a source it then no longer holds whole, fails before anything is removed.
    bool leaveSpecial(const QString& source)
    {
        if (m_kind == WalkKind::Move)
            return fail(m_run, trText("%1 is a named pipe, a socket or a device, which cannot be copied; nothing was "
                                      "moved.")
                                   .arg(shown(source)));
        m_run.notes.specialLeft[parentOf(source)] << source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
        return true;
    }

    bool copyFile(const QString& source, const OnDisk& from, const QString& destination)
    {
        if (stopWhenCancelled(m_run))
            return false;
        const OnDisk to = onDisk(destination);
        const bool plainTarget = to.isFile && !to.isLink;
        if (m_kind == WalkKind::Update && to.exists && !(to.isDir && !to.isLink)
            && !(from.modifiedMs > updateTimeMs(destination, to))) {
            fileDone(m_run);
            return true;
        }
        // A target of the source's size and time is the same file by the rule of the sync's
        // compare (and rsync's quick check): it is not written again, and its mode still follows
        // the source's. Written all the same: a file the operation was asked for by its own name,
        // one whose pair the compare found different (it read their bytes), and every file of a
        // move, whose source goes afterwards.
        if (m_kind != WalkKind::Move && plainTarget && source != m_named && to.size == from.size
            && to.modifiedNs == from.modifiedNs && !listedAsDiffering(destination)) {
            if ((to.mode ^ from.mode) & 07777)
                ::chmod(fileSystemBytes(destination).constData(), from.mode & 07777);
            fileDone(m_run);
            return true;
        }
        if (to.isDir && !to.isLink)
            return fail(m_run, trText("A folder is in the way of the file: %1").arg(shown(destination)));
        const std::optional<ListedState> expected = expectedHere(destination, to);
        if (!asExpected(to, expected))
            return fail(m_run, QStringLiteral("%1: %2").arg(shown(destination), changedTargetReason(to)));
        if (isReadOnlyFile(to))
            return fail(m_run, trText("The target file is read-only: %1").arg(shown(destination)));
        QString reason;
        const QString folder = parentOf(destination);
        if (!makeFolders(folder, nullptr, &reason))
            return fail(m_run, QStringLiteral("%1: %2").arg(shown(destination), reason));
        sweepStaleTemporaries(folder, &m_run.swept, &m_run.notes);
        if (!to.exists && linkAsBefore(source, from, destination))
            return true;
        if (m_run.copyFile) {
            if (!m_run.copyFile(source, destination, &reason))
                return fail(m_run, QStringLiteral("%1: %2").arg(shown(destination), reason));
            arrive({source, destination, from, !to.exists});
            return true;
        }
        // writeCopy checks that the file it opens is still the one `from` saw, and that it stayed
        // so while it was copied.
        OnDisk copiedAs;
        std::unique_ptr<SafeFileWriter> written = writeCopy(source, from, destination, m_run.cancel,
                                                            m_kind == WalkKind::Move, m_run.afterContent, &reason,
                                                            &copiedAs);
        if (!written) {
            m_run.cancelled = m_run.cancelled || isCancelled(m_run.cancel);
            return fail(m_run, reason);
        }
        written->checkBeforeReplacing(listedTargetCheck(destination, expected, m_run.beforeCommit));
        if (!m_batch.add(std::move(written), &reason))
            return fail(m_run, QStringLiteral("%1: %2").arg(shown(destination), reason));
        m_pending.append({source, destination, copiedAs, !to.exists});
        m_pendingBytes += copiedAs.size;
        if (m_batch.size() >= m_batchFiles || m_pendingBytes >= kCopyBatchBytes)
            return commitPending(false);
        return true;
    }

    // A file the source holds under several names arrives as one file under as many, where its
    // other name has already arrived and the name is new.
    bool linkAsBefore(const QString& source, const OnDisk& from, const QString& destination)
    {
        const QString first = m_arrived.earlierArrival(from, destination);
        if (first.isEmpty())
            return false;
        // The first name must be in place before another can point to its file.
        commitPending();
        if (::link(fileSystemBytes(first).constData(), fileSystemBytes(destination).constData()) != 0)
            return false;
        arrive({source, destination, from, true});
        return true;
    }

    void arrive(const Pending& file)
    {
        if (file.isNew)
            made << file.destination;
        arrived << qMakePair(file.source, file.copied);
        fileDone(m_run);
    }

    // Puts every pending file in place (`whole`), or hands the batch written so far over to be
    // synced and put in place while the walk goes on, and settles the one handed over before.
    bool commitPending(bool whole = true)
    {
        if (m_pending.isEmpty())
            return true;
        // After a cancel nothing more takes a target's place, a copy already finished included.
        const bool cancelled = isCancelled(m_run.cancel);
        m_run.cancelled = m_run.cancelled || cancelled;
        const QStringList reasons = cancelled ? m_batch.discard(trText("Cancelled"))
                                    : whole   ? m_batch.commit()
                                              : m_batch.handOver();
        bool committed = true;
        for (int i = 0; i < reasons.size(); ++i) {
            if (reasons.at(i).isEmpty())
                arrive(m_pending.at(i));
            else
                committed = fail(m_run, QStringLiteral("%1: %2").arg(shown(m_pending.at(i).destination), reasons.at(i)));
        }
        m_pending.remove(0, reasons.size());
        m_pendingBytes = 0;
        return committed;
    }

    bool copyLink(const QString& source, const QString& destination)
    {
        if (stopWhenCancelled(m_run))
            return false;
        const OnDisk to = onDisk(destination);
        const bool stood = to.exists;
        if (m_kind == WalkKind::Update && stood) {
            if (!(ownTimeMs(source) > updateTimeMs(destination, to))) {
                fileDone(m_run);
                return true;
            }
        }
        QString reason;
        if (!asExpected(to, expectedHere(destination, to)))
            return fail(m_run, QStringLiteral("%1: %2").arg(shown(destination), changedTargetReason(to)));
        const OnDisk link = onDisk(source);
        const QString folder = parentOf(destination);
        if (!makeFolders(folder, nullptr, &reason))
            return fail(m_run, QStringLiteral("%1: %2").arg(shown(destination), reason));
        sweepStaleTemporaries(folder, &m_run.swept, &m_run.notes);
        if (!copyLinkEntry(source, destination, &reason, m_kind == WalkKind::Move))
            return fail(m_run, QStringLiteral("%1: %2").arg(shown(destination), reason));
        if (!stood)
            made << destination;
        arrived << qMakePair(source, link);
        fileDone(m_run);
        return true;
    }

    // Whether the run's listing shows the file at `destination` as not the same as its pair.
    bool listedAsDiffering(const QString& destination) const
    {
        if (!m_run.listed)
            return false;
        const auto listed = m_run.listed->constFind(destination);
        return listed != m_run.listed->cend() && listed->has_value() && (*listed)->differs;
    }

    // What `destination` must still be before it is replaced (expectedAt); below a link this walk
    // replaced by a folder, nothing yet.
    std::optional<ListedState> expectedHere(const QString& destination, const OnDisk& now) const
    {
        for (const QString& link : m_replacedLinks) {
            if (destination.startsWith(link))
                return listedStateOf(now);
        }
        return expectedAt(destination, now, m_run);
    }

    FileOperationRun& m_run;
    WalkKind m_kind;
    QString m_named; // the entry the walk was asked to copy
    QStringList m_replacedLinks; // each with a "/" at its end
    QList<QPair<QString, QString>> m_madeFolders; // source, destination; parents first
    ArrivedFiles m_arrived;
    SafeFileBatch m_batch;
    const int m_batchFiles = copyBatchFiles();
    QList<Pending> m_pending;
    qint64 m_pendingBytes = 0;
};

// The second half of a move that could not be a rename: every entry has arrived as it still is,
// so the source's files and links go, then its folders, each only when nothing is left in it.
bool removeArrivedSource(const TreeWalk& walk, FileOperationRun& run)
{
    for (const auto& arrived : walk.arrived) {
        if (::unlink(fileSystemBytes(arrived.first).constData()) != 0)
            return fail(run, trText("Copied, but the source could not be removed: %1").arg(shown(arrived.first))
                                 + QStringLiteral(" (%1)").arg(systemErrorText(errno)));
    }
    for (auto folder = walk.folders.crbegin(); folder != walk.folders.crend(); ++folder) {
        if (::rmdir(fileSystemBytes(*folder).constData()) == 0)
            continue;
        const int error = errno;
        return fail(run, QStringLiteral("%1: %2").arg(shown(*folder),
                                                      error == ENOTEMPTY || error == EEXIST
                                                          ? trText("Something in it changed or appeared since the analysis and was kept.")
                                                          : systemErrorText(error)));
    }
    return true;
}

// Removes an entry of the destination the source lacks, as `listed` (when given) saw it.
bool removeExtra(const QString& path, const ListedEntries* listed, QString* reason)
{
    if (!listed)
        return removePath(path, reason);
    if (!listed->value(path))
        return failWith(reason, trText("It changed or appeared since the analysis and was kept."));
    return removeAsListed(path, *listed, [](const QString&, const QString&) {}, reason);
}

// Removes the entries of `destination` that `source` lacks, level by level; only folders that are
// folders on both sides are entered. With a listing (names below the mirror's destination, `name`
// being this folder's), an entry that is not as listed stays, and the first such reason is kept
// for when the walk is through.
bool removeExtras(const QString& source, const QString& destination, FileOperationRun& run, QString* keptReason)
{
    QList<OwnEntry> sourceEntries;
    QList<OwnEntry> destinationEntries;
    QString reason;
    if (!listOwnEntries(source, false, &sourceEntries, &reason) || !listOwnEntries(destination, false, &destinationEntries, &reason))
        return fail(run, reason);
    // What no listing shows, and what no copy could have brought, is no extra entry.
    const auto unlisted = [](const OwnEntry& entry) { return entry.isSpecial; };
    sourceEntries.erase(std::remove_if(sourceEntries.begin(), sourceEntries.end(), unlisted), sourceEntries.end());
    destinationEntries.erase(std::remove_if(destinationEntries.begin(), destinationEntries.end(), unlisted),
                             destinationEntries.end());
    QHash<QString, bool> sourceIsFolder;
    for (const OwnEntry& entry : std::as_const(sourceEntries))
        sourceIsFolder.insert(nameKey(entry.name), entry.isDir);
    for (const OwnEntry& entry : std::as_const(destinationEntries)) {
        if (stopWhenCancelled(run))
            return false;
        const QString path = destination + QLatin1Char('/') + entry.name;
        const auto inSource = sourceIsFolder.constFind(nameKey(entry.name));
        if (inSource == sourceIsFolder.cend()) {
            if (removeExtra(path, run.listed, &reason))
                continue;
            if (!run.listed)
                return fail(run, QStringLiteral("%1: %2").arg(shown(path), reason));
            if (keptReason->isEmpty())
                *keptReason = QStringLiteral("%1: %2").arg(shown(path), reason);
            continue;
        }
        if (entry.isDir && *inSource && !removeExtras(source + QLatin1Char('/') + entry.name, path, run, keptReason))
            return false;
    }
    return true;
}

qint64 countBelow(const QString& folder, bool withHidden, const CancelFlag* cancel)
{
    QList<OwnEntry> entries;
    if (!listOwnEntries(folder, withHidden, &entries, nullptr))
        return 0;
    qint64 count = 0;
    for (const OwnEntry& entry : std::as_const(entries)) {
        if (isCancelled(cancel))
            break;
        count += entry.isDir ? countBelow(folder + QLatin1Char('/') + entry.name, withHidden, cancel) : 1;
    }
    return count;
}

} // namespace

bool isReadOnlyFile(const OnDisk& entry)
{
    return entry.isFile && !entry.isLink && !(entry.mode & S_IWUSR);
}

QString specialInTheWay(const OnDisk& entry)
{
    if (!entry.exists || entry.isLink)
        return QString();
    if (S_ISFIFO(entry.mode))
        return trText("A named pipe is in the way.");
    if (S_ISSOCK(entry.mode))
        return trText("A socket is in the way.");
    if (S_ISCHR(entry.mode) || S_ISBLK(entry.mode))
        return trText("A device is in the way.");
    return QString();
}

QString changedTargetReason(const OnDisk& now)
{
    const QString special = specialInTheWay(now);
    return special.isEmpty() ? trText("The target changed since the analysis.") : special;
}

std::optional<ListedState> listedStateOf(const OnDisk& entry)
{
    if (!entry.exists)
        return std::nullopt;
    return ListedState{entry.isDir, entry.isLink, entry.isDir ? 0 : entry.size,
                       QDateTime::fromMSecsSinceEpoch(entry.modifiedMs, Qt::UTC), entry.device, entry.inode};
}

std::function<QString()> listedTargetCheck(const QString& target, const std::optional<ListedState>& listed,
                                           const BeforeCommit& beforeCommit)
{
    return [target, listed, beforeCommit] {
        if (beforeCommit)
            beforeCommit(target);
        const OnDisk now = onDisk(target);
        if (!stillAsListed(now, listed ? &*listed : nullptr))
            return changedTargetReason(now);
        if (isReadOnlyFile(now))
            return trText("The target file is read-only.");
        return QString();
    };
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
    entry.device = quint64(info.st_dev);
    entry.inode = quint64(info.st_ino);
    if (entry.isLink && ::stat(bytes.constData(), &info) != 0)
        return entry;
    takeContentState(info, &entry);
    return entry;
}

bool makeFolders(const QString& path, QStringList* created, QString* reason)
{
    const OnDisk entry = onDisk(path);
    if (entry.isDir)
        return true;
    if (entry.exists)
        return failWith(reason, trText("Not a folder: %1").arg(shown(path)));
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash > 0 && !makeFolders(path.left(slash), created, reason))
        return false;
    if (::mkdir(fileSystemBytes(path).constData(), 0777) != 0) {
        const int error = errno;
        if (error == EEXIST && onDisk(path).isDir)
            return true;
        return failWith(reason, QStringLiteral("%1: %2").arg(shown(path), systemErrorText(error)));
    }
    if (created)
        created->append(path);
    return true;
}

QString linkOnTheWay(const QString& root, const QString& path)
{
    const QString top = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (root.isEmpty() || !path.startsWith(top))
        return QString();
    // Each folder between the root and the entry itself, from the top down.
    for (int slash = int(path.indexOf(QLatin1Char('/'), top.size())); slash > 0;
         slash = int(path.indexOf(QLatin1Char('/'), slash + 1))) {
        const QString folder = path.left(slash);
        struct stat info;
        if (::lstat(fileSystemBytes(folder).constData(), &info) == 0 && S_ISLNK(info.st_mode))
            return folder;
    }
    return QString();
}

bool readLinkText(const QString& path, QByteArray* text, QString* reason)
{
    const QByteArray bytes = fileSystemBytes(path);
    struct stat own;
    if (::lstat(bytes.constData(), &own) != 0 || !S_ISLNK(own.st_mode))
        return failWith(reason, trText("The source is no longer a link."));
    text->resize(int(own.st_size > 0 ? own.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(bytes.constData(), text->data(), size_t(text->size()));
    if (length < 0)
        return failWith(reason, systemErrorText(errno));
    if (length >= text->size())
        return failWith(reason, trText("The link changed while it was read."));
    text->truncate(int(length));
    return true;
}

bool copyLinkEntry(const QString& source, const QString& target, QString* reason, bool keepAll)
{
    QByteArray text;
    if (!readLinkText(source, &text, reason))
        return false;
    struct stat own;
    if (::lstat(fileSystemBytes(source).constData(), &own) != 0)
        return failWith(reason, systemErrorText(errno));
    const OnDisk to = onDisk(target);
    if (to.isDir && !to.isLink)
        return failWith(reason, trText("A folder is in the way of the link."));
    if (isReadOnlyFile(to))
        return failWith(reason, trText("The target file is read-only."));
    // Made beside the target under a free name, then renamed over it: the target is the old entry
    // or the new link, never missing.
    const QByteArray targetBytes = fileSystemBytes(target);
    QByteArray temp;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = fileSystemBytes(temporaryPathBeside(target));
        if (::symlink(text.constData(), temp.constData()) == 0)
            break;
        if (errno != EEXIST)
            return failWith(reason, systemErrorText(errno));
        temp.clear();
    }
    if (temp.isEmpty())
        return failWith(reason, trText("No free temporary file name beside the file"));
    const auto changeOwner = [&temp](uid_t owner, gid_t group) {
        return ::fchownat(AT_FDCWD, temp.constData(), owner, group, AT_SYMLINK_NOFOLLOW);
    };
    const auto owned = [&temp](struct stat* info) { return ::lstat(temp.constData(), info); };
    if (!takeOwner(changeOwner, owned, own, keepAll, reason)) {
        ::unlink(temp.constData());
        return false;
    }
    const struct timespec times[2] = {own.st_atim, own.st_mtim};
    ::utimensat(AT_FDCWD, temp.constData(), times, AT_SYMLINK_NOFOLLOW);
    if (::rename(temp.constData(), targetBytes.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return failWith(reason, systemErrorText(error));
    }
    return true;
}

int copyBatchFiles()
{
    static const rlim_t openable = [] {
        struct rlimit limit;
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return rlim_t(0);
        if (limit.rlim_cur < limit.rlim_max) {
            struct rlimit raised = limit;
            raised.rlim_cur = limit.rlim_max;
            if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
                return raised.rlim_cur;
        }
        return limit.rlim_cur;
    }();
    if (openable == RLIM_INFINITY)
        return kMaxCopyBatchFiles;
    return int(qBound(rlim_t(kMinCopyBatchFiles), openable / 8, rlim_t(kMaxCopyBatchFiles)));
}

void sweepStaleTemporaries(const QString& folder, QSet<QString>* swept, RunNotes* notes)
{
    if (swept->contains(folder))
        return;
    swept->insert(folder);
    if (const int removed = removeStaleTemporaries(folder); removed > 0)
        notes->staleRemoved[folder] += removed;
}

QString ArrivedFiles::earlierArrival(const OnDisk& from, const QString& destination)
{
    if (from.linkCount < 2 || from.isLink || !from.isFile)
        return QString();
    const QPair<quint64, quint64> identity(from.device, from.inode);
    const QString earlier = m_arrivedAs.value(identity);
    if (earlier.isEmpty())
        m_arrivedAs.insert(identity, destination);
    return earlier;
}

void takeFolderModeWhileWriting(mode_t sourceMode, const QString& target)
{
    ::chmod(fileSystemBytes(target).constData(), (sourceMode & 0777) | S_IRWXU);
}

bool takeFolderAttributes(const QString& source, const QString& target, bool keepAll, QString* reason)
{
    constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    struct stat info;
    if (::lstat(fileSystemBytes(source).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return !keepAll || failWith(reason, trText("The source folder changed while it was copied: %1").arg(shown(source)));
    // The folder made has full access for its owner while it is written; a source folder the
    // account may not open (mode 0000) has no attributes it could read either.
    const OpenFile from{::open(fileSystemBytes(source).constData(), kFolderOnly)};
    const OpenFile to{::open(fileSystemBytes(target).constData(), kFolderOnly)};
    QString why;
    if (to.handle < 0 || (from.handle < 0 && keepAll))
        why = systemErrorText(errno);
    else if ((from.handle < 0 || copyUserAttributes(from.handle, to.handle, keepAll, &why))
             && takeAttributes(to.handle, info, keepAll, &why))
        return true;
    return !keepAll || failWith(reason, QStringLiteral("%1: %2").arg(shown(target), why));
}

bool startPathCopy(const QString& source, const OnDisk& from, const QString& target, const OnDisk& to,
                   QStringList* created, std::unique_ptr<SafeFileWriter>* written, QString* reason,
                   const CancelFlag* cancel, const AfterContent& afterContent)
{
    // No listing shows a pipe, a socket or a device, so none was ever meant to be replaced.
    if (const QString special = specialInTheWay(to); !special.isEmpty())
        return failWith(reason, special);
    if (from.isLink)
        return copyLinkEntry(source, target, reason);
    if (!from.isDir && !from.isFile)
        return failWith(reason, from.exists ? trText("Not a file, a folder or a link.")
                                            : trText("The source no longer exists."));
    if (from.isDir) {
        if (to.isDir && !to.isLink)
            return true;
        if (to.exists && !to.isLink)
            return failWith(reason, trText("A file is in the way of the folder."));
        // A link in the way is replaced by the folder, never followed.
        if (to.isLink && ::unlink(fileSystemBytes(target).constData()) != 0)
            return failWith(reason, systemErrorText(errno));
        return makeFolders(target, created, reason);
    }
    if (to.isDir && !to.isLink)
        return failWith(reason, trText("A folder is in the way of the file."));
    *written = writeCopy(source, from, target, cancel, false, afterContent, reason);
    return *written != nullptr;
}

QString sourceChangedWhileCopied(const QString& source)
{
    return trText("The source changed while it was copied: %1").arg(shown(source));
}

bool copyPathEntry(const QString& source, const QString& target, QString* reason)
{
    std::unique_ptr<SafeFileWriter> written;
    if (!startPathCopy(source, onDisk(source), target, onDisk(target), nullptr, &written, reason))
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
    return TreeWalk(state, WalkKind::Copy).copy(source, destination);
}

bool movePath(const QString& source, const QString& destination, FileOperationRun* run)
{
    FileOperationRun local;
    FileOperationRun& state = run ? *run : local;
    if (refuseOverlap(source, destination, state))
        return false;
    if (!onDisk(source).exists)
        return fail(state, missingSource(source));
    QStringList madeFolders;
    if (!onDisk(destination).exists && makeFolders(parentOf(destination), &madeFolders)) {
        // Within one file system the entry just changes its name: nothing is copied.
        if (::rename(fileSystemBytes(source).constData(), fileSystemBytes(destination).constData()) == 0)
            return true;
    }
    // Everything is copied before anything is removed, so a failure leaves the source whole, and
    // takes away what it had made of the copy.
    TreeWalk walk(state, WalkKind::Move);
    if (walk.copy(source, destination))
        return removeArrivedSource(walk, state);
    removeMadeEntries(madeFolders + walk.made);
    return fail(state, trText("Nothing was moved; the source was kept: %1").arg(shown(source)));
}

void removeMadeEntries(const QStringList& made)
{
    for (auto path = made.crbegin(); path != made.crend(); ++path) {
        const QByteArray bytes = fileSystemBytes(*path);
        if (::rmdir(bytes.constData()) != 0 && errno == ENOTDIR)
            ::unlink(bytes.constData());
    }
}

bool removePath(const QString& path, QString* reason)
{
    const OnDisk entry = onDisk(path);
    if (!entry.exists)
        return failWith(reason, trText("There is nothing to delete."));
    // A link goes alone: what it points to may lie outside both folders.
    if (entry.isDir && !entry.isLink) {
        QString why;
        if (!removeTree(fileSystemBytes(path), &why))
            return failWith(reason, trText("Not everything in the folder could be deleted: %1").arg(why));
        return true;
    }
    if (::unlink(fileSystemBytes(path).constData()) != 0)
        return failWith(reason, systemErrorText(errno));
    return true;
}

bool updateCopyNewer(const QString& source, const QString& destination, FileOperationRun* run)
{
    FileOperationRun local;
    FileOperationRun& state = run ? *run : local;
    if (refuseOverlap(source, destination, state))
        return false;
    return TreeWalk(state, WalkKind::Update).copy(source, destination);
}

bool mirrorCopy(const QString& source, const QString& destination, FileOperationRun* run)
{
    FileOperationRun local;
    FileOperationRun& state = run ? *run : local;
    if (refuseOverlap(source, destination, state))
        return false;
    // Every copy first: a failed one leaves the destination's extra entries where they are.
    if (!TreeWalk(state, WalkKind::Mirror).copy(source, destination))
        return false;
    const OnDisk from = onDisk(source);
    if (!from.isDir || from.isLink)
        return true;
    QString kept;
    if (!removeExtras(source, destination, state, &kept))
        return false;
    return kept.isEmpty() || fail(state, kept);
}

bool bringUnlistedEntries(const QString& source, const QString& target, TargetFolder folder, FileOperationRun* run,
                          QStringList* sharedFolders)
{
    const bool made = folder == TargetFolder::Made;
    QList<OwnEntry> entries;
    QString reason;
    // A folder that was there was listed by the analysis a moment ago: one that cannot be read
    // now has nothing the run could bring, and its own row tells why.
    if (!listOwnEntries(source, true, &entries, &reason))
        return !made && fail(*run, reason);
    bool copied = true;
    for (const OwnEntry& entry : std::as_const(entries)) {
        if (entry.isSpecial) {
            run->notes.specialLeft[source] << entry.name;
            continue;
        }
        if (entry.isHidden() && !made) {
            ++run->notes.hiddenLeft[source];
            continue;
        }
        const QString path = source + QLatin1Char('/') + entry.name;
        const QString destination = target + QLatin1Char('/') + entry.name;
        if (entry.isDir && !entry.isHidden()) {
            if (sharedFolders) {
                const OnDisk there = onDisk(destination);
                if (there.isDir && !there.isLink)
                    *sharedFolders << destination;
            }
            continue;
        }
        // Every file and link that is not dot-named was listed, so its own step saw to it.
        if (!entry.isHidden() || onDisk(destination).exists)
            continue;
        if (stopWhenCancelled(*run))
            return false;
        copied = TreeWalk(*run, WalkKind::Copy).copy(path, destination) && copied;
    }
    return copied;
}

qint64 countFilesBelow(const QString& path, bool withHidden, const CancelFlag* cancel)
{
    const OnDisk entry = onDisk(path);
    if (!entry.exists)
        return 0;
    return entry.isDir && !entry.isLink ? countBelow(path, withHidden, cancel) : 1;
}
