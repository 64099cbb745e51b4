#pragma once

#include "core/Concurrently.h"

#include <QByteArrayView>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// A text cut for threads into consecutive pieces that end just after a line break, so that no
// line is split between two pieces, nor in UTF-8 any multi-byte sequence, none of whose bytes is
// a line feed.
struct LinePieces {
    std::size_t count = 1;
    std::array<std::size_t, kMaxPieces + 1> cuts{}; // piece k is [cuts[k], cuts[k + 1])
};

// As many pieces as runInPieces would make of the text with at least `minPiece` units in each,
// every cut moved on to just after the next `separator`; a line longer than a piece leaves the
// piece after it empty.
LinePieces cutAfterBreaks(QByteArrayView bytes, char separator, std::size_t minPiece);
LinePieces cutAfterBreaks(QStringView text, QChar separator, std::size_t minPiece);

// Runs `work(piece, begin, end)` for all the pieces at once, the last one on the calling thread.
template <typename Work>
void runOnPieces(const LinePieces& pieces, const Work& work)
{
    runInPieces(pieces.count, 1, [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k)
            work(k, pieces.cuts[k], pieces.cuts[k + 1]);
    });
}

// How often `unit` occurs in [begin, end). The count is kept in 16 bits over a block, where a
// count the width of a size makes each compare of eight characters a dozen instructions.
template <typename Unit>
inline qsizetype countUnit(const Unit* begin, const Unit* end, Unit unit)
{
    constexpr std::ptrdiff_t kBlock = 0xFFFF;
    qsizetype total = 0;
    while (begin < end) {
        const Unit* const stop = begin + std::min(end - begin, kBlock);
        std::uint16_t count = 0;
        for (; begin < stop; ++begin)
            count += *begin == unit;
        total += count;
    }
    return total;
}
