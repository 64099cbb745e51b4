#pragma once

// What the version compare tests need besides the tool's public face: its path fields, swap
// button, result tree and labels, reached through the friend class below.

#include "content/VersionCompareWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class VersionCompareProbe
{
public:
    explicit VersionCompareProbe(const VersionCompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QPushButton* swapButton() const { return w.swapButton; }
    QTreeWidget* resultTree() const { return w.resultTree; }
    QLabel* summaryLabel() const { return w.summaryLabel; }
    QLabel* loadTimeLabel() const { return w.loadTimeLabel; }

private:
    const VersionCompareWidget& w;
};
