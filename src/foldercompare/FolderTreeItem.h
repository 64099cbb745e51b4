#pragma once

#include "core/Side.h"

#include <QTreeWidgetItem>

// An item of one side of the folder compare's trees. Its colours follow its pair's status (the
// FolderRole::Status it carries) and the theme in force, and its height is the trees': worked out
// when asked, not stored as brushes and sizes in each of many thousand items.
class FolderTreeItem : public QTreeWidgetItem
{
public:
    FolderTreeItem(Side side, int rowHeight);

    QVariant data(int column, int role) const override;

private:
    Side side;
    int rowHeight;
};
