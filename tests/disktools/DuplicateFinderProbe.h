#pragma once

// What the duplicate finder tests need besides the tool's public face: its field, tree, buttons
// and status, reached through the friend class below.

#include "disktools/DuplicateFinderWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

class DuplicateFinderProbe
{
public:
    explicit DuplicateFinderProbe(const DuplicateFinderWidget& widget) : w(widget) { }

    QLineEdit* folderEdit() const { return w.folderEdit; }
    QTreeView* duplicateTree() const { return w.duplicateTree; }
    QLabel* statusLabel() const { return w.statusLabel; }
    QPushButton* scanButton() const { return w.scanButton; }
    QPushButton* cancelButton() const { return w.cancelButton; }
    QPushButton* deleteButton() const { return w.deleteButton; }

private:
    const DuplicateFinderWidget& w;
};
