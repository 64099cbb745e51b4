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

// What an entry of a tree is: the merge writes a link as a link and never follows it, and an
// entry that is neither a file, a folder nor a link (a pipe, a socket, a device) is never read or
// written. A folder is a version of a path only where another tree has something else there; what
// it holds are paths of their own.
enum class FolderEntryKind : quint8 { File, Link, Folder, Other };

// The bits of a mode that make a file executable, for its owner, its group and others.
constexpr uint kExecuteBits = 0111;

// What a file was when it was scanned besides its content, so that the merge can tell it is still
// the file that was classified before it writes it: its kind, time and identity (the link's own
// for a link), and the execute bits of its mode, which are part of what a side may change.
struct FolderFileStamp {
    qint64 modifiedMs = kNoModifiedTime;
    quint64 device = 0;
    quint64 inode = 0;
    FolderEntryKind kind = FolderEntryKind::File;
    uint executable = 0; // the mode's execute bits; none for a link
};

// One file or link of a scanned tree.
struct FolderHashEntry {
    qint64 size = 0;
    // Raw 16 bytes: of the content for a file, of the text for a link; empty when it could not be
    // read whole (and for an entry of another kind).
    QByteArray md5;
    FolderFileStamp stamp;
    // A folder (not a link to one) where another tree has a file or a link of this name, whatever
    // it holds, nothing included: a change of kind where only one side made it, else a conflict.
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
    // What the user has to know of the path besides its status (a rename the merge cannot
    // follow); empty for most.
    QString note;

    // The version in tree 0 (the base), 1 (the left) or 2 (the right), as FolderMergeRoots::all()
    // numbers the trees.
    qint64 sizeIn(int tree) const { return tree == 0 ? baseSize : size[branchOf(tree)]; }
    const QByteArray& md5In(int tree) const { return tree == 0 ? baseMd5 : md5[branchOf(tree)]; }
    const FolderFileStamp& stampIn(int tree) const { return tree == 0 ? baseStamp : stamp[branchOf(tree)]; }
    // Whether tree `tree` has a version of the path, a folder in the way included.
    bool isIn(int tree) const { return sizeIn(tree) >= 0 || stampIn(tree).kind == FolderEntryKind::Folder; }
    static Side branchOf(int tree) { return tree == 1 ? Side::Left : Side::Right; }
};

// The tree whose version of a path the merged folder takes for `status`: 0 the base, 1 the left,
// 2 the right; -1 where nothing is taken (a conflict, a deletion).
int mergeSourceTree(FolderMergeStatus status);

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

// Scans the trees below `roots`: every file, dot-named ones included, with its size, stamp and
// MD5, each file read once, several at a time, and every link as one entry (never followed, the
// ones that lead nowhere included) known by its text. Where a tree has a folder by the name of
// another tree's file, that tree gets an entry marked as a folder. Progress is the bytes read of
// all trees together; a cancelled scan has incomplete digests.
QList<FolderTreeScan> scanFolderTrees(const QStringList& roots, const CancelFlag* cancel, RunProgress* progress);

// The digest by which the scan knows the link at `path`: that of its text; empty when it cannot be
// read.
QByteArray linkTextDigest(const QString& path);

// Whether two versions of a path are the same: the same kind, content (or link text) and execute
// bits, as a version control system tells them apart. A version that could not be read is like
// no other.
bool sameVersion(const FolderHashEntry& a, const FolderHashEntry& b);

// The files of one tree with their sizes and digests; a root that cannot be read is empty.
FolderHashes scanFolderHashes(const QString& root, const CancelFlag* cancel = nullptr, RunProgress* progress = nullptr);

// The status of one path from the trees' versions of it (null: the tree lacks it). Only kinds,
// digests and execute bits decide (sameVersion), and a version that could not be read decides
// nothing: the path is a conflict unless both sides agree without it (both deleted it, or both
// hold the same bytes), as a change that cannot be seen is never taken for no change, nor a
// version that cannot be read for one to take.
FolderMergeStatus classifyMergePath(const FolderHashEntry* base, const FolderHashEntry* left, const FolderHashEntry* right);

// Every path of the three trees with its status, ordered without regard to case (paths that
// differ only in case stay apart, the upper case first). A folder against a file or a link of the
// same name is a change of kind like any other; where the merge would keep a file or a link and
// something below a folder of that name, that path and everything kept below it are conflicts.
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
