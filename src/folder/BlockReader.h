#pragma once

#include <QString>

#include <memory>

class QFile;

// Reads one file front to back in large blocks with as few system calls as the system allows:
// a folder tree compare opens hundreds of thousands of small files. Only a regular file is read.
class BlockReader
{
public:
    BlockReader();
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // False when the path names nothing, a file that cannot be read, or anything but a regular
    // file, found so without waiting on it (see core/RegularFile.h); `errno` then tells why (EISDIR
    // for a folder, EINVAL for any other kind). `flags` adds to the open (O_NOFOLLOW, for one).
    // After a failed read() `errno` tells why too.
    bool open(const QString& path, int flags = 0);
    // Fills `buffer` with up to `size` bytes; fewer only at the end of the file. 0 at the end,
    // -1 on a read error.
    qint64 read(char* buffer, qint64 size);
    // Moves to `position` bytes from the start, so that a file read in two goes is still read
    // once. False when the system refuses.
    bool seek(qint64 position);
    // Both readers have one file open, as hard links or two paths to it make it: what is read
    // from one is what the other holds, without reading. Only for regular files that say they
    // hold bytes: the system's own files (such as those under /proc) say 0 and may still fail on
    // reading, which must make the pair unequal.
    bool readsSameFileAs(const BlockReader& other) const;
    // Both readers have one file open, whatever it holds.
    bool isSameFileAs(const BlockReader& other) const;

    // Block buffers a thread may hold at once: two for a pair of files read side by side, one
    // more for a file compared against a pair's first while that one's blocks take turns.
    static constexpr int kThreadBuffers = 3;
    // One reusable block buffer per thread and slot (below kThreadBuffers), so that comparing
    // many small files does not allocate and free a large buffer for each.
    static char* threadBuffer(int slot);

private:
#if defined(Q_OS_UNIX)
    int m_fd = -1;
    bool m_atEnd = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    bool m_regularWithBytes = false;
    // The file was opened without waiting; a read told to wait (EAGAIN) makes it wait from then on.
    bool m_waits = false;
#else
    std::unique_ptr<QFile> m_file;
#endif
};
