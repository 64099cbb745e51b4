#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QImage;

// A magnifier: the 15 x 15 pixels around the hovered pixel of an image, each painted as a square
// cell, with a caption naming the pixel and a marker on the centre cell. It reads only the 225
// pixels it shows.
class PixelGrid : public QWidget
{
    Q_OBJECT
public:
    // How big a cell is: the grid fitted to the widget, or cells of kFixedCell pixels.
    enum class CellMode { Fit, Fixed };

    PixelGrid(const QString& title, QWidget* parent);
    ~PixelGrid() override;

    // The image whose pixels are shown; not owned. Each setter repaints where it changes anything.
    void setImage(const QImage* image);
    // The pixel at the centre, or -1, -1 for none.
    QPoint hoveredPixel() const { return QPoint(hoverX, hoverY); }
    void setHoveredPixel(int x, int y);
    CellMode cellMode() const { return mode; }
    void setCellMode(CellMode newMode);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The cell side for the current mode and widget size.
    int cellSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSide = 15;
    static constexpr int kFixedCell = 16;

    QRect gridArea() const;

    QString title;
    const QImage* image = nullptr;
    int hoverX = -1;
    int hoverY = -1;
    CellMode mode = CellMode::Fit;
};
