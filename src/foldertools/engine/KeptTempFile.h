#pragma once

#include <QString>

// The temporary files handed to a compare tab: made in the user's temporary folder, named
// "<namePrefix>-XXXXXX" with the suffix of `sourceName` (a member, a path in a repository) when it
// has one, and kept: the tab opens them after the tool is done with them, and may do so again
// later.
//
// Reserves a new, empty such file and returns its full name; empty when none could be made.
QString reserveKeptTempFile(const QString& namePrefix, const QString& sourceName = QString());

// A path the compare tabs can open: `path` itself, or, when its name holds bytes that are not
// UTF-8 (see core/FileSystemName.h; the tabs name files to the system as UTF-8), a new kept copy
// of it named "<namePrefix>-XXXXXX" with its suffix. Empty when the copy could not be made.
QString openableFile(const QString& path, const QString& namePrefix);
