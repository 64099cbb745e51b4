// The gutter of a DiffTextEdit: its width, its painting and its hit tests.
#include "textview/DiffTextEdit.h"

#include "diff/DiffBlocks.h"
#include "kit/Icons.h"
#include "kit/Theme.h"
#include "textview/LineNumberArea.h"
#include "textview/RowMarks.h"
#include "textview/UnwrappedResize.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

// Gutter columns, in pixels from its left edge.
constexpr int kFoldColumnEnd = 18;   // fold markers left of it; the separator line on it
constexpr int kFoldCentre = 9;
constexpr int kArrowColumnEnd = 43;  // copy arrows from kFoldColumnEnd up to and with it
constexpr int kArrowCentre = 31;
constexpr int kNumberLeft = 44;
constexpr int kNumberRightMargin = 5;
constexpr int kFixedGutterWidth = 52; // everything but the digits

void drawCopyArrow(QPainter& painter, bool leftSide, int cy, int size, bool hovered)
{
    const int half = size / 2;
    QPolygon triangle;
    if (leftSide)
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

// Sized for every row from the start, also while the rows still come in slices: a gutter that
// widened with the last slice would lay the whole document out again at the next repaint.
int DiffTextEdit::lineNumberAreaWidth() const
{
    return gutterWidthFor(qMax(blockCount(), int(lines.size())));
}

int DiffTextEdit::gutterWidthFor(int blocks) const
{
    return lineNumberDigitsWidth(font(), blocks) + kFixedGutterWidth;
}

QWidget* DiffTextEdit::lineNumberWidget() const
{
    return lineNumberArea;
}

void DiffTextEdit::updateLineNumberAreaWidth(int /*newBlockCount*/)
{
    setGutterWidth(lineNumberAreaWidth());
}

void DiffTextEdit::setGutterWidth(int width)
{
    // A viewport of another width lays out every block of the document again.
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
    // A new width must reach the gutter itself too, not only the viewport margin.
    placeLineNumberArea(width);
}

void DiffTextEdit::placeLineNumberArea(int width)
{
    const QRect contents = contentsRect();
    lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), width, contents.height()));
}

void DiffTextEdit::updateLineNumberArea(const QRect& rect, int dy)
{
    if (followUpdateRequest(lineNumberArea, viewport()->rect(), rect, dy))
        updateLineNumberAreaWidth(0);
}

void DiffTextEdit::resizeEvent(QResizeEvent* event)
{
    QResizeEvent passed = resizeForLayout(*this, *event);
    QPlainTextEdit::resizeEvent(&passed);
    placeLineNumberArea(lineNumberAreaWidth());
    queueRowShadingUpdate();
}

int DiffTextEdit::rowAtGutterY(int y) const
{
    const int n = lines.size();
    const int height = lineNumberArea->height();
    for (RowSpan span = firstRowSpan(); span.block.isValid() && span.top < height; span = nextRowSpan(span)) {
        if (span.row < n && span.top <= y && y < span.bottom())
            return span.row;
    }
    return -1;
}

bool DiffTextEdit::blockHasSideLine(int blockStart) const
{
    const int last = diffBlockEnd(lines, blockStart);
    for (int i = blockStart; i <= last; ++i) {
        const DiffLineKind kind = lines[i].kind;
        if (kind == Modified || kind == (leftSide ? Removed : Added))
            return true;
    }
    return false;
}

int DiffTextEdit::foldMarkerHitTest(const QPoint& point) const
{
    if (point.x() >= kFoldColumnEnd)
        return -1;
    const int row = rowAtGutterY(point.y());
    return row >= 0 && regionStartingAt(row) ? row : -1;
}

int DiffTextEdit::arrowHitTest(const QPoint& point) const
{
    if (!copyArrowsShown || point.x() < kFoldColumnEnd || point.x() > kArrowColumnEnd)
        return -1;
    const int row = rowAtGutterY(point.y());
    if (row < 0 || lines[row].kind == Equal)
        return -1;
    const int start = diffBlockStart(lines, row);
    return blockHasSideLine(start) ? start : -1;
}

void DiffTextEdit::setCopyArrowsShown(bool shown)
{
    copyArrowsShown = shown;
    lineNumberArea->update();
}

void DiffTextEdit::lineNumberAreaPaintEvent(QPaintEvent* event)
{
    QPainter painter(lineNumberArea);
    const QRect area = event->rect();
    painter.fillRect(area, gutterColour());
    painter.setPen(gutterLineColour());
    painter.drawLine(kFoldColumnEnd, area.top(), kFoldColumnEnd, area.bottom());

    const int n = lines.size();
    const int width = lineNumberArea->width();
    const int numberHeight = QFontMetrics(font()).height();
    RowSpan span = firstRowSpan();
    // One height sizes the markers of every row: without wrapping each row is one text line.
    const int h = span.height;
    for (; span.block.isValid() && span.top <= area.bottom(); span = nextRowSpan(span)) {
        if (!span.block.isVisible() || span.bottom() < area.top() || span.row >= n)
            continue;
        const int row = span.row;
        if (const FoldRegion* region = regionStartingAt(row))
            paintFoldMarker(painter, *region, span.top, h);
        if (copyArrowsShown && isDiffBlockStart(lines, row) && blockHasSideLine(row))
            paintCopyArrow(painter, row, span.top, h);
        const int number = sideLine(row);
        if (number > 0) {
            painter.setPen(lineNumberColour());
            painter.setFont(font());
            painter.drawText(QRect(kNumberLeft, span.top, width - kNumberLeft - kNumberRightMargin, numberHeight),
                             Qt::AlignRight, QString::number(number));
        }
    }
}

void DiffTextEdit::paintFoldMarker(QPainter& painter, const FoldRegion& region, int top, int h)
{
    const int row = region.startLine;
    const bool hovered = hoveredFoldLine == row;
    const int cy = top + h / 2;
    const int s = qMin(h - 4, 14);
    const int half = s / 2;

    painter.setPen(hovered ? QColor(60, 120, 200) : QColor(140, 140, 140));
    painter.setBrush(region.folded ? QColor(220, 240, 255) : QColor(255, 240, 220));
    painter.drawRect(kFoldCentre - half, cy - half, s, s);

    painter.setPen(QPen(hovered ? QColor(30, 70, 140) : QColor(50, 50, 50), 2, Qt::SolidLine));
    painter.drawLine(12 - half, cy, half + 6, cy);
    if (region.folded)
        painter.drawLine(kFoldCentre, cy - half + 3, kFoldCentre, cy + half - 3);

    painter.setBrush(Qt::NoBrush);
}

void DiffTextEdit::paintCopyArrow(QPainter& painter, int row, int top, int h)
{
    const bool hovered = hoveredArrowLine == row;
    const int cy = top + h / 2;
    const int size = qBound(12, h - 2, 20);
    const QString path = themedIconPath(leftSide ? QStringLiteral("arrow_right.png") : QStringLiteral("arrow_left.png"));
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
    drawCopyArrow(painter, leftSide, cy, size, hovered);
}
