// The two trees of the folder compare: item pairs made from the controller's rows, folder by
// folder as the user opens them, with the filters applied and the trees kept in step.
#include "foldercompare/FolderTreePair.h"

#include "core/MemoryAdvice.h"
#include "core/Translate.h"
#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderStatusLooks.h"
#include "foldercompare/FolderTexts.h"
#include "foldercompare/FolderTreeItem.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "foldercompare/engine/FolderCompareController.h"
#include "foldercompare/engine/FolderTreeIndex.h"
#include "folder/FolderEngine.h"
#include "folder/FolderListing.h"
#include "kit/WaitCursor.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Folders opened by the program open without the animation meant for a user's click: each
// would draw the trees into a picture first.
class TreeAnimationPause
{
public:
    explicit TreeAnimationPause(const PerSide<TreeLineTreeWidget*>& views_) : views(views_)
    {
        for (Side side : kBothSides) {
            animated[side] = views[side]->isAnimated();
            views[side]->setAnimated(false);
        }
    }
    ~TreeAnimationPause()
    {
        for (Side side : kBothSides)
            views[side]->setAnimated(animated[side]);
    }
    TreeAnimationPause(const TreeAnimationPause&) = delete;
    TreeAnimationPause& operator=(const TreeAnimationPause&) = delete;

private:
    PerSide<TreeLineTreeWidget*> views;
    PerSide<bool> animated{};
};

// The entry of a row that has no items (yet): its name as the view would show it.
FolderTreeEntry entryOfRow(const FolderDiffItem& row)
{
    FolderTreeEntry entry;
    entry.name = folderDisplayName(row);
    entry.takeRow(row);
    return entry;
}

void setChildPolicy(QTreeWidgetItem* item, bool isDir)
{
    if (isDir)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // A file said to have no children is passed over at once by each layout of the view, where it
    // would be looked up among the open and the hidden ones.
    const Qt::ItemFlags flags = isDir ? item->flags() & ~Qt::ItemNeverHasChildren : item->flags() | Qt::ItemNeverHasChildren;
    if (flags != item->flags())
        item->setFlags(flags);
}

} // namespace

FolderTreePair::FolderTreePair(FolderCompareController& controller_, PerSide<TreeLineTreeWidget*> views_,
                               FolderStatusBar* statusBar_, WaitCursor& waitCursor_, QObject* parent)
    : QObject(parent), controller(controller_), views(views_), statusBar(statusBar_), waitCursor(waitCursor_)
{
    for (const Side side : kBothSides)
        wire(views[side], views[otherSide(side)]);
}

FolderTreePair::~FolderTreePair()
{
    qDeleteAll(retiredItems);
}

QString FolderTreePair::resolvedSidePath(const QTreeWidgetItem* item, Side side) const
{
    const QString path = item->data(0, side == Side::Left ? FolderRole::LeftPath : FolderRole::RightPath).toString();
    if (!path.isEmpty())
        return path;
    const QString relative = QDir::fromNativeSeparators(item->data(0, FolderRole::RelativeName).toString());
    const QString& root = controller.root(side);
    if (relative.isEmpty() || root.isEmpty())
        return QString();
    return root + QLatin1Char('/') + relative;
}

TreeLineTreeWidget* FolderTreePair::tree(Side side) const
{
    return views[side];
}

Side FolderTreePair::sideOf(const QTreeWidgetItem* item) const
{
    return item->treeWidget() == views[Side::Left] ? Side::Left : Side::Right;
}

void FolderTreePair::clear()
{
    rowHeight = 0;
    controller.cancelRechecks();
    ++treeGeneration;
    // Freeing a large tree's items takes longer than a moment: they leave the views at once and
    // are deleted a slice at a time between turns of the event loop.
    for (TreeLineTreeWidget* view : views)
        retiredItems += view->invisibleRootItem()->takeChildren();
    pendingTopLevel = 0;
    pendingBatches.clear();
    stopExpansion();
    filterNext = -1;
    scheduleTreeWork();
    pairs.clear();
    pendingChildren.clear();
}

const QList<FolderDiffItem>& FolderTreePair::rows() const
{
    return controller.rows();
}

void FolderTreePair::showRowAsItIs(const PerSide<QTreeWidgetItem*>& items, const FolderDiffItem& row)
{
    for (QTreeWidgetItem* item : items) {
        if (item->type() == FolderTreeItem::Type)
            static_cast<FolderTreeItem*>(item)->showRowAsItIs();
        setChildPolicy(item, row.isDir);
    }
}

