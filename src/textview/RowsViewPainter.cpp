/*
 * Paints a read-only row view: the rows' backgrounds and texts, then the gutter. The rows on
 * screen are worked out first; for each, the part of its text near the viewport is laid out with
 * the formats of its syntax, in-line changes and search matches. Changes not known yet are
 * gathered during the paint and asked for once the rows are done, and the viewport is painted
 * again when they come. A row wider than the scroll range has the range updated after the paint.
 */
#include "textview/RowsViewPainter.h"

#include "diff/DiffBlocks.h"
#include "textview/DiffColours.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"
#include "textview/InlineChanges.h"
#include "textview/KeptByteEscapes.h"
#include "textview/PaneFolds.h"
#include "textview/RowColumns.h"
#include "textview/RowMarks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

RowsViewPainter::RowsViewPainter(DiffRowsView* view)
    : view(view)
    , changes(view, [view] { view->viewport()->update(); })
{
}

void RowsViewPainter::reset(Side side)
{
    syntax.forgetStates();
    changes.reset(side);
    widestRow = 0;
    longestRow = 0;
}

// Bounded before the cast, so a length beyond the range of int cannot wrap.
void RowsViewPainter::setLongestText(qsizetype chars)
{
    longestRow = int(qMin<qsizetype>(chars, kMaxEditableLineChars + 16));
}

// Turns a place in the stored text into one in the shown text, which leaves out carriage returns
// and is cut at kMaxEditableLineChars. In "a\rb" the b is at 2 and shown at 1. A position outside
// the text is first moved to its nearer end.
int RowsViewPainter::shownPosition(const QString& own, int position)
{
    position = qBound(0, position, int(own.size()));
    const int carriageReturns = int(QStringView(own).left(position).count(QLatin1Char('\r')));
    return qMin(position - carriageReturns, kMaxEditableLineChars);
}

namespace {

// A modified row with one side empty has nothing to compare within the line, so its row colour has
// to do.
bool marksChanges(const DiffLine& line)
{
    return line.kind == DiffLineKind::Modified && !line.text[Side::Left].isEmpty() && !line.text[Side::Right].isEmpty();
}

} // namespace

// The ranges are in positions of `shown`. Where they overlap the later ones win, so their order
// counts: syntax, in-line changes, search matches, and last the match the find bar is at.
// `changed` is null when the row has no changes to mark or they are not known yet.
QList<QTextLayout::FormatRange> RowsViewPainter::formatsOf(int row, const QString& shown,
                                                           const QList<QPair<int, int>>* changed) const
{
    const Side side = view->paneSide;
    const DiffLine& line = view->lines.at(row);
    const QString& own = line.text[side];
    QList<QTextLayout::FormatRange> formats = syntax.formats(view->lines, side, row, shown);
    // Counting the carriage returns before each mark would walk a long row once a mark.
    const bool carriageReturns = own.contains(QLatin1Char('\r'));
    const auto shownAt = [&own, carriageReturns](int position) {
        return carriageReturns ? shownPosition(own, position)
                               : qMin(qBound(0, position, int(own.size())), kMaxEditableLineChars);
    };
    // Both ends are moved into the shown text, so a mark on a lone carriage return or past the cut
    // shrinks to nothing and is dropped.
    const auto mark = [&formats, &shownAt](int start, int length, const QTextCharFormat& format) {
        const int from = shownAt(start);
        const int to = shownAt(start + length);
        if (to > from)
            formats.append({from, to - from, format});
    };
    if (changed) {
        const RowColours look = rowColours(line.kind, side);
        QTextCharFormat format;
        format.setBackground(look.changed);
        if (look.changedText.isValid())
            format.setForeground(look.changedText);
        for (const QPair<int, int>& range : *changed)
            mark(range.first, range.second, format);
    }
    QTextCharFormat match;
    match.setBackground(diffColours().searchMatch);
    for (const TextMatch& found : view->finder.matchesIn(row))
        mark(found.start, found.length, match);
    const TextMatch found = view->finder.found();
    if (found.row == row) {
        QTextCharFormat current;
        current.setBackground(view->palette().highlight());
        current.setForeground(view->palette().highlightedText());
        mark(found.start, found.length, current);
    }
    return formats;
}

// Has the row's changes worked out on the spot, where the painting goes by knownChanges and may
// lack them for now. The kept bytes' formats are added here; paintRows paints those escapes
// separately.
QList<QTextLayout::FormatRange> RowsViewPainter::rowFormats(int row) const
{
    const DiffLine line = view->lines.at(row);
    const QString shown = DiffTextEdit::shownText(line.text[view->paneSide]);
    QList<QTextLayout::FormatRange> formats =
        formatsOf(row, shown, marksChanges(line) ? &changes.now(row, line) : nullptr);
    addKeptByteFormats(shown, view->font(), formats);
    return formats;
}

