/*
 * Follows a TIFF's chain of directories by seeking in one open file. open() settles the byte order
 * that later reads decode with, so it has to succeed first. walk() then starts from the offset in
 * the header and hands each directory's entries to the visitor, which can call readValue() for the
 * values behind them.
 */
#include "imagediff/TiffDirectories.h"

#include <QSet>
#include <QtEndian>

namespace {

// A chain of directories longer than this is taken for a loop or a damaged file; no multi-page
// TIFF a person compares comes near it.
constexpr int kMaxDirectories = 100000;
constexpr int kEntryBytes = 12;

} // namespace

bool TiffDirectories::open(const QString& path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = m_file.read(8);
    if (header.size() < 8)
        return false;
    m_bigEndian = header.startsWith("MM\0*");
    return m_bigEndian || header.startsWith(QByteArray("II*\0", 4));
}

template <typename T>
bool TiffDirectories::read(qint64 at, T* value)
{
    // A read cut short by the end of the file fails before *value is written, so the caller's
    // variable keeps what it held.
    uchar bytes[sizeof(T)];
    if (!m_file.seek(at) || m_file.read(reinterpret_cast<char*>(bytes), sizeof(T)) != qint64(sizeof(T)))
        return false;
    *value = m_bigEndian ? qFromBigEndian<T>(bytes) : qFromLittleEndian<T>(bytes);
    return true;
}

bool TiffDirectories::readShort(qint64 at, quint16* value)
{
    return read(at, value);
}

bool TiffDirectories::readLong(qint64 at, quint32* value)
{
    return read(at, value);
}

bool TiffDirectories::readValue(const TiffEntry& entry, quint32 index, quint32* value)
{
    const qint64 width = entry.type == kTypeShort ? 2 : entry.type == kTypeLong ? 4 : 0;
    if (width == 0 || index >= entry.count)
        return false;
    qint64 at = entry.valueAt;
    // Values that fit in four bytes sit in the entry itself, more elsewhere.
    if (qint64(entry.count) * width > 4) {
        // Three SHORTs take 6 bytes, so the entry holds their offset; two take 4 and are read in
        // place.
        quint32 offset = 0;
        if (!readLong(entry.valueAt, &offset))
            return false;
        at = offset;
    }
    at += qint64(index) * width;
    if (width == 4)
        return readLong(at, value);
    // A SHORT fills only two bytes, so reading four would mix in whatever follows it.
    quint16 shortValue = 0;
    if (!readShort(at, &shortValue))
        return false;
    *value = shortValue;
    return true;
}

bool TiffDirectories::walk(const std::function<bool(const QList<TiffEntry>&)>& visit)
{
    QSet<quint32> seen;
    quint32 directory = 0;
    if (!readLong(4, &directory))
        return false;
    while (directory != 0) {
        // The set serves both checks: a repeated offset means a loop, and its size is the number
        // of directories read so far.
        if (seen.contains(directory) || seen.size() >= kMaxDirectories)
            return false;
        seen.insert(directory);
        quint16 count = 0;
        if (!readShort(directory, &count))
            return false;
        QList<TiffEntry> entries;
        entries.reserve(count);
        for (int i = 0; i < count; ++i) {
            // The entries follow the 2-byte count: in a directory at 8, entry 1 starts at 22 and
            // its value field at 30.
            const qint64 at = qint64(directory) + 2 + qint64(i) * kEntryBytes;
            TiffEntry entry;
            entry.valueAt = at + 8;
            if (!readShort(at, &entry.tag) || !readShort(at + 2, &entry.type) || !readLong(at + 4, &entry.count))
                return false;
            entries << entry;
        }
        // The link is read before the visit, so a directory whose link is unreadable is never
        // handed over.
        quint32 next = 0;
        if (!readLong(qint64(directory) + 2 + qint64(count) * kEntryBytes, &next))
            return false;
        // A visitor that stops early still counts as success.
        if (!visit(entries))
            return true;
        directory = next;
    }
    return true;
}
