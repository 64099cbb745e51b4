#pragma once

#include "core/CancelFlag.h"
#include "diff/DiffLine.h"

#include <QList>
#include <QString>

class DiffRows;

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
    // Runs worked out elsewhere (foldRegionsOf), every one unfolded.
    void set(QList<FoldRegion> unfolded) { regions = std::move(unfolded); }
    const QList<FoldRegion>& all() const { return regions; }
    const FoldRegion* startingAt(int row) const;
    // Folds or unfolds the region that starts at `row`; false when none starts there.
    bool toggle(int row);
    void unfoldAll();

    // The region `row` lies in past its first row, while that region is folded; null for a row
    // in view.
    const FoldRegion* foldedOver(int row) const;
    bool anyFolded() const;

private:
    int indexStartingAt(int row) const;

    QList<FoldRegion> regions;
};

// The foldable runs of `rows`, every one unfolded; those found so far when `cancel` is raised.
// Safe on any thread: it reads the rows only.
QList<FoldRegion> foldRegionsOf(const DiffRows& rows, const CancelFlag* cancel = nullptr);

// What stands in a view for the rows of a folded region, after the text of its first row.
QString foldLabelText(const FoldRegion& region);
