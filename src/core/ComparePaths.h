#pragma once

#include "core/Side.h"

#include <QString>

// The paths a tool is asked to start on when the command line, another tool or a file manager
// names them: its two sides, and the common ancestor of a three-way merge. A tool of one path
// reads the left side; what a side names is the tool's (the git compare's right side holds its
// two refs, "left|right").
struct ComparePaths {
    PerSide<QString> path;
    QString base;

    bool isEmpty() const { return path[Side::Left].isEmpty() && path[Side::Right].isEmpty() && base.isEmpty(); }
};
