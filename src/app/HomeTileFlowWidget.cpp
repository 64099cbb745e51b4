/*
 * Places child tiles by hand instead of through a QLayout. Every setter ends in relayoutTiles,
 * which derives the columns from the width, moves the tiles and then fixes the widget's own height
 * to the rows. A resize runs the same path again, so the tiles reflow as the window changes.
 */
#include "app/HomeTileFlowWidget.h"

#include <QAbstractButton>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kMaxAutoColumns = 12;
constexpr int kHintWidth = 640;
constexpr int kBottomRoom = 4;

} // namespace

HomeTileFlowWidget::HomeTileFlowWidget()
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

HomeTileFlowWidget::~HomeTileFlowWidget() = default;

void HomeTileFlowWidget::addTile(QWidget* tile)
{
    if (!tile)
        return;
    tile->setParent(this);
    tile->setFixedSize(tileSize);
    tiles.append(tile);
    relayoutTiles();
}

void HomeTileFlowWidget::setTileSize(const QSize& size)
{
    tileSize = size;
    for (QWidget* tile : std::as_const(tiles))
        tile->setFixedSize(tileSize);
    relayoutTiles();
}

void HomeTileFlowWidget::setSpacing(int horizontal, int vertical)
{
    horizontalSpacing = horizontal;
    verticalSpacing = vertical;
    relayoutTiles();
}

void HomeTileFlowWidget::setMaxColumns(int columns)
{
    // Zero or less means no limit: the column count then follows the width.
    maxColumns = columns;
    relayoutTiles();
}

void HomeTileFlowWidget::setCenterRows(bool center)
{
    centerRows = center;
    relayoutTiles();
}

void HomeTileFlowWidget::fitTilesToText()
{
    if (tiles.isEmpty())
        return;
    int textWidth = 0;
    for (QWidget* tile : std::as_const(tiles)) {
        auto* button = qobject_cast<QAbstractButton*>(tile);
        if (button)
            textWidth = std::max(textWidth, button->fontMetrics().horizontalAdvance(button->text()));
    }
    // 46 is added to the text width and the sum kept within 88 to 240: a widest text of 100 gives
    // 146, one of 20 gives 88, one of 300 gives 240.
    const int width = std::clamp(textWidth + 46, 88, 240);
    int height = 0;
    for (QWidget* tile : std::as_const(tiles)) {
        tile->setFixedWidth(width);
        // Applies the style to the tile before its size hint is read, so that the hint counts the
        // styled font and padding.
        tile->style()->polish(tile);
        height = std::max(height, tile->sizeHint().height());
    }
    if (height <= 0)
        height = 32;
    height = std::max(height, 28);
    // Tiles become twice as tall as the tallest hint: a hint of 30 gives 60.
    setTileSize(QSize(width, 2 * height));
}

int HomeTileFlowWidget::naturalWidth() const
{
    if (tiles.isEmpty() || tileSize.width() <= 0)
        return 0;
    const int count = int(tiles.size());
    // With no limit all tiles count as one row: five tiles of 88 with spacing 10 give 5 * 88 + 4 *
    // 10 = 480.
    const int columns = maxColumns > 0 ? std::min(maxColumns, count) : count;
    return tileSize.width() * columns + horizontalSpacing * (columns - 1);
}

int HomeTileFlowWidget::columnsFor(int width) const
{
    const int count = int(tiles.size());
    if (maxColumns > 0)
        return std::min(maxColumns, count);
    // At width 640, tiles of 88 with spacing 10 give 640 / 98 = 6 columns. The lower bound of 1
    // keeps a narrow widget from yielding 0, by which heightFor and relayoutTiles would divide.
    return std::clamp(width / (tileSize.width() + horizontalSpacing), 1, kMaxAutoColumns);
}

int HomeTileFlowWidget::heightFor(int columns) const
{
    // Rounds up, so a part-filled row counts: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    return rows * tileSize.height() + (rows - 1) * verticalSpacing + kBottomRoom;
}

void HomeTileFlowWidget::relayoutTiles()
{
    const int tw = tileSize.width();
    const int th = tileSize.height();
    if (tw < 1 || tiles.isEmpty())
        return;
    const int available = width() > 0 ? width() : naturalWidth();
    const int columns = columnsFor(available);
    const int count = int(tiles.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        int offset = 0;
        // Each row is centred by its own tile count: in 640 pixels, six tiles of 88 with spacing
        // 10 start at 31, and a last row of two at 227.
        if (centerRows) {
            const int inRow = std::min(columns, count - row * columns);
            offset = std::max(0, (available - (inRow - 1) * horizontalSpacing - inRow * tw) / 2);
        }
        tiles.at(i)->move(offset + column * (tw + horizontalSpacing), row * (th + verticalSpacing));
    }
    const int height = heightFor(columns);
    const int fullWidth = width() > 0 ? width() : naturalWidth();
    // resize below can lead back here through resizeEvent; stopping once the size fits ends that
    // cycle.
    if (this->height() == height && minimumHeight() == height && minimumWidth() == fullWidth)
        return;
    setMinimumSize(fullWidth, height);
    resize(fullWidth, height);
    updateGeometry();
}

QSize HomeTileFlowWidget::sizeHint() const
{
    if (tiles.isEmpty() || tileSize.width() < 1)
        return QSize(0, 0);
    // The hint leaves the width to the parent's layout and gives only the height the rows need.
    return QSize(0, heightFor(columnsFor(width() > 0 ? width() : kHintWidth)));
}

QSize HomeTileFlowWidget::minimumSizeHint() const
{
    return sizeHint();
}

void HomeTileFlowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayoutTiles();
}
