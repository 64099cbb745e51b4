/*
 * Keeps text compare options in the tool settings store: one group of defaults, one group per
 * named preset, and a list of recent files. The table kOptionKeys ties each stored key to a field,
 * and reading, writing and the damage check all walk it. Loading a group takes three steps in
 * order: the keys, then the reconciliation of ignore and importance flags, which works on what was
 * just read, then the replace rules, which lie outside the table under numbered keys. Presets use
 * the same path as the defaults but skip the table rows not marked for them.
 */
#include "session/TextOptionsStore.h"

#include "core/DamagedStore.h"
#include "core/PresetIds.h"
#include "core/RecentList.h"
#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"
#include "core/Translate.h"
#include "diff/TextFormatChoices.h"
#include "diff/TextPresets.h"
#include "session/SettingsField.h"

#include <QSettings>

#include <algorithm>
#include <limits>
#include <variant>

namespace {

const QString kDefaultsGroup = QStringLiteral("TextSession/Defaults");
const QString kPresetsGroup = QStringLiteral("TextSession/Presets");
const QString kRecentFilesKey = QStringLiteral("TextSession/RecentFiles");
// Shared by writeKeys and readRules: how many numbered rules a group holds.
const QString kReplaceCountKey = QStringLiteral("replaceCount");
// Its presence, not its value, marks a group as written with the importance flags. It has to match
// a name in kOptionKeys that presets also store, or groups written here would be taken for older
// ones.
const QString kReconcileKey = QStringLiteral("importantLeadingWhitespace");

// Enough to find yesterday's files without the list becoming a history.
constexpr int kMaxRecentTextFiles = 20;

using Field = SettingsField<TextSessionSettings>;

// One row of the table: the stored key and the field it fills. The type inside `field` decides how
// the value is converted and checked.
struct OptionKey {
    const char* name;
    Field field;
    bool inPresets; // presets leave out the read-only flags and each side's file format
};

// The stored keys in the order they are written. The rules follow them.
const OptionKey kOptionKeys[] = {
    {"leftReadOnly", sideField(&TextSessionSettings::readOnly, Side::Left), false},
    {"rightReadOnly", sideField(&TextSessionSettings::readOnly, Side::Right), false},
    {"description", &TextSessionSettings::description, true},
    {"ignoreWhitespace", &TextSessionSettings::ignoreWhitespace, true},
    {"ignoreCase", &TextSessionSettings::ignoreCase, true},
    {"ignoreLineEndings", &TextSessionSettings::ignoreLineEndings, true},
    {"ignoreBlankLines", &TextSessionSettings::ignoreBlankLines, true},
    {"leftFileType", sideField(&TextSessionSettings::fileType, Side::Left), false},
    {"leftEncoding", sideField(&TextSessionSettings::encoding, Side::Left), false},
    {"leftEol", sideField(&TextSessionSettings::eol, Side::Left), false},
    {"rightFileType", sideField(&TextSessionSettings::fileType, Side::Right), false},
    {"rightEncoding", sideField(&TextSessionSettings::encoding, Side::Right), false},
    {"rightEol", sideField(&TextSessionSettings::eol, Side::Right), false},
    {"alignAlgorithm", &TextSessionSettings::alignAlgorithm, true},
    {"curvatureTolerance", &TextSessionSettings::curvatureTolerance, true},
    {"useNearbyMatches", &TextSessionSettings::useNearbyMatches, true},
    {"neverAlignDifferences", &TextSessionSettings::neverAlignDifferences, true},
    {"sameAsLeftFileFormat", &TextSessionSettings::sameAsLeftFileFormat, true},
    {"importantLeadingWhitespace", &TextSessionSettings::importantLeadingWhitespace, true},
    {"importantEmbeddedWhitespace", &TextSessionSettings::importantEmbeddedWhitespace, true},
    {"importantTrailingWhitespace", &TextSessionSettings::importantTrailingWhitespace, true},
    {"importantEverythingElse", &TextSessionSettings::importantEverythingElse, true},
    {"importantCharacterCase", &TextSessionSettings::importantCharacterCase, true},
    {"orphanLinesAlwaysImportant", &TextSessionSettings::orphanLinesAlwaysImportant, true},
    {"compareLineEndings", &TextSessionSettings::compareLineEndings, true},
    {"unimportantText", &TextSessionSettings::unimportantText, true},
};

// The stored rule keys of a side begin with this ("leftFind0", "rightWith2").
QString rulePrefix(Side side)
{
    // These texts are part of the stored key names; changing one would orphan the rules already
    // saved.
    return side == Side::Left ? QStringLiteral("left") : QStringLiteral("right");
}

// A QSettings can be neither copied nor moved, so it is returned as a temporary built straight in
// the caller's variable. Each caller gets its own object, positioned at the top of the store.
QSettings openStore()
{
    return QSettings(kToolStoreName, kToolStoreName);
}

// Reads every chosen key into `settings`; a missing key takes the field's value in `fallback`.
void readKeys(const QSettings& store, bool presetKeysOnly, const TextSessionSettings& fallback,
              TextSessionSettings* settings)
{
    for (const OptionKey& key : kOptionKeys) {
        if (presetKeysOnly && !key.inPresets)
            continue;
        const QString name = QLatin1String(key.name);
        // The lambda is instantiated for each alternative of the variant, and fieldOf hides
        // whether it is a plain member or one side of a PerSide one.
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(fieldOf(*settings, member))>;
                // The fallback serves a missing key only. A value that is there but does not
                // convert gives T's default: "abc" for an int reads as 0, whatever the fallback
                // holds.
                fieldOf(*settings, member) =
                    store.value(name, QVariant::fromValue(fieldOf(fallback, member))).template value<T>();
            },
            key.field);
    }
}

