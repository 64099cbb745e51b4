/*
 * Serves byte ranges of one opened file from a mapping, from a copy in memory, or from the file
 * itself. open picks the backing, and size, taken once there, bounds each later read. Reads by
 * readAt go through readUpTo, which asks memoryAt first and falls back to readThroughFile when
 * there is no memory or the mapping has faulted. The QFile stays open behind either kind of
 * memory, so that fallback remains available until reset.
 */
#include "content/engine/BinaryFileSource.h"

#include "content/engine/MappedReadGuard.h"

#include <QFile>

#include <cstring>
#include <utility>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <unistd.h>
#else
#include <mutex>
#endif

BinaryFileSource::BinaryFileSource() = default;

BinaryFileSource::~BinaryFileSource()
{
    reset();
}

BinaryFileSource::BinaryFileSource(BinaryFileSource&& other) noexcept
{
    *this = std::move(other);
}

BinaryFileSource& BinaryFileSource::operator=(BinaryFileSource&& other) noexcept
{
    // Without this test, assigning a source to itself would release its own file in reset. The
    // mapping pointer stays valid after the move, because only ownership of the QFile passes over
    // and the object itself stays where it is.
    if (this != &other) {
        reset();
        m_file = std::move(other.m_file);
        m_map = std::exchange(other.m_map, nullptr);
        m_data = std::exchange(other.m_data, QByteArray());
        m_size = std::exchange(other.m_size, 0);
        m_mappingFaulted = std::exchange(other.m_mappingFaulted, false);
    }
    return *this;
}

bool BinaryFileSource::open(const QString& path, Access access, QString* reason)
{
    reset();
    auto file = std::make_unique<QFile>(path);
    const auto failed = [&file, reason] {
        if (reason)
            *reason = file->errorString();
        return false;
    };
    if (!file->open(QIODevice::ReadOnly))
        return failed();
    const qint64 size = file->size();
    if (size < 0)
        return failed();
    m_size = size;
    if (size > 0 && access == Access::MapWhenPossible)
        m_map = file->map(0, size);
    // A larger file without a mapping gets neither pointer nor copy, so memoryAt gives null for it
    // and its reads go to the file.
    if (size > 0 && !m_map && size <= kReadWholeLimit) {
        m_data = file->readAll();
        // The length differs when a read failed or the file changed size after size() was asked.
        // reset then clears the m_size set above, so a failed open leaves the source empty.
        if (m_data.size() != size) {
            reset();
            return failed();
        }
    }
    m_file = std::move(file);
    return true;
}

void BinaryFileSource::reset()
{
    // Unmapping needs the QFile that made the mapping, so it comes before m_file is released. It
    // also happens after a fault, since distrustMapping keeps m_map.
    if (m_file && m_map)
        m_file->unmap(const_cast<uchar*>(m_map));
    m_map = nullptr;
    m_file.reset();
    m_data = QByteArray();
    m_size = 0;
    m_mappingFaulted = false;
}

const uchar* BinaryFileSource::memoryAt(qint64 offset, qint64 len) const
{
    // Subtracting len keeps a huge offset from overflowing, as offset + len could. With a size of
    // 100 and a len of 16, offset 84 is the last one accepted.
    if (offset < 0 || len < 0 || offset > m_size - len)
        return nullptr;
    if (memoryIsMapped())
        return m_map + offset;
    if (!m_data.isEmpty())
        return reinterpret_cast<const uchar*>(m_data.constData()) + offset;
    return nullptr;
}

bool BinaryFileSource::readAt(qint64 offset, void* buffer, qint64 len) const
{
    return readUpTo(offset, buffer, len) == len;
}

qint64 BinaryFileSource::readUpTo(qint64 offset, void* buffer, qint64 len) const
{
    if (!buffer || len < 0 || offset < 0 || offset > m_size - len)
        return -1;
    if (const uchar* bytes = memoryAt(offset, len)) {
        if (!memoryIsMapped()) {
            std::memcpy(buffer, bytes, size_t(len));
            return len;
        }
        if (guardedCopy(buffer, bytes, size_t(len)))
            return len;
        // The copy may have stopped part-way, so the whole range is read again from the file,
        // overwriting what reached the buffer.
        distrustMapping();
    }
    return readThroughFile(offset, buffer, len);
}

qint64 BinaryFileSource::readThroughFile(qint64 offset, void* buffer, qint64 len) const
{
    if (!m_file || !buffer || len < 0 || offset < 0 || offset > m_size - len)
        return -1;
    auto* out = static_cast<char*>(buffer);
    qint64 done = 0;
#if defined(Q_OS_UNIX)
    // Positioned reads share no file position, so threads may read one source side by side.
    const int handle = m_file->handle();
    // pread may deliver less than asked, so it is repeated from where it stopped. An interrupted
    // call is retried; end of file or another error ends the loop, and the bytes so far are
    // returned, 0 if there were none.
    while (done < len) {
        const ssize_t got = ::pread(handle, out + done, size_t(len - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
#else
    // The file position is shared: one reader at a time.
    static std::mutex positionLock;
    const std::lock_guard lock(positionLock);
    if (!m_file->seek(offset))
        return 0;
    while (done < len) {
        const qint64 got = m_file->read(out + done, len - done);
        if (got <= 0)
            break;
        done += got;
    }
#endif
    return done;
}
