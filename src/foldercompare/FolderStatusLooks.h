#pragma once

#include "folder/FolderDiffItem.h"

#include <QList>

// How each status of a folder pair shows in the tab and its report, in one table: a status the
// engine adds gets its row here and the icons, the centre column, the report and the legend follow.
struct FolderStatusLook {
    FolderItemStatus status;
    const char* fileIconKey;     // ":/icons/file_%1.png"; empty: the drawn grey square
    const char* centreMark;      // ":/icons/%1.png" beside a file pair; empty: none
    const char* centreText;      // drawn beside a file pair when it has no picture; empty: none
    const char* reportRowClass;  // the report's CSS classes of the row and of its tag
    const char* reportTagClass;
    const char* name;            // "Same", "Cannot read": translated where shown
    const char* legendFileText;  // the legend's file row; empty: the legend has its own rows
};

// Every status, in the order the report counts them.
const QList<FolderStatusLook>& folderStatusLooks();
// The look of `status`; null for a value the table does not know.
const FolderStatusLook* findFolderStatusLook(FolderItemStatus status);
// The look of `status`; an unknown value looks as Different does.
const FolderStatusLook& folderStatusLook(FolderItemStatus status);
