/*
 * Scans a folder tree recursively into nodes that carry their own files plus the totals of
 * everything counted below them. Each call lists one folder, adds up its files, then descends and
 * adds each child's totals to its own. One set of entered folders is shared by the whole
 * recursion, so a folder reached by two paths is counted once.
 */
#include "foldertools/FolderInfo.h"

#include "folder/FolderListing.h"
#include "platform/FileAttributes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The folders entered so far in one scan.
using EnteredFolders = QSet<FolderIdentity>;

FolderInfo scanFolder(const QString& path, int depth, int maxDepth, const CancelFlag* cancel,
                      EnteredFolders* entered)
{
    FolderInfo node;
    if (isCancelled(cancel))
        return node;
    node.path = path;
    node.name = QDir(path).dirName();
    // One listing gives files and folders with their sizes: one metadata call per entry.
    QList<ListedEntry> entries;
    FolderIdentity identity;
    if (!listFolder(path, &entries, &identity)) {
        // A path that is not a folder, or is gone, returns without an error text.
        if (QFileInfo(path).isDir())
            node.error = folderListingError(path);
        return node;
    }
    // The repeated folder still appears, with its name but zero totals.
    if (entered->contains(identity))
        return node;
    entered->insert(identity);

    // Pointers into entries, which must not change until the second loop is done; each recursive
    // call fills a list of its own.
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
        node.totalSize += entry.size;
        ++node.fileCount;
        node.files.append(FolderFileEntry{entry.name, entry.size});
    }
    // Ties go by name, so that a tree reads the same after every scan.
    std::sort(node.files.begin(), node.files.end(),
              [](const FolderFileEntry& a, const FolderFileEntry& b) {
                  return a.size != b.size ? a.size > b.size : a.name < b.name;
              });
    // At the limit the files are counted but the subfolders are neither visited nor counted.
    if (depth >= maxDepth)
        return node;

    for (const ListedEntry* folder : folders) {
        // A cancelled scan returns partial totals, with the children still unsorted.
        if (isCancelled(cancel))
            return node;
        FolderInfo child = scanFolder(folder->path, depth + 1, maxDepth, cancel, entered);
        node.totalSize += child.totalSize;
        node.fileCount += child.fileCount;
        // The extra one is the child itself: a child with two subfolders adds three.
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
    return scanFolder(path, depth, maxDepth, cancel, &entered);
}
