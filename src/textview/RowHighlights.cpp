#include "textview/RowHighlights.h"

#include "textview/DiffColours.h"
#include "textview/DiffTextEdit.h"
#include "textview/RowColumns.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <climits>

namespace {

// Diff highlights are built for the rows on screen and as many rows again above and below them,
// so that a scroll step seldom needs a rebuild while a large diff never builds thousands of
// selections that the editor would walk on every paint. No more: handing the editor a selection
// lays out its row, whole, and rows of thousands of characters take a millisecond each.
constexpr int kSelectionMarginPages = 1;
// A row with more in-line changes than this has those of the part of its line near the view
// handed over only: the editor's paint works each selection over the whole line, and a long row
// may have hundreds.
constexpr int kRangesHandedOverWhole = 16;

// Where QTextLayout ends a full-width selection on the right before the editor clips it
// (QFIXED_MAX).
constexpr qreal kFarRight = qreal(INT_MAX / 256);

// The direction QTextLayout gives the block's text: its own when the document sets none, and
// the keyboard's for an empty block.
bool isRightToLeft(const QTextBlock& block)
{
    switch (block.layout()->textOption().textDirection()) {
    case Qt::LeftToRight:
        return false;
    case Qt::RightToLeft:
        return true;
    default:
        break;
    }
    const QString text = block.text();
    return text.isEmpty() ? QGuiApplication::inputMethod()->inputDirection() == Qt::RightToLeft
                          : text.isRightToLeft();
}

QTextCharFormat fullWidthFormat(const QColor& background, const QColor& foreground = QColor())
{
    QTextCharFormat format;
    format.setBackground(background);
    if (foreground.isValid())
        format.setForeground(foreground);
    format.setProperty(QTextFormat::FullWidthSelection, true);
    return format;
}

QTextCharFormat matchFormat()
{
    QTextCharFormat format;
    format.setBackground(diffColours().searchMatch);
    return format;
}

// A mark of `block` as the editor takes it: a full-width one by a cursor on the row.
QTextEdit::ExtraSelection selectionOf(const QTextBlock& block, const QTextLayout::FormatRange& mark)
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(block);
    selection.format = mark.format;
    if (!mark.format.hasProperty(QTextFormat::FullWidthSelection)) {
        selection.cursor.setPosition(block.position() + mark.start);
        selection.cursor.setPosition(block.position() + mark.start + mark.length, QTextCursor::KeepAnchor);
    }
    return selection;
}

// What the editor fills for a full-width selection that holds the start of a block, to the pixel:
// the first line only (a wrapped row is marked no further), its text rounded out to whole pixels,
// and from the text's end to the right edge (to the left one for right-to-left text) the line's
// rectangle with its bottom rounded up. QTextLayout builds the same path from the same rectangles.
QPainterPath firstLineSelectionArea(const QTextBlock& block, const QPointF& blockOffset, const QRectF& clip)
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return area;
    const QTextLine line = layout->lineAt(0);
    const QPointF position = blockOffset + layout->position();
    QRectF text = line.naturalTextRect().translated(position);
    text.setBottom(qCeil(text.bottom()));
    QRectF whole = line.rect().translated(position);
    whole.setRight(kFarRight);
    whole.setBottom(qCeil(whole.bottom()));
    if (line.textLength() > 0) {
        const QRectF glyphs(text.left(), text.top(), text.width(), line.height());
        area.addRect(((text & clip) & glyphs).toAlignedRect());
    }
    area.addRect(isRightToLeft(block) ? QRectF(whole.topLeft(), text.bottomLeft()) & clip
                                      : QRectF(text.topRight(), whole.bottomRight()) & clip);
    return area;
}

bool sameSelections(const QList<QTextEdit::ExtraSelection>& a, const QList<QTextEdit::ExtraSelection>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].cursor.anchor() != b[i].cursor.anchor() || a[i].cursor.position() != b[i].cursor.position()
            || a[i].format != b[i].format)
            return false;
    }
    return true;
}

} // namespace

RowHighlights::RowHighlights(DiffTextEdit* view)
    : view(view)
    , changes(view, [this] {
        rebuild();
        // A long row's marks are the pane's to paint: they are not among the editor's selections.
        this->view->viewport()->update();
    })
{
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, view, [this] { queueFollowView(); });
}

