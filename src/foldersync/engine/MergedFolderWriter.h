#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"
#include "folder/FileOperations.h"
#include "foldersync/engine/FolderMergeCompare.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What writing a merged folder did.
struct MergedFolderOutcome {
    int copied = 0;
    int skipped = 0; // conflicts and failed copies
    int conflicts = 0; // of the skipped: the conflicts left for the user
    int failed = 0; // of the skipped: writes that failed (a full disk, a read-only target)
    int unreadable = 0; // of the conflicts: those with a version or a folder that could not be read
    // Of the skipped: paths found changed since the compare in one of the trees, which makes them
    // conflicts the compare did not show.
    int changedSinceCompare = 0;
    QStringList failures; // one "path: reason" per failed copy, late change or unreadable version
    QStringList notes;    // one "path: note" per path the user has to know more of (a rename)
    bool cancelled = false;
};

// Writes the merged result of `entries` into `output`: each path that has a source gets that
// version, once every tree's version of it is found still as classified right before its copy (the
// same kind, size, time, identity, execute bits and digest; still absent where it was): a path
// changed since in any tree is a conflict, and nothing of it is written. Each file goes through a
// new file that takes the place of one already there only once complete, with its source's mode;
// conflicts are skipped, deleted paths not written, and nothing in `output` is removed. A link is
// written as a link, whatever it leads to; nothing is written in a folder of `output` reached
// through a link. A copy that fails (a read-only target, a folder in the way, a full disk) is
// skipped with its reason and the rest go on. The flag is read before every file and inside a
// large one; progress counts files. Without `copyFile` (a test's stand-in for the disk), each copy
// also checks its source once more right before its new file takes the target's place: a source
// changed while it was copied is a conflict too. `beforeCommit`, when given, is called with the
// source's path at that moment, after its bytes were read (a test changes files there, or cancels).
MergedFolderOutcome writeMergedFolder(const FolderMergeRoots& roots, const QList<FolderMergeEntry>& entries,
                                      const QString& output, const CancelFlag* cancel, RunProgress* progress,
                                      const FileCopier& copyFile = {},
                                      const std::function<void(const QString& source)>& beforeCommit = {});
