/*
 * Checks the JSON writers and readers for text options, folder options and importance rules, and
 * the step that turns raw text into the object they read. Records are flattened to Fields, a map
 * from field name to value, so that a mismatch can be told by name. Round trips start from records
 * unlike the defaults, because a field lost on the way would otherwise still compare equal. The
 * reader tables list just the fields that a JSON text should change; the rest of the record must
 * stay as it was. In those tables an error text is expected exactly when the reader refuses.
 */
#include "TextSettingsFixtures.h"
#include "session/JsonObjectText.h"
#include "session/OptionsJson.h"

#include <QJsonDocument>
#include <QTest>

// Text that does not parse gives an empty object and no message, which a reader could not tell
// from "{}". Rows that go through here therefore need valid JSON; malformedText covers the rest.
static QJsonObject objectOf(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Turns each pair into a {left, right} list so that overrides compare by value and in order, for
// example {"a*.txt", "b*.txt"} followed by {"old", "new"}.
static QVariantList overridesOf(const FolderSessionSettings& s)
{
    QVariantList list;
    for (const AlignOverride& pair : s.alignOverrides)
        list << QVariant(QStringList{pair.mask[Side::Left], pair.mask[Side::Right]});
    return list;
}

// The folder fields by name, so that a failure names the field.
static Fields folderFieldsOf(const FolderSessionSettings& s)
{
    // Formats are represented by their number alone, so two different lists of equal length
    // compare equal here. The read-only names must match the JSON keys, because folderSideKeys
    // uses one key to look into both the object and this map.
    return {
        {"leftPath", s.path[Side::Left]},
        {"rightPath", s.path[Side::Right]},
        {"leftReadOnly", s.readOnly[Side::Left]},
        {"rightReadOnly", s.readOnly[Side::Right]},
        {"description", s.description},
        {"includeFiles", s.includeFiles},
        {"excludeFiles", s.excludeFiles},
        {"includeFolders", s.includeFolders},
        {"excludeFolders", s.excludeFolders},
        {"otherExclude", s.otherExclude},
        {"excludeOsFiles", s.excludeOsFiles},
        {"formatCount", int(s.formats.size())},
        {"alignOverrides", overridesOf(s)},
        {"compareBasis", s.compareBasis},
        {"timeToleranceSec", s.timeToleranceSec},
        {"showLogPanel", s.showLogPanel},
        {"showFilterBar", s.showFilterBar},
    };
}

// A folder record in which every field differs from its default.
static FolderSessionSettings unusualFolderSettings()
{
    FolderSessionSettings s;
    s.path[Side::Left] = QStringLiteral("/l");
    s.path[Side::Right] = QStringLiteral("/r");
    s.readOnly[Side::Left] = s.readOnly[Side::Right] = true;
    s.description = QStringLiteral("nightly");
    s.includeFiles = {"*.cpp", "*.h"};
    s.excludeFiles = {"*.o"};
    s.includeFolders = {"src"};
    s.excludeFolders = {".git", "build"};
    s.otherExclude = {"*~"};
    s.excludeOsFiles = false;
    s.formats = {{"Mine", "*.mine", false}};
    s.alignOverrides = {{"a*.txt", "b*.txt"}, {"old", "new"}};
    s.compareBasis = int(CompareMethod::Crc);
    s.timeToleranceSec = 5;
    s.showLogPanel = s.showFilterBar = false;
    return s;
}

// A slot with a partner ending in _data runs once for each row that the partner adds. The names
// and types given to QFETCH must match the columns declared there.
class TestOptionsJson : public QObject
{
    Q_OBJECT

private slots:
    void textRoundTrip()
    {
        const TextSessionSettings written = unusualSettings();
        // Starts from the defaults, so a field that the JSON does not carry ends up with its
        // default and not with the written value.
        TextSessionSettings read;
        QVERIFY(textSessionSettingsFromJson(textSessionSettingsToJson(written), &read));
        Fields expected = fieldsOf(written);
        // The session entry holds the paths; the description is not carried.
        expected["leftPath"] = expected["rightPath"] = expected["description"] = QString();
        compareFields(fieldsOf(read), expected);
        // Counts the top-level keys. A key added to the writer but unknown to the reader would
        // pass the field comparison and is noticed here.
        QCOMPARE(textSessionSettingsToJson(written).size(), 29);
    }

    // Each side's value is written under that side's own key, as session files have always held it.
    void sideKeys_data()
    {
        QTest::addColumn<QString>("key");
        // The values are the JSON form of what unusualSettings() holds, except for the right
        // read-only flag, which sideKeys sets itself. A change to that fixture needs the same
        // change in these rows.
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("left read-only") << "leftReadOnly" << QJsonValue(true);
        QTest::newRow("right read-only") << "rightReadOnly" << QJsonValue(false);
        QTest::newRow("left file type") << "leftFileType" << QJsonValue("SQL");
        QTest::newRow("right file type") << "rightFileType" << QJsonValue("Python script");
        QTest::newRow("left encoding") << "leftEncoding" << QJsonValue("GBK");
        QTest::newRow("right encoding") << "rightEncoding" << QJsonValue("UTF-16 LE");
        QTest::newRow("left line ending") << "leftEol" << QJsonValue("Unix");
        QTest::newRow("right line ending") << "rightEol" << QJsonValue("Mac");
        QTest::newRow("left finds") << "leftReplaceFind" << QJsonValue(QJsonArray{"a", "b"});
        QTest::newRow("left replacements") << "leftReplaceWith" << QJsonValue(QJsonArray{"x", "y"});
        QTest::newRow("right finds") << "rightReplaceFind" << QJsonValue(QJsonArray{"c", "d", "e"});
        QTest::newRow("right replacements") << "rightReplaceWith" << QJsonValue(QJsonArray{"1", "2", "3"});
    }
    void sideKeys()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        TextSessionSettings written = unusualSettings();
        // With the left flag true and the right one false, a writer that swapped the sides would
        // fail on both read-only rows.
        written.readOnly[Side::Right] = false;
        const QJsonObject json = textSessionSettingsToJson(written);
        // Writer and reader are checked apart, because a swap of sides made in both would cancel
        // out in a round trip.
        QCOMPARE(json.value(key), value);

        TextSessionSettings read;
        // The object holds this single key, so the value compared below cannot have come from the
        // other side's key.
        QVERIFY(textSessionSettingsFromJson(QJsonObject{{key, value}}, &read));
        QCOMPARE(fieldsOf(read)[key], fieldsOf(written)[key]);
    }

    void folderSideKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("left read-only") << "leftReadOnly" << QJsonValue(true);
        QTest::newRow("right read-only") << "rightReadOnly" << QJsonValue(false);
    }
    void folderSideKeys()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        FolderSessionSettings written = unusualFolderSettings();
        written.readOnly[Side::Right] = false;
        const QJsonObject json = folderSessionSettingsToJson(written, {}, {});
        QCOMPARE(json.value(key), value);

        FolderSessionSettings read;
        // Both flags start as the opposite of the row's value, so a match can come only from
        // reading the key. For "rightReadOnly": false both start true, and the right one has to
        // turn false.
        read.readOnly = {!value.toBool(), !value.toBool()};
        // Null for the two name lists must be accepted: a caller may want the settings without the
        // names.
        QVERIFY(folderSessionSettingsFromJson(QJsonObject{{key, value}}, &read, nullptr, nullptr));
        QCOMPARE(folderFieldsOf(read)[key], folderFieldsOf(written)[key]);
    }

    void folderRoundTrip()
    {
        const FolderSessionSettings written = unusualFolderSettings();
        const QStringList excluded{"Thumbs.db", "中文"};
        const QStringList ignored{"tmp"};
        const QJsonObject json = folderSessionSettingsToJson(written, excluded, ignored);
        FolderSessionSettings read;
        // The stale name must be gone after reading, which shows that the stored list replaces the
        // caller's list and is not appended to it.
        QStringList readExcluded{"stale"};
        QStringList readIgnored;
        QVERIFY(folderSessionSettingsFromJson(json, &read, &readExcluded, &readIgnored));
        Fields expected = folderFieldsOf(written);
        // Not carried: the paths, the description, the further masks, the formats and the panels.
        const Fields fresh = folderFieldsOf(FolderSessionSettings());
        for (const char* key : {"leftPath", "rightPath", "description", "otherExclude", "formatCount",
                                "showLogPanel", "showFilterBar"})
            expected[key] = fresh[key];
        compareFields(folderFieldsOf(read), expected);
        QCOMPARE(readExcluded, excluded);
        QCOMPARE(readIgnored, ignored);

        // Empty name lists are left out; the overrides are always there.
        FolderSessionSettings plain;
        const QJsonObject bare = folderSessionSettingsToJson(plain, {}, {});
        QVERIFY(!bare.contains("excludedNames"));
        QVERIFY(!bare.contains("ignoredNames"));
        QVERIFY(bare.value("alignOverrides").isArray());
        QVERIFY(bare.value("alignOverrides").toArray().isEmpty());
    }

    void importanceRoundTrip()
    {
        const TextSessionSettings written = unusualSettings();
        const QJsonObject json = importanceRulesToJson(written);
        QCOMPARE(json.value("schema").toString(), QString(kImportanceRulesSchema));
        TextSessionSettings read;
        QVERIFY(importanceRulesFromJson(json, &read));
        // The key doubles as the failure message, since the bare comparison would not tell which
        // of the fields differed.
        for (const char* key : {"importantLeadingWhitespace", "importantEmbeddedWhitespace",
                                "importantTrailingWhitespace", "importantEverythingElse", "importantCharacterCase",
                                "orphanLinesAlwaysImportant", "compareLineEndings", "ignoreBlankLines",
                                "unimportantText", "ignoreWhitespace", "ignoreCase", "ignoreLineEndings"})
            QVERIFY2(fieldsOf(read)[key] == fieldsOf(written)[key], key);
        QCOMPARE(read.alignAlgorithm, TextSessionSettings().alignAlgorithm); // not an importance rule
    }

    // Each reader applied to a record unlike the defaults: the fields that change, and nothing else.
    void textReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        // Holds just the fields expected to differ after reading; textReader lays them over a
        // snapshot of the record.
        QTest::addColumn<Fields>("changed");
        // An object without keys is refused, and the record is left untouched.
        QTest::newRow("no keys") << QByteArray("{}") << false << Fields();
        QTest::newRow("whole number") << QByteArray(R"({"alignAlgorithm": 3})") << true
                                      << Fields{{"alignAlgorithm", 3}};
        // Acceptance means that a known key was found, not that its value could be used: 2.5 is
        // neither rounded nor cut to 2, and the old value stays.
        QTest::newRow("fraction keeps the value") << QByteArray(R"({"alignAlgorithm": 2.5})") << true << Fields();
        QTest::newRow("number as text keeps the value") << QByteArray(R"({"alignAlgorithm": "2"})") << true
                                                        << Fields();
        // 3000000000 is above 2147483647, the largest signed 32-bit value. It is ignored, neither
        // wrapped to a negative number nor clamped.
        QTest::newRow("beyond 32 bits keeps the value")
            << QByteArray(R"({"curvatureTolerance": 3000000000})") << true << Fields();
        // 7 becomes 3 and, in the next row, -4 becomes 0, so the accepted range is 0 to 3. A whole
        // number outside it is pulled to the nearer end, unlike a value of the wrong type, which
        // is ignored.
        QTest::newRow("enumeration above its range is clamped")
            << QByteArray(R"({"alignAlgorithm": 7})") << true << Fields{{"alignAlgorithm", 3}};
        QTest::newRow("enumeration below its range is clamped")
            << QByteArray(R"({"alignAlgorithm": -4})") << true << Fields{{"alignAlgorithm", 0}};
        // -9 is stored as it stands: the clamping belongs to the enumeration, not to integers in
        // general.
        QTest::newRow("other integers are not clamped")
            << QByteArray(R"({"curvatureTolerance": -9})") << true << Fields{{"curvatureTolerance", -9}};
        // Only JSON true and false count for these flags. The text "false" in particular must not
        // be taken for either value.
        QTest::newRow("boolean as 1, text or null keeps the value")
            << QByteArray(R"({"useNearbyMatches": 1, "neverAlignDifferences": "false", "sameAsLeftFileFormat": null})")
            << true << Fields();
        // Strings behave differently from numbers and booleans: a value of the wrong type clears
        // the field where those would keep it.
        QTest::newRow("string key holding a number empties it")
            << QByteArray(R"({"leftEncoding": 5})") << true << Fields{{"leftEncoding", QString()}};
        QTest::newRow("list key holding a string empties it")
            << QByteArray(R"({"unimportantText": "skip"})") << true << Fields{{"unimportantText", QStringList()}};
        // The element 1 turns into an empty string and is not dropped, so the elements of the list
        // keep their positions.
        QTest::newRow("list element that is no string reads empty")
            << QByteArray(R"({"leftReplaceFind": ["a", 1]})") << true
            << Fields{{"leftReplaceFind", QStringList{"a", ""}}};
        // The record read into has every whitespace kind important and case not.
        QTest::newRow("older object derives the importance flags")
            << QByteArray(R"({"ignoreCase": false, "ignoreWhitespace": true})") << true
            << Fields{{"ignoreCase", false}, {"importantCharacterCase", true}, {"ignoreWhitespace", true},
                      {"importantLeadingWhitespace", false}, {"importantEmbeddedWhitespace", false},
                      {"importantTrailingWhitespace", false}};
        // With both kinds of flag present, the ignore flags are derived again and their stored
        // values lose. Important character case gives ignoreCase false although the object says
        // true, and three unimportant whitespace kinds give ignoreWhitespace true although it says
        // false.
        QTest::newRow("importance flags overrule the ignore flags")
            << QByteArray(R"({"importantCharacterCase": true, "importantLeadingWhitespace": false,
                              "importantEmbeddedWhitespace": false, "importantTrailingWhitespace": false,
                              "ignoreCase": true, "ignoreWhitespace": false})")
            << true
            << Fields{{"importantCharacterCase", true}, {"importantLeadingWhitespace", false},
                      {"importantEmbeddedWhitespace", false}, {"importantTrailingWhitespace", false},
                      {"ignoreCase", false}, {"ignoreWhitespace", true}};
    }
    void textReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(Fields, changed);
        TextSessionSettings record = unusualSettings();
        // With each whitespace kind important at the start, the rows that turn them off must list
        // all three as changed.
        record.importantEmbeddedWhitespace = record.importantTrailingWhitespace = true;
        // The snapshot is taken before the read, so a field that the reader touches without the
        // row naming it shows up as a difference.
        Fields expected = fieldsOf(record);
        for (auto it = changed.begin(); it != changed.end(); ++it)
            expected[it.key()] = it.value();
        QString error;
        QCOMPARE(textSessionSettingsFromJson(objectOf(json), &record, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        compareFields(fieldsOf(record), expected);
    }

    void importanceReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no keys") << QByteArray("{}") << false;
        // A usable key does not help: another schema name refuses the whole object.
        QTest::newRow("foreign schema") << QByteArray(R"({"schema": "Other/1", "ignoreBlankLines": true})") << false;
        // The schema name is compared with regard to letter case.
        QTest::newRow("schema differing in case")
            << QByteArray(R"({"schema": "pallatorncompare.textimportance/1", "ignoreBlankLines": true})") << false;
        // A missing schema, an empty one and one that is not a string are let through in this and
        // the next two rows. What refuses an object is non-empty text that differs from the
        // expected name.
        QTest::newRow("no schema") << QByteArray(R"({"ignoreBlankLines": true})") << true;
        QTest::newRow("empty schema") << QByteArray(R"({"schema": "", "ignoreBlankLines": true})") << true;
        QTest::newRow("schema as a number") << QByteArray(R"({"schema": 1, "ignoreBlankLines": true})") << true;
        QTest::newRow("own schema")
            << QByteArray(R"({"schema": "PallatornCompare.TextImportance/1", "ignoreBlankLines": true})") << true;
    }
    void importanceReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        TextSessionSettings record;
        QString error;
        QCOMPARE(importanceRulesFromJson(objectOf(json), &record, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        // The record starts with its defaults, and the rows other than "no keys" hold
        // ignoreBlankLines true. The flag therefore ends up set exactly when the object was
        // accepted, and a refusal must not have stored it.
        QCOMPARE(record.ignoreBlankLines, accepted);
        // A null record is refused even where the same object was accepted above, and the error
        // argument may be left out.
        QVERIFY(!importanceRulesFromJson(objectOf(json), nullptr));
    }

    void folderReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<Fields>("changed");
        QTest::addColumn<QStringList>("excluded"); // the list handed in starts as {"kept"}
        const QStringList kept{"kept"};
        // A refusal is the one case here in which the overrides survive a missing alignOverrides
        // key.
        QTest::newRow("no keys") << QByteArray("{}") << false << Fields() << kept;
        // An accepted object without alignOverrides clears the overrides and does not keep them.
        // This is why the writer has to put the key there even for an empty list.
        QTest::newRow("basis alone also empties the overrides")
            << QByteArray(R"({"compareBasis": 1})") << true
            << Fields{{"compareBasis", 1}, {"alignOverrides", QVariantList()}} << kept;
        // 7 becomes 2 here and -1 becomes 0 in the next row, so the basis is held to 0 to 2.
        QTest::newRow("basis above its range is clamped")
            << QByteArray(R"({"compareBasis": 7})") << true
            << Fields{{"compareBasis", 2}, {"alignOverrides", QVariantList()}} << kept;
        QTest::newRow("basis below its range is clamped")
            << QByteArray(R"({"compareBasis": -1})") << true
            << Fields{{"compareBasis", 0}, {"alignOverrides", QVariantList()}} << kept;
        // The text "2" is not converted, so the basis stays, but the object still counts as
        // accepted and the overrides are cleared.
        QTest::newRow("basis as text keeps the value")
            << QByteArray(R"({"compareBasis": "2"})") << true << Fields{{"alignOverrides", QVariantList()}} << kept;
        // Of the four elements two remain. The pair of empty masks and the plain "x" are skipped,
        // {"left": "a*"} gives "a*" with an empty right, and in the last one the number 1 reads as
        // empty, which leaves an empty left with "b".
        QTest::newRow("overrides: empty pairs and plain strings skipped, a lone left kept")
            << QByteArray(R"({"alignOverrides": [{"left": "", "right": ""}, "x", {"left": "a*"}, {"left": 1, "right": "b"}]})")
            << true
            << Fields{{"alignOverrides", QVariantList{QStringList{"a*", ""}, QStringList{"", "b"}}}} << kept;
        QTest::newRow("mask list that is no array empties it")
            << QByteArray(R"({"excludeFiles": {"a": 1}})") << true
            << Fields{{"excludeFiles", QStringList()}, {"alignOverrides", QVariantList()}} << kept;
        // excludedNames is enough by itself for the object to be accepted. In the other rows the
        // key is absent and the caller's list stays {"kept"}.
        QTest::newRow("excluded names replace the list")
            << QByteArray(R"({"excludedNames": ["a", "b"]})") << true << Fields{{"alignOverrides", QVariantList()}}
            << QStringList{"a", "b"};
    }
    void folderReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(Fields, changed);
        QFETCH(QStringList, excluded);
        FolderSessionSettings record = unusualFolderSettings();
        Fields expected = folderFieldsOf(record);
        for (auto it = changed.begin(); it != changed.end(); ++it)
            expected[it.key()] = it.value();
        QStringList excludedNames{"kept"};
        QString error;
        // The list of ignored names is passed as null while the excluded one is given, so each
        // must be optional by itself.
        QCOMPARE(folderSessionSettingsFromJson(objectOf(json), &record, &excludedNames, nullptr, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        compareFields(folderFieldsOf(record), expected);
        QCOMPARE(excludedNames, excluded);
    }

    // Text that is truncated, not JSON or not an object is refused with a message before any
    // reader sees it, so the record stays as it was.
    void malformedText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        // The text breaks off inside the list, after a complete compareBasis. That first value
        // must not come through on its own.
        QTest::newRow("truncated") << QByteArray(R"({"compareBasis": 1, "excludeFiles": ["*.o")") << false;
        QTest::newRow("not JSON") << QByteArray("compareBasis=1") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Valid JSON is not enough: the outermost value has to be an object, even if the array
        // holds one.
        QTest::newRow("an array") << QByteArray(R"([{"compareBasis": 1}])") << false;
        QTest::newRow("a number") << QByteArray("1") << false;
        // The length is given because the first byte is zero. Taken as a C string the array would
        // be empty and would repeat the row above.
        QTest::newRow("binary bytes") << QByteArray("\x00\xff\xfe{", 4) << false;
        QTest::newRow("an object") << QByteArray(R"({"compareBasis": 1})") << true;
    }
    void malformedText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        // The marker key shows whether a refused text has changed the caller's object.
        QJsonObject object{{"untouched", true}};
        QString error;
        QCOMPARE(jsonObjectFromText(text, &object, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        FolderSessionSettings record = unusualFolderSettings();
        if (accepted) {
            QVERIFY(folderSessionSettingsFromJson(object, &record));
            QCOMPARE(record.compareBasis, 1);
        } else {
            // The extra parentheses keep the macro from splitting the braced list at its comma.
            QCOMPARE(object, (QJsonObject{{"untouched", true}}));
        }
    }
};

QTEST_GUILESS_MAIN(TestOptionsJson)
#include "tst_optionsjson.moc"
