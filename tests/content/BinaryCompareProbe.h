#pragma once

// What the hex compare tests need besides the tool's public face: its path fields, status line and
// controller, reached through the friend class below.

#include "content/BinaryCompareWidget.h"

#include <QLabel>
#include <QLineEdit>

class BinaryCompareProbe
{
public:
    explicit BinaryCompareProbe(const BinaryCompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QString status() const { return w.frame.statusLabel()->text(); }
    // For runs the test starts one over the other, which the tool's own button cannot do.
    BinaryCompareController& controller() const { return const_cast<BinaryCompareWidget&>(w).controller; }

private:
    const BinaryCompareWidget& w;
};
