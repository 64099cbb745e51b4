#pragma once

#include "core/CancelFlag.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

// A folder's files as a ".sqsnapshot" keeps them: path relative to the folder ('/' separators,
// every other character, a backslash too, part of a name), size, modification time (an instant)
// and, when computed, the SHA-256 as lower-case hex.
struct FolderSnapshotEntry
{
    QString path;
    qint64 size = 0;
    QDateTime modified;
    QString sha256; // empty when not computed or not readable to the end
};

// By path, case-sensitive.
using FolderSnapshot = QHash<QString, FolderSnapshotEntry>;

// Writes the snapshot (version 2: times in UTC, a name that is not UTF-8 as its bytes too; entries
// ordered by path without regard to case) through the program's safe writer, readable by its
// owner only: a failure ("Cannot write: %1" and the system's reason) leaves the previous file
// whole.
bool writeFolderSnapshot(const QString& filePath, const QString& rootPath, const FolderSnapshot& entries,
                         QString* error);

// Reads a snapshot, of version 2 or of the version 1 this program wrote before (local times, and
// backslashes read as separators); the map is replaced only once the whole file has been read.
// Fails with "Cannot open snapshot: %1 (%2)", "Invalid snapshot format" (no JSON object), or
// "Invalid snapshot format (reason)" for a member of the wrong type or out of range (a version
// that is no whole number or another one, entries that are no list, an entry without a path or
// with path bytes that are not hex, a size that is no number of bytes...) and for a path listed
// twice.
bool readFolderSnapshot(const QString& filePath, FolderSnapshot* entries, QString* error);

// The files below `folder`, hidden ones left out, each with one metadata call; with `withSha256`
// each file is also read once (several at a time) for its digest. A file that cannot be read to
// its end gets no digest, nor does one that is no longer a regular file (read without waiting on
// it). Empty, with "Folder does not exist", when there is no such folder, and empty when `cancel`
// is raised. `listed`, where a test changes the tree between the listing and the reads, is called
// once in between.
FolderSnapshot scanFolderSnapshot(const QString& folder, bool withSha256, QString* error,
                                  const CancelFlag* cancel = nullptr, const std::function<void()>& listed = {});

enum class SnapshotPairStatus { Same, Changed, LeftOnly, RightOnly };

struct SnapshotPairRow
{
    SnapshotPairStatus status = SnapshotPairStatus::Same;
    QString path;
    qint64 leftSize = -1;  // -1 where the side has no such file
    qint64 rightSize = -1;
};

struct SnapshotPairCompare
{
    QVector<SnapshotPairRow> rows; // by path without regard to case
    int rightOnly = 0;
    int leftOnly = 0;
    int changed = 0;
};

// Two files are the same when their sizes and their modification times to the whole second
// agree and, where both sides have a digest, their digests too. A snapshot keeps times to the
// second, so the same rule holds whichever pairing of snapshots and live folders is compared.
SnapshotPairCompare compareFolderSnapshots(const FolderSnapshot& left, const FolderSnapshot& right);
