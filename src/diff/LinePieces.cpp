#include "diff/LinePieces.h"

#include <algorithm>

namespace {

template <typename View, typename Unit>
LinePieces cutViewAfterBreaks(View view, Unit separator, std::size_t minPiece)
{
    const auto size = std::size_t(view.size());
    LinePieces pieces;
    pieces.count = pieceCountFor(size, minPiece);
    for (std::size_t k = 1; k < pieces.count; ++k) {
        // Each search starts where the last one ended, so that a text without breaks is walked
        // once and not once per cut.
        const std::size_t from = std::max(size * k / pieces.count - 1, pieces.cuts[k - 1]);
        const qsizetype at = view.indexOf(separator, qsizetype(from));
        pieces.cuts[k] = at < 0 ? size : std::size_t(at) + 1;
    }
    pieces.cuts[pieces.count] = size;
    return pieces;
}

} // namespace

LinePieces cutAfterBreaks(QByteArrayView bytes, char separator, std::size_t minPiece)
{
    return cutViewAfterBreaks(bytes, separator, minPiece);
}

LinePieces cutAfterBreaks(QStringView text, QChar separator, std::size_t minPiece)
{
    return cutViewAfterBreaks(text, separator, minPiece);
}
