#pragma once

#include "core/CancelFlag.h"
#include "folder/FolderDiffItem.h"
#include "folder/FolderListing.h"

// The content tests of a folder comparison for one pair of files. Each reads a file at most once,
// in blocks of kFileBlockSize, and reads the cancel flag before every block. A file that cannot be
// opened or read, and a cancelled run, make the pair unequal; `failure`, where a test takes one,
// then says which side could not be read and why.

// The side of a pair that could not be opened or read, with the system's reason.
struct PairReadFailure {
    Side side = Side::Left;
    QString reason; // empty while both sides read

    bool failed() const { return !reason.isEmpty(); }
};

// Same or Different by the method, or CannotRead, `failure` saying why, when a side that had to be
// read could not be; Rules reads nothing when the sizes differ or when the sizes are equal and the
// times match.
FolderItemStatus fileCompareStatus(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                                   const CancelFlag* cancel, int toleranceSec, PairReadFailure* failure = nullptr);

// The verdict on two listed files that costs no read, as a listing gives it: different sizes
// differ; by the date and size rules equal sizes are Same when the times match within the
// tolerance and Different when not; the content methods leave equal sizes NotCompared (two empty
// files excepted, which hold the same nothing).
FolderItemStatus listedPairStatus(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                                  int toleranceSec);

// Whether fileCompareStatus reads the contents of the pair; when not, its verdict costs nothing.
bool readsContents(const ListedEntry& left, const ListedEntry& right, CompareMethod method, int toleranceSec);

// True when the method finds the two files equal.
bool compareFilePair(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                     const CancelFlag* cancel, int toleranceSec, PairReadFailure* failure = nullptr);

// With a tolerance above 0: the whole seconds between the two times (truncated toward zero) are at
// most the tolerance. Otherwise the times are equal to the millisecond. A missing time never
// matches.
bool modifiedTimesMatch(const ListedEntry& left, const ListedEntry& right, int toleranceSec);

// The MD5 digests of both contents are equal.
bool filesEqualMd5(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel,
                   PairReadFailure* failure = nullptr);

// Both contents are equal byte for byte. Only regular files are read (links followed): anything
// else (a named pipe, a device) is unreadable, found so without waiting on it.
bool filesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel,
                     PairReadFailure* failure = nullptr);
// The same, where the two are two files: one file reached by both paths (a link, a hard link, a
// folder mounted twice), as the opened files tell, is unequal.
bool distinctFilesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel);
