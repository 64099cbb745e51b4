/*
 * Tests how folder comparison settings are saved, loaded, copied over from an earlier store and
 * filled from presets, and how the recent paths are kept. Both stores are emptied before each test
 * and each data row; a test then fills them through the save functions or by raw key, loads into a
 * fresh record and compares. customSettings moves the stored fields off their defaults and
 * verifyStoredFields compares those same fields, so a value lost on the way shows up as a
 * mismatch. Paths are outside that pair and are checked by the tests that set them. The keys
 * written here as literals belong to the stored format, so renaming one in the program must fail
 * here.
 */
#include "session/FolderSettingsStore.h"

#include "core/SettingsStores.h"

#include <QTest>

// Every key below a group with its value, to see that a store was or was not written.
static QMap<QString, QVariant> snapshot(QSettings& store, const QString& group)
{
    QMap<QString, QVariant> values;
    // Inside the group the keys come back relative to it, for example "description" instead of
    // "FolderSession/Defaults/description". That lets snapshots of two stores be compared directly
    // and handed on to writeDefaults, which opens the same group itself.
    store.beginGroup(group);
    // allKeys also lists the keys of nested groups, as "sub/key", so nothing below the group is
    // missed.
    for (const QString& key : store.allKeys())
        values.insert(key, store.value(key));
    // The caller goes on using the same QSettings object, so the group prefix has to be taken off
    // again.
    store.endGroup();
    return values;
}

// A record that differs from the defaults in every stored field.
static FolderSessionSettings customSettings()
{
    FolderSessionSettings s;
    s.readOnly[Side::Left] = true;
    s.readOnly[Side::Right] = true;
    s.description = "nightly build outputs";
    s.includeFiles = QStringList{"*.cpp", "*.h"};
    s.excludeFiles = QStringList{"*.o"};
    s.includeFolders = QStringList{"src*"};
    s.excludeFolders = QStringList{".git", "build"};
    s.otherExclude = QStringList{"*~"};
    s.excludeOsFiles = false;
    // The entry is switched off because a stored row without its "on" key is read as on; a lost
    // flag would go unnoticed with an entry that is on.
    s.formats = {{"Text", "*.txt", false}};
    // The second pair has an empty left mask. One mask is enough for a pair to count, so it must
    // survive the round trip.
    s.alignOverrides = {{"*.txt", "*.md"}, {"", "only-right"}};
    s.compareBasis = int(CompareMethod::Binary);
    s.timeToleranceSec = 7;
    s.showLogPanel = false;
    s.showFilterBar = false;
    return s;
}

// A failing QCOMPARE leaves just this helper: the failure is recorded, but the calling test runs
// on with its next statement. A new stored field needs a line here and a value other than its
// default in customSettings, or its loss stays unseen.
static void verifyStoredFields(const FolderSessionSettings& actual,
                               const FolderSessionSettings& expected)
{
    QCOMPARE(actual.readOnly[Side::Left], expected.readOnly[Side::Left]);
    QCOMPARE(actual.readOnly[Side::Right], expected.readOnly[Side::Right]);
    QCOMPARE(actual.description, expected.description);
    QCOMPARE(actual.includeFiles, expected.includeFiles);
    QCOMPARE(actual.excludeFiles, expected.excludeFiles);
    QCOMPARE(actual.includeFolders, expected.includeFolders);
    QCOMPARE(actual.excludeFolders, expected.excludeFolders);
    QCOMPARE(actual.otherExclude, expected.otherExclude);
    QCOMPARE(actual.excludeOsFiles, expected.excludeOsFiles);
    QCOMPARE(actual.formats, expected.formats);
    QCOMPARE(actual.alignOverrides, expected.alignOverrides);
    QCOMPARE(actual.compareBasis, expected.compareBasis);
    QCOMPARE(actual.timeToleranceSec, expected.timeToleranceSec);
    QCOMPARE(actual.showLogPanel, expected.showLogPanel);
    QCOMPARE(actual.showFilterBar, expected.showFilterBar);
}

