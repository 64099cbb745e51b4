/*
 * Builds a map of startup items from the folders the platform names, and reads and writes such
 * maps as JSON; startupSnapshotFormat bundles these functions for a snapshot store.
 */
#include "system/StartupSnapshot.h"

#include "core/Translate.h"
#include "platform/StartupPlaces.h"
#include "system/SnapshotJson.h"

#include <QDir>
#include <QJsonObject>

bool captureStartupItems(StartupSnapshot* target, QString* error)
{
    // Cleared first because readStartupFolder only adds, so a failed capture leaves the target
    // empty.
    target->clear();
    for (const StartupFolder& folder : startupFolders())
        readStartupFolder(folder.path, target, folder.prefix);
    if (!target->isEmpty())
        return true;
    if (error)
        *error = trText("No startup items found");
    return false;
}

void readStartupFolder(const QString& folder, StartupSnapshot* target, const QString& prefix)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden files are left out, as QDir::Hidden is not asked for; sorting would be wasted on a
    // hash.
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::NoSort);
    // A key met twice keeps the later path.
    for (const QFileInfo& file : files)
        target->insert(prefix + file.fileName(), file.absoluteFilePath());
}

bool loadStartupSnapshot(const QString& path, StartupSnapshot* target, QString* error)
{
    return loadStringMapFile(path, target, trText("Invalid startup snapshot format"), error);
}

bool saveStartupSnapshot(const QString& path, const StartupSnapshot& snapshot, QString* error)
{
    return writeJsonFile(path, QJsonDocument(objectOfStrings(snapshot)), trText("Cannot write file"), error);
}

SnapshotFormat<StartupSnapshot> startupSnapshotFormat()
{
    return {captureStartupItems, loadStartupSnapshot, saveStartupSnapshot,
            [](const StartupSnapshot& snapshot) { return snapshot; }};
}
