#pragma once

#include "core/Side.h"
#include "folder/FolderListing.h"
#include "folder/SyncPlan.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

struct OnDisk;

// What a listing showed of one entry, to tell later whether it is still so.
struct ListedState {
    bool isDir = false;
    bool isLink = false;
    qint64 size = 0;
    QDateTime modified;
    // The entry's own identity (a link's, not what it points to); 0 where the listing has none.
    // A file written anew under the same name, or another file renamed over it, has another.
    quint64 device = 0;
    quint64 inode = 0;
    // The compare found the file and its pair not the same (other bytes, or a side it could not
    // read): a copy over it is written even where its size and time are the source's.
    bool differs = false;
};

// What the analysis listed of a row's entry (a FolderDiffItem's or a SyncPlanItem's) on one side:
// none where it found nothing. A file meeting a folder is one row: the side with an identity of its
// own is the file.
std::optional<ListedState> listedOnSide(const FolderDiffItem& row, Side side);
std::optional<ListedState> listedOnSide(const SyncPlanItem& item, Side side);

// What a listing showed below a place the operations act on, by absolute path: the entry it
// listed there, or none where it listed the other side's entry and nothing on this one. A path it
// holds nothing for is one it never covered (a hidden name, an entry its filters left out).
using ListedEntries = QHash<QString, std::optional<ListedState>>;

// A file of the size and time the listing saw. A folder's time moves with every change inside
// it, so a folder is only ever checked entry by entry.
bool sameFileAsListed(qint64 size, qint64 modifiedMs, qint64 listedSize, const QDateTime& listedModified);
// The entry now at a path is still as listed: of that kind and, for a file, of that size, time and
// identity; a link by its own identity where the listing has one, else by the size and time of
// what it points to (a folder counts by its kind alone, checked entry by entry). With no
// listed state, the listing showed nothing there: nothing may be there now. A pipe, a socket or a
// device never is as listed.
bool stillAsListed(const OnDisk& now, const ListedState* listed);

// Removes the folder at `path` as a listing showed it, deepest entries first: an entry goes only
// when `listed` (by absolute path) describes it as it still is, and is not a read-only file (kept as
// one alone would be). The whole tree is checked so before anything in it goes: where something
// changed or appeared since, the listing never held it (hidden names, entries its filters left
// out) or it is read-only, nothing is removed and the removal fails with the reason: the system's
// where it refused, else that something was kept. What changes while the removal goes on stays
// with every folder that holds it. `decided` hears the fate of each entry `listed` names that is
// still there when the removal goes through it (an empty reason: removed).
bool removeFolderAsListed(const QString& path, const ListedEntries& listed,
                          const std::function<void(const QString& path, const QString& why)>& decided,
                          QString* reason);
// The same for the entry at `path` itself, of whatever kind: it goes only when `listed` holds it
// as it still is and it is no read-only file; a folder goes entry by entry as above.
bool removeAsListed(const QString& path, const ListedEntries& listed,
                    const std::function<void(const QString& path, const QString& why)>& decided, QString* reason);
