#pragma once

#include "core/ShowMode.h"
#include "textview/FoldRegions.h"

#include <QList>

class DiffRows;

// Which rows a read-only row view shows: those its show mode lets through, less the rows of the
// runs folded down to their first row. Shown rows are counted by index, 0 at the first shown one.
class ShownRows
{
public:
    // New rows: all shown, none foldable until their runs are set.
    void reset(const DiffRows& rows);
    // The runs of the rows, every one unfolded (surveyRows).
    void setFolds(QList<FoldRegion> unfolded) { regions.set(std::move(unfolded)); }
    void setMode(ShowMode mode) { showMode = mode; }
    ShowMode mode() const { return showMode; }
    const FoldRegions& folds() const { return regions; }
    // Folds or unfolds the run that starts at `regionStart`; false when none starts there.
    bool toggleFold(int regionStart) { return regions.toggle(regionStart); }
    // Works out the shown rows again after the mode or a fold changed.
    void update(const DiffRows& rows);

    int count() const { return allShown ? total : int(shown.size()); }
    int rowOf(int index) const { return allShown ? index : shown.at(index); }
    // The index of the first shown row at or after `row`, else of the last shown one.
    int indexOf(int row) const;
    // The row at `index`, or the last shown one below it; 0 when none is shown.
    int rowAtOrAbove(int index) const { return count() > 0 ? rowOf(qMin(index, count() - 1)) : 0; }

private:
    int total = 0;
    ShowMode showMode = ShowMode::All;
    FoldRegions regions;
    // The rows shown, by index, while the show mode or a fold hides some; empty while all are.
    QList<int> shown;
    bool allShown = true;
};
