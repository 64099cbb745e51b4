#pragma once

#include "platform/RegistryBackend.h"

#include <QString>

// How the text of one registry compare side is read: a hive snapshot file, or a live key made of
// a predefined root and a subkey path.

// Whether the text names a hive snapshot file rather than a live key: a ".hiv" or ".dat" name
// (existing or not), a path with a slash that names an existing regular file (a relative one is
// taken from the working folder), or a drive-letter path.
bool isRegistrySnapshotPath(const QString& path);

// Splits a live key path at its first backslash into one of the five predefined roots (long or
// short name, in any case) and the subkey after it, unchanged. The text is not trimmed. On
// failure the root is kNoRegistryKey and the subkey empty.
bool parseRegistryRoot(const QString& path, RegistryKey* root, QString* subkey);
