#pragma once

#include "core/CancelFlag.h"
#include "folder/DiskFootprint.h"
#include "folder/ModifiedTime.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class QFileInfo;

// One entry of a folder listing: a file or a folder, or a link to one (links are followed), or, where
// asked for, a link that leads to neither.
// It is also the "file information" that the file compare functions take; a QFileInfo converts to
// it, so a caller holding only paths can write compareFilePair(QFileInfo(a), QFileInfo(b), ...).
struct ListedEntry {
    QString name;       // the entry's own name
    QString path;       // absolute, "/" separators
    qint64 size = 0; // bytes; 0 for a folder on every system, as Windows reports it
    // Milliseconds since the epoch, as rows keep it too.
    qint64 modifiedMs = kNoModifiedTime;
    bool isDir = false;
    // The entry is a symbolic link (its other fields describe what it points to). Walks that must
    // not meet one file or folder twice leave links out.
    bool isLink = false;
    // A link that reaches no file or folder (it leads nowhere, round in a loop, or to a pipe or a
    // device): it stands for itself, never a folder, with the link's own size and time.
    bool leadsNowhere = false;
    // The entry itself, not what a link points to; zero for a folder.
    DiskFootprint footprint;

    ListedEntry() = default;
    ListedEntry(const QFileInfo& info);
};

// What makes a folder the same folder whatever path leads to it, so that a walk never descends
// into a folder it is already inside (a link pointing back up the tree).
struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    QString canonicalPath; // where the system has no inode numbers
    bool operator==(const FolderIdentity& other) const
    {
        return device == other.device && inode == other.inode
               && canonicalPath == other.canonicalPath;
    }
};

inline size_t qHash(const FolderIdentity& identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode, identity.canonicalPath);
}

// How a listing gives links that lead to no file.
enum class OtherLinks {
    Skip,    // a broken link, or one to a device or a pipe, is not listed; one to a folder lists as that folder
    // Each listed as the link it is (leadsNowhere), as a copy that keeps links brings it; one to a
    // folder lists as that folder. What the walks that compare, sync and remove trees list.
    AsLinks,
    AsFiles, // each listed as a file of the link's own size, one to a folder too: what a disk usage counts
};

// Lists the folder once, not recursively: files, folders and links to either, in no particular
// order. Hidden entries (a name starting with a dot here; the hidden attribute on Windows), "."
// and "..", other links unless asked for, and every other kind of entry are left out. Each entry
// costs one metadata call, a link two. False, with nothing listed, when `path` is empty or is not
// a folder that can be read; otherwise `identity` (when given) receives the folder's identity.
// `cancel` is read before every entry, as a folder may hold hundreds of thousands: once it is
// raised the listing stops and gives nothing, as for a folder that cannot be read.
bool listFolder(const QString& path, QList<ListedEntry>* entries, FolderIdentity* identity,
                OtherLinks otherLinks = OtherLinks::Skip, const CancelFlag* cancel = nullptr);

// The entry at `path` (links followed) as a listing would give it; false when there is none or
// it is neither a file nor a folder. Unlike QFileInfo, it reaches names that are not UTF-8.
bool listedEntryAt(const QString& path, ListedEntry* entry);

// Whether `path` (links followed) is a folder, reached by its name's bytes.
bool isFolderAt(const QString& path);

// The identity of the file or folder at `path` (links followed), the same for every path that
// reaches it: hard links, bind mounts and links. False when there is nothing there.
bool entryIdentityAt(const QString& path, FolderIdentity* identity);

// Why `path` cannot be listed, asked of the system again (a listing on another thread has lost
// its error by then).
QString folderListingError(const QString& path);

// `folder` + "/" + `name`; empty when `folder` is empty, so that a side without a folder never
// turns into a path below the file-system root.
QString joinFolderPath(const QString& folder, const QString& name);

// The entries in name order, as pointers into `entries`: an entry is large, and a sort moves
// what it sorts many times. A walk goes into a folder's subfolders in this order, and what lists
// ahead of it goes the same way.
std::vector<const ListedEntry*> entriesByName(const QList<ListedEntry>& entries);

// The absolute, cleaned form of a root folder path; empty stays empty.
QString absoluteFolderPath(const QString& path);
