/*
 * Sizes, paints and hit-tests the strip beside a diff pane, holding no row data of its own.
 * Geometry flows from the view: a new block count or an update request covering the whole viewport
 * asks it for a width, which goes to the viewport margin and then to this widget. Painting and hit
 * tests walk the same row spans from the first one in view, so a marker answers where it is drawn.
 * Mouse moves only record the hovered rows, which the next paint reads.
 */
#include "textview/LineNumberArea.h"

#include "kit/Theme.h"
#include "diff/DiffBlocks.h"
#include "textview/DiffTextEdit.h"
#include "textview/RowMarks.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Gutter columns, in pixels from its left edge: fold markers, the copy arrows (RowMarks), then
// the numbers.
constexpr int kFoldColumnEnd = kCopyArrowColumnStart; // the separator line on it
constexpr int kNumberLeft = kCopyArrowColumnEnd + 1;
constexpr int kNumberRightMargin = 5;
// The number rectangle is what remains after kNumberLeft and the right margin, so those two
// together must stay within this width: with a margin of 5, kNumberLeft may be at most 47, or the
// longest numbers lose room.
constexpr int kFixedGutterWidth = 52; // everything but the digits

} // namespace

int lineNumberDigitsWidth(const QFont& font, int blocks)
{
    int digits = 1;
    // Each division by ten that still leaves a count of 10 or more adds a digit: 1234 goes to 123,
    // 12 and 1, giving four. Zero blocks count as one, so there is room for at least one digit.
    for (int count = qMax(1, blocks); count >= 10; count /= 10)
        ++digits;
    return digits * QFontMetrics(font).horizontalAdvance(QLatin1Char('9'));
}

bool followUpdateRequest(QWidget* gutter, const QRect& viewportRect, const QRect& rect, int dy)
{
    if (dy != 0)
        gutter->scroll(0, dy);
    else
        gutter->update(0, rect.y(), gutter->width(), rect.height());
    return rect.contains(viewportRect);
}

LineNumberArea::LineNumberArea(DiffTextEdit* view)
    : QWidget(view)
    , view(view)
{
    // Without tracking, moves arrive only while a button is held, and hovering would neither light
    // up a marker nor change the cursor.
    setMouseTracking(true);
    connect(view, &QPlainTextEdit::blockCountChanged, this, [this] { fitWidth(); });
    connect(view, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) { followRequest(rect, dy); });
}

LineNumberArea::~LineNumberArea() = default;

QSize LineNumberArea::sizeHint() const
{
    return QSize(view->lineNumberAreaWidth(), 0);
}

int LineNumberArea::widthFor(int blocks) const
{
    return lineNumberDigitsWidth(view->font(), blocks) + kFixedGutterWidth;
}

void LineNumberArea::setWidth(int width)
{
    // A viewport of another width lays out every block of the document again.
    if (view->viewportMargins().left() != width)
        view->setViewportMargins(width, 0, 0, 0);
    // A new width must reach the gutter itself too, not only the viewport margin.
    place(width);
}

void LineNumberArea::fitWidth()
{
    setWidth(view->lineNumberAreaWidth());
}

void LineNumberArea::place(int width)
{
    const QRect contents = view->contentsRect();
    setGeometry(QRect(contents.left(), contents.top(), width, contents.height()));
}

void LineNumberArea::followRequest(const QRect& rect, int dy)
{
    // This cannot go round forever: a changed margin may bring another full update, but that one
    // finds the margin already equal and leaves it alone.
    if (followUpdateRequest(this, view->viewport()->rect(), rect, dy))
        fitWidth();
}

int LineNumberArea::rowAtY(int y) const
{
    const int n = view->rows().size();
    for (RowSpan span = view->firstRowSpan(); span.block.isValid() && span.top < height();
         span = view->nextRowSpan(span)) {
        // A row owns its top pixel but not its bottom() one, so a y on the border of two adjoining
        // rows hits the lower. Blocks numbered past the row list never match.
        if (span.row < n && span.top <= y && y < span.bottom())
            return span.row;
    }
    return -1;
}

int LineNumberArea::foldMarkerHitTest(const QPoint& point) const
{
    if (point.x() >= kFoldColumnEnd)
        return -1;
    const int row = rowAtY(point.y());
    return row >= 0 && view->folds.startingAt(row) ? row : -1;
}

int LineNumberArea::arrowHitTest(const QPoint& point) const
{
    if (!inCopyArrowColumn(point.x()))
        return -1;
    return copyArrowBlockAt(view->rows(), rowAtY(point.y()), view->shownSide());
}

void LineNumberArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int foldLine = foldMarkerHitTest(point);
    if (foldLine >= 0) {
        view->folding().toggle(foldLine);
        return;
    }
    const int arrowLine = arrowHitTest(point);
    if (arrowLine >= 0)
        emit view->arrowClicked(arrowLine);
}

void LineNumberArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int foldLine = foldMarkerHitTest(point);
    const int arrowLine = arrowHitTest(point);
    // Moving about within one marker repaints nothing; only a change of hovered row does.
    if (foldLine != hoveredFoldLine || arrowLine != hoveredArrowLine) {
        hoveredFoldLine = foldLine;
        hoveredArrowLine = arrowLine;
        update();
    }
    if (foldLine >= 0 || arrowLine >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void LineNumberArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Otherwise the last marker would stay lit after the pointer has gone.
    hoveredFoldLine = -1;
    hoveredArrowLine = -1;
    unsetCursor();
    update();
}

void LineNumberArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, gutterColour());
    painter.setPen(gutterLineColour());
    painter.drawLine(kFoldColumnEnd, area.top(), kFoldColumnEnd, area.bottom());

    const QList<DiffLine>& lines = view->rows();
    const int n = lines.size();
    const QFont font = view->font();
    // The view's font is also the one widthFor measures, so the digits fit. A single line's height
    // keeps the number at the top of a wrapped row.
    const int numberHeight = QFontMetrics(font).height();
    RowSpan span = view->firstRowSpan();
    // One height sizes the markers of every row: without wrapping each row is one text line.
    const int h = span.height;
    for (; span.block.isValid() && span.top <= area.bottom(); span = view->nextRowSpan(span)) {
        // Hidden blocks are stepped over rather than ending the walk, as rows in view may follow a
        // fold.
        if (!span.block.isVisible() || span.bottom() < area.top() || span.row >= n)
            continue;
        const int row = span.row;
        if (const FoldRegion* region = view->folds.startingAt(row))
            paintFoldMarker(painter, *region, kFoldMarkerCentre, span.top, h, hoveredFoldLine == row);
        if (hasCopyArrowAt(lines, row, view->shownSide()))
            paintCopyArrow(painter, view->shownSide(), span.top, h, hoveredArrowLine == row);
        // A row without a positive line number on this side keeps its number column blank.
        const int number = view->sideLine(row);
        if (number > 0) {
            painter.setPen(lineNumberColour());
            painter.setFont(font);
            painter.drawText(QRect(kNumberLeft, span.top, width() - kNumberLeft - kNumberRightMargin, numberHeight),
                             Qt::AlignRight, QString::number(number));
        }
    }
}
