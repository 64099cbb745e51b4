/*
 * Converts text and folder compare options to JSON objects and back, driven by tables that pair
 * each key name with a record field. writeKeys and readKeys walk a range of such a table, and
 * std::visit picks the toJson or readValue overload that fits the field's type. One table
 * therefore serves both directions, and a simple option needs only one new row. Readers call
 * refuseEmpty before touching the record, then read the keys, and only then do the work that
 * depends on them, such as settling the ignore flags or replacing the alignment overrides.
 */
#include "session/OptionsJson.h"

#include "core/Translate.h"
#include "session/JsonObjectText.h"
#include "session/SettingsField.h"

#include <QJsonValue>

#include <algorithm>
#include <iterator>
#include <limits>
#include <variant>

namespace {

// One key of a JSON form, named after its field. An integer field may carry the range of the
// enumeration it holds.
template <typename Record>
struct JsonKey {
    const char* name;
    SettingsField<Record> field;
    // The defaults span the whole int range, so clamping changes nothing for a key that names no
    // range of its own. Only the int overload of readValue uses these limits.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
};

// 0 "Standard", 1 "Myers", 2 "Patience", 3 "Unaligned".
constexpr int kLastAlignAlgorithm = 3;

using TextKey = JsonKey<TextSessionSettings>;
using FolderKey = JsonKey<FolderSessionSettings>;

// The text options; the importance rules are the first kImportanceKeyCount of them. Objects
// keep their keys sorted, so the order here is only that of this split.
const TextKey kTextKeys[] = {
    {"importantLeadingWhitespace", &TextSessionSettings::importantLeadingWhitespace},
    {"importantEmbeddedWhitespace", &TextSessionSettings::importantEmbeddedWhitespace},
    {"importantTrailingWhitespace", &TextSessionSettings::importantTrailingWhitespace},
    {"importantEverythingElse", &TextSessionSettings::importantEverythingElse},
    {"importantCharacterCase", &TextSessionSettings::importantCharacterCase},
    {"orphanLinesAlwaysImportant", &TextSessionSettings::orphanLinesAlwaysImportant},
    {"compareLineEndings", &TextSessionSettings::compareLineEndings},
    {"ignoreBlankLines", &TextSessionSettings::ignoreBlankLines},
    {"unimportantText", &TextSessionSettings::unimportantText},
    {"ignoreWhitespace", &TextSessionSettings::ignoreWhitespace},
    {"ignoreCase", &TextSessionSettings::ignoreCase},
    {"ignoreLineEndings", &TextSessionSettings::ignoreLineEndings},
    {"leftReadOnly", sideField(&TextSessionSettings::readOnly, Side::Left)},
    {"rightReadOnly", sideField(&TextSessionSettings::readOnly, Side::Right)},
    {"leftFileType", sideField(&TextSessionSettings::fileType, Side::Left)},
    {"leftEncoding", sideField(&TextSessionSettings::encoding, Side::Left)},
    {"leftEol", sideField(&TextSessionSettings::eol, Side::Left)},
    {"rightFileType", sideField(&TextSessionSettings::fileType, Side::Right)},
    {"rightEncoding", sideField(&TextSessionSettings::encoding, Side::Right)},
    {"rightEol", sideField(&TextSessionSettings::eol, Side::Right)},
    {"alignAlgorithm", &TextSessionSettings::alignAlgorithm, 0, kLastAlignAlgorithm},
    {"curvatureTolerance", &TextSessionSettings::curvatureTolerance},
    {"useNearbyMatches", &TextSessionSettings::useNearbyMatches},
    {"neverAlignDifferences", &TextSessionSettings::neverAlignDifferences},
    {"sameAsLeftFileFormat", &TextSessionSettings::sameAsLeftFileFormat},
    {"leftReplaceFind", sideField(&TextSessionSettings::replaceFind, Side::Left)},
    {"leftReplaceWith", sideField(&TextSessionSettings::replaceWith, Side::Left)},
    {"rightReplaceFind", sideField(&TextSessionSettings::replaceFind, Side::Right)},
    {"rightReplaceWith", sideField(&TextSessionSettings::replaceWith, Side::Right)},
};
// Covers the rows from importantLeadingWhitespace to unimportantText. Adding, removing or moving a
// row among them means adjusting this number, or importance files would gain or lose a key.
constexpr std::size_t kImportanceKeyCount = 9;

// A half-open stretch of a key table; begin and end let a range-based for walk it. It holds
// pointers only, so the table must outlive it, as the file-level arrays do.
template <typename Record>
struct KeyRange {
    const JsonKey<Record>* first;
    const JsonKey<Record>* last;
    const JsonKey<Record>* begin() const { return first; }
    const JsonKey<Record>* end() const { return last; }
};
const KeyRange<TextSessionSettings> kImportanceRange{std::begin(kTextKeys),
                                                     std::begin(kTextKeys) + kImportanceKeyCount};
const KeyRange<TextSessionSettings> kTextRange{std::begin(kTextKeys), std::end(kTextKeys)};

const FolderKey kFolderKeys[] = {
    {"leftReadOnly", sideField(&FolderSessionSettings::readOnly, Side::Left)},
    {"rightReadOnly", sideField(&FolderSessionSettings::readOnly, Side::Right)},
    {"compareBasis", &FolderSessionSettings::compareBasis, int(CompareMethod::Rules), int(CompareMethod::Binary)},
    {"timeToleranceSec", &FolderSessionSettings::timeToleranceSec},
    {"excludeOsFiles", &FolderSessionSettings::excludeOsFiles},
    {"includeFiles", &FolderSessionSettings::includeFiles},
    {"excludeFiles", &FolderSessionSettings::excludeFiles},
    {"includeFolders", &FolderSessionSettings::includeFolders},
    {"excludeFolders", &FolderSessionSettings::excludeFolders},
};

const KeyRange<FolderSessionSettings> kFolderRange{std::begin(kFolderKeys), std::end(kFolderKeys)};

const QString kSchemaKey = QStringLiteral("schema");
const QString kAlignOverridesKey = QStringLiteral("alignOverrides");
const QString kExcludedNamesKey = QStringLiteral("excludedNames");
const QString kIgnoredNamesKey = QStringLiteral("ignoredNames");

// One toJson overload exists for each field type used in the tables. A field of a new type needs
// an overload both here and in readValue.
QJsonValue toJson(bool value)
{
    return value;
}
QJsonValue toJson(int value)
{
    return value;
}
QJsonValue toJson(const QString& value)
{
    return value;
}
QJsonValue toJson(const QStringList& value)
{
    return QJsonArray::fromStringList(value);
}

template <typename Record>
void writeKeys(const KeyRange<Record>& keys, const Record& record, QJsonObject* object)
{
    for (const JsonKey<Record>& key : keys)
        std::visit([&](auto member) { object->insert(QLatin1String(key.name), toJson(fieldOf(record, member))); }, key.field);
}

// A boolean key counts only as a JSON boolean: 1, "true" and null leave the field alone.
void readValue(const QJsonValue& value, bool* field, int, int)
{
    // The two unnamed int parameters keep all overloads callable with the same arguments from
    // readKeys.
    if (value.isBool())
        *field = value.toBool();
}

// Only a whole number within the 32-bit range counts; the field then takes it clamped to
// [minimum, maximum].
void readValue(const QJsonValue& value, int* field, int minimum, int maximum)
{
    int number = 0;
    // With the range 0 to 3 of alignAlgorithm, 7 is stored as 3 and -1 as 0, while 2.5 or
    // 3000000000 fails the check and leaves the field alone.
    if (jsonWholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &number))
        *field = std::clamp(number, minimum, maximum);
}

