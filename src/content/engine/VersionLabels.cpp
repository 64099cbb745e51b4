/*
 * Gives display texts for the numbers and string keys found in a version resource. Each function
 * looks its input up in a constant table or a switch and, when nothing fits, builds a text around
 * the raw value, so unknown input stays visible. The results for file OS, file type, language and
 * code page are fixed English or come from languageDisplayName, while string key labels go through
 * trText. No function changes any state, so they can be called in any order.
 */
#include "content/engine/VersionLabels.h"

#include "content/engine/HexLabel.h"
#include "core/Translate.h"
#include "platform/LanguageNames.h"

namespace {

// One table row. Value is quint32 for file OS and subtypes and quint16 for code pages.
template <typename Value>
struct Label
{
    Value value;
    const char* label;
};

// Value is deduced from both the table and the argument, so a call whose number type differs from
// the table's does not compile. Null means that no row matches.
template <typename Value, size_t N>
const char* labelOf(const Label<Value> (&table)[N], Value value)
{
    for (const Label<Value>& entry : table) {
        if (entry.value == value)
            return entry.label;
    }
    return nullptr;
}

// The values are this table's own: 0x10000 alone, for example, is not listed.
constexpr Label<quint32> kFileOs[] = {
    {0, "Unknown"},
    {0x10001, "MS-DOS"},
    {0x10002, "Windows 16-bit"},
    {0x10003, "MS-DOS, Windows 16-bit"},
    {0x10004, "Windows 32-bit"},
    {0x10007, "MS-DOS, Windows 32-bit"},
    {0x20001, "OS/2 16-bit"},
    {0x20002, "Presentation Manager 16-bit"},
    {0x20003, "OS/2 32-bit"},
    {0x20004, "OS/2 16-bit, PM 16-bit"},
    {0x20006, "Presentation Manager 32-bit"},
    {0x20007, "OS/2 32-bit, PM 32-bit"},
    {0x30003, "Windows NT 16-bit"},
    {0x30004, "Windows NT 32-bit"},
    {0x30005, "Windows NT, Windows 16-bit"},
    {0x40004, "Windows NT, Windows 32-bit"},
};

// File types of the fixed file information.
constexpr quint32 kTypeUnknown = 0;
// Only types with a text of their own are named here; others reach the default branch of
// fileTypeLabel.
constexpr quint32 kTypeApplication = 1;
constexpr quint32 kTypeDriver = 3;
constexpr quint32 kTypeFont = 4;
constexpr quint32 kTypeVirtualDevice = 5;
constexpr quint32 kTypeStaticLibrary = 7;

// The middle dot lies outside ASCII and takes two bytes in UTF-8, so these labels and the font
// ones must be read with fromUtf8; fromLatin1 would show two wrong characters. Subtypes that are
// not listed, such as 10, become "Driver (subtype 10)".
constexpr Label<quint32> kDriverSubtypes[] = {
    {1, "Driver \u00b7 Printer"},  {2, "Driver \u00b7 Keyboard"}, {3, "Driver \u00b7 Language"},
    {4, "Driver \u00b7 Display"},  {5, "Driver \u00b7 Mouse"},    {6, "Driver \u00b7 Network"},
    {7, "Driver \u00b7 System"},   {8, "Driver \u00b7 Installable"}, {9, "Driver \u00b7 Sound"},
    {12, "Driver \u00b7 Input (HID)"},
};

constexpr Label<quint32> kFontSubtypes[] = {
    {1, "Font \u00b7 Raster"},
    {2, "Font \u00b7 Vector"},
    {3, "Font \u00b7 TrueType"},
};

// Code page 0 is a real entry here, so it is never shown as "Code page 0".
constexpr Label<quint16> kCodePages[] = {
    {0, "System default ANSI"},
    {437, "OEM United States"},
    {850, "Multilingual Latin I (DOS)"},
    {852, "Latin II (DOS)"},
    {932, "Japanese Shift-JIS"},
    {936, "Simplified Chinese GBK"},
    {949, "Korean"},
    {950, "Traditional Chinese Big5"},
    {1200, "Unicode UTF-16 LE"},
    {1201, "Unicode UTF-16 BE"},
    {1252, "ANSI Latin I"},
    {65000, "UTF-7"},
    {65001, "UTF-8"},
};

// The label is the untranslated source text. QT_TRANSLATE_NOOP only marks it for the translation
// tools, which lets the table be constexpr; versionKeyLabel translates it at each lookup.
struct KeyLabel
{
    const char* key;
    const char* label;
};

// Looked up in this order, without regard to case.
constexpr KeyLabel kKeyLabels[] = {
    {"CompanyName", QT_TRANSLATE_NOOP("Ombrelayne", "Company name")},
    {"FileDescription", QT_TRANSLATE_NOOP("Ombrelayne", "File description")},
    {"FileVersion", QT_TRANSLATE_NOOP("Ombrelayne", "File version")},
    {"InternalName", QT_TRANSLATE_NOOP("Ombrelayne", "Internal name")},
    {"LegalCopyright", QT_TRANSLATE_NOOP("Ombrelayne", "Legal copyright")},
    {"LegalTrademarks", QT_TRANSLATE_NOOP("Ombrelayne", "Legal trademarks")},
    {"LegalTrademarks1", QT_TRANSLATE_NOOP("Ombrelayne", "Legal trademarks 1")},
    {"LegalTrademarks2", QT_TRANSLATE_NOOP("Ombrelayne", "Legal trademarks 2")},
    {"OriginalFilename", QT_TRANSLATE_NOOP("Ombrelayne", "Original filename")},
    {"ProductName", QT_TRANSLATE_NOOP("Ombrelayne", "Product name")},
    {"ProductVersion", QT_TRANSLATE_NOOP("Ombrelayne", "Product version")},
    {"Comments", QT_TRANSLATE_NOOP("Ombrelayne", "Comments")},
    {"PrivateBuild", QT_TRANSLATE_NOOP("Ombrelayne", "Private build")},
    {"SpecialBuild", QT_TRANSLATE_NOOP("Ombrelayne", "Special build")},
    {"BuildDate", QT_TRANSLATE_NOOP("Ombrelayne", "Build date")},
    {"CompileDate", QT_TRANSLATE_NOOP("Ombrelayne", "Compile date")},
    {"InternalBuild", QT_TRANSLATE_NOOP("Ombrelayne", "Internal build")},
    {"OriginalBuild", QT_TRANSLATE_NOOP("Ombrelayne", "Original build")},
    {"Subversion Revision", QT_TRANSLATE_NOOP("Ombrelayne", "Subversion revision")},
    {"SVN Revision", QT_TRANSLATE_NOOP("Ombrelayne", "SVN revision")},
    {"GitCommit", QT_TRANSLATE_NOOP("Ombrelayne", "Git commit")},
    {"FileVersionShort", QT_TRANSLATE_NOOP("Ombrelayne", "File version (short)")},
    {"ProductVersionShort", QT_TRANSLATE_NOOP("Ombrelayne", "Product version (short)")},
};

} // namespace

