#pragma once

#include "textview/DiffRowsPane.h"
#include "textview/FoldRegions.h"

#include <QFont>
#include <QRect>
#include <QString>

class DiffTextEdit;
struct RowSpan;

// Which rows of a DiffTextEdit are in view: the show mode and the folded regions, put on the
// document's blocks, and the label that stands for the rows of a folded region.
class PaneFolds
{
public:
    explicit PaneFolds(DiffTextEdit* view);

    const QList<FoldRegion>& regions() const { return folds.all(); }
    const FoldRegion* startingAt(int row) const { return folds.startingAt(row); }
    ShowMode showMode() const { return mode; }
    // Takes effect at the next apply.
    void setShowMode(ShowMode newMode);
    // The regions of the view's rows, none of them folded.
    void compute();
    // Shows and hides the blocks from row `firstRow` on; the rows above keep what they show.
    void apply(int firstRow = 0);
    // Folds or unfolds the region that starts at `regionStartLine`, and says so (foldToggled).
    void toggle(int regionStartLine);
    void unfoldAll();

    // Where the label of a folded region is drawn in the viewport, after the text of its first
    // row; empty for a row that starts no folded region.
    QRect labelRect(const RowSpan& span) const;
    QString labelText(int row) const;
    static QFont labelFont();

private:
    DiffTextEdit* view;
    FoldRegions folds;
    ShowMode mode = ShowMode::All;
};