void RowHighlights::rebuild()
{
    rebuildDiff(visibleRowWindow());
    apply();
}

RowHighlights::RowWindow RowHighlights::visibleRowWindow() const
{
    const QList<RowSpan> spans = view->rowSpans(view->viewport()->height());
    const int first = spans.isEmpty() ? 0 : spans.first().row;
    const int last = spans.isEmpty() ? 0 : spans.last().row;
    const qreal width = view->viewport()->width();
    const qreal left = view->horizontalScrollBar()->value() - width;
    const int margin = kSelectionMarginPages * qMax(1, last - first + 1);
    return {qMax(0, first - margin), qMin(view->blockCount() - 1, last + margin), left, left + 3 * width};
}

bool RowHighlights::RowWindow::holds(const RowWindow& shown) const
{
    return shown.first >= first && shown.last <= last && shown.left >= left && shown.right <= right;
}

QList<QTextLayout::FormatRange> RowHighlights::rowMarks(int i, const QTextBlock& block, const RowWindow* near,
                                                       const RowColumns* columns, QList<QPair<int, DiffLine>>& asked)
{
    QList<QTextLayout::FormatRange> marks;
    const QList<DiffLine>& lines = view->rows();
    if (i >= lines.size())
        return marks;
    const DiffLine& row = lines.at(i); // read only: the rows may still be shared
    const Side side = view->shownSide();
    const RowColours look = rowColours(row.kind, side);
    // The block's text and the newline after it, as the editor marks a full-width row.
    const int blockLength = block.length();
    if (look.background.isValid()) {
        marks.append({0, blockLength, fullWidthFormat(look.background, look.text)});
        const QList<QPair<int, int>>* ranges = nullptr;
        if (row.kind == DiffLineKind::Modified && !row.text[Side::Left].isEmpty() && !row.text[Side::Right].isEmpty())
            ranges = changes.nowOrAsk(i, row, asked);
        if (ranges) {
            QTextCharFormat changed;
            changed.setBackground(look.changed);
            if (look.changedText.isValid())
                changed.setForeground(look.changedText);
            const int ownLength = row.text[side].size();
            // Ranges count in the stored text, which may hold carriage returns that the
            // block does not; they are kept inside the block.
            const int blockEnd = blockLength - 1;
            RowColumns::Span seen{0, INT_MAX};
            if (near && ranges->size() > kRangesHandedOverWhole)
                seen = columns->span(block.text(), near->left, near->right, false);
            for (const QPair<int, int>& range : *ranges) {
                if (range.first >= ownLength || range.first >= seen.to || range.first + range.second <= seen.from)
                    continue;
                const int from = qMin(range.first, blockEnd);
                const int to = qMin(range.first + qMin(range.second, ownLength - range.first), blockEnd);
                if (to > from)
                    marks.append({from, to - from, changed});
            }
        }
    }
    const FoldRegion* region = view->folds.startingAt(i);
    if (region && region->folded)
        marks.append({0, blockLength, fullWidthFormat(diffColours().foldedRow)});
    return marks;
}

void RowHighlights::rebuildDiff(const RowWindow& window)
{
    diffSelections.clear();
    diffWindow = window;
    const int last = qMin(window.last, int(view->rows().size()) - 1);

    QList<QPair<int, DiffLine>> asked;
    const RowColumns columns(view->font());
    QTextBlock block = view->document()->findBlockByNumber(window.first);
    for (int i = window.first; i <= last && block.isValid(); ++i, block = block.next()) {
        // The pane marks a long row itself, as it paints it (marksOf).
        if (PlainTextPane::isSpanned(block))
            continue;
        for (const QTextLayout::FormatRange& mark : rowMarks(i, block, &window, &columns, asked))
            diffSelections.append(selectionOf(block, mark));
    }
    if (!asked.isEmpty())
        changes.ask(asked);
}

