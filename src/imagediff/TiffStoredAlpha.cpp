#include "imagediff/TiffStoredAlpha.h"

#include "imagediff/TiffDirectories.h"

namespace {

constexpr quint16 kTagPhotometric = 262;
constexpr quint16 kTagSamplesPerPixel = 277;
constexpr quint16 kTagExtraSamples = 338;
constexpr quint16 kPhotometricRgb = 2;
constexpr quint16 kExtraSampleUnassociatedAlpha = 2;

} // namespace

QList<qint64> unassociatedAlphaMarks(const QString& path)
{
    TiffDirectories tiff;
    if (!tiff.open(path))
        return {};
    QList<qint64> marks;
    // A value that cannot be read makes the file one whose alpha is left to the decoder.
    bool unreadable = false;
    const bool whole = tiff.walk([&](const QList<TiffEntry>& entries) {
        const auto fail = [&unreadable] {
            unreadable = true;
            return false;
        };
        quint32 photometric = 0;
        quint32 samples = 1;
        qint64 mark = -1;
        for (const TiffEntry& entry : entries) {
            if (entry.type != TiffDirectories::kTypeShort || entry.count == 0)
                continue;
            if (entry.tag == kTagPhotometric && !tiff.readValue(entry, 0, &photometric))
                return fail();
            if (entry.tag == kTagSamplesPerPixel && !tiff.readValue(entry, 0, &samples))
                return fail();
            if (entry.tag == kTagExtraSamples) {
                // Up to two 16-bit values sit in the entry itself, more elsewhere.
                qint64 at = entry.valueAt;
                if (entry.count > 2) {
                    quint32 offset = 0;
                    if (!tiff.readLong(entry.valueAt, &offset))
                        return fail();
                    at = offset;
                }
                quint16 kind = 0;
                if (!tiff.readShort(at, &kind))
                    return fail();
                if (kind == kExtraSampleUnassociatedAlpha)
                    mark = at;
            }
        }
        // libtiff takes an alpha of no stated kind for alpha only with at least four samples.
        if (mark >= 0 && photometric == kPhotometricRgb && samples >= 4)
            marks << mark;
        return true;
    });
    return whole && !unreadable ? marks : QList<qint64>();
}
