#pragma once

#include <QHash>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

// Built-in presets are named by ids beginning with this prefix; user presets may not use it.
inline constexpr char kBuiltinPresetPrefix[] = "@preset/";

// The ids of the built-in presets: four for text compares, three for folder compares.
inline constexpr char kTextPresetStrict[] = "@preset/text/ob-strict";
inline constexpr char kTextPresetIgnoreWhitespace[] = "@preset/text/ob-ignore-whitespace";
inline constexpr char kTextPresetIgnoreCase[] = "@preset/text/ob-ignore-case";
inline constexpr char kTextPresetRelaxed[] = "@preset/text/ob-relaxed";
inline constexpr char kFolderPresetRules[] = "@preset/folder/ob-rules";
inline constexpr char kFolderPresetCrc[] = "@preset/folder/ob-crc";
inline constexpr char kFolderPresetBinary[] = "@preset/folder/ob-binary";

// One built-in preset as menus and option dialogs list it: its id and the source text of its
// label, translated in the "Ombrelayne" context where it is shown.
struct BuiltinPreset {
    QLatin1String id;
    const char* label;
};

// In menu order. The presets themselves are applied by applyTextPreset and applyFolderPreset.
inline const BuiltinPreset kBuiltinTextPresets[] = {
    {QLatin1String(kTextPresetStrict), QT_TRANSLATE_NOOP("Ombrelayne", "Strict (all significant)")},
    {QLatin1String(kTextPresetIgnoreWhitespace), QT_TRANSLATE_NOOP("Ombrelayne", "Ignore whitespace")},
    {QLatin1String(kTextPresetIgnoreCase), QT_TRANSLATE_NOOP("Ombrelayne", "Ignore case")},
    {QLatin1String(kTextPresetRelaxed), QT_TRANSLATE_NOOP("Ombrelayne", "Relaxed (ws, case, EOL, blank lines)")},
};
inline const BuiltinPreset kBuiltinFolderPresets[] = {
    {QLatin1String(kFolderPresetRules), QT_TRANSLATE_NOOP("Ombrelayne", "Date and size (rules)")},
    {QLatin1String(kFolderPresetCrc), QT_TRANSLATE_NOOP("Ombrelayne", "CRC content compare")},
    {QLatin1String(kFolderPresetBinary), QT_TRANSLATE_NOOP("Ombrelayne", "Binary content compare")},
};

// The id trimmed, with an id of an older release replaced by its current form. Ids are compared
// exactly (letter case included) after this.
inline QString normalizePresetId(const QString& id)
{
    // Built on first use (thread-safe) and never changed.
    static const QHash<QString, QString> aliases = {
        {"@preset/text/quendrik-strict", kTextPresetStrict},
        {"@preset/text/quendrik-ignore-whitespace", kTextPresetIgnoreWhitespace},
        {"@preset/text/quendrik-ignore-case", kTextPresetIgnoreCase},
        {"@preset/text/quendrik-relaxed", kTextPresetRelaxed},
        {"@preset/folder/quendrik-rules", kFolderPresetRules},
        {"@preset/folder/quendrik-crc", kFolderPresetCrc},
        {"@preset/folder/quendrik-binary", kFolderPresetBinary},
    };
    const QString trimmed = id.trimmed();
    return aliases.value(trimmed, trimmed);
}
