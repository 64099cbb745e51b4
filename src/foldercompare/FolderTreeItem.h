#pragma once

#include "core/Side.h"

#include <QTreeWidgetItem>

class FolderTreePair;
struct FolderDiffItem;

// An item of one side of the folder compare's trees: a view of one of the controller's rows. What
// it shows (names, sizes, times, icon, tool tips, the roles of FolderRole) is read from that row
// when asked, and its colours and height when painted, so a level of many thousand files costs
// little more than the items themselves. A value set on the item (a pair looked at again, a
// hand-aligned name) takes the place of the row's.
class FolderTreeItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    FolderTreeItem(const FolderTreePair& pair, Side side, int row, int rowHeight);

    QVariant data(int column, int role) const override;

    // The controller's row the item shows.
    int row() const { return rowIndex; }
    void setPartner(FolderTreeItem* item) { partner = item; }
    // Drops the values set on the item, so it shows its row as the row is now.
    void showRowAsItIs();

private:
    // What the row says for `role` of `column`; invalid for a role's default (an empty text,
    // false, 0), as an item without the role reads.
    QVariant rowData(int column, int role) const;

    const FolderTreePair& pair;
    FolderTreeItem* partner = nullptr;
    int rowIndex;
    int rowHeight;
    Side side;
};

// The last component of the row's name as the trees show it.
QString folderDisplayName(const FolderDiffItem& row);

// The controller's row `item` shows; -1 for an item of no folder tree pair.
int folderRowOf(const QTreeWidgetItem* item);
