/*
 * Paints the row decorations of the diff views (filler lines, frames, fold boxes and labels, copy
 * arrows) and gives the gutter's colours. The functions keep no state: the caller passes the
 * painter and the row's place in pixels. Only paintFoldLabel puts the painter back as it was; the
 * others may leave their pen or brush behind, so the caller sets its own anew.
 */
#include "textview/RowMarks.h"

#include "kit/Icons.h"
#include "kit/Theme.h"
#include "textview/FoldRegions.h"
#include "textview/PaneFolds.h"

#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygon>

namespace {

// Tip and base lie half a size either side of kCopyArrowCentre: for the left side at size 20 they
// are at x 41 and 21, inside the column of 18 to 43.
void drawCopyArrow(QPainter& painter, Side side, int cy, int size, bool hovered)
{
    const int half = size / 2;
    QPolygon triangle;
    if (side == Side::Left)
        triangle << QPoint(kCopyArrowCentre + half, cy) << QPoint(kCopyArrowCentre - half, cy - half)
                 << QPoint(kCopyArrowCentre - half, cy + half);
    else
        triangle << QPoint(kCopyArrowCentre - half, cy) << QPoint(kCopyArrowCentre + half, cy - half)
                 << QPoint(kCopyArrowCentre + half, cy + half);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hovered ? QColor(255, 200, 80) : QColor(180, 140, 60));
    painter.drawPolygon(triangle);
}

} // namespace

void paintFillerRow(QPainter& painter, int top, int height, int width)
{
    painter.setPen(QPen(QColor(200, 200, 200, 140), 1));
    const int s = qMax(height - 1, 4);
    // Starts a row height left of the edge so that the lower left corner is hatched too: at height
    // 20, s is 19 and the first line ends at x 0 at the row's top. The last lines run past
    // `width`, so the caller has to clip.
    for (int x = -s; x < width - 1; x += 6)
        painter.drawLine(x, top + s, x + s, top);
}

void paintBlockFrame(QPainter& painter, int top, int bottom, int width)
{
    painter.setPen(QPen(QColor(70, 130, 200), kBlockFramePenWidth, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The bottom edge lies in the top pixels of the row below, left empty by the font: drawn in
    // the block's last pixels, it would cover the underscores of its last row.
    painter.drawRect(QRect(0, top + 1, width - 2, bottom - top));
}

void paintCurrentRowFrame(QPainter& painter, int top, int height, int width)
{
    painter.setPen(QPen(QColor(120, 140, 180), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The outline reaches y + height, not one pixel less: at top 0 and height 20 it runs from y 1
    // to 19, still inside the row.
    painter.drawRect(QRect(1, top + 1, width - 3, height - 2));
}

QColor gutterColour()
{
    return isDarkTheme() ? QColor(45, 45, 45) : QColor(240, 240, 240);
}

QColor gutterLineColour()
{
    return isDarkTheme() ? QColor(70, 70, 70) : QColor(200, 200, 200);
}

// Numbers and labels are read beside the text: both at a contrast of 4.5:1 or more on the
// gutter and on the rows.
QColor lineNumberColour()
{
    return isDarkTheme() ? QColor(165, 165, 165) : QColor(105, 105, 105);
}

void paintFoldMarker(QPainter& painter, const FoldRegion& region, int centreX, int top, int height, bool hovered)
{
    const int cy = top + height / 2;
    const int s = qMin(height - 4, 14);
    const int half = s / 2;

    painter.setPen(hovered ? QColor(60, 120, 200) : QColor(140, 140, 140));
    painter.setBrush(region.folded ? QColor(220, 240, 255) : QColor(255, 240, 220));
    painter.drawRect(centreX - half, cy - half, s, s);

    painter.setPen(QPen(hovered ? QColor(30, 70, 140) : QColor(50, 50, 50), 2, Qt::SolidLine));
    // Stops three pixels short of the box at each end: a row of 20 pixels has a box of 14, with
    // bars from 4 before the centre to 4 after it.
    painter.drawLine(centreX + 3 - half, cy, centreX - 3 + half, cy);
    if (region.folded)
        painter.drawLine(centreX, cy - half + 3, centreX, cy + half - 3);

    painter.setBrush(Qt::NoBrush);
}

void paintFoldLabel(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.save();
    painter.setFont(PaneFolds::labelFont());
    painter.setPen(isDarkTheme() ? QColor(150, 150, 150) : QColor(105, 105, 105));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

void paintCopyArrow(QPainter& painter, Side side, int top, int height, bool hovered)
{
    const int cy = top + height / 2;
    const int size = qBound(12, height - 2, 20);
    const QString path =
        themedIconPath(side == Side::Left ? QStringLiteral("arrow_right.png") : QStringLiteral("arrow_left.png"));
    if (!path.isEmpty()) {
        const QIcon icon(path);
        const QPixmap pixmap =
            icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size), hovered ? QIcon::Active : QIcon::Normal, QIcon::Off);
        if (!pixmap.isNull()) {
            // Centred by its size in the painter's units: on a scaled screen the pixmap holds more
            // pixels than that.
            const QSize shown = pixmap.deviceIndependentSize().toSize();
            painter.drawPixmap(kCopyArrowCentre - shown.width() / 2, cy - shown.height() / 2, pixmap);
            return;
        }
    }
    drawCopyArrow(painter, side, cy, size, hovered);
}
