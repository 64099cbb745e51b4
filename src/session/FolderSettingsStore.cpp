/*
 * Reads and writes folder compare settings as QSettings keys, turning stored values into
 * FolderSessionSettings records and back. Defaults and presets share the filter and format
 * helpers, which work in whatever group the caller has opened, so each beginGroup needs its
 * endGroup around them. A missing filter key reads as the field's current value:
 * readFolderSettings resets those fields first, while loadFolderPreset deliberately does not.
 * Defaults, presets by name and recent paths are looked up in the current store before the legacy
 * one, and the save functions write to the current store alone.
 */
#include "session/FolderSettingsStore.h"

#include "core/CaselessOrder.h"
#include "core/DamagedStore.h"
#include "core/PresetIds.h"
#include "core/RecentList.h"
#include "core/SettingsStores.h"
#include "core/SettingsWrite.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kDefaults = QStringLiteral("FolderSession/Defaults");
const QString kPresets = QStringLiteral("FolderSession/Presets");
const QString kRecentPaths = QStringLiteral("FolderSession/RecentPaths");

// Row 2 with field "mask" gives "format2.mask". The separator is a dot because QSettings would
// treat a slash as the start of a subgroup.
QString formatKey(qint64 row, const char* field)
{
    return QStringLiteral("format%1.%2").arg(row).arg(QLatin1String(field));
}

QString alignKey(qint64 row, const char* field)
{
    return QStringLiteral("align%1.%2").arg(row).arg(QLatin1String(field));
}

// The stored format rows of the current group; rows without a name are skipped. False when the
// count is below 1, so that the caller keeps or supplies its own.
bool readFormats(QSettings& store, QList<FileFormatEntry>* formats)
{
    const qint64 count = storedRowCount(store, QStringLiteral("formatCount"));
    if (count < 1)
        return false;
    // Cleared only once the count is known to be 1 or more, so a false return leaves the caller's
    // list as it was.
    formats->clear();
    for (qint64 i = 0; i < count; ++i) {
        FileFormatEntry entry;
        entry.name = store.value(formatKey(i, "name")).toString();
        entry.mask = store.value(formatKey(i, "mask")).toString();
        // A row stored without its "on" key counts as switched on.
        entry.on = store.value(formatKey(i, "on"), true).toBool();
        if (!entry.name.isEmpty())
            formats->append(entry);
    }
    return true;
}

// Removes no rows: writing 3 formats over 5 rewrites rows 0 to 2, sets formatCount to 3 and leaves
// the keys of rows 3 and 4 in the store. An empty list writes a count of 0, which readFormats
// reports as nothing stored.
void writeFormats(QSettings& store, const QList<FileFormatEntry>& formats)
{
    store.setValue("formatCount", qint64(formats.size()));
    for (qint64 i = 0; i < formats.size(); ++i) {
        store.setValue(formatKey(i, "name"), formats.at(i).name);
        store.setValue(formatKey(i, "mask"), formats.at(i).mask);
        store.setValue(formatKey(i, "on"), formats.at(i).on);
    }
}

// The keys presets share with the defaults, read over the fields' current values.
void readFilterKeys(QSettings& store, FolderSessionSettings* s)
{
    s->includeFiles = store.value("includeFiles", s->includeFiles).toStringList();
    s->excludeFiles = store.value("excludeFiles", s->excludeFiles).toStringList();
    s->includeFolders = store.value("includeFolders", s->includeFolders).toStringList();
    s->excludeFolders = store.value("excludeFolders", s->excludeFolders).toStringList();
    s->otherExclude = store.value("otherExclude", s->otherExclude).toStringList();
    s->excludeOsFiles = store.value("excludeOsFiles", s->excludeOsFiles).toBool();
}

void writeFilterKeys(QSettings& store, const FolderSessionSettings& s)
{
    store.setValue("includeFiles", s.includeFiles);
    store.setValue("excludeFiles", s.excludeFiles);
    store.setValue("includeFolders", s.includeFolders);
    store.setValue("excludeFolders", s.excludeFolders);
    store.setValue("otherExclude", s.otherExclude);
    store.setValue("excludeOsFiles", s.excludeOsFiles);
}

bool hasDefaults(QSettings& store)
{
    store.beginGroup(kDefaults);
    // One key anywhere below the group is enough to count as stored defaults. The answer is taken
    // before endGroup because allKeys looks only at the current group.
    const bool any = !store.allKeys().isEmpty();
    store.endGroup();
    return any;
}

