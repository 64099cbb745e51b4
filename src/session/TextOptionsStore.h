#pragma once

#include "diff/TextSessionSettings.h"

#include <QString>
#include <QStringList>

class QSettings;

// The text options kept in the tool settings store under "TextSession": the defaults of new
// text compares, named user presets and the recent text files. Every call opens and closes the
// store itself; nothing is cached. GUI thread.

// Every field but the paths, from "TextSession/Defaults"; what is missing reads as the defaults.
void loadTextDefaults(TextSessionSettings* settings);
// False, with the reason in `error`, when the store could not be written.
bool saveTextDefaults(const TextSessionSettings& settings, QString* error = nullptr);

// The stored presets' names (built-in presets are not among them).
QStringList listTextPresets();

// Applies the built-in preset `name`, else the stored preset `name` (exactly as given); false,
// with `settings` untouched, when there is neither. A preset never changes the read-only flags,
// file types, encodings or line endings.
bool applyTextPresetByName(const QString& name, TextSessionSettings* settings);

// Stores a preset under the trimmed name. Refused (false, no reason) for an empty name and for
// names beginning with "@preset/", which belong to the built-in presets; false with the reason
// when the store could not be written.
bool saveTextPreset(const QString& name, const TextSessionSettings& settings, QString* error = nullptr);

// The recent text files, most recent first, at most 20.
QStringList loadRecentTextFiles();
void addRecentTextFile(const QString& path);

// Why the text options in `store` (the tool settings store) do not all read: a flag that is
// neither true nor false, a number that is not one, in the defaults or a preset. The reader would
// take them for something the user never chose ("banana" for true). Each such key, from the
// store's top, goes to `damagedKeys`.
QStringList textOptionsDamage(QSettings& store, QStringList* damagedKeys);