// The number must match a row as a whole; its parts are not decoded separately. The commas in the
// labels matter: the version compare cuts at the first one for files without valid PE headers, so
// 0x40004, "Windows NT, Windows 32-bit", appears there as "Windows NT".
QString fileOsLabel(quint32 fileOs)
{
    if (const char* label = labelOf(kFileOs, fileOs))
        return QString::fromLatin1(label);
    return upperHexLabel("Unknown (0x%1)", fileOs, 8);
}

// The subtype counts only for drivers, fonts and virtual devices, since the same number means
// something else in each: 2 is a keyboard driver but a vector font. The other types ignore it.
QString fileTypeLabel(quint32 fileType, quint32 fileSubtype)
{
    switch (fileType) {
    case kTypeUnknown:
        return QStringLiteral("Unknown");
    case kTypeApplication:
        return QStringLiteral("Application");
    case kTypeDriver:
        // The label's scope ends with the if statement, so the font case can declare its own
        // without a clash.
        if (const char* label = labelOf(kDriverSubtypes, fileSubtype))
            return QString::fromUtf8(label);
        return QStringLiteral("Driver (subtype %1)").arg(fileSubtype);
    case kTypeFont:
        if (const char* label = labelOf(kFontSubtypes, fileSubtype))
            return QString::fromUtf8(label);
        return QStringLiteral("Font (subtype %1)").arg(fileSubtype);
    case kTypeVirtualDevice:
        if (fileSubtype == 0)
            return QStringLiteral("Virtual device (VXD)");
        // At least four lower-case hex digits, padded with zeros: subtype 0x21 ends in "0021". The
        // wide literal holds the dot directly and needs no fromUtf8.
        return QStringLiteral("Virtual device \u00b7 %1").arg(fileSubtype, 4, 16, QLatin1Char('0'));
    case kTypeStaticLibrary:
        return QStringLiteral("Static library");
    default:
        return upperHexLabel("Type (0x%1)", fileType, 8);
    }
}

QString languageLabel(quint16 languageId)
{
    // Answered before the name lookup, so 0 has the same text whatever languageDisplayName would
    // return for it.
    if (languageId == 0)
        return QStringLiteral("Language neutral");
    const QString name = languageDisplayName(languageId);
    // An empty name means the lookup knew none, and the number is shown instead.
    if (!name.isEmpty())
        return name;
    return upperHexLabel("Language 0x%1", languageId, 4);
}

QString codePageLabel(quint16 codePage)
{
    if (const char* label = labelOf(kCodePages, codePage))
        return QString::fromLatin1(label);
    return QStringLiteral("Code page %1").arg(codePage);
}

// Spaces around the key and its case are ignored for the lookup, so " productname" still gives
// "Product name". Two keys of one table that differ only in case therefore get the same label.
QString versionKeyLabel(const QString& key)
{
    const QString trimmed = key.trimmed();
    for (const KeyLabel& entry : kKeyLabels) {
        if (trimmed.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0)
            return trText(entry.label);
    }
    // Shows the key as it was passed in, not the trimmed copy. A translation of this text must
    // keep the %1, or the key is lost.
    return trText("Unknown (%1)").arg(key);
}
