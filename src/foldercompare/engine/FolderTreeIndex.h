#pragma once

#include "folder/FolderDiffItem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

// A run's rows in display order with what the trees need to make their items one folder at a
// time. Built on the worker thread, so the window only makes the items it shows.
struct FolderTreeIndex {
    QList<FolderDiffItem> rows;                // as the engine gave them
    QVector<int> topLevel;                     // rows without a folder row above them, in display order
    QHash<QString, QVector<int>> children;     // relative folder name -> its rows, in display order
    QSet<QString> identicalBelow;              // folders with an identical file somewhere below
    int folders = 0;
    int nested = 0;
};

// Display order: folders before files, then case-insensitive natural order ("img2" before
// "img10") component by component; a folder before everything inside it.
bool folderTreeOrderLess(const FolderDiffItem& a, const FolderDiffItem& b);

// Indexes the rows, each level in display order (stable). Safe on any thread.
FolderTreeIndex indexFolderRows(QList<FolderDiffItem> rows);

// The part of a relative name before its last "/"; empty at the top.
QString folderParentName(const QString& relative);
