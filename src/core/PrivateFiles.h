#pragma once

#include <QString>

// What the program keeps about the user's work (the settings stores with every compared path,
// the diagnostic log, saved sessions and workspaces) is readable by its owner only, whatever the
// umask lets others read: files 0600, and the folders the program makes for them 0700.

// Makes `folder` and each missing folder above it, owner-only; folders that were there stay as
// they are. False when it cannot be made.
bool makePrivateFolder(const QString& folder);

// Makes `path` an empty owner-only file when nothing is there (never through a link), or narrows
// the regular file of this account that is there (or that a link there points to) to owner-only.
// Anything else is left alone.
void keepFilePrivate(const QString& path);

// Opens `path` for appending, creating it owner-only; one that others could read is narrowed
// first. -1, with errno set, when it cannot be opened.
int openPrivateForAppend(const QString& path);
