#include "disktools/engine/FolderInfo.h"

#include "core/Concurrently.h"
#include "core/FileSystemName.h"
#include "folder/FolderListing.h"
#include "platform/FileAttributes.h"

#include <QDir>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace {

// The folders entered and the files with several names counted so far in one scan, by all its
// threads.
class EnteredFolders
{
public:
    // False when the folder was entered before.
    bool enter(const FolderIdentity& identity)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_entered.contains(identity))
            return false;
        m_entered.insert(identity);
        return true;
    }

    // False when the file was counted before under another name. A file with one name is met
    // once, as every folder is entered once; only those with more are remembered.
    bool count(const DiskFootprint& file)
    {
        if (!file.hardLinked || !file.hasIdentity())
            return true;
        const QMutexLocker lock(&m_mutex);
        const std::pair<quint64, quint64> identity(file.device, file.inode);
        if (m_counted.contains(identity))
            return false;
        m_counted.insert(identity);
        return true;
    }

private:
    QMutex m_mutex;
    QSet<FolderIdentity> m_entered;
    QSet<std::pair<quint64, quint64>> m_counted;
};

// The subfolders of the root are scanned a few at a time: listing is bound by the latency of
// metadata calls, which several threads overlap.
enum class Subfolders { OneByOne, AtOnce };

// What a folder past the depth limit adds to the totals above it. Such folders get no rows, so
// only their sums are kept.
struct BelowLimit {
    qint64 bytes = 0;
    int files = 0;
    int folders = 0;
};

// Whether the folder is entered now, with the reason it cannot be listed when it cannot; the
// entries it holds are left in `countable` (no folder entered before, no file counted before).
bool enterFolder(const QString& path, EnteredFolders* entered, QList<ListedEntry>* countable, QString* error)
{
    FolderIdentity identity;
    // One listing gives files and folders with their sizes: one metadata call per entry. A link
    // that leads to no folder counts as what it is, a link of its own size.
    if (!listFolder(path, countable, &identity, OtherLinks::AsFiles)) {
        // A folder out of the system's reach ("File name too long") is no empty one either.
        *error = isFolderAt(path) ? folderListingError(path) : pathOutOfReach(path);
        return false;
    }
    if (!entered->enter(identity)) {
        countable->clear();
        return false;
    }
    // Filtered where they were listed: an entry is large, and a folder may hold thousands.
    countable->removeIf([entered](const ListedEntry& entry) {
        return hasSystemAttribute(entry.path) || (!entry.isDir && !entered->count(entry.footprint));
    });
    return true;
}

// Sums the folder at `path` and everything below it, as the rows above it count them, without
// keeping a row for any of it.
void countBelowLimit(const QString& path, const CancelFlag* cancel, EnteredFolders* entered, BelowLimit* sums)
{
    QList<ListedEntry> entries;
    QString error;
    if (isCancelled(cancel) || !enterFolder(path, entered, &entries, &error))
        return;
    for (const ListedEntry& entry : std::as_const(entries)) {
        if (isCancelled(cancel))
            return;
        if (entry.isDir) {
            ++sums->folders;
            countBelowLimit(entry.path, cancel, entered, sums);
            continue;
        }
        sums->bytes += entry.footprint.bytes;
        ++sums->files;
    }
}

FolderInfo scanFolder(const QString& path, int depth, int maxDepth, const CancelFlag* cancel,
                      EnteredFolders* entered, Subfolders subfolders = Subfolders::OneByOne)
{
    FolderInfo node;
    if (isCancelled(cancel))
        return node;
    node.path = path;
    node.name = QDir(path).dirName();
    QList<ListedEntry> entries;
    if (!enterFolder(path, entered, &entries, &node.error))
        return node;

    QList<const ListedEntry*> folders;
    for (const ListedEntry& entry : std::as_const(entries)) {
        if (isCancelled(cancel))
            return node;
        if (entry.isDir) {
            folders.append(&entry);
            continue;
        }
        node.totalSize += entry.footprint.bytes;
        ++node.fileCount;
        node.files.append(FolderFileEntry{entry.name, entry.footprint.bytes});
    }
    // Ties go by name, so that a tree reads the same after every scan.
    std::sort(node.files.begin(), node.files.end(),
              [](const FolderFileEntry& a, const FolderFileEntry& b) {
                  return a.size != b.size ? a.size > b.size : a.name < b.name;
              });

    // A folder at the limit shows no subfolders, but carries all they hold, as du's totals do.
    const bool rowsBelow = depth < maxDepth;
    QList<FolderInfo> children(rowsBelow ? folders.size() : 0);
    QList<BelowLimit> sums(rowsBelow ? 0 : folders.size());
    // Each thread writes its own slots; the lists are not touched otherwise until they are done.
    FolderInfo* scanned = children.data();
    BelowLimit* counted = sums.data();
    const auto scanChildren = [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const QString& childPath = folders.at(qsizetype(i))->path;
            if (rowsBelow)
                scanned[i] = scanFolder(childPath, depth + 1, maxDepth, cancel, entered);
            else
                countBelowLimit(childPath, cancel, entered, &counted[i]);
        }
    };
    if (subfolders == Subfolders::AtOnce)
        runInPieces(std::size_t(folders.size()), 1, scanChildren);
    else
        scanChildren(0, 0, std::size_t(folders.size()));
    if (isCancelled(cancel))
        return node;
    for (const BelowLimit& below : std::as_const(sums)) {
        node.totalSize += below.bytes;
        node.fileCount += below.files;
        node.folderCount += below.folders + 1;
    }
    for (FolderInfo& child : children) {
        node.totalSize += child.totalSize;
        node.fileCount += child.fileCount;
        node.folderCount += child.folderCount + 1;
        node.children.append(std::move(child));
    }
    std::sort(node.children.begin(), node.children.end(),
              [](const FolderInfo& a, const FolderInfo& b) {
                  return a.totalSize != b.totalSize ? a.totalSize > b.totalSize : a.name < b.name;
              });
    return node;
}

} // namespace

FolderInfo scanFolderInfo(const QString& path, int depth, int maxDepth, const CancelFlag* cancel)
{
    EnteredFolders entered;
    return scanFolder(path, depth, maxDepth, cancel, &entered, Subfolders::AtOnce);
}
