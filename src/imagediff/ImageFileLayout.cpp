#include "imagediff/ImageFileLayout.h"

#include "core/Translate.h"
#include "imagediff/TiffDirectories.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

constexpr quint16 kTagStripOffsets = 273;
constexpr quint16 kTagStripByteCounts = 279;
constexpr quint16 kTagTileOffsets = 324;
constexpr quint16 kTagTileByteCounts = 325;
// A directory of more pieces than this is damage, not a picture; only so many are checked.
constexpr quint32 kMaxPieces = 1 << 20;

QString cutShortText()
{
    return trText("the file ends before the data it declares");
}

// Where the last piece (strip or tile) of a directory ends; -1 when its tables cannot be read.
qint64 piecesEnd(TiffDirectories& tiff, const QList<TiffEntry>& entries)
{
    const TiffEntry* offsets = nullptr;
    const TiffEntry* counts = nullptr;
    for (const TiffEntry& entry : entries) {
        if (entry.tag == kTagStripOffsets || entry.tag == kTagTileOffsets)
            offsets = &entry;
        else if (entry.tag == kTagStripByteCounts || entry.tag == kTagTileByteCounts)
            counts = &entry;
    }
    if (!offsets || !counts)
        return 0;
    qint64 end = 0;
    const quint32 pieces = std::min({offsets->count, counts->count, kMaxPieces});
    for (quint32 i = 0; i < pieces; ++i) {
        quint32 offset = 0;
        quint32 bytes = 0;
        if (!tiff.readValue(*offsets, i, &offset) || !tiff.readValue(*counts, i, &bytes))
            return -1;
        end = std::max(end, qint64(offset) + bytes);
    }
    return end;
}

ImageFileLayout tiffLayout(const QString& path)
{
    ImageFileLayout layout;
    TiffDirectories tiff;
    if (!tiff.open(path))
        return layout;
    layout.series = ImageSeries::Pages;
    bool cut = false;
    const bool whole = tiff.walk([&](const QList<TiffEntry>& entries) {
        const qint64 end = piecesEnd(tiff, entries);
        cut = end < 0 || end > tiff.fileSize();
        if (!cut)
            ++layout.images;
        return !cut;
    });
    if (cut || !whole)
        layout.cutShort = cutShortText();
    return layout;
}

// PNG: chunks of a 4-byte length, a 4-byte type, the data and a 4-byte check, up to "IEND"; an
// animated one holds an "acTL" chunk whose first field counts its frames.
ImageFileLayout pngLayout(QFile& file)
{
    ImageFileLayout layout;
    layout.images = 1;
    for (qint64 at = 8;;) {
        if (!file.seek(at)) {
            layout.cutShort = cutShortText();
            break;
        }
        const QByteArray header = file.read(8);
        if (header.size() < 8) {
            layout.cutShort = cutShortText();
            break;
        }
        const qint64 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4);
        const qint64 end = at + 8 + length + 4;
        if (end > file.size()) {
            layout.cutShort = cutShortText();
            break;
        }
        if (type == "acTL" && length >= 4) {
            const QByteArray frames = file.read(4);
            if (frames.size() == 4) {
                layout.images = int(std::min<quint32>(qFromBigEndian<quint32>(frames.constData()), INT_MAX));
                layout.series = ImageSeries::UnreadFrames;
            }
        }
        if (type == "IEND")
            break;
        at = end;
    }
    layout.images = std::max(layout.images, 1);
    return layout;
}

// GIF: after the header and the colour table, blocks up to the trailer 0x3B: an extension (0x21,
// a label and sub-blocks) or an image (0x2C, its descriptor, its own colour table, one byte and
// sub-blocks). Sub-blocks are each a length byte and that many bytes, ended by a zero length.
class GifWalk
{
public:
    explicit GifWalk(QFile& file) : m_file(file) { }

    ImageFileLayout layout()
    {
        ImageFileLayout layout;
        const QByteArray screen = read(13);
        if (screen.size() < 13 || !skip(colourTableBytes(quint8(screen.at(10)))))
            return cut(layout);
        for (;;) {
            const QByteArray block = read(1);
            if (block.isEmpty())
                return cut(layout);
            if (block.at(0) == 0x3B)
                return layout;
            if (block.at(0) == 0x21) {
                if (!skip(1) || !skipSubBlocks())
                    return cut(layout);
            } else if (block.at(0) == 0x2C) {
                const QByteArray descriptor = read(9);
                if (descriptor.size() < 9 || !skip(colourTableBytes(quint8(descriptor.at(8)))) || !skip(1)
                    || !skipSubBlocks())
                    return cut(layout);
                ++layout.images;
            } else {
                // Anything else is no GIF block: the decoder stops here, and so does this.
                return layout;
            }
        }
    }

private:
    static qint64 colourTableBytes(quint8 flags)
    {
        return (flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0;
    }

    ImageFileLayout& cut(ImageFileLayout& layout)
    {
        layout.cutShort = cutShortText();
        return layout;
    }

    QByteArray read(qint64 length) { return m_file.read(length); }

    bool skip(qint64 length)
    {
        const qint64 to = m_file.pos() + length;
        return to <= m_file.size() && m_file.seek(to);
    }

    bool skipSubBlocks()
    {
        for (;;) {
            char length = 0;
            if (!m_file.getChar(&length))
                return false;
            if (length == 0)
                return true;
            if (!skip(quint8(length)))
                return false;
        }
    }

    QFile& m_file;
};

// BMP: the file header says where the pixels start; the info header how many bytes they take
// (rows padded to 32 bits, or the stated size of compressed ones).
ImageFileLayout bmpLayout(QFile& file)
{
    ImageFileLayout layout;
    layout.images = 1;
    // Read into an array of its own: a field is never read from a shorter buffer.
    char header[54];
    const qint64 got = file.read(header, sizeof header);
    if (got < 26)
        return layout;
    const qint64 pixelsAt = qFromLittleEndian<quint32>(header + 10);
    const quint32 infoBytes = qFromLittleEndian<quint32>(header + 14);
    if (infoBytes < 40 || got < qint64(sizeof header))
        return layout;
    const qint64 width = qFromLittleEndian<qint32>(header + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(header + 22)));
    const int bits = qFromLittleEndian<quint16>(header + 28);
    const quint32 compression = qFromLittleEndian<quint32>(header + 30);
    const qint64 statedBytes = qFromLittleEndian<quint32>(header + 34);
    // Uncompressed and bit-field pixels take whole rows; run-length ones the bytes stated.
    constexpr quint32 kRgb = 0;
    constexpr quint32 kBitFields = 3;
    constexpr quint32 kAlphaBitFields = 6;
    const bool rows = compression == kRgb || compression == kBitFields || compression == kAlphaBitFields;
    const qint64 pixelBytes = rows ? (width * bits + 31) / 32 * 4 * height : statedBytes;
    if (width > 0 && pixelBytes > 0 && pixelsAt + pixelBytes > file.size())
        layout.cutShort = cutShortText();
    return layout;
}

} // namespace

ImageFileLayout readImageFileLayout(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("MM\0*") || magic.startsWith(QByteArray("II*\0", 4))) {
        file.close();
        return tiffLayout(path);
    }
    if (magic.startsWith("\x89PNG\r\n\x1a\n"))
        return pngLayout(file);
    if (magic.startsWith("GIF87a") || magic.startsWith("GIF89a"))
        return GifWalk(file).layout();
    if (magic.startsWith("BM"))
        return bmpLayout(file);
    return {};
}
