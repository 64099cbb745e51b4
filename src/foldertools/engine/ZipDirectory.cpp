#include "foldertools/engine/ZipDirectory.h"

#include "core/ByteFields.h"
#include "core/FileSystemName.h"

#include <QByteArray>
#include <QFile>

#include <limits>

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

// One entry of the central directory, as the walk over it reads it.
struct DirectoryEntry {
    QByteArrayView name;
    QByteArrayView extra;
    quint16 flags = 0;
    quint16 madeBy = 0;
    quint32 attributes = 0;
    quint64 size = 0; // uncompressed; 0xFFFFFFFF when the zip64 extra field holds it
};

// A zip's central directory, read whole, and the number of entries its end record gives.
struct Directory {
    QByteArray bytes;
    qint64 entries = 0;
};

// Nothing when the file is not a zip whose directory can be read: a prefix before the archive
// (a self-extracting one), a damaged end record, another format.
std::optional<Directory> readDirectory(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    const std::optional<DirectoryPlace> place = directoryPlace(file);
    if (!place || place->size > kLargestDirectory || place->offset + place->size > file.size())
        return std::nullopt;
    Directory directory{readAt(file, place->offset, place->size), place->entries};
    if (directory.bytes.size() != place->size)
        return std::nullopt;
    return directory;
}

// Calls `visit(entry)` for every entry of the directory, which returns false to stop. False when
// it stopped, or when the directory does not read whole, to its end, as its end record says.
template <typename Visit>
bool visitEntries(const Directory& directory, const Visit& visit)
{
    const ByteFields entry(directory.bytes);
    const QByteArrayView bytes(directory.bytes);
    qint64 at = 0;
    qint64 entries = 0;
    for (; entry.holds(at, 46) && entry.le32(at) == kDirectoryEntry; ++entries) {
        const qint64 nameSize = entry.le16(at + 28);
        const qint64 extraSize = entry.le16(at + 30);
        const qint64 entrySize = 46 + nameSize + extraSize + entry.le16(at + 32);
        if (at + entrySize > bytes.size())
            return false;
        const DirectoryEntry read{bytes.sliced(at + 46, nameSize), bytes.sliced(at + 46 + nameSize, extraSize),
                                  entry.le16(at + 8), entry.le16(at + 4), entry.le32(at + 38), entry.le32(at + 24)};
        if (!visit(read))
            return false;
        at += entrySize;
    }
    // Some writers count more than 65,535 members modulo 65,536 instead of in the zip64 record.
    return at == bytes.size() && (entries & 0xFFFF) == (directory.entries & 0xFFFF);
}

constexpr quint16 kUtf8Names = 1 << 11;
constexpr quint16 kZip64Extra = 0x0001;
constexpr quint16 kUnicodePathExtra = 0x7075;
// Hosts as 7-Zip numbers them: 11 is NTFS to it.
constexpr int kFatHost = 0;
constexpr int kUnixHost = 3;
constexpr int kNtfsHost = 11;
constexpr int kVfatHost = 14;
constexpr quint32 kDosFolder = 0x10;

// The entry's extra field of that id, or nothing.
std::optional<QByteArrayView> extraField(QByteArrayView extra, quint16 id)
{
    const ByteFields fields(extra);
    for (qint64 at = 0; fields.holds(at, 4);) {
        const qint64 size = fields.le16(at + 2);
        if (!fields.holds(at + 4, size))
            return std::nullopt;
        if (fields.le16(at) == id)
            return extra.sliced(at + 4, size);
        at += 4 + size;
    }
    return std::nullopt;
}

// The name as 7-Zip shows it, when that is sure to be the stored bytes: UTF-8 where the entry
// says so, else plain ASCII (7-Zip reads other bytes in the DOS code page), and no control
// character (7-Zip shows a line end as '_' and drops some others).
std::optional<QString> plainName(const DirectoryEntry& entry)
{
    const bool utf8 = entry.flags & kUtf8Names;
    bool ascii = true;
    for (const char byte : entry.name) {
        const uchar unit = uchar(byte);
        if (unit < 0x20 || unit == 0x7F || (unit >= 0x80 && !utf8))
            return std::nullopt;
        ascii = ascii && unit < 0x80;
    }
    // A name given again in Unicode beside the stored one: 7-Zip shows that one.
    if (!utf8 && extraField(entry.extra, kUnicodePathExtra))
        return std::nullopt;
    if (ascii)
        return QString::fromLatin1(entry.name);
    const QString name = QString::fromUtf8(entry.name);
    if (name.toUtf8() != entry.name)
        return std::nullopt; // not valid UTF-8
    return name;
}

struct EntryKind {
    bool folder = false;
    bool link = false;
};

// Folder or link as 7-Zip tells them: a Unix entry by its mode, a DOS or Windows one by its
// folder bit, any by a name ending in '/'. Nothing for the other hosts, and for a Unix entry
// without a mode that carries the folder bit, which 7-Zip was not seen to read.
std::optional<EntryKind> kindOf(const DirectoryEntry& entry)
{
    const bool slash = entry.name.endsWith('/');
    const int host = entry.madeBy >> 8;
    const quint32 mode = entry.attributes >> 16;
    if (host == kUnixHost && mode != 0)
        return EntryKind{slash || (mode & 0170000) == 0040000, (mode & 0170000) == 0120000};
    if (host == kFatHost || host == kNtfsHost || host == kVfatHost
        || (host == kUnixHost && !(entry.attributes & kDosFolder)))
        return EntryKind{slash || (entry.attributes & kDosFolder), false};
    return std::nullopt;
}

// The uncompressed size, from the zip64 extra field where the entry's own field overflowed.
std::optional<qint64> sizeOf(const DirectoryEntry& entry)
{
    if (entry.size != 0xFFFFFFFF)
        return qint64(entry.size);
    const std::optional<QByteArrayView> zip64 = extraField(entry.extra, kZip64Extra);
    if (!zip64 || zip64->size() < 8)
        return std::nullopt;
    const quint64 size = le64(ByteFields(*zip64), 0);
    return size > quint64(std::numeric_limits<qint64>::max()) ? std::nullopt : std::optional<qint64>(qint64(size));
}

} // namespace

ArchiveIndex readZipDirectory(const QString& path)
{
    const std::optional<Directory> directory = readDirectory(path);
    if (!directory)
        return {};
    // Members only of a zip that starts where the file does: a prefix before it (a
    // self-extracting one) is left to the programs.
    QFile file;
    std::optional<ArchiveMembers> members;
    if (openForReading(file, path) && file.read(2).startsWith("PK")) {
        members.emplace();
        // Sized once: a growing table moves every member it holds.
        members->reserve(qsizetype(std::min<qint64>(directory->entries, directory->bytes.size() / 46)));
    }
    bool lineEnd = false;
    const bool read = visitEntries(*directory, [&](const DirectoryEntry& entry) {
        lineEnd = lineEnd || entry.name.contains('\n');
        if (!members)
            return true;
        const std::optional<QString> name = plainName(entry);
        const std::optional<EntryKind> kind = kindOf(entry);
        const std::optional<qint64> size = sizeOf(entry);
        if (!name || !kind || !size)
            members.reset();
        else if (!kind->folder)
            addArchiveMember(&*members, *name, *size, kind->link);
        return true;
    });
    if (!read)
        return {};
    return ArchiveIndex{std::move(members), lineEnd};
}
