#include "textview/LineNumberArea.h"

#include "textview/DiffTextEdit.h"

#include <QFontMetrics>
#include <QMouseEvent>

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
}

LineNumberArea::~LineNumberArea() = default;

QSize LineNumberArea::sizeHint() const
{
    return QSize(view->lineNumberAreaWidth(), 0);
}

void LineNumberArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int foldLine = view->foldMarkerHitTest(point);
    if (foldLine >= 0) {
        view->toggleFold(foldLine);
        return;
    }
    const int arrowLine = view->arrowHitTest(point);
    if (arrowLine >= 0)
        emit view->arrowClicked(arrowLine);
}

void LineNumberArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int foldLine = view->foldMarkerHitTest(point);
    const int arrowLine = view->arrowHitTest(point);
    if (foldLine != view->hoveredFoldLine || arrowLine != view->hoveredArrowLine) {
        view->hoveredFoldLine = foldLine;
        view->hoveredArrowLine = arrowLine;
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
    view->hoveredFoldLine = -1;
    view->hoveredArrowLine = -1;
    unsetCursor();
    update();
}

void LineNumberArea::paintEvent(QPaintEvent* event)
{
    view->lineNumberAreaPaintEvent(event);
}
