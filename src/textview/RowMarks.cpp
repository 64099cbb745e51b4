#include "textview/RowMarks.h"

#include "kit/Theme.h"

#include <QPainter>
#include <QPen>

void paintFillerRow(QPainter& painter, int top, int height, int width)
{
    painter.setPen(QPen(QColor(200, 200, 200, 140), 1));
    const int s = qMax(height - 1, 4);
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

QColor lineNumberColour()
{
    return isDarkTheme() ? QColor(165, 165, 165) : QColor(130, 130, 130);
}
