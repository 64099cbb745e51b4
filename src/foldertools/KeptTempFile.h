#pragma once

#include <QString>

// The temporary files handed to a compare tab: made in the user's temporary folder, named
// "<namePrefix>-XXXXXX" with the suffix of `sourceName` (a member, a path in a repository) when it
// has one, and kept: the tab opens them after the tool is done with them, and may do so again
// later.
//
// Reserves a new, empty such file and returns its full name; empty when none could be made.
QString reserveKeptTempFile(const QString& namePrefix, const QString& sourceName = QString());