qreal RowsViewPainter::xOf(int row, int position) const
{
    const QString& own = view->lines.text(row, view->paneSide);
    return RowColumns(view->font()).x(DiffTextEdit::shownText(own), shownPosition(own, position));
}

qreal RowsViewPainter::widthOf(int row) const
{
    return RowColumns(view->font()).width(DiffTextEdit::shownText(view->lines.text(row, view->paneSide)));
}

// Null has two meanings: the row has no in-line changes to mark, or they are still to come and the
// row is put in `asked`.
const QList<QPair<int, int>>* RowsViewPainter::knownChanges(int row, QList<QPair<int, DiffLine>>& asked) const
{
    const DiffLine line = view->lines.at(row);
    if (!marksChanges(line))
        return nullptr;
    return changes.nowOrAsk(row, line, asked);
}

// The layout is the caller's, since the line is drawn from it later. `spanX` is where the laid-out
// part starts in the row's line; `rowWidth` is the whole row's width, taken from the laid-out line
// where the span gives a negative one.
void RowsViewPainter::layoutSpan(QTextLayout& layout, int row, const RowColumns& columns, qreal left, qreal right,
                                 QList<QPair<int, DiffLine>>& asked, qreal* spanX, qreal* rowWidth) const
{
    const QString shown = DiffTextEdit::shownText(view->lines.text(row, view->paneSide));
    const RowColumns::Span span = columns.span(shown, left, right);
    const QTextLine textLine = columns.layOutSpan(layout, shown, span, formatsOf(row, shown, knownChanges(row, asked)));
    *spanX = span.x;
    *rowWidth = span.rowWidth >= 0 ? span.rowWidth : textLine.naturalTextWidth();
}

void RowsViewPainter::paint()
{
    QWidget* viewport = view->viewport();
    QPainter painter(viewport);
    painter.fillRect(viewport->rect(), view->palette().base());
    const int count = view->shownRowCount();
    const int top = view->topShownIndex();
    // Counts in the row cut off at the bottom: 110 pixels at 20 a row give top + 5, six rows with
    // the last half shown. Without rows it is -1 and the loops do not run.
    const int last = qMin(count - 1, top + viewport->height() / view->rowHeight());
    paintRows(painter, top, last);
    paintGutter(painter, top, last);
    // Rows wider than the horizontal range allowed came into view.
    const int textWidth = viewport->width() - view->gutterWidth() - kTextMargin;
    if (view->horizontalScrollBar()->maximum() < widestRow - textWidth)
        QMetaObject::invokeMethod(view, [view = view] { view->updateScrollBars(); }, Qt::QueuedConnection);
}

