#include "foldertools/engine/ZipDirectory.h"

#include "core/ByteFields.h"
#include "core/FileSystemName.h"
#include "foldertools/engine/ArchiveNames.h"

#include <QFile>
#include <QSet>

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

} // namespace

QHash<QString, quint32> readZipCrcs(const QString& archivePath)
{
    QFile file;
    qint64 start = 0;
    qint64 size = 0;
    if (!openForReading(file, archivePath) || !findDirectory(file, &start, &size))
        return {};
    const QByteArray directory = readAt(file, start, size);
    const ByteFields fields(directory);
    QHash<QString, quint32> crcs;
    // Names stored twice, or read alike by the library: their CRCs cannot be told apart.
    QSet<QString> unsure;
    for (qint64 at = 0; at < directory.size();) {
        if (!fields.holds(at, kEntrySize) || fields.le32(at) != kEntrySignature)
            return {};
        const qint64 nameLength = fields.le16(at + 28);
        const qint64 entryLength = kEntrySize + nameLength + fields.le16(at + 30) + fields.le16(at + 32);
        if (!fields.holds(at, entryLength))
            return {};
        const QByteArray name = directory.mid(at + kEntrySize, nameLength);
        const quint32 crc = fields.le32(at + 16);
        at += entryLength;
        if (name.endsWith('/') || name.endsWith('\\'))
            continue;
        // The name as stored, and as the library reads it where it takes a backslash for a '/'.
        const QSet<QString> keys{normalizeArchivePath(fileSystemString(name)),
                                 normalizeArchivePath(fileSystemString(QByteArray(name).replace('\\', '/')))};
        for (const QString& key : keys) {
            if (crcs.contains(key))
                unsure.insert(key);
            crcs.insert(key, crc);
        }
    }
    for (const QString& key : std::as_const(unsure))
        crcs.remove(key);
    return crcs;
}
