#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

// Lays its tiles out in rows of equal-sized cells, as many per row as the width or the column
// limit allows, and takes the height the rows need.
class HomeTileFlowWidget : public QWidget
{
    Q_OBJECT

public:
    HomeTileFlowWidget();
    ~HomeTileFlowWidget() override;

    void addTile(QWidget* tile);
    void setTileSize(const QSize& size);
    void setSpacing(int horizontal, int vertical);
    void setMaxColumns(int columns);
    void setCenterRows(bool center);
    // Widens the tiles to their widest text and heightens them to their tallest size hint.
    void fitTilesToText();
    void relayoutTiles();
    // The width of the tiles in one full row: the size at which the widget is fixed.
    int naturalWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    int heightFor(int columns) const;

    QList<QWidget*> tiles;
    QSize tileSize{88, 96};
    int horizontalSpacing = 10;
    int verticalSpacing = 10;
    int maxColumns = 0;
    bool centerRows = false;
};