void FolderTreePair::addPairs(QTreeWidgetItem* leftParent, QTreeWidgetItem* rightParent,
                              const QVector<int>& rowIndexes)
{
    QElapsedTimer slice;
    slice.start();
    addPairsWithin(leftParent, rightParent, rowIndexes, slice);
}

void FolderTreePair::addPairsWithin(QTreeWidgetItem* leftParent, QTreeWidgetItem* rightParent,
                                    const QVector<int>& rowIndexes, const QElapsedTimer& slice)
{
    // A level of many thousand rows would hold the window while its items are made: what fits in
    // a slice goes in now, from the top, and the rest in later turns of the event loop.
    PendingBatch batch;
    batch.parents = {leftParent, rightParent};
    batch.folder = leftParent ? leftParent->data(0, FolderRole::RelativeName).toString() : QString();
    batch.rows = rowIndexes;
    placeBatchSlice(batch, slice);
    if (batch.next < batch.rows.size()) {
        pendingBatches.insert(batch.folder, batch);
        scheduleTreeWork();
    }
}

void FolderTreePair::placeBatchSlice(PendingBatch& batch, const QElapsedTimer& slice)
{
    // A slice spent already, as on dropping a large tree's rows, leaves the rows to the next turn.
    while (batch.next < batch.rows.size() && slice.elapsed() < kTreeSliceMs) {
        const int end = std::min(int(batch.rows.size()), batch.next + kRowsPerStep);
        placePairs(batch.parents, batch.rows.mid(batch.next, end - batch.next));
        batch.next = end;
    }
}

void FolderTreePair::placePendingSlice()
{
    QElapsedTimer slice;
    slice.start();
    holdLayouts();
    while (!pendingBatches.isEmpty() && slice.elapsed() < kTreeSliceMs) {
        const auto batch = pendingBatches.begin();
        placeBatchSlice(*batch, slice);
        if (batch->next >= batch->rows.size())
            pendingBatches.erase(batch);
    }
    releaseIdleHolds();
    statusBar->update();
    scheduleTreeWork();
}

void FolderTreePair::placePairs(const PerSide<QTreeWidgetItem*>& parents, const QVector<int>& rowIndexes)
{
    // The items go in with one insertion per tree, so the view lays out once, not per row.
    PerSide<QList<QTreeWidgetItem*>> made;
    for (QList<QTreeWidgetItem*>& items : made)
        items.reserve(rowIndexes.size());
    const int firstEntry = int(pairs.size());
    for (int index : rowIndexes) {
        const bool isDir = controller.rows().at(index).isDir;
        PerSide<FolderTreeItem*> items{};
        for (Side side : kBothSides) {
            items[side] = new FolderTreeItem(*this, side, index, itemHeight());
            setChildPolicy(items[side], isDir);
            made[side].append(items[side]);
        }
        items[Side::Left]->setPartner(items[Side::Right]);
        items[Side::Right]->setPartner(items[Side::Left]);
        pairs.append(PerSide<QTreeWidgetItem*>{items[Side::Left], items[Side::Right]});
    }
    for (Side side : kBothSides)
        views[side]->appendItems(parents[side], made[side]);
    for (int i = firstEntry; i < pairs.size(); ++i) {
        const PerSide<QTreeWidgetItem*>& items = pairs.at(i);
        const bool visible = controller.rowVisible(rowOf(items[Side::Left]));
        // A new item shows: only those to hide are touched, each a change the view must lay out.
        if (!visible) {
            for (QTreeWidgetItem* item : items)
                item->setHidden(true);
        } else {
            showAncestors(items[Side::Left]);
        }
    }
}

void FolderTreePair::populate(const FolderTreeIndex& layout, bool contentCompared)
{
    // Dropping the rows of a large tree takes much of a slice already: the first rows share it.
    QElapsedTimer slice;
    slice.start();
    clear();
    runCompared = contentCompared;
    pendingChildren = layout.children;
    addPairsWithin(nullptr, nullptr, layout.topLevel, slice);

    // The top level opens with its folders' items made; from the top down, so what is on screen
    // comes first and a large level finishes in later turns of the event loop. A level placed in
    // part has used this turn's slice already.
    pendingTopLevel = 0;
    if (pendingBatches.isEmpty())
        openTopLevelSlice();

    statusBar->update();
}

