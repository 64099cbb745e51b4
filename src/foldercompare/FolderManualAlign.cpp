// Pairing two one-sided entries of one level by hand: a left-only report_v1.txt with a right-only
// report_v2.txt shows on one row and is compared from disk. The pairing lasts until the trees are
// rebuilt; the session's alignment overrides are not touched.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "core/Translate.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QInputDialog>
#include <QMessageBox>

void FolderCompareWidget::onManualAlign(QTreeWidgetItem* item)
{
    const int first = trees->entryIndexOf(item);
    if (first < 0)
        return;
    const QList<FolderTreeEntry> entries = trees->entries();
    const FolderTreeEntry& row = entries.at(first);
    if (row.status != FolderItemStatus::LeftOnly && row.status != FolderItemStatus::RightOnly) {
        QMessageBox::information(
            this, trText("Manual alignment"),
            trText("Select a left-only or right-only item, then pair it with an item unique on the other side."));
        return;
    }
    const QTreeWidgetItem* level = row.items[Side::Left] ? row.items[Side::Left]->parent() : nullptr;
    const FolderItemStatus wanted = row.status == FolderItemStatus::LeftOnly ? FolderItemStatus::RightOnly : FolderItemStatus::LeftOnly;
    QList<int> candidates;
    QStringList labels;
    for (int index = 0; index < entries.size(); ++index) {
        const FolderTreeEntry& other = entries.at(index);
        if (index == first || !other.items[Side::Left] || other.items[Side::Left]->parent() != level
            || other.status != wanted)
            continue;
        const Side side = other.status == FolderItemStatus::RightOnly ? Side::Right : Side::Left;
        const QTreeWidgetItem* shown = other.items[side];
        candidates << index;
        const int pathRole = side == Side::Right ? FolderRole::RightPath : FolderRole::LeftPath;
        labels << QStringLiteral("%1  (%2)").arg(shown->text(0), shown->data(0, pathRole).toString());
    }
    if (candidates.isEmpty()) {
        QMessageBox::information(this, trText("Manual alignment"),
                                 trText("No unique items on the other side at this level to pair with."));
        return;
    }
    const int treesAtStart = trees->generation();
    bool accepted = false;
    const QString chosen = QInputDialog::getItem(this, trText("Align with other side"),
                                                 trText("Choose the item on the other side to align with:"), labels,
                                                 0, false, &accepted);
    // A listing that ended while the chooser was open has replaced the rows it offered.
    if (!accepted || treesAtStart != trees->generation())
        return;
    const int position = int(labels.indexOf(chosen));
    if (position < 0)
        return;
    trees->alignEntries(first, candidates.at(position));
    trees->applyViewFilter();
}

