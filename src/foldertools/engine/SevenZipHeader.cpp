#include "foldertools/engine/SevenZipHeader.h"

#include "core/FileSystemName.h"
#include "foldertools/engine/LzmaDecoder.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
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
    kEmptyStream = 0x0E,
    kEmptyFile = 0x0F,
    kAnti = 0x10,
    kName = 0x11,
    kWinAttributes = 0x15,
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
    std::vector<quint64> boundOutStreams; // out streams that feed another coder
    std::vector<quint64> unpackSizes;     // one per out stream
    bool crcKnown = false;
    quint32 crc = 0;

    // The size of what the folder unpacks to: its one out stream that feeds no other coder.
    std::optional<quint64> unpackSize() const
    {
        for (quint64 k = 0; k < unpackSizes.size(); ++k) {
            if (std::find(boundOutStreams.begin(), boundOutStreams.end(), k) == boundOutStreams.end())
                return unpackSizes[k];
        }
        return std::nullopt;
    }
};

struct StreamsInfo {
    quint64 packPosition = 0;
    std::vector<quint64> packSizes;
    std::vector<Folder> folders;
    std::vector<quint64> streamsInFolder; // the files' streams each folder unpacks to
    std::vector<quint64> streamSizes;     // of all those streams, folder by folder
};

// A bit for each of `count` items, highest bit first.
std::vector<bool> bits(FieldReader& reader, quint64 count)
{
    if (count > quint64(reader.left()) * 8) {
        reader.take(quint64(reader.left()) + 1); // damage: sets the fault
        return {};
    }
    std::vector<bool> set(count, false);
    quint8 byte = 0;
    for (quint64 k = 0; k < count; ++k) {
        if (k % 8 == 0)
            byte = reader.byte();
        set[k] = byte & (0x80 >> (k % 8));
    }
    return set;
}

// A bit for each of `count` items, highest bit first; all set when the first byte says so.
// Which of `count` items a field gives, each taking at least a byte after it: all, or those a
// bit says.
std::vector<bool> definedItems(FieldReader& reader, quint64 count)
{
    if (reader.byte() == 0)
        return bits(reader, count);
    if (count > quint64(reader.left())) {
        reader.take(quint64(reader.left()) + 1); // damage: sets the fault
        return {};
    }
    return std::vector<bool>(count, true);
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
    for (quint64 k = 0; k < bindPairs; ++k) {
        reader.number(); // the in stream fed
        folder->boundOutStreams.push_back(reader.number());
    }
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

// The sizes of the files' streams within the folders: each folder's last stream takes what the
// others leave of the folder's size.
bool readSubStreamsInfo(FieldReader& reader, StreamsInfo* streams)
{
    streams->streamsInFolder.assign(streams->folders.size(), 1);
    quint64 type = reader.number();
    if (type == kNumUnpackStream) {
        for (quint64& count : streams->streamsInFolder)
            count = reader.count();
        type = reader.number();
    }
    const bool sized = type == kSize;
    for (std::size_t f = 0; f < streams->folders.size(); ++f) {
        const quint64 count = streams->streamsInFolder[f];
        if (count == 0)
            continue;
        const std::optional<quint64> folderSize = streams->folders[f].unpackSize();
        if (!folderSize)
            return false;
        quint64 sum = 0;
        for (quint64 k = 1; k < count && sized; ++k) {
            const quint64 size = reader.number();
            if (size > *folderSize - sum)
                return false;
            sum += size;
            streams->streamSizes.push_back(size);
        }
        if (!sized && count != 1)
            return false;
        streams->streamSizes.push_back(*folderSize - sum);
    }
    if (sized)
        type = reader.number();
    quint64 unknownDigests = 0;
    for (std::size_t k = 0; k < streams->streamsInFolder.size(); ++k) {
        if (streams->streamsInFolder[k] != 1 || !streams->folders[k].crcKnown)
            unknownDigests += streams->streamsInFolder[k];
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
                          : type == kSubStreamsInfo ? readSubStreamsInfo(reader, streams)
                                                    : false;
        if (!read)
            return false;
    }
    // Without a word on the files' streams, each folder holds one.
    if (streams->streamsInFolder.empty()) {
        for (const Folder& folder : streams->folders) {
            const std::optional<quint64> size = folder.unpackSize();
            if (!size)
                return false;
            streams->streamsInFolder.push_back(1);
            streams->streamSizes.push_back(*size);
        }
    }
    return !reader.fault();
}

// What a header says of its files.
struct FilesBlock {
    quint64 count = 0;
    QByteArrayView names; // UTF-16 names, each ended by a zero unit
    std::vector<bool> emptyStream;
    std::vector<bool> emptyFile; // of the files without a stream
    bool anti = false;           // some file is marked for deletion (an update archive)
    std::vector<std::optional<quint32>> attributes;
};

struct Header {
    StreamsInfo streams;
    FilesBlock files;
};

bool readAttributes(QByteArrayView property, FilesBlock* files)
{
    FieldReader reader(property);
    const std::vector<bool> defined = definedItems(reader, files->count);
    if (reader.byte() != 0)
        return false; // kept elsewhere in the archive
    for (const bool known : defined)
        files->attributes.push_back(known ? std::optional<quint32>(reader.le32()) : std::nullopt);
    return !reader.fault();
}

bool readFiles(FieldReader& reader, FilesBlock* files)
{
    files->count = reader.count();
    quint64 emptyStreams = 0;
    for (quint64 type = reader.number(); type != kEnd && !reader.fault(); type = reader.number()) {
        const QByteArrayView property = reader.take(reader.number());
        FieldReader field(property);
        if (type == kName) {
            if (field.byte() != 0)
                return false; // names kept elsewhere in the archive
            files->names = property.sliced(1);
        } else if (type == kEmptyStream) {
            files->emptyStream = bits(field, files->count);
            emptyStreams = quint64(std::count(files->emptyStream.begin(), files->emptyStream.end(), true));
        } else if (type == kEmptyFile) {
            files->emptyFile = bits(field, emptyStreams);
        } else if (type == kAnti) {
            const std::vector<bool> anti = bits(field, emptyStreams);
            files->anti = std::find(anti.begin(), anti.end(), true) != anti.end();
        } else if (type == kWinAttributes) {
            if (!readAttributes(property, files))
                return false;
        }
        if (field.fault())
            return false;
    }
    return !reader.fault();
}

std::optional<Header> readHeader(FieldReader& reader)
{
    Header header;
    quint64 type = reader.number();
    if (type == kArchiveProperties) {
        for (quint64 property = reader.number(); property != kEnd && !reader.fault(); property = reader.number())
            reader.take(reader.number());
        type = reader.number();
    }
    if (type == kAdditionalStreamsInfo) {
        StreamsInfo passed;
        if (!readStreamsInfo(reader, &passed))
            return std::nullopt;
        type = reader.number();
    }
    if (type == kMainStreamsInfo) {
        if (!readStreamsInfo(reader, &header.streams))
            return std::nullopt;
        type = reader.number();
    }
    if (type == kFilesInfo && !readFiles(reader, &header.files))
        return std::nullopt;
    if (reader.fault())
        return std::nullopt;
    return header;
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


// The archive's header, unpacked; its names are views into `bytes`, which must outlive it.
std::optional<Header> headerOf(const QString& path, QByteArray* bytes)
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
        return Header(); // an empty archive
    if (size > kLargestHeader || offset > quint64(file.size()) || !file.seek(kSignatureHeaderSize + qint64(offset)))
        return std::nullopt;
    *bytes = file.read(qint64(size));
    if (quint64(bytes->size()) != size || crcOf(*bytes) != crc)
        return std::nullopt;
    // 7-Zip packs its header once; more than a few layers is damage.
    for (int layer = 0; layer < 4; ++layer) {
        FieldReader reader(*bytes);
        const quint64 type = reader.number();
        if (type == kHeader)
            return readHeader(reader);
        if (type != kEncodedHeader)
            return std::nullopt;
        std::optional<QByteArray> unpacked = unpackedHeader(file, reader);
        if (!unpacked)
            return std::nullopt;
        *bytes = std::move(*unpacked);
    }
    return std::nullopt;
}

// The names of the files in order, when 7-Zip shows each as it is stored: whole UTF-16, no
// control character (7-Zip shows a line end as '_'), no backslash (which 7-Zip may read as a
// separator).
std::optional<QStringList> plainNames(QByteArrayView names, quint64 count)
{
    QStringList read;
    qsizetype start = 0;
    for (qsizetype at = 0; at + 1 < names.size(); at += 2) {
        const char16_t unit = char16_t(uchar(names[at]) | uchar(names[at + 1]) << 8);
        if (unit != 0)
            continue;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(names.data() + start), (at - start) / 2);
        const bool plain = name.isValidUtf16() && std::none_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('\\');
        });
        if (!plain)
            return std::nullopt;
        read.append(name);
        start = at + 2;
    }
    if (quint64(read.size()) != count)
        return std::nullopt;
    return read;
}

} // namespace

