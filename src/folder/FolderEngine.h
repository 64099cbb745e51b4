#pragma once

#include "core/CancelFlag.h"
#include "core/RunCounts.h"
#include "folder/AlignOverride.h"
#include "folder/FileCompare.h"
#include "folder/FolderDiffItem.h"

#include <QList>
#include <QString>

// The folder comparison engine: free functions without state, safe on any thread. Each lists every
// folder once per side and matches names exactly (letter case included) unless an alignment
// override pairs them. Rows of one folder come in plain string order (UTF-16 code units: 'B' before
// 'a'); every folder row comes before the rows below it. A missing or unreadable folder is not an
// error: its side lists nothing. A link to a folder is a row of its own and is never descended, as
// no operation writes through one: two such links are Same when they hold the same text, and a
// link meeting a folder is Different, as a file meeting one is. Every folder is listed once.
//
// The cancel flag is read before every name; a cancelled call returns the rows made so far, which
// the caller treats as incomplete. `counts` (none: null) hears of every row made and, for a
// content compare, of every pair of files read and their bytes: a row whose files are still to be
// read is not done yet.

// Both whole trees without content compare: each pair of files gets the verdict that reads nothing
// (listedPairStatus), so the date and size rules decide every pair and the content methods leave
// pairs of one size NotCompared; a folder pair takes its status from the rows below it (Different
// when any differs or is one-sided, else NotCompared when any is, else Same), its sizes and times
// are not aggregated. A file meeting a folder is one Different row followed by the folder side's
// contents as one-sided rows.
QList<FolderDiffItem> scanFolderPair(const QString& leftDir, const QString& rightDir, CompareMethod method,
                                     const CancelFlag* cancel, int toleranceSec,
                                     const QList<AlignOverride>& alignOverrides, RunCounts* counts = nullptr);

// One level, rows named by the entry name alone. Two files are compared by the method; two folders
// stay Same and are not descended; a file meeting a folder is Different, its folder flag from the
// left entry.
QList<FolderDiffItem> compareFolderLevel(const QString& leftDir, const QString& rightDir,
                                         CompareMethod method, const CancelFlag* cancel,
                                         int toleranceSec,
                                         const QList<AlignOverride>& alignOverrides);

// One level as compareFolderLevel gives it, without reading contents: two files get the verdict
// of listedPairStatus, as in scanFolderPair.
QList<FolderDiffItem> listFolderLevel(const QString& leftDir, const QString& rightDir, CompareMethod method,
                                      int toleranceSec, const QList<AlignOverride>& alignOverrides);

// Both whole trees with content compare. Row names start with `relPrefix` + "/" (outside callers
// pass ""). A folder row present on both sides takes its status from every row below it: Same
// when there is none, LeftOnly or RightOnly when all of them are, else Different when any is not
// Same. Folder rows carry the total size of the files below them and the latest time of their own
// and everything below them. A file meeting a folder is one Different row, not descended; a link
// to a folder meeting a folder is one Different row followed by the folder side's contents.
QList<FolderDiffItem> compareFolderTree(const QString& leftDir, const QString& rightDir,
                                        const QString& relPrefix, CompareMethod method,
                                        const CancelFlag* cancel, int toleranceSec,
                                        const QList<AlignOverride>& alignOverrides, RunCounts* counts = nullptr);

// The status of one pair of paths looked at again from disk: LeftOnly or RightOnly when one side
// is missing, Different for a file meeting a folder, else the method's verdict on two files or
// the whole trees of two folders (Same only when every row below is Same).
FolderItemStatus comparePathPair(const QString& leftPath, const QString& rightPath, CompareMethod method,
                    const CancelFlag* cancel, int toleranceSec, const QList<AlignOverride>& alignOverrides);

// Files, folders below the root (the root not counted) and total file bytes of one tree.
struct FolderCounts {
    int files = 0;
    int folders = 0;
    qint64 bytes = 0;
};

FolderCounts countFolderContents(const QString& folder, const CancelFlag* cancel);
