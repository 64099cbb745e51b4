/*
 * Turns the data of a drag into folders that exist on disk. mimeHasFileDrop looks only at what the
 * data offers, while folderPathsFromMime reads it and sends each candidate text through
 * normalizeDroppedFolder, which asks the disk. A drag of plain files therefore passes the first
 * and still gives an empty list from the second.
 */
#include "foldercompare/FolderDropData.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

bool mimeHasFileDrop(const QMimeData* mime)
{
    if (!mime)
        return false;
    if (mime->hasUrls() || mime->hasFormat(kUriList))
        return true;
    // Searched for inside the format name, because Qt can wrap a native Windows name in a longer
    // one, such as application/x-qt-windows-mime;value="FileGroupDescriptorW".
    static const char* const shellFormats[] = {"CF_HDROP", "FileGroupDescriptor", "UniformResourceLocator"};
    const QStringList formats = mime->formats();
    for (const QString& format : formats) {
        for (const char* shell : shellFormats) {
            if (format.contains(QLatin1String(shell), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

QString normalizeDroppedFolder(const QString& text)
{
    QString path = QDir::fromNativeSeparators(text.trimmed());
    if (path.isEmpty())
        return QString();
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    const QFileInfo info(path);
    // cleanPath drops a trailing slash and resolves "..", so "/a/b/../c/" becomes "/a/c"; the
    // duplicate test in folderPathsFromMime relies on one spelling per folder.
    if (info.exists() && info.isDir())
        return QDir::cleanPath(info.absoluteFilePath());
    return QString();
}

QStringList folderPathsFromMime(const QMimeData* mime)
{
    QStringList folders;
    if (!mime)
        return folders;
    const auto add = [&folders](const QString& text) {
        const QString folder = normalizeDroppedFolder(text);
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    };
    if (mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        for (const QUrl& url : urls) {
            QString text = url.toLocalFile();
            if (text.isEmpty() && url.isLocalFile())
                text = QDir::fromNativeSeparators(url.path(QUrl::FullyDecoded));
            add(text);
        }
    }
    // Read by hand only when the URLs gave no folder.
    if (folders.isEmpty() && mime->hasFormat(kUriList)) {
        const QList<QByteArray> lines = mime->data(kUriList).split('\n');
        for (const QByteArray& raw : lines) {
            const QByteArray line = raw.trimmed();
            // In a text/uri-list a line starting with "#" is a comment.
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            QString text = QUrl::fromEncoded(line, QUrl::TolerantMode).toLocalFile();
            // Not a file URL: the line is tried as a plain path.
            if (text.isEmpty())
                text = QDir::fromNativeSeparators(QString::fromUtf8(line));
            add(text);
        }
    }
    return folders;
}

QString folderPathFromMime(const QMimeData* mime)
{
    // value(0) gives an empty string for an empty list.
    return folderPathsFromMime(mime).value(0);
}

QString describeMime(const QMimeData* mime)
{
    if (!mime)
        return QStringLiteral("(null mime)");
    QStringList urls;
    for (const QUrl& url : mime->urls())
        urls << url.toString();
    return QStringLiteral("hasUrls=%1 formats={%2} urls={%3}")
        .arg(mime->hasUrls() ? QStringLiteral("yes") : QStringLiteral("no"),
             mime->formats().join(QStringLiteral(", ")), urls.join(QStringLiteral(" | ")));
}
