#include "textview/RowsViewPainter.h"

#include "diff/DiffBlocks.h"
#include "textview/DiffColours.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"
#include "textview/InlineChanges.h"
#include "textview/KeptByteEscapes.h"
#include "textview/PaneFolds.h"
#include "textview/RowMarks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

void RowsViewPainter::reset(const DiffRows& rows, Side side)
{
    syntax.forgetStates();
    widestRow = 0;
    longestRow = int(qMin<qsizetype>(rows.longestText(side), kMaxEditableLineChars + 16));
}

int RowsViewPainter::shownPosition(const QString& own, int position)
{
    position = qBound(0, position, int(own.size()));
    const int carriageReturns = int(QStringView(own).left(position).count(QLatin1Char('\r')));
    return qMin(position - carriageReturns, kMaxEditableLineChars);
}

void RowsViewPainter::layoutRow(QTextLayout& layout, int row) const
{
    const Side side = view->paneSide;
    const DiffLine& line = view->lines.at(row);
    const QString& own = line.text[side];
    layout.setText(DiffTextEdit::shownText(own));
    layout.setFont(view->font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);

    QList<QTextLayout::FormatRange> formats = syntax.formats(view->lines, side, row, layout.text());
    const auto mark = [&formats, &own](int start, int length, const QTextCharFormat& format) {
        const int from = shownPosition(own, start);
        const int to = shownPosition(own, start + length);
        if (to > from)
            formats.append({from, to - from, format});
    };
    const RowColours look = rowColours(line.kind, side);
    if (line.kind == DiffLineKind::Modified && !line.text[Side::Left].isEmpty() && !line.text[Side::Right].isEmpty()) {
        QTextCharFormat changed;
        changed.setBackground(look.changed);
        if (look.changedText.isValid())
            changed.setForeground(look.changedText);
        for (const QPair<int, int>& range : inlineChangedRanges(line, side))
            mark(range.first, range.second, changed);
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
    addKeptByteFormats(layout.text(), view->font(), formats);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid())
        textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
}

void RowsViewPainter::paint()
{
    QWidget* viewport = view->viewport();
    QPainter painter(viewport);
    painter.fillRect(viewport->rect(), view->palette().base());
    const int count = view->shownRowCount();
    const int top = view->topShownIndex();
    const int last = qMin(count - 1, top + viewport->height() / view->rowHeight());
    paintRows(painter, top, last);
    paintGutter(painter, top, last);
    // Rows wider than the horizontal range allowed came into view.
    const int textWidth = viewport->width() - view->gutterWidth() - kTextMargin;
    if (view->horizontalScrollBar()->maximum() < widestRow - textWidth)
        QMetaObject::invokeMethod(view, [view = view] { view->updateScrollBars(); }, Qt::QueuedConnection);
}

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

    painter.save();
    painter.translate(gutter, 0);
    painter.setClipRect(0, 0, rowWidth, height);
    for (int index = top; index <= last; ++index) {
        const int row = view->rowOfShown(index);
        const int y = (index - top) * h;
        const DiffLine& line = view->lines.at(row);
        const bool selected = view->selection.contains(row);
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
            layoutRow(layout, row);
            const QTextLine textLine = layout.lineAt(0);
            noteWidth(int(textLine.naturalTextWidth()));
            painter.setPen(selected ? palette.highlightedText().color()
                                    : look.text.isValid() ? look.text : palette.text().color());
            // A layout's line may be taller than the row: its height is rounded up where the
            // font's is rounded to nearest, and a fallback font (CJK in a Latin font) is taller
            // still. Its baseline stays on the row's and nothing it paints, the backgrounds of
            // matches and changes included, leaves the row.
            painter.save();
            painter.setClipRect(0, y, rowWidth, h, Qt::IntersectClip);
            const QPointF origin(textLeft, y + baseline - textLine.ascent());
            layout.draw(&painter, origin);
            paintKeptByteEscapes(painter, layout, layout.text(), font, origin, palette);
            painter.restore();
            // The label of a folded region stands after its first row's text, as in the panes.
            const FoldRegion* region = view->shown.folds().startingAt(row);
            if (region && region->folded) {
                const int left = textLeft + int(textLine.naturalTextWidth()) + kFoldLabelGap;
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
        paintBlockFrame(painter, startedAbove ? frameTop - 2 * kBlockFramePenWidth : frameTop,
                        goesOn ? frameBottom + 2 * kBlockFramePenWidth : frameBottom, rowWidth);
    }
    const int currentLine = view->currentLine;
    if (currentLine >= 0 && count > 0) {
        const int index = view->shown.indexOf(currentLine);
        if (index >= top && index <= last && view->rowOfShown(index) == currentLine)
            paintCurrentRowFrame(painter, (index - top) * h, h, rowWidth);
    }
    painter.restore();
}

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
