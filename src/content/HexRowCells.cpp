#include "content/HexRowCells.h"

#include "content/engine/BinaryDiffScan.h"
#include "content/engine/BinaryFileSource.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Reads the bytes of [offset, offset + wanted) that the file has. One read for the row; should it
// fail (the file shrank since it was opened), byte by byte, so that what can be read still shows.
// Returns a mask of the bytes read.
quint32 readRow(const BinaryFileSource& source, qint64 offset, uchar* bytes)
{
    const qint64 wanted = qBound<qint64>(0, source.size() - offset, kBinaryRowBytes);
    if (wanted == 0)
        return 0;
    if (source.readAt(offset, bytes, wanted))
        return (1u << wanted) - 1;
    quint32 mask = 0;
    for (qint64 i = 0; i < wanted; ++i) {
        if (source.readAt(offset + i, bytes + i, 1))
            mask |= 1u << i;
    }
    return mask;
}

} // namespace

int hexOffsetDigits(qint64 lastOffset)
{
    int digits = 1;
    for (quint64 rest = quint64(qMax<qint64>(lastOffset, 0)) >> 4; rest; rest >>= 4)
        ++digits;
    return qMax(digits, 8);
}

HexRowCells hexRowCells(const BinaryFileSource& own, const BinaryFileSource& other, qint64 row, int digits)
{
    HexRowCells cells;
    const qint64 offset = row * kBinaryRowBytes;
    cells.ownRow = offset < own.size();
    if (!cells.ownRow)
        return cells;
    cells.offset = QStringLiteral("%1:").arg(offset, digits, 16, QLatin1Char('0')).toUpper();

    uchar ownBytes[kBinaryRowBytes];
    uchar otherBytes[kBinaryRowBytes];
    const quint32 ownRead = readRow(own, offset, ownBytes);
    const quint32 otherRead = readRow(other, offset, otherBytes);
    for (int i = 0; i < kBinaryRowBytes; ++i) {
        if (!(ownRead & (1u << i)))
            continue;
        const uchar b = ownBytes[i];
        HexByteCell& cell = cells.bytes[size_t(i)];
        cell.present = true;
        cell.differs = !(otherRead & (1u << i)) || otherBytes[i] != b;
        cell.digits[0] = kHexDigits[b >> 4];
        cell.digits[1] = kHexDigits[b & 0xF];
        cell.character = b >= 0x20 && b <= 0x7E ? char(b) : '.';
    }
    return cells;
}
