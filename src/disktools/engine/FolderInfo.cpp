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

FolderInfo scanFolder(const QString& path, int depth, int maxDepth, const CancelFlag* cancel,
                      EnteredFolders* entered, Subfolders subfolders = Subfolders::OneByOne)
{
    FolderInfo node;
    if (isCancelled(cancel))
        return node;
    node.path = path;
    node.name = QDir(path).dirName();
    // One listing gives files and folders with their sizes: one metadata call per entry. A link
    // that leads to no folder counts as what it is, a link of its own size.
    QList<ListedEntry> entries;
    FolderIdentity identity;
    if (!listFolder(path, &entries, &identity, OtherLinks::AsFiles)) {
        // A folder out of the system's reach ("File name too long") is no empty one either.
        node.error = isFolderAt(path) ? folderListingError(path) : pathOutOfReach(path);
        return node;
    }
    if (!entered->enter(identity))
        return node;

    QList<const ListedEntry*> folders;
    for (const ListedEntry& entry : entries) {
        if (isCancelled(cancel))
            return node;
        if (hasSystemAttribute(entry.path))
            continue;
        if (entry.isDir) {
            folders.append(&entry);
            continue;
        }
        if (!entered->count(entry.footprint))
            continue;
        node.totalSize += entry.footprint.bytes;
        ++node.fileCount;
        node.files.append(FolderFileEntry{entry.name, entry.footprint.bytes});
    }
    // Ties go by name, so that a tree reads the same after every scan.
    std::sort(node.files.begin(), node.files.end(),
              [](const FolderFileEntry& a, const FolderFileEntry& b) {
                  return a.size != b.size ? a.size > b.size : a.name < b.name;
              });
    if (depth >= maxDepth)
        return node;

    QList<FolderInfo> children(folders.size());
    // Each thread writes its own slots; the list is not touched otherwise until they are done.
    FolderInfo* scanned = children.data();
    const auto scanChildren = [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            scanned[i] = scanFolder(folders.at(qsizetype(i))->path, depth + 1, maxDepth, cancel, entered);
    };
    if (subfolders == Subfolders::AtOnce)
        runInPieces(std::size_t(folders.size()), 1, scanChildren);
    else
        scanChildren(0, 0, std::size_t(folders.size()));
    if (isCancelled(cancel))
        return node;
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
