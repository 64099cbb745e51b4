#pragma once

// What the snapshot compare tests need besides the tool's public face: its path fields, list and
// status line, reached through the friend class below.

#include "system/SnapshotCompareFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

class SnapshotCompareProbe
{
public:
    explicit SnapshotCompareProbe(const SnapshotCompareFrame& tool) : w(tool) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QTreeWidget* resultTree() const { return w.resultTree; }
    QLabel* statusLabel() const { return w.statusLabel; }

private:
    const SnapshotCompareFrame& w;
};
