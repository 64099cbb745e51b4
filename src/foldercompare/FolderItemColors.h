#pragma once

#include "core/Side.h"
#include "folder/FolderDiffItem.h"

class QTreeWidgetItem;

// Text and background of one tree item by its side and its pair's status, for the theme in force.
void applyItemStatusColors(QTreeWidgetItem* item, Side side, FolderItemStatus status);
