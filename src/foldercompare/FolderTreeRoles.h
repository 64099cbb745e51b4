#pragma once

#include <Qt>

class QTreeWidgetItem;

// What column 0 of both items of a folder pair carries; the left and the right item hold the same
// values except the partner.
namespace FolderRole {
enum : int {
    LeftPath = Qt::UserRole,  // absolute, empty when the left side has no entry
    RightPath,                // absolute, empty when the right side has no entry
    IsDir,                    // bool
    Status,                   // a FolderItemStatus
    RelativeName,             // "/" between the components
    Partner,                  // QTreeWidgetItem* of the other tree
    Loaded,                   // bool: the level below was listed by a lazy expansion
    Compared,                 // bool: the pair's contents were compared
    Unreadable,               // bool: a folder of the pair could not be listed; not listed again
};
}

// The item of the other tree that stands for the same pair; null when none.
QTreeWidgetItem* partnerItem(const QTreeWidgetItem* item);