// Each row is painted in layers: alternate shade, diff background, selection, then filler lines or
// text. The frames come after all the rows, so that no row's background covers them.
void RowsViewPainter::paintRows(QPainter& painter, int top, int last)
{
    const Side side = view->paneSide;
    const QPalette& palette = view->palette();
    const QFont font = view->font();
    const int height = view->viewport()->height();
    const int h = view->rowHeight();
    const qreal baseline = QFontMetricsF(font).ascent();
    const int gutter = view->gutterWidth();
    const int count = view->shownRowCount();
    const QColor shade = diffColours().alternateRow;
    const int textLeft = kTextMargin - view->horizontalScrollBar()->value();
    // The rows' part of the viewport, right of the gutter, from its own left edge.
    const int rowWidth = view->viewport()->width() - gutter;
    const int highlightStart = view->highlightFirst();
    const int highlightEnd = view->highlightLast();
    int frameTop = -1;
    int frameBottom = -1;
    // The pixels of the rows' lines in view, with a margin.
    const RowColumns columns(font);
    const qreal margin = kSpanMarginChars * QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    // The reverse of textLeft: the line's pixel at x 0, less the margin. The right end adds the
    // margin twice, once to make up for this.
    const qreal seenLeft = view->horizontalScrollBar()->value() - kTextMargin - margin;
    const qreal seenRight = seenLeft + rowWidth + 2 * margin;
    // The rows whose in-line changes are not known yet: they are painted without them meanwhile.
    QList<QPair<int, DiffLine>> asked;

    painter.save();
    // From here on x 0 is the gutter's right edge, and the clip keeps text scrolled to the left
    // out of the gutter.
    painter.translate(gutter, 0);
    painter.setClipRect(0, 0, rowWidth, height);
    for (int index = top; index <= last; ++index) {
        const int row = view->rowOfShown(index);
        const int y = (index - top) * h;
        const DiffLine& line = view->lines.at(row);
        const bool selected = view->selection.contains(row);
        // Goes by the row's number, not its place on screen, so scrolling and folding leave its
        // shade as it is.
        if (shade.isValid() && row % 2 == 1)
            painter.fillRect(0, y, rowWidth, h, shade);
        const RowColours look = rowColours(line.kind, side);
        if (look.background.isValid())
            painter.fillRect(0, y, rowWidth, h, look.background);
        if (selected)
            painter.fillRect(0, y, rowWidth, h, palette.highlight());
        if (view->lines.line(row, side) < 1) {
            paintFillerRow(painter, y, h, rowWidth);
        } else {
            QTextLayout layout;
            qreal spanX = 0;
            qreal width = 0;
            layoutSpan(layout, row, columns, seenLeft, seenRight, asked, &spanX, &width);
            const QTextLine textLine = layout.lineAt(0);
            noteWidth(int(width));
            painter.setPen(selected ? palette.highlightedText().color()
                                    : look.text.isValid() ? look.text : palette.text().color());
            // A layout's line may be taller than the row: its height is rounded up where the
            // font's is rounded to nearest, and a fallback font (CJK in a Latin font) is taller
            // still. Its baseline stays on the row's and nothing it paints, the backgrounds of
            // matches and changes included, leaves the row.
            painter.save();
            painter.setClipRect(0, y, rowWidth, h, Qt::IntersectClip);
            const QPointF origin(textLeft + spanX, y + baseline - textLine.ascent());
            layout.draw(&painter, origin);
            paintKeptByteEscapes(painter, layout, layout.text(), font, origin, palette);
            painter.restore();
            // The label of a folded region stands after its first row's text, as in the panes.
            const FoldRegion* region = view->shown.folds().startingAt(row);
            if (region && region->folded) {
                // `width` is the whole row's, so the label stands after the end of the text even
                // when the laid-out part stops short of it.
                const int left = textLeft + int(width) + kFoldLabelGap;
                paintFoldLabel(painter, QRect(left, y, rowWidth, h), foldLabelText(*region));
            }
        }
        if (highlightStart >= 0 && row >= highlightStart && row <= highlightEnd) {
            if (frameTop < 0)
                frameTop = y;
            frameBottom = y + h;
        }
    }
    // A frame whose block goes on above or below the viewport has no edge there in view.
    if (frameTop >= 0) {
        const bool goesOn = last + 1 < count && view->rowOfShown(last + 1) <= highlightEnd;
        const bool startedAbove = top > 0 && view->rowOfShown(top) > highlightStart;
        // Moved out by twice the pen's width, an edge is out of sight: a frameTop of 0 becomes -4,
        // and paintBlockFrame draws the edge at -3, wholly above the viewport.
        paintBlockFrame(painter, startedAbove ? frameTop - 2 * kBlockFramePenWidth : frameTop,
                        goesOn ? frameBottom + 2 * kBlockFramePenWidth : frameBottom, rowWidth);
    }
    const int currentLine = view->currentLine;
    if (currentLine >= 0 && count > 0) {
        const int index = view->shown.indexOf(currentLine);
        // The index found may belong to another row when the current one is folded away, so the
        // row there is compared before it gets the frame.
        if (index >= top && index <= last && view->rowOfShown(index) == currentLine)
            paintCurrentRowFrame(painter, (index - top) * h, h, rowWidth);
    }
    painter.restore();
    if (!asked.isEmpty())
        changes.ask(asked);
}

// Works in viewport coordinates, so it needs the painter without the translation and clip of
// paintRows.
void RowsViewPainter::paintGutter(QPainter& painter, int top, int last)
{
    const int height = view->viewport()->height();
    const int h = view->rowHeight();
    const int gutter = view->gutterWidth();
    painter.fillRect(0, 0, gutter, height, gutterColour());
    painter.setPen(gutterLineColour());
    painter.drawLine(gutter - 1, 0, gutter - 1, height);
    const Side side = view->paneSide;
    for (int index = top; index <= last; ++index) {
        const int row = view->rowOfShown(index);
        if (const FoldRegion* region = view->shown.folds().startingAt(row))
            paintFoldMarker(painter, *region, kFoldMarkerCentre, (index - top) * h, h, false);
        if (view->copyArrows && hasCopyArrowAt(view->lines, row, side))
            paintCopyArrow(painter, side, (index - top) * h, h, view->hoveredArrowLine == row);
        const int number = view->lines.line(row, view->paneSide);
        // A fold marker leaves its own pen behind: each number takes the numbers' colour anew.
        painter.setPen(lineNumberColour());
        if (number > 0)
            painter.drawText(QRect(0, (index - top) * h, gutter - kNumberMargin, h), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number));
    }
}
