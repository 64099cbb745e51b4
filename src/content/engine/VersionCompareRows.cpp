#include "content/engine/VersionCompareRows.h"

#include "content/engine/VersionLabels.h"
#include "core/Translate.h"

#include <QPair>
#include <QSet>

#include <algorithm>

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
void addStringRows(const VersionStrings& leftTable, const VersionStrings& rightTable, const Add& add)
{
    const QMap<QString, QString>& leftStrings = leftTable.strings;
    const QMap<QString, QString>& rightStrings = rightTable.strings;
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
    QStringList allKeys = leftTable.keys;
    for (const QString& key : rightTable.keys) {
        if (!leftStrings.contains(key))
            allKeys.append(key);
    }
    for (const QString& key : std::as_const(allKeys)) {
        if (!shown.contains(key))
            addString(key);
    }
}

// A side's string tables, the main one first.
QList<VersionStrings> tablesOf(const FileVersionInfo& info)
{
    QList<VersionStrings> tables;
    if (!info.stringTable.isEmpty() || !info.keys.isEmpty())
        tables.append({info.stringTableKey, info.stringTable, info.keys, info.strings});
    return tables + info.otherTables;
}

bool holdsTable(const QList<VersionStrings>& tables, const QString& tableKey)
{
    return std::any_of(tables.cbegin(), tables.cend(),
                       [&](const VersionStrings& table) { return table.tableKey == tableKey; });
}

// Takes the table of that key out of the list; the empty table when the list has none.
VersionStrings takeTable(QList<VersionStrings>& tables, const QString& tableKey)
{
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (tables.at(i).tableKey == tableKey)
            return tables.takeAt(i);
    }
    return VersionStrings();
}

// The two sides' string tables, paired by their language and code page whatever order the files
// list them in. The main pair is the left main table with its namesake on the right, else the
// right main table with its namesake on the left; two files holding no common language (one
// product built in two languages) have their main tables paired with each other.
struct PairedTables
{
    VersionStrings mainTable[2];
    QList<QPair<VersionStrings, VersionStrings>> others;
};

PairedTables pairTables(const FileVersionInfo& left, const FileVersionInfo& right)
{
    QList<VersionStrings> lefts = tablesOf(left);
    QList<VersionStrings> rights = tablesOf(right);
    PairedTables paired;
    QString mainKey;
    if (!lefts.isEmpty() && holdsTable(rights, lefts.first().tableKey))
        mainKey = lefts.first().tableKey;
    else if (!rights.isEmpty() && holdsTable(lefts, rights.first().tableKey))
        mainKey = rights.first().tableKey;
    if (!mainKey.isEmpty()) {
        paired.mainTable[0] = takeTable(lefts, mainKey);
        paired.mainTable[1] = takeTable(rights, mainKey);
    } else {
        if (!lefts.isEmpty())
            paired.mainTable[0] = lefts.takeFirst();
        if (!rights.isEmpty())
            paired.mainTable[1] = rights.takeFirst();
    }
    while (!lefts.isEmpty()) {
        VersionStrings leftTable = lefts.takeFirst();
        VersionStrings rightTable = takeTable(rights, leftTable.tableKey);
        paired.others.append({std::move(leftTable), std::move(rightTable)});
    }
    for (VersionStrings& rightTable : rights)
        paired.others.append({VersionStrings(), std::move(rightTable)});
    return paired;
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

    const PairedTables tables = pairTables(left, right);
    group = trText("Translation");
    add(trText("Language"), left.translation, right.translation);
    add(trText("Translations"), left.translations, right.translations);
    add(trText("String table"), tables.mainTable[0].label, tables.mainTable[1].label);
    group = trText("Changes");
    add(trText("Language"), left.translation, right.translation);

    group = trText("Strings");
    add(trText("Unknown (%1)").arg(QStringLiteral("CompileDate")), left.fileDate, right.fileDate);
    addStringRows(tables.mainTable[0], tables.mainTable[1], add);

    // Each table's own row names it on the side that holds it, so a table one side lacks is told
    // even when it holds no strings.
    for (const auto& [leftTable, rightTable] : tables.others) {
        group = trText("Strings: %1").arg(!leftTable.label.isEmpty() ? leftTable.label : rightTable.label);
        add(trText("String table"), leftTable.label, rightTable.label);
        addStringRows(leftTable, rightTable, add);
    }
    return rows;
}
