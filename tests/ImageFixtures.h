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
