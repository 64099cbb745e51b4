#include "folder/BlockReader.h"

#include "core/FileSystemName.h"

#include "folder/FileDigest.h"

#include <QFile>

#include <cerrno>
#include <vector>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

char* BlockReader::threadBuffer(int slot)
{
    thread_local std::vector<char> buffers[2];
    std::vector<char>& buffer = buffers[slot];
    if (buffer.empty())
        buffer.resize(size_t(kFileBlockSize));
    return buffer.data();
}

BlockReader::BlockReader() = default;

#if defined(Q_OS_UNIX)

BlockReader::~BlockReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool BlockReader::open(const QString& path, Kinds kinds)
{
    // Opened without waiting: the open of a named pipe waits for a writer, where no cancel
    // reaches it. The reads wait again once the file is known to be a regular one.
    const bool regularOnly = kinds == Kinds::RegularOnly;
    m_fd = ::open(fileSystemBytes(path).constData(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (m_fd < 0)
        return false;
    struct stat info;
    int reason = 0;
    if (::fstat(m_fd, &info) != 0)
        reason = errno;
    else if (S_ISDIR(info.st_mode))
        reason = EISDIR;
    else if (regularOnly && !S_ISREG(info.st_mode))
        reason = EINVAL;
    else if (regularOnly && ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0)
        reason = errno;
    if (reason != 0) {
        ::close(m_fd);
        m_fd = -1;
        errno = reason;
        return false;
    }
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    m_regularWithBytes = S_ISREG(info.st_mode) && info.st_size > 0;
    return true;
}

bool BlockReader::readsSameFileAs(const BlockReader& other) const
{
    return m_regularWithBytes && other.m_regularWithBytes && m_device == other.m_device
           && m_inode == other.m_inode;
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

bool BlockReader::open(const QString& path, Kinds)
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

#endif
