/*
 * Draws a bracket and copy arrows beside every diff block in view and turns clicks on them into
 * copy signals. Painting, hovering and clicking each work the blocks out afresh from the followed
 * view's row spans and the strip's own rows, so no block positions are stored that scrolling could
 * make stale. A press goes through hitTest, which gives a row and a direction; the copying is left
 * to whoever is connected to the signals. Only the hovered row and direction are kept here from
 * one event to the next.
 */
#include "textview/DiffArrowWidget.h"

#include "kit/Theme.h"
#include "textview/DiffTextEdit.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kStripWidth = 36;
constexpr int kIconSize = 12;
// The arrows of blocks away from the mouse are drawn faded.
constexpr double kIdleIconOpacity = 0.65;

} // namespace

DiffArrowWidget::DiffArrowWidget(QWidget* parent)
    : DiffViewStrip(parent)
{
    setFixedWidth(kStripWidth);
    // Without tracking, move events come only while a button is held, and no arrow would light up
    // under a bare pointer.
    setMouseTracking(true);
    setToolTip(QString());
}

DiffArrowWidget::~DiffArrowWidget() = default;

QList<ArrowBlock> DiffArrowWidget::computeVisibleBlocks(const DiffTextEdit* view, const DiffRows& rows,
                                                        int height)
{
    QList<ArrowBlock> blocks;
    if (!view || rows.isEmpty())
        return blocks;
    const int n = rows.size();
    for (RowSpan span = view->firstRowSpan(); span.block.isValid() && span.top < height;
         span = view->nextRowSpan(span)) {
        const int row = span.row;
        // A hidden row does not extend the block before it, so a diff block with a hidden row
        // inside comes out as two. The view may also hold more rows than the list, and those have
        // no kind to ask for.
        if (!span.block.isVisible() || row >= n || rows.kind(row) == DiffLineKind::Equal)
            continue;
        const int bottom = span.top + qMax(1, span.height);
        if (!blocks.isEmpty() && blocks.last().lastLine == row - 1) {
            ArrowBlock& block = blocks.last();
            block.lastLine = row;
            block.bottom = bottom;
            // One Modified row makes the whole block Modified, which gives it both arrows. A
            // Removed row followed by an Added one stays Removed, the kind of the first.
            if (rows.kind(row) == DiffLineKind::Modified)
                block.kind = DiffLineKind::Modified;
        } else {
            blocks.append({row, row, span.top, bottom, rows.kind(row)});
        }
    }
    return blocks;
}

// The strip stands beside an editable pane only: its arrows copy into one.
const DiffTextEdit* DiffArrowWidget::view() const
{
    return dynamic_cast<const DiffTextEdit*>(followed());
}

DiffArrowWidget::Hit DiffArrowWidget::hitTest(const QPoint& point) const
{
    Hit hit;
    if (!view() || lines.isEmpty())
        return hit;
    const int y = point.y();
    for (const ArrowBlock& block : computeVisibleBlocks(view(), lines, height())) {
        if (y < block.top || y >= block.bottom)
            continue;
        hit.line = block.firstLine;
        // A Modified block is split at its middle: with top 40 and bottom 80, y 59 copies to the
        // right and y 60 to the left. A block of another kind has one direction over its full
        // height.
        hit.rightToLeft = block.kind == DiffLineKind::Modified ? y >= (block.top + block.bottom) / 2 : block.kind != DiffLineKind::Removed;
        break;
    }
    return hit;
}

void DiffArrowWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.line < 0)
        return;
    if (hit.rightToLeft)
        emit copyRightToLeft(hit.line);
    else
        emit copyLeftToRight(hit.line);
}

void DiffArrowWidget::mouseMoveEvent(QMouseEvent* event)
{
    const Hit hit = hitTest(event->position().toPoint());
    hoveredLine = hit.line;
    hoveredRightToLeft = hit.rightToLeft;
    setCursor(hit.line >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void DiffArrowWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hoveredLine = -1;
    setCursor(Qt::ArrowCursor);
    update();
}

void DiffArrowWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const bool dark = isDarkTheme();
    painter.fillRect(rect(), dark ? QColor(42, 42, 46) : QColor(228, 228, 232));
    if (!view() || lines.isEmpty())
        return;

    const QPixmap toRight = QIcon(QStringLiteral(":/icons/arrow_right.png")).pixmap(kIconSize, kIconSize);
    const QPixmap toLeft = QIcon(QStringLiteral(":/icons/arrow_left.png")).pixmap(kIconSize, kIconSize);
    const int w = width();
    const int iconX = (w - kIconSize) / 2;
    const QPen highlightedPen(dark ? QColor(90, 140, 210) : QColor(50, 110, 190), 2);
    const QPen idlePen(dark ? QColor(100, 110, 130) : QColor(140, 150, 170), 1);

    for (const ArrowBlock& block : computeVisibleBlocks(view(), lines, height())) {
        painter.setPen(highlightOverlaps(block.firstLine, block.lastLine) ? highlightedPen : idlePen);
        painter.drawLine(3, block.top + 1, 3, block.bottom - 1);
        painter.drawLine(w - 3, block.top + 1, w - 3, block.bottom - 1);
        painter.drawLine(3, block.top + 1, w - 3, block.top + 1);
        painter.drawLine(3, block.bottom - 2, w - 3, block.bottom - 2);

        // Tested against the block's whole range, as scrolling since the last mouse move may have
        // changed which of its rows comes first.
        const bool hovered = hoveredLine >= block.firstLine && hoveredLine <= block.lastLine;
        // `target`: the side the arrow copies to.
        const auto drawIcon = [&](const QPixmap& icon, int y, Side target) {
            painter.setOpacity(hovered && hoveredRightToLeft == (target == Side::Left) ? 1.0 : kIdleIconOpacity);
            painter.drawPixmap(iconX, y, icon);
            painter.setOpacity(1.0);
        };
        const int cy = (block.top + block.bottom) / 2;
        if (block.kind == DiffLineKind::Modified) {
            // With the middle at 60, the 12-pixel icons cover y 46 to 57 and 62 to 73, one on each
            // side of the split that hitTest uses.
            drawIcon(toRight, cy - 14, Side::Right);
            drawIcon(toLeft, cy + 2, Side::Left);
        } else if (block.kind == DiffLineKind::Removed) {
            drawIcon(toRight, cy - 6, Side::Right);
        } else if (block.kind == DiffLineKind::Added) {
            drawIcon(toLeft, cy - 6, Side::Left);
        }
    }
}
