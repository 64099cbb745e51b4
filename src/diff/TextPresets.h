#pragma once

#include "diff/TextSessionSettings.h"

#include <QString>

// The built-in text presets (ids and labels in core/PresetIds.h). They set which differences
// count and the alignment, never the files, their read-only flags or their formats.

// Every kind of difference counts: the five importance flags on, line endings compared, blank
// lines and unimportant text not skipped; the ignore flags derived. The alignment is the caller's.
void applyStrictTextRules(TextSessionSettings* settings);

// Applies the built-in text preset named by `id` (ids of older releases accepted, compared
// exactly after normalizePresetId). False, with `settings` unchanged, for any other id.
bool applyTextPreset(const QString& id, TextSessionSettings* settings);
