#include "imagediff/ImageReduce.h"

#include "core/Concurrently.h"

#include <algorithm>
#include <vector>

namespace {

// Output rows per thread come in runs of at least this many.
constexpr std::size_t kRowsPerPiece = 16;

struct BlockSums
{
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    quint64 alpha = 0;
};

// Where the block of output index `index` of `count` ends in a source extent of `extent`.
inline int blockEnd(int index, int count, int extent, int level)
{
    return index == count - 1 ? extent : (index + 1) << level;
}

// How the source's colours are weighed: straight colours by their alpha, premultiplied ones (and
// opaque ones) by 255, so that every sum is colour x weight and one division gives the
// premultiplied mean. A template per layout keeps the weighing out of the inner loop.
enum class Layout { Opaque, Straight, Premultiplied };

template <Layout layout>
inline void add(BlockSums& sum, QRgb p)
{
    if constexpr (layout == Layout::Straight) {
        const uint alpha = qAlpha(p);
        sum.red += qRed(p) * alpha;
        sum.green += qGreen(p) * alpha;
        sum.blue += qBlue(p) * alpha;
        sum.alpha += alpha;
    } else {
        sum.red += qRed(p);
        sum.green += qGreen(p);
        sum.blue += qBlue(p);
        sum.alpha += layout == Layout::Opaque ? 255 : qAlpha(p);
    }
}

template <Layout layout, bool keepsMark>
void reduceRows(const QImage& image, int level, uchar* bits, qsizetype line, QSize size, int top, int bottom,
                QRgb mark, const CancelFlag* cancel)
{
    std::vector<BlockSums> sums(std::size_t(size.width()));
    std::vector<char> marked(keepsMark ? std::size_t(size.width()) : 0);
    for (int oy = top; oy < bottom; ++oy) {
        if (isCancelled(cancel))
            return;
        std::fill(sums.begin(), sums.end(), BlockSums{});
        std::fill(marked.begin(), marked.end(), 0);
        const int y0 = oy << level;
        const int y1 = blockEnd(oy, size.height(), image.height(), level);
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // One pass along the row; the columns past the last whole block join the last one.
            const int whole = size.width() << level;
            for (int x = 0; x < image.width(); ++x) {
                const std::size_t block = std::size_t(x < whole ? x >> level : size.width() - 1);
                add<layout>(sums[block], row[x]);
                if constexpr (keepsMark) {
                    if (row[x] == mark)
                        marked[block] = 1;
                }
            }
        }
        auto* out = reinterpret_cast<QRgb*>(bits + oy * line);
        for (int ox = 0; ox < size.width(); ++ox) {
            const quint64 pixels = quint64(blockEnd(ox, size.width(), image.width(), level) - (ox << level))
                                 * quint64(y1 - y0);
            const quint64 colourScale = layout == Layout::Straight ? pixels * 255 : pixels;
            const BlockSums& sum = sums[std::size_t(ox)];
            auto mean = [](quint64 total, quint64 scale) { return int((total + scale / 2) / scale); };
            out[ox] = qRgba(mean(sum.red, colourScale), mean(sum.green, colourScale), mean(sum.blue, colourScale),
                            mean(sum.alpha, pixels));
            if constexpr (keepsMark) {
                if (marked[std::size_t(ox)])
                    out[ox] = qPremultiply(mark);
            }
        }
    }
}

template <Layout layout>
void reduceRowsKeeping(const QImage& image, int level, uchar* bits, qsizetype line, QSize size, int top, int bottom,
                       const std::optional<QRgb>& mark, const CancelFlag* cancel)
{
    if (mark)
        reduceRows<layout, true>(image, level, bits, line, size, top, bottom, *mark, cancel);
    else
        reduceRows<layout, false>(image, level, bits, line, size, top, bottom, 0, cancel);
}

} // namespace

QImage reducedByPowerOfTwo(const QImage& image, int level, std::optional<QRgb> mark, const CancelFlag* cancel)
{
    const QSize size(std::max(1, image.width() >> level), std::max(1, image.height() >> level));
    const QImage::Format format = image.format();
    const bool opaque = format == QImage::Format_RGB32;
    if (level <= 0 || image.isNull()
        || !(opaque || format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied))
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    // The threads write through one pointer taken here: QImage::scanLine would detach per call.
    uchar* bits = result.bits();
    const qsizetype line = result.bytesPerLine();
    runInPieces(std::size_t(size.height()), kRowsPerPiece, [&](std::size_t, std::size_t top, std::size_t bottom) {
        const int from = int(top);
        const int to = int(bottom);
        if (opaque)
            reduceRowsKeeping<Layout::Opaque>(image, level, bits, line, size, from, to, mark, cancel);
        else if (format == QImage::Format_ARGB32)
            reduceRowsKeeping<Layout::Straight>(image, level, bits, line, size, from, to, mark, cancel);
        else
            reduceRowsKeeping<Layout::Premultiplied>(image, level, bits, line, size, from, to, mark, cancel);
    });
    return isCancelled(cancel) ? QImage() : result;
}
