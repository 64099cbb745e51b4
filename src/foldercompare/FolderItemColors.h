#pragma once

#include "core/Side.h"
#include "folder/FolderDiffItem.h"

#include <QColor>

// Text and background of one tree item by its side and its pair's status, for the theme in force.
struct FolderItemColors {
    QColor text;
    QColor background;
};
FolderItemColors folderItemColors(Side side, FolderItemStatus status);
