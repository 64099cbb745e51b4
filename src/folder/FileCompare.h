#pragma once

#include "core/CancelFlag.h"
#include "folder/FolderDiffItem.h"
#include "folder/FolderListing.h"

// The content tests of a folder comparison for one pair of files. Each reads a file at most once,
// in blocks of kFileBlockSize, and reads the cancel flag before every block. A file that cannot be
// opened or read, and a cancelled run, make the pair unequal.

// Same (0) or Different (3) by the method; Rules reads nothing when the sizes differ or when the
// sizes are equal and the times match.
FolderItemStatus fileCompareStatus(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                                   const CancelFlag* cancel, int toleranceSec);

// Whether fileCompareStatus reads the contents of the pair; when not, its verdict costs nothing.
bool readsContents(const ListedEntry& left, const ListedEntry& right, CompareMethod method, int toleranceSec);

// True when the method finds the two files equal.
bool compareFilePair(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                     const CancelFlag* cancel, int toleranceSec);

// With a tolerance above 0: the whole seconds between the two times (truncated toward zero) are at
// most the tolerance. Otherwise the times are equal to the millisecond. A missing time never
// matches.
bool modifiedTimesMatch(const ListedEntry& left, const ListedEntry& right, int toleranceSec);

// The MD5 digests of both contents are equal.
bool filesEqualMd5(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel);

// Both contents are equal byte for byte.
bool filesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel);
// The same, where both are regular files (links followed): anything else (a named pipe, a device)
// is unequal, found so without waiting on it.
bool regularFilesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel);
