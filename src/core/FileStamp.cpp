#include "core/FileStamp.h"

#include "core/FileSystemName.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include <xxhash.h>

#include <memory>

namespace {

constexpr qint64 kNsPerSecond = 1000000000;

// The digest tells a rewrite from the bytes a reader kept, not a forgery: a 128-bit hash that
// runs at the speed of memory keeps the check from adding noticeably to a read or a save.
QByteArray digestBytes(const XXH128_hash_t& hash)
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, hash);
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}

// The bytes of the file now, hashed as they are read; empty when it cannot be read.
QByteArray digestOfFile(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return QByteArray();
    struct StateDeleter {
        void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
    };
    const std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK)
        return QByteArray();
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 read = 0;
    while ((read = file.read(block.data(), block.size())) > 0)
        XXH3_128bits_update(state.get(), block.constData(), size_t(read));
    if (read < 0 || file.error() != QFileDevice::NoError)
        return QByteArray();
    return digestBytes(XXH3_128bits_digest(state.get()));
}

bool somethingAt(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat info;
    return !path.isEmpty() && statFileSystemPath(path, &info) == 0;
#else
    return QFileInfo::exists(path);
#endif
}

} // namespace

FileStamp FileStamp::of(const QString& path)
{
    FileStamp stamp;
#if defined(Q_OS_UNIX)
    // Through the name's bytes, which QFileInfo cannot reach when they are not UTF-8.
    struct stat info;
    if (path.isEmpty() || statFileSystemPath(path, &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * kNsPerSecond + info.st_ctim.tv_nsec;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

FileStamp FileStamp::ofRead(const QString& path)
{
    FileStamp stamp = of(path);
    if (stamp.exists())
        stamp.digest = digestOfFile(path);
    return stamp;
}

FileStamp FileStamp::withDigestOf(const QByteArray& bytes) const
{
    FileStamp stamp = *this;
    stamp.digest = digestOf(bytes);
    return stamp;
}

QByteArray FileStamp::digestOf(const QByteArray& bytes)
{
    return digestBytes(XXH3_128bits(bytes.constData(), size_t(bytes.size())));
}

bool FileStamp::changedOnDisk(const QString& path) const
{
    if (of(path) != *this)
        return true;
    // With no file read, whatever is there now (a folder, a pipe) is a change.
    if (!exists())
        return somethingAt(path);
    return !digest.isEmpty() && digestOfFile(path) != digest;
}
