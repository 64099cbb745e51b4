#pragma once

#include <QString>

#include <array>

class BinaryFileSource;

// What one 16-byte row of a hex view shows, worked out apart from the painting. A row is laid
// out in character cells: the offset column ("%1:"), then the 16 bytes as two hex digits and a
// blank cell each, the separator "  |  ", and the 16 bytes as characters.

struct HexByteCell
{
    bool present = false; // the own file has this byte and it could be read
    bool differs = false; // the opposite file has another byte here, or none
    char digits[2] = {' ', ' '};
    char character = ' ';
};

struct HexRowCells
{
    bool ownRow = false;  // the row starts inside the own file: offset and separator are shown
    QString offset;       // "0000FFF0:"
    std::array<HexByteCell, 16> bytes;
};

// Offsets show at least 8 hex digits, more when the larger file needs them, so that every row of
// a pair is laid out alike. lastOffset is the offset of the pair's last byte.
int hexOffsetDigits(qint64 lastOffset);
// Cells of the offset column (the digits and the colon).
inline int hexOffsetCells(int digits)
{
    return digits + 1;
}
// The first cell of the separator: after the offset column and 16 byte cells of three.
inline int hexSeparatorCell(int digits)
{
    return hexOffsetCells(digits) + 16 * 3;
}
// The first cell of the characters: after the 5 cells of the separator.
inline int hexCharacterCell(int digits)
{
    return hexSeparatorCell(digits) + 5;
}
// Cells of a whole row: everything up to the characters, then the 16 characters.
inline int hexRowCellCount(int digits)
{
    return hexCharacterCell(digits) + 16;
}

// The row as the own file shows it, each byte marked where the opposite file differs.
HexRowCells hexRowCells(const BinaryFileSource& own, const BinaryFileSource& other, qint64 row, int digits);