QStringList presetNames(QSettings& store)
{
    store.beginGroup(kPresets);
    // Each preset is a direct subgroup of Presets, so the subgroup names are the preset names.
    const QStringList names = store.childGroups();
    store.endGroup();
    return names;
}

} // namespace

std::unique_ptr<QSettings> folderSettingsStore()
{
    return std::make_unique<QSettings>(kToolStoreName, kToolStoreName);
}

std::unique_ptr<QSettings> legacyFolderSettingsStore()
{
    // Earlier releases kept the folder options in the store that now holds only window state.
    return std::make_unique<QSettings>(kShellStoreName, kShellStoreName);
}

void readFolderSettings(QSettings& store, FolderSessionSettings* settings)
{
    const FolderSessionSettings fresh;
    FolderSessionSettings& s = *settings;
    store.beginGroup(kDefaults);
    // Missing keys read as a fresh record's values, not as whatever `settings` held before.
    s.readOnly[Side::Left] = store.value("leftReadOnly", fresh.readOnly[Side::Left]).toBool();
    s.readOnly[Side::Right] = store.value("rightReadOnly", fresh.readOnly[Side::Right]).toBool();
    s.description = store.value("description", fresh.description).toString();
    // These six fields are reset before readFilterKeys runs, because it uses their current values
    // as the fallback for missing keys. Without the reset, a key absent from the store would keep
    // the caller's old value.
    s.includeFiles = fresh.includeFiles;
    s.excludeFiles = fresh.excludeFiles;
    s.includeFolders = fresh.includeFolders;
    s.excludeFolders = fresh.excludeFolders;
    s.otherExclude = fresh.otherExclude;
    s.excludeOsFiles = fresh.excludeOsFiles;
    readFilterKeys(store, &s);
    s.compareBasis = store.value("compareBasis", fresh.compareBasis).toInt();
    s.timeToleranceSec = store.value("timeToleranceSec", fresh.timeToleranceSec).toInt();
    s.showLogPanel = store.value("showLogPanel", fresh.showLogPanel).toBool();
    s.showFilterBar = store.value("showFilterBar", fresh.showFilterBar).toBool();
    if (!readFormats(store, &s.formats))
        s.formats = defaultFileFormats();
    // The list is emptied even when no override is stored, so old overrides never mix with the
    // ones read here.
    s.alignOverrides.clear();
    const qint64 alignCount = storedRowCount(store, QStringLiteral("alignCount"));
    for (qint64 i = 0; i < alignCount; ++i) {
        AlignOverride pair{store.value(alignKey(i, "left")).toString(),
                           store.value(alignKey(i, "right")).toString()};
        // A pair with one empty side is kept; only a pair with both sides empty is dropped.
        if (!pair.mask[Side::Left].isEmpty() || !pair.mask[Side::Right].isEmpty())
            s.alignOverrides.append(pair);
    }
    store.endGroup();
}

void loadFolderDefaults(FolderSessionSettings* settings)
{
    const auto current = folderSettingsStore();
    // The first store holding any defaults supplies the whole record; values from the two stores
    // are never mixed key by key.
    if (hasDefaults(*current)) {
        readFolderSettings(*current, settings);
        return;
    }
    const auto legacy = legacyFolderSettingsStore();
    if (hasDefaults(*legacy)) {
        readFolderSettings(*legacy, settings);
        // Copies the legacy values into the current store, so that later calls stop at the first
        // branch. The record is already filled here, and a failed write does not change what the
        // caller gets.
        saveFolderDefaults(*settings);
        return;
    }
    // Neither store has defaults, so every read falls back and the record gets fresh values with
    // the built-in formats.
    readFolderSettings(*current, settings);
}

