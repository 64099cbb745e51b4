#pragma once

#include "folder/FolderDiffItem.h"
#include "folder/FolderSessionSettings.h"
#include "folder/WildcardMask.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Which compared rows a folder view shows: these rules only hide rows, they never change what the
// engine lists or compares. Folders answer only to the folder masks; the rest is for files.

// The mask rules of a session, compiled once per change of the options, not once per row.
struct FolderMaskRules {
    QList<WildcardMask> includeFiles;
    QList<WildcardMask> excludeFiles;
    QList<WildcardMask> includeFolders;
    QList<WildcardMask> excludeFolders;
    QList<WildcardMask> otherExclude;

    // The masks of `settings` that compile; the refused ones go to `refused` as "mask: reason".
    static FolderMaskRules fromSettings(const FolderSessionSettings& settings, QStringList* refused);
    // An empty include list keeps everything.
    bool passes(bool isDir, const QString& fileName) const;
};

// The name filter of the filter bar: patterns separated by ";". Empty, "*" and "*.*" filter
// nothing; a text made only of separators keeps no file at all.
struct FolderNameFilter {
    bool active = false;
    QList<WildcardMask> patterns;

    static FolderNameFilter parse(const QString& text, QStringList* refused);
    bool passes(const QString& fileName) const;
};

// The size and date range of the advanced filter; 0 and invalid bounds are open. The larger of
// the two sizes counts, and the left time unless only the right one is known.
struct FolderRangeFilter {
    qint64 minSize = 0;
    qint64 maxSize = 0;
    QDateTime dateFrom;
    QDateTime dateTo;

    bool passes(const FolderDiffItem& row) const;
};

// Removes from the five mask lists of `settings` every mask that cannot be used, with its reason
// in `refused`; true when something was removed. Blank entries stay, they filter nothing.
bool dropRefusedMasks(FolderSessionSettings* settings, QStringList* refused);
