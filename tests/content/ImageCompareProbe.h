#pragma once

// What the image compare tests need besides the tool's public face: its path fields, reached
// through the friend class below.

#include "content/ImageCompareWidget.h"

#include <QLineEdit>

class ImageCompareProbe
{
public:
    explicit ImageCompareProbe(const ImageCompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }

private:
    const ImageCompareWidget& w;
};
