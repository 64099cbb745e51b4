#include "foldertools/engine/ExtractedTreeCheck.h"

#include "core/FileSystemName.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#endif

#include <functional>

namespace {

bool isInside(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Where the link finally leads: its resolved path, or, for a link that leads to nothing (yet),
// its target as written, made absolute against the link's folder.
QString landingOf(const QFileInfo& link)
{
    const QString resolved = link.canonicalFilePath();
    if (!resolved.isEmpty())
        return resolved;
    return QDir::cleanPath(link.symLinkTarget());
}

// The names of the files that have more than one, grouped by file; a file has a name outside the
// folder when fewer names were found inside than it has.
class HardLinkCensus
{
public:
    void note(const QString& path)
    {
#ifdef Q_OS_UNIX
        struct stat info;
        if (::lstat(fileSystemBytes(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink < 2)
            return;
        Names& names = m_files[qMakePair(quint64(info.st_dev), quint64(info.st_ino))];
        names.count = quint64(info.st_nlink);
        names.paths << path;
#else
        // No link count to compare with here: the programs refuse hard links that lead out.
        Q_UNUSED(path);
#endif
    }

    QStringList namesOfFilesAlsoOutside() const
    {
        QStringList paths;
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
        QStringList paths;
    };
    QHash<QPair<quint64, quint64>, Names> m_files;
};

#ifdef Q_OS_UNIX
// Walks the tree below `folder`, opening each folder to its owner before it is read (an archive
// may make one read-only or closed); every entry that is not a folder goes to `visit` with its
// path and its path relative to the walk's start.
void walkOpeningFolders(const QByteArray& folder, const QByteArray& relative,
                        const std::function<void(const QByteArray&, const QByteArray&, const struct stat&)>& visit)
{
    struct stat info;
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    if ((info.st_mode & 0700) != 0700 && ::chmod(folder.constData(), (info.st_mode & 07777) | 0700) != 0)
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
            walkOpeningFolders(path, shown, visit);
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
    walkOpeningFolders(fileSystemBytes(folder), QByteArray(),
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
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return removed;
    // The iterator does not descend through links, so it never walks outside itself.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList leadingOut;
    HardLinkCensus hardLinks;
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink()) {
            // A link to a folder above itself would make a tree without end.
            const QString landing = landingOf(info);
            if (!isInside(landing, root) || isInside(info.absoluteFilePath(), landing))
                leadingOut << info.absoluteFilePath();
        } else if (info.isFile()) {
            hardLinks.note(info.absoluteFilePath());
        }
    }
    leadingOut += hardLinks.namesOfFilesAlsoOutside();
    for (const QString& path : std::as_const(leadingOut)) {
        if (QFile::remove(path))
            removed << QDir(root).relativeFilePath(path);
    }
    return removed;
}

void openExtractedFolders(const QString& folder)
{
#ifdef Q_OS_UNIX
    walkOpeningFolders(fileSystemBytes(folder), QByteArray(), nullptr);
#else
    Q_UNUSED(folder);
#endif
}
