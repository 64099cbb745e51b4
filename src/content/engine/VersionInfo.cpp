/*
 * Collects what is shown of one file's version data into a FileVersionInfo. readVersionInfo goes
 * from the outside in: file size, PE header fields, then the version resource with its fixed
 * block, its translation list and its string tables. Each step fills its own fields and leaves
 * them at their defaults when its data is absent or too short, so later steps still run. The one
 * dependency is that the first translation must be read before the string tables, because it
 * decides which table becomes the main one. versionStringOf later chooses between the main table's
 * strings and the fixed block.
 */
#include "content/engine/VersionInfo.h"

#include "content/engine/PeHeader.h"
#include "content/engine/VersionLabels.h"
#include "content/engine/VersionStringTable.h"
#include "core/ByteFields.h"
#include "core/Translate.h"
#include "platform/VersionResource.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <limits>

namespace {

// VS_FIXEDFILEINFO: its size and the offsets of the fields shown.
constexpr qint64 kFixedInfoBytes = 52;
// Each version, like the file date, is stored as two 32-bit halves, the high one first. The last
// field ends at 48 + 4 = 52, the size checked before any is read.
constexpr qint64 kFileVersionHigh = 8;
constexpr qint64 kFileVersionLow = 12;
constexpr qint64 kProductVersionHigh = 16;
constexpr qint64 kProductVersionLow = 20;
constexpr qint64 kFileOs = 32;
constexpr qint64 kFileType = 36;
constexpr qint64 kFileSubtype = 40;
constexpr qint64 kFileDateHigh = 44;
constexpr qint64 kFileDateLow = 48;
// The string table is looked for only behind at least one whole entry header.
constexpr qint64 kMinStringTableBytes = 6;

// File times count 100-nanosecond steps from 1601-01-01 UTC.
constexpr qint64 kFileTimeStepsPerMs = 10000;
// That is 134774 days of 86400000 ms.
constexpr qint64 kMsFrom1601To1970 = 11644473600000;

// Each half packs two 16-bit numbers, the upper one first: high 0x000A0000 and low 0x4A610001 give
// "10.0.19041.1".
QString versionText(quint32 high, quint32 low)
{
    return QStringLiteral("%1.%2.%3.%4").arg(high >> 16).arg(high & 0xFFFF).arg(low >> 16).arg(low & 0xFFFF);
}

// The file date in local time, to the second, in English.
QString fileDateText(quint64 fileTime)
{
    // Zero gets a text of its own, so a date that was never set can be told from one that cannot
    // be converted, which stays empty.
    if (fileTime == 0)
        return trText("(not set)");
    // Beyond this Windows' own conversion gives up, and so does this one.
    if (fileTime > quint64(std::numeric_limits<qint64>::max()))
        return QString();
    // The 64-bit value fits a signed one after the check above. 116444736000000000 steps divide to
    // 11644473600000 ms and so give 0, the start of 1970.
    const qint64 ms = qint64(fileTime) / kFileTimeStepsPerMs - kMsFrom1601To1970;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds.
    const QDateTime shown(local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()));
    const QString text = QLocale(QLocale::English, QLocale::UnitedStates)
                             .toString(shown, QStringLiteral("dddd, MMMM d, yyyy HH:mm AP"));
    return text.isEmpty() ? shown.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : text;
}

// A block shorter than the whole structure is ignored altogether, so the five texts are either all
// set or all left empty.
void readFixedInfo(const QByteArray& fixed, FileVersionInfo* info)
{
    const ByteFields bytes(fixed);
    if (!bytes.holds(0, kFixedInfoBytes))
        return;
    info->fileVersion = versionText(bytes.le32(kFileVersionHigh), bytes.le32(kFileVersionLow));
    info->productVersion = versionText(bytes.le32(kProductVersionHigh), bytes.le32(kProductVersionLow));
    info->fileOs = fileOsLabel(bytes.le32(kFileOs));
    info->fileType = fileTypeLabel(bytes.le32(kFileType), bytes.le32(kFileSubtype));
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    info->fileDate = fileDateText(quint64(bytes.le32(kFileDateHigh)) << 32 | bytes.le32(kFileDateLow));
}

// The three texts go into one arg call, so a percent sign inside a name is not taken for a place
// marker.
QString translationLabel(quint16 language, quint16 codePage)
{
    return QStringLiteral("%1, %2 (%3)").arg(languageLabel(language), QString::number(codePage), codePageLabel(codePage));
}

