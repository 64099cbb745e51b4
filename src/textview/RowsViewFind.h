#pragma once

#include "textview/RowSearch.h"

#include <QList>

class DiffRowsView;

// Find in a read-only row view: the match a step of the find bar went to, where the next step
// starts, and the search's matches of a row.
class RowsViewFind
{
public:
    explicit RowsViewFind(DiffRowsView* view) : view(view) { }

    TextMatch found() const { return match; }
    void forget() { match = {-1, 0, 0}; }
    // From the last match found, else from the start of the current row (the top one when there
    // is none).
    TextMatch start() const;
    // Brings the match into the middle of the view, sideways too, and marks it.
    void show(const TextMatch& found);
    // The search's matches in `row`.
    QList<TextMatch> matchesIn(int row) const;

private:
    // Scrolls sideways when the character lies outside the text's part of the viewport.
    void revealColumn(int row, int position);

    DiffRowsView* view;
    TextMatch match{-1, 0, 0};
};
