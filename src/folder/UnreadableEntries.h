#pragma once

#include "core/Side.h"
#include "folder/FolderDiffItem.h"

#include <QHash>
#include <QList>
#include <QString>

// Files a side holds but whose content could not be had, so that they are not on disk to be
// compared: an archive member whose content does not match the CRC its archive stores, left out
// of the extraction. A comparison that lists the disk alone would show such a file as on the
// other side only; it is on both, and one side of it is damaged.
//
// Marks the file rows named in `reasons` (names relative to the compared roots, as the rows
// name them) as holding an entry on `side` that could not be read: the side gets its path below
// `root` and the reason as its error (FolderDiffItem::error), and the row is CannotRead. Returns
// how many rows were marked; a name without a row is left alone.
int markUnreadableEntries(QList<FolderDiffItem>* rows, Side side, const QString& root,
                          const QHash<QString, QString>& reasons);

// Whether a row's file on `side` is there but could not be read (markUnreadableEntries).
inline bool isUnreadableEntry(const FolderDiffItem& row, Side side)
{
    return !row.isDir && row.hasEntry(side) && !row.error(side).isEmpty();
}