// Builds the key in the lower-case, zero-padded form that tables are compared by: language 0x0409
// with code page 1200 gives "040904b0".
QString tableKeyOf(quint16 language, quint16 codePage)
{
    return QStringLiteral("%1%2").arg(language, 4, 16, QLatin1Char('0')).arg(codePage, 4, 16, QLatin1Char('0'));
}

// Every string table of the resource; the one the first translation names becomes the main one,
// or, without it, the first one held.
void readStringTables(const VersionResource& resource, FileVersionInfo* info)
{
    // Without a translation both numbers are still 0 and this is "00000000"; unless a table has
    // that key, index 0 stays the main one.
    const QString named = tableKeyOf(info->language, info->codePage);
    QList<VersionStrings> tables;
    qsizetype main = 0;
    bool mainNamed = false;
    for (const QString& key : resource.stringTableKeys()) {
        VersionStrings table;
        table.tableKey = key.toLower();
        // The key is the language and the code page in eight hex digits.
        bool ok = false;
        const quint32 ids = key.toUInt(&ok, 16);
        // A key that is not eight hex digits names no language, so it serves as its own label.
        table.label = ok && key.size() == 8 ? translationLabel(quint16(ids >> 16), quint16(ids & 0xFFFF)) : key;
        // The query uses the key as the resource spells it, not the lower-case copy kept for
        // comparing.
        const std::optional<QByteArray> entries =
            resource.query(QStringLiteral("\\StringFileInfo\\%1").arg(key));
        if (entries && entries->size() >= kMinStringTableBytes)
            readVersionStringTable(*entries, &table.keys, &table.strings);
        // The first of several tables with the same key wins. The index is taken before the append
        // below, so it is the place this table is about to get.
        if (table.tableKey == named && !mainNamed) {
            main = tables.size();
            mainNamed = true;
        }
        // A table with missing or too short entries is still added, with no strings, so that its
        // presence can be shown.
        tables.append(std::move(table));
    }
    if (tables.isEmpty())
        return;
    // Taking the main table out leaves the others in the resource's order.
    VersionStrings first = tables.takeAt(main);
    info->stringTable = first.label;
    info->stringTableKey = first.tableKey;
    info->keys = std::move(first.keys);
    info->strings = std::move(first.strings);
    info->otherTables = std::move(tables);
}

} // namespace

FileVersionInfo readVersionInfo(const QString& path)
{
    FileVersionInfo info;
    const QFileInfo file(path);
    if (!file.exists())
        return info;
    info.fileSize = file.size();
    const PeHeaderInfo header = readPeHeader(path);
    info.os = header.os;
    info.machine = header.machine;
    info.characteristics = header.characteristics;
    info.subsystem = header.subsystem;
    info.dllCharacteristics = header.dllCharacteristics;
    info.peValid = header.valid;
    info.exists = true;

    const VersionResource resource(path);
    // Size and PE fields are already filled and are kept for a file without a version resource.
    if (resource.isEmpty())
        return info;
    if (const std::optional<QByteArray> fixed = resource.query(QStringLiteral("\\")))
        readFixedInfo(*fixed, &info);

    const std::optional<QByteArray> translation = resource.query(QStringLiteral("\\VarFileInfo\\Translation"));
    // Each translation takes four bytes, language first and then code page, both little-endian: 09
    // 04 B0 04 is language 0x0409 with code page 1200. The first pair also picks the main string
    // table.
    if (translation && translation->size() >= 4) {
        const ByteFields pairs(*translation);
        info.language = pairs.le16(0);
        info.codePage = pairs.le16(2);
        info.translation = translationLabel(info.language, info.codePage);
        QStringList labels;
        for (qint64 at = 0; pairs.holds(at, 4); at += 4)
            labels << translationLabel(pairs.le16(at), pairs.le16(at + 2));
        info.translations = labels.join(QStringLiteral("; "));
    }
    readStringTables(resource, &info);
    return info;
}

// Looks in the main string table only, never in otherTables. The key must match in case, and an
// empty string counts as missing.
QString versionStringOf(const FileVersionInfo& info, bool fileVersionWanted)
{
    const QString value = info.strings.value(fileVersionWanted ? QStringLiteral("FileVersion")
                                                               : QStringLiteral("ProductVersion"));
    if (!value.isEmpty())
        return value;
    return fileVersionWanted ? info.fileVersion : info.productVersion;
}
