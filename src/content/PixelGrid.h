#pragma once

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
    PixelGrid(const QString& title, QWidget* parent);
    ~PixelGrid() override;

    static constexpr int kSide = 15;
    static constexpr int kFixedCell = 16;

    // The owner writes these and calls update() after a change of the pixel or the cell mode.
    QString title;
    const QImage* image = nullptr; // not owned
    int hoverX = -1;
    int hoverY = -1;
    int cellMode = 0; // 0 fits the grid to the widget, 1 draws cells of kFixedCell pixels

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The cell side for the current mode and widget size.
    int cellSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect gridArea() const;
};
