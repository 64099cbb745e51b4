// Pairing two one-sided entries of one level by hand: a left-only report_v1.txt with a right-only
// report_v2.txt shows on one row and is compared from disk. The pairing lasts until the trees are
// rebuilt; the session's alignment overrides are not touched.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "core/Translate.h"
#include "folder/FolderEngine.h"
#include "folder/FolderListing.h"
#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

void FolderCompareWidget::onManualAlign(QTreeWidgetItem* item)
{
    const int first = trees->entryIndexOf(item);
    if (first < 0)
        return;
    const QList<FolderTreeEntry>& entries = trees->entries();
    const FolderTreeEntry& row = entries.at(first);
    if (row.status != LeftOnly && row.status != RightOnly) {
        QMessageBox::information(
            this, trText("Manual alignment"),
            trText("Select a left-only or right-only item, then pair it with an item unique on the other side."));
        return;
    }
    const QTreeWidgetItem* level = row.leftItem ? row.leftItem->parent() : nullptr;
    const int wanted = row.status == LeftOnly ? RightOnly : LeftOnly;
    QList<int> candidates;
    QStringList labels;
    for (int index = 0; index < entries.size(); ++index) {
        const FolderTreeEntry& other = entries.at(index);
        if (index == first || !other.leftItem || other.leftItem->parent() != level || other.status != wanted)
            continue;
        const bool right = other.status == RightOnly;
        const QTreeWidgetItem* shown = right ? other.rightItem : other.leftItem;
        candidates << index;
        labels << QStringLiteral("%1  (%2)").arg(
            shown->text(0), shown->data(0, right ? FolderRole::RightPath : FolderRole::LeftPath).toString());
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
    alignEntries(first, candidates.at(position));
    trees->applyViewFilter();
}

void FolderCompareWidget::alignEntries(int first, int second)
{
    const QList<FolderTreeEntry>& entries = trees->entries();
    if (first < 0 || second < 0 || first >= entries.size() || second >= entries.size() || first == second)
        return;
    const FolderTreeEntry a = entries.at(first);
    const FolderTreeEntry b = entries.at(second);
    const auto role = [](const QTreeWidgetItem* item, int which) {
        return item ? item->data(0, which).toString() : QString();
    };
    FolderDiffItem d;
    d.leftPath = role(a.leftItem, FolderRole::LeftPath);
    if (d.leftPath.isEmpty())
        d.leftPath = role(b.leftItem, FolderRole::LeftPath);
    d.rightPath = role(a.rightItem, FolderRole::RightPath);
    if (d.rightPath.isEmpty())
        d.rightPath = role(b.rightItem, FolderRole::RightPath);
    d.name = role(a.leftItem, FolderRole::RelativeName);
    if (d.name.isEmpty())
        d.name = role(b.leftItem, FolderRole::RelativeName);
    const std::pair<const QString*, bool> sides[] = {{&d.leftPath, true}, {&d.rightPath, false}};
    for (const auto& [path, left] : sides) {
        ListedEntry found;
        if (!listedEntryAt(*path, &found))
            continue;
        d.isDir = d.isDir || found.isDir;
        (left ? d.leftSize : d.rightSize) = found.isDir ? 0 : found.size;
        (left ? d.leftFootprint : d.rightFootprint) = found.footprint;
        if (found.modifiedMs != kNoModifiedTime)
            (left ? d.leftModified : d.rightModified) = QDateTime::fromMSecsSinceEpoch(found.modifiedMs);
    }
    d.status = Different;
    const QString leftName = QFileInfo(d.leftPath).fileName();
    const QString rightName = QFileInfo(d.rightPath).fileName();

    // The pair's level is listed again below.
    QTreeWidgetItem* pairItem = trees->mergePairs(first, second, d);
    statusBar->update();
    updateSideSummary();
    appendLog(QStringLiteral("%1 manual align: %2 <-> %3").arg(folderLogTime(), leftName, rightName));

    // The two entries were never compared with each other: look at them on disk now.
    if (d.isDir) {
        pairItem->setData(0, FolderRole::Loaded, false);
        trees->expandFolderLazily(pairItem, true);
    }
    const int treesAtStart = trees->generation();
    compareController.recheckPair(d.leftPath, d.rightPath, [this, pairItem, treesAtStart](int status) {
        if (treesAtStart == trees->generation() && trees->entryIndexOf(pairItem) >= 0)
            markPairSynced(pairItem, status);
    });
}
