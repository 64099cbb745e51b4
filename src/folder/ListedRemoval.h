#pragma once

#include "folder/FolderListing.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

// What a listing showed of one entry, to tell later whether it is still so.
struct ListedState {
    bool isDir = false;
    bool isLink = false;
    qint64 size = 0;
    QDateTime modified;
};

// A file of the size and time the listing saw. A folder's time moves with every change inside
// it, so a folder is only ever checked entry by entry.
bool sameFileAsListed(qint64 size, qint64 modifiedMs, qint64 listedSize, const QDateTime& listedModified);
// An entry of that kind, size and time (through a link, as listings see it) is still as listed.
bool stillAsListed(bool isDir, bool isLink, qint64 size, qint64 modifiedMs, const ListedState& listed);

// The entries of `listed` below the folder `name` of it, by their names below that folder.
QHash<QString, ListedState> listedBelowName(const QHash<QString, ListedState>& listed, const QString& name);

// Removes the folder at `path` as a listing showed it, deepest entries first: an entry goes only
// when `listed` (by its name below the folder, "sub/file") describes it as it still is, of the same
// kind and, for a file, size and time. What changed or appeared since stays, with every folder that
// holds it, and the removal fails with the reason. `decided` hears the fate of each entry `listed`
// names that is still there (an empty reason: removed). What no listing shows (hidden names, broken
// links) goes with its folder, as no listed entry speaks for it.
bool removeFolderAsListed(const QString& path, const QHash<QString, ListedState>& listed,
                          const std::function<void(const QString& name, const QString& why)>& decided,
                          QString* reason);
