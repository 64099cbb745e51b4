#include "folder/SyncPlan.h"

#include "core/Translate.h"

namespace {

bool isBelow(const QString& name, const QString& folder)
{
    return !folder.isEmpty() && name.size() > folder.size() && name.startsWith(folder)
           && name.at(folder.size()) == QLatin1Char('/');
}

enum class EntryKind { None, Folder, File, Link };

// A link is one kind whatever it leads to: one link replacing another loses nothing. A row that
// is a folder holds a file on the side whose entry has an identity of its own.
EntryKind kindOn(const FolderDiffItem& item, Side side)
{
    if (!item.hasEntry(side))
        return EntryKind::None;
    if (item.isLink[side])
        return EntryKind::Link;
    return item.isDir && !item.footprint(side).hasIdentity() ? EntryKind::Folder : EntryKind::File;
}

QString kindText(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Folder:
        return trText("a folder");
    case EntryKind::Link:
        return trText("a link");
    default:
        return trText("a file");
    }
}

bool isTwoWay(SyncDirection direction)
{
    return direction == SyncDirection::MirrorSync || direction == SyncDirection::UpdateNewer;
}

// Why a two-way sync leaves the row alone: one side's entry would replace the other's, of
// another kind, and whatever is in a replaced folder would go with it.
QString kindConflict(const FolderDiffItem& item, SyncDirection direction)
{
    const EntryKind left = kindOn(item, Side::Left);
    const EntryKind right = kindOn(item, Side::Right);
    if (!isTwoWay(direction) || left == EntryKind::None || right == EntryKind::None || left == right)
        return QString();
    return trText("The left side holds %1 and the right side %2: neither replaces the other in a two-way sync.")
        .arg(kindText(left), kindText(right));
}

SyncAction plannedAction(const FolderDiffItem& item, FolderItemStatus status, SyncDirection direction)
{
    if (direction < SyncDirection::LeftToRight || direction > SyncDirection::UpdateNewer)
        return SyncAction::Skip;
    switch (status) {
    case FolderItemStatus::LeftOnly:
        return direction == SyncDirection::RightToLeft ? SyncAction::DeleteLeft : SyncAction::CopyToRight;
    case FolderItemStatus::RightOnly:
        return direction == SyncDirection::LeftToRight ? SyncAction::DeleteRight : SyncAction::CopyToLeft;
    case FolderItemStatus::Different: {
        if (direction == SyncDirection::LeftToRight)
            return SyncAction::CopyToRight;
        if (direction == SyncDirection::RightToLeft)
            return SyncAction::CopyToLeft;
        // A side without a time counts as older (kNoModifiedTime is below every time). Equal times
        // give no side to prefer: copying either way could lose the other's change.
        const qint64 left = item.modifiedMs[Side::Left];
        const qint64 right = item.modifiedMs[Side::Right];
        return left > right ? SyncAction::CopyToRight : left < right ? SyncAction::CopyToLeft : SyncAction::Skip;
    }
    default:
        return SyncAction::Skip;
    }
}

} // namespace

QList<SyncPlanItem> buildSyncPlan(const QList<FolderDiffItem>& items, SyncDirection direction)
{
    QList<SyncPlanItem> plan;
    // A step is too large to be moved cheaply as the list grows: room for every row at once.
    plan.reserve(items.size());
    // The row of the link to a folder whose rows are being passed, if any; rows come in tree
    // order, so its rows follow it directly.
    QString link;
    QString conflict; // the same for the row of a conflict
    for (const FolderDiffItem& item : items) {
        const bool inside = isBelow(item.name, link);
        if (!inside)
            link = item.isDir && (item.isLink[Side::Left] || item.isLink[Side::Right]) ? item.name : QString();
        const bool insideConflict = isBelow(item.name, conflict);
        const QString ownConflict = insideConflict ? QString() : kindConflict(item, direction);
        if (!insideConflict)
            conflict = ownConflict.isEmpty() ? QString() : item.name;
        if (item.status == FolderItemStatus::Same)
            continue;
        SyncPlanItem step;
        step.name = item.name;
        for (Side side : kBothSides) {
            step.path[side] = item.path(side);
            step.modifiedMs[side] = item.modifiedMs[side];
            step.footprint[side] = item.footprint(side);
        }
        step.isDir = item.isDir;
        step.size = item.size;
        step.status = item.status;
        // A link meeting a folder or another link is an entry of another kind whatever lies behind
        // it: one side's entry replaces the other's, as for a file meeting a folder.
        const bool bothSides = item.hasEntry(Side::Left) && item.hasEntry(Side::Right);
        const bool linkMeetsEntry = bothSides && (item.isLink[Side::Left] || item.isLink[Side::Right]);
        step.action = plannedAction(item, linkMeetsEntry ? FolderItemStatus::Different : item.status, direction);
        // A folder on both sides whose listed contents are all one-sided may still hold hidden
        // or system entries; deleting it whole would take them and the folder with it.
        if (bothSides && (step.action == SyncAction::DeleteLeft || step.action == SyncAction::DeleteRight))
            step.action = SyncAction::Skip;
        step.error = item.error(Side::Left).isEmpty() ? item.error(Side::Right) : item.error(Side::Left);
        if (!step.error.isEmpty())
            step.action = SyncAction::Skip;
        step.isLink = item.isLink;
        if (inside) {
            step.insideLink = link;
            step.action = SyncAction::Skip;
        }
        step.conflict = ownConflict;
        if (insideConflict)
            step.insideConflict = conflict;
        if (!step.conflict.isEmpty() || insideConflict)
            step.action = SyncAction::Skip;
        plan.append(std::move(step));
    }
    return plan;
}
