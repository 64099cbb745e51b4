#pragma once

class QTreeWidgetItem;

// Text and background of one tree item by its side and its pair's status, for the theme in force.
void applyItemStatusColors(QTreeWidgetItem* item, bool isLeft, int status);
