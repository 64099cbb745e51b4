#include "platform/PeVersionBlock.h"

#include "core/ByteFields.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>

namespace {

constexpr qint64 kDosHeaderBytes = 64;
constexpr qint64 kPeOffsetField = 0x3C;
// The "PE\0\0" signature and the COFF file header.
constexpr qint64 kPeHeadersBytes = 24;
constexpr quint16 kPe32Magic = 0x10B;
constexpr quint16 kPe32PlusMagic = 0x20B;
// Where each optional header keeps its count of data directories and the directories.
constexpr qint64 kPe32DirectoryCountField = 92;
constexpr qint64 kPe32PlusDirectoryCountField = 108;
constexpr qint64 kDataDirectoryBytes = 8;
constexpr quint32 kResourceDirectoryIndex = 2;
constexpr qint64 kSectionHeaderBytes = 40;

constexpr qint64 kResourceDirectoryBytes = 16;
constexpr qint64 kResourceEntryBytes = 8;
constexpr qint64 kResourceDataEntryBytes = 16;
constexpr quint32 kSubdirectoryFlag = 0x80000000u;
constexpr quint32 kVersionResourceType = 16; // RT_VERSION
// Real type directories hold a few dozen entries; a count beyond this is damage, and the search
// for the version type stops there rather than reading half a megabyte of entries.
constexpr qint64 kMaxTypeEntries = 4096;
// VS_VERSIONINFO states its length in 16 bits, so a version block is never longer.
constexpr qint64 kMaxVersionBlockBytes = 0xFFFF;

struct Section
{
    quint32 virtualAddress = 0;
    quint32 virtualSize = 0;
    quint32 rawSize = 0;
    quint32 rawOffset = 0;
};

// A PE file read piece by piece: the headers it was opened with, then whatever the resource walk
// asks for by virtual address.
class PeFile
{
public:
    bool open(const QString& path)
    {
        if (!QFileInfo(path).isFile())
            return false;
        m_file.setFileName(path);
        return m_file.open(QIODevice::ReadOnly) && readHeaders();
    }

    quint32 resourceTable() const { return m_resourceTable; }

    // Exactly `length` bytes at the virtual address, all inside one section's data in the file;
    // empty otherwise.
    QByteArray readVirtual(qint64 address, qint64 length)
    {
        const std::optional<Place> place = placeOf(address);
        if (!place || length > place->available)
            return QByteArray();
        return readAt(place->fileOffset, length);
    }

    // As readVirtual, but content with what the section holds from there, up to `length`.
    QByteArray readVirtualUpTo(qint64 address, qint64 length)
    {
        const std::optional<Place> place = placeOf(address);
        return place ? readAt(place->fileOffset, qMin(length, place->available)) : QByteArray();
    }

private:
    struct Place
    {
        qint64 fileOffset = 0;
        qint64 available = 0; // bytes of the section's file data from there on
    };

    QByteArray readAt(qint64 offset, qint64 length)
    {
        if (offset < 0 || length <= 0 || offset > m_file.size() - length || !m_file.seek(offset))
            return QByteArray();
        QByteArray bytes = m_file.read(length);
        return bytes.size() == length ? bytes : QByteArray();
    }

    bool readHeaders()
    {
        const QByteArray dos = readAt(0, kDosHeaderBytes);
        if (!dos.startsWith("MZ"))
            return false;
        const qint64 peOffset = ByteFields(dos).le32(kPeOffsetField);
        const QByteArray pe = readAt(peOffset, kPeHeadersBytes);
        if (!pe.startsWith(QByteArray("PE\0\0", 4)))
            return false;
        const ByteFields coff(pe);
        const qint64 sectionCount = coff.le16(6);
        const qint64 optionalSize = coff.le16(20);
        if (!readResourceDirectory(readAt(peOffset + kPeHeadersBytes, optionalSize)))
            return false;
        const QByteArray table = readAt(peOffset + kPeHeadersBytes + optionalSize, sectionCount * kSectionHeaderBytes);
        const ByteFields sections(table);
        for (qint64 at = 0; sections.holds(at, kSectionHeaderBytes); at += kSectionHeaderBytes)
            m_sections.append({sections.le32(at + 12), sections.le32(at + 8), sections.le32(at + 16),
                               sections.le32(at + 20)});
        return !m_sections.isEmpty();
    }

