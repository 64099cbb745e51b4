#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"
#include "core/Side.h"
#include "folder/FolderListing.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The three-way folder merge: a base tree and two changed copies of it ("mine" on the left,
// "theirs" on the right), matched by relative path and compared by MD5.

// What a file was when it was scanned besides its content, so that the merge can tell it is still
// the file that was classified before it writes it: a listing's time and identity (the link's own
// for a link).
struct FolderFileStamp {
    qint64 modifiedMs = kNoModifiedTime;
    quint64 device = 0;
    quint64 inode = 0;
    bool isLink = false;
    bool isDir = false; // a link to a folder, known by its text
};

// One file of a scanned tree.
struct FolderHashEntry {
    qint64 size = 0;
    QByteArray md5; // raw 16 bytes; empty when the file could not be read whole
    FolderFileStamp stamp;
    // A folder (not a link to one) where another tree has a file of this name; its content does
    // not matter, hidden entries and none at all included: the merged folder cannot hold both.
    bool isFolder = false;
};

// A scanned tree: its files by path relative to the root, "/" separators, case-sensitive keys.
using FolderHashes = QMap<QString, FolderHashEntry>;

// What became of one path in the two copies.
enum class FolderMergeStatus : int {
    Unchanged = 0,     // in all three trees, both copies equal to the base
    LeftModified = 1,  // only the left differs from the base
    RightModified = 2, // only the right differs from the base
    SameChange = 3,    // both changed (or added) alike
    Conflict = 4,      // both changed differently, or one deleted what the other changed
    LeftAdded = 5,
    RightAdded = 6,
    LeftDeleted = 7,   // deleted on the left, untouched on the right
    RightDeleted = 8,
    BothDeleted = 9,
};

// One compared path.
struct FolderMergeEntry {
    QString relativePath;
    FolderMergeStatus status = FolderMergeStatus::Unchanged;
    qint64 baseSize = -1; // -1 where the tree lacks the file
    PerSide<qint64> size{-1, -1};
    QByteArray baseMd5; // empty where the tree lacks the file
    PerSide<QByteArray> md5;
    FolderFileStamp baseStamp;
    PerSide<FolderFileStamp> stamp;
    // Why a tree's version, or a folder above it, could not be read (which tree, the system's
    // reason): the path is then a conflict the merge leaves out. Empty where every version was read.
    QString unreadable;
};

// The three folders of one compare, as the user gave them.
struct FolderMergeRoots {
    QString base;
    PerSide<QString> branches;

    // The base first, then the left and the right folder: the order the trees are numbered in.
    QStringList all() const { return {base, branches[Side::Left], branches[Side::Right]}; }
};

// One tree as scanned.
struct FolderTreeScan {
    FolderHashes hashes;
    bool rootListed = false;        // false: the root is no folder that can be read
    QStringList unreadableFolders;  // below the root
};

// Scans the trees below `roots`: every file that is not hidden (links to files are read through),
// its size, stamp and MD5, each file read once, several at a time, and every link to a folder as
// one entry (not followed) known by its text. Where a tree has a folder by the name of another
// tree's file, that tree gets an entry marked as a folder. Progress is the bytes read of all trees together; a
// cancelled scan has incomplete digests.
QList<FolderTreeScan> scanFolderTrees(const QStringList& roots, const CancelFlag* cancel, RunProgress* progress);

// The digest by which the scan knows the link to a folder at `path`: that of its text; empty when
// it cannot be read.
QByteArray linkedFolderDigest(const QString& path);

// The files of one tree with their sizes and digests; a root that cannot be read is empty.
FolderHashes scanFolderHashes(const QString& root, const CancelFlag* cancel = nullptr, RunProgress* progress = nullptr);

// The status of one path from the trees' versions of it (null: the tree lacks it). Only digests
// decide, and a version that could not be read decides nothing: the path is a conflict unless
// both sides agree without it (both deleted it, or both hold the same bytes), as a change that
// cannot be seen is never taken for no change, nor a version that cannot be read for one to take.
FolderMergeStatus classifyMergePath(const FolderHashEntry* base, const FolderHashEntry* left, const FolderHashEntry* right);

// Every path of the three trees with its status, ordered without regard to case (paths that
// differ only in case stay apart, the upper case first). A file against a folder of the same name,
// in any two of the trees, is a conflict, and so is everything kept below that folder.
QList<FolderMergeEntry> classifyFolderTrees(const FolderHashes& base, const FolderHashes& left, const FolderHashes& right);

// What one compare found.
struct FolderMergeResult {
    QList<FolderMergeEntry> entries;
    int conflictCount = 0;
    QString unreadableRoot;   // a compared folder that cannot be read; then there are no entries
    int unreadableFolders = 0; // folders below the roots that could not be read
    int unreadableConflicts = 0; // of the conflicts, those with a version or folder not read
    bool cancelled = false;
};

// Scans the three trees and classifies their paths. A version that could not be read, and every
// path below a folder one tree could not list (the folder itself included, as one entry, since
// what that tree holds there is unknown), is a conflict with the reason in `unreadable`.
FolderMergeResult compareFolderTrees(const FolderMergeRoots& roots, const CancelFlag* cancel, RunProgress* progress);
