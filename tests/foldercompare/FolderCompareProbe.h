/*
 * Gives tests the inner widgets and helper objects of a live FolderCompareWidget and passes calls
 * on to its views and its controller. The probe keeps nothing but a reference, so what a test
 * changes through it changes the tab itself.
 */
#pragma once

// What the folder compare tests need besides the tab's public face: its inner controls and the
// steps of its views, reached through the friend class below.

#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderFileCommands.h"
#include "foldercompare/FolderFilterBar.h"
#include "foldercompare/FolderTreePair.h"

class FolderCompareProbe
{
public:
    explicit FolderCompareProbe(FolderCompareWidget& widget) : w(widget) { }

    TreeLineTreeWidget* leftTree() const { return w.sideTrees[Side::Left]; }
    TreeLineTreeWidget* rightTree() const { return w.sideTrees[Side::Right]; }
    QLabel* statusLabel() const { return w.statusLabel; }
    QTextEdit* logPanel() const { return w.logPanel; }
    FolderStatusBar* statusBar() const { return w.statusBar; }
    QToolButton* cancelButton() const { return w.cancelButton; }
    QToolButton* showAllButton() const { return w.showAllButton; }
    QToolButton* showDiffButton() const { return w.showDiffButton; }
    QToolButton* showSameButton() const { return w.showSameButton; }
    QToolButton* expandAllButton() const { return w.expandAllButton; }
    QToolButton* exportButton() const { return w.exportButton; }
    QComboBox* nameFilterCombo() const { return w.filterBar->nameCombo(); }
    QWidget* filterBar() const { return w.filterBar; }
    // The item pairs made so far.
    QList<FolderTreeEntry> entries() const { return w.trees->entries(); }
    FolderTreePair* trees() const { return w.trees; }
    FolderFileCommands* fileCommands() const { return w.fileCommands; }
    // Every save-file question of the tab answers `path`.
    void chooseSaveFileAs(const QString& path)
    {
        // Replaces the widget's callback until it is set again. The path is captured by value, so
        // the caller's string need not live on.
        w.chooseSaveFile = [path](const QString&, const QString&, const QString&) { return path; };
    }

    QMenu* buildTreeContextMenu(QTreeWidget* tree, QTreeWidgetItem* item) { return w.buildTreeContextMenu(tree, item); }
    QString resolvedSidePath(const QTreeWidgetItem* item, Side side) const { return w.trees->resolvedSidePath(item, side); }
    void expandFolderLazily(QTreeWidgetItem* item, bool quiet) { w.trees->expandFolderLazily(item, quiet); }
    void applyViewFilter() { w.trees->applyViewFilter(); }
    // Goes straight to the controller, so the cancel button and its handler are not exercised.
    void stopRunningJob() { w.compareController.stopRun(); }
    // Takes the status as an int, as data tables carry it; the cast does not check the range.
    QIcon statusIcon(int status, bool isDir, Side side) const
    {
        return w.trees->statusIcon(FolderItemStatus(status), isDir, side);
    }

private:
    // Not owned: the widget must outlive the probe. The const methods above still hand out
    // pointers through which the widget can be changed.
    FolderCompareWidget& w;
};