bool FolderTreePair::openingTopLevel() const
{
    return pendingTopLevel < views[Side::Left]->topLevelItemCount();
}

bool FolderTreePair::placingRows() const
{
    return openingTopLevel() || !pendingBatches.isEmpty() || !expansion.isEmpty() || filterNext >= 0
           || layoutsOwed();
}

bool FolderTreePair::passGoing() const
{
    return !pendingBatches.isEmpty() || filterNext >= 0;
}

bool FolderTreePair::layoutsOwed() const
{
    return views[Side::Left]->layoutOwed() || views[Side::Right]->layoutOwed();
}

void FolderTreePair::holdLayouts()
{
    for (TreeLineTreeWidget* view : views)
        view->holdLayout();
    if (!sinceLayout.isValid())
        sinceLayout.start();
}

void FolderTreePair::releaseIdleHolds()
{
    // A view with nothing held back needs no turn of its own.
    if (passGoing())
        return;
    for (TreeLineTreeWidget* view : views) {
        if (!view->layoutOwed())
            view->layOutNow();
    }
}

bool FolderTreePair::layoutDue() const
{
    if (!layoutsOwed())
        return false;
    return !passGoing() || views[Side::Left]->layoutOwed() != views[Side::Right]->layoutOwed()
           || sinceLayout.elapsed() >= kLayoutEveryMs;
}

void FolderTreePair::layOutHeldView()
{
    // One tree a turn: each layout passes over every row of a level.
    for (TreeLineTreeWidget* view : views) {
        if (view->layoutOwed()) {
            view->layOutNow();
            break;
        }
    }
    if (!layoutsOwed()) {
        sinceLayout.invalidate();
        releaseIdleHolds();
    }
    scheduleTreeWork();
}

void FolderTreePair::openTopLevelSlice()
{
    const TreeAnimationPause pause(views);
    QElapsedTimer slice;
    slice.start();
    syncGuard = true;
    while (openingTopLevel() && slice.elapsed() < kTreeSliceMs) {
        QTreeWidgetItem* left = views[Side::Left]->topLevelItem(pendingTopLevel);
        // A file opened would still be kept as an open index by each view, weighing on every
        // later layout and removal of rows.
        if (left->data(0, FolderRole::IsDir).toBool()) {
            materializeChildren(left);
            left->setExpanded(true);
            views[Side::Right]->topLevelItem(pendingTopLevel)->setExpanded(true);
        }
        ++pendingTopLevel;
    }
    syncGuard = false;
    statusBar->update();
    scheduleTreeWork();
}

void FolderTreePair::deleteRetiredSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (!retiredItems.isEmpty() && slice.elapsed() < kTreeSliceMs) {
        QTreeWidgetItem* item = retiredItems.takeLast();
        // A folder's items go before it: deleting one with thousands below would take them all
        // at once.
        if (item->childCount() > 0) {
            retiredItems.append(item);
            retiredItems += item->takeChildren();
        } else {
            delete item;
        }
    }
    // Left alone, the allocator would merge the blocks of every slice at once, later, in a
    // single turn: a tenth of a second and more for a tree of 100,000 files.
    mergeFreedBlocks();
    scheduleTreeWork();
}

void FolderTreePair::scheduleTreeWork()
{
    if (treeWorkQueued)
        return;
    if (!placingRows() && retiredItems.isEmpty())
        return;
    treeWorkQueued = true;
    // What the user sees first: a level's items, then the top-level folders opened, an Expand
    // all's folders and the filters applied, then the items of the trees replaced freed.
    QTimer::singleShot(0, this, [this] {
        treeWorkQueued = false;
        if (layoutDue())
            layOutHeldView();
        else if (!pendingBatches.isEmpty())
            placePendingSlice();
        else if (openingTopLevel())
            openTopLevelSlice();
        else if (!expansion.isEmpty())
            expandSlice();
        else if (filterNext >= 0)
            filterSlice();
        else
            deleteRetiredSlice();
    });
}

void FolderTreePair::materializeChildren(QTreeWidgetItem* item)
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
    const bool itemIsLeft = item->treeWidget() == views[Side::Left];
    addPairs(itemIsLeft ? item : partner, itemIsLeft ? partner : item, rows);
}

