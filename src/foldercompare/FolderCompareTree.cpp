// The two trees of the folder compare: item pairs made from a run's rows, folder by folder as the
// user opens them, the view modes and the mirrored expansion.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTexts.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldercompare/FolderItemColors.h"
#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/engine/FolderTreeIndex.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString lastComponent(const QString& relative)
{
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
}

// The entry of a row that has no items (yet): its name as the view would show it.
FolderTreeEntry entryOfRow(const FolderDiffItem& row)
{
    FolderTreeEntry entry;
    entry.name = readableFileSystemName(lastComponent(QDir::fromNativeSeparators(row.name)));
    entry.takeRow(row);
    return entry;
}

} // namespace

void FolderCompareWidget::clearTrees()
{
    rowHeight = 0;
    compareController.cancelRechecks();
    ++treeGeneration;
    // Freeing a large tree's items takes longer than a moment: they leave the views at once and
    // are deleted a slice at a time between turns of the event loop.
    retiredItems += leftTree->invisibleRootItem()->takeChildren();
    retiredItems += rightTree->invisibleRootItem()->takeChildren();
    pendingTopLevel = 0;
    scheduleTreeWork();
    entries.clear();
    pendingChildren.clear();
    rowOfItem.clear();
}

void FolderCompareWidget::fillItemPair(QTreeWidgetItem* left, QTreeWidgetItem* right, const FolderDiffItem& row,
                                       const QString& displayName)
{
    const QString relative = QDir::fromNativeSeparators(row.name);
    for (QTreeWidgetItem* item : {left, right}) {
        item->setData(0, FolderRole::LeftPath, row.leftPath);
        item->setData(0, FolderRole::RightPath, row.rightPath);
        item->setData(0, FolderRole::IsDir, row.isDir);
        item->setData(0, FolderRole::Status, row.status);
        item->setData(0, FolderRole::RelativeName, relative);
        item->setData(0, FolderRole::Compared, false);
        item->setData(0, FolderRole::Unreadable, !row.leftError.isEmpty() || !row.rightError.isEmpty());
    }
    left->setData(0, FolderRole::SideSize, row.leftSize);
    right->setData(0, FolderRole::SideSize, row.rightSize);
    left->setData(0, FolderRole::Partner, QVariant::fromValue(right));
    right->setData(0, FolderRole::Partner, QVariant::fromValue(left));
    // A pair aligned across two names shows each side's own: the other side has no such entry.
    const QString leftName = QFileInfo(row.leftPath).fileName();
    const QString rightName = QFileInfo(row.rightPath).fileName();
    const bool aligned = !leftName.isEmpty() && !rightName.isEmpty() && leftName != rightName;
    if (row.status != RightOnly) {
        left->setIcon(0, statusIcon(row.status, row.isDir, Side::Left));
        left->setText(0, aligned ? leftName : displayName);
        left->setText(1, folderSizeText(row.leftSize));
        left->setText(2, folderTimeText(row.leftModified));
    }
    if (row.status != LeftOnly) {
        right->setIcon(0, statusIcon(row.status, row.isDir, Side::Right));
        right->setText(0, aligned ? rightName : displayName);
        right->setText(1, folderSizeText(row.rightSize));
        right->setText(2, folderTimeText(row.rightModified));
    }
    applyItemStatusColors(left, Side::Left, row.status);
    applyItemStatusColors(right, Side::Right, row.status);
    // A folder that exists but could not be listed shows its error in place of a size: what it
    // holds is unknown, not missing.
    const std::pair<QTreeWidgetItem*, const QString*> errors[] = {{left, &row.leftError}, {right, &row.rightError}};
    for (const auto& [item, error] : errors) {
        if (error->isEmpty())
            continue;
        item->setText(1, trText("Cannot be read"));
        item->setToolTip(0, trText("This folder cannot be listed: %1").arg(*error));
        item->setToolTip(1, item->toolTip(0));
    }
    if (rowHeight == 0)
        rowHeight = std::max(QFontMetrics(leftTree->font()).height(), 16) + 4;
    const QSize hint(1, rowHeight);
    left->setSizeHint(0, hint);
    right->setSizeHint(0, hint);
    if (row.isDir) {
        left->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        right->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void FolderCompareWidget::addPairs(QTreeWidgetItem* leftParent, QTreeWidgetItem* rightParent,
                                   const QVector<int>& rowIndexes)
{
    // The items go in with one insertion per tree, so the view lays out once, not per row.
    QList<QTreeWidgetItem*> leftItems;
    QList<QTreeWidgetItem*> rightItems;
    leftItems.reserve(rowIndexes.size());
    rightItems.reserve(rowIndexes.size());
    const int firstEntry = int(entries.size());
    for (int index : rowIndexes) {
        const FolderDiffItem& row = compareController.rows().at(index);
        auto* left = new QTreeWidgetItem;
        auto* right = new QTreeWidgetItem;
        FolderTreeEntry entry = entryOfRow(row);
        fillItemPair(left, right, row, entry.name);
        leftItems.append(left);
        rightItems.append(right);
        rowOfItem.insert(left, index);
        rowOfItem.insert(right, index);
        entry.leftItem = left;
        entry.rightItem = right;
        entries.append(entry);
    }
    if (leftParent) {
        leftParent->addChildren(leftItems);
        rightParent->addChildren(rightItems);
    } else {
        leftTree->addTopLevelItems(leftItems);
        rightTree->addTopLevelItems(rightItems);
    }
    for (int i = firstEntry; i < entries.size(); ++i) {
        const FolderTreeEntry& entry = entries.at(i);
        const bool visible = compareController.rowVisible(rowOfItem.value(entry.leftItem));
        entry.leftItem->setHidden(!visible);
        entry.rightItem->setHidden(!visible);
        if (visible)
            showAncestors(entry.leftItem);
    }
}

void FolderCompareWidget::populateFromIndex(const FolderTreeIndex& layout)
{
    clearTrees();
    updateTreeDecorations();
    pendingChildren = layout.children;
    addPairs(nullptr, nullptr, layout.topLevel);

    // The top level opens with its folders' items made; from the top down, so what is on screen
    // comes first and a large level finishes in later turns of the event loop.
    pendingTopLevel = 0;
    openTopLevelSlice();

    appendLog(QStringLiteral("%1 tree mode: %2 items (folders %3, nested %4)")
                  .arg(folderLogTime())
                  .arg(compareController.rows().size())
                  .arg(layout.folders)
                  .arg(layout.nested));
    statusBar->update();
}

void FolderCompareWidget::openTopLevelSlice()
{
    QElapsedTimer slice;
    slice.start();
    syncGuard = true;
    while (pendingTopLevel < leftTree->topLevelItemCount() && slice.elapsed() < kTreeSliceMs) {
        QTreeWidgetItem* left = leftTree->topLevelItem(pendingTopLevel);
        materializeChildren(left);
        left->setExpanded(true);
        rightTree->topLevelItem(pendingTopLevel)->setExpanded(true);
        ++pendingTopLevel;
    }
    syncGuard = false;
    statusBar->update();
    scheduleTreeWork();
}

void FolderCompareWidget::deleteRetiredSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (!retiredItems.isEmpty() && slice.elapsed() < kTreeSliceMs)
        delete retiredItems.takeLast();
    scheduleTreeWork();
}

void FolderCompareWidget::scheduleTreeWork()
{
    if (treeWorkQueued)
        return;
    const bool opening = pendingTopLevel < leftTree->topLevelItemCount();
    if (!opening && retiredItems.isEmpty())
        return;
    treeWorkQueued = true;
    QTimer::singleShot(0, this, [this] {
        treeWorkQueued = false;
        if (pendingTopLevel < leftTree->topLevelItemCount())
            openTopLevelSlice();
        else
            deleteRetiredSlice();
    });
}

void FolderCompareWidget::materializeChildren(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QTreeWidgetItem* partner = partnerItem(item);
    if (!partner)
        return;
    const QString relative = item->data(0, FolderRole::RelativeName).toString();
    const auto pending = pendingChildren.find(relative);
    if (pending == pendingChildren.end())
        return;
    const QVector<int> rows = *pending;
    pendingChildren.erase(pending);
    const bool itemIsLeft = item->treeWidget() == leftTree;
    addPairs(itemIsLeft ? item : partner, itemIsLeft ? partner : item, rows);
}

QList<FolderTreeEntry> FolderCompareWidget::everyEntryInOrder() const
{
    QHash<const QTreeWidgetItem*, int> entryOfItem;
    entryOfItem.reserve(entries.size());
    for (int index = 0; index < entries.size(); ++index)
        entryOfItem.insert(entries.at(index).leftItem, index);
    QList<FolderTreeEntry> ordered;
    ordered.reserve(compareController.rows().size());
    // Rows below a folder whose items are not made yet wait in pendingChildren, in display order.
    std::function<void(const QString&)> addPending = [&](const QString& folder) {
        for (int index : pendingChildren.value(folder)) {
            const FolderDiffItem& row = compareController.rows().at(index);
            ordered.append(entryOfRow(row));
            if (row.isDir)
                addPending(QDir::fromNativeSeparators(row.name));
        }
    };
    std::function<void(QTreeWidgetItem*)> addMade = [&](QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* item = parent->child(i);
            const auto found = entryOfItem.constFind(item);
            if (found == entryOfItem.cend())
                continue;
            FolderTreeEntry entry = entries.at(*found);
            // A pair looked at again since its run carries its newer verdict on its items.
            entry.status = item->data(0, FolderRole::Status).toInt();
            ordered.append(entry);
            if (!entry.isDir)
                continue;
            if (item->childCount() > 0)
                addMade(item);
            else
                addPending(item->data(0, FolderRole::RelativeName).toString());
        }
    };
    addMade(leftTree->invisibleRootItem());
    return ordered;
}

