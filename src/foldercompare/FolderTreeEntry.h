#pragma once

#include "core/Side.h"
#include "folder/FolderDiffItem.h"

#include <QString>

class QTreeWidgetItem;

// One row of the folder view as its item pair shows it, or as it would be shown.
struct FolderTreeEntry {
    PerSide<QTreeWidgetItem*> items{}; // each owned by its side's tree
    FolderItemStatus status = FolderItemStatus::Same;
    QString name; // the last component of the relative name
    PerSide<qint64> size{};
    PerSide<qint64> modifiedMs{kNoModifiedTime, kNoModifiedTime};
    bool isDir = false;
    int depth = 0; // 0 at the top level
    PerSide<QString> error; // why an entry of that side could not be read; empty when it was

    // Status, sizes, times, folder flag and depth as the row has them.
    void takeRow(const FolderDiffItem& row)
    {
        depth = int(QStringView(row.name).count(QLatin1Char('/')));
        status = row.status;
        size = row.size;
        modifiedMs = row.modifiedMs;
        isDir = row.isDir;
        error = {row.error(Side::Left), row.error(Side::Right)};
    }
};
