#include "text/MergedTextEdit.h"

#include "textview/KeptByteEscapes.h"
#include "textview/RowMarks.h"

#include <QPainter>
#include <QTextBlock>

#include <cmath>

void MergedTextEdit::setFramedLines(int first, int last)
{
    if (first == frameFirst && last == frameLast)
        return;
    frameFirst = first;
    frameLast = last;
    viewport()->update();
}

void MergedTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    paintKeptByteEscapes(painter, firstVisibleBlock(), [this](const QTextBlock& block) {
        return blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    }, viewport()->height(), palette());
    if (frameFirst < 0 || frameLast < frameFirst)
        return;
    const int height = viewport()->height();
    // A block that begins above the view or goes on below it has no edge there in view.
    const int outside = 2 * kBlockFramePenWidth;
    int top = -1;
    int bottom = height + outside;
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && block.blockNumber() <= frameLast;
         block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        if (geometry.top() > height)
            break;
        if (block.blockNumber() < frameFirst)
            continue;
        if (top < 0)
            top = block.blockNumber() == frameFirst ? int(std::lround(geometry.top())) : -outside;
        if (block.blockNumber() == frameLast)
            bottom = int(std::lround(geometry.bottom()));
    }
    if (top < 0)
        return;
    paintBlockFrame(painter, top, bottom, viewport()->width());
}