QList<QTextLayout::FormatRange> RowHighlights::marksOf(const QTextBlock& block)
{
    const int row = block.blockNumber();
    QList<QTextLayout::FormatRange> marks = rowMarks(row, block, nullptr, nullptr, askedInPaint);
    const QList<TextMatch>& searchMatches = view->shownMatches();
    auto match = std::lower_bound(searchMatches.cbegin(), searchMatches.cend(), row,
                                  [](const TextMatch& m, int r) { return m.row < r; });
    for (; match != searchMatches.cend() && match->row == row; ++match) {
        if (match->start + match->length <= block.length() - 1) // else the row was edited since the search
            marks.append({match->start, match->length, matchFormat()});
    }
    return marks;
}

void RowHighlights::askPainted()
{
    if (askedInPaint.isEmpty())
        return;
    changes.ask(askedInPaint);
    askedInPaint.clear();
}

void RowHighlights::apply()
{
    QList<QTextEdit::ExtraSelection> all = diffSelections;
    const QList<TextMatch>& searchMatches = view->shownMatches();
    if (!searchMatches.isEmpty()) {
        // Matches far from the viewport are not drawn; handing them over would only make the
        // editor walk them on every paint.
        const int lastRow = qMax(diffWindow.first, diffWindow.last);
        auto match = std::lower_bound(searchMatches.cbegin(), searchMatches.cend(), diffWindow.first,
                                      [](const TextMatch& m, int row) { return m.row < row; });
        QTextBlock block;
        for (; match != searchMatches.cend() && match->row <= lastRow; ++match) {
            if (!block.isValid() || block.blockNumber() != match->row)
                block = view->document()->findBlockByNumber(match->row);
            if (!block.isValid() || PlainTextPane::isSpanned(block)
                || match->start + match->length > block.length() - 1)
                continue; // marked by the pane itself, or the row was edited since the search
            all.append(selectionOf(block, {match->start, match->length, matchFormat()}));
        }
    }
    // Handing the editor an unchanged list would still make it request repaints, which would
    // queue another look at the viewport, and so on.
    if (sameSelections(all, appliedSelections))
        return;
    appliedSelections = all;
    view->setExtraSelections(all);
}

void RowHighlights::queueFollowView()
{
    if (followPending)
        return;
    followPending = true;
    QMetaObject::invokeMethod(
        view,
        [this] {
            followPending = false;
            followView();
        },
        Qt::QueuedConnection);
}

// The diff highlights are rebuilt once the rows on screen leave the window they were built for.
void RowHighlights::followView()
{
    const QList<RowSpan> spans = view->rowSpans(view->viewport()->height());
    if (spans.isEmpty())
        return;
    const qreal left = view->horizontalScrollBar()->value();
    if (!diffWindow.holds({spans.first().row, spans.last().row, left, left + view->viewport()->width()})) {
        rebuildDiff(visibleRowWindow());
        apply();
    }
}

void RowHighlights::paintShading(QPainter& painter, const QRect& exposed) const
{
    const QColor shade = diffColours().alternateRow;
    if (!shade.isValid())
        return;
    // The editor clips its full-width selections short of the right margin; the shading stops
    // where they stop.
    const QPointF origin = view->contentOffset();
    const int viewportWidth = view->viewport()->width();
    const qreal documentWidth = view->document()->documentLayout()->documentSize().width();
    const int rightEdge = int(origin.x() + qMax(qreal(viewportWidth), documentWidth)
                              - view->document()->documentMargin() + view->cursorWidth());
    QRect clip = exposed;
    clip.setRight(qMin(clip.right(), rightEdge));

    painter.save();
    painter.setClipRect(clip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    // The same walk as the editor's paint, so that each row lands on the pixels it paints.
    QPointF offset = origin;
    const int viewportHeight = view->viewport()->height();
    for (QTextBlock block = view->firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue; // takes no room, and asking for its rectangle would lay it out
        const QRectF bounds = view->blockBoundingRect(block).translated(offset);
        if (block.blockNumber() % 2 == 1 && bounds.bottom() >= clip.top() && bounds.top() <= clip.bottom())
            painter.drawPath(firstLineSelectionArea(block, offset, QRectF(clip)));
        offset.ry() += bounds.height();
        if (offset.y() > viewportHeight)
            break;
    }
    painter.restore();
}

void RowHighlights::forgetRow(int row)
{
    changes.forget(row);
}

void RowHighlights::forgetRows()
{
    changes.reset(view->shownSide());
}
