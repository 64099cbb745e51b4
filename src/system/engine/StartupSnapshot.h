#pragma once

#include "system/engine/SnapshotFormat.h"

#include <QHash>
#include <QString>

// Startup items by their source's prefix and file name. An autostart entry's value is what decides
// what it does, as lines "Exec=<command>", "Enabled=true|false" and, when it has one,
// "Name=<name>" (startupEntryValue); any other file's value is its absolute path.
using StartupSnapshot = QHash<QString, QString>;

// What an autostart entry (a desktop entry file) runs, whether it is enabled (neither "Hidden=true"
// nor "X-GNOME-Autostart-enabled=false") and its name, as the value above; empty for a file that
// is no desktop entry or cannot be read.
QString startupEntryValue(const QString& path);

// The parts of an entry's value; an empty command for a value that is no entry's (a path).
struct StartupEntryParts
{
    QString command;
    QString name;
    bool enabled = true;
};
StartupEntryParts startupEntryParts(const QString& value);

// Reads every startup place of the system into the target (emptied first). Fails with "No
// startup items found" when there is none.
bool captureStartupItems(StartupSnapshot* target, QString* error);
// The desktop entries of one folder (not its sub-folders; "*.desktop" in lower case, with a
// [Desktop Entry] group), under the prefix, each with its entry's value (its absolute path when
// it cannot be read); each takes the place of an item of
// another folder with the same file name. A folder that does not exist gives nothing.
void readStartupFolder(const QString& folder, StartupSnapshot* target, const QString& prefix);

// ".sqstartup": one JSON object, a member per item. A file that opens but holds no JSON object is
// refused ("Invalid startup snapshot format"); on failure the target keeps its content.
bool loadStartupSnapshot(const QString& path, StartupSnapshot* target, QString* error);
bool saveStartupSnapshot(const QString& path, const StartupSnapshot& snapshot, QString* error);

SnapshotFormat<StartupSnapshot> startupSnapshotFormat();