// A present key of another type than string empties the field.
void readValue(const QJsonValue& value, QString* field, int, int)
{
    // QJsonObject::value gives an undefined value for a missing key, which is how absence is told
    // from null. A null is present, and toString turns it into an empty string.
    if (!value.isUndefined())
        *field = value.toString();
}

// A present key that is not an array empties the list.
void readValue(const QJsonValue& value, QStringList* field, int, int)
{
    if (!value.isUndefined())
        *field = jsonArrayToStringList(value.toArray());
}

template <typename Record>
void readKeys(const KeyRange<Record>& keys, const QJsonObject& object, Record* record)
{
    for (const JsonKey<Record>& key : keys) {
        const QJsonValue value = object.value(QLatin1String(key.name));
        // The field's pointer type selects the readValue overload, and with it the rule for a
        // value of the wrong JSON type.
        std::visit([&](auto member) { readValue(value, &fieldOf(*record, member), key.minimum, key.maximum); }, key.field);
    }
}

// The refusals every reader shares: no record, or nothing to read.
bool refuseEmpty(const QJsonObject& object, const void* record, QString* error)
{
    // True means refused, so callers return false on it. The record comes as a void pointer
    // because it is only tested for null, which lets one function serve both record types.
    if (record && !object.isEmpty())
        return false;
    if (error)
        *error = trText("The options are empty.");
    return true;
}

} // namespace