ArchiveIndex readSevenZipHeader(const QString& path)
{
    QByteArray bytes;
    const std::optional<Header> header = headerOf(path, &bytes);
    if (!header)
        return {};
    const FilesBlock& files = header->files;
    ArchiveIndex index;
    index.namesHoldLineEnds = false;
    for (qsizetype at = 0; at + 1 < files.names.size(); at += 2) {
        if (files.names[at] == '\n' && files.names[at + 1] == 0)
            index.namesHoldLineEnds = true;
    }
    const std::optional<QStringList> names = plainNames(files.names, files.count);
    if (!names || files.anti)
        return index;
    const std::vector<quint64>& sizes = header->streams.streamSizes;
    std::size_t nextStream = 0;
    std::size_t nextEmpty = 0;
    ArchiveMembers members;
    members.reserve(qsizetype(files.count));
    for (quint64 k = 0; k < files.count; ++k) {
        const bool hasStream = files.emptyStream.empty() || !files.emptyStream[k];
        bool folder = false;
        if (!hasStream) {
            folder = nextEmpty >= files.emptyFile.size() || !files.emptyFile[nextEmpty];
            ++nextEmpty;
        } else if (nextStream >= sizes.size()) {
            return index;
        }
        const qint64 size = hasStream ? qint64(sizes[nextStream++]) : 0;
        // Windows attributes, with a Unix mode in the high half where the low one says so.
        const quint32 attributes = k < files.attributes.size() ? files.attributes[k].value_or(0) : 0;
        const quint32 mode = attributes & 0x8000 ? attributes >> 16 : 0;
        folder = folder || (attributes & 0x10) || (mode & 0170000) == 0040000;
        if (!folder)
            addArchiveMember(&members, names->at(qsizetype(k)), size, (mode & 0170000) == 0120000);
    }
    if (nextStream == sizes.size())
        index.members = std::move(members);
    return index;
}