QList<FolderTreeEntry> FolderTreePair::everyEntryInOrder() const
{
    QHash<const QTreeWidgetItem*, int> entryOfItem;
    entryOfItem.reserve(pairs.size());
    for (int index = 0; index < pairs.size(); ++index)
        entryOfItem.insert(pairs.at(index)[Side::Left], index);
    QList<FolderTreeEntry> ordered;
    ordered.reserve(controller.rows().size());
    // Rows below a folder whose items are not made yet wait in pendingChildren, in display order.
    std::function<void(const QString&)> addPending;
    const auto addRows = [&](const QVector<int>& indexes) {
        for (int index : indexes) {
            const FolderDiffItem& row = controller.rows().at(index);
            ordered.append(entryOfRow(row));
            if (row.isDir)
                addPending(QDir::fromNativeSeparators(row.name));
        }
    };
    addPending = [&](const QString& folder) { addRows(pendingChildren.value(folder)); };
    // The rows of a level not all placed yet follow those that are.
    const auto addUnplaced = [&](const QString& folder) {
        const auto batch = pendingBatches.constFind(folder);
        if (batch != pendingBatches.cend())
            addRows(batch->rows.mid(batch->next));
    };
    std::function<void(QTreeWidgetItem*)> addMade = [&](QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* item = parent->child(i);
            const auto found = entryOfItem.constFind(item);
            if (found == entryOfItem.cend())
                continue;
            const FolderTreeEntry entry = entryOfPair(pairs.at(*found));
            ordered.append(entry);
            if (!entry.isDir)
                continue;
            if (item->childCount() > 0)
                addMade(item);
            else
                addPending(item->data(0, FolderRole::RelativeName).toString());
        }
        addUnplaced(parent == views[Side::Left]->invisibleRootItem()
                        ? QString()
                        : parent->data(0, FolderRole::RelativeName).toString());
    };
    addMade(views[Side::Left]->invisibleRootItem());
    return ordered;
}

void FolderTreePair::showAncestors(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* up = item->parent(); up && up->isHidden(); up = up->parent()) {
        // A folder the filters hide keeps what it holds out of sight. A folder shown already has
        // had its own folders shown.
        const int row = rowOf(up);
        if (row >= 0 && !controller.passesFilters(controller.rows().at(row)))
            return;
        up->setHidden(false);
        if (QTreeWidgetItem* partner = partnerItem(up))
            partner->setHidden(false);
    }
}

void FolderTreePair::applyViewFilter()
{
    filterNext = 0;
    filterSlice();
}

void FolderTreePair::filterSlice()
{
    // A folder's pair is made before what it holds, so a pass in the order of the pairs has set
    // a folder's own state before a row below it shows it.
    QElapsedTimer slice;
    slice.start();
    holdLayouts();
    do {
        const int end = std::min(int(pairs.size()), filterNext + kFilterPairsPerStep);
        for (; filterNext < end; ++filterNext) {
            const PerSide<QTreeWidgetItem*>& items = pairs.at(filterNext);
            const bool hidden = !controller.rowVisible(rowOf(items[Side::Left]));
            for (QTreeWidgetItem* item : items) {
                if (item->isHidden() != hidden)
                    item->setHidden(hidden);
            }
            if (!hidden)
                showAncestors(items[Side::Left]);
        }
    } while (filterNext < pairs.size() && slice.elapsed() < kTreeSliceMs);
    if (filterNext >= pairs.size())
        filterNext = -1;
    releaseIdleHolds();
    statusBar->update();
    scheduleTreeWork();
}

void FolderTreePair::onCollapseAll()
{
    // Top-level folders not opened yet stay closed too; their items are made when they open. An
    // Expand all going stops where it is.
    pendingTopLevel = views[Side::Left]->topLevelItemCount();
    stopExpansion();
    // Collapsing lays out every row shown at once, tens of milliseconds a tree for a level of many
    // thousand files: a tree with no folder open is left as it is.
    const auto open = [](const PerSide<QTreeWidgetItem*>& items) {
        return items[Side::Left]->isExpanded() || items[Side::Right]->isExpanded();
    };
    if (std::any_of(pairs.cbegin(), pairs.cend(), open)) {
        syncGuard = true;
        for (TreeLineTreeWidget* view : views)
            view->collapseAll();
        syncGuard = false;
    }
    statusBar->update();
}

void FolderTreePair::onItemExpanded(QTreeWidgetItem* item)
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

void FolderTreePair::onItemCollapsed(QTreeWidgetItem* item)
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

