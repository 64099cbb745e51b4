#pragma once

#include "core/Side.h"
#include "folder/DiskFootprint.h"

#include <QDateTime>
#include <QMetaType>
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
};

// How two files present on both sides are compared. Any other value counts as Rules.
enum class CompareMethod : int {
    Rules = 0,  // sizes differ: different; times match within the tolerance: same; else MD5 decides
    Crc = 1,    // the CRC-32 of both files
    Binary = 2, // sizes differ: different; else byte for byte
};

// One compared name of a folder comparison. A side without an entry has an empty path, size 0 and
// an invalid time. Folder rows of a whole tree carry the total size of the files below them and the
// latest time found below them.
struct FolderDiffItem {
    QString name;          // relative to the compared roots, "/" between the components
    PerSide<QString> path; // absolute, "/" separators
    FolderItemStatus status = FolderItemStatus::Same;
    PerSide<qint64> size{};
    PerSide<QDateTime> modified; // local time
    bool isDir = false;
    // The entry of that side is a symbolic link; the other fields describe what it points to, and
    // the rows below a link to a folder are what lies in that folder.
    PerSide<bool> isLink{};
    // Why a folder of this row that exists could not be listed; empty when it was. Such a row is
    // Different and has nothing below it: its contents are unknown, not one-sided.
    PerSide<QString> error;
    // What each side's entry itself takes on the disk, for totals that count every file once.
    PerSide<DiskFootprint> footprint;

    bool hasListingError() const { return !error[Side::Left].isEmpty() || !error[Side::Right].isEmpty(); }
};

// A tree holds a row per compared name: keeping the sides in a PerSide adds nothing to a row.
static_assert(sizeof(PerSide<QString>) == 2 * sizeof(QString) && sizeof(PerSide<qint64>) == 2 * sizeof(qint64)
                  && sizeof(PerSide<QDateTime>) == 2 * sizeof(QDateTime) && sizeof(PerSide<bool>) == 2 * sizeof(bool)
                  && sizeof(PerSide<DiskFootprint>) == 2 * sizeof(DiskFootprint),
              "a side pair is its two values and nothing else");

// Every member moves by a plain copy of its bytes, so a growing list of rows is moved by
// reallocation instead of by constructing each row again in new memory.
Q_DECLARE_TYPEINFO(FolderDiffItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(FolderDiffItem)
