/*
 * Checks how preset ids are normalised and what the built-in text presets do to a settings record.
 * Each preset is applied to a record of unusual values, and the result is compared field by field
 * with the old record plus the changes the table names, so a field touched by mistake shows as
 * well as one missed. The same ids then go through applyTextPresetByName, which also knows the
 * presets kept in the settings store. That store is shared by the tests and is emptied before each
 * one.
 */
#include "core/PresetIds.h"
#include "core/SettingsStores.h"
#include "diff/TextPresets.h"
#include "session/TextOptionsStore.h"
#include "TextSettingsFixtures.h"

#include <QSettings>
#include <QTest>

class TestTextPresets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every row of its table, so a group stored
    // by one test cannot answer a lookup by name in another.
    void init() { QSettings(kToolStoreName, kToolStoreName).clear(); }

    void presetIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("current id") << "@preset/text/ob-strict" << "@preset/text/ob-strict";
        // The blanks are trimmed and the older prefix is replaced; the rest of the id stays as it
        // is.
        QTest::newRow("older text id with blanks around")
            << "  @preset/text/quendrik-relaxed " << "@preset/text/ob-relaxed";
        QTest::newRow("older folder id") << "@preset/folder/quendrik-crc" << "@preset/folder/ob-crc";
        QTest::newRow("letter case is kept") << "@preset/text/OB-relaxed" << "@preset/text/OB-relaxed";
        // The older prefix is matched with its letter case, so this spelling is returned
        // unchanged.
        QTest::newRow("older id in capitals is no alias")
            << "@preset/text/Quendrik-strict" << "@preset/text/Quendrik-strict";
        QTest::newRow("user name trimmed only") << " Mine " << "Mine";
    }
    void presetIds()
    {
        QFETCH(QString, id);
        QFETCH(QString, normalized);
        QCOMPARE(normalizePresetId(id), normalized);
    }

    // Each preset from a record unlike any of them: what it sets, and that everything else stays.
    void textPresets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<Fields>("changed");
        // The fields that every preset sets to the same values; the rows below add those in which
        // presets differ.
        const Fields alignment{{"alignAlgorithm", 0}, {"useNearbyMatches", true}, {"neverAlignDifferences", false},
                               {"unimportantText", QStringList()}, {"orphanLinesAlwaysImportant", false},
                               {"importantEverythingElse", true}};
        // Lays a preset's own flags over a copy of the shared fields, so alignment itself is the
        // same for each row.
        const auto with = [&alignment](const Fields& flags) {
            Fields all = alignment;
            for (auto it = flags.begin(); it != flags.end(); ++it)
                all[it.key()] = it.value();
            return all;
        };
        // One argument drives all three whitespace flags, and the ignore fields must come out as
        // the opposite of the important ones: flags(true, false, true, false) expects
        // importantCharacterCase false and ignoreCase true.
        const auto flags = [](bool ws, bool caseCounts, bool eol, bool blank) {
            return Fields{{"importantLeadingWhitespace", ws}, {"importantEmbeddedWhitespace", ws},
                          {"importantTrailingWhitespace", ws}, {"importantCharacterCase", caseCounts},
                          {"compareLineEndings", eol}, {"ignoreBlankLines", blank},
                          {"ignoreWhitespace", !ws}, {"ignoreCase", !caseCounts}, {"ignoreLineEndings", !eol}};
        };
        QTest::newRow("strict") << "@preset/text/ob-strict" << true << with(flags(true, true, true, false));
        QTest::newRow("ignore whitespace")
            << "@preset/text/ob-ignore-whitespace" << true << with(flags(false, true, true, false));
        QTest::newRow("ignore case") << "@preset/text/ob-ignore-case" << true << with(flags(true, false, true, false));
        QTest::newRow("relaxed") << "@preset/text/ob-relaxed" << true << with(flags(false, false, false, true));
        QTest::newRow("older id") << "@preset/text/quendrik-ignore-case" << true
                                  << with(flags(true, false, true, false));
        // For an id that is refused the list of changes is empty, so the test also asks that the
        // record stays as it was.
        QTest::newRow("letter case matters") << "@preset/text/OB-relaxed" << false << Fields();
        QTest::newRow("a folder preset is not a text preset") << "@preset/folder/ob-crc" << false << Fields();
        // The id begins with that of a real preset; the whole id has to match.
        QTest::newRow("no partial match") << "@preset/text/ob-strict-ish" << false << Fields();
    }
    void textPresets()
    {
        QFETCH(QString, id);
        QFETCH(bool, applies);
        QFETCH(Fields, changed);
        TextSessionSettings record = unusualSettings();
        // No table row names this field, so the 500 must outlive every preset.
        record.curvatureTolerance = 500;
        // Taken before the preset is applied, so that fields outside the table are expected at
        // their old values.
        Fields expected = fieldsOf(record);
        for (auto it = changed.begin(); it != changed.end(); ++it)
            expected[it.key()] = it.value();

        QCOMPARE(applyTextPreset(id, &record), applies);
        compareFields(fieldsOf(record), expected);

        // The stores' apply-by-name reaches the same presets first.
        TextSessionSettings byName = unusualSettings();
        byName.curvatureTolerance = 500;
        // Refused ids must fail here too: init has emptied the store, so there is no stored preset
        // to fall back on.
        QCOMPARE(applyTextPresetByName(id, &byName), applies);
        compareFields(fieldsOf(byName), expected);
    }

    // A built-in id wins over a stored group that happens to carry its name.
    void builtInPresetsComeBeforeStoredOnes()
    {
        // The slashes in the id become nested groups of the store. The stored value is the
        // opposite of what the built-in preset sets, so the result tells which of the two was
        // used.
        QSettings(kToolStoreName, kToolStoreName)
            .setValue(QStringLiteral("TextSession/Presets/@preset/text/ob-strict/ignoreBlankLines"), true);
        TextSessionSettings record;
        // Set beforehand, so that a call which changes nothing fails the check as well.
        record.ignoreBlankLines = true;
        QVERIFY(applyTextPresetByName(QStringLiteral("@preset/text/ob-strict"), &record));
        QCOMPARE(record.ignoreBlankLines, false);
    }

    // The menus and dialogs list exactly the ids that the presets apply.
    void everyListedPresetApplies()
    {
        // Each preset gets a new record, and its label is printed if its id is not accepted.
        for (const BuiltinPreset& preset : kBuiltinTextPresets) {
            TextSessionSettings record;
            QVERIFY2(applyTextPreset(preset.id, &record), preset.label);
        }
    }
};

QTEST_GUILESS_MAIN(TestTextPresets)
#include "tst_textpresets.moc"
