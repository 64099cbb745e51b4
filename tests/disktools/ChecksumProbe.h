#pragma once

// What the checksum tests need besides the tool's public face: its fields and labels, reached
// through the friend class below.

#include "disktools/ChecksumWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

class ChecksumProbe
{
public:
    explicit ChecksumProbe(const ChecksumWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QComboBox* algorithmCombo() const { return w.algorithmCombo; }
    QLabel* caption(Side side) const { return w.captions[side]; }
    // A side's digest, dash or error.
    QLabel* result(Side side) const { return w.resultLabels[side]; }
    QLabel* matchLabel() const { return w.matchLabel; }
    QLabel* statusLabel() const { return w.frame.statusLabel(); }

private:
    const ChecksumWidget& w;
};
