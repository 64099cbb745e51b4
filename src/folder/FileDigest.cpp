/*
 * Computes whole-file digests over one shared read loop. readFileBlocks opens the file, passes
 * each block to a callback and returns how the reading ended; crc32OfFile and hashOfFile supply
 * callbacks that update a running state, then turn that end into a filled or empty result. A block
 * is valid only during its callback, since the next read overwrites the same buffer.
 */
#include "folder/FileDigest.h"

#include "core/SystemError.h"
#include "core/Translate.h"
#include "folder/BlockReader.h"
#include "folder/FolderListing.h"
#include "folder/StreamHash.h"

#include <zlib.h>

#include <cerrno>

ReadEnd readFileBlocks(const QString& path, const std::function<bool()>& stopped, RunProgress* progress,
                       int* errorNumber, const std::function<void(const char* data, qint64 count)>& consume,
                       int openFlags)
{
    BlockReader file;
    if (!file.open(path, openFlags)) {
        *errorNumber = errno;
        return ReadEnd::OpenFailed;
    }
    char* buffer = BlockReader::threadBuffer(0);
    // Progress is counted against the size at the start; only a listener needs it.
    ListedEntry entry;
    // Stays 0 when the entry cannot be listed; a file that grows while being read can take `done`
    // past it.
    const qint64 total = progress && listedEntryAt(path, &entry) ? entry.size : 0;
    qint64 done = 0;
    for (;;) {
        if (stopped())
            return ReadEnd::Cancelled;
        const qint64 count = file.read(buffer, kFileBlockSize);
        if (count < 0) {
            *errorNumber = errno;
            return ReadEnd::ReadFailed;
        }
        if (count == 0)
            return ReadEnd::Finished;
        consume(buffer, count);
        done += count;
        reportProgress(progress, done, total);
    }
}

QByteArray crc32OfFile(const QString& path, const CancelFlag* cancel, bool* readFailed, RunProgress* progress,
                       int* errorNumber)
{
    // An empty file never reaches the callback, so the value stays at this initial 0 and the
    // digest is four zero bytes, unlike the empty array of a failed open.
    uLong crc = crc32_z(0, nullptr, 0);
    int failure = 0;
    const auto stopped = [cancel] { return isCancelled(cancel); };
    const ReadEnd end = readFileBlocks(path, stopped, progress, &failure, [&crc](const char* data, qint64 count) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(count));
    });
    if (readFailed)
        *readFailed = end == ReadEnd::ReadFailed;
    if (errorNumber)
        *errorNumber = failure;
    if (end == ReadEnd::OpenFailed || end == ReadEnd::Cancelled)
        return {};
    const quint32 value = quint32(crc);
    QByteArray digest(4, Qt::Uninitialized);
    // Shifts of 24, 16, 8 and 0 turn 0x12345678 into the bytes 12 34 56 78 on any machine's byte
    // order.
    for (int i = 0; i < 4; ++i)
        digest[i] = char(value >> (24 - 8 * i));
    return digest;
}

QByteArray hashOfFile(const QString& path, QCryptographicHash::Algorithm algorithm,
                      QString* error, bool* readFailed, const CancelFlag* cancel, RunProgress* progress,
                      int* errorNumber)
{
    StreamHash hash(algorithm);
    int failure = 0;
    const auto stopped = [cancel] { return isCancelled(cancel); };
    const ReadEnd end = readFileBlocks(path, stopped, progress, &failure, [&hash](const char* data, qint64 count) {
        hash.addData(data, count);
    });
    if (readFailed)
        *readFailed = end == ReadEnd::ReadFailed;
    if (errorNumber)
        *errorNumber = failure;
    if (end == ReadEnd::OpenFailed) {
        if (error)
            *error = trText("Cannot open: %1 (%2)").arg(path, systemErrorText(failure));
        return {};
    }
    // Without this, the hash of the blocks read so far would pass for a digest of the file.
    if (end == ReadEnd::Cancelled)
        return {};
    return hash.result();
}