void FolderCompareWidget::showAncestors(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
        // A folder the filters hide keeps what it holds out of sight.
        const int row = rowOfItem.value(up, -1);
        if (row >= 0 && !compareController.passesFilters(compareController.rows().at(row)))
            return;
        up->setHidden(false);
        if (QTreeWidgetItem* partner = partnerItem(up))
            partner->setHidden(false);
    }
}

void FolderCompareWidget::applyViewFilter()
{
    for (const FolderTreeEntry& entry : std::as_const(entries)) {
        const bool visible = compareController.rowVisible(rowOfItem.value(entry.leftItem));
        entry.leftItem->setHidden(!visible);
        entry.rightItem->setHidden(!visible);
    }
    for (const FolderTreeEntry& entry : std::as_const(entries)) {
        if (!entry.leftItem->isHidden())
            showAncestors(entry.leftItem);
    }
    statusBar->update();
}

void FolderCompareWidget::onShowAll()
{
    compareController.setViewMode(FolderCompareController::ShowAll);
    showAllButton->setChecked(true);
    showDiffButton->setChecked(false);
    showSameButton->setChecked(false);
    applyViewFilter();
}

void FolderCompareWidget::onShowDifferences()
{
    compareController.setViewMode(FolderCompareController::ShowDifferences);
    showAllButton->setChecked(false);
    showDiffButton->setChecked(true);
    showSameButton->setChecked(false);
    applyViewFilter();
}

