/*
 * Builds the output folder of a three-way merge by copying each entry from the one root its status
 * selects, counting copied and skipped files and checking for cancellation before each copy.
 */
#include "foldertools/MergedFolderWriter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// An empty answer means there is nothing to copy; Conflict falls there too.
QString mergeSourceFolder(const FolderMergeRoots& roots, int status)
{
    switch (status) {
    case Unchanged:
        return roots.base;
    case LeftModified:
    case SameChange:
    case LeftAdded:
        return roots.left;
    case RightModified:
    case RightAdded:
        return roots.right;
    default:
        return {};
    }
}

MergedFolderOutcome writeMergedFolder(const FolderMergeRoots& roots, const QList<FolderMergeEntry>& entries,
                                      const QString& output, const CancelFlag* cancel, RunProgress* progress,
                                      const FileCopier& copyFile)
{
    MergedFolderOutcome outcome;
    // Counts by the same test the loop uses, so conflicts and entries without a source stay out
    // and done reaches total exactly.
    const qint64 total = std::count_if(entries.cbegin(), entries.cend(), [&roots](const FolderMergeEntry& entry) {
        return !mergeSourceFolder(roots, entry.status).isEmpty();
    });
    qint64 done = 0;
    for (const FolderMergeEntry& entry : entries) {
        if (entry.status == Conflict) {
            ++outcome.skipped;
            continue;
        }
        const QString source = mergeSourceFolder(roots, entry.status);
        if (source.isEmpty())
            continue;
        if (isCancelled(cancel)) {
            outcome.cancelled = true;
            return outcome;
        }
        const QString target = QDir(output).filePath(entry.relativePath);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QString reason;
        // A read-only target is never handed to the copier; it counts as skipped, like a failed
        // copy, and the loop goes on.
        const bool copied = !isReadOnlyFile(QFileInfo(target))
                            && copyFile(QDir(source).filePath(entry.relativePath), target, &reason);
        ++(copied ? outcome.copied : outcome.skipped);
        reportProgress(progress, ++done, total);
    }
    return outcome;
}
