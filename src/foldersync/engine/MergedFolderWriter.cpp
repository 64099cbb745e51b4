#include "foldersync/engine/MergedFolderWriter.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "folder/FileDigest.h"
#include "folder/FolderListing.h"

#include <QCryptographicHash>

#include <algorithm>

int mergeSourceTree(FolderMergeStatus status)
{
    switch (status) {
    case FolderMergeStatus::Unchanged:
        return 0;
    case FolderMergeStatus::LeftModified:
    case FolderMergeStatus::SameChange:
    case FolderMergeStatus::LeftAdded:
        return 1;
    case FolderMergeStatus::RightModified:
    case FolderMergeStatus::RightAdded:
        return 2;
    default:
        return -1;
    }
}

QString mergeSourceFolder(const FolderMergeRoots& roots, FolderMergeStatus status)
{
    switch (mergeSourceTree(status)) {
    case 0:
        return roots.base;
    case 1:
        return roots.branches[Side::Left];
    case 2:
        return roots.branches[Side::Right];
    default:
        return {};
    }
}

namespace {

// Whether the entry at `path` still has the kind, size, time and identity it was classified with.
bool sameStamp(const QString& path, qint64 size, const FolderFileStamp& stamp)
{
    ListedEntry now;
    if (!listedEntryAt(path, &now) || now.isLink != stamp.isLink || now.isDir != stamp.isDir)
        return false;
    // A link to a folder is merged by its text alone: what the folder holds, and so its time, does
    // not count.
    return stamp.isDir
           || (now.size == size && now.modifiedMs == stamp.modifiedMs && now.footprint.device == stamp.device
               && now.footprint.inode == stamp.inode);
}

// Whether the version of a path in one tree (`path` there) is still the one the compare classified
// by `size` (-1: the tree lacked it), `md5` and `stamp`: the same kind, size, time and identity,
// and the same content by its digest; a tree that lacked it still lacks it.
bool stillAsClassified(const QString& path, qint64 size, const QByteArray& md5, const FolderFileStamp& stamp,
                       const CancelFlag* cancel)
{
    if (size < 0)
        return !onDisk(path).exists;
    if (!sameStamp(path, size, stamp))
        return false;
    if (stamp.isDir)
        return linkedFolderDigest(path) == md5;
    // The same size and time may still hide other bytes (a write within the same millisecond, a
    // time set back): only the digest tells the content was not changed.
    bool readFailed = false;
    const QByteArray digest = hashOfFile(path, QCryptographicHash::Md5, nullptr, &readFailed, cancel);
    return (readFailed ? QByteArray() : digest) == md5;
}

// What the merge tells of a path whose version in `tree` (0 the base, 1 the left, 2 the right)
// changed since the compare.
QString changedText(int tree)
{
    switch (tree) {
    case 0:
        return trText("The base's version changed since the compare: it is a conflict, nothing of it is written.");
    case 1:
        return trText("The left version changed since the compare: it is a conflict, nothing of it is written.");
    default:
        return trText("The right version changed since the compare: it is a conflict, nothing of it is written.");
    }
}

// Why the trees' versions of `entry` are no longer those its status was found for; empty while
// they all are.
QString changeSinceCompare(const FolderMergeRoots& roots, const FolderMergeEntry& entry, const CancelFlag* cancel)
{
    const QStringList folders = roots.all();
    const qint64 sizes[] = {entry.baseSize, entry.size[Side::Left], entry.size[Side::Right]};
    const QByteArray* digests[] = {&entry.baseMd5, &entry.md5[Side::Left], &entry.md5[Side::Right]};
    const FolderFileStamp* stamps[] = {&entry.baseStamp, &entry.stamp[Side::Left], &entry.stamp[Side::Right]};
    for (int tree = 0; tree < 3; ++tree) {
        if (!stillAsClassified(joinFolderPath(folders[tree], entry.relativePath), sizes[tree], *digests[tree],
                               *stamps[tree], cancel))
            return changedText(tree);
    }
    return {};
}

// The copy the merge makes unless a test stands another in: the source is checked once more
// after its bytes are read and before the new file takes the target's place, so that an edit made
// while it was copied is not written either: by the copy itself, which takes only a source that
// stayed the same file while it was read, then against what the compare saw.
bool copyUnchangedSource(const QString& source, qint64 size, const FolderFileStamp& stamp, const QString& target,
                         const std::function<void(const QString&)>& beforeCommit, QString* reason, bool* changed)
{
    std::unique_ptr<SafeFileWriter> written;
    if (!startPathCopy(source, onDisk(source), target, onDisk(target), nullptr, &written, reason, nullptr,
                       beforeCommit)) {
        *changed = *reason == sourceChangedWhileCopied(source);
        return false;
    }
    if (!written)
        return true;
    if (!sameStamp(source, size, stamp)) {
        *changed = true;
        return false;
    }
    if (!written->commit()) {
        *reason = written->errorString();
        return false;
    }
    return true;
}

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
                                      const FileCopier& copyFile,
                                      const std::function<void(const QString& source)>& beforeCommit)
{
    MergedFolderOutcome outcome;
    const qint64 total = std::count_if(entries.cbegin(), entries.cend(), [&roots](const FolderMergeEntry& entry) {
        return !mergeSourceFolder(roots, entry.status).isEmpty();
    });
    qint64 done = 0;
    for (const FolderMergeEntry& entry : entries) {
        if (entry.status == FolderMergeStatus::Conflict) {
            ++outcome.skipped;
            ++outcome.conflicts;
            if (!entry.unreadable.isEmpty()) {
                ++outcome.unreadable;
                outcome.failures << QStringLiteral("%1: %2").arg(readableFileSystemName(entry.relativePath), entry.unreadable);
            }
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
        const int tree = mergeSourceTree(entry.status);
        bool changedWhileCopied = false;
        const FileCopier checkedCopy = [&](const QString& from, const QString& to, QString* reason) {
            return copyUnchangedSource(from, tree == 0 ? entry.baseSize : entry.size[tree == 1 ? Side::Left : Side::Right],
                                       tree == 0 ? entry.baseStamp : entry.stamp[tree == 1 ? Side::Left : Side::Right],
                                       to, beforeCommit, reason, &changedWhileCopied);
        };
        const QString target = joinFolderPath(output, entry.relativePath);
        QString reason;
        const bool copied = writeMergedPath(joinFolderPath(source, entry.relativePath), output, target,
                                            copyFile ? copyFile : checkedCopy, &reason);
        ++(copied ? outcome.copied : outcome.skipped);
        if (changedWhileCopied) {
            ++outcome.changedSinceCompare;
            reason = changedText(tree);
        }
        if (!copied)
            outcome.failures << QStringLiteral("%1: %2").arg(readableFileSystemName(entry.relativePath), reason);
        reportProgress(progress, ++done, total);
    }
    return outcome;
}