// Writes a Defaults group into a store as an earlier release would have.
static void writeDefaults(QSettings& store, const QMap<QString, QVariant>& values)
{
    // The values go in by raw key, so a test can leave keys out or store a value of the wrong
    // type. Keys already in the group stay unless they are named again, which lets a test change a
    // single one afterwards.
    store.beginGroup("FolderSession/Defaults");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.endGroup();
}

// QtTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot without that ending. The class has no fields, so the two stores are the one thing
// that could carry over from test to test.
class TestFolderSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and again before each data row. The stores are
    // found by fixed names and outlive a test, so without the clearing a row would read what the
    // row before it saved.
    void init()
    {
        folderSettingsStore()->clear();
        legacyFolderSettingsStore()->clear();
    }

    // With nothing stored, a load gives the default values, fills in the built-in formats, keeps
    // the paths the record already had and writes to neither store.
    void emptyStoresGiveTheDefaults()
    {
        FolderSessionSettings fresh;
        // A new record has no formats; the load adds them. That is why the list has to be put into
        // `fresh` below before the two records can be compared.
        QVERIFY(fresh.formats.isEmpty());
        FolderSessionSettings s;
        s.path[Side::Left] = "C:/left";
        s.path[Side::Right] = "C:/right";
        loadFolderDefaults(&s);
        QCOMPARE(s.path[Side::Left], QString("C:/left"));
        QCOMPARE(s.path[Side::Right], QString("C:/right"));
        QCOMPARE(s.includeFiles, QStringList{"**"});
        QCOMPARE(s.includeFolders, QStringList{"*"});
        QVERIFY(s.excludeOsFiles);
        // The fixed size and the first and last rows pin the list itself. The comparison with
        // defaultFileFormats() alone would still pass if that list lost a row, since both sides
        // would change together.
        QCOMPARE(s.formats.size(), 11);
        QCOMPARE(s.formats, defaultFileFormats());
        QCOMPARE(s.formats.first().name, QString("C/C++/C#/ObjC source"));
        QCOMPARE(s.formats.last().mask, QString("*.7z;*.rar;*.tar;*.zip"));
        fresh.formats = defaultFileFormats();
        verifyStoredFields(s, fresh);
        // A load must not save the defaults: one key in the current store is enough for the
        // earlier store to be ignored, so a mere read would cut off a later migration.
        QVERIFY(folderSettingsStore()->allKeys().isEmpty());
        QVERIFY(legacyFolderSettingsStore()->allKeys().isEmpty());
    }

    void savedDefaultsReadBack()
    {
        FolderSessionSettings longer = customSettings();
        // The first save writes two format rows and the second one, so the count falls from 2 to 1
        // and "Old" must not come back.
        longer.formats.append({"Old", "*.old", true});
        saveFolderDefaults(longer);
        // A shorter list later leaves the old rows behind; the counts keep them from being read.
        saveFolderDefaults(customSettings());
        FolderSessionSettings s;
        loadFolderDefaults(&s);
        verifyStoredFields(s, customSettings());
        QVERIFY(s.path[Side::Left].isEmpty());
    }

    // Each side's lock is kept under its own key, so the two never trade places.
    void readOnlySidesKeepTheirKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("side");
        QTest::newRow("left only") << "leftReadOnly" << int(Side::Left);
        QTest::newRow("right only") << "rightReadOnly" << int(Side::Right);
    }
    // The raw keys are checked as well as the loaded record. If saving and loading both swapped
    // the sides, the two mistakes would cancel out in the round trip and show up in the keys
    // alone.
    void readOnlySidesKeepTheirKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, side);
        FolderSessionSettings written;
        written.readOnly[Side(side)] = true;
        saveFolderDefaults(written);
        const auto store = folderSettingsStore();
        store->beginGroup("FolderSession/Defaults");
        QCOMPARE(store->value(key).toBool(), true);
        // The opposite key is looked up: the "left only" row expects rightReadOnly to be false. A
        // missing key also reads as false, so this check does not require the key to exist.
        QCOMPARE(store->value(side == int(Side::Left) ? "rightReadOnly" : "leftReadOnly").toBool(), false);
        store->endGroup();
        FolderSessionSettings read;
        loadFolderDefaults(&read);
        QCOMPARE(read.readOnly[Side(side)], true);
        QCOMPARE(read.readOnly[otherSide(Side(side))], false);
    }

    // The first load with an empty current store takes the values of the earlier store and copies
    // them over; after that the earlier store has no more say.
    void defaultsMigrateOnceFromTheEarlierStore()
    {
        // Saving once and taking a snapshot yields the real key layout, so the test need not spell
        // out each key for the earlier store.
        saveFolderDefaults(customSettings());
        const auto current = folderSettingsStore();
        const QMap<QString, QVariant> written = snapshot(*current, "FolderSession/Defaults");
        current->clear();
        // sync writes the pending changes out, so the load below finds the current store empty and
        // the earlier one filled.
        current->sync();
        const auto legacy = legacyFolderSettingsStore();
        writeDefaults(*legacy, written);
        legacy->sync();

        FolderSessionSettings migrated;
        loadFolderDefaults(&migrated);
        verifyStoredFields(migrated, customSettings());
        // The migration is a copy, not a move: afterwards the current store holds the same keys
        // and values, and the earlier store is unchanged.
        QCOMPARE(snapshot(*folderSettingsStore(), "FolderSession/Defaults"), written);
        QCOMPARE(snapshot(*legacyFolderSettingsStore(), "FolderSession/Defaults"), written);

        // From now on only the current store counts.
        writeDefaults(*legacyFolderSettingsStore(), {{"description", "changed later"}});
        FolderSessionSettings again;
        loadFolderDefaults(&again);
        QCOMPARE(again.description, customSettings().description);
    }

    // The choice of store is made for the group as a whole, not key by key. With showFilterBar
    // alone in the current store, the missing description and compareBasis fall back to their
    // defaults instead of the earlier store's "legacy" and 2.
    void oneCurrentKeyIsEnoughToIgnoreTheEarlierStore()
    {
        writeDefaults(*folderSettingsStore(), {{"showFilterBar", false}});
        writeDefaults(*legacyFolderSettingsStore(),
                      {{"description", "legacy"}, {"compareBasis", 2}});
        FolderSessionSettings s;
        loadFolderDefaults(&s);
        QVERIFY(!s.showFilterBar);
        QVERIFY(s.description.isEmpty());
        QCOMPARE(s.compareBasis, int(CompareMethod::Rules));
        QCOMPARE(s.formats, defaultFileFormats());
    }

    // Each row gives raw keys and the lines expected from them: a format as "name|mask|on" or
    // "name|mask|off", an override as "left|right".
    void storedRowsOfFormatsAndOverrides_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QStringList>("overrides");
        // Puts the built-in list into the same text form that the test makes of the loaded rows,
        // so both can be compared as plain strings.
        const QStringList builtIn = [] {
            QStringList names;
            for (const FileFormatEntry& entry : defaultFileFormats())
                names << entry.name + '|' + entry.mask + '|' + (entry.on ? "on" : "off");
            return names;
        }();
        // A count that is missing, zero, negative or not a number stands for no stored list, and
        // all four cases give the built-in formats.
        QTest::newRow("no count") << QVariantMap{} << builtIn << QStringList();
        QTest::newRow("count 0") << QVariantMap{{"formatCount", 0}} << builtIn << QStringList();
        QTest::newRow("negative count") << QVariantMap{{"formatCount", -3}} << builtIn
                                        << QStringList();
        QTest::newRow("count that is no number")
            << QVariantMap{{"formatCount", "many"}} << builtIn << QStringList();
        // The count is positive, so the stored list is used even though nothing in it is usable.
        // One row lacks its name and the other has an empty one; both are dropped and the result
        // is an empty list, not the built-in one.
        QTest::newRow("rows without names")
            << QVariantMap{{"formatCount", 2}, {"format0.mask", "*.a"}, {"format1.name", ""}}
            << QStringList() << QStringList();
        // Row 1 has no mask key and still comes out, as "B||off": a missing mask is read as empty
        // and, unlike a missing name, does not drop the row.
        QTest::newRow("a row without its on key is on")
            << QVariantMap{{"formatCount", 2}, {"format0.name", "A"}, {"format0.mask", "*.a"},
                           {"format1.name", "B"}, {"format1.on", false}}
            << QStringList{"A|*.a|on", "B||off"} << QStringList();
        QTest::newRow("overrides with one empty mask are kept, with two dropped")
            << QVariantMap{{"alignCount", 3}, {"align0.left", "*.txt"}, {"align1.right", "*.md"},
                           {"align2.left", ""}}
            << builtIn << QStringList{"*.txt|", "|*.md"};
        // The count still fits an int, so the conversion does not reject it. The read has to be
        // limited by the rows that are really there; going through two thousand million indexes
        // would stall the load.
        QTest::newRow("counts far beyond the rows stored")
            << QVariantMap{{"formatCount", 2000000000}, {"format0.name", "A"}, {"format0.mask", "*.a"},
                           {"alignCount", 2000000000}, {"align0.left", "*.txt"}}
            << QStringList{"A|*.a|on"} << QStringList{"*.txt|"};
    }
    void storedRowsOfFormatsAndOverrides()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, formats);
        QFETCH(QStringList, overrides);
        stored.insert("description", "present"); // so that the group exists in every row
        writeDefaults(*folderSettingsStore(), stored);
        FolderSessionSettings s;
        // The read function is called directly and given the current store, so migration plays no
        // part in the result.
        readFolderSettings(*folderSettingsStore(), &s);
        QStringList formatLines;
        for (const FileFormatEntry& entry : s.formats)
            formatLines << entry.name + '|' + entry.mask + '|' + (entry.on ? "on" : "off");
        QStringList overrideLines;
        for (const AlignOverride& pair : s.alignOverrides)
            overrideLines << pair.mask[Side::Left] + '|' + pair.mask[Side::Right];
        QCOMPARE(formatLines, formats);
        QCOMPARE(overrideLines, overrides);
    }

    // Rows that do not apply leave basis and tolerance at 0, as the test does not look at them
    // then.
    void builtInPresets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("rules") << "@preset/folder/ob-rules" << true << int(CompareMethod::Rules) << 2;
        QTest::newRow("crc") << "@preset/folder/ob-crc" << true << int(CompareMethod::Crc) << 0;
        QTest::newRow("binary") << "@preset/folder/ob-binary" << true << int(CompareMethod::Binary) << 0;
        // Blanks around the id are trimmed, and the older prefix leads to the same preset as
        // ob-binary.
        QTest::newRow("older id with blanks around")
            << "  @preset/folder/quendrik-binary " << true << int(CompareMethod::Binary) << 0;
        QTest::newRow("letter case matters") << "@preset/folder/OB-crc" << false << 0 << 0;
        QTest::newRow("a text preset is not a folder preset")
            << "@preset/text/ob-strict" << false << 0 << 0;
    }
    // The record starts with Binary and a tolerance of 7. The crc row must turn that into Crc and
    // 0 and leave the rest alone, while in the binary rows just the tolerance shows that the
    // preset was applied. An id that is refused must change nothing.
    void builtInPresets()
    {
        QFETCH(QString, id);
        QFETCH(bool, applies);
        QFETCH(int, basis);
        QFETCH(int, tolerance);
        FolderSessionSettings s = customSettings();
        s.path[Side::Left] = "left";
        QCOMPARE(applyFolderPresetByName(id, &s), applies);
        FolderSessionSettings expected = customSettings();
        if (applies) {
            expected.compareBasis = basis;
            expected.timeToleranceSec = tolerance;
        }
        verifyStoredFields(s, expected);
        QCOMPARE(s.path[Side::Left], QString("left"));
    }

    // A built-in id wins over a stored preset that happens to carry its name.
    void builtInPresetsComeBeforeStoredOnes()
    {
        const auto store = folderSettingsStore();
        // The stored values, basis 2 and tolerance 9, both differ from the built-in Crc and 0, so
        // the result tells which preset was taken.
        store->setValue("FolderSession/Presets/@preset/folder/ob-crc/compareBasis", 2);
        store->setValue("FolderSession/Presets/@preset/folder/ob-crc/timeToleranceSec", 9);
        store->sync();
        FolderSessionSettings s;
        QVERIFY(applyFolderPresetByName("@preset/folder/ob-crc", &s));
        QCOMPARE(s.compareBasis, int(CompareMethod::Crc));
        QCOMPARE(s.timeToleranceSec, 0);
    }

    void presetNamesOnSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("storedAs"); // empty: refused
        QTest::newRow("plain") << "Release" << "Release";
        QTest::newRow("blanks around are trimmed") << "  Release  " << "Release";
        QTest::newRow("blanks only are refused") << "   " << QString();
        QTest::newRow("the built-in prefix is refused") << "@preset/mine" << QString();
        QTest::newRow("blanks before the built-in prefix are not refused")
            << " @preset/mine" << "@preset/mine";
    }
    // The result of the save is read from the store: a refused name must leave no key at all, and
    // an accepted one must be found under its trimmed form.
    void presetNamesOnSave()
    {
        QFETCH(QString, name);
        QFETCH(QString, storedAs);
        saveFolderPreset(name, customSettings());
        const auto store = folderSettingsStore();
        if (storedAs.isEmpty()) {
            QVERIFY(store->allKeys().isEmpty());
            return;
        }
        FolderSessionSettings s;
        QVERIFY(loadFolderPreset(*store, storedAs, &s));
        QCOMPARE(s.description, customSettings().description);
    }

    void storedPresetsRoundTripAndKeepWhatTheyLack()
    {
        saveFolderPreset("full", customSettings());
        FolderSessionSettings s;
        s.path[Side::Left] = "L";
        // The preset was saved from a record with other overrides. Since these are not part of a
        // preset, the pair set here has to outlast applying it.
        s.alignOverrides = {{"a", "b"}};
        QVERIFY(applyFolderPresetByName("full", &s));
        FolderSessionSettings expected = customSettings();
        // A preset holds neither read-only flags, overrides nor panel visibility.
        expected.readOnly[Side::Left] = expected.readOnly[Side::Right] = false;
        expected.alignOverrides = {{"a", "b"}};
        expected.showLogPanel = expected.showFilterBar = true;
        verifyStoredFields(s, expected);
        QCOMPARE(s.path[Side::Left], QString("L"));

        const auto store = folderSettingsStore();
        // This preset has two keys. Whatever it lacks must keep the value the record had before,
        // not go back to the default.
        store->setValue("FolderSession/Presets/partial/description", "partial");
        store->setValue("FolderSession/Presets/partial/formatCount", 0);
        store->sync();
        FolderSessionSettings before = customSettings();
        QVERIFY(loadFolderPreset(*store, "partial", &before));
        // The count of 0 leaves the "Text" format of customSettings in place. For a preset it
        // means that there is no list to apply, whereas in the defaults group it brings in the
        // built-in formats.
        FolderSessionSettings partial = customSettings();
        partial.description = "partial";
        verifyStoredFields(before, partial);
        // A name that is not found gives false, and the comparison after it shows that the record
        // was not touched on the way.
        QVERIFY(!loadFolderPreset(*store, "absent", &before));
        QVERIFY(!applyFolderPresetByName("absent", &before));
        verifyStoredFields(before, partial);
    }

    // "gamma" is in the current store, "Beta" in the earlier one and "alpha" in both with
    // different values, which covers each combination.
    void presetsOfBothStores()
    {
        const auto current = folderSettingsStore();
        const auto legacy = legacyFolderSettingsStore();
        current->setValue("FolderSession/Presets/gamma/compareBasis", 1);
        current->setValue("FolderSession/Presets/alpha/compareBasis", 1);
        legacy->setValue("FolderSession/Presets/alpha/compareBasis", 2);
        legacy->setValue("FolderSession/Presets/Beta/compareBasis", 2);
        current->sync();
        legacy->sync();
        // "alpha" is listed once although both stores have it. The order ignores letter case;
        // sorted by character code, "Beta" would come first.
        QCOMPARE(listFolderPresets(), QStringList({"alpha", "Beta", "gamma"}));
        FolderSessionSettings s;
        QVERIFY(applyFolderPresetByName("alpha", &s));
        QCOMPARE(s.compareBasis, int(CompareMethod::Crc)); // the current store's
        QVERIFY(applyFolderPresetByName("Beta", &s));
        QCOMPARE(s.compareBasis, int(CompareMethod::Binary)); // only the earlier store has it
    }

    void recentPaths()
    {
        // Eleven paths are added and ten are kept, the newest first: /p11 down to /p2, with /p1
        // dropped.
        for (int i = 1; i <= 11; ++i)
            addRecentFolderPath(QString("/p%1").arg(i));
        QStringList expected;
        for (int i = 11; i >= 2; --i)
            expected << QString("/p%1").arg(i);
        QCOMPARE(loadRecentFolderPaths(), expected);

        // Adding a known path again moves it to the front instead of repeating it, so the list
        // stays at ten and nothing drops off.
        addRecentFolderPath("/p5");
        expected.removeAll("/p5");
        expected.prepend("/p5");
        QCOMPARE(loadRecentFolderPaths(), expected);

        // Paths are compared with letter case, so /P5 is a new entry beside /p5 and pushes out the
        // last one, /p2. The blank path is ignored; had it been added, it would stand first and a
        // second path would be gone.
        addRecentFolderPath("/P5");
        addRecentFolderPath("   ");
        expected.prepend("/P5");
        expected.removeLast();
        QCOMPARE(loadRecentFolderPaths(), expected);
    }

    // As long as the current store has no list, the earlier store's is shown. The first path added
    // is put before that list and the whole is written to the current store, while the earlier one
    // keeps its two entries.
    void recentPathsCarryOverFromTheEarlierStore()
    {
        const auto legacy = legacyFolderSettingsStore();
        legacy->setValue("FolderSession/RecentPaths", QStringList{"/x", "/y"});
        legacy->sync();
        QCOMPARE(loadRecentFolderPaths(), QStringList({"/x", "/y"}));
        addRecentFolderPath("/z");
        QCOMPARE(folderSettingsStore()->value("FolderSession/RecentPaths").toStringList(),
                 QStringList({"/z", "/x", "/y"}));
        QCOMPARE(legacyFolderSettingsStore()->value("FolderSession/RecentPaths").toStringList(),
                 QStringList({"/x", "/y"}));
    }

    // The stores are the tool store and the store of earlier releases, by their fixed names.
    void storesByName()
    {
        // QSettings finds its storage by organization and application name. If either changed,
        // settings already saved would no longer be found.
        QCOMPARE(folderSettingsStore()->applicationName(), QString(kToolStoreName));
        QCOMPARE(folderSettingsStore()->organizationName(), QString(kToolStoreName));
        QCOMPARE(legacyFolderSettingsStore()->applicationName(), QString("PallatornCompare"));
        QCOMPARE(legacyFolderSettingsStore()->organizationName(), QString("PallatornCompare"));
    }
};

// Makes a main function with a QCoreApplication and no GUI. The .moc file has to be included after
// it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestFolderSettings)
#include "tst_foldersettings.moc"
