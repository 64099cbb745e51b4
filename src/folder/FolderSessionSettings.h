#pragma once

#include "core/Side.h"
#include "folder/AlignOverride.h"
#include "folder/FolderDiffItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the table of file formats: a display name and its semicolon-separated wildcard masks.
struct FileFormatEntry {
    QString name;
    QString mask;
    bool on = true;
    bool operator==(const FileFormatEntry& other) const
    {
        return name == other.name && mask == other.mask && on == other.on;
    }
};

// The options of one folder compare session. Each mask of the name lists is one wildcard pattern,
// matched without regard to letter case against an entry's file name.
struct FolderSessionSettings {
    PerSide<QString> path; // native separators; never stored with the defaults or presets
    PerSide<bool> readOnly{}; // the tab locks that side's path edit
    QString description;
    QStringList includeFiles{QStringLiteral("**")}; // empty keeps every file
    QStringList excludeFiles;
    QStringList includeFolders{QStringLiteral("*")}; // empty keeps every folder
    QStringList excludeFolders;
    QStringList otherExclude; // further masks, applied to files
    bool excludeOsFiles = true; // drop files with the Windows "system" attribute
    QList<FileFormatEntry> formats; // kept and edited only; empty stands for defaultFileFormats()
    QList<AlignOverride> alignOverrides;
    int compareBasis = int(CompareMethod::Rules); // a CompareMethod
    int timeToleranceSec = 0; // times this many seconds apart still match; 0: exactly equal
    bool showLogPanel = true;
    bool showFilterBar = true;
};

// The eleven built-in file formats, all on; a new list on each call.
QList<FileFormatEntry> defaultFileFormats();

// Applies the built-in folder preset named by `id` (ids of older releases accepted): it sets the
// compare basis and the time tolerance and nothing else. False, with `settings` unchanged, for
// any other id.
bool applyFolderPreset(const QString& id, FolderSessionSettings* settings);
