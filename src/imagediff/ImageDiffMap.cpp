#include "imagediff/ImageDiffMap.h"

#include "core/Concurrently.h"
#include "core/RunProgress.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Rows handed to each thread come in runs of at least this many: below a few megapixels the
// map takes less time than starting a thread.
constexpr std::size_t kRowsPerPiece = 256;
// Rows of an image in another format are converted this many at a time.
constexpr int kBandRows = 64;

// The layouts an image can be read in without conversion when the pair is compared in `format`:
// an opaque layout is the same whether its colours count as premultiplied or not.
bool readInPlace(const QImage& image, QImage::Format format)
{
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image.format() == format || image.format() == QImage::Format_RGB32;
    default:
        return image.format() == format || image.format() == QImage::Format_RGBX64;
    }
}

// Hands out the rows of one image in the compared layout, each valid until the next call.
template <typename Pixel>
class RowReader
{
public:
    RowReader(const QImage& image, QImage::Format format)
        : m_image(image)
        , m_format(format)
        , m_inPlace(readInPlace(image, format))
    {
    }

    const Pixel* row(int y)
    {
        if (m_inPlace)
            return reinterpret_cast<const Pixel*>(m_image.constScanLine(y));
        if (m_band.isNull() || y < m_bandTop || y >= m_bandTop + m_band.height()) {
            m_bandTop = y;
            const int rows = std::min(kBandRows, m_image.height() - y);
            // A view of the band's rows without a copy; only the conversion allocates.
            QImage view(m_image.constScanLine(y), m_image.width(), rows, m_image.bytesPerLine(), m_image.format());
            view.setColorTable(m_image.colorTable());
            m_band = view.convertToFormat(m_format);
        }
        return reinterpret_cast<const Pixel*>(m_band.constScanLine(y - m_bandTop));
    }

private:
    const QImage& m_image;
    const QImage::Format m_format;
    const bool m_inPlace;
    QImage m_band;
    int m_bandTop = 0;
};

struct Channels
{
    int red;
    int green;
    int blue;
    int alpha;
};

inline Channels channels(QRgb p)
{
    return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
}

inline Channels channels(QRgba64 p)
{
    return {p.red(), p.green(), p.blue(), p.alpha()};
}

// The left pixel's straight colour in 8 bits, for the grey of a pixel that agrees: a colour under
// a low alpha is as light as where it is opaque.
inline Channels shownChannels(QRgb p, bool premultiplied)
{
    return channels(premultiplied ? qUnpremultiply(p) : p);
}

inline Channels shownChannels(QRgba64 p, bool premultiplied)
{
    return channels((premultiplied ? p.unpremultiplied() : p).toArgb32());
}

inline bool pixelsDiffer(Channels a, Channels b, int tolerance)
{
    if (std::abs(a.alpha - b.alpha) > tolerance)
        return true;
    // Colour under full transparency is never seen, and encoders keep whatever they like there.
    if (a.alpha == 0 && b.alpha == 0)
        return false;
    return std::abs(a.red - b.red) > tolerance || std::abs(a.green - b.green) > tolerance
           || std::abs(a.blue - b.blue) > tolerance;
}

template <typename Pixel>
inline QRgb comparedPixel(Pixel a, Pixel b, int tolerance, bool premultiplied)
{
    if (pixelsDiffer(channels(a), channels(b), tolerance))
        return kDiffDifferent;
    // The weights add up to 32 and the shift is by 6, so the grey never passes 127: the map stays
    // dark where the images agree and the red stands out.
    const Channels shown = shownChannels(a, premultiplied);
    const uint grey = uint(11 * shown.red + 16 * shown.green + 5 * shown.blue) >> 6;
    return 0xff000000u | grey << 16 | grey << 8 | grey;
}

// What one piece of rows found.
struct PieceFindings
{
    qint64 differing = 0;
    qint64 inImages = 0;
    QRect changed;
};

void noteChanged(PieceFindings* findings, int y, int from, int to, qint64 count)
{
    if (count <= 0)
        return;
    findings->differing += count;
    findings->changed |= QRect(from, y, to - from, 1);
}