void FolderCompareWidget::onShowIdentical()
{
    compareController.setViewMode(FolderCompareController::ShowIdentical);
    showAllButton->setChecked(false);
    showDiffButton->setChecked(false);
    showSameButton->setChecked(true);
    applyViewFilter();
}

void FolderCompareWidget::rebuildCenterStatuses()
{
    statusBar->update();
}

void FolderCompareWidget::onSwapSides()
{
    frame.swapPaths();
    applyPathsAndLoad();
}

void FolderCompareWidget::onExpandAll()
{
    waitCursor.show();
    expandSubtree(leftTree->invisibleRootItem());
    waitCursor.hide();
    applyViewFilter();
    rebuildCenterStatuses();
    updateSideSummary();
    appendLog(QStringLiteral("%1 expand all subfolders recursively").arg(folderLogTime()));
}

void FolderCompareWidget::expandSubtree(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->data(0, FolderRole::IsDir).toBool()) {
            materializeChildren(child);
            if (!child->data(0, FolderRole::Loaded).toBool() && child->childCount() == 0
                && !child->data(0, FolderRole::Unreadable).toBool())
                expandFolderLazily(child, true);
            else
                child->setExpanded(true);
        }
        expandSubtree(child);
    }
}

void FolderCompareWidget::onCollapseAll()
{
    // Top-level folders not opened yet stay closed too; their items are made when they open.
    pendingTopLevel = leftTree->topLevelItemCount();
    syncGuard = true;
    leftTree->collapseAll();
    rightTree->collapseAll();
    syncGuard = false;
    statusBar->update();
}

void FolderCompareWidget::onItemExpanded(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Items below a folder are made when it first opens, in both trees at once.
    materializeChildren(item);
    if (syncGuard)
        return;
    if (QTreeWidgetItem* partner = partnerItem(item)) {
        syncGuard = true;
        partner->setExpanded(true);
        syncGuard = false;
        statusBar->update();
    }
}

void FolderCompareWidget::onItemCollapsed(QTreeWidgetItem* item)
{
    if (syncGuard || !item)
        return;
    if (QTreeWidgetItem* partner = partnerItem(item)) {
        syncGuard = true;
        partner->setExpanded(false);
        syncGuard = false;
        statusBar->update();
    }
}

void FolderCompareWidget::setPairStatus(QTreeWidgetItem* item, int status)
{
    if (!item)
        return;
    const Side itemSide = item->treeWidget() == leftTree ? Side::Left : Side::Right;
    const auto apply = [this, status](QTreeWidgetItem* target, Side side) {
        target->setData(0, FolderRole::Status, status);
        target->setData(0, FolderRole::Compared, true);
        target->setIcon(0, statusIcon(status, false, side));
        applyItemStatusColors(target, side, status);
    };
    apply(item, itemSide);
    if (QTreeWidgetItem* partner = partnerItem(item))
        apply(partner, otherSide(itemSide));
    statusBar->update();
}

void FolderCompareWidget::removeChildPairs(QTreeWidgetItem* leftItem, QTreeWidgetItem* rightItem)
{
    const QString relative = leftItem->data(0, FolderRole::RelativeName).toString();
    const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
    compareController.retireRowsBelow(relative);
    for (auto pending = pendingChildren.begin(); pending != pendingChildren.end();) {
        if (pending.key() == relative || pending.key().startsWith(prefix))
            pending = pendingChildren.erase(pending);
        else
            ++pending;
    }
    QSet<const QTreeWidgetItem*> gone;
    std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) {
            gone.insert(item->child(i));
            collect(item->child(i));
        }
    };
    collect(leftItem);
    collect(rightItem);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&gone](const FolderTreeEntry& entry) { return gone.contains(entry.leftItem); }),
                  entries.end());
    for (const QTreeWidgetItem* item : std::as_const(gone))
        rowOfItem.remove(item);
    qDeleteAll(leftItem->takeChildren());
    qDeleteAll(rightItem->takeChildren());
}
