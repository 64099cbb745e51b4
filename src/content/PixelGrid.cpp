/*
 * Paints a caption and a grid of magnified pixels, worked out afresh on each paint from the stored
 * image pointer, centre pixel and cell mode. The setters only store a value and schedule a
 * repaint. The image is not copied, so it must stay alive until setImage gets another pointer or
 * null.
 */
#include "content/PixelGrid.h"

#include "core/Translate.h"
#include "kit/Theme.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// One set of colours per theme: in dark the box takes a dark grey of its own, not white.
struct GridColours {
    QColor background;
    QColor text;
    QColor idleFrame;
    // Fills the cells whose pixel would lie beyond the image's edges.
    QColor outsideCell;
    QColor gridFrame;
};
const GridColours kLightColours{{250, 251, 253}, {48, 52, 60}, {200, 206, 216}, {230, 233, 239}, {170, 178, 190}};
const GridColours kDarkColours{{45, 47, 51}, {225, 228, 232}, {90, 96, 106}, {62, 65, 70}, {120, 128, 140}};
const QColor kGridLine(0, 0, 0, 20);
const QColor kCentreMarker(30, 70, 220);
// Below this cell size inner grid lines would cover more of a cell than they separate.
constexpr int kMinCellForLines = 8;
constexpr int kMinFitCell = 3;

} // namespace

PixelGrid::PixelGrid(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title(title)
{
    setMinimumSize(140, 140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PixelGrid::~PixelGrid() = default;

void PixelGrid::setImage(const QImage* shown)
{
    // There is no test for an unchanged pointer, so setting the same image again repaints it after
    // its pixels have changed.
    image = shown;
    update();
}

void PixelGrid::setHoveredPixel(int x, int y)
{
    if (hoverX == x && hoverY == y)
        return;
    hoverX = x;
    hoverY = y;
    update();
}

void PixelGrid::setCellMode(CellMode newMode)
{
    if (mode == newMode)
        return;
    mode = newMode;
    update();
}

QSize PixelGrid::sizeHint() const
{
    return QSize(220, 220);
}

QSize PixelGrid::minimumSizeHint() const
{
    return QSize(140, 140);
}

QRect PixelGrid::gridArea() const
{
    // Leaves 6 pixels at the left, right and bottom and 26 at the top for the caption: a 220 x 220
    // widget gives 208 x 188.
    return QRect(6, 26, width() - 12, height() - 32);
}

int PixelGrid::cellSize() const
{
    if (mode == CellMode::Fixed)
        return kFixedCell;
    const QRect area = gridArea();
    // The shorter side decides, so that all 15 cells fit: 188 / 15 gives cells of 12 pixels. The
    // lower bound keeps a tiny area from giving a cell of zero or less.
    return std::max(kMinFitCell, std::min(area.width(), area.height()) / kSide);
}

void PixelGrid::paintEvent(QPaintEvent*)
{
    const GridColours& colours = isDarkTheme() ? kDarkColours : kLightColours;
    QPainter painter(this);
    painter.fillRect(rect(), colours.background);
    QFont font = this->font();
    // pointSize() is -1 for a font sized in pixels; such a font is left as it is.
    if (font.pointSize() > 0)
        font.setPointSize(std::max(8, font.pointSize() - 1));
    painter.setFont(font);
    painter.setPen(colours.text);
    const QRect captionRect = rect().adjusted(6, 4, -6, -6);

    if (hoverX < 0 || hoverY < 0 || !image || image->isNull()) {
        painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         trText("%1 (not hovering)").arg(title));
        painter.setPen(colours.idleFrame);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1 to keep it inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignTop,
                     trText("%1  offset (%2, %3)").arg(title).arg(hoverX).arg(hoverY));

    const QRect area = gridArea();
    const int cell = cellSize();
    const int side = kSide * cell;
    // Centres what the whole-pixel cells leave over: with 208 x 188 and cells of 12 the grid is
    // 180 wide, so it starts at 6 + 14 = 20 and 26 + 4 = 30.
    const QPoint origin(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2);
    const int half = kSide / 2;
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            // With half = 7 the columns run from hoverX - 7 to hoverX + 7. At hoverX = 0 the first
            // seven are outside the image.
            const int x = hoverX - half + i;
            const int y = hoverY - half + j;
            QColor colour = colours.outsideCell;
            if (x >= 0 && y >= 0 && x < image->width() && y < image->height()) {
                colour = image->pixelColor(x, y);
                // Opaque, so that a transparent pixel shows its stored colour and not a blend with
                // the background.
                colour.setAlpha(255);
            }
            painter.fillRect(origin.x() + i * cell, origin.y() + j * cell, cell, cell, colour);
        }
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.gridFrame, 1));
    painter.drawRect(origin.x(), origin.y(), side, side);
    // Fitted cells reach 8 pixels once the area's shorter side is 120; the minimum widget of 140 x
    // 140 has 108, thus cells of 7 and no lines.
    if (cell >= kMinCellForLines) {
        painter.setPen(QPen(kGridLine, 1));
        for (int k = 1; k < kSide; ++k) {
            painter.drawLine(origin.x() + k * cell, origin.y(), origin.x() + k * cell, origin.y() + side);
            painter.drawLine(origin.x(), origin.y() + k * cell, origin.x() + side, origin.y() + k * cell);
        }
    }
    // Drawn last, so that neither the cells nor the grid lines cover it.
    painter.setPen(QPen(kCentreMarker, 2));
    painter.drawRect(origin.x() + half * cell, origin.y() + half * cell, cell - 1, cell - 1);
}