// Fills rows [top, bottom) of the canvas; false when cancelled on the way.
template <typename Pixel>
bool fillRows(const QImage& left, const QImage& right, QImage::Format format, int tolerance, uchar* canvasBits,
              qsizetype canvasLine, int width, int top, int bottom, PieceFindings* findings,
              const CancelFlag* cancel, RunProgress* progress)
{
    RowReader<Pixel> leftRows(left, format);
    RowReader<Pixel> rightRows(right, format);
    const bool premultiplied =
        format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA64_Premultiplied;
    for (int y = top; y < bottom; ++y) {
        if (isCancelled(cancel))
            return false;
        reportProgress(progress, y - top, bottom - top);
        // The extent of each image in this row: 0 where the image is missing or ends above it.
        const int leftWidth = !left.isNull() && y < left.height() ? left.width() : 0;
        const int rightWidth = !right.isNull() && y < right.height() ? right.width() : 0;
        auto* out = reinterpret_cast<QRgb*>(canvasBits + y * canvasLine);
        const int both = std::min(leftWidth, rightWidth);
        if (both > 0) {
            const Pixel* a = leftRows.row(y);
            const Pixel* b = rightRows.row(y);
            int first = -1;
            int last = -1;
            qint64 count = 0;
            for (int x = 0; x < both; ++x) {
                const QRgb pixel = comparedPixel(a[x], b[x], tolerance, premultiplied);
                out[x] = pixel;
                if (pixel == kDiffDifferent) {
                    ++count;
                    last = x;
                    if (first < 0)
                        first = x;
                }
            }
            noteChanged(findings, y, first, last + 1, count);
        }
        const int oneEnd = std::max(leftWidth, rightWidth);
        std::fill(out + both, out + oneEnd, leftWidth > rightWidth ? kDiffLeftOnly : kDiffRightOnly);
        noteChanged(findings, y, both, oneEnd, oneEnd - both);
        std::fill(out + oneEnd, out + width, kDiffOutside);
        findings->inImages += oneEnd;
    }
    return true;
}

bool isWide(const QImage& image)
{
    return image.depth() > 32 || image.format() == QImage::Format_Grayscale16;
}

bool isPremultiplied(const QImage& image)
{
    return !image.isNull() && image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
}

} // namespace

QImage::Format comparedFormat(const QImage& left, const QImage& right)
{
    const bool premultiplied = isPremultiplied(left) || isPremultiplied(right);
    // Colours premultiplied in 8 bits hold no more than 8 bits under their alpha, whatever the
    // other side holds.
    const bool narrowPremultiplied = (isPremultiplied(left) && !isWide(left))
                                     || (isPremultiplied(right) && !isWide(right));
    if ((isWide(left) || isWide(right)) && !narrowPremultiplied)
        return premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64;
    return premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
}

ImageDiff computeImageDiff(const QImage& left, const QImage& right, int tolerance, QImage reuse,
                           const CancelFlag* cancel, RunProgress* progress)
{
    ImageDiff diff;
    if (left.isNull() && right.isNull())
        return diff;
    const QSize leftSize = left.isNull() ? right.size() : left.size();
    const QSize rightSize = right.isNull() ? leftSize : right.size();
    const QSize size = leftSize.expandedTo(rightSize);
    QImage canvas = std::move(reuse);
    // Writing into a canvas someone else still holds would detach it into a fresh copy anyway.
    if (canvas.size() != size || canvas.format() != QImage::Format_ARGB32 || !canvas.isDetached())
        canvas = QImage(size, QImage::Format_ARGB32);
    if (canvas.isNull())
        return diff; // out of memory
    // The threads write through one pointer taken here: QImage::scanLine would detach per call.
    uchar* bits = canvas.bits();
    const qsizetype line = canvas.bytesPerLine();
    const QImage::Format format = comparedFormat(left, right);
    const bool wide = format == QImage::Format_RGBA64 || format == QImage::Format_RGBA64_Premultiplied;
    diff.bitsPerChannel = wide ? 16 : 8;
    // The tolerance counts 8-bit steps; one of them is 257 steps of 16 bits (65535 / 255).
    const int allowed = wide ? tolerance * 257 : tolerance;
    std::array<PieceFindings, kMaxPieces> findings;
    std::array<bool, kMaxPieces> finished{};
    runInPieces(std::size_t(size.height()), kRowsPerPiece, [&](std::size_t piece, std::size_t top, std::size_t bottom) {
        // The first piece speaks for all: they run at one pace.
        RunProgress* const told = piece == 0 ? progress : nullptr;
        finished[piece] = wide ? fillRows<QRgba64>(left, right, format, allowed, bits, line, size.width(), int(top),
                                                   int(bottom), &findings[piece], cancel, told)
                               : fillRows<QRgb>(left, right, format, allowed, bits, line, size.width(), int(top),
                                                int(bottom), &findings[piece], cancel, told);
    });
    for (std::size_t piece = 0; piece < pieceCountFor(std::size_t(size.height()), kRowsPerPiece); ++piece) {
        if (!finished[piece])
            return ImageDiff();
        diff.differingPixels += findings[piece].differing;
        diff.imagePixels += findings[piece].inImages;
        diff.changedArea |= findings[piece].changed;
    }
    diff.map = std::move(canvas);
    return diff;
}