void FolderTreePair::expandFolderLazily(QTreeWidgetItem* item, bool quiet)
{
    if (!item)
        return;
    const QString relative = QDir::fromNativeSeparators(item->data(0, FolderRole::RelativeName).toString());
    const QString left = resolvedSidePath(item, Side::Left);
    const QString right = resolvedSidePath(item, Side::Right);
    QTreeWidgetItem* partner = partnerItem(item);
    const bool itemIsLeft = item->treeWidget() == views[Side::Left];
    QTreeWidgetItem* leftItem = itemIsLeft ? item : partner;
    QTreeWidgetItem* rightItem = itemIsLeft ? partner : item;
    if (!leftItem || !rightItem)
        return;
    if (!quiet)
        waitCursor.show();
    // As the tab's last run decided, so that a level listed again keeps the verdicts that run gave.
    const int tolerance = controller.settings().timeToleranceSec;
    QList<FolderDiffItem> level =
        controller.runKind() == FolderCompareController::RunKind::Listing
            ? listFolderLevel(left, right, controller.defaultCompareMethod(), tolerance, {})
            : compareFolderLevel(left, right, controller.contentMethod(), nullptr, tolerance, {});
    if (!quiet)
        waitCursor.hide();
    std::stable_sort(level.begin(), level.end(), folderTreeOrderLess);

    // Listing a folder again replaces what was below it, never adds a second copy.
    removeChildPairs(leftItem, rightItem);
    QVector<int> added;
    for (FolderDiffItem row : std::as_const(level)) {
        row.name = relative.isEmpty() ? row.name : relative + QLatin1Char('/') + row.name;
        added.append(controller.appendRow(row));
    }
    addPairs(leftItem, rightItem, added);
    item->setData(0, FolderRole::Loaded, true);
    item->setExpanded(true);
    if (!quiet) {
        applyViewFilter();
        statusBar->update();
        emit levelListed(relative, int(level.size()));
    }
}

void FolderTreePair::expandSubtree(QTreeWidgetItem* item)
{
    waitCursor.show();
    expansion = {ExpandStep{item, 0}};
    expansionListed.clear();
    expandSlice();
}

void FolderTreePair::expandSlice()
{
    // The folders are opened in the order a walk down the tree meets them, as the user would open
    // them one by one, so the first path to a real folder is the one that lists it.
    const TreeAnimationPause pause(views);
    QElapsedTimer slice;
    slice.start();
    do {
        ExpandStep& step = expansion.last();
        QTreeWidgetItem* folder = step.folder;
        if (step.next == 0) {
            const bool root = folder == views[Side::Left]->invisibleRootItem()
                              || folder == views[Side::Right]->invisibleRootItem();
            const auto batch = pendingBatches.find(root ? QString() : folder->data(0, FolderRole::RelativeName).toString());
            if (batch != pendingBatches.end()) {
                // The folder's rows still waiting are placed first, in this slice's time.
                placeBatchSlice(*batch, slice);
                if (batch->next >= batch->rows.size())
                    pendingBatches.erase(batch);
                continue;
            }
        }
        if (step.next >= folder->childCount()) {
            expansion.removeLast();
            continue;
        }
        QTreeWidgetItem* child = folder->child(step.next++);
        if (!child->data(0, FolderRole::IsDir).toBool())
            continue;
        openForExpansion(child);
        expansion.append(ExpandStep{child, 0});
    } while (!expansion.isEmpty() && slice.elapsed() < kTreeSliceMs);
    if (!expansion.isEmpty()) {
        scheduleTreeWork();
        return;
    }
    expansionListed.clear();
    waitCursor.hide();
    applyViewFilter();
    emit subtreeExpanded();
}

void FolderTreePair::stopExpansion()
{
    if (expansion.isEmpty())
        return;
    expansion.clear();
    expansionListed.clear();
    waitCursor.hide();
}

void FolderTreePair::openForExpansion(QTreeWidgetItem* folder)
{
    materializeChildren(folder);
    // A folder reached through a link is an entry of its own: listing it on disk would follow the
    // link, and one leading back up would make the tree endless. Every other folder is listed at
    // most once, whatever path leads to it.
    const bool unlisted = !folder->data(0, FolderRole::Loaded).toBool() && folder->childCount() == 0
                          && !folder->data(0, FolderRole::Unreadable).toBool();
    if (unlisted && !reachedThroughLink(folder) && !listedBefore(folder, expansionListed))
        expandFolderLazily(folder, true);
    else
        folder->setExpanded(true);
}

