#pragma once

// Small image files made in memory for the image compare's tests: formats Qt cannot write (an
// animated GIF, an icon of several entries) are put together byte by byte.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

constexpr int kFixtureWidth = 64;
constexpr int kFixtureHeight = 48;

// The image in the format at the best quality the writer has (lossless WebP).
inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.write(image);
    return bytes;
}

inline QByteArray littleEndian16(int value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

inline QByteArray littleEndian32(qint64 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(value), bytes.data());
    return bytes;
}

// An animated GIF of kFixtureWidth x kFixtureHeight frames, each one colour of a four-colour
// palette (its index): black, red, green, and a red 5 below the other. Each code is 3 bits: a
// clear code after every two pixels keeps the code table from growing, so no real compression is
// needed.
inline QByteArray gif(const QList<int>& frameColours)
{
    QByteArray bytes("GIF89a");
    bytes += littleEndian16(kFixtureWidth) + littleEndian16(kFixtureHeight);
    bytes += char(0xf1); // a global palette of 4 colours
    bytes += QByteArray(2, '\0');
    bytes += QByteArray("\x00\x00\x00\xff\x00\x00\x00\xff\x00\xfa\x00\x00", 12);
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    for (const int colour : frameColours) {
        bytes += QByteArray("\x21\xf9\x04\x04\x0a\x00\x00\x00", 8); // 1/10 s, kept in place
        bytes += char(0x2c) + littleEndian16(0) + littleEndian16(0) + littleEndian16(kFixtureWidth)
               + littleEndian16(kFixtureHeight) + char(0);
        bytes += char(2); // the smallest code size
        QByteArray data;
        quint32 pending = 0;
        int pendingBits = 0;
        auto put = [&](int code) {
            pending |= quint32(code) << pendingBits;
            pendingBits += 3;
            for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
                data += char(pending & 0xff);
        };
        put(kClear);
        for (int pixel = 0; pixel < kFixtureWidth * kFixtureHeight; ++pixel) {
            put(colour);
            if (pixel % 2 == 1)
                put(kClear);
        }
        put(kEnd);
        if (pendingBits > 0)
            data += char(pending & 0xff);
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            bytes += char(block.size()) + block;
        }
        bytes += char(0);
    }
    return bytes + char(0x3b);
}

// An icon of one square PNG entry per colour, 16, then 48 pixels a side.
inline QByteArray icon(const QList<QRgb>& colours)
{
    QList<QByteArray> entries;
    for (int i = 0; i < colours.size(); ++i) {
        QImage square(16 + 32 * i, 16 + 32 * i, QImage::Format_ARGB32);
        square.fill(colours.at(i));
        entries << encoded(square, "PNG");
    }
    QByteArray bytes = littleEndian16(0) + littleEndian16(1) + littleEndian16(int(entries.size()));
    qint64 offset = 6 + 16 * entries.size();
    for (int i = 0; i < entries.size(); ++i) {
        const int side = 16 + 32 * i;
        bytes += QByteArray(2, char(side)) + QByteArray(2, '\0') + littleEndian16(1) + littleEndian16(32)
               + littleEndian32(entries.at(i).size()) + littleEndian32(offset);
        offset += entries.at(i).size();
    }
    for (const QByteArray& entry : entries)
        bytes += entry;
    return bytes;
}

