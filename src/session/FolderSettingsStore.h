#pragma once

#include "folder/FolderSessionSettings.h"

#include <QSettings>
#include <QStringList>

#include <memory>

// The folder compare's options store: the group "FolderSession" of the tool store, with the
// stored defaults ("Defaults"), the named presets ("Presets") and the recent folder paths
// ("RecentPaths"). The store of earlier releases is only read: the defaults are migrated from it
// once, and its presets and recent paths stay usable while the current store lacks them. Each call
// opens its own QSettings objects; GUI thread only.

// The newest entries kept in the recent folder paths: as many as a drop-down shows without
// scrolling.
inline constexpr int kMaxRecentFolderPaths = 10;

std::unique_ptr<QSettings> folderSettingsStore();
std::unique_ptr<QSettings> legacyFolderSettingsStore();

// Reads the Defaults group of `store` into `settings`; missing keys give the defaults of a fresh
// record, except that no stored formats give the eleven built-in ones. The paths stay as they are.
void readFolderSettings(QSettings& store, FolderSessionSettings* settings);

// The stored defaults, migrated once from the earlier store when the current one has none.
void loadFolderDefaults(FolderSessionSettings* settings);
// False, with the reason in `error`, when the store could not be written.
bool saveFolderDefaults(const FolderSessionSettings& settings, QString* error = nullptr);

// The names of the stored presets of both stores, each once, ordered without regard to case.
QStringList listFolderPresets();
// A built-in preset, else a stored one of the current store, else one of the earlier store.
bool applyFolderPresetByName(const QString& name, FolderSessionSettings* settings);
// One stored preset of `store`: the filters, the compare basis and tolerance, the description and
// the formats; keys it lacks leave their fields as they were. False when there is no such preset.
bool loadFolderPreset(QSettings& store, const QString& name, FolderSessionSettings* settings);
// Stores the preset under the trimmed name; a blank name, or one starting with "@preset/" (the
// built-in ones), is refused (false, no reason); false with the reason when the store could not
// be written.
bool saveFolderPreset(const QString& name, const FolderSessionSettings& settings, QString* error = nullptr);

// Most recent first; the earlier store's list while the current store has none.
QStringList loadRecentFolderPaths();
void addRecentFolderPath(const QString& path);
