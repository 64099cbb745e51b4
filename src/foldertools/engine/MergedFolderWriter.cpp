#include "foldertools/engine/MergedFolderWriter.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "folder/FolderListing.h"

#include <algorithm>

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

namespace {

bool writeMergedPath(const QString& source, const QString& output, const QString& target, const FileCopier& copyFile,
                     QString* reason)
{
    const QString link = linkOnTheWay(output, target);
    if (!link.isEmpty()) {
        *reason = trText("It lies in a folder reached through the link %1: nothing is written there.")
                      .arg(readableFileSystemName(link));
        return false;
    }
    if (!makeFolders(target.left(target.lastIndexOf(QLatin1Char('/'))), nullptr, reason))
        return false;
    if (isReadOnlyFile(onDisk(target))) {
        *reason = trText("The target file is read-only.");
        return false;
    }
    return copyFile(source, target, reason);
}

} // namespace

MergedFolderOutcome writeMergedFolder(const FolderMergeRoots& roots, const QList<FolderMergeEntry>& entries,
                                      const QString& output, const CancelFlag* cancel, RunProgress* progress,
                                      const FileCopier& copyFile)
{
    MergedFolderOutcome outcome;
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
        const QString target = joinFolderPath(output, entry.relativePath);
        QString reason;
        const bool copied = writeMergedPath(joinFolderPath(source, entry.relativePath), output, target, copyFile, &reason);
        ++(copied ? outcome.copied : outcome.skipped);
        if (!copied)
            outcome.failures << QStringLiteral("%1: %2").arg(readableFileSystemName(entry.relativePath), reason);
        reportProgress(progress, ++done, total);
    }
    return outcome;
}
