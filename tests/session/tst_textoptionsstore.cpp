/*
 * Checks how text compare settings pass between a TextSessionSettings record and the tool store,
 * where they lie as single keys under TextSession/Defaults and under a group for each preset. Some
 * tests save through the store's functions and then look at the raw keys or load them back; others
 * write raw keys with writeGroup and look at what the load makes of them. Whole records are
 * compared as Fields, a map from field name to value. The tests share the one store, which is
 * cleared before each of them, so none depends on another's order.
 */
#include "core/SettingsStores.h"
#include "session/TextOptionsStore.h"
#include "TextSettingsFixtures.h"

#include <QSettings>
#include <QTest>

// Writes the keys directly, past the save functions, so that a test can store combinations and
// malformed values of its own choosing. Keys already in the group and not named in `values` stay.
static void writeGroup(const QString& group, const Fields& values)
{
    QSettings store(kToolStoreName, kToolStoreName);
    store.beginGroup(group);
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setValue(it.key(), it.value());
}

class TestTextOptionsStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a row never sees the keys
    // of the one before.
    void init() { QSettings(kToolStoreName, kToolStoreName).clear(); }

    void emptyStoreGivesTheDefaults()
    {
        // Starting from unusual values shows that the load resets fields even when nothing is
        // stored; a field it skipped would keep its unusual value and fail.
        TextSessionSettings loaded = unusualSettings();
        loadTextDefaults(&loaded);
        Fields expected = fieldsOf(TextSessionSettings());
        expected["leftPath"] = QStringLiteral("/a/left.txt"); // paths are not the store's
        expected["rightPath"] = QStringLiteral("/a/right.txt");
        // An empty store has to give these names for both sides, so they are set over whatever a
        // plain record holds.
        expected["leftFileType"] = expected["rightFileType"] = QStringLiteral("Everything else");
        expected["leftEncoding"] = expected["rightEncoding"] = QStringLiteral("Auto detect");
        compareFields(fieldsOf(loaded), expected);
    }

    void defaultsRoundTrip()
    {
        const TextSessionSettings saved = unusualSettings();
        saveTextDefaults(saved);
        TextSessionSettings loaded;
        loadTextDefaults(&loaded);
        Fields expected = fieldsOf(saved);
        // The saved record has paths, but the store does not carry them, so the fresh record's
        // stay empty.
        expected["leftPath"] = expected["rightPath"] = QString();
        compareFields(fieldsOf(loaded), expected);
    }

    // Each side's value is stored under that side's own key, as the settings have always held it.
    void sideKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("left read-only") << "leftReadOnly" << QVariant(true);
        QTest::newRow("right read-only") << "rightReadOnly" << QVariant(false);
        QTest::newRow("left file type") << "leftFileType" << QVariant("SQL");
        QTest::newRow("right file type") << "rightFileType" << QVariant("Python script");
        QTest::newRow("left encoding") << "leftEncoding" << QVariant("GBK");
        QTest::newRow("right encoding") << "rightEncoding" << QVariant("UTF-16 LE");
        QTest::newRow("left line ending") << "leftEol" << QVariant("Unix");
        QTest::newRow("right line ending") << "rightEol" << QVariant("Mac");
        // Rule keys count from 0: leftFind0 is the first left rule and leftWith1 the replacement
        // of the second.
        QTest::newRow("left first rule") << "leftFind0" << QVariant("a");
        QTest::newRow("left second replacement") << "leftWith1" << QVariant("y");
        QTest::newRow("right third rule") << "rightFind2" << QVariant("e");
        QTest::newRow("right third replacement") << "rightWith2" << QVariant("3");
    }
    void sideKeys()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        TextSessionSettings saved = unusualSettings();
        // The left side is read-only in the fixture, so making the right side differ exposes
        // swapped keys.
        saved.readOnly[Side::Right] = false;
        saveTextDefaults(saved);
        QSettings store(kToolStoreName, kToolStoreName);
        // Compared as text, so it does not matter whether the store hands back a bool or the
        // string "true". A missing key gives an empty string, which no row expects.
        QCOMPARE(store.value(QStringLiteral("TextSession/Defaults/") + key).toString(), value.toString());
    }

    // What older or hand-edited stores hold, and how it loads.
    void storedGroups_data()
    {
        QTest::addColumn<Fields>("stored");
        QTest::addColumn<Fields>("expected");
        // With only ignoreCase stored, the importance flag is derived as its opposite.
        QTest::newRow("ignore flag without importance flags")
            << Fields{{"ignoreCase", true}} << Fields{{"importantCharacterCase", false}, {"ignoreCase", true}};
        // The stored flags contradict each other: ignoreCase is false, yet case is not important.
        // The importance flag wins and ignoreCase loads as true.
        QTest::newRow("importance flags decide the ignore flags")
            << Fields{{"importantLeadingWhitespace", false}, {"importantCharacterCase", false}, {"ignoreCase", false}}
            << Fields{{"ignoreCase", true}, {"importantCharacterCase", false}};
        // The row above without importantLeadingWhitespace. Now ignoreCase wins, and the stored
        // importantCharacterCase of false loads as true.
        QTest::newRow("case flag alone follows the ignore flag")
            << Fields{{"importantCharacterCase", false}, {"ignoreCase", false}}
            << Fields{{"importantCharacterCase", true}, {"ignoreCase", false}};
        QTest::newRow("whitespace ignored off makes all three kinds important")
            << Fields{{"ignoreWhitespace", false}}
            << Fields{{"importantLeadingWhitespace", true}, {"importantEmbeddedWhitespace", true},
                      {"importantTrailingWhitespace", true}};
        // One important kind is enough to turn ignoreWhitespace off, against the stored true. The
        // line ending fields are not stored here and load as not compared.
        QTest::newRow("one important whitespace kind")
            << Fields{{"importantLeadingWhitespace", false}, {"importantTrailingWhitespace", true},
                      {"ignoreWhitespace", true}}
            << Fields{{"ignoreWhitespace", false}, {"importantTrailingWhitespace", true},
                      {"compareLineEndings", false}, {"ignoreLineEndings", true}};
        // Only file types and encodings are translated; the same kind of text under leftEol comes
        // back as stored.
        QTest::newRow("Chinese names read as English")
            << Fields{{"leftFileType", QStringLiteral("C/C++ 源代码")}, {"leftEncoding", QStringLiteral("自动检测")},
                      {"rightFileType", QStringLiteral("Shell 脚本")}, {"leftEol", QStringLiteral("其它一切")}}
            << Fields{{"leftFileType", "C/C++ source"}, {"leftEncoding", "Auto detect"},
                      {"rightFileType", "Shell script"}, {"leftEol", QStringLiteral("其它一切")}};
        // Text that is no number loads as 0. For replaceCount that means no rules, so the stored
        // leftFind0 is not read.
        QTest::newRow("numbers that are not numbers")
            << Fields{{"alignAlgorithm", "fast"}, {"curvatureTolerance", "x"}, {"replaceCount", "many"},
                      {"leftFind0", "a"}}
            << Fields{{"alignAlgorithm", 0}, {"curvatureTolerance", 0}, {"leftReplaceFind", QStringList()}};
        QTest::newRow("negative rule count") << Fields{{"replaceCount", -2}, {"leftFind0", "a"}}
                                             << Fields{{"leftReplaceFind", QStringList()}};
        // The load has to stop at the rules that are there: one rule comes back, not two billion
        // empty ones.
        QTest::newRow("a rule count far beyond the rules stored")
            << Fields{{"replaceCount", 2000000000}, {"leftFind0", "a"}, {"leftWith0", "x"}}
            << Fields{{"leftReplaceFind", QStringList{"a"}}, {"leftReplaceWith", QStringList{"x"}}};
        // A plain string has to load as a list of one.
        QTest::newRow("one rule text as a plain string")
            << Fields{{"unimportantText", "//"}} << Fields{{"unimportantText", QStringList{"//"}}};
    }

    void storedGroups()
    {
        QFETCH(Fields, stored);
        QFETCH(Fields, expected);
        writeGroup(QStringLiteral("TextSession/Defaults"), stored);
        TextSessionSettings loaded;
        loadTextDefaults(&loaded);
        compareFields(fieldsOf(loaded), expected);
    }

    // Two left rules and three right rules: the defaults drop the padding rule, a preset keeps it.
    void rulesOfUnequalLength()
    {
        TextSessionSettings saved;
        saved.replaceFind[Side::Left] = QStringList{"a", "b"};
        // One replacement for two left rules: "b" is saved with an empty replacement.
        saved.replaceWith[Side::Left] = QStringList{"x"};
        saved.replaceFind[Side::Right] = QStringList{"c", "d", "e"};
        saved.replaceWith[Side::Right] = QStringList{"1", "2", "3"};
        saveTextDefaults(saved);
        saveTextPreset(QStringLiteral("rules"), saved);

        QSettings store(kToolStoreName, kToolStoreName);
        // The count is that of the longer side, max(2, 3) = 3, and the left side is padded up to
        // it.
        QCOMPARE(store.value("TextSession/Defaults/replaceCount").toInt(), 3);
        // The value alone would be empty for a missing key too; contains() shows that the padding
        // was really written.
        QVERIFY(store.contains("TextSession/Defaults/leftFind2"));
        QCOMPARE(store.value("TextSession/Defaults/leftFind2").toString(), QString());

        TextSessionSettings defaults;
        loadTextDefaults(&defaults);
        QCOMPARE(defaults.replaceFind[Side::Left], (QStringList{"a", "b"}));
        // Rule "b" stays although its replacement is empty; only the third left rule, with no text
        // to find, is dropped.
        QCOMPARE(defaults.replaceWith[Side::Left], (QStringList{"x", ""}));
        QCOMPARE(defaults.replaceFind[Side::Right], saved.replaceFind[Side::Right]);
        QCOMPARE(defaults.replaceWith[Side::Right], saved.replaceWith[Side::Right]);

        TextSessionSettings preset;
        QVERIFY(applyTextPresetByName(QStringLiteral("rules"), &preset));
        // The preset gives back all three left rules, so both sides keep the same length.
        QCOMPARE(preset.replaceFind[Side::Left], (QStringList{"a", "b", ""}));
        QCOMPARE(preset.replaceWith[Side::Left], (QStringList{"x", "", ""}));
        QCOMPARE(preset.replaceFind[Side::Right], saved.replaceFind[Side::Right]);
    }

    void presetNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("blank name refused") << "  " << QStringList();
        QTest::newRow("built-in prefix refused") << "@preset/mine" << QStringList();
        QTest::newRow("name trimmed") << " Mine " << QStringList{"Mine"};
        // The prefix is refused only at the very start of the name as given, before trimming.
        // Trimmed to "@preset/x", the name holds a slash, which QSettings takes as a group
        // separator, so the list shows just the outer group "@preset".
        QTest::newRow("prefix after a space is a user name") << " @preset/x" << QStringList{"@preset"};
    }

    void presetNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, stored);
        saveTextPreset(name, unusualSettings());
        QCOMPARE(listTextPresets(), stored);
    }

    void applyingPresets()
    {
        const TextSessionSettings untouched = unusualSettings();
        TextSessionSettings record = untouched;
        // An unknown name returns false and must leave the record as it was.
        QVERIFY(!applyTextPresetByName(QStringLiteral("missing"), &record));
        compareFields(fieldsOf(record), fieldsOf(untouched));

        // A stored preset brings its comparison options but keeps each side's format and lock.
        saveTextPreset(QStringLiteral("strict"), TextSessionSettings());
        QVERIFY(applyTextPresetByName(QStringLiteral("strict"), &record));
        Fields expected = fieldsOf(TextSessionSettings());
        for (const char* kept : {"leftPath", "rightPath", "leftReadOnly", "rightReadOnly", "leftFileType",
                                 "leftEncoding", "leftEol", "rightFileType", "rightEncoding", "rightEol"})
            expected[kept] = fieldsOf(untouched).value(kept);
        compareFields(fieldsOf(record), expected);

        // A preset that stores little leaves the rest as it was, but never keeps the old rules.
        writeGroup(QStringLiteral("TextSession/Presets/sparse"), Fields{{"description", "only this"}});
        // The preset applied above changed the record, so it starts again from the unusual values.
        record = untouched;
        QVERIFY(applyTextPresetByName(QStringLiteral("sparse"), &record));
        expected = fieldsOf(untouched);
        expected["description"] = QStringLiteral("only this");
        // Missing rule texts mean none, unlike other missing keys, which leave the record's value
        // alone.
        expected["unimportantText"] = QStringList();
        for (const char* rules : {"leftReplaceFind", "leftReplaceWith", "rightReplaceFind", "rightReplaceWith"})
            expected[rules] = QStringList();
        // Without importance flags in the group, they follow the record's ignore flags.
        expected["importantLeadingWhitespace"] = expected["importantEmbeddedWhitespace"] =
            expected["importantTrailingWhitespace"] = !untouched.ignoreWhitespace;
        compareFields(fieldsOf(record), expected);
    }

    void recentFiles()
    {
        // One more than the list holds: the newest comes first, and /f/1.txt, the oldest, drops
        // out.
        for (int k = 1; k <= 21; ++k)
            addRecentTextFile(QStringLiteral("/f/%1.txt").arg(k));
        QStringList files = loadRecentTextFiles();
        QCOMPARE(files.size(), 20);
        QCOMPARE(files.first(), QStringLiteral("/f/21.txt"));
        QCOMPARE(files.last(), QStringLiteral("/f/2.txt"));

        // A file already listed moves to the front and the size stays 20. /F/21.txt differs from
        // /f/21.txt in case, so it counts as a new file and pushes out the oldest, /f/2.txt. The
        // blank name is ignored.
        addRecentTextFile(QStringLiteral("/f/10.txt"));
        addRecentTextFile(QStringLiteral("/F/21.txt"));
        addRecentTextFile(QStringLiteral("   "));
        files = loadRecentTextFiles();
        QCOMPARE(files.size(), 20);
        QCOMPARE(files.mid(0, 3), (QStringList{"/F/21.txt", "/f/10.txt", "/f/21.txt"}));
        QCOMPARE(files.count(QStringLiteral("/f/10.txt")), 1);
    }
};

QTEST_GUILESS_MAIN(TestTextOptionsStore)
#include "tst_textoptionsstore.moc"
