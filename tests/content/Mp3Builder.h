#pragma once

// Small MP3 files made byte by byte: an ID3v2 tag of given frames, MPEG audio frame headers and
// an ID3v1 tag, so that each test shows the bytes it reads.

#include "PeBuilder.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace mp3 {

// Seven bits per byte, as ID3v2 sizes are written.
inline QByteArray syncSafe(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[i] = char(value & 0x7F);
        value >>= 7;
    }
    return bytes;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// A frame with its size written as the tag's major version writes it.
inline QByteArray frame(int majorVersion, const QByteArray& id, const QByteArray& payload)
{
    const quint32 size = quint32(payload.size());
    return id + (majorVersion < 4 ? bigEndian32(size) : syncSafe(size)) + QByteArray(2, '\0') + payload;
}

// An ID3v2 tag around the body.
inline QByteArray tagOf(int majorVersion, const QByteArray& body)
{
    return QByteArray("ID3") + char(majorVersion) + QByteArray(2, '\0') + syncSafe(quint32(body.size())) + body;
}

// An ID3v2 tag: header, the frames and `padding` zero bytes.
inline QByteArray id3v2(int majorVersion, const QList<QPair<QByteArray, QByteArray>>& frames, int padding = 0)
{
    QByteArray body;
    for (const auto& [id, payload] : frames)
        body += frame(majorVersion, id, payload);
    return tagOf(majorVersion, body + QByteArray(padding, '\0'));
}

// A text payload in ISO-8859-1 (encoding byte 0) or UTF-8 (3).
inline QByteArray text(const QByteArray& bytes, char encoding = 3)
{
    return encoding + bytes;
}

// The first four bytes of an MPEG audio frame; the defaults make MPEG-1 Layer III at 128 kbit/s
// and 44100 Hz.
inline QByteArray audioHeader(quint8 versionLayer = 0xFB, quint8 rates = 0x90)
{
    QByteArray bytes(4, '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(versionLayer);
    bytes[2] = char(rates);
    bytes[3] = char(0x44);
    return bytes;
}

// A first audio frame that carries an encoder's summary of the stream: "Xing" (variable bit rate)
// or "Info" (constant) after the side information, with the frame count and, when `bytes` is
// above 0, the byte count; or "VBRI" 32 bytes after the header with both. `sideInfo` is 32 for
// MPEG-1 stereo, 17 for MPEG-1 mono and MPEG-2 stereo, 9 for MPEG-2 mono.
inline QByteArray summaryFrame(const QByteArray& header, const QByteArray& mark, quint32 frames, quint32 bytes,
                               int sideInfo = 32)
{
    QByteArray frame = header;
    if (mark == "VBRI") {
        frame += QByteArray(32, '\0') + mark + QByteArray("\x00\x01\x00\x00\x00\x4B", 6) + bigEndian32(bytes)
                 + bigEndian32(frames);
    } else {
        frame += QByteArray(sideInfo, '\0') + mark + bigEndian32(bytes > 0 ? 3 : 1) + bigEndian32(frames);
        if (bytes > 0)
            frame += bigEndian32(bytes);
    }
    return frame.leftJustified(417, '\0');
}

inline QByteArray field(const QByteArray& value, int length)
{
    return value.leftJustified(length, '\0', true);
}

// An ID3v1 tag of 128 bytes; a version 1.1 comment ends in a zero and the track number.
inline QByteArray id3v1(const QByteArray& title, const QByteArray& artist = {}, const QByteArray& album = {},
                        const QByteArray& year = {}, quint8 genre = 255, const QByteArray& comment = {})
{
    return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) + field(comment, 30)
           + char(genre);
}

// An APE version 2 tag of text items, with a header before them and the footer after them.
inline QByteArray apeTag(const QList<QPair<QByteArray, QByteArray>>& items)
{
    QByteArray body;
    for (const auto& [key, value] : items)
        body += pe::le32(quint32(value.size())) + pe::le32(0) + key + '\0' + value;
    const auto frameOf = [&](quint32 flags) {
        return QByteArray("APETAGEX") + pe::le32(2000) + pe::le32(quint32(body.size() + 32))
               + pe::le32(quint32(items.size())) + pe::le32(flags) + QByteArray(8, '\0');
    };
    // Both say the tag has a header; the header says it is one.
    return frameOf(0xA0000000u) + body + frameOf(0x80000000u);
}

} // namespace mp3
