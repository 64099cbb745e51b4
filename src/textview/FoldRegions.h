#pragma once

#include "diff/DiffLine.h"

#include <QList>

// A run of at least two consecutive Equal rows that can be folded down to its first row.
struct FoldRegion {
    int startLine = 0;
    int endLine = 0; // inclusive
    bool folded = false;
};

// The foldable runs of a pane's rows, in row order, and which of them are folded.
class FoldRegions
{
public:
    // Every run starts unfolded.
    void compute(const QList<DiffLine>& rows);
    const QList<FoldRegion>& all() const { return regions; }
    const FoldRegion* startingAt(int row) const;
    // Folds or unfolds the region that starts at `row`; false when none starts there.
    bool toggle(int row);
    void unfoldAll();

private:
    int indexStartingAt(int row) const;

    QList<FoldRegion> regions;
};
