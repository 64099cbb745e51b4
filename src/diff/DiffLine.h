#pragma once

#include "core/Side.h"

#include <QList>
#include <QMetaType>
#include <QString>

// How a row of an aligned line diff came about.
enum class DiffLineKind : int {
    Equal = 0,    // a left line and a right line matched as equal
    Added = 1,    // a line that exists only on the right
    Removed = 2,  // a line that exists only on the left
    Modified = 3, // a left line paired with a right line as similar
};

// One row of an aligned line diff. Line numbers are 1-based; below 1 means no line on that side.
struct DiffLine {
    DiffLineKind kind = DiffLineKind::Equal;
    PerSide<QString> text;
    PerSide<int> line{-1, -1};
};

// Rows are held by the hundred thousand: keeping the sides in a PerSide adds nothing to a row.
static_assert(sizeof(PerSide<QString>) == 2 * sizeof(QString) && sizeof(PerSide<int>) == 2 * sizeof(int),
              "a side pair is its two values and nothing else");

Q_DECLARE_METATYPE(DiffLine)
