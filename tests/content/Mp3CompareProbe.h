#pragma once

// What the MP3 compare tests need besides the tool's public face: its path fields, trees and
// summary, reached through the friend class below.

#include "content/Mp3CompareWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

class Mp3CompareProbe
{
public:
    explicit Mp3CompareProbe(const Mp3CompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QTreeWidget* leftTree() const { return w.trees[Side::Left]; }
    QTreeWidget* rightTree() const { return w.trees[Side::Right]; }
    QLabel* summaryLabel() const { return w.summaryLabel; }
    // Whether one tree's scroll position is being copied to the other.
    bool syncingScroll() const { return w.syncingScroll; }

private:
    const Mp3CompareWidget& w;
};
