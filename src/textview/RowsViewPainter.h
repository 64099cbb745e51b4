#pragma once

#include "core/Side.h"
#include "textview/InlineRanges.h"
#include "textview/RowSyntax.h"

#include <QList>
#include <QString>
#include <QTextLayout>

class DiffRowsView;
class QPainter;
class RowColumns;
class SyntaxHighlighter;

// How a read-only row view paints: the rows in view laid out one by one with their colours,
// changes, matches and marks, each only as far as it is seen, and the gutter with its fold
// markers, copy arrows and line numbers, all in the theme's colours. It keeps what painting
// learns: the syntax states, the in-line changes and the widest row seen.
class RowsViewPainter
{
public:
    // Room left and right of the line numbers, and between the gutter and the text.
    static constexpr int kNumberMargin = 6;
    static constexpr int kTextMargin = 4;
    // The gutter's column of fold markers, left of the line numbers.
    static constexpr int kFoldColumnWidth = 18;

    // Room laid out beyond each edge of the view, in characters, for glyphs that lean out of
    // their cells.
    static constexpr int kSpanMarginChars = 8;

    explicit RowsViewPainter(DiffRowsView* view);

    // New rows of `side`: what was learnt of the old ones goes.
    void reset(Side side);
    // The most characters a row of the side holds (RowsSurvey).
    void setLongestText(qsizetype chars);
    // The syntax colours' rules; none: rows are shown plain.
    void setSyntax(const SyntaxHighlighter* rules) { syntax.setHighlighter(rules); }
    // The widths measured are of the old font.
    void forgetWidths() { widestRow = 0; }
    // A row `width` pixels wide was laid out.
    void noteWidth(int width) { widestRow = qMax(widestRow, width); }
    // The widest a row may be, in pixels, as far as painting has seen.
    int widest(int charWidth) const { return qMax(widestRow, longestRow * charWidth); }

    // The formats of the row's text as the panes show it: its syntax colours, its changed
    // characters (worked out now if need be), the search's matches and its kept bytes.
    QList<QTextLayout::FormatRange> rowFormats(int row) const;
    // Where a character of a row's stored text starts on the row's shown line, and how wide that
    // line is, in the view's font.
    qreal xOf(int row, int position) const;
    qreal widthOf(int row) const;
    // Where a character of a row's stored text lies in the text the view shows: carriage returns
    // are not shown, and a row cut short ends at its cut.
    static int shownPosition(const QString& own, int position);

    void paint();

private:
    void paintRows(QPainter& painter, int top, int last);
    void paintGutter(QPainter& painter, int top, int last);
    // The formats of `shown`, the row's shown text, with the changed characters `changed` (none
    // known yet: null).
    QList<QTextLayout::FormatRange> formatsOf(int row, const QString& shown,
                                              const QList<QPair<int, int>>* changed) const;
    // The in-line changes of a row where they are kept or quick to work out; null where the row
    // has none to mark, or where they are still to be worked out (the row joins `asked`).
    const QList<QPair<int, int>>* knownChanges(int row, QList<QPair<int, DiffLine>>& asked) const;
    // Lays out the part of the row's shown text that covers the pixels from `left` to `right` of
    // its line, and says where that part starts on the line and how wide the row is.
    void layoutSpan(QTextLayout& layout, int row, const RowColumns& columns, qreal left, qreal right,
                    QList<QPair<int, DiffLine>>& asked, qreal* spanX, qreal* rowWidth) const;

    DiffRowsView* view;
    // Worked out as rows are painted.
    mutable RowSyntax syntax;
    mutable InlineRanges changes;
    // The horizontal range: the most characters a row shows, widened to the widest row laid out
    // so far (in pixels) as rows with tabs come into view.
    int longestRow = 0;
    int widestRow = 0;
};
