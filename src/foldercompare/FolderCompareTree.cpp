// The view modes and the expansion of the folder compare's trees, which the tree pair shows.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QToolButton>
#include <QTreeWidget>

void FolderCompareWidget::onShowAll()
{
    compareController.setViewMode(ShowMode::All);
    showAllButton->setChecked(true);
    showDiffButton->setChecked(false);
    showSameButton->setChecked(false);
    trees->applyViewFilter();
}

void FolderCompareWidget::onShowDifferences()
{
    compareController.setViewMode(ShowMode::Differences);
    showAllButton->setChecked(false);
    showDiffButton->setChecked(true);
    showSameButton->setChecked(false);
    trees->applyViewFilter();
}

void FolderCompareWidget::onShowIdentical()
{
    compareController.setViewMode(ShowMode::Identical);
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
    trees->expandSubtree(sideTrees[Side::Left]->invisibleRootItem());
    waitCursor.hide();
    trees->applyViewFilter();
    statusBar->update();
    updateSideSummary();
    appendLog(QStringLiteral("%1 expand all subfolders recursively").arg(folderLogTime()));
}

