#include "textview/LineNumberArea.h"

#include "kit/Icons.h"
#include "kit/Theme.h"
#include "diff/DiffBlocks.h"
#include "textview/DiffTextEdit.h"
#include "textview/RowMarks.h"

#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

// Gutter columns, in pixels from its left edge.
constexpr int kFoldColumnEnd = 18;   // fold markers left of it; the separator line on it
constexpr int kArrowColumnEnd = 43;  // copy arrows from kFoldColumnEnd up to and with it
constexpr int kArrowCentre = 31;
constexpr int kNumberLeft = 44;
constexpr int kNumberRightMargin = 5;
constexpr int kFixedGutterWidth = 52; // everything but the digits

void drawCopyArrow(QPainter& painter, Side side, int cy, int size, bool hovered)
{
    const int half = size / 2;
    QPolygon triangle;
    if (side == Side::Left)
        triangle << QPoint(kArrowCentre + half, cy) << QPoint(kArrowCentre - half, cy - half)
                 << QPoint(kArrowCentre - half, cy + half);
    else
        triangle << QPoint(kArrowCentre - half, cy) << QPoint(kArrowCentre + half, cy - half)
                 << QPoint(kArrowCentre + half, cy + half);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hovered ? QColor(255, 200, 80) : QColor(180, 140, 60));
    painter.drawPolygon(triangle);
}

} // namespace

int lineNumberDigitsWidth(const QFont& font, int blocks)
{
    int digits = 1;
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
    if (followUpdateRequest(this, view->viewport()->rect(), rect, dy))
        fitWidth();
}

int LineNumberArea::rowAtY(int y) const
{
    const int n = view->rows().size();
    for (RowSpan span = view->firstRowSpan(); span.block.isValid() && span.top < height();
         span = view->nextRowSpan(span)) {
        if (span.row < n && span.top <= y && y < span.bottom())
            return span.row;
    }
    return -1;
}

bool LineNumberArea::blockHasSideLine(int blockStart) const
{
    const QList<DiffLine>& lines = view->rows();
    const int last = diffBlockEnd(lines, blockStart);
    for (int i = blockStart; i <= last; ++i) {
        const DiffLineKind kind = lines[i].kind;
        if (kind == DiffLineKind::Modified
            || kind == (view->shownSide() == Side::Left ? DiffLineKind::Removed : DiffLineKind::Added))
            return true;
    }
    return false;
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
    if (point.x() < kFoldColumnEnd || point.x() > kArrowColumnEnd)
        return -1;
    const int row = rowAtY(point.y());
    const QList<DiffLine>& lines = view->rows();
    if (row < 0 || lines[row].kind == DiffLineKind::Equal)
        return -1;
    const int start = diffBlockStart(lines, row);
    return blockHasSideLine(start) ? start : -1;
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
    const int numberHeight = QFontMetrics(font).height();
    RowSpan span = view->firstRowSpan();
    // One height sizes the markers of every row: without wrapping each row is one text line.
    const int h = span.height;
    for (; span.block.isValid() && span.top <= area.bottom(); span = view->nextRowSpan(span)) {
        if (!span.block.isVisible() || span.bottom() < area.top() || span.row >= n)
            continue;
        const int row = span.row;
        if (const FoldRegion* region = view->folds.startingAt(row))
            paintFoldMarker(painter, *region, kFoldMarkerCentre, span.top, h, hoveredFoldLine == row);
        if (isDiffBlockStart(lines, row) && blockHasSideLine(row))
            paintCopyArrow(painter, row, span.top, h);
        const int number = view->sideLine(row);
        if (number > 0) {
            painter.setPen(lineNumberColour());
            painter.setFont(font);
            painter.drawText(QRect(kNumberLeft, span.top, width() - kNumberLeft - kNumberRightMargin, numberHeight),
                             Qt::AlignRight, QString::number(number));
        }
    }
}

void LineNumberArea::paintCopyArrow(QPainter& painter, int row, int top, int h)
{
    const bool hovered = hoveredArrowLine == row;
    const int cy = top + h / 2;
    const int size = qBound(12, h - 2, 20);
    const Side side = view->shownSide();
    const QString path =
        themedIconPath(side == Side::Left ? QStringLiteral("arrow_right.png") : QStringLiteral("arrow_left.png"));
    if (!path.isEmpty()) {
        const QIcon icon(path);
        const QPixmap pixmap =
            icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size), hovered ? QIcon::Active : QIcon::Normal, QIcon::Off);
        if (!pixmap.isNull()) {
            const QSize shown = pixmap.deviceIndependentSize().toSize();
            painter.drawPixmap(kArrowCentre - shown.width() / 2, cy - shown.height() / 2, pixmap);
            return;
        }
    }
    drawCopyArrow(painter, side, cy, size, hovered);
}
