#pragma once

#include "folder/FolderDiffItem.h"

#include <QDateTime>
#include <QString>

class QTreeWidgetItem;

// One item pair of the folder view, in the order the pairs were made.
struct FolderTreeEntry {
    QTreeWidgetItem* leftItem = nullptr;  // owned by the left tree
    QTreeWidgetItem* rightItem = nullptr; // owned by the right tree
    FolderItemStatus status = FolderItemStatus::Same;
    QString name;                         // the last component of the relative name
    qint64 leftSize = 0;
    qint64 rightSize = 0;
    QDateTime leftModified;
    QDateTime rightModified;
    bool isDir = false;
    int depth = 0; // 0 at the top level

    // Status, sizes, times, folder flag and depth as the row has them.
    void takeRow(const FolderDiffItem& row)
    {
        depth = int(QStringView(row.name).count(QLatin1Char('/')));
        status = row.status;
        leftSize = row.size[Side::Left];
        rightSize = row.size[Side::Right];
        leftModified = row.modified[Side::Left];
        rightModified = row.modified[Side::Right];
        isDir = row.isDir;
    }
};
