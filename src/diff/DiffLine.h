#pragma once

#include "core/Side.h"

#include <QList>
#include <QMetaType>
#include <QString>

// How a row of an aligned line diff came about.
enum DiffLineKind : int {
    Equal = 0,    // a left line and a right line matched as equal
    Added = 1,    // a line that exists only on the right
    Removed = 2,  // a line that exists only on the left
    Modified = 3, // a left line paired with a right line as similar
};

// One row of an aligned line diff. Line numbers are 1-based; below 1 means no line on that side.
struct DiffLine {
    DiffLineKind kind = Equal;
    QString leftText;
    QString rightText;
    int leftLine = -1;
    int rightLine = -1;

    const QString& text(Side side) const { return side == Side::Left ? leftText : rightText; }
    QString& text(Side side) { return side == Side::Left ? leftText : rightText; }
    int line(Side side) const { return side == Side::Left ? leftLine : rightLine; }
};

Q_DECLARE_METATYPE(DiffLine)
