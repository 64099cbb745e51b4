#pragma once

#include "core/CancelFlag.h"
#include "folder/FileOperations.h"

#include <QString>
#include <QStringList>

#include <functional>

// The walk of one tree of the three-way folder merge. Unlike the folder compare's listing it
// leaves nothing out that a merged folder may have to hold: dot-named entries are entries like any
// other (a project's .gitignore, its .github folder), and every link, whatever it leads to or
// whether it leads anywhere, is an entry of its own, never followed.

// Calls `visit(entry, path, relativePath)` for every entry below `root` that is not a folder of
// its own (all levels, depth first), with what lies at it seen without following a link, and the
// relative path with "/" separators; a folder reached twice (a bind mount) is walked once. Folders
// that cannot be listed, the root included, are added to `unreadableFolders`. The flag is polled
// before every entry.
void walkMergedTree(const QString& root, const CancelFlag* cancel,
                    const std::function<void(const OnDisk& entry, const QString& path, const QString& relativePath)>& visit,
                    QStringList* unreadableFolders);
