#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"
#include "folder/FileOperations.h"
#include "foldertools/engine/FolderMergeCompare.h"

#include <QList>
#include <QString>
#include <QStringList>

// The folder of `roots` whose version of a path the merged folder takes for `status`; empty
// where nothing is written (a conflict, a deletion).
QString mergeSourceFolder(const FolderMergeRoots& roots, int status);

// What writing a merged folder did.
struct MergedFolderOutcome {
    int copied = 0;
    int skipped = 0; // conflicts and failed copies
    QStringList failures; // one "path: reason" per failed copy
    bool cancelled = false;
};

// Writes the merged result of `entries` into `output`: each path that has a source gets that
// file, through a new file that takes the place of one already there only once complete;
// conflicts are skipped, deleted paths not written, and nothing in `output` is removed. A link is
// written as a link; nothing is written in a folder of `output` reached through a link. A copy
// that fails (a read-only target, a folder in the way, a full disk) is skipped with its reason
// and the rest go on. The flag is
// read before every file; progress counts files.
MergedFolderOutcome writeMergedFolder(const FolderMergeRoots& roots, const QList<FolderMergeEntry>& entries,
                                      const QString& output, const CancelFlag* cancel, RunProgress* progress,
                                      const FileCopier& copyFile = copyPathEntry);
