/*
 * Walks one folder tree with an explicit stack instead of recursion and hands each entry that is
 * not a real folder to a callback. Each folder taken from the stack is listed in name order; its
 * files and links are visited at once, its subfolders are stacked for later.
 */
#include "foldersync/engine/FolderMergeWalk.h"

#include "core/FileSystemName.h"
#include "folder/FolderListing.h"

#include <QByteArrayView>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

#include <dirent.h>

namespace {

// The names in `folder` but "." and "..", in name order; false when it cannot be listed.
bool namesIn(const QString& folder, QStringList* names, const CancelFlag* cancel)
{
    names->clear();
    const std::unique_ptr<DIR, int (*)(DIR*)> open(opendir(fileSystemBytes(folder).constData()), &closedir);
    if (!open)
        return false;
    while (const struct dirent* item = readdir(open.get())) {
        // True although the list is cut short, so that the caller does not report the folder as
        // unreadable; its own poll of the flag ends the walk before a name is used.
        if (isCancelled(cancel))
            return true;
        const QByteArrayView name(item->d_name);
        if (name != ".." && name != ".")
            *names << fileSystemString(name);
    }
    // readdir gives names in no set order; sorting makes the walk's order repeatable.
    names->sort();
    return true;
}

} // namespace

void walkMergedTree(const QString& root, const CancelFlag* cancel,
                    const std::function<void(const OnDisk& entry, const QString& path, const QString& relativePath)>& visit,
                    QStringList* unreadableFolders)
{
    struct Pending {
        QString path;
        QString relative; // "" for the root, else ending in "/"
    };
    QSet<QPair<quint64, quint64>> walked;
    std::vector<Pending> pending{{root, QString()}};
    QStringList names;
    while (!pending.empty()) {
        if (isCancelled(cancel))
            return;
        // Moved out rather than referenced, since push_back below may reallocate the vector.
        const Pending folder = std::move(pending.back());
        pending.pop_back();
        const OnDisk own = onDisk(folder.path);
        if (!own.isDir || !namesIn(folder.path, &names, cancel)) {
            if (unreadableFolders)
                *unreadableFolders << folder.path;
            continue;
        }
        // Device and inode together identify a folder whatever path led to it, which also ends a
        // loop of mounts.
        if (walked.contains({own.device, own.inode}))
            continue;
        walked.insert({own.device, own.inode});
        const std::size_t firstSubfolder = pending.size();
        for (const QString& name : std::as_const(names)) {
            if (isCancelled(cancel))
                return;
            const QString path = joinFolderPath(folder.path, name);
            const OnDisk entry = onDisk(path);
            if (!entry.exists) // gone since it was listed
                continue;
            if (entry.isDir && !entry.isLink)
                pending.push_back({path, folder.relative + name + QLatin1Char('/')});
            else
                visit(entry, path, folder.relative + name);
        }
        // The stack gives back its last item first: subfolders a, b, c are turned to c, b, a, so a
        // is walked next, with all below it, before b.
        std::reverse(pending.begin() + std::ptrdiff_t(firstSubfolder), pending.end());
    }
}
