#include "foldersync/engine/FolderMergeCompare.h"

#include "core/FileSystemName.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "folder/BlockReader.h"
#include "folder/FileDigestPool.h"
#include "folder/FileOperations.h"
#include "foldersync/engine/FolderMergeMoves.h"
#include "foldersync/engine/FolderMergeWalk.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <utility>
#include <vector>

namespace {

FolderFileStamp stampOf(const OnDisk& entry)
{
    const FolderEntryKind kind = entry.isLink ? FolderEntryKind::Link
                                 : entry.isFile ? FolderEntryKind::File
                                                : FolderEntryKind::Other;
    return FolderFileStamp{entry.modifiedMs, entry.device, entry.inode, kind,
                           kind == FolderEntryKind::File ? uint(entry.mode & kExecuteBits) : 0u};
}

// The walk lists no folders: one that holds nothing is seen only by asking the disk at the name
// another tree has a file by.
void markFoldersInTheWay(const QStringList& roots, QList<FolderTreeScan>* scans)
{
    for (int tree = 0; tree < scans->size(); ++tree) {
        FolderHashes& own = (*scans)[tree].hashes;
        for (int other = 0; other < scans->size(); ++other) {
            if (other == tree)
                continue;
            const FolderHashes& theirs = (*scans)[other].hashes;
            for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
                if (it->isFolder || own.contains(it.key()))
                    continue;
                const OnDisk there = onDisk(joinFolderPath(roots[tree], it.key()));
                if (there.isDir && !there.isLink)
                    own.insert(it.key(), FolderHashEntry{0, {}, {}, true});
            }
        }
    }
}

// Set apart from the digest of a file holding the same bytes.
QByteArray digestOfLinkText(const QByteArray& text)
{
    return QCryptographicHash::hash("link\n" + text, QCryptographicHash::Md5);
}

} // namespace

QByteArray linkTextDigest(const QString& path)
{
    QByteArray text;
    return readLinkText(path, &text) ? digestOfLinkText(text) : QByteArray();
}

bool sameVersion(const FolderHashEntry& a, const FolderHashEntry& b)
{
    if (a.isFolder || b.isFolder)
        return a.isFolder && b.isFolder;
    return !a.md5.isEmpty() && a.md5 == b.md5 && a.stamp.kind == b.stamp.kind && a.stamp.executable == b.stamp.executable;
}

QList<FolderTreeScan> scanFolderTrees(const QStringList& roots, const CancelFlag* cancel, RunProgress* progress)
{
    // All trees are listed first and read in one pool, so that the threads stay busy from the
    // first file of the base to the last of the right, and the progress covers all of them.
    QList<FolderTreeScan> scans(roots.size());
    std::vector<DigestJob> jobs;
    std::vector<QString> keys;
    std::vector<int> treeOf;
    std::vector<FolderFileStamp> stamps;
    qint64 totalBytes = 0;
    for (int tree = 0; tree < roots.size(); ++tree) {
        FolderTreeScan& scan = scans[tree];
        QStringList unreadable;
        walkMergedTree(
            roots[tree], cancel,
            [&](const OnDisk& entry, const QString& path, const QString& relativePath) {
                const FolderFileStamp stamp = stampOf(entry);
                switch (stamp.kind) {
                case FolderEntryKind::File:
                    jobs.push_back(DigestJob{entry.size, path, {}});
                    keys.push_back(relativePath);
                    treeOf.push_back(tree);
                    stamps.push_back(stamp);
                    totalBytes += entry.size;
                    return;
                case FolderEntryKind::Link: {
                    // A link is the same where its text is the same; what it leads to, if
                    // anything, is not merged (the merged folder gets the link).
                    QByteArray text;
                    const bool read = readLinkText(path, &text);
                    scan.hashes.insert(relativePath,
                                       FolderHashEntry{text.size(), read ? digestOfLinkText(text) : QByteArray(), stamp, false});
                    return;
                }
                case FolderEntryKind::Folder: // the walk enters folders; it gives none
                case FolderEntryKind::Other:
                    // Never opened: the open of a pipe waits for a writer.
                    scan.hashes.insert(relativePath, FolderHashEntry{0, {}, stamp, false});
                    return;
                }
            },
            &unreadable);
        scan.rootListed = !unreadable.contains(roots[tree]);
        unreadable.removeAll(roots[tree]);
        scan.unreadableFolders = unreadable;
    }
    digestFiles(&jobs, totalBytes, cancel, progress);
    for (std::size_t i = 0; i < jobs.size(); ++i)
        scans[treeOf[i]].hashes.insert(keys[i], FolderHashEntry{jobs[i].size, std::move(jobs[i].digest), stamps[i], false});
    markFoldersInTheWay(roots, &scans);
    return scans;
}