QStringList jsonArrayToStringList(const QJsonArray& array)
{
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue& value : array)
        list << value.toString();
    return list;
}

QJsonObject importanceRulesToJson(const TextSessionSettings& settings)
{
    QJsonObject object;
    object.insert(kSchemaKey, QLatin1String(kImportanceRulesSchema));
    writeKeys(kImportanceRange, settings, &object);
    return object;
}

bool importanceRulesFromJson(const QJsonObject& object, TextSessionSettings* settings, QString* error)
{
    // Both refusals come before readKeys, so a refused object leaves the record unchanged.
    if (refuseEmpty(object, settings, error))
        return false;
    const QString schema = object.value(kSchemaKey).toString();
    // A missing schema key reads as an empty string and is accepted.
    if (!schema.isEmpty() && schema != QLatin1String(kImportanceRulesSchema)) {
        if (error)
            *error = trText("Unknown importance rules format: %1").arg(schema);
        return false;
    }
    readKeys(kImportanceRange, object, settings);
    // Has to follow readKeys, since it works on the record just filled. The keys ignoreWhitespace,
    // ignoreCase and ignoreLineEndings lie outside the importance range and are not read from such
    // an object.
    settings->deriveIgnoreFlags();
    return true;
}

QJsonObject textSessionSettingsToJson(const TextSessionSettings& settings)
{
    QJsonObject object;
    writeKeys(kTextRange, settings, &object);
    return object;
}

bool textSessionSettingsFromJson(const QJsonObject& object, TextSessionSettings* settings, QString* error)
{
    if (refuseEmpty(object, settings, error))
        return false;
    // Reads both the importance and the ignore flags; the branch below then settles which set
    // decides. A single importance key stands for the whole group there, and
    // textSessionSettingsToJson always writes it.
    readKeys(kTextRange, object, settings);
    // Objects written before the importance flags existed carry only the ignore flags.
    if (object.contains(QLatin1String("importantLeadingWhitespace")))
        settings->deriveIgnoreFlags();
    else
        settings->applyIgnoreFlags();
    return true;
}

QJsonObject folderSessionSettingsToJson(const FolderSessionSettings& settings, const QStringList& excludedNames,
                                        const QStringList& ignoredNames)
{
    QJsonObject object;
    writeKeys(kFolderRange, settings, &object);
    QJsonArray overrides;
    for (const AlignOverride& pair : settings.alignOverrides)
        overrides.append(QJsonObject{{QStringLiteral("left"), pair.mask[Side::Left]},
                                     {QStringLiteral("right"), pair.mask[Side::Right]}});
    // Written even when empty, whereas an empty name list leaves its key out. The reader then does
    // not touch the caller's list, so that list must already hold what a missing key should mean.
    object.insert(kAlignOverridesKey, overrides);
    if (!excludedNames.isEmpty())
        object.insert(kExcludedNamesKey, toJson(excludedNames));
    if (!ignoredNames.isEmpty())
        object.insert(kIgnoredNamesKey, toJson(ignoredNames));
    return object;
}

bool folderSessionSettingsFromJson(const QJsonObject& object, FolderSessionSettings* settings,
                                   QStringList* excludedNames, QStringList* ignoredNames, QString* error)
{
    if (refuseEmpty(object, settings, error))
        return false;
    readKeys(kFolderRange, object, settings);
    // The overrides are replaced in every case, also by none when the key is missing.
    settings->alignOverrides.clear();
    // A missing key or a value that is no array gives an empty array and no passes. An element
    // that is no object yields two empty masks and is skipped, while a pair with one mask filled
    // is kept.
    for (const QJsonValue& element : object.value(kAlignOverridesKey).toArray()) {
        const QJsonObject pair = element.toObject();
        const QString left = pair.value(QStringLiteral("left")).toString();
        const QString right = pair.value(QStringLiteral("right")).toString();
        if (!left.isEmpty() || !right.isEmpty())
            settings->alignOverrides.append({left, right});
    }
    // The zeros only fill the range parameters, which the string list overload ignores.
    if (excludedNames && object.contains(kExcludedNamesKey))
        readValue(object.value(kExcludedNamesKey), excludedNames, 0, 0);
    if (ignoredNames && object.contains(kIgnoredNamesKey))
        readValue(object.value(kIgnoredNamesKey), ignoredNames, 0, 0);
    return true;
}
