// How the pane paints its text: as QPlainTextEdit does, but a long line only as far as it is seen.
#include "textview/PlainTextPane.h"

#include "core/FileSystemName.h"
#include "textview/KeptByteEscapes.h"
#include "textview/RowColumns.h"
#include "textview/RowsViewPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <functional>

namespace {

// The selections of a block that fall in `span` of its text, counted from the span's start. One
// that goes on past the span's end still does so in the span's layout, which then carries it on
// to the right edge where the editor would.
QList<QTextLayout::FormatRange> spanSelections(const QList<QTextLayout::FormatRange>& selections,
                                               const RowColumns::Span& span)
{
    const int length = span.to - span.from;
    QList<QTextLayout::FormatRange> spanned;
    for (const QTextLayout::FormatRange& selection : selections) {
        const int from = qMax(0, selection.start - span.from);
        const int to = qMin(length + 1, selection.start + selection.length - span.from);
        if (to > from && from <= length)
            spanned.append({from, to - from, selection.format});
    }
    return spanned;
}

// Whether the block's kept bytes are widened to the room of their escapes, as a span of it would
// widen them: the panes' syntax colours widen them, a pane without leaves them as they are.
bool keepsWidenedBytes(const QString& text, const QTextLayout& layout)
{
    if (!holdsKeptBytes(text))
        return true;
    const QList<QTextLayout::FormatRange> formats = layout.formats();
    return std::any_of(formats.cbegin(), formats.cend(), [](const QTextLayout::FormatRange& range) {
        return range.format.hasProperty(QTextFormat::FontLetterSpacingType);
    });
}

// The editor's selections that lie on `block`, in its positions, as the editor draws them: its
// `extraCount` extra selections, then the pane's `marks`, then the user's selection.
QList<QTextLayout::FormatRange> selectionsIn(const QTextBlock& block,
                                             const QList<QAbstractTextDocumentLayout::Selection>& editorSelections,
                                             qsizetype extraCount,
                                             const std::function<QList<QTextLayout::FormatRange>()>& marks)
{
    const int blockStart = block.position();
    const int blockLength = block.length();
    QList<QTextLayout::FormatRange> selections;
    for (qsizetype i = 0; i <= editorSelections.size(); ++i) {
        if (i == extraCount)
            selections += marks();
        if (i == editorSelections.size())
            break;
        const QAbstractTextDocumentLayout::Selection& range = editorSelections[i];
        const int from = range.cursor.selectionStart() - blockStart;
        const int to = range.cursor.selectionEnd() - blockStart;
        if (from < blockLength && to > 0 && to > from) {
            selections.append({from, to - from, range.format});
        } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(range.cursor.position())) {
            // A full-width selection marks the line of its cursor, newline included.
            const QTextLine line = block.layout()->lineForTextPosition(range.cursor.position() - blockStart);
            int length = line.textLength();
            if (line.textStart() + length == blockLength - 1)
                ++length;
            selections.append({line.textStart(), length, range.format});
        }
    }
    return selections;
}

} // namespace

QList<QTextLayout::FormatRange> PlainTextPane::blockMarks(const QTextBlock&)
{
    return {};
}

bool PlainTextPane::longBlockInView() const
{
    const int height = viewport()->height();
    qreal top = contentOffset().y();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && top <= height; block = block.next()) {
        if (!block.isVisible())
            continue;
        if (isSpanned(block))
            return true;
        top += blockBoundingRect(block).height();
    }
    return false;
}

void PlainTextPane::paintEvent(QPaintEvent* event)
{
    if (longBlockInView()) {
        paintSeenText(event->rect());
        quietBeforeAhead.start();
        return;
    }
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    paintKeptByteEscapes(painter, firstVisibleBlock(), [this](const QTextBlock& block) {
        return blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    }, viewport()->height(), palette());
}

void PlainTextPane::paintSeenText(const QRect& exposed)
{
    QPainter painter(viewport());
    QPointF offset = contentOffset();
    const QRect viewportRect = viewport()->rect();
    const qreal maximumWidth = document()->documentLayout()->documentSize().width();
    painter.setBrushOrigin(offset);
    // As the editor does, full-width selections stop short of the right margin.
    QRect clip = exposed;
    clip.setRight(qMin(clip.right(), int(offset.x() + qMax(qreal(viewportRect.width()), maximumWidth)
                                         - document()->documentMargin() + cursorWidth())));
    painter.setClipRect(clip);
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());
    const qsizetype extraCount = context.selections.size() - (textCursor().hasSelection() ? 1 : 0);
    const bool showsCursor = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    const QFont font = document()->defaultFont();
    const RowColumns columns(font);
    const qreal margin = RowsViewPainter::kSpanMarginChars * QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));

    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingRect(block).translated(offset);
        if (!block.isVisible())
            continue;
        if (bounds.bottom() >= clip.top() && bounds.top() <= clip.bottom()) {
            const QBrush background = block.blockFormat().background();
            if (background != Qt::NoBrush)
                painter.fillRect(QRectF(bounds.topLeft(), QSizeF(qMax(bounds.width(), maximumWidth), bounds.height())),
                                 background);
            const int blockStart = block.position();
            QTextLayout* layout = block.layout();
            const QList<QTextLayout::FormatRange> selections =
                selectionsIn(block, context.selections, extraCount, [this, &block] {
                    return isSpanned(block) ? blockMarks(block) : QList<QTextLayout::FormatRange>();
                });
            const int cursorAt = context.cursorPosition - blockStart;
            const bool cursorHere = showsCursor && cursorAt >= 0 && cursorAt < block.length();
            const QString text = block.text();
            RowColumns::Span span{0, int(text.size())};
            if (isSpanned(block) && layout->lineCount() == 1 && layout->preeditAreaText().isEmpty()
                && keepsWidenedBytes(text, *layout)) {
                const qreal left = viewportRect.left() - offset.x() - layout->lineAt(0).x() - margin;
                span = columns.span(text, left, left + viewportRect.width() + 2 * margin, false);
            }
            if (span.from == 0 && span.to == text.size()) {
                layout->draw(&painter, offset, selections, clip);
                // While an input method composes, the cursor stands in its text.
                if (!isReadOnly() && context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty())
                    layout->drawCursor(&painter, offset, layout->preeditAreaPosition() - (context.cursorPosition + 2),
                                       cursorWidth());
                else if (cursorHere)
                    layout->drawCursor(&painter, offset, cursorAt, cursorWidth());
                paintKeptByteEscapes(painter, *layout, text, font, offset, context.palette);
            } else {
                const QTextLine line = layout->lineAt(0);
                QTextLayout seen;
                QTextLine seenLine = columns.layOutSpan(seen, text, span, layout->formats());
                seenLine.setLeadingIncluded(true);
                // On the block's baseline, whatever fonts the seen part calls for.
                const qreal baseline = line.ascent() + qMax<qreal>(0, line.leading());
                const qreal seenBaseline = seenLine.ascent() + qMax<qreal>(0, seenLine.leading());
                const QPointF origin(offset.x() + line.x() + span.x, offset.y() + line.y() + baseline - seenBaseline);
                seen.draw(&painter, origin, spanSelections(selections, span), clip);
                if (cursorHere && cursorAt >= span.from && cursorAt <= span.to)
                    seen.drawCursor(&painter, origin, cursorAt - span.from, cursorWidth());
                paintKeptByteEscapes(painter, seen, seen.text(), font, origin, context.palette);
            }
        }
        offset.ry() += bounds.height();
        if (offset.y() > viewportRect.height())
            break;
    }
}
