#include "foldercompare/FolderTreeItem.h"

#include "foldercompare/FolderItemColors.h"
#include "foldercompare/FolderTreeRoles.h"

#include <QBrush>
#include <QSize>

FolderTreeItem::FolderTreeItem(Side side_, int rowHeight_) : side(side_), rowHeight(rowHeight_) {}

QVariant FolderTreeItem::data(int column, int role) const
{
    switch (role) {
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const auto status = FolderItemStatus(QTreeWidgetItem::data(0, FolderRole::Status).toInt());
        const FolderItemColors colors = folderItemColors(side, status);
        return QBrush(role == Qt::ForegroundRole ? colors.text : colors.background);
    }
    case Qt::SizeHintRole:
        if (column == 0)
            return QSize(1, rowHeight);
        break;
    default:
        break;
    }
    return QTreeWidgetItem::data(column, role);
}
