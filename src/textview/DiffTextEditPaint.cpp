// Where the rows lie in the viewport, their tool tips, and the overlays painted over the text.
#include "textview/DiffTextEdit.h"

#include "core/Translate.h"
#include "textview/InlineChanges.h"
#include "textview/PixelRound.h"
#include "textview/RowMarks.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QTextBlock>

RowSpan DiffTextEdit::firstRowSpan() const
{
    RowSpan span;
    span.block = firstVisibleBlock();
    if (!span.block.isValid())
        return span;
    span.row = span.block.blockNumber();
    span.top = roundPixel(blockBoundingGeometry(span.block).translated(contentOffset()).top());
    span.height = span.block.isVisible() ? roundPixel(blockBoundingRect(span.block).height()) : 0;
    return span;
}

RowSpan DiffTextEdit::nextRowSpan(const RowSpan& span) const
{
    RowSpan next;
    next.block = span.block.next();
    next.row = span.row + 1;
    next.top = span.bottom();
    // A hidden block is not laid out at all: asking for its rectangle would lay it out.
    if (next.block.isValid() && next.block.isVisible())
        next.height = roundPixel(blockBoundingRect(next.block).height());
    return next;
}

QList<RowSpan> DiffTextEdit::rowSpans(int limit) const
{
    QList<RowSpan> spans;
    for (RowSpan span = firstRowSpan(); span.block.isValid() && span.top < limit; span = nextRowSpan(span))
        spans.append(span);
    return spans;
}

QString DiffTextEdit::rowToolTip(int row) const
{
    return row >= 0 && row < lines.size() ? rowToolTipOf(lines[row], paneSide) : QString();
}

QString DiffTextEdit::rowToolTipOf(const DiffLine& row, Side side)
{
    QStringList tips;
    if (row.text[side].size() > kMaxEditableLineChars)
        tips << trText("This row is shown cut after %1 characters; it is compared and kept whole, and "
                       "this side cannot be edited.")
                    .arg(kMaxEditableLineChars);
    if (::isInlineDiffCapped(row))
        tips << trText("This row is too long to compare character by character: its change is marked from the "
                       "first to the last character that differs.");
    return tips.join(QLatin1Char('\n'));
}

QList<QTextLayout::FormatRange> DiffTextEdit::blockMarks(const QTextBlock& block)
{
    return highlights.marksOf(block);
}

void DiffTextEdit::paintEvent(QPaintEvent* event)
{
    {
        QPainter shading(viewport());
        highlights.paintShading(shading, event->rect());
    }
    PlainTextPane::paintEvent(event);
    highlights.askPainted();
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    if (lines.isEmpty())
        return;
    const int viewportHeight = viewport()->height();
    const int viewportWidth = viewport()->width();
    const int n = lines.size();
    const QList<RowSpan> spans = rowSpans(viewportHeight);

    for (const RowSpan& span : spans) {
        if (!span.block.isVisible() || span.bottom() < 0 || span.row >= n || sideLine(span.row) > 0)
            continue;
        paintFillerRow(painter, span.top, span.height, viewportWidth);
    }

    // The label of a folded region stands after its first row's text, where it can be read whole;
    // the gutter is too narrow for it.
    for (const RowSpan& span : spans) {
        if (!span.block.isVisible() || span.row >= n)
            continue;
        const QRect label = folds.labelRect(span);
        if (!label.isEmpty())
            paintFoldLabel(painter, label, folds.labelText(span.row));
    }

    if (highlightStart >= 0 && highlightEnd >= highlightStart) {
        int frameTop = -1;
        int frameBottom = -1;
        for (RowSpan span = firstRowSpan(); span.block.isValid() && span.row <= highlightEnd;
             span = nextRowSpan(span)) {
            if (span.top >= viewportHeight + kBlockFramePenWidth) {
                // Every later row lies below the viewport as well: the frame cannot start there
                // and its bottom edge cannot show, so walking on to the end of the range is wasted.
                if (span.row >= highlightStart)
                    frameBottom = qMax(frameBottom, span.top);
                break;
            }
            if (span.row < highlightStart)
                continue;
            if (frameTop < 0 && span.top >= 0)
                frameTop = span.top;
            frameBottom = span.bottom();
        }
        if (frameTop >= 0 && frameBottom > frameTop)
            paintBlockFrame(painter, frameTop, frameBottom, viewportWidth);
    }

    if (currentLine >= 0) {
        for (const RowSpan& span : spans) {
            if (span.row != currentLine)
                continue;
            if (span.block.isVisible())
                paintCurrentRowFrame(painter, span.top, span.height, viewportWidth);
            break;
        }
    }
}
