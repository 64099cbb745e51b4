/*
 * Supplies the items of the encoding and file-type choosers and converts between those items and
 * the values kept for them. One encoding table feeds the lookups by id and by codec name as well
 * as the override list, so an entry added there reaches all three. For the options dialog, one
 * function of each pair turns a stored value into the item to select, and its counterpart turns
 * the chosen item back into a value. Values that match no entry mostly pass through unchanged
 * instead of being rejected.
 */
#include "diff/TextFormatChoices.h"

#include "core/Translate.h"
#include "diff/TextEncoding.h"

#include <QHash>

namespace {

// The file types after the detected one, in chooser order; their English names are stored.
const char* const kNamedFileTypes[] = {
    QT_TRANSLATE_NOOP("Ombrelayne", "C/C++ source"), QT_TRANSLATE_NOOP("Ombrelayne", "Python script"),
    QT_TRANSLATE_NOOP("Ombrelayne", "XML / HTML"),   QT_TRANSLATE_NOOP("Ombrelayne", "SQL"),
    QT_TRANSLATE_NOOP("Ombrelayne", "Shell script"),
};

} // namespace

QList<EncodingChoice> encodingChoices()
{
    // Text and id may differ: "CP949 (UHC)" has the id "CP949". The override chooser hands back
    // the text, not the id, so rewording a text also changes the value an override yields.
    return {
        {QStringLiteral("UTF-8"), QStringLiteral("UTF-8")},
        {QStringLiteral("ASCII"), QStringLiteral("ASCII")},
        {QStringLiteral("Windows-1252"), QStringLiteral("Windows-1252")},
        {QStringLiteral("ISO-8859-15"), QStringLiteral("ISO-8859-15")},
        {QStringLiteral("Windows-1250"), QStringLiteral("Windows-1250")},
        {QStringLiteral("ISO-8859-2"), QStringLiteral("ISO-8859-2")},
        {QStringLiteral("GBK"), QStringLiteral("GBK")},
        {QStringLiteral("Big5"), QStringLiteral("Big5")},
        {QStringLiteral("Shift-JIS"), QStringLiteral("Shift-JIS")},
        {QStringLiteral("EUC-JP"), QStringLiteral("EUC-JP")},
        {QStringLiteral("ISO-2022-JP"), QStringLiteral("ISO-2022-JP")},
        {QStringLiteral("EUC-KR"), QStringLiteral("EUC-KR")},
        {QStringLiteral("CP949 (UHC)"), QStringLiteral("CP949")},
        {QStringLiteral("KOI8-R"), QStringLiteral("KOI8-R")},
        {QStringLiteral("Windows-1251"), QStringLiteral("Windows-1251")},
        {QStringLiteral("ISO-8859-5"), QStringLiteral("ISO-8859-5")},
        {QStringLiteral("UTF-16 LE"), QStringLiteral("UTF-16LE")},
        {QStringLiteral("UTF-16 BE"), QStringLiteral("UTF-16BE")},
        {QStringLiteral("UTF-32 LE"), QStringLiteral("UTF-32LE")},
        {QStringLiteral("UTF-32 BE"), QStringLiteral("UTF-32BE")},
        {trText("Auto detect"), QStringLiteral("auto")},
    };
}

QString encodingChoiceText(const QString& id)
{
    for (const EncodingChoice& choice : encodingChoices()) {
        if (choice.id == id)
            return choice.text;
    }
    return id;
}

QString encodingNameOfCodec(const QString& codecName)
{
    for (const EncodingChoice& choice : encodingChoices()) {
        // "auto" names no fixed encoding, so it cannot describe a converter. The ids are resolved
        // with no file bytes, and the first match wins, so table order decides if two ids resolve
        // to the same codec.
        if (choice.id != QLatin1String("ASCII") && choice.id != QLatin1String("auto")
            && resolveCodecName(choice.id, QByteArray()) == codecName)
            return choice.text;
    }
    return codecName;
}

QString canonicalFileTypeName(const QString& name)
{
    // Built once, under the thread-safe initialisation of a local static, and only read after.
    static const QHash<QString, QString> englishNames = {
        {QStringLiteral("其它一切"), QStringLiteral("Everything else")},
        {QStringLiteral("C/C++ 源代码"), QStringLiteral("C/C++ source")},
        {QStringLiteral("Python 脚本"), QStringLiteral("Python script")},
        {QStringLiteral("Shell 脚本"), QStringLiteral("Shell script")},
        {QStringLiteral("自动检测"), QStringLiteral("Auto detect")},
    };
    // The second argument is the default, so a name that is already English comes back as it is
    // and mapping twice changes nothing.
    return englishNames.value(name, name);
}

QStringList encodingOverrideItems()
{
    // The texts of the encoding combo's items, so that a stored override selects its item there.
    QStringList items{QStringLiteral("None")};
    for (const EncodingChoice& choice : encodingChoices()) {
        // "None" at the head of the list takes the place of automatic detection.
        if (choice.id != QLatin1String("auto"))
            items << choice.text;
    }
    return items;
}

QString encodingOverrideText(const QString& value)
{
    // An empty value and "Auto detect" both select "None", which encodingFromOverrideText turns
    // into "Auto detect"; an empty value therefore does not survive the round trip as empty.
    if (value.isEmpty() || value == QLatin1String("Auto detect"))
        return QStringLiteral("None");
    return value;
}

QString encodingFromOverrideText(const QString& text)
{
    return text == QLatin1String("None") ? QStringLiteral("Auto detect") : text;
}

QStringList fileTypeItems()
{
    QStringList items{trText("Detected (Everything Else)")};
    for (const char* type : kNamedFileTypes)
        items << trText(type);
    return items;
}

QString fileTypeComboText(const QString& value)
{
    // This item's label is not the translation of its stored name, so it is matched apart from the
    // table.
    if (value == QLatin1String("Everything else") || value == QStringLiteral("其它一切"))
        return trText("Detected (Everything Else)");
    // The store reads the Chinese item texts back as English names; under a translated user
    // interface those must select the translated item again.
    for (const char* type : kNamedFileTypes) {
        // The comparison uses the untranslated name: "Python script" selects whatever trText gives
        // for it.
        if (value == QLatin1String(type))
            return trText(type);
    }
    return value;
}

QString fileTypeFromComboText(const QString& text)
{
    // Only the translated beginning is compared, not the whole label; other items come back as
    // displayed, in the interface's language.
    return text.startsWith(trText("Detected")) ? QStringLiteral("Everything else") : text;
}
