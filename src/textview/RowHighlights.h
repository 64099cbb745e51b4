#pragma once

#include "textview/InlineRanges.h"

#include <QList>
#include <QPair>
#include <QTextEdit>
#include <QTextLayout>

class DiffTextEdit;
class QPainter;
class QRect;
class QTextBlock;
class RowColumns;

// How a diff pane marks its rows. The row colours and in-line changes of the diff, the folded
// rows and the search matches go to its editor as extra selections, built for the rows near the
// viewport only and handed over only when they changed. A long row's marks do not: the editor
// would lay out and shape the whole row for each, while the pane paints the part it shows with its
// marks (marksOf). The alternate row shading is painted
// under the text instead: as selections, every scroll would hand the editor a new list, and the
// editor works out a rectangle for each old and new one.
class RowHighlights
{
public:
    explicit RowHighlights(DiffTextEdit* view);

    // The diff highlights afresh, for the rows in view.
    void rebuild();
    // The diff highlights follow the rows in view once the event loop comes round: one check
    // for a burst of scrolls and repaints.
    void queueFollowView();
    // Hands the editor the highlights with the search matches among them.
    void apply();
    // The marks of a long row, in its block's positions, for the pane to paint. Changes still to
    // be worked out are asked for by askPainted, once the paint is done.
    QList<QTextLayout::FormatRange> marksOf(const QTextBlock& block);
    void askPainted();
    // Shades every other row in view within `exposed`, before the editor paints the text and the
    // selections over it.
    void paintShading(QPainter& painter, const QRect& exposed) const;
    // A row's in-line changes are worked out again the next time they are needed.
    void forgetRow(int row);
    void forgetRows();

private:
    // The first and last row whose diff highlights are built, the rows on screen and a margin, and
    // the part of their lines (in pixels from a line's start) whose in-line changes are, for a
    // row that has many.
    struct RowWindow {
        int first = 0;
        int last = -1;
        qreal left = 0;
        qreal right = 0;

        // Whether the rows and the part of their lines of `shown` lie within.
        bool holds(const RowWindow& shown) const;
    };

    void followView();
    RowWindow visibleRowWindow() const;
    void rebuildDiff(const RowWindow& window);
    // The marks of row `i`, shown by `block`: its colours, its in-line changes and its fold. A row
    // with many changes has those on the part of its line `near` holds only, where placed by
    // `columns`; with none near, all of them.
    QList<QTextLayout::FormatRange> rowMarks(int i, const QTextBlock& block, const RowWindow* near,
                                             const RowColumns* columns, QList<QPair<int, DiffLine>>& asked);

    DiffTextEdit* view;
    QList<QTextEdit::ExtraSelection> diffSelections;
    bool followPending = false;
    RowWindow diffWindow;
    // A long row's changes are worked out away from the window; the row shows them once they come.
    InlineRanges changes;
    QList<QTextEdit::ExtraSelection> appliedSelections;
    QList<QPair<int, DiffLine>> askedInPaint;
};
