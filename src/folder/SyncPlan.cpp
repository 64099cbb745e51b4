#include "folder/SyncPlan.h"

namespace {

// Invalid times count as earlier than any valid time; two invalid times are equal.
int compareTimes(const QDateTime& left, const QDateTime& right)
{
    if (!left.isValid() || !right.isValid())
        return int(left.isValid()) - int(right.isValid());
    return left < right ? -1 : right < left ? 1 : 0;
}

int plannedAction(const FolderDiffItem& item, int direction)
{
    if (direction < LeftToRight || direction > UpdateNewer)
        return Skip;
    switch (item.status) {
    case LeftOnly:
        return direction == RightToLeft ? DeleteLeft : CopyToRight;
    case RightOnly:
        return direction == LeftToRight ? DeleteRight : CopyToLeft;
    case Different: {
        if (direction == LeftToRight)
            return CopyToRight;
        if (direction == RightToLeft)
            return CopyToLeft;
        const int newer = compareTimes(item.leftModified, item.rightModified);
        // Equal times give no side to prefer: copying either way could lose the other's change.
        return newer > 0 ? CopyToRight : newer < 0 ? CopyToLeft : Skip;
    }
    default:
        return Skip;
    }
}

} // namespace

QList<SyncPlanItem> buildSyncPlan(const QList<FolderDiffItem>& items, int direction)
{
    QList<SyncPlanItem> plan;
    for (const FolderDiffItem& item : items) {
        if (item.status == Same)
            continue;
        SyncPlanItem step;
        step.name = item.name;
        step.leftPath = item.leftPath;
        step.rightPath = item.rightPath;
        step.isDir = item.isDir;
        step.leftSize = item.leftSize;
        step.rightSize = item.rightSize;
        step.leftModified = item.leftModified;
        step.rightModified = item.rightModified;
        step.status = item.status;
        step.action = plannedAction(item, direction);
        // A folder on both sides whose listed contents are all one-sided may still hold hidden
        // or system entries; deleting it whole would take them and the folder with it.
        const bool onBothSides = !item.leftPath.isEmpty() && !item.rightPath.isEmpty();
        if (onBothSides && (step.action == DeleteLeft || step.action == DeleteRight))
            step.action = Skip;
        step.error = item.leftError.isEmpty() ? item.rightError : item.leftError;
        if (!step.error.isEmpty())
            step.action = Skip;
        plan.append(step);
    }
    return plan;
}