void FolderTreePair::dropExpansionBelow(const QSet<const QTreeWidgetItem*>& gone)
{
    for (int at = 0; at < expansion.size(); ++at) {
        if (gone.contains(expansion.at(at).folder)) {
            expansion.resize(at);
            break;
        }
    }
}

bool FolderTreePair::reachedThroughLink(const QTreeWidgetItem* item) const
{
    for (const QTreeWidgetItem* up = item; up; up = up->parent()) {
        const int row = rowOf(up);
        if (row < 0)
            continue;
        const PerSide<bool>& isLink = controller.rows().at(row).isLink;
        if (isLink[Side::Left] || isLink[Side::Right])
            return true;
    }
    return false;
}

bool FolderTreePair::listedBefore(const QTreeWidgetItem* item, QSet<QString>& listed) const
{
    QString identity;
    for (Side side : kBothSides)
        identity += QFileInfo(resolvedSidePath(item, side)).canonicalFilePath() + QLatin1Char('\n');
    if (listed.contains(identity))
        return true;
    listed.insert(identity);
    return false;
}

void FolderTreePair::markPairSynced(QTreeWidgetItem* item, FolderItemStatus status, bool listAgain)
{
    const int index = entryIndexOf(item);
    if (index < 0)
        return;
    QTreeWidgetItem* left = pairs.at(index)[Side::Left];
    const int rowIndex = rowOf(left);
    if (rowIndex < 0)
        return;
    FolderDiffItem row = controller.rows().at(rowIndex);
    row.status = status;
    for (Side side : kBothSides) {
        ListedEntry found;
        const bool present = listedEntryAt(resolvedSidePath(left, side), &found);
        row.setPath(side, present ? found.path : QString());
        row.modifiedMs[side] = present ? found.modifiedMs : kNoModifiedTime;
        if (!row.isDir)
            row.size[side] = present ? found.size : 0;
        row.setFootprint(side, present ? found.footprint : DiskFootprint{});
        row.setError(side, QString());
    }
    controller.replaceRow(rowIndex, row);
    showPairRow(index, row);
    if (row.isDir && listAgain) {
        // What lies below was copied too: its level is listed again rather than shown as it was.
        left->setData(0, FolderRole::Loaded, false);
        expandFolderLazily(left, true);
    }
    applyViewFilter();
    statusBar->update();
    emit rowsChanged();
}

void FolderTreePair::alignEntries(int first, int second)
{
    if (first < 0 || second < 0 || first >= pairs.size() || second >= pairs.size() || first == second)
        return;
    const PerSide<QTreeWidgetItem*> a = pairs.at(first);
    const PerSide<QTreeWidgetItem*> b = pairs.at(second);
    const auto role = [](const QTreeWidgetItem* item, int which) {
        return item ? item->data(0, which).toString() : QString();
    };
    FolderDiffItem d;
    const PerSide<int> pathRoles{FolderRole::LeftPath, FolderRole::RightPath};
    for (Side side : kBothSides) {
        const QString path = role(a[side], pathRoles[side]);
        d.setPath(side, path.isEmpty() ? role(b[side], pathRoles[side]) : path);
    }
    d.name = role(a[Side::Left], FolderRole::RelativeName);
    if (d.name.isEmpty())
        d.name = role(b[Side::Left], FolderRole::RelativeName);
    for (Side side : kBothSides) {
        ListedEntry found;
        if (!listedEntryAt(d.path(side), &found))
            continue;
        d.isDir = d.isDir || found.isDir;
        d.size[side] = found.isDir ? 0 : found.size;
        d.setFootprint(side, found.footprint);
        d.modifiedMs[side] = found.modifiedMs;
    }
    d.status = FolderItemStatus::Different;
    const QString leftName = QFileInfo(d.path(Side::Left)).fileName();
    const QString rightName = QFileInfo(d.path(Side::Right)).fileName();

    // The pair's level is listed again below.
    QTreeWidgetItem* pairItem = mergePairs(first, second, d);
    statusBar->update();
    emit rowsChanged();
    emit logged(QStringLiteral("%1 manual align: %2 <-> %3").arg(folderLogTime(), leftName, rightName));

    // The two entries were never compared with each other: look at them on disk now.
    if (d.isDir) {
        pairItem->setData(0, FolderRole::Loaded, false);
        expandFolderLazily(pairItem, true);
    }
    const int treesAtStart = generation();
    controller.recheckPair(d.path(Side::Left), d.path(Side::Right), [this, pairItem, treesAtStart](FolderItemStatus status) {
        if (treesAtStart == generation() && entryIndexOf(pairItem) >= 0)
            markPairSynced(pairItem, status);
    });
}