FolderHashes scanFolderHashes(const QString& root, const CancelFlag* cancel, RunProgress* progress)
{
    return scanFolderTrees({root}, cancel, progress).first().hashes;
}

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

namespace {

// Whether the merged folder keeps the path: it is dropped only where a deletion was taken.
bool keptInMerge(FolderMergeStatus status)
{
    return status != FolderMergeStatus::LeftDeleted && status != FolderMergeStatus::RightDeleted && status != FolderMergeStatus::BothDeleted;
}

// Whether the merged folder may get a file or a link at the path: a conflict may be settled for
// any version that is not a folder; otherwise the version taken is.
bool keepsNonFolder(const FolderMergeEntry& entry)
{
    const auto isNonFolder = [&entry](int tree) {
        return entry.isIn(tree) && entry.stampIn(tree).kind != FolderEntryKind::Folder;
    };
    if (entry.status == FolderMergeStatus::Conflict)
        return isNonFolder(0) || isNonFolder(1) || isNonFolder(2);
    const int taken = mergeSourceTree(entry.status);
    return taken >= 0 && isNonFolder(taken);
}

// A file that the merge keeps where it also keeps something below a folder of the same name (one
// side added a file, the other a folder) cannot be written both ways: the file and everything
// below the folder are conflicts for the user to settle.
void markFileFolderClashes(QList<FolderMergeEntry>* entries)
{
    QHash<QString, qsizetype> kept;
    for (qsizetype i = 0; i < entries->size(); ++i) {
        if (keepsNonFolder(entries->at(i)))
            kept.insert(entries->at(i).relativePath, i);
    }
    for (qsizetype i = 0; i < entries->size(); ++i) {
        FolderMergeEntry& entry = (*entries)[i];
        if (!keptInMerge(entry.status))
            continue;
        for (qsizetype slash = entry.relativePath.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = entry.relativePath.lastIndexOf(QLatin1Char('/'), slash - 1)) {
            const auto file = kept.constFind(entry.relativePath.left(slash));
            if (file != kept.cend()) {
                entry.status = FolderMergeStatus::Conflict;
                (*entries)[*file].status = FolderMergeStatus::Conflict;
            }
        }
    }
}

} // namespace

FolderMergeStatus classifyMergePath(const FolderHashEntry* base, const FolderHashEntry* left, const FolderHashEntry* right)
{
    const auto unread = [](const FolderHashEntry* version) { return version && !version->isFolder && version->md5.isEmpty(); };
    if (unread(base) || unread(left) || unread(right)) {
        if (!left && !right)
            return FolderMergeStatus::BothDeleted;
        return left && right && sameVersion(*left, *right) ? FolderMergeStatus::SameChange : FolderMergeStatus::Conflict;
    }
    if (!base) {
        if (left && right)
            return sameVersion(*left, *right) ? FolderMergeStatus::SameChange : FolderMergeStatus::Conflict;
        return left ? FolderMergeStatus::LeftAdded : FolderMergeStatus::RightAdded;
    }
    // A deletion is taken only where the other side left the file as it was: dropping a change
    // made on the other side would lose it without a word.
    if (!left && !right)
        return FolderMergeStatus::BothDeleted;
    if (!left)
        return sameVersion(*right, *base) ? FolderMergeStatus::LeftDeleted : FolderMergeStatus::Conflict;
    if (!right)
        return sameVersion(*left, *base) ? FolderMergeStatus::RightDeleted : FolderMergeStatus::Conflict;
    const bool leftKept = sameVersion(*left, *base);
    const bool rightKept = sameVersion(*right, *base);
    if (leftKept && rightKept)
        return FolderMergeStatus::Unchanged;
    if (leftKept)
        return FolderMergeStatus::RightModified;
    if (rightKept)
        return FolderMergeStatus::LeftModified;
    return sameVersion(*left, *right) ? FolderMergeStatus::SameChange : FolderMergeStatus::Conflict;
}

