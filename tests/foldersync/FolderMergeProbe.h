#pragma once

// What the folder merge tests need besides the tab's public face: its inner controls, whether it
// is busy and the commands a user gives it, reached through the friend class below.

#include "foldersync/FolderMergeWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

class FolderMergeProbe
{
public:
    explicit FolderMergeProbe(FolderMergeWidget& widget) : w(widget) { }

    QTreeWidget* resultTree() const { return w.resultTree; }
    QComboBox* filterCombo() const { return w.filterCombo; }
    QString summary() const { return w.summaryLabel->text(); }
    bool isBusy() const { return w.controller.isBusy(); }

    void compare() { w.onCompare(); }
    void merge() { w.onMerge(); }
    void cancel() { w.controller.requestCancel(); }
    // Fills the tree again for the filter chosen.
    void refill() { w.onFilterChanged(); }
    // As a double click on `column` of the row does.
    void doubleClick(QTreeWidgetItem* row, int column) { emit w.resultTree->itemDoubleClicked(row, column); }

private:
    FolderMergeWidget& w;
};