// A baseline TIFF of one uncompressed 8-bit RGB page per image, each page's directory before its
// pixels, so that a file cut in a later page's pixels still holds that page's directory.
inline QByteArray tiffPages(const QList<QImage>& pages)
{
    constexpr int kEntries = 10;
    constexpr int kDirectoryBytes = 2 + kEntries * 12 + 4;
    QByteArray bytes = QByteArray("II*\0", 4) + littleEndian32(8);
    for (int p = 0; p < pages.size(); ++p) {
        const QImage rgb = pages.at(p).convertToFormat(QImage::Format_RGB888);
        const qint64 directory = bytes.size();
        const qint64 bitsAt = directory + kDirectoryBytes;
        const qint64 pixelsAt = bitsAt + 6;
        const qint64 pixelBytes = qint64(rgb.width()) * rgb.height() * 3;
        const qint64 next = p + 1 < pages.size() ? pixelsAt + pixelBytes : 0;
        const auto entry = [](int tag, int type, qint64 count, qint64 value) {
            return littleEndian16(tag) + littleEndian16(type) + littleEndian32(count)
                   + (type == 3 && count == 1 ? littleEndian16(int(value)) + littleEndian16(0) : littleEndian32(value));
        };
        bytes += littleEndian16(kEntries);
        bytes += entry(256, 3, 1, rgb.width()) + entry(257, 3, 1, rgb.height()) + entry(258, 3, 3, bitsAt)
                 + entry(259, 3, 1, 1) + entry(262, 3, 1, 2) + entry(273, 4, 1, pixelsAt) + entry(277, 3, 1, 3)
                 + entry(278, 3, 1, rgb.height()) + entry(279, 4, 1, pixelBytes) + entry(284, 3, 1, 1);
        bytes += littleEndian32(next);
        bytes += littleEndian16(8) + littleEndian16(8) + littleEndian16(8);
        for (int y = 0; y < rgb.height(); ++y)
            bytes += QByteArray(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    }
    return bytes;
}

// The little-endian TIFF with page `page` (from 0) marked as compressed by a scheme no decoder
// knows: its directory is whole, so the pages after it are still found, but its pixels cannot be
// read.
inline QByteArray withTiffPageUnreadable(QByteArray tiff, int page)
{
    constexpr int kCompressionTag = 259;
    constexpr int kUnknownScheme = 0x7777;
    const auto at16 = [&tiff](qint64 offset) {
        return int(uchar(tiff.at(offset))) | int(uchar(tiff.at(offset + 1))) << 8;
    };
    const auto at32 = [&at16](qint64 offset) { return qint64(at16(offset)) | qint64(at16(offset + 2)) << 16; };
    qint64 directory = at32(4);
    for (int p = 0; p < page; ++p)
        directory = at32(directory + 2 + at16(directory) * 12);
    for (int e = 0; e < at16(directory); ++e) {
        const qint64 entry = directory + 2 + e * 12;
        if (at16(entry) == kCompressionTag)
            tiff.replace(entry + 8, 2, littleEndian16(kUnknownScheme));
    }
    return tiff;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : type + data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(crc ^ 0xffffffffu);
}

// The image data (all IDAT chunks' data, joined) of a PNG Qt wrote, and its header chunk.
inline QByteArray pngImageData(const QByteArray& png, QByteArray* header = nullptr)
{
    QByteArray data;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT")
            data += png.mid(at + 8, length);
        else if (type == "IHDR" && header)
            *header = png.mid(at, 12 + length);
        at += 12 + length;
    }
    return data;
}

// An animated PNG of one frame per image, all of the first image's size: the first frame is the
// default image, the others follow as frame data chunks.
inline QByteArray animatedPng(const QList<QImage>& frames)
{
    QByteArray header;
    const QByteArray first = encoded(frames.first(), "PNG");
    pngImageData(first, &header);
    QByteArray bytes = first.left(8) + header;
    bytes += pngChunk("acTL", bigEndian32(quint32(frames.size())) + bigEndian32(0));
    quint32 sequence = 0;
    for (int f = 0; f < frames.size(); ++f) {
        const QImage& frame = frames.at(f);
        bytes += pngChunk("fcTL", bigEndian32(sequence++) + bigEndian32(quint32(frame.width()))
                                      + bigEndian32(quint32(frame.height())) + bigEndian32(0) + bigEndian32(0)
                                      + QByteArray("\0\x01\0\x0a\0\0", 6));
        const QByteArray data = pngImageData(encoded(frame, "PNG"));
        if (f == 0)
            bytes += pngChunk("IDAT", data);
        else
            bytes += pngChunk("fdAT", bigEndian32(sequence++) + data);
    }
    return bytes + pngChunk("IEND", {});
}
