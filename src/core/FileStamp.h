#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What a file was like when it was read or written: its size, the times of its last write and of
// its last change of any kind (to the nanosecond), and which file it is (device and inode). Taken
// again later, it tells whether another program has written the file in between, so that a save
// does not throw that away without a word. A copy that puts the old time back (cp -p, rsync -t,
// tar) still changes the change time; a file put in its place is another inode.
struct FileStamp
{
    qint64 size = -1; // -1: no regular file there
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    // Of the bytes read or written with the stamp, where the reader kept them: times are only as
    // fine as the system's clock tick, and a rewrite within one tick shows in the bytes alone.
    QByteArray digest;

    static FileStamp of(const QString& path);
    // The stamp taken before the file is read, with the digest of what the read gave.
    static FileStamp ofRead(const QString& path);
    FileStamp withDigestOf(const QByteArray& bytes) const;
    static QByteArray digestOf(const QByteArray& bytes);

    bool exists() const { return size >= 0; }
    // Whether the file at `path` is no longer the one this stamp was taken of: gone, there when
    // there was none, another size, time, change time or file, or other bytes where the digest is
    // known.
    bool changedOnDisk(const QString& path) const;

    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs
            && device == other.device && inode == other.inode;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
