#include "foldertools/engine/SevenZipHeader.h"

#include "core/FileSystemName.h"
#include "foldertools/engine/LzmaDecoder.h"

#include <QByteArray>
#include <QFile>

#include <vector>

#include <zlib.h>

namespace {

constexpr char kSignature[] = {'7', 'z', char(0xBC), char(0xAF), 0x27, 0x1C};
constexpr qint64 kSignatureHeaderSize = 32;
// A header this large is not read here; the programs list the archive.
constexpr quint64 kLargestHeader = quint64(64) << 20;
// Counts in a header that say more than this are taken for damage.
constexpr quint64 kMostCoders = 64;

// The property ids of a 7z header.
enum : quint64 {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCrc = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kNumUnpackStream = 0x0D,
    kName = 0x11,
    kEncodedHeader = 0x17,
};

const QByteArray kLzmaCoder("\x03\x01\x01", 3);

// Reads a header's fields in turn. A read past the end, or a count no header could hold, sets
// the fault and reads as zero from then on.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool fault() const { return m_fault; }

    quint8 byte()
    {
        if (m_at >= m_bytes.size()) {
            m_fault = true;
            return 0;
        }
        return quint8(m_bytes[m_at++]);
    }

    // 7-Zip's numbers: the first byte's leading one bits say how many bytes follow.
    quint64 number()
    {
        const quint8 first = byte();
        quint64 value = 0;
        quint8 mask = 0x80;
        for (int k = 0; k < 8; ++k) {
            if (!(first & mask))
                return value | (quint64(first & (mask - 1)) << (8 * k));
            value |= quint64(byte()) << (8 * k);
            mask >>= 1;
        }
        return value;
    }

    // A count of items of at least one byte each: more than the bytes left is damage.
    quint64 count()
    {
        const quint64 value = number();
        if (value > quint64(m_bytes.size() - m_at))
            m_fault = true;
        return m_fault ? 0 : value;
    }

    qsizetype left() const { return m_bytes.size() - m_at; }

    quint32 le32()
    {
        quint32 value = 0;
        for (int k = 0; k < 4; ++k)
            value |= quint32(byte()) << (8 * k);
        return value;
    }

