/*
 * Paints a whole diff scaled to the strip's height and moves the followed view to the row under a
 * click or drag. setLines finds the diff blocks, paintEvent turns their rows into heights, and the
 * range in view and the current row's pointer are laid over them. jumpToY works the other way,
 * from a height to a row, then moves the view and emits the row. The current row is a copy, taken
 * from the view in setEditor and kept up to date through followCurrentRow.
 */
#include "textview/DiffMapWidget.h"

#include "core/Translate.h"
#include "diff/DiffBlocks.h"
#include "kit/Theme.h"
#include "textview/DiffRowsPane.h"
#include "textview/PixelRound.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kStripWidth = 44;

// The strip's columns, all scaled from its width.
struct MapGeometry {
    // The unit is a 22nd of the width. At 44 pixels it is 2, so the pointer takes 14, the gap 2,
    // the track 6, the bar gap 2 and the margin 4; that leaves 24 for the frame and 16 for the
    // bars. The order matters, as frame and bars are what the sizes before them leave over.
    explicit MapGeometry(int width)
    {
        const double u = width / 22.0;
        pointer = qMax(4, roundPixel(7 * u));
        gap = qMax(1, roundPixel(u));
        track = qMax(2, roundPixel(3 * u));
        barGap = qMax(1, roundPixel(u));
        margin = qMax(1, roundPixel(2 * u));
        frame = qMax(4, width - pointer - gap - margin);
        bars = qMax(2, frame - track - barGap);
        pointerHalf = qMax(3, roundPixel(4 * u));
    }

    int trackLeft() const { return pointer + gap; }
    int barsLeft() const { return pointer + gap + track + barGap; }

    int pointer;
    int gap;
    int track;
    int barGap;
    int margin;
    int frame;
    int bars;
    int pointerHalf;
};

} // namespace

DiffMapWidget::DiffMapWidget(QWidget* parent)
    : DiffViewStrip(parent)
{
    setFixedWidth(kStripWidth);
    setObjectName(QStringLiteral("textDiffMap"));
    setMouseTracking(true);
    setToolTip(trText("Diff map: click a section to jump to it"));
}

DiffMapWidget::~DiffMapWidget() = default;

void DiffMapWidget::setEditor(DiffRowsPane* view)
{
    DiffViewStrip::setEditor(view);
    // With -1 paintEvent draws no pointer.
    currentLine = view ? view->currentLineIndex() : -1;
    update();
}

void DiffMapWidget::followCurrentRow(int row)
{
    currentLine = row;
    update();
}

void DiffMapWidget::setLines(const DiffRows& rows)
{
    diffBlocks.clear();
    for (int start = 0; start < rows.size(); ++start) {
        if (rows.kind(start) == DiffLineKind::Equal)
            continue;
        const int last = diffBlockEnd(rows, start);
        diffBlocks.append({start, last});
        // The loop's own step then goes on to the row after the block: rows 3 to 5 are stored as
        // {3, 5} and the search resumes at 6.
        start = last;
    }
    DiffViewStrip::setLines(rows);
}

void DiffMapWidget::jumpToY(int y)
{
    const int n = lines.size();
    DiffRowsPane* view = followed();
    if (!view || n == 0 || height() == 0)
        return;
    // A drag may leave the strip, so both the fraction and the row are bounded. With 1000 rows on
    // 500 pixels, y 250 gives row 500, while y 500 would give row 1000 and is held to 999.
    const double fraction = qBound(0.0, double(y) / height(), 1.0);
    int row = qBound(0, int(fraction * n), n - 1);
    if (lines.kind(row) != DiffLineKind::Equal)
        row = diffBlockStart(lines, row);
    view->goToLine(row);
    emit comparisonLineActivated(row);
}

void DiffMapWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        jumpToY(event->position().toPoint().y());
}

void DiffMapWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::PointingHandCursor);
    if (event->buttons() & Qt::LeftButton)
        jumpToY(event->position().toPoint().y());
}

void DiffMapWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    unsetCursor();
}

void DiffMapWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void DiffMapWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool dark = isDarkTheme();
    painter.fillRect(rect(), dark ? QColor(32, 32, 32) : QColor(232, 232, 232));
    const int n = lines.size();
    if (n == 0)
        return;

    const MapGeometry g(width());
    const double h = height();
    // The top edge of a row; the row after it gives its bottom edge, and n gives the strip's full
    // height, so `row + 1` is valid for the last row too.
    const auto rowY = [h, n](int row) { return h * row / n; };
    painter.fillRect(QRectF(g.trackLeft(), 0, g.track, h), dark ? QColor(55, 55, 55) : QColor(210, 210, 210));

    const QColor bar = dark ? QColor(210, 70, 70) : QColor(220, 60, 60);
    const QColor highlighted(0, 112, 192);
    // Bars that meet or overlap in one colour are filled as one: a long diff puts thousands of
    // blocks on a strip a few hundred pixels high.
    QRectF pending;
    QColor pendingColour;
    const auto flush = [&] {
        if (!pending.isNull())
            painter.fillRect(pending, pendingColour);
    };
    for (const QPair<int, int>& block : diffBlocks) {
        const double y0 = rowY(block.first);
        const double y1 = rowY(block.second + 1);
        // A single row of 1000 on 500 pixels would be half a pixel high, so a bar gets at least 2.
        const QRectF rect(g.barsLeft(), y0, g.bars, qMax(y1 - y0, 2.0));
        const QColor& colour = highlightOverlaps(block.first, block.second) ? highlighted : bar;
        // This relies on the blocks being in row order, so that a bar can only touch the one
        // before it. Bars from 10 to 12 and from 10.5 to 12.5 become one from 10 to 12.5.
        if (!pending.isNull() && colour == pendingColour && rect.top() <= pending.bottom()) {
            pending.setBottom(qMax(pending.bottom(), rect.bottom()));
            continue;
        }
        flush();
        pending = rect;
        pendingColour = colour;
    }
    // The last bar is still waiting when the loop ends.
    flush();

    if (const DiffRowsPane* view = followed()) {
        const QPair<int, int> shown = view->rowsInView();
        if (shown.first >= 0) {
            const double top = rowY(shown.first);
            const QRectF frame(g.trackLeft(), top, g.frame, qMax(4.0, rowY(shown.second + 1) - top));
            painter.setPen(QPen(dark ? QColor(230, 230, 230) : QColor(60, 60, 60), 1, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

    if (currentLine >= 0 && currentLine < n) {
        const int t = g.pointerHalf;
        int cy = int((rowY(currentLine) + rowY(currentLine + 1)) / 2);
        // Keeps the whole triangle on the strip: with a half height of 8 and a strip of 500, its
        // tip stays between 9 and 491. On a strip too low for both limits, the upper one wins.
        cy = qMax(qMin(cy, height() - t - 1), t + 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 112, 192));
        painter.drawPolygon(QPolygon() << QPoint(0, cy) << QPoint(g.pointer, cy - t) << QPoint(g.pointer, cy + t));
    }
}
