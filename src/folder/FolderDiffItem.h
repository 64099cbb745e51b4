#pragma once

#include "core/Side.h"
#include "folder/DiskFootprint.h"
#include "folder/ModifiedTime.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

// What a folder comparison found for one name.
enum class FolderItemStatus : int {
    Same = 0,      // equal as compared; two folders of one level, which are not descended
    LeftOnly = 1,  // only on the left; for a folder row of a whole tree: everything below is left-only
    RightOnly = 2, // only on the right; for a folder row of a whole tree: everything below is right-only
    Different = 3, // contents or sizes differ, a file meets a folder, or something below a folder row differs
    // Two files of equal size whose contents were not read (a listing), or a folder row with such a
    // file below it and nothing that differs: neither the same nor different until compared.
    NotCompared = 4,
    // Two files one of which could not be opened or read when its contents had to be, or a folder
    // that could not be listed: neither the same nor different. The row's error() on that side
    // says why.
    CannotRead = 5,
};

// How two files present on both sides are compared. Any other value counts as Rules.
enum class CompareMethod : int {
    Rules = 0,  // sizes differ: different; times match within the tolerance: same; else MD5 decides
    Crc = 1,    // the CRC-32 of both files
    Binary = 2, // sizes differ: different; else byte for byte
};

// The root folders of one comparison, shared by all of its rows: a row builds its paths from them
// and its name instead of keeping two long strings of its own.
struct FolderRowRoots : QSharedData {
    PerSide<QString> root; // absolute, "/" separators
    // The device of each root: a row keeps only the inode of an entry on it.
    PerSide<quint64> device{};
};

// One compared name of a folder comparison. A side without an entry has no path, size 0 and no
// time. Folder rows of a whole tree carry the total size of the files below them and the latest
// time found below them.
//
// A tree holds a row per compared name, so a row keeps what every row has and nothing else: the
// paths are built from the shared roots and the name when asked, times are numbers, and what only
// a few rows have (a path elsewhere, a listing error, a footprint that is not the plain one of a
// file) lives in a part of its own that most rows never allocate.
struct FolderDiffItem {
    QString name; // relative to the compared roots, "/" between the components
    FolderItemStatus status = FolderItemStatus::Same;
    bool isDir = false;
    // The entry of that side is a symbolic link; the other fields describe what it points to, and
    // the rows below a link to a folder are what lies in that folder.
    PerSide<bool> isLink{};
    PerSide<qint64> size{};
    // Milliseconds since the epoch; kNoModifiedTime on a side without an entry.
    PerSide<qint64> modifiedMs{kNoModifiedTime, kNoModifiedTime};

    // From now on a path set on a side that is that side's root joined to the last `tail`
    // characters of the name is built from them when asked. Putting a folder in front of the name
    // keeps such paths; any other change of the name must set the paths again.
    void shareRoots(const QExplicitlySharedDataPointer<const FolderRowRoots>& roots, qsizetype tail);

    // Absolute, "/" separators; empty when the side has no entry.
    QString path(Side side) const;
    void setPath(Side side, const QString& path);
    bool hasEntry(Side side) const { return m_pathKind[side] != PathKind::None; }

    // Local time; invalid on a side without an entry.
    QDateTime modified(Side side) const { return localModifiedTime(modifiedMs[side]); }
    void setModified(Side side, const QDateTime& time) { modifiedMs[side] = modifiedTimeMs(time); }

    // Why an entry of this row that exists could not be listed or read (see also
    // folder/UnreadableEntries.h); empty when it was. A row with one is CannotRead; a folder row
    // with one has nothing below it: its contents are unknown, not one-sided.
    QString error(Side side) const { return m_rare ? m_rare->error[side] : QString(); }
    void setError(Side side, const QString& error);
    bool hasListingError() const
    {
        return m_rare && (!m_rare->error[Side::Left].isEmpty() || !m_rare->error[Side::Right].isEmpty());
    }

    // What each side's entry itself takes on the disk, for totals that count every file once. A
    // file's footprint follows the side's size.
    DiskFootprint footprint(Side side) const;
    void setFootprint(Side side, const DiskFootprint& footprint);

private:
    enum class PathKind : quint8 {
        None,      // no entry on that side
        UnderRoot, // the root joined to the tail of the name
        Own,       // kept in the rare part
    };
    struct Rare : QSharedData {
        PerSide<QString> path;
        PerSide<QString> error;
        PerSide<DiskFootprint> footprint;
        PerSide<bool> hasFootprint{};
    };

    bool isUnderRoot(Side side, const QString& path) const;
    Rare& rare();

    QExplicitlySharedDataPointer<const FolderRowRoots> m_roots;
    QSharedDataPointer<Rare> m_rare;
    PerSide<quint64> m_inode{}; // a file's on the root's device: the rest of its footprint is plain
    quint32 m_tail = 0;
    PerSide<PathKind> m_pathKind{};
};

// The goal for a tree of 100,000 files is some 300 bytes per row in all, name and list included:
// the row itself stays within a third of that.
static_assert(sizeof(FolderDiffItem) <= 104, "a folder row keeps only what every row has");

// Every member moves by a plain copy of its bytes, so a growing list of rows is moved by
// reallocation instead of by constructing each row again in new memory.
Q_DECLARE_TYPEINFO(FolderDiffItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(FolderDiffItem)
