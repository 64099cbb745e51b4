#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Decodes one LZMA stream whose unpacked size is known, as a 7z archive packs its list of names:
// `properties` are the coder's five bytes (lc/lp/pb, then the dictionary size). Nothing when the
// bytes are not such a stream or end before `unpackedSize` bytes came out. The whole output is
// the dictionary, so it is only for headers and other small streams.
std::optional<QByteArray> lzmaDecode(QByteArrayView packed, QByteArrayView properties, qint64 unpackedSize);