void FolderTreePair::setPairStatus(QTreeWidgetItem* item, FolderItemStatus status, const PairReadFailure& failure)
{
    const int rowIndex = rowOf(item);
    if (rowIndex < 0)
        return;
    controller.setRowStatus(rowIndex, status, failure);
    const int index = entryIndexOf(item);
    if (index >= 0)
        showPairRow(index, controller.rows().at(rowIndex));
    statusBar->update();
}

void FolderTreePair::removeChildPairs(QTreeWidgetItem* leftItem, QTreeWidgetItem* rightItem)
{
    const QString relative = leftItem->data(0, FolderRole::RelativeName).toString();
    const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
    controller.retireRowsBelow(relative);
    for (auto pending = pendingChildren.begin(); pending != pendingChildren.end();) {
        if (pending.key() == relative || pending.key().startsWith(prefix))
            pending = pendingChildren.erase(pending);
        else
            ++pending;
    }
    for (auto batch = pendingBatches.begin(); batch != pendingBatches.end();) {
        if (batch.key() == relative || batch.key().startsWith(prefix))
            batch = pendingBatches.erase(batch);
        else
            ++batch;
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
    dropExpansionBelow(gone);
    if (filterNext >= 0)
        filterNext = 0; // the pairs after the gone ones move up
    const auto isGone = [&gone](const PerSide<QTreeWidgetItem*>& items) { return gone.contains(items[Side::Left]); };
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), isGone), pairs.end());
    qDeleteAll(leftItem->takeChildren());
    qDeleteAll(rightItem->takeChildren());
}

void FolderTreePair::showPairRow(int entryIndex, const FolderDiffItem& row)
{
    const PerSide<QTreeWidgetItem*>& items = pairs.at(entryIndex);
    showRowAsItIs(items, row);
    for (QTreeWidgetItem* item : items)
        item->setData(0, FolderRole::Compared, true);
}

FolderTreeEntry FolderTreePair::entryOfPair(const PerSide<QTreeWidgetItem*>& items) const
{
    FolderTreeEntry entry = entryOfRow(controller.rows().at(rowOf(items[Side::Left])));
    entry.items = items;
    // A pair aligned by hand across two names goes by its left one.
    const QString leftName = items[Side::Left]->text(0);
    if (!leftName.isEmpty())
        entry.name = leftName;
    return entry;
}

QList<FolderTreeEntry> FolderTreePair::entries() const
{
    QList<FolderTreeEntry> made;
    made.reserve(pairs.size());
    for (const PerSide<QTreeWidgetItem*>& items : pairs)
        made.append(entryOfPair(items));
    return made;
}

QTreeWidgetItem* FolderTreePair::mergePairs(int first, int second, const FolderDiffItem& row)
{
    const PerSide<QTreeWidgetItem*> a = pairs.at(first);
    const PerSide<QTreeWidgetItem*> b = pairs.at(second);
    // What lay below either row belonged to one side only.
    removeChildPairs(a[Side::Left], a[Side::Right]);
    removeChildPairs(b[Side::Left], b[Side::Right]);
    const int rowA = rowOf(a[Side::Left]);
    const int rowB = rowOf(b[Side::Left]);
    if (rowA >= 0)
        controller.replaceRow(rowA, row);
    if (rowB >= 0)
        controller.retireRow(rowB);
    // The merged row names each side's entry: the items show it, each side its own name.
    showRowAsItIs(a, row);

    pairs.removeAt(entryIndexOf(b[Side::Left]));
    dropExpansionBelow({b[Side::Left], b[Side::Right]});
    if (filterNext >= 0)
        filterNext = 0;
    for (QTreeWidgetItem* gone : b) {
        QTreeWidget* tree = gone->treeWidget();
        if (QTreeWidgetItem* parent = gone->parent())
            parent->removeChild(gone);
        else if (tree)
            tree->takeTopLevelItem(tree->indexOfTopLevelItem(gone));
        delete gone;
    }
    statusBar->update();
    return a[Side::Left];
}

int FolderTreePair::entryIndexOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return -1;
    for (int index = 0; index < pairs.size(); ++index) {
        const PerSide<QTreeWidgetItem*>& items = pairs.at(index);
        if (items[Side::Left] == item || items[Side::Right] == item)
            return index;
    }
    return -1;
}

