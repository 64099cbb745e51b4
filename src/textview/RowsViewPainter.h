#pragma once

#include "core/Side.h"
#include "textview/RowSyntax.h"

#include <QList>
#include <QString>
#include <QTextLayout>

class DiffRows;
class DiffRowsView;
class QPainter;
class SyntaxHighlighter;

// How a read-only row view paints: the rows in view laid out one by one with their colours,
// changes, matches and marks, and the gutter with its fold markers, copy arrows and line numbers,
// all in the theme's colours. It keeps what painting learns: the syntax states and the widest row
// seen.
class RowsViewPainter
{
public:
    // Room left and right of the line numbers, and between the gutter and the text.
    static constexpr int kNumberMargin = 6;
    static constexpr int kTextMargin = 4;
    // The gutter's column of fold markers, left of the line numbers.
    static constexpr int kFoldColumnWidth = 18;

    explicit RowsViewPainter(DiffRowsView* view) : view(view) { }

    // New rows of `side`: what was learnt of the old ones goes.
    void reset(const DiffRows& rows, Side side);
    // The syntax colours' rules; none: rows are shown plain.
    void setSyntax(const SyntaxHighlighter* rules) { syntax.setHighlighter(rules); }
    // The widths measured are of the old font.
    void forgetWidths() { widestRow = 0; }
    // A row `width` pixels wide was laid out.
    void noteWidth(int width) { widestRow = qMax(widestRow, width); }
    // The widest a row may be, in pixels, as far as painting has seen.
    int widest(int charWidth) const { return qMax(widestRow, longestRow * charWidth); }

    // The row's text as the panes show it, with its changed characters and the search's matches
    // marked.
    void layoutRow(QTextLayout& layout, int row) const;
    // Where a character of a row's stored text lies in the text the view shows: carriage returns
    // are not shown, and a row cut short ends at its cut.
    static int shownPosition(const QString& own, int position);

    void paint();

private:
    void paintRows(QPainter& painter, int top, int last);
    void paintGutter(QPainter& painter, int top, int last);

    DiffRowsView* view;
    // Worked out as rows are painted.
    mutable RowSyntax syntax;
    // The horizontal range: the most characters a row shows, widened to the widest row laid out
    // so far (in pixels) as rows with tabs come into view.
    int longestRow = 0;
    int widestRow = 0;
};
