/*
 * Tells what stands at a repository path on disk and gives the text compare a file to open for it.
 * gitWorkTreeEntry finds the kind without following a link, and gitWorkTreeSideFile then goes by
 * that stored kind and path alone. An early return leaves the entry Missing, which later yields an
 * empty name.
 */
#include "sources/engine/GitWorkTree.h"

#include "core/FileSystemName.h"
#include "folder/FileOperations.h"
#include "folder/KeptTempFile.h"
#include "sources/engine/GitRunner.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Kind = GitWorkTreeEntry::Kind;

#ifdef Q_OS_UNIX
Kind kindOf(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return Kind::File;
    if (S_ISLNK(info.st_mode))
        return Kind::Link;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    return Kind::Missing;
}
#endif

} // namespace

GitWorkTreeEntry gitWorkTreeEntry(const QString& root, const QString& path)
{
    GitWorkTreeEntry entry;
    entry.path = QDir(root).filePath(path);
#ifdef Q_OS_UNIX
    // Each folder on the way is looked at itself, so that none of them is a link.
    QString reached = root;
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        reached += QLatin1Char('/') + names.at(i);
        struct stat info;
        if (::lstat(fileSystemBytes(reached).constData(), &info) != 0)
            return entry;
        const Kind kind = kindOf(info);
        // For "a/b/c", "a" and "a/b" must be real folders and "c" alone sets the kind. An empty
        // path has no names, so it stays Missing.
        if (i + 1 == names.size())
            entry.kind = kind;
        else if (kind != Kind::Folder)
            return entry;
    }
#else
    // The link test comes first because isDir() and isFile() answer for what a link points to.
    const QFileInfo info(entry.path);
    if (info.isSymLink())
        entry.kind = Kind::Link;
    else if (info.isDir())
        entry.kind = Kind::Folder;
    else if (info.isFile())
        entry.kind = Kind::File;
#endif
    return entry;
}

QString gitWorkTreeSideFile(const GitWorkTreeEntry& entry, const QString& namePrefix)
{
    switch (entry.kind) {
    case Kind::File:
        return openableFile(entry.path, namePrefix);
    case Kind::Link: {
#ifdef Q_OS_UNIX
        // `namePrefix` plays no part for a link: the new file takes its suffix from the link's own
        // path.
        QByteArray text;
        QString name;
        if (readLinkText(entry.path, &text) && writeTempBlobFile(text, entry.path, &name))
            return name;
#endif
        return QString();
    }
    case Kind::Missing:
    case Kind::Folder:
        break;
    }
    return QString();
}
