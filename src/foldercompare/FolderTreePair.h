#pragma once

#include "core/Side.h"
#include "folder/FileCompare.h"
#include "folder/FolderDiffItem.h"
#include "foldercompare/FolderTreeEntry.h"
#include "foldercompare/FolderTreeItem.h"

#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class FolderCompareController;
class FolderStatusBar;
class QTreeWidgetItem;
class TreeLineTreeWidget;
class WaitCursor;
struct FolderTreeIndex;

// The two trees of the folder compare as one view of the controller's rows: an item in each tree
// per row, made folder by folder as the user opens them, hidden as the filters say, and kept in
// step (expansion, scrolling, the current item) with the other tree.
class FolderTreePair : public QObject
{
    Q_OBJECT
public:
    // `waitCursor` is the tab's, shown while a folder is listed.
    FolderTreePair(FolderCompareController& controller, PerSide<TreeLineTreeWidget*> views, FolderStatusBar* statusBar,
                   WaitCursor& waitCursor, QObject* parent);
    ~FolderTreePair() override;

    // The item pairs made so far, in the order they were made, as their rows are now.
    QList<FolderTreeEntry> entries() const;
    // The index in entries() of the pair `item` belongs to; -1 when none.
    int entryIndexOf(const QTreeWidgetItem* item) const;
    // The controller's row the item shows; -1 when none.
    int rowOf(const QTreeWidgetItem* item) const { return folderRowOf(item); }
    // The controller's rows, which the items show.
    const QList<FolderDiffItem>& rows() const;
    // Whether the rows shown came from a content compare.
    bool showsComparedRun() const { return runCompared; }
    // Counts rebuilds, so work that ends after one finds its items gone.
    int generation() const { return treeGeneration; }
    Side sideOf(const QTreeWidgetItem* item) const;
    TreeLineTreeWidget* tree(Side side) const;
    // A side's path of an item, completed for a one-sided entry as the place where the entry would
    // stand under that side's root; empty when there is nothing to complete.
    QString resolvedSidePath(const QTreeWidgetItem* item, Side side) const;

    // Drops every item; they are freed a slice at a time.
    void clear();
    // Whether rows of a level, top-level folders of the last populate, an Expand all or the
    // filters still wait to be shown: large trees are worked on a slice at a time, in later turns
    // of the event loop.
    bool placingRows() const;
    // Shows the rows of a run, `layout` saying how they stand in the tree; `contentCompared`
    // when the run compared contents.
    void populate(const FolderTreeIndex& layout, bool contentCompared);
    // One pair per row, below the two parents (the top level for null parents): the first ones at
    // once, a level too large for one slice in later turns of the event loop.
    void addPairs(QTreeWidgetItem* leftParent, QTreeWidgetItem* rightParent, const QVector<int>& rowIndexes);
    // Makes the pairs of the rows waiting below `item`'s folder.
    void materializeChildren(QTreeWidgetItem* item);
    void removeChildPairs(QTreeWidgetItem* leftItem, QTreeWidgetItem* rightItem);
    // Lists the folder of `item` again on disk and shows what it holds in place of what was below
    // it; a quiet listing shows no wait cursor and leaves the filters and the log to the caller.
    void expandFolderLazily(QTreeWidgetItem* item, bool quiet);
    // Opens every folder below `item`, listing those never listed, except through a link to a
    // folder, and each real folder once; then applies the filters and says subtreeExpanded. A
    // large tree is opened a slice at a time; a new call replaces an expansion going.
    void expandSubtree(QTreeWidgetItem* item);
    // Hides and shows every made pair as the controller's filters say, many thousand pairs a
    // slice at a time.
    void applyViewFilter();
    void setPairStatus(QTreeWidgetItem* item, FolderItemStatus status, const PairReadFailure& failure = {});
    // Shows the pair of `item` as `status` found on disk, its paths, sizes and times read again;
    // a folder pair lists its level again unless `listAgain` is false.
    void markPairSynced(QTreeWidgetItem* item, FolderItemStatus status, bool listAgain = true);
    // Merges the pair at `second` into the pair at `first` and compares the two on disk; nothing
    // for invalid or equal indexes. The pairing lasts until the trees are rebuilt.
    void alignEntries(int first, int second);

    // Every row of the compare in display order, a folder before what it holds: the item pairs
    // made so far and the rows still waiting for their folder to open.
    QList<FolderTreeEntry> everyEntryInOrder() const;
    // The folders above an item that exist on one side only, nearest first.
    QList<QTreeWidgetItem*> oneSidedAncestors(QTreeWidgetItem* item) const;

