#pragma once

#include "system/SnapshotFormat.h"

#include <QHash>
#include <QString>

// Startup items by their source's prefix and name, each with the path or command it starts.
using StartupSnapshot = QHash<QString, QString>;

// Reads every startup place of the system into the target (emptied first). Fails with "No
// startup items found" when there is none.
bool captureStartupItems(StartupSnapshot* target, QString* error);
// The files of one folder (not its sub-folders), under the prefix, each with its absolute path.
// A folder that does not exist gives nothing.
void readStartupFolder(const QString& folder, StartupSnapshot* target, const QString& prefix);

// ".sqstartup": one JSON object, a member per item. A file that opens but holds no JSON object is
// refused ("Invalid startup snapshot format"); on failure the target keeps its content.
bool loadStartupSnapshot(const QString& path, StartupSnapshot* target, QString* error);
bool saveStartupSnapshot(const QString& path, const StartupSnapshot& snapshot, QString* error);

SnapshotFormat<StartupSnapshot> startupSnapshotFormat();
