/*
 * The selection runs between an anchor kept here and the view's current line, so moving that line
 * stretches or shrinks it; contains() and text() both take their range from rows().
 */
#include "textview/RowsViewSelection.h"

#include "textview/DiffRowsView.h"

#include <QStringList>

QPair<int, int> RowsViewSelection::rows() const
{
    const int current = view->currentLine;
    if (anchor < 0 || current < 0)
        return {-1, -1};
    return {qMin(anchor, current), qMax(anchor, current)};
}

bool RowsViewSelection::contains(int row) const
{
    const QPair<int, int> range = rows();
    return range.first >= 0 && row >= range.first && row <= range.second;
}

QString RowsViewSelection::text() const
{
    const QPair<int, int> range = rows();
    if (range.first < 0)
        return QString();
    const ShownRows& shown = view->shown;
    QStringList texts;
    for (int index = shown.indexOf(range.first); index >= 0 && index < shown.count(); ++index) {
        const int row = shown.rowOf(index);
        if (row > range.second)
            break;
        // A row with no line on this side adds nothing, not even an empty line.
        if (view->lines.line(row, view->paneSide) >= 1)
            texts << view->lines.text(row, view->paneSide);
    }
    return texts.join(QLatin1Char('\n'));
}
