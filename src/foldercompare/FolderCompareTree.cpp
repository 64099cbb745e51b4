// The view modes and the expansion of the folder compare's trees, which the tree pair shows.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "folder/FolderListing.h"
#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QDateTime>
#include <QToolButton>
#include <QTreeWidget>

void FolderCompareWidget::onShowAll()
{
    compareController.setViewMode(FolderCompareController::ShowAll);
    showAllButton->setChecked(true);
    showDiffButton->setChecked(false);
    showSameButton->setChecked(false);
    trees->applyViewFilter();
}

void FolderCompareWidget::onShowDifferences()
{
    compareController.setViewMode(FolderCompareController::ShowDifferences);
    showAllButton->setChecked(false);
    showDiffButton->setChecked(true);
    showSameButton->setChecked(false);
    trees->applyViewFilter();
}

void FolderCompareWidget::onShowIdentical()
{
    compareController.setViewMode(FolderCompareController::ShowIdentical);
    showAllButton->setChecked(false);
    showDiffButton->setChecked(false);
    showSameButton->setChecked(true);
    trees->applyViewFilter();
}

void FolderCompareWidget::onSwapSides()
{
    frame.swapPaths();
    applyPathsAndLoad();
}

void FolderCompareWidget::onExpandAll()
{
    waitCursor.show();
    trees->expandSubtree(leftTree->invisibleRootItem());
    waitCursor.hide();
    trees->applyViewFilter();
    statusBar->update();
    updateSideSummary();
    appendLog(QStringLiteral("%1 expand all subfolders recursively").arg(folderLogTime()));
}

void FolderCompareWidget::markPairSynced(QTreeWidgetItem* item, int status, bool listAgain)
{
    const int index = trees->entryIndexOf(item);
    if (index < 0)
        return;
    const FolderTreeEntry& entry = trees->entries().at(index);
    const int rowIndex = trees->rowOf(entry.leftItem);
    if (rowIndex < 0)
        return;
    FolderDiffItem row = compareController.rows().at(rowIndex);
    row.status = status;
    const std::pair<Side, QString*> sides[] = {{Side::Left, &row.leftPath}, {Side::Right, &row.rightPath}};
    for (const auto& [side, path] : sides) {
        const bool left = side == Side::Left;
        ListedEntry found;
        const bool present = listedEntryAt(trees->resolvedSidePath(entry.leftItem, side), &found);
        *path = present ? found.path : QString();
        const QDateTime modified = present && found.modifiedMs != kNoModifiedTime
                                       ? QDateTime::fromMSecsSinceEpoch(found.modifiedMs)
                                       : QDateTime();
        (left ? row.leftModified : row.rightModified) = modified;
        if (!row.isDir)
            (left ? row.leftSize : row.rightSize) = present ? found.size : 0;
        (left ? row.leftFootprint : row.rightFootprint) = present ? found.footprint : DiskFootprint{};
    }
    row.leftError.clear();
    row.rightError.clear();
    compareController.replaceRow(rowIndex, row);
    QTreeWidgetItem* left = entry.leftItem;
    trees->showPairRow(index, row);
    if (row.isDir && listAgain) {
        // What lies below was copied too: its level is listed again rather than shown as it was.
        left->setData(0, FolderRole::Loaded, false);
        trees->expandFolderLazily(left, true);
    }
    trees->applyViewFilter();
    statusBar->update();
    updateSideSummary();
}
