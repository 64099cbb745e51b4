#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// What the folder compare reads of a drag: whether it carries files at all, and the folder it
// names. Also used by the main window's drop router.

// True for URLs, a "text/uri-list", or a format of the Windows shell that carries files.
bool mimeHasFileDrop(const QMimeData* mime);
// The dropped items that are existing folders, in their order, absolute with "/" separators.
QStringList folderPathsFromMime(const QMimeData* mime);
// The first of them; empty if none.
QString folderPathFromMime(const QMimeData* mime);
// One dropped text (a path or a "file:" URL) as an existing folder's absolute path, else empty.
QString normalizeDroppedFolder(const QString& text);
// One line describing the drag's data, for the drop diagnostics.
QString describeMime(const QMimeData* mime);
