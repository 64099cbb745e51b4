/*
 * Keeps the match the find bar stands on and scrolls the row view to it. The match is stored
 * before the scroll bars move, and the painter reads it back through found, and the search's other
 * matches through matchesIn, when the viewport is repainted.
 */
#include "textview/RowsViewFind.h"

#include "textview/DiffRowsView.h"

#include <QScrollBar>

#include <algorithm>

TextMatch RowsViewFind::start() const
{
    if (match.row >= 0)
        return match;
    const int current = view->currentLine;
    return TextMatch{qMax(0, current >= 0 ? current : view->rowsInView().first), 0, 0};
}

void RowsViewFind::show(const TextMatch& found)
{
    match = found;
    view->selection.clear();
    view->verticalScrollBar()->setValue(view->shown.indexOf(found.row) - view->rowsPerPage() / 2);
    revealColumn(found.row, found.start);
    view->viewport()->update();
}

void RowsViewFind::revealColumn(int row, int position)
{
    const int x = int(view->rowPainter.xOf(row, position));
    const int shownWidth = view->viewport()->width() - view->gutterWidth() - RowsViewPainter::kTextMargin;
    QScrollBar* bar = view->horizontalScrollBar();
    if (x < bar->value() || x > bar->value() + shownWidth - 2 * bar->singleStep()) {
        // The scroll bar cuts a value off at its maximum, so its range must take in this row's
        // width before the value is set.
        view->rowPainter.noteWidth(int(view->rowPainter.widthOf(row)));
        view->updateScrollBars();
        bar->setValue(qMax(0, x - shownWidth / 2));
    }
}

QList<TextMatch> RowsViewFind::matchesIn(int row) const
{
    const QList<TextMatch>& matches = view->shownMatches();
    QList<TextMatch> inRow;
    // The binary search needs the matches sorted by row, as RowSearch gives them.
    auto it = std::lower_bound(matches.cbegin(), matches.cend(), row,
                               [](const TextMatch& match, int value) { return match.row < value; });
    for (; it != matches.cend() && it->row == row; ++it)
        inRow.append(*it);
    return inRow;
}
