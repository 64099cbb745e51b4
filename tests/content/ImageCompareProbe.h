#pragma once

// What the image compare tests need besides the tool's public face: its path fields, views,
// magnifiers, slider and labels, reached through the friend class below.

#include "content/ImageCompareWidget.h"
#include "content/ImageLabel.h"
#include "content/PixelGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

class ImageCompareProbe
{
public:
    explicit ImageCompareProbe(const ImageCompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    // A side's picture, and the difference map between them.
    ImageLabel* view(Side side) const { return w.views[side]; }
    ImageLabel* diffView() const { return w.diffView; }
    PixelGrid* grid(Side side) const { return w.grids[side]; }
    QSlider* toleranceSlider() const { return w.toleranceSlider; }
    QLabel* toleranceValueLabel() const { return w.toleranceValueLabel; }
    QLabel* infoLabel(Side side) const { return w.infoLabels[side]; }
    QLabel* pixelLabel(Side side) const { return w.pixelLabels[side]; }
    QLabel* statusLabel() const { return w.statusLabel; }

private:
    const ImageCompareWidget& w;
};
