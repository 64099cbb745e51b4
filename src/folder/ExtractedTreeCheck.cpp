#include "folder/ExtractedTreeCheck.h"

#include "core/FileSystemName.h"

#include <QDir>
#include <QHash>
#include <QPair>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#endif

#include <functional>

namespace {

#ifdef Q_OS_UNIX
bool isInside(const QByteArray& path, const QByteArray& root)
{
    return path == root || path.startsWith(root + '/');
}

// Where the link at `path` finally leads: its resolved path, or, for a link that leads to nothing
// (yet), its target as written, made absolute against the link's folder.
QByteArray landingOf(const QByteArray& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved))
        return QByteArray(resolved);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    if (length < 0)
        return QByteArray("/");
    QByteArray written(target, length);
    if (!written.startsWith('/'))
        written = path.left(path.lastIndexOf('/') + 1) + written;
    return fileSystemBytes(QDir::cleanPath(fileSystemString(written)));
}

// The names of the files that have more than one, grouped by file; a file has a name outside the
// folder when fewer names were found inside than it has.
class HardLinkCensus
{
public:
    void note(const QByteArray& shown, const struct stat& info)
    {
        if (!S_ISREG(info.st_mode) || info.st_nlink < 2)
            return;
        Names& names = m_files[qMakePair(quint64(info.st_dev), quint64(info.st_ino))];
        names.count = quint64(info.st_nlink);
        names.paths << shown;
    }

    QByteArrayList namesOfFilesAlsoOutside() const
    {
        QByteArrayList paths;
        for (const Names& names : m_files) {
            if (quint64(names.paths.size()) < names.count)
                paths += names.paths;
        }
        return paths;
    }

private:
    struct Names
    {
        quint64 count = 0;
        QByteArrayList paths;
    };
    QHash<QPair<quint64, quint64>, Names> m_files;
};

// Walks the tree below `folder`, opening each folder to its owner before it is read when asked
// (an archive may make one read-only or closed); every entry that is not a folder goes to `visit`
// with its path and its path relative to the walk's start. Links are entries, never followed.
void walkEntries(const QByteArray& folder, const QByteArray& relative, bool openFolders,
                 const std::function<void(const QByteArray&, const QByteArray&, const struct stat&)>& visit)
{
    struct stat info;
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    if (openFolders && (info.st_mode & 0700) != 0700 && ::chmod(folder.constData(), (info.st_mode & 07777) | 0700) != 0)
        return;
    DIR* handle = ::opendir(folder.constData());
    if (!handle)
        return;
    QList<QByteArray> names;
    while (const struct dirent* item = ::readdir(handle)) {
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
            names << QByteArray(item->d_name);
    }
    ::closedir(handle);
    for (const QByteArray& name : std::as_const(names)) {
        const QByteArray path = folder + '/' + name;
        const QByteArray shown = relative.isEmpty() ? name : relative + '/' + name;
        if (::lstat(path.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            walkEntries(path, shown, openFolders, visit);
        else if (visit)
            visit(path, shown, info);
    }
}
#endif

} // namespace

QStringList removeSpecialEntries(const QString& folder)
{
    QStringList removed;
#ifdef Q_OS_UNIX
    walkEntries(fileSystemBytes(folder), QByteArray(), true,
                       [&removed](const QByteArray& path, const QByteArray& shown, const struct stat& info) {
                           if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode) && ::unlink(path.constData()) == 0)
                               removed.append(readableFileSystemName(fileSystemString(shown)));
                       });
#else
    Q_UNUSED(folder);
#endif
    return removed;
}

QStringList removeLinksLeadingOutside(const QString& folder)
{
    QStringList removed;
#ifdef Q_OS_UNIX
    // Names are bytes all the way: a name that is not UTF-8 read as text may name its twin, and
    // the link would stay while the twin went.
    char resolved[PATH_MAX];
    if (!::realpath(fileSystemBytes(folder).constData(), resolved))
        return removed;
    const QByteArray root(resolved);
    QByteArrayList leadingOut;
    HardLinkCensus hardLinks;
    walkEntries(root, QByteArray(), false,
                [&](const QByteArray& path, const QByteArray& shown, const struct stat& info) {
                    if (S_ISLNK(info.st_mode)) {
                        // A link to a folder above itself would make a tree without end.
                        const QByteArray landing = landingOf(path);
                        if (!isInside(landing, root) || isInside(path, landing))
                            leadingOut << shown;
                    } else {
                        hardLinks.note(shown, info);
                    }
                });
    leadingOut += hardLinks.namesOfFilesAlsoOutside();
    for (const QByteArray& shown : std::as_const(leadingOut)) {
        if (::unlink((root + '/' + shown).constData()) == 0)
            removed << readableFileSystemName(fileSystemString(shown));
    }
#else
    Q_UNUSED(folder);
#endif
    return removed;
}

void openExtractedFolders(const QString& folder)
{
#ifdef Q_OS_UNIX
    walkEntries(fileSystemBytes(folder), QByteArray(), true, nullptr);
#else
    Q_UNUSED(folder);
#endif
}
