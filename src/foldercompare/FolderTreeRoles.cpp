/*
 * Reads the paired item from column 0; a null item or an unset role gives null.
 */
#include "foldercompare/FolderTreeRoles.h"

#include <QTreeWidgetItem>
#include <QVariant>

QTreeWidgetItem* partnerItem(const QTreeWidgetItem* item)
{
    return item ? item->data(0, FolderRole::Partner).value<QTreeWidgetItem*>() : nullptr;
}
