#pragma once

#include "folder/FolderDiffItem.h"

#include <QList>
#include <QMetaType>

// What one sync step does.
enum SyncAction : int {
    Skip = 0,
    CopyToRight = 1, // the left entry over the right side
    CopyToLeft = 2,  // the right entry over the left side
    DeleteRight = 3,
    DeleteLeft = 4,
};

// The direction of a sync; equal to the index of the folder sync tool's direction choice.
enum SyncDirection : int {
    LeftToRight = 0, // "Left → Right"
    RightToLeft = 1, // "Right → Left"
    MirrorSync = 2,  // "Mirror sync"
    UpdateNewer = 3, // "Update newer"
};

// One planned sync step, with the row it was planned from.
struct SyncPlanItem {
    QString name; // relative, "/" between the components
    QString leftPath;
    QString rightPath;
    int action = Skip; // a SyncAction
    bool isDir = false;
    qint64 leftSize = 0;
    qint64 rightSize = 0;
    QDateTime leftModified;
    QDateTime rightModified;
    int status = Same; // the row's FolderItemStatus
    // Why a folder of this row could not be listed; empty when both could. Its contents are
    // unknown, so the step is Skip and nothing below it is planned.
    QString error;
};

Q_DECLARE_METATYPE(SyncPlanItem)

// One step per row of a whole-tree comparison that is not Same, in the rows' order (a folder's
// step before the steps of its contents), with the action the direction asks for. The number of
// steps does not depend on the direction; an unknown direction plans Skip throughout. Two safety
// rules hold over the direction: a row present on both sides is never deleted (its one-sided
// contents get their own steps), a folder that could not be listed is skipped, and a mirror sync does not guess between two different files with
// equal times (a conflict is skipped).
QList<SyncPlanItem> buildSyncPlan(const QList<FolderDiffItem>& items, int direction);
