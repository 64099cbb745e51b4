#include "content/engine/VersionCompareRows.h"

#include "content/engine/VersionLabels.h"
#include "core/Translate.h"

#include <QSet>

namespace {

// The string keys shown first, when either file has them, in this order.
const char* const kKnownKeys[] = {
    "Comments",        "CompanyName",      "FileDescription",  "FileVersion",      "InternalName",
    "LegalCopyright",  "LegalTrademarks",  "LegalTrademarks1", "LegalTrademarks2", "OriginalFilename",
    "PrivateBuild",    "ProductName",      "ProductVersion",   "SpecialBuild",     "BuildDate",
    "CompileDate",     "InternalBuild",    "Subversion Revision", "SVN Revision",  "GitCommit",
};

QString byteCountText(const FileVersionInfo& info)
{
    return info.exists ? exactByteCount(info.fileSize) : QString();
}

// Without PE headers, the operating system is taken from the fixed information's file OS, up to
// its first comma.
QString operatingSystemText(const FileVersionInfo& info)
{
    return info.peValid ? info.os : info.fileOs.section(QLatin1Char(','), 0, 0).trimmed();
}

QString peText(const FileVersionInfo& info, const QString& text)
{
    return info.peValid ? text : QString();
}

// The rows of two string tables: the well-known keys first, in their order, then the rest as the
// left and then the right table hold them.
template <typename Add>
void addStringRows(const QStringList& leftKeys, const QMap<QString, QString>& leftStrings,
                   const QStringList& rightKeys, const QMap<QString, QString>& rightStrings, const Add& add)
{
    QSet<QString> shown;
    const auto addString = [&](const QString& key) {
        add(versionKeyLabel(key), leftStrings.value(key), rightStrings.value(key));
    };
    for (const char* known : kKnownKeys) {
        const QString key = QString::fromLatin1(known);
        if (leftStrings.contains(key) || rightStrings.contains(key)) {
            addString(key);
            shown.insert(key);
        }
    }
    QStringList allKeys = leftKeys;
    for (const QString& key : rightKeys) {
        if (!leftStrings.contains(key))
            allKeys.append(key);
    }
    for (const QString& key : std::as_const(allKeys)) {
        if (!shown.contains(key))
            addString(key);
    }
}

const VersionStrings& tableOf(const FileVersionInfo& info, const QString& tableKey, const VersionStrings& none)
{
    for (const VersionStrings& table : info.otherTables) {
        if (table.tableKey == tableKey)
            return table;
    }
    return none;
}

} // namespace

QList<ComparedRow> versionCompareRows(const FileVersionInfo& left, const FileVersionInfo& right)
{
    QList<ComparedRow> rows;
    QString group;
    const auto add = [&](const QString& name, const QString& leftValue, const QString& rightValue) {
        rows.append({group, name, {leftValue, rightValue}, QString()});
    };

    group = trText("Code");
    add(trText("Data"), byteCountText(left), byteCountText(right));

    group = trText("PE header");
    add(trText("Operating system"), operatingSystemText(left), operatingSystemText(right));
    add(trText("Processor"), peText(left, left.machine), peText(right, right.machine));
    add(trText("Flags"), peText(left, left.characteristics), peText(right, right.characteristics));
    add(trText("User interface"), peText(left, left.subsystem), peText(right, right.subsystem));
    add(trText("DLL characteristics"), peText(left, left.dllCharacteristics),
        peText(right, right.dllCharacteristics));

    group = trText("Fixed");
    add(trText("File version"), versionStringOf(left, true), versionStringOf(right, true));
    add(trText("Product version"), versionStringOf(left, false), versionStringOf(right, false));
    add(trText("Operating system"), left.fileOs, right.fileOs);
    add(trText("File type"), left.fileType, right.fileType);

    group = trText("Translation");
    add(trText("Language"), left.translation, right.translation);
    add(trText("String table"), left.stringTable, right.stringTable);
    group = trText("Changes");
    add(trText("Language"), left.translation, right.translation);

    group = trText("Strings");
    add(trText("Unknown (%1)").arg(QStringLiteral("CompileDate")), left.fileDate, right.fileDate);
    addStringRows(left.keys, left.strings, right.keys, right.strings, add);

    // The other string tables pair by their language and code page; a table one side lacks shows
    // its strings on the other side alone.
    QStringList tableKeys;
    for (const FileVersionInfo* info : {&left, &right}) {
        for (const VersionStrings& table : info->otherTables) {
            if (!tableKeys.contains(table.tableKey))
                tableKeys << table.tableKey;
        }
    }
    const VersionStrings none;
    for (const QString& tableKey : std::as_const(tableKeys)) {
        const VersionStrings& leftTable = tableOf(left, tableKey, none);
        const VersionStrings& rightTable = tableOf(right, tableKey, none);
        group = trText("Strings: %1").arg(!leftTable.label.isEmpty() ? leftTable.label : rightTable.label);
        addStringRows(leftTable.keys, leftTable.strings, rightTable.keys, rightTable.strings, add);
    }
    return rows;
}
