#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QFile;

// One opened file with random access for the hex compare. The content is a read-only mapping of
// the whole file where the platform allows it; a small file that cannot be mapped is read into
// memory, and a large one is served by positioned reads. The file stays open until reset, since
// the hex views read bytes from it on demand long after the compare.
//
// Sources are moved, never copied; a moved-from source is empty.
class BinaryFileSource
{
public:
    BinaryFileSource();
    ~BinaryFileSource();
    BinaryFileSource(BinaryFileSource&& other) noexcept;
    BinaryFileSource& operator=(BinaryFileSource&& other) noexcept;
    BinaryFileSource(const BinaryFileSource&) = delete;
    BinaryFileSource& operator=(const BinaryFileSource&) = delete;

    // Whether the content may be mapped. Without mapping, a file up to kReadWholeLimit is read into
    // memory and a larger one is served by positioned reads.
    enum class Access { MapWhenPossible, WithoutMapping };

    // Opens the file read-only; any earlier content is released first. False with the system's
    // reason in `reason`.
    bool open(const QString& path, Access access = Access::MapWhenPossible, QString* reason = nullptr);
    // Releases the mapping and the file; the source is empty afterwards.
    void reset();

    // Copies len bytes from offset into buffer; false for a range outside the file as it was at
    // open time, and for a read that comes up short (the file may have shrunk since).
    bool readAt(qint64 offset, void* buffer, qint64 len) const;
    // Copies up to len bytes from offset into buffer and returns how many it copied: fewer when the
    // file now ends earlier (or a read fails part-way), -1 for a range outside the file.
    qint64 readUpTo(qint64 offset, void* buffer, qint64 len) const;

    // The size taken at open time; every read is bounded by it.
    qint64 size() const { return m_size; }
    bool isOpen() const { return m_file != nullptr; }
    bool isMapped() const { return m_map != nullptr; }

    // The bytes of [offset, offset + len) when the content is in memory, else null (then read
    // through readAt). Mapped bytes must only be touched inside runGuardedRead.
    const uchar* memoryAt(qint64 offset, qint64 len) const;
    bool memoryIsMapped() const { return m_map != nullptr && !m_mappingFaulted; }
    // A guarded read of the mapping faulted: the file shrank under us. From now on every read
    // goes through the file, where it fails cleanly past the new end.
    void distrustMapping() const { m_mappingFaulted = m_map != nullptr; }

    // readUpTo through the file itself, even when the content is mapped: a pass over the whole
    // file copies it out of the file cache several times faster than faulting the mapping in
    // page by page, and holds nothing resident. Safe on several threads at once.
    qint64 readThroughFile(qint64 offset, void* buffer, qint64 len) const;

private:
    // An unmappable file up to this size is read whole; anything larger would cost that much
    // memory per side, so it is read on demand instead.
    static constexpr qint64 kReadWholeLimit = 64 * 1024 * 1024;

    std::unique_ptr<QFile> m_file;
    const uchar* m_map = nullptr;
    QByteArray m_data;
    qint64 m_size = 0;
    mutable bool m_mappingFaulted = false;
};
