#pragma once

#include <QHash>
#include <QString>

// Built-in presets are named by ids beginning with this prefix; user presets may not use it.
inline constexpr char kBuiltinPresetPrefix[] = "@preset/";

// The id trimmed, with an id of an older release replaced by its current form. Ids are compared
// exactly (letter case included) after this.
inline QString normalizePresetId(const QString& id)
{
    static const QHash<QString, QString> aliases = {
        {"@preset/text/quendrik-strict", "@preset/text/ob-strict"},
        {"@preset/text/quendrik-ignore-whitespace", "@preset/text/ob-ignore-whitespace"},
        {"@preset/text/quendrik-ignore-case", "@preset/text/ob-ignore-case"},
        {"@preset/text/quendrik-relaxed", "@preset/text/ob-relaxed"},
        {"@preset/folder/quendrik-rules", "@preset/folder/ob-rules"},
        {"@preset/folder/quendrik-crc", "@preset/folder/ob-crc"},
        {"@preset/folder/quendrik-binary", "@preset/folder/ob-binary"},
    };
    const QString trimmed = id.trimmed();
    return aliases.value(trimmed, trimmed);
}
