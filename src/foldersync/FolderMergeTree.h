#pragma once

#include "foldersync/engine/FolderMergeCompare.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The fixed texts and colour of a FolderMergeStatus.
struct FolderMergeLook {
    const char* status;
    const char* action;
    QColor background; // invalid: the view's own
};

// Null for a value that is no status.
const FolderMergeLook* folderMergeLook(FolderMergeStatus status);

// The result tree of the folder merge: a folder node (bold) for each folder that holds a shown
// file, placed where its first file comes, and a row per shown entry. The rows read their texts
// and colours from the entries when the view asks, so a row costs one small object, not six texts
// and twelve brushes. A tree up to kFullTreeRows rows is made whole and expanded; a larger one
// gets its folder nodes' rows when they are first expanded, the first screens' worth at once, so
// that 100,000 paths do not hold the window while rows nobody looks at are made.
class FolderMergeTree
{
public:
    enum Column { PathColumn, BaseSizeColumn, LeftSizeColumn, RightSizeColumn, StatusColumn, ActionColumn, ColumnCount };

    static constexpr int kFullTreeRows = 20000;
    static constexpr int kFirstScreensRows = 2000;

    // Clears `view` and shows the entries whose status `passes`. `entries` must outlive the rows:
    // clear the view before changing them.
    void fill(QTreeWidget* view, const QList<FolderMergeEntry>* entries, const std::function<bool(FolderMergeStatus)>& passes);

    // Makes the rows of a folder node not filled yet; connected to the view's itemExpanded.
    void fillFolder(QTreeWidgetItem* item);

    // Gives the status and action columns the width of their longest text in the view's font,
    // in the running language: the path column, which stretches, takes what is left.
    static void fitStatusColumns(QTreeWidget* view);

private:
    struct Folder {
        QString name;
        // In order of first appearance: an entry index, or ~f for the folder f.
        std::vector<int> children;
        bool filled = false;
    };

    // The rows of a folder's children; `whole`: their folders' rows too, all levels down.
    QList<QTreeWidgetItem*> makeRows(int folder, bool whole);

    const QList<FolderMergeEntry>* m_entries = nullptr;
    QFont m_folderFont;
    std::vector<Folder> m_folders; // 0: the top level
};
