// The view modes and the expansion of the folder compare's trees, which the tree pair shows.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QToolButton>
#include <QTreeWidget>

void FolderCompareWidget::showViewMode(ShowMode mode)
{
    // The mode is stored first, because applyViewFilter is handed none.
    compareController.setViewMode(mode);
    // A click toggles a checkable button, so clicking the checked one would uncheck it; setting
    // all four puts its check back.
    showAllButton->setChecked(mode == ShowMode::All);
    showDiffButton->setChecked(mode == ShowMode::Differences);
    showSameButton->setChecked(mode == ShowMode::Identical);
    showNotComparedButton->setChecked(mode == ShowMode::NotCompared);
    trees->applyViewFilter();
}

void FolderCompareWidget::onSwapSides()
{
    // The rows are not mirrored; the swapped pair is listed anew.
    frame.swapPaths();
    applyPathsAndLoad();
}

void FolderCompareWidget::onExpandAll()
{
    appendLog(QStringLiteral("%1 expand all subfolders recursively").arg(folderLogTime()));
    // The left root stands for both sides.
    trees->expandSubtree(sideTrees[Side::Left]->invisibleRootItem());
}

