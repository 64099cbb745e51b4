#include "imagediff/ImageDiffMap.h"

#include "core/Concurrently.h"

#include <algorithm>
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

inline QRgb comparedPixel(QRgb a, QRgb b, int tolerance)
{
    const int dr = std::abs(qRed(a) - qRed(b));
    const int dg = std::abs(qGreen(a) - qGreen(b));
    const int db = std::abs(qBlue(a) - qBlue(b));
    if (dr > tolerance || dg > tolerance || db > tolerance)
        return kDiffDifferent;
    // The weights add up to 32 and the shift is by 6, so the grey never passes 127: the map stays
    // dark where the images agree and the red stands out.
    const uint grey = uint(11 * qRed(a) + 16 * qGreen(a) + 5 * qBlue(a)) >> 6;
    return 0xff000000u | grey << 16 | grey << 8 | grey;
}

void fillRows(const QImage& left, const QImage& right, int tolerance, uchar* canvasBits, qsizetype canvasLine,
              int width, int top, int bottom)
{
    RowReader leftRows(left);
    RowReader rightRows(right);
    for (int y = top; y < bottom; ++y) {
        // The extent of each image in this row: 0 where the image is missing or ends above it.
        const int leftWidth = !left.isNull() && y < left.height() ? left.width() : 0;
        const int rightWidth = !right.isNull() && y < right.height() ? right.width() : 0;
        auto* out = reinterpret_cast<QRgb*>(canvasBits + y * canvasLine);
        const int both = std::min(leftWidth, rightWidth);
        if (both > 0) {
            const QRgb* a = leftRows.row(y);
            const QRgb* b = rightRows.row(y);
            for (int x = 0; x < both; ++x)
                out[x] = comparedPixel(a[x], b[x], tolerance);
        }
        const int oneEnd = std::max(leftWidth, rightWidth);
        std::fill(out + both, out + oneEnd, leftWidth > rightWidth ? kDiffLeftOnly : kDiffRightOnly);
        std::fill(out + oneEnd, out + width, kDiffOutside);
    }
}

} // namespace

QImage computeImageDiffMap(const QImage& left, const QImage& right, int tolerance, QImage reuse)
{
    if (left.isNull() && right.isNull())
        return QImage();
    const QSize leftSize = left.isNull() ? right.size() : left.size();
    const QSize rightSize = right.isNull() ? leftSize : right.size();
    const QSize size = leftSize.expandedTo(rightSize);
    QImage canvas = std::move(reuse);
    // Writing into a canvas someone else still holds would detach it into a fresh copy anyway.
    if (canvas.size() != size || canvas.format() != QImage::Format_ARGB32 || !canvas.isDetached())
        canvas = QImage(size, QImage::Format_ARGB32);
    if (canvas.isNull())
        return QImage(); // out of memory
    // The threads write through one pointer taken here: QImage::scanLine would detach per call.
    uchar* bits = canvas.bits();
    const qsizetype line = canvas.bytesPerLine();
    runInPieces(std::size_t(size.height()), kRowsPerPiece, [&](std::size_t, std::size_t top, std::size_t bottom) {
        fillRows(left, right, tolerance, bits, line, size.width(), int(top), int(bottom));
    });
    return canvas;
}
