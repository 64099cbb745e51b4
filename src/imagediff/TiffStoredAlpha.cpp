#include "imagediff/TiffStoredAlpha.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

namespace {

// A chain of directories longer than this is taken for a loop or a damaged file; no multi-page
// TIFF a person compares comes near it.
constexpr int kMaxDirectories = 100000;

constexpr quint16 kTagPhotometric = 262;
constexpr quint16 kTagSamplesPerPixel = 277;
constexpr quint16 kTagExtraSamples = 338;
constexpr quint16 kTypeShort = 3;
constexpr quint16 kPhotometricRgb = 2;
constexpr quint16 kExtraSampleUnassociatedAlpha = 2;
constexpr int kEntryBytes = 12;

class TiffReader
{
public:
    TiffReader(QFile& file, bool bigEndian)
        : m_file(file)
        , m_bigEndian(bigEndian)
    {
    }

    bool readShort(qint64 at, quint16* value) { return read(at, value); }
    bool readLong(qint64 at, quint32* value) { return read(at, value); }

private:
    template <typename T>
    bool read(qint64 at, T* value)
    {
        uchar bytes[sizeof(T)];
        if (!m_file.seek(at) || m_file.read(reinterpret_cast<char*>(bytes), sizeof(T)) != qint64(sizeof(T)))
            return false;
        *value = m_bigEndian ? qFromBigEndian<T>(bytes) : qFromLittleEndian<T>(bytes);
        return true;
    }

    QFile& m_file;
    const bool m_bigEndian;
};

} // namespace

QList<qint64> unassociatedAlphaMarks(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(8);
    if (header.size() < 8)
        return {};
    const bool bigEndian = header.startsWith("MM\0*");
    if (!bigEndian && !header.startsWith(QByteArray("II*\0", 4)))
        return {};
    TiffReader reader(file, bigEndian);
    QList<qint64> marks;
    QSet<quint32> seen;
    quint32 directory = 0;
    if (!reader.readLong(4, &directory))
        return {};
    while (directory != 0) {
        if (seen.contains(directory) || seen.size() >= kMaxDirectories)
            return {};
        seen.insert(directory);
        quint16 entries = 0;
        if (!reader.readShort(directory, &entries))
            return {};
        quint16 photometric = 0;
        quint16 samples = 1;
        qint64 mark = -1;
        for (int i = 0; i < entries; ++i) {
            const qint64 entry = qint64(directory) + 2 + qint64(i) * kEntryBytes;
            quint16 tag = 0;
            quint16 type = 0;
            quint32 count = 0;
            if (!reader.readShort(entry, &tag) || !reader.readShort(entry + 2, &type)
                || !reader.readLong(entry + 4, &count))
                return {};
            if (type != kTypeShort || count == 0)
                continue;
            if (tag == kTagPhotometric && !reader.readShort(entry + 8, &photometric))
                return {};
            if (tag == kTagSamplesPerPixel && !reader.readShort(entry + 8, &samples))
                return {};
            if (tag == kTagExtraSamples) {
                // Up to two 16-bit values sit in the entry itself, more elsewhere.
                qint64 at = entry + 8;
                if (count > 2) {
                    quint32 offset = 0;
                    if (!reader.readLong(entry + 8, &offset))
                        return {};
                    at = offset;
                }
                quint16 kind = 0;
                if (!reader.readShort(at, &kind))
                    return {};
                if (kind == kExtraSampleUnassociatedAlpha)
                    mark = at;
            }
        }
        // libtiff takes an alpha of no stated kind for alpha only with at least four samples.
        if (mark >= 0 && photometric == kPhotometricRgb && samples >= 4)
            marks << mark;
        quint32 next = 0;
        if (!reader.readLong(qint64(directory) + 2 + qint64(entries) * kEntryBytes, &next))
            return {};
        directory = next;
    }
    return marks;
}
