#pragma once

#include "core/Side.h"
#include "folder/FolderDiffItem.h"

#include <QList>
#include <QMetaType>

// What one sync step does.
enum class SyncAction : int {
    Skip = 0,
    CopyToRight = 1, // the left entry over the right side
    CopyToLeft = 2,  // the right entry over the left side
    DeleteRight = 3,
    DeleteLeft = 4,
};

// The direction of a sync; equal to the index of the folder sync tool's direction choice.
enum class SyncDirection : int {
    LeftToRight = 0, // "Left → Right"
    RightToLeft = 1, // "Right → Left"
    MirrorSync = 2,  // "Mirror sync"
    UpdateNewer = 3, // "Update newer"
};

// One planned sync step, with the row it was planned from.
struct SyncPlanItem {
    QString name; // relative, "/" between the components
    PerSide<QString> path;
    SyncAction action = SyncAction::Skip;
    bool isDir = false;
    PerSide<qint64> size{};
    // Since the epoch, kNoModifiedTime where the side has no entry: a plan of many files turns
    // only the shown ones into local time.
    PerSide<qint64> modifiedMs{kNoModifiedTime, kNoModifiedTime};
    QDateTime modified(Side side) const { return localModifiedTime(modifiedMs[side]); }
    FolderItemStatus status = FolderItemStatus::Same; // the row's own
    // Why a folder of this row could not be listed; empty when both could. Its contents are
    // unknown, so the step is Skip and nothing below it is planned.
    QString error;
    // The entry of that side is a symbolic link: a step copies or deletes the link itself.
    PerSide<bool> isLink{};
    // Each side's entry's own identity as listed: a step replaces or deletes only that entry.
    PerSide<DiskFootprint> footprint;
    // The name of the row above whose entry on either side is a link to a folder; empty when
    // there is none. Such a row describes what lies behind the link, not an entry of its own: the
    // link is copied, replaced or deleted whole by its own row, so this row never runs.
    QString insideLink;
    // Why a two-way sync leaves both sides of this row as they are (entries of different kinds,
    // which no time can order without one side's entry going); empty when it does not.
    QString conflict;
    // The name of the row above that is such a conflict; its rows below never run either.
    QString insideConflict;
};

Q_DECLARE_METATYPE(SyncPlanItem)

// One step per row of a whole-tree comparison that is not Same, in the rows' order (a folder's
// step before the steps of its contents), with the action the direction asks for. The number of
// steps does not depend on the direction; an unknown direction plans Skip throughout. Two safety
// rules hold over the direction: a row present on both sides is never deleted (its one-sided
// contents get their own steps), a folder that could not be listed is skipped, and a mirror sync does not guess between two different files with
// equal times (a conflict is skipped). A two-way sync (mirror, update newer) never replaces an
// entry by one of another kind (a folder, a file, a link): such a pair is a conflict, Skip with its
// reason, whatever the times, and so is every row below it. A link is one entry: the rows below a
// link to a folder are listed but planned Skip, marked with the link's row (`insideLink`).
QList<SyncPlanItem> buildSyncPlan(const QList<FolderDiffItem>& items, SyncDirection direction);
