#include "foldertools/ExtractedTreeCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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

} // namespace

QStringList removeLinksLeadingOutside(const QString& folder)
{
    QStringList removed;
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return removed;
    // The iterator does not descend through links, so it never walks outside itself.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList links;
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            links << info.absoluteFilePath();
    }
    for (const QString& path : links) {
        // A link to a folder above itself would make a tree without end.
        const QString landing = landingOf(QFileInfo(path));
        if (isInside(landing, root) && !isInside(path, landing))
            continue;
        if (QFile::remove(path))
            removed << QDir(root).relativeFilePath(path);
    }
    return removed;
}
