#include "folder/FileCompare.h"

#include "folder/BlockReader.h"
#include "folder/FileDigest.h"
#include "folder/StreamHash.h"

#include <cstring>

namespace {

// Reads both files side by side, one block of each per step, and hands every pair of blocks to
// `consume(left, right, count)`, which returns false to stop. True when both files ended together
// and `consume` never stopped, or at once, reading nothing, when both paths lead to one file; false on a cancel, an open or read failure, or unequal lengths.
template <typename Consume>
bool readPairInBlocks(const QString& leftPath, const QString& rightPath,
                      const CancelFlag* cancel, Consume consume, BlockReader::Kinds kinds = BlockReader::Kinds::Any)
{
    BlockReader leftFile;
    BlockReader rightFile;
    if (!leftFile.open(leftPath, kinds) || !rightFile.open(rightPath, kinds))
        return false;
    if (leftFile.readsSameFileAs(rightFile))
        return true;
    char* leftBlock = BlockReader::threadBuffer(0);
    char* rightBlock = BlockReader::threadBuffer(1);
    for (;;) {
        if (isCancelled(cancel))
            return false;
        const qint64 leftCount = leftFile.read(leftBlock, kFileBlockSize);
        const qint64 rightCount = rightFile.read(rightBlock, kFileBlockSize);
        // A read error is not the end of the file: two unreadable files are not equal.
        if (leftCount < 0 || rightCount < 0 || leftCount != rightCount)
            return false;
        if (leftCount == 0)
            return true;
        if (!consume(leftBlock, rightBlock, leftCount))
            return false;
    }
}

bool sameBlocks(const char* left, const char* right, qint64 count)
{
    return std::memcmp(left, right, size_t(count)) == 0;
}

} // namespace

bool modifiedTimesMatch(const ListedEntry& left, const ListedEntry& right, int toleranceSec)
{
    // A missing file has no time; it must not match an existing one within the tolerance.
    if (left.modifiedMs == kNoModifiedTime || right.modifiedMs == kNoModifiedTime)
        return false;
    if (toleranceSec > 0) // whole seconds, truncated toward zero
        return qAbs((right.modifiedMs - left.modifiedMs) / 1000) <= toleranceSec;
    return left.modifiedMs == right.modifiedMs;
}

bool filesEqualMd5(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel)
{
    // While the blocks are byte-identical both digests would go through the same states, so only
    // the left one is computed; at the first differing block the right one takes over a copy of
    // that shared state. The verdict is the one of two full digests at half the cost for equal
    // files.
    StreamHash leftHash(QCryptographicHash::Md5);
    StreamHash rightHash(QCryptographicHash::Md5);
    bool diverged = !(leftHash.canCopyState() && rightHash.canCopyState());
    const bool finished = readPairInBlocks(
        leftPath, rightPath, cancel, [&](const char* left, const char* right, qint64 count) {
            if (!diverged && std::memcmp(left, right, size_t(count)) != 0) {
                if (!rightHash.copyStateFrom(leftHash))
                    return false;
                diverged = true;
            }
            leftHash.addData(left, count);
            if (diverged)
                rightHash.addData(right, count);
            return true;
        });
    return finished && (!diverged || leftHash.result() == rightHash.result());
}

bool filesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel)
{
    return readPairInBlocks(leftPath, rightPath, cancel, sameBlocks);
}

bool regularFilesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel)
{
    return readPairInBlocks(leftPath, rightPath, cancel, sameBlocks, BlockReader::Kinds::RegularOnly);
}

bool compareFilePair(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                     const CancelFlag* cancel, int toleranceSec)
{
    switch (method) {
    case CompareMethod::Crc: {
        // A digest that stopped at a read error covers only part of the file.
        bool leftFailed = false;
        bool rightFailed = false;
        const QByteArray leftCrc = crc32OfFile(left.path, cancel, &leftFailed);
        if (leftCrc.isEmpty() || leftFailed)
            return false;
        const QByteArray rightCrc = crc32OfFile(right.path, cancel, &rightFailed);
        return !rightCrc.isEmpty() && !rightFailed && leftCrc == rightCrc;
    }
    case CompareMethod::Binary:
        return left.size == right.size && filesEqualBytes(left.path, right.path, cancel);
    default:
        if (left.size == right.size && modifiedTimesMatch(left, right, toleranceSec))
            return true;
        return filesEqualMd5(left.path, right.path, cancel);
    }
}

bool readsContents(const ListedEntry& left, const ListedEntry& right, CompareMethod method, int toleranceSec)
{
    return method == CompareMethod::Crc
           || (left.size == right.size && (method == CompareMethod::Binary || !modifiedTimesMatch(left, right, toleranceSec)));
}

FolderItemStatus fileCompareStatus(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                                   const CancelFlag* cancel, int toleranceSec)
{
    const bool rules = method != CompareMethod::Crc && method != CompareMethod::Binary;
    if (rules && left.size != right.size)
        return FolderItemStatus::Different;
    return compareFilePair(left, right, method, cancel, toleranceSec) ? FolderItemStatus::Same : FolderItemStatus::Different;
}
