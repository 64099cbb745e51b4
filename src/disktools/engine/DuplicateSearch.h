#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// What the listing showed of one copy: a view shows it without asking the disk by a text path.
struct ListedCopy {
    qint64 modifiedMs = 0;
    // The file has other names (hard links) besides this one: deleting this name frees nothing.
    bool hardLinked = false;
};

// One set of files with equal content.
struct DuplicateFinderGroup {
    QByteArray md5; // the 16-byte digest the copies share
    QStringList paths; // at least two, in the order the walk met them
    qint64 size = 0;
    QList<ListedCopy> listed; // one for each path, in the same order
};

Q_DECLARE_METATYPE(DuplicateFinderGroup)

// What one search found.
struct DuplicateSearchResult {
    QList<DuplicateFinderGroup> groups;
    int fileCount = 0; // the files looked at (not empty ones)
    QStringList unreadableFolders; // folders below the root that could not be listed
    bool cancelled = false;
};

// Finds the files below `folder` (all levels) that have equal content: equal size first, then
// equal first and last blocks, then, among more than kComparedWithoutHash such files, an equal fast
// hash of the whole, and last equal bytes, compared side by side; the MD5 shown is taken from one copy of each group as it is compared. Empty files,
// hidden entries and symbolic links are left out and links to folders are not followed (a copy a
// killed deletion left aside in a hidden folder is put back under its own name,
// putBackCopiesLeftAside, or listed where it waits when that name is taken); one file
// reached by several paths (hard links, bind mounts) counts once, under the first path met, so it
// is never its own copy. Only files that share a size are read, in blocks of kFileBlockSize at
// most, a few files at a time; a file that cannot be read, or that no longer has its listed size,
// is left out of the groups. The flag is polled before every entry, file and block: a cancelled
// search returns the groups whose bytes were all compared. Groups come by size, then by digest.
DuplicateSearchResult findDuplicates(const QString& folder, const CancelFlag* cancel, RunProgress* progress = nullptr);