QList<FolderMergeEntry> classifyFolderTrees(const FolderHashes& base, const FolderHashes& left, const FolderHashes& right)
{
    // Each key folded once: a case-blind compare of the raw keys would fold them at every step.
    std::vector<std::pair<QString, QString>> keys;
    keys.reserve(std::size_t(base.size() + left.size() + right.size()));
    for (const FolderHashes* tree : {&base, &left, &right}) {
        for (auto it = tree->cbegin(); it != tree->cend(); ++it)
            keys.emplace_back(it.key().toCaseFolded(), it.key());
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    QList<FolderMergeEntry> entries;
    entries.reserve(qsizetype(keys.size()));
    for (const auto& key : keys) {
        const QString& path = key.second;
        const auto inBase = base.constFind(path);
        const auto inLeft = left.constFind(path);
        const auto inRight = right.constFind(path);
        const FolderHashEntry* b = inBase == base.cend() ? nullptr : &*inBase;
        const FolderHashEntry* l = inLeft == left.cend() ? nullptr : &*inLeft;
        const FolderHashEntry* r = inRight == right.cend() ? nullptr : &*inRight;
        const auto isFolder = [](const FolderHashEntry* version) { return version && version->isFolder; };
        const auto isFile = [](const FolderHashEntry* version) { return version && !version->isFolder; };
        if (!isFile(b) && !isFile(l) && !isFile(r))
            continue;
        FolderMergeEntry entry;
        entry.relativePath = path;
        // A folder stands against a file like any other change of kind: taken where only one side
        // made it; what the folder holds comes with its own paths.
        entry.status = classifyMergePath(b, l, r);
        const auto fill = [&](const FolderHashEntry* version, qint64* size, QByteArray* md5, FolderFileStamp* stamp) {
            if (isFile(version)) {
                *size = version->size;
                *md5 = version->md5;
                *stamp = version->stamp;
            } else if (isFolder(version)) {
                stamp->kind = FolderEntryKind::Folder;
            }
        };
        fill(b, &entry.baseSize, &entry.baseMd5, &entry.baseStamp);
        const PerSide<const FolderHashEntry*> sides{l, r};
        for (const Side side : kBothSides)
            fill(sides[side], &entry.size[side], &entry.md5[side], &entry.stamp[side]);
        entries.append(std::move(entry));
    }
    markFileFolderClashes(&entries);
    return entries;
}

namespace {

// The trees' names in the reasons, in the order of FolderMergeRoots::all().
QString unreadableVersionText(int tree, const QString& reason)
{
    switch (tree) {
    case 0:
        return trText("The base's version cannot be read: %1").arg(reason);
    case 1:
        return trText("The left version cannot be read: %1").arg(reason);
    default:
        return trText("The right version cannot be read: %1").arg(reason);
    }
}

QString unreadableFolderText(int tree, const QString& folder, const QString& reason)
{
    const QString shown = readableFileSystemName(folder);
    switch (tree) {
    case 0:
        return trText("The base's folder %1 cannot be read: %2").arg(shown, reason);
    case 1:
        return trText("The left folder %1 cannot be read: %2").arg(shown, reason);
    default:
        return trText("The right folder %1 cannot be read: %2").arg(shown, reason);
    }
}

// Why the entry at `path` gave no digest, asked of the system again.
QString fileReadError(const QString& path)
{
    const OnDisk entry = onDisk(path);
    if (entry.isLink) {
        QByteArray text;
        QString reason;
        return readLinkText(path, &text, &reason) ? trText("it changed while it was read") : reason;
    }
    if (entry.exists && !entry.isFile && !entry.isDir)
        return trText("it is a pipe, a socket or a device, which the merge never copies");
    BlockReader reader;
    return reader.open(path) ? trText("it could not be read whole") : systemErrorText(errno);
}

// Gives the paths of `result` that a tree could not read their conflict and its reason: a version
// without a digest, and whatever lies below a folder a tree could not list, that folder included.
void markUnreadable(const QStringList& roots, const QList<FolderTreeScan>& scans, FolderMergeResult* result)
{
    QList<FolderMergeEntry>& entries = result->entries;
    for (FolderMergeEntry& entry : entries) {
        for (int tree = 0; tree < 3 && entry.status == FolderMergeStatus::Conflict; ++tree) {
            if (entry.sizeIn(tree) >= 0 && entry.md5In(tree).isEmpty()) {
                entry.unreadable = unreadableVersionText(tree, fileReadError(joinFolderPath(roots[tree], entry.relativePath)));
                break;
            }
        }
    }
    bool added = false;
    for (int tree = 0; tree < scans.size(); ++tree) {
        for (const QString& folder : scans[tree].unreadableFolders) {
            const QString relative = folder.mid(roots[tree].size() + 1);
            const QString why = unreadableFolderText(tree, relative, folderListingError(folder));
            // The folder has a row of its own where nothing else tells of it.
            bool told = false;
            for (FolderMergeEntry& entry : entries) {
                if (entry.relativePath != relative && !entry.relativePath.startsWith(relative + QLatin1Char('/')))
                    continue;
                told = true;
                entry.status = FolderMergeStatus::Conflict;
                if (entry.unreadable.isEmpty())
                    entry.unreadable = why;
            }
            if (!told) {
                FolderMergeEntry entry;
                entry.relativePath = relative;
                entry.status = FolderMergeStatus::Conflict;
                entry.unreadable = why;
                entries.append(std::move(entry));
                added = true;
            }
        }
    }
    if (added)
        std::stable_sort(entries.begin(), entries.end(), [](const FolderMergeEntry& a, const FolderMergeEntry& b) {
            return std::forward_as_tuple(a.relativePath.toCaseFolded(), a.relativePath)
                   < std::forward_as_tuple(b.relativePath.toCaseFolded(), b.relativePath);
        });
    result->unreadableConflicts = int(std::count_if(entries.cbegin(), entries.cend(),
                                                     [](const FolderMergeEntry& entry) { return !entry.unreadable.isEmpty(); }));
}

} // namespace

FolderMergeResult compareFolderTrees(const FolderMergeRoots& roots, const CancelFlag* cancel, RunProgress* progress)
{
    FolderMergeResult result;
    const QList<FolderTreeScan> scans = scanFolderTrees(roots.all(), cancel, progress);
    result.cancelled = isCancelled(cancel);
    if (result.cancelled)
        return result;
    const QStringList names = roots.all();
    for (int tree = 0; tree < scans.size(); ++tree) {
        if (!scans[tree].rootListed && result.unreadableRoot.isEmpty())
            result.unreadableRoot = names[tree];
        result.unreadableFolders += int(scans[tree].unreadableFolders.size());
    }
    if (!result.unreadableRoot.isEmpty())
        return result;
    result.entries = classifyFolderTrees(scans[0].hashes, scans[1].hashes, scans[2].hashes);
    markUnreadable(names, scans, &result);
    noteChangesLostToDeletions(roots, &result.entries, cancel);
    result.conflictCount = int(std::count_if(result.entries.cbegin(), result.entries.cend(),
                                             [](const FolderMergeEntry& entry) { return entry.status == FolderMergeStatus::Conflict; }));
    return result;
}
