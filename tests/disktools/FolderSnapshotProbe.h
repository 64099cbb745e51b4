#pragma once

// What the folder snapshot tests need besides the tool's public face: its path fields, result
// tree, status line and digest option, reached through the friend class below.

#include "disktools/FolderSnapshotWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

class FolderSnapshotProbe
{
public:
    explicit FolderSnapshotProbe(const FolderSnapshotWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QTreeWidget* resultTree() const { return w.resultTree; }
    QLabel* statusLabel() const { return w.statusLabel; }
    QCheckBox* sha256Check() const { return w.sha256Check; }

private:
    const FolderSnapshotWidget& w;
};
