#pragma once

#include "core/CancelFlag.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One file directly in a scanned folder.
struct FolderFileEntry {
    QString name; // without the folder
    qint64 size = 0;
};

// One scanned folder of a disk usage tree, with everything measured below it.
struct FolderInfo {
    QString path; // as handed to the scan; absolute below the root
    QString name; // the last component of the path; empty for a drive or file-system root
    qint64 totalSize = 0; // bytes of every file counted here and in every folder below
    int fileCount = 0;
    int folderCount = 0; // subfolders at all levels below, shown or not
    QList<FolderFileEntry> files; // the folder's own files, largest first
    QList<FolderInfo> children; // the subfolders shown, largest total first
    // Why the folder could not be listed; empty when it was. Such a folder counts as empty.
    QString error;
};

Q_DECLARE_METATYPE(FolderInfo)

// Measures the folder at `path` (at `depth`, the root being 0) and everything below it, as du
// does: `maxDepth` bounds only the rows, so a folder at that depth has no children but its totals
// hold all its subfolders hold, and a folder below it that cannot be listed counts empty. Hidden
// entries are left out. Links to folders are followed, but every folder is entered once per scan,
// so a link back up the tree or a second link to one folder shows empty instead of counting it
// again. Every other link counts as a file of its own size (not its target's), and a file with
// several names (hard links) counts once per scan, under the name met first. The flag is polled
// before every entry; once it is raised the scan returns what it has.
FolderInfo scanFolderInfo(const QString& path, int depth, int maxDepth, const CancelFlag* cancel);
