#include "content/engine/VersionCompareRows.h"

#include "content/engine/VersionLabels.h"
#include "core/Translate.h"

#include <QLocale>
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
    return info.exists ? trText("%1 bytes").arg(QLocale().toString(info.fileSize)) : QString();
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
    group = trText("Changes");
    add(trText("Language"), left.translation, right.translation);

    group = trText("Strings");
    add(trText("Unknown (%1)").arg(QStringLiteral("CompileDate")), left.fileDate, right.fileDate);
    QSet<QString> shown;
    const auto addString = [&](const QString& key) {
        add(versionKeyLabel(key), left.strings.value(key), right.strings.value(key));
    };
    for (const char* known : kKnownKeys) {
        const QString key = QString::fromLatin1(known);
        if (left.strings.contains(key) || right.strings.contains(key)) {
            addString(key);
            shown.insert(key);
        }
    }
    QStringList allKeys = left.keys;
    for (const QString& key : right.keys) {
        if (!left.strings.contains(key))
            allKeys.append(key);
    }
    for (const QString& key : allKeys) {
        if (!shown.contains(key))
            addString(key);
    }
    return rows;
}