    QIcon statusIcon(FolderItemStatus status, bool isDir, Side side) const;
    // Colours of every made item again, for the theme in force.
    void refreshColors();

signals:
    // A folder was listed on the user's request, with `count` entries.
    void levelListed(const QString& relative, int count);
    // Rows changed their sizes or sides: totals shown elsewhere are stale.
    void rowsChanged();
    // An expandSubtree has opened every folder below its item.
    void subtreeExpanded();
    void logged(const QString& line);

public slots:
    void onCollapseAll();
    void onItemExpanded(QTreeWidgetItem* item);
    void onItemCollapsed(QTreeWidgetItem* item);

private:
    // Work on large trees is cut into slices of this many milliseconds, so the window keeps
    // answering between them: two slices and a paint stay well within a tenth of a second.
    static constexpr int kTreeSliceMs = 10;
    // Rows placed with one insertion into each tree: few enough to check the clock often, many
    // enough that the view lays out seldom.
    static constexpr int kRowsPerStep = 64;
    // Pairs the filters look at between two looks at the clock.
    static constexpr int kFilterPairsPerStep = 1024;
    // How often a pass's rows are laid out while it goes, so the scroll bars follow.
    static constexpr int kLayoutEveryMs = 250;

    // Rows of one level still to be placed below their parents.
    struct PendingBatch {
        PerSide<QTreeWidgetItem*> parents{}; // null: the top level
        QString folder;                      // the parents' relative name; empty at the top
        QVector<int> rows;
        int next = 0; // rows before it are placed
    };

    void wire(TreeLineTreeWidget* tree, TreeLineTreeWidget* other);
    // addPairs() within a slice started already.
    void addPairsWithin(QTreeWidgetItem* leftParent, QTreeWidgetItem* rightParent, const QVector<int>& rowIndexes,
                        const QElapsedTimer& slice);
    // Shows the pair's row as the controller has it now, dropping what was set on its items.
    static void showRowAsItIs(const PerSide<QTreeWidgetItem*>& items, const FolderDiffItem& row);
    bool openingTopLevel() const;
    void openTopLevelSlice();
    void placeBatchSlice(PendingBatch& batch, const QElapsedTimer& slice);
    void placePendingSlice();
    void placePairs(const PerSide<QTreeWidgetItem*>& parents, const QVector<int>& rowIndexes);
    void deleteRetiredSlice();
    void scheduleTreeWork();
    void showAncestors(QTreeWidgetItem* item);
    void expandSlice();
    void stopExpansion();
    // Opens one folder on Expand all's way down: its pending rows, listing it if never listed.
    void openForExpansion(QTreeWidgetItem* folder);
    // Stops an Expand all going at the first folder on its way that is among `gone`.
    void dropExpansionBelow(const QSet<const QTreeWidgetItem*>& gone);
    void filterSlice();
    // A level's rows placed or the filters applied a slice at a time: the views hold their
    // layouts meanwhile, and lay out every kLayoutEveryMs and at the end, one tree a turn.
    bool passGoing() const;
    bool layoutsOwed() const;
    void holdLayouts();
    void releaseIdleHolds();
    bool layoutDue() const;
    void layOutHeldView();
    // Whether the item's folder, or one above it, is a link on either side.
    bool reachedThroughLink(const QTreeWidgetItem* item) const;
    // Whether the folders of the item were listed already in this expansion; notes them if not.
    bool listedBefore(const QTreeWidgetItem* item, QSet<QString>& listed) const;
    // The height of every item, from the tree's font when the trees are rebuilt.
    int itemHeight();
    static QIcon makeStatusIcon(FolderItemStatus status, bool isDir, Side side);
    // Shows the pair at `entryIndex` as its row, `row`, says, its contents compared.
    void showPairRow(int entryIndex, const FolderDiffItem& row);
    // The entry of a made pair.
    FolderTreeEntry entryOfPair(const PerSide<QTreeWidgetItem*>& items) const;
    // Puts the pair at `second` into the one at `first`, showing `row`; the kept left item.
    QTreeWidgetItem* mergePairs(int first, int second, const FolderDiffItem& row);

    FolderCompareController& controller;
    PerSide<TreeLineTreeWidget*> views{};
    FolderStatusBar* statusBar;
    WaitCursor& waitCursor;

    // The item pairs made so far, in the order they were made: what they show is in the rows.
    QList<PerSide<QTreeWidgetItem*>> pairs;
    // Items exist only for the controller's rows whose folder has been opened; the rest wait in
    // pendingChildren.
    QHash<QString, QVector<int>> pendingChildren; // relative folder name -> row indexes
    QHash<QString, PendingBatch> pendingBatches;  // by folder: levels placed in part so far
    bool runCompared = false;                     // the rows shown came from a content compare
    int treeGeneration = 0;
    int pendingTopLevel = 0;              // top-level items from here on are not opened yet
    QList<QTreeWidgetItem*> retiredItems; // items of a replaced tree, out of the views
    bool treeWorkQueued = false;
    // An Expand all going: the folders from where it started down to the one it opens, each with
    // the index of its next child to look at, and the real folders listed so far.
    struct ExpandStep {
        QTreeWidgetItem* folder = nullptr;
        int next = 0;
    };
    QVector<ExpandStep> expansion;
    QSet<QString> expansionListed;
    // The filters' pass over the pairs: the next pair to look at; -1 when none is going.
    int filterNext = -1;
    QElapsedTimer sinceLayout; // since the views' layouts were held; invalid when not held
    bool syncGuard = false;
    int rowHeight = 0; // of every item, from the tree's font when the trees are rebuilt
    mutable QHash<int, QIcon> statusIconCache;
};