    QByteArrayView take(quint64 size)
    {
        if (size > quint64(m_bytes.size() - m_at)) {
            m_fault = true;
            return {};
        }
        const QByteArrayView taken = m_bytes.sliced(m_at, qsizetype(size));
        m_at += qsizetype(size);
        return taken;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_fault = false;
};

struct Coder {
    QByteArray id;
    QByteArray properties;
};

struct Folder {
    std::vector<Coder> coders;
    quint64 outStreams = 0;
    std::vector<quint64> unpackSizes; // one per out stream
    bool crcKnown = false;
    quint32 crc = 0;
};

struct StreamsInfo {
    quint64 packPosition = 0;
    std::vector<quint64> packSizes;
    std::vector<Folder> folders;
};

// A bit for each of `count` items, highest bit first; all set when the first byte says so.
std::vector<bool> definedItems(FieldReader& reader, quint64 count)
{
    if (count > quint64(reader.left()) * 8) {
        reader.take(quint64(reader.left()) + 1); // damage: sets the fault
        return {};
    }
    std::vector<bool> defined(count, true);
    if (reader.byte() != 0)
        return defined;
    quint8 bits = 0;
    for (quint64 k = 0; k < count; ++k) {
        if (k % 8 == 0)
            bits = reader.byte();
        defined[k] = bits & (0x80 >> (k % 8));
    }
    return defined;
}

std::vector<std::pair<bool, quint32>> digests(FieldReader& reader, quint64 count)
{
    std::vector<std::pair<bool, quint32>> read;
    for (const bool defined : definedItems(reader, count))
        read.emplace_back(defined, defined ? reader.le32() : 0);
    return read;
}

bool readPackInfo(FieldReader& reader, StreamsInfo* streams)
{
    streams->packPosition = reader.number();
    const quint64 count = reader.count();
    for (quint64 type = reader.number(); type != kEnd && !reader.fault(); type = reader.number()) {
        if (type == kSize) {
            for (quint64 k = 0; k < count; ++k)
                streams->packSizes.push_back(reader.number());
        } else if (type == kCrc) {
            digests(reader, count);
        } else {
            return false;
        }
    }
    return !reader.fault();
}

bool readFolder(FieldReader& reader, Folder* folder)
{
    const quint64 coders = reader.count();
    if (coders == 0 || coders > kMostCoders)
        return false;
    quint64 inStreams = 0;
    for (quint64 k = 0; k < coders; ++k) {
        const quint8 flags = reader.byte();
        if (flags & 0x80)
            return false; // alternative methods, which no 7-Zip writes
        Coder coder;
        coder.id = reader.take(flags & 0x0F).toByteArray();
        const bool complex = flags & 0x10;
        const quint64 in = complex ? reader.number() : 1;
        const quint64 out = complex ? reader.number() : 1;
        if (in > kMostCoders || out > kMostCoders)
            return false;
        inStreams += in;
        folder->outStreams += out;
        if (flags & 0x20)
            coder.properties = reader.take(reader.number()).toByteArray();
        folder->coders.push_back(std::move(coder));
    }
    const quint64 bindPairs = folder->outStreams - 1;
    for (quint64 k = 0; k < 2 * bindPairs; ++k)
        reader.number();
    if (inStreams < bindPairs)
        return false;
    const quint64 packed = inStreams - bindPairs;
    if (packed > 1) {
        for (quint64 k = 0; k < packed; ++k)
            reader.number();
    }
    return !reader.fault();
}

bool readUnpackInfo(FieldReader& reader, StreamsInfo* streams)
{
    if (reader.number() != kFolder)
        return false;
    const quint64 count = reader.count();
    if (reader.byte() != 0)
        return false; // folders kept elsewhere in the archive
    streams->folders.resize(count);
    for (Folder& folder : streams->folders) {
        if (!readFolder(reader, &folder))
            return false;
    }
    if (reader.number() != kCodersUnpackSize)
        return false;
    for (Folder& folder : streams->folders) {
        for (quint64 k = 0; k < folder.outStreams; ++k)
            folder.unpackSizes.push_back(reader.number());
    }
    for (quint64 type = reader.number(); type != kEnd && !reader.fault(); type = reader.number()) {
        if (type != kCrc)
            return false;
        const auto read = digests(reader, count);
        for (std::size_t k = 0; k < read.size(); ++k) {
            streams->folders[k].crcKnown = read[k].first;
            streams->folders[k].crc = read[k].second;
        }
    }
    return !reader.fault();
}

// Read only to be passed by: the sizes and digests of the files within the folders.
bool passSubStreamsInfo(FieldReader& reader, const StreamsInfo& streams)
{
    std::vector<quint64> streamsInFolder(streams.folders.size(), 1);
    quint64 type = reader.number();
    if (type == kNumUnpackStream) {
        for (quint64& count : streamsInFolder)
            count = reader.count();
        type = reader.number();
    }
    if (type == kSize) {
        for (const quint64 count : streamsInFolder) {
            for (quint64 k = 1; k < count; ++k)
                reader.number();
        }
        type = reader.number();
    }
    quint64 unknownDigests = 0;
    for (std::size_t k = 0; k < streamsInFolder.size(); ++k) {
        if (streamsInFolder[k] != 1 || !streams.folders[k].crcKnown)
            unknownDigests += streamsInFolder[k];
    }
    for (; type != kEnd && !reader.fault(); type = reader.number()) {
        if (type != kCrc)
            return false;
        digests(reader, unknownDigests);
    }
    return !reader.fault();
}

bool readStreamsInfo(FieldReader& reader, StreamsInfo* streams)
{
    for (quint64 type = reader.number(); type != kEnd && !reader.fault(); type = reader.number()) {
        const bool read = type == kPackInfo         ? readPackInfo(reader, streams)
                          : type == kUnpackInfo     ? readUnpackInfo(reader, streams)
                          : type == kSubStreamsInfo ? passSubStreamsInfo(reader, *streams)
                                                    : false;
        if (!read)
            return false;
    }
    return !reader.fault();
}

// Whether one of the names of the files block holds a line end: UTF-16 names, each ended by a
// zero unit.
std::optional<bool> namesHoldLineEnds(QByteArrayView names)
{
    if (names.isEmpty() || names[0] != 0)
        return std::nullopt; // names kept elsewhere in the archive
    for (qsizetype at = 1; at + 1 < names.size(); at += 2) {
        if (names[at] == '\n' && names[at + 1] == 0)
            return true;
    }
    return false;
}

std::optional<bool> filesHoldLineEnds(FieldReader& reader)
{
    reader.number(); // how many files
    for (quint64 type = reader.number(); type != kEnd && !reader.fault(); type = reader.number()) {
        const QByteArrayView property = reader.take(reader.number());
        if (type == kName && !reader.fault())
            return namesHoldLineEnds(property);
    }
    return reader.fault() ? std::nullopt : std::optional<bool>(false);
}

std::optional<bool> headerHoldsLineEnds(FieldReader& reader)
{
    quint64 type = reader.number();
    if (type == kArchiveProperties) {
        for (quint64 property = reader.number(); property != kEnd && !reader.fault(); property = reader.number())
            reader.take(reader.number());
        type = reader.number();
    }
    for (const quint64 streamsType : {quint64(kAdditionalStreamsInfo), quint64(kMainStreamsInfo)}) {
        if (type != streamsType)
            continue;
        StreamsInfo passed;
        if (!readStreamsInfo(reader, &passed))
            return std::nullopt;
        type = reader.number();
    }
    if (reader.fault())
        return std::nullopt;
    return type == kFilesInfo ? filesHoldLineEnds(reader) : std::optional<bool>(false);
}

quint32 crcOf(QByteArrayView bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// The header an encoded header packs: one folder of one LZMA coder, as 7-Zip writes it.
std::optional<QByteArray> unpackedHeader(QFile& file, FieldReader& reader)
{
    StreamsInfo streams;
    if (!readStreamsInfo(reader, &streams) || streams.folders.size() != 1 || streams.packSizes.size() != 1)
        return std::nullopt;
    const Folder& folder = streams.folders.front();
    if (folder.coders.size() != 1 || folder.coders.front().id != kLzmaCoder || folder.unpackSizes.size() != 1
        || streams.packSizes.front() > kLargestHeader || folder.unpackSizes.front() > kLargestHeader
        || streams.packPosition > quint64(file.size()))
        return std::nullopt;
    if (!file.seek(kSignatureHeaderSize + qint64(streams.packPosition)))
        return std::nullopt;
    const QByteArray packed = file.read(qint64(streams.packSizes.front()));
    if (quint64(packed.size()) != streams.packSizes.front())
        return std::nullopt;
    std::optional<QByteArray> header =
        lzmaDecode(packed, folder.coders.front().properties, qint64(folder.unpackSizes.front()));
    if (!header || (folder.crcKnown && crcOf(*header) != folder.crc))
        return std::nullopt;
    return header;
}

} // namespace

std::optional<bool> sevenZipNamesHoldLineEnds(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    const QByteArray start = file.read(kSignatureHeaderSize);
    if (start.size() != kSignatureHeaderSize || !start.startsWith(QByteArrayView(kSignature, sizeof kSignature)))
        return std::nullopt;
    FieldReader signature(QByteArrayView(start).sliced(12));
    const quint64 offset = quint64(signature.le32()) | quint64(signature.le32()) << 32;
    const quint64 size = quint64(signature.le32()) | quint64(signature.le32()) << 32;
    const quint32 crc = signature.le32();
    if (size == 0)
        return false; // an empty archive
    if (size > kLargestHeader || offset > quint64(file.size()) || !file.seek(kSignatureHeaderSize + qint64(offset)))
        return std::nullopt;
    QByteArray header = file.read(qint64(size));
    if (quint64(header.size()) != size || crcOf(header) != crc)
        return std::nullopt;
    // 7-Zip packs its header once; more than a few layers is damage.
    for (int layer = 0; layer < 4; ++layer) {
        FieldReader reader(header);
        const quint64 type = reader.number();
        if (type == kHeader)
            return headerHoldsLineEnds(reader);
        if (type != kEncodedHeader)
            return std::nullopt;
        std::optional<QByteArray> unpacked = unpackedHeader(file, reader);
        if (!unpacked)
            return std::nullopt;
        header = std::move(*unpacked);
    }
    return std::nullopt;
}