void writeKeys(QSettings& store, bool presetKeysOnly, const TextSessionSettings& settings)
{
    for (const OptionKey& key : kOptionKeys) {
        if (presetKeysOnly && !key.inPresets)
            continue;
        // Keys are set one by one and nothing is removed first, so other keys already in the group
        // stay.
        std::visit([&](auto member) { store.setValue(QLatin1String(key.name), fieldOf(settings, member)); }, key.field);
    }
    // Both sides share one count, that of the longer find list. With three rules on the left and
    // one on the right it is 3, and the right side gets empty texts for rules 1 and 2.
    const qsizetype count =
        std::max(settings.replaceFind[Side::Left].size(), settings.replaceFind[Side::Right].size());
    // Written even when 0, so that it replaces a greater count from an earlier save.
    store.setValue(kReplaceCountKey, int(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString index = QString::number(i);
        for (const Side side : kBothSides) {
            const QString prefix = rulePrefix(side);
            // QList::value gives an empty string past the end of the shorter list, where at()
            // would assert.
            store.setValue(prefix + QStringLiteral("Find") + index, settings.replaceFind[side].value(i));
            store.setValue(prefix + QStringLiteral("With") + index, settings.replaceWith[side].value(i));
        }
    }
}

// A group written with the importance flags derives the ignore flags from them; an older group
// without them derives the importance flags from the ignore flags.
void reconcileFlags(const QSettings& store, TextSessionSettings* settings)
{
    // Runs after readKeys, since both calls work on the flags in `settings`. A stored false counts
    // as present too.
    if (store.contains(kReconcileKey))
        settings->deriveIgnoreFlags();
    else
        settings->applyIgnoreFlags();
}

// Defaults skip a side's rule when both its texts are empty; presets keep every rule.
void readRules(const QSettings& store, bool keepEmptyRules, TextSessionSettings* settings)
{
    // Both sides are emptied first, so the stored rules replace the caller's even when the group
    // has none.
    settings->replaceFind = {};
    settings->replaceWith = {};
    const qint64 count = storedRowCount(store, kReplaceCountKey);
    for (qint64 i = 0; i < count; ++i) {
        const QString index = QString::number(i);
        for (const Side side : kBothSides) {
            const QString prefix = rulePrefix(side);
            const QString find = store.value(prefix + QStringLiteral("Find") + index).toString();
            const QString with = store.value(prefix + QStringLiteral("With") + index).toString();
            // Skipping empty pairs drops the padding writeKeys added to the shorter side: one
            // right rule saved beside three left ones reads back as one. With keepEmptyRules it
            // reads back as three, two of them empty.
            if (keepEmptyRules || !find.isEmpty() || !with.isEmpty()) {
                // Find and replacement are appended together, so equal indexes in the two lists
                // belong to one rule. After a skipped pair, a rule's index here is lower than its
                // stored number.
                settings->replaceFind[side] << find;
                settings->replaceWith[side] << with;
            }
        }
    }
}

} // namespace

void loadTextDefaults(TextSessionSettings* settings)
{
    if (!settings)
        return;
    QSettings store = openStore();
    store.beginGroup(kDefaultsGroup);
    // Fixed fallbacks, not the record's values. The two flags that read false here are set by
    // the reconciliation whenever the group predates the importance flags.
    TextSessionSettings fallback;
    // Fields not set here fall back to what a default-constructed record holds.
    fallback.fileType[Side::Left] = fallback.fileType[Side::Right] = QStringLiteral("Everything else");
    fallback.encoding[Side::Left] = fallback.encoding[Side::Right] = QStringLiteral("Auto detect");
    fallback.importantCharacterCase = false;
    fallback.compareLineEndings = false;
    readKeys(store, false, fallback, settings);
    // Names are normalized after reading, so stored and fallback names go through the same call;
    // encodings use it as well.
    settings->fileType[Side::Left] = canonicalFileTypeName(settings->fileType[Side::Left]);
    settings->encoding[Side::Left] = canonicalFileTypeName(settings->encoding[Side::Left]);
    settings->fileType[Side::Right] = canonicalFileTypeName(settings->fileType[Side::Right]);
    settings->encoding[Side::Right] = canonicalFileTypeName(settings->encoding[Side::Right]);
    reconcileFlags(store, settings);
    // Passing false lets the padding go, so each side keeps just the rules that have text.
    readRules(store, false, settings);
}

