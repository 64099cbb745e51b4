#pragma once

#include "core/Concurrently.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <cstddef>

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
