#pragma once

#include "core/CancelFlag.h"
#include "core/RunProgress.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <functional>

// Whole-file digests, read in blocks of kFileBlockSize on the calling thread. They live with the
// folder engine because its CRC method compares files by crc32OfFile; the checksum tool calls them
// too. Both keep no state and are safe on any thread.

// One block of every whole-file read: large enough to run at disk speed, small enough that the
// memory of a run does not grow with the file.
inline constexpr qint64 kFileBlockSize = 1048576;

// How a block-by-block read of a file ended.
enum class ReadEnd { Finished, ReadFailed, Cancelled, OpenFailed };
// Feeds the file to `consume` block by block through the thread's one reused buffer. `stopped` is
// asked before every block, the first one included. A failed open or read leaves the system's
// error number in `errorNumber`. `progress`, when given, hears of the bytes read after every block.
// Only a regular file is read (see BlockReader::open, which takes `openFlags`).
ReadEnd readFileBlocks(const QString& path, const std::function<bool()>& stopped, RunProgress* progress,
                       int* errorNumber, const std::function<void(const char* data, qint64 count)>& consume,
                       int openFlags = 0);

// The CRC-32 of the file's content (the one of zlib and PNG: reflected polynomial 0xEDB88320,
// register starting at 0xFFFFFFFF, complemented at the end) as four bytes, most significant first.
// Empty when the file cannot be opened or when `cancel` is seen raised before a block. A read
// error part-way ends the reading like the end of the file; `readFailed`, when given, tells the
// caller that the digest covers only what was read before the error. `progress`, when given,
// hears of the bytes read after every block. `errorNumber`, when given, receives the system's
// error number of a failed open or read, 0 otherwise.
QByteArray crc32OfFile(const QString& path, const CancelFlag* cancel, bool* readFailed = nullptr,
                       RunProgress* progress = nullptr, int* errorNumber = nullptr);

// The raw digest (MD5, SHA-1, SHA-256, or any other algorithm QCryptographicHash knows) of the
// file's content. Empty when the file cannot be opened; then `error`, when given, receives
// "Cannot open: %1 (%2)" with the path as passed in and the system's reason. A read error
// part-way ends the reading like the end of the file; `readFailed`, when given, tells the caller
// so, as for crc32OfFile. `cancel`, `progress` and `errorNumber` work as for crc32OfFile: a
// cancelled digest is empty, without an error text.
QByteArray hashOfFile(const QString& path, QCryptographicHash::Algorithm algorithm,
                      QString* error, bool* readFailed = nullptr, const CancelFlag* cancel = nullptr,
                      RunProgress* progress = nullptr, int* errorNumber = nullptr);
