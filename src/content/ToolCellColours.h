#pragma once

#include <QBrush>
#include <QColor>
#include <QTreeWidgetItem>

// The light background of a group or section row in the content tools' trees.
inline const QColor kGroupCell(240, 243, 248);

// Gives a tree cell a solid light background, with dark text on it, so that it reads the same in
// the light and in the dark theme (whose own text is light).
inline void paintCell(QTreeWidgetItem* item, int column, const QColor& background)
{
    item->setBackground(column, background);
    item->setForeground(column, QColor(32, 33, 36));
}
