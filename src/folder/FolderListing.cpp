#include "folder/FolderListing.h"

#include "core/FileSystemName.h"
#include "core/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDirIterator>
#endif

ListedEntry::ListedEntry(const QFileInfo& info)
    : name(info.fileName()),
      path(info.absoluteFilePath()),
      size(info.isDir() ? 0 : info.size()),
      modifiedMs(info.lastModified().isValid() ? info.lastModified().toMSecsSinceEpoch()
                                               : kNoModifiedTime),
      isDir(info.isDir()),
      isLink(info.isSymLink())
{
    // Without inode numbers every name counts; a link counts as nothing of its own.
    if (!isDir && !isLink)
        footprint.bytes = size;
}

QString folderListingError(const QString& path)
{
#if defined(Q_OS_UNIX)
    if (DIR* handle = opendir(fileSystemBytes(path).constData())) {
        closedir(handle);
        return QStringLiteral("the folder changed while it was read");
    }
    return systemErrorText(errno);
#else
    return QDir(path).isReadable() ? QStringLiteral("the folder changed while it was read")
                                   : QStringLiteral("the folder cannot be read");
#endif
}

QString joinFolderPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::vector<const ListedEntry*> entriesByName(const QList<ListedEntry>& entries)
{
    std::vector<const ListedEntry*> sorted;
    sorted.reserve(std::size_t(entries.size()));
    for (const ListedEntry& entry : entries)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const ListedEntry* a, const ListedEntry* b) { return a->name < b->name; });
    return sorted;
}

QString absoluteFolderPath(const QString& path)
{
    return absoluteFileSystemPath(path);
}

#if defined(Q_OS_UNIX)

namespace {

// Closes the listed folder on every way out.
struct OpenFolder {
    DIR* handle;
    ~OpenFolder()
    {
        if (handle)
            closedir(handle);
    }
};

qint64 modifiedMsecs(const struct stat& info)
{
#if defined(Q_OS_DARWIN)
    const struct timespec& time = info.st_mtimespec;
#else
    const struct timespec& time = info.st_mtim;
#endif
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// The kind comes with the name on most file systems; only where it does not is it asked for.
bool isSymbolicLink(int folderFd, const struct dirent& item)
{
#if defined(_DIRENT_HAVE_D_TYPE) || defined(Q_OS_DARWIN)
    if (item.d_type != DT_UNKNOWN)
        return item.d_type == DT_LNK;
#endif
    struct stat own;
    return fstatat(folderFd, item.d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
}

DiskFootprint footprintOf(const struct stat& info)
{
    return DiskFootprint{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), info.st_nlink > 1};
}

} // namespace

bool listFolder(const QString& path, QList<ListedEntry>* entries, FolderIdentity* identity, OtherLinks otherLinks,
                const CancelFlag* cancel)
{
    entries->clear();
    if (path.isEmpty())
        return false;
    OpenFolder folder{opendir(fileSystemBytes(path).constData())};
    if (!folder.handle)
        return false;
    const int folderFd = dirfd(folder.handle);
    if (identity) {
        struct stat own;
        if (fstat(folderFd, &own) != 0)
            return false;
        *identity = FolderIdentity{quint64(own.st_dev), quint64(own.st_ino), QString()};
    }
    const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    while (const struct dirent* item = readdir(folder.handle)) {
        if (isCancelled(cancel)) {
            entries->clear();
            return false;
        }
        // Hidden entries, "." and ".." all start with a dot: they cost no metadata call.
        if (item->d_name[0] == '.')
            continue;
        struct stat info;
        // Follows links, so a link lists as what it points to; a broken one fails.
        const bool reached = fstatat(folderFd, item->d_name, &info, 0) == 0;
        const bool isDir = reached && S_ISDIR(info.st_mode);
        const bool isFile = reached && S_ISREG(info.st_mode);
        const bool isLink = isSymbolicLink(folderFd, *item);
        const bool leadsNowhere = isLink && !isDir && !isFile;
        // A link to a folder is one entry as well: a disk usage counts it, never what it leads to.
        const bool otherLink = !isFile && isLink && otherLinks == OtherLinks::AsFiles;
        if (!isDir && !isFile && !otherLink && !(leadsNowhere && otherLinks == OtherLinks::AsLinks))
            continue;
        ListedEntry entry;
        entry.isLink = isLink;
        entry.leadsNowhere = leadsNowhere;
        entry.name = fileSystemString(QByteArrayView(item->d_name));
        entry.path = prefix % entry.name; // one allocation of the exact size
        entry.isDir = isDir && !otherLink;
        struct stat own;
        const bool ownRead = isLink && !entry.isDir && fstatat(folderFd, item->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0;
        if (ownRead)
            entry.footprint = footprintOf(own);
        else if (isFile)
            entry.footprint = footprintOf(info);
        entry.size = isFile ? qint64(info.st_size) : otherLink || leadsNowhere ? entry.footprint.bytes : 0;
        // What leads nowhere has only the time of the link itself, which a copy of it keeps.
        entry.modifiedMs = leadsNowhere ? (ownRead ? modifiedMsecs(own) : kNoModifiedTime)
                           : reached    ? modifiedMsecs(info)
                                        : kNoModifiedTime;
        entries->append(std::move(entry));
    }
    return true;
}

#else

bool listFolder(const QString& path, QList<ListedEntry>* entries, FolderIdentity* identity, OtherLinks,
                const CancelFlag* cancel)
{
    entries->clear();
    const QFileInfo own(path);
    if (path.isEmpty() || !own.isDir())
        return false;
    if (identity)
        *identity = FolderIdentity{0, 0, own.canonicalFilePath()};
    // Without QDir::Hidden and QDir::System this leaves out hidden entries, broken links and
    // every kind of entry that is neither a file nor a folder; on Windows the directory scan
    // delivers each entry's metadata with its name.
    QDirIterator it(path, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        if (isCancelled(cancel)) {
            entries->clear();
            return false;
        }
        it.next();
        entries->append(ListedEntry(it.fileInfo()));
    }
    return true;
}

#endif

bool isFolderAt(const QString& path)
{
    ListedEntry entry;
    return listedEntryAt(path, &entry) && entry.isDir;
}

bool entryIdentityAt(const QString& path, FolderIdentity* identity)
{
#if defined(Q_OS_UNIX)
    struct stat info;
    if (path.isEmpty() || stat(fileSystemBytes(path).constData(), &info) != 0)
        return false;
    *identity = FolderIdentity{quint64(info.st_dev), quint64(info.st_ino), QString()};
    return true;
#else
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    *identity = FolderIdentity{0, 0, canonical};
    return true;
#endif
}

bool listedEntryAt(const QString& path, ListedEntry* entry)
{
#if defined(Q_OS_UNIX)
    const QByteArray bytes = fileSystemBytes(path);
    struct stat info;
    struct stat own;
    if (path.isEmpty() || stat(bytes.constData(), &info) != 0 || lstat(bytes.constData(), &own) != 0)
        return false;
    const bool isDir = S_ISDIR(info.st_mode);
    if (!isDir && !S_ISREG(info.st_mode))
        return false;
    entry->path = path;
    entry->name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    entry->isDir = isDir;
    entry->isLink = S_ISLNK(own.st_mode);
    entry->size = isDir ? 0 : qint64(info.st_size);
    entry->modifiedMs = modifiedMsecs(info);
    entry->footprint = isDir ? DiskFootprint{} : footprintOf(own);
    return true;
#else
    const QFileInfo info(path);
    if (!info.exists() || (!info.isDir() && !info.isFile()))
        return false;
    *entry = ListedEntry(info);
    return true;
#endif
}
