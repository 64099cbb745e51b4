#pragma once

#include <QString>
#include <QStringList>

// The program keeps two settings stores (native format, current user). Their names are part of
// what users already have on disk, so they never change.

// Window-level state: theme, UI language, session history.
inline constexpr char kShellStoreName[] = "PallatornCompare";
// Tool defaults: text and folder session options, presets, recent paths.
inline constexpr char kToolStoreName[] = "Sorrelquintair";

// A store holds a hundred history entries, presets and recent paths: well under a megabyte. A
// file beyond this is no store of ours, and reading it would hold up every start.
inline constexpr qint64 kSettingsStoreSizeLimit = 4 * 1024 * 1024;

// The file of the store `name` (either name above) as the settings reader finds it, worked out
// without opening it: a settings object opens its file as soon as it is made.
QString settingsStorePath(const char* name);
// Every file of this account the settings reader opens for the store `name`: its own, then the
// one it falls back to for everything named `name` (usually absent).
QStringList settingsStoreFiles(const char* name);

// For the rest of this run every store is kept in `folder` instead: a store that may not be read
// and cannot be moved out of the way is then never opened.
void redirectSettingsStores(const QString& folder);