bool saveTextDefaults(const TextSessionSettings& settings, QString* error)
{
    QSettings store = openStore();
    store.beginGroup(kDefaultsGroup);
    // False writes the whole table, the read-only flags and each side's file format included.
    writeKeys(store, false, settings);
    // Closed first, so that commitSettings receives the store at its top level.
    store.endGroup();
    return commitSettings(store, error);
}

QStringList listTextPresets()
{
    QSettings store = openStore();
    store.beginGroup(kPresetsGroup);
    // The group names directly below the presets group are the preset names; no separate list is
    // kept.
    return store.childGroups();
}

bool applyTextPresetByName(const QString& name, TextSessionSettings* settings)
{
    if (!settings)
        return false;
    // Built-in presets come first, and a match returns without opening the store.
    if (applyTextPreset(name, settings))
        return true;
    QSettings store = openStore();
    store.beginGroup(kPresetsGroup + QLatin1Char('/') + name);
    // A group without keys of its own counts as no such preset. The test comes before anything is
    // written to `settings`, which keeps it unchanged on failure.
    if (store.childKeys().isEmpty())
        return false;
    // A missing key keeps the field as it was, except the rules, which are always replaced.
    TextSessionSettings fallback = *settings;
    // Cleared in the copy only: a preset lacking this key empties the field instead of keeping the
    // caller's text.
    fallback.unimportantText.clear();
    // True limits the reading to preset keys, so the read-only flags, file types, encodings and
    // line endings of `settings` survive.
    readKeys(store, true, fallback, settings);
    reconcileFlags(store, settings);
    readRules(store, true, settings);
    return true;
}

bool saveTextPreset(const QString& name, const TextSessionSettings& settings, QString* error)
{
    const QString trimmed = name.trimmed();
    // A name of blanks alone trims to nothing and is refused here, with `error` left as it was.
    if (trimmed.isEmpty() || name.startsWith(QLatin1String(kBuiltinPresetPrefix)))
        return false;
    QSettings store = openStore();
    store.beginGroup(kPresetsGroup + QLatin1Char('/') + trimmed);
    writeKeys(store, true, settings);
    store.endGroup();
    return commitSettings(store, error);
}

QStringList loadRecentTextFiles()
{
    // A missing key gives an empty list, and a single path stored as plain text gives a list of
    // one.
    return openStore().value(kRecentFilesKey).toStringList();
}

void addRecentTextFile(const QString& path)
{
    // Trimming serves this test only; the path is recorded as given.
    if (path.trimmed().isEmpty())
        return;
    QSettings store = openStore();
    // Nothing is committed or reported here: QSettings writes the change out when `store` is
    // destroyed.
    store.setValue(kRecentFilesKey,
                   withRecentFirst(store.value(kRecentFilesKey).toStringList(), path, kMaxRecentTextFiles));
}

namespace {

// A flag as the settings writer leaves it; the reader would take any other text for true.
bool storedFlag(const QVariant& value)
{
    // A store may hand back a real bool, for instance a value set but not yet turned into text.
    if (value.typeId() == QMetaType::Bool)
        return true;
    const QString text = value.toString();
    // The comparison is exact, so "TRUE" and "1" count as damage although the reader would accept
    // them.
    return text == QLatin1String("true") || text == QLatin1String("false");
}

// The damage of one group of option keys (the defaults or one preset).
void optionGroupDamage(QSettings& store, const QString& group, QStringList* reasons, QStringList* damagedKeys)
{
    // Groups nest, so `store` has to be at its top level on entry; the endGroup below returns it
    // there for the next call. Both lists have to be non-null.
    store.beginGroup(group);
    const QStringList present = store.childKeys();
    for (const OptionKey& key : kOptionKeys) {
        const QString name = QLatin1String(key.name);
        // A missing key is no damage, since the reader has a fallback for it.
        if (!present.contains(name))
            continue;
        const QVariant value = store.value(name);
        // The check depends on the field's type: flags and numbers can be malformed, while any
        // text or list is accepted. The record type appears only in decltype, so no record is
        // built.
        const bool sound = std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(fieldOf(std::declval<TextSessionSettings&>(), member))>;
                if constexpr (std::is_same_v<T, bool>)
                    return storedFlag(value);
                else if constexpr (std::is_same_v<T, int>)
                    return storedInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                else
                    return true;
            },
            key.field);
        if (sound)
            continue;
        *reasons << trText("its \"%1\" (%2) is not a value that option takes")
                        .arg(group + QLatin1Char('/') + name, value.toString());
        *damagedKeys << group + QLatin1Char('/') + name;
    }
    store.endGroup();
}

} // namespace

QStringList textOptionsDamage(QSettings& store, QStringList* damagedKeys)
{
    QStringList reasons;
    optionGroupDamage(store, kDefaultsGroup, &reasons, damagedKeys);
    store.beginGroup(kPresetsGroup);
    const QStringList presets = store.childGroups();
    // Closed before the loop, because optionGroupDamage opens each preset by its full path from
    // the top.
    store.endGroup();
    for (const QString& preset : presets)
        optionGroupDamage(store, kPresetsGroup + QLatin1Char('/') + preset, &reasons, damagedKeys);
    return reasons;
}
