#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <functional>

// One entry of a TIFF directory: its tag, its field type and value count, and where its 4-byte
// value (or the offset of its values, when they do not fit) lies in the file.
struct TiffEntry
{
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    qint64 valueAt = 0;
};

// A classic TIFF file's directories (its pages), read through their chain of offsets with every
// read checked against the file.
class TiffDirectories
{
public:
    // Opens the file; false when it cannot be read or is no classic TIFF.
    bool open(const QString& path);

    bool readShort(qint64 at, quint16* value);
    bool readLong(qint64 at, quint32* value);
    // The `index`th value of an entry of SHORT or LONG values; false for another type.
    bool readValue(const TiffEntry& entry, quint32 index, quint32* value);
    qint64 fileSize() const { return m_file.size(); }

    // Calls `visit` with each directory's entries, in the chain's order, until it returns false.
    // False when the chain is damaged: a directory or its link lies past the end of the file, or
    // the chain loops or runs on past any real file's pages.
    bool walk(const std::function<bool(const QList<TiffEntry>&)>& visit);

    static constexpr quint16 kTypeShort = 3;
    static constexpr quint16 kTypeLong = 4;

private:
    template <typename T>
    bool read(qint64 at, T* value);

    QFile m_file;
    bool m_bigEndian = false;
};
