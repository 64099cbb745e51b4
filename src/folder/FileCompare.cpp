#include "folder/FileCompare.h"

#include "folder/BlockReader.h"
#include "folder/FileDigest.h"
#include "folder/StreamHash.h"

#include "core/SystemError.h"

#include <cerrno>
#include <cstring>

namespace {

void noteFailure(PairReadFailure* failure, Side side, int errorNumber)
{
    if (failure && !failure->failed())
        *failure = PairReadFailure{side, systemErrorText(errorNumber)};
}

// Reads both files side by side, one block of each per step, and hands every pair of blocks to
// `consume(left, right, count)`, which returns false to stop. True when both files ended together
// and `consume` never stopped, or at once, reading nothing, when both paths lead to one file (unless
// `distinct`, where that is false); false on a cancel, an open or read failure (told in
// `failure`), or unequal lengths.
template <typename Consume>
bool readPairInBlocks(const QString& leftPath, const QString& rightPath,
                      const CancelFlag* cancel, PairReadFailure* failure, Consume consume, bool distinct = false)
{
    BlockReader leftFile;
    BlockReader rightFile;
    if (!leftFile.open(leftPath)) {
        noteFailure(failure, Side::Left, errno);
        return false;
    }
    if (!rightFile.open(rightPath)) {
        noteFailure(failure, Side::Right, errno);
        return false;
    }
    // Asked of the files opened, not of the paths: a name can be swapped for a link in between.
    if (distinct && leftFile.isSameFileAs(rightFile))
        return false;
    if (leftFile.readsSameFileAs(rightFile))
        return true;
    char* leftBlock = BlockReader::threadBuffer(0);
    char* rightBlock = BlockReader::threadBuffer(1);
    for (;;) {
        if (isCancelled(cancel))
            return false;
        const qint64 leftCount = leftFile.read(leftBlock, kFileBlockSize);
        const int leftError = errno;
        const qint64 rightCount = rightFile.read(rightBlock, kFileBlockSize);
        // A read error is not the end of the file: two unreadable files are not equal.
        if (leftCount < 0)
            noteFailure(failure, Side::Left, leftError);
        else if (rightCount < 0)
            noteFailure(failure, Side::Right, errno);
        if (leftCount < 0 || rightCount < 0 || leftCount != rightCount)
            return false;
        if (leftCount == 0)
            return true;
        if (!consume(leftBlock, rightBlock, leftCount))
            return false;
    }
}

// Rules, and any value that is not a content method, decide by the dates and sizes first.
bool byDateAndSize(CompareMethod method)
{
    return method != CompareMethod::Crc && method != CompareMethod::Binary;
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

bool filesEqualMd5(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel,
                   PairReadFailure* failure)
{
    // While the blocks are byte-identical both digests would go through the same states, so only
    // the left one is computed; at the first differing block the right one takes over a copy of
    // that shared state. The verdict is the one of two full digests at half the cost for equal
    // files.
    StreamHash leftHash(QCryptographicHash::Md5);
    StreamHash rightHash(QCryptographicHash::Md5);
    bool diverged = !(leftHash.canCopyState() && rightHash.canCopyState());
    const bool finished = readPairInBlocks(
        leftPath, rightPath, cancel, failure, [&](const char* left, const char* right, qint64 count) {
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

bool filesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel,
                     PairReadFailure* failure)
{
    return readPairInBlocks(leftPath, rightPath, cancel, failure, sameBlocks);
}

bool distinctFilesEqualBytes(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel)
{
    return readPairInBlocks(leftPath, rightPath, cancel, nullptr, sameBlocks, true);
}

bool compareFilePair(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                     const CancelFlag* cancel, int toleranceSec, PairReadFailure* failure)
{
    switch (method) {
    case CompareMethod::Crc: {
        // A digest that stopped at a read error covers only part of the file.
        const PerSide<QString> paths{left.path, right.path};
        PerSide<QByteArray> crcs;
        for (Side side : kBothSides) {
            bool readFailed = false;
            int errorNumber = 0;
            crcs[side] = crc32OfFile(paths[side], cancel, &readFailed, nullptr, &errorNumber);
            if (errorNumber != 0)
                noteFailure(failure, side, errorNumber);
            if (crcs[side].isEmpty() || readFailed)
                return false;
        }
        return crcs[Side::Left] == crcs[Side::Right];
    }
    case CompareMethod::Binary:
        return left.size == right.size && filesEqualBytes(left.path, right.path, cancel, failure);
    default:
        if (left.size == right.size && modifiedTimesMatch(left, right, toleranceSec))
            return true;
        return filesEqualMd5(left.path, right.path, cancel, failure);
    }
}

FolderItemStatus listedPairStatus(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                                  int toleranceSec)
{
    if (left.size != right.size)
        return FolderItemStatus::Different;
    if (byDateAndSize(method))
        return modifiedTimesMatch(left, right, toleranceSec) ? FolderItemStatus::Same : FolderItemStatus::Different;
    return left.size == 0 ? FolderItemStatus::Same : FolderItemStatus::NotCompared;
}

bool readsContents(const ListedEntry& left, const ListedEntry& right, CompareMethod method, int toleranceSec)
{
    return method == CompareMethod::Crc
           || (left.size == right.size && (method == CompareMethod::Binary || !modifiedTimesMatch(left, right, toleranceSec)));
}

FolderItemStatus fileCompareStatus(const ListedEntry& left, const ListedEntry& right, CompareMethod method,
                                   const CancelFlag* cancel, int toleranceSec, PairReadFailure* failure)
{
    if (byDateAndSize(method) && left.size != right.size)
        return FolderItemStatus::Different;
    PairReadFailure readFailure;
    if (compareFilePair(left, right, method, cancel, toleranceSec, &readFailure))
        return FolderItemStatus::Same;
    // A pair a side of which could not be read is undecided, not different; a cancelled read
    // counts as unread, as the run's result is dropped anyway.
    if (!readFailure.failed() || isCancelled(cancel))
        return FolderItemStatus::Different;
    if (failure)
        *failure = readFailure;
    return FolderItemStatus::CannotRead;
}
