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

bool readInPlace(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
}

// Hands out the rows of one image as 32-bit ARGB, each valid until the next call.
class RowReader
{
public:
    explicit RowReader(const QImage& image)
        : m_image(image)
        , m_inPlace(readInPlace(image))
    {
    }

    const QRgb* row(int y)
    {
        if (m_inPlace)
            return reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        if (m_band.isNull() || y < m_bandTop || y >= m_bandTop + m_band.height()) {
            m_bandTop = y;
            const int rows = std::min(kBandRows, m_image.height() - y);
            // A view of the band's rows without a copy; only the conversion allocates.
            QImage view(m_image.constScanLine(y), m_image.width(), rows, m_image.bytesPerLine(), m_image.format());
            view.setColorTable(m_image.colorTable());
            m_band = view.convertToFormat(QImage::Format_ARGB32);
        }
        return reinterpret_cast<const QRgb*>(m_band.constScanLine(y - m_bandTop));
    }

private:
    const QImage& m_image;
    const bool m_inPlace;
    QImage m_band;
    int m_bandTop = 0;
};

inline bool pixelsDiffer(QRgb a, QRgb b, int tolerance)
{
    if (std::abs(qAlpha(a) - qAlpha(b)) > tolerance)
        return true;
    // Colour under full transparency is never seen, and encoders keep whatever they like there.
    if (qAlpha(a) == 0 && qAlpha(b) == 0)
        return false;
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
           || std::abs(qBlue(a) - qBlue(b)) > tolerance;
}

inline QRgb comparedPixel(QRgb a, QRgb b, int tolerance)
{
    if (pixelsDiffer(a, b, tolerance))
        return kDiffDifferent;
    // The weights add up to 32 and the shift is by 6, so the grey never passes 127: the map stays
    // dark where the images agree and the red stands out.
    const uint grey = uint(11 * qRed(a) + 16 * qGreen(a) + 5 * qBlue(a)) >> 6;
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
bool fillRows(const QImage& left, const QImage& right, int tolerance, uchar* canvasBits, qsizetype canvasLine,
              int width, int top, int bottom, PieceFindings* findings, const CancelFlag* cancel,
              RunProgress* progress)
{
    RowReader leftRows(left);
    RowReader rightRows(right);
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
            const QRgb* a = leftRows.row(y);
            const QRgb* b = rightRows.row(y);
            int first = -1;
            int last = -1;
            qint64 count = 0;
            for (int x = 0; x < both; ++x) {
                const QRgb pixel = comparedPixel(a[x], b[x], tolerance);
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

} // namespace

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
    std::array<PieceFindings, kMaxPieces> findings;
    std::array<bool, kMaxPieces> finished{};
    runInPieces(std::size_t(size.height()), kRowsPerPiece, [&](std::size_t piece, std::size_t top, std::size_t bottom) {
        // The first piece speaks for all: they run at one pace.
        finished[piece] = fillRows(left, right, tolerance, bits, line, size.width(), int(top), int(bottom),
                                   &findings[piece], cancel, piece == 0 ? progress : nullptr);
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
