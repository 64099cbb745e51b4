#include "archive/engine/ZipDirectory.h"

#include "core/ByteFields.h"
#include "core/FileSystemName.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kZip64LocatorSignature = 0x07064b50;
constexpr quint32 kZip64EndSignature = 0x06064b50;
constexpr quint32 kEntrySignature = 0x02014b50;
constexpr qint64 kEndSize = 22;
constexpr qint64 kZip64LocatorSize = 20;
constexpr qint64 kZip64EndSize = 56;
constexpr qint64 kEntrySize = 46;
// The end record is followed by the archive's comment, whose length is a 16-bit field.
constexpr qint64 kEndSearch = kEndSize + 0xFFFF;
// A directory larger than this is not read for its CRCs: the members are then compared by size,
// as a tar's are, rather than holding up the list with a read of that size.
constexpr qint64 kDirectoryLimit = qint64(1) << 30;

QByteArray readAt(QFile& file, qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0 || !file.seek(offset))
        return QByteArray();
    QByteArray bytes = file.read(length);
    return bytes.size() == length ? bytes : QByteArray();
}

// Where the central directory starts, and its size; false when the end records say nothing sound.
// The start is counted back from the end record rather than taken from its offset field, so that
// a zip behind other data (a self-extracting one) is read all the same.
bool findDirectory(QFile& file, qint64* start, qint64* size)
{
    const qint64 fileSize = file.size();
    const qint64 tailStart = qMax<qint64>(0, fileSize - kEndSearch);
    const QByteArray tail = readAt(file, tailStart, fileSize - tailStart);
    const ByteFields fields(tail);
    qint64 end = tail.size() - kEndSize;
    while (end >= 0 && fields.le32(end) != kEndSignature)
        --end;
    if (end < 0)
        return false;
    qint64 endAt = tailStart + end;
    qint64 directorySize = fields.le32(end + 12);
    const bool zip64 = fields.le16(end + 10) == 0xFFFF || fields.le32(end + 12) == 0xFFFFFFFF
                       || fields.le32(end + 16) == 0xFFFFFFFF;
    if (zip64) {
        const QByteArray locator = readAt(file, endAt - kZip64LocatorSize, kZip64LocatorSize);
        const ByteFields locatorFields(locator);
        if (locator.isEmpty() || locatorFields.le32(0) != kZip64LocatorSignature)
            return false;
        endAt -= kZip64LocatorSize + kZip64EndSize;
        const QByteArray record = readAt(file, endAt, kZip64EndSize);
        const ByteFields recordFields(record);
        if (record.isEmpty() || recordFields.le32(0) != kZip64EndSignature)
            return false;
        directorySize = qint64(qMin<quint64>(recordFields.le64(40), quint64(kDirectoryLimit) + 1));
    }
    if (directorySize > kDirectoryLimit || directorySize > endAt)
        return false;
    *start = endAt - directorySize;
    *size = directorySize;
    return true;
}

// Where an entry's local header lies: in its directory record, or, where that says 0xFFFFFFFF,
// in its ZIP64 extra field (0x0001), after the sizes that say 0xFFFFFFFF too.
qint64 localOffset(const ByteFields& fields, qint64 at, const ByteFields& extra)
{
    const quint32 offset = fields.le32(at + 42);
    if (offset != 0xFFFFFFFF)
        return offset;
    for (qint64 field = 0; extra.holds(field, 4); field += 4 + extra.le16(field + 2)) {
        if (extra.le16(field) != 0x0001)
            continue;
        qint64 value = field + 4;
        for (const qint64 sizeField : {24, 20}) {
            if (fields.le32(at + sizeField) == 0xFFFFFFFF)
                value += 8;
        }
        return extra.holds(value, 8) ? qint64(extra.le64(value) & 0x7FFFFFFFFFFFFFFF) : 0;
    }
    return 0;
}

} // namespace

QList<ZipDirectoryEntry> readZipDirectory(const QString& archivePath)
{
    QFile file;
    qint64 start = 0;
    qint64 size = 0;
    if (!openForReading(file, archivePath) || !findDirectory(file, &start, &size))
        return {};
    const QByteArray directory = readAt(file, start, size);
    const ByteFields fields(directory);
    QList<ZipDirectoryEntry> entries;
    for (qint64 at = 0; at < directory.size();) {
        if (!fields.holds(at, kEntrySize) || fields.le32(at) != kEntrySignature)
            return {};
        const qint64 nameLength = fields.le16(at + 28);
        const qint64 extraLength = fields.le16(at + 30);
        const qint64 entryLength = kEntrySize + nameLength + extraLength + fields.le16(at + 32);
        if (!fields.holds(at, entryLength))
            return {};
        ZipDirectoryEntry entry;
        entry.name = directory.mid(at + kEntrySize, nameLength);
        entry.crc = fields.le32(at + 16);
        entry.localOffset = localOffset(fields, at, ByteFields(QByteArrayView(directory).sliced(
                                                        at + kEntrySize + nameLength, extraLength)));
        entries.append(entry);
        at += entryLength;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const ZipDirectoryEntry& a, const ZipDirectoryEntry& b) {
        return a.localOffset < b.localOffset;
    });
    return entries;
}
