/*
 * Builds a merged folder from three trees: an entry's status picks the tree its file is copied
 * from, and the copy goes ahead only while all three trees still hold what the compare recorded.
 * For each entry with a source, writeMergedFolder checks the trees again, then has the target's
 * path checked and the file copied. A failed entry adds its reason to the outcome and the loop
 * goes on; a cancel leaves files already written in place.
 */
#include "foldertools/engine/MergedFolderWriter.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "folder/FileDigest.h"
#include "folder/FolderListing.h"

#include <QCryptographicHash>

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
    // The empty string is the sign for "nothing to write", so an empty path in the roots would
    // silently drop its entries.
    default:
        return {};
    }
}

bool stillAsClassified(const QString& path, qint64 size, const QByteArray& md5, const FolderFileStamp& stamp,
                       const CancelFlag* cancel)
{
    // A negative size records that the path was absent, so a file that has appeared since counts
    // as a change.
    if (size < 0)
        return !onDisk(path).exists;
    ListedEntry now;
    if (!listedEntryAt(path, &now) || now.isLink != stamp.isLink || now.isDir != stamp.isDir)
        return false;
    // A link to a folder is merged by its text alone: what the folder holds, and so its time, does
    // not count.
    if (stamp.isDir)
        return linkedFolderDigest(path) == md5;
    if (now.size != size || now.modifiedMs != stamp.modifiedMs || now.footprint.device != stamp.device
        || now.footprint.inode != stamp.inode)
        return false;
    // The same size and time may still hide other bytes (a write within the same millisecond, a
    // time set back): only the digest tells the content was not changed.
    bool readFailed = false;
    const QByteArray digest = hashOfFile(path, QCryptographicHash::Md5, nullptr, &readFailed, cancel);
    // A failed read counts as an empty digest, which matches only a recorded digest that is empty
    // too.
    return (readFailed ? QByteArray() : digest) == md5;
}

namespace {

// Why the trees' versions of `entry` are no longer those its status was found for; empty while
// they all are.
QString changeSinceCompare(const FolderMergeRoots& roots, const FolderMergeEntry& entry, const CancelFlag* cancel)
{
    // All three versions are checked although one is copied, because the status rests on all of
    // them: a left change stops being a plain one if the right file was edited meanwhile.
    if (!stillAsClassified(joinFolderPath(roots.base, entry.relativePath), entry.baseSize, entry.baseMd5,
                           entry.baseStamp, cancel))
        return trText("The base's version changed since the compare: it is a conflict, nothing of it is written.");
    if (!stillAsClassified(joinFolderPath(roots.left, entry.relativePath), entry.leftSize, entry.leftMd5,
                           entry.leftStamp, cancel))
        return trText("The left version changed since the compare: it is a conflict, nothing of it is written.");
    if (!stillAsClassified(joinFolderPath(roots.right, entry.relativePath), entry.rightSize, entry.rightMd5,
                           entry.rightStamp, cancel))
        return trText("The right version changed since the compare: it is a conflict, nothing of it is written.");
    return {};
}

bool writeMergedPath(const QString& source, const QString& output, const QString& target, const FileCopier& copyFile,
                     QString* reason)
{
    // This must come before makeFolders, which could otherwise create folders on the far side of
    // the link.
    const QString link = linkOnTheWay(output, target);
    if (!link.isEmpty()) {
        *reason = trText("It lies in a folder reached through the link %1: nothing is written there.")
                      .arg(readableFileSystemName(link));
        return false;
    }
    if (!makeFolders(target.left(target.lastIndexOf(QLatin1Char('/'))), nullptr, reason))
        return false;
    // Replacing a file by a new one can succeed on Unix even when the old one is read-only, so the
    // mark is tested here.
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
    // Counts just the entries that report progress below: of 10 with 2 conflicts and 1 deletion,
    // total is 7 and done ends at 7.
    const qint64 total = std::count_if(entries.cbegin(), entries.cend(), [&roots](const FolderMergeEntry& entry) {
        return !mergeSourceFolder(roots, entry.status).isEmpty();
    });
    qint64 done = 0;
    for (const FolderMergeEntry& entry : entries) {
        // Conflicts have no source either, so they are counted before the empty test, which passes
        // over the rest uncounted.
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
        const QString changed = changeSinceCompare(roots, entry, cancel);
        // A cancel may have cut the hashing short, so the flag is read again before a mismatch is
        // taken for a change.
        if (isCancelled(cancel)) {
            outcome.cancelled = true;
            return outcome;
        }
        if (!changed.isEmpty()) {
            ++outcome.skipped;
            ++outcome.changedSinceCompare;
            outcome.failures << QStringLiteral("%1: %2").arg(readableFileSystemName(entry.relativePath), changed);
            reportProgress(progress, ++done, total);
            continue;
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
