#include "foldersync/engine/MergedFolderWriter.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "folder/FileDigest.h"
#include "folder/FolderListing.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

// Whether the file at `path` still has the kind, size, time, identity and execute bits it was
// classified with; a link only has to be a link still (its text is its content).
bool sameStamp(const QString& path, qint64 size, const FolderFileStamp& stamp)
{
    const OnDisk now = onDisk(path);
    if (!now.exists || now.isLink != (stamp.kind == FolderEntryKind::Link))
        return false;
    if (now.isLink)
        return true;
    return now.isFile && now.size == size && now.modifiedMs == stamp.modifiedMs && now.device == stamp.device
           && now.inode == stamp.inode && uint(now.mode & kExecuteBits) == stamp.executable;
}

// Whether the version of a path in one tree (`path` there) is still the one the compare classified:
// a folder still a folder, a tree that lacked it still lacking it, a link still a link with the same
// text, a file with the same size, time, identity, mode and content by its digest.
bool stillAsClassified(const QString& path, qint64 size, const QByteArray& md5, const FolderFileStamp& stamp,
                       const CancelFlag* cancel)
{
    if (stamp.kind == FolderEntryKind::Folder) {
        const OnDisk now = onDisk(path);
        return now.isDir && !now.isLink;
    }
    if (size < 0)
        return !onDisk(path).exists;
    if (!sameStamp(path, size, stamp))
        return false;
    if (stamp.kind == FolderEntryKind::Link)
        return linkTextDigest(path) == md5;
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
    for (int tree = 0; tree < 3; ++tree) {
        if (!stillAsClassified(joinFolderPath(folders[tree], entry.relativePath), entry.sizeIn(tree), entry.md5In(tree),
                               entry.stampIn(tree), cancel))
            return changedText(tree);
    }
    return {};
}

// The copy the merge makes unless a test stands another in: the source is checked once more
// after its bytes are read and before the new file takes the target's place, so that an edit made
// while it was copied is not written either: by the copy itself, which takes only a source that
// stayed the same file while it was read, then against what the compare saw. A cancel stops it
// inside a large file, and one that comes after its bytes are read still keeps it from taking the
// target's place.
bool copyUnchangedSource(const QString& source, qint64 size, const FolderFileStamp& stamp, const QString& target,
                         const std::function<void(const QString&)>& beforeCommit, const CancelFlag* cancel,
                         QString* reason, bool* changed)
{
    std::unique_ptr<SafeFileWriter> written;
    if (!startPathCopy(source, onDisk(source), target, onDisk(target), nullptr, &written, reason, cancel,
                       beforeCommit)) {
        *changed = *reason == sourceChangedWhileCopied(source);
        return false;
    }
    if (!written)
        return true;
    if (isCancelled(cancel))
        return false;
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
        return mergeSourceTree(entry.status) >= 0;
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
        if (!entry.note.isEmpty())
            outcome.notes << QStringLiteral("%1: %2").arg(readableFileSystemName(entry.relativePath), entry.note);
        const int tree = mergeSourceTree(entry.status);
        if (tree < 0)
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
        // A folder taken where a file was is written by what it holds, which are paths of their own.
        if (entry.stampIn(tree).kind == FolderEntryKind::Folder) {
            reportProgress(progress, ++done, total);
            continue;
        }
        bool changedWhileCopied = false;
        const FileCopier checkedCopy = [&](const QString& from, const QString& to, QString* reason) {
            return copyUnchangedSource(from, entry.sizeIn(tree), entry.stampIn(tree), to, beforeCommit, cancel, reason,
                                       &changedWhileCopied);
        };
        const QString target = joinFolderPath(output, entry.relativePath);
        QString reason;
        const bool copied = writeMergedPath(joinFolderPath(roots.all().at(tree), entry.relativePath), output, target,
                                            copyFile ? copyFile : checkedCopy, &reason);
        if (!copied && isCancelled(cancel)) {
            outcome.cancelled = true;
            return outcome;
        }
        ++(copied ? outcome.copied : outcome.skipped);
        if (changedWhileCopied) {
            ++outcome.changedSinceCompare;
            reason = changedText(tree);
        } else if (!copied) {
            ++outcome.failed;
        }
        if (!copied)
            outcome.failures << QStringLiteral("%1: %2").arg(readableFileSystemName(entry.relativePath), reason);
        reportProgress(progress, ++done, total);
    }
    return outcome;
}