QList<QTreeWidgetItem*> FolderTreePair::oneSidedAncestors(QTreeWidgetItem* item) const
{
    QList<QTreeWidgetItem*> ancestors;
    for (QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) {
        const auto status = FolderItemStatus(up->data(0, FolderRole::Status).toInt());
        if (status == FolderItemStatus::LeftOnly || status == FolderItemStatus::RightOnly)
            ancestors << up;
    }
    return ancestors;
}

void FolderTreePair::refreshColors()
{
    // The items take their colours from the theme each time they are painted.
    for (TreeLineTreeWidget* view : views)
        view->viewport()->update();
}

int FolderTreePair::itemHeight()
{
    if (rowHeight == 0)
        rowHeight = std::max(QFontMetrics(views[Side::Left]->font()).height(), 16) + 4;
    return rowHeight;
}

QIcon FolderTreePair::statusIcon(FolderItemStatus status, bool isDir, Side side) const
{
    // Every item pair asks; the pictures are the same for each status, folder flag and side.
    const int key = (int(status) & 0xff) | (isDir ? 0x100 : 0) | (side == Side::Left ? 0x200 : 0);
    const auto known = statusIconCache.constFind(key);
    if (known != statusIconCache.constEnd())
        return *known;
    const QIcon icon = makeStatusIcon(status, isDir, side);
    statusIconCache.insert(key, icon);
    return icon;
}

QIcon FolderTreePair::makeStatusIcon(FolderItemStatus status, bool isDir, Side side)
{
    const bool isLeft = side == Side::Left;
    QString name;
    if (isDir) {
        if (status == FolderItemStatus::Same)
            name = isLeft ? QStringLiteral(":/icons/folder_left_same.png") : QStringLiteral(":/icons/folder_right_same.png");
        else if (status == FolderItemStatus::LeftOnly || status == FolderItemStatus::RightOnly)
            name = QStringLiteral(":/icons/folder_unique.png");
        else if (status == FolderItemStatus::Different)
            name = isLeft ? QStringLiteral(":/icons/folder_left_mixed.png") : QStringLiteral(":/icons/folder_right_mixed.png");
    } else {
        const FolderStatusLook* look = findFolderStatusLook(status);
        name = QStringLiteral(":/icons/file_%1.png").arg(QLatin1String(look ? look->fileIconKey : ""));
    }
    if (name.isEmpty() || !QFile::exists(name)) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setBrush(QColor(128, 128, 128));
        painter.setPen(Qt::NoPen);
        if (isDir) {
            const QPolygon folder({QPoint(0, 5), QPoint(5, 5), QPoint(7, 2), QPoint(10, 2), QPoint(10, 5),
                                   QPoint(15, 5), QPoint(15, 14), QPoint(0, 14)});
            painter.drawPolygon(folder, Qt::OddEvenFill);
        } else {
            painter.drawRect(4, 4, 8, 8);
        }
        painter.end();
        return QIcon(pixmap);
    }
    if (isDir) {
        const QString open = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_open.png");
        if (QFile::exists(open)) {
            QIcon icon;
            icon.addPixmap(QPixmap(name).scaled(16, 16), QIcon::Normal, QIcon::Off);
            icon.addPixmap(QPixmap(open).scaled(16, 16), QIcon::Normal, QIcon::On);
            return icon;
        }
    }
    return QIcon(name);
}

void FolderTreePair::wire(TreeLineTreeWidget* tree, TreeLineTreeWidget* other)
{
    connect(tree->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, other](int value) {
        if (!syncGuard) {
            syncGuard = true;
            other->verticalScrollBar()->setValue(value);
            syncGuard = false;
        }
        statusBar->update();
    }, Qt::DirectConnection);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this, other](QTreeWidgetItem* current) {
        if (syncGuard)
            return;
        if (QTreeWidgetItem* partner = partnerItem(current)) {
            syncGuard = true;
            other->setCurrentItem(partner);
            syncGuard = false;
        }
    });
    connect(tree, &TreeLineTreeWidget::layoutHeldBack, this, &FolderTreePair::scheduleTreeWork);
    connect(tree, &QTreeWidget::itemExpanded, this, &FolderTreePair::onItemExpanded);
    connect(tree, &QTreeWidget::itemCollapsed, this, &FolderTreePair::onItemCollapsed);
}