bool saveFolderDefaults(const FolderSessionSettings& s, QString* error)
{
    const auto store = folderSettingsStore();
    // The keys written here must match those read by readFolderSettings: a key renamed on one side
    // only would silently read as its fresh default.
    store->beginGroup(kDefaults);
    store->setValue("leftReadOnly", s.readOnly[Side::Left]);
    store->setValue("rightReadOnly", s.readOnly[Side::Right]);
    store->setValue("description", s.description);
    writeFilterKeys(*store, s);
    store->setValue("compareBasis", s.compareBasis);
    store->setValue("timeToleranceSec", s.timeToleranceSec);
    store->setValue("showLogPanel", s.showLogPanel);
    store->setValue("showFilterBar", s.showFilterBar);
    writeFormats(*store, s.formats);
    // The count is written even when there are no overrides, replacing the count of an earlier,
    // longer list.
    store->setValue("alignCount", qint64(s.alignOverrides.size()));
    for (qint64 i = 0; i < s.alignOverrides.size(); ++i) {
        store->setValue(alignKey(i, "left"), s.alignOverrides.at(i).mask[Side::Left]);
        store->setValue(alignKey(i, "right"), s.alignOverrides.at(i).mask[Side::Right]);
    }
    store->endGroup();
    return commitSettings(*store, error);
}

QStringList listFolderPresets()
{
    // Both lists are held in named variables because the set constructors need begin and end
    // iterators of the same list.
    const QStringList current = presetNames(*folderSettingsStore());
    const QStringList legacy = presetNames(*legacyFolderSettingsStore());
    QSet<QString> unique(current.cbegin(), current.cend());
    unique.unite(QSet<QString>(legacy.cbegin(), legacy.cend()));
    // QSet has no defined order, so the names are sorted afterwards. The set compares exactly, so
    // "Web" and "web" stay two entries.
    QStringList names(unique.cbegin(), unique.cend());
    sortWithoutCase(&names);
    return names;
}

bool applyFolderPresetByName(const QString& name, FolderSessionSettings* settings)
{
    if (applyFolderPreset(name, settings))
        return true;
    // The legacy store is opened only if the current one lacks the preset, so a current preset
    // hides a legacy one of the same name. Each temporary store lives until the return expression
    // is complete, which covers the call using it.
    return loadFolderPreset(*folderSettingsStore(), name, settings)
           || loadFolderPreset(*legacyFolderSettingsStore(), name, settings);
}

bool loadFolderPreset(QSettings& store, const QString& name, FolderSessionSettings* settings)
{
    store.beginGroup(kPresets);
    store.beginGroup(name);
    // A group without direct keys counts as no preset, and the record is then left untouched.
    const bool exists = !store.childKeys().isEmpty();
    if (exists) {
        FolderSessionSettings& s = *settings;
        readFilterKeys(store, &s);
        s.compareBasis = store.value("compareBasis", s.compareBasis).toInt();
        s.timeToleranceSec = store.value("timeToleranceSec", s.timeToleranceSec).toInt();
        s.description = store.value("description", s.description).toString();
        // The result is ignored on purpose: with no stored formats the record keeps those it had,
        // unlike readFolderSettings, which puts in the built-in list.
        readFormats(store, &s.formats);
    }
    store.endGroup();
    store.endGroup();
    return exists;
}

bool saveFolderPreset(const QString& name, const FolderSessionSettings& s, QString* error)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || name.startsWith(QLatin1String(kBuiltinPresetPrefix)))
        return false;
    const auto store = folderSettingsStore();
    store->beginGroup(kPresets);
    // Saving under an existing name overwrites that preset's keys. Read-only flags, panel
    // visibility and alignment overrides are not part of a preset, and loadFolderPreset leaves
    // them alone.
    store->beginGroup(trimmed);
    store->setValue("description", s.description);
    writeFilterKeys(*store, s);
    store->setValue("compareBasis", s.compareBasis);
    store->setValue("timeToleranceSec", s.timeToleranceSec);
    writeFormats(*store, s.formats);
    store->endGroup();
    store->endGroup();
    return commitSettings(*store, error);
}

QStringList loadRecentFolderPaths()
{
    const QStringList current = folderSettingsStore()->value(kRecentPaths).toStringList();
    if (!current.isEmpty())
        return current;
    return legacyFolderSettingsStore()->value(kRecentPaths).toStringList();
}

void addRecentFolderPath(const QString& path)
{
    // Trimming serves only this blank test; the path itself is passed on as given.
    if (path.trimmed().isEmpty())
        return;
    // The list comes from loadRecentFolderPaths, so the first path added while the current store
    // has none also carries the legacy list over. After that the current list is not empty and the
    // legacy one is no longer consulted.
    folderSettingsStore()->setValue(kRecentPaths,
                                    withRecentFirst(loadRecentFolderPaths(), path, kMaxRecentFolderPaths));
}
