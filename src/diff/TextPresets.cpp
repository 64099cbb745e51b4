/*
 * Turns a preset id into text options by resetting to the strict rules and then loosening only
 * what that preset ignores, so the outcome does not depend on the preset applied before.
 */
#include "diff/TextPresets.h"

#include "core/PresetIds.h"

void applyStrictTextRules(TextSessionSettings* settings)
{
    if (!settings)
        return;
    settings->importantLeadingWhitespace = true;
    settings->importantEmbeddedWhitespace = true;
    settings->importantTrailingWhitespace = true;
    settings->importantEverythingElse = true;
    settings->importantCharacterCase = true;
    settings->compareLineEndings = true;
    // Has no effect while the rule list is empty: orphans are demoted only when a rule covers
    // them.
    settings->orphanLinesAlwaysImportant = false;
    settings->ignoreBlankLines = false;
    settings->unimportantText.clear();
    settings->deriveIgnoreFlags();
}

bool applyTextPreset(const QString& id, TextSessionSettings* settings)
{
    const QString normalized = normalizePresetId(id);
    const bool strict = normalized == QLatin1String(kTextPresetStrict);
    const bool ignoreCase = normalized == QLatin1String(kTextPresetIgnoreCase);
    const bool ignoreWhitespace = normalized == QLatin1String(kTextPresetIgnoreWhitespace);
    const bool relaxed = normalized == QLatin1String(kTextPresetRelaxed);
    // Checked before the first write, so a refused id leaves no half-applied preset.
    if (!settings || !(strict || ignoreCase || ignoreWhitespace || relaxed))
        return false;

    applyStrictTextRules(settings);
    if (ignoreCase)
        settings->importantCharacterCase = false;
    if (ignoreWhitespace || relaxed) {
        settings->importantLeadingWhitespace = false;
        settings->importantEmbeddedWhitespace = false;
        settings->importantTrailingWhitespace = false;
    }
    if (relaxed) {
        settings->importantCharacterCase = false;
        settings->compareLineEndings = false;
        settings->ignoreBlankLines = true;
    }
    // The strict reset derived these flags before the loosening above; without a second pass,
    // relaxed would still show ignoreCase as false.
    settings->deriveIgnoreFlags();

    // curvatureTolerance is not reset and keeps the caller's value.
    settings->alignAlgorithm = 0;
    settings->useNearbyMatches = true;
    settings->neverAlignDifferences = false;
    return true;
}
