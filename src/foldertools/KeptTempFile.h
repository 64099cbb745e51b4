#pragma once

#include <QString>

// The temporary files handed to a compare tab: made in the user's temporary folder, named
// "ombrelayne-<purpose>-XXXXXX" with the source's suffix when it has one, and kept: the tab opens
// them after the tool is done with them, and may do so again later.
//
// Reserves a new, empty such file and returns its full name; empty when none could be made.
QString reserveKeptTempFile(const QString& purpose, const QString& suffix = QString());
