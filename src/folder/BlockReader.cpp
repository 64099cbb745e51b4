#include "folder/BlockReader.h"

#include "core/RegularFile.h"

#include "folder/FileDigest.h"

#include <QFile>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

char* BlockReader::threadBuffer(int slot)
{
    // Left uninitialised: the system gives a page of it only once it is written, so a thread that
    // reads small files holds a few pages, not kThreadBuffers whole blocks.
    thread_local std::unique_ptr<char[]> buffers[kThreadBuffers];
    std::unique_ptr<char[]>& buffer = buffers[slot];
    if (!buffer)
        buffer.reset(new char[size_t(kFileBlockSize)]);
    return buffer.get();
}

BlockReader::BlockReader() = default;

#if defined(Q_OS_UNIX)

BlockReader::~BlockReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool BlockReader::open(const QString& path, int flags)
{
    struct stat info;
    // Left without waiting until a read is told to wait (see read()): clearing the flag at once
    // would cost a call for every file, where most file systems ignore it for regular files.
    m_fd = openRegularFile(path, flags | O_NONBLOCK, &info);
    if (m_fd < 0)
        return false;
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    m_regularWithBytes = info.st_size > 0;
    return true;
}

bool BlockReader::readsSameFileAs(const BlockReader& other) const
{
    return m_regularWithBytes && other.m_regularWithBytes && isSameFileAs(other);
}

bool BlockReader::isSameFileAs(const BlockReader& other) const
{
    return m_fd >= 0 && other.m_fd >= 0 && m_device == other.m_device && m_inode == other.m_inode;
}

qint64 BlockReader::read(char* buffer, qint64 size)
{
    qint64 filled = 0;
    // A short read is not the end for every kind of file (pipes deliver what they have), so the
    // block is filled until the system says there is no more.
    while (filled < size && !m_atEnd) {
        const ssize_t count = ::read(m_fd, buffer + filled, size_t(size - filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN && !m_waits) {
                m_waits = ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) == 0;
                if (m_waits)
                    continue;
            }
            return -1;
        }
        if (count == 0)
            m_atEnd = true;
        filled += count;
    }
    return filled;
}

bool BlockReader::seek(qint64 position)
{
    m_atEnd = false;
    return ::lseek(m_fd, off_t(position), SEEK_SET) == off_t(position);
}

#else

BlockReader::~BlockReader() = default;

bool BlockReader::open(const QString& path, int)
{
    m_file = std::make_unique<QFile>(path);
    return m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 BlockReader::read(char* buffer, qint64 size)
{
    return m_file->read(buffer, size);
}

bool BlockReader::seek(qint64 position)
{
    return m_file->seek(position);
}

bool BlockReader::readsSameFileAs(const BlockReader&) const
{
    return false;
}

bool BlockReader::isSameFileAs(const BlockReader&) const
{
    return false;
}

#endif
