#include "foldertools/engine/ZipDirectory.h"

#include "core/ByteFields.h"
#include "core/FileSystemName.h"

#include <QByteArray>
#include <QFile>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64EndLocator = 0x07064b50;
constexpr quint32 kZip64EndOfDirectory = 0x06064b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kLongestComment = 0xFFFF;
// The directory of a million members is some tens of MB; beyond this the archive is left to
// the programs.
constexpr qint64 kLargestDirectory = 256LL * 1024 * 1024;

quint64 le64(const ByteFields& fields, qint64 at)
{
    return quint64(fields.le32(at)) | quint64(fields.le32(at + 4)) << 32;
}

QByteArray readAt(QFile& file, qint64 position, qint64 size)
{
    if (position < 0 || size < 0 || !file.seek(position))
        return {};
    QByteArray bytes = file.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

struct DirectoryPlace {
    qint64 offset = 0;
    qint64 size = 0;
    qint64 entries = 0;
};

// Where the central directory lies, from the end record (and the zip64 one where the end record
// says its fields overflowed).
std::optional<DirectoryPlace> directoryPlace(QFile& file)
{
    const qint64 fileSize = file.size();
    if (fileSize < kEndRecordSize)
        return std::nullopt;
    const qint64 tailSize = qMin(fileSize, kEndRecordSize + kLongestComment);
    const QByteArray tail = readAt(file, fileSize - tailSize, tailSize);
    if (tail.isEmpty())
        return std::nullopt;
    const ByteFields end(tail);
    for (qint64 at = tail.size() - kEndRecordSize; at >= 0; --at) {
        if (end.le32(at) != kEndOfDirectory || at + kEndRecordSize + end.le16(at + 20) != tail.size())
            continue;
        DirectoryPlace place{qint64(end.le32(at + 16)), qint64(end.le32(at + 12)), qint64(end.le16(at + 10))};
        if (place.offset != 0xFFFFFFFF && place.size != 0xFFFFFFFF && place.entries != 0xFFFF)
            return place;
        const qint64 locatorAt = fileSize - tailSize + at - 20;
        const QByteArray locator = readAt(file, locatorAt, 20);
        if (ByteFields(locator).le32(0) != kZip64EndLocator)
            return std::nullopt;
        const QByteArray record = readAt(file, qint64(le64(ByteFields(locator), 8)), 56);
        const ByteFields zip64(record);
        if (zip64.le32(0) != kZip64EndOfDirectory)
            return std::nullopt;
        return DirectoryPlace{qint64(le64(zip64, 48)), qint64(le64(zip64, 40)), qint64(le64(zip64, 32))};
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> zipNamesHoldLineEnds(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    const std::optional<DirectoryPlace> place = directoryPlace(file);
    if (!place || place->size > kLargestDirectory || place->offset + place->size > file.size())
        return std::nullopt;
    const QByteArray directory = readAt(file, place->offset, place->size);
    if (directory.size() != place->size)
        return std::nullopt;
    const ByteFields entry(directory);
    bool lineEnd = false;
    qint64 at = 0;
    qint64 entries = 0;
    for (; entry.holds(at, 46) && entry.le32(at) == kDirectoryEntry; ++entries) {
        const qint64 nameSize = entry.le16(at + 28);
        const qint64 entrySize = 46 + nameSize + entry.le16(at + 30) + entry.le16(at + 32);
        if (at + entrySize > directory.size())
            return std::nullopt;
        lineEnd = lineEnd || QByteArrayView(directory).sliced(at + 46, nameSize).contains('\n');
        at += entrySize;
    }
    // A directory that does not read to its end as the end record says is not trusted. Some
    // writers count more than 65,535 members modulo 65,536 instead of in the zip64 record.
    if (at != directory.size() || (entries & 0xFFFF) != (place->entries & 0xFFFF))
        return std::nullopt;
    return lineEnd;
}