    bool readResourceDirectory(const QByteArray& optionalHeader)
    {
        const ByteFields header(optionalHeader);
        const quint16 magic = header.le16(0);
        if (magic != kPe32Magic && magic != kPe32PlusMagic)
            return false;
        const qint64 countField = magic == kPe32Magic ? kPe32DirectoryCountField : kPe32PlusDirectoryCountField;
        const qint64 entry = countField + 4 + kResourceDirectoryIndex * kDataDirectoryBytes;
        if (header.le32(countField) <= kResourceDirectoryIndex || !header.holds(entry, kDataDirectoryBytes))
            return false;
        m_resourceTable = header.le32(entry);
        return m_resourceTable != 0;
    }

    std::optional<Place> placeOf(qint64 address) const
    {
        for (const Section& section : m_sections) {
            const qint64 span = qMax(section.virtualSize, section.rawSize);
            const qint64 delta = address - section.virtualAddress;
            if (delta < 0 || delta >= span)
                continue;
            // Past the file data the section is zeros in memory; a resource there is damage.
            if (delta >= section.rawSize)
                return std::nullopt;
            return Place{qint64(section.rawOffset) + delta, qint64(section.rawSize) - delta};
        }
        return std::nullopt;
    }

    QFile m_file;
    QList<Section> m_sections;
    quint32 m_resourceTable = 0;
};

// A resource directory's entry that leads on: its name or id and the offset it points to, from the
// start of the resource table, with the flag that says whether a further directory is there.
struct ResourceEntry
{
    quint32 name = 0;
    quint32 target = 0;
    bool isDirectory() const { return target & kSubdirectoryFlag; }
    qint64 offset() const { return target & ~kSubdirectoryFlag; }
};

// The first `limit` entries of the directory at `offset` in the resource table.
QList<ResourceEntry> directoryEntries(PeFile& pe, qint64 offset, qint64 limit)
{
    const qint64 table = pe.resourceTable();
    const QByteArray head = pe.readVirtual(table + offset, kResourceDirectoryBytes);
    const ByteFields fields(head);
    if (!fields.holds(0, kResourceDirectoryBytes))
        return {};
    const qint64 count = qMin(qint64(fields.le16(12)) + fields.le16(14), limit);
    const QByteArray entries = pe.readVirtual(table + offset + kResourceDirectoryBytes, count * kResourceEntryBytes);
    const ByteFields entryFields(entries);
    QList<ResourceEntry> result;
    for (qint64 at = 0; entryFields.holds(at, kResourceEntryBytes); at += kResourceEntryBytes)
        result.append({entryFields.le32(at), entryFields.le32(at + 4)});
    return result;
}

// The first entry of the directory that `parent` leads to, when it leads to a directory.
std::optional<ResourceEntry> firstEntryBelow(PeFile& pe, const ResourceEntry& parent)
{
    if (!parent.isDirectory())
        return std::nullopt;
    const QList<ResourceEntry> entries = directoryEntries(pe, parent.offset(), 1);
    return entries.isEmpty() ? std::nullopt : std::optional<ResourceEntry>(entries.first());
}

} // namespace

QByteArray versionBlockOfPeFile(const QString& path)
{
    PeFile pe;
    if (!pe.open(path))
        return QByteArray();
    // The tree has three levels, type, name and language, and is walked down exactly that far, so
    // entries that point back up cannot make it loop.
    std::optional<ResourceEntry> type;
    for (const ResourceEntry& entry : directoryEntries(pe, 0, kMaxTypeEntries)) {
        if (entry.name == kVersionResourceType) {
            type = entry;
            break;
        }
    }
    if (!type)
        return QByteArray();
    const std::optional<ResourceEntry> name = firstEntryBelow(pe, *type);
    const std::optional<ResourceEntry> language = name ? firstEntryBelow(pe, *name) : std::nullopt;
    if (!language || language->isDirectory())
        return QByteArray();
    const QByteArray dataEntry = pe.readVirtual(qint64(pe.resourceTable()) + language->offset(), kResourceDataEntryBytes);
    const ByteFields data(dataEntry);
    if (!data.holds(0, kResourceDataEntryBytes))
        return QByteArray();
    return pe.readVirtualUpTo(data.le32(0), qMin(qint64(data.le32(4)), kMaxVersionBlockBytes));
}
